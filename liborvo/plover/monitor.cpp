// The Plover and Avocet composites: their creator and registration, and
// what they hold of their own.
#include "liborvo/plover/monitor.h"

#include "liborvo/avocet/monitor.h"
#include "liborvo/egret/monitor.h"

namespace Orvo {
namespace Plover {

namespace {

::Orvo::Gannet::Factory::Registration const ploverRegistration(
    {Monitor::LinkType, Monitor::MonitorType}, &Monitor::create);

} // namespace

// Chooses and builds the composite for a unit: create parses the identification once, compares its
// release and hands the same record to the constructor of the model chosen. This constructor takes
// the release from it for the info, and the identifier is fetched later, through a cache.
Mounted::Mounted(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 ::Orvo::Petrel::Identification const& identification)
    : ::Orvo::Heron::Mounted(
          connection, identity, Optional<std::vector<unsigned char>>(),
          ::Orvo::Monitor::Info(u"Plover", u"Orvo Plover", u"", identification.release())) {}

Mounted::~Mounted() {}

Optional<std::u16string> const& Mounted::identifier() const {
    return ::Orvo::Egret::Identifier(*this, identifierCache());
}

// Exercise::Monitor is a virtual base, so this most derived class must construct it. Left out of
// the list, its default constructor would run and the exercise list would start with no slots.
Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 ::Orvo::Petrel::Identification const& identification)
    : Exercise::Monitor(identification), Mounted(connection, identity, identification) {}

Monitor::~Monitor() {}

::Orvo::Gannet::Monitor* Monitor::create(::Orvo::Gannet::Connection& connection,
                                         ::Orvo::Gannet::Identity const& identity,
                                         Optional<std::vector<unsigned char>>,
                                         ::Orvo::Gannet::Bytes const& identification) {
    ::Orvo::Petrel::Identification const record(identification);
    // The bound is inclusive: release 71203 gives a Plover, 71204 an Avocet.
    if (record.release() >= AvocetRelease)
        return new ::Orvo::Avocet::Monitor(connection, identity, record);
    return new Monitor(connection, identity, record);
}

} // namespace Plover
} // namespace Orvo
