// Activity records and programs, MET samples and zones, and summaries: the
// constructors' empty optionals, the all-or-nothing assignments with their
// rollback, the zones a record keeps alive, and the dating of a week.
#include "liborvo/activity/activity.h"
#include "liborvo/met/met.h"
#include "liborvo/summary/summary.h"
#include "liborvo/system/tests/itself.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
namespace O = Orvo;
using O::Date;
using O::DateTime;
using O::Duration;
using O::Limit;
using O::Limited;
using O::Optional;
using O::Activity::Program;
using O::Activity::Record;

// Builds records, programs, zones and summaries, then copies or assigns them and reads them back.
// The refusal tests share one path: an assignment throws, ExpectRefusalOf matches the exception to
// the value refused and returns its cause, and the target is then compared with its old contents.
// Most refusals come from one rule: an optional that is empty in the target takes no value. A
// source therefore differs from its target in the members assigned before the refusal, so that a
// missing rollback would show.
O::Consumption::Sample const Energy(418680);

TEST(ActivityRecord, TheShortFormHasEveryOptionalEmpty) {
    Record const record(Date(2024, 5, 6), Duration(86400000LL), Energy);
    EXPECT_EQ(record.date(), Date(2024, 5, 6));
    EXPECT_FALSE(record.index().valid());
    EXPECT_FALSE(record.time().valid());
    EXPECT_FALSE(record.active().valid());
    EXPECT_FALSE(record.steps().valid()) << "no step count, not 0";
    EXPECT_FALSE(record.zones().valid());
    EXPECT_FALSE(record.mets().valid());
    EXPECT_FALSE(record.states().valid());
}

// Gives every optional a value, so a record made here can be assigned from another one made here,
// while a short-form record refuses it. Steps and zones are parameters because they are what tells
// two such records apart. Zones passed by address stay the caller's and must outlive the record.
Record Full(unsigned int steps, Record::Zones const& zones) {
    return Record(3u, Date(2024, 5, 6), O::Time(7, 0, 0), Duration(57600000LL),
                  Duration(7200000LL), Energy, steps, zones,
                  std::vector<O::Met::Sample>{O::Met::Sample(1.0f), O::Met::Sample(3.5f)},
                  Record::States{{DateTime(2024, 5, 6, 23, 0, 0), O::Activity::Asleep}});
}

// The expected list is built from the same three addresses, not from new zones with equal
// contents.
TEST(ActivityRecord, CopiesHoldTheSameZonePointers) {
    O::Activity::Zone a, b(O::Activity::Zone::Health), c;
    Record const record = Full(9000, {&a, &b, &c});
    Record const copy(record);
    // An assertion rather than an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(copy.zones().valid());
    EXPECT_EQ(*copy.zones(), (Record::Zones{&a, &b, &c}));
    EXPECT_EQ(*copy.steps(), 9000u);
    EXPECT_EQ((*copy.mets())[1].met(), 3.5f);
    EXPECT_EQ((*copy.states()).begin()->second, O::Activity::Asleep);
}

TEST(ActivityRecord, SharedZonesOutliveWhoeverBuiltThem) {
    // Three zone times give three zones when O::Met::Zones reads this summary; the last, 180000,
    // is the one checked at the end.
    auto day = std::make_unique<O::Summary::Data>(
        0u, Duration(), Energy,
        std::vector<Duration>{Duration(60000LL), Duration(120000LL), Duration(180000LL)});
    auto record = std::make_unique<Record>(Optional<unsigned int>(), Date(2024, 5, 6),
                                           Optional<O::Time>(), Duration(), Optional<Duration>(),
                                           Energy, Optional<unsigned int>(), O::Met::Zones(*day));
    // The summary goes before the record is copied, so the zones cannot depend on the data they
    // were made from.
    day.reset();
    Record copy = *record;
    // Record::Zones{} is a list that is present but has no elements. An empty optional in its
    // place would refuse the three zones assigned below. The other optionals are empty on both
    // sides, which assignment accepts.
    Record assigned(Optional<unsigned int>(), Date(), Optional<O::Time>(), Duration(),
                    Optional<Duration>(), Energy, Optional<unsigned int>(), Record::Zones{});
    assigned = *record;
    // From here on the copy and the assigned record are the only holders of the zones.
    record.reset();
    // One record got its pointers by copy construction and the other by assignment; both routes
    // have to share ownership.
    for (Record const* r : {&copy, &assigned}) {
        ASSERT_EQ((*r->zones()).size(), 3u);
        // The list holds the general activity zone type, whose effect is no optional, so the cast
        // is needed to reach the MET zone's own effect.
        auto const* last = dynamic_cast<O::Met::Zone const*>((*r->zones())[2]);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(*last->effect(), 2);
        EXPECT_EQ(last->inside(), Duration(180000LL));
    }
}

