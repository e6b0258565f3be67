// The arithmetic behind the speeds, distance and stride of an Egret-family
// exercise header: raw readings of a speed source are scaled by its
// calibration factor (1/4096 steps, 4096 = 1.0) through a factor in
// thousandths, and every figure is kept in the unit's own integer widths
// (speeds in 1/128 km/h as 16 bits, distances in 1/16 m as 32 bits).
#pragma once

#include "liborvo/pace/pace.h"
#include "liborvo/system/export.h"

#include <cstdint>

namespace Orvo {
namespace Egret {
namespace Exercise {

// 0 for a value of 0; otherwise value x k / 1000 rounded, with k the factor
// in thousandths, kept to 32 bits.
ORVO_EXPORT std::uint32_t calibrate(std::uint32_t value, std::uint16_t factor) noexcept;

// The maximum speed as recorded by source 1 or 2 (calibrated with that
// source's factor); any other source leaves it as it is.
ORVO_EXPORT std::uint32_t maximumSpeed(std::uint16_t raw, unsigned int source,
                                       std::uint16_t factor1, std::uint16_t factor2) noexcept;

// How an average speed was recorded: as a sum of speed samples over their
// count, or as a distance in 1/16 m over a time in seconds.
enum class Average { Summed, Distance };

// The average speed in 1/128 km/h, 0 for a count or time of 0, never above
// `maximum`. The count or time is a 16-bit figure: longer times enter as
// their low 16 bits, as the unit keeps them. A summed average that does not
// fit 16 bits counts as the largest 16-bit speed.
ORVO_EXPORT std::uint16_t averageSpeed(Average form, std::uint32_t x, std::uint16_t d,
                                       std::uint16_t maximum) noexcept;

// The average stride in centimetres from the calibrated distance sums of
// both sources (1/16 m) and the step count: 0 without steps, 255 for 256 cm
// or more.
ORVO_EXPORT std::uint16_t strideLength(std::uint32_t sum1, std::uint32_t sum2, std::uint32_t steps,
                                       std::uint16_t factor1, std::uint16_t factor2) noexcept;

// The pace of a speed in 1/128 km/h, in whole milliseconds; a speed of 0
// gives two zero durations.
ORVO_EXPORT Pace::Sample paceOf(std::uint32_t speed);

} // namespace Exercise
} // namespace Egret
} // namespace Orvo
