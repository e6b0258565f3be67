// The equipment profile's setters and its all-or-nothing assignment.
#include "liborvo/equipment/profile.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Equipment {
namespace {

// Builds and changes equipment profiles whose sensor slots are set at construction. The slot types
// are folded into a mask there (2, 4 and 8 give 14), which stays right because setters and
// assignment change slot values but add or remove no keys. Setting a bike or shoes also sets the
// profile's type, and that type later decides which part an assignment copies. Assignment saves
// the fields it may have to put back before it changes them.
unsigned int MaskOf(Profile::Sensors const& sensors) {
    unsigned int mask = 0;
    for (auto const& slot : sensors)
        mask |= slot.first;
    return mask;
}

} // namespace

Profile::Profile()
    : type_(Unset), label_(), timestamp_(), name_(), autostart_(), sensors_(), mask_(0), display_(),
      bike_(), shoes_() {}

// The type starts as Unset even when parts are given; a part's setter or an assignment from a
// typed profile changes it.
Profile::Profile(Optional<DateTime> const& timestamp, std::u16string const& label,
                 Limited<std::u16string> const& name, Enum<bool> const& autostart,
                 Sensors const& sensors, Display::Settings const& display, Bike const& bike,
                 Shoes const& shoes)
    : type_(Unset), label_(label), timestamp_(timestamp), name_(name), autostart_(autostart),
      sensors_(sensors), mask_(MaskOf(sensors)), display_(display), bike_(bike), shoes_(shoes) {}

Profile::Profile(Optional<DateTime> const& timestamp, std::u16string const& label,
                 Limited<std::u16string> const& name, Enum<bool> const& autostart,
                 Sensors const& sensors, Display::Settings const& display, Shoes const& shoes)
    : type_(Unset), label_(label), timestamp_(timestamp), name_(name), autostart_(autostart),
      sensors_(sensors), mask_(MaskOf(sensors)), display_(display), bike_(), shoes_(shoes) {}

Profile::Profile(Optional<DateTime> const& timestamp, std::u16string const& label,
                 Limited<std::u16string> const& name, Enum<bool> const& autostart,
                 Sensors const& sensors, Display::Settings const& display, Bike const& bike)
    : type_(Unset), label_(label), timestamp_(timestamp), name_(name), autostart_(autostart),
      sensors_(sensors), mask_(MaskOf(sensors)), display_(display), bike_(bike), shoes_() {}

Profile::Profile(Profile const& other) = default;

Profile::~Profile() {}

Sensor const& Profile::sensor(Sensor::Type const& type) const {
    auto const slot = sensors_.find(type);
    if (slot == sensors_.end())
        throw Exception::Unsupported<Sensor::Type>(type);
    return slot->second;
}

// A name limit of 0 to 0 gives the label; 0 to 10 gives the name, even while it is empty.
std::u16string const& Profile::identifier() const {
    // The limit alone decides, not the characters allowed.
    if (name_.limit().minimum() < name_.limit().maximum())
        return name_.value();
    return label_;
}

void Profile::name(std::u16string const& name) {
    name_ = name;
}

void Profile::autostart(bool const& on) {
    autostart_ = on;
}

void Profile::sensor(Sensor::Type const& type, Sensor const& sensor) {
    // find is used because operator[] would add a missing slot and leave mask_ out of step with
    // the map.
    auto const slot = sensors_.find(type);
    if (slot == sensors_.end())
        throw Exception::Unsupported<Sensor::Type>(type);
    slot->second = sensor;
}

void Profile::display(Display::Settings const& display) {
    display_ = display;
}

void Profile::bike(Bike const& bike) {
    bike_ = bike;
    // Not reached when the assignment throws, so a refused bike leaves the type alone. Shoes
    // already held stay.
    type_ = BikeProfile;
}

void Profile::shoes(Shoes const& shoes) {
    shoes_ = shoes;
    type_ = ShoesProfile;
}

void Profile::bike(Bike const& bike, DateTime const& time) {
    // A refused time puts the old part back and skips the next line, so the type stays too.
    Detail::AssignStamped(bike_, bike, timestamp_, time);
    type_ = BikeProfile;
}

void Profile::shoes(Shoes const& shoes, DateTime const& time) {
    Detail::AssignStamped(shoes_, shoes, timestamp_, time);
    type_ = ShoesProfile;
}

Profile& Profile::operator=(Profile const& other) {
    if (this == &other)
        return *this;
    Optional<DateTime> const timestamp(timestamp_);
    Limited<std::u16string> const name(name_);
    Enum<bool> const autostart(autostart_);
    Sensors const sensors(sensors_);
    Display::Settings const display(display_);
    Optional<Bike> const bike(bike_);
    Optional<Shoes> const shoes(shoes_);
    Detail::AssignOrRestore(
        other,
        [&] {
            // Tested before any field changes. A bike profile refuses an Unset one, but an Unset
            // profile can take a bike profile.
            if (type_ != Unset && other.type_ == Unset)
                throw Exception::Unsupported<Type>(other.type_);
            timestamp_ = other.timestamp_;
            name_ = other.name_;
            autostart_ = other.autostart_;
            display_ = other.display_;

            // Slot by slot in key order: both must have the same slots.
            Sensors left(other.sensors_);
            // Matched slots leave the copy, so the rest are slots only the other has: 2 and 4 here
            // against 2, 4 and 8 there leaves 8. Against 2 alone, slot 4 throws after slot 2 was
            // overwritten, hence the saved map.
            for (auto& slot : sensors_) {
                auto const match = left.find(slot.first);
                if (match == left.end())
                    throw Exception::NotFound<Sensor::Type>(slot.first);
                slot.second = match->second;
                left.erase(match);
            }
            if (!left.empty())
                throw Exception::Unsupported<unsigned int>(MaskOf(left));

            // If both types are Unset, neither part is assigned and this profile keeps its own.
            if (other.type_ == BikeProfile)
                bike_ = other.bike_;
            else if (other.type_ == ShoesProfile)
                shoes_ = other.shoes_;
        },
        [&] {
            Detail::Restore(timestamp_, timestamp);
            Detail::Restore(name_, name);
            Detail::Restore(autostart_, autostart);
            Detail::Restore(sensors_, sensors);
            Detail::Restore(display_, display);
            Detail::Restore(bike_, bike);
            Detail::Restore(shoes_, shoes);
        });
    // Reached only once every step above was accepted. mask_ needs no copying, as equal slots give
    // equal masks.
    label_ = other.label_;
    type_ = other.type_;
    return *this;
}

} // namespace Equipment

ORVO_EQUIPMENT_PROFILE_INSTANCES()

} // namespace Orvo
