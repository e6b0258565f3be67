// The Curlew family's command set, which the Linnet, Pipit, Siskin, Dunlin
// and Ibis monitors send: the dual time, the unit clock, the heart-rate zone
// limits, the first day of the week, the cardio read, sounds, the weekly
// summaries, the user's physical settings (whole, or the person alone), the
// daily activity read, the start-up logo, the stored fitness tests and the
// exercise file read, and the cardio program record that the models' replies
// to the cardio read carry. The messages are those of the
// Finch family's framing (a 16-bit code, then a payload of fixed length) and
// share its bases; the unit clock and the logo and production record reads
// are the Finch generic ones.
//
// Each write carries the read of the same setting as its one read-back. A
// command without payload is marked for retention (its secondary word all
// ones) and one with a payload is not, except for the three whose class
// says otherwise.
#pragma once

#include "liborvo/cardio/program.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/message.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/limit.h"
#include "liborvo/user/settings.h"
#include "liborvo/zone/zone.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orvo {
namespace Curlew {

using Requests = ::Orvo::Finch::Requests;
using Acknowledgement = ::Orvo::Finch::Acknowledgement;
using PetrelCommand = ::Orvo::Petrel::Command;

namespace DualTime {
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
    // The offset in milliseconds. The byte is the signed count of half hours
    // that the write sent, so a negative offset reads back as itself.
    long long offset() const;
};
} // namespace Read

namespace Write {
// The offset in whole half hours, truncated toward zero; the low eight bits
// travel.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(long long offset);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace DualTime

// The unit clock: BCD second, minute and hour, then plain day, month and
// year less 1920, in both directions.
namespace TimeOfDay = ::Orvo::Finch::TimeOfDay;

namespace Zones {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

// Four heart rates: the lower limits of the three zones, then the upper
// limit of the third; each zone ends one below where the next begins.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    unsigned int count() const noexcept { return 3; }
    // Zone `zone` (from 0); the subtraction wraps in eight bits, so a zone
    // whose successor starts at 0 ends at 255. A zone of 3 or more throws
    // Exception::OutOfRange<unsigned int> with the limit 0 to 3.
    Limit<unsigned char> limit(unsigned int zone) const;
};
} // namespace Read

namespace Write {
// Each zone's lower limit, and the last zone's upper limit: a zone's upper
// limit is overwritten by the next zone's lower one. The unit holds exactly
// three zones; a target of any other number throws
// Exception::Argument<Zone::ZoneTarget &> over it, position 0.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(::Orvo::Zone::ZoneTarget const& target);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Zones

namespace Fdow {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    // The byte modulo 3: Monday, Saturday, Sunday.
    DayOfWeek day() const;
};
} // namespace Fdow

namespace Cardio {
namespace Read {
// Not marked for retention although it has no payload.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
    std::uint32_t secondary() const override;
};

// The family's cardio program record, which each model's reply to the read
// carries after a head of its own length whose first byte is the running
// flag: the program's length in days, its exercise count and goal, three
// zones' energy, the target energy, the zones' times, six bytes not read,
// four heart-rate boundaries (adjoining zones share one), then twelve bytes
// not read.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    ~Reply() override;
    bool active() const noexcept { return payload_[0] != 0; }
    unsigned int count() const noexcept { return 3; }
    unsigned int days() const noexcept { return payload_[head_]; }
    Duration duration() const;
    unsigned int exercises() const noexcept { return payload_[head_ + 1]; }
    ::Orvo::Cardio::Goal goal() const noexcept {
        return static_cast<::Orvo::Cardio::Goal>(payload_[head_ + 2]);
    }
    // Of zone `zone` (0 to 2; another throws
    // Exception::OutOfRange<unsigned int> with the limit 0 to 3). The unit
    // counts whole kilocalories in 16 bits; this is calories (thousandths of
    // a kilocalorie), as the library keeps energy, so at most 65,535,000.
    unsigned int energy(unsigned int zone) const;
    Duration time(unsigned int zone) const;
    Limit<unsigned char> limit(unsigned int zone) const;
    // Calories, as the zones'.
    unsigned int target() const;

protected:
    // `length` payload bytes, of which the record takes all after the
    // `head` first.
    Reply(PetrelCommand const& command, std::uint32_t length, std::uint32_t head);

private:
    std::uint32_t head_;
};
} // namespace Read

namespace Write {
// What the unit answers to each model's cardio write (code 3).
using Reply = Acknowledgement;
} // namespace Write
} // namespace Cardio

namespace Sound {
// A byte write of the sound, of which the two low bits are sent.
class ORVO_EXPORT Command : public ::Orvo::Finch::Byte::Write::Command {
public:
    explicit Command(unsigned int sound);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Sound

namespace Summary {
// Not marked for retention although it has no payload.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
    std::uint32_t secondary() const override;
};

// A count byte, then that many 41-byte week records (at most 17). A payload
// of any other length than the count implies is refused with
// Petrel::Overflow or Petrel::Underflow over that length and the one
// received, in payload bytes, and the reply keeps what it held.
//
// Every accessor of record `week` throws Exception::OutOfRange<unsigned int>
// (the limit 0 to the count) for a record the reply does not hold.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t RecordLength = 41;
    static constexpr std::uint32_t Records = 17;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;

