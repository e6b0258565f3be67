// The MET zone and the zones of a day.
#include "liborvo/met/met.h"

namespace Orvo {
namespace Met {

Zone::Zone() : limit_(), effect_() {}
Zone::Zone(Limit<Sample> const& limit) : limit_(limit), effect_() {}
Zone::Zone(Effect effect) : limit_(), effect_(effect) {}
Zone::Zone(Limit<Sample> const& limit, Effect effect) : limit_(limit), effect_(effect) {}
Zone::Zone(Zone const& other) = default;

Zone& Zone::operator=(Zone const& other) {
    if (this == &other)
        return *this;
    ::Orvo::Zone::Base::operator=(other);
    limit_ = other.limit_;
    effect_ = other.effect_;
    return *this;
}

Zone::~Zone() {}

void Zone::limit(Limit<Sample> const& limit) {
    // The optional's value assignment refuses an empty one as
    // Argument<Limit<Sample> &> over Access and keeps it empty.
    limit_ = limit;
}

void Zone::effect(Optional<Effect> const& effect) {
    effect_ = effect;
}

std::vector<std::shared_ptr<::Orvo::Zone::Base>> Zones(Summary::Data const& day) {
    std::vector<std::shared_ptr<::Orvo::Zone::Base>> zones;
    zones.reserve(day.zones().size());
    std::int32_t effect = 0;
    for (Duration const& inside : day.zones()) {
        auto zone = std::make_shared<Zone>(static_cast<Zone::Effect>(effect++));
        zone->inside(inside);
        zones.push_back(std::move(zone));
    }
    return zones;
}

} // namespace Met

ORVO_MET_INSTANCES()

} // namespace Orvo
