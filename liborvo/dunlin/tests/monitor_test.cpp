// The Dunlin monitor mounted through the simulator's emulator: the exercise
// list read from the summary records under a lock of its own, the values of
// a record, the samples and pauses of a file read whole on first use, the
// strength workouts read and written, the results given to the exercises
// that hold them, and what a failed listing keeps.
#include "liborvo/dunlin/tests/mounted.h"

#include "liborvo/curlew/zone.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception.h"
#include "liborvo/system/measure.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace DunlinMonitorTest {

using namespace DunlinTest;
namespace D = O::Dunlin;
using Request = std::pair<unsigned, Bytes>;
using Requests = std::vector<Request>;

// The values are picked so that converted figures are easy to check: an average of 150 against an
// hrmax of 200 is a share of 0.75, fat 35 becomes 0.35, a highest speed of 182 becomes 18.2 km/h
// and 10000 metres become 10 km. Tests compare against these numbers, so a change here has to be
// carried into their expectations.
dl::Summary Exercised(int number, cw::Ymd date, cw::Hms start, cw::Hms end) {
    dl::Summary s;
    s.number = number;
    // The length is stored apart from the start and end and need not agree with them: Morning runs
    // from 7:00 to 8:00 but keeps 1:02:03.
    s.duration = {1, 2, 3};
    s.date = date;
    s.start = start;
    s.end = end;
    // The end falls on the starting date, so the times passed in must not cross midnight.
    s.endDate = date;
    s.zones = {{{0, 10, 0}, {0, 40, 0}, {1, 15, 30}}};
    // Together with hrmax these give the limits as shares: the second zone's upper bound of 140
    // out of 200 is 0.7.
    s.limits = {{{100, 119}, {120, 140}, {141, 180}}};
    s.kilocalories = 300;
    s.fat = 35;
    s.average = 150;
    s.highest = 190;
    s.hrmax = 200;
    s.averageSpeed = 105;
    s.highestSpeed = 182;
    s.metres = 10000;
    s.sensor = 1;
    return s;
}

// Each of these records covers the same hour and differs only by its number, so a strength result
// between 7:00 and 8:00 belongs to all of them at once.
dl::Summary Morning(int number) {
    return Exercised(number, {2011, 3, 10}, {7, 0, 0}, {8, 0, 0});
}

// The requests of a listing of `files` files from the first, with the
// strength reads that follow it.
Requests Listing(unsigned from, unsigned to, bool strength) {
    // The range is half open, so Listing(0, 0, true) holds no file request, only the three workout
    // reads and the result read. Listing(3, 4, true) is {6, {3, 1}}, then code 18 for places 0, 1
    // and 2, then code 7. The trailing 1 in a file request asks for the summary; a whole file is
    // asked for with 0.
    Requests requests;
    for (unsigned i = from; i < to; ++i)
        requests.push_back({6, Bytes{static_cast<std::uint8_t>(i), 1}});
    // Strength data comes after the last file, so a listing that stops at a file is expected
    // without these four requests.
    if (strength) {
        for (std::uint8_t i = 0; i < 3; ++i)
            requests.push_back({18, Bytes{i}});
        requests.push_back({7, Bytes{}});
    }
    return requests;
}

// A unit with one strength result, so that a listing has results to keep;
// while it has none, every listing asks for them again.
void Stock(orvodsim::DunlinDevice& unit) {
    // The result below names workout 0 and exercise 0. Without this workout it would point at
    // nothing, and the listing would fail instead of keeping it.
    unit.setWorkout(0, {"LEGS", {{"SQUAT", 135, 8, 12, 3}}});
    unit.setResults({{0, 0, {2011, 3, 10}, {7, 0, 0}, {2011, 3, 10}, {7, 1, 0}}});
}

