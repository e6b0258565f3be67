// The Dunlin's usage, strength, exercise file, logo, relaxation-test and
// cardio messages.
#include "liborvo/dunlin/messages.h"

#include "liborvo/curlew/records.h"
#include "liborvo/exercise/bcd.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/text/tellik.h"

#include <algorithm>
#include <array>

namespace Orvo {
namespace Dunlin {

namespace {

// Fills the payloads of the Dunlin's commands and reads the fields of its replies at fixed byte
// offsets. Replies that hold a list of entries first compare the received length with the count in
// the payload, and only then pass the bytes to the base class. Their accessors reach an entry
// through one shared bounds check and throw for an index outside it. The write commands use the
// same layout as the matching replies, so an offset changed on one side must change on the other.
constexpr std::uint32_t DunlinAllOnes = 0xFFFFFFFFu;

// A payload must be exactly as long as its count announces.
void DunlinExact(std::uint32_t expected, std::uint32_t received) {
    if (received > expected)
        throw ::Orvo::Petrel::Overflow(expected, received);
    if (received < expected)
        throw ::Orvo::Petrel::Underflow(expected, received);
}

// Entry `index` of `count` entries of `length` bytes from `first` on; the
// count of a refused reply is never trusted, so the entry must lie inside
// the buffer as well.
unsigned char const* DunlinEntry(std::vector<unsigned char> const& payload, unsigned int count,
                                 std::uint32_t first, unsigned int index, std::uint32_t length) {
    // The index is compared with the count first, so index + 1 cannot wrap, and the product is
    // taken in size_t. With a count of 3, index 2 is the last one accepted.
    if (index >= count || first + (index + 1) * static_cast<std::size_t>(length) > payload.size())
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, count));
    return payload.data() + first + static_cast<std::size_t>(index) * length;
}

unsigned int DunlinZone(unsigned int zone) {
    // Zones run from 0 to 2. The callers multiply the result into a payload offset, so a larger
    // zone has to be stopped here.
    if (zone >= 3)
        throw Exception::OutOfRange<unsigned int>(zone, Limit<unsigned int>(0, 3));
    return zone;
}

unsigned char DunlinDecimal(unsigned char bcd) {
    return static_cast<unsigned char>(FromBcd(bcd));
}

// Up to `capacity` characters of `text` from `from` on into `field`; the
// encoder's end byte lands in a scratch copy, so a text that fills the
// field leaves the byte after it alone. Returns the characters written.
unsigned int DunlinText(std::u16string const& text, std::size_t from, unsigned char* field,
                        unsigned int capacity) {
    // One byte longer than the longest field, to hold the end byte. The capacity must therefore
    // not exceed NameLength.
    std::array<unsigned char, Strength::NameLength + 1> scratch{};
    // The field's present bytes go in first, so whatever the encoder does not write returns
    // unchanged, such as the 0xFF fill of a workout name.
    std::copy_n(field, capacity, scratch.begin());
    // substr throws when the start lies beyond the end of the text, hence the test; such a start
    // gives an empty text.
    std::u16string const rest = from < text.size() ? text.substr(from) : std::u16string();
    unsigned int const written = ::Orvo::Text::Tellik().encode(rest, scratch.data(), capacity);
    std::copy_n(scratch.begin(), capacity, field);
    return written;
}

std::u16string DunlinDecode(unsigned char const* field, unsigned int length) {
    return ::Orvo::Text::Tellik().decode(field, length);
}

} // namespace

// ---- usage

namespace Usage {
Command::Command() : ::Orvo::Finch::Command(8, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, 22) {}
Reply::~Reply() {}
} // namespace Usage

// ---- strength workouts

