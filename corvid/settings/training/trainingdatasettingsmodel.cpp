/*
 * Keeps a working and a stored copy of the erase-old option and compares them to tell whether the
 * page is modified. Loading and saving bring the two together, reverting copies the stored one
 * back, and an edit changes only the working one.
 */
#include "corvid/settings/training/trainingdatasettingsmodel.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"

TrainingSettingsData::TrainingSettingsData() {
    qRegisterMetaType<TrainingSettingsData>("TrainingSettingsData");
}

TrainingDataSettingsModel::TrainingDataSettingsModel(QObject* parent) : Model(parent) {
    m_stored = m_working;
    load();
}

int TrainingDataSettingsModel::load() {
    m_working.eraseOldTraining = AppSettings::eraseOldTraining();
    m_working.loaded = true;
    setFirstLoad(false);
    m_stored = m_working;
    setModified(&m_working, false);
    AppLog::writeTrainingComputer(1, QStringLiteral("TrainingDataSettingsModel loading completed"));
    return 0;
}

int TrainingDataSettingsModel::save() {
    // Without a change the settings store is not written, but the completion is still logged.
    if (isModified()) {
        AppSettings::setEraseOldTraining(m_working.eraseOldTraining);
        m_stored = m_working;
        setModified(&m_working, false);
    }
    AppLog::writeTrainingComputer(1, QStringLiteral("TrainingDataSettingsModel saving completed"));
    return 0;
}

int TrainingDataSettingsModel::revert() {
    if (isModified()) {
        m_working = m_stored;
        setModified(&m_working, false);
    }
    return 0;
}

void TrainingDataSettingsModel::setData(const Data* data) {
    const auto* given = qobject_cast<const TrainingSettingsData*>(data);
    if (!given || *given == m_working)
        return;
    m_working = *given;
    // Measured against the stored copy, not the previous edit, so an edit equal to the stored one
    // clears the modified state.
    setModified(&m_working, m_working != m_stored);
}

void TrainingDataSettingsModel::reset() {
    // Both copies return to their defaults; the settings store keeps its value.
    m_working = TrainingSettingsData();
    m_stored = TrainingSettingsData();
    setFirstLoad(true);
    setModified(&m_working, false);
}
