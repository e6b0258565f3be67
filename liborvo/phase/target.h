// Orvo::Phase::Target: one phase of an interval training program. It ends
// after a duration, after a distance or by hand, and guides the user by a
// heart-rate, speed or sport-zone range or not at all; `type` names the one
// guidance and the one end in force (0 while the phase is not set), the other
// fields keep what they last held. The bounds, limits and allowed units come
// from the device's phase template and never change; every setter checks
// against them before storing.
#pragma once

#include "liborvo/distance/distance.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/phase/guidance.h"
#include "liborvo/speed/speed.h"
#include "liborvo/sport/speed.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/limited_text.h"

#include <string>

namespace Orvo {
namespace Phase {

class ORVO_EXPORT Target {
public:
    // The bits of `type`: one guidance (low nibble) and one end (high nibble).
    // Recorded phase results carry the same byte.
    static constexpr unsigned char ByHeartrate = 0x01;
    static constexpr unsigned char BySportzone = 0x02;
    static constexpr unsigned char BySpeed = 0x04;
    static constexpr unsigned char Unguided = 0x08;
    static constexpr unsigned char AfterDuration = 0x10;
    static constexpr unsigned char AfterDistance = 0x20;
    static constexpr unsigned char ByHand = 0x40;

    // Not set, and usable for nothing: every limit and set is empty.
    Target();
    // How the models build their phase templates; not set.
    Target(Limited<std::u16string> const& name, Guidance<Heartrate::Sample> const& heartrate,
           Guidance<Speed::Sample> const& velocity, Guidance<unsigned int> const& sportzone,
           Limited<Duration> const& duration, Limited<Distance::Sample> const& distance,
           Enum<Sport::Speed::Unit> const& speed_unit);
    Target(Target const& other);
    ~Target();

    unsigned char type() const noexcept { return type_; }
    Limited<std::u16string> const& name() const noexcept { return name_; }
    Guidance<Heartrate::Sample> const& heartrate() const noexcept { return heartrate_; }
    Guidance<Speed::Sample> const& velocity() const noexcept { return velocity_; }
    Guidance<unsigned int> const& sportzone() const noexcept { return sportzone_; }
    Limited<Duration> const& duration() const noexcept { return duration_; }
    Limited<Distance::Sample> const& distance() const noexcept { return distance_; }
    Enum<Sport::Speed::Unit> const& speed_unit() const noexcept { return speed_unit_; }

    // Throws Exception::Argument<std::u16string &>.
    void name(std::u16string const& name);
    // Unguided, ended by hand.
    void free() noexcept;

    // Each setter assigns the named parts, then sets `type`, which changes
    // only on success. Refusals: Exception::Argument<Duration &> and
    // Argument<Distance::Sample &> over the limit's OutOfRange, Argument<Limit<T> &>
    // over the guidance's OutOfRange<T>. A two-part setter puts the guidance
    // back when the end value is refused.
    void set(Duration const& duration);
    void set(Distance::Sample const& distance);
    void set(Limit<Heartrate::Sample> const& range);
    void set(Limit<unsigned int> const& range);
    void set(Limit<Speed::Sample> const& range);
    void set(Limit<Heartrate::Sample> const& range, Duration const& duration);
    void set(Limit<unsigned int> const& range, Duration const& duration);
    void set(Limit<Speed::Sample> const& range, Duration const& duration);
    void set(Limit<Heartrate::Sample> const& range, Distance::Sample const& distance);
    void set(Limit<unsigned int> const& range, Distance::Sample const& distance);
    void set(Limit<Speed::Sample> const& range, Distance::Sample const& distance);
    // The unit alone; `type` stays. Throws Exception::Argument<Sport::Speed::Unit &>.
    void set(Sport::Speed::Unit const& unit);

    // All or nothing, keeping this target's bounds, limits and sets: the
    // name and unit, then the guidance and the end value that the other's
    // `type` names, then `type`. A refusal throws Exception::Argument<Target &>
    // over the other with the refusal as cause. An unset target does not
    // overwrite a set one.
    Target& operator=(Target const& other);

private:
    unsigned char type_;
    Limited<std::u16string> name_;
    Guidance<Heartrate::Sample> heartrate_;
    Guidance<Speed::Sample> velocity_;
    Guidance<unsigned int> sportzone_;
    Limited<Duration> duration_;
    Limited<Distance::Sample> distance_;
    Enum<Sport::Speed::Unit> speed_unit_;
};

} // namespace Phase

#define ORVO_PHASE_TARGET_INSTANCES(Extern)                                                        \
    Extern template class Exception::Argument<Phase::Guidance<Heartrate::Sample>&>;                \
    Extern template class Exception::Argument<Phase::Guidance<Speed::Sample>&>;                    \
    Extern template class Exception::Argument<Phase::Target&>;

ORVO_PHASE_TARGET_INSTANCES(extern)

} // namespace Orvo
