// The program-wide constants that several parts of the program share, kept
// here so that each user takes the same value: the log's mutex, resource
// paths and sizes of the settings pages, the sport-zone information
// template, the formats of the time editors and the two unit tables of the
// web duration. The in-memory values of the settings store (service
// overrides, current login) and the server data are state, not constants:
// their owners keep them behind their own locks.
#pragma once

#include "corvid/ground/timespan.h"

#include <QLatin1String>
#include <QMutex>
#include <QSize>

#include <cstddef>
#include <cstdint>

namespace CorvidConstants {

// A literal as a Latin-1 text, sized at compile time (the constructor that
// measures a C string is not a constant expression everywhere).
template <std::size_t N>
constexpr QLatin1String constantText(const char (&text)[N]) {
    return QLatin1String(text, int(N - 1));
}

// Serialises every entry of the application log. Never destroyed, so a line
// written while statics are destroyed still finds it.
QMutex& logMutex();

// Sport profile list and bike editor.
constexpr QLatin1String deleteIcon = constantText(":/res/Delete.png");
constexpr QLatin1String deleteIconDisabled = constantText(":/res/Delete_gray.png");
constexpr QLatin1String addIcon = constantText(":/res/add.png");
constexpr QSize addIconSize(50, 50);
constexpr QSize smallIconSize(16, 16);

// Default cell of the grid list; the equipment list takes its width as its
// maximum width.
constexpr QSize listCellSize(66, 78);

// Link targets of the sport-zone information text: a clicked link is told
// by comparing its target with these.
constexpr QLatin1String sportZoneDescriptionLink = constantText("DESCRIPTION");
constexpr QLatin1String sportZoneWebInfoLink = constantText("WEBINFO");
// Rich text of the sport-zone information label; %1 to %5 are filled by the
// sport-zone table (%2 shows the description link, %5 the web link).
extern const QLatin1String sportZoneInfoTemplate;

constexpr QLatin1String emptyEquipmentText = constantText("");
constexpr QLatin1String emptySportListText = constantText("");
// The one ten-character field of a sport profile is compared with and reset
// to this.
constexpr QLatin1String tenZeroText = constantText("0000000000");

// Display format of exercise durations on the training data page.
constexpr QLatin1String durationFormat = constantText("h:mm:ss");
// Editable sections of the date-time editor.
constexpr QLatin1String timeSectionNames[] = {constantText("ss"), constantText("mm"),
                                              constantText("s"), constantText("m"),
                                              constantText("h")};
constexpr QLatin1String timeSeparator = constantText(":");
// The range of the time-span editor: 0:00:10 to 99:59:59.
constexpr TimeSpan shortestTimeSpan{10 * TimeSpan::kSecondMs};
constexpr TimeSpan longestTimeSpan{99 * TimeSpan::kHourMs + 59 * TimeSpan::kMinuteMs +
                                   59 * TimeSpan::kSecondMs};

// Unit flags of the web duration: year 1, month 2, day 4, hour 8, minute 16,
// second 32, millisecond 64. A month counts as 30 days and a year as 12 such
// months; the year has no larger unit to carry into.
constexpr std::int64_t durationCarry(std::uint32_t unitFlag) {
    switch (unitFlag) {
    case 64:
        return 1000;
    case 32:
        return 60;
    case 16:
        return 60;
    case 8:
        return 24;
    case 4:
        return 30;
    case 2:
        return 12;
    case 1:
        return 2147483648LL;
    default:
        return 0;
    }
}

// Milliseconds in one unit of the flag; 0 for a value that is no unit flag.
constexpr std::int64_t durationLength(std::uint32_t unitFlag) {
    switch (unitFlag) {
    case 64:
        return 1;
    case 32:
        return 1000;
    case 16:
        return 60000;
    case 8:
        return 3600000;
    case 4:
        return 86400000;
    case 2:
        return 2592000000LL;
    case 1:
        return 31104000000LL;
    default:
        return 0;
    }
}

} // namespace CorvidConstants
