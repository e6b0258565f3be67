// Orvo::Heron::Exercise::Zone: one heart-rate zone of a Heron exercise, with
// the time spent in it. A sport whose record carries a second, differing set
// of zone borders keeps that range as the zone's base range.
#pragma once

#include "liborvo/heartrate/heartrate.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/zone/base.h"

namespace Orvo {
namespace Heron {
namespace Exercise {

class ORVO_EXPORT Zone : public Heartrate::Zone {
public:
    Zone(Duration const& inside, Limit<Heartrate::Sample> const& limit);
    Zone(Duration const& inside, Limit<Heartrate::Sample> const& limit,
         Limit<Heartrate::Sample> const& base);
    ~Zone() override;
};

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
