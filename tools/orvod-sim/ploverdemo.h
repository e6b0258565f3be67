// The Plover or the Avocet the demo mounts (link type 2, monitor type 10;
// the release in the identification tells the Avocet, 71204 and later):
// a user of its own, two bikes, two training programs and two exercises
// made by the file writers, each with a satellite track; the Avocet's with
// altitude, laps and phases.
#pragma once

#include "tools/orvod-sim/device.h"

#include <memory>

namespace orvodsim {

std::unique_ptr<Device> ploverDemo(Mount const& mount);

} // namespace orvodsim
