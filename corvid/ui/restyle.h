// Restyling of a page that a stack brings into view.
#pragma once

class QWidget;

namespace Tools {

// Styles `page` and what it shows anew from the style sheets in force, for
// a page a stack has just brought into view: a rule that selects on
// something changed while the page was hidden then holds. Hidden widgets
// take their look when they are shown, and the rest of the program keeps
// its own: restyling the whole program takes seconds. Nothing for null.
void restylePage(QWidget* page);

} // namespace Tools
