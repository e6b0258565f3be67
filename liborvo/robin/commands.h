// The Robin running computer's command set. The messages use the framing
// the Finch family's models share (a 16-bit code, then a payload of fixed
// length; finch/message.h) but no command of theirs.
//
// Every Robin command gives the first request word all ones, except the
// sleep command, which gives 0. The retention word follows the rule of
// Petrel::Command (all ones for a command without payload, else 0) except
// where a class below says otherwise. A write carries the read of the same
// setting as its read-back.
#pragma once

#include "liborvo/calendar/event.h"
#include "liborvo/clock/alarm.h"
#include "liborvo/finch/message.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/system/calendar.h"
#include "liborvo/user/settings.h"
#include "liborvo/varnel/varnel.h"

#include <cstdint>
#include <vector>

namespace Orvo {
namespace Robin {

using Requests = ::Orvo::Finch::Requests;
using Acknowledgement = ::Orvo::Finch::Acknowledgement;
using PetrelCommand = ::Orvo::Petrel::Command;

// A command whose retention word its class gives, whatever its payload.
class ORVO_EXPORT Retained : public ::Orvo::Finch::Command {
public:
    Retained(std::uint16_t code, std::uint32_t length, std::uint32_t retention);
    ~Retained() override;
    std::uint32_t secondary() const override;

private:
    std::uint32_t retention_;
};

namespace Memory {
// The memory bank byte.
enum Bank : std::uint8_t { Eeprom = 0, Ram = 1 };

namespace Read {
// Count (1 to 55), address (little-endian), bank. The count and the address
// can be changed, so that one command serves a transfer chunk by chunk.
class ORVO_EXPORT Command : public Retained {
public:
    Command(Bank bank, std::uint16_t address, std::uint8_t count);
    ~Command() override;
    std::uint8_t count() const noexcept { return payload_[0]; }
    void count(std::uint8_t count) noexcept { payload_[0] = count; }
    void address(std::uint16_t address) { put16(1, address); }
};

// Exactly the count its command asked for when it was bound.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(Command const& command);
    ~Reply() override;
};
} // namespace Read

namespace Write {
// The same header, then the bytes (as many as the count says).
class ORVO_EXPORT Command : public Retained {
public:
    Command(Bank bank, std::uint16_t address, std::vector<unsigned char> const& bytes);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Memory

namespace Clock {
namespace Read {
// Not marked for retention although it has no payload.
class ORVO_EXPORT Command : public Retained {
public:
    Command();
    ~Command() override;
};

// The clock record: the time before the date, the second zone, the alarm,
// the 12-hour flag and the event countdown.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 22;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    // As the unit shows it; fields that form no date or time throw what
    // the calendar throws.
    DateTime datetime() const;
    // The first zone's instant in milliseconds: the time shown, less the
    // second zone's offset while the second zone is shown. Unchecked: it
    // may lie before the clock's limit.
    long long first() const;
    // The second zone's offset in half hours: 129 to 255 stand below 0.
    int offset() const noexcept;
    bool second() const noexcept { return (payload_[6] & 1) != 0; }
    bool twelve() const noexcept { return (payload_[11] & 1) != 0; }
    unsigned char alarmMinute() const noexcept { return payload_[8]; }
    unsigned char alarmHour() const noexcept { return payload_[9]; }
    unsigned char alarmMode() const noexcept { return payload_[10]; }
    bool event() const noexcept { return (payload_[11] & 0x20) != 0; }
    unsigned int days() const { return get16(12); }
    // The eight name bytes, device characters.
    unsigned char const* name() const noexcept { return payload_.data() + 14; }
};
} // namespace Read

namespace Write {
// The 21-byte record as the unit takes it back: the date before the time,
// the three flags gathered in byte 10.
class ORVO_EXPORT Command : public Retained {
public:
    static constexpr std::uint32_t Length = 21;
    // All zero.
    Command();
    // The record read back unchanged, its first-zone clock moved on by
    // `elapsed` milliseconds (the age of the read); the setters below
    // replace one group each.
    Command(Read::Reply const& reply, long long elapsed);
    ~Command() override;
    std::vector<unsigned char>& payload() noexcept { return payload_; }

