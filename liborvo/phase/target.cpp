// The setters and the all-or-nothing assignment of a phase target.
#include "liborvo/phase/target.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Phase {
namespace {

// Assigns the range to the guidance, then the value to the end; the guidance
// is put back as it was when the end refuses.
template <typename T, typename End, typename Value>
void Both(Guidance<T>& guidance, Limit<T> const& range, End& end, Value const& value) {
    // The copy and the range assignment stay outside the try: a refused range leaves the guidance
    // as it was, and the end has not been touched yet.
    Guidance<T> const kept(guidance);
    guidance = range;
    try {
        // The end comes last, so no later step can fail and it needs no copy of its own.
        end = value;
    } catch (...) {
        Detail::Restore(guidance, kept);
        // Passes on the same exception, so the caller sees the refusal of the end value and its
        // cause.
        throw;
    }
}

} // namespace

Target::Target()
    : type_(0), name_(), heartrate_(), velocity_(), sportzone_(), duration_(), distance_(),
      speed_unit_() {}

// The type starts at 0 whatever the parts hold; free() or a setter that names an end has to run
// before the target counts as set.
Target::Target(Limited<std::u16string> const& name, Guidance<Heartrate::Sample> const& heartrate,
               Guidance<Speed::Sample> const& velocity, Guidance<unsigned int> const& sportzone,
               Limited<Duration> const& duration, Limited<Distance::Sample> const& distance,
               Enum<Sport::Speed::Unit> const& speed_unit)
    : type_(0), name_(name), heartrate_(heartrate), velocity_(velocity), sportzone_(sportzone),
      duration_(duration), distance_(distance), speed_unit_(speed_unit) {}

Target::Target(Target const& other) = default;

Target::~Target() = default;

void Target::name(std::u16string const& name) {
    name_ = name;
}

// Gives 0x08 | 0x40 = 0x48. No checked value is assigned, so nothing can be refused and noexcept
// holds.
void Target::free() noexcept {
    type_ = Unguided | ByHand;
}

void Target::set(Duration const& duration) {
    // A refused duration throws here, before type_ is written, so the old kind stays in force.
    duration_ = duration;
    type_ = Unguided | AfterDuration;
}

void Target::set(Distance::Sample const& distance) {
    distance_ = distance;
    type_ = Unguided | AfterDistance;
}

// An earlier duration or distance stays stored; type_ alone says that it no longer ends the phase.
void Target::set(Limit<Heartrate::Sample> const& range) {
    heartrate_ = range;
    type_ = ByHeartrate | ByHand;
}

void Target::set(Limit<unsigned int> const& range) {
    sportzone_ = range;
    type_ = BySportzone | ByHand;
}

void Target::set(Limit<Speed::Sample> const& range) {
    velocity_ = range;
    type_ = BySpeed | ByHand;
}

void Target::set(Limit<Heartrate::Sample> const& range, Duration const& duration) {
    Both(heartrate_, range, duration_, duration);
    type_ = ByHeartrate | AfterDuration;
}

void Target::set(Limit<unsigned int> const& range, Duration const& duration) {
    Both(sportzone_, range, duration_, duration);
    type_ = BySportzone | AfterDuration;
}

void Target::set(Limit<Speed::Sample> const& range, Duration const& duration) {
    Both(velocity_, range, duration_, duration);
    type_ = BySpeed | AfterDuration;
}

void Target::set(Limit<Heartrate::Sample> const& range, Distance::Sample const& distance) {
    Both(heartrate_, range, distance_, distance);
    type_ = ByHeartrate | AfterDistance;
}

void Target::set(Limit<unsigned int> const& range, Distance::Sample const& distance) {
    Both(sportzone_, range, distance_, distance);
    type_ = BySportzone | AfterDistance;
}

void Target::set(Limit<Speed::Sample> const& range, Distance::Sample const& distance) {
    Both(velocity_, range, distance_, distance);
    type_ = BySpeed | AfterDistance;
}

void Target::set(Sport::Speed::Unit const& unit) {
    speed_unit_ = unit;
}

Target& Target::operator=(Target const& other) {
    // An unset other is skipped silently, not refused. Between two unset targets the assignment
    // goes on, but takes just the name and unit.
    if (this == &other || (other.type_ == 0 && type_ != 0))
        return *this;
    Target const kept(*this);
    try {
        name_ = other.name_;
        speed_unit_ = other.speed_unit_;
        // The bits are tested one by one: 0x11 takes heartrate_ and duration_. Unguided and ByHand
        // have no field, hence no branch.
        if (other.type_ & ByHeartrate)
            heartrate_ = other.heartrate_;
        if (other.type_ & BySportzone)
            sportzone_ = other.sportzone_;
        if (other.type_ & BySpeed)
            velocity_ = other.velocity_;
        if (other.type_ & AfterDuration)
            duration_ = other.duration_;
        if (other.type_ & AfterDistance)
            distance_ = other.distance_;
    } catch (Exception::Abstract const& caught) {
        // Puts back untouched fields as well, so the handler need not know which assignment
        // refused. type_ is absent because it is written after the try.
        Detail::Restore(name_, kept.name_);
        Detail::Restore(heartrate_, kept.heartrate_);
        Detail::Restore(velocity_, kept.velocity_);
        Detail::Restore(sportzone_, kept.sportzone_);
        Detail::Restore(duration_, kept.duration_);
        Detail::Restore(distance_, kept.distance_);
        Detail::Restore(speed_unit_, kept.speed_unit_);
        // The argument type holds a non-const reference, hence the cast; it refers to the caller's
        // object, not to a copy.
        throw Exception::Argument<Target&>(const_cast<Target&>(other), 0, caught);
    }
    type_ = other.type_;
    return *this;
}

} // namespace Phase

// The empty argument makes these explicit instantiation definitions; the header passes extern, so
// files including it rely on the ones made here.
ORVO_PHASE_TARGET_INSTANCES()

} // namespace Orvo
