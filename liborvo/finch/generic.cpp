// The generic Finch commands and replies.
#include "liborvo/finch/generic.h"

#include "liborvo/finch/commands.h"
#include "liborvo/exercise/bcd.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/text/ascii85.h"

#include <algorithm>

namespace Orvo {
namespace Finch {

namespace {
// The secondary word with all bits set, shared by the flagged stamped reads, the file commands and
// the sensor reads.
constexpr std::uint32_t GenericAll = 0xFFFFFFFFu;
} // namespace

namespace TimestampedByte {
namespace Read {
// The flag does not travel in the payload, which is empty. It only decides whether secondary()
// returns all ones or 0.
Command::Command(std::uint16_t address, std::uint8_t flag)
    : ::Orvo::Finch::Command(address, 0), flag_(flag) {}
Command::~Command() {}
std::uint32_t Command::secondary() const {
    return flag_ > 0 ? GenericAll : 0;
}

Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 6) {}
Reply::~Reply() {}

// The inverse of FaceByte below: 1 gives 3, 2 gives 6, and any other byte gives 0. The two tables
// must be changed together.
std::uint32_t Reply::faceMode() const {
    switch (payload_[0]) {
    case 1:
        return 3;
    case 2:
        return 6;
    default:
        return 0;
    }
}

// The byte counts half hours with 48 as zero. A byte of 59 gives 11 x 1800000 = 19800000 ms, and
// 32 gives -28800000 ms. Watch::dualtime adds the same 48 when it writes.
long long Reply::offset() const {
    return (static_cast<long long>(payload_[0]) - 48) * 1800000LL;
}
} // namespace Read
} // namespace TimestampedByte

namespace Byte {
namespace Read {
Command::Command(std::uint16_t address) : ::Orvo::Finch::Command(address, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 1) {}
Reply::~Reply() {}
} // namespace Read

namespace Write {
// The plain write has no follower. The other constructors delegate to this one and then append the
// read that should come after it.
Command::Command(std::uint16_t address, std::uint8_t value) : Followed(address, 1) {
    payload_[0] = value;
}

// The read-back is a stamped read with flag 0, so its secondary word is 0, unlike the reads of the
// same settings that are made with flag 1.
Command::Command(std::uint16_t address, std::uint8_t value, std::uint16_t readBack)
    : Command(address, value) {
    followers_.push_back(new TimestampedByte::Read::Command(readBack, 0));
}

// The Untimed type selects this overload for an address that is to be read back with the plain
// one-byte read instead of the six-byte stamped one.
Command::Command(std::uint16_t address, std::uint8_t value, Untimed readBack)
    : Command(address, value) {
    followers_.push_back(new Byte::Read::Command(readBack.address));
}

// Only state 1 is written as 1; any other state becomes 0. The stamped read of 121 follows the
// write to 122.
Command::Command(AutolapState state) : Command(122, state.state == 1 ? 1 : 0, 121) {}

namespace {
std::uint8_t FaceByte(std::uint32_t mode) {
    switch (mode) {
    case 3:
        return 1;
    case 6:
        return 2;
    default:
        return 0;
    }
}
} // namespace

// Mode 6 is written as 2 to address 150, and a read of 149 follows, whose faceMode() turns 2 back
// into 6. A mode other than 3 or 6 is written as 0.
Command::Command(FaceMode mode) : Command(150, FaceByte(mode.mode), 149) {}

Command::~Command() {}
} // namespace Write
} // namespace Byte

namespace FileSize {
Command::Command(std::uint8_t file) : ::Orvo::Finch::Command(178, 1) {
    payload_[0] = file;
}
Command::~Command() {}
std::uint32_t Command::secondary() const {
    return GenericAll;
}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 4) {}
Reply::~Reply() {}
} // namespace FileSize

namespace File {
// The seven bytes are the file number, a 32-bit offset at 1 and a 16-bit length at 5. The reply
// has to be created with the same length, since it takes its size from its own argument and not
// from the command.
Command::Command(std::uint8_t file, std::uint32_t offset, std::uint16_t length)
    : ::Orvo::Finch::Command(179, 7) {
    payload_[0] = file;
    put32(1, offset);
    put16(5, length);
}
Command::~Command() {}
std::uint32_t Command::secondary() const {
    return GenericAll;
}
Reply::Reply(::Orvo::Petrel::Command const& command, std::uint16_t length)
    : ::Orvo::Finch::Reply(command, length) {}
Reply::~Reply() {}
} // namespace File

