// Questions to the machine itself: how long it has been running, and the
// order in which it stores the bytes of a number.
#pragma once

#include "liborvo/system/export.h"

namespace Orvo {
namespace System {

// Milliseconds since the computer started, counting through sleep; never
// goes back. The clock of every time-out and throughput measurement.
ORVO_EXPORT long long Uptime();

// Whether the processor stores the least significant byte of a number first.
ORVO_EXPORT bool LittleEndian();
ORVO_EXPORT bool BigEndian();

} // namespace System
} // namespace Orvo
