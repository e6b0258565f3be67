// Orvo::Curlew::Zone: one heart-rate zone of an exercise the family's
// decoders read: its limits, the training effect where the unit records
// one, and the time spent inside. An exercise owns its zones and deletes
// them through their Zone::Base pointers.
#pragma once

#include "liborvo/heartrate/heartrate.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"

namespace Orvo {
namespace Curlew {

class ORVO_EXPORT Zone : public ::Orvo::Heartrate::Zone {
public:
    Zone();
    Zone(Duration const& inside, Limit<::Orvo::Heartrate::Sample> const& limit,
         ::Orvo::Heartrate::Zone::Effect effect);
    // Without an effect.
    Zone(Duration const& inside, Limit<::Orvo::Heartrate::Sample> const& limit);
    Zone(Zone const& other);
    // As the plain zone assigns: all or nothing, and a zone without an
    // effect cannot take one.
    Zone& operator=(Zone const& other);
    ~Zone() override;
};

} // namespace Curlew
} // namespace Orvo
