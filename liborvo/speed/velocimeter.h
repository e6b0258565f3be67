// Orvo::Speed::Velocimeter: the speed data of a downloaded exercise.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/speed/speed.h"

namespace Orvo {
namespace Speed {

class ORVO_EXPORT Velocimeter : public virtual ::Orvo::Monitor::Abstract {
public:
    // Empty when the source is not known.
    virtual Optional<Sensor> const& sensor(Exercise::Abstract const& exercise) = 0;
    // Minimum, average and maximum of the exercise.
    virtual Range<Optional<Sample>> const& speed(Exercise::Abstract const& exercise) = 0;
    virtual Collection const& samples(Exercise::Abstract const& exercise) = 0;
};

} // namespace Speed
} // namespace Orvo
