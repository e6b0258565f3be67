/*
 * Links the language form to its model in both directions. A choice in the form arrives in
 * onViewSettingsChanged(), which hands the model a changed copy of its data; the model's
 * dataChanged signal arrives in onModelDataChanged(), which refills the form and sets the buttons.
 */
#include "corvid/settings/system/systemsettingscontroller.h"

#include "corvid/settings/system/systemsettingsmodel.h"
#include "corvid/settings/system/systemsettingswidget.h"

SystemSettingsController::SystemSettingsController(SystemSettingsModel* model, QObject* parent)
    : Controller(parent), m_model(model) {
    setTitle(tr("System Settings"));
    updateDataFromModel(m_model);
    connect(m_model, &Model::dataChanged, this, &SystemSettingsController::onModelDataChanged);
    updateDataFromModel(m_model);
}

void SystemSettingsController::setView(SystemSettingsWidget* widget) {
    if (!widget)
        return;
    m_widget = widget;
    connect(widget, &SystemSettingsWidget::systemSettingsChanged, this,
            &SystemSettingsController::onViewSettingsChanged);
    updateDataFromModel(m_model);
}

bool SystemSettingsController::isModified() const {
    return m_model->isModified();
}

void SystemSettingsController::viewActivated() {
    Controller::viewActivated();
    updateDataFromModel(m_model);
}

void SystemSettingsController::retranslate() {
    setTitle(tr("System Settings"));
    updateDataFromModel(m_model);
}

void SystemSettingsController::onModelDataChanged(const Data* data, bool isModified) {
    const auto* languages = qobject_cast<const SystemSettingsData*>(data);
    // m_widget is a QPointer, so this test covers a form not yet bound as well as one already
    // destroyed.
    if (languages && m_widget) {
        // The list must come first: refilling the combo box loses its selection, which the second
        // call then restores by name.
        m_widget->onDataSourceInitialized(languages->languages);
        m_widget->onDataSourceUpdated(*languages);
    }
    if (isModified) {
        emit setupProgressValue(-1.0);
        emit setupButtonState(Buttons(Save | Cancel), Buttons(Save | Cancel));
    } else {
        emit setupButtonState(Buttons(Save | Cancel), Buttons(None));
    }
}

void SystemSettingsController::buttonClickedSaveSlot() {
    emit saveEnded(m_model->save() == 0);
}

void SystemSettingsController::buttonClickedCancelSlot() {
    m_model->revert();
}

void SystemSettingsController::onViewSettingsChanged(QString language) {
    const auto* current = qobject_cast<const SystemSettingsData*>(m_model->data());
    if (!current)
        return;
    // setData() replaces the whole working copy, so the choice is put into a full copy; data
    // holding the language alone would empty the list.
    SystemSettingsData chosen(*current);
    chosen.language = language;
    m_model->setData(&chosen);
}
