// Orvo::Product::Monitor: the capability of a training computer whose
// general settings can be read and written, and which reports the sensors
// paired with it. A model's write first assigns the given settings to its
// own copy, whose ranges and sets are the device's (so a refused value
// sends nothing), then writes the fields to the device.
#pragma once

#include "liborvo/equipment/sensor.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/product/settings.h"
#include "liborvo/system/export.h"

#include <map>

namespace Orvo {
namespace Product {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    using Sensors = std::map<Equipment::Sensor::Type, Equipment::Sensor>;

    virtual void settings(Settings const& settings) = 0;
    // With the device's sets and ranges and, where it keeps them, change
    // times.
    virtual Settings const& settings() = 0;
    // One entry per kind of sensor paired with the device.
    virtual Sensors const& sensors() = 0;
};

} // namespace Product
} // namespace Orvo
