// Orvo::Exercise::Monitor: the exercises a training computer recorded.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"

#include <vector>

namespace Orvo {
namespace Exercise {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // One element per exercise stored in the device, in the device's order,
    // owned by the monitor for its whole life. Elements not yet read are read
    // from the device (file-based models: the header) before it returns.
    // Qualified: inside an interface, a bare Abstract is the monitor's base.
    virtual std::vector<Exercise::Abstract*> const& exercises() = 0;
};

} // namespace Exercise
} // namespace Orvo
