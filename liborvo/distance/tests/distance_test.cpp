// Distances and lengths: the conversions and their factors, the zero test,
// ordering by the primary unit, and the lap's all-or-nothing assignment
// over the optional stride.
#include "liborvo/distance/distance.h"

#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <cmath>

namespace O = Orvo;
using O::Distance::Lap;
using O::Distance::Sample;
using OrvoTest::Throws;

namespace {

// Checks that a distance or length stores the unit it was given exactly and derives the other,
// that comparison ignores the derived unit, and that optional parts are settled by the target of
// an assignment. A target without a stride or name refuses a present one and stays unchanged. A
// target that has one keeps it present and resets its value when the source has none. The two
// helpers build lap and total pairs in kilometres and seconds.
O::Cumulative<Sample> Km(double lap, double total) {
    return O::Cumulative<Sample>(Sample(lap), Sample(total));
}

O::Cumulative<O::Duration> Seconds(unsigned int lap, unsigned int total) {
    return O::Cumulative<O::Duration>(O::Duration(lap * 1000), O::Duration(total * 1000));
}

} // namespace

TEST(DistanceSample, ConversionsAndZeroTest) {
    Sample ten(10.0);
    EXPECT_DOUBLE_EQ(ten.miles(), 6.21371192);
    // Setting miles replaces both units: 1 mile is stored exactly and the kilometres become 1 /
    // 0.621371192, or 1.609344.
    ten.miles(1.0);
    EXPECT_DOUBLE_EQ(ten.kilometers(), 1.609344);
    EXPECT_EQ(ten.miles(), 1.0);

    EXPECT_TRUE(static_cast<bool>(Sample(0.0)));
    EXPECT_TRUE(static_cast<bool>(Sample()));
    EXPECT_FALSE(static_cast<bool>(Sample(0.1)));
    O::Distance::Converter const converter;
    // NaN is unequal to 0 and so counts as nonzero, while -0.0 equals 0 and counts as zero.
    EXPECT_TRUE(converter.nonzero(Sample(std::nan(""))));
    EXPECT_FALSE(converter.zero(Sample(std::nan(""))));
    EXPECT_FALSE(converter.nonzero(Sample(-0.0)));
}

TEST(DistanceSample, OrderedByKilometresWhateverTheMiles) {
    class Off : public O::Distance::Converter {
        // The base clone would make a plain Converter, and a sample holding such a copy would lose
        // the 99 miles.
        Converter* clone() const override { return new Off(*this); }
        double miles(double) const override { return 99.0; }
    };
    Sample const a(1.0), b(1.0, Off());
    EXPECT_NE(a.miles(), b.miles());
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(Sample(0.5) < a && a > Sample(0.5) && a <= b && a >= b);
    // NaN is neither below nor above 1 km, so the comparison is expected to give 0, the result for
    // equal distances.
    EXPECT_EQ(O::Distance::Converter().compare(Sample(std::nan("")), a), 0);
}

TEST(LengthSample, ConvertersAreNamedAfterTheirArgument) {
    O::Length::Sample stride(70.0);
    EXPECT_DOUBLE_EQ(stride.inches(), 27.559);
    stride.inches(10.0);
    EXPECT_DOUBLE_EQ(stride.centimeters(), 25.4);
    EXPECT_EQ(stride.inches(), 10.0);

    O::Length::Converter const converter;
    EXPECT_DOUBLE_EQ(converter.inches(10.0), 25.4);
    // 25.4 × 0.3937 is 9.99998, so converting 10 inches there and back does not return 10.
    EXPECT_DOUBLE_EQ(converter.centimeters(25.4), 9.99998);
    EXPECT_TRUE(O::Length::Sample(70.0) > O::Length::Sample(25.4));
}

