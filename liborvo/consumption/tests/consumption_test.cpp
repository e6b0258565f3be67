// Energy samples: whole-unit rounding both ways, ordering by joules, and the
// zone and reminder that carry a sample.
#include "liborvo/consumption/consumption.h"

#include <gtest/gtest.h>

namespace O = Orvo;
using O::Consumption::Sample;

// The tests set a sample by either unit and check both, then compare samples whose calories agree
// while their joules may not. The last one copies and assigns a zone and copies a reminder, to see
// that the base's data travels with the sample.
TEST(ConsumptionSample, RoundsToWholeUnits) {
    struct Case {
        bool byCalories;
        unsigned int value, calories, joules;
    } const cases[] = {
        {true, 1000, 1000, 4187},  // 4186.8
        {false, 4187, 1000, 4187}, // 1000.04
        {false, 1, 0, 1},          // 0.2388 + 0.5 truncates to 0
        {false, 4186, 1000, 4186}, // 999.80
        {true, 500, 500, 2093},    {false, 0, 0, 0},
    };
    // The value given must come back unchanged; only the derived unit is rounded.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.value);
        Sample s;
        if (c.byCalories)
            s.calories(c.value);
        else
            s.joules(c.value);
        EXPECT_EQ(s.calories(), c.calories);
        EXPECT_EQ(s.joules(), c.joules);
    }
    EXPECT_EQ(Sample(4187).calories(), 1000u);
}

TEST(ConsumptionSample, OrderedByJoules) {
    Sample a, b;
    a.calories(1000);
    b.calories(1000);
    EXPECT_TRUE(a == b);
    // One joule below the 4187 that 1000 calories give, so the calories are equal and only the
    // joules can decide the order.
    Sample const fewer(4186);
    EXPECT_EQ(fewer.calories(), a.calories());
    EXPECT_TRUE(fewer < a && a > fewer && fewer != a && fewer <= a && a >= fewer);
}

TEST(ConsumptionParts, ZoneKeepsItsBaseAndReminderItsResult) {
    // Timed can initialize Zone::Base directly only because it is a virtual base, which the most
    // derived class constructs.
    struct Timed : O::Consumption::Zone {
        Timed() : O::Zone::Base(O::Duration(7000u)), O::Consumption::Zone(Sample(4187)) {}
    };
    // Slicing to Zone must keep the 7000 of the base.
    O::Consumption::Zone zone(Timed{});
    EXPECT_EQ(static_cast<long long>(zone.inside()), 7000);
    EXPECT_EQ(zone.consumption().calories(), 1000u);
    zone.consumption(Sample(1));
    EXPECT_EQ(zone.consumption().joules(), 1u);
    O::Consumption::Zone assigned;
    assigned = Timed{};
    EXPECT_EQ(static_cast<long long>(assigned.inside()), 7000);

    O::Consumption::Reminder const reminder(u"Eat", O::Duration(2000u), Sample(2093));
    O::Consumption::Reminder copy(reminder);
    EXPECT_EQ(*copy.name(), u"Eat");
    EXPECT_EQ(copy.consumption().calories(), 500u);
    EXPECT_FALSE(O::Consumption::Reminder().name().valid());
}
