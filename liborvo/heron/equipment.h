// Orvo::Heron::Equipment::Monitor: the Heron's three bike profiles, one
// record per bike in the unit (name, wheel, speed and cadence sensors,
// automatic recording), and the bike an exercise was recorded with; with
// the record's commands. Bikes count from 0 on the wire.
#pragma once

#include "liborvo/equipment/monitor.h"
#include "liborvo/finch/message.h"
#include "liborvo/heron/features.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Heron {
namespace Equipment {

// The sensor slots of a Heron bike.
constexpr std::uint32_t SpeedSensor = 2;
constexpr std::uint32_t CadenceSensor = 4;

namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(std::uint8_t index);
    ~Command() override;
};

// The 62-byte bike record; all zero is a bike not in use.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 62;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;

    // A record the service marks failed stays all zero, whatever message
    // came with it: a bike not in use.
    void parse(::Orvo::Gannet::Bytes const& message) override;

    std::u16string name() const;
    // Centimetres.
    double wheelPerimeter() const;
    // 0 off, 1 on, -1 no state (any other byte, any other sensor).
    std::int32_t sensorState(std::uint32_t type) const;
    // DateTime() for a stamp never set and for any other sensor.
    DateTime sensorTimestamp(std::uint32_t type) const;
    // Three bytes; empty for any other sensor.
    std::vector<unsigned char> sensorAddress(std::uint32_t type) const;
    bool recording() const;
    bool used() const;
    // The latest of both sensor times and of the wheel and recording stamps
    // that were ever set.
    DateTime timestamp() const;
};
} // namespace Read

namespace Write {
// The name (Con7, then in capitals in Con5Plus) and the first three bytes
// of each sensor address; re-reads the record.
class ORVO_EXPORT Command : public ::Orvo::Finch::Followed {
public:
    Command(std::uint8_t index, std::u16string const& name, std::vector<unsigned char> const& speed,
            std::vector<unsigned char> const& cadence);
    ~Command() override;
};
using Reply = ::Orvo::Finch::Acknowledgement;

namespace Wheel {
// The perimeter in millimetres, centimetres x 10 truncated; re-reads the
// record.
class ORVO_EXPORT Command : public ::Orvo::Finch::Followed {
public:
    Command(std::uint8_t index, double centimeters);
    ~Command() override;
};
using Reply = ::Orvo::Finch::Acknowledgement;
} // namespace Wheel
} // namespace Write

class ORVO_EXPORT Monitor : public virtual Exercise::Monitor, public ::Orvo::Equipment::Monitor {
public:
    // Inside the composite the exercise part is built by the composite.
    Monitor();
    ~Monitor() override;
    // 3, without a word to the unit.
    unsigned int capacity() override;
    unsigned int limit() override;
    // The bikes in use in the unit; a record the service marks as failed
    // counts as not in use.
    unsigned int profiles() override;
    // Sends the name and addresses, and the wheel and switches where they
    // differ from the unit; an untaught sensor keeps the unit's address.
    void profile(unsigned int index, ::Orvo::Equipment::Profile const& profile) override;
    ::Orvo::Equipment::Profile const& profile(unsigned int index) override;
    // False: the unit keeps no bike in use, and both current() throw
    // Exception::Unsupported<void>.
    bool selectable() override;
    unsigned int current() override;
    void current(unsigned int index) override;
    Optional<std::u16string> const& equipment(Exercised const& exercise) override;

private:
    std::vector<::Orvo::Equipment::Profile> profiles_;
};

} // namespace Equipment
} // namespace Heron
} // namespace Orvo
