// The time-bound parts of a downloaded exercise as web objects: the user
// values recorded with it, its sample lists and recording rate, its laps and
// its strength moves with the pauses taken out.
#include "corvid/sync/exercisefill.h"
#include "corvid/sync/tests/exercisekit.h"
#include "corvid/sync/unitconverters.h"
#include "corvid/web/objects/exercise.h"
#include "corvid/web/objects/sports.h"

#include "liborvo/activity/activity.h"
#include "liborvo/altitude/altimeter.h"
#include "liborvo/altitude/altitude.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/cycling/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/met/met.h"
#include "liborvo/multisport/monitor.h"
#include "liborvo/pause/recorder.h"
#include "liborvo/power/monitor.h"
#include "liborvo/running/monitor.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace Web = Corvid::Object;
using Converters::UnitConverters::UnitConverter;
using Converters::UnitConverters::UnitConverterRegistry;

// Looks up the Heron converter in the registry and clears its imperial flag through the pointer
// before handing out a reference. The flag belongs to the registry's object, not to a copy made
// here, so clearing it on each call keeps a test from depending on what an earlier one left
// behind.
const UnitConverter& fillMetric() {
    UnitConverter* converter = UnitConverterRegistry::converterFor(QStringLiteral("Heron"));
    converter->imperial = 0;
    return *converter;
}

// Records nothing, or every value of one recorded exercise (an empty
// Optional takes no value later).
class FillUserRecorder : public CorvidTest::FakeMonitor, public Orvo::User::Recorder {
public:
    // Leaves the Optionals default-constructed, which is the state of an exercise with no user
    // values.
    FillUserRecorder() = default;
    // The bool merely selects this overload; its value is not read. The members have to be filled
    // here in the initializer list, because an empty Optional cannot be given a value afterwards.
    explicit FillUserRecorder(bool)
        : birth(Orvo::Date(1980, 4, 12)), sex(Orvo::Female),
          mass(Orvo::Weight::Sample(154.0)), // 69.85 kg
          tall(Orvo::Height::Sample(Orvo::Height::Metric(180), Orvo::Height::Imperial(71))),
          max(190u), sit(55u), vo2(48u) {}

    // Like the getters below, this ignores the exercise and returns a reference to a member, so
    // the recorder must outlive whatever holds the result.
    Orvo::Optional<Orvo::Date> const& birthday(Orvo::Exercise::Abstract const&) override {
        return birth;
    }
    Orvo::Optional<Orvo::Gender> const& gender(Orvo::Exercise::Abstract const&) override {
        return sex;
    }
    Orvo::Optional<Orvo::Weight::Sample> const& weight(Orvo::Exercise::Abstract const&) override {
        return mass;
    }
    Orvo::Optional<Orvo::Height::Sample> const& height(Orvo::Exercise::Abstract const&) override {
        return tall;
    }
    Orvo::Optional<unsigned int> const& hrmax(Orvo::Exercise::Abstract const&) override {
        return max;
    }
    Orvo::Optional<unsigned int> const& hrsit(Orvo::Exercise::Abstract const&) override {
        return sit;
    }
    Orvo::Optional<unsigned int> const& vo2max(Orvo::Exercise::Abstract const&) override {
        return vo2;
    }

    Orvo::Optional<Orvo::Date> birth;
    Orvo::Optional<Orvo::Gender> sex;
    Orvo::Optional<Orvo::Weight::Sample> mass;
    Orvo::Optional<Orvo::Height::Sample> tall;
    Orvo::Optional<unsigned int> max;
    Orvo::Optional<unsigned int> sit;
    Orvo::Optional<unsigned int> vo2;
};

TEST(ExerciseUserSettings, NothingRecordedLeavesEveryValueAbsent) {
    FillUserRecorder recorder;
    const SyncTest::KitExercise exercise;
    // The unique_ptr takes over the returned settings and frees them when the test ends, also
    // after a failed expectation.
    std::unique_ptr<Web::UserSettings> settings(
        Common::userSettingsFromRecorder(recorder, exercise, QStringLiteral("Heron"), 0));
    EXPECT_TRUE(settings->hrMax().isNull());
    EXPECT_TRUE(settings->hrRest().isNull());
    EXPECT_TRUE(settings->vo2max().isNull());
    EXPECT_TRUE(settings->weight().isNull());
    EXPECT_TRUE(settings->height().isNull());
    // Gender is read through Qt's property system. An invalid QVariant is the mark of absence;
    // toInt() on it would give 0 and could pass for a real value.
    EXPECT_FALSE(settings->property("gender").isValid());
    // The birthday has no null wrapper, so absence shows as an invalid QDate.
    EXPECT_FALSE(settings->userType().birthday().isValid());
}

TEST(ExerciseUserSettings, RecordedValuesWithoutCapabilityChecks) {
    FillUserRecorder recorder(true);
    const SyncTest::KitExercise exercise;
    // A model whose converter takes no sitting heart rate or VO2max in the
    // user conversion still gets the exercise's values.
    for (const char* model : {"Heron", "Finch"}) {
        // Adds the model name to a failure message; without it both passes of the loop would
        // report the same line.
        SCOPED_TRACE(model);
        std::unique_ptr<Web::UserSettings> settings(
            Common::userSettingsFromRecorder(recorder, exercise, QString::fromLatin1(model), 0));
        EXPECT_EQ(settings->hrMax().value(), 190);
        EXPECT_EQ(settings->hrRest().value(), 55);
        EXPECT_EQ(settings->vo2max().value(), 48);
        // The recorder holds the height in both systems, 180 metric and 71 imperial. The metric
        // figure has to come through unchanged.
        EXPECT_DOUBLE_EQ(settings->height().value(), 180.0);
        EXPECT_FALSE(settings->weight().isNull());
        // 154 lb times 0.45359237 is about 69.853 kg. The tolerance of 0.2 leaves room for a
        // rounded conversion: 70.0 would pass, 70.1 would not.
        EXPECT_NEAR(settings->weight().value(), 69.85, 0.2);
        // The recorder says Orvo::Female, which has to arrive as 1 in the web object's numbering.
        EXPECT_EQ(settings->property("gender").toInt(), 1);
        EXPECT_EQ(settings->userType().birthday(), QDate(1980, 4, 12));
    }
}

