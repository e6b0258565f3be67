// The seven phase results of an Egret-family exercise, one per combination
// of the quantities that it recorded (heart rate, speed with distance and
// stride, cadence), each with a constructor without focus, with a speed
// focus and with a heart-rate focus. The Heron records phases alike: both
// use the one shared set of classes.
#pragma once

#include "liborvo/exercise/phases.h"

namespace Orvo {
namespace Egret {
namespace Exercise {

using ::Orvo::Exercise::CadPhase;
using ::Orvo::Exercise::FullCadPhase;
using ::Orvo::Exercise::FullPhase;
using ::Orvo::Exercise::HrCadPhase;
using ::Orvo::Exercise::HrPhase;
using ::Orvo::Exercise::SpeedCadPhase;
using ::Orvo::Exercise::SpeedPhase;

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