TEST_F(Mounted, TheReleasePicksTheGeneration) {
    struct Case {
        unsigned release;
        bool second;
    };
    // The two releases are neighbours, which pins the boundary: 20682 is still the first
    // generation and 20683 already the second.
    for (Case const c : {Case{20682, false}, Case{20683, true}}) {
        // The key is 1 for the first case and 2 for the second, so that the lookup by key in
        // attach finds this case's monitor and not the earlier one.
        D::Monitor& dunlin = attach(0, c.release, static_cast<std::uint8_t>(c.second + 1));
        // The generation is told by the type the link built. The zone trainer and the watch are
        // interfaces of the second generation alone, so callers can find them by a cast that gives
        // null on the first.
        EXPECT_EQ(dynamic_cast<D::Monitor2*>(&dunlin) != nullptr, c.second) << c.release;
        EXPECT_EQ(dynamic_cast<O::Zone::Trainer*>(&dunlin) != nullptr, c.second) << c.release;
        EXPECT_EQ(dynamic_cast<O::Clock::Watch*>(&dunlin) != nullptr, c.second) << c.release;
        EXPECT_EQ(dunlin.info().model(), u"Dunlin");
        EXPECT_EQ(dunlin.info().release(), c.release);
        EXPECT_TRUE(dunlin.exercises().empty());
        EXPECT_FALSE(dunlin.address().valid());
    }
}

