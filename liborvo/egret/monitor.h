// Orvo::Egret::Monitor: the mounted Egret training computer. The link builds
// it through the creator registered under (link type 1, monitor type 9); it
// is one object of sixteen feature classes over one shared link monitor and
// one shared exercise part, and the application reaches each feature by
// casting to its capability interface. What it holds of its own is what the
// Heron's holds (liborvo/heron/monitor.h). Constructing it sends nothing.
#pragma once

#include "liborvo/egret/exercises.h"
#include "liborvo/egret/features.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/heron/monitor.h"
#include "liborvo/monitor/description.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Egret {

// The unit identifier of the units that speak the Egret's messages, made
// from their production record: read on first use and kept in `cache`. A
// failed read throws the connection exception and leaves the cache as it
// was, so that the next call reads again.
ORVO_EXPORT Optional<std::u16string> const& Identifier(::Orvo::Gannet::Monitor const& monitor,
                                                       Optional<std::u16string>& cache);

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract,
                            public virtual ::Orvo::Gannet::Monitor,
                            public virtual Exercise::Monitor,
                            public User::Monitor,
                            public User::Recorder,
                            public Sport::Trainer,
                            public Sound::Beeper,
                            public Equipment::Monitor,
                            public Clock::Watch,
                            public Logo::Monitor,
                            public Product::Monitor,
                            public Memory::Eeprom,
                            public Exercise::Scheduler,
                            public Calendar::Monitor,
                            public Aptrix::Tester,
                            public Feedback::Recorder,
                            public Zone::Monitor,
                            public Running::Monitor,
                            public PowerSave::Monitor,
                            public ::Orvo::Heron::Mounted,
                            public ::Orvo::Heron::Created<Monitor> {
public:
    static constexpr std::uint32_t LinkType = 1;
    static constexpr std::uint32_t MonitorType = 9;

    Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
            std::vector<unsigned char> const& address,
            ::Orvo::Petrel::Identification const& identification);
    ~Monitor() override;

    // Read from the unit's production record on first use and kept; a
    // failed read throws the connection exception and leaves it empty, so
    // that the next call reads again.
    Optional<std::u16string> const& identifier() const override;
};

} // namespace Egret
} // namespace Orvo
