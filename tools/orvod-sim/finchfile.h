// The simulator's writer of Finch exercise files: the 116-byte header with
// its summary, the bit-packed sample stream (change flags, absolute values,
// signed deltas and runs of unchanged values) and the lap and marker records
// that the unit places into that stream, chained through their offsets.
// It shares nothing with the library's decoder, so that tests built on its
// files catch a misread layout; the Finch emulator serves its files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvodsim {
namespace finch {

using FileBytes = std::vector<std::uint8_t>;

// Flag bits of header byte 103.
constexpr std::uint8_t kHeartrate = 0x01;
constexpr std::uint8_t kSpeed = 0x02;
constexpr std::uint8_t kCadence = 0x04;
constexpr std::uint8_t kPower = 0x08;
constexpr std::uint8_t kPedal = 0x10;

// Hours, minutes, seconds and a fraction (hundredths in BCD clocks, tenths
// in lap clocks), each held as a plain number; the writer encodes it.
struct Clock {
    unsigned hours = 0;
    unsigned minutes = 0;
    unsigned seconds = 0;
    unsigned fraction = 0;
};

struct Header {
    std::uint32_t distance = 0;    // metres
    std::uint32_t ascent = 0;      // half-feet
    std::uint32_t descent = 0;     // half-feet
    std::uint16_t altitudeAverage = 4000, altitudeMinimum = 4000, altitudeMaximum = 4000;
    std::uint16_t incline = 0, decline = 0;  // 1/400 percent
    std::uint16_t temperatureAverage = 400, temperatureMinimum = 400, temperatureMaximum = 400;
    std::uint16_t powerMaximum = 0, powerAverage = 0;
    std::uint16_t speedMaximum = 0, speedAverage = 0;  // 1/128 km/h
    std::uint16_t kilocalories = 0;
    std::uint8_t cadenceMaximum = 0, cadenceAverage = 0;
    Clock duration;  // fraction: hundredths
    int year = 2024;
    unsigned month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::uint8_t heartrateAverage = 0, heartrateMinimum = 0, heartrateMaximum = 0;
    std::uint8_t userMaximum = 190;
    std::uint8_t fat = 0;  // percent
    bool zone = false;
    std::uint8_t zoneLower = 0, zoneUpper = 0;
    Clock inside, above, below;  // no fraction
    std::uint8_t bike = 0;
    std::uint8_t flags = kHeartrate;
    bool earlyEnd = false;
};

struct Lap {
    bool automatic = false;
    std::uint32_t distance = 0;     // metres from the start
    std::uint32_t lapDistance = 0;  // metres
    std::uint16_t speed = 0, speedAverage = 0, speedMaximum = 0;  // 1/128 km/h
    std::uint16_t power = 0, powerAverage = 0, powerMaximum = 0;
    std::uint8_t heartrate = 0, heartrateAverage = 0, heartrateMaximum = 0;
    std::uint8_t cadence = 0, cadenceAverage = 0, cadenceMaximum = 0;
    Clock split;  // fraction: tenths
    Clock time;   // fraction: tenths
};

// One value per channel, in stream order; absent channels are skipped.
struct Values {
    std::uint32_t heartrate = 0;
    std::uint32_t speed = 0;        // 1/16 km/h
    std::uint32_t distance = 0;     // metres
    std::uint32_t cadence = 0;
    std::uint32_t power = 0;
    std::uint32_t altitude = 4000;  // (feet x 2) + 4000
    std::uint32_t temperature = 400;  // (Celsius x 10) + 400
};

// The recording interval in seconds for these flags and firmware release.
unsigned interval(std::uint8_t flags, std::uint32_t release);

// Encodes samples as the unit does: a delta where it fits, an absolute value
// otherwise, and after two zero deltas an unchanged value as a flag alone.
class Samples {
public:
    Samples(std::uint8_t flags, std::uint32_t release);

    void add(Values const& values);
    // Appends bits given as '0' and '1' characters; anything else is skipped.
    void bits(std::string const& text);
    // The stream padded with zero bits to whole bytes.
    FileBytes bytes() const;
    std::size_t size() const { return bitCount_; }
    // The number of channels, which is the width of a flag group.
    std::size_t channels() const { return channels_.size(); }

private:
    struct Channel {
        int id;
        unsigned delta;
        unsigned full;
        std::uint32_t value;
        unsigned zeros;
    };
    void put(std::uint32_t value, unsigned width);

    std::vector<Channel> channels_;
    std::vector<std::uint8_t> data_;
    std::size_t bitCount_ = 0;
};

// A whole file: the header, then the sample stream with the records placed
// in it before the stream byte given with each record.
class File {
public:
    explicit File(Header const& header) : header_(header) {}

    void samples(FileBytes const& stream) { stream_ = stream; }
    // Both return the record's number, by which offset() finds it.
    std::size_t lap(std::size_t beforeStreamByte, Lap const& lap);
    std::size_t marker(std::size_t beforeStreamByte, Clock const& time);

    // The file with its chains linked in file order, the lap counts and the
    // first offsets in the header, and byte 105 set when there are markers.
    FileBytes build();
    // The file offset of a record after build().
    std::uint32_t offset(std::size_t record) const { return offsets_.at(record); }

private:
    struct Record {
        std::size_t before;
        bool isMarker;
        Lap lap;
        Clock marker;
    };

    Header header_;
    FileBytes stream_;
    std::vector<Record> records_;
    std::vector<std::uint32_t> offsets_;
};

// The header alone, as build() writes it without records.
std::array<std::uint8_t, 116> header(Header const& header);

} // namespace finch
} // namespace orvodsim
