// What the Robin's clock operations share with the monitor's construction.
#pragma once

#include "liborvo/system/calendar.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"

namespace Orvo {
namespace Robin {
namespace Clock {

// The instants the unit's clock holds: 2000-01-01 00:00:00 to 2099-01-01
// 23:59:59 (the year travels as one byte less 2000).
ORVO_EXPORT Limit<DateTime> const& Span();

} // namespace Clock
} // namespace Robin
} // namespace Orvo
