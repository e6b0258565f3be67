// Packed decimal bytes, in which training computers keep clock and date
// fields: the tens in the high nibble, the units in the low one. Neither
// direction checks its input; a value above 99 gives a high nibble above 9.
#pragma once

#include "liborvo/system/duration.h"
#include "liborvo/system/export.h"

namespace Orvo {

ORVO_EXPORT unsigned char ToBcd(unsigned char value) noexcept;
ORVO_EXPORT int FromBcd(unsigned char byte) noexcept;

// The times of the exercise files of the Egret family and the Avocet: four
// bytes of hundredths, seconds, minutes and hours, and three of seconds,
// minutes and hours whose hours of a day or more carry into days. A field
// out of range throws as Duration does.
ORVO_EXPORT Duration BcdClock(unsigned char const* bytes);
ORVO_EXPORT Duration BcdTotal(unsigned char const* bytes);

} // namespace Orvo
