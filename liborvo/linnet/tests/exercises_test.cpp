// The Linnet's exercise list against the emulator's stored records: one file
// read per missing entry, a failed read that keeps what was built, the
// per-exercise operations' check, and the values decoded from a record.
#include "liborvo/curlew/zone.h"
#include "liborvo/linnet/tests/mounted.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/measure.h"

#include <cmath>
#include <functional>

using namespace LinnetTest;

namespace {

// Picks the file reads out of the unit's log, in the order they were sent: a read is a code 6
// entry whose only payload byte is the file's position. The size test also guards payload[0], and
// other traffic is passed over.
std::vector<unsigned> FileNumbers(CurlewDevice const& device) {
    std::vector<unsigned> numbers;
    for (orvodsim::Logged const& logged : device.log())
        if (logged.code == 6 && logged.payload.size() == 1)
            numbers.push_back(logged.payload[0]);
    return numbers;
}

} // namespace

TEST_F(Mounted, NoStoredFilesListsNothingAndSendsNothing) {
    O::Linnet::Monitor& linnet = attach(0);
    EXPECT_TRUE(linnet.exercises().empty());
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(Mounted, EachFileIsReadOnceAndTheIndexIsTheRecordsOwn) {
    std::vector<orvodsim::Bytes> files;
    // The stored numbers differ from the positions 0 and 1 and run downwards, so an index taken
    // from the position, or a sorted list, would show.
    for (int number : {7, 3}) {
        cw::LinnetExercise e = Stored(number);
        e.start = {8 + number, 15, 20};
        e.duration = {1, 2, 3};
        files.push_back(cw::packLinnet(e));
    }
    unit->setFiles(files);
    O::Linnet::Monitor& linnet = attach(2);
    std::vector<O::Exercise::Abstract*> const& list = linnet.exercises();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(FileNumbers(*unit), (std::vector<unsigned>{0, 1}));
    // The File command is marked for retention although it has a payload.
    EXPECT_EQ(unit->log().front().secondary, 0xFFFFFFFFu);
    EXPECT_EQ(list[0]->index(), 7u);
    EXPECT_EQ(list[1]->index(), 3u);
    EXPECT_EQ(list[0]->start(), O::DateTime(2021, 6, 5, 15, 15, 20));
    EXPECT_EQ(list[1]->duration(), O::Duration(1u, 2, 3, 0));
    EXPECT_FALSE(list[0]->name().valid());
    EXPECT_TRUE(list[0]->identifier().empty());
    // Equal addresses show that the exercises hand out one shared empty name, not one each.
    EXPECT_EQ(&list[0]->name(), &list[1]->name());

    O::Exercise::Abstract* const first = list[0];
    unit->clearLog();
    EXPECT_EQ(linnet.exercises()[0], first);
    EXPECT_TRUE(unit->log().empty());
}

// The listing fetches files in ascending order and stops at the first failure. With file 3 of 0 to
// 4 failing, file 4 is not asked for, and the three exercises already built stay, so the next call
// resumes at 3.
TEST_F(Mounted, AFailedReadKeepsTheExercisesBuiltAndTheNextListingReadsTheRest) {
    O::Linnet::Monitor& linnet = withFiles(5);
    unit->failFile(3);
    EXPECT_EQ(Cause([&] { linnet.exercises(); }), "class Orvo::Petrel::Underflow");
    EXPECT_EQ(FileNumbers(*unit), (std::vector<unsigned>{0, 1, 2, 3}));

    unit->failFile(3, false);
    unit->clearLog();
    std::vector<O::Exercise::Abstract*> const& list = linnet.exercises();
    EXPECT_EQ(FileNumbers(*unit), (std::vector<unsigned>{3, 4}));
    ASSERT_EQ(list.size(), 5u);
    for (unsigned i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]->index(), i);
}

// A record can arrive whole and still be refused: 30 February forms no date. Record 0 is already
// built by then and stays, so once the unit's files are replaced only file 1 is read.
TEST_F(Mounted, ARecordThatFormsNoDateFailsTheListingAsTheLinkOverTheCalendarsRefusal) {
    cw::LinnetExercise bad = Stored(1);
    bad.date = {2021, 2, 30};
    unit->setFiles({cw::packLinnet(Stored(0)), cw::packLinnet(bad)});
    O::Linnet::Monitor& linnet = attach(2);
    EXPECT_EQ(Cause([&] { linnet.exercises(); }), "class Orvo::Exception::Argument<void>");
    unit->setFiles({cw::packLinnet(Stored(0)), cw::packLinnet(Stored(1))});
    unit->clearLog();
    EXPECT_EQ(linnet.exercises().size(), 2u);
    EXPECT_EQ(FileNumbers(*unit), (std::vector<unsigned>{1}));
}