    // As it is: no offset removed, nothing added.
    void datetime(DateTime const& moment);
    void twelve(bool on);
    void second(bool shown);
    // In milliseconds; whole half hours, truncated toward zero.
    void offset(long long milliseconds);
    // The moment and the mode (repeat 0 -> 1, 1 -> 3, 2 -> 2), or three
    // zeros when the alarm is off.
    void alarm(::Orvo::Clock::Alarm const& alarm);
    // Off: the flag and bytes 11 to 20 cleared. On: `days` in 16 bits and
    // the name in device characters (at most 8, checked by the caller).
    void event(bool on, unsigned int days, std::u16string const& name);
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Clock

namespace Beep {
// Not marked for retention although it has no payload.
class ORVO_EXPORT Command : public Retained {
public:
    Command();
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Beep

namespace Production {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

// The 69-byte production record; only bytes 10 to 16 are read.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 69;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    // The unit identifier: the Ascii85 text of 01 07 00 and bytes 10 to 16.
    std::u16string identifier() const;
};
} // namespace Read
} // namespace Production

namespace User {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

// The 17-byte user record; bytes 11 to 16 are not read.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 17;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    // Pounds, from tenths.
    double weight() const { return get16(0) / 10.0; }
    double height() const { return payload_[2]; }
    // A year byte of 20 or less is in this century, any other in the last;
    // bytes that form no date throw what Date throws.
    Date birthday() const;
    unsigned char hrmax() const noexcept { return payload_[6]; }
    unsigned char vo2max() const noexcept { return payload_[7]; }
    unsigned char hrsit() const noexcept { return payload_[8]; }
    unsigned char gender() const noexcept { return payload_[9] & 1; }
    ::Orvo::Activity::Level activity() const noexcept;
};
} // namespace Read

namespace Write {
// Tenths of a pound (rounded half up), centimetres, the birthday with a
// two-digit year, the gender bit, the maximum heart rate, VO2max, the
// sitting heart rate and the activity code (3 less the level): not the
// read's order.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    static constexpr std::uint32_t Length = 11;
    explicit Command(::Orvo::User::Settings const& settings);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace User

// The start-up logo: a width byte, then 64 columns of 24 rows, three bytes
// a column; byte 3x + g holds rows 8g to 8g + 7 of column x, the top one in
// bit 7.
namespace Logo {
constexpr unsigned int Columns = 64;
constexpr unsigned int Rows = 24;
constexpr std::uint32_t Length = 1 + Columns * Rows / 8;

namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

// A width of 0, or one that does not divide the 192 pixel bytes into whole
// columns, would leave the rows uncounted or the pixels past the field: it
// is refused with Petrel::Corrupted carrying the code, and the reply keeps
// what it held.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    void assign(unsigned char const* payload) override;
    unsigned int width() const noexcept { return payload_[0]; }
    // Row by row from the top: (192 / width x 8) rows of `width` pixels.
    std::vector<bool> pixels() const;
};
} // namespace Read

namespace Write {
// Only a logo of exactly 64 x 24 pixels; any other is refused with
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

// A count byte, then 17 slots of 4 bytes: day, month, year less 2000, the
// fitness index. A count above 17 names tests the reply cannot hold: it
// counts as 17.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 70;
    static constexpr unsigned int Slots = 17;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    unsigned int count() const noexcept;
    // Test `test` below count(); another throws
    // Exception::OutOfRange<unsigned int> with the limit 0 to count(). Bytes
    // that form no date throw what Date throws.
    Date date(unsigned int test) const;
    unsigned char index(unsigned int test) const;

private:
    unsigned char const* slot(unsigned int test) const;
};
} // namespace Aptrix

// The own-zone test programme: its payloads are the programme's own
// (varnel/), carried here as they are.
namespace Varnel {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
// The target as the unit holds it, the write's layout; byte 0 is 0 when it
// holds none.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 30;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    bool held() const noexcept { return payload_[0] != 0; }
    // Five zones; zone times in minutes and hours, seconds 0.
    ::Orvo::Varnel::Target target() const;
};
} // namespace Read

namespace Result {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
// The training under way, a count, then up to four logged results, 38
// bytes each: tag, BCD duration, kilocalories, five zone times (BCD
// seconds, minutes, hours), five lower and five upper heart rates, packed
// start and end dates (year less 2000 in bits 9-15, month 5-8, day 0-4).
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 191;
    static constexpr unsigned int Slots = 4;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    // Bytes that form no date throw what Date throws.
    ::Orvo::Varnel::Result ongoing() const;
    // A count above 4 names results the reply cannot hold: it counts as 4.
    unsigned int count() const noexcept;
    // Logged result `k` below count(); another throws
    // Exception::OutOfRange<unsigned int>.
    ::Orvo::Varnel::Result logged(unsigned int k) const;

private:
    ::Orvo::Varnel::Result record(std::size_t at) const;
};
} // namespace Result

namespace Write {
// Read-backs: the programme read, then its result read.
// Byte 0 is 0 without a target, else 1 when `flag` is nonzero and 2 when it
// is 0. A target with fewer than five zones is refused with
// Exception::OutOfRange<unsigned int> over its zone count; zones past the
// fifth are not sent, nor are the seconds of the zone times.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    static constexpr std::uint32_t Length = 30;
    static constexpr unsigned int Zones = 5;
    Command();
    Command(::Orvo::Varnel::Program const& program, int flag);
    ~Command() override;
    Requests const& followers() const override;
    std::vector<unsigned char>& payload() noexcept { return payload_; }
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Varnel

namespace File {
// Stored file `file` (0 the first); the second byte is 0. Marked for
// retention although it has a payload.
class ORVO_EXPORT Command : public Retained {
public:
    explicit Command(unsigned char file);
    ~Command() override;
};
} // namespace File

// Commands the unit knows but no operation sends; their codes are the
// caller's, and their payloads stay zero.
namespace Preferences {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(std::uint16_t code);
    ~Command() override;
};
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
};
} // namespace Read
namespace Write {
// Carries a preferences read of `readCode` as its read-back.
class ORVO_EXPORT Command : public ::Orvo::Finch::Followed {
public:
    Command(std::uint16_t code, std::uint16_t readCode);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Preferences

namespace ExeSet {
namespace Read {
class ORVO_EXPORT Command : public Retained {
public:
    explicit Command(std::uint16_t code);
    ~Command() override;
};
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
};
} // namespace Read
namespace Write {
// Holds its own exercise-settings read of `readCode` as its read-back.
class ORVO_EXPORT Command : public ::Orvo::Finch::Followed {
public:
    Command(std::uint16_t code, std::uint16_t readCode);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace ExeSet

namespace Sleep {
// The one command whose first word is 0; not marked for retention.
class ORVO_EXPORT Command : public Retained {
public:
    explicit Command(std::uint16_t code);
    ~Command() override;
    std::uint32_t primary() const override;
};
using Reply = Acknowledgement;
} // namespace Sleep

namespace Reset {
// Not marked for retention although it has no payload.
class ORVO_EXPORT Command : public Retained {
public:
    explicit Command(std::uint16_t code);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Reset

} // namespace Robin
} // namespace Orvo
