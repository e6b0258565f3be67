// The exceptions over the clock's enumerations, made once here so the
// program and the library share one class for each.
#include "liborvo/clock/watch.h"

namespace Orvo {

ORVO_CLOCK_WATCH_INSTANCES()

} // namespace Orvo
