// The small tools that give the program's windows their common look and
// place: the two fonts, placement on the screen or over a parent, the
// pieces of a painted window header, the style sheets with their
// service-mode variant, and the standard device table view with its
// columns kept fitted to the units listed.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

class QAbstractButton;
class QLabel;
class QTableView;
class QWidget;

namespace Tools {

// Arial 12 px bold, antialiased, stretched to 130 %.
QFont headerFont();
// Kind 0: Arial 16 px, 1: 14 px (both weight 63); any other: 11 px normal.
QFont textFont(int kind);

// Moves the window's top-left corner: 0 top-right, 1 bottom-right,
// 2 bottom-left, 3 top-left of the primary screen, 4 and above centred on
// the reference. A visible reference lends its size to the corner types and
// puts the window 20 px lower; a hidden or missing one counts as none, and
// type 4 without one centres on the screen.
void placeWidget(QWidget* window, QWidget* reference, unsigned type);
// Centred over a visible parent, else the bottom-right corner.
void placeNearParent(QWidget* window, QWidget* parent);

// The pieces of a painted header; each does nothing for a null widget.
void styleHeaderButton(QWidget* header, QAbstractButton* button);
void setHeaderIcon(QLabel* label);
// Called from the header's paint event: the title with its fading
// reflection below it; the icon label, when given, goes to (10, 2).
void paintHeaderTitle(QWidget* header, const QString& title, QWidget* iconLabel);

// A name holding ":/" is the resource path itself; otherwise
// ":/style/<name>.css" followed, in the activity-service mode, by
// ":/style/<prefix><name>.css". A missing sheet reads as empty text.
QByteArray loadStyleSheet(const QString& name);

// A table of whole-row single selection in the device table look, owned by
// the parent.
QTableView* createDeviceTableView(QWidget* parent);
// Keeps the columns of a device table (its model set, the hidden columns
// hidden) fitted to the rows as units come into range and go, and to the
// room the table has: the first column keeps firstWidth while the others
// have room, and gives way down to what its own texts need; the identifier
// column (1) and the others take what their rows and headers need, and the
// last one what is left. The table grows from the width it has now up to
// widest where its columns need it (a vertical scroll bar takes room too);
// a cell still too narrow for its text then shows the whole text as its
// tool tip.
void fitDeviceColumns(QTableView* view, int firstWidth, int widest);

} // namespace Tools
