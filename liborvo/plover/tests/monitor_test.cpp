// The Plover and Avocet monitors mounted through the simulator's Plover
// emulator: which one the creator builds, what it says it is, the casts,
// the identifier, and the features not served yet.
#include "liborvo/altitude/altimeter.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/plover/tests/mounted.h"
#include "liborvo/system/exception_templates.h"
#include "tools/orvod-sim/avocetfile.h"

namespace {

// The pointer form of dynamic_cast gives null for an interface the object lacks, where the
// reference form would throw. Taking the abstract base makes it a run-time question about the
// whole object, so it also finds interfaces that are siblings of the one the caller holds.
template <typename To>
bool PloverReaches(O::Monitor::Abstract& monitor) {
    return dynamic_cast<To*>(&monitor) != nullptr;
}

} // namespace

// The release is read from BCD bytes with the lowest pair first: 03 12 07 00 gives 00 07 12 03, or
// 71203, and 00 00 00 99 gives 99000000. The first two cases sit on either side of the boundary,
// so a comparison that is off by one fails here.
TEST_F(PloverMounted, TheReleaseTellsThePloverFromTheAvocetAndBothSayPlover) {
    // The same pair, link type 2 and monitor type 10, is what SetUp gives the emulator and
    // Mountable puts in each mount.
    EXPECT_TRUE(O::Gannet::Factory::Registered({2, 10}));
    struct Case {
        orvodsim::Bytes identification;
        bool avocet;
        unsigned release;
    } const cases[] = {
        {orvodsim::FinchDevice::identification(PloverLast, 0), false, 71203},
        {orvodsim::FinchDevice::identification(AvocetFirst, 0), true, 71204},
        // A much later one.
        {orvodsim::FinchDevice::identification({0x00, 0x00, 0x00, 0x99}, 0), true, 99000000},
        // Too short to hold a release: 0.
        {{0x01, 0x02}, false, 0},
    };
    // Each mount gets a key of its own, 1 to 4, while the session stays the same.
    std::uint8_t key = 1;
    for (Case const& c : cases) {
        // The PloverLast passed here is overwritten on the next line; the case's own
        // identification decides which monitor is built.
        orvodsim::Mount m = Mountable(key++, PloverLast, 0);
        m.identification = c.identification;
        O::Monitor::Abstract& monitor = attach(m);
        // Both casts are checked, so a monitor that answered to both models, or to neither, would
        // fail.
        EXPECT_EQ(PloverReaches<O::Avocet::Monitor>(monitor), c.avocet) << c.release;
        EXPECT_EQ(PloverReaches<O::Plover::Monitor>(monitor), !c.avocet) << c.release;
        EXPECT_EQ(monitor.info().model(), u"Plover");
        EXPECT_EQ(monitor.info().name(), u"Orvo Plover");
        EXPECT_EQ(monitor.info().serial(), u"");
        EXPECT_EQ(monitor.info().release(), c.release);
        EXPECT_EQ(monitor.session(), PloverChannel);
    }
    // All the mounts share one emulated unit, so its empty log speaks for the four of them.
    EXPECT_TRUE(unit->log().empty()); // mounting sends nothing
}

TEST_F(PloverMounted, AUnitIsMountedWithOrWithoutAnAddressAndKeepsNone) {
    // The first mount carries the default empty address and the second three bytes, yet both
    // monitors must report an address that is not valid.
    O::Monitor::Abstract& without = attach(Mountable(1, PloverLast, 0));
    O::Monitor::Abstract& with = attach(Mountable(2, AvocetFirst, 0, {0x0a, 0x1b, 0x2c}));
    EXPECT_EQ(mounter->count(), 2u);
    EXPECT_FALSE(without.address().valid());
    EXPECT_FALSE(with.address().valid());
}

