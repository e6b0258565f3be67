// The Egret's own commands and replies.
#include "liborvo/egret/commands.h"

namespace Orvo {
namespace Egret {

namespace Production {
namespace Read {
Reply::Reply(::Orvo::Petrel::Command const& command) : Full(command) {}
Reply::~Reply() {}
} // namespace Read
} // namespace Production

namespace Calendar {
namespace Read {
Reply::Reply(::Orvo::Petrel::Command const& command)
    : ::Orvo::Finch::Calendar::Read::Reply(command, Presence) {}
Reply::~Reply() {}
} // namespace Read
} // namespace Calendar

namespace TimestampedByte {
namespace Read {
Command::Command(std::uint16_t address) : ::Orvo::Finch::TimestampedByte::Read::Command(address, 0) {}
Command::~Command() {}
} // namespace Read
} // namespace TimestampedByte

namespace Sport {
namespace Read {
Command::Command(std::uint8_t sport) : ::Orvo::Finch::Command(203, 1) {
    payload_[0] = sport;
}
Command::~Command() {}
} // namespace Read
} // namespace Sport

namespace Autolap {
namespace Write {
std::uint32_t Command::Sixteenths(::Orvo::Distance::Sample const& distance) {
    double const km = distance.kilometers();
    if (km > 99.941)
        return 1598400u;
    if (km < 0.1)
        return 1600u;
    return static_cast<std::uint32_t>(km * 16000.0);
}

Command::Command(std::uint8_t sport, ::Orvo::Distance::Sample const& distance)
    : Followed(124, 5) {
    payload_[0] = sport;
    put32(1, Sixteenths(distance));
    followers_.push_back(new Sport::Read::Command(sport));
}
Command::~Command() {}
} // namespace Write
} // namespace Autolap

} // namespace Egret
} // namespace Orvo
