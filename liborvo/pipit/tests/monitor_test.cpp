// The Pipit monitor against the emulator: its exercise record, the daily
// activity records read once, the four user settings with the weight in
// whole pounds, and the logo write with its debug exchange.
#include "liborvo/curlew/tests/family.h"
#include "liborvo/pipit/monitor.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/measure.h"

using namespace CurlewFamilyTest;

namespace {

using Pipits = Family<CurlewDevice::Model::Pipit, 0>;

// Times are given as hour, minute, second: the duration is 45 minutes, zone 0 holds 1:15:30 and
// zone 1 holds 0:20:00.
cw::PipitExercise PipitStored(int number) {
    cw::PipitExercise e;
    e.number = number;
    e.duration = {0, 45, 0};
    e.start = {9, 15, 30};
    e.date = {2011, 3, 10};
    e.kilocalories = 300;
    e.metres = 10000;
    e.zones = {{{1, 15, 30}, {0, 20, 0}}};
    e.steps = 5432;
    return e;
}

// Only the weight varies between callers. The values used, 154.9 and 200.0, both lie within the
// limits of 44.0 and 439.1 pounds, so the limits do not come into play.
O::User::Settings PipitWanted(double pounds) {
    using O::Height::Imperial;
    using O::Height::Metric;
    O::Height::Sample const low(Metric(90), Imperial(36)), high(Metric(212), Imperial(84));
    return O::User::Settings(
        O::Limited<O::Date>(O::Date(1984, 4, 12),
                            O::Limit<O::Date>(O::Date(1920, 1, 1), O::Date(2100, 1, 1))),
        O::Optional<O::Gender>(O::Female),
        O::Limited<O::Weight::Sample>(
            O::Weight::Sample(pounds),
            O::Limit<O::Weight::Sample>(O::Weight::Sample(44.0), O::Weight::Sample(439.1))),
        O::Limited<O::Height::Sample>(O::Height::Sample(Metric(178), Imperial(70)),
                                      O::Limit<O::Height::Sample>(low, high)));
}

} // namespace

TEST_F(Pipits, ARecordDecodesIntoStepsDistanceEnergyAndTwoZones) {
    // The second file differs from the first only in its number and its zero distance, so the last
    // distance check isolates that one field.
    cw::PipitExercise idle = PipitStored(1);
    idle.metres = 0;
    unit->setFiles({cw::packPipit(PipitStored(0)), cw::packPipit(idle)});
    auto& pipit = attach<O::Pipit::Monitor>(10000, 2);
    ASSERT_EQ(pipit.exercises().size(), 2u);
    O::Exercise::Abstract const& walk = *pipit.exercises()[0];
    EXPECT_EQ(walk.start(), O::DateTime(2011, 3, 10, 9, 15, 30));
    EXPECT_EQ(walk.duration(), O::Duration(0u, 45, 0, 0));
    EXPECT_EQ(pipit.steps(walk), 5432u);
    EXPECT_DOUBLE_EQ(pipit.distance(walk).value().kilometers(), 10.0);
    // 300 kcal in the record are 300000 calories, the figure the conversion to joules starts from.
    EXPECT_EQ(pipit.consumption(walk).joules(), O::Consumption::Calories2Joules(300000));
    EXPECT_FALSE(pipit.fat(walk).valid());
    auto const& zones = pipit.zones(walk);
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0]->inside(), O::Duration(1u, 15, 30, 0));
    EXPECT_EQ(dynamic_cast<O::Activity::Zone const&>(*zones[0]).effect(),
              O::Activity::Zone::Fitness);
    EXPECT_EQ(dynamic_cast<O::Activity::Zone const&>(*zones[1]).effect(),
              O::Activity::Zone::Health);
    // The distance is set even when nothing was covered.
    EXPECT_DOUBLE_EQ(pipit.distance(*pipit.exercises()[1]).value().kilometers(), 0.0);

    // The stranger has the walk's date but is not an object from the monitor's list, and that is
    // what has to be refused. fat() is tried as well, since it has no value to give and could
    // easily skip the check.
    O::Curlew::Exercise const stranger(0, O::Date(2011, 3, 10), O::Time(1, 2, 3),
                                       O::Duration(1000u));
    EXPECT_THROW(pipit.fat(stranger), O::Exception::Argument<O::Exercise::Abstract&>);
    EXPECT_THROW(pipit.steps(stranger), O::Exception::Argument<O::Exercise::Abstract&>);
}