TEST_F(Mounted, TheListingReadsEachSummaryOnceUnderItsOwnLock) {
    unit->setFiles({dl::packFile(Morning(0)), dl::packFile(Morning(1)), dl::packFile(Morning(2)),
                    dl::packFile(Morning(3))});
    // The count goes into the identification the unit presents, apart from the files stored in the
    // emulator, so the two have to be kept equal by hand.
    D::Monitor& dunlin = attach(4);
    ASSERT_EQ(dunlin.exercises().size(), 4u);
    EXPECT_EQ(Asked(), Listing(0, 4, true));
    // No results yet: they are asked for again.
    unit->clearLog();
    dunlin.exercises();
    // The empty file range shows that the four summaries were kept from the first call; only the
    // strength part is repeated.
    EXPECT_EQ(Asked(), Listing(0, 0, true));
    Stock(*unit);
    // This listing fetches the stocked result. The log is cleared after it, so the check below
    // covers only a listing that already holds both exercises and results.
    dunlin.exercises();
    unit->clearLog();
    dunlin.exercises();
    EXPECT_TRUE(unit->log().empty());

    // Four listings, each a lock taken and given back.
    auto const until = std::chrono::steady_clock::now() + Patience;
    // The simulator's count may trail the calls, so it is polled until it arrives or patience runs
    // out. Eight is two for each of the four listings, including the last one, which sent no
    // request but still took the lock.
    while (sim.hints(identity).locks < 8 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(sim.hints(identity).locks, 8u);
    // A level of zero shows that each lock taken was also released.
    EXPECT_EQ(sim.hints(identity).lockLevel, 0);
}

TEST_F(Mounted, ARecordDecodesIntoTheExercisesValues) {
    // The number is 4 although this is the only file, so index() has to come from the record and
    // not from the place in the list.
    dl::Summary s = Exercised(4, {2011, 3, 10}, {18, 30, 5}, {19, 32, 8});
    s.duration = {26, 15, 30};
    unit->setFiles({dl::packFile(s)});
    D::Monitor& dunlin = attach(1);
    O::Exercise::Abstract const& exercise = *dunlin.exercises().at(0);
    EXPECT_EQ(exercise.index(), 4u);
    EXPECT_EQ(exercise.start(), O::DateTime(2011, 3, 10, 18, 30, 5));
    // The stored 26:15:30 carries over into a day: 1 day, 2 hours, 15 minutes and 30 seconds. The
    // start and end are only 1:02:03 apart, so the duration is the recorded one and not their
    // difference.
    EXPECT_EQ(exercise.duration(), O::Duration(1u, 2, 15, 30, 0));
    EXPECT_EQ(dunlin.date(exercise), O::Date(2011, 3, 10));
    // The monitor's time for an exercise is its end, 19:32:08, while start() on the exercise
    // itself gives 18:30:05.
    EXPECT_EQ(dunlin.time(exercise), O::Time(19, 32, 8));

    // The record counts kilocalories and the library calories, hence 300 becomes 300000 before the
    // conversion to joules.
    EXPECT_EQ(dunlin.consumption(exercise).joules(), O::Consumption::Calories2Joules(300000));
    EXPECT_FLOAT_EQ(*dunlin.fat(exercise), 0.35f);
    EXPECT_EQ(*dunlin.hrmax(exercise), 200u);
    auto const& heartrate = dunlin.heartrate(exercise);
    // The record has an average and a highest rate but no lowest, so the minimum stays absent
    // instead of reading as zero.
    EXPECT_FALSE(heartrate.minimum().valid());
    EXPECT_FLOAT_EQ(*heartrate.average().value().percent(), 0.75f);
    EXPECT_EQ(heartrate.maximum().value().bpm(), 190);
    EXPECT_DOUBLE_EQ(dunlin.distance(exercise).value().kilometers(), 10.0);
    EXPECT_FLOAT_EQ(dunlin.speed(exercise).maximum().value().kmh(), 18.2f);
    auto const& zones = dunlin.zones(exercise);
    ASSERT_EQ(zones.size(), 3u);
    auto const& second = dynamic_cast<O::Curlew::Zone const&>(*zones[1]);
    EXPECT_EQ(second.inside(), O::Duration(0u, 40, 0, 0));
    EXPECT_FLOAT_EQ(*second.limit().maximum().percent(), 0.7f);
    EXPECT_FALSE(dunlin.weight(exercise).valid());
    EXPECT_FALSE(dunlin.vo2max(exercise).valid());
}

TEST_F(Mounted, TheSensorFlagsDecideSpeedAndDistance) {
    struct Case {
        int flags;
        O::Optional<O::Speed::Sensor> sensor;
    };
    // The flags act as two bits. With both set, in the last case, the answer is Second, so the
    // lower bit wins over the higher one.
    Case const cases[] = {
        {0, {}}, {1, O::Speed::Second}, {2, O::Speed::Fourth}, {3, O::Speed::Second}};
    std::vector<Bytes> files;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        dl::Summary s = Morning(static_cast<int>(i));
        s.sensor = cases[i].flags;
        // Only the first record lacks a maximum rate, which lets the same set of files serve the
        // check on shares at the end.
        s.hrmax = i == 0 ? 0 : 200;
        files.push_back(dl::packFile(s));
    }
    unit->setFiles(files);
    D::Monitor& dunlin = attach(static_cast<std::uint8_t>(files.size()));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].flags);
        O::Exercise::Abstract const& exercise = *dunlin.exercises()[i];
        EXPECT_EQ(dunlin.sensor(exercise), cases[i].sensor);
        // Each record carries the same distance and speeds, so it is the flags alone that make
        // them absent in the first case.
        bool const measured = cases[i].sensor.valid();
        EXPECT_EQ(dunlin.distance(exercise).valid(), measured);
        EXPECT_EQ(dunlin.speed(exercise).average().valid(), measured);
    }
    // A recorded maximum of 0 gives rates without shares.
    O::Exercise::Abstract const& unmeasured = *dunlin.exercises()[0];
    // The average of 150 is still there as a rate. Its share would need a division by the maximum,
    // and with a maximum of 0 it is absent.
    EXPECT_FALSE(dunlin.heartrate(unmeasured).average().value().percent().valid());
    for (O::Zone::Base* zone : dunlin.zones(unmeasured))
        EXPECT_FALSE(
            dynamic_cast<O::Curlew::Zone const&>(*zone).limit().maximum().percent().valid());
}

