// The Egret's training programs through the emulated unit's program store:
// the exchanges of each write and the lock hint before them, slots out of
// range, deletes and clearing with the cache, the slots an amount reads
// ahead, phases read back into targets, the kind a replaced program leaves,
// refused changes on failed replies, and the programs grouped by sport.
#include "liborvo/egret/commands.h"
#include "liborvo/egret/features.h"
#include "liborvo/egret/tests/mounted.h"
#include "liborvo/system/exception_templates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using orvodsim::Bytes;
using orvodsim::StoredProgram;

namespace {

O::Exercise::Setup EgretStandard(std::u16string const& name) {
    O::Exercise::Setup setup(O::Egret::Exercise::Scheduler::Default());
    setup.name(name);
    setup.standard(O::Duration(0u, 30, 0, 0));
    return setup;
}

// Three phases in sport zones, the last looping back to the first twice.
O::Exercise::Setup EgretInterval() {
    O::Exercise::Setup setup(O::Egret::Exercise::Scheduler::Default());
    setup.name(u"Hills");
    O::Phase::Program program(*setup.interval());
    program.targets(3);
    for (unsigned int q = 0; q < 3; ++q) {
        O::Phase::Target target(program.target(q));
        target.set(O::Limit<unsigned int>(1, 2), O::Duration(0u, 5, 0, 0));
        program.target(q, target);
    }
    program.link(2, O::Phase::Loop(0, 2));
    setup.interval(program, O::Duration(1u, 0, 0, 0), O::Distance::Sample(10.0));
    return setup;
}

// Stored standard programs linked to the given sports, without name or
// description.
std::vector<StoredProgram> EgretLinked(std::initializer_list<std::uint8_t> sports) {
    std::vector<StoredProgram> programs;
    for (std::uint8_t sport : sports) {
        programs.emplace_back();
        programs.back().header[30] = sport;
        programs.back().header[12] = 1; // 1 January 2000
        programs.back().header[13] = 1;
        programs.back().header[14] = 80;
        programs.back().header[15] = 0xFF;
        programs.back().header[31] = 0xFF;
    }
    return programs;
}

class EgretPrograms : public EgretMounted {
protected:
    O::Exercise::Scheduler& scheduler() { return *held; }
    void SetUp() override {
        EgretMounted::SetUp();
        held = &attach();
        unit->clearLog();
    }
    std::vector<unsigned> Codes() const {
        std::vector<unsigned> codes;
        for (orvodsim::Logged const& logged : unit->log())
            codes.push_back(logged.code);
        return codes;
    }
    orvodsim::Identity identity() const { return EgretMount(1, EgretAddress, 3).identity(); }
    // The lock hints once `count` of them have arrived, or what came by the
    // deadline.
    orvodsim::Hints hintsAfter(unsigned count) {
        auto const until = std::chrono::steady_clock::now() + EgretPatience;
        while (sim.hints(identity()).locks < count && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        return sim.hints(identity());
    }
    O::Egret::Monitor* held = nullptr;
};

} // namespace

TEST_F(EgretPrograms, AWriteSendsHeaderPhasesFinishAndLimitsAfterOneLockPulse) {
    unsigned const locks = sim.hints(identity()).locks;
    std::vector<std::size_t> const standard =
        Sent([&] { scheduler().program(0, EgretStandard(u"Easy")); });
    // The amount (the slot was never used), the settings, the write.
    EXPECT_EQ(standard, (std::vector<std::size_t>{1, 3, 3}));
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 53, 47, 203, 199, 231, 42}));
    orvodsim::Hints const hints = hintsAfter(locks + 2);
    EXPECT_EQ(hints.locks, locks + 2);
    EXPECT_EQ(hints.lockLevel, 0);
    std::vector<orvodsim::Logged> log = unit->log();
    EXPECT_EQ(log[4].payload[1 + 30], 4);  // appended: linked to no sport
    EXPECT_EQ(log[4].payload[1 + 107], 0); // no phases
    EXPECT_EQ(Bytes(log[4].payload.begin() + 1, log[4].payload.begin() + 4), (Bytes{0, 0, 0}));
    // The unit's maximum heart rate, 190, sets the zone limits.
    EXPECT_EQ(log[6].payload, (Bytes{95, 0, 114, 0, 133, 0, 152, 0, 171, 0, 190, 0}));

    unit->clearLog();
    std::vector<std::size_t> const interval = Sent([&] { scheduler().program(1, EgretInterval()); });
    EXPECT_EQ(interval, (std::vector<std::size_t>{1, 3, 6}));
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 53, 47, 203, 199, 206, 206, 206, 231, 42}));
    log = unit->log();
    EXPECT_EQ(log[4].payload[1 + 107], 3);
    EXPECT_EQ(log[5].payload[2 + 12], 2);  // on to the second phase
    EXPECT_EQ(log[7].payload[2 + 12], 1);  // back to the first
    EXPECT_EQ(log[7].payload[2 + 11], 1);  // twice
    EXPECT_EQ(log[6].payload[2 + 11], 255); // no loop: repeat 0

    O::Exercise::Setup const& read = scheduler().program(1);
    ASSERT_EQ(read.type(), O::Exercise::Setup::Interval);
    ASSERT_EQ((*read.interval()).targets(), 3u);
    EXPECT_EQ((*read.interval()).link(2).destination(), 0u);
    EXPECT_EQ((*read.interval()).link(2).repeat(), 2u);
    EXPECT_FALSE((*read.interval()).link(1).set());
    EXPECT_EQ((*read.interval()).target(0).sportzone().limit().minimum(), 1u);
    EXPECT_EQ((*read.interval()).target(0).sportzone().limit().maximum(), 2u);
}

