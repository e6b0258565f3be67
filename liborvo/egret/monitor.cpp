// The Egret monitor: its creator and registration, what it holds of its
// own, and the unit identifier.
#include "liborvo/egret/monitor.h"

#include "liborvo/egret/commands.h"
#include "liborvo/finch/guard.h"
#include "liborvo/system/restore.h"

namespace Orvo {
namespace Egret {

namespace {

::Orvo::Gannet::Factory::Registration const egretRegistration(
    {Monitor::LinkType, Monitor::MonitorType}, &Monitor::create);

} // namespace

// Exercise::Monitor is a virtual base, so this most derived class must initialise it itself;
// initialisers for it in the feature classes are ignored here. The address is wrapped as a present
// Optional for Mounted.
Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 std::vector<unsigned char> const& address,
                 ::Orvo::Petrel::Identification const& identification)
    : Exercise::Monitor(identification),
      ::Orvo::Heron::Mounted(
          connection, identity, Optional<std::vector<unsigned char>>(address),
          ::Orvo::Monitor::Info(u"Egret", u"Orvo Egret", u"", identification.release())) {}

Monitor::~Monitor() {}

Optional<std::u16string> const& Identifier(::Orvo::Gannet::Monitor const& monitor,
                                           Optional<std::u16string>& cache) {
    // An empty identifier counts as not yet read, so a unit that reported one is asked again on
    // the next call.
    if (cache.valid() && !cache.value().empty())
        return cache;
    Production::Read::Command command;
    Production::Read::Reply reply(command);
    ::Orvo::Finch::Exchange(monitor, command, reply);
    ::Orvo::Finch::Answered(reply);
    // Reached only after the reply has been checked, which is why a failed read leaves the cache
    // unchanged.
    Detail::Restore(cache, Optional<std::u16string>(reply.identifier()));
    return cache;
}

Optional<std::u16string> const& Monitor::identifier() const {
    // Const, yet it may exchange messages and fill the cache on first use.
    return Identifier(*this, identifierCache());
}

} // namespace Egret
} // namespace Orvo
