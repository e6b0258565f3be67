// The Robin's exercise files: the reply's checks and split, and every value
// of the exercise decoded from files the simulator's own writer packs.
#include "liborvo/circuit/lap.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/robin/exercise.h"
#include "liborvo/robin/tests/wire.h"
#include "liborvo/system/measure.h"
#include "tools/orvod-sim/robinfile.h"

#include <gtest/gtest.h>

#include <memory>

namespace R = Orvo::Robin;
namespace O = Orvo;
namespace rf = orvodsim::robin;
using RobinWire::Feed;

namespace {

// A file without speed data, laps, targets or records: 129 bytes.
rf::File RobinPlain() {
    // The decoding tests start from these values and change only what they are about. Counts,
    // flags and fields not set here keep the defaults of rf::File.
    rf::File file;
    file.number = 3;
    file.year = 2024;
    file.month = 5;
    file.day = 17;
    file.start = {7, 45, 30};
    // The fourth number counts tenths of a second, so this is 1:05:03.6 and decodes to 600
    // milliseconds past the third second.
    file.duration = {1, 5, 3, 6};
    file.average = 150;
    file.highest = 180;
    // Rates are turned into shares of this maximum: the average of 150 gives 150 / 200 = 0.75.
    // Changing it moves the zone limits and percentages expected below.
    file.hrmax = 200;
    file.kilocalories = 650;
    // The pairs are percentages of the user maximum, so 50 to 60 becomes 100 to 120 beats. A pair
    // belongs to the zone time at the same position in the next line, which is given as hours,
    // minutes and seconds.
    file.percents = {{{50, 60}, {60, 70}, {70, 80}, {80, 90}, {90, 100}}};
    file.zones = {{{0, 1, 2}, {0, 3, 4}, {0, 5, 6}, {0, 7, 8}, {1, 9, 10}}};
    return file;
}

// Keeps the whole chain of a decoded file alive together. The order of the members matters: the
// reply is built on the command, so the command has to be initialised first, and the exercise
// built from the reply is destroyed before it.
struct RobinDecoded {
    R::File::Command command{0};
    R::File::Reply reply{command};
    std::unique_ptr<R::Exercise> exercise;
};

// Takes packed bytes through both stages: the reply checks and splits them, then the exercise
// turns the pieces into values. The holder is filled in place on the heap, so the command keeps
// the address its reply was given. An exception from either stage reaches the caller.
std::unique_ptr<RobinDecoded> RobinDecode(orvodsim::Bytes const& bytes) {
    auto decoded = std::make_unique<RobinDecoded>();
    Feed(decoded->reply, bytes);
    decoded->exercise = std::make_unique<R::Exercise>(decoded->reply);
    return decoded;
}

O::Duration RobinMs(long long milliseconds) {
    return O::Duration(milliseconds);
}

// Views a lap through one of its interfaces. It throws where an expectation would not do, because
// it must return a reference; a null lap ends there too, since the cast of a null pointer is null.
template <typename Lap>
Lap const& RobinAs(O::Circuit::Lap const* lap) {
    auto const* const as = dynamic_cast<Lap const*>(lap);
    if (!as)
        throw std::runtime_error("lap of another kind");
    return *as;
}

} // namespace

