// The involved parts of a downloaded exercise as web objects: speed range
// types, limits, race pace, phase results, the route and the feedback.
#include "corvid/sync/exesyncphaseconverter.h"
#include "corvid/sync/tests/exercisekit.h"
#include "corvid/sync/unitconverters.h"

#include "liborvo/exercise/phases.h"
#include "liborvo/pace/pace.h"
#include "liborvo/racepace/result.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Converters::UnitConverters::UnitConverter;
using Converters::UnitConverters::UnitConverterRegistry;
namespace Web = Corvid::Object;

// Looks a model's converter up by name and switches it to metric before use, so the expected
// numbers do not depend on the imperial setting it had before. The pointer is dereferenced at
// once, so the name has to be one the registry knows. The setting is written into the object
// converterFor hands out, not into a copy made here.
const UnitConverter& metricConverter(const char* model) {
    UnitConverter* converter = UnitConverterRegistry::converterFor(QString::fromLatin1(model));
    converter->imperial = 0;
    return *converter;
}

// Durations are built from milliseconds: 10 minutes become 600000. The product is unsigned 32-bit
// arithmetic, so counts above 71582 would wrap.
Orvo::Duration phaseMinutes(unsigned int count) {
    return Orvo::Duration(count * 60000u);
}

// The three zone times differ (1000, 2000 and 3000 ms), so a conversion that swapped above, inside
// and below would fail on the numbers.
Orvo::Heartrate::Focus heartFocus(unsigned char lower, unsigned char upper) {
    Orvo::Heartrate::Focus focus{Orvo::Limit<Orvo::Heartrate::Sample>(
        Orvo::Heartrate::Sample(lower), Orvo::Heartrate::Sample(upper))};
    focus.above(Orvo::Duration(1000u));
    focus.inside(Orvo::Duration(2000u));
    focus.below(Orvo::Duration(3000u));
    return focus;
}

// Uses 4000, 5000 and 6000 ms, values that heartFocus does not use, so times taken from the wrong
// kind of focus would show as well.
Orvo::Speed::Focus speedFocus(float lower, float upper) {
    Orvo::Speed::Focus focus{
        Orvo::Limit<Orvo::Speed::Sample>(Orvo::Speed::Sample(lower), Orvo::Speed::Sample(upper))};
    focus.above(Orvo::Duration(4000u));
    focus.inside(Orvo::Duration(5000u));
    focus.below(Orvo::Duration(6000u));
    return focus;
}

