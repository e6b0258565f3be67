// Durations: how each constructor splits or checks its arguments (and at
// which position it reports a bad one), the 64-bit total and its upper
// limit, the arithmetic that keeps the value on refusal, and the text.
#include "liborvo/system/duration.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Duration;

// The milliseconds of 2^32 days less one: 4294967296 * 86400000 - 1. It is the total of the
// largest duration, and also the exclusive limit of the 64-bit constructor.
long long const MaximumTotal = 371085174374399999LL;

struct Components {
    unsigned int days;
    unsigned hours, minutes, seconds, milliseconds;
};

// Reads each component through its own getter, so one wrong unit shows up by name.
void ExpectComponents(Duration const& d, Components const& c) {
    EXPECT_EQ(d.days(), c.days);
    EXPECT_EQ(d.hours(), c.hours);
    EXPECT_EQ(d.minutes(), c.minutes);
    EXPECT_EQ(d.seconds(), c.seconds);
    EXPECT_EQ(d.milliseconds(), c.milliseconds);
}

TEST(Duration, CountsSplitIntoComponents) {
    struct Case {
        long long total;
        Components parts;
    };
    // 90061001 is 86400000 + 3600000 + 60000 + 1000 + 1, one of each unit. 4294967295 and
    // 4294967296 lie on either side of the 32-bit limit, so a total cut to 32 bits would show in
    // the second.
    Case const cases[] = {
        {0, {0, 0, 0, 0, 0}},
        {999, {0, 0, 0, 0, 999}},
        {90061001, {1, 1, 1, 1, 1}},
        {86399999, {0, 23, 59, 59, 999}},
        {4294967295LL, {49, 17, 2, 47, 295}},
        {4294967296LL, {49, 17, 2, 47, 296}},
        {MaximumTotal - 1, {4294967295u, 23, 59, 59, 998}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.total);
        Duration const wide(c.total);
        ExpectComponents(wide, c.parts);
        EXPECT_EQ(static_cast<long long>(wide), c.total);
        // The unsigned int constructor can only be given totals that fit in 32 bits; 4294967296
        // would arrive there as 0.
        if (c.total <= 0xFFFFFFFFLL) {
            Duration const narrow(static_cast<unsigned int>(c.total));
            ExpectComponents(narrow, c.parts);
        }
    }
}

TEST(Duration, LeadingComponentCarriesLargerUnits) {
    // 90000 seconds are 86400 + 3600, so they carry into one day and one hour. The cast picks the
    // constructor that takes seconds and milliseconds.
    ExpectComponents(Duration(90000u, static_cast<unsigned short>(5)), {1, 1, 0, 0, 5});
    ExpectComponents(Duration(3661u, static_cast<unsigned short>(999)), {0, 1, 1, 1, 999});
    // 1501 minutes are 1440 + 60 + 1, hence one day, one hour and one minute.
    ExpectComponents(Duration(1501u, 2, 3), {1, 1, 1, 2, 3});
    ExpectComponents(Duration(25u, 0, 0, 0), {1, 1, 0, 0, 0});
    // Days are the largest unit and carry nowhere, so the full 32-bit range is allowed for them.
    ExpectComponents(Duration(4294967295u, 23, 59, 59, 999), {4294967295u, 23, 59, 59, 999});
}

