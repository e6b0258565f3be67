// Packed decimal conversions.
#include "liborvo/exercise/bcd.h"

namespace Orvo {

unsigned char ToBcd(unsigned char value) noexcept {
    return static_cast<unsigned char>((value / 10) << 4) + value % 10;
}

int FromBcd(unsigned char byte) noexcept {
    return (byte >> 4) * 10 + (byte & 0x0F);
}

} // namespace Orvo
