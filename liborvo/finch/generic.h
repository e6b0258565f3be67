// The generic commands of the Finch family, which the Finch monitor and the
// other models of the family build alike: one addressed settings byte with
// or without its change stamp, the file size and a file chunk, the unit
// clock, the birthday, the weight, the sensor pairing write, and the logo
// and production record reads.
#pragma once

#include "liborvo/aptrix/aptrix.h"
#include "liborvo/finch/message.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/system/calendar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Finch {

namespace TimestampedByte {
namespace Read {
// Reads the settings byte at `address` with its change stamp. `flag` is not
// sent: above 0 it only sets the secondary word to all ones.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command(std::uint16_t address, std::uint8_t flag);
    ~Command() override;
    std::uint32_t secondary() const override;

private:
    std::uint8_t flag_;
};

// One reply class for every addressed setting: each caller picks the
// decoder that fits the address.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;

    std::uint8_t value() const { return payload_[0]; }
    bool enabled() const { return payload_[0] != 0; }
    bool keylockType() const { return payload_[0] != 0; }
    // Byte 1 is mode 3, byte 2 mode 6, anything else mode 0.
    std::uint32_t faceMode() const;
    // Half hours counted from the character "0", in milliseconds.
    long long offset() const;
    double measure() const { return payload_[0]; }
    DateTime timestamp() const { return Stamp(payload_.data() + 1); }
};
} // namespace Read
} // namespace TimestampedByte

namespace Byte {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(std::uint16_t address);
    ~Command() override;
};

class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    std::uint8_t value() const { return payload_[0]; }
};
} // namespace Read

namespace Write {
// Selects the read-back of a plain Byte read instead of a stamped one.
struct Untimed {
    std::uint16_t address;
};
// The autolap state (0 off, 1 on) and the face mode (0, 3 or 6) as their
// fixed-address writes take them.
struct AutolapState {
    std::uint32_t state;
};
struct FaceMode {
    std::uint32_t mode;
};

class ORVO_EXPORT Command : public Followed {
public:
    // No read-back.
    Command(std::uint16_t address, std::uint8_t value);
    // Read-back: the stamped byte at `readBack`.
    Command(std::uint16_t address, std::uint8_t value, std::uint16_t readBack);
    // Read-back: the plain byte at `readBack.address`.
    Command(std::uint16_t address, std::uint8_t value, Untimed readBack);
    // Code 122: 1 for state 1, else 0; read-back the stamped byte 121.
    explicit Command(AutolapState state);
    // Code 150: 0, 1, 2 for modes 0, 3, 6, else 0; read-back the stamped
    // byte 149.
    explicit Command(FaceMode mode);
    ~Command() override;
};

using Reply = Acknowledgement;
} // namespace Write
} // namespace Byte

namespace FileSize {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(std::uint8_t file);
    ~Command() override;
    std::uint32_t secondary() const override;
};

class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    // The file's size in bytes (size() is the message's own).
    std::uint32_t bytes() const { return get32(0); }
};
} // namespace FileSize

namespace File {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command(std::uint8_t file, std::uint32_t offset, std::uint16_t length);
    ~Command() override;
    std::uint32_t secondary() const override;
};

// Takes exactly the `length` bytes its command asked for.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    Reply(::Orvo::Petrel::Command const& command, std::uint16_t length);
    ~Reply() override;
    std::vector<unsigned char> data() const { return payload_; }
};
} // namespace File

namespace TimeOfDay {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    // The unit clock; a clock that forms no date or time throws what the
    // calendar throws.
    DateTime time() const;
};
} // namespace Read

namespace Write {
// BCD second, minute, hour, then plain day, month and year less 1920. The
// year is not checked here: the caller keeps it inside the clock's limit.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(DateTime const& moment);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace TimeOfDay

namespace Birthday {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    Date date() const;
    DateTime timestamp() const { return Stamp(payload_.data() + 3); }
};
} // namespace Read

namespace Write {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(Date const& date);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Birthday

namespace Weight {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    double weight() const { return get16(0); }
    DateTime timestamp() const { return Stamp(payload_.data() + 2); }
};
} // namespace Read

namespace Write {
// The weight truncated toward zero; its low 16 bits are sent.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(double weight);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Weight

namespace Sensor {
namespace Read {
// The pairing state of one bike's sensor; `bike` counts from 1.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command(std::uint8_t bike, std::uint16_t code);
    ~Command() override;
    std::uint32_t secondary() const override;
};

class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    bool enabled() const { return payload_[0] != 0; }
    DateTime timestamp() const { return Stamp(payload_.data() + 1); }
};
} // namespace Read

