// Orvo::Cycling::Monitor: the riding time of a downloaded cycling exercise.
// Implemented by monitors and by exercise objects; the exercise must be one
// the implementer provides, any other is refused with
// Exception::Argument<Exercise::Abstract &>.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

namespace Orvo {
namespace Cycling {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // A member of the exercise, living as long as it does.
    virtual Optional<Duration> const& riding(Exercise::Abstract const& exercise) = 0;
};

} // namespace Cycling
} // namespace Orvo
