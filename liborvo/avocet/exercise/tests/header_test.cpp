// The Avocet exercise built from writer-made file headers: the arithmetic
// of its sums, the fields ten bytes behind the Egret family's, the user
// block, what the flags make present, the zones and feedback limits, the
// altitude summary, and headers that are short or hold no valid time.
#include "liborvo/avocet/exercise/arithmetic.h"
#include "liborvo/avocet/exercise/sub.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/measure.h"
#include "liborvo/text/con7.h"
#include "tools/orvod-sim/avocetfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace Orvo;
using Avocet::Exercise::Sub;
namespace af = orvodsim::avocetfile;

// Encodes the text into Con7 and hands on only the n bytes the encoder reports, so the
// uninitialised rest of the buffer never enters the header.
af::Name AvocetName(std::u16string const& text) {
    unsigned char buffer[15];
    unsigned int const n = Text::Con7().encode(text, buffer, 15);
    return af::name(std::vector<std::uint8_t>(buffer, buffer + n));
}

// A header the decoder accepts. Tests start from it and change just the fields they are about, so
// a refusal or a changed value can be put down to those fields. The six limits bound five zones,
// each limit closing one zone and opening the next.
af::Header AvocetRun() {
    af::Header h;
    h.sport = AvocetName(u"Run");
    h.start = {2022, 8, 14, 6, 45, 10};
    h.duration = {1, 0, 0, 0};
    h.hrmax = 190;
    h.limits = {100, 120, 140, 160, 180, 200};
    return h;
}

// Takes the header through the file writer and back through the decoder, with no lap or phase
// records. The index 4 is arbitrary but is checked again later. Whatever the constructor of Sub
// throws reaches the caller.
std::unique_ptr<Sub> AvocetBuilt(af::Header const& header) {
    return std::make_unique<Sub>(af::write(header), 4);
}

TEST(AvocetArithmetic, HelpersOfTheRawSums) {
    namespace A = Avocet::Exercise;
    // Three different bytes make the order visible: the lowest byte comes first, so 01 02 03 reads
    // as 0x030201.
    unsigned char const bytes[3] = {0x01, 0x02, 0x03};
    EXPECT_EQ(A::Uint24(bytes), 0x030201u);

    struct Calibration {
        std::uint32_t value;
        std::uint16_t factor;
        std::uint32_t expected;
    } const calibrations[] = {
        {16000, 4506, 17600}, {16000, 4096, 16000}, {123457, 4096, 123457}, {0, 4506, 0}};
    // A factor of 4096 stands for one, as 123457 comes back unchanged. With 4506 the plain
    // quotient would be 17601.56, yet 17600 is expected, so these rows hold the helper to its own
    // rounding and not to the exact product.
    for (Calibration const& c : calibrations)
        EXPECT_EQ(A::Calibrate(c.value, c.factor), c.expected) << c.value << " " << c.factor;
    // The second argument picks the factor: 1 takes the first, 2 the second.
    EXPECT_EQ(A::CalibrateBy(16000, 1, 4506, 4096), 17600u);
    EXPECT_EQ(A::CalibrateBy(16000, 2, 4096, 4506), 17600u);
    // With 3 neither factor is applied, even though both of them would change the value.
    EXPECT_EQ(A::CalibrateBy(16000, 3, 4506, 4506), 16000u);
    // The first and fourth amounts are added as they stand. The second and third are calibrated,
    // each by its own factor, which gives 1 + 2 + 17600 + 16000 = 33603.
    EXPECT_EQ(A::Distance(1, 16000, 16000, 2, 4506, 4096), 1u + 2u + 17600u + 16000u);

    struct Speed {
        unsigned int mode;
        std::uint32_t amount;
        std::uint16_t divisor, cap, expected;
    } const speeds[] = {
        {0, 160000, 3600, 0xFFFF, 1281},
        {0, 160000, 3600, 1000, 1000}, // never above the cap
        {0, 160000, 0, 0xFFFF, 0},
        // Above the split the amount is rounded to metres before the product.
        {0, 16000000, 36000, 0xFFFF, 12805},
        {1, 1001, 2, 0xFFFF, 501}, // the rounded mean
        {1, 1001, 0, 0xFFFF, 0},
    };
    // In mode 0 the amount is in 1/16 m, the divisor in seconds and the result in 1/128 km/h.
    // 160000 is 10 km, and 10 km in an hour would be exactly 1280, but 1281 is expected; the table
    // keeps the helper's integer arithmetic, so its values must not be tidied to the exact ones. A
    // divisor of zero gives zero in both modes.
    for (Speed const& s : speeds)
        EXPECT_EQ(A::SpeedOf(s.mode, s.amount, s.divisor, s.cap), std::uint16_t(s.expected))
            << s.mode << " " << s.amount << " " << s.divisor;
    // Calibration comes before the division: 16000 becomes 17600 first, and only then is the speed
    // taken.
    EXPECT_EQ(A::AverageSpeed(0, 16000, 0, 0, 3600, 0xFFFF, 4506, 4096),
              A::SpeedOf(0, 17600, 3600, 0xFFFF));

    // 1600 x 1/16 m over 100 steps is 100 cm; no steps, and more than 255 cm.
    EXPECT_EQ(A::AverageStride(1600, 0, 100, 4096, 4096), 100);
    EXPECT_EQ(A::AverageStride(1600, 0, 0, 4096, 4096), 0);
    // 1000 m over ten steps would be 10000 cm, which is held at 255; cut down to a byte it would
    // come out as 16.
    EXPECT_EQ(A::AverageStride(16000, 0, 10, 4096, 4096), 255);

    // The digits after the point are minutes, not a decimal fraction: 60.30 is 60 degrees 30
    // minutes, hence 60.5. The sign covers the whole value, so -60.30 gives -60.5 and not -59.5.
    EXPECT_NEAR(A::Coordinate(60.30), 60.5, 1e-9);
    EXPECT_NEAR(A::Coordinate(-60.30), -60.5, 1e-9);
    EXPECT_NEAR(A::Coordinate(25.0), 25.0, 1e-12);
}

