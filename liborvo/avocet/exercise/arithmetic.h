// The integer arithmetic of the Avocet exercise file: its raw sums become
// speeds (1/128 km/h, 16 bits), distances (1/16 m, 32 bits) and strides as
// the unit computes them. The Avocet does its sums as the Egret family does;
// these are that family's routines under the names of the Avocet's file.
#pragma once

#include "liborvo/system/export.h"

#include <cstdint>

namespace Orvo {
namespace Avocet {
namespace Exercise {

// Three little-endian bytes.
ORVO_EXPORT std::uint32_t Uint24(unsigned char const* bytes) noexcept;

// `value` scaled by `factor` in 1/4096 (4096 = 1.0) through a factor in
// thousandths; 0 stays 0.
ORVO_EXPORT std::uint32_t Calibrate(std::uint32_t value, std::uint16_t factor) noexcept;

// A speed word: selector 1 calibrates it with factor A, 2 with factor B,
// any other leaves it as it is.
ORVO_EXPORT std::uint32_t CalibrateBy(std::uint16_t value, unsigned int selector,
                                      std::uint16_t factorA, std::uint16_t factorB) noexcept;

// The distance of the four parts, two of them calibrated, in 1/16 m.
ORVO_EXPORT std::uint32_t Distance(std::uint32_t c, std::uint32_t a, std::uint32_t b,
                                   std::uint32_t d, std::uint16_t factorA,
                                   std::uint16_t factorB) noexcept;

// Mode 0: a distance in 1/16 m over a time in seconds; any other mode: a
// sum of speeds over their number. 0 for a divisor of 0, never above `cap`.
ORVO_EXPORT std::uint16_t SpeedOf(unsigned int mode, std::uint32_t amount, std::uint16_t divisor,
                                  std::uint16_t cap) noexcept;

// SpeedOf of the sum of a and b, calibrated, and c.
ORVO_EXPORT std::uint16_t AverageSpeed(unsigned int mode, std::uint32_t a, std::uint32_t b,
                                       std::uint32_t c, std::uint16_t divisor, std::uint16_t cap,
                                       std::uint16_t factorA, std::uint16_t factorB) noexcept;

// The average stride in centimetres: 0 without steps, at most 255.
ORVO_EXPORT std::uint16_t AverageStride(std::uint32_t a, std::uint32_t b, std::uint32_t count,
                                        std::uint16_t factorA, std::uint16_t factorB) noexcept;

// Whole degrees with the minutes / 100 as fraction, in decimal degrees
// (-60.30 gives -60.5).
ORVO_EXPORT double Coordinate(double x);

} // namespace Exercise
} // namespace Avocet
} // namespace Orvo
