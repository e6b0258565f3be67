// The lap entries of the C interface: the walk over an exercise's manual or
// automatic laps, the tests of a lap's kinds (a model's lap may be several at
// once) and the reads of its values. Every handle written points into the
// lap, which the exercise keeps.
#include "liborvo/circuit/lap.h"
#include "liborvo/capi/features.h"
#include "liborvo/capi/guard.h"
#include "liborvo/capi/values.h"
#include "liborvo/distance/distance.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/pace/pace.h"
#include "liborvo/speed/speed.h"

#include <vector>

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

using CircuitLap = O::Circuit::Lap;

CircuitLap const* CapiLapAt(const void* handle) {
    return static_cast<CircuitLap const*>(handle);
}

const void* LapHandleOf(CircuitLap* lap) {
    return lap;
}

// Numbered as clients know them: heart rate, speed, pace, distance.
Cap::FeatureTest const LapFeatureTests[] = {
    Cap::HasKind<CircuitLap, O::Heartrate::Lap>,
    Cap::HasKind<CircuitLap, O::Speed::Lap>,
    Cap::HasKind<CircuitLap, O::Pace::Lap>,
    Cap::HasKind<CircuitLap, O::Distance::Lap>,
};
Cap::FeatureTable<4> const LapFeatures(LapFeatureTests);

// A kind's value of the lap: the handle `part` gives, or code 3 for a lap
// not of that kind.
template <typename Kind, typename Part>
bool LapPartOf(const void* lap, const void** out, Part part) noexcept {
    if (!lap || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    auto const* const kind = dynamic_cast<Kind const*>(CapiLapAt(lap));
    if (!kind)
        return Cap::Fail(Cap::WrongKind, false);
    *out = &part(*kind);
    return true;
}

} // namespace

extern "C" {

unsigned int OrvoGetLapCollectionSize(const void* laps) {
    return Cap::ListSize<O::Circuit::Collection>(laps);
}

unsigned int OrvoIterateLapCollection(const void* laps, OrvoLapCallback callback, void* user) {
    return Cap::IterateList<O::Circuit::Collection>(laps, callback, user, LapHandleOf);
}

bool OrvoLapHasHeartrateFeature(const void* lap) {
    return LapFeatureTests[0](lap);
}

bool OrvoLapHasSpeedFeature(const void* lap) {
    return LapFeatureTests[1](lap);
}

bool OrvoLapHasPaceFeature(const void* lap) {
    return LapFeatureTests[2](lap);
}

bool OrvoLapHasDistanceFeature(const void* lap) {
    return LapFeatureTests[3](lap);
}

bool OrvoLapHasFeature(const void* lap, unsigned int feature) {
    return LapFeatures.has(lap, feature);
}

unsigned int OrvoGetLapFeatures(const void* lap, unsigned int* features) {
    return LapFeatures.list(lap, features);
}

unsigned int OrvoGetLapFeatureCount(const void* lap) {
    return LapFeatures.present(lap);
}

unsigned int OrvoGetLapFeaturesCount(void) {
    return LapFeatures.count();
}

unsigned int OrvoLapHasFeatures(const void* lap, const unsigned int* features, unsigned int count) {
    return LapFeatures.hasAll(lap, features, count);
}

bool OrvoGetLapIndex(const void* lap, unsigned int* index) {
    if (!lap || !index)
        return Cap::Fail(Cap::NullOrRefused, false);
    *index = CapiLapAt(lap)->index();
    return true;
}

bool OrvoGetLapStart(const void* lap, OrvoDateTime* start) {
    if (!lap || !start)
        return Cap::Fail(Cap::NullOrRefused, false);
    Cap::DateTimeOut(CapiLapAt(lap)->start(), start);
    return true;
}

bool OrvoGetLapDuration(const void* lap, const void** duration) {
    if (!lap || !duration)
        return Cap::Fail(Cap::NullOrRefused, false);
    *duration = &CapiLapAt(lap)->duration();
    return true;
}

bool OrvoGetLapDistance(const void* lap, const void** distance) {
    return LapPartOf<O::Distance::Lap>(
        lap, distance, [](O::Distance::Lap const& l) -> auto const& { return l.distance(); });
}

bool OrvoGetLapPace(const void* lap, const void** pace) {
    return LapPartOf<O::Pace::Lap>(
        lap, pace, [](O::Pace::Lap const& l) -> auto const& { return l.pace(); });
}

bool OrvoGetLapSpeed(const void* lap, const void** speed) {
    return LapPartOf<O::Speed::Lap>(
        lap, speed, [](O::Speed::Lap const& l) -> auto const& { return l.speed(); });
}

bool OrvoGetLapHeartrate(const void* lap, const void** heartrate) {
    return LapPartOf<O::Heartrate::Lap>(
        lap, heartrate, [](O::Heartrate::Lap const& l) -> auto const& { return l.heartrate(); });
}

} // extern "C"
