// The sample entries of the C interface: the walks over an exercise's
// time-keyed series (heart rate, speed, pace, pauses), the reads of single
// samples, the heart-rate and energy samples a client may own, and the
// cumulative durations and distances of laps.
#include "liborvo/capi/guard.h"
#include "liborvo/capi/values.h"
#include "liborvo/consumption/consumption.h"
#include "liborvo/distance/distance.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/pace/pace.h"
#include "liborvo/pause/pause.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/cumulative.h"

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

// Each (offset, sample) pair in ascending offset, the offset handed over in
// a structure of this call's own, until a callback returns 0; the count of
// the others.
template <typename Series>
unsigned int IterateSeries(const void* series, OrvoSampleCallback callback, void* user) {
    // A null series or callback simply gives 0 and sets no code here, so the result does not tell
    // it from an empty series.
    unsigned int accepted = 0;
    if (!series || !callback)
        return accepted;
    for (auto const& timed : *static_cast<Series const*>(series)) {
        // Declared inside the loop, the offset lives for one callback only; a client that wants to
        // keep it must copy the fields. The sample pointer next to it refers to the element in the
        // series and not to a copy, so it lasts as long as that element does.
        OrvoDuration offset;
        Cap::DurationOut(timed.first, &offset);
        // The callback has already seen the pair it refuses, but that pair is not counted: a 0 on
        // the third of five pairs gives three calls and a result of 2.
        if (!callback(&offset, &timed.second, user))
            break;
        ++accepted;
    }
    return accepted;
}

// The handle is cast unchecked, so T must be the type it really designates. This const form serves
// the reads; the mutable one below serves the setters and deletes.
template <typename T>
T const* SampleAt(const void* handle) {
    return static_cast<T const*>(handle);
}

template <typename T>
T* SampleAt(void* handle) {
    return static_cast<T*>(handle);
}

