// Reminder targets: which kinds the full constructor accepts, the setters
// that name the kind (and their change time), and the all-or-nothing
// assignment that keeps `repeat`; and the recorded reminder results.
#include "liborvo/reminder/result.h"
#include "liborvo/reminder/target.h"

#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

namespace O = Orvo;
using O::Limit;
using O::Limited;
using O::Reminder::Target;
using OrvoTest::Throws;

namespace {

using Text = Limited<std::u16string>;
using Durations = Limited<O::Duration>;
using Distances = Limited<O::Distance::Sample>;
using Energies = Limited<O::Consumption::Sample>;

// Checks reminder targets and results against limits built by hand. Device makes a target without
// a type and Set one with a type, both from small helpers that pair a value with its limit; the
// tests then construct, set or assign. Throws catches what an action throws, and ExpectArgument
// checks the exception's type and passes on its cause. The setter and assignment tests also read
// fields back after a refusal, to show that nothing was stored.
O::DateTime const Monday(O::Date(2024, 1, 1), O::Time(8, 0, 0));

// Turns whole minutes into milliseconds: Minutes(10, 1, 100) holds 600000 within 60000 to 6000000.
// The product is unsigned int, so with 32 bits an argument above 71582 would wrap.
Durations Minutes(unsigned int value, unsigned int minimum, unsigned int maximum) {
    return Durations(O::Duration(value * 60000), Limit<O::Duration>(O::Duration(minimum * 60000),
                                                                    O::Duration(maximum * 60000)));
}

Distances Km(double value, double minimum, double maximum) {
    return Distances(
        O::Distance::Sample(value),
        Limit<O::Distance::Sample>(O::Distance::Sample(minimum), O::Distance::Sample(maximum)));
}

Energies Joules(unsigned int value, unsigned int minimum, unsigned int maximum) {
    return Energies(O::Consumption::Sample(value),
                    Limit<O::Consumption::Sample>(O::Consumption::Sample(minimum),
                                                  O::Consumption::Sample(maximum)));
}

// A device that offers all three kinds, with or without change times.
Target Device(bool stamped) {
    // A present change time, even a default one, lets the target take a new one later; an empty
    // Optional makes it refuse. The constructor without a type leaves NoTarget although all three
    // values are usable.
    return Target(Text(u"Drink", 0u, 8u),
                  stamped ? O::Optional<O::DateTime>(O::DateTime()) : O::Optional<O::DateTime>(),
                  Minutes(10, 1, 100), Km(1.0, 0.1, 100.0), Joules(4187, 1, 1000000));
}

Target Set(Target::Type type, bool stamped, bool repeat) {
    // The values differ from Device's (20 against 10 minutes, 5 against 1 kilometres, 8000 against
    // 4187 joules), so a test can tell whether one was copied. The full constructor throws here if
    // type is NoTarget.
    return Target(type, true, repeat, Text(u"Run", 0u, 8u),
                  stamped ? O::Optional<O::DateTime>(Monday) : O::Optional<O::DateTime>(),
                  Minutes(20, 1, 100), Km(5.0, 0.1, 100.0), Joules(8000, 1, 1000000));
}

template <typename T>
O::Exception::Abstract const* ExpectArgument(OrvoTest::Thrown const& thrown) {
    // A wrong type, or no exception at all, is reported without ending the test, and null is
    // returned, as it is for an exception without a cause. Callers that go on to use the cause
    // keep the exception in a local variable.
    auto const* argument = dynamic_cast<O::Exception::Argument<T&> const*>(thrown.get());
    EXPECT_NE(argument, nullptr) << OrvoTest::NameOf(thrown.get());
    return argument ? argument->cause() : nullptr;
}

} // namespace

TEST(ReminderTarget, DefaultsAndTemplates) {
    Target const none;
    EXPECT_EQ(none.type(), Target::NoTarget);
    EXPECT_FALSE(none.active() || none.repeat());
    EXPECT_FALSE(none.touched().valid());
    EXPECT_FALSE(none.duration().usable() || none.distance().usable());

    Target const device = Device(true);
    EXPECT_EQ(device.type(), Target::NoTarget);
    EXPECT_FALSE(device.active());
    EXPECT_EQ(device.name().value(), u"Drink");
    EXPECT_TRUE(device.touched().valid());
    EXPECT_EQ(device.distance().value().kilometers(), 1.0);
}

