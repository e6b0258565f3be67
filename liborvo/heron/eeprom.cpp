// The Heron EEPROM: requests checked against the 64 KiB the 16-bit address
// reaches, then cut into read chunks of 110 bytes and write chunks of 63.
#include "liborvo/heron/eeprom.h"

#include "liborvo/constants/constants.h"
#include "liborvo/finch/features.h"

namespace Orvo {
namespace Heron {
namespace Memory {

namespace {

// The upper bounds of the Heron's byte limits are the chunk lengths.
unsigned int HeronWriteChunk() {
    return ::Orvo::Constants::Heron::Bytes()[0].maximum();
}
unsigned int HeronReadChunk() {
    return ::Orvo::Constants::Heron::Bytes()[1].maximum();
}

} // namespace

Eeprom::~Eeprom() {}

void Eeprom::read(unsigned int address, std::vector<unsigned char>& bytes) {
    ::Orvo::Finch::Common::ReadMemory(*this, address, bytes, HeronReadChunk());
}

void Eeprom::write(unsigned int address, std::vector<unsigned char> const& bytes) {
    ::Orvo::Finch::Common::WriteMemory(*this, address, bytes, HeronWriteChunk());
}

} // namespace Memory
} // namespace Heron
} // namespace Orvo
