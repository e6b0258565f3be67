// The seven phase results of a recorded training program, one per
// combination of the quantities that the exercise recorded (heart rate,
// speed with distance and stride, cadence), as the exercise decoders of the
// Heron and the Egret family build them. Each is a plain composition of the
// quantities' phase parts over one shared Phase::Result, built with or
// without the focus that was in force, and deleted through that Result.
#pragma once

#include "liborvo/cadence/cadence.h"
#include "liborvo/distance/distance.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/phase/result.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/export.h"

#include <string>

namespace Orvo {
namespace Exercise {

using HeartrateValue = Essential<Heartrate::Sample>;
using SpeedValue = Essential<Speed::Sample>;
using DistanceValue = Cumulative<Distance::Sample>;
using StrideValue = Optional<Length::Sample>;
using CadenceValue = Essential<unsigned char>;

// The three constructors of a phase class: without focus, with a speed focus
// and with a heart-rate focus; the first five values and the focus go to the
// shared Phase::Result, the phase values to the class's own parts.
#define ORVO_EXERCISE_UNPACK(...) __VA_ARGS__
#define ORVO_EXERCISE_PHASE_CONSTRUCTORS(Class, Values, Parts)                                     \
    Class(std::u16string const& name, unsigned char type, unsigned int target,                     \
          unsigned int repeat, Cumulative<Duration> const& duration, ORVO_EXERCISE_UNPACK Values)  \
        : ::Orvo::Phase::Result(name, type, target, repeat, duration),                             \
          ORVO_EXERCISE_UNPACK Parts {}                                                            \
    Class(std::u16string const& name, unsigned char type, unsigned int target,                     \
          unsigned int repeat, Cumulative<Duration> const& duration, Speed::Focus const& focus,    \
          ORVO_EXERCISE_UNPACK Values)                                                             \
        : ::Orvo::Phase::Result(name, type, target, repeat, duration, focus),                      \
          ORVO_EXERCISE_UNPACK Parts {}                                                            \
    Class(std::u16string const& name, unsigned char type, unsigned int target,                     \
          unsigned int repeat, Cumulative<Duration> const& duration,                               \
          Heartrate::Focus const& focus, ORVO_EXERCISE_UNPACK Values)                              \
        : ::Orvo::Phase::Result(name, type, target, repeat, duration, focus),                      \
          ORVO_EXERCISE_UNPACK Parts {}                                                            \
    ~Class() override

class ORVO_EXPORT HrPhase : public Heartrate::Phase {
public:
    ORVO_EXERCISE_PHASE_CONSTRUCTORS(HrPhase, (HeartrateValue const& heartrate),
                                     (Heartrate::Phase(heartrate)));
};

class ORVO_EXPORT CadPhase : public Cadence::Phase {
public:
    ORVO_EXERCISE_PHASE_CONSTRUCTORS(CadPhase, (CadenceValue const& cadence),
                                     (Cadence::Phase(cadence)));
};

class ORVO_EXPORT HrCadPhase : public Heartrate::Phase, public Cadence::Phase {
public:
    ORVO_EXERCISE_PHASE_CONSTRUCTORS(HrCadPhase,
                                     (HeartrateValue const& heartrate, CadenceValue const& cadence),
                                     (Heartrate::Phase(heartrate), Cadence::Phase(cadence)));
};

class ORVO_EXPORT SpeedPhase : public Speed::Phase, public Distance::Phase {
public:
    ORVO_EXERCISE_PHASE_CONSTRUCTORS(SpeedPhase,
                                     (SpeedValue const& speed, DistanceValue const& distance,
                                      StrideValue const& stride),
                                     (Speed::Phase(speed), Distance::Phase(distance, stride)));
};

class ORVO_EXPORT SpeedCadPhase : public Speed::Phase,
                                  public Distance::Phase,
                                  public Cadence::Phase {
public:
    ORVO_EXERCISE_PHASE_CONSTRUCTORS(SpeedCadPhase,
                                     (SpeedValue const& speed, DistanceValue const& distance,
                                      StrideValue const& stride, CadenceValue const& cadence),
                                     (Speed::Phase(speed), Distance::Phase(distance, stride),
                                      Cadence::Phase(cadence)));
};

class ORVO_EXPORT FullPhase : public Heartrate::Phase, public Speed::Phase, public Distance::Phase {
public:
    ORVO_EXERCISE_PHASE_CONSTRUCTORS(FullPhase,
                                     (HeartrateValue const& heartrate, SpeedValue const& speed,
                                      DistanceValue const& distance, StrideValue const& stride),
                                     (Heartrate::Phase(heartrate), Speed::Phase(speed),
                                      Distance::Phase(distance, stride)));
};

class ORVO_EXPORT FullCadPhase : public Heartrate::Phase,
                                 public Speed::Phase,
                                 public Distance::Phase,
                                 public Cadence::Phase {
public:
    ORVO_EXERCISE_PHASE_CONSTRUCTORS(FullCadPhase,
                                     (HeartrateValue const& heartrate, SpeedValue const& speed,
                                      DistanceValue const& distance, StrideValue const& stride,
                                      CadenceValue const& cadence),
                                     (Heartrate::Phase(heartrate), Speed::Phase(speed),
                                      Distance::Phase(distance, stride), Cadence::Phase(cadence)));
};

#undef ORVO_EXERCISE_PHASE_CONSTRUCTORS
#undef ORVO_EXERCISE_UNPACK

} // namespace Exercise
} // namespace Orvo
