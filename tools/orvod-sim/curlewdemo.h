// The Siskin and the Pipit the demo mounts under (link type 0, monitor
// types 2 and 0): a user each, stored exercises, and the Siskin's weeks,
// fitness tests, cardio program and clock, the Pipit's activity records.
#pragma once

#include "tools/orvod-sim/device.h"

#include <memory>

namespace orvodsim {

std::unique_ptr<Device> siskinDemo(Mount const& mount);
std::unique_ptr<Device> pipitDemo(Mount const& mount);

} // namespace orvodsim
