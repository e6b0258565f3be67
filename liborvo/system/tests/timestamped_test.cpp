// Time-stamped settings and inexact values: whether a stamp is held is fixed
// at construction, and an assignment either completes or changes nothing.
#include "liborvo/system/duration.h"
#include "liborvo/system/inexact.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/tests/itself.h"
#include "liborvo/system/tests/thrown.h"
#include "liborvo/system/timestamped.h"

#include <gtest/gtest.h>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::DateTime;
using Orvo::Duration;
using Orvo::Limit;
using Orvo::Limited;
using Orvo::Optional;
using Orvo::Time;
using Orvo::Timestamped;

using Rate = Limited<unsigned char>;
using Setting = Timestamped<Rate>;

// A rate limited to 100..241, the target's range in these tests: 99 and 250 are refused, 150 and
// 200 are taken.
Rate HrMax(unsigned char value) {
    return Rate(value, Limit<unsigned char>(100, 241));
}

// Two different stamps, so a test can tell a kept stamp from a taken one; DateTime() is the third
// possibility, the default. They live at namespace scope, so a kept refusal may still refer to
// them after the call that threw it.
DateTime const Changed(2013, 2, 26, 16, 11, 10);
DateTime const Later(2013, 3, 1, 8, 0, 0);

TEST(Timestamped, UnstampedReadsTheDefaultTimeAndRefusesOne) {
    Setting hrmax(HrMax(190));
    EXPECT_FALSE(hrmax.stamped());
    EXPECT_TRUE(hrmax.timestamp() == DateTime());
    // The setter cannot add a stamp to a setting built without one. The refusal refers to the very
    // object passed, which ExpectRefusalOf checks by address, and has Access as its cause.
    Thrown e = Throws([&] { hrmax.timestamp(Changed); });
    EXPECT_NE(dynamic_cast<Access const*>(ExpectRefusalOf(e.get(), Changed)), nullptr);
    EXPECT_FALSE(hrmax.stamped());
    // A default setting has neither a stamp nor a usable value.
    Setting none;
    EXPECT_FALSE(none.stamped());
    EXPECT_FALSE(none.value().usable());
}

TEST(Timestamped, ValueChangesKeepTheStampAndTheValuesRules) {
    Setting hrmax(HrMax(190), Changed);
    EXPECT_TRUE(hrmax.stamped());
    // Assigns to the held Rate, not to the Setting, so the stamp is not touched and the Rate's own
    // limit decides: 200 is within 100..241, while 250 is refused and leaves 200 in place.
    hrmax.value() = static_cast<unsigned char>(200);
    EXPECT_EQ(hrmax.value().value(), 200);
    EXPECT_TRUE(hrmax.timestamp() == Changed);
    EXPECT_NE(Throws([&] { hrmax.value() = static_cast<unsigned char>(250); }), nullptr);
    EXPECT_EQ(hrmax.value().value(), 200);
    hrmax.timestamp(Later);
    EXPECT_TRUE(hrmax.timestamp() == Later);
}