// The rows with a sport are paired with a model whose default is the opposite answer. Cycling runs
// on the Linnet, which gives 0 by itself, and expects 1; running and the unknown type run on the
// Heron and the Finch, which give 1, and expect 0. A result of that kind cannot have come from the
// default.
TEST(SpeedRangeType, FromTheExerciseSportElseTheModelsDefault) {
    const SyncTest::KitExercise exercise;
    SyncTest::KitExerciseMonitor withoutSports;
    SyncTest::KitSportExerciseMonitor cycling;
    cycling.result =
        Orvo::Sport::Result(false, u"Bike", Orvo::Sport::Cycling, Orvo::Sport::Speed::AsSpeed);
    SyncTest::KitSportExerciseMonitor running;
    running.result =
        Orvo::Sport::Result(false, u"Run", Orvo::Sport::Running, Orvo::Sport::Speed::AsPace);
    SyncTest::KitSportExerciseMonitor unknown;
    // The cast makes a sport type the conversion has to treat as unknown. It must still count as a
    // sport being present, because the Finch default would give 1 and the row expects 0.
    unknown.result = Orvo::Sport::Result(false, u"", static_cast<Orvo::Sport::Type>(9),
                                         Orvo::Sport::Speed::AsSpeed);

    const struct {
        const char* what;
        // Held by reference to the common base, so that monitors with and without sports fit in
        // one table. The monitors are declared before the table and outlive it.
        Orvo::Exercise::Monitor& monitor;
        const char* model;
        int expected;
    } rows[] = {
        {"no sports, Heron default", withoutSports, "Heron", 1},
        {"no sports, Finch default", withoutSports, "Finch", 1},
        {"no sports, default", withoutSports, "Linnet", 0},
        {"cycling on a running default", cycling, "Linnet", 1},
        {"running on a cycling default", running, "Heron", 0},
        {"unknown type is running", unknown, "Finch", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ExeSyncPhaseConverter::speedRangeType(exercise, row.monitor,
                                                        metricConverter(row.model)),
                  row.expected)
            << row.what;
}

// The limit converters take a pointer to a focus of any kind and answer with something that tests
// false unless the kind matches. A null focus counts as no match, so callers need not check for it
// first.
TEST(FocusLimits, OnlyTheirOwnKindOfFocus) {
    const UnitConverter& heron = metricConverter("Heron");
    const Orvo::Heartrate::Focus heart = heartFocus(120, 150);
    // One value goes down and one goes up: 10.04 is 100.4 tenths and becomes 100, 12.96 is 129.6
    // tenths and becomes 130. Cutting off the digits would give 129 for the second, so the pair
    // tells rounding from truncation.
    const Orvo::Speed::Focus speed = speedFocus(10.04f, 12.96f);
    // A third kind of focus that neither converter accepts. Without it, a converter that merely
    // excluded the other one's kind would pass.
    const Orvo::Pace::Focus pace;

    const auto heartLimit = ExeSyncPhaseConverter::convertHeartrateLimit(&heart);
    // Fatal on failure, because the lines below dereference the result.
    ASSERT_TRUE(heartLimit);
    EXPECT_EQ(heartLimit->lower(), 120);
    EXPECT_EQ(heartLimit->upper(), 150);
    EXPECT_EQ(heartLimit->aboveZone().toMilliseconds(), 1000u);
    EXPECT_EQ(heartLimit->inZone().toMilliseconds(), 2000u);
    EXPECT_EQ(heartLimit->belowZone().toMilliseconds(), 3000u);

    const auto speedLimit = ExeSyncPhaseConverter::convertSpeedLimit(&speed, heron);
    ASSERT_TRUE(speedLimit);
    EXPECT_EQ(speedLimit->lower(), 100 * 0.1); // rounded to the tenth on the Heron
    EXPECT_EQ(speedLimit->upper(), 130 * 0.1);
    EXPECT_EQ(speedLimit->aboveZone().toMilliseconds(), 4000u);
    EXPECT_EQ(speedLimit->inZone().toMilliseconds(), 5000u);
    EXPECT_EQ(speedLimit->belowZone().toMilliseconds(), 6000u);

    EXPECT_FALSE(ExeSyncPhaseConverter::convertHeartrateLimit(&speed));
    EXPECT_FALSE(ExeSyncPhaseConverter::convertHeartrateLimit(&pace));
    EXPECT_FALSE(ExeSyncPhaseConverter::convertHeartrateLimit(nullptr));
    EXPECT_FALSE(ExeSyncPhaseConverter::convertSpeedLimit(&heart, heron));
    EXPECT_FALSE(ExeSyncPhaseConverter::convertSpeedLimit(&pace, heron));
    EXPECT_FALSE(ExeSyncPhaseConverter::convertSpeedLimit(nullptr, heron));
}

// The same result goes through two models to show that the precision comes from the converter. The
// distance goes in as kilometres and comes out as metres.
TEST(RacePace, DurationAndDistanceInMetres) {
    const Orvo::RacePace::Result result(phaseMinutes(50), Orvo::Distance::Sample(10.26));
    const Web::RacePace::RacePaceInfo linnet =
        ExeSyncPhaseConverter::convertRacePace(result, metricConverter("Linnet"));
    EXPECT_EQ(linnet.duration().toMilliseconds(), 3000000u);
    ASSERT_FALSE(linnet.distance().isNull());
    // The Linnet cuts to tenths: 10.26 is 102.6 tenths and becomes 102, about 10200 metres, where
    // rounding would have given 103.
    EXPECT_EQ(linnet.distance().value(), 102 * 0.1 * 1000);
    const Web::RacePace::RacePaceInfo robin =
        ExeSyncPhaseConverter::convertRacePace(result, metricConverter("Robin"));
    // The Robin keeps hundredths, so the same distance comes out as 1026 steps, about 10260
    // metres.
    EXPECT_EQ(robin.distance().value(), 1026 * 0.01 * 1000);
}

// What createLimitsAndEndingConditions made of one phase result.
struct PhaseOutcome {
    // None stands for a condition object with no part set, and also for a condition that is
    // absent; endingOf reports the second case as a failure of its own.
    enum Ending { None, ByDuration, ByDistance, Manually };
    // NoLimit means there is no limit object at all, EmptyLimit that there is one with neither a
    // heart rate nor a speed part. The two are kept apart because a focus that does not fit the
    // type byte still yields a limit object.
    enum Guide { NoLimit, EmptyLimit, HeartRate, Speed };
};

// Reduces the ending condition to one value that a table row can name, and checks on the way that
// the condition exists and that its parts exclude one another.
PhaseOutcome::Ending endingOf(const Web::Phases::PhaseResult& result) {
    const Web::Conditions::EndingCondition* condition = result.endingCondition();
    // An EXPECT, since the fatal ASSERT macros cannot be used in a function that returns a value.
    // The null test after it keeps the function from dereferencing null once the failure is
    // recorded.
    EXPECT_NE(condition, nullptr);
    if (!condition)
        return PhaseOutcome::None;
    // Each comparison adds 0 or 1, so the sum is the number of parts set. With at most one set,
    // the order of the tests below does not affect the answer.
    const int set = (condition->durationEndingCondition() != nullptr) +
                    (condition->distanceEndingCondition() != nullptr) +
                    (condition->manualEndingCondition() != nullptr);
    EXPECT_LE(set, 1);
    if (condition->durationEndingCondition())
        return PhaseOutcome::ByDuration;
    if (condition->distanceEndingCondition())
        return PhaseOutcome::ByDistance;
    if (condition->manualEndingCondition())
        return PhaseOutcome::Manually;
    return PhaseOutcome::None;
}

// Unlike the ending, a limit may be absent, which is a valid outcome here and not a failure.
PhaseOutcome::Guide guideOf(const Web::Phases::PhaseResult& result) {
    const Web::Guidance::GuidanceLimit* limit = result.limit();
    if (!limit)
        return PhaseOutcome::NoLimit;
    // No type byte or focus in these tests may produce a sport zone limit, and heart rate and
    // speed must not both be set. Otherwise the first match below would hide the second.
    EXPECT_EQ(limit->sportzoneLimit(), nullptr);
    EXPECT_FALSE(limit->heartRateLimit() && limit->speedLimit());
    if (limit->heartRateLimit())
        return PhaseOutcome::HeartRate;
    if (limit->speedLimit())
        return PhaseOutcome::Speed;
    return PhaseOutcome::EmptyLimit;
}

// The rows show how the type byte splits. The upper four bits choose the ending: 1 is duration, 2
// distance, 4 manual. They are compared as a whole, so 0x31, with two of those bits set, gives no
// ending. The lower four choose which focus counts: 1 and 2 want heart rate, 4 wants speed. A
// focus that does not fit, as in 0x14 with a heart rate focus, gives an empty limit, and no focus
// gives no limit.
TEST(PhaseLimitsAndEndings, FromTheTypeByteAndTheFocus) {
    enum FocusKind { NoFocus, HeartFocus, SpeedFocus };
    const struct {
        unsigned char type;
        FocusKind focus;
        // Chooses between a SpeedPhase, which carries a distance, and a plain phase result, which
        // has none. Only the byte decides the ending, so 0x22 on a plain phase still ends by
        // distance.
        bool distancePhase;
        PhaseOutcome::Ending ending;
        PhaseOutcome::Guide guide;
    } rows[] = {
        {0x21, HeartFocus, true, PhaseOutcome::ByDistance, PhaseOutcome::HeartRate},
        {0x48, NoFocus, true, PhaseOutcome::Manually, PhaseOutcome::NoLimit},
        {0x22, HeartFocus, false, PhaseOutcome::ByDistance, PhaseOutcome::HeartRate},
        {0x22, SpeedFocus, false, PhaseOutcome::ByDistance, PhaseOutcome::EmptyLimit},
        {0x14, SpeedFocus, true, PhaseOutcome::ByDuration, PhaseOutcome::Speed},
        {0x14, HeartFocus, true, PhaseOutcome::ByDuration, PhaseOutcome::EmptyLimit},
        {0x18, HeartFocus, false, PhaseOutcome::ByDuration, PhaseOutcome::EmptyLimit},
        {0x11, NoFocus, false, PhaseOutcome::ByDuration, PhaseOutcome::NoLimit},
        {0x31, HeartFocus, false, PhaseOutcome::None, PhaseOutcome::HeartRate},
        {0x00, NoFocus, false, PhaseOutcome::None, PhaseOutcome::NoLimit},
        {0x80, SpeedFocus, false, PhaseOutcome::None, PhaseOutcome::EmptyLimit},
    };
    const UnitConverter& converter = metricConverter("Linnet");
    // The first value is the phase's own time, the second the running total. They differ so that
    // an ending made from the total, 1500000 ms, would not match the 600000 expected below.
    const Orvo::Cumulative<Orvo::Duration> duration(phaseMinutes(10), phaseMinutes(25));
    // Again own value, then running total. On the Linnet 1.26 km is cut to 12 tenths, about 1200
    // metres; the total of 3.0 must not appear.
    const Orvo::Exercise::DistanceValue distance(Orvo::Distance::Sample(1.26),
                                                 Orvo::Distance::Sample(3.0));
    for (const auto& row : rows) {
        // Held by its base type and handed over as such, so the conversion has to find out at run
        // time whether the phase has a distance.
        std::unique_ptr<Orvo::Phase::Result> result;
        if (row.distancePhase) {
            const Orvo::Exercise::SpeedValue speed;
            if (row.focus == HeartFocus)
                result = std::make_unique<Orvo::Exercise::SpeedPhase>(
                    u"P", row.type, 0, 0, duration, heartFocus(100, 140), speed, distance,
                    Orvo::Exercise::StrideValue());
            else if (row.focus == SpeedFocus)
                result = std::make_unique<Orvo::Exercise::SpeedPhase>(
                    u"P", row.type, 0, 0, duration, speedFocus(8, 11), speed, distance,
                    Orvo::Exercise::StrideValue());
            else
                result = std::make_unique<Orvo::Exercise::SpeedPhase>(
                    u"P", row.type, 0, 0, duration, speed, distance, Orvo::Exercise::StrideValue());
        } else if (row.focus == HeartFocus) {
            result = std::make_unique<Orvo::Phase::Result>(u"P", row.type, 0, 0, duration,
                                                           heartFocus(100, 140));
        } else if (row.focus == SpeedFocus) {
            result = std::make_unique<Orvo::Phase::Result>(u"P", row.type, 0, 0, duration,
                                                           speedFocus(8, 11));
        } else {
            result = std::make_unique<Orvo::Phase::Result>(u"P", row.type, 0, 0, duration);
        }

        // A new object for each row, so a part set by an earlier row cannot be mistaken for the
        // result of this one.
        Web::Phases::PhaseResult web;
        ExeSyncPhaseConverter::createLimitsAndEndingConditions(web, *result, converter);
        // Widened to int for the messages: a stream prints an unsigned char as a character, and
        // std::hex acts on integers only.
        const int type = row.type;
        EXPECT_EQ(endingOf(web), row.ending) << std::hex << type;
        EXPECT_EQ(guideOf(web), row.guide) << std::hex << type;

        const Web::Conditions::EndingCondition* ending = web.endingCondition();
        // endingOf has already recorded the failure, so the row is just left before the pointer is
        // used.
        if (!ending)
            continue;
        if (ending->durationEndingCondition()) {
            EXPECT_EQ(ending->durationEndingCondition()->duration().toMilliseconds(), 600000u);
        }
        if (ending->manualEndingCondition()) {
            // A manual ending also carries the phase's own duration, although the duration is not
            // what ends the phase.
            EXPECT_EQ(ending->manualEndingCondition()->duration().toMilliseconds(), 600000u);
        }
        if (ending->distanceEndingCondition()) {
            // A distance ending on a phase without a distance gets 0, not a missing condition. The
            // two 0x22 rows come here with a plain phase.
            EXPECT_EQ(ending->distanceEndingCondition()->distance(),
                      row.distancePhase ? 12 * 0.1 * 1000 : 0.0)
                << std::hex << type;
        }
        if (web.limit() && web.limit()->heartRateLimit()) {
            EXPECT_EQ(web.limit()->heartRateLimit()->lower(), 100);
            EXPECT_EQ(web.limit()->heartRateLimit()->upper(), 140);
        }
        if (web.limit() && web.limit()->speedLimit()) {
            // The upper speed of 11 is 110 tenths on the Linnet.
            EXPECT_EQ(web.limit()->speedLimit()->upper(), 110 * 0.1);
        }
    }
}

// Runs two phases through the whole conversion, one with every kind of value and one with hardly
// any, to show that absent parts stay null instead of turning into zeros. A third phase on another
// monitor covers the default speed range.
TEST(PhaseResults, EveryRecordedPhaseInOrder) {
    const UnitConverter& converter = metricConverter("Linnet");
    // Phase start times are counted from this moment, so the expected ones below lie after 10:00.
    const SyncTest::KitExercise exercise(Orvo::DateTime(2026, 3, 1, 10, 0, 0));
    SyncTest::KitSportExerciseMonitor monitor;
    monitor.result =
        Orvo::Sport::Result(false, u"Bike", Orvo::Sport::Cycling, Orvo::Sport::Speed::AsSpeed);

    using Orvo::Optional;
    // The first argument is the value at the end of the phase, the range is minimum, average and
    // maximum. All four differ, so each expected number has one possible source.
    const Orvo::Exercise::HeartrateValue heartrate(
        Orvo::Heartrate::Sample(150),
        Orvo::Range<Optional<Orvo::Heartrate::Sample>>(Orvo::Heartrate::Sample(120),
                                                       Orvo::Heartrate::Sample(140),
                                                       Orvo::Heartrate::Sample(160)));
    // The average is left out on purpose: its neighbours must still be converted. The other values
    // have a second decimal that the Linnet cuts off.
    const Orvo::Exercise::SpeedValue speed(
        Orvo::Speed::Sample(12.99f),
        Orvo::Range<Optional<Orvo::Speed::Sample>>(Orvo::Speed::Sample(10.26f),
                                                   Optional<Orvo::Speed::Sample>(),
                                                   Orvo::Speed::Sample(15.55f)));
    // Here the maximum is the absent part, so that the gap is not at the same place as in the
    // speed range.
    const Orvo::Exercise::CadenceValue cadence(
        85, Orvo::Range<Optional<unsigned char>>(80, 84, Optional<unsigned char>()));
    monitor.phaseResults.push_back(std::make_unique<Orvo::Exercise::FullCadPhase>(
        u"Warm up", 0x21, 0, 0,
        Orvo::Cumulative<Orvo::Duration>(phaseMinutes(10), phaseMinutes(25)), heartFocus(120, 150),
        heartrate, speed,
        Orvo::Exercise::DistanceValue(Orvo::Distance::Sample(1.26), Orvo::Distance::Sample(3.0)),
        Orvo::Exercise::StrideValue(Orvo::Length::Sample(105.5)), cadence));
    // A base phase result with a manual type byte and no focus. Its own time is not a whole number
    // of seconds, which matters for its start time.
    monitor.phaseResults.push_back(std::make_unique<Orvo::Phase::Result>(
        u"", 0x48, 0, 0,
        Orvo::Cumulative<Orvo::Duration>(Orvo::Duration(300500u), phaseMinutes(30))));

    // The kit monitor serves as two of the arguments, the monitor of the exercise and the source
    // of the phase results, so it is passed twice.
    const QList<Web::Phases::PhaseResult> results =
        ExeSyncPhaseConverter::convertPhaseResults(exercise, monitor, monitor, converter);
    ASSERT_EQ(results.size(), 2);

    const Web::Phases::PhaseResult& full = results[0];
    EXPECT_EQ(full.name(), QStringLiteral("Warm up"));
    EXPECT_EQ(full.duration().toMilliseconds(), 600000u);
    // Running total 25 minutes, own 10: it started 15 minutes in.
    EXPECT_EQ(full.startTime(), QDateTime(QDate(2026, 3, 1), QTime(10, 15, 0), Qt::UTC));
    EXPECT_EQ(full.distance().value(), 12 * 0.1 * 1000);
    // The stride length is rounded, 105.5 to 106, while the Linnet's speeds and distances are cut.
    EXPECT_EQ(full.strideLengthAvg().value(), 106);
    ASSERT_NE(full.heartRate(), nullptr);
    EXPECT_EQ(full.heartRate()->minimum().value(), 120);
    EXPECT_EQ(full.heartRate()->average().value(), 140);
    EXPECT_EQ(full.heartRate()->maximum().value(), 160);
    ASSERT_NE(full.speed(), nullptr);
    // Comes from the monitor's cycling sport: the Linnet's own default is the other type.
    EXPECT_EQ(full.speed()->type(), Web::SpeedRange::CYCLING);
    // The expected value is written as whole steps times 0.1 because the comparison is exact. In
    // floating point 102 * 0.1 is not the same double as 10.2, so a plain literal could fail.
    EXPECT_EQ(full.speed()->minimum().value(), 102 * 0.1);
    EXPECT_TRUE(full.speed()->average().isNull());
    EXPECT_EQ(full.speed()->maximum().value(), 155 * 0.1);
    ASSERT_NE(full.cadence(), nullptr);
    EXPECT_EQ(full.cadence()->minimum().value(), 80);
    EXPECT_EQ(full.cadence()->average().value(), 84);
    EXPECT_TRUE(full.cadence()->maximum().isNull());
    ASSERT_NE(full.end(), nullptr);
    EXPECT_EQ(full.end()->heartRate().value(), 150);
    // 12.99 is 129.9 tenths and is cut to 129. This is the end value, not the maximum of the
    // range.
    EXPECT_EQ(full.end()->speed().value(), 129 * 0.1);
    EXPECT_EQ(full.end()->cadence().value(), 85);
    ASSERT_NE(full.endingCondition(), nullptr);
    ASSERT_NE(full.endingCondition()->distanceEndingCondition(), nullptr);
    EXPECT_EQ(full.endingCondition()->distanceEndingCondition()->distance(), 12 * 0.1 * 1000);
    ASSERT_NE(full.limit(), nullptr);
    ASSERT_NE(full.limit()->heartRateLimit(), nullptr);
    EXPECT_EQ(full.limit()->heartRateLimit()->lower(), 120);

    // A phase of no kind: name, duration, start, an empty end and its
    // ending; the start drops the device's milliseconds.
    const Web::Phases::PhaseResult& plain = results[1];
    EXPECT_TRUE(plain.name().isEmpty());
    EXPECT_EQ(plain.duration().toMilliseconds(), 300500u);
    // The total of 30 minutes is 1800000 ms; less the phase's own 300500 that leaves 1499500 ms,
    // or 24 minutes and 59.5 seconds after 10:00. The half second is dropped, not rounded up to
    // 10:25:00.
    EXPECT_EQ(plain.startTime(), QDateTime(QDate(2026, 3, 1), QTime(10, 24, 59), Qt::UTC));
    EXPECT_TRUE(plain.distance().isNull());
    EXPECT_TRUE(plain.strideLengthAvg().isNull());
    EXPECT_EQ(plain.heartRate(), nullptr);
    EXPECT_EQ(plain.speed(), nullptr);
    EXPECT_EQ(plain.cadence(), nullptr);
    // The end object exists even when nothing was recorded at the end, so its three values can be
    // read without a null check and are null themselves.
    ASSERT_NE(plain.end(), nullptr);
    EXPECT_TRUE(plain.end()->heartRate().isNull());
    EXPECT_TRUE(plain.end()->speed().isNull());
    EXPECT_TRUE(plain.end()->cadence().isNull());
    ASSERT_NE(plain.endingCondition(), nullptr);
    ASSERT_NE(plain.endingCondition()->manualEndingCondition(), nullptr);
    EXPECT_EQ(plain.endingCondition()->manualEndingCondition()->duration().toMilliseconds(),
              300500u);
    // With no focus there is no limit object, not an empty one.
    EXPECT_EQ(plain.limit(), nullptr);

    // Without sports the speed range takes the model's default.
    SyncTest::KitExerciseMonitor plainMonitor;
    // The phase's own time equals the running total, as for a first phase, so its start must be
    // the start of the exercise.
    plainMonitor.phaseResults.push_back(std::make_unique<Orvo::Exercise::SpeedPhase>(
        u"", 0x10, 0, 0, Orvo::Cumulative<Orvo::Duration>(phaseMinutes(1), phaseMinutes(1)), speed,
        Orvo::Exercise::DistanceValue(), Orvo::Exercise::StrideValue()));
    const QList<Web::Phases::PhaseResult> defaulted = ExeSyncPhaseConverter::convertPhaseResults(
        exercise, plainMonitor, plainMonitor, metricConverter("Heron"));
    ASSERT_EQ(defaulted.size(), 1);
    ASSERT_NE(defaulted[0].speed(), nullptr);
    EXPECT_EQ(defaulted[0].speed()->type(), Web::SpeedRange::CYCLING);
    EXPECT_EQ(defaulted[0].startTime(), QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0), Qt::UTC));
}