TEST_F(EgretPrograms, SlotsAreCheckedAgainstTheCapacityFirstAndTheAmountAfterIt) {
    unit->setPrograms(EgretLinked({4, 4, 4}));
    struct Case {
        unsigned index, bound;
        std::vector<unsigned> codes; // before the refusal
    };
    for (Case const& c : {Case{35, 35, {}}, Case{4, 3, {200}}}) {
        unit->clearLog();
        Sent([&] {
            try {
                scheduler().program(c.index, EgretStandard(u"Gap"));
                ADD_FAILURE() << c.index;
            } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
                EXPECT_EQ(refused.value(), c.index);
                EXPECT_EQ(refused.limit().minimum(), 0u);
                EXPECT_EQ(refused.limit().maximum(), c.bound);
            }
        });
        // Slot 4 was never used: the amount alone, without reading ahead.
        EXPECT_EQ(Codes(), c.codes) << c.index;
    }
    EXPECT_EQ(scheduler().capacity(), 35u);
    EXPECT_EQ(unit->count(199), 0u);

    // A slot past the stored programs: its entry, unread, and no sport.
    unit->clearLog();
    EXPECT_EQ(scheduler().program(5).type(), O::Exercise::Setup::None);
    EXPECT_EQ(scheduler().linked(5), 4u);
    // Only the amounts with their read-ahead of the unread slots 0 to 2.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 234, 234, 234, 200, 234, 234, 234}));
}

TEST_F(EgretPrograms, AnAmountReadsAheadTheSlotsFromTheFirstUnreadOne) {
    std::vector<StoredProgram> programs = EgretLinked({4, 4, 4, 4, 4});
    programs[4].header[107] = 2; // two phases
    unit->setPrograms(programs);
    for (unsigned int p = 0; p < 3; ++p)
        scheduler().program(p);
    unit->clearLog();
    EXPECT_EQ(scheduler().programs(), 5u);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 234, 234, 235, 235}));
    std::vector<orvodsim::Logged> const log = unit->log();
    EXPECT_EQ(log[1].payload, Bytes{3});
    EXPECT_EQ(log[2].payload, Bytes{4});
    EXPECT_EQ(log[3].payload, (Bytes{4, 1}));
    EXPECT_EQ(log[4].payload, (Bytes{4, 2}));
}

