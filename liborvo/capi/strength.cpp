// The strength-workout entries of the C interface: workouts and exercises a
// client builds, the checks of what a unit can store (sets, repetitions, a
// load in 16-bit pounds), the results an exercise recorded, and the write of
// a workout to a unit.
#include "liborvo/strength/strength.h"
#include "liborvo/capi/guard.h"
#include "liborvo/capi/values.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/limit.h"

#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

using StrengthWorkouts = std::map<unsigned int, O::Strength::Workout>;
using StrengthExercises = std::vector<O::Strength::Exercise>;
using StrengthResults = std::vector<O::Strength::Result>;

constexpr std::size_t StrengthMostExercises = 20;
constexpr std::size_t StrengthNameUnits = 64;
// The two limits below are compared differently: 254 sets are still accepted, while 255 is the
// first repetition count refused, so both fields top out at 254.
constexpr unsigned int StrengthMostSets = 254;
constexpr unsigned int StrengthRepetitionsBeyond = 255;
// A unit stores the load as 16-bit pounds.
constexpr double StrengthPoundsBeyond = 65535.0;
// Serves the range check alone; the exercise is handed its load in kilograms, unconverted.
constexpr double StrengthPoundsPerKilogram = 2.20462262;

// The casts in these helpers check nothing, so an entry must be given the kind of handle it
// expects. The overloads follow the handle's constness, and a null handle stays null, which makes
// the delete entries harmless on null.
O::Strength::Workout* WorkoutAt(void* handle) {
    return static_cast<O::Strength::Workout*>(handle);
}
O::Strength::Workout const* WorkoutAt(const void* handle) {
    return static_cast<O::Strength::Workout const*>(handle);
}
O::Strength::Exercise* StrengthExerciseAt(void* handle) {
    return static_cast<O::Strength::Exercise*>(handle);
}
O::Strength::Exercise const* StrengthExerciseAt(const void* handle) {
    return static_cast<O::Strength::Exercise const*>(handle);
}
O::Strength::Result const* StrengthResultAt(const void* handle) {
    return static_cast<O::Strength::Result const*>(handle);
}

// A multibyte name as a unit's name field holds it: its first 64 units. A
// pair cut in half loses its first half too, so the name stays valid text.
bool StrengthNameOf(const char* text, std::u16string& name) {
    // Conversion comes before the cut, because the limit of 64 counts UTF-16 units and not the
    // bytes in `text`. On false, `name` may already hold the characters read before the bad one,
    // so the caller must discard it.
    if (!Cap::Utf16OfMultibyte(text, name))
        return false;
    if (name.size() > StrengthNameUnits) {
        name.resize(StrengthNameUnits);
        // Example: 63 letters and then one surrogate pair make 65 units. The cut to 64 leaves the
        // pair's high half last, it is dropped, and 63 units remain. A low half in last place
        // closes a whole pair and is kept.
        char16_t const last = name.back();
        if (last >= 0xD800 && last < 0xDC00)
            name.pop_back();
    }
    return true;
}

