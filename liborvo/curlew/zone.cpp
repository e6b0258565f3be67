// The family's heart-rate zone.
#include "liborvo/curlew/zone.h"

namespace Orvo {
namespace Curlew {

Zone::Zone() {}

// Zone::Base is a virtual base, so this class has to initialise it itself; without this entry
// `inside` would not reach the zone.
Zone::Zone(Duration const& inside, Limit<::Orvo::Heartrate::Sample> const& limit,
           ::Orvo::Heartrate::Zone::Effect effect)
    : ::Orvo::Zone::Base(inside), ::Orvo::Heartrate::Zone(limit, effect) {}

Zone::Zone(Duration const& inside, Limit<::Orvo::Heartrate::Sample> const& limit)
    : ::Orvo::Zone::Base(inside), ::Orvo::Heartrate::Zone(limit) {}

Zone::Zone(Zone const& other) = default;

// The time inside is copied by the base assignment too.
Zone& Zone::operator=(Zone const& other) {
    ::Orvo::Heartrate::Zone::operator=(other);
    return *this;
}

Zone::~Zone() {}

} // namespace Curlew
} // namespace Orvo
