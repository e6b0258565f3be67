// The Egret bikes: the record's commands and accessors byte for byte, and
// the two profiles through the emulated unit (which records are in use, a
// read, what a write sends, the refusals that send nothing) and the bike
// an exercise was recorded with.
#include "liborvo/egret/features.h"
#include "liborvo/egret/tests/mounted.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/text/con7.h"
#include "tools/orvod-sim/egretfile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using orvodsim::Bytes;

namespace {

namespace EB = Orvo::Egret::Equipment;
using EgretBikeSensor = O::Equipment::Sensor;
// Profiles file their sensors by type, and these two values are the keys the tests use for the
// speed and the cadence sensor.
EgretBikeSensor::Type const EgretSpeedSlot = static_cast<EgretBikeSensor::Type>(2);
EgretBikeSensor::Type const EgretCadenceSlot = static_cast<EgretBikeSensor::Type>(4);

// Uppercase pairs with single spaces between them and none at the ends, so results can be compared
// with literals or joined to the runs from EgretBikeZeros.
std::string EgretBikeHex(O::Gannet::Bytes const& bytes) {
    static char const digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Starts with the two code bytes, low byte first, and goes on with the payload: code 132 shows as
// "84 00".
std::string EgretBikeWire(O::Petrel::Command const& command) {
    O::Gannet::Bytes bytes;
    command.serialize(bytes);
    return EgretBikeHex(bytes);
}

// Each zero brings its own leading space, so a run can be added straight after other hex text: two
// give " 00 00" and none gives an empty string.
std::string EgretBikeZeros(int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += " 00";
    return out;
}

// Overwrites in place and never grows the record, so `at` plus the number of bytes must stay
// within it.
void EgretBikePut(Bytes& record, std::size_t at, Bytes const& bytes) {
    std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
}

// A bike record as the unit keeps it.
struct EgretBikeRecord {
    // The defaults make a bike in use: a name, a wheel of 209.6 cm, the speed sensor on, the
    // cadence sensor and auto-start off.
    std::u16string name = u"Road";
    unsigned millimetres = 2096;
    std::uint8_t speed = 1, cadence = 0, autostart = 0;
    // A time left unset stays as zero bytes in the record, which the reader takes as no time at
    // all.
    std::optional<orvodsim::Civil> wheelStamp, speedStamp, cadenceStamp, autostartStamp;
    // The two addresses differ in each byte, so swapped fields or a wrong offset show up in a
    // comparison.
    Bytes speedAddress{0x11, 0x12, 0x13}, cadenceAddress{0x21, 0x22, 0x23};

    // Builds the 62 bytes from zero, so whatever is not set below reads as 0. The wheel, the speed
    // sensor, the cadence sensor and auto-start each have a value followed by five bytes for the
    // time it was changed; the two sensor addresses come last, at 55 and 58.
    Bytes bytes() const {
        Bytes record(62, 0);
        // Only the first 15 bytes are filled. Bytes 15 to 29 stay zero, and the reader still finds
        // the name.
        O::Text::Con7().encode(name, record.data(), 15);
        // Low byte first: 2096 is 0x0830 and is stored as 30 08.
        record[30] = static_cast<std::uint8_t>(millimetres & 0xFF);
        record[31] = static_cast<std::uint8_t>(millimetres >> 8);
        auto const stamp = [&](std::size_t at, std::optional<orvodsim::Civil> const& when) {
            if (when)
                EgretBikePut(record, at, orvodsim::packStamp(*when));
        };
        stamp(32, wheelStamp);
        record[37] = speed;
        stamp(38, speedStamp);
        record[43] = cadence;
        stamp(44, cadenceStamp);
        record[49] = autostart;
        stamp(50, autostartStamp);
        EgretBikePut(record, 55, speedAddress);
        EgretBikePut(record, 58, cadenceAddress);
        return record;
    }
};

// On the hour, with minutes and seconds 0, like the stamps the tests put into the records.
O::DateTime EgretBikeAt(int year, int month, int day, int hour) {
    return O::DateTime(year, static_cast<unsigned char>(month), static_cast<unsigned short>(day),
                       static_cast<unsigned char>(hour), 0, 0);
}

// In centimetres, while the record counts millimetres. The profile must have a bike with a known
// wheel perimeter, as each value is taken without asking first.
double EgretWheel(O::Equipment::Profile const& profile) {
    return profile.bike().value().wheel().perimeter().value().centimeters();
}

// Works on copies from the outside in and puts them back from the inside out, so the other
// settings of the bike and its wheel are kept. Nothing reaches the unit until the profile is
// written.
void EgretSetWheel(O::Equipment::Profile& profile, double centimeters) {
    O::Equipment::Bike bike(profile.bike().value());
    O::Equipment::Wheel wheel(bike.wheel());
    wheel.perimeter(O::Length::Sample(centimeters));
    bike.wheel(wheel);
    profile.bike(bike);
}

// Gives each test an attached monitor and an emulated unit whose log starts empty. The log is the
// evidence for what was sent, so tests clear it again after their own preparations.
class EgretBikes : public EgretMounted {
protected:
    O::Equipment::Monitor& bikes() { return *held; }
    void SetUp() override {
        EgretMounted::SetUp();
        held = &attach(0);
        // Whatever attaching sent must not count as traffic of the test, and some tests expect an
        // empty log.
        unit->clearLog();
    }
    // The codes in the order they were sent. A follower is kept inside the entry of the command it
    // belongs to, so a write with its read-back counts as one code here.
    std::vector<std::uint16_t> codes() const {
        std::vector<std::uint16_t> codes;
        for (orvodsim::Logged const& logged : unit->log())
            codes.push_back(logged.code);
        return codes;
    }

private:
    // Set by SetUp before each test body runs; bikes() relies on it.
    O::Egret::Monitor* held = nullptr;
};

} // namespace

TEST(EgretBikeCommands, TheWritesLayOutTheirPayloadsAndReadTheRecordBack) {
    EB::Write::Wheel::Command const wheel(0, 210.55);
    // The bike's index, then the perimeter in whole millimetres, low byte first. 210.55 cm is
    // 2105.5 mm, and the half is dropped: 2105 is 0x0839, so 39 08.
    EXPECT_EQ(EgretBikeWire(wheel), "84 00 00 39 08");
    ASSERT_EQ(wheel.followers().size(), 1u);
    // The read of the same bike, code 208 with the index as its payload.
    EXPECT_EQ(EgretBikeWire(*static_cast<O::Petrel::Command const*>(wheel.followers()[0])),
              "D0 00 00");

    EB::Write::Command const write(1, u"Bike", {1, 2, 3}, {4, 5, 6});
    // After the index come two name fields of 15 bytes, each ended by FF and filled up with zeros,
    // then the two addresses. For the four letters of "Bike" that is 4 + 1 + 10 bytes a field, and
    // the whole payload is 1 + 30 + 6 = 37.
    EXPECT_EQ(EgretBikeWire(write), "D3 00 01 23 4A 4C 46 FF" + EgretBikeZeros(10) +
                                        " 22 29 2B 25 FF" + EgretBikeZeros(10) +
                                        " 01 02 03 04 05 06");
    ASSERT_EQ(write.followers().size(), 1u);
    EXPECT_EQ(EgretBikeWire(*static_cast<O::Petrel::Command const*>(write.followers()[0])),
              "D0 00 01");
    EXPECT_EQ(EgretBikeWire(EB::Read::Command(1)), "D0 00 01");
}

TEST(EgretBikeCommands, TheRecordReadsItsFieldsAndItsLatestChangeTime) {
    EB::Read::Command const command(0);
    // Each call parses into a fresh reply, so no value from an earlier record can show through.
    // The message is code 208, low byte first, followed by the 62 record bytes.
    auto const parsed = [&](Bytes const& record) {
        auto reply = std::make_unique<EB::Read::Reply>(command);
        O::Gannet::Bytes message{208, 0};
        message.insert(message.end(), record.begin(), record.end());
        reply->parse(message);
        return reply;
    };
    EgretBikeRecord record;
    record.millimetres = 2105;
    record.speedStamp = orvodsim::Civil{2011, 3, 2, 9, 0, 0};
    record.cadenceStamp = orvodsim::Civil{2011, 4, 2, 9, 0, 0};
    auto reply = parsed(record.bytes());
    EXPECT_EQ(reply->name(), u"Road");
    EXPECT_DOUBLE_EQ(reply->wheelPerimeter(), 210.5);
    EXPECT_EQ(reply->sensorAddress(EB::SpeedSensor), (std::vector<unsigned char>{0x11, 0x12, 0x13}));
    EXPECT_EQ(reply->sensorAddress(EB::CadenceSensor),
              (std::vector<unsigned char>{0x21, 0x22, 0x23}));
    // A type the record has no sensor for is answered with an empty address, no time and the state
    // -1, and none of these calls throws.
    EXPECT_TRUE(reply->sensorAddress(8).empty());
    EXPECT_EQ(reply->sensorTimestamp(8), O::DateTime());
    EXPECT_EQ(reply->sensorState(8), -1);
    EXPECT_TRUE(reply->used());
    // The wheel and auto-start words are 0: the later sensor time.
    EXPECT_EQ(reply->timestamp(), EgretBikeAt(2011, 4, 2, 9));
    // Set, the auto-start time counts.
    record.autostartStamp = orvodsim::Civil{2012, 1, 1, 6, 0, 0};
    EXPECT_EQ(parsed(record.bytes())->timestamp(), EgretBikeAt(2012, 1, 1, 6));

    struct StateCase {
        // One byte stands for all three switches. For a sensor only 0 and 1 are states and
        // anything else gives -1, whereas auto-start counts as on for each value above 0,
        // including 2 and 255.
        std::uint8_t byte;
        std::int32_t state;
    } const states[] = {{0, 0}, {1, 1}, {2, -1}, {255, -1}};
    for (StateCase const& c : states) {
        record.speed = c.byte;
        record.cadence = c.byte;
        record.autostart = c.byte;
        auto const r = parsed(record.bytes());
        EXPECT_EQ(r->sensorState(EB::SpeedSensor), c.state) << int(c.byte);
        EXPECT_EQ(r->sensorState(EB::CadenceSensor), c.state) << int(c.byte);
        EXPECT_EQ(r->recording(), c.byte > 0) << int(c.byte);
    }

    // A record is in use as soon as one of its bytes is not zero. Byte 61 lies behind the last
    // field filled by EgretBikeRecord, and it counts like the others.
    EXPECT_FALSE(parsed(Bytes(62, 0))->used());
    Bytes spare(62, 0);
    spare[61] = 1;
    EXPECT_TRUE(parsed(spare)->used());
}

TEST_F(EgretBikes, TwoBikesWithoutChoiceOfTheBikeInUseAndNoTrafficForTheRefusals) {
    O::Equipment::Monitor& equipment = bikes();
    EXPECT_EQ(equipment.capacity(), 2u);
    EXPECT_EQ(equipment.limit(), 2u);
    EXPECT_FALSE(equipment.selectable());
    EXPECT_THROW(equipment.current(), O::Exception::Unsupported<void>);
    EXPECT_THROW(equipment.current(0), O::Exception::Unsupported<void>);
    // An empty profile would be refused by itself, as a later test shows for bike 0. Here the
    // index error must come instead, so the index is checked first.
    O::Equipment::Profile const given;
    // 2 is the first index past the two bikes.
    for (unsigned index : {2u, 9u}) {
        EXPECT_THROW(equipment.profile(index), O::Exception::OutOfRange<unsigned int>);
        EXPECT_THROW(equipment.profile(index, given), O::Exception::OutOfRange<unsigned int>);
    }
    // Covers all the calls above: the sizes are known without asking the unit, and the refusals
    // come before anything is sent.
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(EgretBikes, BikesInUseAreTheRecordsThatAreNotAllZero) {
    O::Equipment::Monitor& equipment = bikes();
    // No record has been set yet, and the count is taken from the unit anew each time, so it
    // follows setBike without any refresh.
    EXPECT_EQ(equipment.profiles(), 0u);
    unit->setBike(0, EgretBikeRecord().bytes());
    EXPECT_EQ(equipment.profiles(), 1u);
    unit->setBike(1, EgretBikeRecord().bytes());
    EXPECT_EQ(equipment.profiles(), 2u);
    // Three counts of two reads each. Both records are read even when the first is empty, as bike
    // 1 could be in use without bike 0.
    EXPECT_EQ(codes(), (std::vector<std::uint16_t>(6, 208)));
    // Each count is one exchange of both reads.
    EXPECT_EQ(Sent([&] { equipment.profiles(); }), (std::vector<std::size_t>{2}));
}

TEST_F(EgretBikes, AReadTakesTheRecordAndAnAllZeroOneFailsKeepingTheCache) {
    O::Equipment::Monitor& equipment = bikes();
    EgretBikeRecord record;
    record.name = u"Tourer";
    record.millimetres = 2105;
    // With 2 in the byte the read has nothing to put in place of the cached state, so taught()
    // stays false below, although the address and the time are taken over.
    record.speed = 2; // no state: the cached one stays
    record.cadence = 1;
    record.autostart = 1;
    record.speedStamp = orvodsim::Civil{2010, 1, 2, 10, 0, 0};
    record.cadenceStamp = orvodsim::Civil{2010, 1, 3, 11, 0, 0};
    unit->setBike(1, record.bytes());
    // A reference to the cached profile rather than a copy. The checks at the end look through it
    // to see that the failed read left the cache alone.
    O::Equipment::Profile const& bike = equipment.profile(1);
    // Labels count from 1, so index 1 is "Bike 2".
    EXPECT_EQ(bike.label(), u"Bike 2");
    EXPECT_EQ(bike.name().value(), u"Tourer");
    EXPECT_TRUE(bike.autostart().value());
    EXPECT_DOUBLE_EQ(EgretWheel(bike), 210.5);
    // Only the sensor times are set: the later of them.
    EXPECT_EQ(*bike.timestamp(), EgretBikeAt(2010, 1, 3, 11));
    EgretBikeSensor const& speed = bike.sensor(EgretSpeedSlot);
    EXPECT_FALSE(speed.taught());
    EXPECT_EQ(speed.address().value(), (std::vector<unsigned char>{0x11, 0x12, 0x13}));
    EXPECT_EQ(*speed.timestamp(), EgretBikeAt(2010, 1, 2, 10));
    EXPECT_EQ(bike.sensor(EgretCadenceSlot).state().value(), EgretBikeSensor::Enabled);

    unit->setBike(1, Bytes(62, 0));
    // An all-zero record is an unused bike. The read itself goes through, and the failure comes
    // from what it brought back.
    EXPECT_THROW(equipment.profile(1), O::Connection::Exception);
    EXPECT_EQ(bike.name().value(), u"Tourer");
    EXPECT_DOUBLE_EQ(EgretWheel(bike), 210.5);
}

TEST_F(EgretBikes, AWriteSendsTheNameAlwaysAndOnlyWhatDiffersFromTheUnit) {
    O::Equipment::Monitor& equipment = bikes();
    EgretBikeRecord record;
    record.cadence = 1;
    unit->setBike(0, record.bytes());
    // A copy, so the changes below touch neither the cached profile nor the unit until it is
    // written.
    O::Equipment::Profile profile = equipment.profile(0);

    // Unchanged: the read, then the name write alone.
    unit->clearLog();
    // Two exchanges of one command each: the current record has to be known before the differences
    // can be worked out.
    EXPECT_EQ(Sent([&] { equipment.profile(0, profile); }), (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(codes(), (std::vector<std::uint16_t>{208, 211}));
    // Each write carries the read of its bike as a follower: code 208, low byte first, then index
    // 0.
    ASSERT_EQ(unit->log()[1].followers, (std::vector<Bytes>{Bytes{208, 0, 0}}));

    // 210.55 cm goes as 2105 mm and reads back as 210.5 cm, so the next
    // write of 210.55 sends the wheel again; the switches follow.
    EgretSetWheel(profile, 210.55);
    profile.autostart(true);
    // A sensor is changed in a copy and then stored under its slot, like the wheel in
    // EgretSetWheel.
    EgretBikeSensor cadence(profile.sensor(EgretCadenceSlot));
    cadence.enabled(false);
    profile.sensor(EgretCadenceSlot, cadence);
    unit->clearLog();
    equipment.profile(0, profile);
    std::vector<orvodsim::Logged> log = unit->log();
    // After the read and the name write come the wheel (132), auto-start (140) and the cadence
    // switch (138). The speed sensor still agrees with the unit, so nothing is sent for it.
    EXPECT_EQ(codes(), (std::vector<std::uint16_t>{208, 211, 132, 140, 138}));
    // The index, then 0x0839 = 2105 mm. The two switches after it are the index and 1 for on or 0
    // for off.
    EXPECT_EQ(log.at(2).payload, (Bytes{0, 0x39, 0x08}));
    EXPECT_EQ(log.at(3).payload, (Bytes{0, 1}));
    EXPECT_EQ(log.at(4).payload, (Bytes{0, 0}));
    // Starts at 1 because entry 0 is the read that opens the write.
    for (std::size_t i = 1; i < log.size(); ++i)
        EXPECT_EQ(log[i].followers, (std::vector<Bytes>{Bytes{208, 0, 0}})) << i;
    EXPECT_DOUBLE_EQ(EgretWheel(equipment.profile(0)), 210.5);
    EgretSetWheel(profile, 210.55);
    unit->clearLog();
    equipment.profile(0, profile);
    // The switches written before now agree with the unit; only 210.55 against 210.5 is still a
    // difference.
    EXPECT_EQ(codes(), (std::vector<std::uint16_t>{208, 211, 132}));
}

TEST_F(EgretBikes, AnUntaughtSensorSendsTheUnitsAddressAndANoStateByteGetsNoSwitch) {
    O::Equipment::Monitor& equipment = bikes();
    EgretBikeRecord record;
    record.speed = 2;
    record.cadence = 2;
    unit->setBike(1, record.bytes());
    O::Equipment::Profile profile = equipment.profile(1); // neither sensor taught
    EgretBikeSensor speed(profile.sensor(EgretSpeedSlot));
    speed.address({0xAA, 0xBB, 0xCC}); // not taught: the unit's address goes
    profile.sensor(EgretSpeedSlot, speed);
    EgretBikeSensor cadence(profile.sensor(EgretCadenceSlot));
    // Enabling makes this sensor count as taught, so the address set next is the one that goes
    // out.
    cadence.enabled(true);
    cadence.address({0x31, 0x32, 0x33});
    profile.sensor(EgretCadenceSlot, cadence);
    unit->clearLog();
    equipment.profile(1, profile);
    // Both state bytes are 2: no switch, whatever the profile says.
    EXPECT_EQ(codes(), (std::vector<std::uint16_t>{208, 211}));
    Bytes const payload = unit->log().at(1).payload;
    // The addresses begin after the index and the two name fields, at 1 + 15 + 15 = 31. Speed
    // keeps the unit's 11 12 13 in place of AA BB CC, and cadence sends the profile's 31 32 33.
    EXPECT_EQ(Bytes(payload.begin() + 31, payload.end()),
              (Bytes{0x11, 0x12, 0x13, 0x31, 0x32, 0x33}));
    // The same six bytes as the unit stored them, at 55 to 60 of its record.
    Bytes const held = unit->bike(1);
    EXPECT_EQ(Bytes(held.begin() + 55, held.begin() + 61),
              (Bytes{0x11, 0x12, 0x13, 0x31, 0x32, 0x33}));
}

TEST_F(EgretBikes, ProfilesTheCachedOnesRefuseSendNothing) {
    O::Equipment::Monitor& equipment = bikes();
    unit->setBike(0, EgretBikeRecord().bytes());
    O::Equipment::Profile profile = equipment.profile(0);
    // The read above was needed to get a valid profile and must not count against the empty log
    // expected below.
    unit->clearLog();

    O::Equipment::Profile shortAddress(profile);
    EgretBikeSensor speed(shortAddress.sensor(EgretSpeedSlot));
    // Enabled so that its address matters: it has two bytes where the record takes three.
    speed.enabled(true);
    speed.address({0xAA, 0xBB});
    shortAddress.sensor(EgretSpeedSlot, speed);
    EXPECT_THROW(equipment.profile(0, shortAddress), O::Exception::Argument<O::Equipment::Profile&>);

    // A profile of no type cannot take the place of the bike profile.
    O::Equipment::Profile const untyped;
    EXPECT_THROW(equipment.profile(0, untyped), O::Exception::Argument<O::Equipment::Profile&>);
    // Not even the read that opens a write was sent, so both refusals come before any exchange.
    // This has to be checked ahead of the next line, which reads the bike.
    EXPECT_TRUE(unit->log().empty());
    // The name is the old one after both refusals.
    EXPECT_EQ(equipment.profile(0).name().value(), u"Road");
}

TEST_F(EgretBikes, AnExercisesBikeIsTheNameItsFileHolds) {
    orvodsim::egretfile::Header header;
    header.code = 1; // cycling
    O::Text::Con7().encode(u"Commuter", header.bike.data(), header.bike.size());
    header.start = {2021, 8, 14, 8, 0, 0};
    header.duration.minutes = 10;
    // The running file differs in its code alone and still holds the bike's name. That it gives no
    // bike below is therefore decided by the kind of exercise, not by an empty name.
    orvodsim::egretfile::Header running = header;
    running.code = 0;
    other->setFiles({orvodsim::egretfile::write(header, {}, {}, Bytes()),
                     orvodsim::egretfile::write(running, {}, {}, Bytes())});
    O::Egret::Monitor& second = attach(2, 2);
    // The same monitor seen as the equipment interface, which is where the bike of an exercise is
    // asked for.
    O::Equipment::Monitor& equipment = second;
    std::vector<O::Exercise::Abstract*> const& list = second.exercises();
    // Assertions, because the entries are used as pointers below.
    ASSERT_EQ(list.size(), 2u);
    ASSERT_NE(list[0], nullptr);
    ASSERT_NE(list[1], nullptr);
    EXPECT_EQ(equipment.equipment(*list[0]), O::Optional<std::u16string>(u"Commuter"));
    EXPECT_FALSE(equipment.equipment(*list[1]).valid());
    // An exercise of another monitor is refused.
    EXPECT_THROW(bikes().equipment(*list[0]), O::Exception::Argument<O::Exercise::Abstract&>);
}
