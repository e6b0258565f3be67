/*
 * Implements copying and comparison for the watch page's values, with the field lists written out
 * by hand. Assignment carries every field, while equality leaves out those that are only texts or
 * moments of reading, so the two lists differ on purpose.
 */
#include "corvid/settings/watch/watchdata.h"

#include <QMetaType>

WatchData::WatchData() {
    // Registered as value and as pointers, so that queued signals can carry each form. Repeating
    // this with every construction only finds the existing registration.
    qRegisterMetaType<WatchData>("WatchData");
    qRegisterMetaType<WatchData*>("WatchData*");
    qRegisterMetaType<const WatchData*>("const WatchData*");
}

// The members start from their defaults and are then assigned, so the assignment operator holds
// the only list of fields to copy.
WatchData::WatchData(const WatchData& other) : Data(other) {
    *this = other;
}

// A field added to the class has to be added here too, or copies silently keep its old value.
// Assigning an object to itself changes nothing.
WatchData& WatchData::operator=(const WatchData& o) {
    alarmSupported = o.alarmSupported;
    alarmOn = o.alarmOn;
    alarmTime = o.alarmTime;
    alarmRepeatIndex = o.alarmRepeatIndex;
    alarmRepeatValues = o.alarmRepeatValues;
    alarmRepeatNames = o.alarmRepeatNames;
    dateTimeSupported = o.dateTimeSupported;
    useComputerTime = o.useComputerTime;
    deviceDateTime = o.deviceDateTime;
    readAt = o.readAt;
    minimumDateTime = o.minimumDateTime;
    maximumDateTime = o.maximumDateTime;
    timeFormatSupported = o.timeFormatSupported;
    timeFormatIndex = o.timeFormatIndex;
    timeFormatValues = o.timeFormatValues;
    timeFormatNames = o.timeFormatNames;
    time2Supported = o.time2Supported;
    useTime2 = o.useTime2;
    time2Index = o.time2Index;
    time2Values = o.time2Values;
    time2Names = o.time2Names;
    dateFormatSupported = o.dateFormatSupported;
    dateFormatIndex = o.dateFormatIndex;
    dateFormatIndices = o.dateFormatIndices;
    dateFormatValues = o.dateFormatValues;
    dateFormatNames = o.dateFormatNames;
    separatorSupported = o.separatorSupported;
    separatorIndex = o.separatorIndex;
    separatorIndices = o.separatorIndices;
    separatorValues = o.separatorValues;
    firstDaySupported = o.firstDaySupported;
    firstDayIndex = o.firstDayIndex;
    firstDayValues = o.firstDayValues;
    firstDayNames = o.firstDayNames;
    return *this;
}

bool WatchData::operator==(const WatchData& o) const {
    // Only the date of deviceDateTime counts: 08:00 and 14:30 on the same day are equal, so a
    // running clock alone makes no difference. The lists of allowed values do count where they are
    // numbers, so the same index into another list is not taken as equal.
    return alarmSupported == o.alarmSupported && alarmOn == o.alarmOn && alarmTime == o.alarmTime &&
           alarmRepeatIndex == o.alarmRepeatIndex && alarmRepeatValues == o.alarmRepeatValues &&
           dateTimeSupported == o.dateTimeSupported && useComputerTime == o.useComputerTime &&
           deviceDateTime.date() == o.deviceDateTime.date() && minimumDateTime == o.minimumDateTime &&
           maximumDateTime == o.maximumDateTime && timeFormatSupported == o.timeFormatSupported &&
           timeFormatIndex == o.timeFormatIndex && timeFormatValues == o.timeFormatValues &&
           time2Supported == o.time2Supported && useTime2 == o.useTime2 && time2Index == o.time2Index &&
           time2Values == o.time2Values && dateFormatSupported == o.dateFormatSupported &&
           dateFormatIndex == o.dateFormatIndex && dateFormatIndices == o.dateFormatIndices &&
           separatorSupported == o.separatorSupported && separatorIndex == o.separatorIndex &&
           separatorIndices == o.separatorIndices && firstDaySupported == o.firstDaySupported &&
           firstDayIndex == o.firstDayIndex && firstDayValues == o.firstDayValues;
}
