// The Siskin's usage, user, cardio and exercise-record messages.
#include "liborvo/siskin/messages.h"

#include "liborvo/curlew/records.h"
#include "liborvo/system/exception_templates.h"

namespace Orvo {
namespace Siskin {

namespace {
// Three zones a record, at most.
unsigned int SiskinZone(unsigned int zone) {
    // Zones count from 0, so 2 is the highest accepted and 3 already throws. Being unsigned, the
    // argument needs no lower check.
    if (zone >= 3)
        throw Exception::OutOfRange<unsigned int>(zone, Limit<unsigned int>(0, 3));
    return zone;
}
} // namespace

namespace Usage {
Command::Command() : ::Orvo::Finch::Command(8, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 18) {}
Reply::~Reply() {}
} // namespace Usage

namespace User {
namespace Write {
namespace {
std::uint16_t TenthsOfPounds(::Orvo::User::Settings const& settings) {
    double const tenths = settings.weight().value().value().pounds() * 10.0;
    // The cast to an integer drops the fraction: 154.37 pounds gives 1543.7, stored as 1543, which
    // the read reply's weight() returns as 154.3. Only the low 16 bits are kept, so 6553.5 pounds
    // is the highest weight that does not wrap.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(static_cast<long long>(tenths)) &
                                      0xFFFF);
}
} // namespace
Command::Command(::Orvo::User::Settings const& settings)
    : ::Orvo::Curlew::User::Write::Command(settings, TenthsOfPounds(settings)) {}
Command::~Command() {}
} // namespace Write
namespace Read {
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Curlew::User::Read::Reply(command) {}
Reply::~Reply() {}
} // namespace Read
} // namespace User

namespace Cardio {
namespace Read {
// The 5 steps over the running flag and the four unread bytes, leaving 42 of the 47 for the
// program record.
Reply::Reply(::Orvo::Petrel::Command const& command)
    : ::Orvo::Curlew::Cardio::Read::Reply(command, Length, 5) {}
Reply::~Reply() {}
} // namespace Read
namespace Write {
Command::Command(unsigned char first, unsigned char second, ::Orvo::Cardio::Goal goal)
    : ::Orvo::Finch::Command(3, 3) {
    ::Orvo::Cardio::Detail::Check(first != 0, goal, 2);
    // The goal check comes first, so a refused goal leaves the constructor before any payload is
    // filled. Each flag goes out as 1 only when it is exactly 1, otherwise as 0.
    payload_[0] = first == 1 ? 1 : 0;
    payload_[1] = second == 1 ? 1 : 0;
    payload_[2] = static_cast<unsigned char>(goal & 0xFF);
}
Command::~Command() {}
::Orvo::Curlew::Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<::Orvo::Curlew::Cardio::Read::Command>();
}
} // namespace Write
} // namespace Cardio

namespace File {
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
// Both zone accessors pass through here before forming an offset, as a zone of 3 would still land
// inside the record, on other fields.
unsigned int Reply::checked(unsigned int zone) const {
    return SiskinZone(zone);
}
Duration Reply::zone(unsigned int zone) const {
    // Zone 2 starts at 11 + 6 = 17 and ends at byte 19, just before the limits.
    return ::Orvo::Curlew::BcdDuration(payload_.data() + 11 + 3 * checked(zone));
}
Limit<unsigned char> Reply::limit(unsigned int zone) const {
    // Two bytes a zone: zone 2 reads 24 and 25, the last before the energy.
    unsigned int const at = 20 + 2 * checked(zone);
    return Limit<unsigned char>(payload_[at], payload_[at + 1]);
}
} // namespace File

} // namespace Siskin
} // namespace Orvo
