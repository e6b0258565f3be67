// What the demo shows of a mounted Heron, a multisport training computer:
// everything is reached through the capability interfaces.
#pragma once

#include "liborvo/monitor/abstract.h"

#include <string>
#include <vector>

namespace Demo {

// Whether the monitor offers what a multisport training computer does.
bool Multisport(Orvo::Monitor::Abstract& monitor);

// Under one Lock: the unit's info, clock, second time, alarm, user and
// product settings, then per exercise its sports with their samples,
// laps, phases and track points; one line each. A feature that fails is
// named with why.
std::vector<std::string> ShowMultisport(Orvo::Monitor::Abstract& monitor);

} // namespace Demo