TEST(AvocetSub, RefusedHeaders) {
    std::vector<unsigned char> const whole = af::write(AvocetRun());
    // The Egret family's length is short for an Avocet.
    for (std::size_t size : {std::size_t(0), std::size_t(388), std::size_t(397)}) {
        // 397 is one byte short of a whole header, so the length check is tried right at its edge.
        std::vector<unsigned char> const cut(whole.begin(), whole.begin() + size);
        EXPECT_THROW(Sub(cut, 1), Petrel::Underflow) << size;
    }
    std::vector<unsigned char> longer = whole;
    // Bytes after the header do no harm. The fields are found from the front, so a longer vector
    // decodes to the same sport.
    longer.insert(longer.end(), 100, 0xFF);
    EXPECT_EQ(Sub(longer, 1).sport().sport(), u"Run");

    af::Header h = AvocetRun();
    // Unit 1 is accepted further down; 2 is the first value past it. The try block is there
    // because the exception's value is compared too, which EXPECT_THROW cannot do.
    h.speedUnit = 2;
    try {
        AvocetBuilt(h);
        // Without this line the test would pass silently if the constructor threw nothing.
        ADD_FAILURE() << "speed unit 2 taken";
    } catch (Exception::NotFound<Sport::Speed::Unit> const& e) {
        EXPECT_EQ(e.value(), static_cast<Sport::Speed::Unit>(2));
    }
}

