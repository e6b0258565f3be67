// The Curlew family's commands and replies.
#include "liborvo/curlew/commands.h"

#include "liborvo/curlew/records.h"
#include "liborvo/exercise/bcd.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"

#include <algorithm>

namespace Orvo {
namespace Curlew {

namespace {

constexpr std::uint32_t AllOnes = 0xFFFFFFFFu;
// Milliseconds, 30 * 60 * 1000: the dual time travels as a count of these.
constexpr long long HalfHour = 1800000;

// Runs before a zone number enters any offset arithmetic, because the fields of a record adjoin:
// without it Cardio's energy(3) would read the target energy at head + 9, and Summary's zone(week,
// 3) the first target zone at byte 29.
void CheckZone(unsigned int zone) {
    if (zone >= 3)
        throw Exception::OutOfRange<unsigned int>(zone, Limit<unsigned int>(0, 3));
}

} // namespace

// ---- dual time

namespace DualTime {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(30, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 1) {}
Reply::~Reply() {}
// The cast to signed char comes before widening so that the sign survives: 0xF6 is -10 half hours,
// -18,000,000 ms, where the unsigned byte would give 246.
long long Reply::offset() const {
    return static_cast<long long>(static_cast<signed char>(payload_[0])) * HalfHour;
}
} // namespace Read

namespace Write {
// An offset of -19,800,000 ms is -11 half hours and goes out as 0xF5; 20,700,000 ms is 11.5 and is
// sent as 11. Counts outside -128 to 127 wrap, so 128 reads back as -128.
Command::Command(long long offset) : ::Orvo::Finch::Command(29, 1) {
    // Division truncates toward zero; the byte keeps the two's complement.
    payload_[0] =
        static_cast<unsigned char>(static_cast<unsigned long long>(offset / HalfHour) & 0xFF);
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<Read::Command>();
}
} // namespace Write
} // namespace DualTime

// ---- zone limits

namespace Zones {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(41, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 4) {}
Reply::~Reply() {}
// The bytes 100, 120, 140, 160 give the zones 100 to 119, 120 to 139 and 140 to 160.
Limit<unsigned char> Reply::limit(unsigned int zone) const {
    CheckZone(zone);
    // Only the last zone has its upper limit stored as such, so nothing is subtracted from it.
    unsigned char const upper =
        zone == 2 ? payload_[3] : static_cast<unsigned char>(payload_[zone + 1] - 1);
    return Limit<unsigned char>(payload_[zone], upper);
}
} // namespace Read

namespace Write {
Command::Command(::Orvo::Zone::ZoneTarget const& target) : ::Orvo::Finch::Command(42, 4) {
    std::vector<::Orvo::Zone::Zone> const& zones = target.zones();
    // The four bytes hold the boundaries of exactly three zones.
    if (zones.size() != 3)
        throw Exception::Argument<::Orvo::Zone::ZoneTarget&>(
            const_cast<::Orvo::Zone::ZoneTarget&>(target), 0);
    // The ascending order matters, since each pass overwrites the upper limit that the pass before
    // it left. Zones 100 to 119, 120 to 139 and 140 to 160 leave 100, 120, 140, 160. A gap between
    // zones is lost: a first zone of 100 to 110 before one starting at 120 reads back as 100 to
    // 119.
    for (std::size_t i = 0; i < zones.size(); ++i) {
        payload_[i] = zones[i].limit().minimum().bpm();
        payload_[i + 1] = zones[i].limit().maximum().bpm();
    }
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<Read::Command>();
}
} // namespace Write
} // namespace Zones

// ---- first day of the week

namespace Fdow {
Command::Command() : ::Orvo::Finch::Command(21, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 1) {}
Reply::~Reply() {}
// The modulo gives every byte value a day, so this never fails: 5 leaves 2 and means Sunday.
DayOfWeek Reply::day() const {
    switch (payload_[0] % 3) {
    case 0:
        return Monday;
    case 1:
        return Saturday;
    default:
        return Sunday;
    }
}
} // namespace Fdow

// ---- cardio and sound

