// The Egret-family exercise built from writer-made file headers: sport,
// start and user block, what the recorded-quantity flags make present, the
// heart-rate, speed, distance, pace and stride summaries, the zones and the
// feedback zones, and headers that are short or hold no valid time.
#include "liborvo/egret/exercise/sub.h"
#include "liborvo/egret/exercise/summary.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/measure.h"
#include "liborvo/text/con7.h"
#include "tools/orvod-sim/egretfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Orvo;
using Egret::Exercise::Sub;
namespace ef = orvodsim::egretfile;

// Turns text into the name form a header takes. The encoder is told the buffer holds 15 bytes and
// returns how many it wrote. Those n bytes alone go on to name(), because the rest of the buffer
// is never initialised.
ef::Name EgretName(std::u16string const& text) {
    unsigned char buffer[15];
    unsigned int const n = Text::Con7().encode(text, buffer, 15);
    return ef::name(std::vector<std::uint8_t>(buffer, buffer + n));
}

// The baseline that each test copies and then alters in the fields it is about. Durations are
// written as hours, minutes, seconds and hundredths. The six limits are the borders of five
// adjoining zones: zone i runs from limits[i] to limits[i + 1], so zone 0 is 100 to 120 and zone 4
// is 180 to 200. Changing a value here shifts expectations in many tests, for instance those that
// take 190 as the heart-rate reference.
ef::Header RunHeader() {
    ef::Header h;
    h.sport = EgretName(u"Run");
    h.start = {2021, 6, 5, 7, 30, 0};
    h.duration = {1, 0, 0, 0};
    h.hrmax = 190;
    h.limits = {100, 120, 140, 160, 180, 200};
    return h;
}

// Writes the header to bytes and parses them back, so each expectation covers the round trip. The
// 9 is the exercise index that index() must hand back. Exceptions from the Sub constructor pass
// straight through, which the tests for refused input rely on.
std::unique_ptr<Sub> Built(ef::Header const& header) {
    return std::make_unique<Sub>(ef::write(header), 9);
}

TEST(EgretSub, SportCodeNameUnitAndIdentity) {
    // Codes 0 to 3 have a sport type each, while the codes 4 and 7 beyond them must fall back to
    // Running instead of being refused.
    struct Case {
        std::uint8_t code;
        Sport::Type type;
    } const cases[] = {{0, Sport::Running}, {1, Sport::Cycling}, {2, Sport::Swimming},
                       {3, Sport::Misc},    {4, Sport::Running}, {7, Sport::Running}};
    for (Case const& c : cases) {
        ef::Header h = RunHeader();
        h.code = c.code;
        EXPECT_EQ(Built(h)->sport().type(), c.type) << int(c.code);
    }

    ef::Header h = RunHeader();
    // The variant becomes part of the sport name when it is 2, giving "Run 2". With variant 1,
    // further down, the name stays "Run" with no number behind it.
    h.variant = 2;
    h.speedUnit = 1;
    h.preset = 1;
    h.identifier = {0xDE, 0xAD, 0x01, 0x02};
    auto const sub = Built(h);
    EXPECT_EQ(sub->sport().sport(), u"Run 2");
    EXPECT_EQ(sub->sport().speed_unit(), Sport::Speed::AsPace);
    EXPECT_TRUE(sub->sport().preset());
    EXPECT_EQ(sub->identifier(), (std::vector<unsigned char>{0xDE, 0xAD, 0x01, 0x02}));
    EXPECT_EQ(sub->index(), 9u);
    EXPECT_FALSE(sub->name().valid());
    // One never-set name serves every exercise.
    EXPECT_EQ(&sub->name(), &Built(RunHeader())->name());

    h.variant = 1;
    h.speedUnit = 0;
    h.preset = 0;
    auto const plain = Built(h);
    EXPECT_EQ(plain->sport().sport(), u"Run");
    EXPECT_EQ(plain->sport().speed_unit(), Sport::Speed::AsSpeed);
    EXPECT_FALSE(plain->sport().preset());
}

