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
#include "liborvo/robin/tests/wire.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/tests/scratch.h"
#include "liborvo/text/morvane.h"
#include "tools/orvod-sim/curlew.h"
#include "tools/orvod-sim/robin.h"
#include "tools/orvod-sim/robinfile.h"
#include "tools/orvod-sim/simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace O = Orvo;
namespace rb = orvodsim::robin;
using orvodsim::RobinDevice;

namespace {

// An upper limit for waiting on the connection, not a delay: a wait ends as soon as its condition
// holds.
constexpr std::chrono::seconds RobinPatience{20};
// Used both for opening the transfer and as the session of each mount, where it is read back as
// 258.
constexpr std::uint64_t RobinChannel = 0x0102;

// Gives the shared connection helper the same patience as the simulator waits in the fixture.
class RobinListener : public MountTest::Connected {
public:
    RobinListener() : Connected(RobinPatience) {}
};

// File `number` as the unit stores it: a run with two manual laps.
orvodsim::Bytes RobinStored(int number) {
    // The laps are stored latest first with running totals: 40:00 and 8 km, then 20:00 and 4 km.
    // The speed flag has to be set, or distance and paces would be left out of the file.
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
    // Tenths of a second per kilometre: 3000 is 5:00 and 12 km/h, and the highest pace of 2400 is
    // 4:00.
    file.averagePace = 3000;
    file.highestPace = 2400;
    rb::Lap second{{0, 40, 0, 0}, false, 160, 155, 170};
    second.distance = 800;
    rb::Lap first{{0, 20, 0, 0}, false, 150, 145, 160};
    first.distance = 400;
    file.laps = {second, first};
    return rb::pack(file);
}

// Runs a simulator and a client against one emulated unit. Tests set the unit's state directly,
// act through the monitor and then look at the unit's log, which shows what was really exchanged.
class RobinMounted : public ::testing::Test {
protected:
    void SetUp() override {
        // Link type 0 and monitor type 4 have to match the mount that attach() builds. Each mount
        // gets a new wrapper round the same unit, so two monitors in one test share its files,
        // settings and log.
        sim.setEmulator(0, 4, [this](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        sim.start();
        mounter = std::make_unique<RobinListener>();
        ASSERT_TRUE(mounter->startup());
        // A mount can be announced once the client is connected and its channel is open. A failed
        // assertion in SetUp also keeps the test body from running.
        ASSERT_TRUE(sim.waitForClient(RobinPatience));
        ASSERT_TRUE(sim.available({RobinChannel, "Transfer", "usb:0"}));
    }
    // The client goes while the simulator still exists, so it does not lose its connection in the
    // middle of its own shutdown.
    void TearDown() override { mounter.reset(); }

    // The n-th Robin mounted in this test (`key` from 1) with `files` files.
    O::Robin::Monitor& attach(std::uint8_t files = 0, std::uint8_t key = 1) {
        // The file count travels in the identification, and the monitor takes the length of its
        // exercise list from it. It has to match what the unit holds, which withFiles() sees to.
        // The key must differ between two mounts in one test, as the monitor is looked up by it.
        orvodsim::Mount mount;
        mount.session = RobinChannel;
        mount.key[7] = key;
        mount.linkType = 0;
        mount.monitorType = 4;
        mount.identification = orvodsim::CurlewDevice::identification({0x05, 0x04, 0x03, 0x02}, files);
        EXPECT_TRUE(sim.attach(mount));
        auto* const robin = dynamic_cast<O::Robin::Monitor*>(mounter->monitor(key));
        // The cast is null both when no monitor was found and when it is of another class.
        // Throwing ends the test before a null reference is made.
        if (!robin)
            throw std::runtime_error("no Robin mounted");
        return *robin;
    }

    // Stores files numbered from 0 and mounts with the same count, so a file's number equals its
    // position in the list.
    O::Robin::Monitor& withFiles(std::uint8_t count) {
        std::vector<orvodsim::Bytes> files;
        for (int i = 0; i < count; ++i)
            files.push_back(RobinStored(i));
        unit->setFiles(files);
        return attach(count);
    }

    // Reduces the log to its request codes, for tests that care about which exchanges took place
    // and in what order.
    std::vector<unsigned> codes() const {
        std::vector<unsigned> codes;
        for (orvodsim::Logged const& logged : unit->log())
            codes.push_back(logged.code);
        return codes;
    }

    // Declaration order matters here. The scratch registry exists before the simulator and the
    // client and outlives both, and the listener comes last so that it is destroyed first.
    Scratch registry{"ORVO_REGISTRY_ROOT"};
    std::shared_ptr<RobinDevice> unit = std::make_shared<RobinDevice>();
    orvodsim::Simulator sim;
    std::unique_ptr<RobinListener> mounter;
};

// The class name of the cause of the connection exception `call` throws.
template <typename Call>
std::string RobinCause(Call const& call) {
    // Only a connection exception is caught, so another kind fails the test by itself. The two
    // fallback texts match no class name and show up plainly in a failed comparison.
    try {
        call();
    } catch (O::Connection::Exception const& e) {
        return e.cause() ? e.cause()->name() : "no cause";
    }
    return "nothing thrown";
}

// The pointer cast crosses from the common base to a sibling interface, which works because it
// looks at the whole object; a missing interface gives null.
template <typename To>
bool RobinReaches(O::Monitor::Abstract& monitor) {
    return dynamic_cast<To*>(&monitor) != nullptr;
}

} // namespace

// Everything the new monitor reports here comes from the mount record. The second mount is made
// with an empty log, so a single request sent while it is built would be seen.
TEST_F(RobinMounted, TheCreatorBuildsARobinAndSendsNothing) {
    EXPECT_TRUE(O::Gannet::Factory::Registered({0, 4}));
    O::Robin::Monitor& robin = attach(4);
    EXPECT_EQ(robin.info().model(), u"Robin");
    EXPECT_EQ(robin.info().name(), u"Orvo Robin");
    EXPECT_EQ(robin.info().serial(), u"serial");
    // The identification bytes 05 04 03 02 are read from the last to the first as decimal pairs:
    // 2, 03, 04 and 05 make 2030405.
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
    // The size in bytes serves as the number of entries because a bool takes one byte here. The
    // index in the message is the position in the list above.
    for (std::size_t i = 0; i < sizeof offered; ++i)
        EXPECT_TRUE(offered[i]) << "interface " << i;
    EXPECT_FALSE(RobinReaches<O::Zone::Trainer>(monitor));
    unit->clearLog();
    attach(0, 2);
    EXPECT_TRUE(unit->log().empty());
}

// The second call is answered from what the first one stored, so the log holds a single request
// with code 16.
TEST_F(RobinMounted, TheIdentifierIsReadOnce) {
    O::Robin::Monitor& robin = attach();
    EXPECT_EQ(*robin.identifier(), u"!=&T)z!!!");
    EXPECT_EQ(*robin.identifier(), u"!=&T)z!!!");
    EXPECT_EQ(codes(), (std::vector<unsigned>{16}));
}

// A failed read must not leave an empty or partial identifier behind, or the next call would
// return it without asking the unit again.
TEST_F(RobinMounted, AFailedProductionReadKeepsNothing) {
    O::Robin::Monitor& robin = attach();
    unit->failCode(16);
    EXPECT_EQ(RobinCause([&] { robin.identifier(); }), "class Orvo::Petrel::Underflow");
    unit->failCode(16, false);
    unit->setProduction(rb::production({1, 2, 3, 4, 5, 6, 7}));
    // 01 07 00 01 | 02 03 04 05 | 06 07
    EXPECT_EQ(robin.identifier().value().size(), 13u);
    // One failed request and one that worked; a count of 1 would mean the failure had been
    // remembered.
    EXPECT_EQ(unit->count(16), 2u);
}

// Reading and writing use different record layouts, so both directions are checked against the
// unit's own read record and not just against each other.
TEST_F(RobinMounted, UserSettingsAreReadInTheReadLayoutAndWrittenInTheWriteLayout) {
    O::Robin::Monitor& robin = attach();
    rb::Person person;
    // Weight is stored in tenths of a pound, so 1655 is 165.5, and the year counts from 2000. The
    // height of 181 comes back split into 1 metre and 81 centimetres.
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
    // The record is saved and then replaced by a default person, so that equality at the end can
    // come only from the write. The settings were copied first because the monitor returns a
    // reference to its own.
    orvodsim::Bytes const before = unit->user();
    unit->setUser(rb::Person());
    robin.settings(copy);
    EXPECT_EQ(unit->user(), before);
    std::vector<orvodsim::Logged> const log = unit->log();
    ASSERT_FALSE(log.empty());
    // The write is the last exchange, and it needs its single follower as well as the request
    // itself.
    EXPECT_EQ(log.back().code, 13u);
    ASSERT_EQ(log.back().followers.size(), 1u);
    EXPECT_EQ(log.back().followers[0], (orvodsim::Bytes{14, 0}));
}

// The monitor may take over new settings only when the unit has accepted them. Otherwise it would
// report 200 pounds for a unit that still holds the old weight.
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

// The settings refuse the value when they are built from the record. The monitor passes that on as
// a connection exception with the refusal as its cause, so callers meet one kind of failure for a
// bad answer and a broken link.
TEST_F(RobinMounted, AUserReadOutsideTheLimitsIsAConnectionFailure) {
    O::Robin::Monitor& robin = attach();
    rb::Person person;
    person.tenths = 100; // 10 lb, below the limit
    unit->setUser(person);
    EXPECT_NE(RobinCause([&] { robin.settings(); }).find("Argument"), std::string::npos);
}

TEST_F(RobinMounted, TheLogoIsWrittenAndReadAsTheUnitKeepsIt) {
    O::Robin::Monitor& robin = attach();
    // Two opposite corners and an unsymmetrical inner point are set, so a swapped axis, a mirrored
    // row or a shifted byte changes the picture.
    O::Logo::Monochrome logo(64, 24);
    logo.pixel(0, 0, true);
    logo.pixel(63, 23, true);
    logo.pixel(10, 12, true);
    robin.logo(logo);
    // The stored bytes are unpacked by the simulator's own code. A reading and a writing mistake
    // that cancel each other out would pass the round trip but fail here.
    EXPECT_EQ(rb::unpackLogo(unit->logo()), logo.pixels());
    O::Bitmap const& read = robin.logo();
    EXPECT_TRUE(read == logo);
    EXPECT_EQ(read.width(), 64u);
    EXPECT_EQ(read.height(), 24u);
}

// The unit takes 64 by 24 pixels. The size is checked before the exchange, so a refusal leaves the
// old logo untouched.
TEST_F(RobinMounted, ALogoOfAnotherKindOrSizeIsRefusedBeforeAnythingIsSent) {
    O::Robin::Monitor& robin = attach();
    O::Logo::Monochrome const small(47, 16);
    try {
        robin.logo(small);
        ADD_FAILURE() << "taken";
    } catch (O::Exception::Argument<O::Bitmap&> const& refused) {
        // The exception refers to the caller's own bitmap and not to a copy, so the address
        // identifies the refused argument. Its cause tells why.
        EXPECT_EQ(&refused.value(), &small);
        ASSERT_NE(refused.cause(), nullptr);
    }
    EXPECT_TRUE(unit->log().empty());
    O::Logo::Monitor::Lock lock{};
    EXPECT_THROW(robin.lock(lock), O::Exception::Argument<O::Logo::Monitor::Lock&>);
}

// Tests are not cached: three calls send three requests with code 1. The returned reference stays
// on the monitor's own list, which is why the earlier result is seen to become empty after the
// failed read.
TEST_F(RobinMounted, FitnessTestsAreAskedEveryTime) {
    O::Robin::Monitor& robin = attach();
    unit->setTests(rb::packTests({{2021, 3, 4, 45}, {2022, 5, 6, 47}}, 2));
    std::vector<O::Aptrix::Test> const& tests = robin.tests();
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests[1].date(), O::Date(2022, 5, 6));
    EXPECT_EQ(tests[1].index(), 47);
    // Month 13 forms no date. The exchange itself works, but its answer cannot be used, so this
    // too ends as a connection exception.
    unit->setTests(rb::packTests({{2021, 13, 4, 45}}, 1));
    EXPECT_THROW(robin.tests(), O::Connection::Exception);
    EXPECT_TRUE(tests.empty()) << "a failed read keeps none";
    unit->setTests(rb::packTests({}, 0));
    EXPECT_TRUE(robin.tests().empty());
    EXPECT_EQ(unit->count(1), 3u);
}

// The argument does not travel: for 3, one request with an empty payload is sent and the unit
// beeps once.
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

// Exercises are kept after the first listing, and the second returns the same pointers. Callers
// may therefore hold a pointer across listings and compare exercises by address.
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
    // The payload is the file number in two bytes, low byte first, and the files are asked for in
    // rising order.
    EXPECT_EQ(asked, (std::vector<orvodsim::Bytes>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(unit->log()[0].secondary, 0xFFFFFFFFu);
    EXPECT_EQ(first[2]->index(), 2u);
}

// Listing stops at the first file that fails, but keeps what it has built. The repeat starts at
// file 1, so file 0 is not transferred again.
TEST_F(RobinMounted, AFailedListingKeepsTheExercisesBuiltBefore) {
    O::Robin::Monitor& robin = withFiles(3);
    unit->failFile(1);
    EXPECT_THROW(robin.exercises(), O::Connection::Exception);
    unit->failFile(1, false);
    std::vector<O::Exercise::Abstract*> const listed = robin.exercises();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(unit->count(6), 4u); // 0, 1 failed, then 1 and 2
}

// These calls take the exercise as their argument and answer from its file. Where a cast is used,
// it names the interface whose samples(), sensor() or recorded setting is meant.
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
    // The file has no field for fat or, further down, for the birthday. Those answers are invalid
    // values, while the user maximum of 190 is the one recorded with the run.
    EXPECT_FALSE(robin.fat(exercise).valid());
    EXPECT_EQ(static_cast<O::User::Recorder&>(robin).hrmax(exercise).value(), 190u);
    EXPECT_FALSE(static_cast<O::User::Recorder&>(robin).birthday(exercise).valid());
}

// Both monitors read the same files from the same unit, so their exercises are equal in content.
// The object's address decides whether an exercise belongs to a monitor.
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
    // The monitor first completes its own list, here two files, and then searches it. Without
    // that, one of its own exercises could be refused because it had not been read yet.
    EXPECT_EQ(unit->count(6), 2u);
    for (O::Exercise::Abstract* mine : robin.exercises())
        EXPECT_NE(mine, nullptr);
}

