// Orvo::Equipment::Sensor: one sensor slot of an equipment profile (or a
// pairing the product reports): whether a sensor is paired and switched
// on, the paired sensor's radio address and when the pairing last changed.
#pragma once

#include "liborvo/system/calendar.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/optional.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Equipment {

class ORVO_EXPORT Sensor {
public:
    enum State : std::uint32_t {
        Disabled = 0,         // paired and switched off
        Enabled = 1,          // paired and on
        Untaught = 0xFFFFFFFF // nothing paired (-1 as the device reads it)
    };

    // Single bits, so that a set of them is one mask; the models name them
    // (the bike profiles use 2, 4 and 8).
    enum Type : std::uint32_t {};

    using Address = std::vector<unsigned char>;

    // State 0 with no states allowed, no address allowed, no time stamp.
    Sensor();
    Sensor(Limited<Address> const& address, Enum<State> const& state,
           Optional<DateTime> const& timestamp);
    Sensor(Sensor const& other);
    ~Sensor();

    Enum<State> const& state() const noexcept { return state_; }
    Limited<Address> const& address() const noexcept { return address_; }
    Optional<DateTime> const& timestamp() const noexcept { return timestamp_; }
    bool taught() const noexcept { return state_.value() != Untaught; }

    // State 1 or 0; one the device does not allow is refused with
    // Exception::Argument<State &> caused by Exception::NotFound<State>.
    void enabled(bool on);
    // An address of a length outside the limit is refused with
    // Exception::Argument<Address &> over it.
    void address(Address const& address);
    // The address and then the time of the change; a sensor without a time
    // stamp refuses the time with Exception::Argument<DateTime &> caused by
    // Exception::Access, and gets its old address back.
    void address(Address const& address, DateTime const& time);

    // All or nothing: state, address, time stamp, each by its own rules. A
    // refusal puts every field back and is thrown as
    // Exception::Argument<Sensor &> over `other`.
    Sensor& operator=(Sensor const& other);

private:
    Enum<State> state_;
    Limited<Address> address_;
    Optional<DateTime> timestamp_;
};

} // namespace Equipment

#define ORVO_EQUIPMENT_SENSOR_INSTANCES(Extern)                                                    \
    Extern template class Exception::NotFound<Equipment::Sensor::State>;                           \
    Extern template class Exception::NotFound<Equipment::Sensor::Type>;                            \
    Extern template class Exception::Unsupported<Equipment::Sensor::Type>;                         \
    Extern template class Exception::Argument<Equipment::Sensor::State&>;                          \
    Extern template class Exception::Argument<Enum<Equipment::Sensor::State>&>;                    \
    Extern template class Exception::Argument<Equipment::Sensor&>;

ORVO_EQUIPMENT_SENSOR_INSTANCES(extern)

} // namespace Orvo
