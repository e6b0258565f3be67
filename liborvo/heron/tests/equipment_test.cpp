// The Heron bikes through the emulated unit: which records are in use, a
// record read into its profile, the writes a profile sends (0-based bikes
// everywhere, the unit's address for an untaught sensor, no switch for a
// sensor without state), and the refusals that send nothing.
#include "liborvo/equipment/monitor.h"
#include "liborvo/heron/tests/mounted.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/text/con7.h"

#include <gtest/gtest.h>

using orvodsim::Bytes;

namespace {

using Sensor = O::Equipment::Sensor;
Sensor::Type const SpeedSlot = static_cast<Sensor::Type>(2);
Sensor::Type const CadenceSlot = static_cast<Sensor::Type>(4);

void Put(Bytes& record, std::size_t at, Bytes const& bytes) {
    std::copy(bytes.begin(), bytes.end(), record.begin() + at);
}

// A bike record as the unit keeps it: name, wheel in millimetres, the
// sensor and recording bytes with their stamps, the sensor addresses.
struct Record {
    std::u16string name = u"Road";
    unsigned millimetres = 2096;
    std::uint8_t speed = 1, cadence = 0, recording = 0;
    std::optional<Civil> wheelStamp, speedStamp, cadenceStamp, recordingStamp;
    Bytes speedAddress{0x11, 0x12, 0x13}, cadenceAddress{0x21, 0x22, 0x23};

    Bytes bytes() const {
        Bytes record(62, 0);
        O::Text::Con7().encode(name, record.data(), 15);
        record[30] = static_cast<std::uint8_t>(millimetres & 0xFF);
        record[31] = static_cast<std::uint8_t>(millimetres >> 8);
        auto const stamp = [&](std::size_t at, std::optional<Civil> const& when) {
            if (when)
                Put(record, at, orvodsim::packStamp(*when));
        };
        stamp(32, wheelStamp);
        record[37] = speed;
        stamp(38, speedStamp);
        record[43] = cadence;
        stamp(44, cadenceStamp);
        record[49] = recording;
        stamp(50, recordingStamp);
        Put(record, 55, speedAddress);
        Put(record, 58, cadenceAddress);
        return record;
    }
};

std::vector<orvodsim::Logged> Sent(HeronDevice const& unit) {
    return unit.log();
}

O::DateTime At(int year, int month, int day, int hour) {
    return O::DateTime(year, static_cast<unsigned char>(month), static_cast<unsigned short>(day),
                       static_cast<unsigned char>(hour), 0, 0);
}

class Elsewhere : public O::Exercise::Abstract {
public:
    unsigned int index() const override { return 0; }
    std::vector<unsigned char> const& identifier() const override { return identifier_; }
    O::Optional<std::u16string> const& name() const override { return name_; }
    O::DateTime const& start() const override { return start_; }
    O::Duration const& duration() const override { return duration_; }

private:
    std::vector<unsigned char> identifier_;
    O::Optional<std::u16string> name_;
    O::DateTime start_;
    O::Duration duration_;
};

// Each test file its own suite over the shared mounting.
class Bikes : public Mounted {};

} // namespace

TEST_F(Bikes, BikesAreThreeSlotsWithoutChoiceOfTheBikeInUse) {
    O::Equipment::Monitor& bikes = attach();
    EXPECT_EQ(bikes.capacity(), 3u);
    EXPECT_EQ(bikes.limit(), 3u);
    EXPECT_FALSE(bikes.selectable());
    EXPECT_THROW(bikes.current(), O::Exception::Unsupported<void>);
    EXPECT_THROW(bikes.current(1), O::Exception::Unsupported<void>);
    Elsewhere other;
    EXPECT_THROW(bikes.equipment(other), O::Exception::Argument<O::Exercise::Abstract&>);
    for (unsigned index : {3u, 7u}) {
        EXPECT_THROW(bikes.profile(index), O::Exception::OutOfRange<unsigned int>);
        EXPECT_THROW(bikes.profile(index, O::Equipment::Profile()),
                     O::Exception::OutOfRange<unsigned int>);
    }
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(Bikes, BikesInUseCountRecordsThatAreNotAllZero) {
    O::Equipment::Monitor& bikes = attach();
    unit->setBike(0, Record().bytes());
    unit->setBike(2, Record().bytes());
    EXPECT_EQ(bikes.profiles(), 2u);
    std::vector<orvodsim::Logged> const log = Sent(*unit);
    ASSERT_EQ(log.size(), 3u);
    for (std::uint8_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log[i].code, 208u);
        EXPECT_EQ(log[i].payload, Bytes{i});
    }
    // A record the service marks as failed counts as not in use.
    unit->setBike(1, Record().bytes());
    unit->failBike(2);
    EXPECT_EQ(bikes.profiles(), 2u);
}