TEST(ActivityRecord, AFailedAssignmentPutsEveryMemberBack) {
    O::Activity::Zone zone;
    Record const source = Full(12000, {&zone});
    // The index and date are taken before the time of day is refused.
    Record target(5u, Date(2020, 1, 1), Optional<O::Time>(), Duration(1000LL),
                  Optional<Duration>(), O::Consumption::Sample(4187), Optional<unsigned int>(),
                  Optional<Record::Zones>());
    Thrown e = Throws([&] { target = source; });
    // The chain runs from the outside in: the whole record is refused because its time of day was.
    // The second call must return a further cause, which is the optional's own reason.
    Abstract const* cause = ExpectRefusalOf(e.get(), source);
    EXPECT_NE(ExpectRefusalOf(cause, source.time()), nullptr);
    // The source holds index 3 and a date in 2024, so 5 and 2020 can only be here if the members
    // already taken were restored.
    EXPECT_EQ(*target.index(), 5u);
    EXPECT_EQ(target.date(), Date(2020, 1, 1));
    EXPECT_EQ(target.duration(), Duration(1000LL));
    EXPECT_EQ(target.consumption().joules(), 4187u);
    EXPECT_FALSE(target.time().valid());
    EXPECT_FALSE(target.zones().valid());

    // A record with every optional takes another such record whole.
    O::Activity::Zone other;
    // One step and a different zone, so that the 12000 steps and the zone pointer seen afterwards
    // must come from the source.
    Record full = Full(1, {&other});
    full = source;
    EXPECT_EQ(*full.steps(), 12000u);
    EXPECT_EQ(*full.zones(), (Record::Zones{&zone}));
    // Assigning a record to itself must not lose the contents it is reading from.
    OrvoTest::AssignToItself(full);
    EXPECT_EQ(*full.steps(), 12000u);
}

// Programs built through this share the bounds 2000 to 2100, so assignments between them depend on
// the value alone.
Limited<DateTime> Span(DateTime const& value) {
    return Limited<DateTime>(value, Limit<DateTime>(DateTime(2000, 1, 1, 0, 0, 0),
                                                    DateTime(2100, 1, 1, 0, 0, 0)));
}

TEST(ActivityProgram, ConstructorsAndTheStartsBounds) {
    Program const none;
    EXPECT_FALSE(none.active());
    EXPECT_EQ(none.goal(), O::Activity::None);
    EXPECT_EQ(none.start().value(), DateTime());
    // Minimum and maximum are the same default value, so a default program has no usable range
    // until its start is replaced together with its bounds.
    EXPECT_EQ(none.start().limit().minimum(), DateTime());
    EXPECT_EQ(none.start().limit().maximum(), DateTime());

    // This form takes no flag and makes the program active.
    Program program(Span(DateTime(2024, 1, 1, 8, 0, 0)), O::Activity::Goal90);
    EXPECT_TRUE(program.active());
    EXPECT_EQ(program.goal(), 2);
    EXPECT_EQ(O::Activity::Goal120, 4) << "there is no goal 3";

    DateTime const late(2100, 1, 1, 0, 0, 0);
    // The maximum itself is refused: with bounds 2000-01-01 to 2100-01-01, a start of exactly
    // 2100-01-01 00:00:00 is out of range. The exception carries the value, the minimum and the
    // maximum, hence `late` twice.
    ExpectOutOfRange(Throws([&] { program.start(late); }).get(), late,
                     DateTime(2000, 1, 1, 0, 0, 0), late);
    EXPECT_EQ(program.start().value(), DateTime(2024, 1, 1, 8, 0, 0));
    program.start(DateTime(2030, 6, 1, 0, 0, 0));
    EXPECT_EQ(program.start().value(), DateTime(2030, 6, 1, 0, 0, 0));
    // The other form replaces the bounds too.
    program.start(Limited<DateTime>(Limit<DateTime>(DateTime(2050, 1, 1, 0, 0, 0),
                                                    DateTime(2060, 1, 1, 0, 0, 0))));
    EXPECT_EQ(program.start().limit().minimum(), DateTime(2050, 1, 1, 0, 0, 0));
}

