// Orvo::Temperature::Thermometer: the temperature data of a downloaded
// exercise.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/temperature/temperature.h"

namespace Orvo {
namespace Temperature {

class ORVO_EXPORT Thermometer : public virtual ::Orvo::Monitor::Abstract {
public:
    // Minimum, average and maximum of the exercise.
    virtual Range<Optional<Sample>> const& temperature(Exercise::Abstract const& exercise) = 0;
    virtual Collection const& samples(Exercise::Abstract const& exercise) = 0;
};

} // namespace Temperature
} // namespace Orvo
