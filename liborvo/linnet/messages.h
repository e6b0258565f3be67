// The Linnet's own messages beside the Curlew family's: its exercise record
// (the reply to the family's File command), its fixed-size reply to the
// fitness-test read, and the usage record read.
#pragma once

#include "liborvo/curlew/exercise.h"
#include "liborvo/finch/message.h"

#include <cstdint>

namespace Orvo {
namespace Linnet {

namespace File {
// The 23-byte exercise record:
//   0      file number
//   1-3    duration: BCD second, minute, hour
//   4-6    start date: day, month, year less 2000
//   7-9    start time: BCD second, minute, hour
//   10-12  time above the threshold heart rate, as the duration
//   13-15  time at or below the threshold heart rate
//   16-17  energy in kilocalories, low byte first
//   18     share of the energy from fat, in percent
//   19, 20 average and highest heart rate of the exercise
//   21     the user's maximum heart rate setting
//   22     the threshold heart rate: the top of the lower zone
class ORVO_EXPORT Reply : public ::Orvo::Curlew::File::Reply {
public:
    static constexpr std::uint32_t Length = 23;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    unsigned int index() const override;
    Date date() const override;
    Time time() const override;
    Duration duration() const override;

    Duration above() const;
    Duration below() const;
    unsigned int kilocalories() const { return get16(16); }
    unsigned char fat() const noexcept { return payload_[18]; }
    unsigned char average() const noexcept { return payload_[19]; }
    unsigned char highest() const noexcept { return payload_[20]; }
    unsigned char hrmax() const noexcept { return payload_[21]; }
    unsigned char threshold() const noexcept { return payload_[22]; }
};
} // namespace File

namespace Aptrix {
// Always 13 bytes: a count byte and room for two test records, laid out as
// the family's. A count above 2 names records the reply cannot hold: it
// counts as 2.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr unsigned int Slots = 2;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    unsigned int count() const noexcept;
    // Test `test` below count(); another throws
    // Exception::OutOfRange<unsigned int> with the limit 0 to count().
    Date date(unsigned int test) const;
    Time time(unsigned int test) const;
    unsigned char index(unsigned int test) const;

private:
    unsigned char const* record(unsigned int test) const;
};
} // namespace Aptrix

namespace Usage {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
// 14 bytes, taken and never read.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
};
} // namespace Usage

} // namespace Linnet
} // namespace Orvo
