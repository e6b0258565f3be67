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

} // namespace filefields
} // namespace orvodsim
