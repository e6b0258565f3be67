/*
 * Links the sport list model to a view that can be exchanged or vanish. Model data arrives in
 * onModelDataChanged(), which splits it into names and icons for the view, while clicks and the
 * Delete key leave as this controller's signals, without touching the model here.
 */
#include "corvid/settings/sport/sportlistcontroller.h"

#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportlistwidget.h"

#include <QKeyEvent>

SportListController::SportListController(SportListModel* model, QObject* parent)
    : Controller(parent), m_model(model) {
    setTitle(tr("Sport Profile List"));
    connect(m_model, &Model::dataChanged, this, &SportListController::onModelDataChanged);
    updateDataFromModel(m_model);
}

void SportListController::setView(SportListWidget* view) {
    // Without this, a replaced view would go on sending choices, and setting the same view twice
    // would report each click twice.
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    if (m_view) {
        connect(m_view, &SportListWidget::sportClicked, this, &SportListController::sportClicked);
        connect(m_view, &SportListWidget::addSportClicked, this,
                &SportListController::addSportClicked);
        connect(m_view, &SportListWidget::sportClickedDelete, this,
                &SportListController::deleteSport);
        connect(m_view, &SportListWidget::buttonPressed, this, &SportListController::buttonPressed);
    }
    viewActivated();
}

bool SportListController::isModified() const {
    return m_model->isModified();
}

void SportListController::retranslate() {
    setTitle(tr("Sport Profile List"));
}

void SportListController::viewActivated() {
    Controller::viewActivated();
    updateDataFromModel(m_model);
}

// The cast gives null for other Data types, and the view may be unset or destroyed; both skip the
// filling, but the buttons are still cleared.
void SportListController::onModelDataChanged(const Data* data, bool) {
    const auto* list = qobject_cast<const SportListData*>(data);
    if (m_view && list) {
        QList<QString> names;
        QList<QImage> pixmaps;
        for (const SportData& profile : list->profiles) {
            names.append(profile.name);
            pixmaps.append(profile.icon);
        }
        m_view->update(names, pixmaps, list->presetCount);
        // With maxCount 20, adding is possible at 19 profiles and disabled at 20. If maxCount
        // equals presetCount, there is no room beyond the presets and the control is hidden.
        m_view->setAddEnabled(list->profiles.size() < list->maxCount);
        m_view->setAddVisible(list->maxCount != list->presetCount);
    }
    emit setupButtonState(Buttons(None), Buttons(None));
}

void SportListController::buttonPressed(QKeyEvent* event) {
    // Shares the signal with the view's own delete request; receivers must expect -1, sent when no
    // view is left.
    if (event && event->key() == Qt::Key_Delete)
        emit deleteSport(m_view ? m_view->checkedIndex() : -1);
}
