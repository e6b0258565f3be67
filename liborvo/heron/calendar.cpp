// The Heron calendar event.
#include "liborvo/heron/calendar.h"

namespace Orvo {
namespace Heron {
namespace Calendar {

namespace Read {
Reply::Reply(::Orvo::Petrel::Command const& command)
    : ::Orvo::Finch::Calendar::Read::Reply(command, Presence) {}
Reply::~Reply() {}
} // namespace Read

Monitor::Monitor() : ::Orvo::Finch::Common::Events(Read::Reply::Presence) {}
Monitor::~Monitor() {}

} // namespace Calendar
} // namespace Heron
} // namespace Orvo
