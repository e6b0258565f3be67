// The Ibis activity monitor the demo mounts under (link type 0, monitor
// type 8): a user, day results of three days and exercise files on two of
// them.
#pragma once

#include "tools/orvod-sim/device.h"

#include <memory>

namespace orvodsim {

std::unique_ptr<Device> ibisDemo(Mount const& mount);

} // namespace orvodsim
