// Limited values of the three kinds: which values each accepts, what a
// refusal carries, and that a refusal or an assignment between holders never
// changes the limit or leaves a half-set value.
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/tests/itself.h"
#include "liborvo/system/tests/sample.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Date;
using Orvo::Duration;
using Orvo::Limit;
using Orvo::Limited;

using Bytes = std::vector<unsigned char>;

// The constructor and the setter apply the same half-open rule; a refusal
// carries the value and the whole limit and leaves the holder as it was.
template <typename T>
void ExpectHalfOpen(Limit<T> const& limit, T const& value, bool accepted) {
    // The limit must have its minimum below its maximum, since held is built on the minimum
    // outside Throws and a refusal there would escape the check.
    SCOPED_TRACE(testing::Message() << "accepted " << accepted);
    // Both ways in are tried before the outcome is looked at, so constructor and setter are held
    // to the same expectation in each call.
    Thrown built = Throws([&] { Limited<T>(value, limit); });
    Limited<T> held(limit.minimum(), limit);
    Thrown set = Throws([&] { held.value(value); });
    if (accepted) {
        EXPECT_EQ(built, nullptr) << NameOf(built.get());
        EXPECT_EQ(set, nullptr) << NameOf(set.get());
        EXPECT_TRUE(held.value() == value);
        EXPECT_TRUE(held.valid());
        return;
    }
    ExpectOutOfRange(built.get(), value, limit.minimum(), limit.maximum());
    ExpectOutOfRange(set.get(), value, limit.minimum(), limit.maximum());
    // The holder began at the minimum, and a refused value always differs from it here, so finding
    // the minimum again shows that the refused one was not written first and tested afterwards.
    EXPECT_TRUE(held.value() == limit.minimum()) << "a refused value is not stored";
}

// Half-open means that the minimum fits and the maximum does not: of 0..24 the hours 0 and 23 pass
// and 24 is refused. The scalar calls name T because a literal such as 0 is an int and would
// deduce another type than the limit has.
TEST(Limited, ScalarAndClassBoundsAreHalfOpen) {
    Limit<unsigned char> hours(0, 24);
    ExpectHalfOpen<unsigned char>(hours, 0, true);
    ExpectHalfOpen<unsigned char>(hours, 23, true);
    ExpectHalfOpen<unsigned char>(hours, 24, false);
    ExpectHalfOpen<unsigned char>(hours, 255, false);

    // A minimum above 0 is needed to see the lower bound work on an unsigned type, where nothing
    // lies below 0.
    Limit<unsigned int> volume(1, 5);
    ExpectHalfOpen<unsigned int>(volume, 0, false);
    ExpectHalfOpen<unsigned int>(volume, 1, true);
    ExpectHalfOpen<unsigned int>(volume, 5, false);

    Limit<Sample> samples(Sample(10), Sample(20));
    ExpectHalfOpen(samples, Sample(9), false);
    ExpectHalfOpen(samples, Sample(10), true);
    ExpectHalfOpen(samples, Sample(19), true);
    ExpectHalfOpen(samples, Sample(20), false);

    Limit<Date> birthday(Date(1920, 1, 1), Date(2020, 1, 1));
    ExpectHalfOpen(birthday, Date(1920, 1, 1), true);
    ExpectHalfOpen(birthday, Date(2019, 12, 31), true);
    ExpectHalfOpen(birthday, Date(2020, 1, 1), false);
    ExpectHalfOpen(birthday, Date(1919, 12, 31), false);

    // The last two values differ only in their last argument, 0 against 1, so the comparison has
    // to reach down to that part of a Duration.
    Limit<Duration> target(Duration(1u, 0), Duration(99u, 59, 59, 1));
    ExpectHalfOpen(target, Duration(0u, 999), false);
    ExpectHalfOpen(target, Duration(99u, 59, 59, 0), true);
    ExpectHalfOpen(target, Duration(99u, 59, 59, 1), false);
}

