// The clock of the Curlew family's second-generation heart-rate monitors:
// what their Clock::Watch keeps and sends. The unit takes the date and time
// and the dual time; mode, clock system and first day take no value at all,
// the format is kept here only, and there are no alarms.
#pragma once

#include "liborvo/clock/watch.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/limit.h"

namespace Orvo {
namespace Curlew {

class ORVO_EXPORT Timekeeper {
public:
    using Mode = ::Orvo::Clock::Watch::Mode;

    // The date and time start at the lower bound of `clock`, the dual time
    // at 0 (milliseconds, whole half hours within `offsets`).
    Timekeeper(Limit<DateTime> const& clock, Limit<long long> const& offsets);
    Timekeeper(Timekeeper const&) = delete;
    Timekeeper& operator=(Timekeeper const&) = delete;
    ~Timekeeper();

    void mode(Mode mode);
    Enum<Mode> const& mode() const { return mode_; }
    // A time outside the clock is refused with Exception::Argument<DateTime &>
    // before anything is sent; the kept time is not changed by a write.
    void datetime(::Orvo::Gannet::Monitor const& monitor, DateTime const& datetime);
    Limited<DateTime> const& datetime(::Orvo::Gannet::Monitor const& monitor);
    // Refused before sending unless whole half hours within the limits; a
    // write that fails puts the previous offset back.
    void dualtime(::Orvo::Gannet::Monitor const& monitor, long long offset);
    Limited<long long> const& dualtime(::Orvo::Gannet::Monitor const& monitor);
    void system(::Orvo::Clock::System system);
    Enum<::Orvo::Clock::System> const& system() const { return system_; }
    void firstday(DayOfWeek day);
    Enum<DayOfWeek> const& firstday() const { return firstday_; }
    void format(::Orvo::Clock::Format const& format) { format_ = format; }
    ::Orvo::Clock::Format const& format() const { return format_; }
    // Every alarm is refused with Exception::OutOfRange<unsigned int> (0, 0).
    [[noreturn]] static void alarm(unsigned int index);

private:
    Enum<Mode> mode_;
    Limited<DateTime> datetime_;
    Limited<long long> dualtime_;
    Enum<::Orvo::Clock::System> system_;
    Enum<DayOfWeek> firstday_;
    ::Orvo::Clock::Format format_;
    // The last values given to the clock settings, and read from the unit,
    // which their refusals refer to.
    struct Given {
        Mode mode = Mode();
        DateTime time, unitTime;
        long long offset = 0, unitOffset = 0;
        ::Orvo::Clock::System system = ::Orvo::Clock::System();
        DayOfWeek day = DayOfWeek();
    } given_;
};

} // namespace Curlew
} // namespace Orvo
