// The Heron training programs through the emulated unit's program store:
// an empty unit, appending and replacing (and the sport each keeps), the
// wire order of standard and interval writes, deletes with the cache
// moving down, clearing, linking, and changes refused on a failed amount.
#include "liborvo/exercise/scheduler.h"
#include "liborvo/heron/programs.h"
#include "liborvo/heron/tests/mounted.h"
#include "liborvo/system/exception_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using orvodsim::Bytes;
using orvodsim::HeronProgram;

namespace {

O::Exercise::Setup Standard(std::u16string const& name) {
    O::Exercise::Setup setup(O::Heron::Exercise::Scheduler::Default());
    setup.name(name);
    setup.standard(O::Duration(0u, 30, 0, 0));
    return setup;
}

// Three phases in sport zones, the last looping back to the first twice.
O::Exercise::Setup Interval() {
    O::Exercise::Setup setup(O::Heron::Exercise::Scheduler::Default());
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

// Stored programs linked to the given sports.
std::vector<HeronProgram> Linked(std::initializer_list<std::uint8_t> sports) {
    std::vector<HeronProgram> programs;
    for (std::uint8_t sport : sports) {
        programs.emplace_back();
        programs.back().header[30] = sport;
    }
    return programs;
}

// The code and payload of a read-back as the unit was sent it.
// Sized once: of two bytes grown by the payload at their end, g++ 12 took
// the move of the empty rest behind them for a copy past their end
// (-Warray-bounds).
Bytes Read(std::uint16_t code, Bytes const& payload) {
    Bytes bytes(2 + payload.size());
    bytes[0] = static_cast<std::uint8_t>(code & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(code >> 8);
    std::copy(payload.begin(), payload.end(), bytes.begin() + 2);
    return bytes;
}

// Each test file its own suite over the shared mounting.
class Programs : public Mounted {
protected:
    O::Exercise::Scheduler& scheduler() { return *held; }
    void SetUp() override {
        Mounted::SetUp();
        held = &attach();
        unit->clearLog();
    }
    O::Heron::Monitor* held = nullptr;
};

} // namespace

TEST_F(Programs, AUnitWithoutProgramsAsksOnlyForTheAmount) {
    EXPECT_EQ(scheduler().capacity(), 35u);
    EXPECT_TRUE(unit->log().empty());
    EXPECT_EQ(scheduler().programs(), 0u);
    EXPECT_TRUE(scheduler().marked().empty());
    EXPECT_EQ(scheduler().program(0).type(), O::Exercise::Setup::None);
    EXPECT_EQ(scheduler().linked(0), 4u);
    scheduler().erase(0);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 200, 200, 200, 200}));
    unit->clearLog();
    scheduler().clear();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 231}));
    for (unsigned index : {35u, 99u}) {
        EXPECT_THROW(scheduler().program(index), O::Exception::OutOfRange<unsigned int>);
        EXPECT_THROW(scheduler().program(index, Standard(u"X")),
                     O::Exception::OutOfRange<unsigned int>);
        EXPECT_THROW(scheduler().erase(index), O::Exception::OutOfRange<unsigned int>);
        EXPECT_THROW(scheduler().linked(index), O::Exception::OutOfRange<unsigned int>);
    }
}