TEST(EgretSub, RefusedHeaders) {
    // The complete header is the accepted counterpart: cuts of it down to 0, 1 and 387 bytes must
    // all be refused, so 387 bytes are still too few.
    std::vector<unsigned char> const whole = ef::write(RunHeader());
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(387)}) {
        std::vector<unsigned char> const cut(whole.begin(), whole.begin() + size);
        try {
            Sub sub(cut, 1);
            // Reached when the constructor returns normally. Try and catch stand in for
            // EXPECT_THROW because the error code has to be looked at as well; an exception of
            // another type leaves the test body and fails the test that way.
            ADD_FAILURE() << size << " bytes taken";
        } catch (Petrel::Corrupted const& e) {
            EXPECT_EQ(e.code(), 179) << size;
        }
    }
    // Bytes behind the header are not read.
    std::vector<unsigned char> longer = whole;
    longer.insert(longer.end(), 100, 0xFF);
    EXPECT_EQ(Sub(longer, 1).sport().sport(), u"Run");

    ef::Header h = RunHeader();
    // Units 0 and 1 are the ones accepted elsewhere in these tests. An unknown unit must not fall
    // back to a default, as an unknown sport code does, but throw with the rejected value inside.
    h.speedUnit = 2;
    try {
        Built(h);
        ADD_FAILURE() << "speed unit 2 taken";
    } catch (Exception::NotFound<Sport::Speed::Unit> const& e) {
        EXPECT_EQ(e.value(), static_cast<Sport::Speed::Unit>(2));
    }
}

// Each case spoils one time field of an otherwise good header, most of them by the smallest step
// out of range: hour 24, minute 60, second 60, hundredth 100. The throw comes from inside the Sub
// constructor, where the destructor of Sub does not run, so anything made up to then has to be
// released by other means. The expectations see the exception type alone; a leak shows when the
// test runs under a leak checker.
TEST(EgretSub, TimesThatAreNoTimesThrowWithoutLeaks) {
    auto const badStart = [](ef::Header& h) { h.start.hour = 24; };
    // Each number is in range by itself, so this is caught by checking the day against the month.
    auto const badDate = [](ef::Header& h) { h.start = {2021, 2, 30, 7, 0, 0}; };
    auto const badDuration = [](ef::Header& h) { h.duration.minutes = 60; };
    auto const badHundredths = [](ef::Header& h) { h.duration.hundredths = 100; };
    // Zones are already made when these are read.
    auto const badZone = [](ef::Header& h) { h.zones[3].seconds = 60; };
    auto const badFeedback = [](ef::Header& h) { h.feedbackZones[4].minutes = 75; };
    // The unary plus turns each captureless lambda into a plain function pointer. Every lambda has
    // a type of its own, and without the conversion the braced list would have no common element
    // type to deduce.
    for (auto const& spoil :
         {+badStart, +badDate, +badDuration, +badHundredths, +badZone, +badFeedback}) {
        ef::Header h = RunHeader();
        spoil(h);
        EXPECT_THROW(Built(h), Exception::Argument<void>);
    }
    // Hours of a day or more are no fault: they carry into days.
    ef::Header h = RunHeader();
    // 30 hours and 5 minutes are 1805 minutes, or 108,300,000 ms. Hours are thus treated
    // differently from minutes, seconds and hundredths, which have a fixed upper bound.
    h.duration = {30, 5, 0, 0};
    EXPECT_EQ(static_cast<long long>(Built(h)->duration()), (30 * 60 + 5) * 60000LL);
}

TEST(EgretSub, StartDurationAndUserBlock) {
    ef::Header h = RunHeader();
    // 2:15:30.25 is 8130 seconds and 25 hundredths, so 8,130,250 ms: the hundredths must survive
    // in the duration, although the average speed leaves them out.
    h.duration = {2, 15, 30, 25};
    h.weight = 170;
    h.height = 180;
    h.hrsit = 55;
    h.vo2max = 48;
    h.hrmax = 187;
    h.gender = 0;
    h.birthday = {1979, 11, 23};
    auto const sub = Built(h);
    EXPECT_EQ(sub->start(), DateTime(2021, 6, 5, 7, 30, 0));
    EXPECT_EQ(static_cast<long long>(sub->duration()), ((2 * 60 + 15) * 60 + 30) * 1000LL + 250);
    EXPECT_DOUBLE_EQ((*sub->weight()).pounds(), 170.0);
    EXPECT_EQ(static_cast<double>((*sub->height()).metric()), 180.0);
    // 180 cm are 70.87 inches, and the imperial value is expected as the whole number 71.
    EXPECT_EQ(static_cast<double>((*sub->height()).imperial()), 71.0);
    EXPECT_EQ(*sub->hrsit(), 55);
    EXPECT_EQ(*sub->vo2max(), 48);
    EXPECT_EQ(*sub->hrmax(), 187);
    EXPECT_EQ(*sub->gender(), Male);
    // Month 11 needs the date word's high byte as well.
    EXPECT_EQ(*sub->birthday(), Date(1979, 11, 23));

    // Zero is the one value read as Male; the other values tried, up to 255, must all give Female
    // rather than an error.
    for (std::uint8_t gender : {1, 2, 255}) {
        h.gender = gender;
        EXPECT_EQ(*Built(h)->gender(), Female) << int(gender);
    }
}

