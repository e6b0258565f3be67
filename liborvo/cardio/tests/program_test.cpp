// Cardio and Varnel programs: what the constructors make, the optional
// members' assignment and the Varnel program's own way to fill them, the goal check of a cardio
// start against a fake trainer that records what it sends, and the zones a Varnel target sends.
#include "liborvo/cardio/program.h"
#include "liborvo/monitor/tests/standin.h"
#include "liborvo/system/tests/thrown.h"
#include "liborvo/varnel/varnel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
namespace O = Orvo;
using O::Duration;
using O::Limit;
using O::Heartrate::Sample;

// Builds cardio and Varnel programs from small helpers and reads their parts back, so every
// expected number can be traced to an argument given here. FakeCardio runs the goal check before
// it records, which lets an empty record prove that a refusal came before any sending. The Varnel
// tests change one program in several steps, and later expectations depend on the earlier calls.
// Throws turns an exception into a pointer that is null when the call returned normally.
Limit<Sample> Bpm(unsigned char low, unsigned char high) {
    return Limit<Sample>(Sample(low), Sample(high));
}

TEST(CardioProgram, TheFiveArgumentFormIsARunningProgram) {
    O::Cardio::Program const none;
    EXPECT_FALSE(none.active());
    EXPECT_EQ(none.goal(), 0);
    EXPECT_EQ(none.exercises(), 0u);
    EXPECT_TRUE(none.zones().empty());

    std::vector<O::Cardio::Zone> const zones = {
        O::Cardio::Zone(Duration(600000LL), Bpm(120, 140), O::Consumption::Sample(418680)),
        O::Cardio::Zone(Duration(300000LL), Bpm(140, 160), O::Heartrate::Zone::Second,
                        O::Consumption::Sample(209340))};
    // No argument says whether the program is active; this form sets that by itself, unlike the
    // default one checked above.
    O::Cardio::Program const running(zones, Duration(3600000LL), O::Cardio::Third, 4,
                                     O::Consumption::Sample(2093400));
    EXPECT_TRUE(running.active());
    EXPECT_EQ(running.goal(), O::Cardio::Third);
    EXPECT_EQ(running.exercises(), 4u);
    EXPECT_EQ(running.target().joules(), 2093400u);
    // Asserted rather than expected, because the lines below index the second zone and would read
    // past the end of a shorter list.
    ASSERT_EQ(running.zones().size(), 2u);
    EXPECT_EQ(running.zones()[1].limit().minimum().bpm(), 140);
    EXPECT_EQ(running.zones()[1].consumption().joules(), 209340u);
    EXPECT_EQ(running.zones()[1].inside(), Duration(300000LL));

    // Starts inactive and without zones, so both values checked below can only have come from the
    // assignment.
    O::Cardio::Program copy;
    copy = running;
    EXPECT_TRUE(copy.active());
    EXPECT_EQ(copy.zones().size(), 2u);
}

// A trainer that accepts the first `accepted` goals when starting, as the
// models do, and counts what it sends.
class FakeCardio : public Unmounted, public O::Cardio::Trainer {
public:
    explicit FakeCardio(unsigned int accepted) : accepted_(accepted) {}

    void program(bool active, bool flag, O::Cardio::Goal goal) override {
        // Must stay ahead of the recording: it throws for a goal out of range when starting, and
        // the refused start then leaves `sent` untouched.
        O::Cardio::Detail::Check(active, goal, accepted_);
        // An entry is active, flag and goal, one byte each. The goal is narrowed, so -1 is stored
        // as 255.
        sent.push_back({static_cast<unsigned char>(active), static_cast<unsigned char>(flag),
                        static_cast<unsigned char>(goal)});
    }
    O::Cardio::Program const& program() override { return program_; }

    // One entry for each call that passed the check, in call order.
    std::vector<std::vector<unsigned char>> sent;

private:
    // The number of goals allowed, counted from 0. With 3, the goal Third passes, while 3 and -1
    // are refused.
    unsigned int accepted_;
    O::Cardio::Program program_;
};

TEST(CardioTrainer, AStartWithAGoalBeyondTheModelsIsRefusedBeforeSending) {
    struct Case {
        char const* model;
        unsigned int accepted;
        O::Cardio::Goal goal;
        bool refused;
    };
    // The cases sit on both sides of the upper bound and one below zero. Third is refused or taken
    // depending only on the model's count, so the bound cannot be a constant.
    Case const cases[] = {
        {"two goals", 2, O::Cardio::Second, false},
        {"two goals", 2, O::Cardio::Third, true},
        {"three goals", 3, O::Cardio::Third, false},
        {"three goals", 3, static_cast<O::Cardio::Goal>(3), true},
        {"three goals", 3, static_cast<O::Cardio::Goal>(-1), true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << ", goal " << c.goal);
        // A new trainer for each case keeps the counts of `sent` independent of the cases before
        // it.
        FakeCardio trainer(c.accepted);
        Thrown e = Throws([&] { trainer.program(true, false, c.goal); });
        if (!c.refused) {
            EXPECT_EQ(e, nullptr) << NameOf(e.get());
            EXPECT_EQ(trainer.sent.size(), 1u);
            // An accepted goal leaves no exception to examine, so the cast and the assertion below
            // would fail for it.
            continue;
        }
        auto const* refusal = dynamic_cast<Argument<O::Cardio::Goal> const*>(e.get());
        // The cast gives null for an exception of another type as well, so the test has to stop
        // here before reading through the pointer.
        ASSERT_NE(refusal, nullptr) << NameOf(e.get());
        EXPECT_EQ(refusal->value(), c.goal);
        EXPECT_EQ(refusal->position(), 2u);
        EXPECT_TRUE(trainer.sent.empty());
        // Stopping sends the same goal unchecked.
        trainer.program(false, true, c.goal);
        // Exactly one entry means the stop was recorded and the refused start before it was not.
        ASSERT_EQ(trainer.sent.size(), 1u);
        EXPECT_EQ(trainer.sent[0], (std::vector<unsigned char>{0, 1, static_cast<unsigned char>(c.goal)}));
    }
}

