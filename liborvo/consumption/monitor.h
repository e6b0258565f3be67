// Orvo::Consumption::Monitor: the energy data of a downloaded exercise.
#pragma once

#include "liborvo/consumption/consumption.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"

namespace Orvo {
namespace Consumption {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // Always there; zero when not recorded.
    virtual Sample const& consumption(Exercise::Abstract const& exercise) = 0;
    // The fat share as the device reports it; empty when not recorded.
    virtual Optional<float> const& fat(Exercise::Abstract const& exercise) = 0;
};

} // namespace Consumption
} // namespace Orvo