TEST_F(Mounted, SamplesAndPausesAreReadFromTheWholeFileOnFirstUse) {
    // Four rates are mixed with a filler and a pause, so that decoding has to tell samples from
    // the other entries. The filler must not turn into a sample: four are expected, not five.
    dl::Block const block = dl::Block()
                                .rate(80)
                                .rate(81)
                                .filler()
                                .pauseStart({2011, 3, 10}, {7, 30, 0})
                                .rate(82)
                                .pauseEnd({2011, 3, 10}, {7, 35, 0})
                                .rate(83);
    unit->setFiles({dl::packFile(Morning(0)), dl::packFile(Morning(1), block)});
    // With a result held, later calls to exercises() send nothing, and the counts of code 6 below
    // hold whole-file reads only.
    Stock(*unit);
    D::Monitor& dunlin = attach(2);
    O::Exercise::Abstract const& recorded = *dunlin.exercises()[1];
    unit->clearLog();
    // The heart rate, speed and distance interfaces each have a samples() of their own, so the
    // cast chooses which one is called.
    O::Heartrate::Collection const& samples =
        static_cast<O::Heartrate::Monitor&>(dunlin).samples(recorded);
    EXPECT_EQ(Asked(), (Requests{{6, Bytes{1, 0}}}));
    ASSERT_EQ(samples.size(), 4u);
    // The fourth rate lies at 15000 ms, which fits samples five seconds apart counted from zero.
    EXPECT_EQ(samples.at(O::Duration(15000u)).bpm(), 83);
    O::Pause::Collection const& pauses = dunlin.pauses(recorded);
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses.begin()->first, O::Duration(15000u));
    // Only two rates stand before the pause begins, yet its position is 3, so the position must
    // not be taken for the number of rates before it.
    EXPECT_EQ(pauses.begin()->second.position(), 3u);
    EXPECT_EQ(pauses.begin()->second.end(), O::DateTime(2011, 3, 10, 7, 35, 0));
    // Samples and pauses are filled separately: each first use read the whole file once, and the
    // read for one did not serve the other.
    EXPECT_EQ(unit->count(6), 2u);
    // Both are kept from now on.
    static_cast<O::Heartrate::Monitor&>(dunlin).samples(recorded);
    dunlin.pauses(recorded);
    EXPECT_EQ(unit->count(6), 2u);

    // A file without samples or pauses is read again at each call.
    O::Exercise::Abstract const& empty = *dunlin.exercises()[0];
    EXPECT_TRUE(static_cast<O::Heartrate::Monitor&>(dunlin).samples(empty).empty());
    EXPECT_TRUE(static_cast<O::Heartrate::Monitor&>(dunlin).samples(empty).empty());
    EXPECT_TRUE(dunlin.pauses(empty).empty());
    // The two reads from before, plus two for the empty samples and one for the empty pauses, make
    // five. An empty collection is not told apart from one that was never read.
    EXPECT_EQ(unit->count(6), 5u);
    // A failed read keeps nothing and leaves as the connection's failure.
    unit->failFile(0);
    EXPECT_THROW(dunlin.pauses(empty), O::Connection::Exception);
}

