// The models' limits over quantities of the device data model: samples
// built from their primary unit, with the other unit derived, that accept
// and refuse values by the primary unit at the edges.
#include "liborvo/constants/constants.h"

#include <gtest/gtest.h>

namespace C = Orvo::Constants;
using Orvo::Limited;

TEST(Quantities, FinchDistanceEnergyAndLengths) {
    auto const& distance = C::Finch::Distance();
    EXPECT_EQ(distance.minimum().kilometers(), 0.1);
    EXPECT_EQ(distance.maximum().kilometers(), 999.91);
    EXPECT_DOUBLE_EQ(distance.maximum().miles(), 999.91 * 0.621371192);

    auto const& energy = C::Finch::Energy();
    EXPECT_EQ(energy.minimum().joules(), 41868u);
    EXPECT_EQ(energy.minimum().calories(), 10000u);
    EXPECT_EQ(energy.maximum().joules(), 251208000u);
    // The calories are derived back from the joules.
    EXPECT_EQ(energy.maximum().calories(), 60000001u);

    auto const& lengths = C::Finch::Lengths();
    ASSERT_EQ(lengths.size(), 3u);
    double const bounds[3][2] = {{100, 400}, {30, 60}, {100, 200}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lengths[i].minimum().centimeters(), bounds[i][0]);
        EXPECT_EQ(lengths[i].maximum().centimeters(), bounds[i][1]);
        EXPECT_DOUBLE_EQ(lengths[i].maximum().inches(), bounds[i][1] * 0.3937);
    }
}

TEST(Quantities, LimitedSamplesAcceptByThePrimaryUnit) {
    using Orvo::Distance::Sample;
    Limited<Sample> autolap(C::Heron::Sport().autolapDefault);
    EXPECT_EQ(autolap.value().kilometers(), 1.0);
    // The Heron's limit ends one step above 99.91, the Egret's at 99.941.
    autolap.value(Sample(99.91));
    EXPECT_THROW(autolap.value(Sample(99.91000000000001)), Orvo::Exception::OutOfRange<Sample>);
    Limited<Sample> egret(C::Egret::Sport().autolapDefault);
    EXPECT_THROW(egret.value(Sample(99.941)), Orvo::Exception::OutOfRange<Sample>);
    EXPECT_THROW(egret.value(Sample(0.09)), Orvo::Exception::OutOfRange<Sample>);
    egret.value(Sample(0.1));

    Limited<Orvo::Consumption::Sample> energy(C::Finch::Energy());
    Orvo::Consumption::Sample calories;
    calories.calories(9999);
    EXPECT_THROW(energy.value(calories), Orvo::Exception::OutOfRange<Orvo::Consumption::Sample>);
    calories.calories(10000);
    energy.value(calories);
    EXPECT_EQ(energy.value().calories(), 10000u);
}

TEST(Quantities, WeightsAndHeights) {
    auto const& finch = C::Finch::Weight();
    EXPECT_DOUBLE_EQ(finch.minimum().pounds(), 0.2 * 2.20462262);
    EXPECT_DOUBLE_EQ(finch.maximum().pounds(), 0.4 * 2.20462262);
    EXPECT_NEAR(finch.maximum().kilograms(), 0.4, 1e-9);

    auto const& user = C::Siskin::User();
    EXPECT_DOUBLE_EQ(user.weight.minimum().kilograms(), 44.0 * 0.45359237);
    EXPECT_EQ(user.height.minimum().metric().meters(), 0u);
    EXPECT_EQ(user.height.maximum().metric().meters(), 2u);
    EXPECT_EQ(user.height.maximum().metric().centimeters(), 12u);
    EXPECT_EQ(user.height.maximum().imperial().feet(), 7u);

    // The Ibis keeps the truncated conversions of its metric bounds.
    auto const& ibis = C::Ibis::User();
    EXPECT_EQ(double(ibis.height.minimum().imperial()), 35.0);
    EXPECT_EQ(double(ibis.height.maximum().imperial()), 83.0);

    // A height is accepted by its metric measure.
    Limited<Orvo::Height::Sample> height(user.height);
    using Orvo::Height::Imperial;
    using Orvo::Height::Metric;
    height.value(Orvo::Height::Sample(Metric(90), Imperial(0)));
    EXPECT_THROW(height.value(Orvo::Height::Sample(Metric(212), Imperial(60))),
                 Orvo::Exception::OutOfRange<Orvo::Height::Sample>);
    Limited<Orvo::Weight::Sample> weight(user.weight);
    EXPECT_THROW(weight.value(Orvo::Weight::Sample(439.1)),
                 Orvo::Exception::OutOfRange<Orvo::Weight::Sample>);
    weight.value(Orvo::Weight::Sample(439.0));
}
