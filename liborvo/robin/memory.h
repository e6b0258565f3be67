// The Robin's raw memories: Orvo::Robin::Memory::Ram and Eeprom, the RAM
// (bank 1) and the EEPROM (bank 0), 16-bit addressed, moved in chunks of 55
// bytes, each chunk one transaction sent and awaited before the next. They
// keep no state; the Robin monitor is built from both.
//
// An address of 65535 or more is refused with Exception::Argument<void> at
// position 0; no bytes, or a transfer reaching the address 65535 (so that
// address + count stays at most 65534), at position 2; each over
// Exception::OutOfRange<unsigned int>. Nothing is sent on refusal. A chunk
// that fails throws the connection exception; the chunks before it stay done
// (written in the unit, or copied into the caller's buffer).
#pragma once

#include "liborvo/gannet/monitor.h"
#include "liborvo/memory/memory.h"

#include <vector>

namespace Orvo {
namespace Robin {
namespace Memory {

class ORVO_EXPORT Ram : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Memory::Ram {
public:
    ~Ram() override;
    void read(unsigned int address, std::vector<unsigned char>& bytes) override;
    void write(unsigned int address, std::vector<unsigned char> const& bytes) override;
};

class ORVO_EXPORT Eeprom : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Memory::Eeprom {
public:
    ~Eeprom() override;
    void read(unsigned int address, std::vector<unsigned char>& bytes) override;
    void write(unsigned int address, std::vector<unsigned char> const& bytes) override;
};

} // namespace Memory
} // namespace Robin
} // namespace Orvo
