// The Avocet composite: what it builds on the Plover's.
#include "liborvo/avocet/monitor.h"

namespace Orvo {
namespace Avocet {

Monitor::Monitor(::Orvo::Gannet::Connection& connection, ::Orvo::Gannet::Identity const& identity,
                 ::Orvo::Petrel::Identification const& identification)
    : Exercise::Monitor(identification),
      ::Orvo::Plover::Mounted(connection, identity, identification) {}

Monitor::~Monitor() {}

} // namespace Avocet
} // namespace Orvo
