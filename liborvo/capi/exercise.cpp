// The exercise entries of the C interface: the walk over a monitor's
// exercise list, each exercise's own index, name, start and duration, and
// the per-exercise reads of the monitor's sample capabilities (summaries,
// sensors and the collections of laps, pauses, samples, focuses, zones and
// strength results). The per-exercise reads take the monitor too: it is the
// monitor that answers for one of its exercises.
#include "liborvo/activity/activity.h"
#include "liborvo/capi/device.h"
#include "liborvo/capi/guard.h"
#include "liborvo/capi/values.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/consumption/monitor.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/focus/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/pace/counter.h"
#include "liborvo/pause/recorder.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/strength/strength.h"
#include "liborvo/user/recorder.h"
#include "liborvo/zone/monitor.h"

#include <string>
#include <vector>

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

using CapiExercise = O::Exercise::Abstract;
using ExerciseList = std::vector<CapiExercise*>;

// Matches ExerciseHandleOf: a handle is the address of the Abstract part, and it must be cast back
// to exactly that type. Null is for the caller to test.
CapiExercise const* ExerciseAt(const void* handle) {
    return static_cast<CapiExercise const*>(handle);
}

// The list holds pointers, so the handle is the exercise itself and not its slot in the list. The
// pointer already has the type ExerciseAt expects, and no cast is needed before it becomes void.
const void* ExerciseHandleOf(CapiExercise* exercise) {
    return exercise;
}

// The string is made at the first call and never deleted, so a handle to it stays good even while
// static objects are being destroyed at exit. Nameless exercises all share it.
std::u16string const& NamelessExercise() {
    static std::u16string const* const empty = new std::u16string();
    return *empty;
}

// Whether an exercise that is not the monitor's own is the caller's fault
// (code 1) or falls to the catch-all (65535): the value reads say the first,
// the collection reads the second.
enum class ForeignExercise { Refused, Unknown };