TEST(AvocetSub, TimesThatAreNoTimesThrow) {
    // Each of these spoils one field and leaves the rest valid. Hour 24 and second or minute 60
    // lie just past their ranges.
    auto const badStart = [](af::Header& h) { h.start.hour = 24; };
    auto const badDuration = [](af::Header& h) { h.duration.seconds = 60; };
    auto const badZone = [](af::Header& h) { h.zones[4].minutes = 60; };
    auto const badFeedback = [](af::Header& h) { h.feedbackZones[0].seconds = 75; };
    // The riding time is read for every sport, not only cycling.
    auto const badRiding = [](af::Header& h) { h.riding.minutes = 60; };
    // The year alone is plausible; month and day zero make no date.
    auto const badBirthday = [](af::Header& h) { h.birthday = {1985, 0, 0}; };
    // The unary plus turns each captureless lambda into a plain function pointer. Every lambda has
    // a type of its own, so without it the braced list would have no common element type and would
    // not compile.
    for (auto const& spoil :
         {+badStart, +badDuration, +badZone, +badFeedback, +badRiding, +badBirthday}) {
        // A fresh header for each pass keeps one spoilt field from hiding the effect of the next.
        af::Header h = AvocetRun();
        spoil(h);
        EXPECT_THROW(AvocetBuilt(h), Exception::Argument<void>);
    }
    af::Header h = AvocetRun();
    // The hours of a duration are not held below 24: 25 hours are taken and become one day and one
    // hour.
    h.duration = {25, 0, 0, 0};
    EXPECT_EQ(AvocetBuilt(h)->duration(), Duration(1, 1, 0, 0, 0));
}

TEST(AvocetSub, SportStartAndUserBlock) {
    af::Header h = AvocetRun();
    h.duration = {2, 15, 30, 25};
    h.weight = 170;
    h.height = 180;
    h.vo2max = 48; // 43, where the Egret family keeps the sitting heart rate
    h.hrsit = 55;  // 47
    h.hrmax = 187;
    h.birthday = {1979, 11, 23};
    h.variant = 2;
    h.preset = 1;
    h.speedUnit = 1;
    h.identifier = {0xDE, 0xAD, 0x01, 0x02};
    h.feedback = 7;
    auto const sub = AvocetBuilt(h);
    EXPECT_EQ(sub->index(), 4u);
    EXPECT_EQ(sub->start(), DateTime(2022, 8, 14, 6, 45, 10));
    // The last part of a stored time counts hundredths of a second, so 25 is 250 ms and the whole
    // comes to 8130250 ms.
    EXPECT_EQ(static_cast<long long>(sub->duration()), ((2 * 60 + 15) * 60 + 30) * 1000LL + 250);
    EXPECT_EQ(*sub->vo2max(), 48);
    EXPECT_EQ(*sub->hrsit(), 55);
    EXPECT_EQ(*sub->hrmax(), 187);
    EXPECT_EQ(*sub->birthday(), Date(1979, 11, 23));
    EXPECT_DOUBLE_EQ((*sub->weight()).pounds(), 170.0);
    // The variant number is appended to the sport's name. With the variant left alone the name is
    // plain "Run", as the test of long headers shows.
    EXPECT_EQ(sub->sport().sport(), u"Run 2");
    EXPECT_TRUE(sub->sport().preset());
    EXPECT_EQ(sub->identifier(), (std::vector<unsigned char>{0xDE, 0xAD, 0x01, 0x02}));
    EXPECT_EQ(sub->feedback(), 7u);
    EXPECT_FALSE(sub->name().valid());
    // Built from a header alone, the record has null lap lists and not empty ones, so callers must
    // test the pointer before they ask for a size. The phases are a list that is simply empty.
    EXPECT_EQ(sub->laps(), nullptr);
    EXPECT_EQ(sub->autolaps(), nullptr);
    EXPECT_TRUE(sub->phases().empty());
    EXPECT_EQ(sub->altitudeSamples(), nullptr);

    struct Case {
        std::uint8_t code;
        Sport::Type type;
    } const cases[] = {{0, Sport::Running}, {1, Sport::Cycling}, {2, Sport::Swimming},
                       {3, Sport::Misc},    {4, Sport::Running}, {7, Sport::Running}};
    // Codes 4 and 7 fall back to running. Equipment and riding time are written into every header
    // here, so their absence for other sports comes from the sport and not from missing data.
    for (Case const& c : cases) {
        af::Header t = AvocetRun();
        t.code = c.code;
        t.equipment = AvocetName(u"Road");
        t.riding = {1, 2, 3, 4};
        auto const s = AvocetBuilt(t);
        EXPECT_EQ(s->sport().type(), c.type) << int(c.code);
        bool const cycling = c.type == Sport::Cycling;
        // ASSERT stops the test on a mismatch, so the values below are not dereferenced when they
        // are absent.
        ASSERT_EQ(s->equipment().valid(), cycling) << int(c.code);
        ASSERT_EQ(s->ridingTime().valid(), cycling) << int(c.code);
        if (cycling) {
            EXPECT_EQ(*s->equipment(), u"Road");
            EXPECT_EQ(*s->ridingTime(), Duration(1, 2, 3, 40));
        }
    }
}

