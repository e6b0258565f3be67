// Orvo::Phase::Recorder: the phases run in a downloaded exercise.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/phase/result.h"

#include <vector>

namespace Orvo {
namespace Phase {

class ORVO_EXPORT Recorder : public virtual ::Orvo::Monitor::Abstract {
public:
    // One result per phase run, in recorded order, owned by the exercise;
    // callers cast each to the quantities' phase classes for the values.
    virtual std::vector<Result*> const& phases(Exercise::Abstract const& exercise) = 0;
};

} // namespace Phase
} // namespace Orvo
