// Orvo::Plover::Monitor: the mounted Plover GPS training computer. The link
// builds it through the creator registered under (link type 2, monitor type
// 10), which builds an Orvo::Avocet::Monitor instead for firmware release
// 71204 and later (liborvo/avocet/monitor.h). Like the Egret's, it is one
// object of fifteen feature classes over one shared link monitor and one
// shared exercise part; the user settings, beeper, clock, logo, raw memory,
// calendar and fitness-test features are the Egret's. The Plover has no
// power save. Constructing it sends nothing.
#pragma once

#include "liborvo/egret/features.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/heron/monitor.h"
#include "liborvo/monitor/description.h"
#include "liborvo/plover/exercises.h"
#include "liborvo/plover/features.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Plover {

// What the Plover and the Avocet composites hold of their own: what the
// Heron's holds (liborvo/heron/monitor.h), with the info "Plover", "Orvo
// Plover" and the firmware release for both models, and no address.
class ORVO_EXPORT Mounted : public ::Orvo::Heron::Mounted {
public:
    // Read from the unit's production record on first use and kept; a
    // failed read throws the connection exception and leaves it empty, so
    // that the next call reads again.
    Optional<std::u16string> const& identifier() const override;

protected:
    Mounted(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
            ::Orvo::Petrel::Identification const& identification);
    ~Mounted() override;
};

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract,
                            public virtual ::Orvo::Gannet::Monitor,
                            public virtual Exercise::Monitor,
                            public ::Orvo::Egret::User::Monitor,
                            public User::Recorder,
                            public Sport::Trainer,
                            public ::Orvo::Egret::Sound::Beeper,
                            public Equipment::Monitor,
                            public ::Orvo::Egret::Clock::Watch,
                            public ::Orvo::Egret::Logo::Monitor,
                            public Product::Monitor,
                            public ::Orvo::Egret::Memory::Eeprom,
                            public Exercise::Scheduler,
                            public ::Orvo::Egret::Calendar::Monitor,
                            public ::Orvo::Egret::Aptrix::Tester,
                            public Feedback::Recorder,
                            public Zone::Monitor,
                            public Running::Monitor,
                            public Mounted {
public:
    static constexpr std::uint32_t LinkType = 2;
    static constexpr std::uint32_t MonitorType = 10;
    // The first firmware release of the Avocet.
    static constexpr std::uint32_t AvocetRelease = 71204;

    Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
            ::Orvo::Petrel::Identification const& identification);
    ~Monitor() override;

    // A Plover, or an Avocet from release 71204 on; never none. The address
    // is not used.
    static ::Orvo::Gannet::Monitor* create(::Orvo::Gannet::Connection& connection,
                                           ::Orvo::Gannet::Identity const& identity,
                                           Optional<std::vector<unsigned char>> address,
                                           ::Orvo::Gannet::Bytes const& identification);
};

} // namespace Plover
} // namespace Orvo