// Shows which flag bit brings which quantity: 0x01 heart rate, 0x02 speed with distance and pace,
// 0x04 cadence, 0x08 stride. 0x0B combines the first, second and fourth. In 0x13 the extra 0x10
// must add neither cadence nor stride. The running index has no bit of its own and needs heart
// rate and speed together.
TEST(EgretSub, WhatTheFlagsMakePresent) {
    struct Case {
        std::uint8_t flags;
        bool heartrate, speed, cadence, stride;
    } const cases[] = {
        {0x00, false, false, false, false}, {0x01, true, false, false, false},
        {0x02, false, true, false, false},  {0x04, false, false, true, false},
        {0x0B, true, true, true, true},     {0x13, true, true, false, false},
    };
    for (Case const& c : cases) {
        ef::Header h = RunHeader();
        h.flags = c.flags;
        // These three are filled in for every row, so a value that is absent or zero below comes
        // from the flags and not from an empty field.
        h.running = 42;
        h.energy = 650;
        h.fat = 35;
        auto const sub = Built(h);
        SCOPED_TRACE(int(c.flags));
        EXPECT_EQ(sub->heartrate().minimum().valid(), c.heartrate);
        EXPECT_EQ(sub->heartrate().average().valid(), c.heartrate);
        EXPECT_EQ(sub->heartrate().maximum().valid(), c.heartrate);
        // Cadence, speed and pace have no minimum whatever the flags say; of the four ranges,
        // heart rate alone has all three values.
        EXPECT_FALSE(sub->cadence().minimum().valid());
        EXPECT_EQ(sub->cadence().average().valid(), c.cadence);
        EXPECT_EQ(sub->cadence().maximum().valid(), c.cadence);
        EXPECT_EQ(sub->speedSensor().valid(), c.speed);
        EXPECT_FALSE(sub->speed().minimum().valid());
        EXPECT_EQ(sub->speed().average().valid(), c.speed);
        EXPECT_EQ(sub->speed().maximum().valid(), c.speed);
        EXPECT_EQ(sub->distance().valid(), c.speed);
        EXPECT_EQ(sub->paceSensor().valid(), c.speed);
        EXPECT_FALSE(sub->pace().minimum().valid());
        EXPECT_EQ(sub->pace().average().valid(), c.speed);
        EXPECT_EQ(sub->pace().maximum().valid(), c.speed);
        EXPECT_EQ(sub->runningIndex().valid(), c.heartrate && c.speed);
        EXPECT_EQ(sub->stride().valid(), c.stride);
        // The energy share is always there; energy and share are read only
        // with the heart rate.
        ASSERT_TRUE(sub->fat().valid());
        // The stored 35 is a percentage and comes out as the share 0.35. Energy is scaled by 1000,
        // so 650 becomes 650000 calories.
        EXPECT_FLOAT_EQ(*sub->fat(), c.heartrate ? 0.35f : 0.0f);
        EXPECT_EQ(sub->consumption().calories(), c.heartrate ? 650000u : 0u);
        if (c.speed) {
            EXPECT_EQ(*sub->speedSensor(), Speed::First);
            EXPECT_EQ(*sub->paceSensor(), Pace::First);
        }
        if (sub->runningIndex().valid()) {
            EXPECT_EQ(*sub->runningIndex(), 42);
        }
        // Never read from the header: race pace, laps, phases and samples.
        EXPECT_FALSE(sub->racePace().valid());
        EXPECT_FALSE(sub->bikeName().valid());
        EXPECT_FALSE(sub->ridingTime().valid());
        EXPECT_EQ(sub->laps(), nullptr);
        EXPECT_EQ(sub->autolaps(), nullptr);
        EXPECT_TRUE(sub->phases().empty());
        EXPECT_EQ(sub->heartrateSamples(), nullptr);
        EXPECT_EQ(sub->heartrateMarks(), nullptr);
        EXPECT_EQ(sub->speedSamples(), nullptr);
        EXPECT_EQ(sub->cadenceSamples(), nullptr);
        EXPECT_EQ(sub->paceSamples(), nullptr);
        EXPECT_EQ(sub->distanceSamples(), nullptr);
        EXPECT_EQ(sub->locationSamples(), nullptr);
    }

    ef::Header h = RunHeader();
    h.flags = 0x03;
    // A stored index of 0 means there is none, even though both flags it depends on are set.
    h.running = 0;
    EXPECT_FALSE(Built(h)->runningIndex().valid());
}