TEST_F(Pipits, ActivityRecordsAreReadOnceAndKeepTheirKilocaloriesAsCalories) {
    auto& pipit = attach<O::Pipit::Monitor>(10000);
    // This first read finds no days. The empty answer is not kept as final, so the next call asks
    // the unit again and finds the day set below.
    EXPECT_TRUE(pipit.records().empty());
    // The record of the day: 2011-03-10, 2 h 45 min, 300 kcal.
    unit->setActivities({1, 10, 3, 11, 0x45, 0x02, 0x2C, 0x01, 0, 0});
    std::vector<O::Activity::Record> const& records = pipit.records(); // asked again
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].date(), O::Date(2011, 3, 10));
    EXPECT_EQ(records[0].duration(), O::Duration(2u, 45, 0, 0));
    // The bytes 0x2C, 0x01 are 300 kilocalories, held as 300 * 1000 calories.
    EXPECT_EQ(records[0].consumption().calories(), 300000u);
    EXPECT_EQ(records[0].consumption().joules(), O::Consumption::Calories2Joules(300000));

    // The log is emptied so that an exchange sent by reset() or by the second records() would show
    // up in it.
    unit->clearLog();
    pipit.reset(0);
    EXPECT_EQ(pipit.records().size(), 1u);
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(Pipits, AnActivityReplyOfTheWrongLengthOrDateKeepsNoRecords) {
    auto& pipit = attach<O::Pipit::Monitor>(10000);
    struct Case {
        char const* what;
        orvodsim::Bytes reply;
    };
    // One record needs 1 + 9 = 10 bytes, so the first two replies, of 11 and 9 bytes, fail on
    // length. The third has the right length and fails later, when 31 February is turned into a
    // date.
    Case const cases[] = {
        {"one byte too many", {1, 10, 3, 11, 0x45, 0x02, 0x2C, 0x01, 0, 0, 0}},
        {"one byte short", {1, 10, 3, 11, 0x45, 0x02, 0x2C, 0x01, 0}},
        {"no date", {1, 31, 2, 11, 0x45, 0x02, 0x2C, 0x01, 0, 0}},
    };
    for (Case const& c : cases) {
        unit->setActivities(c.reply);
        // Wrong length and wrong date are different errors inside, but the caller sees both as a
        // connection exception.
        EXPECT_THROW(pipit.records(), O::Connection::Exception) << c.what;
        // The unit now reports no days, so a record left over from the failed read would be the
        // only thing that could make the list non-empty.
        unit->setActivities({0});
        EXPECT_TRUE(pipit.records().empty()) << c.what;
    }
}

TEST_F(Pipits, TheWeightTravelsInWholePoundsInSevenBytes) {
    auto& pipit = attach<O::Pipit::Monitor>(10000);
    pipit.settings(PipitWanted(154.9));
    orvodsim::Logged const write = unit->log().front();
    ASSERT_EQ(write.code, 13u);
    // 154.9 pounds are cut, not rounded, to 154, sent as 0x9A, 0x00 with the low byte first. Then
    // come the height of 178 cm, day 12, month 4, 84 for 1984, and 1 for female.
    EXPECT_EQ(write.payload, (orvodsim::Bytes{0x9A, 0x00, 178, 12, 4, 84, 1}));
    // This is a reference to the settings the monitor holds, not a copy, so the check after the
    // failed write sees their current state.
    O::User::Settings const& read = pipit.settings();
    EXPECT_DOUBLE_EQ(read.weight().value().value().pounds(), 154.0);
    EXPECT_EQ(read.birthday().value().value(), O::Date(1984, 4, 12));

    // Code 13 is the settings write seen in the log above. With it failing, the 200 pounds must
    // not stay in the monitor: the held weight has to be 154 again.
    unit->failCode(13);
    EXPECT_THROW(pipit.settings(PipitWanted(200.0)), O::Connection::Exception);
    EXPECT_DOUBLE_EQ(read.weight().value().value().pounds(), 154.0);
}

TEST_F(Pipits, ALogoWriteSurvivesAnUnansweredDebugExchange) {
    auto& pipit = attach<O::Pipit::Monitor>(10000);
    // Only the debug exchange fails. The log shows both messages went out, the logo write as 9 and
    // the debug exchange as 0, and the call still returns normally.
    unit->setDebug(CurlewDevice::DebugAnswer::Failed);
    O::Logo::Monochrome logo(10, 8);
    logo.pixel(0, 0, true);
    pipit.logo(logo);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{9, 0}));
    unit->clearLog();
    // Reading the logo back asks the unit with code 12 instead of returning the bitmap just
    // written.
    EXPECT_EQ(pipit.logo().width(), 10u);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{12}));
}
