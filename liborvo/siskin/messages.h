// The Siskin's own messages beside the Curlew family's: the usage read, the
// user record with the weight in tenths of a pound, the cardio-program read
// and write, and its 40-byte exercise record (the reply to the family's File
// command).
#pragma once

#include "liborvo/cardio/program.h"
#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/finch/message.h"
#include "liborvo/system/limit.h"

#include <cstdint>

namespace Orvo {
namespace Siskin {

namespace Usage {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
// 18 bytes, taken and never read.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
};
} // namespace Usage

namespace User {
namespace Write {
// The family's user record, the weight in tenths of a pound (truncated).
class ORVO_EXPORT Command : public ::Orvo::Curlew::User::Write::Command {
public:
    explicit Command(::Orvo::User::Settings const& settings);
    ~Command() override;
};
using Reply = ::Orvo::Curlew::User::Write::Reply;
} // namespace Write
namespace Read {
// The family's user record, the weight in tenths of a pound.
class ORVO_EXPORT Reply : public ::Orvo::Curlew::User::Read::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    // Pounds.
    double weight() const { return get16(0) / 10.0; }
};
} // namespace Read
} // namespace User

namespace Cardio {
namespace Read {
// 47 bytes: the running flag and four bytes not read, then the family's
// cardio program record.
class ORVO_EXPORT Reply : public ::Orvo::Curlew::Cardio::Read::Reply {
public:
    static constexpr std::uint32_t Length = 47;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
};
} // namespace Read
namespace Write {
// Starting a program (a first flag of 1) the Siskin takes only the first
// two goals: a start with another throws Exception::Argument<Cardio::Goal>
// before anything is sent.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command(unsigned char first, unsigned char second, ::Orvo::Cardio::Goal goal);
    ~Command() override;
    ::Orvo::Curlew::Requests const& followers() const override;
};
using Reply = ::Orvo::Curlew::Cardio::Write::Reply;
} // namespace Write
} // namespace Cardio

namespace File {
// The 40-byte exercise record:
//   0      file number
//   1-3    duration: BCD second, minute, hour
//   4-6    start date: day, month, year less 2000
//   7-9    start time: BCD second, minute, hour
//   10     two codes no operation keeps
//   11-19  time in zone i at 11 + 3i, as the duration
//   20-25  limits of zone i at 20 + 2i (lower) and 21 + 2i (upper)
//   26-27  energy in kilocalories
//   28     share of the energy from fat, in percent
//   29, 30 average and highest heart rate
//   31     the user's maximum heart rate
//   32-35  average and highest speed in tenths of km/h
//   36-38  distance in metres, 24 bits, low byte first
//   39     speed sensor flags
class ORVO_EXPORT Reply : public ::Orvo::Curlew::File::Reply {
public:
    static constexpr std::uint32_t Length = 40;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    unsigned int index() const override;
    Date date() const override;
    Time time() const override;
    Duration duration() const override;

    unsigned char codes() const noexcept { return payload_[10]; }
    // Zone 0 to 2; another throws Exception::OutOfRange<unsigned int>.
    Duration zone(unsigned int zone) const;
    Limit<unsigned char> limit(unsigned int zone) const;
    unsigned int kilocalories() const { return get16(26); }
    unsigned char fat() const noexcept { return payload_[28]; }
    unsigned char average() const noexcept { return payload_[29]; }
    unsigned char highest() const noexcept { return payload_[30]; }
    unsigned char hrmax() const noexcept { return payload_[31]; }
    // Tenths of km/h.
    unsigned int averageSpeed() const { return get16(32); }
    unsigned int highestSpeed() const { return get16(34); }
    unsigned long meters() const noexcept {
        return payload_[36] | (payload_[37] << 8) |
               (static_cast<unsigned long>(payload_[38]) << 16);
    }
    unsigned char sensor() const noexcept { return payload_[39]; }

private:
    unsigned int checked(unsigned int zone) const;
};
} // namespace File

} // namespace Siskin
} // namespace Orvo