namespace Cardio {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(4, 0) {}
Command::~Command() {}
std::uint32_t Command::secondary() const {
    return 0;
}

// The accessors add head_ to offsets within the record, the furthest being the last boundary at
// head + 29, so a model must pass a length of at least head + 30.
Reply::Reply(PetrelCommand const& command, std::uint32_t length, std::uint32_t head)
    : ::Orvo::Finch::Reply(command, length), head_(head) {}
Reply::~Reply() {}
// The product is formed in long long: 25 days are 2,160,000,000 ms, already beyond a signed 32-bit
// integer.
Duration Reply::duration() const {
    return Duration(static_cast<long long>(days()) * 86400000LL);
}
// The three zones' words lie at 3, 5 and 7 after the head. A stored 250 is returned as 250,000,
// and even 65,535 times 1000 fits in 32 bits.
unsigned int Reply::energy(unsigned int zone) const {
    CheckZone(zone);
    return static_cast<unsigned int>(get16(head_ + 3 + 2 * zone)) * 1000u;
}
unsigned int Reply::target() const {
    return static_cast<unsigned int>(get16(head_ + 9)) * 1000u;
}
Duration Reply::time(unsigned int zone) const {
    CheckZone(zone);
    return BcdDuration(payload_.data() + head_ + 11 + 3 * zone);
}
// Unlike the zone limits read, the shared boundary is returned for both zones: 100, 120, 140, 160
// give 100 to 120, then 120 to 140, then 140 to 160.
Limit<unsigned char> Reply::limit(unsigned int zone) const {
    CheckZone(zone);
    std::size_t const at = head_ + 26 + zone;
    return Limit<unsigned char>(payload_[at], payload_[at + 1]);
}
} // namespace Read
} // namespace Cardio

namespace Sound {
Command::Command(unsigned int sound)
    : ::Orvo::Finch::Byte::Write::Command(22, static_cast<std::uint8_t>(sound & 3)) {}
Command::~Command() {}
} // namespace Sound

// ---- weekly summaries

namespace Summary {
Command::Command() : ::Orvo::Finch::Command(20, 0) {}
Command::~Command() {}
std::uint32_t Command::secondary() const {
    return 0;
}

// Room for the fullest reply, 1 + 17 * 41 = 698 bytes; shorter ones are admitted by minimum() and
// measured against their count in assign().
Reply::Reply(PetrelCommand const& command)
    : ::Orvo::Finch::Reply(command, 1 + Records * RecordLength) {}
Reply::~Reply() {}
std::uint32_t Reply::minimum() const {
    return 3;
}
std::uint32_t Reply::maximum() const {
    return size();
}
// The check precedes the copy, as the accessors later rely on the count byte to tell which records
// exist. A count of 2 calls for 1 + 2 * 41 = 83 bytes.
void Reply::assign(unsigned char const* payload) {
    CheckRecords(length(), payload[0], RecordLength);
    ::Orvo::Finch::Reply::assign(payload);
}

// The accessors get their range check on the week by coming through here. Within a record:
// duration at 0, dates at 3 and 6, target time at 9, exercises at 12, calories at 13 and 15,
// distance at 17, zone times from 20, target zone times from 29, and single bytes at 38 to 40.
unsigned char const* Reply::record(unsigned int week) const {
    return RecordAt(payload_, week, RecordLength);
}

Duration Reply::duration(unsigned int week) const {
    return BcdDuration(record(week));
}
Date Reply::date(unsigned int week) const {
    return RecordDate(record(week) + 3);
}
Optional<Date> Reply::end(unsigned int week) const {
    // Located outside the try, so that a week the reply does not hold still throws and is not
    // mistaken for one without an end date.
    unsigned char const* const bytes = record(week) + 6;
    try {
        return Optional<Date>(RecordDate(bytes));
    } catch (Exception::Argument<void> const&) {
        return Optional<Date>();
    }
}
Duration Reply::target(unsigned int week) const {
    return BcdDuration(record(week) + 9);
}
unsigned int Reply::exercises(unsigned int week) const {
    return record(week)[12];
}
unsigned int Reply::targetExercises(unsigned int week) const {
    // Called for its range check alone; the record has no byte for a target count, so a week that
    // exists yields 0.
    record(week);
    return 0;
}
// Least significant byte first: 0x2C, 0x01 is 300.
unsigned int Reply::calories(unsigned int week) const {
    unsigned char const* const bytes = record(week) + 13;
    return bytes[0] | bytes[1] << 8;
}
unsigned int Reply::targetCalories(unsigned int week) const {
    unsigned char const* const bytes = record(week) + 15;
    return bytes[0] | bytes[1] << 8;
}
// The byte order is the reverse of the calories': 0x00, 0x27, 0x10 is 10,000 metres, returned as
// 10.0.
double Reply::kilometers(unsigned int week) const {
    // Metres, most significant byte first.
    unsigned char const* const bytes = record(week) + 17;
    return static_cast<double>(bytes[0] << 16 | bytes[1] << 8 | bytes[2]) / 1000.0;
}
// The zone is checked before the week, so when both are out of range the exception carries the
// zone.
Duration Reply::zone(unsigned int week, unsigned int zone) const {
    CheckZone(zone);
    return BcdDuration(record(week) + 20 + 3 * zone);
}
Duration Reply::targetZone(unsigned int week, unsigned int zone) const {
    CheckZone(zone);
    return BcdDuration(record(week) + 29 + 3 * zone);
}
bool Reply::targeted(unsigned int week) const {
    return record(week)[38] != 0;
}
unsigned char Reply::feedback(unsigned int week) const {
    return record(week)[39];
}
unsigned char Reply::advice(unsigned int week) const {
    return record(week)[40];
}
} // namespace Summary

