// The Finch bikes, the bike in use and the bike of an exercise against the
// simulator's Finch emulator.
#include "liborvo/finch/tests/mounted.h"

#include "liborvo/equipment/monitor.h"
#include "liborvo/exercise/monitor.h"
#include "tools/orvod-sim/finchfile.h"

#include <thread>

using namespace FinchTest;
using O::Equipment::Sensor;

namespace {

// The unit numbers its bikes from 1 while the monitor's profile index starts at 0, so `profile(0)`
// is the bike stored under 1 here.
constexpr int Bike1 = 1;

// Callers pass the log size taken just before the call under test, which leaves out the traffic of
// earlier steps. A `from` at the end of the log gives an empty list.
std::vector<std::uint16_t> CodesSince(std::vector<orvodsim::Logged> const& log, std::size_t from) {
    std::vector<std::uint16_t> codes;
    for (std::size_t i = from; i < log.size(); ++i)
        codes.push_back(log[i].code);
    return codes;
}

// Low byte first, as the unit stores its two-byte values: 2100 is 0x0834 and becomes {0x34, 0x08}.
orvodsim::Bytes Word(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

// The requests of one profile read, in the order they are sent. A profile write starts with the
// same ten, so the tests also use the size of this list to find the first write in the log.
std::vector<std::uint16_t> const Reads{177, 167, 163, 165, 131, 133, 137, 135, 139, 161};

// View and element both count from 0. The raw number is compared because the expected layouts
// below are given as numbers.
unsigned int Type(O::Display::Settings const& display, unsigned int view, unsigned int element) {
    return display.view(view).element(element).type().value();
}

// Reaches the bikes through the general equipment interface, and changes what the emulator holds
// behind the library's back.
class Bikes : public Mounted {
protected:
    O::Equipment::Monitor& bikes(O::Finch::Monitor& finch) { return finch; }
    // Which sensor kinds bike 1 has paired.
    void pair(std::uint8_t kinds) {
        // Changes byte 1 alone and puts the rest of the stored value back as it was. Bit 0 stands
        // for heart rate, bit 1 for speed and bit 2 for cadence, so 0x03 is heart rate with speed.
        orvodsim::Bytes addresses = unit->store().value(177);
        addresses[1] = kinds;
        unit->set(177, addresses);
    }
};

} // namespace

TEST_F(Bikes, ThreeBikesAndNothingBeyond) {
    O::Finch::Monitor& finch = attach();
    O::Equipment::Monitor& equipment = bikes(finch);
    EXPECT_EQ(equipment.profiles(), 3u);
    EXPECT_EQ(equipment.capacity(), 3u);
    EXPECT_EQ(equipment.limit(), 3u);
    EXPECT_TRUE(equipment.selectable());
    O::Equipment::Profile const& first = equipment.profile(0);
    EXPECT_EQ(first.label(), u"Bike 1");
    EXPECT_EQ(first.identifier(), u"Bike 1");
    // The refused calls below must be turned down on the index alone: the log may not grow past
    // this size.
    auto const sent = unit->log().size();
    try {
        equipment.profile(3);
        ADD_FAILURE() << "bike index 3 read";
    } catch (O::Exception::OutOfRange<unsigned int> const& e) {
        EXPECT_EQ(e.limit().minimum(), 0u);
        // The reported maximum is the number of bikes, 3, and not the last valid index, 2.
        EXPECT_EQ(e.limit().maximum(), 3u);
    }
    EXPECT_THROW(equipment.profile(3, first), O::Exception::OutOfRange<unsigned int>);
    EXPECT_THROW(equipment.current(3), O::Exception::OutOfRange<unsigned int>);
    EXPECT_EQ(unit->log().size(), sent);
}

TEST_F(Bikes, TheBikeValuesReadWithinTheirBounds) {
    O::Finch::Monitor& finch = attach();
    // The wheel is stored in millimetres and the weight in grams. Wheels of 4000 and 999 fall back
    // to 200 cm while 1000 is taken as 100 cm; weights of 400 and 199 fall back to 0.304 kg while
    // 200 is taken as 0.2 kg.
    struct Case {
        std::uint16_t wheel, weight;
        double centimeters, kilograms;
    } const cases[] = {
        {2096, 300, 209.6, 0.3}, {4000, 400, 200, 0.304}, {999, 200, 200, 0.2},
        {1000, 199, 100, 0.304},
    };
    for (Case const& c : cases) {
        // The two values get different stamps, with the weight a year later, so that the check at
        // the end can tell the latest stamp from the first one read.
        unit->set(131, Word(c.wheel), Bike1, Civil{2010, 1, 2, 3, 4, 5});
        unit->set(165, Word(c.weight), Bike1, Civil{2011, 1, 2, 3, 4, 5});
        auto const sent = unit->log().size();
        O::Equipment::Profile const& read = bikes(finch).profile(0);
        EXPECT_EQ(CodesSince(unit->log(), sent), Reads);
        // The fifth request is 131, the wheel, and its payload is the bike's number counted from
        // 1.
        EXPECT_EQ(unit->log()[sent + 4].payload, orvodsim::Bytes{1});
        O::Equipment::Bike const& bike = read.bike().value();
        EXPECT_DOUBLE_EQ(bike.wheel().perimeter().value().centimeters(), c.centimeters) << c.wheel;
        EXPECT_NEAR(bike.chain().weight().value().kilograms(), c.kilograms, 1e-9) << c.weight;
        // The latest stamp of all the values read.
        EXPECT_EQ(*read.timestamp(), O::DateTime(2011, 1, 2, 3, 4, 5));
    }
}

TEST_F(Bikes, AViewlessBikeShowsTheUnitsOwnLayout) {
    O::Finch::Monitor& finch = attach();
    orvodsim::Bytes views = unit->store().value(161);
    views[0] = 0; // bike 1 shows the unit's own views
    unit->set(161, views);
    pair(0x01); // heart rate only, cadence byte 0
    O::Display::Settings display = bikes(finch).profile(0).display();
    // Must stop the test on a mismatch, since the lines after it index views up to 4.
    ASSERT_EQ(display.views(), 5u);
    EXPECT_EQ(Type(display, 0, 0), 7u);
    EXPECT_EQ(Type(display, 4, 2), 24u);
    for (unsigned int v = 0; v < 5; ++v)
        EXPECT_EQ(Type(display, v, 3), 0u);

    // The profile is read again after this change, as the settings taken above still describe the
    // old pairing. With three kinds paired the layout grows from 5 views to 8, and the fourth
    // element goes from type 0 to type 20.
    pair(0x07); // heart rate, speed, cadence
    display = bikes(finch).profile(0).display();
    ASSERT_EQ(display.views(), 8u);
    EXPECT_EQ(Type(display, 0, 0), 19u);
    EXPECT_EQ(Type(display, 7, 1), 14u);
    for (unsigned int v = 0; v < 8; ++v)
        EXPECT_EQ(Type(display, v, 3), 20u);
    // Pairing and enabling are separate: the speed sensor is paired by 0x07 and still reads as
    // disabled.
    EXPECT_EQ(bikes(finch).profile(0).sensor(static_cast<Sensor::Type>(2)).state().value(),
              Sensor::Disabled);
}

TEST_F(Bikes, AWriteSendsWhatDiffersFromTheUnit) {
    O::Finch::Monitor& finch = attach();
    pair(0x03); // heart rate and speed
    unit->set(131, Word(2100), Bike1);
    O::Equipment::Profile profile = bikes(finch).profile(0);
    orvodsim::Identity const identity = Finch(1, Address).identity();
    // Taken before the writes, so that the hints counted at the end belong to this test's two
    // writes.
    unsigned const locks = sim.hints(identity).locks;

    // Unchanged: the reads, then an exchange without records.
    auto sent = unit->log().size();
    bikes(finch).profile(0, profile);
    EXPECT_EQ(CodesSince(unit->log(), sent), Reads);

    // 209.96 cm rounds to what the unit holds, but exact doubles differ.
    O::Equipment::Bike bike = profile.bike().value();
    // The wheel, the bike and the sensor are copies. Each changed one has to be put back into its
    // owner, or the profile would still carry the old value and nothing would be sent.
    O::Equipment::Wheel wheel = bike.wheel();
    wheel.perimeter(O::Length::Sample(209.96));
    bike.wheel(wheel);
    profile.bike(bike);
    Sensor speed = profile.sensor(static_cast<Sensor::Type>(2));
    speed.enabled(true);
    profile.sensor(static_cast<Sensor::Type>(2), speed);
    sent = unit->log().size();
    bikes(finch).profile(0, profile);
    auto const log = unit->log();
    std::vector<std::uint16_t> expected = Reads;
    // After the ten reads come the sensor state, the views and the wheel, in that order. They
    // stand at `sent` + 10, + 11 and + 12.
    expected.insert(expected.end(), {134, 162, 132});
    ASSERT_EQ(CodesSince(log, sent), expected);
    EXPECT_EQ(log[sent + 10].payload, (orvodsim::Bytes{1, 1}));
    EXPECT_EQ(log[sent + 10].followers.size(), 2u); // the state and the views
    // 209.96 cm is 2099.6 mm, rounded to 2100, which is 0x0834 with the low byte first after the
    // bike number.
    EXPECT_EQ(log[sent + 12].payload, (orvodsim::Bytes{1, 0x34, 0x08}));
    EXPECT_EQ(bikes(finch).profile(0).sensor(static_cast<Sensor::Type>(2)).state().value(),
              Sensor::Enabled);
    // Two hints for each of the two writes; the unchanged one counts as well, although it sent no
    // records.
    EXPECT_EQ(locksOnceAt(identity, locks + 4), locks + 4); // both writes held the Lock

    // A profile without the power sensor cannot be written.
    O::Equipment::Profile partial(profile.timestamp(), profile.label(), profile.name(),
                                  profile.autostart(), {}, profile.display(),
                                  profile.bike().value());
    sent = unit->log().size();
    EXPECT_THROW(bikes(finch).profile(1, partial), O::Exception::Abstract);
}

TEST_F(Bikes, TheBikeInUseAndTheBikeOfAnExercise) {
    orvodsim::finch::Header h;
    // The header's bike number counts from 1 too, and ends up in the label "Bike 2" checked at the
    // end.
    h.bike = 2;
    h.year = 2024;
    auto const header = orvodsim::finch::header(h);
    unit->addFile(orvodsim::Bytes(header.begin(), header.end()));
    O::Finch::Monitor& finch = attach();
    O::Equipment::Monitor& equipment = bikes(finch);
    EXPECT_EQ(equipment.current(), 0u);
    equipment.current(2);
    auto const log = unit->log();
    EXPECT_EQ(log.back().code, 172);
    // Index 2 goes out as bike number 3. The single follower reads the choice back.
    EXPECT_EQ(log.back().payload, orvodsim::Bytes{3});
    ASSERT_EQ(log.back().followers.size(), 1u);
    EXPECT_EQ(equipment.current(), 2u);
    // The numbers just outside 1 to 3. The bad number comes from the unit and not from the caller,
    // so it surfaces as a connection failure with the range error as its cause, holding the raw
    // number.
    for (std::uint8_t number : {0, 4}) {
        unit->set(171, {number});
        try {
            equipment.current();
            ADD_FAILURE() << "bike number " << int(number);
        } catch (O::Connection::Exception const& e) {
            ASSERT_NE(e.cause(), nullptr);
            auto const* range = dynamic_cast<O::Exception::OutOfRange<unsigned int> const*>(e.cause());
            ASSERT_NE(range, nullptr);
            EXPECT_EQ(range->value(), number);
        }
    }
    O::Exercise::Abstract const& ride = *finch.exercises()[0];
    EXPECT_EQ(*equipment.equipment(ride), u"Bike 2");
}

TEST_F(Bikes, ABikeWriteTheUnitMarksFailedIsNotTakenAsDone) {
    O::Finch::Monitor& finch = attach();
    O::Equipment::Profile profile = bikes(finch).profile(0);
    O::Equipment::Bike bike = profile.bike().value();
    O::Equipment::Wheel wheel = bike.wheel();
    wheel.perimeter(O::Length::Sample(212.0));
    bike.wheel(wheel);
    profile.bike(bike);
    // The value before the write, to show that a write marked failed left the store alone.
    orvodsim::Bytes const held = unit->store().value(131, Bike1);
    // The reads go through; the wheel write after them is marked failed.
    unit->failRequest(static_cast<unsigned>(Reads.size()) + 1);
    // Request 11 is the wheel write, after the ten reads.
    EXPECT_THROW(bikes(finch).profile(0, profile), O::Connection::Exception);
    EXPECT_EQ(unit->store().value(131, Bike1), held);

    // The same profile is written again. The wheel is compared with what the unit still holds, so
    // the difference is found once more and 212.0 cm arrives as 2120.
    bikes(finch).profile(0, profile);
    EXPECT_EQ(unit->store().value(131, Bike1), Word(2120));
}