TEST_F(EgretPrograms, PhaseRecordsReadBackAsZoneAndSpeedTargets) {
    std::vector<StoredProgram> programs = EgretLinked({1});
    programs[0].header[107] = 2;
    // Zones 2 to 4 on the unit, no end: type 0x42.
    programs[0].phases[0][4] = 4;
    programs[0].phases[0][6] = 2;
    programs[0].phases[0][10] = 0 + 4 * 2 + 32;
    programs[0].phases[0][11] = 255; // no loop
    programs[0].phases[0][12] = 2;
    // 1344 to 1600 in 1/128 km/h for five minutes: type 0x14.
    programs[0].phases[1][2] = 0x05;
    programs[0].phases[1][4] = 1600 & 0xFF;
    programs[0].phases[1][5] = 1600 >> 8;
    programs[0].phases[1][6] = 1344 & 0xFF;
    programs[0].phases[1][7] = 1344 >> 8;
    programs[0].phases[1][10] = 1 + 4 * 3 + 32;
    programs[0].phases[1][11] = 255;
    programs[0].phases[1][12] = 255;
    for (Bytes& phase : programs[0].phases)
        phase[28] = 0xFF; // no name
    unit->setPrograms(programs);

    O::Exercise::Setup const& read = scheduler().program(0);
    ASSERT_EQ(read.type(), O::Exercise::Setup::Interval);
    O::Phase::Program const& phases = *read.interval();
    ASSERT_EQ(phases.targets(), 2u);
    EXPECT_EQ(phases.target(0).type(), 0x42);
    EXPECT_EQ(phases.target(0).sportzone().limit().minimum(), 1u);
    EXPECT_EQ(phases.target(0).sportzone().limit().maximum(), 3u);
    EXPECT_EQ(phases.target(1).type(), 0x14);
    EXPECT_FLOAT_EQ(phases.target(1).velocity().limit().minimum().kmh(), 10.5f);
    EXPECT_FLOAT_EQ(phases.target(1).velocity().limit().maximum().kmh(), 12.5f);
    EXPECT_EQ(phases.target(1).duration().value(), O::Duration(0u, 5, 0, 0));
    EXPECT_EQ(scheduler().linked(0), 1u);
}

TEST_F(EgretPrograms, ARacePaceSetupReadsBackInHundredthsWithFourIdentifierBytes) {
    O::Exercise::Setup setup(O::Egret::Exercise::Scheduler::Default());
    setup.identifier({7, 8, 9});
    setup.racepace(O::Duration(0u, 25, 30, 456), O::Distance::Sample(5.0));
    scheduler().program(0, setup);
    ASSERT_EQ(unit->programs().size(), 1u);
    O::Exercise::Setup const& read = scheduler().program(0);
    EXPECT_EQ(read.type(), O::Exercise::Setup::RacePace);
    EXPECT_EQ(read.duration().value(), O::Duration(0u, 25, 30, 450));
    EXPECT_DOUBLE_EQ(read.distance().value().kilometers(), 5.0);
    EXPECT_EQ(read.identifier().value(), (std::vector<unsigned char>{7, 8, 9, 0}));
}

TEST_F(EgretPrograms, AReplacementKeepsTheSportAndASetupOfNoProgramWritesNothing) {
    std::vector<StoredProgram> programs = EgretLinked({1, 2, 3});
    programs[2].header[9] = 0x30; // 30 seconds
    unit->setPrograms(programs);
    scheduler().program(1, EgretStandard(u"Long"));
    std::vector<orvodsim::Logged> const log = unit->log();
    ASSERT_EQ(Codes(), (std::vector<unsigned>{200, 234, 53, 47, 203, 199, 231, 42}));
    EXPECT_EQ(log[5].payload[1 + 30], 2);

    // Over a stored program never read here: the stored one stays whole.
    unit->clearLog();
    scheduler().program(2, O::Egret::Exercise::Scheduler::Default());
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 234, 53, 47, 203}));
    EXPECT_EQ(unit->programs()[2].header, programs[2].header);
    EXPECT_EQ(scheduler().program(2).duration().value(), O::Duration(0u, 0, 30, 0));
}