TEST(DistanceLap, StrideIsPresentExactlyWhenGiven) {
    EXPECT_FALSE(Lap().stride().valid());
    EXPECT_FALSE(Lap(Km(1, 2)).stride().valid());
    // Passing an empty optional must act like leaving the stride out, not like a stride of zero.
    EXPECT_FALSE(Lap(Km(1, 2), O::Optional<O::Length::Sample>()).stride().valid());
    EXPECT_TRUE(Lap(Km(1, 2), O::Length::Sample(90.0)).stride().valid());
    Lap const full(2, O::DateTime(), Seconds(60, 120), Km(1, 2), O::Length::Sample(90.0));
    EXPECT_EQ(full.index(), 2u);
    EXPECT_EQ((*full.stride()).centimeters(), 90.0);
    Lap const copy(full);
    EXPECT_EQ(copy.index(), 2u);
    EXPECT_EQ(copy.distance().cumulative().kilometers(), 2.0);
    EXPECT_TRUE(copy.stride().valid());
}

TEST(DistanceLap, AssignmentIsAllOrNothing) {
    Lap const strided(5, O::DateTime(O::Date(2022, 1, 1), O::Time(8, 0, 0)), Seconds(60, 300),
                      Km(1, 5), O::Length::Sample(100.0));
    // Every part of the target differs from the source, so a partly completed assignment would
    // show in the checks below.
    Lap target(1, O::DateTime(), Seconds(30, 30), Km(0.5, 0.5));
    auto const thrown = Throws([&] { target = strided; });
    auto const* cause = OrvoTest::ExpectRefusalOf(thrown.get(), strided.stride());
    EXPECT_NE(dynamic_cast<O::Exception::Access const*>(cause), nullptr);
    // Neither the circuit lap nor the distances were replaced.
    EXPECT_EQ(target.index(), 1u);
    EXPECT_EQ(static_cast<long long>(target.duration().value()), 30000);
    EXPECT_EQ(target.distance().value().kilometers(), 0.5);
    EXPECT_FALSE(target.stride().valid());

    // The other way round a present stride takes the absent one as zero.
    Lap withStride(Km(3, 3), O::Length::Sample(80.0));
    // The target's index and distances are replaced in full, but its 80 cm stride becomes a
    // present 0 and does not turn absent.
    withStride = target;
    EXPECT_EQ(withStride.index(), 1u);
    EXPECT_EQ(withStride.distance().value().kilometers(), 0.5);
    ASSERT_TRUE(withStride.stride().valid());
    EXPECT_EQ((*withStride.stride()).centimeters(), 0.0);

    O::Distance::Phase phase(Km(1, 1));
    O::Distance::Phase const stridedPhase(Km(2, 3), O::Length::Sample(75.0));
    // Phases take their assignment from the same template as laps, so the refusal must leave the
    // old total of 1 km here too.
    EXPECT_NE(Throws([&] { phase = stridedPhase; }), nullptr);
    EXPECT_EQ(phase.distance().cumulative().kilometers(), 1.0);
}

TEST(DistanceReminder, NameTimeAndDistance) {
    O::Distance::Reminder const unnamed(O::Duration(60000u), Sample(2.0));
    EXPECT_FALSE(unnamed.name().valid());
    EXPECT_EQ(unnamed.distance().kilometers(), 2.0);
    O::Distance::Reminder named(u"Drink", O::Duration(1000u), Sample(1.0));
    EXPECT_EQ(*named.name(), u"Drink");
    // The name follows the stride's rule: once present it stays present, and an unnamed source
    // makes it empty text.
    named = unnamed;
    EXPECT_EQ(*named.name(), u"");
    EXPECT_EQ(static_cast<long long>(named.duration()), 60000);
    EXPECT_EQ(named.distance().kilometers(), 2.0);
    O::Distance::Reminder nameless;
    // The target has no name to overwrite, so the assignment must throw.
    EXPECT_NE(Throws([&] { nameless = O::Distance::Reminder(u"X", O::Duration(), Sample()); }),
              nullptr);
}
