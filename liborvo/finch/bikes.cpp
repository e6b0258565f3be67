// The bike record, its commands, and the reads and writes of a cache of bike
// profiles that the Heron and the Egret run alike.
#include "liborvo/finch/bikes.h"

#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/text/text.h"
#include "liborvo/text/con7.h"

#include <algorithm>
#include <memory>

namespace Orvo {
namespace Finch {
namespace BikeRecord {

namespace {

using BikeSensor = ::Orvo::Equipment::Sensor;
using BikeProfile = ::Orvo::Equipment::Profile;

constexpr unsigned int BikeNameLength = 15;

BikeSensor::Type BikeSlot(std::uint32_t type) {
    return static_cast<BikeSensor::Type>(type);
}

::Orvo::Text::Con7 const& BikeCon7() {
    static ::Orvo::Text::Con7 const con7;
    return con7;
}

// Where the state byte of a sensor sits; its change stamp follows it.
std::size_t BikeStateAt(std::uint32_t type) {
    return type == SpeedSensor ? 37 : 43;
}

std::size_t BikeAddressAt(std::uint32_t type) {
    return type == SpeedSensor ? 55 : 58;
}

bool BikeSensorKnown(std::uint32_t type) {
    return type == SpeedSensor || type == CadenceSensor;
}

// Not taught, address 00 00 00 (two or three bytes allowed). The time is
// held from the start, so that a read can give the sensor the unit's.
BikeSensor const& BikeDefaultSensor() {
    static BikeSensor const sensor(
        Limited<BikeSensor::Address>(Limit<unsigned int>(2, 3), BikeSensor::Address(3, 0)),
        Enum<BikeSensor::State>(BikeSensor::Untaught,
                                {BikeSensor::Untaught, BikeSensor::Disabled, BikeSensor::Enabled}),
        Optional<DateTime>(DateTime()));
    return sensor;
}

Enum<bool> const& BikeDefaultRecording() {
    static Enum<bool> const recording(false, {true, false});
    return recording;
}

::Orvo::Equipment::Bike const& BikeDefaultFrame() {
    static ::Orvo::Equipment::Bike const bike{::Orvo::Equipment::Wheel(Limited<Length::Sample>(
        Limit<Length::Sample>(Length::Sample(100.0), Length::Sample(400.0))))};
    return bike;
}

// A bike before it is read. The profile keeps a time from the start, so
// that a read can give its bike the record's.
BikeProfile BikeDefault(unsigned int index) {
    std::u16string const label = u"Bike " + std::u16string(1, static_cast<char16_t>(u'1' + index));
    std::set<char16_t> const& characters = BikeCon7().characters();
    return BikeProfile(Optional<DateTime>(DateTime()), label,
                       Limited<std::u16string>(Limit<unsigned int const>(1, BikeNameLength),
                                               characters),
                       BikeDefaultRecording(),
                       BikeProfile::Sensors{{BikeSlot(SpeedSensor), BikeDefaultSensor()},
                                            {BikeSlot(CadenceSensor), BikeDefaultSensor()}},
                       ::Orvo::Display::Settings(), BikeDefaultFrame());
}

void BikeCheckIndex(unsigned int index, std::size_t count) {
    unsigned int const bikes = static_cast<unsigned int>(count);
    if (index >= bikes)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, bikes));
}

double BikePerimeter(BikeProfile const& profile) {
    return profile.bike().value().wheel().perimeter().value().centimeters();
}

std::int32_t BikeStateOf(BikeSensor const& sensor) {
    return static_cast<std::int32_t>(sensor.state().value());
}

} // namespace

// ---- the record and its commands

namespace Read {
Command::Command(std::uint8_t index) : ::Orvo::Finch::Command(208, 1) {
    payload_[0] = index;
}
Command::~Command() {}

Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}

void Reply::parse(::Orvo::Gannet::Bytes const& message) {
    if (failed()) {
        std::fill(payload_.begin(), payload_.end(), 0);
        return;
    }
    ::Orvo::Finch::Reply::parse(message);
}

std::u16string Reply::name() const {
    return BikeCon7().decode(payload_.data(), BikeNameLength);
}

double Reply::wheelPerimeter() const {
    return get16(30) / 10.0;
}

std::int32_t Reply::sensorState(std::uint32_t type) const {
    if (!BikeSensorKnown(type))
        return -1;
    unsigned char const state = payload_[BikeStateAt(type)];
    return state <= 1 ? state : -1;
}

DateTime Reply::sensorTimestamp(std::uint32_t type) const {
    if (!BikeSensorKnown(type))
        return DateTime();
    return ::Orvo::Finch::Stamp(payload_.data() + BikeStateAt(type) + 1);
}

std::vector<unsigned char> Reply::sensorAddress(std::uint32_t type) const {
    if (!BikeSensorKnown(type))
        return {};
    auto const from = payload_.begin() + static_cast<std::ptrdiff_t>(BikeAddressAt(type));
    return std::vector<unsigned char>(from, from + 3);
}

bool Reply::recording() const {
    return payload_[49] > 0;
}

bool Reply::used() const {
    return std::any_of(payload_.begin(), payload_.end(), [](unsigned char b) { return b != 0; });
}

DateTime Reply::timestamp() const {
    DateTime latest = std::max(sensorTimestamp(SpeedSensor), sensorTimestamp(CadenceSensor));
    // The wheel's and the recording switch's stamps count once set.
    for (std::size_t at : {std::size_t(32), std::size_t(50)})
        if (payload_[at + 3] != 0 || payload_[at + 4] != 0)
            latest = std::max(latest, ::Orvo::Finch::Stamp(payload_.data() + at));
    return latest;
}
} // namespace Read