// Assignment checks the source's start against the target's bounds and does not bring the source's
// bounds along.
TEST(ActivityProgram, AssignmentIsAllOrNothingInItsOwnBounds) {
    Program target(false, Span(DateTime(2024, 1, 1, 8, 0, 0)), O::Activity::Goal60);
    Program const inside(true, Span(DateTime(2025, 2, 2, 9, 0, 0)), O::Activity::Goal120);
    target = inside;
    EXPECT_TRUE(target.active());
    EXPECT_EQ(target.start().value(), DateTime(2025, 2, 2, 9, 0, 0));
    EXPECT_EQ(target.goal(), O::Activity::Goal120);

    // The flag is taken first, then the start is refused: all is put back.
    Program const outside(
        false,
        Limited<DateTime>(DateTime(2150, 1, 1, 0, 0, 0),
                          Limit<DateTime>(DateTime(2100, 1, 1, 0, 0, 0), DateTime(2200, 1, 1, 0, 0, 0))),
        O::Activity::Goal60);
    // 2150 is valid within the source's own 2100 to 2200 but lies past the target's 2100. The flag
    // would go from true to false before that is found, so true afterwards shows the rollback.
    Thrown e = Throws([&] { target = outside; });
    Abstract const* cause = ExpectRefusalOf(e.get(), outside);
    EXPECT_NE(ExpectRefusalOf(cause, outside.start()), nullptr);
    EXPECT_TRUE(target.active());
    EXPECT_EQ(target.start().value(), DateTime(2025, 2, 2, 9, 0, 0));
    EXPECT_EQ(target.goal(), O::Activity::Goal120);
}

TEST(ActivityZone, ADefaultZoneIsTheFitnessZone) {
    O::Activity::Zone const zone;
    EXPECT_EQ(zone.effect(), O::Activity::Zone::Fitness);
    // Health is used because a copy that lost its effect would fall back to Fitness and be
    // noticed.
    O::Activity::Zone health(O::Activity::Zone::Health);
    health.inside(Duration(60000LL));
    O::Activity::Zone copy(health);
    EXPECT_EQ(copy.effect(), O::Activity::Zone::Health);
    EXPECT_EQ(copy.inside(), Duration(60000LL));
}

// A MET zone is built from an effect or from a range, and the one not given stays empty.
TEST(MetZone, WhatAZoneIsBuiltWithIsWhatItHas) {
    EXPECT_EQ(O::Met::Sample().met(), 0.0f);
    EXPECT_EQ(O::Met::Sample(1.5f).met(), 1.5f);

    O::Met::Zone const byEffect(static_cast<O::Met::Zone::Effect>(1));
    EXPECT_FALSE(byEffect.limit().valid());
    EXPECT_EQ(*byEffect.effect(), 1);

    O::Met::Zone byLimit(Limit<O::Met::Sample>(O::Met::Sample(1.0f), O::Met::Sample(3.0f)));
    EXPECT_FALSE(byLimit.effect().valid());
    // A range can be replaced only where there is one already, as here: the maximum goes from 3 to
    // 6.
    byLimit.limit(Limit<O::Met::Sample>(O::Met::Sample(3.0f), O::Met::Sample(6.0f)));
    EXPECT_EQ((*byLimit.limit()).maximum().met(), 6.0f);

    // No range to replace: refused over the range given, and still none.
    O::Met::Zone zone = byEffect;
    Limit<O::Met::Sample> const range(O::Met::Sample(1.0f), O::Met::Sample(2.0f));
    Thrown const e = Throws([&] { zone.limit(range); });
    Abstract const* cause = ExpectRefusalOf(e.get(), range);
    // The cause is an access error: setting the range reaches into the optional that should hold
    // it, and this one is empty.
    EXPECT_NE(dynamic_cast<Access const*>(cause), nullptr) << NameOf(cause);
    EXPECT_FALSE(zone.limit().valid());
}

