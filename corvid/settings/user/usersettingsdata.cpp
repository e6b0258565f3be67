/*
 * Copies and compares the user settings field by field, so a new member must be added to both the
 * assignment and the comparison, or copies lose it and changes to it go unnoticed.
 */
#include "corvid/settings/user/usersettingsdata.h"

#include <QMetaType>

UserSettingsData::UserSettingsData() {
    // Queued signals between the loader thread and the page carry these.
    qRegisterMetaType<UserSettingsData>("UserSettingsData");
    // Pointers to mutable and to const objects are distinct metatypes, so each is registered
    // separately.
    qRegisterMetaType<UserSettingsData*>("UserSettingsData*");
    qRegisterMetaType<const UserSettingsData*>("const UserSettingsData*");
}

UserSettingsData::UserSettingsData(const UserSettingsData& other) : Data(other) {
    *this = other;
}

// Assigns this class's own members only; the Data base part stays as it was.
UserSettingsData& UserSettingsData::operator=(const UserSettingsData& other) {
    nameUsable = other.nameUsable;
    name = other.name;
    identifierUsable = other.identifierUsable;
    identifier = other.identifier;
    birthdayUsable = other.birthdayUsable;
    birthday = other.birthday;
    birthdayUpper = other.birthdayUpper;
    birthdayLower = other.birthdayLower;
    kilograms = other.kilograms;
    pounds = other.pounds;
    centimeters = other.centimeters;
    inches = other.inches;
    hrMax = other.hrMax;
    hrSit = other.hrSit;
    vo2Max = other.vo2Max;
    activity = other.activity;
    sex = other.sex;
    unitSystem = other.unitSystem;
    return *this;
}

bool UserSettingsData::operator==(const UserSettingsData& o) const {
    // Two metric objects at 80 kg compare equal even if one holds 176 pounds and the other 176.4.
    // Choosing the pair by this side stays symmetric, because differing unit systems already
    // compare unequal below.
    const bool shownPairEqual = imperial() ? pounds == o.pounds && inches == o.inches
                                           : kilograms == o.kilograms && centimeters == o.centimeters;
    return nameUsable == o.nameUsable && name == o.name && identifierUsable == o.identifierUsable &&
           identifier == o.identifier && birthdayUsable == o.birthdayUsable &&
           birthday == o.birthday && birthdayUpper == o.birthdayUpper &&
           birthdayLower == o.birthdayLower && hrMax == o.hrMax && hrSit == o.hrSit &&
           vo2Max == o.vo2Max && activity == o.activity && sex == o.sex &&
           unitSystem == o.unitSystem && shownPairEqual;
}
