// Orvo::Pause::Recorder: the pauses of a downloaded exercise.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/pause/pause.h"

namespace Orvo {
namespace Pause {

class ORVO_EXPORT Recorder : public virtual ::Orvo::Monitor::Abstract {
public:
    virtual Collection const& pauses(Exercise::Abstract const& exercise) = 0;
};

} // namespace Pause
} // namespace Orvo
