// The seven phase results of a Heron sport, one per combination of the
// quantities that the sport recorded (heart rate, speed with distance and
// stride, cadence). The Egret family records phases alike, so both use the
// one shared set of classes.
#pragma once

#include "liborvo/exercise/phases.h"

namespace Orvo {
namespace Heron {
namespace Exercise {

using ::Orvo::Exercise::CadPhase;
using ::Orvo::Exercise::FullCadPhase;
using ::Orvo::Exercise::FullPhase;
using ::Orvo::Exercise::HrCadPhase;
using ::Orvo::Exercise::HrPhase;
using ::Orvo::Exercise::SpeedCadPhase;
using ::Orvo::Exercise::SpeedPhase;

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
