// The Heron bikes: the record's commands and accessors, the three cached
// profiles, and the bike of a downloaded exercise.
#include "liborvo/heron/equipment.h"

#include "liborvo/finch/generic.h"
#include "liborvo/heron/exercise/base.h"
#include "liborvo/heron/exercise/main.h"
#include "liborvo/heron/exercise/sub.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/text/text.h"
#include "liborvo/text/con7.h"

#include <algorithm>

namespace Orvo {
namespace Heron {
namespace Equipment {

namespace {

using Sensor = ::Orvo::Equipment::Sensor;
using Profile = ::Orvo::Equipment::Profile;

constexpr unsigned int Bikes = 3;
constexpr unsigned int NameLength = 15;

Sensor::Type TypeOf(std::uint32_t type) {
    return static_cast<Sensor::Type>(type);
}

::Orvo::Text::Con7 const& Con7() {
    static ::Orvo::Text::Con7 const con7;
    return con7;
}

// Where the state byte of a sensor sits; its change stamp follows it.
std::size_t StateAt(std::uint32_t type) {
    return type == SpeedSensor ? 37 : 43;
}

std::size_t AddressAt(std::uint32_t type) {
    return type == SpeedSensor ? 55 : 58;
}

bool Known(std::uint32_t type) {
    return type == SpeedSensor || type == CadenceSensor;
}

// Not taught, address 00 00 00 (two or three bytes allowed). The time is
// held from the start, so that a read can give the sensor the unit's.
Sensor const& DefaultSensor() {
    static Sensor const sensor(
        Limited<Sensor::Address>(Limit<unsigned int>(2, 3), Sensor::Address(3, 0)),
        Enum<Sensor::State>(Sensor::Untaught,
                            {Sensor::Untaught, Sensor::Disabled, Sensor::Enabled}),
        Optional<DateTime>(DateTime()));
    return sensor;
}

Enum<bool> const& DefaultRecording() {
    static Enum<bool> const recording(false, {true, false});
    return recording;
}

::Orvo::Equipment::Bike const& DefaultBike() {
    static ::Orvo::Equipment::Bike const bike{::Orvo::Equipment::Wheel(Limited<Length::Sample>(
        Limit<Length::Sample>(Length::Sample(100.0), Length::Sample(400.0))))};
    return bike;
}

// A bike before it is read. The profile keeps a time from the start, so
// that a read can give its bike the record's.
Profile Default(unsigned int index) {
    std::u16string const label = u"Bike " + std::u16string(1, static_cast<char16_t>(u'1' + index));
    std::set<char16_t> const& characters = Con7().characters();
    return Profile(Optional<DateTime>(DateTime()), label,
                   Limited<std::u16string>(Limit<unsigned int const>(1, NameLength), characters),
                   DefaultRecording(),
                   Profile::Sensors{{TypeOf(SpeedSensor), DefaultSensor()},
                                    {TypeOf(CadenceSensor), DefaultSensor()}},
                   ::Orvo::Display::Settings(), DefaultBike());
}

void CheckIndex(unsigned int index) {
    if (index >= Bikes)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, Bikes));
}

double Perimeter(Profile const& profile) {
    return profile.bike().value().wheel().perimeter().value().centimeters();
}

std::int32_t StateOf(Sensor const& sensor) {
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
    return Con7().decode(payload_.data(), NameLength);
}

double Reply::wheelPerimeter() const {
    return get16(30) / 10.0;
}

std::int32_t Reply::sensorState(std::uint32_t type) const {
    if (!Known(type))
        return -1;
    unsigned char const state = payload_[StateAt(type)];
    return state <= 1 ? state : -1;
}

DateTime Reply::sensorTimestamp(std::uint32_t type) const {
    if (!Known(type))
        return DateTime();
    return ::Orvo::Finch::Stamp(payload_.data() + StateAt(type) + 1);
}

std::vector<unsigned char> Reply::sensorAddress(std::uint32_t type) const {
    if (!Known(type))
        return {};
    auto const from = payload_.begin() + AddressAt(type);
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
    Con7().encode(name, payload_.data() + 1, NameLength);
    std::u16string capitals(name);
    ::Orvo::Text::Con5Plus().encode(::Orvo::Text::Capitalize(capitals), payload_.data() + 16,
                                    NameLength);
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

// ---- the feature

Monitor::Monitor() : Exercise::Monitor(::Orvo::Petrel::Identification(::Orvo::Gannet::Bytes())) {
    for (unsigned int index = 0; index < Bikes; ++index)
        profiles_.push_back(Default(index));
}

Monitor::~Monitor() {}

unsigned int Monitor::capacity() {
    return static_cast<unsigned int>(profiles_.size());
}

unsigned int Monitor::limit() {
    return static_cast<unsigned int>(profiles_.size());
}

unsigned int Monitor::profiles() {
    std::vector<::Orvo::Gannet::Transaction::Item> items;
    std::vector<Read::Reply const*> replies;
    for (unsigned int index = 0; index < capacity(); ++index) {
        auto command = std::make_unique<Read::Command>(static_cast<std::uint8_t>(index));
        auto reply = std::make_unique<Read::Reply>(*command);
        replies.push_back(reply.get());
        items.emplace_back(std::move(command), std::move(reply));
    }
    ::Orvo::Gannet::Transaction transaction(this, items);
    Run(*this, transaction);
    return static_cast<unsigned int>(std::count_if(replies.begin(), replies.end(),
                                                   [](Read::Reply const* r) { return r->used(); }));
}

::Orvo::Equipment::Profile const& Monitor::profile(unsigned int index) {
    CheckIndex(index);
    Read::Command command(static_cast<std::uint8_t>(index));
    Read::Reply record(command);
    Run(*this, command, record);
    Guarded([&] {
        // What the unit holds goes in as kept copies: a refusal of it is the
        // cause of the connection exception and must still refer to it.
        Profile read(profiles_[index]);
        read.name(Detail::Keep(record.name()));
        read.autostart(record.recording());
        for (std::uint32_t type : {SpeedSensor, CadenceSensor}) {
            if ((read.sensors() & type) == 0)
                continue;
            Sensor sensor(read.sensor(TypeOf(type)));
            if (record.sensorState(type) != -1)
                sensor.enabled(record.sensorState(type) == 1);
            sensor.address(record.sensorAddress(type), record.sensorTimestamp(type));
            read.sensor(TypeOf(type), sensor);
        }
        ::Orvo::Equipment::Bike bike(read.bike().value());
        ::Orvo::Equipment::Wheel wheel(bike.wheel());
        wheel.perimeter(Detail::Keep(Length::Sample(record.wheelPerimeter())));
        bike.wheel(wheel);
        read.bike(bike, record.timestamp());
        profiles_[index] = read;
    });
    return profiles_[index];
}

void Monitor::profile(unsigned int index, ::Orvo::Equipment::Profile const& given) {
    CheckIndex(index);
    // Taken into a copy of the bike's own profile, so that a profile of
    // another shape is refused before anything is sent.
    Profile written(profiles_[index]);
    written = given;
    // The record holds three address bytes: a taught sensor must give them
    // all, or the write would read past its address.
    for (std::uint32_t type : {SpeedSensor, CadenceSensor}) {
        Sensor const& sensor = written.sensor(TypeOf(type));
        std::size_t const length = sensor.address().value().size();
        if (sensor.taught() && length < 3)
            throw Exception::Argument<Profile&>(
                const_cast<Profile&>(given), 1,
                Exception::OutOfRange<unsigned int>(static_cast<unsigned int>(length),
                                                    Limit<unsigned int>(3, 3)));
    }

    ::Orvo::Monitor::Lock const lock(*this);
    Read::Command command(static_cast<std::uint8_t>(index));
    Read::Reply record(command);
    Run(*this, command, record);

    // An untaught sensor keeps the address the unit holds.
    auto const address = [&](std::uint32_t type) {
        Sensor const& sensor = written.sensor(TypeOf(type));
        return sensor.taught() ? sensor.address().value() : record.sensorAddress(type);
    };
    std::uint8_t const bike = static_cast<std::uint8_t>(index);
    std::vector<::Orvo::Gannet::Transaction::Item> items;
    items.push_back(Owned<Write::Command, Write::Reply>(
        bike, written.name().value(), address(SpeedSensor), address(CadenceSensor)));
    if (record.wheelPerimeter() != Perimeter(written))
        items.push_back(
            Owned<Write::Wheel::Command, Write::Wheel::Reply>(bike, Perimeter(written)));
    auto const toggle = [&](std::uint16_t code, bool on) {
        auto command = std::make_unique<::Orvo::Finch::Sensor::Write::Command>(
            code, bike, static_cast<std::uint8_t>(on ? 1 : 0), new Read::Command(bike));
        auto reply = std::make_unique<::Orvo::Finch::Sensor::Write::Reply>(*command);
        items.emplace_back(std::move(command), std::move(reply));
    };
    bool const recording = written.autostart().value();
    if (record.recording() != recording)
        toggle(140, recording);
    // A sensor the unit reports no state for gets no switch.
    for (std::uint32_t type : {SpeedSensor, CadenceSensor}) {
        std::int32_t const state = StateOf(written.sensor(TypeOf(type)));
        if (record.sensorState(type) != -1 && record.sensorState(type) != state)
            toggle(type == SpeedSensor ? 134 : 138, state == 1);
    }
    ::Orvo::Gannet::Transaction transaction(this, items);
    Run(*this, transaction);
    profiles_[index] = written;
}

bool Monitor::selectable() {
    return false;
}

unsigned int Monitor::current() {
    throw Exception::Unsupported<>();
}

void Monitor::current(unsigned int) {
    throw Exception::Unsupported<>();
}

Optional<std::u16string> const& Monitor::equipment(Exercised const& exercise) {
    auto const refuse = [&] {
        throw Exception::Argument<Exercised&>(const_cast<Exercised&>(exercise), 0);
    };
    auto const* heron = dynamic_cast<Exercise::Base const*>(&exercise);
    if (!heron)
        refuse();
    // A sport of a multisport exercise is listed as its main exercise.
    ::Orvo::Exercise::Abstract const* const listed = heron->parent();
    std::vector<Exercised*> const& list = exercises();
    if (std::find(list.begin(), list.end(), listed) == list.end())
        refuse();
    if (auto const* sport = dynamic_cast<Exercise::Sub const*>(heron))
        return sport->equipmentName();
    if (!dynamic_cast<Exercise::Main const*>(heron))
        refuse();
    static Optional<std::u16string> const none;
    return none;
}

} // namespace Equipment
} // namespace Heron
} // namespace Orvo
