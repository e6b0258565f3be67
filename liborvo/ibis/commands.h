// The Ibis activity monitor's own command set, beside the Curlew family's
// commands it sends unchanged (the user read, the production read, the
// daily activity read): the user name and identifier, the group label, the
// addressed bytes (watch face, activity goal, erase), the clock, the
// preferences, the activity program, the day results, the user's physical
// data, the exercise file and the production record.
//
// The messages have the Finch family's framing (a 16-bit code, then a
// payload); multi-byte fields are little-endian, years travel as the year
// less 2000 in one byte, and times as BCD bytes.
#pragma once

#include "liborvo/activity/activity.h"
#include "liborvo/clock/watch.h"
#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exercise.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/message.h"
#include "liborvo/product/face.h"
#include "liborvo/product/settings.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"
#include "liborvo/user/settings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Ibis {

using Requests = ::Orvo::Finch::Requests;
using Acknowledgement = ::Orvo::Finch::Acknowledgement;
using PetrelCommand = ::Orvo::Petrel::Command;

// The model code the unit identifier carries.
constexpr std::uint16_t ModelCode = 167;

namespace User_name {
// The 120 characters a user name may hold.
ORVO_EXPORT std::u16string const& Characters();
constexpr unsigned int Length = 10;

namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
// Ten bytes of the display character set.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    std::u16string name() const;
};
} // namespace Read

namespace Write {
// A name longer than ten characters is refused with
// Exception::OutOfRange<unsigned int> over its length (limit 0 to 10), one
// holding a character outside Characters() with
// Exception::Unsupported<unsigned short> over the first such character.
// The empty name is ten zero bytes.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(std::u16string const& name);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace User_name

namespace User_identifier {
constexpr std::uint32_t Length = 16;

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
    std::vector<unsigned char> identifier() const { return payload_; }
};
} // namespace Read

namespace Write {
// The first sixteen bytes; a shorter identifier ends in zero bytes.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(std::vector<unsigned char> const& identifier);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace User_identifier

// The group label, one letter and a number of up to two digits: byte 0 the
// letter's code less 55 ("A" is 10), byte 1 the number.
namespace Word {
constexpr std::uint16_t LabelRead = 191;
constexpr std::uint16_t LabelWrite = 190;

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
    // The letter, then the number in decimal without leading zeros.
    std::u16string label() const;
};
} // namespace Read

namespace Write {
// Three characters give the number from the second and third, fewer the
// second alone (0 for a single letter); later characters are ignored. The
// read of the label travels with it.
class ORVO_EXPORT Command : public ::Orvo::Finch::Followed {
public:
    explicit Command(std::u16string const& label);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Word

// The label commands name the same setting as the word commands of code
// 191; no operation of the monitor sends them.
namespace Label {
namespace Read {
class ORVO_EXPORT Command : public Word::Read::Command {
public:
    Command();
    ~Command() override;
};
using Reply = Word::Read::Reply;
} // namespace Read
namespace Write {
using Command = Word::Write::Command;
using Reply = Acknowledgement;
} // namespace Write
} // namespace Label

namespace TimestampedByte = ::Orvo::Finch::TimestampedByte;

// One byte at an address of the unit, the address being the command code.
namespace Byte {
namespace Address {
constexpr std::uint16_t FaceRead = 149;
constexpr std::uint16_t FaceWrite = 150;
constexpr std::uint16_t GoalRead = 185;
constexpr std::uint16_t GoalWrite = 184;
constexpr std::uint16_t Erase = 186;
} // namespace Address

// The face mode of the byte at 149: 0 is mode 4, 1 mode 0, 2 mode 5, any
// other mode 4.
ORVO_EXPORT ::Orvo::Product::Face::Mode FaceMode(std::uint8_t byte);
// The byte at 150 for a face mode: 0 for mode 4, 1 for mode 0, 2 for
// mode 5, 0 for any other.
ORVO_EXPORT std::uint8_t FaceByte(std::uint32_t mode);
// The goal of the byte at 185: 1, 2 or 4, any other 1.
ORVO_EXPORT ::Orvo::Activity::Goal Goal(std::uint8_t byte);

namespace Read {
using Command = ::Orvo::Finch::Byte::Read::Command;
class ORVO_EXPORT Reply : public ::Orvo::Finch::Byte::Read::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    ::Orvo::Product::Face::Mode face() const { return FaceMode(value()); }
    ::Orvo::Activity::Goal goal() const { return Goal(value()); }
};
} // namespace Read

namespace Write {
class ORVO_EXPORT Command : public ::Orvo::Finch::Byte::Write::Command {
public:
    // No read-back.
    Command(std::uint16_t address, std::uint8_t value);
    // The plain byte at `readBack` is read back.
    Command(std::uint16_t address, std::uint8_t value, std::uint16_t readBack);
    // The face byte at 150, read back at 149.
    explicit Command(::Orvo::Product::Face::Mode mode);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Byte

// The unit clock, 7 bytes: day, month, year less 2000, BCD second, minute
// and hour (0 to 23), and a flags byte whose bit 0 marks a 12-hour display.
namespace Clock {
constexpr std::uint32_t Length = 7;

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
    // Fields that form no date-time throw what DateTime throws.
    DateTime datetime() const;
    bool twelveHour() const noexcept { return (payload_[6] & 1) != 0; }
};
} // namespace Read

namespace Write {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    // `datetime`, the 12-hour flag as the unit reported it.
    Command(Read::Reply const& read, DateTime const& datetime);
    // The unit's time advanced by `milliseconds`; the 12-hour flag set for
    // the 12-hour clock.
    Command(Read::Reply const& read, std::uint32_t milliseconds, ::Orvo::Clock::System system);
    ~Command() override;
    Requests const& followers() const override;

private:
    void put(DateTime const& datetime, bool twelveHour);
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Clock

// The preferences, 3 bytes: the flags (bit 0 key lock type, bit 1 the
// settings lock, bit 2 the face's first component hidden, bit 4 imperial
// units, bit 5 key lock state), the button sound and the language.
namespace Preferences {
// The languages by their byte, 0 to 7.
ORVO_EXPORT std::vector<std::u16string> const& Languages();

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
    bool keylockType() const noexcept { return (payload_[0] & 0x01) != 0; }
    bool locked() const noexcept { return (payload_[0] & 0x02) != 0; }
    bool faceActive() const noexcept { return (payload_[0] & 0x04) == 0; }
    bool imperial() const noexcept { return (payload_[0] & 0x10) != 0; }
    bool keylockState() const noexcept { return (payload_[0] & 0x20) != 0; }
    bool sound() const noexcept { return payload_[1] > 0; }
    // "en" for a byte beyond the table.
    std::u16string const& language() const;
};
} // namespace Read

namespace Write {
// A language outside the table is written as 1; a face without its first
// component counts as shown.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(::Orvo::Product::Settings const& settings);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Preferences

// The activity program, 5 bytes: the start's day, month, year less 2000,
// BCD minute and hour; all zero for no program.
namespace Activity {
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
    // DateTime() when the date bytes are all zero; other fields that form
    // no date-time throw what DateTime throws.
    DateTime start() const;
};
} // namespace Read

namespace Write {
// `off` leaves the record all zero; the seconds are not sent.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command(DateTime const& start, bool off);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write

// The day results: a count byte, then that many 25-byte day records (day,
// month, year less 2000, kilocalories, steps, BCD active time, then the BCD
// time in each of five activity zones).
namespace Result {
using Command = ::Orvo::Curlew::Days::Command;

// Any payload of 1 to 526 bytes is taken, then held against the count: a
// longer one is refused with Petrel::Overflow, a shorter one with
// Petrel::Underflow, over the expected and the received length. The
// accessors see at most 21 records and answer 0, a zero duration or the
// default date for a record beyond them.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t RecordLength = 25;
    static constexpr std::uint32_t Records = 21;
    static constexpr unsigned int Zones = 5;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;