TEST_F(Bikes, AFailedRecordIsABikeNotInUseWhateverItCarries) {
    O::Equipment::Monitor& bikes = attach();
    Record record;
    record.speed = 2; // no state: neither sensor is taught
    record.cadence = 2;
    for (std::size_t index = 0; index < 3; ++index)
        unit->setBike(index, record.bytes());
    O::Equipment::Profile const profile = bikes.profile(2);
    EXPECT_EQ(bikes.profiles(), 3u);

    unit->failWhole(208);
    EXPECT_EQ(bikes.profiles(), 0u);
    // No name: the profile refuses it, and the cache keeps the bike read.
    EXPECT_THROW(bikes.profile(2), O::Connection::Exception);
    // Written as over a bike not in use: every value that differs from an
    // empty record, and the untaught sensors keep no address of the unit's.
    unit->clearLog();
    bikes.profile(2, profile);
    std::vector<orvodsim::Logged> const log = Sent(*unit);
    std::vector<std::uint16_t> codes;
    for (orvodsim::Logged const& logged : log)
        codes.push_back(logged.code);
    EXPECT_EQ(codes, (std::vector<std::uint16_t>{208, 211, 132, 134, 138}));
    ASSERT_EQ(log.at(1).payload.size(), 37u);
    EXPECT_EQ(Bytes(log[1].payload.begin() + 31, log[1].payload.end()), Bytes(6, 0));
    unit->failWhole(208, false);
    EXPECT_EQ(bikes.profile(2).name().value(), u"Road");
}

TEST_F(Bikes, ABikeReadTakesTheRecordIntoItsProfile) {
    O::Equipment::Monitor& bikes = attach();
    Record record;
    record.speed = 2; // no state: the cached one stays
    record.cadence = 1;
    record.recording = 1;
    record.speedStamp = Civil{2010, 1, 2, 10, 0, 0};
    record.recordingStamp = Civil{2011, 5, 1, 8, 0, 0};
    unit->setBike(1, record.bytes());
    O::Equipment::Profile const& bike = bikes.profile(1);
    EXPECT_EQ(bike.label(), u"Bike 2");
    EXPECT_EQ(bike.name().value(), u"Road");
    EXPECT_TRUE(bike.autostart().value());
    EXPECT_DOUBLE_EQ(bike.bike().value().wheel().perimeter().value().centimeters(), 209.6);
    EXPECT_EQ(*bike.timestamp(), At(2011, 5, 1, 8));
    Sensor const& speed = bike.sensor(SpeedSlot);
    EXPECT_FALSE(speed.taught());
    EXPECT_EQ(speed.address().value(), (std::vector<unsigned char>{0x11, 0x12, 0x13}));
    EXPECT_EQ(*speed.timestamp(), At(2010, 1, 2, 10));
    Sensor const& cadence = bike.sensor(CadenceSlot);
    EXPECT_EQ(cadence.state().value(), Sensor::Enabled);
    EXPECT_EQ(cadence.address().value(), (std::vector<unsigned char>{0x21, 0x22, 0x23}));
    EXPECT_EQ(*cadence.timestamp(), O::DateTime());
    EXPECT_EQ(unit->count(208), 1u);

    // Without a stamp anywhere the record time is the default one.
    unit->setBike(0, Record().bytes());
    EXPECT_EQ(*bikes.profile(0).timestamp(), O::DateTime());
}

TEST_F(Bikes, ABikeRecordTheProfileRefusesFailsTheReadAndKeepsTheCache) {
    O::Equipment::Monitor& bikes = attach();
    unit->setBike(0, Record().bytes());
    bikes.profile(0);
    Record zero;
    zero.name = u"Other";
    zero.millimetres = 0; // below the wheel's 100 cm
    unit->setBike(0, zero.bytes());
    EXPECT_THROW(bikes.profile(0), O::Connection::Exception);
    unit->setBike(0, Bytes());
    EXPECT_THROW(bikes.profile(0), O::Connection::Exception);
    unit->setBike(0, Record().bytes());
    EXPECT_EQ(bikes.profile(0).name().value(), u"Road");
}

