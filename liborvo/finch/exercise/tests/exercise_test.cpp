// The Finch exercise on files made by the simulator's writer: the summary of
// the header, the laps found through the record chains, the sample stream,
// and files that are corrupted, truncated or random.
#include "liborvo/finch/exercise/exercise.h"

#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/polymorphic.h"
#include "tools/orvod-sim/finchfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <typeinfo>

namespace {

using namespace Orvo;
using Finch::Exercise;
namespace file = orvodsim::finch;

// The default release 50000 lies above 44962, so streams use the narrow delta widths and, when the
// power flag is set, a one-second interval. A test that writes its stream for another release must
// hand the same number to parse, or the fields are cut at the wrong bits.
Monitor::Info Unit(std::uint32_t release = 50000) {
    return Monitor::Info(u"Finch", u"Finch", u"", release);
}

// Gives the constructor its 116 bytes without a file around them. The start and the user's maximum
// that the laps use come from this header, while flags, counts, duration and chain offsets are
// read again from the file given to parse. The two must therefore be made from the same settings.
std::vector<unsigned char> Header(file::Header const& h) {
    auto const bytes = file::header(h);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// A valid header that each test bends in one or two places. With the heart-rate flag alone the
// stream has three channels, since altitude and temperature are recorded whatever the flags say.
file::Header Basic(std::uint8_t flags = file::kHeartrate) {
    file::Header h;
    h.flags = flags;
    h.year = 2024;
    h.month = 5;
    h.day = 17;
    h.hour = 9;
    h.minute = 30;
    h.second = 15;
    // One hour gives room for 720 samples at five seconds each, so short test streams run out of
    // bits before they reach the time limit.
    h.duration = file::Clock{1, 0, 0, 0};
    // The streams written here end before the duration does.
    h.earlyEnd = true;
    return h;
}

// Must name every pointer that release clears. A collection added to the class but not here could
// survive a failed parse without a test noticing.
bool AllNull(Exercise const& e) {
    return !e.laps() && !e.autolaps() && !e.reminders() && !e.heartrateSamples() &&
           !e.speedSamples() && !e.cadenceSamples() && !e.powerSamples() && !e.paceSamples() &&
           !e.altitudeSamples() && !e.temperatureSamples() && !e.distanceSamples();
}

// Looks at the pointers and not at the contents: a channel that the flags leave out still gets its
// collection, which then stays empty.
bool AllSet(Exercise const& e) {
    return e.laps() && e.autolaps() && e.reminders() && e.heartrateSamples() && e.speedSamples() &&
           e.cadenceSamples() && e.powerSamples() && e.paceSamples() && e.altitudeSamples() &&
           e.temperatureSamples() && e.distanceSamples();
}

// Parses and expects the file's corruption failure, after which nothing
// decoded remains.
void ExpectCorrupted(Exercise& e, std::vector<unsigned char> const& bytes,
                     std::uint32_t release = 50000) {
    // Written out instead of EXPECT_THROW because the code inside the exception is checked as
    // well. An exception of another type is not caught here and fails the test by itself.
    try {
        e.parse(bytes, Unit(release));
        ADD_FAILURE() << "parsed";
    } catch (Petrel::Corrupted const& corrupted) {
        EXPECT_EQ(corrupted.code(), 179);
    }
    // The object may hold the result of an earlier successful parse when it comes here. That
    // result has to be gone too, not just what the failing call had built.
    EXPECT_TRUE(AllNull(e));
}

// A file of the header and the stream without records, decoded.
std::unique_ptr<Exercise> Decoded(file::Header const& h, file::FileBytes const& stream,
                                  std::uint32_t release = 50000) {
    file::File f(h);
    f.samples(stream);
    // The same header settings go to the constructor and into the file, and the same release to
    // the writer's stream and to parse; a caller keeps both pairs equal.
    auto e = std::make_unique<Exercise>(Header(h), 0);
    e->parse(f.build(), Unit(release));
    return e;
}

// Durations are compared as whole milliseconds, so a failure prints a plain number.
long long Ms(Duration const& d) {
    return static_cast<long long>(d);
}

// ---- Header and summary ----

TEST(FinchSummary, ConvertsTheHeaderCodes) {
    // The two units are rounded separately. From code 1000 to 1030 the feet stay at 500 while the
    // meters move from 150 to 155, so one cannot be computed from the other.
    struct Case {
        std::uint32_t ascent;
        double feet, meters;
    } const climbs[] = {{1000, 500, 150}, {1030, 500, 155}, {0, 0, 0}, {39, 20, 5}};
    for (Case const& c : climbs) {
        file::Header h = Basic();
        h.ascent = c.ascent;
        h.descent = c.ascent;
        Exercise const e(Header(h), 3);
        EXPECT_EQ((*e.ascent()).feet(), c.feet) << c.ascent;
        EXPECT_EQ((*e.ascent()).meter(), c.meters) << c.ascent;
        EXPECT_EQ((*e.descent()).meter(), c.meters) << c.ascent;
    }

    // The codes 1000 and 401 follow code / 400, where 401 loses its last 0.0025 and gives 1.0. The
    // three codes around 0x7FFF stand at the edge of a signed 16-bit number and share one expected
    // value.
    struct Grade {
        std::uint16_t code;
        float value;
    } const grades[] = {{1000, 2.5f}, {0x7FFE, 0.32f}, {0x7FFF, 0.32f}, {0x8000, 0.32f}, {0, 0.0f},
                        {401, 1.0f}};
    for (Grade const& g : grades) {
        file::Header h = Basic();
        h.incline = g.code;
        h.decline = g.code;
        Exercise const e(Header(h), 0);
        EXPECT_FLOAT_EQ(*e.inclineMax(), g.value) << g.code;
        EXPECT_FLOAT_EQ(*e.declineMax(), g.value) << g.code;
    }

    file::Header h = Basic();
    h.temperatureAverage = 650;
    h.temperatureMinimum = 300;  // -10 C, 14 F
    h.temperatureMaximum = 652;  // 25.2 C rounds to 25, 77.36 F to 77
    h.altitudeAverage = 5000;
    // The altitude code counts half feet from 4000: 5000 is 500 feet or 152.4 meters. 3999 and
    // 4001 lie one step to either side of zero, so a subtraction done in unsigned numbers would
    // show at once in the minimum.
    h.altitudeMinimum = 3999;
    h.altitudeMaximum = 4001;
    // The 99 hundredths count in the summary and give 990 milliseconds. The sample stream, in
    // contrast, takes its limit from the whole seconds.
    h.duration = file::Clock{1, 2, 3, 99};
    h.kilocalories = 750;
    h.fat = 35;
    Exercise const e(Header(h), 7);
    // The index is the constructor's second argument; nothing in the header supplies it.
    EXPECT_EQ(e.index(), 7u);
    EXPECT_EQ((*e.temperature().average()).celsius(), 25);
    EXPECT_EQ((*e.temperature().average()).fahrenheit(), 77);
    // -9.5 truncated toward zero.
    EXPECT_EQ((*e.temperature().minimum()).celsius(), -9);
    EXPECT_EQ((*e.temperature().minimum()).fahrenheit(), 14);
    EXPECT_EQ((*e.temperature().maximum()).celsius(), 25);
    EXPECT_EQ((*e.temperature().maximum()).fahrenheit(), 77);
    EXPECT_EQ((*e.altitude().average()).feet(), 500);
    EXPECT_NEAR((*e.altitude().average()).meter(), 152.4, 1e-9);
    EXPECT_EQ((*e.altitude().minimum()).feet(), -0.5);
    EXPECT_EQ((*e.altitude().maximum()).feet(), 0.5);
    EXPECT_EQ(e.duration().hours(), 1);
    EXPECT_EQ(e.duration().minutes(), 2);
    EXPECT_EQ(e.duration().seconds(), 3);
    EXPECT_EQ(e.duration().milliseconds(), 990);
    EXPECT_EQ(e.start(), DateTime(2024, 5, 17, 9, 30, 15));
    EXPECT_EQ(e.consumption().calories(), 750000u);
    EXPECT_FLOAT_EQ(*e.fat(), 0.35f);
    EXPECT_TRUE(e.identifier().empty());
    EXPECT_FALSE(e.name().valid());
}

// All the statistics are filled in from the beginning, so a value that is missing below is missing
// because of the flags and not because its field is zero.
TEST(FinchSummary, FlagsChooseTheStatistics) {
    file::Header h = Basic(file::kHeartrate);
    h.speedAverage = 1280;
    h.speedMaximum = 2560;
    h.cadenceAverage = 80;
    h.cadenceMaximum = 110;
    h.powerAverage = 200;
    h.powerMaximum = 600;
    h.distance = 12345;
    {
        Exercise const e(Header(h), 0);
        EXPECT_FALSE(e.speedSensor().valid());
        EXPECT_FALSE(e.paceSensor().valid());
        EXPECT_FALSE(e.distance().valid());
        EXPECT_FALSE(e.speed().average().valid());
        EXPECT_FALSE(e.pace().maximum().valid());
        EXPECT_FALSE(e.cadence().average().valid());
        EXPECT_FALSE(e.power().maximum().valid());
        EXPECT_TRUE(e.altitude().minimum().valid());
        EXPECT_TRUE(e.temperature().maximum().valid());
    }
    h.flags = file::kPedal;  // cadence, but no power statistics
    {
        Exercise const e(Header(h), 0);
        EXPECT_EQ(*e.cadence().average(), 80);
        EXPECT_EQ(*e.cadence().maximum(), 110);
        EXPECT_FALSE(e.cadence().minimum().valid());
        EXPECT_FALSE(e.power().average().valid());
    }
    // Speed and power without cadence: the speed flag brings the sensors, speed, pace and distance
    // together, and the cadence fields stay unread although they hold 80 and 110.
    h.flags = file::kSpeed | file::kPower;
    {
        Exercise const e(Header(h), 0);
        EXPECT_EQ(*e.speedSensor(), 0);
        EXPECT_EQ(*e.paceSensor(), 0);
        // The header counts speed in 1/128 km/h: 1280 / 128 = 10. An hour of 3600 seconds divided
        // by 10 gives the 360000 milliseconds per kilometer expected of the pace.
        EXPECT_FLOAT_EQ((*e.speed().average()).kmh(), 10.0f);
        EXPECT_FLOAT_EQ((*e.speed().maximum()).kmh(), 20.0f);
        EXPECT_FALSE(e.speed().minimum().valid());
        EXPECT_EQ(Ms((*e.pace().average()).perkm()), 360000);
        // The pace maximum belongs to the highest speed, so it is the smaller number: 180000
        // against an average of 360000.
        EXPECT_EQ(Ms((*e.pace().maximum()).perkm()), 180000);
        EXPECT_DOUBLE_EQ((*e.distance()).kilometers(), 12.345);
        EXPECT_EQ(*e.power().average(), 200u);
        EXPECT_EQ(*e.power().maximum(), 600u);
        EXPECT_FALSE(e.cadence().average().valid());
    }
    // Standing still has no finite pace. It is reported as a valid pace of 0, not as an absent
    // value.
    h.speedAverage = 0;
    {
        Exercise const e(Header(h), 0);
        EXPECT_FLOAT_EQ((*e.speed().average()).kmh(), 0.0f);
        EXPECT_EQ(Ms((*e.pace().average()).perkm()), 0);
        EXPECT_EQ(Ms((*e.pace().average()).permile()), 0);
    }
}

TEST(FinchSummary, HeartRateZoneFocusAndBike) {
    file::Header h = Basic();
    h.heartrateAverage = 150;
    h.heartrateMinimum = 90;
    h.heartrateMaximum = 200;  // above the user's maximum
    h.userMaximum = 190;
    h.zone = true;
    h.zoneLower = 100;
    h.zoneUpper = 160;
    // The three zone times use different fields of the clock, so that swapping two of them or
    // losing the hours is seen. The 25 hours above the zone must carry over into one day.
    h.inside = file::Clock{0, 40, 5, 0};
    h.above = file::Clock{25, 1, 2, 0};
    h.below = file::Clock{0, 0, 59, 0};
    h.bike = 2;
    Exercise const e(Header(h), 0);

    EXPECT_EQ(*e.hrmax(), 190);
    // Percents are fractions of the user's maximum and are not capped: 200 of 190 gives more than
    // 1.
    EXPECT_FLOAT_EQ(*(*e.heartrate().average()).percent(), 150.0f / 190);
    EXPECT_FLOAT_EQ(*(*e.heartrate().maximum()).percent(), 200.0f / 190);
    ASSERT_EQ(e.focuses().size(), 1u);
    auto const* zone = dynamic_cast<Finch::Focus const*>(e.focuses()[0]);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->limit().minimum().bpm(), 100);
    // The zone's limits take their percent from 200, the highest rate of the exercise, and not
    // from the user's maximum of 190 that the lines above use.
    EXPECT_FLOAT_EQ(*zone->limit().minimum().percent(), 100.0f / 200);
    EXPECT_FLOAT_EQ(*zone->limit().maximum().percent(), 160.0f / 200);
    EXPECT_EQ(Ms(zone->inside()), (40 * 60 + 5) * 1000LL);
    EXPECT_EQ(zone->above().days(), 1u);
    EXPECT_EQ(Ms(zone->above()), ((25 * 60 + 1) * 60 + 2) * 1000LL);
    EXPECT_EQ(Ms(zone->below()), 59000);
    ASSERT_NE(e.mainFocus(), nullptr);
    // The main focus carries a single swap that spans the exercise from its start for its full
    // duration.
    ASSERT_EQ(e.mainFocus()->swaps().size(), 1u);
    EXPECT_EQ(e.mainFocus()->swaps()[0].start(), e.start());
    EXPECT_EQ(e.mainFocus()->swaps()[0].duration().value(), e.duration());
    EXPECT_EQ(*e.bikeName(), u"Bike 2");
    // The constructor works on the header alone, so no collection exists before parse.
    EXPECT_TRUE(AllNull(e));

    // Switching the zone off empties the list of focuses but still leaves a main focus, so callers
    // cannot take the one as a sign of the other.
    h.zone = false;
    h.bike = 10;
    Exercise const off(Header(h), 0);
    EXPECT_TRUE(off.focuses().empty());
    EXPECT_NE(off.mainFocus(), nullptr);
    // The bike's number becomes one character counted up from the digit 0, whose code is 48. Bike
    // 2 gives the digit 2; number 10 gives code 58, the character after the digit 9.
    EXPECT_EQ(*off.bikeName(), std::u16string(u"Bike ") + char16_t(58));
    // Number 0 means that no bike was chosen, and the name is absent rather than empty.
    h.bike = 0;
    EXPECT_FALSE(Exercise(Header(h), 0).bikeName().valid());
}

// Both divisors are zero here: the user's maximum, which the average needs, and the highest rate
// of the exercise, which the zone's limits need. The beats must survive while the percents are
// absent.
TEST(FinchSummary, UserMaximumOfZeroGivesNoPercent) {
    file::Header h = Basic();
    h.userMaximum = 0;
    h.heartrateMaximum = 0;
    h.heartrateAverage = 120;
    h.zone = true;
    h.zoneLower = 100;
    h.zoneUpper = 140;
    Exercise const e(Header(h), 0);
    EXPECT_EQ((*e.heartrate().average()).bpm(), 120);
    EXPECT_FALSE((*e.heartrate().average()).percent().valid());
    auto const* zone = dynamic_cast<Finch::Focus const*>(e.focuses().at(0));
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(zone->limit().maximum().percent().valid());
}

TEST(FinchSummary, RefusesShortHeadersAndBadClocks) {
    std::vector<unsigned char> header = Header(Basic());
    // One byte less than HeaderLength, the longest header that is still refused.
    header.resize(115);
    EXPECT_THROW(Exercise(header, 0), Petrel::Corrupted);

    // A header of full length with an impossible value fails differently from a short one: the
    // exception comes from the date or duration being built and not from the corruption check.
    file::Header h = Basic();
    h.month = 13;
    EXPECT_THROW(Exercise(Header(h), 0), Exception::Argument<void>);
    h = Basic();
    h.duration.minutes = 60;
    EXPECT_THROW(Exercise(Header(h), 0), Exception::Argument<void>);
    h = Basic();
    h.zone = true;
    h.inside.seconds = 75;
    EXPECT_THROW(Exercise(Header(h), 0), Exception::Argument<void>);
}

// ---- Laps and records ----

file::Lap LapAt(unsigned minute, bool automatic = false) {
    // The split is the time since the start and the time is the lap's own, so this lap begins at
    // minute - 1. The average speed of 0 is deliberate: it takes each lap with speed through the
    // case without a finite pace.
    file::Lap lap;
    lap.automatic = automatic;
    lap.split = file::Clock{0, minute, 0, 0};
    lap.time = file::Clock{0, 1, 0, 0};
    lap.heartrate = 140;
    lap.heartrateAverage = 130;
    lap.heartrateMaximum = 150;
    lap.speed = 1280;
    lap.speedAverage = 0;
    lap.speedMaximum = 2560;
    lap.distance = 5000;
    lap.lapDistance = 1000;
    lap.cadence = 90;
    lap.cadenceAverage = 85;
    lap.cadenceMaximum = 100;
    lap.power = 250;
    lap.powerAverage = 200;
    lap.powerMaximum = 700;
    return lap;
}

// A stream long enough to place records in, of one absolute sample after
// another.
file::FileBytes Stream(std::uint8_t flags, unsigned count, std::uint32_t release = 50000) {
    file::Samples samples(flags, release);
    for (unsigned i = 0; i < count; ++i) {
        file::Values v;
        // The rate differs from one sample to the next, so a record left in the stream, or too
        // much cut out of it, shows up as different decoded values.
        v.heartrate = 100 + i % 50;
        samples.add(v);
    }
    return samples.bytes();
}

TEST(FinchLaps, TimesSpeedsAndStart) {
    file::Header h = Basic(0x1F);
    file::File f(h);
    f.samples(Stream(0x1F, 50));
    file::Lap lap = LapAt(0);
    // The fourth field holds tenths for a lap. Three tenths are binary 0011, and the low two bits
    // go into the top of the seconds byte: 0xC0 | 5 = 0xC5. The high two bits are zero and leave
    // the minutes byte as it is.
    lap.split = file::Clock{1, 0, 5, 3};  // C5 00 01
    lap.time = file::Clock{0, 10, 0, 0};  // 00 0A 00
    std::size_t const record = f.lap(10, lap);
    std::vector<unsigned char> const bytes = f.build();
    std::uint32_t const at = f.offset(record);
    EXPECT_EQ(bytes[at + 44], 0xC5);
    EXPECT_EQ(bytes[at + 45], 0x00);
    EXPECT_EQ(bytes[at + 46], 0x01);
    EXPECT_EQ(bytes[at + 48], 0x0A);

    Exercise e(Header(h), 0);
    e.parse(bytes, Unit());
    ASSERT_EQ(e.laps()->size(), 1u);
    EXPECT_TRUE(e.autolaps()->empty());
    EXPECT_TRUE(e.reminders()->empty());
    Circuit::Lap const& l = *e.laps()->front();
    EXPECT_EQ(l.index(), 0u);
    // The split is the cumulative part and the lap's own time is the value. The lap's start
    // follows from both: 3605.3 - 600 seconds gives 3005.3 seconds after the start of the
    // exercise.
    EXPECT_EQ(Ms(l.duration().cumulative()), ((60 * 60 + 5) * 1000LL) + 300);
    EXPECT_EQ(Ms(l.duration().value()), 10 * 60 * 1000LL);
    // 50 minutes 5.3 seconds after the start, to the second.
    EXPECT_EQ(l.start(), DateTime(2024, 5, 17, 10, 20, 20));

    // A cast to a reference throws when the lap lacks the part, so these casts also check that all
    // flags took effect.
    auto const& speed = dynamic_cast<Speed::Lap const&>(l).speed();
    auto const& pace = dynamic_cast<Pace::Lap const&>(l).pace();
    EXPECT_FLOAT_EQ(speed.value().kmh(), 10.0f);
    EXPECT_EQ(Ms(pace.value().perkm()), 360000);
    // 360000 times 1.609344 is 579363.84, rounded to the nearest millisecond.
    EXPECT_EQ(Ms(pace.value().permile()), 579364);
    EXPECT_FLOAT_EQ((*speed.range().average()).kmh(), 0.0f);
    EXPECT_EQ(Ms((*pace.range().average()).perkm()), 0);
    EXPECT_FLOAT_EQ((*speed.range().maximum()).kmh(), 20.0f);
    // Lap records hold a current, an average and a maximum value but no minimum, so that end of
    // the range stays empty.
    EXPECT_FALSE(speed.range().minimum().valid());

    auto const& heart = dynamic_cast<Heartrate::Lap const&>(l).heartrate();
    EXPECT_EQ(heart.value().bpm(), 140);
    EXPECT_FLOAT_EQ(*heart.value().percent(), 140.0f / 190);
    EXPECT_EQ((*heart.range().maximum()).bpm(), 150);
    auto const& distance = dynamic_cast<Distance::Lap const&>(l).distance();
    // The record stores both distances in meters: 1000 for the lap itself and 5000 since the
    // start. Exchanging the two fields would fail here.
    EXPECT_DOUBLE_EQ(distance.value().kilometers(), 1.0);
    EXPECT_DOUBLE_EQ(distance.cumulative().kilometers(), 5.0);
    // The distance part is built from the two distances alone, so it has no stride.
    EXPECT_FALSE(dynamic_cast<Distance::Lap const&>(l).stride().valid());
    auto const& cadence = dynamic_cast<Cadence::Lap const&>(l).cadence();
    EXPECT_EQ(cadence.value(), 90);
    EXPECT_EQ(*cadence.range().average(), 85);
    auto const& power = dynamic_cast<Power::Lap const&>(l).power();
    EXPECT_EQ(power.value(), 250u);
    EXPECT_EQ(*power.range().maximum(), 700u);
}

TEST(FinchLaps, FlagsChooseTheLapParts) {
    using C = Circuit::Lap;
    // The exact type is compared, not just the presence of a part. The order of the parts belongs
    // to the type, so adding them in another order in Compose would fail. Flag 0x10 alone must
    // yield both cadence and power.
    struct Case {
        std::uint8_t flags;
        std::type_info const& type;
    } const cases[] = {
        {0x00, typeid(C)},
        {0x03, typeid(Polymorphic<C, Heartrate::Lap, Speed::Lap, Pace::Lap, Distance::Lap>)},
        {0x10, typeid(Polymorphic<C, Cadence::Lap, Power::Lap>)},
        {0x1F, typeid(Polymorphic<C, Heartrate::Lap, Speed::Lap, Pace::Lap, Distance::Lap,
                                  Cadence::Lap, Power::Lap>)},
        {0x04, typeid(Polymorphic<C, Cadence::Lap>)},
        {0x09, typeid(Polymorphic<C, Heartrate::Lap, Power::Lap>)},
    };
    for (Case const& c : cases) {
        file::Header h = Basic(c.flags);
        file::File f(h);
        f.samples(Stream(c.flags, 20));
        f.lap(4, LapAt(1));
        Exercise e(Header(h), 0);
        e.parse(f.build(), Unit());
        ASSERT_EQ(e.laps()->size(), 1u);
        Circuit::Lap const& lap = *e.laps()->front();
        // typeid on a reference to a polymorphic object gives the type of the object itself. The
        // flags are printed as an int because a uint8_t would come out as a character.
        EXPECT_EQ(typeid(lap), c.type) << int(c.flags);
    }
}

TEST(FinchLaps, ChainsOrderIndexAndKind) {
    // Manual and automatic laps and markers are mixed in the file while each kind has a chain of
    // its own. The laps' minutes rise with their place, so the splits below show whether file
    // order was kept in both collections.
    file::Header h = Basic();
    file::File f(h);
    f.samples(Stream(h.flags, 200));
    f.lap(5, LapAt(1));
    f.marker(8, file::Clock{0, 1, 30, 50});
    f.lap(12, LapAt(2, true));
    f.lap(20, LapAt(3));
    f.lap(30, LapAt(4, true));
    f.marker(40, file::Clock{0, 2, 0, 0});
    std::vector<unsigned char> const bytes = f.build();

    Exercise e(Header(h), 0);
    e.parse(bytes, Unit());
    ASSERT_EQ(e.laps()->size(), 2u);
    ASSERT_EQ(e.autolaps()->size(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_EQ((*e.laps())[i]->index(), i);
        EXPECT_EQ((*e.autolaps())[i]->index(), i);
    }
    EXPECT_EQ(Ms((*e.laps())[0]->duration().cumulative()), 60000);
    EXPECT_EQ(Ms((*e.laps())[1]->duration().cumulative()), 180000);
    EXPECT_EQ(Ms((*e.autolaps())[1]->duration().cumulative()), 240000);

    // Records and header cut away, the samples decode as without them.
    file::File plain(h);
    plain.samples(Stream(h.flags, 200));
    Exercise reference(Header(h), 0);
    reference.parse(plain.build(), Unit());
    // Compares the whole collections, times as well as rates: a cut that is one byte off would
    // shift the bits of the samples behind it.
    EXPECT_EQ(*e.heartrateSamples(), *reference.heartrateSamples());
    EXPECT_EQ(e.heartrateSamples()->size(), 200u);

    // A lap marked automatic goes to the automatic laps with their index,
    // though the manual chain reached it; the indices count down from the
    // chain counts, so a third automatic lap wraps below 0.
    std::vector<unsigned char> moved = bytes;
    moved[f.offset(0) + 42] = 1;
    Exercise m(Header(h), 0);
    // The walk goes from the end of the file: minute 4 becomes automatic 1, minute 3 manual 1,
    // minute 2 automatic 0, and minute 1 takes the automatic counter, which has just gone below
    // zero. Index 0 of the manual laps is left out.
    m.parse(moved, Unit());
    ASSERT_EQ(m.laps()->size(), 1u);
    EXPECT_EQ(m.laps()->front()->index(), 1u);
    ASSERT_EQ(m.autolaps()->size(), 3u);
    EXPECT_EQ((*m.autolaps())[0]->index(), 0xFFFFFFFFu);
    EXPECT_EQ((*m.autolaps())[1]->index(), 0u);
    EXPECT_EQ((*m.autolaps())[2]->index(), 1u);
}

TEST(FinchLaps, SharedAndRepeatedOffsets) {
    file::Header h = Basic();
    file::File f(h);
    f.samples(Stream(h.flags, 100));
    std::size_t const a = f.lap(5, LapAt(1, true));
    std::size_t const b = f.lap(10, LapAt(2, true));
    f.lap(15, LapAt(3, true));
    std::vector<unsigned char> bytes = f.build();
    // The second automatic record points back to the first: its third step
    // meets the first again and records nothing.
    std::uint32_t const first = f.offset(a);
    // Offsets take three bytes, the low one first, at the beginning of the record that points
    // onward.
    bytes[f.offset(b)] = first & 0xFF;
    bytes[f.offset(b) + 1] = (first >> 8) & 0xFF;
    bytes[f.offset(b) + 2] = (first >> 16) & 0xFF;
    Exercise e(Header(h), 0);
    e.parse(bytes, Unit());
    // The chain count is still 3, so the indices count down from 2 and end at 1. The third lap is
    // no longer reached by a chain, which leaves its bytes in the stream to be decoded as samples.
    ASSERT_EQ(e.autolaps()->size(), 2u);
    EXPECT_EQ((*e.autolaps())[0]->index(), 1u);
    EXPECT_EQ((*e.autolaps())[1]->index(), 2u);

    // The same loop in the manual chain fails, and nothing remains.
    for (std::size_t i : {a, b}) {
        bytes[f.offset(i) + 42] = 0;
    }
    // Turns the automatic chain into a manual one: bytes 85 and 86 are the manual and automatic
    // counts, and the three bytes at 110 are the first automatic offset, copied to the first
    // manual one at 107.
    bytes[85] = 3;
    bytes[86] = 0;
    std::copy(bytes.begin() + 110, bytes.begin() + 113, bytes.begin() + 107);
    ExpectCorrupted(e, bytes);

    // A marker chain that loops fails too, instead of running forever.
    file::File markers(h);
    markers.samples(Stream(h.flags, 100));
    std::size_t const m1 = markers.marker(5, file::Clock{});
    std::size_t const m2 = markers.marker(9, file::Clock{});
    bytes = markers.build();
    // Two bytes are enough here: the last marker's next offset was 0, and this small file keeps
    // its offsets below 65536.
    bytes[markers.offset(m2)] = markers.offset(m1) & 0xFF;
    bytes[markers.offset(m2) + 1] = (markers.offset(m1) >> 8) & 0xFF;
    ExpectCorrupted(e, bytes);
}

TEST(FinchLaps, MarkerChainEndsAtZeroOrPastTheFile) {
    file::Header h = Basic();
    file::File f(h);
    f.samples(Stream(h.flags, 100));
    std::size_t const m = f.marker(5, file::Clock{});
    std::vector<unsigned char> bytes = f.build();
    Exercise e(Header(h), 0);
    e.parse(bytes, Unit());  // next offset 0
    // A copy, because the next parse replaces the collection that the pointer refers to.
    auto const samples = *e.heartrateSamples();
    // The file's size is the smallest offset that lies past the end. Such an offset ends the
    // marker chain quietly, whereas in a lap chain it would be refused.
    std::uint32_t const beyond = static_cast<std::uint32_t>(bytes.size());
    bytes[f.offset(m)] = beyond & 0xFF;
    bytes[f.offset(m) + 1] = (beyond >> 8) & 0xFF;
    bytes[f.offset(m) + 2] = (beyond >> 16) & 0xFF;
    e.parse(bytes, Unit());
    EXPECT_EQ(*e.heartrateSamples(), samples);
    // Without byte 105 the marker stays in the stream and the samples differ.
    bytes[105] = 0;
    // The marker's eight bytes are now read as sample bits, and all that follows them is decoded
    // 64 bits late.
    e.parse(bytes, Unit());
    EXPECT_NE(*e.heartrateSamples(), samples);
}

TEST(FinchLaps, RefusesRecordsOutsideTheFileOrOverlapping) {
    file::Header h = Basic();
    file::File f(h);
    f.samples(Stream(h.flags, 100));
    std::size_t const a = f.lap(5, LapAt(1));
    std::size_t const b = f.lap(10, LapAt(2));
    std::vector<unsigned char> const good = f.build();
    Exercise e(Header(h), 0);

    // Makes a copy of the good file with one three-byte offset changed, so each case below has a
    // single defect.
    auto const pointing = [&](std::uint32_t from, std::uint32_t to) {
        std::vector<unsigned char> bytes = good;
        bytes[from] = to & 0xFF;
        bytes[from + 1] = (to >> 8) & 0xFF;
        bytes[from + 2] = (to >> 16) & 0xFF;
        return bytes;
    };
    std::uint32_t const size = static_cast<std::uint32_t>(good.size());
    // Only 20 bytes remain at that offset, while a lap needs 56.
    ExpectCorrupted(e, pointing(f.offset(a), size - 20));           // runs past the end
    ExpectCorrupted(e, pointing(f.offset(a), 0xFFFFFF));            // far outside
    // Both laps lie inside the file, but the second begins 30 bytes into the first one's 56. This
    // is found after the chains are walked, when the records are compared in file order.
    ExpectCorrupted(e, pointing(f.offset(a), f.offset(a) + 30));    // overlaps the first
    ExpectCorrupted(e, pointing(f.offset(a), 50));                  // inside the header
    ExpectCorrupted(e, pointing(107, f.offset(b) - 10));            // overlaps the second
    std::vector<unsigned char> shortFile(good.begin(), good.begin() + 100);
    ExpectCorrupted(e, shortFile);
    // The same object decodes the good file after six refusals, so a failed parse leaves nothing
    // behind that hinders the next one.
    e.parse(good, Unit());
    EXPECT_EQ(e.laps()->size(), 2u);
}

TEST(FinchLaps, BadTimesFailAndDiscardEverything) {
    file::Header h = Basic();
    struct Case {
        bool marker;
        file::Clock time;
    } const cases[] = {
        {false, file::Clock{0, 60, 0, 0}},
        {false, file::Clock{0, 0, 0, 12}},  // tenths of 10 or more
        {true, file::Clock{0, 0, 60, 0}},
        {true, file::Clock{0, 0, 0, 100}},  // hundredths read as 100 (0xA0)
    };
    for (Case const& c : cases) {
        file::File f(h);
        f.samples(Stream(h.flags, 100));
        // Records are handled from the end of the file, so this good lap is already in its
        // collection when the bad record in front of it fails. The test thereby covers the
        // deletion of half-filled collections.
        f.lap(30, LapAt(1));
        if (c.marker) {
            f.marker(5, c.time);
        } else {
            file::Lap lap = LapAt(1);
            lap.split = c.time;
            f.lap(5, lap);
        }
        Exercise e(Header(h), 0);
        EXPECT_THROW(e.parse(f.build(), Unit()), Exception::Argument<void>);
        EXPECT_TRUE(AllNull(e));
    }
}

// ---- Sample stream ----

TEST(FinchStream, TheRecordOfTwentyEightBits) {
    file::Header h = Basic(file::kHeartrate);
    // At five seconds per sample, ten seconds admit the samples at 0 and 5; the one at 10 is no
    // longer read.
    h.duration = file::Clock{0, 0, 10, 0};
    file::Samples s(h.flags, 50000);
    file::Values v;
    v.heartrate = 120;
    v.altitude = 4100;
    v.temperature = 650;
    s.add(v);
    std::size_t const before = s.size();
    // The last flag bit belongs to the first channel. Heart rate takes a 5-bit delta, 120 + 3 =
    // 123. Altitude has flag 0 and takes 16 bits, 4104, or 52 feet. Temperature takes the 4-bit
    // delta 1111, which is -1: 649, or 24.9 C. Together 3 + 5 + 16 + 4 = 28 bits.
    s.bits("101 00011 0001000000001000 1111");
    EXPECT_EQ(s.size() - before, 28u);
    auto const decoded = Decoded(h, s.bytes());
    Exercise const& e = *decoded;
    ASSERT_EQ(e.heartrateSamples()->size(), 2u);
    Duration const five(5000u);
    EXPECT_EQ(e.heartrateSamples()->at(five).bpm(), 123);
    // Stream samples are made from the beats alone; the percent appears just in the summary and
    // the laps.
    EXPECT_FALSE(e.heartrateSamples()->at(five).percent().valid());
    EXPECT_EQ(e.altitudeSamples()->at(five).feet(), 52);
    EXPECT_NEAR(e.altitudeSamples()->at(five).meter(), 52 * 0.3048, 1e-9);
    EXPECT_NEAR(e.temperatureSamples()->at(five).celsius(), 24.9, 1e-9);
    EXPECT_NEAR(e.temperatureSamples()->at(Duration(0u)).fahrenheit(), 77, 1e-9);
    EXPECT_TRUE(e.speedSamples()->empty());
    EXPECT_TRUE(e.powerSamples()->empty());
}

TEST(FinchStream, DeltasAndRuns) {
    file::Header h = Basic(file::kHeartrate);
    // After 120 in full, +5, -1, 0 and 0 cost five bits each. Two zeros in a row start the run, so
    // the next three samples of 124 cost only their flag. In a run, flag 1 carries no bits, which
    // is why 130 has to come as a full value although +6 would fit a delta.
    std::uint32_t const rates[] = {120, 125, 124, 124, 124, 124, 124, 124, 130};
    file::Samples s(h.flags, 50000);
    for (std::uint32_t rate : rates) {
        file::Values v;
        v.heartrate = rate;
        s.add(v);
    }
    // Flags 27; heart rate 8 + 4 x 5 + 8; altitude and temperature a full
    // value, two zero deltas and then runs.
    EXPECT_EQ(s.size(), 27u + 36 + 32 + 19);
    file::File f(h);
    f.samples(s.bytes());
    Exercise e(Header(h), 0);
    e.parse(f.build(), Unit());
    std::vector<int> got;
    for (auto const& sample : *e.heartrateSamples())
        got.push_back(sample.second.bpm());
    EXPECT_EQ(got, std::vector<int>(std::begin(rates), std::end(rates)));

    // After one zero delta a flag 1 still carries bits: 124, +0, +3.
    file::Samples one(h.flags, 50000);
    one.bits("000 01111100 0000111110100000 00111111010");  // 124, 4000, 400
    one.bits("111 00000 00000000 0000");                     // +0 each
    one.bits("111 00011");  // heart rate +3; the others repeat in run mode
    f.samples(one.bytes());
    e.parse(f.build(), Unit());
    got.clear();
    for (auto const& sample : *e.heartrateSamples())
        got.push_back(sample.second.bpm());
    // Heart rate has seen one zero delta, so flag 1 still reads five bits and gives 127. That
    // sample is stored before the altitude's turn, where the bits run out; the early end accepted
    // by this header keeps it.
    EXPECT_EQ(got, (std::vector<int>{124, 124, 127}));

    // Heart rate wraps within a byte: 2, then -3.
    file::Samples wrap(h.flags, 50000);
    // A delta in the very first record counts from 0, the value each channel starts with.
    wrap.bits("001 00010 0000111110100000 00111111010");
    wrap.bits("111 11101 00000000 0000");
    f.samples(wrap.bytes());
    e.parse(f.build(), Unit());
    // 2 - 3 is -1, and the low eight bits of that are 255.
    EXPECT_EQ(e.heartrateSamples()->at(Duration(5000u)).bpm(), 255);
}

TEST(FinchStream, SamplesStopAtTheWholeSecondsOfTheDuration) {
    file::Header h = Basic(file::kHeartrate);
    h.duration = file::Clock{1, 0, 3, 40};
    file::Samples s(h.flags, 50000);
    // 800 samples are more than the hour can hold, so it is the duration and not the end of the
    // data that stops the decoder.
    for (int i = 0; i < 800; ++i) {
        file::Values v;
        v.heartrate = 100 + (i * 7) % 60;
        s.add(v);
    }
    auto const e = Decoded(h, s.bytes());
    // The limit is 3603 seconds: samples run from 0 to 3600 in steps of 5, which makes 721, and
    // the next one at 3605 would be too late.
    ASSERT_EQ(e->heartrateSamples()->size(), 721u);
    EXPECT_EQ(Ms(e->heartrateSamples()->rbegin()->first), 3600000);
    EXPECT_EQ(e->altitudeSamples()->size(), 721u);

    // Shorter than one interval: the sample at 0 alone.
    h.duration = file::Clock{0, 0, 2, 0};
    EXPECT_EQ(Decoded(h, s.bytes())->heartrateSamples()->size(), 1u);
}

TEST(FinchStream, EarlyEndIsQuietOnlyWhenTheHeaderSaysSo) {
    file::Header h = Basic(file::kHeartrate);
    h.duration = file::Clock{1, 0, 0, 0};
    file::Samples s(h.flags, 50000);
    file::Values v;
    v.heartrate = 120;
    s.add(v);
    // The six bits of padding are enough for a third flag group, read as 000. That asks for a full
    // 8-bit heart rate with three bits left, so the stream breaks off in the middle of a record,
    // and the header's bit decides.
    s.bits("101 00011 0001000000001000 1111");  // 66 bits: 6 bits of padding follow
    for (bool accepted : {true, false}) {
        h.earlyEnd = accepted;
        file::File f(h);
        f.samples(s.bytes());
        Exercise e(Header(h), 0);
        if (accepted) {
            e.parse(f.build(), Unit());
            EXPECT_EQ(e.heartrateSamples()->size(), 2u);
        } else {
            ExpectCorrupted(e, f.build());
        }
    }
    // Fewer bits left than a flag group is a normal end.
    file::Samples exact(h.flags, 50000);
    // 3 + 8 + 16 + 11 + 2 bits fill five bytes exactly. The two bits left over are fewer than the
    // three flags of a group, so decoding ends without asking whether an early end is accepted.
    exact.bits("000 01111000 0001000000000100 01010001010 00");
    h.earlyEnd = false;
    EXPECT_EQ(Decoded(h, exact.bytes())->heartrateSamples()->size(), 1u);
}

TEST(FinchStream, SpeedPaceAndConversions) {
    file::Header h = Basic(file::kHeartrate | file::kSpeed | file::kCadence | file::kPower);
    // The power flag at release 50000 gives one sample per second, so two seconds hold exactly the
    // two samples written below.
    h.duration = file::Clock{0, 0, 2, 0};
    file::Samples s(h.flags, 50000);
    file::Values v;
    // The stream counts speed in 1/16 km/h, unlike the 1/128 of the header and the laps: 160 / 16
    // = 10.
    v.speed = 160;
    v.distance = 2500;
    v.cadence = 95;
    v.power = 4000;
    v.altitude = 4000;
    v.temperature = 652;
    s.add(v);
    v.speed = 0;
    v.temperature = 400;
    s.add(v);
    auto const decoded = Decoded(h, s.bytes());
    Exercise const& e = *decoded;
    ASSERT_EQ(e.speedSamples()->size(), 2u);  // one second apart
    Duration const zero(0u), one(1000u);
    EXPECT_FLOAT_EQ(e.speedSamples()->at(zero).kmh(), 10.0f);
    EXPECT_EQ(Ms(e.paceSamples()->at(zero).perkm()), 360000);
    EXPECT_FLOAT_EQ(e.speedSamples()->at(one).kmh(), 0.0f);
    EXPECT_EQ(Ms(e.paceSamples()->at(one).perkm()), 0);
    EXPECT_DOUBLE_EQ(e.distanceSamples()->at(zero).kilometers(), 2.5);
    EXPECT_EQ(e.cadenceSamples()->at(zero), 95);
    EXPECT_EQ(e.powerSamples()->at(one), 4000);
    EXPECT_EQ(e.altitudeSamples()->at(zero).feet(), 0);
    EXPECT_EQ(e.altitudeSamples()->at(zero).meter(), 0);
    // Samples keep the tenths, while the summary rounds the same code 652 to 25.
    EXPECT_NEAR(e.temperatureSamples()->at(zero).celsius(), 25.2, 1e-9);
    EXPECT_EQ(e.temperatureSamples()->at(one).celsius(), 0);
    EXPECT_EQ(e.temperatureSamples()->at(one).fahrenheit(), 32);
}

// Random walks with jumps and pauses through the writer's encoder: every
// flag and release combination decodes to what was written, at its interval.
TEST(FinchStream, WidthsAndIntervalsByReleaseAndFlags) {
    // The releases sit on the edges of the width table: 44962 is the first with compact widths and
    // 44961 the last without, and 34820 is the first with 8-bit altitude deltas. Release 40000 has
    // power but keeps five seconds, as the one-second interval needs both the power flag and a
    // compact release.
    struct Case {
        std::uint8_t flags;
        std::uint32_t release;
        long long interval;
    } const cases[] = {
        {0x01, 50000, 5000}, {0x0B, 50000, 1000}, {0x08, 40000, 5000}, {0x1F, 44962, 1000},
        {0x17, 30000, 5000}, {0x01, 34820, 5000}, {0x16, 44961, 5000}, {0x06, 60000, 5000},
    };
    // A fixed seed makes the same walks on each run, so a failure can be repeated.
    std::mt19937 random(34);
    for (Case const& c : cases) {
        file::Header h = Basic(c.flags);
        h.duration = file::Clock{2, 0, 0, 0};
        file::Samples s(c.flags, c.release);
        std::vector<file::Values> written;
        file::Values v;
        for (int i = 0; i < 400; ++i) {
            auto const step = [&](std::uint32_t& value, int spread, std::uint32_t top) {
                // Three draws in ten leave the value alone, six move it by at most the spread, and
                // one adds a jump. This leads the encoder through zero deltas, runs, small deltas
                // and full values.
                int const r = static_cast<int>(random() % 10);
                if (r < 3)
                    return;  // unchanged: deltas of 0, then runs
                long long next = value;
                next += r < 9 ? static_cast<int>(random() % (2 * spread + 1)) - spread
                              : static_cast<long long>(random() % top);
                // Clamped to the range of the channel's full field, for example 8192 = 2^13 for
                // power, so that what is written can be read back exactly.
                value = static_cast<std::uint32_t>(std::max(0LL, std::min<long long>(next, top - 1)));
            };
            step(v.heartrate, 9, 256);
            step(v.speed, 40, 4096);
            step(v.distance, 300, 1u << 24);
            step(v.cadence, 9, 256);
            step(v.power, 150, 8192);
            step(v.altitude, 40, 65536);
            step(v.temperature, 6, 2048);
            s.add(v);
            written.push_back(v);
        }
        auto const decoded = Decoded(h, s.bytes(), c.release);
        Exercise const& e = *decoded;
        // Stops here on a wrong size, because the loop below indexes the written values by the
        // position of the sample.
        ASSERT_EQ(e.heartrateSamples()->size(), written.size()) << int(c.flags) << " " << c.release;
        std::size_t i = 0;
        for (auto const& sample : *e.heartrateSamples()) {
            Duration const& t = sample.first;
            file::Values const& w = written[i];
            SCOPED_TRACE(testing::Message() << int(c.flags) << " " << c.release << " #" << i);
            EXPECT_EQ(Ms(t), static_cast<long long>(i) * c.interval);
            EXPECT_EQ(sample.second.bpm(), w.heartrate);
            // An exact comparison is possible because the expected value is computed with the same
            // arithmetic as in the decoder.
            EXPECT_EQ(e.altitudeSamples()->at(t).feet(), (double(w.altitude) - 4000) / 2);
            EXPECT_EQ(e.temperatureSamples()->at(t).celsius(), (double(w.temperature) - 400) / 10);
            if (c.flags & file::kSpeed) {
                EXPECT_FLOAT_EQ(e.speedSamples()->at(t).kmh(), static_cast<float>(w.speed / 16.0));
                EXPECT_DOUBLE_EQ(e.distanceSamples()->at(t).kilometers(), w.distance / 1000.0);
            }
            if (c.flags & (file::kCadence | file::kPedal)) {
                EXPECT_EQ(e.cadenceSamples()->at(t), w.cadence);
            }
            if (c.flags & file::kPower) {
                EXPECT_EQ(e.powerSamples()->at(t), w.power);
            }
            // One wrong bit usually spoils the samples after it, so the first mismatch ends the
            // loop instead of printing hundreds.
            if (HasFailure())
                break;
            ++i;
        }
        // Checks both directions: a recorded channel has samples, and one without its flag has an
        // empty collection.
        EXPECT_EQ(e.speedSamples()->empty(), !(c.flags & file::kSpeed));
        EXPECT_EQ(e.cadenceSamples()->empty(), !(c.flags & (file::kCadence | file::kPedal)));
        EXPECT_EQ(e.powerSamples()->empty(), !(c.flags & file::kPower));
    }
}

// ---- Damaged files ----

std::vector<unsigned char> RichFile(file::Header& h) {
    // Fills the caller's header as well, since the Exercise has to be built from the same settings
    // as the file. All flags are set, so the damage can reach each channel and lap part. With
    // power the 300 samples take 300 of the 600 seconds.
    h = Basic(0x1F);
    h.duration = file::Clock{0, 10, 0, 0};
    file::Samples s(h.flags, 50000);
    for (int i = 0; i < 300; ++i) {
        file::Values v;
        v.heartrate = 100 + i % 40;
        v.speed = 300 + (i * 13) % 200;
        v.distance = static_cast<std::uint32_t>(i * 7);
        v.cadence = 80 + i % 5;
        v.power = 200 + (i % 3) * 100;
        v.altitude = 4400 + i % 9;
        s.add(v);
    }
    file::File f(h);
    f.samples(s.bytes());
    for (unsigned i = 0; i < 6; ++i)
        f.lap(40 + 60 * i, LapAt(i + 1, i % 2 == 1));
    f.marker(90, file::Clock{0, 3, 0, 0});
    f.marker(200, file::Clock{0, 5, 0, 0});
    return f.build();
}

// Either the whole file decodes or nothing remains; nothing reads outside
// the bytes given (the sanitizers watch that).
void Survives(Exercise& e, std::vector<unsigned char> const& bytes, std::uint32_t release) {
    // Damage may go unnoticed or be refused, and both are accepted; a half-filled object is not.
    // Exceptions from outside the library's own hierarchy are not caught and fail the test.
    try {
        e.parse(bytes, Unit(release));
        EXPECT_TRUE(AllSet(e));
    } catch (Exception::Abstract const&) {
        EXPECT_TRUE(AllNull(e));
    }
}

TEST(FinchDamage, TruncatedFilesNeverCrash) {
    file::Header h;
    std::vector<unsigned char> const whole = RichFile(h);
    Exercise e(Header(h), 0);
    e.parse(whole, Unit());
    EXPECT_EQ(e.laps()->size(), 3u);
    EXPECT_EQ(e.autolaps()->size(), 3u);
    // One object serves all lengths, so failures follow successes and a pointer left over from an
    // earlier round would be noticed.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        std::vector<unsigned char> const part(whole.begin(), whole.begin() + size);
        Survives(e, part, 50000);
    }
}

TEST(FinchDamage, RandomFilesAndFlippedBytesNeverCrash) {
    file::Header h;
    std::vector<unsigned char> const whole = RichFile(h);
    Exercise e(Header(h), 0);
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        std::vector<unsigned char> bytes = whole;
        int const flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i) {
            // Mostly the header and the records, where offsets and counts lie.
            std::size_t const at = random() % 2 ? random() % 120 : random() % bytes.size();
            bytes[at] = static_cast<unsigned char>(random());
        }
        if (round % 5 == 0)
            bytes.resize(random() % bytes.size());
        // Alternates between the two width columns that these flags can select, with intervals of
        // one and five seconds.
        std::uint32_t const release = round % 2 ? 50000 : 30000;
        Survives(e, bytes, release);
    }
    // Files without any valid structure. Those below 116 bytes are refused at once; in the longer
    // ones counts, offsets and times are random too.
    for (int round = 0; round < 500; ++round) {
        std::vector<unsigned char> bytes(random() % 2000);
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(random());
        // Byte 55 holds the hours of the duration, and the mask keeps them between 0 and 3. The
        // length check keeps the index inside short files.
        if (bytes.size() > 60)
            bytes[55] &= 0x03;  // mostly short exercises
        Survives(e, bytes, 50000);
    }
}

} // namespace