TEST_F(PloverMounted, CastsReachEachModelsCapabilitiesThroughOneExercisePart) {
    O::Plover::Monitor& p = plover(0);
    O::Avocet::Monitor& a = avocet(0);
    // The static_casts give the braced list a single element type; without them the loop would not
    // compile.
    for (O::Monitor::Abstract* monitor :
         {static_cast<O::Monitor::Abstract*>(&p), static_cast<O::Monitor::Abstract*>(&a)}) {
        O::Monitor::Abstract& m = *monitor;
        bool const offered[] = {
            PloverReaches<O::User::Monitor>(m),      PloverReaches<O::User::Recorder>(m),
            PloverReaches<O::Sport::Trainer>(m),     PloverReaches<O::Sound::Beeper>(m),
            PloverReaches<O::Equipment::Monitor>(m), PloverReaches<O::Clock::Watch>(m),
            PloverReaches<O::Logo::Monitor>(m),      PloverReaches<O::Product::Monitor>(m),
            PloverReaches<O::Memory::Eeprom>(m),     PloverReaches<O::Exercise::Scheduler>(m),
            PloverReaches<O::Calendar::Monitor>(m),  PloverReaches<O::Aptrix::Tester>(m),
            PloverReaches<O::Feedback::Recorder>(m), PloverReaches<O::Zone::Monitor>(m),
            PloverReaches<O::Running::Monitor>(m),   PloverReaches<O::Exercise::Monitor>(m),
            PloverReaches<O::Heartrate::Monitor>(m), PloverReaches<O::Location::Recorder>(m),
            PloverReaches<O::Speed::Velocimeter>(m), PloverReaches<O::Pace::Counter>(m),
            PloverReaches<O::Distance::Odometer>(m), PloverReaches<O::Cadence::Monitor>(m),
            PloverReaches<O::Sport::Monitor>(m),     PloverReaches<O::Consumption::Monitor>(m),
            PloverReaches<O::Circuit::Timer>(m),     PloverReaches<O::Cycling::Monitor>(m),
            PloverReaches<O::Phase::Recorder>(m),    PloverReaches<O::RacePace::Recorder>(m),
            PloverReaches<O::Gannet::Monitor>(m),
        };
        // sizeof counts the elements only because a bool takes one byte; a wider element type
        // would need a division. The index runs along the rows of the table, so interface 5 is the
        // Clock::Watch.
        for (std::size_t i = 0; i < sizeof offered; ++i)
            EXPECT_TRUE(offered[i]) << "interface " << i;
        // Neither has the power save.
        EXPECT_FALSE(PloverReaches<O::PowerSave::Monitor>(m));
    }
    EXPECT_FALSE(PloverReaches<O::Altitude::Altimeter>(p));
    EXPECT_TRUE(PloverReaches<O::Altitude::Altimeter>(a));

    // The features that work on exercises see the one exercise part, and
    // each model its own.
    EXPECT_FALSE(PloverReaches<O::Egret::Exercise::Monitor>(p));
    EXPECT_FALSE(PloverReaches<O::Plover::Exercise::Monitor>(a));
    // The part's address is taken once and then compared with what casts from two feature
    // interfaces reach. A second copy of the part would make a cast ambiguous or end at another
    // address.
    auto* const ploverPart = dynamic_cast<O::Plover::Exercise::Monitor*>(&p);
    ASSERT_NE(ploverPart, nullptr);
    EXPECT_EQ(dynamic_cast<O::Plover::Exercise::Monitor*>(static_cast<O::Zone::Monitor*>(&p)),
              ploverPart);
    EXPECT_EQ(dynamic_cast<O::Plover::Exercise::Monitor*>(static_cast<O::Equipment::Monitor*>(&p)),
              ploverPart);
    auto* const avocetPart = dynamic_cast<O::Avocet::Exercise::Monitor*>(&a);
    ASSERT_NE(avocetPart, nullptr);
    EXPECT_EQ(dynamic_cast<O::Avocet::Exercise::Monitor*>(static_cast<O::Feedback::Recorder*>(&a)),
              avocetPart);
    EXPECT_EQ(dynamic_cast<O::Avocet::Exercise::Monitor*>(static_cast<O::User::Recorder*>(&a)),
              avocetPart);
    EXPECT_TRUE(unit->log().empty());
}

// The failing read comes first, to show that a failure is not kept as the answer and the next call
// asks the unit again.
TEST_F(PloverMounted, TheIdentifierComesFromOneProductionReadAndIsKept) {
    O::Monitor::Abstract& monitor = avocet(0);
    unit->failCode(16);
    EXPECT_THROW(monitor.identifier(), O::Connection::Exception);
    unit->failCode(16, false);
    // 01 AA 00 | 00 00 00 00 00 00 00 in Ascii85: the model code 170 of the
    // family, then bytes 7 to 13 of the record.
    EXPECT_EQ(*monitor.identifier(), u"!NH,\"z!!!");
    // The ten bytes are encoded as 4, 4 and 2. 01 AA 00 00 is 27918336, with base 85 digits 0, 45,
    // 39, 11, 1, which give the first five characters; four zero bytes shorten to z, and the last
    // two become three characters.
    EXPECT_EQ(*monitor.identifier(), u"!NH,\"z!!!");
    // One read that failed and one that succeeded; the repeated call adds none.
    EXPECT_EQ(unit->count(16), 2u);
}

TEST_F(PloverMounted, TheBikesAndProgramsAnswerTheirPlacesWithoutTraffic) {
    O::Plover::Monitor& p = plover(0);
    O::Avocet::Monitor& a = avocet(0);
    for (O::Monitor::Abstract* m :
         {static_cast<O::Monitor::Abstract*>(&p), static_cast<O::Monitor::Abstract*>(&a)}) {
        // The reference casts throw when an interface is missing, which fails the test before
        // anything is called on it.
        O::Exercise::Scheduler& scheduler = dynamic_cast<O::Exercise::Scheduler&>(*m);
        O::Equipment::Monitor& equipment = dynamic_cast<O::Equipment::Monitor&>(*m);
        EXPECT_EQ(scheduler.capacity(), 35u);
        EXPECT_EQ(equipment.capacity(), 2u);
        EXPECT_EQ(equipment.limit(), 2u);
        EXPECT_FALSE(equipment.selectable());
        EXPECT_THROW(equipment.current(), O::Exception::Unsupported<void>);
        EXPECT_THROW(equipment.current(1), O::Exception::Unsupported<void>);
    }
    // The log also covers the refused calls: current() throws in both forms without an exchange.
    EXPECT_TRUE(unit->log().empty());
}