TEST(AvocetSub, WhatTheFlagsMakePresent) {
    struct Case {
        std::uint8_t flags, code, running;
        bool heartrate, speed, cadence, stride, index, altitude;
    } const cases[] = {
        {0x00, 0, 50, false, false, false, false, false, false},
        {0x01, 0, 50, true, false, false, false, false, false},
        {0x10, 0, 50, false, true, false, false, false, true}, // GPS alone
        {0x11, 0, 50, true, true, false, false, true, true},
        {0x11, 0, 0, true, true, false, false, false, true},
        {0x04, 0, 50, false, false, true, false, false, false},
        {0x09, 0, 50, true, true, true, true, true, false},
        {0x09, 1, 50, true, true, true, false, true, false}, // cycling has no stride
    };
    // Speed comes from any of 0x02, 0x08 and 0x10, and 0x08 brings cadence as well. The running
    // index needs heart rate, speed and a stored value other than zero: 0x11 has it with 50 and
    // loses it with 0.
    for (Case const& c : cases) {
        af::Header h = AvocetRun();
        h.flags = c.flags;
        h.code = c.code;
        h.running = c.running;
        // These two sums are enough for a stride, so a row without one lacks it because of its
        // flags or sport.
        h.steps = 100;
        h.strideA = 1600;
        auto const sub = AvocetBuilt(h);
        SCOPED_TRACE(int(c.flags));
        EXPECT_EQ(sub->heartrate().average().valid(), c.heartrate);
        EXPECT_EQ(sub->speed().average().valid(), c.speed);
        EXPECT_EQ(sub->distance().valid(), c.speed);
        EXPECT_EQ(sub->pace().maximum().valid(), c.speed);
        EXPECT_EQ(sub->speedSensor().valid(), c.speed);
        EXPECT_EQ(sub->cadence().average().valid(), c.cadence);
        EXPECT_FALSE(sub->cadence().minimum().valid());
        EXPECT_EQ(sub->stride().valid(), c.stride);
        EXPECT_EQ(sub->runningIndex().valid(), c.index);
        EXPECT_EQ(sub->altitude().minimum().valid(), c.altitude);
        EXPECT_EQ(sub->ascent().valid(), c.altitude);
        EXPECT_EQ(sub->descent().valid(), c.altitude);
        EXPECT_TRUE(sub->fat().valid());
        EXPECT_FALSE(sub->incline().valid());
        // The five zones and their feedback times are there whatever the flags say, even without
        // heart rate.
        EXPECT_EQ(sub->zones().size(), 5u);
        EXPECT_EQ(sub->feedbackInside().size(), 5u);
    }
}

