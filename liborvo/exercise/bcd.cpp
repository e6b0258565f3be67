// Packed decimal conversions.
#include "liborvo/exercise/bcd.h"

namespace Orvo {

unsigned char ToBcd(unsigned char value) noexcept {
    // For 59 this is 5 << 4 = 80 plus 9, which is 89 or 0x59.
    return static_cast<unsigned char>((value / 10) << 4) + value % 10;
}

int FromBcd(unsigned char byte) noexcept {
    return (byte >> 4) * 10 + (byte & 0x0F);
}

// The smallest unit comes first in the bytes, so they are read backwards; hundredths times 10 give
// thousandths, 0x25 becoming 250.
Duration BcdClock(unsigned char const* b) {
    return Duration(
        static_cast<unsigned char>(FromBcd(b[3])), static_cast<unsigned char>(FromBcd(b[2])),
        static_cast<unsigned char>(FromBcd(b[1])), static_cast<unsigned short>(FromBcd(b[0]) * 10));
}

Duration BcdTotal(unsigned char const* b) {
    auto const hours = static_cast<unsigned int>(FromBcd(b[2]));
    // An hour byte of 0x49 means 49 hours: 2 days and 1 hour.
    return Duration(hours / 24, static_cast<unsigned char>(hours % 24),
                    static_cast<unsigned char>(FromBcd(b[1])),
                    static_cast<unsigned char>(FromBcd(b[0])), 0);
}

} // namespace Orvo