TEST_F(Programs, AReplacedProgramKeepsItsSportAndAnAppendedOneHasNone) {
    unit->setPrograms(Linked({2}));
    scheduler().program(0, Standard(u"Easy"));
    // Unread slot: the amount alone, then the replaced header, the settings,
    // and header write, finish, heart-rate limits.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 234, 53, 47, 203, 199, 231, 42}));
    std::vector<orvodsim::Logged> log = unit->log();
    EXPECT_EQ(log[5].payload[0], 0);
    EXPECT_EQ(log[5].payload[1 + 30], 2);
    EXPECT_EQ(log[5].payload[1 + 107], 0); // no phases
    // The unit's maximum heart rate, 185, sets the zone limits.
    EXPECT_EQ(log[7].payload, (Bytes{93, 0, 111, 0, 130, 0, 148, 0, 167, 0, 185, 0}));

    unit->clearLog();
    scheduler().program(1, Standard(u"Long"));
    log = unit->log();
    ASSERT_EQ(Codes(), (std::vector<unsigned>{200, 53, 47, 203, 199, 231, 42}));
    EXPECT_EQ(log[4].payload[1 + 30], 4);
    // An appended program's read-backs end with the amount.
    EXPECT_EQ(log[4].followers.back(), Read(200, {}));
    ASSERT_EQ(unit->programs().size(), 2u);
    EXPECT_EQ(scheduler().linked(0), 2u);
    EXPECT_EQ(scheduler().linked(1), 4u);
    EXPECT_EQ(scheduler().program(1).name().value(), u"Long");
    EXPECT_EQ(scheduler().program(1).type(), O::Exercise::Setup::Standard);

    try {
        scheduler().program(3, Standard(u"Gap"));
        ADD_FAILURE() << "a gap was accepted";
    } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
        EXPECT_EQ(refused.limit().minimum(), 0u);
        EXPECT_EQ(refused.limit().maximum(), 2u);
    }
    EXPECT_EQ(unit->programs().size(), 2u);
}

TEST_F(Programs, AnIntervalProgramSendsItsPhasesAfterTheHeader) {
    scheduler().program(0, Interval());
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 53, 47, 203, 199, 206, 206, 206, 231, 42}));
    std::vector<orvodsim::Logged> const log = unit->log();
    EXPECT_EQ(log[4].payload[1 + 107], 3);
    for (std::uint8_t q = 0; q < 3; ++q) {
        EXPECT_EQ(log[5 + q].payload[0], 0);
        EXPECT_EQ(log[5 + q].payload[1], q + 1);
        EXPECT_EQ(log[5 + q].followers, (std::vector<Bytes>{Read(235, {0, std::uint8_t(q + 1)})}));
    }
    EXPECT_TRUE(log[8].followers.empty());

    // Read back from the unit: three phases, the loop from the last to the
    // first, the program's type.
    unit->clearLog();
    O::Exercise::Setup const& read = scheduler().program(0);
    EXPECT_EQ(read.type(), O::Exercise::Setup::Interval);
    ASSERT_EQ((*read.interval()).targets(), 3u);
    EXPECT_EQ((*read.interval()).link(2).destination(), 0u);
    EXPECT_EQ((*read.interval()).link(2).repeat(), 2u);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 234, 235, 235, 235}));
}

TEST_F(Programs, TheAmountAlsoReadsTheSlotsNotReadHereYet) {
    std::vector<HeronProgram> programs = Linked({4, 4, 4});
    programs[2].header[107] = 2; // two phases
    unit->setPrograms(programs);
    EXPECT_EQ(scheduler().programs(), 3u);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 234, 234, 234, 235, 235}));
    std::vector<orvodsim::Logged> const log = unit->log();
    EXPECT_EQ(log[5].payload, (Bytes{2, 2}));
    // Once slot 0 was written, the reads begin at slot 1.
    scheduler().program(0, Standard(u"Warm"));
    unit->clearLog();
    EXPECT_EQ(scheduler().programs(), 3u);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 234, 234, 235, 235}));
}

TEST_F(Programs, AWriteOfNoProgramOnlyReads) {
    scheduler().program(0, O::Heron::Exercise::Scheduler::Default());
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 53, 47, 203}));
    EXPECT_TRUE(unit->programs().empty());
}

