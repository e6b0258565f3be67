// The Egret monitor: its creator and registration, what it holds of its
// own, and the unit identifier.
#include "liborvo/egret/monitor.h"

#include "liborvo/egret/commands.h"
#include "liborvo/finch/guard.h"
#include "liborvo/net/order.h"
#include "liborvo/system/restore.h"

#include <cstring>

namespace Orvo {
namespace Egret {

namespace {

::Orvo::Gannet::Factory::Registration const egretRegistration(
    {Monitor::LinkType, Monitor::MonitorType}, &Monitor::create);

} // namespace

Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 std::vector<unsigned char> const& address,
                 ::Orvo::Petrel::Identification const& identification)
    : Exercise::Monitor(identification), identity_(identity),
      info_(u"Egret", u"Orvo Egret", u"", identification.release()),
      identifier_(std::u16string()), connection_(&connection), address_(address) {}

Monitor::~Monitor() {}

::Orvo::Gannet::Monitor* Monitor::create(::Orvo::Gannet::Connection& connection,
                                         ::Orvo::Gannet::Identity const& identity,
                                         Optional<std::vector<unsigned char>> address,
                                         ::Orvo::Gannet::Bytes const& identification) {
    if (!address.valid())
        return nullptr;
    return new Monitor(connection, identity, address.value(),
                       ::Orvo::Petrel::Identification(identification));
}

::Orvo::Gannet::Connection& Monitor::connection() const {
    return *connection_;
}

long long Monitor::state() const {
    return ::Orvo::Gannet::Monitor::state();
}

std::uint64_t Monitor::session() const {
    unsigned long long raw;
    std::memcpy(&raw, identity_.data(), sizeof raw);
    return ::Orvo::Net::ToHost(raw);
}

::Orvo::Monitor::Info const& Monitor::info() const {
    return info_;
}

Optional<std::vector<unsigned char>> const& Monitor::address() const {
    return address_;
}

::Orvo::Gannet::Identity const& Monitor::identity() const {
    return identity_;
}

Optional<std::u16string> const& Identifier(::Orvo::Gannet::Monitor const& monitor,
                                           Optional<std::u16string>& cache) {
    if (cache.valid() && !cache.value().empty())
        return cache;
    Production::Read::Command command;
    Production::Read::Reply reply(command);
    ::Orvo::Finch::Exchange(monitor, command, reply);
    ::Orvo::Finch::Answered(reply);
    Detail::Restore(cache, Optional<std::u16string>(reply.identifier()));
    return cache;
}

Optional<std::u16string> const& Monitor::identifier() const {
    return Identifier(*this, identifier_);
}

} // namespace Egret
} // namespace Orvo
