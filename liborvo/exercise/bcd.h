// Packed decimal bytes, in which training computers keep clock and date
// fields: the tens in the high nibble, the units in the low one. Neither
// direction checks its input; a value above 99 gives a high nibble above 9.
#pragma once

#include "liborvo/system/export.h"

namespace Orvo {

ORVO_EXPORT unsigned char ToBcd(unsigned char value) noexcept;
ORVO_EXPORT int FromBcd(unsigned char byte) noexcept;

} // namespace Orvo
