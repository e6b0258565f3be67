// Lap statistics: statistics present or absent on their own, deep copies,
// field-by-field assignment with Optional's rule for absent statistics, and
// periods deleted through their base.
#include "liborvo/system/cumulative.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/period.h"
#include "liborvo/system/tests/itself.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Cumulative;
using Orvo::Duration;
using Orvo::Essential;
using Orvo::Optional;
using Orvo::Range;

using Statistics = Range<Optional<unsigned int>>;

TEST(Essential, DefaultHasAZeroReadingAndNoStatistics) {
    Essential<unsigned char> cadence;
    EXPECT_EQ(cadence.value(), 0);
    // Each statistic is an Optional of its own, so presence is asked three times; there is no
    // single flag for the whole range.
    EXPECT_FALSE(cadence.range().minimum().valid());
    EXPECT_FALSE(cadence.range().average().valid());
    EXPECT_FALSE(cadence.range().maximum().valid());
    Essential<Duration> pace;
    EXPECT_TRUE(pace.value() == Duration());
}

TEST(Essential, StatisticsArePresentOnTheirOwnAndCopiedDeeply) {
    Statistics const range(Optional<unsigned int>(), 150u, 180u);
    Essential<unsigned int> power(170u, range);
    EXPECT_FALSE(power.range().minimum().valid());
    EXPECT_EQ(*power.range().average(), 150u);
    EXPECT_EQ(*power.range().maximum(), 180u);

    Essential<unsigned int> copy(power);
    // Dereferencing and taking the address yields where the stored number lives. Equal values
    // would not tell a deep copy from a shared one; different addresses do.
    EXPECT_NE(&*copy.range().average(), &*power.range().average()) << "a copy of its own";
    // The new range has the same shape as the old one, minimum absent and the other two present,
    // so no absent statistic is asked to take a value.
    copy.range(Statistics(Optional<unsigned int>(), 1u, 2u));
    EXPECT_EQ(*power.range().average(), 150u);
    EXPECT_EQ(*copy.range().average(), 1u);
}

TEST(Essential, StatisticsAreFilledInAfterwards) {
    // The decoders build the present statistics first, then assign them.
    Essential<unsigned int> power(0u, Statistics(Optional<unsigned int>(), 0u, 0u));
    // This is a copy. The 160 and 190 set on it reach power only when the range is handed back,
    // and that works because all three statistics match in presence.
    Statistics range = power.range();
    range.average(160u);
    range.maximum(Optional<unsigned int>(190u));
    power.range(range);
    power.value(175u);
    EXPECT_EQ(power.value(), 175u);
    EXPECT_EQ(*power.range().average(), 160u);
    EXPECT_EQ(*power.range().maximum(), 190u);

    // An absent statistic cannot be filled in: Optional's assignment refuses.
    Optional<unsigned int> const value(5u);
    Thrown e = Throws([&] { range.minimum(value); });
    EXPECT_NE(dynamic_cast<Access const*>(ExpectRefusalOf(e.get(), value)), nullptr);
    EXPECT_FALSE(range.minimum().valid());
}

TEST(Essential, AssignmentGoesFieldByFieldWithoutRollback) {
    Essential<unsigned int> target(1u, Statistics(Optional<unsigned int>(), 2u, 3u));
    Essential<unsigned int> const source(7u, Statistics(8u, 9u, 10u));
    // The reading is assigned first, so 7 is already in place when the source's minimum 8 meets
    // the absent minimum and throws. The average is never reached and stays 2 instead of 9. A
    // caller that catches this holds a mix of both objects.
    Thrown e = Throws([&] { target = source; });
    ASSERT_NE(e, nullptr) << "the absent minimum cannot take the source's";
    EXPECT_EQ(target.value(), 7u) << "the fields before the failing one keep their new values";
    EXPECT_FALSE(target.range().minimum().valid());
    EXPECT_EQ(*target.range().average(), 2u);

    Essential<unsigned int> const fewer(
        4u, Statistics(Optional<unsigned int>(), 5u, Optional<unsigned int>()));
    // Three pairings pass without a throw: absent to absent leaves the minimum absent, 5 replaces
    // the average 2, and the absent maximum turns the present 3 into 0. The target's values
    // change, but which statistics it has does not.
    target = fewer;
    EXPECT_EQ(target.value(), 4u);
    EXPECT_EQ(*target.range().average(), 5u);
    EXPECT_TRUE(target.range().maximum().valid()) << "an absent source gives the default";
    EXPECT_EQ(*target.range().maximum(), 0u);

    // Reading and writing the same object must leave the reading intact.
    OrvoTest::AssignToItself(target);
    EXPECT_EQ(target.value(), 4u);
}

