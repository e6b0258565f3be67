// The generic Finch commands and replies.
#include "liborvo/finch/generic.h"

#include "liborvo/finch/commands.h"
#include "liborvo/exercise/bcd.h"

namespace Orvo {
namespace Finch {

namespace {
constexpr std::uint32_t GenericAll = 0xFFFFFFFFu;
} // namespace

namespace TimestampedByte {
namespace Read {
Command::Command(std::uint16_t address, std::uint8_t flag)
    : ::Orvo::Finch::Command(address, 0), flag_(flag) {}
Command::~Command() {}
std::uint32_t Command::secondary() const {
    return flag_ > 0 ? GenericAll : 0;
}

Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 6) {}
Reply::~Reply() {}

std::uint32_t Reply::faceMode() const {
    switch (payload_[0]) {
    case 1:
        return 3;
    case 2:
        return 6;
    default:
        return 0;
    }
}

long long Reply::offset() const {
    return (static_cast<long long>(payload_[0]) - 48) * 1800000LL;
}
} // namespace Read
} // namespace TimestampedByte

namespace Byte {
namespace Read {
Command::Command(std::uint16_t address) : ::Orvo::Finch::Command(address, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 1) {}
Reply::~Reply() {}
} // namespace Read

namespace Write {
Command::Command(std::uint16_t address, std::uint8_t value) : Followed(address, 1) {
    payload_[0] = value;
}

Command::Command(std::uint16_t address, std::uint8_t value, std::uint16_t readBack)
    : Command(address, value) {
    followers_.push_back(new TimestampedByte::Read::Command(readBack, 0));
}

Command::Command(std::uint16_t address, std::uint8_t value, Untimed readBack)
    : Command(address, value) {
    followers_.push_back(new Byte::Read::Command(readBack.address));
}

Command::Command(AutolapState state) : Command(122, state.state == 1 ? 1 : 0, 121) {}

namespace {
std::uint8_t FaceByte(std::uint32_t mode) {
    switch (mode) {
    case 3:
        return 1;
    case 6:
        return 2;
    default:
        return 0;
    }
}
} // namespace

Command::Command(FaceMode mode) : Command(150, FaceByte(mode.mode), 149) {}

Command::~Command() {}
} // namespace Write
} // namespace Byte

namespace FileSize {
Command::Command(std::uint8_t file) : ::Orvo::Finch::Command(178, 1) {
    payload_[0] = file;
}
Command::~Command() {}
std::uint32_t Command::secondary() const {
    return GenericAll;
}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 4) {}
Reply::~Reply() {}
} // namespace FileSize

namespace File {
Command::Command(std::uint8_t file, std::uint32_t offset, std::uint16_t length)
    : ::Orvo::Finch::Command(179, 7) {
    payload_[0] = file;
    put32(1, offset);
    put16(5, length);
}
Command::~Command() {}
std::uint32_t Command::secondary() const {
    return GenericAll;
}
Reply::Reply(::Orvo::Petrel::Command const& command, std::uint16_t length)
    : ::Orvo::Finch::Reply(command, length) {}
Reply::~Reply() {}
} // namespace File

namespace TimeOfDay {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(28, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 6) {}
Reply::~Reply() {}
DateTime Reply::time() const {
    return DateTime(1920 + payload_[5], payload_[4], payload_[3],
                    static_cast<unsigned char>(FromBcd(payload_[2])),
                    static_cast<unsigned char>(FromBcd(payload_[1])),
                    static_cast<unsigned char>(FromBcd(payload_[0])));
}
} // namespace Read

namespace Write {
Command::Command(DateTime const& moment) : ::Orvo::Finch::Command(27, 6) {
    payload_[0] = ToBcd(moment.second());
    payload_[1] = ToBcd(moment.minute());
    payload_[2] = ToBcd(moment.hour());
    payload_[3] = static_cast<unsigned char>(moment.day());
    payload_[4] = moment.month();
    payload_[5] = static_cast<unsigned char>(moment.year() - 1920);
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ReadBack<Read::Command>();
}
} // namespace Write
} // namespace TimeOfDay

namespace Birthday {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(56, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 8) {}
Reply::~Reply() {}
Date Reply::date() const {
    return Date(1920 + payload_[2], payload_[1], payload_[0]);
}
} // namespace Read

namespace Write {
Command::Command(Date const& date) : ::Orvo::Finch::Command(57, 3) {
    payload_[0] = static_cast<unsigned char>(date.day());
    payload_[1] = date.month();
    payload_[2] = static_cast<unsigned char>(date.year() - 1920);
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Birthday

namespace Weight {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(49, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 7) {}
Reply::~Reply() {}
} // namespace Read

namespace Write {
Command::Command(double weight) : ::Orvo::Finch::Command(50, 2) {
    // Truncated toward zero; only the low 16 bits travel.
    put16(0, static_cast<std::uint32_t>(static_cast<long long>(weight)) & 0xFFFF);
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Weight

namespace Sensor {
namespace Read {
Command::Command(std::uint8_t bike, std::uint16_t code) : ::Orvo::Finch::Command(code, 1) {
    payload_[0] = bike;
}
Command::~Command() {}
std::uint32_t Command::secondary() const {
    return GenericAll;
}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 6) {}
Reply::~Reply() {}
} // namespace Read

namespace Write {
Command::Command(std::uint16_t code, std::uint8_t bike, std::uint8_t flag,
                 ::Orvo::Gannet::Request* followUp)
    : Followed(code, 2) {
    payload_[0] = bike;
    payload_[1] = flag > 0 ? 1 : 0;
    followers_.push_back(followUp);
}

Command::Command(std::uint16_t code, std::uint8_t bike, std::uint8_t flag, std::uint16_t readCode,
                 std::uint8_t withDisplay)
    : Followed(code, 2) {
    payload_[0] = bike;
    payload_[1] = flag > 0 ? 1 : 0;
    followers_.push_back(new Read::Command(bike, readCode));
    if (withDisplay)
        followers_.push_back(new Display::Read::Command());
}
Command::~Command() {}
} // namespace Write
} // namespace Sensor

namespace Logo {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(12, 0) {}
Command::~Command() {}
} // namespace Read
} // namespace Logo

namespace Production {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(16, 0) {}
Command::~Command() {}
} // namespace Read
} // namespace Production

} // namespace Finch
} // namespace Orvo