// The heart-rate monitor and the odometer both name their list `samples`
// (as the kit's locations and speeds do): each is a part of its own.
class FillHearts : public virtual Orvo::Heartrate::Monitor {
public:
    Orvo::Range<Orvo::Optional<Orvo::Heartrate::Sample>> const&
    heartrate(Orvo::Exercise::Abstract const&) override {
        return m_heartRange;
    }
    // This method and the odometer's share name and parameters and differ in the return type
    // alone, so a single class could not override both. Putting each in its own base gives each
    // interface its own override.
    Orvo::Heartrate::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return hearts;
    }
    Orvo::Heartrate::Series const& series(Orvo::Exercise::Abstract const&) override {
        return m_series;
    }

    // Filled directly by the tests, with the sample's Duration offset as key. The range and the
    // series below are not derived from it and stay default-constructed.
    Orvo::Heartrate::Collection hearts;

private:
    Orvo::Range<Orvo::Optional<Orvo::Heartrate::Sample>> m_heartRange;
    Orvo::Heartrate::Series m_series;
};

// The odometer half of the split described above. Its list is public for the tests, while the
// total distance stays unset, so a total is not computed from the samples put in.
class FillDistances : public virtual Orvo::Distance::Odometer {
public:
    Orvo::Optional<Orvo::Distance::Sample> const&
    distance(Orvo::Exercise::Abstract const&) override {
        return m_distance;
    }
    Orvo::Distance::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return distances;
    }

    Orvo::Distance::Collection distances;

private:
    Orvo::Optional<Orvo::Distance::Sample> m_distance;
};

// Heart rate, speed and distance samples, laps and strength results as a
// test puts them in.
class FillMonitor : public SyncTest::KitExerciseMonitor,
                    public FillHearts,
                    public FillDistances,
                    public Orvo::Circuit::Timer,
                    public Orvo::Strength::Trainer {
public:
    // Manual and automatic laps come from two separate lists, so a test can tell whether a
    // conversion read the right one.
    Orvo::Circuit::Collection const& laps(Orvo::Exercise::Abstract const&) override {
        return manual;
    }
    Orvo::Circuit::Collection const& autolaps(Orvo::Exercise::Abstract const&) override {
        return automatic;
    }
    // Planned workouts play no part here: the map stays empty and the setter below discards what
    // it is given. Both exist to satisfy the Trainer interface.
    std::map<unsigned int, Orvo::Strength::Workout> const& workouts() override {
        return m_workouts;
    }
    void workout(int, Orvo::Strength::Workout const&) override {}
    std::vector<Orvo::Strength::Result> const& results(Orvo::Exercise::Abstract const&) override {
        return strength;
    }
    // The date and time are default-constructed members and carry no start time; tests give the
    // start to the exercise object instead.
    Orvo::Date const& date(Orvo::Exercise::Abstract const&) override { return m_date; }
    Orvo::Time const& time(Orvo::Exercise::Abstract const&) override { return m_time; }

    // Holds the addresses of laps that the test owns, so those laps must stay alive while the
    // monitor is being converted.
    Orvo::Circuit::Collection manual;
    Orvo::Circuit::Collection automatic;
    std::vector<Orvo::Strength::Result> strength;

private:
    std::map<unsigned int, Orvo::Strength::Workout> m_workouts;
    Orvo::Date m_date;
    Orvo::Time m_time;
};

// Adds the pause recorder interface to FillMonitor. The difference matters even when the list is
// empty: fillMoves produces moves from this monitor, but none from a plain FillMonitor holding the
// same strength result.
class FillPausingMonitor : public FillMonitor, public Orvo::Pause::Recorder {
public:
    Orvo::Pause::Collection const& pauses(Orvo::Exercise::Abstract const&) override {
        return paused;
    }

    Orvo::Pause::Collection paused;
};

// Makes a Duration from milliseconds, both for sample keys and for lengths of time: fillMs(300000)
// is five minutes.
Orvo::Duration fillMs(unsigned int milliseconds) {
    return Orvo::Duration(milliseconds);
}

