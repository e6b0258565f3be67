// The Wren's messages: the change time, the settings replies, the settings
// byte write and its read-backs, the logo, the production record, the
// weekly summaries and the exercise record.
#include "liborvo/wren/messages.h"

#include "liborvo/curlew/records.h"
#include "liborvo/exercise/bcd.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/text/ascii85.h"

namespace Orvo {
namespace Wren {

namespace {
// Turns two packed decimal digits into their number, 0x45 into 45.
unsigned char WrenDecimal(unsigned char bcd) {
    return static_cast<unsigned char>(FromBcd(bcd));
}
} // namespace

// Takes six bytes: second, minute and hour in BCD, then the three of UnitDate in plain binary. The
// bytes 0x30 0x15 0x08 12 5 90 give 12 May 2010, 08:15:30.
DateTime ChangeTime(unsigned char const* bytes) {
    // A zero day and month mean no change time. This is tested first because they form no date and
    // UnitDate would throw; the year and the time are not looked at.
    if (bytes[3] == 0 && bytes[4] == 0)
        return DateTime();
    return DateTime(UnitDate(bytes + 3),
                    Time(WrenDecimal(bytes[2]), WrenDecimal(bytes[1]), WrenDecimal(bytes[0])));
}

// Day, month and years since 1920, in binary and not BCD: 12, 5, 90 is 12 May 2010. One byte of
// years reaches 2175. Bytes that form no date throw, which Summary::Reply::end relies on.
Date UnitDate(unsigned char const* bytes) {
    return Date(1920 + bytes[2], bytes[1], bytes[0]);
}

namespace Weight {
namespace Read {
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 8) {}
Reply::~Reply() {}
} // namespace Read
} // namespace Weight

namespace Vo2 {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(64, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 8) {}
Reply::~Reply() {}
} // namespace Read
namespace Write {
Command::Command(unsigned char vo2max) : ::Orvo::Finch::Command(65, 1) {
    payload_[0] = vo2max;
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Vo2

namespace Birthday {
namespace Read {
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 9) {}
Reply::~Reply() {}
} // namespace Read
namespace Write {
// The byte at 53 the unit derives from the age.
constexpr std::uint16_t DerivedMaximum = 53;

Command::Command(Date const& birthday) : ::Orvo::Finch::Birthday::Write::Command(birthday) {}
Command::~Command() {}
Requests const& Command::followers() const {
    // Static because the list keeps pointers to these commands and is itself returned by
    // reference: they are built on the first call, shared by all birthday writes and outlive each
    // of them. The list is declared last, so it is destroyed before the commands it points to.
    static Read::Command birthday;
    static Vo2::Read::Command vo2max;
    static TimestampedByte::Read::Command maximum(DerivedMaximum);
    static Requests const list{&birthday, &vo2max, &maximum};
    return list;
}
} // namespace Write
} // namespace Birthday

namespace TimestampedByte {
namespace Read {
// The address comes from the caller, so one class serves several bytes: 53 after a birthday write,
// ShownAt's result after a byte write.
Command::Command(std::uint16_t address) : ::Orvo::Finch::Command(address, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 7) {}
Reply::~Reply() {}
} // namespace Read
} // namespace TimestampedByte

namespace Byte {
namespace Write {
namespace {
// Where the unit shows the byte written at `address`.
std::uint16_t ShownAt(std::uint16_t address) {
    // Apart from 29, shown one above, and 40, shown at 53, the listed addresses are shown one
    // below: 44 at 43, 148 at 147. A new address shown anywhere but at 21 needs its own case.
    switch (address) {
    case 29:
        return 30;
    case 40:
        return 53;
    case 44:
        return 43;
    case 48:
        return 47;
    case 52:
        return 51;
    case 55:
        return 54;
    case 59:
        return 58;
    case 67:
        return 66;
    // Only the even addresses belong here; an odd one such as 149 falls to the default.
    case 148:
    case 150:
    case 152:
    case 154:
    case 156:
        return static_cast<std::uint16_t>(address - 1);
    default:
        // Any unlisted address ends here without an error, so a mistyped one is read back from 21.
        return 21;
    }
}
} // namespace

// The followers depend on the address, so each command fills its own list instead of sharing a
// static one. The byte's own read-back goes in first; for address 59 the list is 58, the VO2max
// and 53, in that order.
Command::Command(std::uint16_t address, unsigned char const& value) : Followed(address, 1) {
    payload_[0] = value;
    followers_.push_back(new TimestampedByte::Read::Command(ShownAt(address)));
    if (address == 59) {
        // The gender changes the VO2max and the maximum heart rate the unit
        // derives.
        followers_.push_back(new Vo2::Read::Command());
        // The same byte that follows a birthday write and that shows a write to 40.
        followers_.push_back(new TimestampedByte::Read::Command(53));
    }
}
Command::~Command() {}
} // namespace Write
} // namespace Byte

namespace Logo {
using ::Orvo::Curlew::Logo::Byte;
using ::Orvo::Curlew::Logo::Mask;

namespace Read {
Reply::Reply(PetrelCommand const& command)
    : ::Orvo::Finch::Reply(command, ::Orvo::Curlew::Logo::Length) {}
Reply::~Reply() {}
// The result is row by row whatever the payload's layout, which Byte and Mask resolve: the pixel
// at x 3 in row 2 is element 2 * Columns + 3.
std::vector<bool> Reply::pixels() const {
    std::vector<bool> pixels(static_cast<std::size_t>(Columns) * Rows, false);
    for (unsigned int row = 0; row < Rows; ++row)
        for (unsigned int x = 0; x < Columns; ++x)
            pixels[row * Columns + x] = (payload_[Byte(x, row)] & Mask(x, row)) != 0;
    return pixels;
}
} // namespace Read

namespace Write {
Command::Command(::Orvo::Logo::Monochrome const& logo)
    : ::Orvo::Finch::Command(9, ::Orvo::Curlew::Logo::Length) {
    // The exception type takes a non-const reference; the cast serves only that, and nothing here
    // writes to the logo.
    auto& refused = const_cast<::Orvo::Logo::Monochrome&>(logo);
    if (logo.width() > Columns || logo.height() > Rows)
        throw Exception::Argument<::Orvo::Logo::Monochrome&>(refused, 0);
    // The width goes in before the pixels. These are added with |=, which can only set bits, so
    // the payload has to be zero where a pixel is unset.
    payload_[0] = static_cast<unsigned char>(logo.width());
    // The whole field, read from the logo: a smaller logo fails in its own
    // pixel read at the first pixel outside it.
    for (unsigned int x = 0; x < Columns; ++x)
        for (unsigned int y = 0; y < Rows; ++y)
            if (logo.pixel(x, y))
                payload_[Byte(x, y)] |= Mask(x, y);
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Logo

namespace Production {
namespace Read {
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 75) {}
Reply::~Reply() {}
// Builds the ten bytes that Ascii85 turns into text: a leading 1, the model number with its low
// byte first (0x1234 would go in as 0x34 0x12), then seven bytes of the reply.
std::u16string Reply::identifier() const {
    unsigned char record[10] = {0x01, static_cast<unsigned char>(Model & 0xFF),
                                static_cast<unsigned char>(Model >> 8)};
    // Payload bytes 7 to 13 go to 3 to 9, which fills the record exactly.
    for (std::size_t k = 0; k < 7; ++k)
        record[3 + k] = payload_[7 + k];
    return Text::Ascii85().decode(record, sizeof record);
}
} // namespace Read
namespace Write {
Command::Command() : ::Orvo::Finch::Command(0, 75) {}
Command::~Command() {}
} // namespace Write
} // namespace Production

namespace Summary {
Command::Command() : ::Orvo::Finch::Command(20, 0) {}
Command::~Command() {}

Reply::Reply(PetrelCommand const& command)
    : ::Orvo::Finch::Reply(command, 1 + Records * RecordLength) {}
Reply::~Reply() {}
std::uint32_t Reply::minimum() const {
    return 3;
}
std::uint32_t Reply::maximum() const {
    return size();
}
// The check sees the incoming payload before the base takes it, so if it throws the reply keeps
// what it held.
void Reply::assign(unsigned char const* payload) {
    ::Orvo::Curlew::CheckRecords(length(), payload[0], RecordLength);
    ::Orvo::Finch::Reply::assign(payload);
}
// Every field reader below goes through here, so their offsets count from the start of the week's
// record, not of the payload.
unsigned char const* Reply::record(unsigned int week) const {
    return ::Orvo::Curlew::RecordAt(payload_, week, RecordLength);
}
// Four BCD bytes, lowest first, with the hours spread over two: 0x30 0x45 0x23 0x01 is 123 hours,
// 45 minutes and 30 seconds.
Duration Reply::duration(unsigned int week) const {
    unsigned char const* const bytes = record(week);
    unsigned int const hours = FromBcd(bytes[2]) + 100u * FromBcd(bytes[3]);
    return Duration(hours, WrenDecimal(bytes[1]), WrenDecimal(bytes[0]), 0);
}
Date Reply::date(unsigned int week) const {
    return UnitDate(record(week) + 4);
}
// Bytes that form no date, such as a zero day and month, are how a week without a last day shows
// itself. The exception becomes an empty result, which WeekOf takes as a week under way;
// exceptions of other types pass through.
Optional<Date> Reply::end(unsigned int week) const {
    unsigned char const* const bytes = record(week) + 7;
    try {
        return Optional<Date>(UnitDate(bytes));
    } catch (Exception::Argument<void> const&) {
        return Optional<Date>();
    }
}
unsigned int Reply::exercises(unsigned int week) const {
    return record(week)[10];
}
// The record counts in thousands, low byte first: 0xDC 0x05 is 1500 and returns 1500000. The
// largest value, 65535000, fits a 32-bit unsigned int.
unsigned int Reply::calories(unsigned int week) const {
    unsigned char const* const bytes = record(week);
    return (bytes[12] | (static_cast<unsigned int>(bytes[13]) << 8)) * 1000u;
}
} // namespace Summary

namespace File {
Reply::Reply(PetrelCommand const& command) : ::Orvo::Curlew::File::Reply(command, Length) {}
Reply::~Reply() {}
unsigned int Reply::index() const {
    return payload_[0];
}
// The date is binary and goes through UnitDate, while the time and the durations of the same
// record are BCD.
Date Reply::date() const {
    return UnitDate(payload_.data() + 7);
}
Time Reply::time() const {
    return ::Orvo::Curlew::BcdTime(payload_.data() + 4);
}
Duration Reply::duration() const {
    return ::Orvo::Curlew::BcdDuration(payload_.data() + 1);
}
// The record holds this duration ahead of the lower one, whereas SplitZones takes the lower first;
// swapping the offsets would exchange the two zone times.
Duration Reply::upper() const {
    return ::Orvo::Curlew::BcdDuration(payload_.data() + 16);
}
Duration Reply::lower() const {
    return ::Orvo::Curlew::BcdDuration(payload_.data() + 19);
}
} // namespace File

namespace Sound {
Command::Command() : ::Orvo::Finch::Command(0, 1) {}
Command::~Command() {}
} // namespace Sound

namespace Word {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(0, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 2) {}
Reply::~Reply() {}
} // namespace Read
} // namespace Word

} // namespace Wren
} // namespace Orvo
