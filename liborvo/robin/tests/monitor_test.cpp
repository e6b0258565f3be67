// The Robin monitor mounted through the simulator's Robin emulator: what the
// creator builds, the casts, the identifier, the user settings, the logo,
// the fitness tests, the beep, the exercise list and the per-exercise
// operations.
#include "liborvo/connection/exception.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/monitor/mounter.h"
#include "liborvo/monitor/tests/connected.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/robin/monitor.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/tests/scratch.h"
#include "tools/orvod-sim/curlew.h"
#include "tools/orvod-sim/robin.h"
#include "tools/orvod-sim/robinfile.h"
#include "tools/orvod-sim/simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace O = Orvo;
namespace rb = orvodsim::robin;
using orvodsim::RobinDevice;

namespace {

constexpr std::chrono::seconds RobinPatience{20};
constexpr std::uint64_t RobinChannel = 0x0102;

class RobinListener : public MountTest::Connected {
public:
    RobinListener() : Connected(RobinPatience) {}
};

// File `number` as the unit stores it: a run with two manual laps.
orvodsim::Bytes RobinStored(int number) {
    rb::File file;
    file.number = number;
    file.start = {6, 0, 0};
    file.duration = {0, 40, 0, 0};
    file.average = 150;
    file.highest = 170;
    file.hrmax = 190;
    file.kilocalories = 420;
    file.speed = true;
    file.distance = 800;
    file.averagePace = 3000;
    file.highestPace = 2400;
    rb::Lap second{{0, 40, 0, 0}, false, 160, 155, 170};
    second.distance = 800;
    rb::Lap first{{0, 20, 0, 0}, false, 150, 145, 160};
    first.distance = 400;
    file.laps = {second, first};
    return rb::pack(file);
}

class RobinMounted : public ::testing::Test {
protected:
    void SetUp() override {
        sim.setEmulator(0, 4, [this](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        sim.start();
        mounter = std::make_unique<RobinListener>();
        ASSERT_TRUE(mounter->startup());
        ASSERT_TRUE(sim.waitForClient(RobinPatience));
        ASSERT_TRUE(sim.available({RobinChannel, "Transfer", "usb:0"}));
    }
    void TearDown() override { mounter.reset(); }

    // The n-th Robin mounted in this test (`key` from 1) with `files` files.
    O::Robin::Monitor& attach(std::uint8_t files = 0, std::uint8_t key = 1) {
        orvodsim::Mount mount;
        mount.session = RobinChannel;
        mount.key[7] = key;
        mount.linkType = 0;
        mount.monitorType = 4;
        mount.identification = orvodsim::CurlewDevice::identification({0x05, 0x04, 0x03, 0x02}, files);
        EXPECT_TRUE(sim.attach(mount));
        auto* const robin = dynamic_cast<O::Robin::Monitor*>(mounter->monitor(key));
        if (!robin)
            throw std::runtime_error("no Robin mounted");
        return *robin;
    }

    O::Robin::Monitor& withFiles(std::uint8_t count) {
        std::vector<orvodsim::Bytes> files;
        for (int i = 0; i < count; ++i)
            files.push_back(RobinStored(i));
        unit->setFiles(files);
        return attach(count);
    }

    std::vector<unsigned> codes() const {
        std::vector<unsigned> codes;
        for (orvodsim::Logged const& logged : unit->log())
            codes.push_back(logged.code);
        return codes;
    }

    Scratch registry{"ORVO_REGISTRY_ROOT"};
    std::shared_ptr<RobinDevice> unit = std::make_shared<RobinDevice>();
    orvodsim::Simulator sim;
    std::unique_ptr<RobinListener> mounter;
};

// The class name of the cause of the connection exception `call` throws.
template <typename Call>
std::string RobinCause(Call const& call) {
    try {
        call();
    } catch (O::Connection::Exception const& e) {
        return e.cause() ? e.cause()->name() : "no cause";
    }
    return "nothing thrown";
}

template <typename To>
bool RobinReaches(O::Monitor::Abstract& monitor) {
    return dynamic_cast<To*>(&monitor) != nullptr;
}

} // namespace

TEST_F(RobinMounted, TheCreatorBuildsARobinAndSendsNothing) {
    EXPECT_TRUE(O::Gannet::Factory::Registered({0, 4}));
    O::Robin::Monitor& robin = attach(4);
    EXPECT_EQ(robin.info().model(), u"Robin");
    EXPECT_EQ(robin.info().name(), u"Orvo Robin");
    EXPECT_EQ(robin.info().serial(), u"serial");
    EXPECT_EQ(robin.info().release(), 2030405u);
    EXPECT_EQ(robin.session(), 258u);
    EXPECT_FALSE(robin.address().valid());
    O::Monitor::Abstract& monitor = robin;
    bool const offered[] = {
        RobinReaches<O::Clock::Watch>(monitor),       RobinReaches<O::Exercise::Monitor>(monitor),
        RobinReaches<O::Heartrate::Monitor>(monitor), RobinReaches<O::User::Monitor>(monitor),
        RobinReaches<O::User::Recorder>(monitor),     RobinReaches<O::Logo::Monitor>(monitor),
        RobinReaches<O::Aptrix::Tester>(monitor),     RobinReaches<O::Speed::Velocimeter>(monitor),
        RobinReaches<O::Pace::Counter>(monitor),      RobinReaches<O::Distance::Odometer>(monitor),
        RobinReaches<O::Zone::Monitor>(monitor),      RobinReaches<O::Focus::Monitor>(monitor),
        RobinReaches<O::Circuit::Timer>(monitor),     RobinReaches<O::Varnel::Trainer>(monitor),
        RobinReaches<O::Sound::Beeper>(monitor),      RobinReaches<O::Calendar::Monitor>(monitor),
        RobinReaches<O::Consumption::Monitor>(monitor), RobinReaches<O::Memory::Ram>(monitor),
        RobinReaches<O::Memory::Eeprom>(monitor),
    };
    for (std::size_t i = 0; i < sizeof offered; ++i)
        EXPECT_TRUE(offered[i]) << "interface " << i;
    EXPECT_FALSE(RobinReaches<O::Zone::Trainer>(monitor));
    unit->clearLog();
    attach(0, 2);
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(RobinMounted, TheIdentifierIsReadOnce) {
    O::Robin::Monitor& robin = attach();
    EXPECT_EQ(*robin.identifier(), u"!=&T)z!!!");
    EXPECT_EQ(*robin.identifier(), u"!=&T)z!!!");
    EXPECT_EQ(codes(), (std::vector<unsigned>{16}));
}

TEST_F(RobinMounted, AFailedProductionReadKeepsNothing) {
    O::Robin::Monitor& robin = attach();
    unit->failCode(16);
    EXPECT_EQ(RobinCause([&] { robin.identifier(); }), "class Orvo::Petrel::Underflow");
    unit->failCode(16, false);
    unit->setProduction(rb::production({1, 2, 3, 4, 5, 6, 7}));
    // 01 07 00 01 | 02 03 04 05 | 06 07
    EXPECT_EQ(robin.identifier().value().size(), 13u);
    EXPECT_EQ(unit->count(16), 2u);
}

TEST_F(RobinMounted, UserSettingsAreReadInTheReadLayoutAndWrittenInTheWriteLayout) {
    O::Robin::Monitor& robin = attach();
    rb::Person person;
    person.tenths = 1655;
    person.centimetres = 181;
    person.day = 3;
    person.month = 4;
    person.year = 5; // 2005
    person.hrmax = 185;
    person.vo2max = 48;
    person.hrsit = 55;
    person.gender = 1;
    person.activity = 1; // level 2
    unit->setUser(person);
    O::User::Settings const& read = robin.settings();
    EXPECT_EQ(read.birthday().value().value(), O::Date(2005, 4, 3));
    EXPECT_EQ(read.gender().value().value(), O::Female);
    EXPECT_DOUBLE_EQ(read.weight().value().value().pounds(), 165.5);
    EXPECT_EQ(read.height().value().value().metric().meters(), 1u);
    EXPECT_EQ(read.height().value().value().metric().centimeters(), 81u);
    EXPECT_EQ(read.hrmax().value().value(), 185);
    EXPECT_EQ(read.vo2max().value().value(), 48);
    EXPECT_EQ(read.hrsit().value().value(), 55);
    EXPECT_EQ(read.activity().value().value(), O::Activity::High);

    // Written back, the unit's read record is what it was.
    O::User::Settings const copy = read;
    orvodsim::Bytes const before = unit->user();
    unit->setUser(rb::Person());
    robin.settings(copy);
    EXPECT_EQ(unit->user(), before);
    std::vector<orvodsim::Logged> const log = unit->log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().code, 13u);
    ASSERT_EQ(log.back().followers.size(), 1u);
    EXPECT_EQ(log.back().followers[0], (orvodsim::Bytes{14, 0}));
}

TEST_F(RobinMounted, AFailedUserWriteLeavesTheStoredSettingsAsBefore) {
    O::Robin::Monitor& robin = attach();
    O::User::Settings const before = robin.settings();
    O::User::Settings changed = before;
    O::Weight::Sample const heavier(200.0);
    changed.weight(heavier);
    unit->failCode(13);
    EXPECT_THROW(robin.settings(changed), O::Connection::Exception);
    EXPECT_DOUBLE_EQ(static_cast<O::User::Monitor&>(robin).settings().weight().value().value().pounds(),
                     before.weight().value().value().pounds());
}

TEST_F(RobinMounted, AUserReadOutsideTheLimitsIsAConnectionFailure) {
    O::Robin::Monitor& robin = attach();
    rb::Person person;
    person.tenths = 100; // 10 lb, below the limit
    unit->setUser(person);
    EXPECT_NE(RobinCause([&] { robin.settings(); }).find("Argument"), std::string::npos);
}

TEST_F(RobinMounted, TheLogoIsWrittenAndReadAsTheUnitKeepsIt) {
    O::Robin::Monitor& robin = attach();
    O::Logo::Monochrome logo(64, 24);
    logo.pixel(0, 0, true);
    logo.pixel(63, 23, true);
    logo.pixel(10, 12, true);
    robin.logo(logo);
    EXPECT_EQ(rb::unpackLogo(unit->logo()), logo.pixels());
    O::Bitmap const& read = robin.logo();
    EXPECT_TRUE(read == logo);
    EXPECT_EQ(read.width(), 64u);
    EXPECT_EQ(read.height(), 24u);
}

TEST_F(RobinMounted, ALogoOfAnotherKindOrSizeIsRefusedBeforeAnythingIsSent) {
    O::Robin::Monitor& robin = attach();
    O::Logo::Monochrome const small(47, 16);
    try {
        robin.logo(small);
        ADD_FAILURE() << "taken";
    } catch (O::Exception::Argument<O::Bitmap&> const& refused) {
        EXPECT_EQ(&refused.value(), &small);
        ASSERT_NE(refused.cause(), nullptr);
    }
    EXPECT_TRUE(unit->log().empty());
    O::Logo::Monitor::Lock lock{};
    EXPECT_THROW(robin.lock(lock), O::Exception::Argument<O::Logo::Monitor::Lock&>);
}

TEST_F(RobinMounted, FitnessTestsAreAskedEveryTime) {
    O::Robin::Monitor& robin = attach();
    unit->setTests(rb::packTests({{2021, 3, 4, 45}, {2022, 5, 6, 47}}, 2));
    std::vector<O::Aptrix::Test> const& tests = robin.tests();
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests[1].date(), O::Date(2022, 5, 6));
    EXPECT_EQ(tests[1].index(), 47);
    unit->setTests(rb::packTests({{2021, 13, 4, 45}}, 1));
    EXPECT_THROW(robin.tests(), O::Connection::Exception);
    EXPECT_TRUE(tests.empty()) << "a failed read keeps none";
    unit->setTests(rb::packTests({}, 0));
    EXPECT_TRUE(robin.tests().empty());
    EXPECT_EQ(unit->count(1), 3u);
}

TEST_F(RobinMounted, TheBeepIsOneExchange) {
    O::Robin::Monitor& robin = attach();
    robin.beep(3);
    EXPECT_EQ(unit->beeps(), 1u);
    std::vector<orvodsim::Logged> const log = unit->log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, 22u);
    EXPECT_TRUE(log[0].payload.empty());
    EXPECT_EQ(log[0].secondary, 0u);
}