// One per-exercise read through the capability `I`: `store` writes what
// `read` gives through `out`. A monitor without `I` is code 3.
template <typename I, typename Out, typename Read, typename Store>
bool ReadOfExercise(const void* monitor, const void* exercise, Out* out, ForeignExercise foreign,
                    Read read, Store store) noexcept {
    // All three pointers are tested before the monitor is asked for anything, so a null argument
    // gives code 1 even on a monitor that lacks the capability.
    if (!monitor || !exercise || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    I* const capability = Cap::CapabilityOf<I>(monitor);
    if (!capability)
        return Cap::Fail(Cap::WrongKind, false);
    try {
        // The read runs before the store, so a read that throws leaves the output untouched. The
        // result is the store's own, which lets a store turn down a value that was read without
        // trouble, as the main focus does.
        return store(read(*capability, *ExerciseAt(exercise)), out);
    } catch (O::Exception::Argument<CapiExercise&> const&) {
        // The braces give both arms of the choice the type std::uint16_t, the type in which the
        // code is passed on. This handler must stay ahead of the catch-all, which would otherwise
        // take the refusal too and lose the difference between the two kinds of read.
        return Cap::Fail(foreign == ForeignExercise::Refused ? std::uint16_t{Cap::NullOrRefused}
                                                             : std::uint16_t{Cap::Unknown},
                         false);
    } catch (...) {
        // Whatever is not a refused exercise ends here, link failures among it. CurrentCode is
        // given no exception, so it has to be called inside the handler.
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

// What most reads store: the address of the object the monitor keeps.
template <typename I, typename Read>
bool HandleOfExercise(const void* monitor, const void* exercise, const void** out,
                      ForeignExercise foreign, Read read) noexcept {
    // The address stored outlives this call, so `read` must return a reference to something the
    // monitor keeps. That is why the lambdas passed in spell out `-> auto const&`: without it a
    // lambda returns a copy, and the handle would point at a temporary that is gone.
    return ReadOfExercise<I>(monitor, exercise, out, foreign, read,
                             [](auto const& kept, const void** to) {
                                 *to = &kept;
                                 return true;
                             });
}

} // namespace

extern "C" {

unsigned int OrvoGetExerciseCollectionSize(const void* exercises) {
    return Cap::ListSize<ExerciseList>(exercises);
}

// ExerciseHandleOf is passed along to turn a list element into the handle the callback works with,
// the same kind of handle the other exercise entries take.
unsigned int OrvoIterateExerciseCollection(const void* exercises, OrvoExerciseCallback callback,
                                           void* user) {
    return Cap::IterateList<ExerciseList>(exercises, callback, user, ExerciseHandleOf);
}

bool OrvoGetExerciseIndex(const void* exercise, unsigned int* index) {
    if (!exercise || !index)
        return Cap::Fail(Cap::NullOrRefused, false);
    *index = ExerciseAt(exercise)->index();
    return true;
}

bool OrvoGetExerciseName(const void* exercise, const void** name) {
    if (!exercise || !name)
        return Cap::Fail(Cap::NullOrRefused, false);
    // A missing name is not an error: the client gets the shared empty string and true, so a
    // successful call never yields a null name. When there is a name, the handle points into the
    // exercise's own optional and is no copy.
    O::Optional<std::u16string> const& held = ExerciseAt(exercise)->name();
    *name = held.valid() ? &*held : &NamelessExercise();
    return true;
}

bool OrvoGetExerciseStart(const void* exercise, OrvoDateTime* start) {
    if (!exercise || !start)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DateTimeOut(ExerciseAt(exercise)->start(), start);
    return true;
}

bool OrvoGetExerciseDuration(const void* exercise, OrvoDuration* duration) {
    if (!exercise || !duration)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DurationOut(ExerciseAt(exercise)->duration(), duration);
    return true;
}

// Values: an exercise of another monitor is refused with code 1.

bool OrvoGetExercisePaceSensor(const void* monitor, const void* exercise, const void** sensor) {
    // The sensor comes from the same capability as the pace and the pace samples, so a monitor
    // without Pace::Counter answers code 3 to all three entries.
    return HandleOfExercise<O::Pace::Counter>(
        monitor, exercise, sensor, ForeignExercise::Refused,
        [](O::Pace::Counter & m, CapiExercise const& e) -> auto const& { return m.sensor(e); });
}

bool OrvoGetExerciseSpeedSensor(const void* monitor, const void* exercise, const void** sensor) {
    // Speed follows the pattern of pace: sensor, summary and samples are three reads of one
    // Velocimeter.
    return HandleOfExercise<O::Speed::Velocimeter>(
        monitor, exercise, sensor, ForeignExercise::Refused, [
        ](O::Speed::Velocimeter & m, CapiExercise const& e) -> auto const& { return m.sensor(e); });
}

bool OrvoGetExerciseUserHrMax(const void* monitor, const void* exercise, const void** hrmax) {
    // The maximum is read for this one exercise through User::Recorder. The client receives a
    // handle to the object behind it, not a number.
    return HandleOfExercise<O::User::Recorder>(
        monitor, exercise, hrmax, ForeignExercise::Refused,
        [](O::User::Recorder & m, CapiExercise const& e) -> auto const& { return m.hrmax(e); });
}

bool OrvoGetExerciseSteps(const void* monitor, const void* exercise, unsigned int* steps) {
    // The count is returned by value, so HandleOfExercise would store the address of a temporary.
    // The entry uses ReadOfExercise directly, with a store that copies the number to the caller.
    return ReadOfExercise<O::Activity::Recorder>(
        monitor, exercise, steps, ForeignExercise::Refused,
        [](O::Activity::Recorder& m, CapiExercise const& e) { return m.steps(e); },
        [](unsigned int counted, unsigned int* to) {
            *to = counted;
            return true;
        });
}

bool OrvoGetExerciseConsumption(const void* monitor, const void* exercise,
                                const void** consumption) {
    // The exercise alone is not enough: the consumption is asked of the monitor, with the exercise
    // as the key. One that belongs to another monitor is refused with code 1.
    return HandleOfExercise<O::Consumption::Monitor>(
        monitor, exercise, consumption, ForeignExercise::Refused,
        [](O::Consumption::Monitor & m, CapiExercise const& e) -> auto const& {
            return m.consumption(e);
        });
}

bool OrvoGetExerciseDistance(const void* monitor, const void* exercise, const void** distance) {
    // The handle refers to the distance object kept on the monitor's side, so nothing is converted
    // or rounded on the way out.
    return HandleOfExercise<O::Distance::Odometer>(
        monitor, exercise, distance, ForeignExercise::Refused,
        [](O::Distance::Odometer & m, CapiExercise const& e) -> auto const& {
            return m.distance(e);
        });
}

bool OrvoGetExerciseMainFocus(const void* monitor, const void* exercise, const void** focus) {
    // This read needs a store of its own, because a successful answer may still mean that there is
    // no focus. The shared empty one is known by its address and not by its content, so a focus
    // that merely holds empty values is still handed out. The refusal has the same code as a
    // monitor without focuses, and the output stays unwritten.
    return ReadOfExercise<O::Focus::Monitor>(
        monitor, exercise, focus, ForeignExercise::Refused,
        [](O::Focus::Monitor & m, CapiExercise const& e) -> auto const& { return m.focus(e); },
        [](O::Focus::Base const& main, const void** to) {
            // A model that marks no main focus answers with the shared empty
            // one: nothing to read.
            if (&main == &O::Exercise::Empty<O::Focus::Base>())
                return Cap::Fail(Cap::WrongKind, false);
            *to = &main;
            return true;
        });
}

bool OrvoGetExercisePace(const void* monitor, const void* exercise, const void** pace) {
    // This is the summary for the whole exercise, where OrvoGetExercisePaceCollection gives the
    // samples. They also differ in refusal: an exercise of another monitor is 1 here and 65535
    // there.
    return HandleOfExercise<O::Pace::Counter>(
        monitor, exercise, pace, ForeignExercise::Refused,
        [](O::Pace::Counter & m, CapiExercise const& e) -> auto const& { return m.pace(e); });
}

bool OrvoGetExerciseSpeed(const void* monitor, const void* exercise, const void** speed) {
    // Speed and pace are separate capabilities, so a monitor may answer this entry and give code 3
    // for the pace, or the reverse.
    return HandleOfExercise<O::Speed::Velocimeter>(
        monitor, exercise, speed, ForeignExercise::Refused,
        [](O::Speed::Velocimeter & m, CapiExercise const& e) -> auto const& { return m.speed(e); });
}

bool OrvoGetExerciseHeartrate(const void* monitor, const void* exercise, const void** heartrate) {
    // The handle is to the summary object; the single readings come from
    // OrvoGetExerciseHeartrateCollection, through the same capability.
    return HandleOfExercise<O::Heartrate::Monitor>(
        monitor, exercise, heartrate, ForeignExercise::Refused,
        [](O::Heartrate::Monitor & m, CapiExercise const& e) -> auto const& {
            return m.heartrate(e);
        });
}

// Collections: an exercise of another monitor falls to the catch-all.

bool OrvoGetExerciseLapCollection(const void* monitor, const void* exercise, const void** laps) {
    // ForeignExercise::Unknown is what sets the collections apart: the same refusal that gives 1
    // in the value reads gives 65535 from here on. A client that tests for one code only would
    // miss the other.
    return HandleOfExercise<O::Circuit::Timer>(
        monitor, exercise, laps, ForeignExercise::Unknown,
        [](O::Circuit::Timer & m, CapiExercise const& e) -> auto const& { return m.laps(e); });
}

bool OrvoGetExerciseAutoLapCollection(const void* monitor, const void* exercise,
                                      const void** laps) {
    // Automatic laps are a list of their own beside laps(), both read from the same
    // Circuit::Timer. A client that wants all laps has to ask for both.
    return HandleOfExercise<O::Circuit::Timer>(
        monitor, exercise, laps, ForeignExercise::Unknown,
        [](O::Circuit::Timer & m, CapiExercise const& e) -> auto const& { return m.autolaps(e); });
}

bool OrvoGetExercisePauseCollection(const void* monitor, const void* exercise,
                                    const void** pauses) {
    // The handle is the address of the recorder's list, so it is read in place and there is
    // nothing for the client to delete.
    return HandleOfExercise<O::Pause::Recorder>(
        monitor, exercise, pauses, ForeignExercise::Unknown,
        [](O::Pause::Recorder & m, CapiExercise const& e) -> auto const& { return m.pauses(e); });
}

bool OrvoGetExerciseStrengtResultCollection(const void* monitor, const void* exercise,
                                            const void** results) {
    // The results come from Strength::Trainer; a monitor that does not implement it answers code 3
    // before the exercise is looked at.
    return HandleOfExercise<O::Strength::Trainer>(
        monitor, exercise, results, ForeignExercise::Unknown, [
        ](O::Strength::Trainer & m, CapiExercise const& e) -> auto const& { return m.results(e); });
}

bool OrvoGetExerciseFocusCollection(const void* monitor, const void* exercise,
                                    const void** focuses) {
    // No comparison with an empty object is made here, unlike for the main focus: the list is
    // handed out as it is, even when it has no entries.
    return HandleOfExercise<O::Focus::Monitor>(
        monitor, exercise, focuses, ForeignExercise::Unknown,
        [](O::Focus::Monitor & m, CapiExercise const& e) -> auto const& { return m.focuses(e); });
}

bool OrvoGetExerciseZoneCollection(const void* monitor, const void* exercise, const void** zones) {
    // What is stored is the address of the list that zones() refers to, so its type must stay the
    // one the entries that walk it cast back to.
    return HandleOfExercise<O::Zone::Monitor>(
        monitor, exercise, zones, ForeignExercise::Unknown,
        [](O::Zone::Monitor & m, CapiExercise const& e) -> auto const& { return m.zones(e); });
}

bool OrvoGetExercisePaceCollection(const void* monitor, const void* exercise,
                                   const void** samples) {
    // The samples come through the capability that also gives the pace summary, but under the
    // collections' rule for an exercise of another monitor.
    return HandleOfExercise<O::Pace::Counter>(
        monitor, exercise, samples, ForeignExercise::Unknown,
        [](O::Pace::Counter & m, CapiExercise const& e) -> auto const& { return m.samples(e); });
}

bool OrvoGetExerciseSpeedCollection(const void* monitor, const void* exercise,
                                    const void** samples) {
    // The reference to the sample list passes through the lambda, the read and the store without a
    // copy, so the cost here does not grow with the number of samples.
    return HandleOfExercise<O::Speed::Velocimeter>(
        monitor, exercise, samples, ForeignExercise::Unknown,
        [](O::Speed::Velocimeter & m, CapiExercise const& e) -> auto const& {
            return m.samples(e);
        });
}

bool OrvoGetExerciseHeartrateCollection(const void* monitor, const void* exercise,
                                        const void** samples) {
    // As with the other collections, the caller's pointer is written only after samples() has
    // returned, and keeps its old value on any failure.
    return HandleOfExercise<O::Heartrate::Monitor>(
        monitor, exercise, samples, ForeignExercise::Unknown,
        [](O::Heartrate::Monitor & m, CapiExercise const& e) -> auto const& {
            return m.samples(e);
        });
}

} // extern "C"
