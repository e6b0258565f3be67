/*
 * Holds the general page's values as an object that can be copied and compared, so that model and
 * widget each keep their own instance. Assignment carries all fields, while comparison leaves out
 * those that are display only.
 */
#include "corvid/settings/general/generalsettingsdata.h"

#include <QMetaType>

GeneralSettingsData::GeneralSettingsData() {
    // Queued connections look types up by name, so the value and both pointer forms are
    // registered. Registering again returns the same id, which makes repeating it for each new
    // object harmless.
    qRegisterMetaType<GeneralSettingsData>("GeneralSettingsData");
    qRegisterMetaType<GeneralSettingsData*>("GeneralSettingsData*");
    qRegisterMetaType<const GeneralSettingsData*>("const GeneralSettingsData*");
}

GeneralSettingsData::GeneralSettingsData(const GeneralSettingsData& other) : Data(other) {
    *this = other;
}

// The copy constructor relies on this list too: a field added to the class must be added here, or
// copies keep its default.
GeneralSettingsData& GeneralSettingsData::operator=(const GeneralSettingsData& o) {
    soundSupported = o.soundSupported;
    soundIndex = o.soundIndex;
    soundValues = o.soundValues;
    soundTexts = o.soundTexts;
    keylockSupported = o.keylockSupported;
    keylockIndex = o.keylockIndex;
    keylockValues = o.keylockValues;
    keylockTexts = o.keylockTexts;
    unitsSupported = o.unitsSupported;
    unitsIndex = o.unitsIndex;
    unitValues = o.unitValues;
    unitTexts = o.unitTexts;
    languageSupported = o.languageSupported;
    languageIndex = o.languageIndex;
    languageCodes = o.languageCodes;
    languageTexts = o.languageTexts;
    powerSaveShown = o.powerSaveShown;
    powerSaveSupported = o.powerSaveSupported;
    powerSaveOn = o.powerSaveOn;
    sleepFrom = o.sleepFrom;
    sleepTo = o.sleepTo;
    twelveHourClock = o.twelveHourClock;
    return *this;
}

// The lists count along with the indexes, since index 1 means "fi" in {"en", "fi"} but "de" in
// {"en", "de"}.
bool GeneralSettingsData::operator==(const GeneralSettingsData& o) const {
    return soundSupported == o.soundSupported && soundIndex == o.soundIndex && soundValues == o.soundValues &&
           keylockSupported == o.keylockSupported && keylockIndex == o.keylockIndex &&
           keylockValues == o.keylockValues && unitsSupported == o.unitsSupported &&
           unitsIndex == o.unitsIndex && unitValues == o.unitValues &&
           languageSupported == o.languageSupported && languageIndex == o.languageIndex &&
           languageCodes == o.languageCodes && powerSaveShown == o.powerSaveShown &&
           powerSaveSupported == o.powerSaveSupported && powerSaveOn == o.powerSaveOn &&
           sleepFrom == o.sleepFrom && sleepTo == o.sleepTo;
}
