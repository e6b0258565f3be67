// Height measures: carries of the smaller unit, the totals (in 64 bits, so
// an absurd height cannot pass for a plausible one), and samples compared by
// their metric measure alone.
#include "liborvo/height/height.h"

#include <gtest/gtest.h>

using Orvo::Height::Imperial;
using Orvo::Height::Metric;
using Orvo::Height::Sample;

// The constructors take the smaller unit first, so Metric(250, 2) is 2 m plus 250 cm and reads
// back as 4 m 50 cm.
TEST(HeightMeasure, SmallerUnitsCarryOver) {
    struct Case {
        Metric metric;
        unsigned int meters, centimeters;
    } const metric[] = {
        {Metric(), 0, 0},        {Metric(170), 1, 70},    {Metric(70, 1), 1, 70},
        {Metric(170, 0), 1, 70}, {Metric(250, 2), 4, 50},
    };
    for (auto const& c : metric) {
        EXPECT_EQ(c.metric.meters(), c.meters);
        EXPECT_EQ(c.metric.centimeters(), c.centimeters);
    }
    // A setter replaces one unit and keeps the other: 250 cm beside the kept 1 m carries to 3 m 50
    // cm.
    Metric m(170);
    m.centimeters(250);
    EXPECT_EQ(m.meters(), 3u);
    EXPECT_EQ(m.centimeters(), 50u);
    Metric n(170);
    n.meters(2);
    EXPECT_EQ(n.meters(), 2u);
    EXPECT_EQ(n.centimeters(), 70u);
    EXPECT_EQ(static_cast<double>(n), 270.0);

    Imperial const five(70);
    EXPECT_EQ(five.feet(), 5u);
    EXPECT_EQ(five.inches(), 10u);
    Imperial const six(5, 6);
    EXPECT_EQ(static_cast<double>(six), 77.0);
    // 6 ft 5 in with its inches set to 25 carries to 8 ft 1 in; setting feet to 1 then keeps that
    // inch, for 13 in all.
    Imperial i(5, 6);
    i.inches(25);
    EXPECT_EQ(i.feet(), 8u);
    EXPECT_EQ(i.inches(), 1u);
    i.feet(1);
    EXPECT_EQ(static_cast<double>(i), 13.0);
}

TEST(HeightMeasure, TotalsDoNotWrap) {
    // 42949673 m is 4294967300 cm, which 32 bits would wrap to 4 cm.
    Metric absurd(0, 42949673);
    EXPECT_EQ(static_cast<double>(absurd), 4294967300.0);
    // A total wrapped to 4 cm would fall below 212 cm and equal Metric(4), so both checks would
    // fail.
    EXPECT_TRUE(absurd > Metric(212));
    EXPECT_FALSE(absurd == Metric(4));
    // The product 51539607540 is exact in a double; wrapped to 32 bits it would be 4294967284,
    // still above 84, so the equality is what detects a wrap.
    Imperial tall(0, 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<double>(tall), 4294967295.0 * 12);
    EXPECT_TRUE(tall > Imperial(84));
}

TEST(HeightSample, ComparesTheMetricMeasuresOnly) {
    Sample const a(Metric(180), Imperial(71)), b(Metric(180), Imperial(60));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    // Shorter by 1 cm yet larger in inches (90 against 71), so an ordering that looked at the
    // imperial measure would fail here.
    Sample const shorter(Metric(179), Imperial(90));
    EXPECT_TRUE(shorter < a && shorter <= a && a > shorter && a >= shorter);
    Sample c;
    EXPECT_EQ(c.metric().meters(), 0u);
    c = a;
    EXPECT_EQ(c.imperial().feet(), 5u);
    // Each setter leaves the other measure alone: the metric part stays 180 cm, and the imperial
    // part stays 1 inch after the metric one changes.
    c.imperial(Imperial(1));
    EXPECT_EQ(c.metric().centimeters(), 80u);
    c.metric(Metric(5));
    EXPECT_EQ(c.imperial().inches(), 1u);
}

TEST(HeightSample, RefusalsNameTheSampleClass) {
    Orvo::Limit<Sample> const limit(Sample(Metric(90), Imperial(36)),
                                    Sample(Metric(212), Imperial(84)));
    Orvo::Exception::OutOfRange<Sample> const refusal(Sample(), limit);
    EXPECT_STREQ(refusal.name(), "class Orvo::Exception::OutOfRange<class Orvo::Height::Sample>");
}
