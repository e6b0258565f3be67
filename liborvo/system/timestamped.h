// Orvo::Timestamped<X>: one setting of a training computer with the date
// and time of its last change. Whether a setting carries a time stamp is
// fixed when it is built; the value keeps its own rules (Limited, Enum,
// Optional) and is changed through them.
#pragma once

#include "liborvo/system/calendar.h"
#include "liborvo/system/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/optional.h"
#include "liborvo/system/restore.h"

namespace Orvo {

template <typename X>
class Timestamped {
public:
    // No time stamp.
    Timestamped() : value_(), timestamp_() {}
    Timestamped(X const& value) : value_(value), timestamp_() {}
    // Stamped with the time.
    Timestamped(X const& value, DateTime const& time) : value_(value), timestamp_(time) {}
    Timestamped(Timestamped const& other) = default;

    X& value() noexcept { return value_; }
    X const& value() const noexcept { return value_; }
    bool stamped() const noexcept { return timestamp_.valid(); }
    // The time of the last change; the default date-time when unstamped.
    DateTime const& timestamp() const { return timestamp_.value(); }
    // Throws Exception::Argument<DateTime &> over Exception::Access when
    // unstamped; nothing changes then.
    void timestamp(DateTime const& time) { timestamp_ = time; }
    // The value through X's rules, then the time of the change. Unstamped,
    // the time is refused as above and the old value is put back.
    template <typename V>
    void assign(V const& value, DateTime const& time) {
        Detail::AssignStamped(value_, value, timestamp_, time);
    }

    // The value with X's assignment, then the time stamp: an unstamped
    // source gives a stamped target the default date-time. A stamped source
    // cannot stamp an unstamped target: that is refused before anything is
    // assigned, with Exception::Argument<Optional<DateTime> &> over
    // Exception::Access. A refusal of X's assignment leaves this unchanged.
    Timestamped& operator=(Timestamped const& other) {
        if (this == &other)
            return *this;
        if (!stamped() && other.stamped())
            throw Exception::Argument<Optional<DateTime>&>(
                const_cast<Optional<DateTime>&>(other.timestamp_), 0, Exception::Access());
        value_ = other.value_;
        timestamp_ = other.timestamp_;
        return *this;
    }

private:
    X value_;
    Optional<DateTime> timestamp_;
};

namespace Detail {

// The latest change of a group of settings: empty when none of them is
// stamped, otherwise counted from DateTime() up to the latest stamp.
template <typename... X>
Optional<DateTime> Latest(Timestamped<X> const&... settings) {
    bool stamped = false;
    DateTime latest;
    auto take = [&](auto const& setting) {
        if (!setting.stamped())
            return;
        stamped = true;
        if (latest < setting.timestamp())
            latest = setting.timestamp();
    };
    (take(settings), ...);
    return stamped ? Optional<DateTime>(latest) : Optional<DateTime>();
}

// One setting of a group changed at `time`: its value and time as
// Timestamped::assign sets them, then the group's latest change moves
// forward to `time` where the group keeps one (it never moves back).
template <typename X, typename V>
void Stamp(Timestamped<X>& setting, V const& value, DateTime const& time,
           Optional<DateTime>& touched) {
    setting.assign(value, time);
    if (touched.valid() && *touched < time)
        *touched = time;
}

} // namespace Detail

} // namespace Orvo
