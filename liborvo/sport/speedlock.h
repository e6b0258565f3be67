// Orvo::Sport::SpeedLock: a sport profile's speed lock: whether it is on,
// and how far the speed may stray, within the device's range.
#pragma once

#include "liborvo/speed/speed.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/optional.h"

namespace Orvo {
namespace Sport {

class ORVO_EXPORT SpeedLock {
public:
    // Off, a tolerance without a range.
    SpeedLock();
    SpeedLock(bool enabled, Limited<::Orvo::Speed::Sample> const& tolerance);
    SpeedLock(SpeedLock const& other);
    ~SpeedLock();

    bool enabled() const noexcept { return enabled_; }
    Limited<::Orvo::Speed::Sample> const& tolerance() const noexcept { return tolerance_; }

    void enabled(bool on) noexcept { enabled_ = on; }
    // Exception::Argument<Speed::Sample &> caused by OutOfRange.
    void tolerance(::Orvo::Speed::Sample const& tolerance);

    // The tolerance, within this lock's own range, then the switch. A
    // refusal changes nothing and is thrown as
    // Exception::Argument<SpeedLock &> over `other`.
    SpeedLock& operator=(SpeedLock const& other);

private:
    bool enabled_;
    Limited<::Orvo::Speed::Sample> tolerance_;
};

} // namespace Sport

#define ORVO_SPORT_SPEEDLOCK_INSTANCES(Extern)                                                     \
    Extern template class Optional<Sport::SpeedLock>;                                              \
    Extern template class Exception::Argument<Sport::SpeedLock&>;                                  \
    Extern template class Exception::Argument<Optional<Sport::SpeedLock>&>;

ORVO_SPORT_SPEEDLOCK_INSTANCES(extern)

} // namespace Orvo