TEST_F(RobinMounted, TwoListingsReadEachFileOnce) {
    O::Robin::Monitor& robin = withFiles(3);
    std::vector<O::Exercise::Abstract*> const first = robin.exercises();
    std::vector<O::Exercise::Abstract*> const second = robin.exercises();
    EXPECT_EQ(first, second);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(unit->count(6), 3u);
    std::vector<orvodsim::Bytes> asked;
    for (orvodsim::Logged const& logged : unit->log())
        asked.push_back(logged.payload);
    EXPECT_EQ(asked, (std::vector<orvodsim::Bytes>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(unit->log()[0].secondary, 0xFFFFFFFFu);
    EXPECT_EQ(first[2]->index(), 2u);
}

TEST_F(RobinMounted, AFailedListingKeepsTheExercisesBuiltBefore) {
    O::Robin::Monitor& robin = withFiles(3);
    unit->failFile(1);
    EXPECT_THROW(robin.exercises(), O::Connection::Exception);
    unit->failFile(1, false);
    std::vector<O::Exercise::Abstract*> const listed = robin.exercises();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(unit->count(6), 4u); // 0, 1 failed, then 1 and 2
}

TEST_F(RobinMounted, PerExerciseOperationsAnswerFromTheirExercise) {
    O::Robin::Monitor& robin = withFiles(1);
    O::Exercise::Abstract const& exercise = *robin.exercises()[0];
    EXPECT_EQ(robin.heartrate(exercise).average().value().bpm(), 150);
    EXPECT_TRUE(static_cast<O::Heartrate::Monitor&>(robin).samples(exercise).empty());
    EXPECT_EQ(static_cast<O::Speed::Velocimeter&>(robin).sensor(exercise).value(), O::Speed::First);
    EXPECT_FLOAT_EQ(robin.speed(exercise).average().value().kmh(), 12.0f);
    EXPECT_EQ(robin.pace(exercise).maximum().value().perkm(), O::Duration(0u, 4, 0, 0));
    EXPECT_DOUBLE_EQ(robin.distance(exercise).value().kilometers(), 8.0);
    EXPECT_EQ(robin.zones(exercise).size(), 5u);
    EXPECT_TRUE(robin.focuses(exercise).empty());
    EXPECT_EQ(robin.laps(exercise).size(), 2u);
    EXPECT_TRUE(robin.autolaps(exercise).empty());
    EXPECT_EQ(robin.consumption(exercise).calories(), 420000u);
    EXPECT_FALSE(robin.fat(exercise).valid());
    EXPECT_EQ(static_cast<O::User::Recorder&>(robin).hrmax(exercise).value(), 190u);
    EXPECT_FALSE(static_cast<O::User::Recorder&>(robin).birthday(exercise).valid());
}

TEST_F(RobinMounted, AForeignExerciseIsRefusedAfterTheListIsComplete) {
    O::Robin::Monitor& other = withFiles(2);
    O::Exercise::Abstract const& foreign = *other.exercises()[0];
    O::Robin::Monitor& robin = attach(2, 2);
    unit->clearLog();
    try {
        robin.laps(foreign);
        ADD_FAILURE() << "taken";
    } catch (O::Exception::Argument<O::Exercise::Abstract&> const& refused) {
        EXPECT_EQ(&refused.value(), &foreign);
        EXPECT_EQ(refused.position(), 0u);
    }
    EXPECT_EQ(unit->count(6), 2u);
    for (O::Exercise::Abstract* mine : robin.exercises())
        EXPECT_NE(mine, nullptr);
}

TEST_F(RobinMounted, WhatIsNotSpokenYetSendsNothing) {
    O::Robin::Monitor& robin = attach();
    EXPECT_EQ(robin.alarms(), 1u);
    EXPECT_EQ(robin.events(), 1u);
    EXPECT_EQ(static_cast<O::Clock::Watch&>(robin).system().value(), O::Clock::H24);
    EXPECT_EQ(static_cast<O::Clock::Watch&>(robin).datetime().value(), O::DateTime(2000, 1, 1, 0, 0, 0));
    EXPECT_THROW(static_cast<O::Clock::Watch&>(robin).system(O::Clock::H12), O::Connection::Exception);
    std::vector<unsigned char> bytes(4);
    EXPECT_THROW(static_cast<O::Memory::Ram&>(robin).read(0, bytes), O::Connection::Exception);
    EXPECT_THROW(static_cast<O::Varnel::Trainer&>(robin).program(), O::Connection::Exception);
    EXPECT_TRUE(unit->log().empty());
}