// Zone i lasts i + 1 minutes and spans 100 + 10i to 110 + 10i beats, so zone 4 has 300000 ms and
// 140 to 150. Use at most 15 zones: a sixteenth would need an upper bound of 260, which wraps to 4
// in the byte.
O::Varnel::Target TargetOf(std::size_t zones) {
    std::vector<O::Varnel::Zone> list;
    for (std::size_t i = 0; i < zones; ++i)
        list.emplace_back(Duration(static_cast<long long>(60000 * (i + 1))),
                          Bpm(static_cast<unsigned char>(100 + 10 * i),
                              static_cast<unsigned char>(110 + 10 * i)));
    return O::Varnel::Target(7, O::Consumption::Sample(1000), Duration(3600000LL), list);
}

TEST(VarnelProgram, ATargetAloneHasNothingUnderWayAndNoLog) {
    O::Varnel::Program const empty;
    EXPECT_FALSE(empty.target().valid());
    EXPECT_FALSE(empty.ongoing().valid());

    O::Varnel::Program const set(TargetOf(5));
    // Checked before the optional is dereferenced below.
    ASSERT_TRUE(set.target().valid());
    EXPECT_EQ((*set.target()).tag(), 7u);
    EXPECT_EQ((*set.target()).zones().size(), 5u);
    EXPECT_FALSE(set.ongoing().valid());
    EXPECT_TRUE(set.log().empty());

    O::Varnel::Result const ongoing(7, O::Date(2024, 3, 4), O::Date(2024, 3, 10),
                                    O::Consumption::Sample(500), Duration(1800000LL), {});
    O::Varnel::Program const full(TargetOf(5), ongoing, {ongoing, ongoing});
    EXPECT_TRUE(full.ongoing().valid());
    EXPECT_EQ(full.log().size(), 2u);
    EXPECT_EQ((*full.ongoing()).end(), O::Date(2024, 3, 10));
}

TEST(VarnelProgram, AnEmptyOptionalCannotTakeAValue) {
    O::Varnel::Program empty;
    O::Varnel::Program const set(TargetOf(5));
    // The source holds a target and the receiver does not; plain assignment does not create the
    // missing value, and the receiver is still empty afterwards.
    Thrown e = Throws([&] { empty = set; });
    EXPECT_NE(ExpectRefusalOf(e.get(), set.target()), nullptr);
    EXPECT_FALSE(empty.target().valid());
    // A holding program given an empty target keeps one, at its default.
    O::Varnel::Program holding(TargetOf(5));
    holding = O::Varnel::Program();
    ASSERT_TRUE(holding.target().valid());
    // The five zones held before are gone, so the contents were reset even though the optional
    // still holds a target.
    EXPECT_TRUE((*holding.target()).zones().empty());
}

TEST(VarnelProgram, PresentGivesATargetOrATrainingWhetherHeldOrNot) {
    O::Varnel::Result const ongoing(3, O::Date(2024, 3, 4), O::Date(2024, 3, 10),
                                    O::Consumption::Sample(500), Duration(1800000LL), {});
    // Nothing under way, but a log: a training appears, the log stays.
    O::Varnel::Program program;
    program.log({ongoing, ongoing});
    // Fills an optional that is empty at this point, which the assignment in the previous test
    // refuses to do.
    program.present(ongoing);
    ASSERT_TRUE(program.ongoing().valid());
    EXPECT_EQ((*program.ongoing()).tag(), 3u);
    // Presenting a training touches only the training; no target appears beside it.
    EXPECT_FALSE(program.target().valid());
    EXPECT_EQ(program.log().size(), 2u);

    program.present(TargetOf(5));
    ASSERT_TRUE(program.target().valid());
    EXPECT_EQ((*program.target()).zones().size(), 5u);
    // A held target is replaced by a copy; the source stays the caller's.
    O::Varnel::Target other = TargetOf(6);
    other.tag(9);
    program.present(other);
    // Changed after the call on purpose: the program must still answer 9, which it would not if it
    // shared the caller's object.
    other.tag(10);
    EXPECT_EQ((*program.target()).tag(), 9u);
    EXPECT_EQ((*program.target()).zones().size(), 6u);
    // Two targets have been presented since the training was, and neither disturbed it.
    EXPECT_EQ((*program.ongoing()).tag(), 3u);
}

TEST(VarnelTrainer, ATargetSendsItsFirstFiveZonesAndFewerAreRefused) {
    // An empty list and a list just one short of the five required.
    for (std::size_t count : {0u, 4u}) {
        SCOPED_TRACE(count);
        O::Varnel::Target const target = TargetOf(count);
        // The expected range runs from 5 to the largest unsigned value, so only too few zones can
        // be refused, never too many.
        ExpectOutOfRange(Throws([&] { O::Varnel::Detail::Sent(target, 5); }).get(),
                         static_cast<unsigned int>(count), 5u,
                         std::numeric_limits<unsigned int>::max());
    }
    // Two of the seven zones are dropped from the end. The last one sent is zone 4, with 100 + 40
    // = 140 beats and 5 * 60000 = 300000 ms, which shows the order is kept.
    std::vector<O::Varnel::Zone> const sent = O::Varnel::Detail::Sent(TargetOf(7), 5);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[4].limit().minimum().bpm(), 140);
    EXPECT_EQ(sent[4].inside(), Duration(300000LL));
}

} // namespace
