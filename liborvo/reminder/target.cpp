// The reminder setting. Changes are tried on copies first and stored only
// when every part went through, so a refusal leaves the target as it was.
#include "liborvo/reminder/target.h"

namespace Orvo {
namespace Reminder {

namespace {

// The device offers the kind and the value lies within its limit.
template <typename T>
bool Holds(Limited<T> const& field) {
    return field.usable() && field.valid();
}

} // namespace

Target::Target()
    : type_(NoTarget), active_(false), repeat_(false), name_(), touched_(), duration_(),
      distance_(), consumption_() {}

Target::Target(Limited<std::u16string> const& name, Optional<DateTime> const& touched,
               Limited<Duration> const& duration, Limited<Distance::Sample> const& distance,
               Limited<Consumption::Sample> const& consumption)
    : type_(NoTarget), active_(false), repeat_(false), name_(name), touched_(touched),
      duration_(duration), distance_(distance), consumption_(consumption) {}

Target::Target(Type type, bool active, bool repeat, Limited<std::u16string> const& name,
               Optional<DateTime> const& touched, Limited<Duration> const& duration,
               Limited<Distance::Sample> const& distance,
               Limited<Consumption::Sample> const& consumption)
    : type_(type), active_(active), repeat_(repeat), name_(name), touched_(touched),
      duration_(duration), distance_(distance), consumption_(consumption) {
    bool held = false;
    switch (type_) {
    case ByDuration:
        held = Holds(duration_);
        break;
    case ByDistance:
        held = Holds(distance_);
        break;
    case ByConsumption:
        held = Holds(consumption_);
        break;
    default:
        break;
    }
    if (!held)
        throw Exception::Unsupported<Type>(type);
}

Target::Target(Target const& other) = default;
Target::~Target() {}

Target& Target::operator=(Target const& other) {
    if (this == &other)
        return *this;
    if (other.type_ == NoTarget && type_ != NoTarget)
        throw Exception::Argument<Target&>(const_cast<Target&>(other), 0);
    Optional<DateTime> touched(touched_);
    Limited<std::u16string> name(name_);
    Limited<Duration> duration(duration_);
    Limited<Distance::Sample> distance(distance_);
    Limited<Consumption::Sample> consumption(consumption_);
    Detail::AssignOrRefuse(other, [&] {
        touched = other.touched_;
        name = other.name_;
        if (other.type_ == ByDuration)
            duration = other.duration_;
        else if (other.type_ == ByDistance)
            distance = other.distance_;
        else if (other.type_ == ByConsumption)
            consumption = other.consumption_;
    });
    // Only what was assigned is stored back: it passed this target's own
    // limits, so storing it cannot fail. A field left alone may hold a value
    // its limit would not take (a device template's), and stays as it is.
    touched_ = touched;
    name_ = name;
    if (other.type_ == ByDuration)
        duration_ = duration;
    else if (other.type_ == ByDistance)
        distance_ = distance;
    else if (other.type_ == ByConsumption)
        consumption_ = consumption;
    type_ = other.type_;
    active_ = other.active_;
    return *this;
}

void Target::name(std::u16string const& value) {
    name_ = value;
}

template <typename T>
void Target::store(Limited<T>& field, T const& value, DateTime const* time, Type type) {
    Limited<T> trial(field);
    trial = value;
    Optional<DateTime> touched(touched_);
    if (time)
        touched = *time;
    field = trial;
    touched_ = touched;
    type_ = type;
}

void Target::duration(Duration const& value) {
    store(duration_, value, nullptr, ByDuration);
}

void Target::distance(Distance::Sample const& value) {
    store(distance_, value, nullptr, ByDistance);
}

void Target::consumption(Consumption::Sample const& value) {
    store(consumption_, value, nullptr, ByConsumption);
}

void Target::duration(Duration const& value, DateTime const& time) {
    store(duration_, value, &time, ByDuration);
}

void Target::distance(Distance::Sample const& value, DateTime const& time) {
    store(distance_, value, &time, ByDistance);
}

void Target::consumption(Consumption::Sample const& value, DateTime const& time) {
    store(consumption_, value, &time, ByConsumption);
}

} // namespace Reminder

template class Exception::Argument<Reminder::Target&>;
template class Exception::Unsupported<Reminder::Target::Type>;

} // namespace Orvo