TEST(EgretSub, CyclingKeepsBikeAndSecondDurationButNoStride) {
    ef::Header h = RunHeader();
    h.code = 1;
    // 0x0B includes the stride bit, and the stride sums below are filled in too. The missing
    // stride is therefore due to the sport code alone, which the second half proves by changing
    // nothing but that code.
    h.flags = 0x0B;
    h.bike = EgretName(u"Roadbike");
    h.riding = {1, 59, 30, 50};
    h.strideSum1 = 1600;
    h.steps = 100;
    auto const sub = Built(h);
    EXPECT_EQ(*sub->bikeName(), u"Roadbike");
    // 1:59:30.50 is 7170.5 seconds, or 7,170,500 ms.
    EXPECT_EQ(static_cast<long long>(*sub->ridingTime()), ((60 + 59) * 60 + 30) * 1000LL + 500);
    EXPECT_FALSE(sub->stride().valid());

    h.code = 0;
    // The name and riding time are still in the header bytes, but for a run they must be ignored.
    // The stride appears in their place: 1600 over 100 steps is 16 a step, sixteenths of a metre,
    // hence 100 cm.
    auto const run = Built(h);
    EXPECT_FALSE(run->bikeName().valid());
    EXPECT_FALSE(run->ridingTime().valid());
    EXPECT_DOUBLE_EQ((*run->stride()).centimeters(), 100.0);
}

TEST(EgretSub, HeartRatesAreSharesOfTheUsersMaximum) {
    ef::Header h = RunHeader();
    h.flags = 0x01;
    // With 200 as the reference the shares are easy to check: 90 beats give 0.45, 150 give 0.75
    // and 180 give 0.9. The recorded maximum of 180 is lower than the user's and does not replace
    // it.
    h.hrmax = 200;
    h.hrMinimum = 90;
    h.hrAverage = 150;
    h.hrMaximum = 180;
    auto const sub = Built(h);
    Range<Optional<Heartrate::Sample>> const& hr = sub->heartrate();
    EXPECT_EQ((*hr.minimum()).bpm(), 90);
    EXPECT_EQ((*hr.average()).bpm(), 150);
    EXPECT_EQ((*hr.maximum()).bpm(), 180);
    EXPECT_FLOAT_EQ(*(*hr.minimum()).percent(), Heartrate::Bpm2Percent(200, 90));
    EXPECT_FLOAT_EQ(*(*hr.average()).percent(), 0.75f);
    EXPECT_FLOAT_EQ(*(*hr.maximum()).percent(), 0.9f);
}

// A user maximum of 0 would make every share infinite or undefined: the
// heart rates then carry their beats alone.
TEST(EgretSub, NoUserMaximumGivesNoShares) {
    for (std::uint8_t kind : {0, 2}) {
        ef::Header h = RunHeader();
        h.flags = 0x01;
        h.hrmax = 0;
        h.hrAverage = 150;
        h.hrMinimum = 90;
        h.zoneKind = kind;
        auto const sub = Built(h);
        SCOPED_TRACE(int(kind));
        EXPECT_EQ((*sub->heartrate().average()).bpm(), 150);
        EXPECT_FALSE((*sub->heartrate().average()).percent().valid());
        EXPECT_FALSE((*sub->heartrate().minimum()).percent().valid());
        // zones() hands out pointers to a more general zone type, so the cast also checks that a
        // heart-rate zone was made. The assertion after it stops the test before a null pointer is
        // used.
        auto const* zone = dynamic_cast<Heartrate::Zone const*>(sub->zones()[2]);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->limit().minimum().bpm(), 140);
        EXPECT_FALSE(zone->limit().minimum().percent().valid());
        // With stored limits the feedback limits are made from beats too, so they must keep those
        // beats and go without a share, just as the zones do.
        if (kind == 2) {
            for (Heartrate::Sample const& limit : sub->zoneLimits())
                EXPECT_FALSE(limit.percent().valid()) << int(limit.bpm());
        }
    }
}

