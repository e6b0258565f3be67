/*
 * Silences the view's own signals from the outermost begin to its matching end; child widgets
 * still emit theirs.
 */
#include "corvid/settings/framework/view.h"

View::View(QWidget* parent) : QWidget(parent, Qt::WindowFlags()) {}

void View::beginUpdate() {
    if (m_updates.begin())
        onBeginUpdate();
}

void View::endUpdate() {
    if (m_updates.end())
        onEndUpdate();
}

void View::onBeginUpdate() {
    blockSignals(true);
}

void View::onEndUpdate() {
    blockSignals(false);
}
