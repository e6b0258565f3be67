// The exercise heart-rate zone shared by the model decoders.
#include "liborvo/exercise/zone.h"

namespace Orvo {
namespace Exercise {

HeartrateZone::HeartrateZone(Duration const& inside, Limit<Heartrate::Sample> const& limit)
    : ::Orvo::Zone::Base(inside), Heartrate::Zone(limit) {}

HeartrateZone::HeartrateZone(Duration const& inside, Limit<Heartrate::Sample> const& limit,
                             Limit<Heartrate::Sample> const& base)
    : ::Orvo::Zone::Base(inside), Heartrate::Zone(base, limit) {}

HeartrateZone::~HeartrateZone() = default;

} // namespace Exercise
} // namespace Orvo
