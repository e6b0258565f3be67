// Orvo::Cadence::Monitor: the cadence data of a downloaded exercise.
#pragma once

#include "liborvo/cadence/cadence.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"

namespace Orvo {
namespace Cadence {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // Minimum, average and maximum of the exercise.
    virtual Range<Optional<unsigned char>> const& cadence(Exercise::Abstract const& exercise) = 0;
    virtual Collection const& samples(Exercise::Abstract const& exercise) = 0;
};

} // namespace Cadence
} // namespace Orvo
