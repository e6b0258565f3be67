// The refusals over the speed display unit, made once here so the program
// and the library share one class for each.
#include "liborvo/sport/speed.h"

namespace Orvo {
ORVO_SPORT_SPEED_INSTANCES()
} // namespace Orvo