// The reference for the shares is the larger of the user's maximum and the recorded one. In the
// last row 0x0150 is 336 and wins against 180 as a whole word, but the reference then becomes its
// low byte, 0x50 or 80. Comparing low bytes instead would have kept 180. The beats of the limits
// stay as stored in every row.
TEST(EgretSub, ZonesAgainstTheirReference) {
    struct Case {
        std::uint8_t hrmax;
        std::uint16_t maximumWord;
        unsigned char reference;
    } const cases[] = {
        {180, 190, 190}, // a recorded maximum above the user's
        {190, 180, 190},
        {180, 180, 180},
        {180, 0x0150, 0x50}, // compared as a word, taken as its low byte
    };
    for (Case const& c : cases) {
        ef::Header h = RunHeader();
        h.hrmax = c.hrmax;
        h.hrMaximum = c.maximumWord;
        // The last total shows the carry into days at its largest here: 99 hours are 4 days and 3
        // hours.
        h.zones = {ef::Total{0, 10, 5}, ef::Total{25, 0, 0}, ef::Total{}, ef::Total{},
                   ef::Total{99, 59, 59}};
        auto const sub = Built(h);
        SCOPED_TRACE(int(c.maximumWord));
        ASSERT_EQ(sub->zones().size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            auto const* zone = dynamic_cast<Heartrate::Zone const*>(sub->zones()[i]);
            ASSERT_NE(zone, nullptr);
            // Without stored second limits a zone has no base range.
            EXPECT_FALSE(zone->base().valid());
            EXPECT_EQ(zone->limit().minimum().bpm(), h.limits[i]);
            EXPECT_EQ(zone->limit().maximum().bpm(), h.limits[i + 1]);
            EXPECT_FLOAT_EQ(*zone->limit().minimum().percent(),
                            Heartrate::Bpm2Percent(c.reference, h.limits[i]));
            EXPECT_FLOAT_EQ(*zone->limit().maximum().percent(),
                            Heartrate::Bpm2Percent(c.reference, h.limits[i + 1]));
        }
        EXPECT_EQ(sub->zones()[0]->inside(), Duration(0u, 0, 10, 5, 0));
        // 25 hours are a day and an hour.
        EXPECT_EQ(sub->zones()[1]->inside().days(), 1u);
        EXPECT_EQ(sub->zones()[1]->inside().hours(), 1);
        EXPECT_EQ(sub->zones()[4]->inside(), Duration(4u, 3, 59, 59, 0));
    }
}

TEST(EgretSub, StoredLimitsGiveEachZoneASecondRange) {
    for (std::uint8_t kind : {2, 3}) {
        ef::Header h = RunHeader();
        h.zoneKind = kind;
        // Differs from the first set of limits at every position, so a mix-up of the two ranges
        // changes an expected value. The shares of both are taken from the same reference, here
        // 190.
        h.second = {110, 125, 145, 165, 185, 195};
        auto const sub = Built(h);
        for (std::size_t i = 0; i < 5; ++i) {
            auto const* zone = dynamic_cast<Heartrate::Zone const*>(sub->zones()[i]);
            ASSERT_NE(zone, nullptr);
            // The first range stays the zone's limit; the second is its base.
            EXPECT_EQ(zone->limit().minimum().bpm(), h.limits[i]);
            EXPECT_EQ(zone->limit().maximum().bpm(), h.limits[i + 1]);
            ASSERT_TRUE(zone->base().valid()) << int(kind);
            EXPECT_EQ((*zone->base()).minimum().bpm(), h.second[i]);
            EXPECT_EQ((*zone->base()).maximum().bpm(), h.second[i + 1]);
            EXPECT_FLOAT_EQ(*(*zone->base()).maximum().percent(),
                            Heartrate::Bpm2Percent(190, h.second[i + 1]));
        }
    }
}

