#include "corvid/settings/framework/view.h"

View::View(QWidget* parent) : QWidget(parent, Qt::WindowFlags()) {}

void View::beginUpdate() {
    if (m_updates == 0)
        onBeginUpdate();
    ++m_updates;
}

void View::endUpdate() {
    if (m_updates <= 0)
        return;
    if (--m_updates == 0)
        onEndUpdate();
}

void View::onBeginUpdate() {
    blockSignals(true);
}

void View::onEndUpdate() {
    blockSignals(false);
}