// The expected length is 129, plus 13 bytes a record and 12 a lap with speed data, or 8 and 6
// without. A longer file must give Overflow with that length as maximum, a shorter one Underflow
// with it as minimum.
TEST(RobinFile, TheLengthFollowsTheCountsAndTheSpeedFlag) {
    R::File::Command command(0);
    struct Case {
        char const* what;
        rf::File file;
        long extra; // bytes added (or taken) after packing
        int outcome; // 0 taken, 1 overflow, 2 underflow
        std::uint32_t expected;
    };
    rf::File plain = RobinPlain();
    rf::File withSpeed = RobinPlain();
    withSpeed.speed = true;
    withSpeed.records = 2;
    withSpeed.laps = {rf::Lap{}, rf::Lap{}};
    rf::File withoutSpeed = RobinPlain();
    withoutSpeed.records = 3;
    withoutSpeed.laps = {rf::Lap{}};
    // The changes of -12 and +6 are exactly one lap in their format. The first leaves 179 - 12 =
    // 167 bytes, the second makes 159 + 6 = 165, so a file that still ends on a lap border is
    // refused when its counts say otherwise.
    Case const cases[] = {
        {"plain", plain, 0, 0, 129},
        {"one byte long", plain, 1, 1, 129},
        {"one byte short", plain, -1, 2, 129},
        {"speed records and laps", withSpeed, 0, 0, 129 + 2 * 13 + 2 * 12},
        {"speed, short", withSpeed, -12, 2, 129 + 2 * 13 + 2 * 12},
        {"plain records and laps", withoutSpeed, 0, 0, 129 + 3 * 8 + 6},
        {"plain, long", withoutSpeed, 6, 1, 129 + 3 * 8 + 6},
    };
    for (Case const& c : cases) {
        orvodsim::Bytes bytes = rf::pack(c.file);
        // The sum is made in a signed type because extra can be negative: 129 - 1 gives 128. Bytes
        // added at the end are zeros.
        bytes.resize(static_cast<std::size_t>(static_cast<long>(bytes.size()) + c.extra), 0);
        R::File::Reply reply(command);
        try {
            Feed(reply, bytes);
            // Reached when the file was taken, so a case that should have been refused fails here.
            // Each handler compares the outcome in the same way, which leaves one passing path for
            // a case.
            EXPECT_EQ(c.outcome, 0) << c.what;
            EXPECT_EQ(bytes.size(), c.expected) << c.what;
        } catch (O::Petrel::Overflow const& overflow) {
            EXPECT_EQ(c.outcome, 1) << c.what;
            EXPECT_EQ(overflow.maximum(), c.expected) << c.what;
            EXPECT_EQ(overflow.size(), bytes.size()) << c.what;
        } catch (O::Petrel::Underflow const& underflow) {
            EXPECT_EQ(c.outcome, 2) << c.what;
            EXPECT_EQ(underflow.minimum(), c.expected) << c.what;
            EXPECT_EQ(underflow.size(), bytes.size()) << c.what;
        }
    }
}

// Two different disagreements give the same exception: a lap count that is not the sum of the
// manual and automatic counts, and counts that add up but do not fit the flags of the laps
// themselves.
TEST(RobinFile, CountsThatDisagreeAreCorrupted) {
    R::File::Command command(0);
    rf::File mismatched = RobinPlain();
    mismatched.laps = {rf::Lap{}, rf::Lap{}};
    mismatched.lapCount = 3; // not 2 manual + 0 automatic
    // Here 1 + 1 matches the two laps stored, so the sum reveals nothing and the flags of the laps
    // have to be counted.
    rf::File flags = RobinPlain();
    flags.laps = {rf::Lap{}, rf::Lap{}};
    flags.manualCount = 1; // both laps are manual ones
    flags.automaticCount = 1;
    for (rf::File const* file : {&mismatched, &flags}) {
        // Checked before the length: a file one byte long is still corrupted.
        orvodsim::Bytes bytes = rf::pack(*file);
        // The other file keeps its exact length, so its refusal can come from the lap flags alone.
        if (file == &mismatched)
            bytes.push_back(0);
        R::File::Reply reply(command);
        try {
            Feed(reply, bytes);
            ADD_FAILURE() << "taken";
        } catch (O::Petrel::Corrupted const& corrupted) {
            EXPECT_EQ(corrupted.code(), 6);
        }
        // A refused reply must not offer laps it had split before it found the disagreement.
        EXPECT_TRUE(reply.laps().empty());
    }
}

