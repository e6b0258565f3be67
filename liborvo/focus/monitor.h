// Orvo::Focus::Monitor: the focuses of a downloaded exercise.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/focus/base.h"
#include "liborvo/monitor/abstract.h"

namespace Orvo {
namespace Focus {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // Every focus of the exercise.
    virtual Collection const& focuses(Exercise::Abstract const& exercise) = 0;
    // The main focus, of the same kinds as the elements of focuses().
    virtual Base const& focus(Exercise::Abstract const& exercise) = 0;
};

} // namespace Focus
} // namespace Orvo
