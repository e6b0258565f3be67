// The Robin's commands and replies.
#include "liborvo/robin/commands.h"

#include "liborvo/exercise/bcd.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/text/ascii85.h"
#include "liborvo/text/morvane.h"

#include <cmath>

namespace Orvo {
namespace Robin {

namespace {
// File::Command passes this as its retention word, since its two payload bytes would otherwise
// give it 0.
constexpr std::uint32_t RobinAllOnes = 0xFFFFFFFFu;
// Thirty minutes in milliseconds, the unit of the clock's offset byte. Read::Reply::first()
// multiplies by it and Write::Command::offset() divides by it, so the two must share it.
constexpr long long RobinHalfHour = 1800000LL;
} // namespace

Retained::Retained(std::uint16_t code, std::uint32_t length, std::uint32_t retention)
    : ::Orvo::Finch::Command(code, length), retention_(retention) {}
Retained::~Retained() {}
// Returns the word given at construction, so the payload length has no say in it.
std::uint32_t Retained::secondary() const {
    return retention_;
}

// ---- raw memory

namespace Memory {
namespace Read {
Command::Command(Bank bank, std::uint16_t address, std::uint8_t count) : Retained(70, 4, 0) {
    payload_[0] = count;
    put16(1, address);
    payload_[3] = bank;
}
Command::~Command() {}
// The length is taken from the command's count at this moment. A later count() on the command does
// not resize this reply, so set the count first and build the reply after it.
Reply::Reply(Command const& command) : ::Orvo::Finch::Reply(command, command.count()) {}
Reply::~Reply() {}
} // namespace Read

namespace Write {
Command::Command(Bank bank, std::uint16_t address, std::vector<unsigned char> const& bytes)
    : Retained(71, 4 + static_cast<std::uint32_t>(bytes.size()), 0) {
    // One byte holds the count, so it equals the number of bytes copied from offset 4 on only for
    // up to 255 bytes.
    payload_[0] = static_cast<unsigned char>(bytes.size() & 0xFF);
    put16(1, address);
    payload_[3] = bank;
    std::copy(bytes.begin(), bytes.end(), payload_.begin() + 4);
}
Command::~Command() {}
} // namespace Write
} // namespace Memory

// ---- clock

namespace Clock {
namespace Read {
Command::Command() : Retained(73, 0, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}
// Bytes 0 to 2 are BCD seconds, minutes and hours, while bytes 3 to 5 are plain binary day, month
// and year. For example 30 45 12 0F 06 18 (hex) reads as 2024-06-15 12:45:30.
DateTime Reply::datetime() const {
    return DateTime(2000 + payload_[5], payload_[4], payload_[3],
                    static_cast<unsigned char>(FromBcd(payload_[2])),
                    static_cast<unsigned char>(FromBcd(payload_[1])),
                    static_cast<unsigned char>(FromBcd(payload_[0])));
}
// Undoes the masking in Write::Command::offset(). A raw 246 gives -10, five hours behind; 4 gives
// 4, two hours ahead. The test is above 128, so 128 itself stays positive.
int Reply::offset() const noexcept {
    int const raw = payload_[7];
    return raw > 128 ? raw - 256 : raw;
}
// With 12:00 shown, an offset of 4 and the second zone on, 4 x 1800000 ms are taken off, which
// gives 10:00. The write command is built from this value, not from the time shown.
long long Reply::first() const {
    long long const shown = static_cast<long long>(datetime());
    return second() ? shown - offset() * RobinHalfHour : shown;
}
} // namespace Read

namespace Write {
Command::Command() : Retained(23, Length, 0) {}
Command::Command(Read::Reply const& reply, long long elapsed) : Command() {
    // The write carries the first zone's time even while the unit shows the second, because the
    // offset and the second-zone flag travel in their own bytes. Sending the shown time would
    // apply the offset twice.
    datetime(DateTime(reply.first() + elapsed));
    std::vector<unsigned char> const& read = reply.payload();
    // From here the read's fields sit one byte lower in the write, as the read keeps its
    // second-zone flag in a byte of its own. The alarm bytes are copied raw, so a mode that
    // alarm() would not write still survives.
    payload_[6] = read[7];
    payload_[7] = read[8];
    payload_[8] = read[9];
    payload_[9] = read[10];
    // Bits 0 (12-hour) and 5 (event) keep their places, while the second-zone flag moves from bit
    // 0 of read byte 6 to bit 2. With read[11] = 0x21 and read[6] = 1 the result is 0x25.
    payload_[10] = static_cast<unsigned char>((read[11] & 0x21) | ((read[6] & 1) << 2));
    // The two day-count bytes and the eight name bytes, read offsets 12 to 21, fill the write's
    // payload exactly to its last byte, 20.
    std::copy(read.begin() + 12, read.begin() + 22, payload_.begin() + 11);
}
Command::~Command() {}
// The date goes in binary and the time in BCD: 2024-06-15 12:45:30 becomes 15, 6, 24, then 0x30,
// 0x45, 0x12. The year is not checked here; Clock::Span() gives the range the unit can hold.
void Command::datetime(DateTime const& moment) {
    payload_[0] = static_cast<unsigned char>(moment.day());
    payload_[1] = moment.month();
    payload_[2] = static_cast<unsigned char>(moment.year() - 2000);
    payload_[3] = ToBcd(moment.second());
    payload_[4] = ToBcd(moment.minute());
    payload_[5] = ToBcd(moment.hour());
}
// Clears and sets bit 0 alone, so the other flags in the shared byte survive, in whatever order
// the setters are called.
void Command::twelve(bool on) {
    payload_[10] = static_cast<unsigned char>((payload_[10] & ~0x01) | (on ? 0x01 : 0));
}
void Command::second(bool shown) {
    payload_[10] = static_cast<unsigned char>((payload_[10] & ~0x04) | (shown ? 0x04 : 0));
}
// The mask stores a negative count in two's complement: -18000000 ms is -10 half hours, stored as
// 246. Forty-five minutes, 2700000 ms, is cut to 1.
void Command::offset(long long milliseconds) {
    payload_[6] = static_cast<unsigned char>((milliseconds / RobinHalfHour) & 0xFF);
}
void Command::alarm(::Orvo::Clock::Alarm const& alarm) {
    // An inactive alarm returns before its moment and repeat are looked at, so neither needs a
    // value.
    if (!alarm.active()) {
        payload_[7] = payload_[8] = payload_[9] = 0;
        return;
    }
    Time const& moment = alarm.moment().value();
    payload_[7] = ToBcd(moment.minute());
    payload_[8] = ToBcd(moment.hour());
    switch (alarm.repeat().value()) {
    case ::Orvo::Clock::Alarm::Once:
        payload_[9] = 1;
        break;
    case ::Orvo::Clock::Alarm::Daily:
        payload_[9] = 3;
        break;
    case ::Orvo::Clock::Alarm::Workdays:
        payload_[9] = 2;
        break;
    // Another repeat value keeps the time written above but gets mode 0, the mode byte an inactive
    // alarm also has.
    default:
        payload_[9] = 0;
        break;
    }
}
void Command::event(bool on, unsigned int days, std::u16string const& name) {
    payload_[10] = static_cast<unsigned char>((payload_[10] & ~0x20) | (on ? 0x20 : 0));
    // Clears the old day count and name first, so nothing of a longer former name can remain
    // behind a shorter new one.
    std::fill(payload_.begin() + 11, payload_.end(), 0);
    if (!on)
        return;
    put16(11, days & 0xFFFF);
    // The name field starts after the two day bytes and its eight bytes end at offset 20, the last
    // of the payload.
    Text::Morvane().encode(name, payload_.data() + 13, 8);
}
} // namespace Write
} // namespace Clock

// ---- beep

namespace Beep {
Command::Command() : Retained(22, 0, 0) {}
Command::~Command() {}
} // namespace Beep

// ---- production record

namespace Production {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(16, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}
std::u16string Reply::identifier() const {
    // Three fixed bytes and seven from the reply make up the ten that are decoded.
    unsigned char record[10] = {0x01, 0x07, 0x00};
    std::copy(payload_.begin() + 10, payload_.begin() + 17, record + 3);
    return Text::Ascii85().decode(record, sizeof record);
}
} // namespace Read
} // namespace Production

// ---- user settings

namespace User {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(14, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}
// A year byte of 20 gives 2020 and 21 gives 1921. The write sends the year modulo 100, so only
// birthdays from 1921 to 2020 come back with the year they were sent with.
Date Reply::birthday() const {
    unsigned char const year = payload_[5];
    return Date((year <= 20 ? 2000 : 1900) + year, payload_[4], payload_[3]);
}
::Orvo::Activity::Level Reply::activity() const noexcept {
    // The reverse of the write's 3 less the level. Codes above 2 all give level 0, so an
    // unexpected byte still yields a level.
    switch (payload_[10]) {
    case 0:
        return static_cast<::Orvo::Activity::Level>(3);
    case 1:
        return static_cast<::Orvo::Activity::Level>(2);
    case 2:
        return static_cast<::Orvo::Activity::Level>(1);
    default:
        return static_cast<::Orvo::Activity::Level>(0);
    }
}
} // namespace Read

namespace Write {
Command::Command(::Orvo::User::Settings const& settings) : ::Orvo::Finch::Command(13, Length) {
    double const pounds = settings.weight().value().value().pounds();
    // Adding 0.5 before the cast rounds to the nearest tenth: 165.25 pounds is 1652.5 tenths and
    // is sent as 1653.
    put16(0, static_cast<std::uint32_t>(static_cast<long long>(pounds * 10.0 + 0.5)) & 0xFFFF);
    ::Orvo::Height::Metric const& metric = settings.height().value().value().metric();
    // The metric height is split into metres and centimetres: 1 m 82 cm is sent as 182. One byte
    // reaches 2 m 55 cm.
    payload_[2] = static_cast<unsigned char>(metric.meters() * 100 + metric.centimeters());
    Date const& birthday = settings.birthday().value().value();
    payload_[3] = static_cast<unsigned char>(birthday.day());
    payload_[4] = birthday.month();
    payload_[5] = static_cast<unsigned char>(birthday.year() % 100);
    // The one setting tested for presence here; an absent gender is sent as 0, like any other than
    // Female.
    Optional<Gender> const& gender = settings.gender().value();
    payload_[6] = gender.valid() && gender.value() == Female ? 1 : 0;
    payload_[7] = settings.hrmax().value().value();
    payload_[8] = settings.vo2max().value().value();
    payload_[9] = settings.hrsit().value().value();
    payload_[10] =
        static_cast<unsigned char>(3 - static_cast<unsigned int>(settings.activity().value().value()));
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<Read::Command>();
}
} // namespace Write
} // namespace User

