// Orvo::Exercise::HeartrateZone: one heart-rate zone of a recorded exercise
// with the time spent in it, as the exercise decoders of the Heron and the
// Egret family build it. A record that carries a second set of zone borders
// hands that range over as the zone's base range: the second range given
// comes first in the Heartrate::Zone, the first one second.
#pragma once

#include "liborvo/heartrate/heartrate.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/zone/base.h"

namespace Orvo {
namespace Exercise {

class ORVO_EXPORT HeartrateZone : public Heartrate::Zone {
public:
    HeartrateZone(Duration const& inside, Limit<Heartrate::Sample> const& limit);
    HeartrateZone(Duration const& inside, Limit<Heartrate::Sample> const& limit,
                  Limit<Heartrate::Sample> const& base);
    ~HeartrateZone() override;
};

} // namespace Exercise
} // namespace Orvo
