// The exception instances over the activity level.
#include "liborvo/activity/level.h"

namespace Orvo {

ORVO_ACTIVITY_LEVEL_INSTANCES()

} // namespace Orvo