TEST(Limited, FloatMaximumIsExcludedAndNaNPasses) {
    Limit<float> calibration(0.5f, 2.0f);
    ExpectHalfOpen(calibration, 0.5f, true);
    ExpectHalfOpen(calibration, 1.999f, true);
    ExpectHalfOpen(calibration, 2.0f, false);
    ExpectHalfOpen(calibration, 0.4999f, false);
    // Only the orderings are asked, and NaN compares false with everything.
    Limited<float> held(1.0f, calibration);
    // Neither "below the minimum" nor "at or above the maximum" is true of NaN, so no refusal
    // comes. Turning the test round into "refuse unless inside" would look equal and would refuse
    // NaN.
    held.value(std::nanf(""));
    // Asked through isnan, because NaN does not even equal itself and a comparison with == would
    // fail.
    EXPECT_TRUE(std::isnan(held.value()));
}

TEST(Limited, UnusableLimitsAcceptNothing) {
    // The default 0..0, the inverted 5..3 and the equal 4..4 leave no value that is both at least
    // the minimum and below the maximum. For 5..3 the value 4 falls short of 5, and 5 is already
    // past 3.
    for (Limit<unsigned int> limit :
         {Limit<unsigned int>(), Limit<unsigned int>(5, 3), Limit<unsigned int>(4, 4)}) {
        SCOPED_TRACE(testing::Message() << limit.minimum() << ".." << limit.maximum());
        // Building from the limit alone must not throw even here; the holder starts at 0 and is
        // simply not valid.
        Limited<unsigned int> held(limit);
        EXPECT_FALSE(held.usable());
        EXPECT_FALSE(held.valid());
        for (unsigned int v : {0u, 3u, 4u, 5u})
            EXPECT_NE(Throws([&] { held.value(v); }), nullptr) << v;
        // Still the starting value after four refusals.
        EXPECT_EQ(held.value(), 0u);
    }
    Limited<Sample> none;
    EXPECT_FALSE(none.usable());
    // Value, minimum and maximum are all the default Sample here: a value equal to both bounds is
    // refused, since it reaches the excluded maximum.
    ExpectOutOfRange(Throws([&] { none.value(Sample()); }).get(), Sample(), Sample(), Sample());
}

TEST(Limited, ValidTellsWhetherTheHeldValueFits) {
    // Built from a limit alone the value is T() and not checked.
    Limited<Duration> reminder(Limit<Duration>(Duration(1u, 0), Duration(10u, 0)));
    EXPECT_TRUE(reminder.usable());
    // Usable looks at the limit and valid at the held value too. The limit from Duration(1u, 0) to
    // Duration(10u, 0) has room, but the starting Duration() lies below it until a value is set.
    EXPECT_FALSE(reminder.valid());
    reminder.value(Duration(1u, 0));
    EXPECT_TRUE(reminder.valid());
}

TEST(Limited, AssignmentFromValueRefersToTheRefusedOperand) {
    Limited<unsigned char> hrmax(200, Limit<unsigned char>(100, 241));
    // A named object rather than a literal, since ExpectRefusalOf is handed the same operand again
    // after the throw, and the operand must still exist then.
    unsigned char const refused = 241;
    Thrown e = Throws([&] { hrmax = refused; });
    // Assignment throws in two layers: the outer exception stands for the refused operand, and its
    // cause, returned here, is the range refusal that tells value and bounds.
    Abstract const* cause = ExpectRefusalOf(e.get(), refused);
    ExpectOutOfRange<unsigned char>(cause, 241, 100, 241);
    EXPECT_EQ(hrmax.value(), 200);
    hrmax = static_cast<unsigned char>(120);
    EXPECT_EQ(hrmax.value(), 120);
}

