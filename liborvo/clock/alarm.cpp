// The alarm's constructors, repeat setter and all-or-nothing assignment.
#include "liborvo/clock/alarm.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Clock {

// Holds the on/off state, time and repeat value, and copies them from another alarm through
// checked fields that may refuse partway.
Alarm::Alarm() : active_(false), moment_(), repeat_() {}

Alarm::Alarm(Duration const& precision, std::set<Repeat> const& repeats)
    : active_(false), moment_(precision), repeat_(repeats) {}

Alarm::Alarm(bool active, Moment const& moment, Enum<Repeat> const& repeat)
    : active_(active), moment_(moment), repeat_(repeat) {}

Alarm::Alarm(Alarm const& other) = default;

Alarm::~Alarm() {}

void Alarm::repeat(Repeat const& repeat) {
    repeat_ = repeat;
}

Alarm& Alarm::operator=(Alarm const& other) {
    if (this == &other)
        return *this;
    // Taken before the first write, since a refused repeat value comes after the state and time
    // have already changed.
    Alarm const saved(*this);
    Detail::AssignOrRestore(
        other,
        [&] {
            active_ = other.active_;
            moment_ = other.moment_;
            repeat_ = other.repeat_;
        },
        [&] {
            active_ = saved.active_;
            Detail::Restore(moment_, saved.moment_);
            // Not a plain assignment: the old value may be a Once that this alarm's own choices
            // lack, and a checked write would refuse it.
            Detail::Restore(repeat_, saved.repeat_);
        });
    return *this;
}

} // namespace Clock

ORVO_CLOCK_ALARM_INSTANCES()

} // namespace Orvo
