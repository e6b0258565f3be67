// A position in decimal degrees from the whole degrees and the minutes x
// 10000 of each coordinate, as the Heron's and the Egret family's files keep
// them.
#pragma once

#include <cstdint>

namespace Orvo {
namespace Exercise {

// A position in decimal degrees from each coordinate's whole degrees (at
// most 255) and minutes x 10000, as laps and samples store them: x =
// (degrees x 1000000 + minutes) / 1000000, negated for west or south, then
// trunc(x) + (x - trunc(x)) x 100 / 60. Both coordinates are worked in one pair of lanes, so
// that a sample stream's four divisions per position take the divider
// twice; each lane gives what the scalar steps give, bit for bit.
struct Position {
    double longitude;
    double latitude;
};

inline Position Coordinates(unsigned int lonDegrees, std::uint32_t lonMinutes, bool west,
                            unsigned int latDegrees, std::uint32_t latMinutes, bool south) {
    typedef double Pair __attribute__((vector_size(16)));
    // Whole degrees stay far inside 32 bits, and truncation through them
    // differs from std::trunc only in the sign of a zero, which the final
    // sum does not keep.
    typedef std::int32_t Whole __attribute__((vector_size(8)));
    Pair const degrees = {static_cast<double>(lonDegrees), static_cast<double>(latDegrees)};
    Pair const minutes = {static_cast<double>(lonMinutes), static_cast<double>(latMinutes)};
    Pair const sign = {west ? -1.0 : 1.0, south ? -1.0 : 1.0};
    Pair const x = (degrees * 1000000.0 + minutes) / 1000000.0 * sign;
    Pair const whole = __builtin_convertvector(__builtin_convertvector(x, Whole), Pair);
    Pair const result = whole + (x - whole) * 100.0 / 60.0;
    return Position{result[0], result[1]};
}

} // namespace Exercise
} // namespace Orvo
