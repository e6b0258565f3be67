// The Linnet the demo mounts under (link type 0, monitor type 1): a user of
// its own and two stored exercises.
#pragma once

#include "tools/orvod-sim/device.h"

#include <memory>

namespace orvodsim {

std::unique_ptr<Device> linnetDemo(Mount const& mount);

} // namespace orvodsim