// Takes latitude before longitude, while the Sample constructor takes longitude first, hence the
// swap in the body. Tests that call the constructor directly use its order, so Sample(2, 1) there
// is the same place as located(1, 2).
Orvo::Location::Sample located(double latitude, double longitude,
                               const Orvo::Optional<unsigned int>& satellites,
                               const Orvo::Optional<unsigned int>& fix, const Orvo::DateTime& utc) {
    return Orvo::Location::Sample(longitude, latitude, satellites, fix,
                                  Orvo::Optional<Orvo::DateTime>(utc));
}

// DateTime converts to a count of milliseconds, so a shift is plain addition on that number.
Orvo::DateTime routeLater(const Orvo::DateTime& time, long long milliseconds) {
    return Orvo::DateTime(static_cast<long long>(time) + milliseconds);
}

// The route tests need only the offsets of the speed samples, which decide how many records there
// are and which locations are looked up; the speed itself is a filler.
Orvo::Speed::Collection speedsAtSeconds(std::initializer_list<unsigned int> seconds) {
    Orvo::Speed::Collection speeds;
    for (unsigned int second : seconds)
        speeds.emplace(Orvo::Duration(second * 1000u), Orvo::Speed::Sample(10.0f));
    return speeds;
}

TEST(Route, OneRecordPerSpeedSampleAlignedOnTheLocatedOnes) {
    Orvo::Location::Collection locations;
    locations.emplace(Orvo::Duration(1000u),
                      located(60.5, 25.25, 7u, 2u, Orvo::DateTime(2026, 3, 1, 10, 0, 0)));
    // Satellites missing: the previous record's count is kept.
    locations.emplace(Orvo::Duration(2000u), located(60.75, 25.5, Orvo::Optional<unsigned int>(),
                                                     1u, Orvo::DateTime(2026, 3, 1, 10, 0, 1)));
    // Between two speed samples: never looked up.
    locations.emplace(Orvo::Duration(2500u),
                      located(1, 1, 1u, 1u, Orvo::DateTime(2026, 3, 1, 10, 0, 2)));

    QDateTime start;
    // Starts as the opposite of the expected value, so the conversion has to write it.
    bool hasFix = false;
    const Location records = ExeSyncPhaseConverter::convertRoute(
        locations, speedsAtSeconds({0, 1, 2, 3}), start, hasFix);

    EXPECT_TRUE(hasFix);
    // Two gaps of 1000 ms before the second located sample, the third speed
    // sample.
    EXPECT_EQ(start, QDateTime(QDate(2026, 3, 1), QTime(9, 59, 59), Qt::UTC));
    EXPECT_EQ(start.timeSpec(), Qt::UTC);
    ASSERT_EQ(records.size(), 4);
    const struct {
        double latitude;
        double longitude;
        qint32 time;
        quint8 flags;
    } expected[] = {
        {0, 0, 0, 0},
        {60.5, 25.25, 1000, (2 << 6) | 7},
        {60.75, 25.5, 2000, (1 << 6) | 7},
        {0, 0, 0, 0},
    };
    // Records without a location are all zero, including the time offset of the last one. The
    // located ones agree with the start: 10:00:00 is 1000 ms after 09:59:59. The flags hold the
    // fix in the top two bits and the satellite count in the lower six.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(records[i].latitude, expected[i].latitude) << i;
        EXPECT_EQ(records[i].longitude, expected[i].longitude) << i;
        EXPECT_EQ(records[i].timeOffset, expected[i].time) << i;
        EXPECT_EQ(records[i].fixAndSatellites, expected[i].flags) << i;
    }
}

