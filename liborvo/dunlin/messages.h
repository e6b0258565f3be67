// The Dunlin's own messages beside the Curlew family's: the usage read, the
// three stored strength workouts (read and write) and the strength results,
// the exercise file with its two-byte command (summary record only, or the
// whole file with its sample block), the 62 x 22 start-up logo, the
// relaxation tests and the cardio program.
//
// Texts are Tellik, one byte a character; a text shorter than its field ends
// with 0xFF. A variable reply is checked against the length its count
// announces: a longer one is refused with Petrel::Overflow, a shorter one
// with Petrel::Underflow, both over (announced, received) payload lengths,
// and the reply keeps what it held.
#pragma once

#include "liborvo/cardio/program.h"
#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/finch/message.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/strength/strength.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/limit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Dunlin {

using PetrelCommand = ::Orvo::Petrel::Command;

namespace Usage {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
// 22 bytes, taken and never read.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
};
} // namespace Usage

namespace Strength {

// One workout of the three the unit stores: its index, two 31-byte name
// lines, the exercise count (at most 20) at byte 63, then 36 bytes an
// exercise: a 31-byte name, the weight in whole pounds (16 bits), the
// repetitions' lower and upper bound and the sets.
constexpr unsigned int Places = 3;
constexpr unsigned int Exercises = 20;
constexpr std::uint32_t HeadLength = 64;
constexpr std::uint32_t ExerciseLength = 36;
constexpr unsigned int NameLength = 31;

namespace Read {
// Workout `index` modulo 3. Marked for retention although it has a payload.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(unsigned int index);
    ~Command() override;
    std::uint32_t secondary() const override;
};

// Every accessor of exercise `exercise` throws
// Exception::OutOfRange<unsigned int> (0 to the count) for one the reply
// does not hold.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;

    unsigned int count() const noexcept { return payload_[63]; }
    // Both lines, joined.
    std::u16string name() const;
    std::u16string name(unsigned int exercise) const;
    // Pounds.
    double weight(unsigned int exercise) const;
    Limit<unsigned int> repetitions(unsigned int exercise) const;
    unsigned int sets(unsigned int exercise) const;

private:
    unsigned char const* exercise(unsigned int exercise) const;
};
} // namespace Read

namespace Write {
// Workout `index` (its low byte, not reduced) as the unit stores it; the
// command carries a read of the same workout, which it owns. A workout of
// more than 20 exercises does not fit the record: it is refused with
// Exception::Argument<Strength::Workout &> over it, position 0, before
// anything is sent. A name takes at most 62 characters, an exercise name
// 31; an exercise name of 31 or more fills its field without an end byte.
class ORVO_EXPORT Command : public ::Orvo::Finch::Followed {
public:
    Command(unsigned int index, ::Orvo::Strength::Workout const& workout);
    ~Command() override;
};
using Reply = ::Orvo::Finch::Acknowledgement;
} // namespace Write

} // namespace Strength

namespace File {

// File `file`: its summary record alone, or the whole file. Marked for
// retention although it has a payload.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command(unsigned char file, bool whole);
    ~Command() override;
    std::uint32_t secondary() const override;
    bool whole() const noexcept { return payload_[1] == 0; }
};

// The 48-byte summary record, followed in a whole file by the sample block
// (at most 65,488 bytes), which the reply keeps apart:
//   0      file number
//   3-5    duration: BCD second, minute, hour (hours may pass 23)
//   6-8    start date: day, month, year less 2000
//   9-11   start time: BCD second, minute, hour
//   12-14  end time: BCD second, minute, hour
//   16-24  time in zone i at 16 + 3i, BCD second, minute, hour
//   25-30  limits of zone i at 25 + 2i (lower) and 26 + 2i (upper)
//   31-32  energy in kilocalories
//   33     share of the energy from fat, in percent
//   34, 35 average and highest heart rate
//   36     the user's maximum heart rate
//   37-40  average and highest speed in tenths of km/h
//   41-43  distance in metres, 24 bits, low byte first
//   44     speed sensor flags
//   45-47  end date: day, month, year less 2000
class ORVO_EXPORT Reply : public ::Orvo::Curlew::File::Reply {
public:
    static constexpr std::uint32_t Length = 48;
    static constexpr std::uint32_t Largest = 65536;
    // Takes the whole file when `command` asked for it, else exactly the
    // record.
    explicit Reply(Command const& command);
    ~Reply() override;
    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;

    unsigned int index() const override;
    Date date() const override;
    Time time() const override;
    // The hours split into days and hours.
    Duration duration() const override;

