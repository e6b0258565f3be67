// The exceptions over the logo lock values, made once here so the program
// and the library share one class for each.
#include "liborvo/logo/monitor.h"

namespace Orvo {

ORVO_LOGO_MONITOR_INSTANCES()

} // namespace Orvo
