// Orvo::Power::Monitor: the power data of a downloaded exercise.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/power/power.h"

namespace Orvo {
namespace Power {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // Minimum, average and maximum of the exercise.
    virtual Range<Optional<unsigned int>> const& power(Exercise::Abstract const& exercise) = 0;
    virtual Collection const& samples(Exercise::Abstract const& exercise) = 0;
};

} // namespace Power
} // namespace Orvo