namespace TimeOfDay {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(28, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 6) {}
Reply::~Reply() {}
// The time of day is packed as BCD but the date is plain binary, with the year counted from 1920.
// Bytes 0x45, 0x30, 0x12, 3, 5, 104 mean 12:30:45 on 3 May 2024.
DateTime Reply::time() const {
    return DateTime(1920 + payload_[5], payload_[4], payload_[3],
                    static_cast<unsigned char>(FromBcd(payload_[2])),
                    static_cast<unsigned char>(FromBcd(payload_[1])),
                    static_cast<unsigned char>(FromBcd(payload_[0])));
}
} // namespace Read

namespace Write {
// Must mirror Reply::time() byte for byte. The year has one byte counted from 1920, so 2024 is
// 104, and a year past 2175 would wrap; Watch::datetime refuses such a year beforehand.
Command::Command(DateTime const& moment) : ::Orvo::Finch::Command(27, 6) {
    payload_[0] = ToBcd(moment.second());
    payload_[1] = ToBcd(moment.minute());
    payload_[2] = ToBcd(moment.hour());
    payload_[3] = static_cast<unsigned char>(moment.day());
    payload_[4] = moment.month();
    payload_[5] = static_cast<unsigned char>(moment.year() - 1920);
}
Command::~Command() {}
// Names the read of the same record as the request that follows the write. The birthday, weight,
// picture, Vo2 and HRLimits writes do the same with their own reads.
Requests const& Command::followers() const {
    return ReadBack<Read::Command>();
}
} // namespace Write
} // namespace TimeOfDay

namespace Birthday {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(56, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 8) {}
Reply::~Reply() {}
// Only the first three of the eight bytes are used: day, month and years since 1920.
Date Reply::date() const {
    return Date(1920 + payload_[2], payload_[1], payload_[0]);
}
} // namespace Read