TEST_F(Bikes, ABikeWriteSendsTheNameAndOnlyWhatDiffersFromTheUnit) {
    O::Equipment::Monitor& bikes = attach();
    Record record;
    record.cadence = 1;
    unit->setBike(2, record.bytes());
    O::Equipment::Profile profile = bikes.profile(2);

    profile.name(u"road");
    unit->clearLog();
    bikes.profile(2, profile);
    std::vector<orvodsim::Logged> log = Sent(*unit);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].code, 208u);
    EXPECT_EQ(log[1].code, 211u);
    Bytes const lower = log[1].payload;
    ASSERT_EQ(lower.size(), 37u);
    EXPECT_EQ(lower[0], 2);
    EXPECT_EQ(Bytes(lower.begin() + 31, lower.end()), (Bytes{0x11, 0x12, 0x13, 0x21, 0x22, 0x23}));
    ASSERT_EQ(log[1].followers.size(), 1u);
    EXPECT_EQ(log[1].followers[0], (Bytes{208, 0, 2}));
    // The second copy of the name is in capitals: the same as for "ROAD".
    profile.name(u"ROAD");
    unit->clearLog();
    bikes.profile(2, profile);
    Bytes const upper = Sent(*unit).at(1).payload;
    EXPECT_NE(Bytes(lower.begin() + 1, lower.begin() + 16),
              Bytes(upper.begin() + 1, upper.begin() + 16));
    EXPECT_EQ(Bytes(lower.begin() + 16, lower.begin() + 31),
              Bytes(upper.begin() + 16, upper.begin() + 31));

    // 209.6 -> 210.0 cm adds the wheel write of 2100 mm; the switches that
    // changed follow, each re-reading the record.
    O::Equipment::Bike wheeled(profile.bike().value());
    O::Equipment::Wheel wheel(wheeled.wheel());
    wheel.perimeter(O::Length::Sample(210.0));
    wheeled.wheel(wheel);
    profile.bike(wheeled);
    profile.autostart(true);
    Sensor cadence(profile.sensor(CadenceSlot));
    cadence.enabled(false);
    profile.sensor(CadenceSlot, cadence);
    unit->clearLog();
    bikes.profile(2, profile);
    log = Sent(*unit);
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[2].code, 132u);
    EXPECT_EQ(log[2].payload, (Bytes{2, 0x34, 0x08}));
    EXPECT_EQ(log[3].code, 140u);
    EXPECT_EQ(log[3].payload, (Bytes{2, 1}));
    EXPECT_EQ(log[4].code, 138u);
    EXPECT_EQ(log[4].payload, (Bytes{2, 0}));
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_EQ(log[i].followers, (std::vector<Bytes>{Bytes{208, 0, 2}})) << i;
    Bytes const now = unit->bike(2);
    EXPECT_EQ(now[30] | now[31] << 8, 2100);
    EXPECT_EQ(now[43], 0);
    EXPECT_EQ(now[49], 1);
    // The cache holds the profile as given.
    EXPECT_EQ(bikes.profile(2).bike().value().wheel().perimeter().value().centimeters(), 210.0);
}

TEST_F(Bikes, AnUntaughtSensorKeepsTheUnitsAddressAndANoStateByteGetsNoSwitch) {
    O::Equipment::Monitor& bikes = attach();
    Record record;
    record.speed = 2;
    record.cadence = 2;
    unit->setBike(1, record.bytes());
    O::Equipment::Profile profile = bikes.profile(1); // no sensor taught
    record.cadence = 0;
    unit->setBike(0, record.bytes());
    Sensor speed(profile.sensor(SpeedSlot));
    speed.enabled(true);
    speed.address({0xAA, 0xBB, 0xCC});
    profile.sensor(SpeedSlot, speed);
    Sensor cadence(profile.sensor(CadenceSlot));
    EXPECT_FALSE(cadence.taught());
    cadence.address({0x01, 0x02, 0x03});
    profile.sensor(CadenceSlot, cadence);
    unit->clearLog();
    bikes.profile(0, profile);
    std::vector<orvodsim::Logged> const log = Sent(*unit);
    // The speed byte 2 gets no switch; the untaught cadence sensor differs
    // from the unit's 0 and is switched off.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(Bytes(log[1].payload.begin() + 31, log[1].payload.end()),
              (Bytes{0xAA, 0xBB, 0xCC, 0x21, 0x22, 0x23}));
    EXPECT_EQ(log[2].code, 138u);
    EXPECT_EQ(log[2].payload, (Bytes{0, 0}));
}

TEST_F(Bikes, ATaughtSensorWithATwoByteAddressIsRefusedBeforeAnythingIsSent) {
    O::Equipment::Monitor& bikes = attach();
    unit->setBike(0, Record().bytes());
    O::Equipment::Profile profile = bikes.profile(0);
    Sensor speed(profile.sensor(SpeedSlot));
    speed.enabled(true);
    speed.address({0xAA, 0xBB});
    profile.sensor(SpeedSlot, speed);
    unit->clearLog();
    EXPECT_THROW(bikes.profile(0, profile), O::Exception::Argument<O::Equipment::Profile&>);
    EXPECT_TRUE(unit->log().empty());
}
