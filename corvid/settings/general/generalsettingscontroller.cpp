/*
 * Joins the general page's model and widget through PageController and, when the model reports
 * SaveCompleted, looks up the chosen unit in the model's data and announces it.
 */
#include "corvid/settings/general/generalsettingscontroller.h"

#include "corvid/settings/general/generalsettingsmodel.h"
#include "corvid/settings/general/generalsettingswidget.h"

#include <QMetaType>

GeneralSettingsController::GeneralSettingsController(GeneralSettingsModel* model, QObject* parent)
    : PageController(model, parent), m_generalModel(model) {
    // A queued connection can carry only argument types the meta-type system knows, so the
    // signal's enum is registered before anyone can connect to it.
    qRegisterMetaType<QLocale::MeasurementSystem>("QLocale::MeasurementSystem");
    // Saves run in the commit thread: the report arrives queued.
    connect(model, &Model::actionComplete, this, &GeneralSettingsController::onModelActionComplete);
    retranslate();
}

void GeneralSettingsController::view(GeneralSettingsWidget* view) {
    bindView(view);
}

QString GeneralSettingsController::pageTitle() const {
    return tr("General Settings");
}

void GeneralSettingsController::refreshModelTexts() {
    m_generalModel->retranslate();
}

void GeneralSettingsController::onModelActionComplete(Model::Action action) {
    if (action != GeneralSettingsModel::SaveCompleted)
        return;
    const auto* saved = qobject_cast<const GeneralSettingsData*>(m_generalModel->data());
    // An index of -1 means no unit is chosen; nothing is announced then.
    if (!saved || !saved->unitsSupported || saved->unitsIndex < 0 || saved->unitsIndex >= saved->unitValues.size())
        return;
    emit unitSystemChanged(static_cast<QLocale::MeasurementSystem>(saved->unitValues[saved->unitsIndex]));
}