TEST_F(Mounted, AnotherMonitorsExerciseIsRefused) {
    unit->setFiles({dl::packFile(Morning(0))});
    D::Monitor& dunlin = attach(1);
    // The stranger has the number, date and start of the stored exercise, so matching values are
    // not enough to be accepted; it must be one the monitor itself handed out.
    O::Curlew::Exercise const stranger(0, O::Date(2011, 3, 10), O::Time(7, 0, 0),
                                       O::Duration(1000u));
    using Refused = O::Exception::Argument<O::Exercise::Abstract&>;
    EXPECT_THROW(dunlin.heartrate(stranger), Refused);
    // Both samples() calls are tried, since each interface has to make the check for itself.
    EXPECT_THROW(static_cast<O::Heartrate::Monitor&>(dunlin).samples(stranger), Refused);
    EXPECT_THROW(static_cast<O::Speed::Velocimeter&>(dunlin).samples(stranger), Refused);
    EXPECT_THROW(dunlin.pauses(stranger), Refused);
    EXPECT_THROW(dunlin.zones(stranger), Refused);
    EXPECT_THROW(dunlin.fat(stranger), Refused);
    EXPECT_THROW(dunlin.birthday(stranger), Refused);
    EXPECT_THROW(dunlin.results(stranger), Refused);
    EXPECT_THROW(dunlin.date(stranger), Refused);
    // What the Dunlin never records is answered without looking.
    EXPECT_TRUE(dunlin.series(stranger).empty());
    EXPECT_TRUE(static_cast<O::Distance::Odometer&>(dunlin).samples(stranger).empty());
    // Nothing here calls exercises(), so the single file request is a summary read made by one of
    // the calls above. The later refusals reuse what it gave, and no whole file is read for a
    // stranger.
    EXPECT_EQ(unit->count(6), 1u);
}

TEST_F(Mounted, WorkoutsAreReadAnewWithoutEmptyPlaces) {
    // Places 0 and 2 are filled and place 1 is left empty. The map is keyed by place, so the gap
    // shows as a missing key and ARMS stays under 2 rather than moving up to 1.
    unit->setWorkout(0, {"LEGS", {{"SQUAT", 135, 8, 12, 3}, {"LUNGE", 40, 10, 10, 2}}});
    unit->setWorkout(2, {"ARMS", {{"CURL", 30, 12, 15, 3}}});
    D::Monitor& dunlin = attach();
    std::map<unsigned int, O::Strength::Workout> const& workouts = dunlin.workouts();
    ASSERT_EQ(workouts.size(), 2u);
    EXPECT_EQ(workouts.count(1), 0u);
    O::Strength::Workout const& legs = workouts.at(0);
    EXPECT_EQ(legs.name(), u"LEGS");
    ASSERT_EQ(legs.exercises().size(), 2u);
    EXPECT_EQ(legs.exercises()[0].name(), u"SQUAT");
    EXPECT_DOUBLE_EQ(legs.exercises()[0].weight().pounds(), 135.0);
    EXPECT_EQ(legs.exercises()[1].repetitions().minimum(), 10u);
    EXPECT_EQ(legs.exercises()[1].sets(), 2u);
    EXPECT_EQ(workouts.at(2).name(), u"ARMS");

    // A read that fails keeps what the last one gave.
    unit->setWorkout(0, {"OTHER", {{"PUSH", 1, 1, 1, 1}}});
    Bytes longer = dl::packWorkout(2, {"ARMS", {{"CURL", 30, 12, 15, 3}, {"DIP", 0, 5, 5, 5}}});
    // One byte more takes the record past what the reply accepts: 137 where the limit is 136.
    longer.push_back(0);
    unit->setWorkoutRecord(2, longer);
    EXPECT_EQ(CauseOf([&] { dunlin.workouts(); }), O::Petrel::Overflow(136, 137).name());
    EXPECT_EQ(workouts.at(0).name(), u"LEGS");
    EXPECT_EQ(workouts.size(), 2u);
}