// In these rows the gap is the time between the first located record and the next one whose time
// differs, taken as it is, however many samples lie between. The start is that later time minus
// its record index times the gap. With a single time there is no gap, and the start is that time
// itself.
TEST(Route, FlagsStartTimesAndFixes) {
    const Orvo::DateTime noon(2026, 3, 1, 12, 0, 0);
    struct Row {
        const char* what;
        // A function and not a finished collection, so each row can build its locations with
        // several statements next to its expected values. It is called once, in the loop below.
        std::function<Orvo::Location::Collection()> locations;
        std::initializer_list<unsigned int> speedSeconds;
        QDateTime start;
        bool hasFix;
        std::vector<quint8> flags;
    };
    const Row rows[] = {
        {"one location: its own time is the start",
         [&] {
             Orvo::Location::Collection c;
             // Both values are too big for their bits: 70 keeps its low six bits, which is 6, and
             // 7 keeps its low two, which is 3.
             c.emplace(Orvo::Duration(2000u), located(1, 2, 70u, 7u, noon));
             return c;
         },
         {0, 1, 2},
         QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0), Qt::UTC),
         true,
         {0, 0, (3 << 6) | 6}},
        {"never a fix value: no fix, whatever the records",
         [&] {
             Orvo::Location::Collection c;
             c.emplace(Orvo::Duration(0u), located(1, 2, 5u, Orvo::Optional<unsigned int>(), noon));
             // The located records are 0 and 2, and their times are 4000 ms apart. The start is
             // 12:00:04 less 2 times 4000 ms, so 11:59:56. It is worked out even though no fix is
             // reported.
             c.emplace(Orvo::Duration(2000u),
                       located(1, 2, 6u, Orvo::Optional<unsigned int>(), routeLater(noon, 4000)));
             return c;
         },
         {0, 1, 2},
         QDateTime(QDate(2026, 3, 1), QTime(11, 59, 56), Qt::UTC),
         false,
         {5, 0, 6}},
        {"the first located record lacks both parts",
         [&] {
             Orvo::Location::Collection c;
             // With no earlier record to take them from, both parts are 0.
             c.emplace(Orvo::Duration(0u),
                       Orvo::Location::Sample(2, 1, Orvo::Optional<unsigned int>(),
                                              Orvo::Optional<unsigned int>(),
                                              Orvo::Optional<Orvo::DateTime>(noon)));
             c.emplace(Orvo::Duration(1000u),
                       located(1, 2, Orvo::Optional<unsigned int>(), 1u, routeLater(noon, 2000)));
             // The absent fix is carried over from the record before, which had 1, so the flags
             // are 64 plus 9.
             c.emplace(Orvo::Duration(2000u),
                       located(1, 2, 9u, Orvo::Optional<unsigned int>(), routeLater(noon, 4000)));
             return c;
         },
         {0, 1, 2},
         QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0), Qt::UTC),
         true,
         {0, 1 << 6, (1 << 6) | 9}},
        {"times equal to the first: the gap comes from the first that differs",
         [&] {
             Orvo::Location::Collection c;
             c.emplace(Orvo::Duration(0u), located(1, 2, 1u, 1u, noon));
             c.emplace(Orvo::Duration(1000u), located(1, 2, 1u, 1u, noon));
             // The first time that differs is at record 2, so the gap is 4000 ms and the start
             // 12:00:04 less 8 seconds. Taking the gap from record 1 would have given 0.
             c.emplace(Orvo::Duration(2000u), located(1, 2, 1u, 1u, routeLater(noon, 4000)));
             return c;
         },
         {0, 1, 2},
         QDateTime(QDate(2026, 3, 1), QTime(11, 59, 56), Qt::UTC),
         true,
         {65, 65, 65}},
        {"every time equal: no gap, the start is that time",
         [&] {
             Orvo::Location::Collection c;
             c.emplace(Orvo::Duration(0u), located(1, 2, 1u, 1u, noon));
             c.emplace(Orvo::Duration(1000u), located(1, 2, 1u, 1u, noon));
             return c;
         },
         {0, 1},
         QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0), Qt::UTC),
         true,
         {65, 65}},
        {"locations between the speed offsets are passed over",
         [&] {
             Orvo::Location::Collection c;
             c.emplace(Orvo::Duration(500u), located(1, 2, 9u, 0u, noon));
             // The first location that falls on a speed offset, at record 1. The one before it at
             // 500 ms neither sets the first time nor adds a record, and its fix of 0 is not seen.
             c.emplace(Orvo::Duration(1000u), located(1, 2, 2u, 1u, routeLater(noon, 2000)));
             c.emplace(Orvo::Duration(1500u), located(1, 2, 9u, 0u, routeLater(noon, 3000)));
             // Record 3 follows an unlocated record whose flags are 0, so the satellite count it
             // takes over is 0 and not the 2 of record 1. The gap is 6000 less 2000 ms, and the
             // start 12:00:06 less 3 times 4000 ms, so 11:59:54.
             c.emplace(Orvo::Duration(3000u), located(1, 2, Orvo::Optional<unsigned int>(), 1u,
                                                      routeLater(noon, 6000)));
             c.emplace(Orvo::Duration(3500u), located(1, 2, 9u, 0u, routeLater(noon, 7000)));
             return c;
         },
         {0, 1, 2, 3},
         QDateTime(QDate(2026, 3, 1), QTime(11, 59, 54), Qt::UTC),
         true,
         {0, (1 << 6) | 2, 0, 1 << 6}},
        {"no location at any speed offset: no start",
         [&] {
             Orvo::Location::Collection c;
             // There are locations with a fix, but none at 0 or 1000 ms. Such a route has a null
             // start and no fix, and still one zero record per speed sample.
             c.emplace(Orvo::Duration(500u), located(1, 2, 5u, 1u, noon));
             c.emplace(Orvo::Duration(1500u), located(1, 2, 5u, 1u, noon));
             return c;
         },
         {0, 1},
         QDateTime(),
         false,
         {0, 0}},
    };
    for (const Row& row : rows) {
        QDateTime start;
        // Set to true beforehand, so the rows that expect false prove that the conversion clears
        // it.
        bool hasFix = true;
        Orvo::Speed::Collection speeds;
        for (unsigned int second : row.speedSeconds)
            speeds.emplace(Orvo::Duration(second * 1000u), Orvo::Speed::Sample(1.0f));
        const Location records =
            ExeSyncPhaseConverter::convertRoute(row.locations(), speeds, start, hasFix);
        EXPECT_EQ(start, row.start) << row.what;
        EXPECT_EQ(hasFix, row.hasFix) << row.what;
        // Fatal on a mismatch, because the loop below indexes the records by the size of the
        // expected flags.
        ASSERT_EQ(static_cast<std::size_t>(records.size()), row.flags.size()) << row.what;
        for (std::size_t i = 0; i < row.flags.size(); ++i)
            EXPECT_EQ(records[static_cast<int>(i)].fixAndSatellites, row.flags[i])
                << row.what << ", record " << i;
    }
}

