// The family's record fields.
#include "liborvo/curlew/records.h"

#include "liborvo/exercise/bcd.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/limit.h"

namespace Orvo {
namespace Curlew {

namespace {
unsigned char Decimal(unsigned char bcd) {
    // Each half of the byte is one decimal digit, so 0x59 gives 59.
    return static_cast<unsigned char>(FromBcd(bcd));
}
} // namespace

Duration BcdDuration(unsigned char const* bytes) {
    // The bytes run from second to hour but the constructor takes the hour first: 0x30, 0x45, 0x01
    // is 1 hour, 45 minutes, 30 seconds.
    return Duration(static_cast<unsigned int>(FromBcd(bytes[2])), Decimal(bytes[1]),
                    Decimal(bytes[0]), 0);
}

Time BcdTime(unsigned char const* bytes) {
    return Time(Decimal(bytes[2]), Decimal(bytes[1]), Decimal(bytes[0]));
}

Date RecordDate(unsigned char const* bytes) {
    // These bytes are binary, not BCD: 15, 6, 9 is 15 June 2009. Reading them with Decimal() would
    // change every value above 9.
    return Date(2000 + bytes[2], bytes[1], bytes[0]);
}

void CheckRecords(std::uint32_t received, unsigned char count, std::uint32_t length) {
    // The 1 is the count byte itself: three records of 6 bytes need 19.
    std::uint32_t const expected = 1 + count * length;
    if (received > expected)
        throw ::Orvo::Petrel::Overflow(expected, received);
    if (received < expected)
        throw ::Orvo::Petrel::Underflow(expected, received);
}

unsigned char const* RecordAt(std::vector<unsigned char> const& payload, unsigned int index,
                              std::uint32_t length) {
    // The payload must hold at least its count byte.
    unsigned int const count = payload[0];
    // The count byte of a reply refused by its length check is never
    // trusted: a record must lie inside the buffer as well.
    if (index >= count || 1 + (index + 1) * static_cast<std::size_t>(length) > payload.size())
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, count));
    // Record 2 of 6-byte records starts at offset 13 and ends at 18, so the check above asks for
    // 19 bytes. The pointer goes into `payload` and lasts only while that vector is unchanged.
    return payload.data() + 1 + index * length;
}

namespace Aptrix {
Date TestDate(unsigned char const* record) {
    // A test record opens with the same three date bytes as the other records.
    return RecordDate(record);
}
Time TestTime(unsigned char const* record) {
    // Byte 3 is the fitness index, so the clock starts at byte 4: 0x30, 0x07 there is 7:30:00.
    return Time(Decimal(record[5]), Decimal(record[4]), 0);
}
} // namespace Aptrix

} // namespace Curlew
} // namespace Orvo
