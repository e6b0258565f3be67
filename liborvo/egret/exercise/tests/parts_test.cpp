// The arithmetic of the Egret-family header (calibration, maximum and
// average speed, stride), the sixtieths-to-decimal conversion, and the
// exercise zone and phase-result classes as the Egret names them.
#include "liborvo/egret/exercise/phases.h"
#include "liborvo/egret/exercise/sub.h"
#include "liborvo/egret/exercise/summary.h"
#include "liborvo/egret/exercise/zone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace Orvo;
namespace ex = Egret::Exercise;

// Factors are fixed-point with 4096 as 1.0, and they are first reduced to whole thousandths. 4506
// becomes 1100, so 16000 gives 17600, where a direct 16000 * 4506 / 4096 would give about 17601.6.
TEST(EgretSummary, Calibrate) {
    struct Case {
        std::uint32_t value;
        std::uint16_t factor;
        std::uint32_t result;
    } const cases[] = {
        {16000, 4506, 17600},           // k = 1100
        {12345, 4096, 12345},           // 1.0 leaves it
        {0xFFFFFFFF, 4096, 0xFFFFFFFF}, // the product needs 64 bits
        {12345, 0, 0},
        {0, 8192, 0},
        {1000, 8192, 2000},
        {1, 2048, 1}, // 0.5 rounds half up
    };
    // The streamed value and factor name the failing row, since one assertion serves the whole
    // table.
    for (Case const& c : cases)
        EXPECT_EQ(ex::calibrate(c.value, c.factor), c.result) << c.value << " " << c.factor;

    // The second argument picks the factor: 1 takes the third argument, 2 the fourth. The factor
    // not picked is 0 here, and calibrating with 0 yields 0, so a mix-up cannot pass as 17600.
    EXPECT_EQ(ex::maximumSpeed(16000, 1, 4506, 0), 17600u);
    EXPECT_EQ(ex::maximumSpeed(16000, 2, 0, 4506), 17600u);
    // Selectors 0 and 3 pick neither factor and leave the speed as it came, although both factors
    // are set.
    EXPECT_EQ(ex::maximumSpeed(16000, 0, 4506, 4506), 16000u);
    EXPECT_EQ(ex::maximumSpeed(16000, 3, 4506, 4506), 16000u);
}

// The two forms differ in how they treat a quotient too large for 16 bits: Distance keeps the low
// 16 bits, Summed saturates at 65535. The cap by maximum comes afterwards, and a zero divisor
// gives 0 in both.
TEST(EgretSummary, AverageSpeed) {
    using ex::Average;
    // Summed is a plain rounded quotient: 1285 / 10 = 128.5 becomes 129, and 1284 / 10 = 128.4
    // becomes 128.
    struct Case {
        Average form;
        std::uint32_t x;
        std::uint16_t d, maximum, result;
    } const cases[] = {
        {Average::Distance, 160000, 3600, 65535, 1281},
        {Average::Distance, 160000, 3600, 1000, 1000}, // capped
        {Average::Distance, 160000, 0, 65535, 0},
        // Either side of the split between the two forms of the product.
        {Average::Distance, 9316630, 36000, 65535, 7457},
        {Average::Distance, 9316631, 36000, 65535, 7456},
        // A product beyond 32 bits is kept whole (22393 if it wrapped), the
        // quotient taken as 16 bits.
        {Average::Distance, 200000000, 65535, 65535, 22394},
        {Average::Summed, 1285, 10, 65535, 129},
        {Average::Summed, 1284, 10, 65535, 128},
        {Average::Summed, 1285, 0, 65535, 0},
        // A quotient beyond 16 bits counts as the largest speed, then capped.
        {Average::Summed, 0xFFFFFF, 1, 65535, 65535},
        {Average::Summed, 0xFFFFFF, 1, 3000, 3000},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ex::averageSpeed(c.form, c.x, c.d, c.maximum), c.result)
            << int(c.form) << " " << c.x << " " << c.d;
}