TEST(ExerciseSamples, RecordingRateFromTheFirstTwoOffsets) {
    using Offsets = std::vector<unsigned int>;
    // The offsets are in milliseconds and the expected rate is in whole seconds, so heart rates at
    // 0 and 5000 stand for a rate of 5.
    struct Case {
        const char* name;
        Offsets hearts;
        Offsets speeds;
        int rate;
    };
    // The order of choice shows in the cases. A heart-rate gap of 5000 ms gives 5 although the
    // speed has 1000 ms. A gap of 500 ms holds no whole second, so the speed's 2000 ms gives 2. A
    // lone sample gives 5 when neither list has a gap, and empty lists give 0. In the last case
    // 86403000 ms is one day and three seconds; the day drops out and 3 remains.
    const Case cases[] = {
        {"heart rate decides whatever the speed gives", {0, 5000, 10000}, {0, 1000}, 5},
        {"no heart rate: the speed's gap", {}, {0, 1000, 2000}, 1},
        {"a sub-second heart-rate gap leaves it to the speed", {0, 500}, {0, 2000}, 2},
        {"a single sample anywhere gives five", {}, {3000}, 5},
        {"a single sample does not beat a real gap", {0, 2000}, {4000}, 2},
        {"nothing recorded", {}, {}, 0},
        {"offsets a day apart count as a time of day", {0, 86400000 + 3000}, {}, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FillMonitor monitor;
        // The heart rate is the same for all samples, since the rate depends on the offsets and
        // not on the values.
        for (unsigned int offset : test.hearts)
            monitor.hearts[fillMs(offset)] = Orvo::Heartrate::Sample(120);
        for (unsigned int offset : test.speeds)
            monitor.speeds[fillMs(offset)] = Orvo::Speed::Sample(10.5f);
        const SyncTest::KitExercise exercise;
        // A fresh target for each case, so the list sizes checked below cannot include samples of
        // an earlier case.
        Web::Exercises::Exercise target;
        // One call does two jobs: it returns the recording rate and copies the sample lists into
        // the target.
        EXPECT_EQ(ExeSyncPhaseConverter::fillSamples(&target, exercise, monitor, fillMetric()),
                  test.rate);
        const Web::Samples& samples = target.samples().samples();
        // Both lists must arrive complete, also the one that did not decide the rate. The cast to
        // qsizetype avoids comparing a signed size with an unsigned one.
        EXPECT_EQ(samples.heartRate()->size(), qsizetype(test.hearts.size()));
        EXPECT_EQ(samples.speed()->size(), qsizetype(test.speeds.size()));
    }
}

TEST(ExerciseSamples, ValuesAsRecordedDistanceInMetresOnBothTargets) {
    FillMonitor monitor;
    monitor.hearts[fillMs(0)] = Orvo::Heartrate::Sample(101);
    monitor.hearts[fillMs(1000)] = Orvo::Heartrate::Sample(102);
    monitor.speeds[fillMs(0)] = Orvo::Speed::Sample(12.5f);
    // Distances are recorded in kilometres: 0.25 becomes 250 m and 1.5 becomes 1500 m in the web
    // lists.
    monitor.distances[fillMs(0)] = Orvo::Distance::Sample(0.25);
    monitor.distances[fillMs(1000)] = Orvo::Distance::Sample(1.5);
    // Taken as a pointer to non-const because the test switches the flag on the registry's own
    // converter, the one fillMetric() also uses.
    UnitConverter* imperial = UnitConverterRegistry::converterFor(QStringLiteral("Heron"));
    imperial->imperial = 1; // samples never go through the converter
    const SyncTest::KitExercise exercise;
    Web::Exercises::Exercise webExercise;
    Web::Sports::SportResult sportResult;
    // Both targets get the same rate: the heart rates lie at 0 and 1000 ms, which is one second
    // apart.
    EXPECT_EQ(ExeSyncPhaseConverter::fillSamples(&webExercise, exercise, monitor, *imperial), 1);
    EXPECT_EQ(ExeSyncPhaseConverter::fillSamples(&sportResult, exercise, monitor, *imperial), 1);
    // Reset before the assertions, not at the end of the test. A failing ASSERT returns at once
    // and would otherwise leave the converter imperial for code that runs later.
    imperial->imperial = 0;
    // A sport result gives its samples by pointer, an exercise by reference. The pointer is
    // dereferenced in the loop header below, so a null has to end the test here.
    ASSERT_NE(sportResult.samples(), nullptr);
    for (const Web::Samples* samples :
         {&webExercise.samples().samples(), &sportResult.samples()->samples()}) {
        // The web lists hold bare values without offsets; the time of an entry follows from its
        // position and the recording rate.
        EXPECT_EQ(*samples->heartRate(), (QList<quint8>{101, 102}));
        EXPECT_EQ(*samples->speed(), (QList<double>{12.5}));
        EXPECT_EQ(*samples->distance(), (QList<double>{250.0, 1500.0}));
        // The monitor was given no cadence, and a list without samples stays empty instead of
        // being padded to the length of the others.
        EXPECT_TRUE(samples->cadence()->isEmpty());
    }
}

// A lap that is only a heart-rate lap, one of several kinds, and one that
// started in 1970.
class FillRichLap : public Orvo::Heartrate::Lap,
                    public Orvo::Distance::Lap,
                    public Orvo::Altitude::Lap {
public:
    // Circuit::Lap is a virtual base shared by the three kinds of lap, so this most derived class
    // must construct it itself, with the lap number, start and duration. The other bases receive
    // just their own values. The altitude part gets an ascent of 42.0 and an empty descent, which
    // the test below relies on.
    FillRichLap(const Orvo::DateTime& start, const Orvo::Cumulative<Orvo::Duration>& duration)
        : Orvo::Circuit::Lap(2, start, duration),
          Orvo::Heartrate::Lap(Orvo::Essential<Orvo::Heartrate::Sample>(
              Orvo::Heartrate::Sample(150),
              Orvo::Range<Orvo::Optional<Orvo::Heartrate::Sample>>())),
          Orvo::Distance::Lap(Orvo::Cumulative<Orvo::Distance::Sample>(
              Orvo::Distance::Sample(1.2), Orvo::Distance::Sample(3.4))),
          Orvo::Altitude::Lap(Orvo::Essential<Orvo::Altitude::Sample>(
                                  Orvo::Altitude::Sample(123.9, 406.5),
                                  Orvo::Range<Orvo::Optional<Orvo::Altitude::Sample>>()),
                              Orvo::Altitude::Sample(42.0, 137.8),
                              Orvo::Optional<Orvo::Altitude::Sample>()) {}
};

TEST(ExerciseLaps, EachKindOfALapAndOnlyThose) {
    // The first duration is the lap's own, five minutes, and the second the running total at its
    // end, ten minutes. The test expects the first.
    const Orvo::Cumulative<Orvo::Duration> fiveMinutes(fillMs(300000), fillMs(600000));
    // Carries two sorts of heart rate: 140 at the end of the lap, and a range in the order minimum
    // 100, average 130, maximum left empty. Four unlike values make a mix-up visible.
    Orvo::Heartrate::Lap heartOnly(
        1, Orvo::DateTime(2026, 12, 14, 10, 0, 0), fiveMinutes,
        Orvo::Essential<Orvo::Heartrate::Sample>(
            Orvo::Heartrate::Sample(140),
            Orvo::Range<Orvo::Optional<Orvo::Heartrate::Sample>>(
                Orvo::Heartrate::Sample(100), Orvo::Heartrate::Sample(130),
                Orvo::Optional<Orvo::Heartrate::Sample>())));
    // A start in 1970 stands for a lap without a real start time, so an otherwise complete lap
    // must come out with an invalid one.
    FillRichLap rich(Orvo::DateTime(1970, 1, 1, 0, 10, 0), fiveMinutes);
    FillMonitor monitor;
    // The lists differ in length, two manual laps against one automatic, so swapping them would
    // fail the size checks.
    monitor.manual = {&heartOnly, &rich};
    monitor.automatic = {&rich};
    const SyncTest::KitExercise exercise;
    Web::Exercises::Exercise target;
    // The two calls fill separate lists of the same target; neither may add to or replace the
    // other's.
    ExeSyncPhaseConverter::fillLaps(&target, exercise, monitor, fillMetric());
    ExeSyncPhaseConverter::fillAutolaps(&target, exercise, monitor, fillMetric());
    const QList<Web::Lap> laps = target.lapList();
    // An ASSERT, because the laps are indexed below and a shorter list would be read past its end.
    ASSERT_EQ(laps.size(), 2);
    EXPECT_EQ(target.autolapList().size(), 1);

    const Web::Lap& first = laps[0];
    EXPECT_EQ(first.startTime(), QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC));
    // The lap's own 300000 ms, not the 600000 ms of the running total.
    EXPECT_EQ(first.duration().toMilliseconds(), 300000u);
    EXPECT_EQ(first.heartRate().minimum().value(), 100);
    EXPECT_EQ(first.heartRate().average().value(), 130);
    // The maximum was left empty in the range, and it has to stay null next to a minimum and an
    // average that are set.
    EXPECT_TRUE(first.heartRate().maximum().isNull());
    EXPECT_EQ(first.end().heartRate().value(), 140);
    // This lap is neither a distance nor an altitude lap, so what belongs to those kinds stays
    // null instead of becoming zero.
    EXPECT_TRUE(first.end().speed().isNull());
    EXPECT_TRUE(first.end().altitude().isNull());
    EXPECT_TRUE(first.distance().isNull());
    EXPECT_TRUE(first.ascent().isNull());
    EXPECT_TRUE(first.speed().average().isNull());

    const Web::Lap& second = laps[1];
    EXPECT_FALSE(second.startTime().isValid());
    EXPECT_EQ(second.end().heartRate().value(), 150);
    // 1.2 km of the lap itself gives 1200 m. The cumulative 3.4 km would have given 3400.
    EXPECT_DOUBLE_EQ(second.distance().value(), 1200.0);
    // Truncated after the model's conversion.
    EXPECT_EQ(second.end().altitude().value(), static_cast<int>(fillMetric().toRemoteAltitudeValue(
                                                   Orvo::Altitude::Sample(123.9, 406.5))));
    EXPECT_DOUBLE_EQ(second.ascent().value(), 42.0);
    // The lap has an ascent but an empty descent, which reads as 0.0 here.
    EXPECT_DOUBLE_EQ(second.descent().value(), 0.0);
}