namespace Strength {
namespace Read {
Command::Command(unsigned int index) : ::Orvo::Finch::Command(18, 1) {
    // An index past the last place wraps round: Places itself becomes 0.
    payload_[0] = static_cast<unsigned char>(index % Places);
}
Command::~Command() {}
std::uint32_t Command::secondary() const {
    return DunlinAllOnes;
}

Reply::Reply(PetrelCommand const& command)
    : ::Orvo::Finch::Reply(command, HeadLength + Exercises * ExerciseLength) {}
Reply::~Reply() {}
std::uint32_t Reply::minimum() const {
    // Two more than the shortest length assign accepts, which is HeadLength for a workout with no
    // exercises.
    return 2 + HeadLength;
}
std::uint32_t Reply::maximum() const {
    return size();
}
void Reply::assign(unsigned char const* payload) {
    // The count is read from the incoming bytes, since the base class has not been given them yet.
    // Two exercises require exactly HeadLength + 2 × ExerciseLength bytes.
    DunlinExact(HeadLength + payload[63] * ExerciseLength, length());
    ::Orvo::Finch::Reply::assign(payload);
}
unsigned char const* Reply::exercise(unsigned int exercise) const {
    return DunlinEntry(payload_, count(), HeadLength, exercise, ExerciseLength);
}
std::u16string Reply::name() const {
    // The name lies in two adjacent fields after the first byte; each is decoded on its own and
    // the texts are joined.
    return DunlinDecode(payload_.data() + 1, NameLength) +
           DunlinDecode(payload_.data() + 1 + NameLength, NameLength);
}
std::u16string Reply::name(unsigned int exercise) const {
    return DunlinDecode(this->exercise(exercise), NameLength);
}
double Reply::weight(unsigned int exercise) const {
    unsigned char const* const at = this->exercise(exercise);
    // Low byte first: 0x2C, 0x01 is 44 + 256 = 300. The write command puts whole pounds in these
    // two bytes.
    return at[31] | (at[32] << 8);
}
Limit<unsigned int> Reply::repetitions(unsigned int exercise) const {
    unsigned char const* const at = this->exercise(exercise);
    return Limit<unsigned int>(at[33], at[34]);
}
unsigned int Reply::sets(unsigned int exercise) const {
    return this->exercise(exercise)[35];
}
} // namespace Read

namespace Write {
namespace {
// Runs while the base class is being constructed, so a workout with too many exercises is refused
// before any payload is filled. A workout with none is allowed and takes HeadLength bytes.
std::uint32_t DunlinWorkoutLength(::Orvo::Strength::Workout const& workout) {
    std::size_t const count = workout.exercises().size();
    if (count > Exercises)
        throw Exception::Argument<::Orvo::Strength::Workout&>(
            const_cast<::Orvo::Strength::Workout&>(workout), 0);
    return HeadLength + static_cast<std::uint32_t>(count) * ExerciseLength;
}
} // namespace

Command::Command(unsigned int index, ::Orvo::Strength::Workout const& workout)
    : ::Orvo::Finch::Followed(5, DunlinWorkoutLength(workout)) {
    payload_[0] = static_cast<unsigned char>(index & 0xFF);
    unsigned char* const first = payload_.data() + 1;
    unsigned char* const second = first + NameLength;
    // Both name fields are filled before encoding, so a name that fits the first leaves the second
    // entirely 0xFF.
    std::fill_n(first, 2 * NameLength, 0xFF);
    std::u16string const& name = workout.name();
    // The count of characters taken is where the second field resumes: if 25 of 40 fit, it starts
    // at character 25. What fits neither field is left out.
    unsigned int const took = DunlinText(name, 0, first, NameLength);
    if (name.size() > took)
        DunlinText(name, took, second, NameLength);
    std::vector<::Orvo::Strength::Exercise> const& exercises = workout.exercises();
    payload_[63] = static_cast<unsigned char>(exercises.size());
    for (std::size_t i = 0; i < exercises.size(); ++i) {
        ::Orvo::Strength::Exercise const& exercise = exercises[i];
        std::size_t const at = HeadLength + i * ExerciseLength;
        // An exercise has a single name field, so a longer name is cut at its end.
        DunlinText(exercise.name(), 0, payload_.data() + at, NameLength);
        // Whole pounds, truncated toward zero, in 16 bits.
        auto const pounds = static_cast<long long>(exercise.weight().pounds());
        // 132.9 pounds is sent as 132. Only the low 16 bits are kept, so 70000 would become 4464.
        put16(at + 31, static_cast<std::uint32_t>(pounds) & 0xFFFF);
        // Only the low byte of the repetitions and sets is sent: 300 would become 44.
        payload_[at + 33] = static_cast<unsigned char>(exercise.repetitions().minimum() & 0xFF);
        payload_[at + 34] = static_cast<unsigned char>(exercise.repetitions().maximum() & 0xFF);
        payload_[at + 35] = static_cast<unsigned char>(exercise.sets() & 0xFF);
    }
    // A read command for the same index is queued to follow the write.
    followers_.push_back(new Read::Command(index));
}
Command::~Command() {}
} // namespace Write
} // namespace Strength

