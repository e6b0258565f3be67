// The field forms that the Curlew family's records share: the summaries, the
// fitness tests and each model's exercise record keep their clocks, dates
// and times of day the same way. Fields that form no value throw what the
// calendar's constructors throw (Exception::Argument<void>).
#pragma once

#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/export.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Curlew {

// Three BCD bytes: second, minute, hour.
ORVO_EXPORT Duration BcdDuration(unsigned char const* bytes);
// Three BCD bytes: second, minute, hour.
ORVO_EXPORT Time BcdTime(unsigned char const* bytes);
// Three plain bytes: day, month, year less 2000.
ORVO_EXPORT Date RecordDate(unsigned char const* bytes);

// A reply of a count byte and `count` records of `length` bytes must be
// exactly that long, counted without the code: a longer one throws
// Petrel::Overflow, a shorter one Petrel::Underflow, over the expected and
// the received length.
ORVO_EXPORT void CheckRecords(std::uint32_t received, unsigned char count, std::uint32_t length);
// Record `index` of such a reply held in `payload`; one past the count, or
// past the buffer, throws Exception::OutOfRange<unsigned int> (0 to count).
ORVO_EXPORT unsigned char const* RecordAt(std::vector<unsigned char> const& payload,
                                          unsigned int index, std::uint32_t length);

namespace Aptrix {
// Of a 6-byte test record: day, month, year less 2000, the fitness index,
// BCD minute and hour.
ORVO_EXPORT Date TestDate(unsigned char const* record);
// The hour and minute; the second is 0.
ORVO_EXPORT Time TestTime(unsigned char const* record);
} // namespace Aptrix

} // namespace Curlew
} // namespace Orvo