    Date endDate() const;
    Time endTime() const;
    // Zone 0 to 2; another throws Exception::OutOfRange<unsigned int>.
    Duration zone(unsigned int zone) const;
    Limit<unsigned char> limit(unsigned int zone) const;
    unsigned int kilocalories() const { return get16(31); }
    unsigned char fat() const noexcept { return payload_[33]; }
    unsigned char average() const noexcept { return payload_[34]; }
    unsigned char highest() const noexcept { return payload_[35]; }
    unsigned char hrmax() const noexcept { return payload_[36]; }
    // Tenths of km/h.
    unsigned int averageSpeed() const { return get16(37); }
    unsigned int highestSpeed() const { return get16(39); }
    unsigned long meters() const noexcept {
        return payload_[41] | (payload_[42] << 8) |
               (static_cast<unsigned long>(payload_[43]) << 16);
    }
    unsigned char sensor() const noexcept { return payload_[44]; }

    // The bytes after the record; empty for a summary.
    std::vector<unsigned char> const& samples() const noexcept { return samples_; }

private:
    bool whole_;
    std::vector<unsigned char> samples_;
};

// The strength results: a 16-bit count, then 13 bytes a result (at most
// 1,000): workout index, exercise index, a byte not read, the start as BCD
// second, minute, hour and a date word, the end the same way. A date word
// holds the day in bits 0-4, the month in bits 5-8 and the year in bits
// 9-15, read modulo 100 from 2000 on.
namespace Strength {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

// Every accessor of result `result` throws Exception::OutOfRange<unsigned
// int> (0 to the count) for one the reply does not hold; a start or end
// that forms no date or time throws what the calendar throws.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t RecordLength = 13;
    static constexpr std::uint32_t Records = 1000;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;

    unsigned int count() const { return get16(0); }
    unsigned int workout(unsigned int result) const;
    unsigned int exercise(unsigned int result) const;
    DateTime start(unsigned int result) const;
    DateTime end(unsigned int result) const;

private:
    unsigned char const* record(unsigned int result) const;
};
} // namespace Strength

} // namespace File

// The start-up logo: 184 bytes of a bit field in which pixel (x, y) is bit
// 64y + x; in the left half of a row (x below 32) the bits of a byte count
// from the most significant one, in the right half from the least. The unit
// shows 62 x 22 pixels.
namespace Logo {
constexpr unsigned int Columns = 62;
constexpr unsigned int Rows = 22;
constexpr std::uint32_t Length = 184;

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
    // 62 x 22 pixels, row by row from the top.
    std::vector<bool> pixels() const;
};
} // namespace Read

namespace Write {
// Centred. A logo wider than 62 or higher than 22 pixels is refused with
// Exception::Argument<Logo::Monochrome &> over it, position 0.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(::Orvo::Logo::Monochrome const& logo);
    ~Command() override;
};
using Reply = ::Orvo::Finch::Acknowledgement;
} // namespace Write
} // namespace Logo

// The relaxation tests: a count byte, then 7 bytes a test (at most 60):
// day, month, year less 2000, the result in milliseconds, the heart rate,
// BCD minute and hour.
namespace Calmur {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

// The accessors of a test the reply does not hold throw
// Exception::OutOfRange<unsigned int> (0 to the count); a date or time that
// is none throws what the calendar throws.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t RecordLength = 7;
    static constexpr std::uint32_t Records = 60;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;

    unsigned int count() const noexcept { return payload_[0]; }
    Date date(unsigned int test) const;
    // The hour and minute; the second is 0.
    Time time(unsigned int test) const;
    Duration result(unsigned int test) const;
    unsigned char heartrate(unsigned int test) const;

private:
    unsigned char const* record(unsigned int test) const;
};
} // namespace Calmur

namespace Cardio {
namespace Read {
// The answer to the family's cardio read, 45 bytes: the running flag and
// two bytes not read, then the family's cardio program record.
class ORVO_EXPORT Reply : public ::Orvo::Curlew::Cardio::Read::Reply {
public:
    static constexpr std::uint32_t Length = 45;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
};
} // namespace Read

namespace Write {
// The two flags as 1 or 0 and the goal's low byte. Starting a program (the
// first flag set) the Dunlin takes only the first three goals: a start with
// another throws Exception::Argument<Cardio::Goal> before anything is sent.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command(bool first, bool second, ::Orvo::Cardio::Goal goal);
    ~Command() override;
    ::Orvo::Finch::Requests const& followers() const override;
};
using Reply = ::Orvo::Curlew::Cardio::Write::Reply;
} // namespace Write
} // namespace Cardio

} // namespace Dunlin
} // namespace Orvo
