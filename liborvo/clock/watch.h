// Orvo::Clock::Watch: the capability of a training computer with a clock:
// its display mode, date and time, second time, 12/24-hour clock, first day
// of the week, date format and alarms. Reads return the monitor's own copy,
// refilled on each read, with the device's choices and limits; the
// application changes a copy of it and writes that back.
#pragma once

#include "liborvo/clock/alarm.h"
#include "liborvo/clock/format.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"

#include <cstdint>

namespace Orvo {
namespace Clock {

// The hour counts themselves.
enum System : std::uint32_t {
    H12 = 12,
    H24 = 24,
};

class ORVO_EXPORT Watch : public virtual ::Orvo::Monitor::Abstract {
public:
    enum Mode : std::uint32_t {
        Time1 = 0, // the main time of day
        Time2 = 1, // the main time moved by the second time's offset
    };

    virtual void mode(Mode mode) = 0;
    virtual Enum<Mode> const& mode() = 0;
    virtual void datetime(DateTime const& datetime) = 0;
    virtual Limited<DateTime> const& datetime() = 0;
    // The second time's offset against the main time, in milliseconds; it
    // may lie behind the main time.
    virtual void dualtime(long long offset) = 0;
    // In milliseconds, with its bounds and the step between the offsets the
    // device can take.
    virtual Limited<long long> const& dualtime() = 0;
    virtual void system(System system) = 0;
    virtual Enum<System> const& system() = 0;
    virtual void firstday(DayOfWeek day) = 0;
    virtual Enum<DayOfWeek> const& firstday() = 0;
    virtual void format(Format const& format) = 0;
    virtual Format const& format() = 0;
    // A constant of the model.
    virtual unsigned int alarms() = 0;
    // An index at or beyond alarms() is refused with
    // Exception::OutOfRange<unsigned int> over 0 to alarms().
    virtual void alarm(unsigned int index, Alarm const& alarm) = 0;
    virtual Alarm const& alarm(unsigned int index) = 0;
};

} // namespace Clock

#define ORVO_CLOCK_WATCH_INSTANCES(Extern)                                                         \
    Extern template class Exception::NotFound<Clock::System>;                                      \
    Extern template class Exception::NotFound<Clock::Watch::Mode>;                                 \
    Extern template class Exception::Argument<Clock::System&>;                                     \
    Extern template class Exception::Argument<Clock::Watch::Mode&>;                                \
    Extern template class Exception::Argument<Enum<Clock::System>&>;                               \
    Extern template class Exception::Argument<Enum<Clock::Watch::Mode>&>;

ORVO_CLOCK_WATCH_INSTANCES(extern)

} // namespace Orvo