// ---- user settings

namespace User {
namespace Read {
Command::Command() : ::Orvo::Finch::Command(14, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 18) {}
Reply::Reply(PetrelCommand const& command, std::uint32_t length)
    : ::Orvo::Finch::Reply(command, length) {}
Reply::~Reply() {}
// 20 becomes 2020 and 21 becomes 1921. As the write sends only the year modulo 100, birth years
// from 1921 to 2020 survive the round trip.
Date Reply::birthday() const {
    unsigned char const year = payload_[5];
    return Date((year < 21 ? 2000 : 1900) + year, payload_[4], payload_[3]);
}
} // namespace Read

namespace Write {
namespace {
// The fraction is dropped, not rounded: 165.9 pounds are sent as 165. Going through long long
// first keeps a value above 65,535 to a defined wrap into 16 bits.
std::uint16_t WholePounds(::Orvo::User::Settings const& settings) {
    double const pounds = settings.weight().value().value().pounds();
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(static_cast<long long>(pounds)) &
                                      0xFFFF);
}
} // namespace
Command::Command(::Orvo::User::Settings const& settings)
    : Command(settings, WholePounds(settings)) {}
// Bytes 0 to 6 are filled whatever the length, so it must be at least 7. Weight, height and
// birthday are unwrapped without a test and have to be set; in the 12-byte record so do the
// activity, VO2max and both heart rates.
Command::Command(::Orvo::User::Settings const& settings, std::uint16_t weight, std::uint32_t length)
    : ::Orvo::Finch::Command(13, length) {
    put16(0, weight);
    ::Orvo::Height::Metric const& metric = settings.height().value().value().metric();
    // One metre and 78 centimetres become 178; a single byte ends at 255.
    payload_[2] = static_cast<unsigned char>(metric.meters() * 100 + metric.centimeters());
    Date const& birthday = settings.birthday().value().value();
    payload_[3] = static_cast<unsigned char>(birthday.day());
    payload_[4] = birthday.month();
    payload_[5] = static_cast<unsigned char>(birthday.year() % 100);
    Optional<Gender> const& gender = settings.gender().value();
    // An unset gender is sent as 0, the same as Male.
    payload_[6] = gender.valid() && gender.value() != Male ? 1 : 0;
    if (length < 12)
        return;
    payload_[7] = static_cast<unsigned char>(settings.activity().value().value());
    payload_[8] = settings.vo2max().value().value();
    payload_[9] = settings.hrmax().value().value();
    payload_[10] = settings.hrsit().value().value();
    payload_[11] = 0x06;
}
Command::~Command() {}
Requests const& Command::followers() const {
    return ::Orvo::Finch::ReadBack<Read::Command>();
}
} // namespace Write