TEST_F(Mounted, AWorkoutWriteIsReadBackAndChangesTheNextRead) {
    D::Monitor& dunlin = attach();
    std::vector<O::Strength::Exercise> const exercises = {
        {u"PRESS", O::Limit<unsigned int>(6, 8), 4, O::Weight::Sample(99.9)}};
    dunlin.workout(1, O::Strength::Workout(u"PUSH DAY", exercises));
    EXPECT_EQ(unit->workoutRecord(1), dl::packWorkout(1, {"PUSH DAY", {{"PRESS", 99, 6, 8, 4}}}));
    std::vector<orvodsim::Logged> const log = unit->log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, 5u);
    // The read-back travels with the write as its follower, which is why the log has a single
    // entry. Its bytes are code 18, low byte first, and then the place, 1.
    EXPECT_EQ(log[0].followers, (std::vector<Bytes>{{18, 0, 1}}));
    EXPECT_EQ(dunlin.workouts().at(1).name(), u"PUSH DAY");

    // Places the unit does not have and workouts it cannot hold are refused
    // before anything is sent.
    unit->clearLog();
    O::Strength::Workout const one(u"X", exercises);
    // The places run from 0 to 2, so both neighbours of that range are tried.
    EXPECT_THROW(dunlin.workout(3, one), O::Exception::OutOfRange<int>);
    EXPECT_THROW(dunlin.workout(-1, one), O::Exception::OutOfRange<int>);
    O::Strength::Workout const crowded(u"X", std::vector<O::Strength::Exercise>(21, exercises[0]));
    EXPECT_THROW(dunlin.workout(0, crowded), O::Exception::Argument<O::Strength::Workout&>);
    EXPECT_TRUE(unit->log().empty());
    // Here the workout and place are good and the unit does not answer the write, so the failure
    // is the connection's and not a refusal of the argument.
    unit->failCode(5);
    EXPECT_THROW(dunlin.workout(0, one), O::Connection::Exception);
}

TEST_F(Mounted, ResultsGoToTheExercisesThatHoldThem) {
    unit->setWorkout(0, {"LEGS", {{"SQUAT", 135, 8, 12, 3}, {"LUNGE", 40, 10, 10, 2}}});
    // 07:00 to 08:00, 07:30 to 09:00 (overlapping the first), and 12:00 to 13:00.
    unit->setFiles({dl::packFile(Morning(0)),
                    dl::packFile(Exercised(1, {2011, 3, 10}, {7, 30, 0}, {9, 0, 0})),
                    dl::packFile(Exercised(2, {2011, 3, 10}, {12, 0, 0}, {13, 0, 0}))});
    cw::Ymd const day{2011, 3, 10};
    // A result belongs to an exercise when it starts no earlier and ends no later, with both
    // bounds included. The recorded end decides, not the duration: the third exercise keeps
    // 1:02:03 from 12:00, which would reach 13:02:03, yet a result ending at 13:00:01 is left out.
    unit->setResults({
        {0, 0, day, {7, 0, 0}, day, {7, 10, 0}},   // exactly at the first one's start
        {0, 1, day, {7, 40, 0}, day, {8, 0, 0}},   // ends exactly at its end: both
        {0, 1, day, {6, 59, 59}, day, {7, 5, 0}},  // a second early: none
        {0, 0, day, {12, 30, 0}, day, {13, 0, 1}}, // a second late: none
        {0, 0, day, {12, 0, 0}, day, {13, 0, 0}},  // the third one
    });
    D::Monitor& dunlin = attach(3);
    std::vector<O::Exercise::Abstract*> const& list = dunlin.exercises();
    std::vector<O::Strength::Result> const& first = dunlin.results(*list[0]);
    // The overlapping hour is what gives LUNGE to two exercises: 7:40 to 8:00 lies within 7:00 to
    // 8:00 and also within 7:30 to 9:00. Results keep the order in which the unit lists them.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].name(), u"SQUAT");
    EXPECT_EQ(first[1].name(), u"LUNGE");
    // The result itself carries only two numbers, the workout's place and the exercise within it;
    // the name is looked up in the workouts read before.
    EXPECT_EQ(first[1].wid(), 0u);
    EXPECT_EQ(first[1].index(), 1u);
    EXPECT_EQ(first[1].end(), O::DateTime(2011, 3, 10, 8, 0, 0));
    ASSERT_EQ(dunlin.results(*list[1]).size(), 1u);
    EXPECT_EQ(dunlin.results(*list[1])[0].start(), O::DateTime(2011, 3, 10, 7, 40, 0));
    ASSERT_EQ(dunlin.results(*list[2]).size(), 1u);
    // Results are handed out during the listing, so asking for those of an exercise sends nothing
    // more.
    EXPECT_EQ(unit->count(7), 1u);
}