TEST(Limited, AssignmentBetweenHoldersChecksAgainstTheTargetsOwnLimit) {
    Limited<unsigned int> const wide(50, Limit<unsigned int>(0, 100));

    Limited<unsigned int> narrow(5, Limit<unsigned int>(0, 10));
    // 50 fits the source's 0..100 but not the target's 0..10. The cause names 0 and 10, which
    // shows whose limit was asked.
    Thrown e = Throws([&] { narrow = wide; });
    ExpectOutOfRange<unsigned int>(ExpectRefusalOf(e.get(), wide), 50, 0, 10);
    EXPECT_EQ(narrow.value(), 5u);
    EXPECT_EQ(narrow.limit().maximum(), 10u);

    Limited<unsigned int> roomy(5, Limit<unsigned int>(0, 60));
    roomy = wide;
    EXPECT_EQ(roomy.value(), 50u);
    EXPECT_EQ(roomy.limit().maximum(), 60u) << "the source's limit is never copied";

    // A source that is not usable still hands over its value.
    Limited<unsigned int> const unusable;
    // The source's value is 0, which fits 0..60; that the source itself is not usable is no reason
    // to refuse.
    roomy = unusable;
    EXPECT_EQ(roomy.value(), 0u);
}

TEST(Limited, AssignmentOfUnusableHolders) {
    Limited<Date> target, source;
    // This must pass without a throw, although a holder with default bounds refuses what its
    // setter is given. Sending the assignment straight through the setter would break it.
    target = source;
    EXPECT_FALSE(target.usable());

    Limited<Date> usable(Date(2000, 1, 1), Limit<Date>(Date(1920, 1, 1), Date(2020, 1, 1)));
    // The date fits its own holder, but the target still has its default bounds, and these are
    // what the cause carries.
    Thrown e = Throws([&] { target = usable; });
    Abstract const* cause = ExpectRefusalOf(e.get(), usable);
    ExpectOutOfRange(cause, Date(2000, 1, 1), Date(), Date());
    EXPECT_TRUE(target.value() == Date());
}

TEST(Limited, SelfAssignmentDoesNothing) {
    Limited<unsigned int> usable(3, Limit<unsigned int>(0, 10));
    Limited<unsigned int> unusable;
    // Nothing here is wrapped in Throws, so a refusal would fail the test. The unusable holder is
    // the telling one: its 0 does not fit its own 0..0, so testing the value again would throw.
    OrvoTest::AssignToItself(usable);
    OrvoTest::AssignToItself(unusable);
    EXPECT_EQ(usable.value(), 3u);
    EXPECT_EQ(unusable.value(), 0u);
    Limited<long long> stepped(5, Limit<long long>(0, 0));
    OrvoTest::AssignToItself(stepped);
    Limited<Bytes> bytes(Limit<unsigned int>(0, 4), Bytes{1});
    OrvoTest::AssignToItself(bytes);
    EXPECT_EQ(bytes.value(), Bytes{1});
}

