// The speed lock's tolerance setter and assignment.
#include "liborvo/sport/speedlock.h"

#include "liborvo/system/restore.h"

namespace Orvo {
namespace Sport {

SpeedLock::SpeedLock() : enabled_(false), tolerance_() {}

SpeedLock::SpeedLock(bool enabled, Limited<::Orvo::Speed::Sample> const& tolerance)
    : enabled_(enabled), tolerance_(tolerance) {}

SpeedLock::SpeedLock(SpeedLock const& other) = default;

SpeedLock::~SpeedLock() {}

void SpeedLock::tolerance(::Orvo::Speed::Sample const& tolerance) {
    tolerance_ = tolerance;
}

// The tolerance is the only step that can be refused, and a refused
// Limited keeps its value, so nothing needs putting back.
SpeedLock& SpeedLock::operator=(SpeedLock const& other) {
    if (this == &other)
        return *this;
    Detail::AssignOrRestore(
        other, [&] { tolerance_ = other.tolerance_; }, [] {});
    enabled_ = other.enabled_;
    return *this;
}

} // namespace Sport

ORVO_SPORT_SPEEDLOCK_INSTANCES()

} // namespace Orvo
