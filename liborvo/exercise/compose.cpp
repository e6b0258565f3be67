// Lap and phase-result objects of the embedded exercise records.
#include "liborvo/exercise/compose.h"

#include "liborvo/system/measure.h"
#include "liborvo/system/polymorphic.h"

#include <utility>

namespace Orvo {
namespace Exercise {

namespace {

// The lap's class is deduced from the arguments, so the kinds passed and their order fix its type.
// Each ready kind is copied, and the caller owns the result.
template <typename... Kinds>
Circuit::Lap* ComposedLap(Circuit::Lap const& base, Kinds const&... kinds) {
    return new Polymorphic<Circuit::Lap, Kinds...>(base, kinds...);
}

// Class is named by the caller and Values are deduced, so one function serves all phase classes;
// their constructors must take the values in the order given.
template <typename Class, typename... Values>
::Orvo::Phase::Result* FocusedPhase(std::u16string const& name, unsigned char type,
                                    unsigned int target, unsigned int repeat,
                                    Cumulative<Duration> const& time,
                                    Heartrate::Focus const* heartrate, Speed::Focus const* speed,
                                    Values const&... values) {
    // A heart-rate focus wins when both pointers are set; the speed focus is then ignored.
    if (heartrate)
        return new Class(name, type, target, repeat, time, *heartrate, values...);
    if (speed)
        return new Class(name, type, target, repeat, time, *speed, values...);
    // Neither focus is in force, so the constructor without one is used.
    return new Class(name, type, target, repeat, time, values...);
}

} // namespace

// The ready parts go through the same switch as the plain values below, so equal part bits give
// the same class from either overload.
Circuit::Lap* ComposeLap(Circuit::Lap const& base, unsigned int parts,
                         Heartrate::Lap const& heartrate, Speed::Lap const& speed,
                         Pace::Lap const& pace, Distance::Lap const& distance,
                         Cadence::Lap const& cadence, Location::Lap const& location) {
    return LapOfParts(base, parts, heartrate, speed, pace, distance, cadence, location);
}

Circuit::Lap* ComposeLap(Circuit::Lap const& base, unsigned int parts,
                         Essential<Heartrate::Sample> const& heartrate,
                         Essential<Speed::Sample> const& speed, Essential<Pace::Sample> const& pace,
                         Distance::Lap const& distance, Essential<unsigned char> const& cadence,
                         Location::Sample const& location) {
    return LapOfParts(base, parts, heartrate, speed, pace, distance, cadence, location);
}

Circuit::Lap* ComposeLap(Circuit::Lap const& base, unsigned int parts,
                         Heartrate::Lap const& heartrate, Speed::Lap const& speed,
                         Pace::Lap const& pace, Distance::Lap const& distance,
                         Cadence::Lap const& cadence, Location::Lap const& location,
                         Altitude::Lap const& altitude) {
    // Without the altitude bit the altitude argument is ignored, and the shorter overload makes
    // the choice.
    if (!(parts & LapAltitude))
        return ComposeLap(base, parts, heartrate, speed, pace, distance, cadence, location);
    // The mask drops the stride and altitude bits, which have no say in the class: 2 + 8 + 32 = 42
    // becomes 10, speed with location.
    switch (parts & (LapHeartrate | LapSpeed | LapCadence | LapLocation)) {
    case LapSpeed | LapLocation:
        return ComposedLap(base, speed, pace, distance, location, altitude);
    case LapHeartrate | LapSpeed | LapLocation:
        return ComposedLap(base, heartrate, speed, pace, distance, location, altitude);
    case LapSpeed | LapCadence | LapLocation:
        return ComposedLap(base, speed, pace, distance, cadence, location, altitude);
    default:
        // Any other combination gets every part. Altitude with heart rate alone, for example,
        // still yields a lap that answers for speed and location, from whatever values were
        // passed.
        return ComposedLap(base, heartrate, speed, pace, distance, cadence, location, altitude);
    }
}

::Orvo::Phase::Result* ComposePhase(std::u16string const& name, unsigned char type,
                                    unsigned int target, unsigned int repeat,
                                    Cumulative<Duration> const& time, Heartrate::Focus const* hf,
                                    Speed::Focus const* sf, PhaseValues const& v) {
    // The tests run from the most quantities to the fewest, because each one ignores what it does
    // not name: with the plain heart-rate test first, a phase with speed would lose it. Speed
    // brings distance and stride along.
    if (v.heartrate && v.speed && v.cadence)
        return FocusedPhase<FullCadPhase>(name, type, target, repeat, time, hf, sf,
                                          v.heartrateValue, v.speedValue, v.distanceValue, v.stride,
                                          v.cadenceValue);
    if (v.heartrate && v.speed)
        return FocusedPhase<FullPhase>(name, type, target, repeat, time, hf, sf, v.heartrateValue,
                                       v.speedValue, v.distanceValue, v.stride);
    // Speed is known to be unset here, as heart rate with speed has returned above.
    if (v.heartrate && v.cadence)
        return FocusedPhase<HrCadPhase>(name, type, target, repeat, time, hf, sf, v.heartrateValue,
                                        v.cadenceValue);
    if (v.heartrate)
        return FocusedPhase<HrPhase>(name, type, target, repeat, time, hf, sf, v.heartrateValue);
    // No heart rate from here on, since each case with it has returned.
    if (v.speed && v.cadence)
        return FocusedPhase<SpeedCadPhase>(name, type, target, repeat, time, hf, sf, v.speedValue,
                                           v.distanceValue, v.stride, v.cadenceValue);
    if (v.speed)
        return FocusedPhase<SpeedPhase>(name, type, target, repeat, time, hf, sf, v.speedValue,
                                        v.distanceValue, v.stride);
    if (v.cadence)
        return FocusedPhase<CadPhase>(name, type, target, repeat, time, hf, sf, v.cadenceValue);
    // With no quantities the base class is built, still with the focus if one is given.
    return FocusedPhase<::Orvo::Phase::Result>(name, type, target, repeat, time, hf, sf);
}

Speed::Sample SpeedOfPace(Pace::Sample const& pace) {
    // The strict comparison keeps a zero pace away from the conversion, which would have no time
    // to work with.
    return Speed::Sample(pace.perkm() > Duration() ? Speed::PerKm2Kmh(pace.perkm()) : 0.0f);
}

} // namespace Exercise
} // namespace Orvo
