// A strength workout built through the C interface and written with
// OrvoSetStrengthWorkout to the simulator's Dunlin: what the unit stores, read
// back from its emulator, and the codes of the writes it refuses.
#include "liborvo/capi/guard.h"
#include "liborvo/dunlin/tests/mounted.h"
#include "liborvo/orvo.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using CapiDunlinStrength = DunlinTest::Mounted;

const void* CapiMonitorHandle(DunlinTest::O::Monitor::Abstract const& monitor) {
    return &monitor;
}

// An exercise made through the C entries; the caller deletes it.
void* CapiLift(char const* name, unsigned low, unsigned high, unsigned sets, double kilograms) {
    void* exercise = OrvoCreateStrengthExercise();
    void* repetitions = OrvoCopyLimitCount(nullptr);
    EXPECT_TRUE(OrvoSetMutableLimitCountLow(repetitions, &low));
    EXPECT_TRUE(OrvoSetMutableLimitCountHigh(repetitions, &high));
    EXPECT_TRUE(OrvoSetStrengthExerciseName(exercise, name));
    EXPECT_TRUE(OrvoSetStrengthExerciseRepetitions(exercise, repetitions));
    EXPECT_TRUE(OrvoSetStrengthExerciseSets(exercise, sets));
    EXPECT_TRUE(OrvoSetStrengthExerciseWeight(exercise, kilograms));
    OrvoDeleteMutableLimitCount(repetitions);
    return exercise;
}

TEST_F(CapiDunlinStrength, AWorkoutBuiltInCIsStoredUnderItsNumber) {
    DunlinTest::O::Dunlin::Monitor& dunlin = attach();
    // 45 kg is 99.2 lb; the unit keeps whole pounds.
    void* press = CapiLift("PRESS", 6, 8, 4, 45.0);
    void* dip = CapiLift("DIP", 10, 12, 3, 0.0);
    void const* exercises[] = {press, dip, nullptr};
    void* workout = OrvoCreateStrengthWorkout(exercises);
    ASSERT_NE(workout, nullptr);
    ASSERT_TRUE(OrvoSetStrengthWorkoutName(workout, "PUSH DAY"));

    OrvoSetLastError(0);
    EXPECT_TRUE(OrvoSetStrengthWorkout(CapiMonitorHandle(dunlin), workout, 1));
    EXPECT_EQ(OrvoGetLastError(), 0);
    EXPECT_EQ(unit->workoutRecord(1),
              DunlinTest::dl::packWorkout(
                  1, {"PUSH DAY", {{"PRESS", 99, 6, 8, 4}, {"DIP", 0, 10, 12, 3}}}));
    // The other places are as they were.
    EXPECT_EQ(unit->workoutRecord(0), DunlinTest::dl::packWorkout(0, {"PLACE 1", {}}));

    OrvoDeleteStrengthWorkout(workout);
    OrvoDeleteStrengthExercise(press);
    OrvoDeleteStrengthExercise(dip);
}

TEST_F(CapiDunlinStrength, RefusedWritesGiveTheirCodesAndSendNothingOrFail) {
    DunlinTest::O::Dunlin::Monitor& dunlin = attach();
    void* lift = CapiLift("ROW", 8, 10, 3, 20.0);
    void const* exercises[] = {lift, nullptr};
    void* workout = OrvoCreateStrengthWorkout(exercises);
    ASSERT_NE(workout, nullptr);
    void const* const monitor = CapiMonitorHandle(dunlin);

    struct Refusal {
        char const* what;
        void const* monitor;
        void const* workout;
        unsigned int number;
        std::uint16_t code;
    };
    Refusal const refusals[] = {
        // The unit has places 0 to 2.
        {"a place the unit lacks", monitor, workout, 3, 4},
        {"a place beyond an int", monitor, workout, 1u + static_cast<unsigned>(INT_MAX), 4},
        {"the largest number", monitor, workout, UINT_MAX, 4},
        {"no monitor", nullptr, workout, 0, 1},
        {"no workout", monitor, nullptr, 0, 1},
    };
    unit->clearLog();
    for (Refusal const& refusal : refusals) {
        OrvoSetLastError(0);
        EXPECT_FALSE(OrvoSetStrengthWorkout(refusal.monitor, refusal.workout, refusal.number))
            << refusal.what;
        EXPECT_EQ(OrvoGetLastError(), refusal.code) << refusal.what;
    }
    EXPECT_TRUE(unit->log().empty());

    // A write the unit fails: the link's own code, as the library's
    // exception translates.
    unit->failCode(5);
    std::uint16_t expected = 0;
    try {
        dunlin.workout(0, *static_cast<DunlinTest::O::Strength::Workout const*>(workout));
    } catch (DunlinTest::O::Connection::Exception const& e) {
        expected = DunlinTest::O::CAPI::ConnectionCode(e);
    }
    ASSERT_NE(expected, 0);
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoSetStrengthWorkout(monitor, workout, 0));
    EXPECT_EQ(OrvoGetLastError(), expected);

    OrvoDeleteStrengthWorkout(workout);
    OrvoDeleteStrengthExercise(lift);
}

} // namespace