TEST(LimitedStepped, StepFirstThenInclusiveBounds) {
    // The trailing underscores keep these enumerators from hiding the exception templates
    // Indivisible and OutOfRange; without them the dynamic_cast below would not compile.
    enum Outcome { Accepted, Indivisible_, OutOfRange_ };
    struct Case {
        long long step, minimum, maximum, value;
        Outcome outcome;
    };
    // 86400000 is 48 times 1800000, so both bounds are themselves multiples of the step, while
    // 900000 is half a step and leaves a remainder.
    long long const day = 86400000, half = 1800000;
    // Dividing this number by -1 gives 2 to the power of 63, one more than a long long can hold,
    // so the step -1 cannot be left to a plain division or remainder.
    long long const lowest = std::numeric_limits<long long>::min();
    // Unlike the half-open kinds, this one accepts its maximum: day passes, and day + half, a
    // multiple too, fails by the bounds alone. The step is tested before the bounds, which decides
    // the exception when both are broken.
    Case const cases[] = {
        {half, -day, day, day, Accepted},
        {half, -day, day, -day, Accepted},
        {half, -day, day, 0, Accepted},
        {half, -day, day, 900000, Indivisible_},
        {half, -day, day, day + half, OutOfRange_},
        {half, -day, day, -day - half, OutOfRange_},
        // Breaks both rules: reported as indivisible.
        {half, -day, day, 2 * day + 900000, Indivisible_},
        // Equal bounds put no bound on the value.
        {half, 0, 0, 50 * day, Accepted},
        {half, 7, 7, -50 * day, Accepted},
        {half, 0, 0, 1, Indivisible_},
        // Step 0 refuses everything, 0 included.
        {0, 0, 0, 0, Indivisible_},
        {0, -day, day, half, Indivisible_},
        // Inverted bounds refuse every multiple.
        {1, 10, -10, 0, OutOfRange_},
        // The extremes of the 64-bit range divide without overflow.
        {-1, 0, 0, lowest, Accepted},
        {1, 0, 0, lowest, Accepted},
        {2, 0, 0, lowest, Accepted},
        {lowest, 0, 0, lowest, Accepted},
        {lowest, 0, 0, 1, Indivisible_},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " limit " << c.minimum << ".."
                                        << c.maximum << " value " << c.value);
        // The holder starts at 0 without a test, even for step 0 or the bounds 10..-10, which
        // would refuse 0 from the setter. The refused cases below rely on that 0 to show that
        // nothing was stored.
        Limited<long long> offset(c.step, Limit<long long>(c.minimum, c.maximum));
        EXPECT_EQ(offset.value(), 0);
        Thrown e = Throws([&] { offset.value(c.value); });
        switch (c.outcome) {
        case Accepted:
            EXPECT_EQ(e, nullptr) << NameOf(e.get());
            EXPECT_EQ(offset.value(), c.value);
            break;
        case Indivisible_: {
            auto const* indivisible = dynamic_cast<Indivisible<long long> const*>(e.get());
            // ASSERT leaves the whole test and not just this case, which is needed because the
            // next lines read through the pointer.
            ASSERT_NE(indivisible, nullptr) << NameOf(e.get());
            EXPECT_EQ(indivisible->value(), c.value);
            EXPECT_EQ(indivisible->divisor(), c.step);
            EXPECT_EQ(offset.value(), 0);
            break;
        }
        case OutOfRange_:
            ExpectOutOfRange(e.get(), c.value, c.minimum, c.maximum);
            EXPECT_EQ(offset.value(), 0);
            break;
        }
    }
}

TEST(LimitedStepped, AssignmentWrapsTheRefusal) {
    Limited<long long> offset(1800000, Limit<long long>(-86400000, 86400000));
    // 3600000 is two steps, set first so that the refusal below has a value other than the
    // starting 0 to preserve. The suffix LL makes the operand a long long, the holder's own value
    // type.
    offset = 3600000LL;
    long long const refused = 900000;
    Thrown e = Throws([&] { offset = refused; });
    // The outer exception stands for the operand, as with the other kinds; its cause here is the
    // step refusal, since 900000 is half a step.
    EXPECT_NE(dynamic_cast<Indivisible<long long> const*>(ExpectRefusalOf(e.get(), refused)),
              nullptr);
    EXPECT_EQ(offset.value(), 3600000);
    EXPECT_EQ(offset.step(), 1800000);
    EXPECT_EQ(offset.limit().compare(), 1);
}