namespace Write {
Command::Command(std::uint8_t index, std::u16string const& name,
                 std::vector<unsigned char> const& speed, std::vector<unsigned char> const& cadence)
    : Followed(211, 37) {
    payload_[0] = index;
    BikeCon7().encode(name, payload_.data() + 1, BikeNameLength);
    std::u16string capitals(name);
    ::Orvo::Text::Con5Plus().encode(::Orvo::Text::Capitalize(capitals), payload_.data() + 16,
                                    BikeNameLength);
    std::copy_n(speed.begin(), std::min<std::size_t>(speed.size(), 3), payload_.begin() + 31);
    std::copy_n(cadence.begin(), std::min<std::size_t>(cadence.size(), 3), payload_.begin() + 34);
    followers_.push_back(new Read::Command(index));
}
Command::~Command() {}

namespace Wheel {
Command::Command(std::uint8_t index, double centimeters) : Followed(132, 3) {
    payload_[0] = index;
    put16(1, static_cast<std::uint32_t>(centimeters * 10));
    followers_.push_back(new Read::Command(index));
}
Command::~Command() {}
} // namespace Wheel
} // namespace Write

// ---- the feature's operations

std::vector<BikeProfile> Defaults(unsigned int count) {
    std::vector<BikeProfile> profiles;
    for (unsigned int index = 0; index < count; ++index)
        profiles.push_back(BikeDefault(index));
    return profiles;
}

unsigned int Count(::Orvo::Gannet::Monitor& monitor, unsigned int count) {
    Items items;
    std::vector<Read::Reply const*> replies;
    for (unsigned int index = 0; index < count; ++index) {
        auto command = std::make_unique<Read::Command>(static_cast<std::uint8_t>(index));
        auto reply = std::make_unique<Read::Reply>(*command);
        replies.push_back(reply.get());
        items.emplace_back(std::move(command), std::move(reply));
    }
    ::Orvo::Gannet::Transaction transaction(&monitor, items);
    Run(monitor, transaction);
    return static_cast<unsigned int>(std::count_if(replies.begin(), replies.end(),
                                                   [](Read::Reply const* r) { return r->used(); }));
}