TEST(Timestamped, Assignment) {
    // Each row pairs a target holding 190 with a source. `time` is compared for unstamped targets
    // as well, where timestamp() reads DateTime().
    struct Case {
        char const* what;
        bool targetStamped, sourceStamped;
        unsigned char sourceValue;
        bool refused;
        DateTime time; // of the target afterwards, when stamped
    };
    Case const cases[] = {
        {"neither stamped", false, false, 150, false, DateTime()},
        {"both stamped", true, true, 150, false, Later},
        {"stamped from unstamped", true, false, 150, false, DateTime()},
        // The stamp cannot be taken: refused before the value moves.
        {"unstamped from stamped", false, true, 150, true, DateTime()},
        // The value's own rule refuses: nothing moves either.
        {"value refused", true, true, 99, true, Changed},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Setting target = c.targetStamped ? Setting(HrMax(190), Changed) : Setting(HrMax(190));
        // The source needs a wider limit than the target so that it can hold 99 at all. The
        // assignment then meets the target's minimum of 100 and is refused.
        Rate const wide(c.sourceValue, Limit<unsigned char>(0, 255));
        Setting const source = c.sourceStamped ? Setting(wide, Later) : Setting(wide);
        Thrown e = Throws([&] { target = source; });
        EXPECT_EQ(e != nullptr, c.refused) << NameOf(e.get());
        // A refusal must leave the starting value of 190, also when it was the stamp that could
        // not be taken. Otherwise the target would be half assigned.
        EXPECT_EQ(target.value().value(), c.refused ? 190 : c.sourceValue);
        // Whether a stamp is held does not follow the source: a stamped target assigned from an
        // unstamped source stays stamped, and its time becomes DateTime().
        EXPECT_EQ(target.stamped(), c.targetStamped);
        EXPECT_TRUE(target.timestamp() == c.time);
        EXPECT_EQ(target.value().limit().minimum(), 100) << "the value's limit stays";
    }
}

TEST(Timestamped, UnstampedTargetRefusesAStampedSourceAsOptionalDoes) {
    Setting target(HrMax(190));
    Setting const source(HrMax(150), Later);
    Thrown e = Throws([&] { target = source; });
    // Here the refused operand is the source's whole optional stamp, so the class is
    // Argument<Optional<DateTime>&>, whereas the timestamp() setter refuses a plain DateTime.
    auto const* argument = dynamic_cast<Argument<Optional<DateTime>&> const*>(e.get());
    ASSERT_NE(argument, nullptr) << NameOf(e.get());
    EXPECT_EQ(argument->position(), 0u);
    EXPECT_TRUE(*argument->value() == Later) << "refers to the source's stamp";
    EXPECT_NE(dynamic_cast<Access const*>(argument->cause()), nullptr);
    EXPECT_EQ(target.value().value(), 190);
}

TEST(Timestamped, SelfAssignmentChangesNothing) {
    Setting hrmax(HrMax(190), Changed);
    OrvoTest::AssignToItself(hrmax);
    EXPECT_EQ(hrmax.value().value(), 190);
    EXPECT_TRUE(hrmax.timestamp() == Changed);
}

using Moment = Orvo::Inexact<Time, Duration>;

TEST(Inexact, AssignmentNeedsTheSameTolerance) {
    Duration const minute(0u, 1, 0, 0), twoMinutes(0u, 2, 0, 0);
    Moment alarm(minute);
    // A plain Time sets the value and leaves the tolerance given at construction alone.
    alarm = Time(6, 30, 0);
    EXPECT_TRUE(alarm.value() == Time(6, 30, 0));

    Moment other(minute);
    other = Time(7, 0, 0);
    // The tolerances are compared by value: `other` is a separate object, but it was also built
    // with one minute, so its time is taken.
    alarm = other;
    EXPECT_TRUE(alarm.value() == Time(7, 0, 0));

    Moment coarse(twoMinutes);
    coarse = Time(8, 0, 0);
    // Two minutes against one minute is a conflict. The exception carries the target's tolerance,
    // and the alarm keeps 7:00.
    Thrown e = Throws([&] { alarm = coarse; });
    auto const* conflict = dynamic_cast<Conflict<Duration> const*>(e.get());
    ASSERT_NE(conflict, nullptr) << NameOf(e.get());
    EXPECT_TRUE(conflict->value() == minute) << "the target's tolerance";
    EXPECT_TRUE(alarm.value() == Time(7, 0, 0));

    OrvoTest::AssignToItself(alarm);
    // A default-constructed value has no tolerance passed to it, yet it accepts a plain Time in
    // the same way.
    Moment none;
    none = Time(1, 0, 0);
    EXPECT_TRUE(none.value() == Time(1, 0, 0));
}

} // namespace
