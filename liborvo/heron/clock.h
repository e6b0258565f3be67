// The Heron clock: Orvo::Heron::Clock::Watch, the unit's clock, second time,
// watch mode, 12/24-hour system, first day of the week, date format and its
// one alarm, as the models after the Finch keep them, and the alarm
// commands under the Heron's names.
#pragma once

#include "liborvo/finch/features.h"
#include "liborvo/finch/records.h"

namespace Orvo {
namespace Heron {

namespace Alarm = ::Orvo::Finch::Alarm;

namespace Clock {

// The second time from -24 h up to +23:30; a first-day or format write
// whose read fails puts the previous value back as well.
class ORVO_EXPORT Watch : public ::Orvo::Finch::Common::Watch {
public:
    Watch();
    ~Watch() override;
};

} // namespace Clock
} // namespace Heron
} // namespace Orvo
