// Orvo::Circuit::Timer: the laps of a downloaded exercise.
#pragma once

#include "liborvo/circuit/lap.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"

namespace Orvo {
namespace Circuit {

class ORVO_EXPORT Timer : public virtual ::Orvo::Monitor::Abstract {
public:
    // The laps the user took.
    virtual Collection const& laps(Exercise::Abstract const& exercise) = 0;
    // The laps the autolap function took.
    virtual Collection const& autolaps(Exercise::Abstract const& exercise) = 0;
};

} // namespace Circuit
} // namespace Orvo