TEST_F(Mounted, PerExerciseOperationsListFirstAndTakeOnlyTheMonitorsOwn) {
    O::Linnet::Monitor& linnet = withFiles(2);
    O::Heartrate::Monitor& heart = linnet;
    O::Consumption::Monitor& energy = linnet;
    O::Zone::Monitor& zones = linnet;
    O::User::Recorder& recorder = linnet;
    // Key 2 mounts a second monitor. Both share the fixture's single unit and so its log, which is
    // why the log is cleared once the other monitor has read its list.
    O::Linnet::Monitor& other = attach(2, 2);

    // An exercise of another monitor: its list is read, then it is refused.
    O::Exercise::Abstract const& foreign = *other.exercises()[0];
    unit->clearLog();
    using Refusal = O::Exception::Argument<O::Exercise::Abstract&>;
    // This is the first use of the Linnet's own list, so the two file reads seen here were made
    // before the refusal.
    EXPECT_THROW(heart.heartrate(foreign), Refusal);
    EXPECT_EQ(FileNumbers(*unit), (std::vector<unsigned>{0, 1}));
    std::vector<std::function<void()>> const operations = {
        [&] { heart.heartrate(foreign); },    [&] { heart.samples(foreign); },
        [&] { energy.consumption(foreign); }, [&] { energy.fat(foreign); },
        [&] { zones.zones(foreign); },        [&] { recorder.birthday(foreign); },
        [&] { recorder.gender(foreign); },    [&] { recorder.weight(foreign); },
        [&] { recorder.height(foreign); },    [&] { recorder.hrmax(foreign); },
        [&] { recorder.hrsit(foreign); },     [&] { recorder.vo2max(foreign); },
    };
    for (std::size_t i = 0; i < operations.size(); ++i) {
        // A plain try block replaces EXPECT_THROW because the exception's content matters: it must
        // refer to the very object passed, not a copy, and give argument position 0.
        try {
            operations[i]();
            ADD_FAILURE() << "operation " << i << " took a foreign exercise";
        } catch (Refusal const& refused) {
            EXPECT_EQ(&refused.value(), &foreign) << i;
            EXPECT_EQ(refused.position(), 0u) << i;
        }
    }
    // A copy of one of its own is not one of its own either.
    O::Curlew::Exercise const copy(
        dynamic_cast<O::Curlew::Exercise const&>(*linnet.exercises()[0]));
    EXPECT_THROW(energy.consumption(copy), Refusal);
    // The series is never recorded, so it checks nothing.
    EXPECT_TRUE(heart.series(foreign).empty());

    // An own exercise passes the check. Samples, birthday and vo2max come back empty, while the
    // maximum is the greater of the stored 180 and the highest rate 190.
    O::Exercise::Abstract const& mine = *linnet.exercises()[1];
    EXPECT_TRUE(heart.samples(mine).empty());
    EXPECT_FALSE(recorder.birthday(mine).valid());
    EXPECT_FALSE(recorder.vo2max(mine).valid());
    EXPECT_EQ(recorder.hrmax(mine).value(), 190u);
}

namespace {

// One stored record and the values it must decode to. The percents have two bases: averagePercent
// and highestPercent are taken of the stored maximum, the zone percents of hrmax, the maximum the
// monitor reports. lowerTop is the threshold and upperBottom the next beat above it.
struct Decoded {
    char const* what;
    cw::LinnetExercise stored;
    unsigned hrmax;
    float averagePercent, highestPercent; // NAN: no percent
    unsigned lowerTop, upperBottom;
    float lowerTopPercent, upperBottomPercent, upperTopPercent;
};

// NAN needs a branch of its own, as it compares unequal to everything, itself included.
void ExpectPercent(O::Optional<float> const& percent, float expected, std::string const& what) {
    if (std::isnan(expected)) {
        EXPECT_FALSE(percent.valid()) << what;
        return;
    }
    // ASSERT leaves only this helper, so an empty optional is not unwrapped while the calling test
    // goes on.
    ASSERT_TRUE(percent.valid()) << what;
    EXPECT_NEAR(percent.value(), expected, 1e-4) << what;
}

} // namespace

