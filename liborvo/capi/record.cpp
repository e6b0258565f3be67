// The read entries of the C interface for a lap's statistics (ranges and
// essentials), settings stamped with their last change, enumerations with the
// values a model allows, and periods of activity.
#include "liborvo/activity/level.h"
#include "liborvo/capi/guard.h"
#include "liborvo/clock/alarm.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/height/height.h"
#include "liborvo/pace/pace.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/optional.h"
#include "liborvo/system/period.h"
#include "liborvo/system/timestamped.h"
#include "liborvo/user/settings.h"
#include "liborvo/weight/weight.h"

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

// Used as a template argument, so the statistic is fixed per entry at compile time and no client
// value has to be checked against it.
enum class RangeStatistic { Minimum, Average, Maximum };

// T is whatever the range holds, which may itself be an optional. OrvoGetRangePaceMinimum
// therefore hands out a pace sample, while OrvoGetRangeOptionalPaceMinimum hands out an optional
// that must go through OrvoGetOptionalPace before a sample is reached.
template <typename T, RangeStatistic Which>
bool GetRangeStatisticOf(const void* range, const void** statistic) noexcept {
    if (!range || !statistic)
        return Cap::Fail(Cap::NullOrRefused, false);
    // Taking addresses below relies on the three accessors returning references; one that returned
    // a value would not compile. Nothing is allocated, so the client has nothing to delete.
    O::Range<T> const& held = *static_cast<O::Range<T> const*>(range);
    if (Which == RangeStatistic::Minimum)
        *statistic = &held.minimum();
    else if (Which == RangeStatistic::Average)
        *statistic = &held.average();
    else
        *statistic = &held.maximum();
    return true;
}

// Dereferences at once, so callers must have ruled out null, as both entries of
// ORVO_CAPI_ESSENTIAL do. As elsewhere, T has to match the handle because the cast cannot check
// it.
template <typename T>
O::Essential<T> const& EssentialAt(const void* handle) {
    return *static_cast<O::Essential<T> const*>(handle);
}

// T is the complete stamped type, for example O::Limited<unsigned char> and not just unsigned
// char. Naming the inner type would read the object with the wrong layout.
template <typename T>
O::Timestamped<T> const& TimestampedAt(const void* handle) {
    return *static_cast<O::Timestamped<T> const*>(handle);
}

// Shared by the timestamp entries and OrvoGetPeriodStart. `out` must not be null; both callers
// test it first.
void WriteStamp(O::DateTime const& time, OrvoDateTime* out) {
    out->year = time.year();
    out->month = time.month();
    out->day = time.day();
    out->hour = time.hour();
    out->minute = time.minute();
    out->second = time.second();
}

// The value is given whether or not a stamp exists, so a client can read a setting whose timestamp
// entry reports NoTimestamp. The handle is that of the wrapped type: the one from
// OrvoGetTimestampedEnumActivityLevel goes on to OrvoGetEnumActivityLevel.
template <typename T>
bool GetTimestampedValueOf(const void* timestamped, const void** value) noexcept {
    if (!timestamped || !value)
        return Cap::Fail(Cap::NullOrRefused, false);
    *value = &TimestampedAt<T>(timestamped).value();
    return true;
}

