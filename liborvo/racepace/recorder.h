// Orvo::RacePace::Recorder: the race-pace result of a downloaded exercise.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/racepace/result.h"
#include "liborvo/system/optional.h"

namespace Orvo {
namespace RacePace {

class ORVO_EXPORT Recorder : public virtual ::Orvo::Monitor::Abstract {
public:
    // Empty when the exercise has no race-pace result.
    virtual Optional<Result> const& racepace(Exercise::Abstract const& exercise) = 0;
};

} // namespace RacePace
} // namespace Orvo
