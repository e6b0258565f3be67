// Orvo::Reminder::Target: a reminder setting of a training computer: what
// triggers it (a time, a distance or an amount of energy), whether it is on
// and repeats, its text and when it was last changed. The device's limits
// say which kinds it offers (a usable limit) and which values it takes; only
// the value that the type names means anything.
#pragma once

#include "liborvo/consumption/consumption.h"
#include "liborvo/distance/distance.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/limited_text.h"
#include "liborvo/system/optional.h"

#include <cstdint>
#include <string>

namespace Orvo {
namespace Reminder {

class ORVO_EXPORT Target {
public:
    enum Type : std::int32_t { NoTarget = 0, ByDuration = 1, ByDistance = 2, ByConsumption = 3 };

    // No target, off, no repeat; the limits of a default value (unusable).
    Target();
    // A template of the device: no target, off, no repeat.
    Target(Limited<std::u16string> const& name, Optional<DateTime> const& touched,
           Limited<Duration> const& duration, Limited<Distance::Sample> const& distance,
           Limited<Consumption::Sample> const& consumption);
    // A set target. Throws Exception::Unsupported<Type> for NoTarget, and
    // when the value the type names has an unusable limit or lies outside it.
    Target(Type type, bool active, bool repeat, Limited<std::u16string> const& name,
           Optional<DateTime> const& touched, Limited<Duration> const& duration,
           Limited<Distance::Sample> const& distance,
           Limited<Consumption::Sample> const& consumption);
    // Copies every field, `repeat` included.
    Target(Target const& other);
    // All or nothing: the change time, the name and the value the other's
    // type names, each within this target's own limits; then the type and
    // the switch. `repeat` keeps its own value. A target without a type
    // cannot replace one with a type. A refusal is thrown as
    // Exception::Argument<Target &> over the other (with the refusal as cause)
    // and changes nothing.
    Target& operator=(Target const& other);
    ~Target();

    Type type() const noexcept { return type_; }
    bool active() const noexcept { return active_; }
    bool repeat() const noexcept { return repeat_; }
    Limited<std::u16string> const& name() const noexcept { return name_; }
    Optional<DateTime> const& touched() const noexcept { return touched_; }
    Limited<Duration> const& duration() const noexcept { return duration_; }
    Limited<Distance::Sample> const& distance() const noexcept { return distance_; }
    Limited<Consumption::Sample> const& consumption() const noexcept { return consumption_; }

    void active(bool value) noexcept { active_ = value; }
    void repeat(bool value) noexcept { repeat_ = value; }
    // Within the text's limits (Exception::Argument<std::u16string &>).
    void name(std::u16string const& value);
    // Each stores the value within its limit (Exception::Argument over the
    // value's type, the limit's refusal as cause) and makes the target one
    // of that kind. With a time, the time is stored as the change time too
    // (Exception::Argument<DateTime &>, over Exception::Access on a target
    // that keeps no change time); a refusal of either changes nothing.
    void duration(Duration const& value);
    void distance(Distance::Sample const& value);
    void consumption(Consumption::Sample const& value);
    void duration(Duration const& value, DateTime const& time);
    void distance(Distance::Sample const& value, DateTime const& time);
    void consumption(Consumption::Sample const& value, DateTime const& time);

private:
    template <typename T>
    void store(Limited<T>& field, T const& value, DateTime const* time, Type type);

    Type type_;
    bool active_;
    bool repeat_;
    Limited<std::u16string> name_;
    Optional<DateTime> touched_;
    Limited<Duration> duration_;
    Limited<Distance::Sample> distance_;
    Limited<Consumption::Sample> consumption_;
};

} // namespace Reminder

extern template class Exception::Argument<Reminder::Target&>;
extern template class Exception::Unsupported<Reminder::Target::Type>;

} // namespace Orvo
