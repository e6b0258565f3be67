// Orvo::PowerSave::Monitor: the capability of a training computer that
// switches its display off at night.
#pragma once

#include "liborvo/monitor/abstract.h"
#include "liborvo/powersave/settings.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace PowerSave {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // Writes the settings; once the device has them they are the monitor's
    // own copy.
    virtual void settings(Settings const& settings) = 0;
    // The monitor's copy, refreshed from the device through the setters
    // (off time, on time, then the switch), so the same rules hold for
    // what a device reports.
    virtual Settings const& settings() = 0;
};

} // namespace PowerSave
} // namespace Orvo
