// Weight samples: pounds are the primary unit, the kilograms follow them and
// the other way round, and ordering ignores the kilograms.
#include "liborvo/weight/weight.h"

#include <gtest/gtest.h>

using Orvo::Weight::Sample;

TEST(WeightSample, ConversionsBothWays) {
    Sample const light(44.0);
    EXPECT_EQ(light.pounds(), 44.0);
    EXPECT_DOUBLE_EQ(light.kilograms(), 19.95806428);
    Sample heavy;
    heavy.kilograms(80.0);
    EXPECT_EQ(heavy.kilograms(), 80.0);
    EXPECT_DOUBLE_EQ(heavy.pounds(), 176.3698096);
    heavy.pounds(220.462262);
    EXPECT_NEAR(heavy.kilograms(), 99.9999999161, 1e-9);
    EXPECT_EQ(Sample().pounds(), 0.0);
}

TEST(WeightSample, OrderedByPoundsAlone) {
    class Off : public Orvo::Weight::Converter {
        Converter* clone() const override { return new Off(*this); }
        double kilograms(double) const override { return 1.0; }
    };
    Sample const a(150.0), b(150.0, Off());
    EXPECT_NE(a.kilograms(), b.kilograms());
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(Sample(100.0) < a && a >= b && a <= b && Sample(200.0) > a);
}
