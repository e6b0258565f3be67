// Orvo::Heron::Exercise::Zone: one heart-rate zone of a Heron exercise, with
// the time spent in it. A sport whose record carries a second, differing set
// of zone borders keeps that range as the zone's base range. The Egret family
// builds its zones alike, so both use the one shared class.
#pragma once

#include "liborvo/exercise/zone.h"

namespace Orvo {
namespace Heron {
namespace Exercise {

using Zone = ::Orvo::Exercise::HeartrateZone;

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
