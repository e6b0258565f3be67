#include "corvid/ui/restyle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QStyle>
#include <QWidget>

namespace Tools {

void restylePage(QWidget* page) {
    if (!page)
        return;
    QList<QWidget*> shown{page};
    for (QWidget* child : page->findChildren<QWidget*>())
        if (child->isVisibleTo(page))
            shown << child;
    // As the style sheet machinery itself restyles a widget: its rules
    // looked up again, then told so that it measures and draws anew.
    for (QWidget* widget : shown) {
        QStyle* style = widget->style();
        style->unpolish(widget);
        style->polish(widget);
        QEvent changed(QEvent::StyleChange);
        QCoreApplication::sendEvent(widget, &changed);
    }
    page->update();
}

} // namespace Tools