namespace Write {
// The day and month are plain binary here, and the year must lie between 1920 and 2175 to survive
// the cast to one byte.
Command::Command(Date const& date) : ::Orvo::Finch::Command(57, 3) {
    payload_[0] = static_cast<unsigned char>(date.day());
    payload_[1] = date.month();
    payload_[2] = static_cast<unsigned char>(date.year() - 1920);
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Birthday

namespace Weight {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(49, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 7) {}
Reply::~Reply() {}
} // namespace Read

namespace Write {
Command::Command(double weight) : ::Orvo::Finch::Command(50, 2) {
    // Truncated toward zero; only the low 16 bits travel.
    put16(0, static_cast<std::uint32_t>(static_cast<long long>(weight)) & 0xFFFF);
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Weight

namespace Sensor {
namespace Read {
Command::Command(std::uint8_t bike, std::uint16_t code) : ::Orvo::Finch::Command(code, 1) {
    payload_[0] = bike;
}
Command::~Command() {}
std::uint32_t Command::secondary() const {
    return GenericAll;
}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 6) {}
Reply::~Reply() {}
} // namespace Read

namespace Write {
// The caller chooses the request that follows. It goes into the same list as the reads that the
// other constructor makes with new. Any flag above 0 is sent as 1.
Command::Command(std::uint16_t code, std::uint8_t bike, std::uint8_t flag,
                 ::Orvo::Gannet::Request* followUp)
    : Followed(code, 2) {
    payload_[0] = bike;
    payload_[1] = flag > 0 ? 1 : 0;
    followers_.push_back(followUp);
}

Command::Command(std::uint16_t code, std::uint8_t bike, std::uint8_t flag, std::uint16_t readCode,
                 std::uint8_t withDisplay)
    : Followed(code, 2) {
    payload_[0] = bike;
    payload_[1] = flag > 0 ? 1 : 0;
    // The sensor's own read comes first, for the same bike number, and the display read is added
    // after it only on request.
    followers_.push_back(new Read::Command(bike, readCode));
    if (withDisplay)
        followers_.push_back(new Display::Read::Command());
}
Command::~Command() {}
} // namespace Write
} // namespace Sensor

namespace Logo {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(12, 0) {}
Command::~Command() {}
} // namespace Read
} // namespace Logo

namespace Picture {
namespace Read {
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, PayloadSize) {}
Reply::~Reply() {}

::Orvo::Logo::Monochrome Reply::picture() const {
    unsigned int const w = payload_[0];
    unsigned int const h = payload_[1];
    // Checked before any row is read: anything else would place pixels
    // outside the picture, or rows beyond the record.
    if (w > Width || h != Height)
        throw ::Orvo::Petrel::Corrupted(code());
    // This cannot wrap below zero because w was checked against Width. A narrower picture is
    // centred, with the odd column going to the right: 5 spare columns leave 2 on the left. Rows
    // are padded to whole bytes, so 12 pixels take 2.
    unsigned int const left = (Width - w) / 2;
    unsigned int const perRow = (w + 7) / 8;
    std::vector<bool> pixels(Width * Height, false);
    for (unsigned int r = 0; r < Height; ++r) {
        // The record starts with the bottom row, so r = 0 lands on the last line of the picture.
        // Within a byte the highest bit is the leftmost pixel: x = 9 is bit 6 of the row's second
        // byte.
        unsigned int const y = h - 1 - r;
        for (unsigned int x = 0; x < w; ++x) {
            unsigned char const byte = payload_[2 + r * perRow + x / 8];
            pixels[y * Width + left + x] = (byte >> (7 - x % 8)) & 1;
        }
    }
    return ::Orvo::Logo::Monochrome(Width, pixels);
}
} // namespace Read

namespace Write {
Command::Command(::Orvo::Logo::Monochrome const& picture) : ::Orvo::Finch::Command(9, PayloadSize) {
    payload_[0] = Width;
    payload_[1] = Height;
    // Writes the layout that Reply::picture reads, at full width: bottom row first, highest bit
    // leftmost. Only set pixels are combined into the bytes, so the payload has to start out as
    // zeros.
    std::size_t at = 2;
    for (unsigned int y = Height; y-- > 0;)
        for (unsigned int c = 0; c < Width / 8; ++c, ++at)
            for (unsigned int b = 0; b < 8; ++b)
                if (picture.pixel(8 * c + b, y))
                    payload_[at] |= static_cast<unsigned char>(0x80 >> b);
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Picture

namespace Aptrix {
namespace {
constexpr std::size_t TestRecordSize = 8;
} // namespace

Command::Command() : ::Orvo::Finch::Command(1, 0) {}
Command::~Command() {}

Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 1) {}
Reply::~Reply() {}
// The bounds count the code's two bytes.
std::uint32_t Reply::minimum() const {
    return 2 + 1;
}
std::uint32_t Reply::maximum() const {
    return 2 + Most;
}
// The payload takes the size the reply really has, as the number of records varies. That size is
// what tests() later checks the count against.
void Reply::assign(unsigned char const* payload) {
    payload_.assign(payload, payload + length());
}

// One count byte is followed by records of 8 bytes, so a count of 3 needs at least 25 bytes. The
// check comes before the list is cleared, and a record that is too short leaves the caller's list
// as it was.
void Reply::tests(std::vector<::Orvo::Aptrix::Test>& tests) const {
    std::size_t const count = payload_[0];
    if (1 + count * TestRecordSize > payload_.size())
        throw ::Orvo::Petrel::Corrupted(code());
    tests.clear();
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char const* const record = payload_.data() + 1 + i * TestRecordSize;
        // Day, month and year are packed into 16 bits, low byte first: 5 bits of day, 4 of month,
        // 7 of years since 1920. The word 0xD0A3 is day 3, month 5, year 1920 + 104 = 2024.
        unsigned const word = record[1] | (record[2] << 8);
        DateTime const when(1920 + static_cast<int>(word >> 9),
                            static_cast<unsigned char>((word >> 5) & 0x0F),
                            static_cast<unsigned short>(word & 0x1F),
                            static_cast<unsigned char>(FromBcd(record[5])),
                            static_cast<unsigned char>(FromBcd(record[4])), 0);
        tests.emplace_back(when, record[3]);
    }
}
} // namespace Aptrix

namespace Production {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(16, 0) {}
Command::~Command() {}

Full::Full(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, Length) {}
Full::~Full() {}
// The base class is handed the payload only when the length is exact, because serial() and
// identifier() read bytes 7 to 13 without checking again.
void Full::assign(unsigned char const* payload) {
    if (length() != Length)
        throw ::Orvo::Petrel::Corrupted(code());
    ::Orvo::Finch::Reply::assign(payload);
}
std::vector<unsigned char> Full::serial() const {
    return std::vector<unsigned char>(payload_.begin() + 7, payload_.begin() + 14);
}
std::u16string Full::identifier(std::uint16_t model) const {
    // Builds the ten bytes that are turned into text: a 1, the model number with its low byte
    // first, then the seven serial bytes. Model 0x1234 gives 1, 0x34, 0x12 before the serial.
    unsigned char record[10] = {1, static_cast<unsigned char>(model & 0xFF),
                                static_cast<unsigned char>(model >> 8)};
    std::copy(payload_.begin() + 7, payload_.begin() + 14, record + 3);
    return Text::Ascii85().decode(record, sizeof record);
}
} // namespace Read
} // namespace Production

namespace Addresses {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(177, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 10) {}
Reply::~Reply() {}
std::vector<unsigned char> Reply::address(unsigned int slot) const {
    // One leading byte is followed by three addresses of 3 bytes, so `slot` must be 0, 1 or 2;
    // slot 2 covers bytes 7 to 9. The range is not checked here.
    auto const first = payload_.begin() + 1 + 3 * slot;
    return std::vector<unsigned char>(first, first + 3);
}
} // namespace Read
} // namespace Addresses