TEST(Range, PlainRangeKeepsItsOrderUnchecked) {
    // Given in falling order on purpose: the range neither sorts nor rejects it, so code that
    // needs minimum <= maximum has to check for itself.
    Range<unsigned int> throughput(9u, 5u, 1u);
    EXPECT_EQ(throughput.minimum(), 9u);
    EXPECT_EQ(throughput.average(), 5u);
    EXPECT_EQ(throughput.maximum(), 1u);
    // A default range of plain numbers can take an assignment with values, unlike a default range
    // of Optionals, whose absent members would refuse them.
    Range<unsigned int> other;
    other = throughput;
    OrvoTest::AssignToItself(other);
    EXPECT_EQ(other.maximum(), 1u);
}

TEST(Cumulative, HoldsTheLapsAmountAndTheSplitUnordered) {
    // The amount 90 is larger than the running total 60, which a real sum could not give; the
    // class stores both as they come.
    Cumulative<Duration> lap(Duration(90u, 0), Duration(60u, 0));
    EXPECT_TRUE(lap.value() == Duration(90u, 0));
    EXPECT_TRUE(lap.cumulative() == Duration(60u, 0)) << "no order between the two";
    Cumulative<Duration> other;
    EXPECT_TRUE(other.value() == Duration());
    other = lap;
    // Changing other after the assignment must leave lap at 60, so the two objects share nothing.
    other.cumulative(Duration(120u, 0));
    EXPECT_TRUE(lap.cumulative() == Duration(60u, 0));
    OrvoTest::AssignToItself(other);
    EXPECT_TRUE(other.cumulative() == Duration(120u, 0));
}

// A lap kind: a period with a field of its own, deleted through Period.
class CountedLap : public Orvo::Period {
public:
    // Keeps a reference to the caller's counter, which therefore has to outlive the lap. The count
    // cannot live in the lap, since it is read after the deletion.
    explicit CountedLap(int& destroyed) : destroyed_(destroyed) {}
    ~CountedLap() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST(Period, StartAndDurationAndDeletionThroughTheBase) {
    Orvo::Period none;
    EXPECT_TRUE(none.start() == Orvo::DateTime());
    EXPECT_TRUE(none.duration().value() == Duration());

    Orvo::DateTime const start(2013, 2, 26, 16, 11, 10);
    Orvo::Period lap(start, Cumulative<Duration>(Duration(60u, 0), Duration(120u, 0)));
    Orvo::Period copy(lap);
    EXPECT_TRUE(copy.start() == start);
    EXPECT_TRUE(copy.duration().cumulative() == Duration(120u, 0));
    // Both setters act on the copy, and lap must still show its own start afterwards.
    copy.start(Orvo::DateTime());
    copy.duration(Cumulative<Duration>());
    EXPECT_TRUE(lap.start() == start);

    int destroyed = 0;
    // Deleting through Period is defined only because its destructor is virtual. A count of 1
    // shows that the derived destructor ran, and ran once.
    Orvo::Period* base = new CountedLap(destroyed);
    delete base;
    EXPECT_EQ(destroyed, 1);
}

} // namespace