// ---- exercise files and strength results

namespace File {
Command::Command(unsigned char file, bool whole) : ::Orvo::Finch::Command(6, 2) {
    payload_[0] = file;
    // The flag is inverted on the wire: 0 requests the whole file, 1 the summary record alone.
    payload_[1] = whole ? 0 : 1;
}
Command::~Command() {}
std::uint32_t Command::secondary() const {
    return DunlinAllOnes;
}

Reply::Reply(Command const& command)
    : ::Orvo::Curlew::File::Reply(command, Length), whole_(command.whole()), samples_() {}
Reply::~Reply() {}
std::uint32_t Reply::minimum() const {
    return 2 + Length;
}
std::uint32_t Reply::maximum() const {
    // The command's choice is remembered because it sets how long the reply may be: only a whole
    // file has room for samples after the record.
    return 2 + (whole_ ? Largest : Length);
}
void Reply::assign(unsigned char const* payload) {
    ::Orvo::Curlew::File::Reply::assign(payload);
    // Everything after the summary record is the sample block. The max keeps the end from falling
    // before the start, so a reply no longer than the record gives an empty block.
    samples_.assign(payload + Length, payload + std::max(length(), Length));
}
unsigned int Reply::index() const {
    return payload_[0];
}
Date Reply::date() const {
    return ::Orvo::Curlew::RecordDate(payload_.data() + 6);
}
Time Reply::time() const {
    return ::Orvo::Curlew::BcdTime(payload_.data() + 9);
}
Duration Reply::duration() const {
    // The hours can exceed a day, so they are split: BCD 0x27 is 27 hours, passed on as 1 day and
    // 3 hours.
    unsigned int const hours = static_cast<unsigned int>(FromBcd(payload_[5]));
    return Duration(hours / 24, static_cast<unsigned char>(hours % 24), DunlinDecimal(payload_[4]),
                    DunlinDecimal(payload_[3]), 0);
}
Date Reply::endDate() const {
    // The end date lies at the tail of the record, apart from the end time at byte 12.
    return ::Orvo::Curlew::RecordDate(payload_.data() + 45);
}
Time Reply::endTime() const {
    return ::Orvo::Curlew::BcdTime(payload_.data() + 12);
}
Duration Reply::zone(unsigned int zone) const {
    // Three bytes per zone, so zone 2 starts at byte 22 and the zones end where the heart-rate
    // limits begin, at byte 25.
    return ::Orvo::Curlew::BcdDuration(payload_.data() + 16 + 3 * DunlinZone(zone));
}
Limit<unsigned char> Reply::limit(unsigned int zone) const {
    // Two bytes per zone, lower limit first: zone 2 uses bytes 29 and 30.
    unsigned int const at = 25 + 2 * DunlinZone(zone);
    return Limit<unsigned char>(payload_[at], payload_[at + 1]);
}

namespace Strength {
namespace {
// BCD second, minute, hour, then the date word.
DateTime DunlinMoment(unsigned char const* at) {
    // The word comes low byte first, with the day in bits 0 to 4, the month in bits 5 to 8 and the
    // year above them. Bytes 0x6F, 0x2C give 0x2C6F: day 15, month 3, year 22.
    unsigned int const word = at[3] | (at[4] << 8);
    // Seven bits can hold up to 127; the remainder keeps the year within 2000 to 2099, so 122 also
    // reads as 2022.
    int const year = 2000 + static_cast<int>((word >> 9) % 100);
    return DateTime(year, static_cast<unsigned char>((word >> 5) & 0x0F),
                    static_cast<unsigned short>(word & 0x1F), DunlinDecimal(at[2]),
                    DunlinDecimal(at[1]), DunlinDecimal(at[0]));
}
} // namespace

Command::Command() : ::Orvo::Finch::Command(7, 0) {}
Command::~Command() {}

Reply::Reply(PetrelCommand const& command)
    : ::Orvo::Finch::Reply(command, 2 + Records * RecordLength) {}
Reply::~Reply() {}
std::uint32_t Reply::minimum() const {
    return 2 + 2;
}
std::uint32_t Reply::maximum() const {
    return size();
}
void Reply::assign(unsigned char const* payload) {
    // The count takes two bytes, low byte first, and the records start right after it, hence the 2
    // in the expected length and in record().
    std::uint32_t const announced = payload[0] | (payload[1] << 8);
    DunlinExact(2 + announced * RecordLength, length());
    ::Orvo::Finch::Reply::assign(payload);
}
unsigned char const* Reply::record(unsigned int result) const {
    return DunlinEntry(payload_, count(), 2, result, RecordLength);
}
unsigned int Reply::workout(unsigned int result) const {
    return record(result)[0];
}
unsigned int Reply::exercise(unsigned int result) const {
    return record(result)[1];
}
DateTime Reply::start(unsigned int result) const {
    // A moment takes five bytes, three of time and two of date, so the end moment follows at byte
    // 8.
    return DunlinMoment(record(result) + 3);
}
DateTime Reply::end(unsigned int result) const {
    return DunlinMoment(record(result) + 8);
}
} // namespace Strength
} // namespace File