namespace Write {
class ORVO_EXPORT Command : public Followed {
public:
    // Owns `followUp`, which must not be null.
    Command(std::uint16_t code, std::uint8_t bike, std::uint8_t flag,
            ::Orvo::Gannet::Request* followUp);
    // Read-backs: the sensor read `readCode` of the bike, and the display
    // read when `withDisplay` is set.
    Command(std::uint16_t code, std::uint8_t bike, std::uint8_t flag, std::uint16_t readCode,
            std::uint8_t withDisplay);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Sensor

// Reads that every model of the family sends alike; each model's reply
// takes the record in its own layout.
namespace Logo {
namespace Read {
// The start-up logo.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
} // namespace Read
} // namespace Logo

// The 64 x 30 start-up logo of the models after the Finch: width, height,
// then 30 rows of ceil(width / 8) bytes, the bottom row first, the leftmost
// pixel of each byte in its bit 7.
namespace Picture {
constexpr unsigned int Width = 64;
constexpr unsigned int Height = 30;
constexpr unsigned int PayloadSize = 2 + Height * Width / 8;

namespace Read {
using Command = ::Orvo::Finch::Logo::Read::Command;
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    // The picture centred in 64 x 30; a width above 64 or a height other
    // than 30 is refused with Petrel::Corrupted before any row is read.
    ::Orvo::Logo::Monochrome picture() const;
};
} // namespace Read

namespace Write {
// Always 64 x 30: pixels beyond are left out, and a smaller picture is
// refused by its pixel access (Exception::Argument<unsigned int>).
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(::Orvo::Logo::Monochrome const& picture);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Picture

// The fitness-test results of the models after the Finch: a count byte,
// then 8 bytes a result (unused byte, date word, fitness index, BCD minute
// and hour, two unused bytes).
namespace Aptrix {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

// 1 to 481 bytes, kept as they came.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Most = 481;
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;
    std::uint8_t count() const { return payload_[0]; }
    // Replaces `tests` with the results in the unit's order. A count
    // beyond the whole results received is refused with Petrel::Corrupted
    // before `tests` changes; a date or time that is none throws what
    // DateTime throws, after the results before it.
    void tests(std::vector<::Orvo::Aptrix::Test>& tests) const;
};
} // namespace Aptrix

namespace Production {
namespace Read {
// The production record.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};

// The 97-byte production record of the models after the Finch: any other
// length is refused with Petrel::Corrupted under the reply's code.
class ORVO_EXPORT Full : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 97;
    explicit Full(::Orvo::Petrel::Command const& command);
    ~Full() override;
    void assign(unsigned char const* payload) override;
    // Bytes 7-13, which name the unit.
    std::vector<unsigned char> serial() const;
    // The unit identifier: 01, the model code (16 bits, little-endian) and
    // the serial bytes, as Ascii85 text.
    std::u16string identifier(std::uint16_t model) const;
};
} // namespace Read
} // namespace Production

// Reads that the models after the Finch send alike: the three sensor
// addresses of the unit.
namespace Addresses {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
// 10 bytes: byte 0 is the unit's own, then three addresses of 3 bytes.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    // The address at `slot` (0 to 2).
    std::vector<unsigned char> address(unsigned int slot) const;
};
} // namespace Read
} // namespace Addresses

namespace Vo2 {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
    std::uint8_t vo2max() const { return payload_[1]; }
    DateTime timestamp() const { return Stamp(payload_.data() + 2); }
};
} // namespace Read
namespace Write {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(std::uint8_t vo2max);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Vo2

namespace HRLimits {
namespace Read {
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command();
    ~Command() override;
};
// Kept only as the limits write's read-back.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(::Orvo::Petrel::Command const& command);
    ~Reply() override;
};
} // namespace Read
namespace Write {
// Six words: the limits at 50, 60, 70, 80 and 90 percent of `maximum`,
// rounded half up in whole numbers, then `maximum` itself.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(std::uint8_t maximum);
    ~Command() override;
    Requests const& followers() const override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace HRLimits

namespace Finalize {
// Ends a series of writes; flagged, with no payload and no read-backs.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    explicit Command(std::uint16_t code);
    ~Command() override;
    bool flagged() const override;
};
using Reply = Acknowledgement;
} // namespace Finalize

namespace Memory {
namespace Read {
// `length` bytes from the 16-bit `address`.
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command(std::uint16_t address, std::uint8_t length);
    ~Command() override;
    std::uint16_t address() const {
        return static_cast<std::uint16_t>(payload_[1] | payload_[2] << 8);
    }
    std::uint8_t count() const { return payload_[0]; }
};
// Exactly as many bytes as its command asked for.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    explicit Reply(Command const& command);
    ~Reply() override;
    std::vector<unsigned char> const& data() const { return payload_; }
    std::size_t count() const { return payload_.size(); }
};
} // namespace Read
namespace Write {
// The first `length` bytes of `data` (zero where `data` is shorter).
class ORVO_EXPORT Command : public ::Orvo::Finch::Command {
public:
    Command(std::uint16_t address, std::uint8_t length, std::vector<unsigned char> const& data);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Memory

} // namespace Finch
} // namespace Orvo