// The leading component may exceed its usual range and is carried, while those after it must stay
// below their limits. Positions count from 0, so the seconds in (m, s, ms) are at 1.
TEST(Duration, ComponentCheckedAtItsArgumentPosition) {
    struct Case {
        char const* what;
        std::function<void()> build;
        unsigned int position;
        unsigned int value;
        unsigned int maximum; // 1000: an OutOfRange<unsigned short> of milliseconds
    };
    using S = unsigned short;
    Case const cases[] = {
        {"(s, ms)", [] { Duration(3600u, S(1000)); }, 1, 1000, 1000},
        {"(m, s, ms) seconds", [] { Duration(5u, 60, 0); }, 1, 60, 60},
        {"(m, s, ms) milliseconds", [] { Duration(5u, 59, 1000); }, 2, 1000, 1000},
        {"(h, m, s, ms) minutes", [] { Duration(5u, 60, 0, 0); }, 1, 60, 60},
        {"(h, m, s, ms) seconds", [] { Duration(5u, 0, 60, 0); }, 2, 60, 60},
        {"(h, m, s, ms) milliseconds", [] { Duration(5u, 0, 0, 1000); }, 3, 1000, 1000},
        {"(d, h, m, s, ms) hours", [] { Duration(0, 24, 0, 0, 0); }, 1, 24, 24},
        {"(d, h, m, s, ms) minutes", [] { Duration(5, 0, 60, 0, 0); }, 2, 60, 60},
        {"(d, h, m, s, ms) seconds", [] { Duration(5, 0, 0, 60, 0); }, 3, 60, 60},
        {"(d, h, m, s, ms) milliseconds", [] { Duration(5, 1, 1, 1, 1000); }, 4, 1000, 1000},
        // The first bad component in argument order is the one reported.
        {"(d, h, m, s, ms) all bad", [] { Duration(5, 99, 99, 99, 9999); }, 1, 99, 24},
        {"(h, m, s, ms) two bad", [] { Duration(5u, 0, 77, 1234); }, 2, 77, 60},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Thrown e = Throws(c.build);
        Abstract const* cause = ExpectArgumentAt(e.get(), c.position);
        // The exception's type follows the component: milliseconds go up to 999 and need an
        // unsigned short, the others fit in an unsigned char. The maximum of 1000 tells the two
        // apart.
        if (c.maximum == 1000)
            ExpectOutOfRange<unsigned short>(cause, c.value, 0, 1000);
        else
            ExpectOutOfRange<unsigned char>(cause, c.value, 0, c.maximum);
    }
}

TEST(Duration, SixtyFourBitCountStopsBelowTheMaximumTotal) {
    // MaximumTotal itself is refused here although a duration of that length exists; it can be
    // built from its components, as the Span test shows.
    long long const refused[] = {-1, MaximumTotal, MaximumTotal + 1,
                                 std::numeric_limits<long long>::min(),
                                 std::numeric_limits<long long>::max()};
    for (long long n : refused) {
        SCOPED_TRACE(n);
        // Without a second argument the range error comes bare, not wrapped in an Argument.
        ExpectOutOfRange(Throws([&] { Duration d(n); }).get(), n, 0LL, MaximumTotal);
    }
    EXPECT_EQ(static_cast<long long>(Duration(MaximumTotal - 1)), MaximumTotal - 1);
}

TEST(Duration, SpanReachesTheLargestDuration) {
    auto const& span = Duration::Span();
    // The limits of this span are durations themselves. Its maximum is the largest one that
    // exists, with the total that the 64-bit constructor refuses.
    EXPECT_EQ(static_cast<long long>(span.minimum()), 0);
    ExpectComponents(span.maximum(), {4294967295u, 23, 59, 59, 999});
    EXPECT_EQ(static_cast<long long>(span.maximum()), MaximumTotal);
    EXPECT_EQ(&span, &Duration::Span());
}

TEST(Duration, ComparesTotals) {
    // The total decides, not the components in turn: 5 ms against 1000 ms, although the left side
    // has more milliseconds.
    EXPECT_TRUE(Duration(0, 0, 0, 0, 5) < Duration(0, 0, 0, 1, 0));
    EXPECT_TRUE(Duration(1, 0, 0, 0, 0) > Duration(0, 23, 59, 59, 999));
    // Built differently, the same total.
    EXPECT_TRUE(Duration(25u, 0, 0, 0) == Duration(1, 1, 0, 0, 0));
    EXPECT_TRUE(Duration(90061001u) == Duration(1, 1, 1, 1, 1));
    EXPECT_TRUE(Duration(3u, 0) != Duration(3u, 1));
    EXPECT_TRUE(Duration(7u) <= Duration(7u));
    EXPECT_TRUE(Duration(7u) >= Duration(7u));
    EXPECT_FALSE(Duration(7u) < Duration(7u));
}

TEST(Duration, UncheckedArithmeticReturnsCounts) {
    Duration const second(1000u);
    // The operators + and - return a plain 64-bit count and not a Duration, so the result may be
    // negative. The duration itself stays unchanged.
    EXPECT_EQ(second + 500LL, 1500);
    EXPECT_EQ(second - 5000LL, -4000);
    EXPECT_EQ(static_cast<long long>(second), 1000);
}