TEST(ReminderTarget, FullConstructorAcceptsOnlyAKindTheDeviceHolds) {
    Durations const unusable;
    Durations const outside(Limit<O::Duration>(O::Duration(1000u), O::Duration(2000u)));
    // Only the duration varies; each case gets a usable 1.0 kilometres and 10 joules below. The
    // two rows that pass with an unusable duration show that the constructor checks just the kind
    // it is given.
    struct Case {
        Target::Type type;
        Durations duration;
        bool accepted;
    } const cases[] = {
        {Target::ByDuration, Minutes(5, 1, 10), true},
        {Target::ByDistance, unusable, true},
        {Target::ByConsumption, unusable, true},
        // Unusable even with distance and energy usable.
        {Target::ByDuration, unusable, false},
        // The value (0) lies below the limit.
        {Target::ByDuration, outside, false},
        {Target::NoTarget, Minutes(5, 1, 10), false},
        {static_cast<Target::Type>(4), Minutes(5, 1, 10), false},
    };
    // The cast of 4 is well defined because the enum has a fixed underlying type; it ends in the
    // constructor's default branch, like NoTarget, and is refused.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.type);
        auto const thrown = Throws([&] {
            Target(c.type, true, true, Text(), O::Optional<O::DateTime>(), c.duration,
                   Km(1.0, 0.1, 10.0), Joules(10, 1, 100));
        });
        if (c.accepted) {
            EXPECT_EQ(thrown, nullptr) << OrvoTest::NameOf(thrown.get());
            continue;
        }
        auto const* unsupported =
            dynamic_cast<O::Exception::Unsupported<Target::Type> const*>(thrown.get());
        ASSERT_NE(unsupported, nullptr) << OrvoTest::NameOf(thrown.get());
        EXPECT_EQ(unsupported->value(), c.type);
        EXPECT_STREQ(unsupported->name(),
                     "class Orvo::Exception::Unsupported<enum Orvo::Reminder::Target::Type>");
    }
    // Copy construction carries repeat over, unlike assignment, which a later test checks.
    Target const copy(Set(Target::ByDistance, true, true));
    EXPECT_TRUE(copy.repeat());
    EXPECT_EQ(copy.type(), Target::ByDistance);
}

TEST(ReminderTarget, ValueSettersNameTheKind) {
    Target none;
    // A default target has no usable distance limit, so the trial copy in store refuses before the
    // type is set.
    auto const thrown = Throws([&] { none.distance(O::Distance::Sample(1.0)); });
    EXPECT_NE(dynamic_cast<O::Exception::OutOfRange<O::Distance::Sample> const*>(
                  ExpectArgument<O::Distance::Sample>(thrown)),
              nullptr);
    EXPECT_EQ(none.type(), Target::NoTarget);

    Target target = Device(false);
    target.distance(O::Distance::Sample(2.5));
    EXPECT_EQ(target.type(), Target::ByDistance);
    EXPECT_EQ(target.distance().value().kilometers(), 2.5);
    target.duration(O::Duration(120000u));
    EXPECT_EQ(target.type(), Target::ByDuration);
    target.consumption(O::Consumption::Sample(500));
    EXPECT_EQ(target.type(), Target::ByConsumption);
    // 0 lies below the minimum of 60000, so the 120000 set earlier stays. It outlived the switch
    // to energy as well: naming a new kind does not clear the other values.
    auto const outside = Throws([&] { target.duration(O::Duration(0u)); });
    ExpectArgument<O::Duration>(outside);
    EXPECT_EQ(target.type(), Target::ByConsumption);
    EXPECT_EQ(static_cast<long long>(target.duration().value()), 120000);

    target.name(u"Eat");
    EXPECT_EQ(target.name().value(), u"Eat");
    ExpectArgument<std::u16string>(Throws([&] { target.name(u"Far too long"); }));
    target.active(true);
    target.repeat(true);
    EXPECT_TRUE(target.active() && target.repeat());
}

TEST(ReminderTarget, SettersWithATimeStoreBothOrNeither) {
    // No change time kept: the old value stays and the cause is Access.
    Target unstamped = Device(false);
    // 120000 fits the limit, so the trial value passes and the empty change time is what refuses;
    // store has written neither yet.
    auto const thrown = Throws([&] { unstamped.duration(O::Duration(120000u), Monday); });
    EXPECT_NE(dynamic_cast<O::Exception::Access const*>(ExpectArgument<O::DateTime>(thrown)),
              nullptr);
    EXPECT_EQ(static_cast<long long>(unstamped.duration().value()), 600000);
    EXPECT_EQ(unstamped.type(), Target::NoTarget);
    EXPECT_NE(Throws([&] { unstamped.distance(O::Distance::Sample(3.0), Monday); }), nullptr);
    EXPECT_EQ(unstamped.distance().value().kilometers(), 1.0);
    EXPECT_NE(Throws([&] { unstamped.consumption(O::Consumption::Sample(9), Monday); }), nullptr);
    EXPECT_EQ(unstamped.consumption().value().joules(), 4187u);

    Target stamped = Device(true);
    stamped.consumption(O::Consumption::Sample(9), Monday);
    EXPECT_EQ(stamped.type(), Target::ByConsumption);
    EXPECT_TRUE(*stamped.touched() == Monday);
    // A value outside the limit is refused before the time is looked at.
    auto const outside =
        Throws([&] { stamped.distance(O::Distance::Sample(500.0), O::DateTime()); });
    ExpectArgument<O::Distance::Sample>(outside);
    EXPECT_TRUE(*stamped.touched() == Monday);
}

