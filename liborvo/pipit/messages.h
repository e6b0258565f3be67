// The Pipit's own messages beside the Curlew family's: the family's record
// of the person alone as its user record, its daily activity records, and
// its 23-byte exercise record (the reply to the family's File command).
#pragma once

#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/finch/message.h"

#include <cstdint>

namespace Orvo {
namespace Pipit {

// The family's record of the person alone.
namespace User {
namespace Write {
using Command = ::Orvo::Curlew::User::Person::Write::Command;
using Reply = ::Orvo::Curlew::User::Person::Write::Reply;
} // namespace Write
namespace Read {
using Reply = ::Orvo::Curlew::User::Person::Read::Reply;
} // namespace Read
} // namespace User

namespace Activity {
using Command = ::Orvo::Curlew::Days::Command;
// A count byte, then that many 9-byte day records (at most 64): day, month,
// year less 2000, BCD minutes and hours of activity, the energy in whole
// kilocalories, as in the exercise records, two bytes
// not read. A payload of another length than the count implies is refused
// with Petrel::Overflow or Petrel::Underflow over that length and the one
// received; the reply keeps what it held. The accessors of a record it does
// not hold throw Exception::OutOfRange<unsigned int>.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t RecordLength = 9;
    static constexpr std::uint32_t Records = 64;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;
    unsigned int count() const noexcept { return payload_[0]; }
    // What Date throws for bytes that form none.
    Date date(unsigned int day) const;
    Duration duration(unsigned int day) const;
    unsigned int energy(unsigned int day) const;

private:
    unsigned char const* record(unsigned int day) const;
};
} // namespace Activity

namespace File {
// The 23-byte exercise record:
//   0      file number
//   1-3    duration: BCD second, minute, hour
//   4-6    start time: BCD second, minute, hour
//   7-9    start date: day, month, year less 2000
//   10-11  energy in kilocalories
//   12-14  distance in metres, 24 bits, low byte first
//   15-17  time in activity zone 0, as the duration
//   18-20  time in activity zone 1
//   21-22  steps
class ORVO_EXPORT Reply : public ::Orvo::Curlew::File::Reply {
public:
    static constexpr std::uint32_t Length = 23;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    unsigned int index() const override;
    Date date() const override;
    Time time() const override;
    Duration duration() const override;

    unsigned int kilocalories() const { return get16(10); }
    double kilometers() const noexcept {
        return (payload_[12] | (payload_[13] << 8) | (payload_[14] << 16)) / 1000.0;
    }
    // Zone 0 or 1; another throws Exception::OutOfRange<unsigned int>.
    Duration zone(unsigned int zone) const;
    unsigned int steps() const { return get16(21); }
};
} // namespace File

} // namespace Pipit
} // namespace Orvo