// The payloads the unit was sent under `code`, in order.
std::vector<orvodsim::Bytes> RobinSent(RobinDevice const& unit, std::uint16_t code) {
    // Copies the payloads, so the result can still be used after the log is cleared.
    std::vector<orvodsim::Bytes> sent;
    for (orvodsim::Logged const& logged : unit.log())
        if (logged.code == code)
            sent.push_back(logged.payload);
    return sent;
}

// A request starts with the byte count, the address with its low byte first and the bank, 1 for
// RAM and 0 for EEPROM. Reads use code 70 and writes 71, where the data follow these four bytes.
TEST_F(RobinMounted, RawMemoryMovesInChunksOfFiftyFiveEachAwaitedInTurn) {
    O::Robin::Monitor& robin = attach();
    O::Memory::Ram& ram = robin;
    struct Case {
        std::size_t length;
        // The lengths lie around the border: 55 still fits in one chunk, 56 needs a second one for
        // a single byte, and 110 must not be followed by an empty third.
        std::vector<unsigned> counts;
    } const cases[] = {{55, {55}}, {56, {55, 1}}, {110, {55, 55}}, {1, {1}}};
    for (Case const& c : cases) {
        unit->clearLog();
        std::vector<unsigned char> bytes(c.length, 0xEE);
        ram.read(0x100, bytes);
        std::vector<unsigned> counts;
        for (orvodsim::Bytes const& sent : RobinSent(*unit, 70))
            counts.push_back(sent[0]);
        EXPECT_EQ(counts, c.counts) << c.length;
        EXPECT_EQ(unit->log().size(), c.counts.size()) << "one transaction a chunk";
    }

    std::vector<unsigned char> written(100);
    // The multiplier is odd, so the bytes do not repeat within 256 positions. A chunk that is
    // lost, repeated or put in the wrong place cannot go unnoticed.
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<unsigned char>(i * 7);
    unit->clearLog();
    ram.write(0x1234, written);
    std::vector<orvodsim::Bytes> const writes = RobinSent(*unit, 71);
    // 100 bytes split into 55 and 45, which are 37 and 2D in hexadecimal. The second address is
    // 0x1234 + 0x37 = 0x126B, sent as 6B 12.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(RobinWire::Hex(orvodsim::Bytes(writes[0].begin(), writes[0].begin() + 4)),
              "37 34 12 01");
    EXPECT_EQ(RobinWire::Hex(orvodsim::Bytes(writes[1].begin(), writes[1].begin() + 4)),
              "2D 6B 12 01");
    EXPECT_EQ(unit->memory(1, 0x1234, 100), orvodsim::Bytes(written.begin(), written.end()));
    EXPECT_EQ(unit->memory(0, 0x1234, 100), orvodsim::Bytes(100, 0)) << "the EEPROM is apart";

    unit->clearLog();
    std::vector<unsigned char> back(100);
    ram.read(0x1234, back);
    EXPECT_EQ(back, written);
    std::vector<orvodsim::Bytes> const reads = RobinSent(*unit, 70);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(RobinWire::Hex(reads[0]), "37 34 12 01");
    EXPECT_EQ(RobinWire::Hex(reads[1]), "2D 6B 12 01");

    // The EEPROM sends the same commands with bank 0.
    O::Memory::Eeprom& eeprom = robin;
    unit->setMemory(0, 10, {1, 2, 3});
    unit->clearLog();
    std::vector<unsigned char> three(3);
    eeprom.read(10, three);
    EXPECT_EQ(three, (std::vector<unsigned char>{1, 2, 3}));
    eeprom.write(20, three);
    EXPECT_EQ(RobinWire::Hex(RobinSent(*unit, 70).at(0)), "03 0A 00 00");
    EXPECT_EQ(RobinWire::Hex(RobinSent(*unit, 71).at(0)), "03 14 00 00 01 02 03");
    // The RAM at the address just written through the EEPROM is still zero, so the bank byte is
    // what keeps the two apart.
    EXPECT_EQ(unit->memory(1, 20, 3), orvodsim::Bytes(3, 0));
}

