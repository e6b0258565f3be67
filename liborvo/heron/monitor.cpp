// The Heron monitor: its creator and registration, what it holds of its
// own (which the Egret's holds too), and the unit identifier.
#include "liborvo/heron/monitor.h"

#include "liborvo/connection/exception.h"
#include "liborvo/heron/commands.h"
#include "liborvo/net/order.h"
#include "liborvo/system/restore.h"

#include <cstring>

namespace Orvo {
namespace Heron {

namespace {

::Orvo::Gannet::Factory::Registration const registration(
    {Monitor::LinkType, Monitor::MonitorType}, &Monitor::create);

// The model code in the unit identifier record.
constexpr std::uint16_t ModelCode = 169;

} // namespace

// The identifier starts as a valid but empty text, which identifier() takes to mean not yet read.
// The connection is kept as a bare pointer and not owned, so it must outlive this object.
Mounted::Mounted(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 Optional<std::vector<unsigned char>> const& address,
                 ::Orvo::Monitor::Info const& info)
    : identity_(identity), info_(info), identifier_(std::u16string()), connection_(&connection),
      address_(address) {}

Mounted::~Mounted() {}

::Orvo::Gannet::Connection& Mounted::connection() const {
    return *connection_;
}

// The qualified name runs the base's own implementation; an unqualified call would dispatch back
// to this override and never end.
long long Mounted::state() const {
    return ::Orvo::Gannet::Monitor::state();
}

std::uint64_t Mounted::session() const {
    unsigned long long raw;
    // The session is the first eight bytes of the identity, which must be at least that long. They
    // are copied out because the bytes need not be aligned for an integer, then turned from
    // network order: 00 00 00 00 00 00 01 02 gives 258.
    std::memcpy(&raw, identity_.data(), sizeof raw);
    return ::Orvo::Net::ToHost(raw);
}

::Orvo::Monitor::Info const& Mounted::info() const {
    return info_;
}

Optional<std::vector<unsigned char>> const& Mounted::address() const {
    return address_;
}

::Orvo::Gannet::Identity const& Mounted::identity() const {
    return identity_;
}

Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 std::vector<unsigned char> const& address,
                 ::Orvo::Petrel::Identification const& identification)
    : Exercise::Monitor(identification),
      Mounted(connection, identity, Optional<std::vector<unsigned char>>(address),
              ::Orvo::Monitor::Info(u"Heron", u"Orvo Heron", u"", identification.release())) {}

Monitor::~Monitor() {}

Optional<std::u16string> const& Monitor::identifier() const {
    Optional<std::u16string>& cache = identifierCache();
    // Validity alone does not prove a read, since the constructor stores an empty text. An
    // exception below leaves the cache as it was, so the next call asks the unit again.
    if (cache.valid() && !cache.value().empty())
        return cache;
    Production::Read::Command command;
    Production::Read::Reply reply(command);
    Run(*this, command, reply);
    ::Orvo::Gannet::Answered(reply);
    Detail::Restore(cache, Optional<std::u16string>(reply.identifier(ModelCode)));
    return cache;
}

} // namespace Heron
} // namespace Orvo