TEST(Route, LocationWithoutUtcCountsFrom1970) {
    Orvo::Location::Collection locations;
    // No UTC time is given. As the single location its own time is the start, and an absent time
    // counts as zero milliseconds.
    locations.emplace(Orvo::Duration(0u), Orvo::Location::Sample(2, 1, 4u, 1u));
    QDateTime start;
    bool hasFix = false;
    ExeSyncPhaseConverter::convertRoute(locations, speedsAtSeconds({0}), start, hasFix);
    EXPECT_EQ(start, QDateTime(QDate(1970, 1, 1), QTime(0, 0, 0), Qt::UTC));
}

// The target is passed as a general object, and its run-time type decides whether and where the
// route is stored. The monitor decides whether there is a route to store.
TEST(FillRoute, OnExercisesAndSportResultsWithAFixOnly) {
    const SyncTest::KitExercise exercise;
    const UnitConverter& converter = metricConverter("Heron");
    const Orvo::DateTime noon(2026, 3, 1, 12, 0, 0);

    SyncTest::KitExerciseMonitor fixed;
    fixed.locations.emplace(Orvo::Duration(1000u), located(1, 2, 5u, 1u, noon));
    // Record 1, one second after record 0, so the gap is 1000 ms and the start 12:00:01 less 1000
    // ms. Steps are counted in speed samples, not from offset zero: the first sample lies at 1000
    // ms, yet the start is noon.
    fixed.locations.emplace(Orvo::Duration(2000u), located(3, 4, 5u, 1u, routeLater(noon, 1000)));
    fixed.speeds = speedsAtSeconds({1, 2, 3});

    Web::Exercises::Exercise whole;
    ExeSyncPhaseConverter::fillRoute(&whole, exercise, fixed, converter);
    EXPECT_EQ(whole.routeStartTime(), QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0), Qt::UTC));
    ASSERT_EQ(whole.routeLocations().size(), 3);
    EXPECT_EQ(whole.routeLocations()[1].latitude, 3);
    // Both forms of the route have to be filled by the one call, the list of records and the value
    // read through route().
    EXPECT_FALSE(whole.route().isEmpty());

    Web::Sports::SportResult sport;
    ExeSyncPhaseConverter::fillRoute(&sport, exercise, fixed, converter);
    EXPECT_EQ(sport.routeStartTime(), whole.routeStartTime());
    EXPECT_EQ(sport.routeLocations().size(), 3);

    // Neither start nor route without a fix, without locations, or on a
    // monitor that records no locations.
    SyncTest::KitExerciseMonitor unfixed;
    // Has a time and a position at a speed offset, so the absent fix alone is what keeps the route
    // out.
    unfixed.locations.emplace(Orvo::Duration(1000u),
                              located(1, 2, 5u, Orvo::Optional<unsigned int>(), noon));
    unfixed.speeds = speedsAtSeconds({1, 2});
    SyncTest::KitExerciseMonitor empty;
    empty.speeds = speedsAtSeconds({1, 2});
    SyncTest::KitPlainMonitor plain;
    // The list type is spelled out because the three pointers have different types and none could
    // be deduced for the loop.
    for (Orvo::Exercise::Monitor* monitor :
         std::initializer_list<Orvo::Exercise::Monitor*>{&unfixed, &empty, &plain}) {
        Web::Exercises::Exercise target;
        ExeSyncPhaseConverter::fillRoute(&target, exercise, *monitor, converter);
        EXPECT_TRUE(target.routeStartTime().isNull());
        EXPECT_TRUE(target.routeLocations().isEmpty());
    }

    // Any other target is left alone.
    QObject other;
    // The monitor is the one that yields a route above, so what stops the call is the target.
    // Nothing can be read back here; the check is that both calls return, the one with a null
    // target included.
    ExeSyncPhaseConverter::fillRoute(&other, exercise, fixed, converter);
    ExeSyncPhaseConverter::fillRoute(nullptr, exercise, fixed, converter);
}