namespace Person {
namespace Read {
// The inherited accessors reach no further than byte 10, so they stay within the 13 bytes.
Reply::Reply(PetrelCommand const& command) : ::Orvo::Curlew::User::Read::Reply(command, 13) {}
Reply::~Reply() {}
} // namespace Read
namespace Write {
// With a length of 7 the base constructor returns after the gender, so the activity, VO2max and
// heart rates may be unset here.
Command::Command(::Orvo::User::Settings const& settings)
    : ::Orvo::Curlew::User::Write::Command(settings, User::Write::WholePounds(settings), 7) {}
Command::~Command() {}
} // namespace Write
} // namespace Person
} // namespace User

// ---- daily activity

namespace Days {
Command::Command() : ::Orvo::Finch::Command(17, 0) {}
Command::~Command() {}
} // namespace Days

// ---- start-up logo

namespace Logo {
namespace Read {
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}
// Tested before the copy, so a refused payload does not replace the one held. A 48th column would
// start at byte 1 + 16 * 47 / 8 = 95, one past the last of the 95.
void Reply::assign(unsigned char const* payload) {
    if (payload[0] > Columns)
        throw ::Orvo::Petrel::Corrupted(code());
    ::Orvo::Finch::Reply::assign(payload);
}
// Turns the column-wise field into rows. Pixel x = 2, row = 9 is bit 41, found in byte 6 under
// mask 0x40, and lands at index 9 * width + 2.
std::vector<bool> Reply::pixels() const {
    unsigned int const width = std::min(Columns, this->width());
    std::vector<bool> pixels(static_cast<std::size_t>(width) * Rows, false);
    for (unsigned int row = 0; row < Rows; ++row)
        for (unsigned int x = 0; x < width; ++x)
            pixels[row * width + x] = (payload_[Byte(x, row)] & Mask(x, row)) != 0;
    return pixels;
}
} // namespace Read

namespace Write {
Command::Command(::Orvo::Logo::Monochrome const& logo) : ::Orvo::Finch::Command(9, Length) {
    // The exception takes a non-const reference, hence the cast; the logo is not modified here.
    auto& refused = const_cast<::Orvo::Logo::Monochrome&>(logo);
    if (logo.width() > Columns)
        throw Exception::Argument<::Orvo::Logo::Monochrome&>(refused, 0);
    if (logo.height() > Rows)
        throw Exception::Argument<::Orvo::Logo::Monochrome&>(refused, 0);
    if (logo.bpp() != 1)
        throw Exception::Argument<::Orvo::Logo::Monochrome&>(refused, 0);
    payload_[0] = static_cast<unsigned char>(logo.width());
    // Needs the height check above, or the unsigned subtraction would wrap. An odd remainder goes
    // below: a height of 9 leaves 3 blank rows on top and 4 underneath.
    unsigned int const top = (Rows - logo.height()) / 2;
    std::vector<bool> const& pixels = logo.pixels();
    for (unsigned int y = 0; y < logo.height(); ++y)
        for (unsigned int x = 0; x < logo.width(); ++x)
            if (pixels[static_cast<std::size_t>(y) * logo.width() + x])
                payload_[Byte(x, top + y)] |= Mask(x, top + y);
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
Reply::Reply(PetrelCommand const& command)
    : ::Orvo::Finch::Reply(command, 1 + Records * RecordLength) {}
Reply::~Reply() {}
std::uint32_t Reply::minimum() const {
    return 3;
}
std::uint32_t Reply::maximum() const {
    return size();
}
// As for the summaries, the count must match the length before anything is stored: 4 tests call
// for 1 + 4 * 6 = 25 bytes.
void Reply::assign(unsigned char const* payload) {
    CheckRecords(length(), payload[0], RecordLength);
    ::Orvo::Finch::Reply::assign(payload);
}
unsigned char const* Reply::record(unsigned int test) const {
    return RecordAt(payload_, test, RecordLength);
}
Date Reply::date(unsigned int test) const {
    return TestDate(record(test));
}
Time Reply::time(unsigned int test) const {
    return TestTime(record(test));
}
// The index sits between the date bytes, 0 to 2, and the time bytes, 4 and 5.
unsigned char Reply::index(unsigned int test) const {
    return record(test)[3];
}
} // namespace Aptrix

// ---- exercise files

namespace File {
Command::Command(unsigned char file) : ::Orvo::Finch::Command(6, 1) {
    payload_[0] = file;
}
Command::~Command() {}
std::uint32_t Command::secondary() const {
    return AllOnes;
}
} // namespace File

} // namespace Curlew
} // namespace Orvo