TEST(MetZone, OneZonePerZoneTimeOfTheDay) {
    // The fourth time is zero and still yields a zone, so positions in the list match positions in
    // the summary.
    O::Summary::Data const day(1u, Duration(), Energy,
                               {Duration(1000LL), Duration(2000LL), Duration(3000LL), Duration()});
    auto const zones = O::Met::Zones(day);
    ASSERT_EQ(zones.size(), 4u);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        auto const* zone = dynamic_cast<O::Met::Zone const*>(zones[i].get());
        ASSERT_NE(zone, nullptr);
        // A zone's effect is its position: the times 1000, 2000, 3000 and zero get the effects 0,
        // 1, 2 and 3.
        EXPECT_EQ(*zone->effect(), static_cast<int>(i));
        EXPECT_FALSE(zone->limit().valid());
        EXPECT_EQ(zone->inside(), day.zones()[i]);
    }
    EXPECT_TRUE(O::Met::Zones(O::Summary::Data()).empty());
}

TEST(Summary, ConstructorsFillWhatTheyAreGiven) {
    O::Summary::Week const none;
    EXPECT_FALSE(none.incomplete());
    EXPECT_FALSE(none.targets().valid());
    EXPECT_FALSE(none.feedback().valid());
    EXPECT_FALSE(none.advice().valid());
    EXPECT_EQ(none.results().exercises(), 0u);

    // Targets and results have the same type, so swapping them would still compile; the counts 5
    // and 3 reveal the order.
    O::Summary::Data const targets(5u, Duration(18000000LL), Energy, {});
    O::Summary::Data const results(3u, Duration(9000000LL), Energy, {});
    O::Summary::Week const week(Date(2024, 4, 29), Date(2024, 5, 5), targets, results,
                                static_cast<O::Summary::Feedback>(2),
                                static_cast<O::Summary::Advice>(7), false);
    EXPECT_EQ((*week.targets()).exercises(), 5u) << "the targets come first";
    EXPECT_EQ(week.results().exercises(), 3u);
    EXPECT_EQ(*week.advice(), 7);

    O::Summary::Day const day(4u, Date(2024, 5, 6), results, true);
    EXPECT_FALSE(day.targets().valid());
    EXPECT_EQ(*day.index(), 4u);
    O::Summary::Day const planned(Date(2024, 5, 6), targets, results, {}, {}, false);
    EXPECT_FALSE(planned.index().valid());
    EXPECT_EQ((*planned.targets()).exercises(), 5u);

    // The two longer forms exclude each other: one takes a distance and leaves active time and
    // steps empty, the other does the reverse.
    O::Summary::Data const distance(1u, Duration(), Energy, O::Distance::Sample(5.0), {});
    EXPECT_TRUE(distance.distance().valid());
    EXPECT_FALSE(distance.active().valid());
    EXPECT_FALSE(distance.steps().valid());
    O::Summary::Data const steps(1u, Duration(), Duration(600000LL), Energy, 4000u, {});
    EXPECT_EQ(*steps.steps(), 4000u);
    EXPECT_FALSE(steps.distance().valid());
}

