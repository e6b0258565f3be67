// The sensor slot's setters and all-or-nothing assignment.
#include "liborvo/equipment/sensor.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Equipment {
namespace {

// What `enabled` sets: a refusal refers to its value, so the value must
// outlive the call.
Sensor::State const Switched[2] = {Sensor::Disabled, Sensor::Enabled};

} // namespace

Sensor::Sensor() : state_(), address_(), timestamp_() {}

Sensor::Sensor(Limited<Address> const& address, Enum<State> const& state,
               Optional<DateTime> const& timestamp)
    : state_(state), address_(address), timestamp_(timestamp) {}

Sensor::Sensor(Sensor const& other) = default;

Sensor::~Sensor() {}

void Sensor::enabled(bool on) {
    state_ = Switched[on ? 1 : 0];
}

void Sensor::address(Address const& address) {
    address_ = address;
}

void Sensor::address(Address const& address, DateTime const& time) {
    Detail::AssignStamped(address_, address, timestamp_, time);
}

Sensor& Sensor::operator=(Sensor const& other) {
    if (this == &other)
        return *this;
    Sensor const saved(*this);
    Detail::AssignOrRestore(
        other,
        [&] {
            state_ = other.state_;
            address_ = other.address_;
            timestamp_ = other.timestamp_;
        },
        [&] {
            Detail::Restore(state_, saved.state_);
            Detail::Restore(address_, saved.address_);
            Detail::Restore(timestamp_, saved.timestamp_);
        });
    return *this;
}

} // namespace Equipment

ORVO_EQUIPMENT_SENSOR_INSTANCES()

} // namespace Orvo
