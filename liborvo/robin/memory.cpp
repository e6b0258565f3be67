// The Robin's raw memories.
#include "liborvo/robin/memory.h"

#include "liborvo/constants/constants.h"
#include "liborvo/finch/guard.h"
#include "liborvo/robin/commands.h"
#include "liborvo/system/exception_templates.h"

#include <algorithm>
#include <cstdint>

namespace Orvo {
namespace Robin {
namespace Memory {

namespace {

// Reads and writes blocks of the unit's RAM and EEPROM by splitting them into exchanges no longer
// than the unit's byte limits. The public methods only choose the bank and pass themselves on as
// the monitor that carries the exchanges. Both directions check the whole range first, so a
// refused request sends nothing.
constexpr unsigned int RobinMemoryTop = 65535;

// The upper bounds of the Robin's two byte limits (reads, then writes) are
// the chunk lengths.
unsigned int RobinReadChunk() {
    return ::Orvo::Constants::Robin::Bytes()[0].maximum();
}
unsigned int RobinWriteChunk() {
    return ::Orvo::Constants::Robin::Bytes()[1].maximum();
}

// The unit's own bounds, not the data model's general check: the last
// address, 65535, is never reached, and the count's refusal is at position 2.
void RobinMemoryCheck(unsigned int address, std::size_t length) {
    if (address >= RobinMemoryTop)
        throw Exception::Argument<void>(0, Exception::OutOfRange<unsigned int>(
                                               address, Limit<unsigned int>(0, RobinMemoryTop)));
    // The test above keeps this subtraction from wrapping. The length has to stay below the room:
    // at address 65530 the room is 5, so 4 bytes pass and 5 are refused. An empty buffer is
    // refused too.
    unsigned int const room = RobinMemoryTop - address;
    if (length == 0 || length >= room)
        throw Exception::Argument<void>(
            2, Exception::OutOfRange<unsigned int>(
                   static_cast<unsigned int>(std::min<std::size_t>(length, 0xFFFFFFFFu)),
                   Limit<unsigned int>(0, room)));
}

// Fills the buffer at the size the caller gave it. If an exchange throws, the pieces already
// copied stay in the buffer.
void RobinMemoryRead(::Orvo::Gannet::Monitor const& monitor, Bank bank, unsigned int address,
                     std::vector<unsigned char>& bytes) {
    RobinMemoryCheck(address, bytes.size());
    unsigned int const chunk = RobinReadChunk();
    // One command serves all pieces; its address and count are set again before each exchange, so
    // the full chunk given here is only a starting value.
    Read::Command command(bank, static_cast<std::uint16_t>(address),
                          static_cast<std::uint8_t>(chunk));
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t const count = std::min<std::size_t>(chunk, bytes.size() - at);
        // The range check keeps address + at below 65535, so the narrowing loses nothing.
        command.address(static_cast<std::uint16_t>(address + at));
        command.count(static_cast<std::uint8_t>(count));
        Read::Reply reply(command);
        ::Orvo::Finch::Answer(monitor, command, reply);
        std::copy(reply.payload().begin(), reply.payload().end(), bytes.begin() + at);
        at += count;
    }
}

// Pieces go out in ascending order: with a chunk of 100, a block of 250 bytes is sent as 100, 100
// and 50. If an exchange throws, the earlier pieces have already been sent and are not undone.
void RobinMemoryWrite(::Orvo::Gannet::Monitor const& monitor, Bank bank, unsigned int address,
                      std::vector<unsigned char> const& bytes) {
    RobinMemoryCheck(address, bytes.size());
    unsigned int const chunk = RobinWriteChunk();
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t const count = std::min<std::size_t>(chunk, bytes.size() - at);
        // The command takes a vector, so each piece is copied out of the block first.
        std::vector<unsigned char> const piece(bytes.begin() + at, bytes.begin() + at + count);
        Write::Command command(bank, static_cast<std::uint16_t>(address + at), piece);
        Write::Reply reply(command);
        ::Orvo::Finch::Answer(monitor, command, reply);
        at += count;
    }
}

} // namespace

Ram::~Ram() {}

void Ram::read(unsigned int address, std::vector<unsigned char>& bytes) {
    RobinMemoryRead(*this, Bank::Ram, address, bytes);
}

void Ram::write(unsigned int address, std::vector<unsigned char> const& bytes) {
    RobinMemoryWrite(*this, Bank::Ram, address, bytes);
}

Eeprom::~Eeprom() {}

void Eeprom::read(unsigned int address, std::vector<unsigned char>& bytes) {
    RobinMemoryRead(*this, Bank::Eeprom, address, bytes);
}

void Eeprom::write(unsigned int address, std::vector<unsigned char> const& bytes) {
    RobinMemoryWrite(*this, Bank::Eeprom, address, bytes);
}

} // namespace Memory
} // namespace Robin
} // namespace Orvo
