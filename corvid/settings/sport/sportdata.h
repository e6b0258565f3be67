// SportData: one sport profile of the training computer as the sport pages
// edit it: the values, the limits and choices the unit reported for each
// setting, and which settings the unit offers. Used by value: a change is
// made on a copy that is handed back whole. Also the table of the sport
// icons the pages offer, with where the unit draws its sensor marks on each.
#pragma once

#include "corvid/settings/framework/data.h"
#include "corvid/settings/sport/trainingview.h"

#include <QChar>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

// A speed with its bounds and whether the unit offers it.
struct SportSpeedBound {
    bool usable = false;
    double value = 0.0;
    double upper = 0.0;
    double lower = 0.0;

    bool operator==(const SportSpeedBound& o) const {
        return usable == o.usable && value == o.value && upper == o.upper && lower == o.lower;
    }
    bool operator!=(const SportSpeedBound& o) const { return !(*this == o); }
};

// One row of the sport icon table: the picture, its width on the unit and
// where the unit's sensor marks sit on it, for the sensor types 0, 4, 2, 5
// and 6 in that order ((0, 0) where the row has no mark of that type).
struct SportIconRow {
    const char* resource;
    int width;
    QPoint marks[5];
};

class SportData : public Data {
    Q_OBJECT
public:
    // The sensor types of SportIconRow::marks, in its order.
    static const int kIconMarkTypes[5];

    SportData();
    SportData(const SportData& other);
    SportData& operator=(const SportData& other);

    bool operator==(const SportData& o) const;
    bool operator!=(const SportData& o) const { return !(*this == o); }

    // The 46 icons the chooser offers; row i is iconIndex i.
    static const QList<SportIconRow>& iconTable();

    QList<int> allowedTypes;
    QList<int> allowedSpeedUnits;
    QList<int> allowedPulseTap;
    QList<QChar> allowedCharacters;
    QList<int> allowedEquipment;
    QList<int> allowedReminderKinds;
    // A built-in sport: its name, type and icon are never written back.
    bool preset = false;
    QString name;
    int nameMinLength = 0;
    int nameMaxLength = 0;
    int reminderNameMinLength = 0;
    int reminderNameMaxLength = 0;
    // 0 other, 1 running, 2 cycling (the only one with a bike), 3 swimming.
    int type = 1;
    // -1: the icon was not chosen here and the unit's stays.
    int iconIndex = -1;
    // 0 speed, 1 pace.
    int speedUnit = 0;
    int volume = 0;
    int volumeMin = 0;
    int volumeMax = 0;
    int pulseTap = 0;
    // 0 none, n the n-th bike.
    int equipment = 2;
    bool paceLockSupported = false;
    bool paceLockEnabled = false;
    SportSpeedBound paceLockKmh;
    SportSpeedBound paceLockMph;
    // Deleted on the unit by the next save of the list.
    bool deleted = false;
    bool autolapEnabled = false;
    double autolapKm = 0.0;
    double autolapMiles = 0.0;
    bool autolapSupported = false;
    double autolapMinKm = 0.0;
    double autolapMinMiles = 0.0;
    double autolapMaxKm = 0.0;
    double autolapMaxMiles = 0.0;
    bool hideSportSelection = false;
    QImage icon;
    // A QLocale::MeasurementSystem: 0 metric, 1 imperial.
    int unitSystem = 0;
    QList<int> allowedGpsStates;
    QList<int> allowedHrStates;
    QList<int> allowedStrideStates;
    // Sensor states: 0 off, 1 on, 2 a third state shown as off.
    int hrState = 2;
    int gpsState = 2;
    int strideState = 2;
    double calibration = 0.0;
    double calibrationMin = 0.0;
    double calibrationMax = 0.0;
    bool hrSupported = false;
    bool gpsSupported = false;
    bool strideSupported = false;
    bool pulseTapSupported = false;
    bool calibrationSupported = false;
    bool typeSupported = false;
    bool speedUnitSupported = false;
    bool volumeSupported = false;
    bool hrPaired = false;
    bool gpsPaired = false;
    bool stridePaired = false;
    bool reminderOn = false;
    QString reminderName;
    double reminderCalories = 100.0;
    double reminderCaloriesMin = 0.1;
    double reminderCaloriesMax = 238.0;
    // km when metric, miles when imperial.
    double reminderDistance = 1.0;
    double reminderDistanceMin = 0.1;
    double reminderDistanceMax = 999.0;
    // Whole seconds.
    double reminderDuration = 3600.0;
    double reminderDurationMin = 1.0;
    double reminderDurationMax = 86399.0;
    // 1 time, 2 kcal, 3 joules, 4 km, 5 miles.
    int reminderKind = 2;
    // The profile's position on the unit; -1 while the unit does not hold it.
    int index = -1;
    DisplaySettingsData displaySettings;
};
