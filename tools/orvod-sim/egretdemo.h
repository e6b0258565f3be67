// The Egret the demo mounts (link type 1, monitor type 9): a user of its
// own, the four sports, two bikes, two training programs and three
// exercises made by the Egret file writer, the first a ride with a
// satellite track, laps and phases.
#pragma once

#include "tools/orvod-sim/device.h"
#include "tools/orvod-sim/egretfile.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/programstore.h"

#include <memory>
#include <string>

namespace orvodsim {

std::unique_ptr<Device> egretDemo(Mount const& mount);

// The records the demo's later models keep as the Egret does.
// A bike record: name, wheel in millimetres, the speed and cadence sensors
// (0 off, 1 on) with their addresses, auto start, all changed at `changed`.
Bytes demoBikeRecord(std::string const& name, unsigned millimetres, std::uint8_t speed,
                     std::uint8_t cadence, std::uint8_t autostart, Bytes const& speedAddress,
                     Bytes const& cadenceAddress, Civil const& changed);
// A program header: a duration (hours, minutes), a date, the name and the
// sport it is linked to, no phases and no description.
StoredProgram demoProgram(std::string const& name, std::uint8_t sport, int hours, int minutes);
// An exercise of `model`, sport `sport` (0 running, 1 cycling), recorded
// with the sport profile named `name` and the bike `bike`.
Bytes demoExercise(egretfile::Model model, std::uint8_t sport, std::string const& name,
                   std::string const& bike, Civil const& start, int samples, bool track,
                   int lapEvery, int phases);

} // namespace orvodsim
