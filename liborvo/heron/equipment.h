// Orvo::Heron::Equipment::Monitor: the Heron's three bike profiles, one
// record per bike in the unit (name, wheel, speed and cadence sensors,
// automatic recording), and the bike an exercise was recorded with. Bikes
// count from 0 on the wire.
#pragma once

#include "liborvo/equipment/monitor.h"
#include "liborvo/finch/bikes.h"
#include "liborvo/heron/features.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Heron {
namespace Equipment {

// The record and its commands are the family's (liborvo/finch/bikes.h).
using ::Orvo::Finch::BikeRecord::CadenceSensor;
using ::Orvo::Finch::BikeRecord::SpeedSensor;
namespace Read = ::Orvo::Finch::BikeRecord::Read;
namespace Write = ::Orvo::Finch::BikeRecord::Write;

class ORVO_EXPORT Monitor : public virtual Exercise::Monitor, public ::Orvo::Equipment::Monitor {
public:
    // Inside the composite the exercise part is built by the composite.
    Monitor();
    ~Monitor() override;
    // 3, without a word to the unit.
    unsigned int capacity() override;
    unsigned int limit() override;
    // The bikes in use in the unit; a record the service marks as failed
    // counts as not in use.
    unsigned int profiles() override;
    // Sends the name and addresses, and the wheel and switches where they
    // differ from the unit; an untaught sensor keeps the unit's address.
    void profile(unsigned int index, ::Orvo::Equipment::Profile const& profile) override;
    ::Orvo::Equipment::Profile const& profile(unsigned int index) override;
    // False: the unit keeps no bike in use, and both current() throw
    // Exception::Unsupported<void>.
    bool selectable() override;
    unsigned int current() override;
    void current(unsigned int index) override;
    Optional<std::u16string> const& equipment(Exercised const& exercise) override;

private:
    std::vector<::Orvo::Equipment::Profile> profiles_;
};

} // namespace Equipment
} // namespace Heron
} // namespace Orvo