TEST(AvocetSub, SummariesAtTheirOwnPositions) {
    af::Header h = AvocetRun();
    h.flags = 0x0F;
    h.running = 44;
    h.hrmax = 200;
    h.hrAverage = 150;
    h.hrMinimum = 90;
    h.hrMaximum = 180;
    h.energy = 700;
    h.fat = 25;
    h.cadenceAverage = 88;
    h.cadenceMaximum = 101;
    h.distanceC = 8000;
    h.distanceA = 16000;
    h.factorA = 4506;
    // Speeds are stored in 1/128 km/h, so this is 20 km/h. It also serves as the cap on the
    // computed average.
    h.speedMaximum = 20 * 128;
    h.duration = {0, 30, 0, 0};
    h.strideA = 1600;
    h.steps = 100;
    auto const sub = AvocetBuilt(h);
    EXPECT_EQ((*sub->heartrate().average()).bpm(), 150);
    // 150 of the user's 200. The recorded maximum of 180 is lower and so does not become the
    // reference.
    EXPECT_FLOAT_EQ(*(*sub->heartrate().average()).percent(), 0.75f);
    EXPECT_EQ((*sub->heartrate().minimum()).bpm(), 90);
    EXPECT_EQ((*sub->heartrate().maximum()).bpm(), 180);
    EXPECT_EQ(sub->consumption().calories(), 700000u);
    EXPECT_FLOAT_EQ(*sub->fat(), 0.25f);
    EXPECT_EQ(*sub->cadence().average(), 88);
    EXPECT_EQ(*sub->cadence().maximum(), 101);
    EXPECT_EQ(*sub->runningIndex(), 44u);
    // (8000 + 17600 + 8) / 16000 km over half an hour, below the maximum.
    EXPECT_DOUBLE_EQ((*sub->distance()).kilometers(), 25608 / 16000.0);
    // The speed is taken from 25600, without the 8 that the distance carries. That is 1.6 km in
    // half an hour, about 3.2 km/h and well below the cap.
    EXPECT_FLOAT_EQ((*sub->speed().average()).kmh(),
                    Avocet::Exercise::SpeedOf(0, 25600, 1800, 20 * 128) / 128.0f);
    EXPECT_FLOAT_EQ((*sub->speed().maximum()).kmh(), 20.0f);
    EXPECT_DOUBLE_EQ((*sub->stride()).centimeters(),
                     Avocet::Exercise::AverageStride(1600, 0, 100, 4506, 4096));

    // The sums, when byte 375 says so, and the maximum calibrated by its bits.
    h.speedSources = 0x04 | 1;
    h.speedA = 1000;
    h.speedC = 1000;
    h.speedCount = 100;
    auto const summed = AvocetBuilt(h);
    EXPECT_FLOAT_EQ((*summed->speed().maximum()).kmh(),
                    Avocet::Exercise::Calibrate(20 * 128, 4506) / 128.0f);
    // 1100 is speedA after factorA, 1000 is speedC as it stands, and 50 is half the count, which
    // makes the integer division round: 2150 / 100 = 21, then shared by 128.
    EXPECT_FLOAT_EQ((*summed->speed().average()).kmh(), (1100 + 1000 + 50) / 100 / 128.0f);

    // Without a maximum heart rate the heart rates carry no share.
    h.hrmax = 0;
    h.hrMaximum = 0;
    auto const bare = AvocetBuilt(h);
    EXPECT_EQ((*bare->heartrate().average()).bpm(), 150);
    EXPECT_FALSE((*bare->heartrate().average()).percent().valid());
    // A share made from a reference of zero would be infinite or not a number; it must be absent
    // or finite.
    for (Heartrate::Sample const& limit : bare->feedbackLimits())
        EXPECT_TRUE(!limit.percent().valid() || std::isfinite(*limit.percent()));
}

