// The device cardio program and weekly summaries as web objects, the
// energy in the web's whole kilocalories.
#include "corvid/sync/programconversions.h"

#include "liborvo/cardio/program.h"
#include "liborvo/system/measure.h"
#include "liborvo/summary/summary.h"

#include <gtest/gtest.h>

namespace {

using Orvo::Duration;
using Orvo::Heartrate::Sample;

// Builds a sample from thousandths of a kilocalorie, the library's own unit, so 55000 here is 55
// on the web. The tests write device energies in this unit and expect web energies in whole
// kilocalories.
Orvo::Consumption::Sample calories(unsigned int value) {
    Orvo::Consumption::Sample sample;
    sample.calories(value);
    return sample;
}

TEST(CardioProgramConversion, CarriesFlagTotalsAndEveryZoneInOrder) {
    // The second zone lasts 90500 ms, not a whole number of seconds, so a conversion that went
    // through seconds would come back as 90000 and fail below. Its energy is zero to tell a
    // measured nothing from a missing value.
    std::vector<Orvo::Cardio::Zone> zones{
        Orvo::Cardio::Zone(Duration(600000u), Orvo::Limit<Sample>(Sample(100), Sample(120)),
                           calories(55000)),
        Orvo::Cardio::Zone(Duration(90500u), Orvo::Limit<Sample>(Sample(121), Sample(180)),
                           calories(0)),
    };
    Orvo::Cardio::Program device(zones, Duration(3600000u), Orvo::Cardio::Second, 7,
                                 calories(400000));
    // A program built with this constructor starts out active, so the flag has to be cleared for
    // the inactive state to be what crosses over.
    device.active(false);

    const Corvid::Object::Program::CardioProgram web =
        convertOrvoCardioProgramToCorvidCardioProgram(device);
    EXPECT_FALSE(web.active());
    EXPECT_EQ(web.duration().toMilliseconds(), 3600000u);
    EXPECT_EQ(web.exercises(), 7);
    // The device program brings no id of its own. The program phase treats a web program with id 0
    // as no program at all.
    EXPECT_EQ(web.id(), 0);
    // The 400000 given to the device program does not arrive in this field: 0 is expected, not
    // 400. Energy is carried by the zones.
    EXPECT_EQ(web.calories(), 0);
    // An assertion rather than an expectation, because the lines below index the list and must not
    // run on a shorter one.
    ASSERT_EQ(web.zoneList().size(), 2);
    const auto* first = web.zoneList()[0];
    EXPECT_EQ(first->inZone().toMilliseconds(), 600000u);
    EXPECT_EQ(first->lower(), 100);
    EXPECT_EQ(first->upper(), 120);
    ASSERT_FALSE(first->calories().isNull());
    EXPECT_EQ(first->calories().value(), 55);
    const auto* second = web.zoneList()[1];
    EXPECT_EQ(second->inZone().toMilliseconds(), 90500u);
    EXPECT_EQ(second->lower(), 121);
    EXPECT_EQ(second->upper(), 180);
    // Zero calories are a value, not an absent one.
    ASSERT_FALSE(second->calories().isNull());
    EXPECT_EQ(second->calories().value(), 0);

    // The zones belong to the web program and survive its copies.
    Corvid::Object::Program::CardioProgram copy = web;
    EXPECT_EQ(copy.zoneList().size(), 2);
}

TEST(WeeksConversion, OptionalPartsOnlyWhenTheDeviceWeekHasThem) {
    // A distance of 12.9 tells truncation from rounding: the web must show 12, where rounding
    // would give 13.
    Orvo::Summary::Data targets(3, Duration(7200000u), calories(900000), Orvo::Distance::Sample(12.9),
                                {Duration(1000u), Duration(2000u)});
    // Built without a distance, which the web reads as 0 because its field has no absent state in
    // these checks.
    Orvo::Summary::Data results(2, Duration(3600000u), calories(500000), {Duration(3000u)});
    // The first week fills every part. The second uses the short constructor, which takes results
    // but no targets, feedback or advice.
    std::vector<Orvo::Summary::Week> weeks{
        Orvo::Summary::Week(Orvo::Date(2026, 3, 2), Orvo::Date(2026, 3, 8), targets, results,
                            Orvo::Optional<Orvo::Summary::Feedback>(Orvo::Summary::Feedback(5)),
                            Orvo::Optional<Orvo::Summary::Advice>(Orvo::Summary::Advice(13)),
                            false),
        Orvo::Summary::Week(Orvo::Date(2026, 3, 9), Orvo::Date(2026, 3, 15), results, true),
    };

    const QList<Corvid::Object::Summary::Week> web = convertOrvoSummaryWeeksToCorvidWeeks(weeks);
    ASSERT_EQ(web.size(), 2);
    const auto& full = web[0];
    EXPECT_EQ(full.id(), 0);
    EXPECT_EQ(full.startDate(), QDate(2026, 3, 2));
    EXPECT_EQ(full.endDate(), QDate(2026, 3, 8));
    // The device week was built with the bare number 13, and feedback with 5; the conversion must
    // map each to its named web value.
    EXPECT_EQ(full.advice(), Corvid::Object::Summary::Week::TRAIN_AS_PLANNED);
    EXPECT_EQ(full.feedback(), Corvid::Object::Summary::Week::GOOD_TRAINING_WEEK);
    EXPECT_EQ(full.targets().exercises(), 3);
    EXPECT_EQ(full.targets().calories(), 900);
    EXPECT_EQ(full.targets().duration().toMilliseconds(), 7200000u);
    EXPECT_EQ(full.targets().distance(), 12); // whole kilometres, truncated
    ASSERT_EQ(full.targets().zoneList().size(), 2);
    EXPECT_EQ(full.targets().zoneList()[1].inZone().toMilliseconds(), 2000u);
    EXPECT_EQ(full.results().exercises(), 2);
    EXPECT_EQ(full.results().distance(), 0); // no distance measured

    const auto& bare = web[1];
    EXPECT_EQ(bare.startDate(), QDate(2026, 3, 9));
    EXPECT_EQ(bare.advice(), Corvid::Object::Summary::Week::NO_ADVICE);
    EXPECT_EQ(bare.feedback(), Corvid::Object::Summary::Week::NO_FEEDBACK);
    // A week without targets still has a targets object on the web, with zero exercises and no
    // zones.
    EXPECT_EQ(bare.targets().exercises(), 0);
    EXPECT_TRUE(bare.targets().zoneList().isEmpty());
    EXPECT_EQ(bare.results().calories(), 500);

    EXPECT_TRUE(convertOrvoSummaryWeeksToCorvidWeeks({}).isEmpty());
}

// The library keeps thousandths of a kilocalorie; the web takes the nearest
// whole one, in a week's totals as in a cardio zone.
TEST(EnergyConversion, TheWebGetsTheNearestWholeKilocalorie) {
    // The pair 1499 and 1500 fixes the rounding point: 1 and 2, where truncation would give 1 for
    // both. The joules case reads back as 28647001, which rounding up would turn into 28648.
    const struct {
        const char* what;
        Orvo::Consumption::Sample energy;
        int kilocalories;
    } cases[] = {
        {"none", calories(0), 0},
        {"a whole kilocalorie", calories(2380000), 2380},
        {"just below a half", calories(1499), 1},
        {"a half", calories(1500), 2},
        {"the highest 16-bit count", calories(65535000), 65535},
        // A unit's whole kilocalories kept as joules read back a calorie
        // above them.
        {"through joules",
         Orvo::Consumption::Sample(Orvo::Consumption::Calories2Joules(28647000)), 28647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Orvo::Summary::Data data(1, Duration(60000u), c.energy, {});
        EXPECT_EQ(convertOrvoSummaryDataToCorvidSummaryData(data).calories(), c.kilocalories);
        // The same energy goes through the zone conversion, so both paths must round alike. The
        // program's own energy is 0, leaving the zone as the only source of the expected number.
        const Orvo::Cardio::Program program(
            {Orvo::Cardio::Zone(Duration(60000u), Orvo::Limit<Sample>(Sample(100), Sample(120)),
                                c.energy)},
            Duration(3600000u), Orvo::Cardio::Second, 1, calories(0));
        const Corvid::Object::Program::CardioProgram web =
            convertOrvoCardioProgramToCorvidCardioProgram(program);
        ASSERT_EQ(web.zoneList().size(), 1);
        EXPECT_EQ(web.zoneList()[0]->calories().value(), c.kilocalories);
    }
}

} // namespace
