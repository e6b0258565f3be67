// Orvo::Running::Monitor: the running index and the average stride length
// of a downloaded running exercise. Implemented by monitors and by exercise
// objects; the exercise must be one the implementer provides, any other is
// refused with Exception::Argument<Exercise::Abstract &>.
#pragma once

#include "liborvo/distance/length.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

namespace Orvo {
namespace Running {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // Members of the exercise, living as long as it does.
    virtual Optional<unsigned int> const& index(Exercise::Abstract const& exercise) = 0;
    virtual Optional<Length::Sample> const& stride(Exercise::Abstract const& exercise) = 0;
};

} // namespace Running
} // namespace Orvo