// With both factors at 1.0, a sum of 1600 over 100 steps is 100 cm, so one unit of a sum counts
// 6.25 cm. The 1599 row comes to 99.94 and rounds to 100; zero steps give 0 instead of a division.
TEST(EgretSummary, StrideLength) {
    struct Case {
        std::uint32_t sum1, sum2, steps;
        std::uint16_t factor1, factor2, result;
    } const cases[] = {
        {1600, 0, 100, 4096, 4096, 100},
        {1600, 1600, 100, 8192, 0, 200}, // each sum with its own factor
        {1600, 0, 0, 4096, 4096, 0},
        {160000, 0, 10, 4096, 4096, 255}, // 256 cm or more
        {1599, 0, 100, 4096, 4096, 100},  // rounded to the nearest centimetre
    };
    for (Case const& c : cases)
        EXPECT_EQ(ex::strideLength(c.sum1, c.sum2, c.steps, c.factor1, c.factor2), c.result)
            << c.sum1 << " " << c.sum2 << " " << c.steps;
}

// The two digits after the point are read as sixtieths: 1.30 is 1 + 30/60 = 1.5. The fraction
// takes the sign of the whole figure, which matters for -0.30, where the whole part is zero and
// cannot carry it.
TEST(EgretSub, DecimalFromSixtieths) {
    struct Case {
        double x, result;
    } const cases[] = {
        {1.30, 1.5},
        {-2.15, -2.25},
        {0.45, 0.75},
        {-0.30, -0.5},
        {12.0, 12.0},
        // Beyond a 32-bit whole part the figure keeps its own.
        {5000000000.30, 5000000000.5},
    };
    // Near 5000000000 neighbouring doubles lie about 9.5e-7 apart, so the tolerance of 1e-6 leaves
    // room for a single step there. A tighter one could reject a correctly computed last row.
    for (Case const& c : cases)
        EXPECT_NEAR(ex::Sub::decimal(c.x), c.result, 1e-6) << c.x;
    // A figure without a fraction must come back exactly, hence no tolerance.
    EXPECT_EQ(ex::Sub::decimal(3.0), 3.0);
    // NaN compares unequal even to itself, so only isnan can check that it passes through.
    EXPECT_TRUE(std::isnan(ex::Sub::decimal(std::nan(""))));
}

Limit<Heartrate::Sample> Beats(unsigned char low, unsigned char high) {
    return Limit<Heartrate::Sample>(Heartrate::Sample(low), Heartrate::Sample(high));
}

// The range given first ends up as the zone's limit, the second as its base range. The two ranges
// differ at both ends, so an exchange of them would show.
TEST(EgretZone, TwoRangesComeSecondFirst) {
    Duration const inside(0u, 0, 12, 30, 0);
    std::unique_ptr<Zone::Base> zone(new ex::Zone(inside, Beats(100, 120), Beats(110, 130)));
    EXPECT_EQ(zone->inside(), inside);
    auto const& hr = dynamic_cast<Heartrate::Zone const&>(*zone);
    // Stops the test before the optional base range is dereferenced below.
    ASSERT_TRUE(hr.base().valid());
    EXPECT_EQ((*hr.base()).minimum().bpm(), 110);
    EXPECT_EQ((*hr.base()).maximum().bpm(), 130);
    EXPECT_EQ(hr.limit().minimum().bpm(), 100);
    EXPECT_EQ(hr.limit().maximum().bpm(), 120);

    // With one range only, that range becomes the limit and the base stays empty.
    ex::Zone const single(inside, Beats(90, 100));
    EXPECT_FALSE(single.base().valid());
    EXPECT_EQ(single.limit().maximum().bpm(), 100);
    EXPECT_EQ(single.inside(), inside);
}

// One set of readings shared by the phase tests. In the Cumulative pairs the first figure is the
// phase's own and the second the running total: value() of the time gives 60000, cumulative() of
// the distance gives 3.0.
struct EgretPhaseValues {
    Essential<Heartrate::Sample> hr{Heartrate::Sample(150), Range<Optional<Heartrate::Sample>>()};
    Essential<Speed::Sample> speed{Speed::Sample(12.0f), Range<Optional<Speed::Sample>>()};
    Cumulative<Distance::Sample> distance{Distance::Sample(1.0), Distance::Sample(3.0)};
    Optional<Length::Sample> stride{Length::Sample(80.0)};
    Essential<unsigned char> cadence{90, Range<Optional<unsigned char>>()};
    Cumulative<Duration> time{Duration(60000u), Duration(120000u)};
};

