// Raw access to a training computer's memories, used only inside the library
// (Orvo::Memory::Ram and Orvo::Memory::Eeprom), and Orvo::Memory::Auditor,
// how full the exercise memory is. The helpers below are what every model
// with raw access does before and while it moves bytes.
#pragma once

#include "liborvo/monitor/abstract.h"
#include "liborvo/system/export.h"

#include <cstddef>
#include <vector>

namespace Orvo {
namespace Memory {

// read fills as many bytes as the vector holds, from the address onwards;
// write writes the vector's bytes from the address onwards. An address
// beyond the memory, or a length that is 0 or runs past its end, is refused
// before anything is sent (see Check below).
class Ram : public virtual ::Orvo::Monitor::Abstract {
public:
    virtual void read(unsigned int address, std::vector<unsigned char>& bytes) = 0;
    virtual void write(unsigned int address, std::vector<unsigned char> const& bytes) = 0;
};

class Eeprom : public virtual ::Orvo::Monitor::Abstract {
public:
    virtual void read(unsigned int address, std::vector<unsigned char>& bytes) = 0;
    virtual void write(unsigned int address, std::vector<unsigned char> const& bytes) = 0;
};

class ORVO_EXPORT Auditor : public virtual ::Orvo::Monitor::Abstract {
public:
    // `low` is the used fraction, 0.0 to 1.0, and `high` is 1.0; a full
    // memory gives 1.0 and 1.0.
    virtual void allocation(float& low, float& high) = 0;
};

namespace Detail {

// Refuses a transfer of `length` bytes at `address` in a memory of `size`
// bytes with Exception::Argument<void> over Exception::OutOfRange<unsigned
// int>: at position 0 an address at or beyond the size (limit 0 to size),
// at position 1 a length of 0 or one that runs past the end (limit 1 to
// size − address, both bounds inclusive like every byte-length limit). The
// end is tested as a remainder, so an address and length whose sum wraps
// past 32 bits cannot pass.
ORVO_EXPORT void Check(unsigned int address, std::size_t length, unsigned int size);

// Calls `move(address, offset, count)` for each piece of a checked transfer,
// in order, none longer than `largest` (at least 1): `offset` counts from
// the start of the caller's bytes.
template <typename Move>
void Split(unsigned int address, std::size_t length, unsigned int largest, Move&& move) {
    if (largest == 0)
        largest = 1;
    for (std::size_t offset = 0; offset < length;) {
        std::size_t const left = length - offset;
        unsigned int const count =
            left < largest ? static_cast<unsigned int>(left) : largest;
        move(static_cast<unsigned int>(address + offset), offset, count);
        offset += count;
    }
}

} // namespace Detail
} // namespace Memory
} // namespace Orvo
