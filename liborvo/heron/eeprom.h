// Orvo::Heron::Memory::Eeprom: raw reads and writes of the Heron's 64 KiB
// EEPROM. A request of any length is cut into chunks that one command each
// carries, and all chunks of a request travel in one transaction.
#pragma once

#include "liborvo/finch/features.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/memory/memory.h"

#include <vector>

namespace Orvo {
namespace Heron {
namespace Memory {

// The bytes the commands can address: their address field is 16 bits wide.
constexpr unsigned int Size = ::Orvo::Finch::Common::MemorySize;

class ORVO_EXPORT Eeprom : public virtual ::Orvo::Gannet::Monitor, public ::Orvo::Memory::Eeprom {
public:
    ~Eeprom() override;
    // A failed read leaves `bytes` as it was.
    void read(unsigned int address, std::vector<unsigned char>& bytes) override;
    // A failed write may have written some chunks.
    void write(unsigned int address, std::vector<unsigned char> const& bytes) override;
};

} // namespace Memory
} // namespace Heron
} // namespace Orvo
