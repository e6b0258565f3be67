// Orvo::Egret::Exercise::Zone: one heart-rate zone of an Egret or Plover
// exercise with the time spent in it. A header whose zone kind says that the
// stored limits define the zones hands the second range over as the zone's
// base range. The Heron builds its zones alike: both use the one shared
// class.
#pragma once

#include "liborvo/exercise/zone.h"

namespace Orvo {
namespace Egret {
namespace Exercise {

using Zone = ::Orvo::Exercise::HeartrateZone;

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