TEST(ReminderTarget, AssignmentIsAllOrNothingAndKeepsRepeat) {
    Target distance = Set(Target::ByDistance, true, false);
    Target const none = Device(true);
    auto const refused = Throws([&] { distance = none; });
    auto const* argument = dynamic_cast<O::Exception::Argument<Target&> const*>(refused.get());
    ASSERT_NE(argument, nullptr) << OrvoTest::NameOf(refused.get());
    // The type check in assignment throws before any field is tried, so there is no deeper refusal
    // to pass on.
    EXPECT_EQ(argument->cause(), nullptr);
    EXPECT_EQ(distance.type(), Target::ByDistance);

    Target target = Device(true);
    Target const source = Set(Target::ByDistance, true, true);
    target = source;
    EXPECT_EQ(target.type(), Target::ByDistance);
    EXPECT_TRUE(target.active());
    // The source repeats, the target did not, and assignment leaves that switch alone while taking
    // active.
    EXPECT_FALSE(target.repeat());
    EXPECT_EQ(target.distance().value().kilometers(), 5.0);
    EXPECT_EQ(target.name().value(), u"Run");
    EXPECT_TRUE(*target.touched() == Monday);
    // Only the kind the source names is taken; the limits stay this target's.
    EXPECT_EQ(static_cast<long long>(target.duration().value()), 600000);
    EXPECT_EQ(target.distance().limit().maximum().kilometers(), 100.0);

    // A source value outside this target's limit: nothing changes.
    Target narrow(Text(u"N", 0u, 8u), O::Optional<O::DateTime>(O::DateTime()), Minutes(10, 1, 15),
                  Km(1.0, 0.1, 2.0), Joules(1, 1, 2));
    Target const far = Set(Target::ByDuration, true, true);
    // The source's 20 minutes (1200000) exceed the maximum of 15 (900000). Its time and name fit
    // and are taken first, but into local copies, so N and the default time survive the refusal.
    auto const thrown = Throws([&] { narrow = far; });
    auto const* cause = OrvoTest::ExpectRefusalOf(thrown.get(), far);
    EXPECT_NE(cause, nullptr);
    EXPECT_EQ(narrow.type(), Target::NoTarget);
    EXPECT_EQ(narrow.name().value(), u"N");
    EXPECT_TRUE(*narrow.touched() == O::DateTime());
    EXPECT_EQ(static_cast<long long>(narrow.duration().value()), 600000);

    // A source with a change time cannot fill a target without one.
    Target unstamped = Device(false);
    // The change time is the first thing tried, and the empty Optional refuses it before the name
    // is reached.
    EXPECT_NE(Throws([&] { unstamped = source; }), nullptr);
    EXPECT_EQ(unstamped.type(), Target::NoTarget);
    EXPECT_EQ(unstamped.name().value(), u"Drink");
    // A target without a type may be given to another without a type.
    Target blank = Device(true);
    // Assignment refuses a source without a type only when the target has one.
    blank = Device(true);
    EXPECT_EQ(blank.type(), Target::NoTarget);
}

TEST(ReminderResult, NameAndTime) {
    O::Reminder::Result const bare(O::Duration(5000u));
    EXPECT_FALSE(bare.name().valid());
    EXPECT_EQ(static_cast<long long>(bare.duration()), 5000);
    O::Reminder::Result named(u"Turn", O::Duration(1000u));
    named = bare;
    EXPECT_EQ(*named.name(), u"");
    EXPECT_EQ(static_cast<long long>(named.duration()), 5000);
    O::Reminder::Result unnamed;
    // The opposite direction fails: a result built without a name has no place for one.
    EXPECT_NE(Throws([&] { unnamed = O::Reminder::Result(u"X", O::Duration()); }), nullptr);
}
