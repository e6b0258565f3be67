// The Plover's unit information.
#include "liborvo/plover/commands.h"

namespace Orvo {
namespace Plover {
namespace Info {
namespace Read {

Command::Command() : ::Orvo::Finch::Command(Code, 0) {}
Command::~Command() {}

Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}

} // namespace Read
} // namespace Info
} // namespace Plover
} // namespace Orvo
