// Orvo::Heron::Monitor: the mounted Heron multisport training computer. The
// link builds it through the creator registered under (link type 1, monitor
// type 7); it is one object of thirteen feature classes over one shared
// link monitor and one shared exercise part, and the application reaches
// each feature by casting to its capability interface. Constructing it
// sends nothing.
#pragma once

#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/heron/eeprom.h"
#include "liborvo/heron/equipment.h"
#include "liborvo/heron/features.h"
#include "liborvo/heron/programs.h"
#include "liborvo/heron/sport.h"
#include "liborvo/monitor/description.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Heron {

// What the Heron's composite holds of its own besides its features, and the
// Egret's, the Plover's and the Avocet's, which hold the same: the identity,
// the info, the identifier cache (the empty text until the first read), the
// connection and the address (none for the Plover and the Avocet). Each
// model reads its identifier into the cache its own way.
class ORVO_EXPORT Mounted : public virtual ::Orvo::Monitor::Abstract,
                            public virtual ::Orvo::Gannet::Monitor {
public:
    // Orvo::Monitor::Abstract
    ::Orvo::Gannet::Connection& connection() const override;
    long long state() const override;
    std::uint64_t session() const override;
    ::Orvo::Monitor::Info const& info() const override;
    Optional<std::vector<unsigned char>> const& address() const override;

    // Orvo::Gannet::Monitor
    ::Orvo::Gannet::Identity const& identity() const override;

protected:
    Mounted(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
            Optional<std::vector<unsigned char>> const& address,
            ::Orvo::Monitor::Info const& info);
    ~Mounted() override;

    Optional<std::u16string>& identifierCache() const noexcept { return identifier_; }

private:
    ::Orvo::Gannet::Identity identity_;
    ::Orvo::Monitor::Info info_;
    mutable Optional<std::u16string> identifier_;
    ::Orvo::Gannet::Connection* connection_;
    Optional<std::vector<unsigned char>> address_;
};

// The creator of a composite of the Heron's kind, built from the
// connection, the identity, the address bytes and the identification record.
template <typename Composite>
class Created {
public:
    // None for a unit without an address.
    static ::Orvo::Gannet::Monitor* create(::Orvo::Gannet::Connection& connection,
                                           ::Orvo::Gannet::Identity const& identity,
                                           Optional<std::vector<unsigned char>> address,
                                           ::Orvo::Gannet::Bytes const& identification) {
        if (!address.valid())
            return nullptr;
        return new Composite(connection, identity, address.value(),
                             ::Orvo::Petrel::Identification(identification));
    }
};

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract,
                            public virtual ::Orvo::Gannet::Monitor,
                            public virtual Exercise::Monitor,
                            public User::Monitor,
                            public User::Recorder,
                            public Sport::Trainer,
                            public Sound::Beeper,
                            public Equipment::Monitor,
                            public Logo::Monitor,
                            public Clock::Watch,
                            public Product::Monitor,
                            public Memory::Eeprom,
                            public Exercise::Scheduler,
                            public Calendar::Monitor,
                            public Aptrix::Tester,
                            public PowerSave::Monitor,
                            public Mounted,
                            public Created<Monitor> {
public:
    static constexpr std::uint32_t LinkType = 1;
    static constexpr std::uint32_t MonitorType = 7;

    Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
            std::vector<unsigned char> const& address,
            ::Orvo::Petrel::Identification const& identification);
    ~Monitor() override;

    // Read from the unit's production record on first use; a failed read
    // throws the connection exception and leaves it unknown.
    Optional<std::u16string> const& identifier() const override;
};

} // namespace Heron
} // namespace Orvo
