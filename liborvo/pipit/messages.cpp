// The Pipit's user, activity and exercise-record messages.
#include "liborvo/pipit/messages.h"

#include "liborvo/curlew/records.h"
#include "liborvo/exercise/bcd.h"
#include "liborvo/system/exception_templates.h"

namespace Orvo {
namespace Pipit {

namespace Activity {
// The reply is sized for the fullest answer: 1 + 64 * 9 = 577 bytes.
Reply::Reply(::Orvo::Petrel::Command const& command)
    : ::Orvo::Finch::Reply(command, 1 + Records * RecordLength) {}
Reply::~Reply() {}
std::uint32_t Reply::minimum() const {
    return 3;
}
std::uint32_t Reply::maximum() const {
    return size();
}
// The length is checked against the count byte before the base class stores anything, which is how
// a refused payload leaves the old one in place. A count of 1 needs 1 + 9 = 10 bytes.
void Reply::assign(unsigned char const* payload) {
    ::Orvo::Curlew::CheckRecords(length(), payload[0], RecordLength);
    ::Orvo::Finch::Reply::assign(payload);
}
unsigned char const* Reply::record(unsigned int day) const {
    return ::Orvo::Curlew::RecordAt(payload_, day, RecordLength);
}
Date Reply::date(unsigned int day) const {
    return ::Orvo::Curlew::RecordDate(record(day));
}
// Minutes come before hours in the record: bytes 0x45, 0x02 are 2 h 45 min.
Duration Reply::duration(unsigned int day) const {
    unsigned char const* const at = record(day);
    return Duration(static_cast<unsigned int>(FromBcd(at[4])),
                    static_cast<unsigned char>(FromBcd(at[3])), static_cast<unsigned char>(0),
                    static_cast<unsigned short>(0));
}
// Low byte first: 0x2C, 0x01 is 0x012C, or 300.
unsigned int Reply::energy(unsigned int day) const {
    unsigned char const* const at = record(day);
    return at[5] | (at[6] << 8);
}
} // namespace Activity

namespace File {
Reply::Reply(::Orvo::Petrel::Command const& command)
    : ::Orvo::Curlew::File::Reply(command, Length) {}
Reply::~Reply() {}
unsigned int Reply::index() const {
    return payload_[0];
}
Date Reply::date() const {
    return ::Orvo::Curlew::RecordDate(payload_.data() + 7);
}
Time Reply::time() const {
    return ::Orvo::Curlew::BcdTime(payload_.data() + 4);
}
Duration Reply::duration() const {
    return ::Orvo::Curlew::BcdDuration(payload_.data() + 1);
}
// Each zone takes three bytes, so zone 0 starts at byte 15 and zone 1 at 18. Without the check,
// zone 2 would start at 21, decode the steps as a time and read one byte past the record.
Duration Reply::zone(unsigned int zone) const {
    if (zone >= 2)
        throw Exception::OutOfRange<unsigned int>(zone, Limit<unsigned int>(0, 2));
    return ::Orvo::Curlew::BcdDuration(payload_.data() + 15 + 3 * zone);
}
} // namespace File

} // namespace Pipit
} // namespace Orvo
