// Orvo::Cardio::Zone: one zone of a cardio program, a heart-rate and an
// energy zone at once over one shared time inside.
#pragma once

#include "liborvo/consumption/consumption.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Cardio {

class ORVO_EXPORT Zone : public Heartrate::Zone, public Consumption::Zone {
public:
    Zone();
    Zone(Duration const& inside, Limit<Heartrate::Sample> const& limit,
         Heartrate::Zone::Effect effect, Consumption::Sample const& consumption);
    Zone(Duration const& inside, Limit<Heartrate::Sample> const& limit,
         Consumption::Sample const& consumption);
    Zone(Zone const& other);
    Zone& operator=(Zone const& other);
    ~Zone() override;
};

} // namespace Cardio
} // namespace Orvo