// The reply turns the file's order round, and manual() and automatic() hold positions in the
// turned list. The file's laps 1, 2, 3 become 3, 2, 1, so the automatic lap 2 is at position 1 and
// the manual ones are at 0 and 2.
TEST(RobinFile, RecordsAndLapsAreKeptLastFirst) {
    rf::File file = RobinPlain();
    file.records = 2;
    file.laps = {rf::Lap{{0, 1, 0, 0}, false, 1}, rf::Lap{{0, 2, 0, 0}, true, 2},
                 rf::Lap{{0, 3, 0, 0}, false, 3}};
    R::File::Command command(0);
    R::File::Reply reply(command);
    Feed(reply, rf::pack(file));
    ASSERT_EQ(reply.records().size(), 2u);
    EXPECT_EQ(reply.records()[0][0], 2); // the writer fills record r with r + 1
    // A record without speed data has 8 bytes, so index 8 is the first byte of padding. With one
    // record size, readers can index the speed bytes without asking for the format.
    EXPECT_EQ(reply.records()[0][8], 0); // padded to 13
    ASSERT_EQ(reply.laps().size(), 3u);
    // A lap starts with its three timer bytes, so byte 3 is the first rate, which is 3 in the
    // file's last lap.
    EXPECT_EQ(reply.laps()[0][3], 3);
    EXPECT_EQ(reply.manual(), (std::vector<unsigned>{0, 2}));
    EXPECT_EQ(reply.automatic(), (std::vector<unsigned>{1}));
}

// The low six bits of the first two bytes are seconds and minutes, and their top two bits share
// the tenths. 0x83 is second 3 with low bits 10, 0x45 is minute 5 with high bits 01, and 0110 is 6
// tenths; the third byte is the hour.
TEST(RobinFile, TheTimerFormatSpreadsTheTenths) {
    unsigned char const duration[] = {0x83, 0x45, 0x01};
    EXPECT_EQ(R::File::Timer(duration), O::Duration(1u, 5, 3, 600));
    // The ten digits cover the ways the four bits can split over two bytes, with minutes and
    // seconds close to the top of their six bits.
    for (int tenths = 0; tenths < 10; ++tenths) {
        orvodsim::Bytes const bytes = rf::packTimer({2, 59, 58, tenths});
        EXPECT_EQ(R::File::Timer(bytes.data()),
                  O::Duration(2u, 59, 58, static_cast<unsigned short>(tenths * 100)));
    }
    // The second argument masks the hour byte: 0x85 & 0x7F is 5. Without the mask the top bit
    // would count as 128 hours.
    unsigned char const lap[] = {0x00, 0x00, 0x85};
    EXPECT_EQ(R::File::Timer(lap, 0x7F), O::Duration(5u, 0, 0, 0));
    // Four bits can hold up to 15, but a tenth is a decimal digit, so this must be refused and not
    // carried into the seconds.
    unsigned char const tooMany[] = {0xC0, 0xC0, 0x00}; // 15 tenths
    EXPECT_THROW(R::File::Timer(tooMany), O::Exception::Argument<void>);
}

TEST(RobinExercise, TheSummaryWithoutSpeedData) {
    rf::File file = RobinPlain();
    auto const decoded = RobinDecode(rf::pack(file));
    R::Exercise const& e = *decoded->exercise;
    EXPECT_EQ(e.index(), 3u);
    EXPECT_EQ(e.start(), O::DateTime(2024, 5, 17, 7, 45, 30));
    EXPECT_EQ(e.duration(), O::Duration(1u, 5, 3, 600));
    EXPECT_TRUE(e.identifier().empty());
    ASSERT_TRUE(e.name().valid());
    EXPECT_EQ(e.name().value().size(), 8u);
    EXPECT_EQ(e.hrmax().value(), 200u);
    // The file counts kilocalories and the sample calories, hence 650 * 1000.
    EXPECT_EQ(e.consumption().calories(), 650000u);
    // The file gives an average and a highest rate. A minimum has no source, so it stays invalid
    // and does not read as zero.
    EXPECT_FALSE(e.heartrate().minimum().valid());
    EXPECT_EQ(e.heartrate().average().value().bpm(), 150);
    EXPECT_FLOAT_EQ(e.heartrate().average().value().percent().value(), 0.75f);
    EXPECT_EQ(e.heartrate().maximum().value().bpm(), 180);
    // With the speed flag clear, the sensors, speed, pace and distance are absent values. A caller
    // can so tell a run without a sensor from one that covered no distance.
    EXPECT_FALSE(e.speedSensor().valid());
    EXPECT_FALSE(e.paceSensor().valid());
    EXPECT_FALSE(e.speed().average().valid());
    EXPECT_FALSE(e.pace().maximum().valid());
    EXPECT_FALSE(e.distance().valid());
    EXPECT_EQ(e.focus(), nullptr);
    EXPECT_TRUE(e.focuses().empty());

    // Stops the test before the list is indexed at 0 and 4.
    ASSERT_EQ(e.zones().size(), 5u);
    auto const& first = dynamic_cast<O::Heartrate::Zone const&>(*e.zones()[0]);
    EXPECT_EQ(first.limit().minimum().bpm(), 100);
    EXPECT_EQ(first.limit().maximum().bpm(), 120);
    EXPECT_FLOAT_EQ(first.limit().maximum().percent().value(), 0.6f);
    EXPECT_EQ(e.zones()[0]->inside(), O::Duration(0u, 1, 2, 0));
    EXPECT_EQ(e.zones()[4]->inside(), O::Duration(1u, 9, 10, 0));
}