// ---- start-up logo

namespace Logo {
namespace {
// Pixel (x, y) is bit 64y + x: from the top of its byte in the left half of
// a row, from the bottom in the right half.
std::size_t DunlinPixelByte(unsigned int x, unsigned int y) {
    // A row takes 8 bytes. Pixel (3, 1) is bit 67, in byte 8, and pixel (35, 1) is bit 99, in byte
    // 12.
    return (64u * y + x) / 8;
}
unsigned char DunlinPixelMask(unsigned int x, unsigned int y) {
    unsigned int const bit = (64u * y + x) % 8;
    // Both examples have bit 3 within their byte, but the left one gives mask 0x10 and the right
    // one 0x08.
    return static_cast<unsigned char>(x < 32 ? 0x80u >> bit : 1u << bit);
}
} // namespace

namespace Read {
Command::Command() : ::Orvo::Finch::Command(12, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}
std::vector<bool> Reply::pixels() const {
    // The result is row by row, Columns wide, whatever the bit order within the payload's bytes.
    std::vector<bool> pixels(static_cast<std::size_t>(Columns) * Rows, false);
    for (unsigned int y = 0; y < Rows; ++y)
        for (unsigned int x = 0; x < Columns; ++x)
            pixels[static_cast<std::size_t>(y) * Columns + x] =
                (payload_[DunlinPixelByte(x, y)] & DunlinPixelMask(x, y)) != 0;
    return pixels;
}
} // namespace Read

namespace Write {
Command::Command(::Orvo::Logo::Monochrome const& logo) : ::Orvo::Finch::Command(9, Length) {
    // This must come before the centring below, where an oversized logo would make the unsigned
    // subtractions wrap.
    if (logo.width() > Columns || logo.height() > Rows)
        throw Exception::Argument<::Orvo::Logo::Monochrome&>(
            const_cast<::Orvo::Logo::Monochrome&>(logo), 0);
    // A smaller logo is centred. An odd remainder leaves the extra column on the right and the
    // extra row at the bottom: 5 spare columns put 2 on the left.
    unsigned int const left = (Columns - logo.width()) / 2;
    unsigned int const top = (Rows - logo.height()) / 2;
    std::vector<bool> const& pixels = logo.pixels();
    // Set pixels are ORed in because eight of them share a byte; a plain store would erase their
    // neighbours.
    for (unsigned int y = 0; y < logo.height(); ++y)
        for (unsigned int x = 0; x < logo.width(); ++x)
            if (pixels[static_cast<std::size_t>(y) * logo.width() + x])
                payload_[DunlinPixelByte(left + x, top + y)] |= DunlinPixelMask(left + x, top + y);
}
Command::~Command() {}
} // namespace Write
} // namespace Logo