// Address plus length may reach 65534 at most: 65533 + 1 is accepted and 65534 + 1 is not. The
// position in the refusal is 0 for the address and 2 for the length.
TEST_F(RobinMounted, MemoryBoundsAreTheUnitsAndRefuseBeforeSending) {
    O::Robin::Monitor& robin = attach();
    O::Memory::Ram& ram = robin;
    O::Memory::Eeprom& eeprom = robin;
    struct Case {
        unsigned address;
        std::size_t length;
        int position; // -1: accepted
    } const cases[] = {{65533, 1, -1}, {65534, 1, 2}, {65535, 1, 0},   {70000, 0, 0},
                       {0, 0, 2},      {0, 65535, 2}, {1000, 64535, 2}};
    // The address is judged first, so 70000 with length 0 is refused for its address. A length of
    // 0 is refused even at a good address, and 1000 + 64535 is one too many although both numbers
    // are in range.
    for (Case const& c : cases) {
        unit->clearLog();
        std::vector<unsigned char> bytes(c.length);
        // Each case goes once through a RAM write and once through an EEPROM read, since both
        // share the same bounds.
        for (int which = 0; which < 2; ++which) {
            try {
                if (which == 0)
                    ram.write(c.address, bytes);
                else
                    eeprom.read(c.address, bytes);
                EXPECT_EQ(c.position, -1) << c.address << "/" << c.length;
            } catch (O::Exception::Argument<void> const& refused) {
                EXPECT_EQ(static_cast<int>(refused.position()), c.position)
                    << c.address << "/" << c.length;
                ASSERT_NE(refused.cause(), nullptr);
                EXPECT_STREQ(refused.cause()->name(),
                             "class Orvo::Exception::OutOfRange<unsigned int>");
            }
        }
        // The log was cleared before both attempts, so this shows that neither of them sent a
        // first chunk before the range was judged.
        if (c.position >= 0) {
            EXPECT_TRUE(unit->log().empty()) << c.address << "/" << c.length;
        }
    }
    // A unit that fails to answer gives a connection exception, unlike the argument exceptions for
    // a bad range.
    unit->failCode(70);
    std::vector<unsigned char> bytes(4);
    EXPECT_THROW(ram.read(0, bytes), O::Connection::Exception);
}

