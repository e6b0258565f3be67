// The Wren's command set. Its messages use the Finch family's framing (a
// 16-bit code, then a payload of fixed length) and bases; the commands that
// are the same on the wire as the Finch family's (the unit clock, the weight
// write and the weight, birthday, logo and production reads) and the
// Curlew family's file read are those, while every reply is the Wren's own:
// its settings replies end in a six-byte change time rather than the
// Finch's five-byte stamp.
//
// A write carries the reads of what it changed as its read-backs: one
// shared list per class, except for the settings-byte write, whose list
// depends on the address and which owns it. A command without payload is
// marked for retention (its secondary word all ones) and one with a payload
// is not, except for the file read.
#pragma once

#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/message.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/optional.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Wren {

using Requests = ::Orvo::Finch::Requests;
using Acknowledgement = ::Orvo::Finch::Acknowledgement;
using PetrelCommand = ::Orvo::Petrel::Command;

// Six bytes: BCD second, minute, hour, then plain day, month and year less
// 1920. Day and month both 0 mean never changed: DateTime(). Fields that
// form no date or time throw what the calendar throws.
ORVO_EXPORT DateTime ChangeTime(unsigned char const* bytes);
// Three plain bytes: day, month, year less 1920.
ORVO_EXPORT Date UnitDate(unsigned char const* bytes);

namespace Weight {
namespace Read {
using Command = ::Orvo::Finch::Weight::Read::Command;
// Whole pounds (16 bits), then the change time.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    double weight() const { return get16(0); }
    DateTime timestamp() const { return ChangeTime(payload_.data() + 2); }
};
} // namespace Read
namespace Write {
// The pounds truncated toward zero, low 16 bits; reads the weight back.
using Command = ::Orvo::Finch::Weight::Write::Command;
using Reply = Acknowledgement;
} // namespace Write
} // namespace Weight

namespace Vo2 {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
// The value, a byte nothing reads, then the change time.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    unsigned char vo2max() const noexcept { return payload_[0]; }
    DateTime timestamp() const { return ChangeTime(payload_.data() + 2); }
};
} // namespace Read
namespace Write {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(unsigned char vo2max);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Vo2

namespace Birthday {
namespace Read {
using Command = ::Orvo::Finch::Birthday::Read::Command;
// Day, month, year less 1920, then the change time.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    Date birthday() const { return UnitDate(payload_.data()); }
    DateTime timestamp() const { return ChangeTime(payload_.data() + 3); }
};
} // namespace Read
namespace Write {
// The unit derives the VO2max and the maximum heart rate from the age, so
// the write reads the birthday, the VO2max and the byte at 53 back.
class ORVO_EXPORT Command : public ::Orvo::Finch::Birthday::Write::Command {
public:
    explicit Command(Date const& birthday);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Birthday

// BCD second, minute, hour, then day, month, year less 1920, both ways.
namespace TimeOfDay = ::Orvo::Finch::TimeOfDay;

namespace TimestampedByte {
namespace Read {
// The settings byte at `address` (the code) with its change time.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(std::uint16_t address);
    ~Command() override;
};
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    unsigned char value() const noexcept { return payload_[0]; }
    double measure() const noexcept { return payload_[0]; }
    unsigned char flag() const noexcept { return payload_[0] != 0 ? 1 : 0; }
    // Half hours counted from 48, in milliseconds.
    long long offset() const noexcept { return (payload_[0] - 48LL) * 1800000LL; }
    DateTime timestamp() const { return ChangeTime(payload_.data() + 1); }
};
} // namespace Read
} // namespace TimestampedByte

namespace Byte {
namespace Write {
// One settings byte to `address` (the code). Reads back what the unit
// shows of it: 29 at 30, 40 at 53, 44 at 43, 48 at 47, 52 at 51, 55 at
// 54, 59 at 58 with the VO2max and 53 (the unit derives both from the
// gender), 62 at 21, 67 at 66, the even addresses 148 to 156 one below;
// any other address at 21.
class ORVO_EXPORT Command : public ::Orvo::Finch::Followed {
public:
    Command(std::uint16_t address, unsigned char const& value);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Byte

namespace Logo {
constexpr unsigned int Columns = ::Orvo::Curlew::Logo::Columns;
constexpr unsigned int Rows = ::Orvo::Curlew::Logo::Rows;

namespace Read {
using Command = ::Orvo::Finch::Logo::Read::Command;
// The width byte is not read: the field is always 47 x 16.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    unsigned int width() const noexcept { return Columns; }
    // 47 x 16 pixels, row by row from the top.
    std::vector<bool> pixels() const;
};
} // namespace Read
namespace Write {
// Not centred: every pixel of the 47 x 16 field is read from the logo. A
// logo wider than 47 columns, then one higher than 16 rows, is refused with
// Exception::Argument<Logo::Monochrome &> over it, position 0; a smaller
// one fails in the logo's own pixel read (Exception::Argument<unsigned
// int>, position 0 for the first column outside it, 1 for the row).
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(::Orvo::Logo::Monochrome const& logo);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Logo

namespace Production {
namespace Read {
using Command = ::Orvo::Finch::Production::Read::Command;
// 75 bytes; only bytes 7 to 13 name the unit.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint16_t Model = 9;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    // The Ascii85 text of 0x01, the model code (16 bits, low byte first)
    // and bytes 7 to 13.
    std::u16string identifier() const;
};
} // namespace Read
namespace Write {
// Declared only: nothing sends it.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Production

namespace Summary {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

// A count byte and that many 14-byte week records, at most 17; the payload
// must be exactly that long (a longer one throws Petrel::Overflow, a
// shorter one Petrel::Underflow, over the expected and the received
// length). Record fields:
//   0-3    training time: BCD second, minute, hours, hundreds of hours
//   4-6    a date of the week: day, month, year less 1920
//   7-9    the week's last day, the same way; no date while it runs
//   10     exercises
//   12-13  energy in kilocalories
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t RecordLength = 14;
    static constexpr std::uint32_t Records = 17;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;

