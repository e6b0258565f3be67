// The Linnet's exercise record, fitness-test reply and usage read.
#include "liborvo/linnet/messages.h"

#include "liborvo/curlew/records.h"
#include "liborvo/system/exception_templates.h"

#include <algorithm>

namespace Orvo {
namespace Linnet {

namespace File {
// The accessors index payload_ up to byte 22 without a check of their own, so they depend on the
// 23 bytes asked for here.
Reply::Reply(::Orvo::Petrel::Command const& command)
    : ::Orvo::Curlew::File::Reply(command, Length) {}
Reply::~Reply() {}
unsigned int Reply::index() const {
    return payload_[0];
}
Date Reply::date() const {
    return ::Orvo::Curlew::RecordDate(payload_.data() + 4);
}
Time Reply::time() const {
    return ::Orvo::Curlew::BcdTime(payload_.data() + 7);
}
Duration Reply::duration() const {
    return ::Orvo::Curlew::BcdDuration(payload_.data() + 1);
}
// The record stores the time above the threshold before the time below it, the reverse of the
// order in which SplitZones takes them.
Duration Reply::above() const {
    return ::Orvo::Curlew::BcdDuration(payload_.data() + 10);
}
Duration Reply::below() const {
    return ::Orvo::Curlew::BcdDuration(payload_.data() + 13);
}
} // namespace File

namespace Aptrix {
// One count byte and two records of six bytes: 1 + 2 * 6 = 13.
Reply::Reply(::Orvo::Petrel::Command const& command)
    : ::Orvo::Finch::Reply(command, 1 + Slots * 6) {}
Reply::~Reply() {}
// A count byte of 5 reads as 2, which keeps record() inside the 13 bytes.
unsigned int Reply::count() const noexcept {
    return std::min<unsigned int>(payload_[0], Slots);
}
// Every per-test accessor comes through this check. Test 1 starts at byte 1 + 6 = 7 and ends at
// byte 12, the last one; with a count of 1 it throws instead.
unsigned char const* Reply::record(unsigned int test) const {
    if (test >= count())
        throw Exception::OutOfRange<unsigned int>(test, Limit<unsigned int>(0, count()));
    return payload_.data() + 1 + 6 * test;
}
Date Reply::date(unsigned int test) const {
    return ::Orvo::Curlew::Aptrix::TestDate(record(test));
}
Time Reply::time(unsigned int test) const {
    return ::Orvo::Curlew::Aptrix::TestTime(record(test));
}
unsigned char Reply::index(unsigned int test) const {
    return record(test)[3];
}
} // namespace Aptrix

namespace Usage {
Command::Command() : ::Orvo::Finch::Command(8, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 14) {}
Reply::~Reply() {}
} // namespace Usage

} // namespace Linnet
} // namespace Orvo
