// SportZonesData: the five heart-rate sport zones as the sport-zone page
// keeps them: a name per zone, the lower limit of each zone in bpm and in
// percent of HR max (highest zone first), HR max, the unit the limits are
// edited in and whether the zone optimizer manages them. Upper limits are
// not stored: the page derives them from the next higher zone.
#pragma once

#include "corvid/settings/framework/data.h"

#include <QList>
#include <QString>

class SportZonesData : public Data {
    Q_OBJECT
public:
    SportZonesData();
    SportZonesData(const SportZonesData& other);
    SportZonesData& operator=(const SportZonesData& other);

    bool operator==(const SportZonesData& other) const;
    bool operator!=(const SportZonesData& other) const { return !(*this == other); }

    // 1: limits edited in percent of HR max; 0: in bpm.
    int percentMode = 1;
    bool percentModeAvailable = true;
    QList<QString> names;
    bool namesAvailable = true;
    bool useMeridane = false;
    bool useMeridaneAvailable = true;
    double hrMax = 200.0;
    bool hrMaxAvailable = true;
    // May be longer than names; only as many zones as names are shown.
    QList<double> bpmLimits;
    bool bpmLimitsAvailable = true;
    QList<double> percentLimits;
    bool percentLimitsAvailable = true;
};
