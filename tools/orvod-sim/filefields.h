// The fields that the exercise files of the Heron and of the Egret family
// lay out alike, for the simulator's file writers: little-endian numbers,
// packed-decimal times and dates, and 15-byte unit texts.
#pragma once

#include "tools/orvod-sim/codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvodsim {
namespace filefields {

// A time of hundredths, seconds, minutes and hours (4 BCD bytes).
struct Clock {
    int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};
// A time of seconds, minutes and hours (3 BCD bytes); hours may exceed 23.
struct Total {
    int hours = 0, minutes = 0, seconds = 0;
};
struct Moment {
    int year = 2020, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// 15 bytes of unit text; the rest after a shorter name is 0xFF.
using Name = std::array<std::uint8_t, 15>;
Name name(std::vector<std::uint8_t> const& codes);

std::uint8_t bcd(int value);
void put16(Bytes& b, std::size_t at, std::uint32_t v);
void put24(Bytes& b, std::size_t at, std::uint32_t v);
void put32(Bytes& b, std::size_t at, std::uint32_t v);
void putClock(Bytes& b, std::size_t at, Clock const& c);
void putTotal(Bytes& b, std::size_t at, Total const& t);
// BCD time of day, then day, month and year - 1920 as plain numbers.
void putMoment(Bytes& b, std::size_t at, Moment const& m);
void putName(Bytes& b, std::size_t at, Name const& n);
// A date word: day in bits 0 to 4, month in 5 to 8, year - 1920 from bit 9.
void putDateWord(Bytes& b, std::size_t at, Moment const& m);

// The fields of a bit-packed sample in stream order, and those that the
// recorded-quantity flags make present.
// Only the Avocet's GPS samples carry an altitude, after the GPS time.
enum Field {
    Heartrate,
    Speed,
    Distance,
    Cadence,
    Longitude,
    Latitude,
    Information,
    Time,
    Altitude
};
constexpr int FieldCount = 9;
std::vector<Field> present(std::uint8_t flags);

// A bit string written most significant bit first.
class Bits {
public:
    void put(std::uint64_t value, int width);
    // Padded with zero bits to whole bytes.
    Bytes bytes() const { return bytes_; }
    std::size_t size() const noexcept { return bits_; }

private:
    Bytes bytes_;
    std::size_t bits_ = 0;
};

// One field as written: a signed delta (flag 1) or the raw bits of an
// absolute value (flag 0).
struct Value {
    bool delta = false;
    std::int64_t value = 0;
};
inline Value delta(std::int64_t v) {
    return Value{true, v};
}
inline Value absolute(std::uint32_t v) {
    return Value{false, static_cast<std::int64_t>(v)};
}

// Writes samples field by field: per sample a group of flag bits (one per
// present field, the last bit for the first field), then each field. It
// follows each field's zero run: after two zero deltas a delta is written as
// its flag alone, which only a zero delta may be (anything else throws
// std::invalid_argument).
class SampleStream {
public:
    SampleStream(std::vector<Field> fields, int const (&delta)[FieldCount],
                 int const (&absolute)[FieldCount]);
    // One Value per present field, in stream order.
    void sample(std::vector<Value> const& fields);
    Bytes bytes() const { return bits_.bytes(); }
    Bits const& bits() const noexcept { return bits_; }

private:
    std::vector<Field> fields_;
    int delta_[FieldCount];
    int absolute_[FieldCount];
    int runs_[FieldCount] = {};
    Bits bits_;
};

} // namespace filefields
} // namespace orvodsim