    unsigned int count() const noexcept { return payload_[0]; }
    // Training time of the week.
    Duration duration(unsigned int week) const;
    // A date of the week; one that is no date throws what Date throws.
    Date date(unsigned int week) const;
    // The last day of the week; empty when its bytes are no date.
    Optional<Date> end(unsigned int week) const;
    Duration target(unsigned int week) const;
    unsigned int exercises(unsigned int week) const;
    unsigned int targetExercises(unsigned int week) const;
    // Kilocalories.
    unsigned int calories(unsigned int week) const;
    unsigned int targetCalories(unsigned int week) const;
    double kilometers(unsigned int week) const;
    // Time in zone `zone` (0 to 2; another throws OutOfRange<unsigned int>).
    Duration zone(unsigned int week, unsigned int zone) const;
    Duration targetZone(unsigned int week, unsigned int zone) const;
    bool targeted(unsigned int week) const;
    unsigned char feedback(unsigned int week) const;
    unsigned char advice(unsigned int week) const;

private:
    unsigned char const* record(unsigned int week) const;
};
} // namespace Summary

namespace User {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

// The unit's 18-byte user record; bytes 11 to 17 are not read.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    // Whole pounds.
    double weight() const { return get16(0); }
    // Whole centimetres.
    double height() const { return payload_[2]; }
    // A two-digit year below 21 is in this century, any other in the last;
    // bytes that form no date throw what Date throws.
    Date birthday() const;
    unsigned char gender() const noexcept { return payload_[6]; }
    unsigned char activity() const noexcept { return payload_[7]; }
    unsigned char vo2max() const noexcept { return payload_[8]; }
    unsigned char hrmax() const noexcept { return payload_[9]; }
    unsigned char hrsit() const noexcept { return payload_[10]; }

protected:
    // A record of another `length`, for a model that keeps another one.
    Reply(PetrelCommand const& command, std::uint32_t length);
};
} // namespace Read

namespace Write {
// The weight in whole pounds, the height in centimetres, the birthday with
// a two-digit year, the gender (1 for any but the first), the activity
// level, VO2max, the maximum and the seated heart rate, and a flags byte
// of 0x06.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(::Orvo::User::Settings const& settings);
    ~Command() override;
    Requests const& followers() const override;

protected:
    // The same record with `weight` in its first two bytes, for a model
    // that keeps the weight in another unit; a `length` of 7 ends it after
    // the gender, for a model without the heart-rate fields.
    Command(::Orvo::User::Settings const& settings, std::uint16_t weight,
            std::uint32_t length = 12);
};
using Reply = Acknowledgement;
} // namespace Write

// The person alone, for the activity monitors of the family: the record up
// to the gender, 7 bytes, is written and a 13-byte record read, whose bytes
// after the gender are not read.
namespace Person {
namespace Read {
using Command = ::Orvo::Curlew::User::Read::Command;
class ORVO_EXPORT Reply : public ::Orvo::Curlew::User::Read::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
};
} // namespace Read
namespace Write {
// The weight in whole pounds; the read-back is the user read.
class ORVO_EXPORT Command : public ::Orvo::Curlew::User::Write::Command {
public:
    explicit Command(::Orvo::User::Settings const& settings);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Person
} // namespace User

// The daily activity records of the activity monitors (code 17); each
// model answers with its own record layout.
namespace Days {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
} // namespace Days

// The start-up logo: a width byte, then 47 columns of 16 pixels, two bytes a
// column, the top pixel of a column in the most significant bit of its
// first byte.
namespace Logo {
constexpr unsigned int Columns = 47;
constexpr unsigned int Rows = 16;
constexpr std::uint32_t Length = 1 + Columns * Rows / 8;

// Where pixel (x, row) lives in a logo payload: bit 16 x + row of the field
// after the width byte, the most significant bit first.
constexpr std::size_t Byte(unsigned int x, unsigned int row) {
    return 1 + (Rows * x + row) / 8;
}
constexpr unsigned char Mask(unsigned int x, unsigned int row) {
    return static_cast<unsigned char>(0x80u >> ((Rows * x + row) % 8));
}

namespace Read {
using Command = ::Orvo::Finch::Logo::Read::Command;

// A width above 47 is refused with Petrel::Corrupted: the field holds no
// more columns.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    void assign(unsigned char const* payload) override;
    unsigned int width() const noexcept { return payload_[0]; }
    // Width x 16 pixels, row by row from the top: the whole field, whatever
    // height was written.
    std::vector<bool> pixels() const;
};
} // namespace Read

namespace Write {
// Centred vertically. A logo wider than 47 columns, higher than 16 rows or
// of more than one bit a pixel is refused, in that order, with
// Exception::Argument<Logo::Monochrome &> over it, position 0.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(::Orvo::Logo::Monochrome const& logo);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Logo

namespace Aptrix {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

// A count byte, then that many 6-byte test records (at most 60): day,
// month, year less 2000, fitness index, BCD minute and hour. The payload is
// checked as the summary's is, and the accessors of a record as well.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t RecordLength = 6;
    static constexpr std::uint32_t Records = 60;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;

    unsigned int count() const noexcept { return payload_[0]; }
    // What Date and Time throw for bytes that form none.
    Date date(unsigned int test) const;
    Time time(unsigned int test) const;
    unsigned char index(unsigned int test) const;

private:
    unsigned char const* record(unsigned int test) const;
};
} // namespace Aptrix

namespace File {
// The stored file `file` (0 the first). Marked for retention although it
// has a payload.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(unsigned char file);
    ~Command() override;
    std::uint32_t secondary() const override;
};
} // namespace File

} // namespace Curlew
} // namespace Orvo