TEST_F(EgretPrograms, ADeleteAndAClearMoveTheCacheAsTheUnitMovesItsPrograms) {
    for (char16_t const* name : {u"A", u"B", u"C", u"D"})
        scheduler().program(scheduler().programs(), EgretStandard(name));
    unit->clearLog();
    scheduler().erase(1);
    std::vector<orvodsim::Logged> log = unit->log();
    ASSERT_EQ(Codes(), (std::vector<unsigned>{200, 233, 231}));
    EXPECT_EQ(log[1].payload, Bytes{1});
    EXPECT_EQ(log[1].followers.size(), 1u + 34u * 5u); // the amount, slots 1 to 34
    ASSERT_EQ(unit->programs().size(), 3u);
    EXPECT_EQ(scheduler().capacity(), 35u);

    // Emptied behind its back, the unit shows the cache.
    std::vector<StoredProgram> const stored = unit->programs();
    unit->setPrograms({});
    EXPECT_EQ(scheduler().program(0).name().value(), u"A");
    EXPECT_EQ(scheduler().program(1).name().value(), u"C");
    EXPECT_EQ(scheduler().program(2).name().value(), u"D");
    EXPECT_EQ(scheduler().program(3).type(), O::Exercise::Setup::None);
    EXPECT_EQ(scheduler().program(34).type(), O::Exercise::Setup::None);

    unit->setPrograms(stored);
    unit->clearLog();
    scheduler().clear();
    log = unit->log();
    ASSERT_EQ(Codes(), (std::vector<unsigned>{200, 233, 233, 233, 231}));
    EXPECT_EQ(log[1].payload, Bytes{2});
    EXPECT_EQ(log[2].payload, Bytes{1});
    EXPECT_EQ(log[3].payload, Bytes{0});
    EXPECT_EQ(log[1].followers.size(), 1u + 5u * 33u);
    EXPECT_TRUE(log[2].followers.empty());
    EXPECT_TRUE(unit->programs().empty());
    EXPECT_EQ(scheduler().program(0).type(), O::Exercise::Setup::None);
    EXPECT_EQ(scheduler().capacity(), 35u);
}

TEST_F(EgretPrograms, FailedRepliesRefuseEveryChangeAndSendNothingMore) {
    unit->setPrograms(EgretLinked({2, 2}));
    unit->blankCode(200);
    EXPECT_EQ(scheduler().programs(), 0u);
    unit->clearLog();
    EXPECT_THROW(scheduler().program(0, EgretStandard(u"Over")), O::Connection::Exception);
    EXPECT_THROW(scheduler().erase(0), O::Connection::Exception);
    EXPECT_THROW(scheduler().clear(), O::Connection::Exception);
    EXPECT_THROW(scheduler().link(0, 0), O::Connection::Exception);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 200, 200, 200}));
    EXPECT_EQ(unit->programs().size(), 2u);

    // A failed header would read as sport 0: the replacement is refused.
    unit->blankCode(200, false);
    unit->blankCode(234);
    unit->clearLog();
    EXPECT_THROW(scheduler().program(1, EgretStandard(u"Over")), O::Connection::Exception);
    EXPECT_EQ(unit->count(199), 0u);

    // A program the unit does not hold cannot be linked.
    unit->blankCode(234, false);
    try {
        scheduler().link(2, 0);
        ADD_FAILURE() << "program 2 of 2 linked";
    } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
        EXPECT_EQ(refused.value(), 2u);
        EXPECT_EQ(refused.limit().maximum(), 2u);
    }
    EXPECT_EQ(unit->count(256), 0u);
}

TEST_F(EgretPrograms, MarkedProgramsAndProgramsGroupedBySport) {
    std::vector<StoredProgram> programs = EgretLinked({1, 4, 0, 1});
    programs[1].header[108] = 0x02;
    programs[3].header[108] = 0x02;
    unit->setPrograms(programs);
    EXPECT_EQ(scheduler().marked(), (std::vector<unsigned int>{1, 3}));

    std::vector<std::vector<unsigned int>> lists(4, std::vector<unsigned int>{9});
    unit->clearLog();
    std::vector<std::size_t> sent = Sent([&] { O::Egret::Program::group(*held, lists); });
    EXPECT_EQ(sent, (std::vector<std::size_t>{1, 4}));
    EXPECT_EQ(lists, (std::vector<std::vector<unsigned int>>{{2}, {0, 3}, {}, {}}));

    unit->setPrograms({});
    unit->clearLog();
    EXPECT_TRUE(scheduler().marked().empty());
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200}));
    lists.assign(4, std::vector<unsigned int>{9});
    O::Egret::Program::group(*held, lists);
    EXPECT_EQ(lists, (std::vector<std::vector<unsigned int>>(4)));

    // A failed header holds zeros, which are no link to sport 0; a header
    // refused for its length fails the whole grouping.
    unit->setPrograms(EgretLinked({0, 1}));
    unit->blankCode(234);
    O::Egret::Program::group(*held, lists);
    EXPECT_EQ(lists, (std::vector<std::vector<unsigned int>>(4)));
    unit->blankCode(234, false);
    unit->failCode(234);
    lists.assign(4, std::vector<unsigned int>{9});
    EXPECT_THROW(O::Egret::Program::group(*held, lists), O::Connection::Exception);
    EXPECT_EQ(lists, (std::vector<std::vector<unsigned int>>(4, std::vector<unsigned int>{9})));
}
