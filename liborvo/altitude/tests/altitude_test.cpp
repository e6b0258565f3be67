// Altitude and temperature samples hold two independent values; a lap
// without ascent and descent reports both absent and keeps its circuit lap
// when copied.
#include "liborvo/altitude/altitude.h"
#include "liborvo/temperature/temperature.h"

#include <gtest/gtest.h>

namespace O = Orvo;
using O::Altitude::Sample;

TEST(AltitudeSample, UnitsAreIndependent) {
    Sample s(10.0, 32.8);
    s.meter(100.0);
    EXPECT_EQ(s.feet(), 32.8);
    s.feet(1.0);
    EXPECT_EQ(s.meter(), 100.0);
    O::Temperature::Sample t(20.0, 68.0);
    t.celsius(-40.0);
    EXPECT_EQ(t.fahrenheit(), 68.0);
}

TEST(AltitudeLap, AscentAndDescentArePresentOnlyWhenGiven) {
    O::Altitude::Lap const bare;
    EXPECT_FALSE(bare.ascent().valid());
    EXPECT_FALSE(bare.descent().valid());
    EXPECT_EQ(bare.altitude().value().meter(), 0.0);

    O::Altitude::Lap const climbed(7, O::DateTime(), O::Cumulative<O::Duration>(),
                                   O::Essential<Sample>(Sample(300, 984), {}),
                                   O::Optional<Sample>(Sample(120, 394)), O::Optional<Sample>());
    O::Altitude::Lap const copy(climbed);
    EXPECT_EQ(copy.index(), 7u);
    ASSERT_TRUE(copy.ascent().valid());
    EXPECT_EQ((*copy.ascent()).meter(), 120.0);
    EXPECT_FALSE(copy.descent().valid());
}
