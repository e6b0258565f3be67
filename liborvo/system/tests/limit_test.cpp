// Bounds of a quantity in their three forms.
#include "liborvo/system/limit.h"
#include "liborvo/system/tests/itself.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using Orvo::Limit;

// The pair 5..3 comes back as given, and raising the minimum of 4..4 to 9 leaves the maximum at 4,
// so neither the constructor nor a setter swaps or moves the other bound.
TEST(Limit, AnyPairIsAcceptedUnchecked) {
    Limit<unsigned int> reversed(5, 3);
    EXPECT_EQ(reversed.minimum(), 5u);
    EXPECT_EQ(reversed.maximum(), 3u);
    Limit<unsigned int> empty(4, 4);
    empty.minimum(9);
    EXPECT_EQ(empty.minimum(), 9u);
    EXPECT_EQ(empty.maximum(), 4u);
}

TEST(Limit, DefaultAndMaximumOnly) {
    Limit<unsigned int> none;
    EXPECT_EQ(none.minimum(), 0u);
    EXPECT_EQ(none.maximum(), 0u);
    // A single argument is the maximum; the minimum is then 0.
    Limit<unsigned int const> length(20);
    EXPECT_EQ(length.minimum(), 0u);
    EXPECT_EQ(length.maximum(), 20u);
}

TEST(Limit, CompareOrdersTheBounds) {
    struct Case {
        long long minimum, maximum;
        int expected;
    };
    // The sign says how the bounds lie: 1 for a minimum below the maximum, 0 for equal bounds, -1
    // for inverted ones. The pair -5..-4 gives 1 as well, so it is the order that counts and not
    // the size.
    for (Case c : {Case{0, 10, 1}, Case{10, 0, -1}, Case{0, 0, 0}, Case{-5, -4, 1}})
        EXPECT_EQ(Limit<long long>(c.minimum, c.maximum).compare(), c.expected)
            << c.minimum << ".." << c.maximum;
}

TEST(Limit, StoredCopyOfConstantLimitCanChange) {
    Limit<unsigned char const> const hours(0, 24);
    Limit<unsigned char> stored(hours);
    stored.maximum(12);
    EXPECT_EQ(stored.minimum(), 0);
    EXPECT_EQ(stored.maximum(), 12);
    EXPECT_EQ(hours.maximum(), 24);
    static_assert(!std::is_copy_assignable_v<Limit<unsigned char const>>);
}

TEST(Limit, CopyAndSelfAssignment) {
    Limit<unsigned int> a(1, 2);
    Limit<unsigned int> b(a);
    b.maximum(7);
    EXPECT_EQ(a.maximum(), 2u);
    a = b;
    OrvoTest::AssignToItself(a);
    EXPECT_EQ(a.minimum(), 1u);
    EXPECT_EQ(a.maximum(), 7u);
}

TEST(Limit, ReferenceFormFollowsItsBounds) {
    long long low = 1, high = 2;
    // The reference form holds no numbers of its own, so low and high must outlive it. A
    // Limit<long long> built from it copies the numbers of that moment: stored keeps 10 when high
    // moves on to 11.
    Limit<long long const&> span(low, high);
    low = -10;
    high = 10;
    EXPECT_EQ(span.minimum(), -10);
    EXPECT_EQ(span.maximum(), 10);
    EXPECT_EQ(&span.minimum(), &low);
    Limit<long long> stored(span);
    high = 11;
    EXPECT_EQ(stored.maximum(), 10);
}

} // namespace
