/*
 * Lets the base class handle each event first, then emits; any mouse button counts, already on
 * press.
 */
#include "corvid/ui/clickablelabel.h"

ClickableLabel::ClickableLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) {}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    emit clicked();
}

void ClickableLabel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit leave();
}
