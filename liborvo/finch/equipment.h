// The Finch bikes: three equipment profiles, each with its heart-rate,
// speed, cadence and power sensors, the automatic-recording flag, the wheel
// and chain and the training views, and the bike in use. The link's
// monitor comes with it into the composite Finch monitor, which answers the
// bike of an exercise.
#pragma once

#include "liborvo/equipment/monitor.h"
#include "liborvo/equipment/profile.h"
#include "liborvo/gannet/monitor.h"

#include <vector>

namespace Orvo {
namespace Finch {
namespace Equipment {

class ORVO_EXPORT Monitor : public ::Orvo::Gannet::Monitor, public ::Orvo::Equipment::Monitor {
public:
    static constexpr unsigned int Bikes = 3;

    // The default profiles "Bike 1" to "Bike 3"; nothing is read.
    Monitor();
    ~Monitor() override;

    // Each 3.
    unsigned int capacity() override;
    unsigned int limit() override;
    unsigned int profiles() override;
    // Reads the unit's profile first, then sends only what differs from it,
    // under the monitor's Lock; the cache takes the given profile. A profile
    // without one of the sensor kinds 1, 2, 4 and 8 is refused with
    // Exception::Unsupported<Sensor::Type> before the writes.
    void profile(unsigned int index, ::Orvo::Equipment::Profile const& profile) override;
    // Values outside the bike limits read as the Finch defaults.
    ::Orvo::Equipment::Profile const& profile(unsigned int index) override;
    bool selectable() override;
    // A bike number the unit should not hold fails as the connection, over
    // Exception::OutOfRange<unsigned int>.
    unsigned int current() override;
    void current(unsigned int index) override;

private:
    std::vector<::Orvo::Equipment::Profile> cache_;
};

} // namespace Equipment
} // namespace Finch
} // namespace Orvo
