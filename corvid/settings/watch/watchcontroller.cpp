/*
 * Connects the watch page's view with its model and carries out the time actions the view sends.
 * Each action changes a copy of the model's data and hands it back through setData(), so the
 * model's own data is never altered in place.
 */
#include "corvid/settings/watch/watchcontroller.h"

#include "corvid/settings/watch/watchmodel.h"
#include "corvid/settings/watch/watchwidget.h"

WatchController::WatchController(WatchModel* model, QObject* parent)
    : PageController(model, parent), m_watchModel(model) {
    retranslate();
}

void WatchController::view(WatchWidget* view) {
    // The old view is disconnected before bindView() replaces it; otherwise its actions would
    // still reach this model. A null view just leaves none connected.
    if (View* previous = boundView())
        disconnect(previous, &View::action, this, &WatchController::onViewAction);
    bindView(view);
    if (view)
        connect(view, &View::action, this, &WatchController::onViewAction, Qt::UniqueConnection);
}

QString WatchController::pageTitle() const {
    return tr("Device Settings");
}

void WatchController::refreshModelTexts() {
    m_watchModel->retranslate();
}

void WatchController::onViewAction(View::Action action) {
    const auto* present = qobject_cast<const WatchData*>(m_watchModel->data());
    if (!present)
        return;
    WatchData changed(*present);
    switch (action) {
    case TakeComputerTimeNow:
        // The computer's clock fields, held as the unit's clock time is.
        changed.readAt = QDateTime::currentDateTime();
        // The clock fields are relabelled, not converted: 14:30 local time becomes 14:30 marked as
        // UTC.
        changed.deviceDateTime =
            QDateTime(changed.readAt.date(), changed.readAt.time(), Qt::UTC);
        break;
    case UseComputerTime:
        changed.useComputerTime = true;
        break;
    case KeepDeviceTime:
        changed.useComputerTime = false;
        break;
    default:
        // An unknown action leaves the model untouched.
        return;
    }
    m_watchModel->setData(&changed);
}
