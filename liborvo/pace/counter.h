// Orvo::Pace::Counter: the pace data of a downloaded exercise.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/pace/pace.h"

namespace Orvo {
namespace Pace {

class ORVO_EXPORT Counter : public virtual ::Orvo::Monitor::Abstract {
public:
    // Empty when the source is not known.
    virtual Optional<Sensor> const& sensor(Exercise::Abstract const& exercise) = 0;
    // Minimum, average and maximum of the exercise.
    virtual Range<Optional<Sample>> const& pace(Exercise::Abstract const& exercise) = 0;
    virtual Collection const& samples(Exercise::Abstract const& exercise) = 0;
};

} // namespace Pace
} // namespace Orvo