BikeProfile const& Load(::Orvo::Gannet::Monitor& monitor, std::vector<BikeProfile>& cache,
                        unsigned int index) {
    BikeCheckIndex(index, cache.size());
    Read::Command command(static_cast<std::uint8_t>(index));
    Read::Reply record(command);
    Exchange(monitor, command, record);
    Guarded([&] {
        // What the unit holds goes in as kept copies: a refusal of it is the
        // cause of the connection exception and must still refer to it.
        BikeProfile read(cache[index]);
        read.name(Detail::Keep(record.name()));
        read.autostart(record.recording());
        for (std::uint32_t type : {SpeedSensor, CadenceSensor}) {
            if ((read.sensors() & type) == 0)
                continue;
            BikeSensor sensor(read.sensor(BikeSlot(type)));
            if (record.sensorState(type) != -1)
                sensor.enabled(record.sensorState(type) == 1);
            sensor.address(record.sensorAddress(type), record.sensorTimestamp(type));
            read.sensor(BikeSlot(type), sensor);
        }
        ::Orvo::Equipment::Bike bike(read.bike().value());
        ::Orvo::Equipment::Wheel wheel(bike.wheel());
        wheel.perimeter(Detail::Keep(Length::Sample(record.wheelPerimeter())));
        bike.wheel(wheel);
        read.bike(bike, record.timestamp());
        cache[index] = read;
    });
    return cache[index];
}

void Store(::Orvo::Gannet::Monitor& monitor, std::vector<BikeProfile>& cache, unsigned int index,
           BikeProfile const& given) {
    BikeCheckIndex(index, cache.size());
    // Taken into a copy of the bike's own profile, so that a profile of
    // another shape is refused before anything is sent.
    BikeProfile written(cache[index]);
    written = given;
    // The record holds three address bytes: a taught sensor must give them
    // all, or the write would read past its address.
    for (std::uint32_t type : {SpeedSensor, CadenceSensor}) {
        BikeSensor const& sensor = written.sensor(BikeSlot(type));
        std::size_t const length = sensor.address().value().size();
        if (sensor.taught() && length < 3)
            throw Exception::Argument<BikeProfile&>(
                const_cast<BikeProfile&>(given), 1,
                Exception::OutOfRange<unsigned int>(static_cast<unsigned int>(length),
                                                    Limit<unsigned int>(3, 3)));
    }

    ::Orvo::Monitor::Lock const lock(monitor);
    Read::Command command(static_cast<std::uint8_t>(index));
    Read::Reply record(command);
    Exchange(monitor, command, record);

    // An untaught sensor keeps the address the unit holds.
    auto const address = [&](std::uint32_t type) {
        BikeSensor const& sensor = written.sensor(BikeSlot(type));
        return sensor.taught() ? sensor.address().value() : record.sensorAddress(type);
    };
    std::uint8_t const bike = static_cast<std::uint8_t>(index);
    Items items;
    Add<Write::Command, Write::Reply>(items, bike, written.name().value(), address(SpeedSensor),
                                      address(CadenceSensor));
    if (record.wheelPerimeter() != BikePerimeter(written))
        Add<Write::Wheel::Command, Write::Wheel::Reply>(items, bike, BikePerimeter(written));
    auto const toggle = [&](std::uint16_t code, bool on) {
        Add<Sensor::Write::Command, Sensor::Write::Reply>(
            items, code, bike, static_cast<std::uint8_t>(on ? 1 : 0), new Read::Command(bike));
    };
    bool const recording = written.autostart().value();
    if (record.recording() != recording)
        toggle(140, recording);
    // A sensor the unit reports no state for gets no switch.
    for (std::uint32_t type : {SpeedSensor, CadenceSensor}) {
        std::int32_t const state = BikeStateOf(written.sensor(BikeSlot(type)));
        if (record.sensorState(type) != -1 && record.sensorState(type) != state)
            toggle(type == SpeedSensor ? 134 : 138, state == 1);
    }
    ::Orvo::Gannet::Transaction transaction(&monitor, items);
    Run(monitor, transaction);
    cache[index] = written;
}

} // namespace BikeRecord
} // namespace Finch
} // namespace Orvo