// A unit showing the second zone two hours ahead, a daily alarm, the 12-hour
// clock off and an event 5 days ahead named by four device codes.
orvodsim::robin::ClockRecord RobinShownClock() {
    // The time is that of the second zone. The offset of 4 half hours puts it two hours ahead, so
    // the first zone is at 12:30:10 on the same day.
    orvodsim::robin::ClockRecord clock;
    clock.hour = 14;
    clock.minute = 30;
    clock.second = 10;
    clock.day = 10;
    clock.month = 6;
    clock.year = 24;
    clock.dual = true;
    clock.offset = 4;
    clock.alarmHour = 6;
    clock.alarmMinute = 45;
    clock.alarmMode = 3;
    clock.event = true;
    clock.days = 5;
    clock.name = {1, 2, 3, 0x84, 0, 0, 0, 0};
    return clock;
}

// The unit takes its clock as one record, so changing the hour system means a read with code 73,
// one changed group and a write with code 23. The alarm, event and zone offset have to come back
// exactly as they were read.
TEST_F(RobinMounted, AClockWriteReplacesOneGroupAndKeepsTheRest) {
    O::Robin::Monitor& robin = attach();
    O::Clock::Watch& watch = robin;
    unit->setClock(RobinShownClock());
    orvodsim::Bytes const before = orvodsim::robin::packClock(RobinShownClock());
    watch.system(O::Clock::H12);
    ASSERT_EQ(RobinSent(*unit, 73).size(), 1u);
    std::vector<orvodsim::Bytes> const writes = RobinSent(*unit, 23);
    ASSERT_EQ(writes.size(), 1u);
    orvodsim::Bytes const& w = writes[0];
    ASSERT_EQ(w.size(), 21u);
    // The first zone's clock: two hours behind what the unit shows.
    EXPECT_EQ(RobinWire::Hex(orvodsim::Bytes(w.begin(), w.begin() + 6)).substr(0, 8), "0A 06 18");
    // The unit shows hour 14; less the two hours it is 12, packed as two decimal digits, hence
    // 0x12. Writing 14 would move the first zone by two hours with each change of another setting.
    EXPECT_EQ(w[5], 0x12);
    // The bits add up as 0x20 for the event, 0x04 for the second zone and 0x01 for the 12-hour
    // clock.
    EXPECT_EQ(w[10], 0x25) << "12-hour, second zone shown, event on";
    // The written record holds these fields one byte earlier than the read record, so bytes 6 to 9
    // are compared with bytes 7 to 10, and the tail from 11 with the tail from 12.
    EXPECT_EQ(orvodsim::Bytes(w.begin() + 6, w.begin() + 10),
              orvodsim::Bytes(before.begin() + 7, before.begin() + 11));
    EXPECT_EQ(orvodsim::Bytes(w.begin() + 11, w.end()),
              orvodsim::Bytes(before.begin() + 12, before.end()));
    // The write changed what the unit reads.
    EXPECT_EQ(watch.system().value(), O::Clock::H12);
    EXPECT_EQ(watch.mode().value(), O::Clock::Watch::Time2);
    EXPECT_EQ(watch.dualtime().value(), 2 * 3600000LL);
    EXPECT_EQ(unit->clock().hour, 14) << "the unit still shows the second zone";

    watch.mode(O::Clock::Watch::Time1);
    // Compared with 0x25 the second zone's bit 0x04 is gone, while the event and the 12-hour clock
    // set before are kept.
    EXPECT_EQ(RobinSent(*unit, 23).back()[10], 0x21);
    EXPECT_EQ(watch.mode().value(), O::Clock::Watch::Time1);
}