// A plain read of sample `T` through `read`, stored in `*out`.
template <typename T, typename Out, typename Read>
bool ReadSample(const void* sample, Out* out, Read read) noexcept {
    // Both pointers are tested before `read` runs, so the lambdas of the entries can take a
    // reference and need no checks. A failed read leaves *out as it was.
    if (!sample || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    *out = read(*SampleAt<T>(sample));
    return true;
}

// For durations, which cannot cross as a plain number: the library's value is converted into the
// caller's structure, so the result does not depend on the sample afterwards.
template <typename T, typename Read>
bool ReadSampleDuration(const void* sample, OrvoDuration* out, Read read) noexcept {
    if (!sample || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DurationOut(read(*SampleAt<T>(sample)), out);
    return true;
}

// The same pattern as for durations, kept separate because date and time go through a different
// conversion into another structure.
template <typename T, typename Read>
bool ReadSampleStamp(const void* sample, OrvoDateTime* out, Read read) noexcept {
    if (!sample || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DateTimeOut(read(*SampleAt<T>(sample)), out);
    return true;
}

// `read` must return a reference, which is why the lambdas passed here spell out `-> auto const&`.
// Without it a lambda would return a copy, and taking its address would not compile. The handle
// borrows from the sample and must not be deleted.
template <typename T, typename Read>
bool ReadSampleHandle(const void* sample, const void** out, Read read) noexcept {
    if (!sample || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    *out = &read(*SampleAt<T>(sample));
    return true;
}

// The energy setters store one unit and derive the other.
template <typename Change>
bool ChangeConsumption(void* sample, const unsigned int* value, Change change) noexcept {
    if (!sample || !value)
        return Cap::Fail(Cap::NullOrRefused, false);
    // Unlike the plain reads, a change may be refused by the library, and its exception must
    // become a code before it reaches the noexcept boundary. The value has been copied out of the
    // caller's pointer by then.
    try {
        change(*SampleAt<O::Consumption::Sample>(sample), *value);
        return true;
    } catch (...) {
        return Cap::Fail(Cap::CurrentCode(Cap::ConnectionOnly), false);
    }
}

using DurationCumulative = O::Cumulative<O::Duration>;
using DistanceCumulative = O::Cumulative<O::Distance::Sample>;

} // namespace

extern "C" {

// The collection type named here must be the one OrvoIterateHeartrateCollection names, because
// both entries read the same untyped handle. The same holds for the other size and iterate pairs.
unsigned int OrvoGetHeartrateCollectionSize(const void* series) {
    return Cap::ListSize<O::Heartrate::Collection>(series);
}

unsigned int OrvoGetSpeedCollectionSize(const void* series) {
    return Cap::ListSize<O::Speed::Collection>(series);
}

unsigned int OrvoGetPaceCollectionSize(const void* series) {
    return Cap::ListSize<O::Pace::Collection>(series);
}

unsigned int OrvoGetPauseCollectionSize(const void* series) {
    return Cap::ListSize<O::Pause::Collection>(series);
}

// The samples the callback receives belong to the series: they can go to the heart-rate reads, but
// not to OrvoDeleteHeartrate.
unsigned int OrvoIterateHeartrateCollection(const void* series, OrvoSampleCallback callback,
                                            void* user) {
    return IterateSeries<O::Heartrate::Collection>(series, callback, user);
}

unsigned int OrvoIterateSpeedCollection(const void* series, OrvoSampleCallback callback,
                                        void* user) {
    return IterateSeries<O::Speed::Collection>(series, callback, user);
}

unsigned int OrvoIteratePaceCollection(const void* series, OrvoSampleCallback callback,
                                       void* user) {
    return IterateSeries<O::Pace::Collection>(series, callback, user);
}

unsigned int OrvoIteratePauseCollection(const void* series, OrvoSampleCallback callback,
                                        void* user) {
    return IterateSeries<O::Pause::Collection>(series, callback, user);
}

// The client owns the result and releases it with OrvoDeleteHeartrate. Failure shows as null
// alone, with no code set here.
void* OrvoCreateHeartrate(void) {
    try {
        return new O::Heartrate::Sample();
    } catch (...) {
        return nullptr;
    }
}

// Meant for samples from OrvoCreateHeartrate. Those reached through a series, a range or an
// optional are parts of another object, and deleting one would corrupt its owner. Null is ignored.
void OrvoDeleteHeartrate(void* sample) {
    delete SampleAt<O::Heartrate::Sample>(sample);
}

bool OrvoGetHeartrateBpm(const void* sample, uint8_t* bpm) {
    return ReadSample<O::Heartrate::Sample>(sample, bpm,
                                            [](O::Heartrate::Sample const& s) { return s.bpm(); });
}

bool OrvoSetHeartrateBpm(void* sample, const uint8_t* bpm) {
    if (!sample || !bpm)
        return Cap::Fail(Cap::NullOrRefused, false);
    // The sample changes in place, so every holder of this handle sees the new rate. No range is
    // tested here: whatever byte the client gives, 0 and 255 included, is passed on.
    SampleAt<O::Heartrate::Sample>(sample)->bpm(*bpm);
    return true;
}

// The reserve comes out as a handle into the sample, not as a number, and goes no further than the
// sample's own life. The percent entry works alike.
bool OrvoGetHeartrateReserve(const void* sample, const void** reserve) {
    return ReadSampleHandle<O::Heartrate::Sample>(
        sample, reserve, [](O::Heartrate::Sample const& s) -> auto const& { return s.reserve(); });
}

bool OrvoGetHeartratePercent(const void* sample, const void** percent) {
    return ReadSampleHandle<O::Heartrate::Sample>(
        sample, percent, [](O::Heartrate::Sample const& s) -> auto const& { return s.percent(); });
}

bool OrvoGetSpeedKmh(const void* sample, float* kmh) {
    return ReadSample<O::Speed::Sample>(sample, kmh,
                                        [](O::Speed::Sample const& s) { return s.kmh(); });
}

bool OrvoGetSpeedMph(const void* sample, float* mph) {
    return ReadSample<O::Speed::Sample>(sample, mph,
                                        [](O::Speed::Sample const& s) { return s.mph(); });
}

// The lambda returns a reference to avoid a needless copy of the duration before
// ReadSampleDuration converts it.
bool OrvoGetPacePerKilometer(const void* sample, OrvoDuration* pace) {
    return ReadSampleDuration<O::Pace::Sample>(
        sample, pace, [](O::Pace::Sample const& s) -> auto const& { return s.perkm(); });
}

bool OrvoGetPacePerMile(const void* sample, OrvoDuration* pace) {
    return ReadSampleDuration<O::Pace::Sample>(
        sample, pace, [](O::Pace::Sample const& s) -> auto const& { return s.permile(); });
}

// Start and end are written to the caller's structures, so they may be kept after the pause series
// has gone.
bool OrvoGetPauseStart(const void* sample, OrvoDateTime* start) {
    return ReadSampleStamp<O::Pause::Sample>(
        sample, start, [](O::Pause::Sample const& s) -> auto const& { return s.start(); });
}

bool OrvoGetPauseEnd(const void* sample, OrvoDateTime* end) {
    return ReadSampleStamp<O::Pause::Sample>(
        sample, end, [](O::Pause::Sample const& s) -> auto const& { return s.end(); });
}

bool OrvoGetPausePosition(const void* sample, unsigned int* position) {
    return ReadSample<O::Pause::Sample>(sample, position,
                                        [](O::Pause::Sample const& s) { return s.position(); });
}

bool OrvoGetDistanceKilometers(const void* sample, double* kilometers) {
    return ReadSample<O::Distance::Sample>(
        sample, kilometers, [](O::Distance::Sample const& s) { return s.kilometers(); });
}

bool OrvoGetDistanceMiles(const void* sample, double* miles) {
    return ReadSample<O::Distance::Sample>(sample, miles,
                                           [](O::Distance::Sample const& s) { return s.miles(); });
}

// There is no separate create entry for energy samples: null asks for a default one, anything else
// for a copy. This is also how a client turns a borrowed sample into one it owns and may change.
void* OrvoCopyConsumption(const void* sample) {
    try {
        return sample ? new O::Consumption::Sample(*SampleAt<O::Consumption::Sample>(sample))
                      : new O::Consumption::Sample();
    } catch (...) {
        return nullptr;
    }
}

// For samples from OrvoCopyConsumption; the typed cast makes the right destructor run, and null
// does nothing.
void OrvoDeleteConsumption(void* sample) {
    delete SampleAt<O::Consumption::Sample>(sample);
}

bool OrvoGetConsumptionJoules(const void* sample, unsigned int* joules) {
    return ReadSample<O::Consumption::Sample>(
        sample, joules, [](O::Consumption::Sample const& s) { return s.joules(); });
}

bool OrvoGetConsumptionCalories(const void* sample, unsigned int* calories) {
    return ReadSample<O::Consumption::Sample>(
        sample, calories, [](O::Consumption::Sample const& s) { return s.calories(); });
}

// The library overloads joules() for reading and writing, and the argument `v` selects the writing
// form. Since each setter also derives the other unit, the later of a joules and a calories call
// decides both figures.
bool OrvoSetConsumptionJoules(void* sample, const unsigned int* joules) {
    return ChangeConsumption(sample, joules,
                             [](O::Consumption::Sample& s, unsigned int v) { s.joules(v); });
}

bool OrvoSetConsumptionCalories(void* sample, const unsigned int* calories) {
    return ChangeConsumption(sample, calories,
                             [](O::Consumption::Sample& s, unsigned int v) { s.calories(v); });
}

// Part reads value() and Split reads cumulative() from the same object, so one handle serves both
// entries. The cast expects a cumulative of durations; a distance handle would be misread.
bool OrvoGetCumulativeDurationPart(const void* cumulative, OrvoDuration* part) {
    return ReadSampleDuration<DurationCumulative>(
        cumulative, part, [](DurationCumulative const& c) -> auto const& { return c.value(); });
}

bool OrvoGetCumulativeDurationSplit(const void* cumulative, OrvoDuration* split) {
    return ReadSampleDuration<DurationCumulative>(
        cumulative, split,
        [](DurationCumulative const& c) -> auto const& { return c.cumulative(); });
}

// Distances cross as handles where durations cross as structures, so a second call is needed: the
// result goes to OrvoGetDistanceKilometers or OrvoGetDistanceMiles while the cumulative still
// exists.
bool OrvoGetCumulativeDistancePart(const void* cumulative, const void** part) {
    return ReadSampleHandle<DistanceCumulative>(
        cumulative, part, [](DistanceCumulative const& c) -> auto const& { return c.value(); });
}

bool OrvoGetCumulativeDistanceSplit(const void* cumulative, const void** split) {
    return ReadSampleHandle<DistanceCumulative>(
        cumulative, split,
        [](DistanceCumulative const& c) -> auto const& { return c.cumulative(); });
}

} // extern "C"