TEST(ExerciseLaps, MonitorWithoutLapsLeavesTheTargetAlone) {
    // The kit's monitor by itself lacks the Circuit::Timer interface that FillMonitor adds. The
    // converter has to cope with its absence and not assume that a monitor records laps.
    SyncTest::KitExerciseMonitor monitor;
    const SyncTest::KitExercise exercise;
    Web::Exercises::Exercise target;
    ExeSyncPhaseConverter::fillLaps(&target, exercise, monitor, fillMetric());
    EXPECT_TRUE(target.lapList().isEmpty());
}

// Builds a strength result in which just the name, index and times vary. The rest is what the
// tests check: 8 to 12 repetitions, 3 sets and 44.0925 lb, which is 20.0000 kg to four decimals.
Orvo::Strength::Result fillResult(const char16_t* name, unsigned int index,
                                  const Orvo::DateTime& start, const Orvo::DateTime& end) {
    return Orvo::Strength::Result(Orvo::Strength::Exercise(name, Orvo::Limit<unsigned int>(8, 12),
                                                           3, Orvo::Weight::Sample(44.0925)),
                                  7, index, start, end);
}

// A time in November 2026 at zero seconds: fillAt(14, 9, 10) is the 14th at 09:10:00. The casts
// narrow the arguments without a range check, so callers must pass valid days, hours and minutes.
Orvo::DateTime fillAt(int day, int hour, int minute) {
    return Orvo::DateTime(2026, 11, static_cast<unsigned short>(day),
                          static_cast<unsigned char>(hour), static_cast<unsigned char>(minute), 0);
}