TEST(Duration, InPlaceArithmeticKeepsTheValueOnRefusal) {
    struct Case {
        unsigned int start;
        bool add;
        long long n;
        long long result; // -1 when refused
    };
    long long const most = std::numeric_limits<long long>::max();
    long long const least = std::numeric_limits<long long>::min();
    // A result of exactly 0 is allowed, and so is MaximumTotal - 1. Starting from 1, the same
    // addition reaches MaximumTotal and is refused. Taking away the least 64-bit number can't be
    // done by negating it, because its positive counterpart doesn't exist.
    Case const cases[] = {
        {1000, false, 1000, 0},
        {1000, false, 1001, -1},
        {1000, true, 500, 1500},
        {1000, true, -1000, 0},
        {1000, true, -1001, -1},
        {0, true, MaximumTotal - 1, MaximumTotal - 1},
        {1, true, MaximumTotal - 1, -1},
        // Changes beyond the 64-bit range are refused too, not wrapped.
        {1000, true, most, -1},
        {1000, false, least, -1},
        {1000, false, -most, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << (c.add ? " += " : " -= ") << c.n);
        Duration d(c.start);
        // The duration lives outside the lambda and is changed by reference, so its value can
        // still be checked after the exception.
        Thrown e = Throws([&] {
            if (c.add)
                d += c.n;
            else
                d -= c.n;
        });
        if (c.result >= 0) {
            // A null pointer means that nothing was thrown. Otherwise the name of the exception
            // goes into the failure message.
            EXPECT_EQ(e, nullptr) << NameOf(e.get());
            EXPECT_EQ(static_cast<long long>(d), c.result);
            continue;
        }
        auto const* argument = dynamic_cast<Argument<long long> const*>(e.get());
        ASSERT_NE(argument, nullptr) << NameOf(e.get());
        EXPECT_EQ(argument->value(), c.n) << "the change, not the result";
        EXPECT_EQ(argument->position(), 0u);
        // Only the type of the cause is checked here, since for the largest changes the result has
        // no 64-bit value to compare with.
        EXPECT_NE(dynamic_cast<OutOfRange<long long> const*>(argument->cause()), nullptr);
        // A refused change must leave the old total, so the limit has to be checked before the
        // value is stored.
        EXPECT_EQ(static_cast<long long>(d), c.start);
    }
    // The cause carries the refused result when it fits in 64 bits.
    Duration d(1000u);
    Thrown e = Throws([&] { d -= 1001LL; });
    // 1000 - 1001 gives -1, which the cause reports, while the Argument around it holds the change
    // of 1001.
    ExpectOutOfRange(e->cause(), -1LL, 0LL, MaximumTotal);
}

TEST(Duration, TextForms) {
    struct Case {
        Duration d;
        char const* text;
    };
    // The day part appears only when there is at least one day, and it isn't padded. Hours,
    // minutes and seconds take two digits, milliseconds three.
    Case const cases[] = {
        {Duration(), "00:00:00.000"},
        {Duration(1, 2, 3, 4, 5), "1d 02:03:04.005"},
        {Duration(90061001u), "1d 01:01:01.001"},
        {Duration(0, 23, 59, 59, 999), "23:59:59.999"},
        {Duration(4294967295u, 23, 59, 59, 999), "4294967295d 23:59:59.999"},
    };
    for (Case const& c : cases) {
        std::string const narrow = c.d;
        std::u16string const wide = c.d;
        // Widens the expected text character by character, which is correct because it is plain
        // ASCII.
        std::u16string const expected(c.text, c.text + std::char_traits<char>::length(c.text));
        EXPECT_EQ(narrow, c.text);
        EXPECT_EQ(wide, expected);
        EXPECT_EQ(c.d.string(), expected);
        std::ostringstream out;
        // The bar shows that the stream can still be written to afterwards and that the text ends
        // without anything extra.
        out << c.d << '|';
        EXPECT_EQ(out.str(), std::string(c.text) + "|");
        std::basic_ostringstream<char16_t> wideOut;
        wideOut << c.d;
        EXPECT_EQ(wideOut.str(), expected);
    }
}

} // namespace
