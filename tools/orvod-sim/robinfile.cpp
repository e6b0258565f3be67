// The Robin exercise file writer.
#include "tools/orvod-sim/robinfile.h"

#include <algorithm>

namespace orvodsim {
namespace robin {

namespace {

// Serialises a File into the bytes of an exercise file. pack fills a zeroed 127-byte header at
// fixed offsets, then appends the record block, the laps and two closing bytes. The small helpers
// write BCD digits, low-byte-first words and byte runs into space that must already exist. Values
// are cut to the width of their field without a range check, so callers pass values that fit.
std::uint8_t robinBcd(int value) {
    return static_cast<std::uint8_t>((value / 10) << 4 | (value % 10));
}

// Low byte first: 0x1234 is stored as 34 12. Bits above the sixteenth are dropped.
void robinPutWord(Bytes& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Overwrites in place and never grows the vector, so at plus the part's size must stay within it.
void robinPutAll(Bytes& bytes, std::size_t at, Bytes const& part) {
    std::copy(part.begin(), part.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace

Bytes packTimer(Timer const& timer) {
    int const t = timer.tenths;
    // Tenths 7 (binary 0111) with 5 seconds and 10 minutes give 0xC5 and 0x4A: three tenths bits
    // are set, and the one worth 8 stays clear.
    return {static_cast<std::uint8_t>((timer.seconds & 0x3F) | (t & 1) << 6 | ((t >> 1) & 1) << 7),
            static_cast<std::uint8_t>((timer.minutes & 0x3F) | ((t >> 2) & 1) << 6 |
                                      ((t >> 3) & 1) << 7),
            static_cast<std::uint8_t>(timer.hours & 0xFF)};
}

Bytes packHms(Hms const& span) {
    // Each value takes two decimal digits, so 47 minutes become 0x47 and values must be 0 to 99.
    return {robinBcd(span.seconds), robinBcd(span.minutes), robinBcd(span.hours)};
}

std::array<std::uint8_t, 4> bpmLimits(int lower, int upper) {
    return {static_cast<std::uint8_t>(lower), 0, static_cast<std::uint8_t>(upper), 0};
}

std::array<std::uint8_t, 4> paceLimits(unsigned first, unsigned second) {
    // A pace of 300 is 0x012C and is written as 2C 01.
    return {static_cast<std::uint8_t>(first & 0xFF), static_cast<std::uint8_t>(first >> 8),
            static_cast<std::uint8_t>(second & 0xFF), static_cast<std::uint8_t>(second >> 8)};
}

std::array<std::uint8_t, 4> pairLimits(std::uint32_t pair) {
    return {static_cast<std::uint8_t>(pair & 0xFF), static_cast<std::uint8_t>((pair >> 8) & 0xFF),
            static_cast<std::uint8_t>((pair >> 16) & 0xFF),
            static_cast<std::uint8_t>((pair >> 24) & 0xFF)};
}

Bytes pack(File const& file) {
    // Offsets not written below, such as 1, 2 and 110 to 113, keep this zero.
    Bytes header(127, 0);
    header[0] = static_cast<std::uint8_t>(file.number);
    // A shorter name leaves zeros behind it; a longer one is cut at eight bytes.
    std::copy_n(file.name.begin(), std::min<std::size_t>(8, file.name.size()), header.begin() + 3);
    header[11] = static_cast<std::uint8_t>((file.focusKind & 7) | (file.speed ? 0x08 : 0));
    header[12] = file.targeted ? 1 : 0;
    // Seven bits of year since 2000, four of month, five of day: 2024-05-17 gives 0x30B1, stored
    // as B1 30.
    robinPutWord(header, 13,
            static_cast<unsigned>((file.year - 2000) << 9 | file.month << 5 | file.day));
    robinPutAll(header, 15, packHms(file.start));
    robinPutAll(header, 18, packTimer(file.duration));
    header[21] = static_cast<std::uint8_t>(file.average);
    header[22] = static_cast<std::uint8_t>(file.highest);
    header[23] = static_cast<std::uint8_t>(file.hrmax);
    robinPutWord(header, 24, file.kilocalories);
    // Limits and times lie in separate tables: target 1 has its limits at 30 and its times from
    // 51. Targets past the fourth are ignored.
    for (std::size_t i = 0; i < file.targets.size() && i < 4; ++i) {
        Target const& target = file.targets[i];
        std::copy(target.limits.begin(), target.limits.end(), header.begin() + 26 + 4 * i);
        robinPutAll(header, 42 + 9 * i, packHms(target.below));
        robinPutAll(header, 45 + 9 * i, packHms(target.inside));
        robinPutAll(header, 48 + 9 * i, packHms(target.above));
    }
    for (std::size_t k = 0; k < 5; ++k) {
        header[78 + 2 * k] = static_cast<std::uint8_t>(file.percents[k][0]);
        header[79 + 2 * k] = static_cast<std::uint8_t>(file.percents[k][1]);
        robinPutAll(header, 88 + 3 * k, packHms(file.zones[k]));
    }
    robinPutWord(header, 103, file.distance);
    robinPutWord(header, 105, file.highestPace);
    int const manual = static_cast<int>(
        std::count_if(file.laps.begin(), file.laps.end(), [](Lap const& l) { return !l.automatic; }));
    int const automatic = static_cast<int>(file.laps.size()) - manual;
    header[107] = static_cast<std::uint8_t>(file.records);
    // The overrides change only the count bytes; every lap is still appended below.
    header[108] = static_cast<std::uint8_t>(file.lapCount.value_or(static_cast<int>(file.laps.size())));
    header[109] = static_cast<std::uint8_t>(file.manualCount.value_or(manual));
    robinPutWord(header, 114, file.averagePace);
    header[116] = static_cast<std::uint8_t>(file.automaticCount.value_or(automatic));

    Bytes bytes = header;
    std::size_t const recordLength = file.speed ? 13 : 8;
    // Each record repeats its number, counted from 1, in all its bytes.
    for (int r = 0; r < file.records; ++r)
        bytes.insert(bytes.end(), recordLength, static_cast<std::uint8_t>(r + 1));
    for (Lap const& lap : file.laps) {
        Bytes record = packTimer(lap.split);
        // The top bit of the hours byte marks an automatic lap, leaving seven bits for hours: an
        // automatic lap at 1 hour gives 0x81.
        record[2] = static_cast<std::uint8_t>((record[2] & 0x7F) | (lap.automatic ? 0x80 : 0));
        record.push_back(static_cast<std::uint8_t>(lap.heartrate));
        record.push_back(static_cast<std::uint8_t>(lap.average));
        record.push_back(static_cast<std::uint8_t>(lap.highest));
        if (file.speed) {
            // Grows the 6-byte record first, because robinPutWord needs the bytes to exist.
            record.resize(12, 0);
            robinPutWord(record, 6, lap.pace);
            robinPutWord(record, 8, lap.distance);
            robinPutWord(record, 10, lap.averagePace);
        }
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

} // namespace robin
} // namespace orvodsim
