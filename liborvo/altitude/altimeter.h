// Orvo::Altitude::Altimeter: the altitude data of a downloaded exercise.
#pragma once

#include "liborvo/altitude/altitude.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"

namespace Orvo {
namespace Altitude {

class ORVO_EXPORT Altimeter : public virtual ::Orvo::Monitor::Abstract {
public:
    // Minimum, average and maximum of the exercise.
    virtual Range<Optional<Sample>> const& altitude(Exercise::Abstract const& exercise) = 0;
    virtual Collection const& samples(Exercise::Abstract const& exercise) = 0;
    virtual Optional<Sample> const& ascent(Exercise::Abstract const& exercise) = 0;
    virtual Optional<Sample> const& descent(Exercise::Abstract const& exercise) = 0;
    // The steepest uphill and downhill slopes as the device reports them.
    virtual Optional<float> const& incline(Exercise::Abstract const& exercise) = 0;
    virtual Optional<float> const& decline(Exercise::Abstract const& exercise) = 0;
};

} // namespace Altitude
} // namespace Orvo