// Collects the feedback limits in their own order, so that one comparison checks count, order and
// values together.
std::vector<unsigned int> LimitBeats(Sub const& sub) {
    std::vector<unsigned int> beats;
    for (Heartrate::Sample const& limit : sub.zoneLimits())
        beats.push_back(limit.bpm());
    return beats;
}

TEST(EgretSub, FeedbackZones) {
    ef::Header h = RunHeader();
    // The limits are shares times the reference, cut to whole beats. The float nearest 0.7 lies
    // just below it, so its product with 200 in double precision is 139.999999 and becomes 139;
    // 0.9 gives 179 and the sum of 0.9 and a tenth 199 in the same way. The floats for 0.6 and 0.8
    // lie just above, so 120 and 160 stay whole.
    h.hrmax = 200;
    h.feedback = 17;
    h.feedbackZones = {ef::Total{0, 0, 30}, ef::Total{0, 12, 0}, ef::Total{1, 0, 0},
                       ef::Total{26, 0, 1}, ef::Total{}};
    auto const sub = Built(h);
    EXPECT_EQ(sub->feedback(), 17u);
    EXPECT_TRUE(sub->extraZoneTimes().empty());
    ASSERT_EQ(sub->zoneTimes().size(), 5u);
    // The number of arguments sets the unit of the first one: two start at seconds, three at
    // minutes and five at days. The three totals checked here are thus 30 seconds, 12 minutes and,
    // for 26:00:01, one day, two hours and one second.
    EXPECT_EQ(sub->zoneTimes()[0], Duration(30u, 0));
    EXPECT_EQ(sub->zoneTimes()[1], Duration(12u, 0, 0));
    EXPECT_EQ(sub->zoneTimes()[3], Duration(1u, 2, 0, 1, 0));
    EXPECT_EQ(sub->zoneTimes()[4], Duration());
    // Single-precision shares 0.5 to 0.9 of 200 and a tenth above the last;
    // products in single precision would give 140, 180 and 200.
    EXPECT_EQ(LimitBeats(*sub), (std::vector<unsigned int>{100, 120, 139, 160, 179, 199}));
    EXPECT_FLOAT_EQ(*sub->zoneLimits().begin()->percent(), 0.5f);
    EXPECT_FLOAT_EQ(*sub->zoneLimits().rbegin()->percent(), 1.0f);

    // The reference is the recorded maximum when that is higher.
    h.hrmax = 180;
    // The same shares now apply to 190: 0.7 falls just short of 133 and gives 132, 0.9 just short
    // of 171 and gives 170, and the top limit is 189 instead of 190.
    h.hrMaximum = 190;
    EXPECT_EQ(LimitBeats(*Built(h)), (std::vector<unsigned int>{95, 114, 132, 152, 170, 189}));

    // Stored limits are the feedback limits too, as shares of the reference.
    h.zoneKind = 3;
    // These are the zones' first limits, not the second set. They come back as exact beats because
    // nothing is multiplied and cut, and the top one may lie above the reference.
    h.limits = {100, 120, 140, 160, 180, 200};
    auto const stored = Built(h);
    EXPECT_EQ(LimitBeats(*stored), (std::vector<unsigned int>{100, 120, 140, 160, 180, 200}));
    for (Heartrate::Sample const& limit : stored->zoneLimits())
        EXPECT_FLOAT_EQ(*limit.percent(), Heartrate::Bpm2Percent(190, limit.bpm()));
}

