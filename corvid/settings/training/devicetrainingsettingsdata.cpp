/*
 * Builds, copies and compares the training page's value object. Copy construction goes through the
 * assignment operator, so one list of fields decides what a copy carries, and the equality
 * operator has its own list of the same fields. The two lists must stay in step with the class: a
 * field missing from the first is lost in copies, and one missing from the second can change
 * without two objects counting as different.
 */
#include "corvid/settings/training/devicetrainingsettingsdata.h"

#include <QMetaType>

// The default name is translated once, as the object is built, so a later change of language does
// not alter an object that already exists. The numbers take their defaults from the class
// declaration.
DeviceTrainingSettingsData::DeviceTrainingSettingsData() : reminderText(tr("Default Reminder Name")) {
    // Registering a type again under the same name gives the same id, so doing it on each default
    // construction does no harm. The value, the pointer and the pointer to const are separate
    // types to Qt, so each needs its own registration.
    qRegisterMetaType<DeviceTrainingSettingsData>("DeviceTrainingSettingsData");
    qRegisterMetaType<DeviceTrainingSettingsData*>("DeviceTrainingSettingsData*");
    qRegisterMetaType<const DeviceTrainingSettingsData*>("const DeviceTrainingSettingsData*");
}

DeviceTrainingSettingsData::DeviceTrainingSettingsData(const DeviceTrainingSettingsData& other) : Data(other) {
    *this = other;
}

// Assigns the fields this class declares and leaves the base part alone. The lists and the text
// are Qt's shared containers, so copying them is cheap until one side changes.
DeviceTrainingSettingsData& DeviceTrainingSettingsData::operator=(const DeviceTrainingSettingsData& o) {
    speedUnitItems = o.speedUnitItems;
    pulseTapItems = o.pulseTapItems;
    reminderNameCharacters = o.reminderNameCharacters;
    reminderUnitItems = o.reminderUnitItems;
    reminderNameMinLength = o.reminderNameMinLength;
    reminderNameMaxLength = o.reminderNameMaxLength;
    speedUnit = o.speedUnit;
    soundLevel = o.soundLevel;
    soundLevelMin = o.soundLevelMin;
    soundLevelMax = o.soundLevelMax;
    pulseTapAction = o.pulseTapAction;
    paceLockOn = o.paceLockOn;
    paceLockLimit = o.paceLockLimit;
    autoLapOn = o.autoLapOn;
    autoLapDistanceValue = o.autoLapDistanceValue;
    autoLapShown = o.autoLapShown;
    autoLapDistanceMin = o.autoLapDistanceMin;
    autoLapDistanceMax = o.autoLapDistanceMax;
    measurementSystem = o.measurementSystem;
    pulseTapShown = o.pulseTapShown;
    speedUnitsShown = o.speedUnitsShown;
    soundLevelWritable = o.soundLevelWritable;
    reminderOn = o.reminderOn;
    reminderText = o.reminderText;
    reminderConsumption = o.reminderConsumption;
    reminderConsumptionMin = o.reminderConsumptionMin;
    reminderConsumptionMax = o.reminderConsumptionMax;
    reminderDistance = o.reminderDistance;
    reminderDistanceMin = o.reminderDistanceMin;
    reminderDistanceMax = o.reminderDistanceMax;
    reminderDuration = o.reminderDuration;
    reminderDurationMin = o.reminderDurationMin;
    reminderDurationMax = o.reminderDurationMax;
    reminderUnit = o.reminderUnit;
    return *this;
}

bool DeviceTrainingSettingsData::operator==(const DeviceTrainingSettingsData& o) const {
    // Bounds, item lists and visibility flags count as well as the edited values. The doubles are
    // compared exactly, with no tolerance, so 0.1 + 0.2 differs from 0.3.
    return speedUnitItems == o.speedUnitItems && pulseTapItems == o.pulseTapItems &&
           reminderNameCharacters == o.reminderNameCharacters && reminderUnitItems == o.reminderUnitItems &&
           reminderNameMinLength == o.reminderNameMinLength && reminderNameMaxLength == o.reminderNameMaxLength &&
           speedUnit == o.speedUnit && soundLevel == o.soundLevel && soundLevelMin == o.soundLevelMin &&
           soundLevelMax == o.soundLevelMax && pulseTapAction == o.pulseTapAction && paceLockOn == o.paceLockOn &&
           paceLockLimit == o.paceLockLimit && autoLapOn == o.autoLapOn &&
           autoLapDistanceValue == o.autoLapDistanceValue && autoLapShown == o.autoLapShown &&
           autoLapDistanceMin == o.autoLapDistanceMin && autoLapDistanceMax == o.autoLapDistanceMax &&
           measurementSystem == o.measurementSystem && pulseTapShown == o.pulseTapShown &&
           speedUnitsShown == o.speedUnitsShown && soundLevelWritable == o.soundLevelWritable &&
           reminderOn == o.reminderOn && reminderText == o.reminderText &&
           reminderConsumption == o.reminderConsumption && reminderConsumptionMin == o.reminderConsumptionMin &&
           reminderConsumptionMax == o.reminderConsumptionMax && reminderDistance == o.reminderDistance &&
           reminderDistanceMin == o.reminderDistanceMin && reminderDistanceMax == o.reminderDistanceMax &&
           reminderDuration == o.reminderDuration && reminderDurationMin == o.reminderDurationMin &&
           reminderDurationMax == o.reminderDurationMax && reminderUnit == o.reminderUnit;
}
