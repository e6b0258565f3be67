// A writer of the 388-byte header of an Egret or Plover exercise file for
// tests and the emulator: the 68-byte user block, then the exercise record
// with the summary, the zones and the speed and stride sums. Every field is
// laid out here from the file format itself; nothing of the library's
// decoder is used.
#pragma once

#include "tools/orvod-sim/codec.h"
#include "tools/orvod-sim/filefields.h"

#include <array>
#include <cstdint>

namespace orvodsim {
namespace egretfile {

using filefields::Clock;
using filefields::Moment;
using filefields::Name;
using filefields::name;
using filefields::Total;

constexpr std::size_t HeaderSize = 388;

struct Header {
    // User block.
    std::uint16_t weight = 160; // pounds
    std::uint8_t height = 180, hrsit = 60, gender = 0, vo2max = 50;
    Moment birthday{1985, 1, 1}; // the date word at 45

    // Exercise record.
    Name bike{}, sport{};
    std::uint16_t factor1 = 4096, factor2 = 4096; // calibration, 4096 = 1.0
    std::uint8_t code = 0, preset = 0, variant = 0, speedUnit = 0;
    std::array<std::uint8_t, 4> identifier{};
    // 1/16 m: uncalibrated sources A and B, speed sources 1 and 2.
    std::uint32_t distanceA = 0, distanceB = 0, distance1 = 0, distance2 = 0;
    std::uint16_t speedMaximum = 0; // 1/128 km/h, before calibration
    std::uint16_t energy = 0;       // kcal
    std::uint8_t hrAverage = 0, hrMinimum = 0;
    std::uint16_t hrMaximum = 0; // the word at 214; the recorded maximum is its low byte
    std::array<std::uint8_t, 6> limits{}, second{}; // zone limits at 216 + 2k and 228 + 2k
    std::uint8_t cadenceMaximum = 0, cadenceAverage = 0, running = 0;
    Clock duration;
    Moment start;
    std::uint8_t hrmax = 190, fat = 0, zoneKind = 0;
    std::array<Total, 5> zones{}, feedbackZones{};
    Clock riding; // the second duration at 302
    std::uint8_t flags = 0, feedback = 0;
    std::uint8_t speedSource = 0; // byte 365: source of the maximum, bit 2 sums valid
    std::uint32_t strideSum1 = 0, strideSum2 = 0, steps = 0;       // 24 bits each
    std::uint32_t speedSum1 = 0, speedSum2 = 0, speedSumOther = 0; // 24 bits each
    std::uint16_t speedCount = 0;
    // Every header byte that no field above names.
    std::uint8_t filler = 0;
};

Bytes write(Header const& header);

} // namespace egretfile
} // namespace orvodsim