// ---- relaxation tests

namespace Calmur {
Command::Command() : ::Orvo::Finch::Command(2, 0) {}
Command::~Command() {}
Reply::Reply(PetrelCommand const& command)
    : ::Orvo::Finch::Reply(command, 1 + Records * RecordLength) {}
Reply::~Reply() {}
std::uint32_t Reply::minimum() const {
    return 2 + 1;
}
std::uint32_t Reply::maximum() const {
    return size();
}
void Reply::assign(unsigned char const* payload) {
    // The first byte is the number of tests, so an empty list is a payload of exactly one byte.
    DunlinExact(1 + payload[0] * RecordLength, length());
    ::Orvo::Finch::Reply::assign(payload);
}
unsigned char const* Reply::record(unsigned int test) const {
    return DunlinEntry(payload_, count(), 1, test, RecordLength);
}
Date Reply::date(unsigned int test) const {
    return ::Orvo::Curlew::RecordDate(record(test));
}
Time Reply::time(unsigned int test) const {
    unsigned char const* const at = record(test);
    // The record gives the hour and minute in BCD; the seconds are set to 0.
    return Time(DunlinDecimal(at[6]), DunlinDecimal(at[5]), 0);
}
Duration Reply::result(unsigned int test) const {
    // Unlike the time, this byte is plain binary. It becomes a duration in milliseconds, so at
    // most 255.
    return Duration(static_cast<unsigned int>(record(test)[3]));
}
unsigned char Reply::heartrate(unsigned int test) const {
    return record(test)[4];
}
} // namespace Calmur

// ---- cardio program

namespace Cardio {
namespace Read {
Reply::Reply(PetrelCommand const& command)
    : ::Orvo::Curlew::Cardio::Read::Reply(command, Length, 3) {}
Reply::~Reply() {}
} // namespace Read

namespace Write {
Command::Command(bool first, bool second, ::Orvo::Cardio::Goal goal)
    : ::Orvo::Finch::Command(3, 3) {
    ::Orvo::Cardio::Detail::Check(first, goal, 3);
    // Reached only when Check has returned without throwing; it is given the first flag and the
    // goal, but not the second flag.
    payload_[0] = first ? 1 : 0;
    payload_[1] = second ? 1 : 0;
    payload_[2] = static_cast<unsigned char>(goal & 0xFF);
}
Command::~Command() {}
::Orvo::Finch::Requests const& Command::followers() const {
    // The cardio read needs no index, so the follower comes from a shared helper and is not built
    // in the constructor as for a workout.
    return ::Orvo::Finch::ReadBack<::Orvo::Curlew::Cardio::Read::Command>();
}
} // namespace Write
} // namespace Cardio

} // namespace Dunlin
} // namespace Orvo
