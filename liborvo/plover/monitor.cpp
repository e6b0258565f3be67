// The Plover and Avocet composites: their creator and registration, and
// what they hold of their own.
#include "liborvo/plover/monitor.h"

#include "liborvo/avocet/monitor.h"
#include "liborvo/egret/monitor.h"
#include "liborvo/net/order.h"

#include <cstring>

namespace Orvo {
namespace Plover {

namespace {

::Orvo::Gannet::Factory::Registration const ploverRegistration(
    {Monitor::LinkType, Monitor::MonitorType}, &Monitor::create);

} // namespace

Mounted::Mounted(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 ::Orvo::Petrel::Identification const& identification)
    : identity_(identity), info_(u"Plover", u"Orvo Plover", u"", identification.release()),
      identifier_(std::u16string()), connection_(&connection) {}

Mounted::~Mounted() {}

::Orvo::Gannet::Connection& Mounted::connection() const {
    return *connection_;
}

long long Mounted::state() const {
    return ::Orvo::Gannet::Monitor::state();
}

std::uint64_t Mounted::session() const {
    unsigned long long raw;
    std::memcpy(&raw, identity_.data(), sizeof raw);
    return ::Orvo::Net::ToHost(raw);
}

::Orvo::Monitor::Info const& Mounted::info() const {
    return info_;
}

Optional<std::vector<unsigned char>> const& Mounted::address() const {
    static Optional<std::vector<unsigned char>> const* const none =
        new Optional<std::vector<unsigned char>>();
    return *none;
}

::Orvo::Gannet::Identity const& Mounted::identity() const {
    return identity_;
}

Optional<std::u16string> const& Mounted::identifier() const {
    return ::Orvo::Egret::Identifier(*this, identifier_);
}

Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 ::Orvo::Petrel::Identification const& identification)
    : Exercise::Monitor(identification), Mounted(connection, identity, identification) {}

Monitor::~Monitor() {}

::Orvo::Gannet::Monitor* Monitor::create(::Orvo::Gannet::Connection& connection,
                                         ::Orvo::Gannet::Identity const& identity,
                                         Optional<std::vector<unsigned char>>,
                                         ::Orvo::Gannet::Bytes const& identification) {
    ::Orvo::Petrel::Identification const record(identification);
    if (record.release() >= AvocetRelease)
        return new ::Orvo::Avocet::Monitor(connection, identity, record);
    return new Monitor(connection, identity, record);
}

} // namespace Plover
} // namespace Orvo
