// The demo's stand-in for a training-computer model: a monitor mounted for
// the demo key (link type 15, monitor type 15) until real models exist, and
// what the demo does with a mounted unit.
#pragma once

#include "liborvo/monitor/abstract.h"

#include <cstdint>
#include <string>

namespace Demo {

constexpr std::uint32_t LinkType = 15;
constexpr std::uint32_t MonitorType = 15;

// Holds a Lock on the unit, marks a synchronisation and runs one echo
// exchange; says how it went.
std::string Use(Orvo::Monitor::Abstract& monitor);

} // namespace Demo
