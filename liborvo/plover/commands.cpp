// The Plover's unit information and sport record.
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

namespace Sport {
namespace Read {
Reply::Reply(::Orvo::Petrel::Command const& command)
    : ::Orvo::Egret::Sport::Read::Record(command, Length,
                                           Length - ::Orvo::Egret::Sport::Read::Reply::Length) {}
Reply::~Reply() {}
} // namespace Read
} // namespace Sport
} // namespace Plover
} // namespace Orvo
