// The plain heart-rate zone and the zone target.
#include "liborvo/zone/zone.h"

namespace Orvo {
namespace Zone {

Zone::Zone() {}
// Base is a virtual base, so the most derived class has to initialise it. A time set by
// Heartrate::Zone's own constructor would be ignored here.
Zone::Zone(Duration const& inside, Limit<Heartrate::Sample> const& limit)
    : Base(inside), Heartrate::Zone(limit) {}
Zone::Zone(Zone const& other) = default;

// The heart-rate part's assignment also carries the time inside, which lives in the shared Base.
Zone& Zone::operator=(Zone const& other) {
    Heartrate::Zone::operator=(other);
    return *this;
}

Zone::~Zone() {}

ZoneTarget::ZoneTarget() : min_(), max_(), zones_() {}
ZoneTarget::ZoneTarget(std::vector<Zone> const& zones)
    : min_(Heartrate::Sample(0)), max_(Heartrate::Sample(0)), zones_(zones) {}
ZoneTarget::ZoneTarget(Heartrate::Sample min, Heartrate::Sample max, std::vector<Zone> const& zones)
    : min_(min), max_(max), zones_(zones) {}
ZoneTarget::ZoneTarget(ZoneTarget const& other) = default;
ZoneTarget& ZoneTarget::operator=(ZoneTarget const& other) = default;
ZoneTarget::~ZoneTarget() {}

} // namespace Zone

// The single instantiations behind the extern template declarations in the headers.
template class Optional<std::vector<Zone::Base*>>;
template class Exception::Argument<Optional<std::vector<Zone::Base*>>&>;
template class Exception::Argument<Zone::ZoneTarget&>;

} // namespace Orvo
