// What orvo-watch reads from a mounted training computer through the
// capability interfaces alone: the unit, its clock, the rider and product
// settings, the bikes in use, the sport profiles and training programs, the
// fitness tests, the weekly and daily
// summaries, the activity records and every exercise.
#pragma once

#include "liborvo/monitor/abstract.h"

#include <string>
#include <vector>

namespace Survey {

// Whether the monitor offers what Report reads.
bool Reportable(Orvo::Monitor::Abstract& monitor);

// One line per item, under the monitor's Lock; a failure ends the list
// with a line that says why.
std::vector<std::string> Report(Orvo::Monitor::Abstract& monitor);

} // namespace Survey
