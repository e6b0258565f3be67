// The Egret the demo mounts (link type 1, monitor type 9): a user of its
// own, the four sports, two bikes, two training programs and three
// exercises made by the Egret file writer, the first a ride with a
// satellite track, laps and phases.
#pragma once

#include "tools/orvod-sim/device.h"

#include <memory>

namespace orvodsim {

std::unique_ptr<Device> egretDemo(Mount const& mount);

} // namespace orvodsim