TEST_F(Mounted, AResultNamingWhatTheUnitDoesNotHoldFailsTheListing) {
    unit->setWorkout(0, {"LEGS", {{"SQUAT", 135, 8, 12, 3}}});
    unit->setFiles({dl::packFile(Morning(0)), dl::packFile(Morning(1))});
    cw::Ymd const day{2011, 3, 10};
    struct Case {
        char const* what;
        dl::Result result;
        unsigned refused;
    };
    // The last number is the one the refusal must carry: the workout's place in the first and
    // third case, the exercise's position in the second.
    Case const cases[] = {
        {"an empty workout", {1, 0, day, {7, 0, 0}, day, {7, 1, 0}}, 1},
        {"an exercise past the workout's", {0, 1, day, {7, 0, 0}, day, {7, 1, 0}}, 1},
        {"a workout the unit has no place for", {7, 0, day, {7, 0, 0}, day, {7, 1, 0}}, 7},
    };
    D::Monitor& dunlin = attach(2);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // A good result comes first, so that the test can show it is dropped along with the bad
        // one that follows.
        unit->setResults({{0, 0, day, {7, 0, 0}, day, {7, 1, 0}}, c.result});
        try {
            dunlin.exercises();
            ADD_FAILURE() << "the listing passed";
        } catch (O::Connection::Exception const& e) {
            auto const* cause =
                dynamic_cast<O::Exception::OutOfRange<unsigned int> const*>(e.cause());
            ASSERT_NE(cause, nullptr);
            EXPECT_EQ(cause->value(), c.refused);
            // The highest allowed number is 0 in each case, because the unit has just workout 0
            // and that workout has just exercise 0.
            EXPECT_EQ(cause->limit().maximum(), 0u);
        }
    }
    // The exercises stay; no result does, so the next listing loads them.
    unit->setResults({{0, 0, day, {7, 0, 0}, day, {7, 1, 0}}});
    unit->clearLog();
    std::vector<O::Exercise::Abstract*> const& list = dunlin.exercises();
    EXPECT_EQ(Asked(), Listing(0, 0, true));
    EXPECT_EQ(dunlin.results(*list[0]).size(), 1u);
}

TEST_F(Mounted, AFailedListingKeepsTheExercisesBuiltBeforeIt) {
    std::vector<Bytes> files;
    for (int i = 0; i < 4; ++i)
        files.push_back(dl::packFile(Morning(i)));
    dl::Summary nodate = Morning(3);
    // Month 13 goes into the record without complaint; it is refused only when the library builds
    // a date from it.
    nodate.date = {2011, 13, 1};
    files[3] = dl::packFile(nodate);
    unit->setFiles(files);
    unit->failFile(1);
    D::Monitor& dunlin = attach(4);
    EXPECT_THROW(dunlin.exercises(), O::Connection::Exception);
    // The listing stops at the first file that fails: file 1 was asked for, files 2 and 3 were
    // not, and the strength reads never began.
    EXPECT_EQ(Asked(), Listing(0, 2, false));
    // File 0 is not read again; a record that forms no date fails as the
    // connection, over the refusal.
    unit->failFile(1, false);
    unit->clearLog();
    EXPECT_EQ(CauseOf([&] { dunlin.exercises(); }), O::Exception::Argument<void>(0).name());
    // The listing goes on from the first exercise it lacks. Files 1 and 2 are built and kept this
    // time, and file 3 was received but refused for its date.
    EXPECT_EQ(Asked(), Listing(1, 4, false));
    files[3] = dl::packFile(Morning(3));
    unit->setFiles(files);
    unit->clearLog();
    EXPECT_EQ(dunlin.exercises().size(), 4u);
    // Only file 3 is still missing, so one summary read completes the list and the strength reads
    // follow at last.
    EXPECT_EQ(Asked(), Listing(3, 4, true));
}

} // namespace DunlinMonitorTest