// A share would be a division by the user maximum, so with zero the rates keep their beats and
// have no percentage. This must hold for the summary, the zones and the focus targets alike.
TEST(RobinExercise, AUserMaximumOfZeroGivesRatesWithoutShares) {
    rf::File file = RobinPlain();
    file.hrmax = 0;
    file.focusKind = 1;
    file.targeted = true;
    file.targets = {{rf::bpmLimits(120, 140), {}, {0, 1, 0}, {}}};
    auto const decoded = RobinDecode(rf::pack(file));
    R::Exercise const& e = *decoded->exercise;
    EXPECT_EQ(e.heartrate().average().value().bpm(), 150);
    EXPECT_FALSE(e.heartrate().average().value().percent().valid());
    auto const& zone = dynamic_cast<O::Heartrate::Zone const&>(*e.zones()[2]);
    EXPECT_FALSE(zone.limit().minimum().percent().valid());
    ASSERT_EQ(e.focuses().size(), 1u);
    auto const& focus = dynamic_cast<O::Heartrate::Focus const&>(*e.focuses()[0]);
    EXPECT_EQ(focus.limit().minimum().bpm(), 120);
    EXPECT_FALSE(focus.limit().minimum().percent().valid());
}

// Distance is stored in hundredths of a kilometre and pace in tenths of a second per kilometre. An
// average of 3000 is 300 seconds, or 5:00, and 3600 / 300 gives 12 km/h.
TEST(RobinExercise, SpeedDataGivesPaceSpeedAndDistance) {
    rf::File file = RobinPlain();
    file.speed = true;
    file.distance = 1234;    // 12.34 km
    file.averagePace = 3000; // 5:00 per km
    file.highestPace = 0;    // no pace: no speed either
    auto const decoded = RobinDecode(rf::pack(file));
    R::Exercise const& e = *decoded->exercise;
    EXPECT_EQ(e.speedSensor().value(), O::Speed::First);
    EXPECT_EQ(e.paceSensor().value(), O::Pace::First);
    EXPECT_DOUBLE_EQ(e.distance().value().kilometers(), 12.34);
    EXPECT_EQ(e.pace().average().value().perkm(), O::Duration(0u, 5, 0, 0));
    EXPECT_EQ(e.pace().average().value().permile(),
              O::Pace::PerKm2PerMile(O::Duration(0u, 5, 0, 0)));
    // The pace minimum has no field in the file; the highest pace supplies the maximum.
    EXPECT_FALSE(e.pace().minimum().valid());
    EXPECT_FLOAT_EQ(e.speed().average().value().kmh(), 12.0f);
    // A pace of zero would divide by zero when turned into a speed, so the speed is given as 0.
    EXPECT_FLOAT_EQ(e.speed().maximum().value().kmh(), 0.0f);
}