// Two sources carry a correction factor each, and two further distances are added as they are. The
// corrected sum feeds distance, average speed and pace, while the maximum speed is corrected by
// the factor of the source that speedSource names.
TEST(EgretSub, SpeedDistanceAndPaceFromTheRecordedDistance) {
    ef::Header h = RunHeader();
    h.flags = 0x02;
    h.duration = {1, 0, 0, 99}; // hundredths do not count
    h.distance1 = 100000;
    // 4096 stands for 100 %, as 8192 doubles a source. 4506 is 110.01 % and is used as a whole
    // 110, so 100000 becomes 110000 and not 110009.
    h.factor1 = 4506; // 110 % of source 1
    h.distance2 = 20000;
    h.factor2 = 0; // source 2 counts nothing
    h.distanceA = 30000;
    h.distanceB = 30000;
    h.speedMaximum = 16000;
    // Selects the factor of source 1 for the maximum: 16000 at 110 % is 17600, in units of 1/128
    // km/h, so 137.5 km/h.
    h.speedSource = 1;
    auto const sub = Built(h);
    // 110000 + 0 + 60000 = 170000 sixteenths of a metre, and 8 more.
    EXPECT_DOUBLE_EQ((*sub->distance()).kilometers(), 170008 / 16000.0);
    std::uint16_t const average =
        Egret::Exercise::averageSpeed(Egret::Exercise::Average::Distance, 170000, 3600, 17600);
    EXPECT_FLOAT_EQ((*sub->speed().average()).kmh(), average / 128.0f);
    EXPECT_FLOAT_EQ((*sub->speed().maximum()).kmh(), 17600 / 128.0f);
    // Pace is derived from the stored speed in 1/128 km/h steps, not afresh from distance and
    // time, and the pace per mile in turn from the one per kilometre. Expectations computed in
    // another order could differ by rounding.
    Duration const perkm = Pace::Kmh2PerKm(average / 128.0f);
    EXPECT_EQ((*sub->pace().average()).perkm(), perkm);
    EXPECT_EQ((*sub->pace().average()).permile(), Pace::PerKm2PerMile(perkm));
    EXPECT_EQ((*sub->pace().maximum()).perkm(), Pace::Kmh2PerKm(17600 / 128.0f));

    // Source 2 has the factor 0, which wipes out the maximum. Sources 0 and 3 have no factor, so
    // 16000 passes unchanged.
    struct Case {
        std::uint8_t source;
        std::uint16_t maximum;
    } const sources[] = {{2, 0}, {0, 16000}, {3, 16000}};
    for (Case const& c : sources) {
        h.speedSource = c.source;
        EXPECT_FLOAT_EQ((*Built(h)->speed().maximum()).kmh(), c.maximum / 128.0f) << int(c.source);
    }
}

TEST(EgretSub, AverageSpeedEdges) {
    ef::Header h = RunHeader();
    // 0x10 without 0x02 is enough to make speed and pace present.
    h.flags = 0x10;
    h.speedMaximum = 2000;
    h.distance1 = 160000;

    // An average above the maximum is the maximum.
    h.duration = {0, 10, 0, 0};
    EXPECT_FLOAT_EQ((*Built(h)->speed().average()).kmh(), 2000 / 128.0f);

    // No time, or exactly 65536 s (18:12:16, whose low 16 bits are 0), give
    // no average and a pace of zero durations.
    for (ef::Clock const time : {ef::Clock{0, 0, 0, 0}, ef::Clock{18, 12, 16, 0}}) {
        h.duration = time;
        // The average is present with the value 0 rather than absent, and the pace must not come
        // from dividing by that speed.
        auto const sub = Built(h);
        EXPECT_FLOAT_EQ((*sub->speed().average()).kmh(), 0.0f);
        EXPECT_EQ((*sub->pace().average()).perkm(), Duration());
        EXPECT_EQ((*sub->pace().average()).permile(), Duration());
    }

    // The summed samples replace the distance when byte 365 says so.
    h.duration = {1, 0, 0, 0};
    h.speedSource = 0x04;
    // Source 1 is doubled to 2000; with 500 and 280 that makes 2780 over 10 samples, so 278. The
    // distance still in the header would give a far higher average, which tells the two ways
    // apart.
    h.speedSum1 = 1000;
    h.factor1 = 8192; // doubles source 1
    h.speedSum2 = 500;
    h.speedSumOther = 280;
    h.speedCount = 10;
    EXPECT_FLOAT_EQ((*Built(h)->speed().average()).kmh(), 278 / 128.0f);
    // No samples must give 0 instead of a division by zero.
    h.speedCount = 0;
    EXPECT_FLOAT_EQ((*Built(h)->speed().average()).kmh(), 0.0f);
}