// The offset is a signed byte of half hours: 90 minutes are 3, minus 30 minutes are -1 or 0xFF,
// and minus 24 hours are -48 or 0xD0.
TEST_F(RobinMounted, TheSecondZoneOffsetTravelsInHalfHours) {
    O::Robin::Monitor& robin = attach();
    O::Clock::Watch& watch = robin;
    struct Case {
        long long offset;
        int byte;
    } const cases[] = {
        {90 * 60000LL, 0x03}, {-30 * 60000LL, 0xFF}, {-24 * 3600000LL, 0xD0}, {0, 0}};
    for (Case const& c : cases) {
        watch.dualtime(c.offset);
        EXPECT_EQ(RobinSent(*unit, 23).back()[6], c.byte) << c.offset;
        EXPECT_EQ(watch.dualtime().value(), c.offset);
    }
    unit->clearLog();
    // 45 minutes is no whole number of half hours, and 25 hours lies outside the limit of a day.
    // Both are refused before the clock is even read.
    for (long long const refused : {45 * 60000LL, 25 * 3600000LL})
        EXPECT_THROW(watch.dualtime(refused), O::Exception::Argument<long long&>) << refused;
    EXPECT_TRUE(unit->log().empty());
    // A byte of 49 half hours or more is beyond the model's limit.
    orvodsim::robin::ClockRecord far;
    far.offset = 49;
    unit->setClock(far);
    // 49 half hours are 24.5 hours. They fit in the byte but not in the limit, so a value from the
    // unit is refused like one from the caller.
    EXPECT_THROW(watch.dualtime(), O::Exception::Argument<long long&>);
}

