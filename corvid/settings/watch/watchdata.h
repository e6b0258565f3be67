// WatchData: the values of the watch page: the alarm, the date and time
// with the request to take the computer's time, the time format, the second
// time, the date format and separator, and the first day of the week. Each
// group carries the device's allowed values and a supported flag that is
// false when the device lacks it or its present value is not allowed.
#pragma once

#include "corvid/settings/framework/data.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTime>

class WatchData : public Data {
    Q_OBJECT
public:
    WatchData();
    WatchData(const WatchData& other);
    WatchData& operator=(const WatchData& other);

    // The names, the format and separator texts, readAt and the time of day
    // of deviceDateTime take no part: only what the user can change does.
    bool operator==(const WatchData& other) const;
    bool operator!=(const WatchData& other) const { return !(*this == other); }

    bool alarmSupported = false;
    bool alarmOn = false;
    QTime alarmTime;
    int alarmRepeatIndex = -1;
    QList<int> alarmRepeatValues;
    QStringList alarmRepeatNames;

    bool dateTimeSupported = false;
    bool useComputerTime = false;
    QDateTime deviceDateTime;
    QDateTime readAt;
    QDateTime minimumDateTime;
    QDateTime maximumDateTime;

    bool timeFormatSupported = false;
    int timeFormatIndex = -1;
    QList<int> timeFormatValues;
    QStringList timeFormatNames;

    bool time2Supported = false;
    bool useTime2 = false;
    int time2Index = -1;
    QList<qint64> time2Values;
    QStringList time2Names;

    bool dateFormatSupported = false;
    int dateFormatIndex = -1;
    QList<int> dateFormatIndices;
    QStringList dateFormatValues;
    QStringList dateFormatNames;

    bool separatorSupported = false;
    int separatorIndex = -1;
    QList<int> separatorIndices;
    QStringList separatorValues;

    bool firstDaySupported = false;
    int firstDayIndex = -1;
    QList<int> firstDayValues;
    QStringList firstDayNames;
};
