// Orvo::Multisport::Monitor: the exercise list of a training computer that
// records multisport exercises (one element holding its sports), and the
// single-sport parts of such an exercise.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/system/export.h"

#include <vector>

namespace Orvo {
namespace Multisport {

class ORVO_EXPORT Monitor : public Exercise::Monitor {
public:
    // In recorded order; empty for a single-sport exercise. The exercise
    // must be one the implementer provides, any other is refused with
    // Exception::Argument<Exercise::Abstract &>.
    virtual std::vector<Exercise::Abstract*> const& sports(Exercise::Abstract const& exercise) = 0;
};

} // namespace Multisport
} // namespace Orvo