    unsigned int count() const noexcept;
    unsigned int zones() const noexcept { return Zones; }
    // What Date throws for bytes that form none.
    Date date(unsigned int day) const;
    unsigned int kilocalories(unsigned int day) const;
    unsigned int steps(unsigned int day) const;
    Duration active(unsigned int day) const;
    // A zero duration for a zone of 5 or more.
    Duration zone(unsigned int day, unsigned int zone) const;
    // The five zones together.
    Duration total(unsigned int day) const;

private:
    unsigned char const* record(unsigned int day) const;
};
} // namespace Result
} // namespace Activity

// The user's physical data: the family's record of the person alone, whose
// write also reads back the face byte.
namespace User {
namespace Read {
using Command = ::Orvo::Curlew::User::Read::Command;
using Reply = ::Orvo::Curlew::User::Person::Read::Reply;
} // namespace Read
namespace Write {
class ORVO_EXPORT Command : public ::Orvo::Curlew::User::Person::Write::Command {
public:
    explicit Command(::Orvo::User::Settings const& settings);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = ::Orvo::Curlew::User::Person::Write::Reply;
} // namespace Write
} // namespace User

// An exercise file: its 20-byte header, and the sample bytes after it when
// they are asked for.
namespace File {
constexpr std::uint32_t Header = 20;
constexpr std::uint32_t Largest = 65536;

class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    // Byte 1 is 0 when the samples are wanted, else 1.
    Command(std::uint8_t file, bool data);
    ~Command() override;
    bool wanted() const noexcept { return payload_[1] == 0; }
};

// Exactly the header without samples; 20 to 65,536 bytes with them.
class ORVO_EXPORT Reply : public ::Orvo::Curlew::File::Reply {
public:
    explicit Reply(Command const& command);
    ~Reply() override;
    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;

    unsigned int index() const override;
    Date date() const override;
    Time time() const override;
    Duration duration() const override;
    bool wanted() const noexcept { return data_; }
    std::vector<unsigned char> const& samples() const noexcept { return samples_; }

    // The body as MET values, one byte per 30 seconds in steps of 0.125
    // MET, with the state markers between them (a 0 marks the wearer awake,
    // a 255 asleep) kept in states(), the first of two markers at one
    // moment winning. Byte 1 is a marker or nothing; a marker byte later
    // on takes the moment of the sample before it. A header-only reply or
    // a body of fewer than two bytes gives nothing. Header fields that form
    // no date-time throw what the calendar throws.
    std::vector<::Orvo::Met::Sample> decode();
    ::Orvo::Activity::Record::States const& states() const noexcept { return states_; }

private:
    bool data_;
    std::vector<unsigned char> samples_;
    ::Orvo::Activity::Record::States states_;
};
} // namespace File

namespace Production {
namespace Read {
using Command = ::Orvo::Finch::Production::Read::Command;
// Exactly 75 bytes; the decoding refuses any other length with
// Petrel::Corrupted carrying the code.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 75;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    void assign(unsigned char const* payload) override;
    // The Ascii85 text of 0x01, the model code (low byte first) and record
    // bytes 7 to 13.
    std::u16string identifier() const;
};
} // namespace Read
} // namespace Production

} // namespace Ibis

} // namespace Orvo