TEST(Feedback, IndexAndZonesBetweenNeighbouringLimits) {
    const SyncTest::KitExercise exercise;
    const UnitConverter& converter = metricConverter("Linnet");
    using Feedback = Web::Exercises::ExerciseFeedback;

    // Covers both ends of the range and just past it: 20 still has a value of its own, 21 falls
    // back to NONE. The largest unsigned number would be -1 as a signed int, so a range check made
    // after such a conversion could let it through.
    const struct {
        unsigned int index;
        Feedback::Feedback expected;
    } indices[] = {{0, Feedback::NONE},
                   {1, Feedback::MAXIMUM_TRAINING_PLUS},
                   {17, Feedback::RECOVERY_TRAINING},
                   {20, Feedback::RESERVED_FOR_FUTURE_USAGE_3},
                   {21, Feedback::NONE},
                   {4294967295u, Feedback::NONE}};
    for (const auto& row : indices) {
        SyncTest::KitExerciseMonitor monitor;
        monitor.feedbackIndex = row.index;
        const Feedback web = ExeSyncPhaseConverter::convertOrvoFeedbackToExerciseFeedback(
            exercise, monitor, &monitor, converter);
        // NONE is a value that is set and differs from a null feedback, which is what the case
        // without a recorder at the end expects.
        ASSERT_FALSE(web.feedback().isNull()) << row.index;
        EXPECT_EQ(web.feedback().value(), row.expected) << row.index;
        EXPECT_TRUE(web.sportZoneList().isEmpty());
    }

    const struct {
        const char* what;
        // Neighbouring limits form a zone, so n limits make n - 1 zones and a single limit makes
        // none.
        std::vector<unsigned char> limits;
        // Times go to zones by position: 5, 10 and 15 minutes give 300000, 600000 and 900000 ms.
        // The limits decide the number of zones, so a zone without a time gets 0 and a surplus
        // time is dropped.
        std::vector<unsigned int> minutesInZone;
        std::vector<std::vector<unsigned int>> zones; // lower, upper, milliseconds
    } rows[] = {
        {"four limits, three times",
         {160, 100, 140, 120}, // a set: ascending whatever the insertion order
         {5, 10, 15},
         {{100, 120, 300000}, {120, 140, 600000}, {140, 160, 900000}}},
        {"fewer times than zones", {100, 120, 140}, {5}, {{100, 120, 300000}, {120, 140, 0}}},
        {"more times than zones", {100, 120}, {5, 10}, {{100, 120, 300000}}},
        {"one limit, no zone", {100}, {5}, {}},
        {"no limits", {}, {}, {}},
    };
    for (const auto& row : rows) {
        // A new monitor per row, since the limits and times are added to and would otherwise pile
        // up.
        SyncTest::KitExerciseMonitor monitor;
        monitor.feedbackIndex = 3;
        for (unsigned char limit : row.limits)
            monitor.zoneLimits.insert(Orvo::Heartrate::Sample(limit));
        for (unsigned int count : row.minutesInZone)
            monitor.zoneTimes.push_back(phaseMinutes(count));
        // The recorder's second list is not what the zones are made of.
        monitor.otherTimes = {phaseMinutes(99), phaseMinutes(98), phaseMinutes(97)};
        const Feedback web = ExeSyncPhaseConverter::convertOrvoFeedbackToExerciseFeedback(
            exercise, monitor, &monitor, converter);
        EXPECT_EQ(web.feedback().value(), Feedback::MAXIMUM_AND_TEMPO_TRAINING) << row.what;
        // Fatal on a mismatch, because the zones are indexed by the expected count below.
        ASSERT_EQ(static_cast<std::size_t>(web.sportZoneList().size()), row.zones.size())
            << row.what;
        for (std::size_t i = 0; i < row.zones.size(); ++i) {
            const Web::Zones::Zone* zone = web.sportZoneList()[static_cast<int>(i)];
            EXPECT_EQ(zone->lower(), static_cast<int>(row.zones[i][0])) << row.what << " " << i;
            EXPECT_EQ(zone->upper(), static_cast<int>(row.zones[i][1])) << row.what << " " << i;
            EXPECT_EQ(zone->inZone().toMilliseconds(), row.zones[i][2]) << row.what << " " << i;
            // A zone made from limits and times has no calories, and that must read as null, not
            // as 0.
            EXPECT_TRUE(zone->calories().isNull()) << row.what << " " << i;
        }
    }

    // The monitor is there but the recorder pointer is null. The result is then a feedback object
    // whose value is null and whose zone list is empty.
    SyncTest::KitExerciseMonitor monitor;
    const Feedback none = ExeSyncPhaseConverter::convertOrvoFeedbackToExerciseFeedback(
        exercise, monitor, nullptr, converter);
    EXPECT_TRUE(none.feedback().isNull());
    EXPECT_TRUE(none.sportZoneList().isEmpty());
}

} // namespace
