// Orvo::Sport::Monitor: the capability of a training computer that records
// the sport of each exercise. An exercise that is not one of this monitor's
// own is refused with Exception::Argument<Exercise::Abstract &>.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/sport/result.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Sport {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    virtual Result const& sport(Exercise::Abstract const& exercise) = 0;
};

} // namespace Sport
} // namespace Orvo
