// The cardio program's zone.
#include "liborvo/cardio/zone.h"

namespace Orvo {
namespace Cardio {

// Constructs and copies a zone whose heart-rate and energy parts share a single time base.
Zone::Zone() {}

// The time base is virtual, so this class has to initialise it itself; without that entry `inside`
// would be lost.
Zone::Zone(Duration const& inside, Limit<Heartrate::Sample> const& limit,
           Heartrate::Zone::Effect effect, Consumption::Sample const& consumption)
    : ::Orvo::Zone::Base(inside), Heartrate::Zone(limit, effect), Consumption::Zone(consumption) {}

Zone::Zone(Duration const& inside, Limit<Heartrate::Sample> const& limit,
           Consumption::Sample const& consumption)
    : ::Orvo::Zone::Base(inside), Heartrate::Zone(limit), Consumption::Zone(consumption) {}

Zone::Zone(Zone const& other) = default;
Zone& Zone::operator=(Zone const& other) = default;
Zone::~Zone() {}

} // namespace Cardio
} // namespace Orvo