// A target holds its limits and then the times below, inside and above them. Focuses are built in
// file order while the kind is not 0 and the targets flag is set, and the first wholly blank
// target ends the list.
TEST(RobinExercise, FocusTargetsOfEachKind) {
    rf::Target const blank;
    rf::Target const second{rf::bpmLimits(130, 150), {0, 2, 0}, {0, 20, 0}, {0, 3, 0}};
    struct Case {
        char const* what;
        int kind;
        bool targeted;
        std::vector<rf::Target> targets;
        unsigned count;
    };
    rf::Target const first{rf::bpmLimits(120, 140), {0, 1, 0}, {0, 10, 0}, {0, 1, 5}};
    // In the third case the second target is lost behind the blank one. In the last case a single
    // second below the limits is enough to make a target count, although its limits are empty.
    Case const cases[] = {
        {"kind 0 with targets stored", 0, true, {first, second}, 0},
        {"targets flag clear", 1, false, {first, second}, 0},
        {"stops at the first blank target", 1, true, {first, blank, second}, 1},
        {"four filled", 2, true, {first, second, first, second}, 4},
        {"a target with times alone counts", 5, true, {first, {{}, {0, 0, 1}, {}, {}}}, 2},
    };
    for (Case const& c : cases) {
        rf::File file = RobinPlain();
        file.focusKind = c.kind;
        file.targeted = c.targeted;
        file.targets = c.targets;
        auto const decoded = RobinDecode(rf::pack(file));
        R::Exercise const& e = *decoded->exercise;
        ASSERT_EQ(e.focuses().size(), c.count) << c.what;
        // There is no first focus to look at in these cases.
        if (c.count == 0)
            continue;
        auto const& focus = dynamic_cast<O::Heartrate::Focus const&>(*e.focuses()[0]);
        EXPECT_EQ(focus.limit().minimum().bpm(), 120) << c.what;
        EXPECT_FLOAT_EQ(focus.limit().minimum().percent().value(), 0.6f) << c.what;
        EXPECT_EQ(focus.limit().maximum().bpm(), 140) << c.what;
        EXPECT_EQ(focus.below(), O::Duration(0u, 1, 0, 0)) << c.what;
        EXPECT_EQ(focus.inside(), O::Duration(0u, 10, 0, 0)) << c.what;
        EXPECT_EQ(focus.above(), O::Duration(0u, 1, 5, 0)) << c.what;
    }
}

// For kind 4 a target stores the number of a percentage pair, counted from 1. Pair 2 is 60 to 70
// percent, or 120 to 140 beats of 200. Numbers 0 and 6 are skipped without ending the list, as
// their inside time keeps them from being blank, so pair 5 is still reached.
TEST(RobinExercise, PercentageTargetsReadTheirPair) {
    rf::File file = RobinPlain();
    file.focusKind = 4;
    file.targeted = true;
    // Pairs 2 and 5, then numbers that name no pair: those are left out.
    file.targets = {{rf::pairLimits(2), {}, {0, 1, 0}, {}},
                    {rf::pairLimits(0), {}, {0, 1, 0}, {}},
                    {rf::pairLimits(6), {}, {0, 1, 0}, {}},
                    {rf::pairLimits(5), {}, {0, 1, 0}, {}}};
    auto const decoded = RobinDecode(rf::pack(file));
    R::Exercise const& e = *decoded->exercise;
    ASSERT_EQ(e.focuses().size(), 2u);
    auto const& two = dynamic_cast<O::Heartrate::Focus const&>(*e.focuses()[0]);
    EXPECT_EQ(two.limit().minimum().bpm(), 120); // 60 % of 200, bytes 80 and 81
    EXPECT_EQ(two.limit().maximum().bpm(), 140);
    auto const& five = dynamic_cast<O::Heartrate::Focus const&>(*e.focuses()[1]);
    EXPECT_EQ(five.limit().minimum().bpm(), 180);
    EXPECT_EQ(five.limit().maximum().bpm(), 200);
}

