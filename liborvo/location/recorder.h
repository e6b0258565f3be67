// Orvo::Location::Recorder: the route of a downloaded exercise.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/location/location.h"
#include "liborvo/monitor/abstract.h"

namespace Orvo {
namespace Location {

class ORVO_EXPORT Recorder : public virtual ::Orvo::Monitor::Abstract {
public:
    virtual Collection const& samples(Exercise::Abstract const& exercise) = 0;
};

} // namespace Location
} // namespace Orvo
