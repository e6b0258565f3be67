// The web duration: its text, totals, comparisons and signed arithmetic.
#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/tests/schema.h"

#include "liborvo/system/duration.h"
#include "liborvo/system/tests/itself.h"

#include <gtest/gtest.h>

namespace {

using Corvid::Object::Duration;

// A count of zero leaves its unit out, so 1 hour 30 minutes reads PT1H30M; with all seven zero the
// text is still PT0S. Negative values are made by applying unary minus to the result.
Duration counts(int years, int months, int days, int hours, int minutes, int seconds, int ms) {
    return Duration(years, months, days, hours, minutes, seconds, ms);
}

TEST(WebDuration, Texts) {
    struct Case {
        Duration duration;
        const char* text;
    };
    // Counts are not normalised into larger units: 300 months stays P300M. Milliseconds share the
    // seconds field, so 1500 reads 1.500S and 5 is padded to 0.005S. A duration built from
    // Orvo::Duration keeps its zero units, as in P1DT0H0M0.000S, unless the whole value is zero,
    // which shortens to PT0S. Negating zero keeps the minus sign.
    const Case cases[] = {
        {counts(0, 0, 0, 0, 0, 0, 0), "PT0S"},
        {-counts(0, 0, 0, 0, 0, 0, 0), "-PT0S"},
        {counts(0, 0, 1, 2, 3, 4, 500), "P1DT2H3M4.500S"},
        {counts(0, 0, 0, 0, 0, 0, 1500), "PT1.500S"},
        {counts(0, 0, 0, 0, 0, 0, 250), "PT0.250S"},
        {counts(0, 0, 0, 0, 0, 0, 5), "PT0.005S"},
        {counts(1, 2, 0, 0, 0, 0, 0), "P1Y2M"},
        {counts(0, 0, 3, 0, 0, 0, 0), "P3D"},
        {counts(0, 0, 0, 1, 30, 0, 0), "PT1H30M"},
        {counts(0, 300, 0, 0, 0, 0, 0), "P300M"},
        {-counts(0, 0, 0, 0, 0, 5, 0), "-PT5S"},
        {Duration(Orvo::Duration(1u, 0, 0, 0, 0)), "P1DT0H0M0.000S"},
        {Duration(Orvo::Duration(0u, 1, 0, 0, 0)), "P0DT1H0M0.000S"},
        {Duration(Orvo::Duration(2u, 3, 4, 5, 6)), "P2DT3H4M5.006S"},
        {Duration(Orvo::Duration()), "PT0S"},
        {Duration(4500), "PT4.500S"},
        {Duration(0), "PT0S"},
        {Duration(-1500), "-PT1.500S"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.duration.toString(), c.text) << c.text;
}

TEST(WebDuration, DefaultHasNoUnitsAndNoText) {
    const Duration none;
    EXPECT_EQ(none.flags(), 0u);
    // A null string, not merely an empty one, sets a duration without units apart from a zero one,
    // which reads PT0S.
    EXPECT_TRUE(none.toString().isNull());
    EXPECT_EQ(none.toMilliseconds(), 0u);
    // The flags record which units are present, not which are nonzero, so three zero or small
    // values differ here by how they were built.
    EXPECT_EQ(Duration(Orvo::Duration()).flags(), 0x7Cu);
    EXPECT_EQ(counts(0, 0, 0, 0, 0, 0, 0).flags(), 0x20u);
    EXPECT_EQ(Duration(10).flags(), 0x60u);
}

TEST(WebDuration, TotalsCountAYearAs360DaysAndOnlyPresentUnits) {
    // 360 days of 86400000 ms give 31104000000, which is more than 32 bits hold, so the total must
    // stay 64-bit.
    EXPECT_EQ(counts(1, 0, 0, 0, 0, 0, 0).toMilliseconds(), 31104000000ull);
    EXPECT_EQ(counts(0, 1, 0, 0, 0, 0, 0).toMilliseconds(), 2592000000ull);
    EXPECT_EQ(counts(0, 0, 1, 2, 3, 4, 500).toMilliseconds(), 93784500ull);
    // The total is an unsigned magnitude; the minus sign does not reach it.
    EXPECT_EQ((-counts(0, 0, 0, 0, 0, 5, 0)).toMilliseconds(), 5000ull);
}

TEST(WebDuration, ComparisonsIgnoreTheSign) {
    const Duration minusFive = -counts(0, 0, 0, 0, 0, 5, 0);
    const Duration three = counts(0, 0, 0, 0, 0, 3, 0);
    // Magnitudes decide: 5000 ms against 3000 ms, so minus five seconds counts as the greater.
    EXPECT_FALSE(minusFive < three);
    EXPECT_TRUE(minusFive > three);
    EXPECT_TRUE(three >= counts(0, 0, 0, 0, 0, 3, 0));
    EXPECT_FALSE(three >= minusFive);
}

TEST(WebDuration, Arithmetic) {
    const Duration oneHour = counts(0, 0, 0, 1, 0, 0, 0);
    const Duration twoHours = counts(0, 0, 0, 2, 0, 0, 0);
    const Duration halfHour = counts(0, 0, 0, 0, 30, 0, 0);
    struct Case {
        const char* name;
        Duration result;
        const char* text;
        // Being a magnitude, this cannot show a wrong sign; only the text column does.
        quint64 total;
    };
    // The left operand is taken by value because += changes it, which leaves the shared constants
    // intact for later rows.
    auto plus = [](Duration a, const Duration& b) { return a += b; };
    auto minus = [](Duration a, const Duration& b) { return a -= b; };
    // Units missing from both operands are not introduced: 90m - 1m stays 89M rather than 1H29M,
    // and 1d - 1s becomes 86400 - 1 = 86399 seconds. A negative difference keeps its magnitude and
    // gains a sign, so 1h - 2h is -PT1H, while equal operands give PT0S without one.
    const Case cases[] = {
        {"1h - 2h", oneHour - twoHours, "-PT1H", 3600000},
        {"2h + -30m", plus(twoHours, -halfHour), "PT1H30M", 5400000},
        {"2h - 30m", minus(twoHours, halfHour), "PT1H30M", 5400000},
        {"-1h + 2h", plus(-oneHour, twoHours), "PT1H", 3600000},
        {"-1h + -30m", plus(-oneHour, -halfHour), "-PT1H30M", 5400000},
        {"-1h - 30m", minus(-oneHour, halfHour), "-PT1H30M", 5400000},
        {"1h - -30m", minus(oneHour, -halfHour), "PT1H30M", 5400000},
        {"1h - 1h", oneHour - oneHour, "PT0S", 0},
        // Milliseconds of 1000 or more carry into seconds.
        {"4.6s + 0.5s", plus(counts(0, 0, 0, 0, 0, 4, 600), Duration(500)), "PT5.100S", 5100},
        {"0.6s + 0.6s", plus(counts(0, 0, 0, 0, 0, 0, 600), counts(0, 0, 0, 0, 0, 0, 600)),
         "PT1.200S", 1200},
        // Differences are told in the units of both operands.
        {"90m - 1m", counts(0, 0, 0, 0, 90, 0, 0) - counts(0, 0, 0, 0, 1, 0, 0), "PT89M",
         5340000},
        {"1m - 1ms", counts(0, 0, 0, 0, 1, 0, 0) - Duration(1), "PT59.999S", 59999},
        {"1d - 1s", counts(0, 0, 1, 0, 0, 0, 0) - counts(0, 0, 0, 0, 0, 1, 0), "PT86399S",
         86399000},
        {"1y - 1d", counts(1, 0, 0, 0, 0, 0, 0) - counts(0, 0, 1, 0, 0, 0, 0), "P359D",
         31017600000},
        {"1.5s - 1y", Duration(1500) - counts(1, 0, 0, 0, 0, 0, 0), "-PT31103998.500S",
         31103998500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.toString(), c.text) << c.name;
        EXPECT_EQ(c.result.toMilliseconds(), c.total) << c.name;
    }
}

TEST(WebDuration, CopiesAndAssignmentsTakeTheValueButNotTheName) {
    Duration source = -counts(0, 0, 1, 0, 0, 0, 7);
    source.setObjectName(QStringLiteral("source"));
    const Duration copy(source);
    EXPECT_EQ(copy.toString(), "-P1DT0.007S");
    // The object name belongs to the individual object, so a copy starts without one.
    EXPECT_TRUE(copy.objectName().isEmpty());

    Duration assigned;
    assigned = source;
    EXPECT_EQ(assigned.toString(), "-P1DT0.007S");
    // Assignment must not clear the target before reading the source, or the value would be lost
    // here.
    OrvoTest::AssignToItself(assigned);
    EXPECT_EQ(assigned.toString(), "-P1DT0.007S");
    // The target was negative with only days and milliseconds, so this assignment has to replace
    // both its sign and its set of units.
    assigned = Orvo::Duration(0u, 1, 0, 0, 0);
    EXPECT_EQ(assigned.toString(), "P0DT1H0M0.000S");
    EXPECT_TRUE(assigned.isPositive());
}

} // namespace