// For kind 3 one focus object serves both as a speed and as a pace focus. A limit of 3600 tenths
// is 6:00 per kilometre, or 3600 / 360 = 10 km/h; a limit of 0 becomes an empty duration and 0
// km/h.
TEST(RobinExercise, PaceTargetsAreSpeedAndPaceFocuses) {
    rf::File file = RobinPlain();
    file.focusKind = 3;
    file.targeted = true;
    file.targets = {{rf::paceLimits(3600, 0), {0, 1, 0}, {0, 2, 0}, {0, 3, 0}}};
    auto const decoded = RobinDecode(rf::pack(file));
    R::Exercise const& e = *decoded->exercise;
    ASSERT_EQ(e.focuses().size(), 1u);
    auto const* const speed = dynamic_cast<O::Speed::Focus const*>(e.focuses()[0]);
    auto const* const pace = dynamic_cast<O::Pace::Focus const*>(e.focuses()[0]);
    // Both casts must succeed before the pointers are used.
    ASSERT_TRUE(speed && pace);
    EXPECT_EQ(pace->limit().minimum().perkm(), O::Duration(0u, 6, 0, 0));
    EXPECT_EQ(pace->limit().maximum().perkm(), O::Duration());
    EXPECT_FLOAT_EQ(speed->limit().minimum().kmh(), 10.0f);
    EXPECT_FLOAT_EQ(speed->limit().minimum().mph(), O::Speed::Kmh2Mph(10.0f));
    EXPECT_FLOAT_EQ(speed->limit().maximum().kmh(), 0.0f);
    EXPECT_EQ(e.focuses()[0]->inside(), O::Duration(0u, 2, 0, 0));
}

// The file stores the time since the start at which a lap ended, latest first. A lap's duration is
// the difference from the lap before it in its own list: lap b ends at 20:00 and lap a at 8:30, so
// b lasts 11:30, or 690000 ms.
TEST(RobinExercise, LapsAreNumberedInTheirOwnListFromTheLastRecord) {
    rf::File file = RobinPlain();
    // In file order: lap c, an automatic one, lap b, lap a.
    file.laps = {rf::Lap{{0, 30, 0, 0}, false, 170, 165, 175},
                 rf::Lap{{0, 12, 0, 5}, true, 150, 140, 160},
                 rf::Lap{{0, 20, 0, 0}, false, 160, 155, 165},
                 rf::Lap{{0, 8, 30, 0}, false, 150, 145, 152}};
    auto const decoded = RobinDecode(rf::pack(file));
    R::Exercise const& e = *decoded->exercise;
    O::DateTime const start(2024, 5, 17, 7, 45, 30);
    ASSERT_EQ(e.laps().size(), 3u);
    struct Expected {
        long long duration, total, offset;
        unsigned char heartrate;
    };
    // The offset equals the total of the lap before, as a lap starts where the last one ended. Had
    // the automatic lap at 12:00.5 been counted in between, lap b would last 479500 ms.
    Expected const manual[] = {{510000, 510000, 0, 150},
                               {690000, 1200000, 510000, 160},
                               {600000, 1800000, 1200000, 170}};
    for (unsigned j = 0; j < 3; ++j) {
        auto const& lap = RobinAs<O::Heartrate::Lap>(e.laps()[j]);
        EXPECT_EQ(lap.index(), j);
        EXPECT_EQ(lap.duration().value(), RobinMs(manual[j].duration)) << j;
        EXPECT_EQ(lap.duration().cumulative(), RobinMs(manual[j].total)) << j;
        EXPECT_EQ(lap.start(), O::DateTime(start + manual[j].offset)) << j;
        EXPECT_EQ(lap.heartrate().value().bpm(), manual[j].heartrate) << j;
        EXPECT_FALSE(lap.heartrate().range().minimum().valid());
        EXPECT_FLOAT_EQ(lap.heartrate().value().percent().value(), manual[j].heartrate / 200.0f);
        // Without speed data the lap object has no speed interface at all, so a caller can test
        // for it with a cast.
        EXPECT_EQ(dynamic_cast<O::Speed::Lap const*>(e.laps()[j]), nullptr);
    }
    ASSERT_EQ(e.autolaps().size(), 1u);
    auto const& automatic = RobinAs<O::Heartrate::Lap>(e.autolaps()[0]);
    EXPECT_EQ(automatic.index(), 0u);
    EXPECT_EQ(automatic.duration().value(), RobinMs(720500)); // its own split from 0
    EXPECT_EQ(automatic.start(), start);
    // The three rates of a lap are its own rate, the average and the maximum, in that order.
    EXPECT_EQ(automatic.heartrate().range().average().value().bpm(), 140);
    EXPECT_EQ(automatic.heartrate().range().maximum().value().bpm(), 160);
}