    unsigned int count() const noexcept { return payload_[0]; }
    // Of week `week` below count(); another throws
    // Exception::OutOfRange<unsigned int> with the limit 0 to count().
    Duration duration(unsigned int week) const;
    Date date(unsigned int week) const;
    Optional<Date> end(unsigned int week) const;
    unsigned int exercises(unsigned int week) const;
    // Calories: the kilocalories times 1000.
    unsigned int calories(unsigned int week) const;

private:
    unsigned char const* record(unsigned int week) const;
};
} // namespace Summary

namespace File {
// The stored file `file` (0 the first), marked for retention.
using Command = ::Orvo::Curlew::File::Command;

// The 29-byte exercise record:
//   0      exercise index
//   1-3    duration: BCD second, minute, hour
//   4-6    start time: BCD second, minute, hour
//   7-9    start date: day, month, year less 1920
//   16-18  time above the zone limit, as the duration
//   19-21  time up to the zone limit
//   23-24  energy in kilocalories
//   25, 26 average and highest heart rate
//   27     the user's maximum heart rate when the exercise was recorded
//   28     the zone limit
class ORVO_EXPORT Reply : public ::Orvo::Curlew::File::Reply {
public:
    static constexpr std::uint32_t Length = 29;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    unsigned int index() const override;
    Date date() const override;
    Time time() const override;
    Duration duration() const override;

    Duration upper() const;
    Duration lower() const;
    // Calories: the kilocalories times 1000.
    unsigned int calories() const { return get16(23) * 1000u; }
    unsigned char average() const noexcept { return payload_[25]; }
    unsigned char highest() const noexcept { return payload_[26]; }
    unsigned char hrmax() const noexcept { return payload_[27]; }
    unsigned char limit() const noexcept { return payload_[28]; }
};
} // namespace File

// Declared beside the commands the monitors send; no operation sends them
// and they carry their sizes alone. The reads with a code exist as the
// read-backs of the writes beside them.
namespace Sound {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Sound

namespace Word {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
};
} // namespace Read
} // namespace Word

// A read of `Code` answered with `Length` bytes, and its write of `Sent`
// bytes that reads it back.
template <std::uint16_t Code, std::uint32_t Length, std::uint32_t Sent>
struct Declared {
    struct ReadCommand : ::Orvo::Finch::Command {
        ReadCommand() : ::Orvo::Finch::Command(Code, 0) {}
    };
    struct ReadReply : ::Orvo::Finch::Reply {
        explicit ReadReply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
    };
    struct WriteCommand : ::Orvo::Finch::Command {
        WriteCommand() : ::Orvo::Finch::Command(0, Sent) {}
        Requests const& followers() const override {
            return ::Orvo::Finch::ReadBack<ReadCommand>();
        }
    };
};

namespace Alarm {
using Kind = Declared<68, 9, 3>;
namespace Read {
using Command = Kind::ReadCommand;
using Reply = Kind::ReadReply;
} // namespace Read
namespace Write {
using Command = Kind::WriteCommand;
using Reply = Acknowledgement;
} // namespace Write
} // namespace Alarm

namespace TimeDateFormat {
using Kind = Declared<45, 10, 4>;
namespace Read {
using Command = Kind::ReadCommand;
using Reply = Kind::ReadReply;
} // namespace Read
namespace Write {
using Command = Kind::WriteCommand;
using Reply = Acknowledgement;
} // namespace Write
} // namespace TimeDateFormat

namespace HRLimits {
using Kind = Declared<159, 8, 2>;
namespace Read {
using Command = Kind::ReadCommand;
using Reply = Kind::ReadReply;
} // namespace Read
namespace Write {
using Command = Kind::WriteCommand;
using Reply = Acknowledgement;
} // namespace Write
} // namespace HRLimits

} // namespace Wren
} // namespace Orvo
