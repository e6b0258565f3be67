// The exception instances over the sport enumerations.
#include "liborvo/sport/sport.h"

namespace Orvo {

ORVO_SPORT_INSTANCES()

} // namespace Orvo
