// Orvo::Zone::Monitor: the time per zone of a downloaded exercise, and
// Orvo::Zone::Trainer: the zone target held by the device.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/zone/base.h"
#include "liborvo/zone/zone.h"

#include <vector>

namespace Orvo {
namespace Zone {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // In the device's zone order; the zones belong to the monitor and are
    // told apart by dynamic cast.
    virtual std::vector<Base*> const& zones(Exercise::Abstract const& exercise) = 0;
};

class ORVO_EXPORT Trainer : public virtual ::Orvo::Monitor::Abstract {
public:
    virtual void target(ZoneTarget const& target) = 0;
    // Read from the device on each call; valid until the next one.
    virtual ZoneTarget const& target() = 0;
};

} // namespace Zone
} // namespace Orvo
