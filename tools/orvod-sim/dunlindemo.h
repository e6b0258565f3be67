// The Dunlin the demo mounts under (link type 0, monitor type 3): a user,
// two strength workouts with the results of one session, a run whose file
// holds heart-rate samples and a pause, the strength session itself, and
// the unit's weeks, fitness and relaxation tests, cardio program and clock.
#pragma once

#include "tools/orvod-sim/device.h"

#include <memory>

namespace orvodsim {

std::unique_ptr<Device> dunlinDemo(Mount const& mount);

} // namespace orvodsim
