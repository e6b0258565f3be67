// Phase results: the focus is the result's own copy of the kind it was given
// (heart rate or speed), copied by that kind, replaced on assignment and
// deleted once; the quantities' phase parts keep the result when copied.
#include "liborvo/distance/distance.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/phase/result.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/tests/itself.h"

#include <gtest/gtest.h>

namespace O = Orvo;
using O::Phase::Result;

namespace {

// Both arguments are whole minutes, turned into milliseconds by the factor 60000: 5 gives the
// 300000 the first test reads back.
O::Cumulative<O::Duration> Minutes(unsigned int own, unsigned int total) {
    return O::Cumulative<O::Duration>(O::Duration(own * 60000), O::Duration(total * 60000));
}

O::Heartrate::Focus HeartrateFocus() {
    return O::Heartrate::Focus(
        O::Limit<O::Heartrate::Sample>(O::Heartrate::Sample(120), O::Heartrate::Sample(140)));
}

O::Speed::Focus SpeedFocus() {
    return O::Speed::Focus(
        O::Limit<O::Speed::Sample>(O::Speed::Sample(8.0f), O::Speed::Sample(12.0f)));
}

} // namespace

TEST(PhaseResult, FieldsAndNoFocus) {
    Result const none;
    EXPECT_TRUE(none.name().empty());
    EXPECT_EQ(none.type(), 0);
    EXPECT_FALSE(none.focus().valid());

    Result const warm(u"Warm up", 2, 1, 3, Minutes(5, 5));
    EXPECT_EQ(warm.name(), u"Warm up");
    EXPECT_EQ(warm.type(), 2);
    EXPECT_EQ(warm.target(), 1u);
    EXPECT_EQ(warm.repeat(), 3u);
    EXPECT_EQ(static_cast<long long>(warm.duration().cumulative()), 300000);
    EXPECT_FALSE(warm.focus().valid());
}

TEST(PhaseResult, FocusIsCopiedByItsKind) {
    // The focus argument is a temporary that is gone when this statement ends, so whatever focus()
    // yields afterwards has to be the result's own copy.
    Result const heartrate(u"A", 1, 0, 0, Minutes(1, 1), HeartrateFocus());
    Result const speed(u"B", 1, 1, 0, Minutes(1, 2), SpeedFocus());

    Result const copy(heartrate);
    ASSERT_TRUE(copy.focus().valid());
    // `&*` takes the address of the focus object itself. Equal addresses would mean two results
    // sharing one focus, which both would then delete.
    EXPECT_NE(&*copy.focus(), &*heartrate.focus());
    // The cast succeeds only if the copy kept its dynamic type; a focus copied as its base class
    // would give null here.
    auto const* kept = dynamic_cast<O::Heartrate::Focus const*>(&*copy.focus());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->limit().maximum().bpm(), 140);
    EXPECT_EQ(dynamic_cast<O::Speed::Focus const*>(&*copy.focus()), nullptr);

    // Assignment replaces the focus (the old one is deleted once: the
    // sanitizer build would catch a second delete or a leak).
    Result target(heartrate);
    // The two sources differ in their plain fields too: the target goes from 0 to 1, so the check
    // on target() below shows that more than the focus is assigned.
    target = speed;
    ASSERT_TRUE(target.focus().valid());
    auto const* replaced = dynamic_cast<O::Speed::Focus const*>(&*target.focus());
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->limit().minimum().kmh(), 8.0f);
    EXPECT_EQ(target.target(), 1u);
    // Assigning a result without a focus has to drop the one held, not leave the old one in place.
    target = Result();
    EXPECT_FALSE(target.focus().valid());
    OrvoTest::AssignToItself(target);
    EXPECT_FALSE(target.focus().valid());
}

TEST(PhaseResult, QuantityPhasesKeepTheResult) {
    // Result is a virtual base, which is why Both may initialise it directly: both phase parts
    // share this one Result, and any Result arguments their own constructors give are skipped.
    struct Both : O::Heartrate::Phase, O::Speed::Phase {
        Both()
            : Result(u"Run", 3, 2, 1, Minutes(2, 4), SpeedFocus()),
              O::Heartrate::Phase(
                  O::Essential<O::Heartrate::Sample>(O::Heartrate::Sample(150), {})),
              O::Speed::Phase(O::Essential<O::Speed::Sample>(O::Speed::Sample(10.0f), {})) {}
    };
    Both const both;
    EXPECT_EQ(both.name(), u"Run");
    // Copying only the heart-rate part makes that phase the complete object, so its copy
    // constructor is now the one that has to pass the Result on. If it did not, the name would
    // come out empty.
    O::Heartrate::Phase const heartrate(both);
    EXPECT_EQ(heartrate.name(), u"Run");
    EXPECT_EQ(heartrate.repeat(), 1u);
    EXPECT_EQ(heartrate.heartrate().value().bpm(), 150);
    ASSERT_TRUE(heartrate.focus().valid());
    // The kind of focus does not depend on the quantity: a heart-rate phase can carry a speed
    // focus.
    EXPECT_NE(dynamic_cast<O::Speed::Focus const*>(&*heartrate.focus()), nullptr);

    O::Speed::Phase speed;
    speed = both;
    EXPECT_EQ(speed.target(), 2u);
    EXPECT_EQ(speed.speed().value().kmh(), 10.0f);
}
