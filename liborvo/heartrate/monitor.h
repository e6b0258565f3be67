// Orvo::Heartrate::Monitor: the heart-rate data of a downloaded exercise.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/essential.h"

namespace Orvo {
namespace Heartrate {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // Minimum, average and maximum of the exercise.
    virtual Range<Optional<Sample>> const& heartrate(Exercise::Abstract const& exercise) = 0;
    virtual Collection const& samples(Exercise::Abstract const& exercise) = 0;
    // Empty for models that do not record it.
    virtual Series const& series(Exercise::Abstract const& exercise) = 0;
};

} // namespace Heartrate
} // namespace Orvo
