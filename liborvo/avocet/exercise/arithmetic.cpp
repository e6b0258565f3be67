// The Avocet's names for the Egret family's exercise arithmetic.
#include "liborvo/avocet/exercise/arithmetic.h"

#include "liborvo/egret/exercise/sub.h"
#include "liborvo/egret/exercise/summary.h"

namespace Orvo {
namespace Avocet {
namespace Exercise {

namespace Shared = ::Orvo::Egret::Exercise;

// Passes the raw sums of an exercise to the Egret routines, adding only byte assembly, the choice
// of averaging mode and the order of the terms. Distance and AverageSpeed calibrate their parts
// before summing, since each part has its own factor. As an example of the byte order, 01 02 03
// gives 1 + 512 + 196608 = 197121.
std::uint32_t Uint24(unsigned char const* bytes) noexcept {
    return bytes[0] | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16;
}

std::uint32_t Calibrate(std::uint32_t value, std::uint16_t factor) noexcept {
    return Shared::calibrate(value, factor);
}

std::uint32_t CalibrateBy(std::uint16_t value, unsigned int selector, std::uint16_t factorA,
                          std::uint16_t factorB) noexcept {
    return Shared::maximumSpeed(value, selector, factorA, factorB);
}

// The order is c, a, b, d, unlike AverageSpeed, which takes a, b, c. Only a and b are calibrated,
// a with factor A and b with factor B; the sum is unsigned and wraps at 32 bits.
std::uint32_t Distance(std::uint32_t c, std::uint32_t a, std::uint32_t b, std::uint32_t d,
                       std::uint16_t factorA, std::uint16_t factorB) noexcept {
    return c + d + Shared::calibrate(a, factorA) + Shared::calibrate(b, factorB);
}

std::uint16_t SpeedOf(unsigned int mode, std::uint32_t amount, std::uint16_t divisor,
                      std::uint16_t cap) noexcept {
    // Any mode but 0 selects the summed average, so 1 and 7 behave alike.
    return Shared::averageSpeed(mode == 0 ? Shared::Average::Distance : Shared::Average::Summed,
                                amount, divisor, cap);
}

std::uint16_t AverageSpeed(unsigned int mode, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                           std::uint16_t divisor, std::uint16_t cap, std::uint16_t factorA,
                           std::uint16_t factorB) noexcept {
    // The mode decides only how the total is divided, not how it is formed.
    return SpeedOf(mode, Shared::calibrate(a, factorA) + Shared::calibrate(b, factorB) + c, divisor,
                   cap);
}

std::uint16_t AverageStride(std::uint32_t a, std::uint32_t b, std::uint32_t count,
                            std::uint16_t factorA, std::uint16_t factorB) noexcept {
    return Shared::strideLength(a, b, count, factorA, factorB);
}

double Coordinate(double x) {
    return Shared::Sub::decimal(x);
}

} // namespace Exercise
} // namespace Avocet
} // namespace Orvo