// An alarm takes three bytes of the clock record: minute, hour and mode. The model has a single
// alarm, number 0.
TEST_F(RobinMounted, TheAlarmModeMapsTheRepeatBothWays) {
    O::Robin::Monitor& robin = attach();
    O::Clock::Watch& watch = robin;
    O::Clock::Alarm alarm = watch.alarm(0);
    alarm.active(true);
    alarm.moment(O::Time(7, 5, 0));
    alarm.repeat(O::Clock::Alarm::Daily);
    watch.alarm(0, alarm);
    orvodsim::Bytes w = RobinSent(*unit, 23).back();
    EXPECT_EQ(RobinWire::Hex(orvodsim::Bytes(w.begin() + 7, w.begin() + 10)), "05 07 03");
    O::Clock::Alarm const& read = watch.alarm(0);
    EXPECT_TRUE(read.active());
    EXPECT_EQ(read.moment().value(), O::Time(7, 5, 0));
    EXPECT_EQ(read.repeat().value(), O::Clock::Alarm::Daily);

    // Mode 0 means off, and the write clears the minute and hour with it. An alarm that is
    // switched off does not keep its time in the unit.
    alarm.active(false);
    watch.alarm(0, alarm);
    w = RobinSent(*unit, 23).back();
    EXPECT_EQ(RobinWire::Hex(orvodsim::Bytes(w.begin() + 7, w.begin() + 10)), "00 00 00");

    struct Case {
        int mode;
        bool active;
        O::Clock::Alarm::Repeat repeat;
    } const modes[] = {{1, true, O::Clock::Alarm::Once},
                       {2, true, O::Clock::Alarm::Workdays},
                       {3, true, O::Clock::Alarm::Daily},
                       {9, true, O::Clock::Alarm::Daily},
                       {0, false, O::Clock::Alarm::Daily}};
    for (Case const& c : modes) {
        orvodsim::robin::ClockRecord clock;
        clock.alarmHour = 21;
        clock.alarmMinute = 59;
        clock.alarmMode = c.mode;
        unit->setClock(clock);
        O::Clock::Alarm const& got = watch.alarm(0);
        EXPECT_EQ(got.active(), c.active) << c.mode;
        EXPECT_EQ(got.repeat().value(), c.repeat) << c.mode;
        EXPECT_EQ(got.moment().value(), O::Time(21, 59, 0)) << c.mode;
    }
    unit->clearLog();
    // The index is checked before the exchange, for writing and reading alike.
    EXPECT_THROW(watch.alarm(1, alarm), O::Exception::OutOfRange<unsigned int>);
    EXPECT_THROW(watch.alarm(1), O::Exception::OutOfRange<unsigned int>);
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(RobinMounted, TheDateTimeIsWrittenWithinTheClockLimitAndReadBack) {
    O::Robin::Monitor& robin = attach();
    O::Clock::Watch& watch = robin;
    O::DateTime const when(2024, 3, 4, 5, 6, 7);
    watch.datetime(when);
    orvodsim::Bytes const w = RobinSent(*unit, 23).back();
    // Day, month and the year counted from 2000, so 0x18 is 2024.
    EXPECT_EQ(RobinWire::Hex(orvodsim::Bytes(w.begin(), w.begin() + 3)), "04 03 18");
    // Moved on only by the exchanges' age, a few milliseconds here.
    long long const stored = static_cast<long long>(watch.datetime().value());
    // The times differ in milliseconds. The tolerance of five seconds leaves room for a slow run,
    // as the clock is corrected for the duration of its exchanges.
    EXPECT_LE(std::llabs(stored - static_cast<long long>(when)), 5000);
    long long const read = static_cast<long long>(watch.datetime().value());
    EXPECT_LE(std::llabs(read - static_cast<long long>(when)), 5000);

    unit->clearLog();
    // One date lies just after the years 2000 to 2099 and the other one second before them, so
    // both ends of the limit are tested.
    EXPECT_THROW(watch.datetime(O::DateTime(2100, 1, 1, 0, 0, 0)),
                 O::Exception::Argument<O::DateTime&>);
    EXPECT_THROW(watch.datetime(O::DateTime(1999, 12, 31, 23, 59, 59)),
                 O::Exception::Argument<O::DateTime&>);
    EXPECT_TRUE(unit->log().empty());

    // Showing the second zone an hour ahead at 2000-01-01 00:00:05: the first
    // zone lies before the clock's limit.
    orvodsim::robin::ClockRecord early;
    early.year = 0;
    early.month = 1;
    early.day = 1;
    early.hour = 0;
    early.minute = 0;
    early.second = 5;
    early.dual = true;
    early.offset = 2;
    // Taking away one hour gives 1999-12-31 23:00:05. The shown time would pass by itself, so the
    // limit has to be applied after the offset.
    unit->setClock(early);
    EXPECT_THROW(watch.datetime(), O::Exception::Argument<O::DateTime&>);
}

// A clock value grows old while it travels. A read adds half of its exchange's age, on the view
// that the unit noted the time midway, and a write adds the time spent on the read that comes
// before it.
TEST_F(RobinMounted, TheClockIsMovedOnByTheAgeOfItsExchanges) {
    O::Robin::Monitor& robin = attach();
    O::Clock::Watch& watch = robin;
    orvodsim::robin::ClockRecord clock;
    clock.hour = 12;
    clock.minute = 0;
    clock.second = 0;
    unit->setClock(clock);
    O::DateTime const shown(2024, 6, 1, 12, 0, 0);
    // With 2000 ms of delay the read adds at least 1000 ms, and the write starts at least 2
    // seconds after the requested time. The upper limits of 30 seconds only allow for slow
    // machines.
    unit->setLatency(std::chrono::milliseconds(2000));
    // Half the read's age: at least a second.
    long long const read =
        static_cast<long long>(watch.datetime().value()) - static_cast<long long>(shown);
    EXPECT_GE(read, 1000);
    EXPECT_LT(read, 30000);
    // The write carries the read's whole age.
    O::DateTime const when(2024, 3, 4, 5, 6, 0);
    watch.datetime(when);
    orvodsim::robin::ClockRecord const written = unit->clock();
    EXPECT_EQ(written.minute, 6);
    EXPECT_GE(written.second, 2);
    EXPECT_LT(written.second, 30);
}

// The unit stores an event as the number of days from its own date, with up to eight name codes. A
// date is therefore turned into a day count when written and back when read, both times against
// the clock in the same record.
TEST_F(RobinMounted, TheEventIsADayCountAndANameOfTheUnitsSet) {
    O::Robin::Monitor& robin = attach();
    O::Calendar::Monitor& calendar = robin;
    orvodsim::robin::ClockRecord clock;
    clock.day = 10;
    clock.month = 6;
    clock.year = 24;
    unit->setClock(clock);
    O::Calendar::Event const& blank = calendar.event(0);
    EXPECT_FALSE(blank.active());
    // Without an event the date is the unit's present day.
    EXPECT_EQ(blank.date().value(), O::Date(2024, 6, 10));

    O::Calendar::Event race(blank);
    race.active(true);
    race.date(O::Date(2024, 6, 20));
    race.name(u"RACE");
    calendar.event(0, race);
    orvodsim::Bytes const w = RobinSent(*unit, 23).back();
    EXPECT_EQ(w[10] & 0x20, 0x20);
    // 20 June is 10 days after the unit's 10 June, sent as two bytes with the low one first.
    EXPECT_EQ(RobinWire::Hex(orvodsim::Bytes(w.begin() + 11, w.begin() + 13)), "0A 00");
    unsigned char codes[8] = {};
    // The expected codes come from the same text table, so the comparison is about where the name
    // is placed and how it is padded: four letters leave byte 4 at zero.
    O::Text::Morvane().encode(u"RACE", codes, 8);
    EXPECT_EQ(orvodsim::Bytes(w.begin() + 13, w.end()), orvodsim::Bytes(codes, codes + 8));
    EXPECT_EQ(codes[4], 0);
    O::Calendar::Event const& back = calendar.event(0);
    EXPECT_TRUE(back.active());
    EXPECT_EQ(back.date().value(), O::Date(2024, 6, 20));
    EXPECT_EQ(back.name().value(), u"RACE");

    // Refused after the read, before the write.
    O::Calendar::Event wide(back);
    // Eight letters fill the name completely and are still accepted.
    wide.name(u"ABCDEFGH");
    unit->clearLog();
    calendar.event(0, wide);
    EXPECT_EQ(unit->count(23), 1u);
    unit->clearLog();
    // Builds an event with wider limits of its own, up to 20 characters and with '#' allowed. The
    // event itself then takes the name, and the refusal has to come from the monitor. The date is
    // a good one, so it cannot be the reason.
    auto const refusedName = [&](std::u16string const& name) -> std::string {
        O::Calendar::Event named(O::Calendar::Event(
            true,
            O::Limited<O::Date>(O::Date(2024, 6, 20),
                                O::Limit<O::Date>(O::Date(2024, 6, 10), O::Date(2025, 6, 10))),
            O::Limited<std::u16string>(name, 0, 20, u"ABCDEFGHIJ#")));
        try {
            calendar.event(0, named);
        } catch (O::Exception::Abstract const& e) {
            return e.name();
        }
        return "accepted";
    };
    // Ten letters do not fit in eight codes, and '#' has no code in the unit's set. The two
    // reasons give different exceptions.
    EXPECT_EQ(refusedName(u"ABCDEFGHIJ"), "class Orvo::Exception::OutOfRange<unsigned int>");
    EXPECT_EQ(refusedName(u"AB#"), "class Orvo::Exception::Unsupported<unsigned short>");
    // Both calls read the clock record before the name was refused, and neither wrote it.
    EXPECT_EQ(unit->count(73), 2u);
    EXPECT_EQ(unit->count(23), 0u);

    // A date the day count cannot carry.
    O::Calendar::Event past(O::Calendar::Event(
        true,
        O::Limited<O::Date>(O::Date(2024, 6, 9),
                            O::Limit<O::Date>(O::Date(2020, 1, 1), O::Date(2030, 1, 1))),
        O::Limited<std::u16string>(u"A", 0, 8, u"A")));
    EXPECT_THROW(calendar.event(0, past), O::Exception::Argument<O::Calendar::Event&>);
    // 10 June 2025 is 365 days after the unit's date and already too far, while the day before
    // that date would give a negative count. The event's own limits allow both.
    past.date(O::Date(2025, 6, 10));
    EXPECT_THROW(calendar.event(0, past), O::Exception::Argument<O::Calendar::Event&>);
    EXPECT_EQ(unit->count(23), 0u);
    EXPECT_THROW(calendar.event(1, past), O::Exception::OutOfRange<unsigned int>);

    // A day count outside the window reads as no event.
    clock.event = true;
    // The stored count of 400 is past the window, so the event reads as inactive with the present
    // day and an empty name, although the unit holds three name codes.
    clock.days = 400;
    clock.name = {1, 2, 0x83, 0, 0, 0, 0, 0};
    unit->setClock(clock);
    O::Calendar::Event const& off = calendar.event(0);
    EXPECT_FALSE(off.active());
    EXPECT_EQ(off.date().value(), O::Date(2024, 6, 10));
    EXPECT_TRUE(off.name().value().empty());
}

// Builds a target with a chosen number of zones, each 1:30:00 long. Zone i spans 100 + 10 * i to
// 109 + 10 * i beats, so the fifth one ends at 149 and a sixth would start at 150.
O::Varnel::Target RobinTarget(std::size_t zones) {
    std::vector<O::Varnel::Zone> list;
    for (std::size_t i = 0; i < zones; ++i)
        list.emplace_back(O::Duration(1u, static_cast<unsigned char>(30),
                                      static_cast<unsigned char>(0),
                                      static_cast<unsigned short>(0)),
                          O::Limit<O::Heartrate::Sample>(
                              O::Heartrate::Sample(static_cast<unsigned char>(100 + 10 * i)),
                              O::Heartrate::Sample(static_cast<unsigned char>(109 + 10 * i))));
    O::Consumption::Sample energy;
    // These are 2500 kilocalories, or 0x09C4, which the unit stores as C4 09.
    energy.calories(2500000);
    return O::Varnel::Target(0x01020304, energy,
                             O::Duration(1u, static_cast<unsigned char>(2),
                                         static_cast<unsigned char>(3),
                                         static_cast<unsigned short>(0)),
                             list);
}

// The target and the results are separate records. A program is read as the target first, and its
// results are asked for only when there is one.
TEST_F(RobinMounted, TheOwnZoneTargetIsWrittenTwiceAndReadWithItsResults) {
    O::Robin::Monitor& robin = attach();
    O::Varnel::Trainer& trainer = robin;
    O::Varnel::Program const& empty = trainer.program();
    EXPECT_FALSE(empty.target().valid());
    EXPECT_FALSE(empty.ongoing().valid());
    EXPECT_TRUE(empty.log().empty());
    EXPECT_EQ(unit->log().size(), 1u) << "no result read without a target";

    unit->clearLog();
    // The unit has room for five zones. The sixth is dropped without an error, as the limits end
    // with 149 at byte 19 and the times start right after them.
    trainer.program(O::Varnel::Program(RobinTarget(6)));
    std::vector<orvodsim::Bytes> const writes = RobinSent(*unit, 38);
    ASSERT_EQ(writes.size(), 2u);
    // The two writes differ in their first byte alone, 2 and then 1; the target that follows it is
    // the same in both.
    EXPECT_EQ(writes[0][0], 2);
    EXPECT_EQ(writes[1][0], 1);
    // Four bytes of tag, low byte first, then seconds, minutes and hours of 1:02:03, and two bytes
    // of kilocalories.
    EXPECT_EQ(RobinWire::Hex(orvodsim::Bytes(writes[0].begin() + 1, writes[0].begin() + 10)),
              "04 03 02 01 03 02 01 C4 09");
    EXPECT_EQ(writes[0][10], 100);
    EXPECT_EQ(writes[0][19], 149);
    // Zone times are packed as decimal digits, minutes before hours: 30 01 is 1:30.
    EXPECT_EQ(RobinWire::Hex(orvodsim::Bytes(writes[0].begin() + 20, writes[0].begin() + 22)),
              "30 01");
    EXPECT_EQ(orvodsim::Bytes(writes[0].begin() + 1, writes[0].end()),
              orvodsim::Bytes(writes[1].begin() + 1, writes[1].end()));
    for (orvodsim::Logged const& logged : unit->log())
        if (logged.code == 38) {
            EXPECT_EQ(logged.followers.size(), 2u);
        }

    // The ongoing result carries the tag of the target written above. Its fifth zone holds 12:30,
    // which is read back as 750000 ms.
    orvodsim::robin::ZoneResult ongoing;
    ongoing.tag = 0x01020304;
    ongoing.minutes = 20;
    ongoing.kilocalories = 300;
    ongoing.zones[4] = {0, 12, 30, 140, 149};
    orvodsim::robin::ZoneResult earlier;
    earlier.tag = 77;
    earlier.startYear = 2023;
    earlier.startMonth = 12;
    earlier.startDay = 31;
    earlier.endDay = 2;
    // The last number is the count stored in the record. It says 9 although four earlier results
    // are there, so the reader has to limit it or it would run past them.
    unit->setResults(
        orvodsim::robin::packResults(ongoing, {earlier, earlier, earlier, earlier}, 9));
    O::Varnel::Program const& read = trainer.program();
    ASSERT_TRUE(read.target().valid());
    O::Varnel::Target const& target = read.target().value();
    EXPECT_EQ(target.tag(), 0x01020304u);
    EXPECT_EQ(target.consumption().calories(), 2500000u);
    // 1:02:03 is 3723 seconds.
    EXPECT_EQ(static_cast<long long>(target.duration()), 3723000LL);
    ASSERT_EQ(target.zones().size(), 5u);
    EXPECT_EQ(static_cast<long long>(target.zones()[4].inside()), 5400000LL);
    EXPECT_EQ(target.zones()[4].limit().maximum().bpm(), 149);
    ASSERT_TRUE(read.ongoing().valid());
    EXPECT_EQ(read.ongoing().value().consumption().calories(), 300000u);
    EXPECT_EQ(static_cast<long long>(read.ongoing().value().zones()[4].inside()), 750000LL);
    ASSERT_EQ(read.log().size(), 4u) << "a count above 4 reads 4";
    EXPECT_EQ(read.log()[3].tag(), 77u);
    EXPECT_EQ(read.log()[3].start(), O::Date(2023, 12, 31));
    EXPECT_EQ(read.log()[3].end(), O::Date(2024, 1, 2));

    // A failed result read keeps the stored program.
    unit->failCode(75);
    EXPECT_THROW(trainer.program(), O::Connection::Exception);
    unit->failCode(75, false);

    unit->clearLog();
    try {
        // Fewer than five zones would leave part of the record undefined. The refusal names the
        // number given and comes before the first of the two writes.
        trainer.program(O::Varnel::Program(RobinTarget(4)));
        ADD_FAILURE() << "four zones accepted";
    } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
        EXPECT_EQ(refused.value(), 4u);
    }
    EXPECT_TRUE(unit->log().empty());
    // A program without a target is a valid argument: it clears the unit's target to zeros, which
    // the next read takes as no target.
    trainer.program(O::Varnel::Program());
    EXPECT_EQ(unit->target(), orvodsim::Bytes(30, 0));
}