// ---- start-up logo

namespace Logo {
namespace {
// The 192 bytes after the width byte. Both pixel loops run over them, so reading and writing cover
// the same positions.
constexpr unsigned int RobinPixelBytes = Length - 1;
} // namespace

namespace Read {
Command::Command() : ::Orvo::Finch::Command(12, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}
void Reply::assign(unsigned char const* payload) {
    unsigned int const width = payload[0];
    // Zero is tested first because the remainder would divide by it. A width of 50 leaves 42 over
    // and is refused; 32, 64 and 96 pass. The check precedes the base's assign so that a refused
    // payload is never stored.
    if (width == 0 || RobinPixelBytes % width != 0)
        throw ::Orvo::Petrel::Corrupted(code());
    ::Orvo::Finch::Reply::assign(payload);
}
std::vector<bool> Reply::pixels() const {
    unsigned int const width = this->width();
    // assign() refuses a width of 0, so this covers a reply whose payload did not come through it,
    // and protects the division below.
    if (width == 0)
        return {};
    // Each column takes width-independent bytes of eight rows: width 64 gives 3 x 8 = 24 rows,
    // width 96 gives 16.
    unsigned int const rows = RobinPixelBytes / width * 8;
    std::vector<bool> pixels(static_cast<std::size_t>(rows) * width, false);
    for (unsigned int k = 0; k < RobinPixelBytes; ++k) {
        // Byte 4, for instance, is column 1, group 1; its top bit is row 8, so its position is 8 x
        // 64 + 1 = 513.
        unsigned int const x = k / 3, group = k % 3;
        for (unsigned int bit = 0; bit < 8; ++bit) {
            // The write's positions: 64 columns a row, whatever the width.
            std::size_t const at = static_cast<std::size_t>(8 * group + bit) * Columns + x;
            // A width that divides 192 always gives 1536 pixels, and the highest position is 23 x
            // 64 + 63 = 1535. The bound matters for a width that assign() has not checked.
            if (at < pixels.size() && (payload_[1 + k] & (0x80u >> bit)) != 0)
                pixels[at] = true;
        }
    }
    return pixels;
}
} // namespace Read

namespace Write {
Command::Command(::Orvo::Logo::Monochrome const& logo) : ::Orvo::Finch::Command(9, Length) {
    // Both tests are needed before the loop, which indexes up to pixel 1535 without a check of its
    // own. The const_cast is there because the exception's type takes a non-const reference.
    if (logo.width() != Columns || logo.pixels().size() != Columns * Rows)
        throw Exception::Argument<::Orvo::Logo::Monochrome&>(
            const_cast<::Orvo::Logo::Monochrome&>(logo), 0);
    payload_[0] = static_cast<unsigned char>(Columns);
    std::vector<bool> const& pixels = logo.pixels();
    for (unsigned int k = 0; k < RobinPixelBytes; ++k) {
        unsigned int const x = k / 3, group = k % 3;
        // Bits are only ever set, never cleared, so this relies on the payload starting as zeros.
        for (unsigned int bit = 0; bit < 8; ++bit)
            if (pixels[static_cast<std::size_t>(8 * group + bit) * Columns + x])
                payload_[1 + k] |= static_cast<unsigned char>(0x80u >> bit);
    }
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Logo

// ---- fitness tests

namespace Aptrix {
Command::Command() : ::Orvo::Finch::Command(1, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}
unsigned int Reply::count() const noexcept {
    return payload_[0] < Slots ? payload_[0] : Slots;
}
// date() and index() both reach the payload through this check. With count() at most 17, the last
// slot begins at 1 + 4 x 16 = 65 and ends at byte 68, inside the 70.
unsigned char const* Reply::slot(unsigned int test) const {
    if (test >= count())
        throw Exception::OutOfRange<unsigned int>(test, Limit<unsigned int>(0, count()));
    return payload_.data() + 1 + 4 * test;
}
Date Reply::date(unsigned int test) const {
    unsigned char const* const bytes = slot(test);
    return Date(2000 + bytes[2], bytes[1], bytes[0]);
}
unsigned char Reply::index(unsigned int test) const {
    return slot(test)[3];
}
} // namespace Aptrix

// ---- own-zone test programme

namespace Varnel {
namespace {
using ::Orvo::Varnel::Zone;

// Turns a negative FromBcd result into 0; a bare cast would wrap it to a large value, -1 to 255.
unsigned char RobinVarnelByte(int value) {
    return static_cast<unsigned char>(value < 0 ? 0 : value);
}

::Orvo::Consumption::Sample RobinKilocalories(unsigned int kilocalories) {
    ::Orvo::Consumption::Sample sample;
    // The sample counts in thousandths of a kilocalorie. The callers pass 16-bit values, so the
    // product is at most 65535000 and cannot overflow.
    sample.calories(kilocalories * 1000u);
    return sample;
}

// Reads seconds, minutes, hours in that order: 30 45 01 (hex) is 1 h 45 min 30 s.
Duration RobinBcdDuration(unsigned char const* bytes) {
    return Duration(static_cast<unsigned int>(FromBcd(bytes[2])),
                    RobinVarnelByte(FromBcd(bytes[1])), RobinVarnelByte(FromBcd(bytes[0])), 0);
}

Limit<::Orvo::Heartrate::Sample> RobinVarnelLimit(unsigned char lower, unsigned char upper) {
    return Limit<::Orvo::Heartrate::Sample>(::Orvo::Heartrate::Sample(lower),
                                            ::Orvo::Heartrate::Sample(upper));
}

// For example 12495 is 24 x 512 + 6 x 32 + 15, which gives 2024-06-15.
Date RobinPackedDate(unsigned int packed) {
    return Date(2000 + static_cast<int>(packed >> 9),
                static_cast<unsigned char>((packed >> 5) & 15),
                static_cast<unsigned short>(packed & 31));
}
} // namespace

namespace Read {
Command::Command() : ::Orvo::Finch::Command(39, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}
::Orvo::Varnel::Target Reply::target() const {
    // Byte 0 is not looked at here, so ask held() first to know whether the unit has a target at
    // all.
    std::vector<Zone> zones;
    for (unsigned int i = 0; i < Write::Command::Zones; ++i) {
        // Each zone has two bytes, minutes at the even offset and hours at the odd one, from 20 to
        // 29.
        Duration const inside(static_cast<unsigned int>(FromBcd(payload_[21 + 2 * i])),
                              RobinVarnelByte(FromBcd(payload_[20 + 2 * i])), 0, 0);
        zones.emplace_back(inside, RobinVarnelLimit(payload_[10 + i], payload_[15 + i]));
    }
    return ::Orvo::Varnel::Target(get32(1), RobinKilocalories(get16(8)),
                                  RobinBcdDuration(payload_.data() + 5), zones);
}
} // namespace Read

namespace Result {
namespace {
constexpr std::size_t RobinResultRecord = 38;
// The offset of the count byte, directly behind the ongoing record. It equals the record size only
// because that record starts at 0; the logged ones follow at 39, and 39 + 4 x 38 = 191 is the
// reply's length.
constexpr std::size_t RobinResultCount = 38;
} // namespace

Command::Command() : ::Orvo::Finch::Command(75, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}
::Orvo::Varnel::Result Reply::record(std::size_t at) const {
    // Offsets are relative to `at`, which is not checked: ongoing() passes 0 and logged() a start
    // it has bounded. Unlike the target's zones, these times have three bytes each, so seconds are
    // kept.
    unsigned char const* const bytes = payload_.data() + at;
    std::vector<Zone> zones;
    for (unsigned int i = 0; i < Write::Command::Zones; ++i)
        zones.emplace_back(RobinBcdDuration(bytes + 9 + 3 * i),
                           RobinVarnelLimit(bytes[24 + i], bytes[29 + i]));
    return ::Orvo::Varnel::Result(get32(at), RobinPackedDate(get16(at + 34)),
                                  RobinPackedDate(get16(at + 36)), RobinKilocalories(get16(at + 7)),
                                  RobinBcdDuration(bytes + 4), zones);
}
::Orvo::Varnel::Result Reply::ongoing() const {
    return record(0);
}
unsigned int Reply::count() const noexcept {
    return payload_[RobinResultCount] < Slots ? payload_[RobinResultCount] : Slots;
}
::Orvo::Varnel::Result Reply::logged(unsigned int k) const {
    // With count() at most 4, the last record starts at 39 + 38 x 3 = 153 and ends at byte 190,
    // the last of the reply.
    if (k >= count())
        throw Exception::OutOfRange<unsigned int>(k, Limit<unsigned int>(0, count()));
    return record(RobinResultCount + 1 + RobinResultRecord * k);
}
} // namespace Result

namespace Write {
Command::Command() : ::Orvo::Finch::Command(38, Length) {}
Command::Command(::Orvo::Varnel::Program const& program, int flag) : Command() {
    if (!program.target().valid())
        return;
    ::Orvo::Varnel::Target const& target = program.target().value();
    // The loop below indexes five zones unchecked, so it depends on this call refusing a target
    // that has fewer.
    std::vector<Zone> const zones = ::Orvo::Varnel::Detail::Sent(target, Zones);
    payload_[0] = flag != 0 ? 1 : 2;
    put32(1, target.tag());
    // The duration in milliseconds: 6330000 gives 30 s, 45 min and 1 h, each then turned into BCD.
    // Hours are taken modulo 100 because one BCD byte holds two digits.
    long long const total = target.duration();
    payload_[5] = ToBcd(static_cast<unsigned char>(total / 1000 % 60));
    payload_[6] = ToBcd(static_cast<unsigned char>(total / 60000 % 60));
    payload_[7] = ToBcd(static_cast<unsigned char>(total / 3600000 % 100));
    // Whole kilocalories, the fraction dropped; RobinKilocalories() multiplies back when the
    // target is read.
    put16(8, (target.consumption().calories() / 1000) & 0xFFFF);
    for (unsigned int i = 0; i < Zones; ++i) {
        payload_[10 + i] = zones[i].limit().minimum().bpm();
        payload_[15 + i] = zones[i].limit().maximum().bpm();
        long long const inside = zones[i].inside();
        payload_[20 + 2 * i] = ToBcd(static_cast<unsigned char>(inside / 60000 % 60));
        payload_[21 + 2 * i] = ToBcd(static_cast<unsigned char>(inside / 3600000 % 100));
    }
}
Command::~Command() {}
Requests const& Command::followers() const {
    // The list holds the addresses of these two commands and is returned by reference, so all
    // three must outlive the call. They are built on the first call and shared by every write
    // command; the list's order is the order of the read-backs.
    static Read::Command read;
    static Result::Command result;
    static Requests const list{&read, &result};
    return list;
}
} // namespace Write
} // namespace Varnel

// ---- exercise files

namespace File {
Command::Command(unsigned char file) : Retained(6, 2, RobinAllOnes) {
    payload_[0] = file;
}
Command::~Command() {}
} // namespace File

// ---- commands no operation sends

namespace Preferences {
namespace Read {
Command::Command(std::uint16_t code) : ::Orvo::Finch::Command(code, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 25) {}
Reply::~Reply() {}
} // namespace Read
namespace Write {
Command::Command(std::uint16_t code, std::uint16_t readCode) : ::Orvo::Finch::Followed(code, 27) {
    // The read is made per command because its code is known only at run time; ReadBack, used by
    // the writes with fixed codes, takes no code.
    followers_.push_back(new Read::Command(readCode));
}
Command::~Command() {}
} // namespace Write
} // namespace Preferences

namespace ExeSet {
namespace Read {
Command::Command(std::uint16_t code) : Retained(code, 1, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 40) {}
Reply::~Reply() {}
} // namespace Read
namespace Write {
Command::Command(std::uint16_t code, std::uint16_t readCode) : ::Orvo::Finch::Followed(code, 40) {
    // As with the preferences, each write needs a read of its own to carry `readCode`.
    followers_.push_back(new Read::Command(readCode));
}
Command::~Command() {}
} // namespace Write
} // namespace ExeSet

namespace Sleep {
Command::Command(std::uint16_t code) : Retained(code, 0, 0) {}
Command::~Command() {}
// Retained settles only the second request word, so the first needs this override.
std::uint32_t Command::primary() const {
    return 0;
}
} // namespace Sleep

namespace Reset {
Command::Command(std::uint16_t code) : Retained(code, 0, 0) {}
Command::~Command() {}
} // namespace Reset

} // namespace Robin
} // namespace Orvo
