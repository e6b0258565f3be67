// Strength exercises, workouts and results with the place check of a
// workout write, and the fitness and relaxation test results.
#include "liborvo/aptrix/aptrix.h"
#include "liborvo/calmur/calmur.h"
#include "liborvo/strength/strength.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
namespace O = Orvo;
using O::Date;
using O::DateTime;
using O::Limit;
using O::Optional;
using O::Time;

// Exercises the strength values, the place check and the two test-result types through their
// public members alone. Each test builds its own objects, so they can run in any order. Refusals
// are caught with Throws and handed to a helper that compares them with the expected value, and
// the state left behind is checked afterwards where it matters. Many expectations concern
// optionals, which take a new value only when they already hold one.
TEST(StrengthExercise, DefaultsAndTheLoadInKilograms) {
    O::Strength::Exercise exercise;
    EXPECT_TRUE(exercise.name().empty());
    EXPECT_EQ(exercise.repetitions().minimum(), 0u);
    EXPECT_EQ(exercise.repetitions().maximum(), 0u);
    EXPECT_EQ(exercise.sets(), 0u);
    EXPECT_EQ(exercise.weight().kilograms(), 0.0);

    exercise.weight(20.0);
    EXPECT_DOUBLE_EQ(exercise.weight().kilograms(), 20.0);
    EXPECT_NEAR(exercise.weight().pounds(), 44.09, 0.01);
}

TEST(StrengthResult, KeepsTheExercisePartAndItsOwnNumbers) {
    // The single number given to Weight::Sample is in pounds, as the check of 88.0 pounds below
    // shows, whereas Exercise::weight(double) takes kilograms.
    O::Strength::Exercise const squat(u"Squat", Limit<unsigned int>(8, 12), 3,
                                      O::Weight::Sample(88.0));
    O::Strength::Result result(squat, 2, 5, DateTime(2024, 1, 1, 10, 0, 0),
                               DateTime(2024, 1, 1, 10, 5, 0));
    EXPECT_EQ(result.name(), u"Squat");
    EXPECT_EQ(result.repetitions().maximum(), 12u);
    EXPECT_EQ(result.sets(), 3u);
    EXPECT_DOUBLE_EQ(result.weight().pounds(), 88.0);
    EXPECT_EQ(result.wid(), 2u);
    EXPECT_EQ(result.index(), 5u);
    EXPECT_EQ(result.end(), DateTime(2024, 1, 1, 10, 5, 0));

    O::Strength::Result copy;
    // Assigns over a default result, so the checks show that both the inherited part (the name)
    // and the result's own members (wid, start) are carried across.
    copy = result;
    EXPECT_EQ(copy.name(), u"Squat");
    EXPECT_EQ(copy.wid(), 2u);
    EXPECT_EQ(copy.start(), DateTime(2024, 1, 1, 10, 0, 0));

    O::Strength::Workout const empty(u"Rest day", {});
    EXPECT_TRUE(empty.exercises().empty());
    O::Strength::Workout workout(u"Legs", {squat, squat});
    // Replaces a list of two exercises with an empty one; the old entries must not survive.
    workout = empty;
    EXPECT_EQ(workout.name(), u"Rest day");
    EXPECT_TRUE(workout.exercises().empty());
}

// Tries both edges of the range and of the byte: -1 and 3 lie just outside 0 to 2, 255 fits a byte
// but is no place here, and 256 would become the valid place 0 if it were cast before being
// checked.
TEST(StrengthTrainer, APlaceTheDeviceLacksIsRefused) {
    // A device with three places, 0 to 2.
    for (int place : {-1, 3, 255, 256}) {
        SCOPED_TRACE(place);
        ExpectOutOfRange(Throws([&] { O::Strength::Detail::Place(place, 3); }).get(), place, 0, 3);
    }
    for (int place : {0, 1, 2})
        EXPECT_EQ(O::Strength::Detail::Place(place, 3), place);
}

TEST(AptrixTest, WhatEachConstructorFills) {
    DateTime const when(2024, 2, 3, 7, 30, 0);
    struct Case {
        char const* form;
        O::Aptrix::Test test;
        bool time;
        bool hrmaxp;
    };
    // The type of the first argument decides whether a time is held, and the presence of a third
    // argument decides hrmaxp, so the four rows cover every combination of the two flags.
    Case const cases[] = {
        {"date", O::Aptrix::Test(when.date(), 45), false, false},
        {"date-time", O::Aptrix::Test(when, 45), true, false},
        {"date, hrmaxp", O::Aptrix::Test(when.date(), 45, 190), false, true},
        {"date-time, hrmaxp", O::Aptrix::Test(when, 45, 190), true, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(c.test.date(), when.date());
        EXPECT_EQ(c.test.index(), 45);
        // ASSERT rather than EXPECT: a mismatch leaves the test here, before an empty optional
        // could be dereferenced below.
        ASSERT_EQ(c.test.time().valid(), c.time);
        if (c.time) {
            EXPECT_EQ(*c.test.time(), Time(7, 30, 0));
        }
        ASSERT_EQ(c.test.hrmaxp().valid(), c.hrmaxp) << "no hrmaxp is empty, not 0";
        if (c.hrmaxp) {
            EXPECT_EQ(*c.test.hrmaxp(), 190);
        }
    }
    O::Aptrix::Test const none;
    EXPECT_EQ(none.index(), 0);
    EXPECT_FALSE(none.time().valid());
    EXPECT_FALSE(none.hrmaxp().valid());
}

// The date-time form fills the time, so it can be replaced. The same form leaves hrmaxp empty, so
// setting 185 is refused and hrmaxp stays empty.
TEST(AptrixTest, OptionalSettersFollowTheOptionalsRules) {
    O::Aptrix::Test test(DateTime(2024, 2, 3, 7, 30, 0), 45);
    test.time(Optional<Time>(Time(8, 0, 0)));
    EXPECT_EQ(*test.time(), Time(8, 0, 0));
    Optional<unsigned char> const predicted(static_cast<unsigned char>(185));
    EXPECT_NE(ExpectRefusalOf(Throws([&] { test.hrmaxp(predicted); }).get(), predicted), nullptr);
    EXPECT_FALSE(test.hrmaxp().valid());
}

TEST(CalmurTest, DefaultAndFull) {
    O::Calmur::Test const none;
    EXPECT_EQ(none.heartrate(), 0);
    EXPECT_FALSE(none.time().valid());
    EXPECT_EQ(none.result(), O::Duration());

    O::Calmur::Test test(Date(2024, 2, 3), Time(22, 15, 0), O::Duration(240000LL), 52);
    EXPECT_EQ(*test.time(), Time(22, 15, 0));
    EXPECT_EQ(test.result(), O::Duration(240000LL));
    EXPECT_EQ(test.heartrate(), 52);
    // Declared first and assigned on the next line, since writing both as one declaration would
    // run the copy constructor instead of the assignment being tested.
    O::Calmur::Test copy;
    EXPECT_NE(ExpectRefusalOf(Throws([&] { copy = test; }).get(), test.time()), nullptr)
        << "an empty time cannot take one";
}

} // namespace
