// The Heron product settings: Orvo::Heron::Product::Monitor, the unit's face
// mode, button sound, menu language, units and key-lock type, held in five
// settings bytes with their change stamps, and the addresses of the
// wireless sensors the unit has learned, with the command that reads them.
#pragma once

#include "liborvo/finch/generic.h"
#include "liborvo/finch/message.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/product/monitor.h"

#include <string>
#include <vector>

namespace Orvo {
namespace Heron {

namespace SensorAddresses = ::Orvo::Finch::Addresses;

namespace Product {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Product::Monitor {
public:
    Monitor();
    ~Monitor() override;
    // Reads the five bytes under the monitor's lock and writes only those
    // that differ from the new settings; the cache is put back when either
    // exchange fails.
    void settings(::Orvo::Product::Settings const& settings) override;
    ::Orvo::Product::Settings const& settings() override;
    // Heart rate (kind 1), and the kinds 32 and 16. A sensor once learned
    // stays enabled with its address for the life of the monitor.
    Sensors const& sensors() override;

    // The Heron's prototype: its sets, default values and unset times.
    static ::Orvo::Product::Settings const& Prototype();
    // The menu languages, at the index the unit stores.
    static std::vector<std::u16string> const& Languages();

private:
    ::Orvo::Product::Settings settings_;
    Sensors sensors_;
};

} // namespace Product
} // namespace Heron
} // namespace Orvo
