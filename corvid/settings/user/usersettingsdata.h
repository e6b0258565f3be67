// The values of the user settings page: the physical data of the training
// computer's user, each with the device's bounds and whether the device
// keeps it. Weight and height are held in both unit forms at once, so that
// switching the unit system only changes which pair is shown.
#pragma once

#include "corvid/settings/framework/choice.h"
#include "corvid/settings/framework/data.h"

#include <QDate>
#include <QString>

// A value with its bounds, lower inclusive and upper exclusive; usable only
// when the device gave a non-empty range and its value lies inside it.
template <typename T>
struct UserRange {
    bool usable = false;
    T value = T();
    T upper = T();
    T lower = T();

    bool operator==(const UserRange& o) const {
        return usable == o.usable && value == o.value && upper == o.upper && lower == o.lower;
    }
    bool operator!=(const UserRange& o) const { return !(*this == o); }
    bool inside() const { return lower <= value && value < upper; }
    // Takes the device's value and bounds, and decides whether it is usable.
    void take(T given, T low, T high) {
        value = given;
        lower = low;
        upper = high;
        usable = lower < upper && inside();
    }
};

typedef UserRange<double> RealRange;
typedef UserRange<int> IntegerRange;

class UserSettingsData : public Data {
    Q_OBJECT
public:
    enum UnitSystem { Metric = 0, Imperial = 1 };

    UserSettingsData();
    UserSettingsData(const UserSettingsData& other);
    UserSettingsData& operator=(const UserSettingsData& other);

    // Compares the weight and height ranges of this side's unit system only:
    // the other pair is computed from the shown one.
    bool operator==(const UserSettingsData& o) const;
    bool operator!=(const UserSettingsData& o) const { return !(*this == o); }

    bool imperial() const { return unitSystem == Imperial; }

    bool nameUsable = false;
    QString name;
    // Carried and compared only: no device fills it and the form hides it.
    bool identifierUsable = false;
    QString identifier;
    bool birthdayUsable = false;
    QDate birthday{1905, 1, 1};
    QDate birthdayUpper{1905, 1, 1}; // exclusive
    QDate birthdayLower{1905, 1, 1}; // inclusive
    RealRange kilograms;
    RealRange pounds;
    RealRange centimeters;
    RealRange inches; // total inches
    IntegerRange hrMax;
    IntegerRange hrSit;
    IntegerRange vo2Max;
    Choice activity;
    Choice sex;
    // A QLocale::MeasurementSystem: 0 metric, 1 imperial.
    int unitSystem = Metric;
};
