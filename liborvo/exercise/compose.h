// The lap and phase-result objects that the exercise decoders of the Heron
// and the Egret family build from their embedded records: a lap answers to
// exactly the part interfaces of the quantities recorded, a phase result is
// the shared phase class of its quantities, with the focus in force.
#pragma once

#include "liborvo/altitude/altitude.h"
#include "liborvo/cadence/cadence.h"
#include "liborvo/circuit/lap.h"
#include "liborvo/distance/distance.h"
#include "liborvo/exercise/phases.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/location/location.h"
#include "liborvo/pace/pace.h"
#include "liborvo/phase/result.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/export.h"
#include "liborvo/system/polymorphic.h"

#include <string>

namespace Orvo {
namespace Exercise {

// The parts of a lap beside the general one. Speed stands for speed, pace
// and distance together; the stride only decides whether the distance part
// carries one, so it plays no part in choosing the class.
enum LapPart : unsigned int {
    LapHeartrate = 1,
    LapSpeed = 2,
    LapCadence = 4,
    LapLocation = 8,
    LapStride = 16,
    LapAltitude = 32
};

// The lap of `Kinds`, each built from the value in its place.
template <typename... Kinds, typename... Values>
Circuit::Lap* PlacedLap(Circuit::Lap const& base, Values const&... values) {
    return new Polymorphic<Circuit::Lap, Kinds...>(std::in_place, base, values...);
}

// The class that the parts name, each kind built from its argument: a ready
// kind (copied), its value, or ::Orvo::Detail::MadeBy(a function that
// builds the value in its place). Deleted through Circuit::Lap.
template <typename H, typename S, typename P, typename D, typename C, typename L>
Circuit::Lap* LapOfParts(Circuit::Lap const& base, unsigned int parts, H const& heartrate,
                         S const& speed, P const& pace, D const& distance, C const& cadence,
                         L const& location) {
    using HL = Heartrate::Lap;
    using SL = Speed::Lap;
    using PL = Pace::Lap;
    using DL = Distance::Lap;
    using CL = Cadence::Lap;
    using LL = Location::Lap;
    switch (parts & (LapHeartrate | LapSpeed | LapCadence | LapLocation)) {
    case 0:
        return new Circuit::Lap(base);
    case LapHeartrate:
        return PlacedLap<HL>(base, heartrate);
    case LapSpeed:
        return PlacedLap<SL, PL, DL>(base, speed, pace, distance);
    case LapHeartrate | LapSpeed:
        return PlacedLap<HL, SL, PL, DL>(base, heartrate, speed, pace, distance);
    case LapCadence:
        return PlacedLap<CL>(base, cadence);
    case LapHeartrate | LapCadence:
        return PlacedLap<HL, CL>(base, heartrate, cadence);
    case LapSpeed | LapCadence:
        return PlacedLap<SL, PL, DL, CL>(base, speed, pace, distance, cadence);
    case LapHeartrate | LapSpeed | LapCadence:
        return PlacedLap<HL, SL, PL, DL, CL>(base, heartrate, speed, pace, distance, cadence);
    case LapSpeed | LapLocation:
        return PlacedLap<SL, PL, DL, LL>(base, speed, pace, distance, location);
    case LapHeartrate | LapSpeed | LapLocation:
        return PlacedLap<HL, SL, PL, DL, LL>(base, heartrate, speed, pace, distance, location);
    case LapSpeed | LapCadence | LapLocation:
        return PlacedLap<SL, PL, DL, CL, LL>(base, speed, pace, distance, cadence, location);
    default:
        return PlacedLap<HL, SL, PL, DL, CL, LL>(base, heartrate, speed, pace, distance, cadence,
                                                 location);
    }
}

// A new lap of the class that the parts name; parts of no class (location
// without speed) are taken as every part. Deleted through Circuit::Lap.
ORVO_EXPORT Circuit::Lap* ComposeLap(Circuit::Lap const& base, unsigned int parts,
                                     Heartrate::Lap const& heartrate, Speed::Lap const& speed,
                                     Pace::Lap const& pace, Distance::Lap const& distance,
                                     Cadence::Lap const& cadence, Location::Lap const& location);

// As above, each part built in the lap straight from its value, without a
// ready part to copy: what a decoder that reads the values gives.
ORVO_EXPORT Circuit::Lap* ComposeLap(Circuit::Lap const& base, unsigned int parts,
                                     Essential<Heartrate::Sample> const& heartrate,
                                     Essential<Speed::Sample> const& speed,
                                     Essential<Pace::Sample> const& pace,
                                     Distance::Lap const& distance,
                                     Essential<unsigned char> const& cadence,
                                     Location::Sample const& location);

// As above, with the altitude part besides where the parts name it (it
// comes with location, after it).
ORVO_EXPORT Circuit::Lap* ComposeLap(Circuit::Lap const& base, unsigned int parts,
                                     Heartrate::Lap const& heartrate, Speed::Lap const& speed,
                                     Pace::Lap const& pace, Distance::Lap const& distance,
                                     Cadence::Lap const& cadence, Location::Lap const& location,
                                     Altitude::Lap const& altitude);

// The quantities of a phase and the values it measured of them.
struct PhaseValues {
    bool heartrate, speed, cadence;
    HeartrateValue heartrateValue;
    SpeedValue speedValue;
    DistanceValue distanceValue;
    StrideValue stride;
    CadenceValue cadenceValue;
};

// A new phase result of the shared class of the quantities (Phase::Result
// itself for none), built with the heart-rate or the speed focus when one
// is given. Deleted through Phase::Result.
ORVO_EXPORT ::Orvo::Phase::Result* ComposePhase(std::u16string const& name, unsigned char type,
                                                unsigned int target, unsigned int repeat,
                                                Cumulative<Duration> const& duration,
                                                Heartrate::Focus const* heartrateFocus,
                                                Speed::Focus const* speedFocus,
                                                PhaseValues const& values);

// The speed of a pace; none (0 km/h) for a pace of 0.
ORVO_EXPORT Speed::Sample SpeedOfPace(Pace::Sample const& pace);

} // namespace Exercise
} // namespace Orvo
