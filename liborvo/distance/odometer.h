// Orvo::Distance::Odometer: the distance data of a downloaded exercise.
#pragma once

#include "liborvo/distance/distance.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"

namespace Orvo {
namespace Distance {

class ORVO_EXPORT Odometer : public virtual ::Orvo::Monitor::Abstract {
public:
    // Empty when not recorded.
    virtual Optional<Sample> const& distance(Exercise::Abstract const& exercise) = 0;
    virtual Collection const& samples(Exercise::Abstract const& exercise) = 0;
};

} // namespace Distance
} // namespace Orvo