template <typename T>
bool GetTimestampOf(const void* timestamped, OrvoDateTime* time) noexcept {
    if (!timestamped || !time)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Timestamped<T> const& held = TimestampedAt<T>(timestamped);
    // A missing stamp is asked about before timestamp() is called and has its own code, which
    // separates "never stamped" from a bad handle. The caller's structure is not written in that
    // case.
    if (!held.stamped())
        return Cap::Fail(Cap::NoTimestamp, false);
    // The function is noexcept, so whatever timestamp() or the field reads throw has to be turned
    // into a code here.
    try {
        WriteStamp(held.timestamp(), time);
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

using ActivityLevels = O::Enum<O::Activity::Level>;
using AlarmRepeats = O::Enum<O::Clock::Alarm::Repeat>;

// The enumeration entries are written out by hand for two types, so each type gets a named cast in
// place of a template. A handle of one kind passed to an entry of the other would go unnoticed.
ActivityLevels const& ActivityLevelsAt(const void* handle) {
    return *static_cast<ActivityLevels const*>(handle);
}
AlarmRepeats const& AlarmRepeatsAt(const void* handle) {
    return *static_cast<AlarmRepeats const*>(handle);
}

} // namespace

// The word is pasted into the middle of the name, so the row OptionalSpeed gives
// OrvoGetRangeOptionalSpeedMinimum, Average and Maximum. Six rows make eighteen entries, all
// through GetRangeStatisticOf.
#define ORVO_CAPI_RANGE(Word, T)                                                                   \
    bool OrvoGetRange##Word##Minimum(const void* range, const void** statistic) {                  \
        return GetRangeStatisticOf<T, RangeStatistic::Minimum>(range, statistic);                  \
    }                                                                                              \
    bool OrvoGetRange##Word##Average(const void* range, const void** statistic) {                  \
        return GetRangeStatisticOf<T, RangeStatistic::Average>(range, statistic);                  \
    }                                                                                              \
    bool OrvoGetRange##Word##Maximum(const void* range, const void** statistic) {                  \
        return GetRangeStatisticOf<T, RangeStatistic::Maximum>(range, statistic);                  \
    }

// Type word, statistic type.
ORVO_CAPI_RANGE(Pace, O::Pace::Sample)
ORVO_CAPI_RANGE(Speed, O::Speed::Sample)
ORVO_CAPI_RANGE(Heartrate, O::Heartrate::Sample)
ORVO_CAPI_RANGE(OptionalPace, O::Optional<O::Pace::Sample>)
ORVO_CAPI_RANGE(OptionalSpeed, O::Optional<O::Speed::Sample>)
ORVO_CAPI_RANGE(OptionalHeartrate, O::Optional<O::Heartrate::Sample>)

#define ORVO_CAPI_ESSENTIAL(Word, T)                                                               \
    bool OrvoGetEssential##Word(const void* essential, const void** value) {                       \
        if (!essential || !value)                                                                  \
            return Cap::Fail(Cap::NullOrRefused, false);                                           \
        *value = &EssentialAt<T>(essential).value();                                               \
        return true;                                                                               \
    }                                                                                              \
    bool OrvoGetEssential##Word##Range(const void* essential, const void** range) {                \
        if (!essential || !range)                                                                  \
            return Cap::Fail(Cap::NullOrRefused, false);                                           \
        *range = &EssentialAt<T>(essential).range();                                               \
        return true;                                                                               \
    }

// Type word, sample type.
ORVO_CAPI_ESSENTIAL(Pace, O::Pace::Sample)
ORVO_CAPI_ESSENTIAL(Speed, O::Speed::Sample)
ORVO_CAPI_ESSENTIAL(Heartrate, O::Heartrate::Sample)

#define ORVO_CAPI_TIMESTAMPED(Word, T)                                                             \
    bool OrvoGetTimestamped##Word(const void* timestamped, const void** value) {                   \
        return GetTimestampedValueOf<T>(timestamped, value);                                       \
    }                                                                                              \
    bool OrvoGetTimestamped##Word##Timestamp(const void* timestamped, OrvoDateTime* time) {        \
        return GetTimestampOf<T>(timestamped, time);                                               \
    }

// Type word, stamped value type.
ORVO_CAPI_TIMESTAMPED(EnumActivityLevel, ActivityLevels)
ORVO_CAPI_TIMESTAMPED(LimitedVO2Max, O::Limited<unsigned char>)
ORVO_CAPI_TIMESTAMPED(LimitedBpm, O::Limited<unsigned char>)
ORVO_CAPI_TIMESTAMPED(LimitedHeight, O::Limited<O::Height::Sample>)
ORVO_CAPI_TIMESTAMPED(LimitedWeight, O::Limited<O::Weight::Sample>)
ORVO_CAPI_TIMESTAMPED(LimitedDate, O::Limited<O::Date>)
ORVO_CAPI_TIMESTAMPED(OptionalGender, O::Optional<O::Gender>)

bool OrvoGetEnumActivityLevel(const void* enumeration, unsigned char* level) {
    if (!enumeration || !level)
        return Cap::Fail(Cap::NullOrRefused, false);
    ActivityLevels const& held = ActivityLevelsAt(enumeration);
    // usable() is asked before value(), and a refusal leaves *level untouched.
    // OrvoIsEnumActivityUsable lets a client put the same question without causing a failure.
    if (!held.usable())
        return Cap::Fail(Cap::WrongKind, false);
    *level = static_cast<unsigned char>(held.value());
    return true;
}

