// The bike records that the Heron and the Egret keep alike: one 62-byte
// record per bike (name, wheel, speed and cadence sensors, automatic
// recording, each with its change time, and the sensor addresses), its read,
// the name-and-address and wheel writes, and the operations both models'
// equipment features run over a cache of profiles. Bikes count from 0 on the
// wire.
#pragma once

#include "liborvo/equipment/monitor.h"
#include "liborvo/equipment/profile.h"
#include "liborvo/finch/message.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/system/exception.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Finch {
namespace BikeRecord {

// The sensor slots of a bike.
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
    // Automatic recording (auto start).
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

// ---- the equipment feature's operations, over a model's cache

// The profiles before anything is read: "Bike 1" onward, names of 1 to 15
// Con7 characters, auto start off, untaught speed and cadence sensors with
// the address 00 00 00 (two or three bytes allowed), a wheel of 100 to
// 400 cm.
ORVO_EXPORT std::vector<::Orvo::Equipment::Profile> Defaults(unsigned int count);
// The records of bikes 0 to `count` - 1 in use, read in one exchange; a
// record the service marks failed counts as not in use.
ORVO_EXPORT unsigned int Count(::Orvo::Gannet::Monitor& monitor, unsigned int count);
// Reads bike `index` into its cached profile. An index beyond the cache is
// Exception::OutOfRange<unsigned int> before anything is sent; a record the
// profile refuses is a connection exception over the refusal, and the cache
// keeps what it held.
ORVO_EXPORT ::Orvo::Equipment::Profile const& Load(::Orvo::Gannet::Monitor& monitor,
                                                   std::vector<::Orvo::Equipment::Profile>& cache,
                                                   unsigned int index);
// Under the monitor's lock, reads the record, then sends the name and
// addresses, and the wheel and switches where they differ from the unit; an
// untaught sensor keeps the unit's address. The given profile is taken into
// a copy of the cached one first, and a taught sensor must give all three
// address bytes: either refusal leaves before anything is sent. The cache
// takes the written profile once the unit has.
ORVO_EXPORT void Store(::Orvo::Gannet::Monitor& monitor,
                       std::vector<::Orvo::Equipment::Profile>& cache, unsigned int index,
                       ::Orvo::Equipment::Profile const& given);

// The equipment feature of a model with `Bikes` bike records, over the
// model's exercise part `Part` (a virtual base, shared with the composite's
// other features), whose member(exercise) gives the record of an exercise
// of its own list and refuses any other; `Name` is the record's getter of
// the bike name.
template <typename Part, auto Name, unsigned int Bikes = 2>
class ORVO_EXPORT Feature : public virtual Part, public ::Orvo::Equipment::Monitor {
public:
    // The profiles "Bike 1" onward; nothing is read.
    Feature() : profiles_(Defaults(Bikes)) {}
    ~Feature() override {}
    // The number of bikes each, without a word to the unit.
    unsigned int capacity() override { return static_cast<unsigned int>(profiles_.size()); }
    unsigned int limit() override { return static_cast<unsigned int>(profiles_.size()); }
    // The bikes in use in the unit, read in one exchange without the
    // monitor's lock.
    unsigned int profiles() override { return Count(*this, capacity()); }
    // Under the monitor's lock: the name and addresses always, the wheel and
    // the switches where they differ from what the unit holds; an untaught
    // sensor keeps the unit's address. A profile the cached one refuses, and
    // a taught sensor with fewer than three address bytes, are refused
    // before anything is sent.
    void profile(unsigned int index, ::Orvo::Equipment::Profile const& given) override {
        Store(*this, profiles_, index, given);
    }
    // A record the profile refuses (an all-zero one among them: its wheel is
    // 0 cm) fails as the connection, and the cache keeps what it held.
    ::Orvo::Equipment::Profile const& profile(unsigned int index) override {
        return Load(*this, profiles_, index);
    }
    // False: the unit keeps no bike in use, and both current() throw
    // Exception::Unsupported<void>.
    bool selectable() override { return false; }
    unsigned int current() override { throw ::Orvo::Exception::Unsupported<void>(); }
    void current(unsigned int) override { throw ::Orvo::Exception::Unsupported<void>(); }
    // The bike name stored with an exercise of this monitor's list; empty
    // for an exercise of any sport but cycling.
    Optional<std::u16string> const& equipment(::Orvo::Exercise::Abstract const& exercise) override {
        return (this->member(exercise).*Name)();
    }

private:
    std::vector<::Orvo::Equipment::Profile> profiles_;
};

} // namespace BikeRecord
} // namespace Finch
} // namespace Orvo