// Lap distances are stored as totals as well: 100 and 350 hundredths give 1.0 and 3.5 km, so the
// second lap is 2.5 km long. The paces belong to their own lap and are converted as in the
// summary.
TEST(RobinExercise, LapsWithSpeedDataCarryPaceSpeedAndDistance) {
    rf::File file = RobinPlain();
    file.speed = true;
    rf::Lap second{{0, 10, 0, 0}, false, 160, 155, 165};
    second.pace = 3000;
    second.averagePace = 3600;
    second.distance = 350;
    rf::Lap first{{0, 5, 0, 0}, false, 150, 145, 152};
    first.pace = 0;
    first.averagePace = 3000;
    first.distance = 100;
    file.laps = {second, first};
    auto const decoded = RobinDecode(rf::pack(file));
    R::Exercise const& e = *decoded->exercise;
    ASSERT_EQ(e.laps().size(), 2u);
    struct Expected {
        float kmh, averageKmh;
        double kilometres, total;
    };
    Expected const expected[] = {{0.0f, 12.0f, 1.0, 1.0}, {12.0f, 10.0f, 2.5, 3.5}};
    for (unsigned j = 0; j < 2; ++j) {
        O::Circuit::Lap const* const lap = e.laps()[j];
        auto const& speed = RobinAs<O::Speed::Lap>(lap);
        auto const& pace = RobinAs<O::Pace::Lap>(lap);
        auto const& distance = RobinAs<O::Distance::Lap>(lap);
        // Called for its throw alone: the same object must be a heart rate lap too.
        RobinAs<O::Heartrate::Lap>(lap);
        EXPECT_FLOAT_EQ(speed.speed().value().kmh(), expected[j].kmh) << j;
        EXPECT_FLOAT_EQ(speed.speed().range().average().value().kmh(), expected[j].averageKmh) << j;
        EXPECT_FALSE(speed.speed().range().maximum().valid());
        EXPECT_FALSE(pace.pace().range().minimum().valid());
        EXPECT_DOUBLE_EQ(distance.distance().value().kilometers(), expected[j].kilometres) << j;
        EXPECT_DOUBLE_EQ(distance.distance().cumulative().kilometers(), expected[j].total) << j;
    }
    EXPECT_EQ(RobinAs<O::Pace::Lap>(e.laps()[1]).pace().value().perkm(), O::Duration(0u, 5, 0, 0));
}

// Lengths and counts are right in these files, so the reply takes them, and the bad field is found
// when the exercise builds its value. That is why feeding stays outside the expectation.
TEST(RobinExercise, FieldsThatFormNoValueThrowTheirClassesRefusal) {
    rf::File badDate = RobinPlain();
    badDate.month = 13;
    rf::File badTenths = RobinPlain();
    badTenths.duration.tenths = 12;
    rf::File badZone = RobinPlain();
    badZone.zones[3].minutes = 61;
    rf::File badLap = RobinPlain();
    badLap.laps = {rf::Lap{{0, 0, 0, 14}, false}};
    for (rf::File const* file : {&badDate, &badTenths, &badZone, &badLap}) {
        R::File::Command command(0);
        R::File::Reply reply(command);
        Feed(reply, rf::pack(*file));
        // The variable needs its name. Without it the statement would declare a new variable
        // called reply and would not build an exercise from the reply above.
        EXPECT_THROW(R::Exercise exercise(reply), O::Exception::Argument<void>);
    }
}