// Counts units up to the first zero, which the caller must supply, since nothing else bounds the
// loop; the zero itself is left out of the string. A zero in first place gives an empty name.
std::u16string WideNameOf(const uint16_t* text) {
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

// Sets a name built by `made` through `assign`; a text that cannot be read
// leaves the name as it was.
template <typename Made, typename Assign>
bool SetStrengthName(Made made, Assign assign) noexcept {
    // The text is completed in a local string before `assign` sees it, so a failed conversion
    // can't touch the stored name. Both callables run inside the try, because the function is
    // noexcept and its callers return straight to C.
    try {
        std::u16string name;
        if (!made(name))
            return Cap::Fail(Cap::NullOrRefused, false);
        assign(name);
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

// A map entry is a pair of a key and a workout. The address of the second half is what WorkoutAt
// can cast back; the address of the pair would not do.
const void* WorkoutHandleOf(StrengthWorkouts::value_type const& entry) {
    return &entry.second;
}
// The address of an element in the vector, so the handle is good only while the list keeps that
// element in place.
const void* StrengthExerciseHandleOf(O::Strength::Exercise const& exercise) {
    return &exercise;
}
const void* StrengthResultHandleOf(O::Strength::Result const& result) {
    return &result;
}

} // namespace

// `exercises` ends at a null entry or after 20 entries. The index is tested first, so a full list
// of 20 needs no closing null. A null list makes a workout without exercises. The exercises are
// copied: the client still owns the originals, and later changes to them don't reach the workout.
void* OrvoCreateStrengthWorkout(const void* const* exercises) {
    try {
        StrengthExercises copied;
        if (exercises)
            for (std::size_t i = 0; i < StrengthMostExercises && exercises[i]; ++i)
                copied.push_back(*StrengthExerciseAt(exercises[i]));
        return new O::Strength::Workout(std::u16string(), copied);
    } catch (...) {
        // Covers the copying as well as the allocation. Null is the whole report: unlike the bool
        // entries, this one sets no error code.
        return nullptr;
    }
}

void OrvoDeleteStrengthWorkout(void* workout) {
    delete WorkoutAt(workout);
}

// Hands out the address of the workout's own text, not a copy, so the pointer must not outlive the
// workout.
bool OrvoGetStrengthWorkoutName(const void* workout, const void** name) {
    if (!workout || !name)
        return Cap::Fail(Cap::NullOrRefused, false);
    *name = &WorkoutAt(workout)->name();
    return true;
}

bool OrvoSetStrengthWorkoutName(void* workout, const char* name) {
    if (!workout || !name)
        return Cap::Fail(Cap::NullOrRefused, false);
    return SetStrengthName([&](std::u16string& made) { return StrengthNameOf(name, made); },
                           [&](std::u16string const& made) { WorkoutAt(workout)->name(made); });
}

bool OrvoSetStrengthWorkoutNameWide(void* workout, const uint16_t* name) {
    if (!workout || !name)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The units are taken as they are, with no conversion that could refuse them, so the first
    // lambda answers true; an exception is the one way left to fail.
    return SetStrengthName(
        [&](std::u16string& made) {
            made = WideNameOf(name);
            return true;
        },
        [&](std::u16string const& made) { WorkoutAt(workout)->name(made); });
}

bool OrvoGetStrengthWorkoutExerciseCollection(const void* workout, const void** exercises) {
    if (!workout || !exercises)
        return Cap::Fail(Cap::NullOrRefused, false);
    *exercises = &WorkoutAt(workout)->exercises();
    return true;
}

unsigned int OrvoGetStrengthWorkoutCollectionSize(const void* collection) {
    return Cap::ListSize<StrengthWorkouts>(collection);
}

unsigned int OrvoIterateStrengthWorkoutCollection(const void* collection,
                                                  OrvoStrengthCallback callback, void* user) {
    return Cap::IterateList<StrengthWorkouts>(collection, callback, user, WorkoutHandleOf);
}

// `monitor` must point at the Monitor::Abstract base, because a cast from void adjusts no address.
// The dynamic_cast then looks for the trainer at run time, and a unit without one is refused
// before the number is looked at.
bool OrvoSetStrengthWorkout(const void* monitor, const void* workout, unsigned int number) {
    if (!monitor || !workout)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The trainer is an interface of the monitor, which the C side holds as
    // const; the write goes to the unit, not to what the handle shows.
    auto* const trainer = dynamic_cast<O::Strength::Trainer*>(
        const_cast<O::Monitor::Abstract*>(static_cast<O::Monitor::Abstract const*>(monitor)));
    if (!trainer)
        return Cap::Fail(Cap::NullOrRefused, false);
    // No unit has a place numbered beyond an int.
    if (number > static_cast<unsigned int>(INT_MAX))
        return Cap::Fail(Cap::OutOfRange, false);
    try {
        // The check above makes this cast exact: 2147483647 passes, whereas 2147483648 was refused
        // and can't turn into a negative place.
        trainer->workout(static_cast<int>(number), *WorkoutAt(workout));
        return true;
    } catch (O::Exception::OutOfRange<int> const&) {
        // A place the unit does not have, refused before anything is sent.
        return Cap::Fail(Cap::OutOfRange, false);
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

void* OrvoCreateStrengthExercise(void) {
    try {
        return new O::Strength::Exercise();
    } catch (...) {
        return nullptr;
    }
}

void OrvoDeleteStrengthExercise(void* exercise) {
    delete StrengthExerciseAt(exercise);
}

bool OrvoGetStrengthExerciseName(const void* exercise, const void** name) {
    if (!exercise || !name)
        return Cap::Fail(Cap::NullOrRefused, false);
    *name = &StrengthExerciseAt(exercise)->name();
    return true;
}

bool OrvoSetStrengthExerciseName(void* exercise, const char* name) {
    if (!exercise || !name)
        return Cap::Fail(Cap::NullOrRefused, false);
    return SetStrengthName(
        [&](std::u16string& made) { return StrengthNameOf(name, made); },
        [&](std::u16string const& made) { StrengthExerciseAt(exercise)->name(made); });
}

bool OrvoSetStrengthExerciseNameWide(void* exercise, const uint16_t* name) {
    if (!exercise || !name)
        return Cap::Fail(Cap::NullOrRefused, false);
    return SetStrengthName(
        [&](std::u16string& made) {
            made = WideNameOf(name);
            return true;
        },
        [&](std::u16string const& made) { StrengthExerciseAt(exercise)->name(made); });
}

bool OrvoGetStrengthExerciseRepetitions(const void* exercise, const void** limit) {
    if (!exercise || !limit)
        return Cap::Fail(Cap::NullOrRefused, false);
    *limit = &StrengthExerciseAt(exercise)->repetitions();
    return true;
}

// Requires minimum <= maximum <= 254: 8 to 12 and 254 to 254 pass, 12 to 8 and 10 to 255 are
// refused. Bounding the maximum is enough, as the minimum can't exceed it. Zero passes for either.
bool OrvoSetStrengthExerciseRepetitions(void* exercise, const void* limit) {
    if (!exercise || !limit)
        return Cap::Fail(Cap::NullOrRefused, false);
    auto const& repetitions = *static_cast<O::Limit<unsigned int> const*>(limit);
    if (!(repetitions.minimum() <= repetitions.maximum() &&
          repetitions.maximum() < StrengthRepetitionsBeyond))
        return Cap::Fail(Cap::NullOrRefused, false);
    StrengthExerciseAt(exercise)->repetitions(repetitions);
    return true;
}

bool OrvoGetStrengthExerciseSets(const void* exercise, unsigned int* sets) {
    if (!exercise || !sets)
        return Cap::Fail(Cap::NullOrRefused, false);
    *sets = StrengthExerciseAt(exercise)->sets();
    return true;
}

// Zero sets are accepted. A negative int passed by a C client turns into a huge unsigned value and
// is refused by the same comparison.
bool OrvoSetStrengthExerciseSets(void* exercise, unsigned int sets) {
    if (!exercise || sets > StrengthMostSets)
        return Cap::Fail(Cap::NullOrRefused, false);
    StrengthExerciseAt(exercise)->sets(sets);
    return true;
}

bool OrvoGetStrengthExerciseWeight(const void* exercise, const void** weight) {
    if (!exercise || !weight)
        return Cap::Fail(Cap::NullOrRefused, false);
    *weight = &StrengthExerciseAt(exercise)->weight();
    return true;
}

// With the factor above, 29726 kg is about 65534.6 pounds and passes, while 29727 kg is about
// 65536.8 and is refused. Infinity passes the first comparison and fails the second.
bool OrvoSetStrengthExerciseWeight(void* exercise, double kilograms) {
    // NaN fails both comparisons.
    if (!exercise || !(kilograms >= 0.0) ||
        !(kilograms * StrengthPoundsPerKilogram < StrengthPoundsBeyond))
        return Cap::Fail(Cap::NullOrRefused, false);
    try {
        StrengthExerciseAt(exercise)->weight(kilograms);
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

unsigned int OrvoGetStrengthExerciseCollectionSize(const void* collection) {
    return Cap::ListSize<StrengthExercises>(collection);
}

unsigned int OrvoIterateStrengthExerciseCollection(const void* collection,
                                                   OrvoStrengthCallback callback, void* user) {
    return Cap::IterateList<StrengthExercises>(collection, callback, user,
                                               StrengthExerciseHandleOf);
}

bool OrvoGetStrengthResultIndex(const void* result, unsigned int* index) {
    if (!result || !index)
        return Cap::Fail(Cap::NullOrRefused, false);
    *index = StrengthResultAt(result)->index();
    return true;
}

bool OrvoGetStrengthResultWid(const void* result, unsigned int* wid) {
    if (!result || !wid)
        return Cap::Fail(Cap::NullOrRefused, false);
    *wid = StrengthResultAt(result)->wid();
    return true;
}

// The time is converted into the caller's OrvoDateTime, so, unlike the pointers from the name
// getters, it doesn't depend on how long the result lives.
bool OrvoGetStrengthResultStart(const void* result, OrvoDateTime* start) {
    if (!result || !start)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DateTimeOut(StrengthResultAt(result)->start(), start);
    return true;
}

bool OrvoGetStrengthResultEnd(const void* result, OrvoDateTime* end) {
    if (!result || !end)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DateTimeOut(StrengthResultAt(result)->end(), end);
    return true;
}

unsigned int OrvoGetStrengthResultCollectionSize(const void* collection) {
    return Cap::ListSize<StrengthResults>(collection);
}

unsigned int OrvoIterateStrengthResultCollection(const void* collection,
                                                 OrvoStrengthCallback callback, void* user) {
    return Cap::IterateList<StrengthResults>(collection, callback, user, StrengthResultHandleOf);
}
