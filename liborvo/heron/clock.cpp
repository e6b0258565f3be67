// The Heron clock and its alarm.
#include "liborvo/heron/clock.h"

namespace Orvo {
namespace Heron {
namespace Clock {

namespace {
constexpr long long HeronHalfHour = 1800000;
constexpr long long HeronDay = 86400000;
} // namespace

Watch::Watch()
    : ::Orvo::Finch::Common::Watch(
          Profile{Limit<long long>(-HeronDay, HeronDay - HeronHalfHour), false}) {}

Watch::~Watch() {}

} // namespace Clock
} // namespace Heron
} // namespace Orvo
