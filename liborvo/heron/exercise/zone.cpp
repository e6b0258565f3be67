// The Heron exercise zone and the exercise base's out-of-line destructor.
#include "liborvo/heron/exercise/zone.h"

#include "liborvo/heron/exercise/base.h"

namespace Orvo {
namespace Heron {
namespace Exercise {

Base::~Base() = default;

Zone::Zone(Duration const& inside, Limit<Heartrate::Sample> const& limit)
    : ::Orvo::Zone::Base(inside), Heartrate::Zone(limit) {}

Zone::Zone(Duration const& inside, Limit<Heartrate::Sample> const& limit,
           Limit<Heartrate::Sample> const& base)
    : ::Orvo::Zone::Base(inside), Heartrate::Zone(base, limit) {}

Zone::~Zone() = default;

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
