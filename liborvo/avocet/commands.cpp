// The Avocet's sport record.
#include "liborvo/avocet/commands.h"

namespace Orvo {
namespace Avocet {
namespace Sport {
namespace Read {
Reply::Reply(::Orvo::Petrel::Command const& command)
    : ::Orvo::Egret::Sport::Read::Record(command, Length,
                                         Length - ::Orvo::Egret::Sport::Read::Reply::Length) {}
Reply::~Reply() {}
} // namespace Read
} // namespace Sport
} // namespace Avocet
} // namespace Orvo