TEST(EgretSub, StrideFromTheStrideSums) {
    ef::Header h = RunHeader();
    h.flags = 0x08;
    h.strideSum1 = 1600;
    h.strideSum2 = 0;
    h.steps = 100;
    EXPECT_DOUBLE_EQ((*Built(h)->stride()).centimeters(), 100.0);
    // No steps still leave a stride present, with the value 0, and nothing is divided by the
    // count.
    h.steps = 0;
    EXPECT_DOUBLE_EQ((*Built(h)->stride()).centimeters(), 0.0);
    // 160000 over 10 steps would be 1000 metres a step; the result stops at 255 cm.
    h.steps = 10;
    h.strideSum1 = 160000;
    EXPECT_DOUBLE_EQ((*Built(h)->stride()).centimeters(), 255.0);
}

// Every byte that the layout leaves unnamed is filled with a pattern: a read
// at a wrong offset shows as a changed value.
TEST(EgretSub, UnnamedBytesAreNotRead) {
    ef::Header h = RunHeader();
    // Brings heart rate, speed, cadence and stride at once, so the optionals dereferenced below
    // are all filled.
    h.flags = 0x0F;
    h.code = 0;
    h.running = 40;
    h.hrAverage = 140;
    h.hrMinimum = 80;
    h.hrMaximum = 170;
    h.energy = 900;
    h.fat = 20;
    h.cadenceAverage = 85;
    h.cadenceMaximum = 99;
    h.distance1 = 160000;
    h.speedMaximum = 3000;
    h.strideSum1 = 1600;
    h.steps = 100;
    h.feedback = 5;
    h.feedbackZones[2] = {0, 3, 4};
    h.zones[1] = {1, 2, 3};
    // Built before the filler is changed, so it serves as the reference for both patterns. Two
    // patterns are used because a single one might happen to match the value at a wrongly read
    // place.
    auto const plain = Built(h);
    for (std::uint8_t filler : {0x5A, 0xFF}) {
        h.filler = filler;
        auto const filled = Built(h);
        SCOPED_TRACE(int(filler));
        EXPECT_EQ(filled->sport().sport(), plain->sport().sport());
        EXPECT_EQ(filled->sport().type(), plain->sport().type());
        EXPECT_EQ(filled->start(), plain->start());
        EXPECT_EQ(filled->duration(), plain->duration());
        EXPECT_EQ(*filled->birthday(), *plain->birthday());
        EXPECT_EQ(*filled->weight(), *plain->weight());
        EXPECT_EQ(*filled->hrsit(), *plain->hrsit());
        EXPECT_EQ(*filled->vo2max(), *plain->vo2max());
        EXPECT_EQ(*filled->heartrate().minimum(), *plain->heartrate().minimum());
        EXPECT_EQ(*filled->heartrate().maximum(), *plain->heartrate().maximum());
        EXPECT_EQ(*filled->cadence().average(), *plain->cadence().average());
        EXPECT_EQ(*filled->cadence().maximum(), *plain->cadence().maximum());
        EXPECT_FLOAT_EQ((*filled->speed().average()).kmh(), (*plain->speed().average()).kmh());
        EXPECT_FLOAT_EQ((*filled->speed().maximum()).kmh(), (*plain->speed().maximum()).kmh());
        EXPECT_DOUBLE_EQ((*filled->distance()).kilometers(), (*plain->distance()).kilometers());
        EXPECT_DOUBLE_EQ((*filled->stride()).centimeters(), (*plain->stride()).centimeters());
        EXPECT_EQ(*filled->runningIndex(), *plain->runningIndex());
        EXPECT_EQ(filled->consumption().calories(), plain->consumption().calories());
        EXPECT_FLOAT_EQ(*filled->fat(), *plain->fat());
        EXPECT_EQ(filled->feedback(), plain->feedback());
        EXPECT_EQ(filled->zoneTimes(), plain->zoneTimes());
        EXPECT_EQ(LimitBeats(*filled), LimitBeats(*plain));
        EXPECT_EQ(filled->zones()[1]->inside(), plain->zones()[1]->inside());
        // The upper border of the last zone is the sixth limit, the end of that list, and must
        // still be 200.
        auto const* zone = dynamic_cast<Heartrate::Zone const*>(filled->zones()[4]);
        EXPECT_EQ(zone->limit().maximum().bpm(), 200);
    }
}

} // namespace
