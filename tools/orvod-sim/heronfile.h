// A writer of Heron exercise files for tests and the emulator: the 67-byte
// main header, one 277-byte record per sport linked into a chain, and behind
// each record its sample area holding the 52-byte lap records and 72-byte
// phase records with their three chains, then the sample stream bytes.
// Every field is laid out here from the file format itself; nothing of the
// library's decoder is used.
#pragma once

#include "tools/orvod-sim/codec.h"
#include "tools/orvod-sim/filefields.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvodsim {
namespace heronfile {

using filefields::Clock;
using filefields::Moment;
using filefields::Name;
using filefields::name;
using filefields::Total;

struct Header {
    std::uint32_t distance = 0; // 1/16 metre
    std::uint16_t energy = 0;   // kcal
    std::uint8_t hrAverage = 0, hrMinimum = 0, hrMaximum = 0;
    std::array<std::uint8_t, 6> borders{};
    std::array<std::uint8_t, 6> between{}; // the unread odd bytes 17 to 27
    Clock duration;
    Moment start;
    std::uint8_t hrmax = 190;
    std::uint16_t weight = 160; // pounds
    std::uint8_t height = 180, vo2max = 50, gender = 0;
    Moment birthday{1985, 1, 1};
    std::uint8_t hrsit = 60, fat = 0, flags = 0;
    std::array<Total, 5> zones{};
    int count = -1; // byte 66; -1 writes the number of sports
};

struct Lap {
    int chain = 0; // 0 first lap chain, 1 second
    bool automatic = false;
    Clock split, time;
    std::uint32_t total = 0, distance = 0; // 1/16 metre
    std::uint16_t speed = 0, speedAverage = 0, speedMaximum = 0;
    std::uint8_t hr = 0, hrAverage = 0, hrMaximum = 0;
    std::uint16_t stride = 0;
    std::uint32_t lonMinutes = 0, latMinutes = 0; // minutes x 10000, 20 bits
    std::uint8_t lonDegrees = 0, latDegrees = 0, satellites = 0;
    bool fix = false, west = false, south = false;
    std::uint8_t cadence = 0, cadenceAverage = 0, cadenceMaximum = 0;
};

struct Phase {
    std::uint8_t kind = 0, target = 1, repeat = 0;
    std::uint16_t upper = 0, lower = 0; // guidance words at 16 and 18
    std::uint32_t total = 0, distance = 0;
    std::uint16_t speed = 0, speedAverage = 0, speedMaximum = 0;
    std::uint8_t hr = 0, hrAverage = 0, hrMaximum = 0;
    std::uint16_t stride = 0;
    std::uint8_t cadence = 0, cadenceAverage = 0, cadenceMaximum = 0;
    Clock split, time;
    Total inside, below, above;
    Name name{};
};

struct Sport {
    Name equipment{}, name{};
    std::uint32_t raceDistance = 0; // 1/16 metre
    Total raceTarget;
    std::uint8_t kind = 0, preset = 0, suffix = 0, speedUnit = 0;
    std::array<std::uint8_t, 4> identifier{};
    std::uint32_t distance = 0, raceOffset = 0; // 1/16 metre, 1/100 s
    std::uint16_t speedMaximum = 0, speedAverage = 0, energy = 0;
    std::uint8_t hrAverage = 0, hrMinimum = 0;
    std::uint16_t hrMaximum = 0; // the word at 131
    std::uint16_t stride = 0;
    std::array<std::uint16_t, 6> borders{}, second{};
    std::uint16_t positive = 0, racePace = 0, raceOffsetSet = 0;
    std::uint8_t cadenceMaximum = 0, cadenceAverage = 0, running = 0;
    Clock duration;
    Moment start;
    std::uint8_t hrmax = 190, fat = 0, compare196 = 0, compare274 = 0;
    std::array<Total, 5> zones{};
    Clock riding;
    std::uint8_t flags = 0, rate = 0;
    // Laps in file order, then the phases, then the sample stream.
    std::vector<Lap> laps;
    std::vector<Phase> phases;
    Bytes samples;
};

// The whole file; `records` receives the offset of every sport record.
Bytes write(Header const& header, std::vector<Sport> const& sports,
            std::vector<std::size_t>* records = nullptr);

// Offsets inside one record, for tests that change single bytes.
constexpr std::size_t HeaderSize = 67;
constexpr std::size_t RecordSize = 277;
constexpr std::size_t LapSize = 52;
constexpr std::size_t PhaseSize = 72;

} // namespace heronfile
} // namespace orvodsim
