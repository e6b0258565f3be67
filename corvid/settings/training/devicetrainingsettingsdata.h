// DeviceTrainingSettingsData: the values of the training page: the training
// sound level, the automatic lap and one reminder, each with the device's
// bounds, plus the rows of the shared form that this page keeps hidden.
// Distances are in kilometres or miles by the unit system, the reminder's
// energy in kilocalories and its duration in seconds.
#pragma once

#include "corvid/settings/framework/data.h"
#include "corvid/settings/training/trainingvalues.h"

#include <QList>
#include <QString>

class DeviceTrainingSettingsData : public Data {
    Q_OBJECT
public:
    DeviceTrainingSettingsData();
    DeviceTrainingSettingsData(const DeviceTrainingSettingsData& other);
    DeviceTrainingSettingsData& operator=(const DeviceTrainingSettingsData& other);

    bool operator==(const DeviceTrainingSettingsData& other) const;
    bool operator!=(const DeviceTrainingSettingsData& other) const { return !(*this == other); }

    QList<SpeedUnit> speedUnitItems;
    QList<PulseTap> pulseTapItems;
    QList<char16_t> reminderNameCharacters;
    QList<ReminderUnitType> reminderUnitItems;
    int reminderNameMinLength = 0;
    int reminderNameMaxLength = 0;
    int speedUnit = 0;
    int soundLevel = 0;
    int soundLevelMin = 0;
    int soundLevelMax = 0;
    int pulseTapAction = 0;
    bool paceLockOn = false;
    double paceLockLimit = 0.0;
    bool autoLapOn = false;
    double autoLapDistanceValue = 0.0;
    bool autoLapShown = false;
    double autoLapDistanceMin = 0.0;
    double autoLapDistanceMax = 0.0;
    // 0 metric (km), 1 imperial (mi).
    int measurementSystem = 0;
    bool pulseTapShown = false;
    bool speedUnitsShown = false;
    bool soundLevelWritable = false;
    bool reminderOn = false;
    QString reminderText;
    double reminderConsumption = 100.0;
    double reminderConsumptionMin = 0.1;
    double reminderConsumptionMax = 238.0;
    double reminderDistance = 1.0;
    double reminderDistanceMin = 0.1;
    double reminderDistanceMax = 999.0;
    double reminderDuration = 3600.0;
    double reminderDurationMin = 1.0;
    // One second short of a day.
    double reminderDurationMax = 86399.0;
    int reminderUnit = ReminderUnitKilocalories;
};
