// The Heron the demo mounts under (link type 1, monitor type 7): a user, a
// clock and watch settings of its own, two fitness results, a calendar event
// of a race long past that is still on, and two exercises, a three-sport one
// with a satellite track from 14 August 2021, 08:00, and a single-sport one
// from 07:00 the next morning.
#pragma once

#include "tools/orvod-sim/device.h"

#include <memory>

namespace orvodsim {

std::unique_ptr<Device> heronDemo(Mount const& mount);

} // namespace orvodsim