TEST(ExerciseMoves, PausesBeforeAndWithinAMoveAreTakenOut) {
    // Minutes past nine on the day of the exercise, which itself starts at 09:00.
    struct Pause {
        int startMinute;
        int endMinute;
    };
    struct Case {
        const char* name;
        std::vector<Pause> pauses;
        // Where the move starts once the pauses before it are taken out. For the pause from minute
        // 3 to 5 this is 10 - 2 = 8.
        qint64 timestampMinutes;
        // The length of the move without the pauses inside it. The pause from 11 to 12 gives 5 - 1
        // = 4. One from 10 to 11 is taken from both figures: the start becomes 10 - 1 = 9 and the
        // length 5 - 1 = 4. One from 14 to 16 ends after the move's end at 15, so it and those
        // after it take nothing away.
        qint64 durationMinutes;
    };
    // The move runs from minute 10 to minute 15 after a start at minute 0.
    const Case cases[] = {
        {"no pauses", {}, 10, 5},
        {"a pause before", {{3, 5}}, 8, 5},
        {"a pause within", {{11, 12}}, 10, 4},
        {"a pause ending after the move stops the count", {{11, 12}, {14, 16}, {14, 14}}, 10, 4},
        {"a pause starting with the move counts both ways", {{10, 11}}, 9, 4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FillPausingMonitor monitor;
        monitor.strength = {fillResult(u"Squat", 1, fillAt(14, 9, 10), fillAt(14, 9, 15))};
        // Serves both as the pause's number and, times 1000 ms, as its key. The keys just keep the
        // pauses distinct and in the listed order; the real times are in the sample.
        unsigned int position = 0;
        for (const Pause& pause : test.pauses) {
            monitor.paused[fillMs(position * 1000u)] = Orvo::Pause::Sample(
                position, fillAt(14, 9, pause.startMinute), fillAt(14, 9, pause.endMinute));
            ++position;
        }
        // The start at 09:00 is the zero point from which a move's timestamp is counted.
        const SyncTest::KitExercise exercise(fillAt(14, 9, 0));
        Web::Exercises::Exercise target;
        ExeSyncPhaseConverter::fillMoves(&target, exercise, monitor, fillMetric());
        const QList<Web::Move> moves = target.moveList();
        ASSERT_EQ(moves.size(), 1);
        EXPECT_EQ(moves[0].activity(), QStringLiteral("Squat"));
        EXPECT_EQ(moves[0].sets(), 3);
        EXPECT_EQ(moves[0].repetitions().minimum(), 8);
        EXPECT_EQ(moves[0].repetitions().maximum(), 12);
        // The recorded 44.0925 lb must come out as 20 kg, through the metric setting that
        // fillMetric() makes.
        EXPECT_DOUBLE_EQ(moves[0].weight(), 20.0);
        // Minutes times 60000 gives milliseconds: the expected 8 minutes are 480000.
        EXPECT_EQ(moves[0].timestamp().toMilliseconds(), quint64(test.timestampMinutes * 60000));
        EXPECT_EQ(moves[0].duration().toMilliseconds(), quint64(test.durationMinutes * 60000));
    }
}

TEST(ExerciseMoves, LastResultFirstAndExactAcrossAMonthEnd) {
    FillPausingMonitor monitor;
    // The exercise starts on 30 November; the moves lie on 1 December.
    const Orvo::DateTime start(2026, 11, 30, 23, 50, 0);
    // Listed in the order of recording, with unlike distances from the start and unlike lengths,
    // so that a wrong order also shows in the times.
    monitor.strength = {
        fillResult(u"Press", 1, Orvo::DateTime(2026, 12, 1, 0, 5, 0),
                   Orvo::DateTime(2026, 12, 1, 0, 7, 0)),
        fillResult(u"Row", 2, Orvo::DateTime(2026, 12, 1, 0, 10, 0),
                   Orvo::DateTime(2026, 12, 1, 0, 12, 0)),
        fillResult(u"Curl", 3, Orvo::DateTime(2026, 12, 1, 0, 20, 0),
                   Orvo::DateTime(2026, 12, 1, 0, 21, 0)),
    };
    const SyncTest::KitExercise exercise(start);
    Web::Exercises::Exercise target;
    ExeSyncPhaseConverter::fillMoves(&target, exercise, monitor, fillMetric());
    const QList<Web::Move> moves = target.moveList();
    ASSERT_EQ(moves.size(), 3);
    // The web list runs backwards through the recorded results: the third, Curl, comes first and
    // the first, Press, last.
    EXPECT_EQ(moves[0].activity(), QStringLiteral("Curl"));
    EXPECT_EQ(moves[1].activity(), QStringLiteral("Row"));
    EXPECT_EQ(moves[2].activity(), QStringLiteral("Press"));
    // The sign is checked on its own, since the milliseconds below are compared with unsigned
    // numbers. Subtracting day from day across the month end would give 1 - 30, hence the concern
    // about a negative offset.
    EXPECT_TRUE(moves[0].timestamp().isPositive());
    // From 23:50 on 30 November to 00:20 on 1 December is 10 + 20 = 30 minutes.
    EXPECT_EQ(moves[0].timestamp().toMilliseconds(), 30u * 60000u);
    // Press starts at 00:05, which is 10 + 5 = 15 minutes after the start.
    EXPECT_EQ(moves[2].timestamp().toMilliseconds(), 15u * 60000u);
    EXPECT_EQ(moves[1].duration().toMilliseconds(), 2u * 60000u);
}

TEST(ExerciseMoves, WithoutPauseRecordsNoMovesButTheListIsSet) {
    // A monitor that has a strength result but no pause recorder interface, so an empty list
    // cannot be put down to missing data.
    FillMonitor monitor;
    monitor.strength = {fillResult(u"Squat", 1, fillAt(14, 9, 10), fillAt(14, 9, 15))};
    const SyncTest::KitExercise exercise(fillAt(14, 9, 0));
    Web::Exercises::Exercise target;
    ExeSyncPhaseConverter::fillMoves(&target, exercise, monitor, fillMetric());
    EXPECT_TRUE(target.moveList().isEmpty());

    // A sport result never gets moves.
    FillPausingMonitor pausing;
    pausing.strength = monitor.strength;
    Web::Sports::SportResult sportResult;
    ExeSyncPhaseConverter::fillMoves(&sportResult, exercise, pausing, fillMetric());
}

// Lets a test choose the identifier bytes of an exercise, which are what fillHash reads. It keeps
// its own copy, so the vector passed in may go away.
class FillIdentified : public SyncTest::KitExercise {
public:
    explicit FillIdentified(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}
    const std::vector<unsigned char>& identifier() const override { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

// The first four bytes are read with the lowest first: 1 + 2 * 256 + 3 * 65536 + 4 * 16777216 =
// 67305985. Further bytes change nothing, as the case ending in 9, 9 shows. Two bytes give 1 + 2 *
// 256 = 513, and an empty identifier leaves the hash null instead of giving 0.
TEST(ExerciseSummary, HashOfTheFirstFourIdentifierBytes) {
    struct Case {
        std::vector<unsigned char> bytes;
        bool set;
        // Not looked at when `set` is false; the 0 in the empty case is a filler, not an expected
        // hash.
        int hash;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, true, 67305985},
        {{1, 2, 3, 4, 9, 9}, true, 67305985},
        // Short identifiers read as padded with zero bytes instead of
        // reading past their end.
        {{1, 2}, true, 513},
        {{7}, true, 7},
        {{}, false, 0},
    };
    for (const Case& test : cases) {
        // The byte count labels the case, as the identifiers all differ in length.
        SCOPED_TRACE(test.bytes.size());
        const FillIdentified exercise(test.bytes);
        Web::Exercises::Exercise target;
        ExeSyncPhaseConverter::fillHash(&target, exercise);
        EXPECT_EQ(!target.hash().isNull(), test.set);
        if (test.set) {
            EXPECT_EQ(target.hash().value(), test.hash);
        }
    }
}

// Altimeter and power meter as parts of their own (their lists share the
// name `samples`); the lists are not read here.
class FillAltitudes : public virtual Orvo::Altitude::Altimeter {
public:
    Orvo::Range<Orvo::Optional<Orvo::Altitude::Sample>> const&
    altitude(Orvo::Exercise::Abstract const&) override {
        return m_altitudes;
    }
    Orvo::Altitude::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return m_altitudeSamples;
    }
    Orvo::Optional<Orvo::Altitude::Sample> const& ascent(Orvo::Exercise::Abstract const&) override {
        return m_ascent;
    }
    Orvo::Optional<Orvo::Altitude::Sample> const&
    descent(Orvo::Exercise::Abstract const&) override {
        return m_descent;
    }
    // Incline and decline share one empty Optional, since neither is recorded in these tests.
    Orvo::Optional<float> const& incline(Orvo::Exercise::Abstract const&) override {
        return m_noFraction;
    }
    Orvo::Optional<float> const& decline(Orvo::Exercise::Abstract const&) override {
        return m_noFraction;
    }

private:
    // Minimum, average and maximum in that order, each in metres and feet. The average is empty,
    // so a test can see that one missing value does not blank the other two.
    Orvo::Range<Orvo::Optional<Orvo::Altitude::Sample>> m_altitudes{
        Orvo::Altitude::Sample(10.0, 32.8), Orvo::Optional<Orvo::Altitude::Sample>(),
        Orvo::Altitude::Sample(90.0, 295.3)};
    Orvo::Altitude::Collection m_altitudeSamples;
    // An ascent beside an empty descent is the uneven pair that the summary test checks.
    Orvo::Optional<Orvo::Altitude::Sample> m_ascent{Orvo::Altitude::Sample(80.0, 262.5)};
    Orvo::Optional<Orvo::Altitude::Sample> m_descent;
    Orvo::Optional<float> m_noFraction;
};

// A base of its own for the same reason as the altimeter: its `samples` differs from the others in
// the return type alone.
class FillPowers : public virtual Orvo::Power::Monitor {
public:
    Orvo::Range<Orvo::Optional<unsigned int>> const&
    power(Orvo::Exercise::Abstract const&) override {
        return m_power;
    }
    Orvo::Power::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return m_powerSamples;
    }

private:
    // Minimum, average and maximum; three unlike numbers, so that a swap would be noticed.
    Orvo::Range<Orvo::Optional<unsigned int>> m_power{120u, 180u, 400u};
    Orvo::Power::Collection m_powerSamples;
};