// This class carries every part at once, so each is reached from the one base pointer by a cast to
// its interface. A missing interface makes the reference casts throw std::bad_cast, which fails
// the test.
TEST(EgretPhases, FullCadPhaseWithAHeartRateFocus) {
    EgretPhaseValues const v;
    Heartrate::Focus const focus(Beats(140, 160));
    std::unique_ptr<Phase::Result> phase(new ex::FullCadPhase(
        u"TEMPO", 0x11, 3, 2, v.time, focus, v.hr, v.speed, v.distance, v.stride, v.cadence));
    EXPECT_EQ(phase->name(), u"TEMPO");
    EXPECT_EQ(phase->type(), 0x11);
    // Target and repeat are neighbouring numbers in the constructor call; 3 and 2 differ so that a
    // swap is noticed.
    EXPECT_EQ(phase->target(), 3u);
    EXPECT_EQ(phase->repeat(), 2u);
    EXPECT_EQ(phase->duration().value(), Duration(60000u));
    ASSERT_TRUE(phase->focus().valid());
    // The focus is held as its base type. Casting the pointer gives null for another kind, which
    // the next line can report, where a reference cast would throw.
    auto const* held = dynamic_cast<Heartrate::Focus const*>(&*phase->focus());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->limit().minimum().bpm(), 140);
    EXPECT_EQ(held->limit().maximum().bpm(), 160);
    EXPECT_EQ(dynamic_cast<Heartrate::Phase&>(*phase).heartrate().value().bpm(), 150);
    EXPECT_FLOAT_EQ(dynamic_cast<Speed::Phase&>(*phase).speed().value().kmh(), 12.0f);
    EXPECT_DOUBLE_EQ(dynamic_cast<Distance::Phase&>(*phase).distance().cumulative().kilometers(),
                     3.0);
    EXPECT_DOUBLE_EQ((*dynamic_cast<Distance::Phase&>(*phase).stride()).centimeters(), 80.0);
    EXPECT_EQ(dynamic_cast<Cadence::Phase&>(*phase).cadence().value(), 90);
}

TEST(EgretPhases, PartsOfEachClassAndAnAbsentStride) {
    EgretPhaseValues const v;
    Optional<Length::Sample> const none;
    // The order here must match the rows of parts below, which are paired with these phases by
    // index alone.
    std::unique_ptr<Phase::Result> const phases[] = {
        std::make_unique<ex::HrPhase>(u"", 0, 0, 0, v.time, v.hr),
        std::make_unique<ex::CadPhase>(u"", 0, 0, 0, v.time, v.cadence),
        std::make_unique<ex::HrCadPhase>(u"", 0, 0, 0, v.time, v.hr, v.cadence),
        std::make_unique<ex::SpeedPhase>(u"", 0, 0, 0, v.time, v.speed, v.distance, none),
        std::make_unique<ex::SpeedCadPhase>(u"", 0, 0, 0, v.time, v.speed, v.distance, none,
                                            v.cadence),
        std::make_unique<ex::FullPhase>(u"", 0, 0, 0, v.time, v.hr, v.speed, v.distance, none),
    };
    // A new phase class needs a row here, an entry above and a larger loop bound.
    struct Parts {
        bool hr, speed, cadence;
    } const parts[] = {{true, false, false}, {false, false, true}, {true, false, true},
                       {false, true, false}, {false, true, true},  {true, true, false}};
    for (std::size_t i = 0; i < 6; ++i) {
        Phase::Result const* p = phases[i].get();
        SCOPED_TRACE(i);
        EXPECT_FALSE(p->focus().valid());
        EXPECT_EQ(dynamic_cast<Heartrate::Phase const*>(p) != nullptr, parts[i].hr);
        EXPECT_EQ(dynamic_cast<Speed::Phase const*>(p) != nullptr, parts[i].speed);
        EXPECT_EQ(dynamic_cast<Cadence::Phase const*>(p) != nullptr, parts[i].cadence);
        auto const* distance = dynamic_cast<Distance::Phase const*>(p);
        // Distance has no column of its own because it comes with speed in each of these classes.
        EXPECT_EQ(distance != nullptr, parts[i].speed);
        if (distance) {
            // An absent stride leaves the distance interface in place and only its stride empty.
            EXPECT_FALSE(distance->stride().valid());
        }
    }

    // The focus goes in after the time; the same class built without one, as above, reports an
    // empty focus.
    Speed::Focus const focus(Limit<Speed::Sample>(Speed::Sample(7.0f), Speed::Sample(10.0f)));
    ex::SpeedPhase const paced(u"", 0, 0, 0, v.time, focus, v.speed, v.distance, v.stride);
    ASSERT_TRUE(paced.focus().valid());
    EXPECT_NE(dynamic_cast<Speed::Focus const*>(&*paced.focus()), nullptr);
}

} // namespace