TEST_F(Programs, ADeleteMovesTheLaterProgramsDownOnTheUnitAndInTheCache) {
    for (char16_t const* name : {u"A", u"B", u"C"})
        scheduler().program(scheduler().programs(), Standard(name));
    for (unsigned int p = 0; p < 3; ++p)
        scheduler().program(p);
    unit->clearLog();
    scheduler().erase(1);
    std::vector<orvodsim::Logged> const log = unit->log();
    ASSERT_EQ(Codes(), (std::vector<unsigned>{200, 233, 231}));
    std::vector<Bytes> expected{Read(200, {})};
    for (std::uint8_t r = 1; r < 35; ++r) {
        expected.push_back(Read(234, {r}));
        for (std::uint8_t q = 1; q <= 4; ++q)
            expected.push_back(Read(235, {r, q}));
    }
    EXPECT_EQ(log[1].followers, expected);
    ASSERT_EQ(unit->programs().size(), 2u);

    // With the unit emptied behind its back, the cache shows what moved.
    unit->setPrograms({});
    EXPECT_EQ(scheduler().program(0).name().value(), u"A");
    EXPECT_EQ(scheduler().program(1).name().value(), u"C");
    EXPECT_EQ(scheduler().program(2).type(), O::Exercise::Setup::None);
    EXPECT_EQ(scheduler().program(34).type(), O::Exercise::Setup::None);
}

TEST_F(Programs, ClearDeletesFromTheLastProgramAndOnlyTheFirstDeleteReadsBack) {
    unit->setPrograms(Linked({0, 1, 2}));
    scheduler().clear();
    std::vector<orvodsim::Logged> const log = unit->log();
    ASSERT_EQ(Codes(), (std::vector<unsigned>{200, 233, 233, 233, 231}));
    EXPECT_EQ(log[1].payload, Bytes{2});
    EXPECT_EQ(log[2].payload, Bytes{1});
    EXPECT_EQ(log[3].payload, Bytes{0});
    EXPECT_EQ(log[1].followers.size(), 1u + 5u * 33u); // the amount, programs 2 to 34
    EXPECT_TRUE(log[2].followers.empty());
    EXPECT_TRUE(log[3].followers.empty());
    EXPECT_TRUE(unit->programs().empty());
}

TEST_F(Programs, ALinkIsCheckedAgainstTheProgramsAndTheSports) {
    unit->setPrograms(Linked({4}));
    struct Case {
        unsigned program, sport, bound;
    };
    for (Case const& c : {Case{0, 5, 5}, Case{1, 0, 1}}) {
        try {
            scheduler().link(c.program, c.sport);
            ADD_FAILURE() << c.program << " " << c.sport;
        } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
            EXPECT_EQ(refused.limit().maximum(), c.bound);
        }
    }
    EXPECT_EQ(unit->count(256), 0u);
    unit->clearLog();
    scheduler().link(0, 3);
    std::vector<orvodsim::Logged> const log = unit->log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2].code, 256u);
    EXPECT_EQ(log[log.size() - 2].payload, (Bytes{0, 3}));
    EXPECT_EQ(log[log.size() - 2].followers, (std::vector<Bytes>{Read(234, {0})}));
    EXPECT_EQ(log.back().code, 231u);
    EXPECT_EQ(scheduler().linked(0), 3u);
}

TEST_F(Programs, AFailedAmountReadsAsNoProgramsButRefusesEveryChange) {
    unit->setPrograms(Linked({2, 2}));
    unit->blankCode(200);
    EXPECT_EQ(scheduler().programs(), 0u);
    unit->clearLog();
    EXPECT_THROW(scheduler().program(0, Standard(u"Over")), O::Connection::Exception);
    EXPECT_THROW(scheduler().erase(0), O::Connection::Exception);
    EXPECT_THROW(scheduler().clear(), O::Connection::Exception);
    EXPECT_THROW(scheduler().link(0, 0), O::Connection::Exception);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{200, 200, 200, 200}));
    EXPECT_EQ(unit->programs().size(), 2u);

    // A failed header would read as sport 0: the replacement is refused.
    unit->blankCode(200, false);
    unit->blankCode(234);
    unit->clearLog();
    EXPECT_THROW(scheduler().program(1, Standard(u"Over")), O::Connection::Exception);
    EXPECT_EQ(unit->count(199), 0u);
}