// Joins altitude, power and energy to FillMonitor, so that one object answers the summary calls
// through its several interfaces. The heart-rate range inherited from FillHearts stays empty on
// purpose of the last checks in the test below.
class FillSummaryMonitor : public FillMonitor,
                           public FillAltitudes,
                           public FillPowers,
                           public Orvo::Consumption::Monitor {
public:
    Orvo::Consumption::Sample const& consumption(Orvo::Exercise::Abstract const&) override {
        return m_energy;
    }
    Orvo::Optional<float> const& fat(Orvo::Exercise::Abstract const&) override { return m_fat; }

private:
    Orvo::Consumption::Sample m_energy{2092000u};
    // A fraction, not a percentage: 0.25 becomes 25 in the web objects.
    Orvo::Optional<float> m_fat{0.25f};
};

TEST(ExerciseSummary, ExerciseAndSportResultGetTheirOwnShare) {
    FillSummaryMonitor monitor;
    const SyncTest::KitExercise exercise;
    Web::Exercises::Exercise webExercise;
    Web::Sports::SportResult sportResult;
    // The casts give the braced list one common element type, QObject*. The fill functions take
    // that type too and have to tell an exercise from a sport result themselves.
    for (QObject* target :
         {static_cast<QObject*>(&webExercise), static_cast<QObject*>(&sportResult)}) {
        ExeSyncPhaseConverter::fillAltitude(target, exercise, monitor, fillMetric());
        ExeSyncPhaseConverter::fillConsumption(target, exercise, monitor, fillMetric());
        ExeSyncPhaseConverter::fillPower(target, exercise, monitor, fillMetric());
        ExeSyncPhaseConverter::fillHeartrate(target, exercise, monitor, fillMetric());
    }
    // An ascent without a descent: both set, the missing one 0.0.
    EXPECT_DOUBLE_EQ(webExercise.ascent().value(), 80.0);
    // Checked for null before the value, because a descent that is set to 0.0 and one that was
    // left out are different results.
    ASSERT_FALSE(webExercise.descent().isNull());
    EXPECT_DOUBLE_EQ(webExercise.descent().value(), 0.0);
    EXPECT_FALSE(webExercise.altitude().minimum().isNull());
    // The average was not recorded and stays null although minimum and maximum are set.
    EXPECT_TRUE(webExercise.altitude().average().isNull());
    // The sport result hands out its altitude by pointer, so it must exist before the next line
    // reads through it.
    ASSERT_NE(sportResult.altitude(), nullptr);
    EXPECT_EQ(sportResult.altitude()->maximum().value(), webExercise.altitude().maximum().value());

    // Derived from the same energy sample that the monitor holds. The division is done in whole
    // numbers, so a remainder below 1000 calories is dropped, not rounded up.
    const int kilocalories =
        static_cast<int>(Orvo::Consumption::Sample(2092000u).calories() / 1000u);
    EXPECT_EQ(webExercise.calories(), kilocalories);
    EXPECT_EQ(sportResult.calories().value(), kilocalories);
    // 0.25 times 100, the same whole percentage on both targets.
    EXPECT_EQ(webExercise.fatConsumption().value(), 25);
    EXPECT_EQ(sportResult.fatConsumption().value(), 25);

    EXPECT_EQ(webExercise.power().maximum().value(), 400);
    // Nothing of the heart rate was recorded: empty values, not zeros.
    EXPECT_TRUE(webExercise.heartRate().average().isNull());
    EXPECT_TRUE(sportResult.hrAvg().isNull());
}

TEST(ExerciseSummary, UserSettingsOnBothTargets) {
    FillUserRecorder recorder(true);
    const SyncTest::KitExercise exercise;
    Web::Exercises::Exercise webExercise;
    Web::Sports::SportResult sportResult;
    // This fill function takes the user recorder itself in place of an exercise monitor, and the
    // model's name in place of a converter.
    ExeSyncPhaseConverter::fillUserSettings(&webExercise, exercise, recorder,
                                            QStringLiteral("Heron"), 0);
    ExeSyncPhaseConverter::fillUserSettings(&sportResult, exercise, recorder,
                                            QStringLiteral("Heron"), 0);
    EXPECT_EQ(webExercise.userSettings().hrRest().value(), 55);
    // Settings are created on the sport result by the call above; the pointer must be non-null
    // before it is followed.
    ASSERT_NE(sportResult.userSettings(), nullptr);
    EXPECT_EQ(sportResult.userSettings()->vo2max().value(), 48);
}

TEST(ExerciseSummary, SportNameAndFeedbackOnlyWhereRecorded) {
    const SyncTest::KitExercise exercise;
    SyncTest::KitSportExerciseMonitor sporting;
    sporting.result =
        Orvo::Sport::Result(false, u"Bike", Orvo::Sport::Cycling, Orvo::Sport::Speed::AsSpeed);
    SyncTest::KitSportExerciseMonitor unnamed;
    unnamed.result =
        Orvo::Sport::Result(false, u"", Orvo::Sport::Running, Orvo::Sport::Speed::AsSpeed);
    // A monitor without the sport interface, to show what the converter does when it cannot ask
    // for a sport at all.
    SyncTest::KitPlainMonitor plain;

    Web::Exercises::Exercise named;
    Web::Sports::SportResult sportResult;
    ExeSyncPhaseConverter::fillSport(&named, exercise, sporting, fillMetric());
    ExeSyncPhaseConverter::fillSport(&sportResult, exercise, sporting, fillMetric());
    ExeSyncPhaseConverter::fillSingleSportShortName(&named, exercise, sporting, fillMetric());
    ExeSyncPhaseConverter::fillFeedback(&named, exercise, sporting, fillMetric());
    ASSERT_NE(named.sport(), nullptr);
    ASSERT_NE(sportResult.sport(), nullptr);
    // The two targets must hold distinct sport objects. Sharing one would tie the lifetime and
    // later changes of one target to the other.
    EXPECT_NE(named.sport(), sportResult.sport());
    EXPECT_EQ(named.singleSportShortName(), QStringLiteral("Bike"));
    // The recorder exists, so the feedback is set even with nothing chosen.
    EXPECT_NE(named.exerciseFeedback(), nullptr);

    Web::Exercises::Exercise bare;
    ExeSyncPhaseConverter::fillSingleSportShortName(&bare, exercise, unnamed, fillMetric());
    EXPECT_TRUE(bare.singleSportShortName().isEmpty());
    // Sport and feedback are asked of the plain monitor, so the null pointers expected below come
    // from the monitor and not from an earlier fill.
    ExeSyncPhaseConverter::fillSport(&bare, exercise, plain, fillMetric());
    ExeSyncPhaseConverter::fillFeedback(&bare, exercise, plain, fillMetric());
    EXPECT_EQ(bare.sport(), nullptr);
    EXPECT_EQ(bare.exerciseFeedback(), nullptr);
}