TEST(LimitedBytes, LengthBoundsAreInclusive) {
    struct Case {
        unsigned int minimum, maximum;
        std::size_t length;
        bool accepted;
    };
    // A length equal to the maximum is accepted, but only when the minimum is below it: 5 fits
    // 2..5, while 4 does not fit 4..4 and an empty value does not fit 0..0. Equal bounds therefore
    // shut everything out here, where the stepped kind takes them as no bound.
    Case const cases[] = {
        {0, 8, 0, true}, {0, 8, 8, true},  {0, 8, 9, false}, {2, 5, 1, false}, {2, 5, 2, true},
        {2, 5, 5, true}, {2, 5, 6, false}, {4, 4, 4, false}, {0, 0, 0, false}, {6, 2, 4, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.minimum << ".." << c.maximum << " length " << c.length);
        Limit<unsigned int> limit(c.minimum, c.maximum);
        Bytes const bytes(c.length, 0xAB);
        Thrown built = Throws([&] { Limited<Bytes>(limit, bytes); });

        // Only a usable limit can be built with bytes; the default holder
        // stands for the unusable ones.
        bool const usable = c.minimum < c.maximum;
        // The holder starts with the shortest permitted length, filled with 7 and not 0xAB, so
        // that refused bytes would be noticed if they had been stored.
        Limited<Bytes> held =
            usable ? Limited<Bytes>(limit, Bytes(c.minimum, 7)) : Limited<Bytes>();
        Bytes const before = held.value();
        Thrown set = Throws([&] { held.value(bytes); });
        if (c.accepted) {
            EXPECT_EQ(built, nullptr) << NameOf(built.get());
            EXPECT_EQ(set, nullptr) << NameOf(set.get());
            EXPECT_EQ(held.value(), bytes);
            continue;
        }
        // What a refusal carries is the length as unsigned int, the type of the limit, and not the
        // bytes.
        auto const length = static_cast<unsigned int>(c.length);
        ExpectOutOfRange(built.get(), length, c.minimum, c.maximum);
        // In the unusable cases the setter ran on a default holder, so its refusal names 0..0 and
        // not the bounds of the case. The constructor did see those bounds and reports them.
        if (usable)
            ExpectOutOfRange(set.get(), length, c.minimum, c.maximum);
        else
            ExpectOutOfRange(set.get(), length, 0u, 0u);
        EXPECT_EQ(held.value(), before) << "the stored bytes stay as they were";
    }
}

TEST(LimitedBytes, BuiltOnlyWithAUsableLimit) {
    Limited<Bytes> none;
    EXPECT_FALSE(none.usable());
    EXPECT_TRUE(none.value().empty());
    // Four bytes match both bounds exactly and are still refused, because with equal bounds the
    // limit is not usable.
    Thrown e = Throws([&] { Limited<Bytes>(Limit<unsigned int>(4, 4), Bytes(4)); });
    ExpectOutOfRange(e.get(), 4u, 4u, 4u);
}

TEST(LimitedBytes, AssignmentsWrapTheRefusal) {
    Limited<Bytes> identifier(Limit<unsigned int>(0, 4), Bytes{1, 2});
    Bytes const tooLong(5, 1);
    Thrown fromBytes = Throws([&] { identifier = tooLong; });
    // The outer exception stands for the five bytes as a whole, while the cause holds only the
    // length 5 and the bounds 0..4.
    ExpectOutOfRange(ExpectRefusalOf(fromBytes.get(), tooLong), 5u, 0u, 4u);

    Limited<Bytes> const longer(Limit<unsigned int>(0, 8), Bytes(6, 9));
    Thrown fromHolder = Throws([&] { identifier = longer; });
    // Six bytes are fine in their own holder of 0..8; the target's maximum of 4 refuses them, and
    // its two bytes stay.
    ExpectOutOfRange(ExpectRefusalOf(fromHolder.get(), longer), 6u, 0u, 4u);
    EXPECT_EQ(identifier.value(), (Bytes{1, 2}));

    Limited<Bytes> const shorter(Limit<unsigned int>(0, 8), Bytes{7, 7, 7});
    // Three bytes fit, so they replace the old two, and the target keeps its maximum of 4 instead
    // of taking the 8.
    identifier = shorter;
    EXPECT_EQ(identifier.value(), (Bytes{7, 7, 7}));
    EXPECT_EQ(identifier.limit().maximum(), 4u);
}

} // namespace