TEST(Summary, FailedAssignmentsLeaveTheTargetAsItWas) {
    O::Summary::Data const walked(2u, Duration(60000LL), Duration(600000LL), Energy, 4000u,
                                  {Duration(1000LL)});
    O::Summary::Data plain(1u, Duration(1000LL), O::Consumption::Sample(4187), {});

    // Data: the counts are taken before `active` is refused; all go back.
    Thrown e = Throws([&] { plain = walked; });
    Abstract const* cause = ExpectRefusalOf(e.get(), walked);
    EXPECT_NE(ExpectRefusalOf(cause, walked.active()), nullptr);
    EXPECT_EQ(plain.exercises(), 1u);
    EXPECT_EQ(plain.duration(), Duration(1000LL));
    EXPECT_EQ(plain.consumption().joules(), 4187u);

    // Day: refused as itself over the refusal of its results.
    O::Summary::Day day(1u, Date(2024, 1, 1), plain, true);
    O::Summary::Day const other(2u, Date(2024, 1, 2), walked, false);
    e = Throws([&] { day = other; });
    cause = ExpectRefusalOf(e.get(), other);
    // The chain is one level deeper than for the data alone: the day, then its results, then the
    // active time inside them.
    EXPECT_NE(ExpectRefusalOf(cause, other.results()), nullptr);
    EXPECT_EQ(*day.index(), 1u);
    EXPECT_EQ(day.date(), Date(2024, 1, 1));
    EXPECT_TRUE(day.incomplete());

    // Week: the dates are taken before the results are refused; the week is
    // put back and the refusal passed on as it is.
    O::Summary::Week week(Date(2024, 1, 1), Date(2024, 1, 7), plain, true);
    O::Summary::Week const next(Date(2024, 1, 8), Date(2024, 1, 14), walked, false);
    e = Throws([&] { week = next; });
    EXPECT_NE(ExpectRefusalOf(e.get(), next.results()), nullptr);
    EXPECT_EQ(week.start(), Date(2024, 1, 1));
    EXPECT_EQ(week.end(), Date(2024, 1, 7));
    EXPECT_TRUE(week.incomplete());
    // Targets the week has none of.
    O::Summary::Week const planned(Date(2024, 1, 8), Date(2024, 1, 14), plain, plain, {}, {}, false);
    e = Throws([&] { week = planned; });
    EXPECT_NE(ExpectRefusalOf(e.get(), planned.targets()), nullptr);
    EXPECT_EQ(week.start(), Date(2024, 1, 1));
    EXPECT_FALSE(week.targets().valid());

    // A default week has no optionals filled and takes another week that has none either.
    O::Summary::Week taken;
    taken = O::Summary::Week(Date(2024, 1, 8), Date(2024, 1, 14), plain, false);
    EXPECT_EQ(taken.end(), Date(2024, 1, 14));
}

// The dates cover both ends of a week and two crossings: Friday 2024-03-01 goes back four days
// over 29 February to the 26th, and Wednesday 2025-01-01 goes back two days into the old year.
TEST(Summary, AWeekSpansSevenDaysFromItsMonday) {
    struct Case {
        Date day;
        Date monday;
    };
    Case const cases[] = {
        {Date(2024, 5, 6), Date(2024, 5, 6)},  // a Monday
        {Date(2024, 5, 12), Date(2024, 5, 6)}, // a Sunday
        {Date(2024, 3, 1), Date(2024, 2, 26)}, // across a leap day
        {Date(2025, 1, 1), Date(2024, 12, 30)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day);
        EXPECT_EQ(O::Summary::Monday(c.day), c.monday);
        EXPECT_EQ(O::Summary::Monday(c.day).dow(), O::Monday);
        Date const last = O::Summary::LastDay(c.monday);
        EXPECT_EQ(last.dow(), O::Sunday);
        // FirstDay undoes LastDay: six days on from the Monday and six days back.
        EXPECT_EQ(O::Summary::FirstDay(last), c.monday);
    }
    EXPECT_EQ(O::Summary::LastDay(Date(2024, 12, 30)), Date(2025, 1, 5));
}

} // namespace
