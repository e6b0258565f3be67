// The training views of a sport as the settings window holds them: what a
// row of a view can show, one view with the choices the unit allows in each
// row, and the views of one sport with the values available to them.
#pragma once

#include "corvid/settings/framework/data.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

// What a row of a training view shows. 5 and 13 fill a whole view.
enum TrainingViewParam {
    TrainingViewEmpty = 0,
    TrainingViewStopwatch = 1,
    TrainingViewPreviousLap = 2,
    TrainingViewLapTime = 3,
    TrainingViewTimeOfDay = 4,
    TrainingViewTiming = 5,
    TrainingViewHr = 6,
    TrainingViewHrAvg = 7,
    TrainingViewHrMax = 8,
    TrainingViewZonePointer = 9,
    TrainingViewTimeInZone = 10,
    TrainingViewCalories = 11,
    TrainingViewCaloriesPerHour = 12,
    TrainingViewSportZones = 13,
    TrainingViewSpeed = 14,
    TrainingViewSpeedAvg = 15,
    TrainingViewSpeedMax = 16,
    TrainingViewDistance = 17,
    TrainingViewTrip = 18,
    TrainingViewLapDistance = 19,
    TrainingViewCadence = 20,
    TrainingViewCadenceAvg = 21,
    TrainingViewCountdown = 22,
    TrainingViewArrival = 23,
    TrainingViewTemperature = 24,
    TrainingViewAltitude = 25,
    TrainingViewLapNumber = 26,
    TrainingViewInclination = 27,
    TrainingViewPower = 28,
    TrainingViewPowerAvg = 29,
    TrainingViewPowerMax = 30,
    TrainingViewPace = 31,
    TrainingViewAvgPace = 32,
    TrainingViewMaxPace = 33,
};

// The text the view editor lists for a value, translated; empty for 0 and
// for values outside the enumeration.
QString trainingViewParamText(int param);

// One training view. `params` and `paramVisible` grow together, one entry
// per row.
struct DisplaySettings {
    bool enabled = false;
    // The unit takes both on and off for this view.
    bool enabledSwitchable = true;
    QString name;
    QList<TrainingViewParam> params;
    QMap<int, QList<TrainingViewParam>> paramChoices;
    QList<bool> paramVisible;

    bool operator==(const DisplaySettings& o) const;
    bool operator!=(const DisplaySettings& o) const { return !(*this == o); }
};

Q_DECLARE_METATYPE(DisplaySettings)

class DisplaySettingsData : public Data {
    Q_OBJECT
public:
    DisplaySettingsData() = default;
    DisplaySettingsData(const DisplaySettingsData& other);
    DisplaySettingsData& operator=(const DisplaySettingsData& other);

    bool operator==(const DisplaySettingsData& o) const;
    bool operator!=(const DisplaySettingsData& o) const { return !(*this == o); }

    QList<DisplaySettings> views;
    // The TrainingViewParam values the sport's views may use.
    QList<int> paramTypes;
    bool showNumbers = false;
};
