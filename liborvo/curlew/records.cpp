// The family's record fields.
#include "liborvo/curlew/records.h"

#include "liborvo/exercise/bcd.h"

namespace Orvo {
namespace Curlew {

namespace {
unsigned char Decimal(unsigned char bcd) {
    return static_cast<unsigned char>(FromBcd(bcd));
}
} // namespace

Duration BcdDuration(unsigned char const* bytes) {
    return Duration(static_cast<unsigned int>(FromBcd(bytes[2])), Decimal(bytes[1]),
                    Decimal(bytes[0]), 0);
}

Time BcdTime(unsigned char const* bytes) {
    return Time(Decimal(bytes[2]), Decimal(bytes[1]), Decimal(bytes[0]));
}

Date RecordDate(unsigned char const* bytes) {
    return Date(2000 + bytes[2], bytes[1], bytes[0]);
}

namespace Aptrix {
Date TestDate(unsigned char const* record) {
    return RecordDate(record);
}
Time TestTime(unsigned char const* record) {
    return Time(Decimal(record[5]), Decimal(record[4]), 0);
}
} // namespace Aptrix

} // namespace Curlew
} // namespace Orvo
