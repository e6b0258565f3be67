// Orvo::Zone::Zone, a plain heart-rate zone with its time inside, and
// Orvo::Zone::ZoneTarget, the zone target a device trains to: a lower and an
// upper heart rate and the target's zones in the device's order. Nothing
// checks the bounds against each other or the order of the zones.
//
// The devices that take a target keep it as four heart rates: each zone's
// lower limit, then the last zone's upper limit; so a target for them has at
// most three contiguous zones, and its lower and upper heart rate are not
// sent.
#pragma once

#include "liborvo/heartrate/heartrate.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/zone/base.h"

#include <vector>

namespace Orvo {
namespace Zone {

class ORVO_EXPORT Zone : public Heartrate::Zone {
public:
    Zone();
    Zone(Duration const& inside, Limit<Heartrate::Sample> const& limit);
    Zone(Zone const& other);
    Zone& operator=(Zone const& other);
    ~Zone() override;
};

class ORVO_EXPORT ZoneTarget {
public:
    ZoneTarget();
    // The lower and upper heart rate are 0 bpm.
    explicit ZoneTarget(std::vector<Zone> const& zones);
    ZoneTarget(Heartrate::Sample min, Heartrate::Sample max, std::vector<Zone> const& zones);
    ZoneTarget(ZoneTarget const& other);
    ZoneTarget& operator=(ZoneTarget const& other);
    ~ZoneTarget();

    Heartrate::Sample const& min() const noexcept { return min_; }
    Heartrate::Sample const& max() const noexcept { return max_; }
    std::vector<Zone> const& zones() const noexcept { return zones_; }
    void min(Heartrate::Sample value) { min_ = value; }
    void max(Heartrate::Sample value) { max_ = value; }
    void zones(std::vector<Zone> value) { zones_ = std::move(value); }

private:
    Heartrate::Sample min_;
    Heartrate::Sample max_;
    std::vector<Zone> zones_;
};

} // namespace Zone

extern template class Exception::Argument<Zone::ZoneTarget&>;

} // namespace Orvo
