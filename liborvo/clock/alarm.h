// Orvo::Clock::Alarm: one alarm of a training computer: whether it is on,
// the time of day it sounds at (kept to the precision the device stores)
// and when it repeats, with the repeat values the device offers.
#pragma once

#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/inexact.h"

#include <cstdint>
#include <set>

namespace Orvo {
namespace Clock {

class ORVO_EXPORT Alarm {
public:
    enum Repeat : std::uint32_t {
        Once = 0,
        Daily = 1,
        Workdays = 2,
        Mondays = 3,
        Tuesdays = 4,
        Wednesdays = 5,
        Thursdays = 6,
        Fridays = 7,
        Saturdays = 8,
        Sundays = 9,
    };

    using Moment = Inexact<Time, Duration>;

    // Off, 00:00:00 with no precision, Once with no repeat values.
    Alarm();
    // How the models build their alarm: off at 00:00:00 to the precision,
    // repeating Once, which is not checked against `repeats`.
    Alarm(Duration const& precision, std::set<Repeat> const& repeats);
    Alarm(bool active, Moment const& moment, Enum<Repeat> const& repeat);
    Alarm(Alarm const& other);
    ~Alarm();

    bool active() const noexcept { return active_; }
    Moment const& moment() const noexcept { return moment_; }
    Enum<Repeat> const& repeat() const noexcept { return repeat_; }

    void active(bool on) { active_ = on; }
    // The time of day only; the precision stays.
    void moment(Time const& time) { moment_ = time; }
    // A value the device does not offer is refused with
    // Exception::Argument<Repeat &> caused by Exception::NotFound<Repeat>.
    void repeat(Repeat const& repeat);

    // All or nothing, field by field: the moment only from an alarm of the
    // same precision, the repeat value only if this alarm offers it. A
    // refusal puts every field back and is thrown as
    // Exception::Argument<Alarm &> over `other`.
    Alarm& operator=(Alarm const& other);

private:
    bool active_;
    Moment moment_;
    Enum<Repeat> repeat_;
};

} // namespace Clock

#define ORVO_CLOCK_ALARM_INSTANCES(Extern)                                                         \
    Extern template class Exception::NotFound<Clock::Alarm::Repeat>;                               \
    Extern template class Exception::Argument<Clock::Alarm::Repeat&>;                              \
    Extern template class Exception::Argument<Enum<Clock::Alarm::Repeat>&>;                        \
    Extern template class Exception::Argument<Clock::Alarm&>;

ORVO_CLOCK_ALARM_INSTANCES(extern)

} // namespace Orvo