namespace Vo2 {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(64, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 7) {}
Reply::~Reply() {}
} // namespace Read
namespace Write {
Command::Command(std::uint8_t vo2max) : ::Orvo::Finch::Command(65, 1) {
    payload_[0] = vo2max;
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Vo2

namespace HRLimits {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(41, 0) {}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 17) {}
Reply::~Reply() {}
} // namespace Read
namespace Write {
// Fills six 16-bit words: 50, 60, 70, 80 and 90 percent of the maximum, then the maximum itself.
// Adding 5 before dividing by 10 rounds halves up, so 175 at 70 percent is (1225 + 5) / 10 = 123.
Command::Command(std::uint8_t maximum) : ::Orvo::Finch::Command(42, 12) {
    // Whole numbers throughout: a product in floating point such as
    // 175 x 0.7 falls just below its half and would round down.
    for (std::uint32_t word = 0; word < 5; ++word)
        put16(2 * word, (maximum * (5u + word) + 5u) / 10u);
    put16(10, maximum);
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ReadBack<Read::Command>();
}
} // namespace Write
} // namespace HRLimits

namespace Finalize {
Command::Command(std::uint16_t code) : ::Orvo::Finch::Command(code, 0) {}
Command::~Command() {}
bool Command::flagged() const {
    return true;
}
} // namespace Finalize

namespace Memory {
namespace Read {
// The count comes first and the address after it. The address field is 32 bits wide although only
// 16-bit addresses are accepted, so its upper half is zero.
Command::Command(std::uint16_t address, std::uint8_t length) : ::Orvo::Finch::Command(70, 5) {
    payload_[0] = length;
    put32(1, address);
}
Command::~Command() {}
// The expected size is the count the command asked for, which is what lets ReadMemory join the
// replies without gaps.
Reply::Reply(Command const& command) : ::Orvo::Finch::Reply(command, command.count()) {}
Reply::~Reply() {}
} // namespace Read
namespace Write {
// The payload size is computed as unsigned int, so a length of 255 gives 260 bytes and does not
// wrap.
Command::Command(std::uint16_t address, std::uint8_t length, std::vector<unsigned char> const& data)
    : ::Orvo::Finch::Command(71, 5u + length) {
    payload_[0] = length;
    put32(1, address);
    // The smaller of the two sizes limits the copy: surplus data is cut off at `length`, and
    // shorter data is not read past its end.
    std::copy_n(data.begin(), std::min<std::size_t>(data.size(), length), payload_.begin() + 5);
}
Command::~Command() {}
} // namespace Write
} // namespace Memory

} // namespace Finch
} // namespace Orvo
