// The Finch command and reply bases and the change stamp.
#include "liborvo/finch/message.h"

#include "liborvo/exercise/bcd.h"

#include <algorithm>

namespace Orvo {
namespace Finch {

// Takes five bytes, not checked for length. For example 05 30 14 6F D0 gives the date word 0xD06F:
// day 15, month 3, year 104 + 1920, so 14:30:05 on 15 March 2024.
DateTime Stamp(unsigned char const* stamp) {
    unsigned const word = stamp[3] | (stamp[4] << 8);
    // The date word alone decides this, so the three time bytes are neither decoded nor checked
    // when it is 0.
    if (word == 0)
        return DateTime();
    return DateTime(1920 + static_cast<int>(word >> 9), static_cast<unsigned char>((word >> 5) & 0x0F),
                    static_cast<unsigned short>(word & 0x1F),
                    static_cast<unsigned char>(FromBcd(stamp[2])),
                    static_cast<unsigned char>(FromBcd(stamp[1])),
                    static_cast<unsigned char>(FromBcd(stamp[0])));
}

void Stamp(DateTime const& moment, unsigned char* stamp) {
    stamp[0] = ToBcd(moment.second());
    stamp[1] = ToBcd(moment.minute());
    stamp[2] = ToBcd(moment.hour());
    // Each mask keeps a field inside its own bits, so one that is too large cannot spill into its
    // neighbour: 2048 - 1920 = 128 is stored as 0 and reads back as 1920.
    unsigned const word = (moment.day() & 0x1F) | ((moment.month() & 0x0F) << 5) |
                          (((moment.year() - 1920) & 0x7F) << 9);
    stamp[3] = static_cast<unsigned char>(word & 0xFF);
    stamp[4] = static_cast<unsigned char>(word >> 8);
}

Command::Command(std::uint16_t code, std::uint32_t length)
    : ::Orvo::Petrel::Command(code, length), payload_(length, 0) {}

Command::~Command() {}

std::uint32_t Command::size() const {
    // The 2 stands for the code, which is not part of payload_.
    return 2 + static_cast<std::uint32_t>(payload_.size());
}

unsigned char const* Command::data() const {
    return payload_.data();
}

// Offsets count from the start of the payload, not from the code. There is no bounds check, so at
// + 1 must lie below the length given to the constructor.
void Command::put16(std::size_t at, std::uint32_t value) {
    payload_[at] = static_cast<unsigned char>(value & 0xFF);
    payload_[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

void Command::put32(std::size_t at, std::uint32_t value) {
    // The low half goes first: 0x00012345 at offset 4 becomes 45 23 01 00 in bytes 4 to 7.
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
}

Marked::~Marked() {}
std::uint32_t Marked::secondary() const {
    return 0xFFFFFFFFu;
}

Followed::~Followed() {
    // Every entry must come from new and stand in the list once. The static request of ReadBack
    // must not be put here.
    for (::Orvo::Gannet::Request* follower : followers_)
        delete follower;
}

Requests const& Followed::followers() const {
    return followers_;
}

Reply::Reply(::Orvo::Petrel::Command const& command, std::uint32_t length)
    : ::Orvo::Petrel::Reply(command), payload_(length, 0) {}

Reply::~Reply() {}

std::uint32_t Reply::size() const {
    return 2 + static_cast<std::uint32_t>(payload_.size());
}

void Reply::assign(unsigned char const* payload) {
    // The length checks let only messages of exactly size() through.
    std::copy_n(payload, std::min<std::size_t>(length(), payload_.size()), payload_.begin());
}

std::uint16_t Reply::get16(std::size_t at) const {
    return static_cast<std::uint16_t>(payload_[at] | (payload_[at + 1] << 8));
}

std::uint32_t Reply::get32(std::size_t at) const {
    // The high half is widened before the shift, since a 16-bit value would be promoted to a
    // signed int and 0x8000 or more would reach its sign bit.
    return get16(at) | (static_cast<std::uint32_t>(get16(at + 2)) << 16);
}

Acknowledgement::~Acknowledgement() {}

} // namespace Finch
} // namespace Orvo