TEST(AvocetSub, ZonesAndFeedbackLimits) {
    // The recorded maximum above the user's is the reference.
    af::Header h = AvocetRun();
    h.hrmax = 180;
    h.hrMaximum = 190;
    h.zones = {af::Total{0, 10, 5}, af::Total{25, 0, 0}, af::Total{}, af::Total{}, af::Total{}};
    h.feedbackZones[3] = {1, 2, 3};
    auto const sub = AvocetBuilt(h);
    ASSERT_EQ(sub->zones().size(), 5u);
    auto const& first = dynamic_cast<Heartrate::Zone const&>(*sub->zones()[0]);
    EXPECT_EQ(first.limit().minimum().bpm(), 100);
    // The reference is 190 and not 180, so the share of 100 bpm is about 0.526.
    EXPECT_FLOAT_EQ(*first.limit().minimum().percent(), 100.0f / 190);
    EXPECT_EQ(first.limit().maximum().bpm(), 120);
    EXPECT_EQ(sub->zones()[0]->inside(), Duration(0, 0, 10, 5, 0));
    // Zone times take more than 24 hours too: 25 hours roll over into a day and an hour.
    EXPECT_EQ(sub->zones()[1]->inside(), Duration(1, 1, 0, 0, 0));
    EXPECT_EQ(sub->feedbackInside()[3], Duration(0, 1, 2, 3, 0));

    // Shares of a reference of 200 as the unit's single-precision factors.
    h.hrmax = 200;
    h.hrMaximum = 0;
    std::vector<int> bpm;
    auto const shares = AvocetBuilt(h);
    for (Heartrate::Sample const& s : shares->feedbackLimits())
        bpm.push_back(s.bpm());
    // Half to the whole of 200 in steps of a tenth would be 100, 120, 140, 160, 180 and 200. The
    // factors fall a hair short in places and the product is cut, not rounded, which gives 139,
    // 179 and 199. Do not round these figures up.
    EXPECT_EQ(bpm, (std::vector<int>{100, 120, 139, 160, 179, 199}));

    // Zone mode 2: the stored limits, and each zone with its base range.
    h.zoneMode = 2;
    h.bases = {90, 110, 130, 150, 170, 190};
    auto const stored = AvocetBuilt(h);
    // The vector is reused; without the clear it would hold twelve values.
    bpm.clear();
    for (Heartrate::Sample const& s : stored->feedbackLimits())
        bpm.push_back(s.bpm());
    EXPECT_EQ(bpm, (std::vector<int>{100, 120, 140, 160, 180, 200}));
    auto const& based = dynamic_cast<Heartrate::Zone const&>(*stored->zones()[4]);
    // Zone n, counted from zero, runs from limit n to limit n + 1, and its base range is taken
    // from the bases in the same way: 170 to 190 for the last.
    EXPECT_EQ(based.limit().minimum().bpm(), 180);
    EXPECT_EQ(based.limit().maximum().bpm(), 200);
    ASSERT_TRUE(based.base().valid());
    EXPECT_EQ((*based.base()).minimum().bpm(), 170);
    EXPECT_EQ((*based.base()).maximum().bpm(), 190);
    // This record was decoded before the zone mode was changed, and later edits to h do not reach
    // it.
    EXPECT_FALSE(dynamic_cast<Heartrate::Zone const&>(*sub->zones()[4]).base().valid());
}

TEST(AvocetSub, AltitudeAscentAndDescent) {
    af::Header h = AvocetRun();
    h.flags = 0x10;
    h.altitudeMaximum = 812;
    h.altitudeAverage = 400;
    h.altitudeMinimum = -10; // 0xFFF6
    h.ascent = 123;
    h.descent = 7;
    auto const sub = AvocetBuilt(h);
    // The stored word is signed; read as unsigned it would be 65526 m.
    EXPECT_DOUBLE_EQ((*sub->altitude().minimum()).meter(), -10.0);
    // The feet carry an added half and are not cut to a whole number, so -10 m gives about -32.31.
    EXPECT_DOUBLE_EQ((*sub->altitude().minimum()).feet(), -10 / 0.3048 + 0.5);
    EXPECT_DOUBLE_EQ((*sub->altitude().average()).meter(), 400.0);
    EXPECT_DOUBLE_EQ((*sub->altitude().maximum()).feet(), 812 / 0.3048 + 0.5);
    // Metres are cut to a multiple of five, 123 to 120 and 7 to 5. Feet come from the uncut
    // figure: 123 m is 403.5 ft and gives 400, while 120 m would be only 393.7 ft.
    EXPECT_DOUBLE_EQ((*sub->ascent()).meter(), 120.0);
    EXPECT_DOUBLE_EQ((*sub->ascent()).feet(), 400.0);
    EXPECT_DOUBLE_EQ((*sub->descent()).meter(), 5.0);
    EXPECT_DOUBLE_EQ((*sub->descent()).feet(), 20.0);
}

} // namespace