// In the edge case the highest rate of 190 exceeds the stored maximum of 180, so hrmax gives 190.
// The highest rate is then 190 / 180 = 1.056 of the stored maximum, while the threshold is 160 /
// 190 = 0.842 of the reported one and the upper zone ends at exactly 1.
TEST_F(Mounted, ARecordGivesItsStatisticsZonesAndEnergy) {
    cw::LinnetExercise edge = Stored(0); // maximum 180 below the highest 190
    edge.average = 150;
    edge.highest = 190;
    edge.hrmax = 180;
    edge.threshold = 160;
    cw::LinnetExercise plain = edge; // the highest below the maximum
    plain.highest = 170;
    plain.hrmax = 200;
    // The upper zone starts one above the threshold, and 255 + 1 wraps to 0. The lower zone's top
    // stays at 255, which is 255 / 200 = 1.275 of the maximum.
    plain.threshold = 255;          // the upper zone starts at 0, in eight bits
    cw::LinnetExercise none = edge; // no maximum: no percents
    // The highest rate is cleared as well, so the greater of the two is 0. The zone limits in
    // beats, 160 and 161, are still given.
    none.hrmax = 0;
    none.highest = 0;
    float const no = NAN;
    Decoded const cases[] = {
        {"edge", edge, 190, 150.0f / 180, 190.0f / 180, 160, 161, 160.0f / 190, 161.0f / 190, 1.0f},
        {"plain", plain, 200, 0.75f, 0.85f, 255, 0, 255.0f / 200, 0.0f, 1.0f},
        {"none", none, 0, no, no, 160, 161, no, no, no},
    };
    std::vector<orvodsim::Bytes> files;
    for (Decoded const& c : cases)
        files.push_back(cw::packLinnet(c.stored));
    unit->setFiles(files);
    O::Linnet::Monitor& linnet = attach(static_cast<std::uint8_t>(files.size()));
    for (std::size_t i = 0; i < files.size(); ++i) {
        Decoded const& c = cases[i];
        std::string const what = c.what;
        O::Exercise::Abstract const& exercise = *linnet.exercises()[i];
        O::Linnet::Monitor& m = linnet;
        EXPECT_EQ(m.hrmax(exercise).value(), c.hrmax) << what;

        auto const& range = m.heartrate(exercise);
        EXPECT_FALSE(range.minimum().valid()) << what;
        EXPECT_EQ(range.average().value().bpm(), c.stored.average) << what;
        EXPECT_EQ(range.maximum().value().bpm(), c.stored.highest) << what;
        ExpectPercent(range.average().value().percent(), c.averagePercent, what + " average");
        ExpectPercent(range.maximum().value().percent(), c.highestPercent, what + " highest");

        std::vector<O::Zone::Base*> const& zones = m.zones(exercise);
        ASSERT_EQ(zones.size(), 2u) << what;
        auto const* lower = dynamic_cast<O::Curlew::Zone const*>(zones[0]);
        auto const* upper = dynamic_cast<O::Curlew::Zone const*>(zones[1]);
        ASSERT_TRUE(lower && upper) << what;
        // The record's time below the threshold, 20 minutes, belongs to the first zone in the
        // list, and the time above it, 10 minutes, to the second. The effects run the other way:
        // Second for the lower zone, First for the upper.
        EXPECT_EQ(lower->inside(), O::Duration(0u, 20, 0, 0)) << what;
        EXPECT_EQ(upper->inside(), O::Duration(0u, 10, 0, 0)) << what;
        EXPECT_EQ(lower->effect().value(), O::Heartrate::Zone::Second) << what;
        EXPECT_EQ(upper->effect().value(), O::Heartrate::Zone::First) << what;
        EXPECT_EQ(lower->limit().minimum().bpm(), 0) << what;
        EXPECT_EQ(lower->limit().maximum().bpm(), c.lowerTop) << what;
        EXPECT_EQ(upper->limit().minimum().bpm(), c.upperBottom) << what;
        EXPECT_EQ(upper->limit().maximum().bpm(), c.hrmax) << what;
        // With a maximum to divide by, 0 beats is a percent of 0; without one even the floor has
        // no percent.
        ExpectPercent(lower->limit().minimum().percent(), c.hrmax ? 0.0f : no, what + " floor");
        ExpectPercent(lower->limit().maximum().percent(), c.lowerTopPercent, what + " threshold");
        ExpectPercent(upper->limit().minimum().percent(), c.upperBottomPercent, what + " above");
        ExpectPercent(upper->limit().maximum().percent(), c.upperTopPercent, what + " top");

        // 300 kcal as 300000 calories, in joules.
        EXPECT_EQ(m.consumption(exercise).joules(), O::Consumption::Calories2Joules(300000))
            << what;
        EXPECT_NEAR(m.fat(exercise).value(), 0.35f, 1e-6) << what;
    }
}

// Each reply takes exactly one length: two leading bytes, the code and a zero here, plus its
// content. For the record that is 2 + 23 = 25 bytes, so 24 must throw Underflow and 26 Overflow.
TEST(LinnetMessages, TheRecordAndTheTestReplyHaveExactLengths) {
    O::Curlew::File::Command file(0);
    O::Curlew::Aptrix::Command tests;
    struct Case {
        char const* what;
        std::function<std::unique_ptr<O::Petrel::Reply>()> make;
        std::size_t length;
    };
    Case const cases[] = {
        {"record", [&] { return std::make_unique<O::Linnet::File::Reply>(file); }, 23},
        {"tests", [&] { return std::make_unique<O::Linnet::Aptrix::Reply>(tests); }, 13},
    };
    for (Case const& c : cases) {
        std::unique_ptr<O::Petrel::Reply> reply = c.make();
        EXPECT_EQ(reply->minimum(), 2 + c.length) << c.what;
        EXPECT_EQ(reply->maximum(), 2 + c.length) << c.what;
        O::Gannet::Bytes message{static_cast<unsigned char>(reply->code()), 0};
        // This leaves the message one byte short; the two bytes appended later make it one too
        // long.
        message.append(c.length - 1, 0);
        EXPECT_THROW(reply->parse(message), O::Petrel::Underflow) << c.what;
        message.append(2, 0);
        EXPECT_THROW(reply->parse(message), O::Petrel::Overflow) << c.what;
    }
}