// Running index, stride and riding time, recorded or not.
class FillAthleteMonitor : public SyncTest::KitPlainMonitor,
                           public Orvo::Running::Monitor,
                           public Orvo::Cycling::Monitor {
public:
    // The Optionals are settled at construction, since an empty one takes no value later. Both
    // arms of each choice are spelled out as the same Optional type, which the conditional
    // operator needs. 3723000 ms is 1 hour, 2 minutes and 3 seconds.
    explicit FillAthleteMonitor(bool recorded)
        : m_index(recorded ? Orvo::Optional<unsigned int>(61u) : Orvo::Optional<unsigned int>()),
          m_stride(recorded ? Orvo::Optional<Orvo::Length::Sample>(Orvo::Length::Sample(112.4))
                            : Orvo::Optional<Orvo::Length::Sample>()),
          m_riding(recorded ? Orvo::Optional<Orvo::Duration>(fillMs(3723000))
                            : Orvo::Optional<Orvo::Duration>()) {}
    Orvo::Optional<unsigned int> const& index(Orvo::Exercise::Abstract const&) override {
        return m_index;
    }
    Orvo::Optional<Orvo::Length::Sample> const& stride(Orvo::Exercise::Abstract const&) override {
        return m_stride;
    }
    Orvo::Optional<Orvo::Duration> const& riding(Orvo::Exercise::Abstract const&) override {
        return m_riding;
    }

private:
    Orvo::Optional<unsigned int> m_index;
    Orvo::Optional<Orvo::Length::Sample> m_stride;
    Orvo::Optional<Orvo::Duration> m_riding;
};

TEST(ExerciseSummary, RunningAndRidingValuesOnlyWhenRecorded) {
    const SyncTest::KitExercise exercise;
    // The unrecorded pass uses the same calls with new targets, so a default written in place of
    // an absent value would be caught.
    for (bool recorded : {true, false}) {
        SCOPED_TRACE(recorded);
        FillAthleteMonitor monitor(recorded);
        Web::Exercises::Exercise webExercise;
        Web::Sports::SportResult sportResult;
        for (QObject* target :
             {static_cast<QObject*>(&webExercise), static_cast<QObject*>(&sportResult)}) {
            ExeSyncPhaseConverter::fillRunningIndex(target, exercise, monitor, fillMetric());
            ExeSyncPhaseConverter::fillStrideLength(target, exercise, monitor, fillMetric());
            ExeSyncPhaseConverter::fillRidingTime(target, exercise, monitor, fillMetric());
        }
        EXPECT_EQ(webExercise.runningIndex().isNull(), !recorded);
        EXPECT_EQ(sportResult.strideLengthAvg().isNull(), !recorded);
        // Riding time is not a nullable but a duration with flags; no flags set means that nothing
        // was put in.
        EXPECT_EQ(webExercise.ridingTime().flags() == 0, !recorded);
        // Values are compared just for the recorded pass; in the other one there is nothing to
        // read.
        if (recorded) {
            EXPECT_EQ(sportResult.runningIndex().value(), 61);
            // The length goes through the model's converter, so the expectation is computed with
            // it as well and not written as a number.
            EXPECT_DOUBLE_EQ(webExercise.strideLengthAvg().value(),
                             fillMetric().toRemoteLengthValue(Orvo::Length::Sample(112.4)));
            EXPECT_EQ(sportResult.ridingTime().toMilliseconds(), 3723000u);
        }
    }
}

// A device that splits exercises into sports: the sports a test lists.
class FillMultisportMonitor : public FillMonitor, public Orvo::Multisport::Monitor {
public:
    // The multisport interface brings an exercise monitor of its own.
    std::vector<Orvo::Exercise::Abstract*> const& exercises() override {
        // Both bases declare exercises(), so one override has to serve the two; it passes on
        // FillMonitor's list.
        return FillMonitor::exercises();
    }
    std::vector<Orvo::Exercise::Abstract*> const& sports(Orvo::Exercise::Abstract const&) override {
        return parts;
    }

    // Pointers to exercises owned by the test. An empty list means a multisport device whose
    // exercise has no separate sports.
    std::vector<Orvo::Exercise::Abstract*> parts;
};