// Two answers come back: the return value tells whether the question could be asked, and *usable
// holds the reply. An unusable level gives true with *usable set to 0, so testing the return value
// alone is not enough.
bool OrvoIsEnumActivityUsable(const void* enumeration, unsigned char* usable) {
    if (!enumeration || !usable)
        return Cap::Fail(Cap::NullOrRefused, false);
    *usable = ActivityLevelsAt(enumeration).usable() ? 1 : 0;
    return true;
}

// A result of 0 is ambiguous: it stands for an empty list as well as for a null handle, and the
// NullOrRefused code marks the second.
unsigned int OrvoGetEnumActivityLevelVariationsSize(const void* enumeration) {
    if (!enumeration)
        return Cap::Fail(Cap::NullOrRefused, 0u);
    return static_cast<unsigned>(ActivityLevelsAt(enumeration).variations().size());
}

unsigned int OrvoIterateEnumActivityLevelVariations(const void* enumeration,
                                                    OrvoActivityLevelVariationCallback callback,
                                                    void* user) {
    if (!enumeration)
        return Cap::Fail(Cap::NullOrRefused, 0u);
    unsigned int accepted = 0;
    // A missing callback counts as a walk that accepted nothing and sets no code here, whereas a
    // null enumeration is a failure. Both return 0.
    if (!callback)
        return accepted;
    for (O::Activity::Level const level : ActivityLevelsAt(enumeration).variations()) {
        // The refused level is not counted: with four variations and a callback that returns 0 on
        // the third, the callback runs three times and the result is 2. A result equal to the size
        // means that none was refused. Levels cross as int here, not as the unsigned char of
        // OrvoGetEnumActivityLevel.
        if (!callback(static_cast<int>(level), user))
            break;
        ++accepted;
    }
    return accepted;
}

// The repeat is handed out as held, without asking usable(), so this entry has no WrongKind result
// as the activity level has.
bool OrvoGetEnumClockAlarmRepeat(const void* enumeration, unsigned int* repeat) {
    if (!enumeration || !repeat)
        return Cap::Fail(Cap::NullOrRefused, false);
    *repeat = static_cast<unsigned>(AlarmRepeatsAt(enumeration).value());
    return true;
}

// The count goes through a pointer, so zero variations (true, *count 0) stay distinct from a
// failure. Clients need this number to size the array for the next entry.
bool OrvoGetEnumClockAlarmRepeatVariationsCount(const void* enumeration, unsigned int* count) {
    if (!enumeration || !count)
        return Cap::Fail(Cap::NullOrRefused, false);
    *count = static_cast<unsigned>(AlarmRepeatsAt(enumeration).variations().size());
    return true;
}

// `variations` must have room for as many elements as the count entry reports, since the list
// alone decides how many are written.
bool OrvoGetEnumClockAlarmRepeatVariations(const void* enumeration, unsigned int* variations) {
    if (!enumeration || !variations)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The parameter itself is advanced, which leaves the caller's pointer alone. Two variations
    // fill elements 0 and 1 in list order; an empty list writes nothing and still returns true.
    for (O::Clock::Alarm::Repeat const repeat : AlarmRepeatsAt(enumeration).variations())
        *variations++ = static_cast<unsigned>(repeat);
    return true;
}

bool OrvoGetPeriodStart(const void* period, OrvoDateTime* start) {
    if (!period || !start)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The start is copied field by field, so it stays good after the period is gone.
    WriteStamp(static_cast<O::Period const*>(period)->start(), start);
    return true;
}

// Unlike the start, the duration comes out as an address and not as a structure; it is borrowed
// and must not be deleted by the client.
bool OrvoGetPeriodDuration(const void* period, const void** duration) {
    if (!period || !duration)
        return Cap::Fail(Cap::NullOrRefused, false);
    *duration = &static_cast<O::Period const*>(period)->duration();
    return true;
}

#undef ORVO_CAPI_TIMESTAMPED
#undef ORVO_CAPI_ESSENTIAL
#undef ORVO_CAPI_RANGE