TEST(ExerciseConversion, ProgressTextsAndTheSportResultsOfEachShape) {
    // The parts start at hours other than the whole exercise, 9 and 10 against 8, so the start
    // time of a sport result shows which object it was made from.
    const SyncTest::KitExercise first(fillAt(14, 9, 0));
    const SyncTest::KitExercise second(fillAt(14, 10, 0));
    struct Case {
        const char* name;
        bool multisport;
        std::vector<const Orvo::Exercise::Abstract*> parts;
        int sportResults;
    };
    // A multisport exercise without parts still gives one sport result, made for the exercise as a
    // whole; a single-sport device gives none.
    const Case cases[] = {
        {"a single-sport device", false, {}, 0},
        {"a multisport device, exercise without sports", true, {}, 1},
        {"a multisport device, two sports", true, {&first, &second}, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FillMultisportMonitor multisport;
        FillMonitor single;
        // The interface lists non-const pointers, while the sports here are const objects. The
        // cast is valid only as long as the conversion reads them without changing them.
        for (const auto* part : test.parts)
            multisport.parts.push_back(const_cast<Orvo::Exercise::Abstract*>(part));
        // Binding a reference keeps the multisport object whole. Its further interface can then
        // still be found through the FillMonitor type, which a copy would cut off.
        FillMonitor& monitor = test.multisport ? static_cast<FillMonitor&>(multisport) : single;
        monitor.hearts[fillMs(0)] = Orvo::Heartrate::Sample(100);
        // Two heart rates 2000 ms apart give the rate of 2 that the exercise and its sport results
        // are checked for.
        monitor.hearts[fillMs(2000)] = Orvo::Heartrate::Sample(101);
        QStringList messages;
        // The conversion carries the monitor, the model, the base text and a callback for
        // progress. The callback captures `messages` by reference, so the list is declared first
        // and outlives it.
        const ExeSyncPhaseConverter::ExerciseConversion conversion{
            monitor, QStringLiteral("Heron"), 0, QStringLiteral("Reading training 1/1."),
            [&messages](const QString& text) { messages << text; }};
        const SyncTest::KitExercise exercise(fillAt(14, 8, 0));
        const std::unique_ptr<Web::Exercises::Exercise> web =
            ExeSyncPhaseConverter::createCorvidExerciseFromOrvoExMonitor(conversion, monitor,
                                                                         exercise, fillMetric());
        EXPECT_EQ(web->exerciseHeader().wristUnit(), QStringLiteral("Heron"));
        // The header's timestamp is the exercise's start at 08:00, read as UTC.
        EXPECT_EQ(web->exerciseHeader().timestamp(),
                  QDateTime(QDate(2026, 11, 14), QTime(8, 0), Qt::UTC));
        EXPECT_EQ(web->recordingRate().value(), 2);
        const QList<Web::Sports::SportResult>& results = web->sportResultList();
        ASSERT_EQ(results.size(), test.sportResults);
        const QString reading = QStringLiteral("Reading training 1/1.");
        // The exercise itself reports five steps: the base text, then the same text with one to
        // four more dots.
        QStringList expected{reading, reading + ".", reading + "..", reading + "...",
                             reading + "...."};
        // Without separate sports the base text is reported once more before the single sport
        // result is filled.
        if (test.multisport && test.parts.empty())
            expected << reading;
        // Each sport result adds three messages, with one to three dots. That makes 5 messages for
        // a single-sport device, 5 + 1 + 3 = 9 for a multisport exercise without sports and 5 + 6
        // = 11 for two sports.
        for (int i = 0; i < test.sportResults; ++i)
            expected << reading + "." << reading + ".." << reading + "...";
        EXPECT_EQ(messages, expected);
        if (test.sportResults == 2) {
            // The second result must carry the start of the second part, 10:00, not the 08:00 of
            // the exercise around it.
            EXPECT_EQ(results[1].startTime(),
                      QDateTime(QDate(2026, 11, 14), QTime(10, 0), Qt::UTC));
        }
        for (const auto& result : results)
            EXPECT_EQ(result.recordingRate().value(), 2);
    }
}

// The zones of an exercise, with or without the step count.
class FillZoneMonitor : public SyncTest::KitPlainMonitor, public Orvo::Zone::Monitor {
public:
    std::vector<Orvo::Zone::Base*> const& zones(Orvo::Exercise::Abstract const&) override {
        return list;
    }

    // Holds addresses of zones on the test's stack. The order is that of the device, and the
    // converter is expected to keep it.
    std::vector<Orvo::Zone::Base*> list;
};

// Adds a step count to the zones. Steps are always answered here, so whether activity info appears
// depends on the zones in the list.
class FillStepMonitor : public FillZoneMonitor, public Orvo::Activity::Recorder {
public:
    std::vector<Orvo::Activity::Record> const& records() override { return m_records; }
    unsigned int steps(Orvo::Exercise::Abstract const&) override { return 4321; }
    void reset(unsigned char) override {}

private:
    std::vector<Orvo::Activity::Record> m_records;
};

TEST(ExerciseZones, HeartRateBaseAndMetZonesInOrderActivityOnlyWithAnActivityZone) {
    using HeartLimit = Orvo::Limit<Orvo::Heartrate::Sample>;
    // The first limit is the base zone, 90 to 110, and the second the zone itself, 120 to 140. The
    // converter splits this one object over two web lists.
    Orvo::Heartrate::Zone withBase(
        HeartLimit(Orvo::Heartrate::Sample(90), Orvo::Heartrate::Sample(110)),
        HeartLimit(Orvo::Heartrate::Sample(120), Orvo::Heartrate::Sample(140)));
    withBase.inside(fillMs(60000));
    Orvo::Heartrate::Zone plain{
        HeartLimit(Orvo::Heartrate::Sample(140), Orvo::Heartrate::Sample(160))};
    plain.inside(fillMs(30000));
    // No limits are given, just the time spent inside, by which the zone is recognised further
    // down.
    Orvo::Met::Zone met;
    met.inside(fillMs(5000));
    Orvo::Activity::Zone health(Orvo::Activity::Zone::Health);
    health.inside(fillMs(7000));

    FillStepMonitor monitor;
    // The MET zone sits between the two heart-rate zones, so grouping the zones by kind instead of
    // keeping their order would fail. The activity zone is held back for the second half.
    monitor.list = {&withBase, &met, &plain};
    const SyncTest::KitExercise exercise;
    Web::Exercises::Exercise target;
    ExeSyncPhaseConverter::fillActivityInfo(&target, exercise, monitor, fillMetric());
    ExeSyncPhaseConverter::fillZones(&target, exercise, monitor, fillMetric());
    // Steps exist, but no activity zone: no activity info.
    EXPECT_EQ(target.activityInfo(), nullptr);
    ASSERT_EQ(target.zoneList().size(), 3);
    EXPECT_EQ(target.zoneList()[0]->lower(), 120);
    EXPECT_EQ(target.zoneList()[0]->upper(), 140);
    EXPECT_EQ(target.zoneList()[0]->inZone().toMilliseconds(), 60000u);
    EXPECT_EQ(target.zoneList()[1]->inZone().toMilliseconds(), 5000u);
    EXPECT_EQ(target.zoneList()[2]->lower(), 140);
    // Just the first heart-rate zone was built with a base limit, so three zones yield a single
    // base zone.
    ASSERT_EQ(target.baseZoneList().size(), 1);
    EXPECT_EQ(target.baseZoneList()[0]->lower(), 90);
    EXPECT_EQ(target.baseZoneList()[0]->upper(), 110);

    // Replaces the list, so the activity zone is now the sole one. Reusing the target shows that
    // the info appears once such a zone exists.
    monitor.list = {&health};
    ExeSyncPhaseConverter::fillActivityInfo(&target, exercise, monitor, fillMetric());
    ASSERT_NE(target.activityInfo(), nullptr);
    EXPECT_EQ(target.activityInfo()->steps(), 4321);
    // The time comes from the health zone, the steps from the recorder: two sources joined in one
    // object.
    EXPECT_EQ(target.activityInfo()->inHealthZone().toMilliseconds(), 7000u);
}

} // namespace
