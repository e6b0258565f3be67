// The simulator's writer of the Robin running computer's exercise files,
// written from the file layout: a 127-byte summary header, a block of
// records, the lap records (6 bytes each, or 12 with speed data) and two
// closing bytes. It shares nothing with the library's decoder.
#pragma once

#include "tools/orvod-sim/codec.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvodsim {
namespace robin {

// A clock span to the tenth of a second, in the units' timer format.
struct Timer {
    int hours = 0, minutes = 0, seconds = 0, tenths = 0;
};
// Seconds and minutes in bits 0-5 of the first two bytes, the hours in the
// third; the tenths spread over bits 6 and 7 of the first two bytes (bit 7
// of the second byte worth 8, bit 6 worth 4, bit 7 of the first worth 2,
// bit 6 worth 1).
Bytes packTimer(Timer const& timer);

// Three BCD bytes: seconds, minutes, hours.
struct Hms {
    int hours = 0, minutes = 0, seconds = 0;
};
Bytes packHms(Hms const& span);

// One focus target: four limit bytes as the focus kind reads them, and the
// times below, inside and above it.
struct Target {
    std::array<std::uint8_t, 4> limits{};
    Hms below, inside, above;
};
// The limit bytes of the heart-rate kind (lower at 0, upper at 2), of the
// pace kind (two words of tenths of a second per kilometre) and of the
// percentage kind (the pair number, 32 bits).
std::array<std::uint8_t, 4> bpmLimits(int lower, int upper);
std::array<std::uint8_t, 4> paceLimits(unsigned first, unsigned second);
std::array<std::uint8_t, 4> pairLimits(std::uint32_t pair);

// One lap record, in file order.
struct Lap {
    Timer split; // since the exercise start
    bool automatic = false;
    int heartrate = 0, average = 0, highest = 0;
    // With speed data only: tenths of a second per kilometre, and the
    // distance since the start in hundredths of a kilometre.
    unsigned pace = 0, distance = 0, averagePace = 0;
};

struct File {
    int number = 0;
    Bytes name = Bytes(8, 0); // eight device character bytes
    int focusKind = 0;        // 0 none, 3 pace, 4 percentages, else heart rates
    bool speed = false;
    bool targeted = false;
    int year = 2024, month = 5, day = 17;
    Hms start;
    Timer duration;
    int average = 0, highest = 0, hrmax = 0;
    unsigned kilocalories = 0;
    std::vector<Target> targets; // at most four
    std::array<std::array<int, 2>, 5> percents{}; // lower and upper percent of each pair
    std::array<Hms, 5> zones{};
    unsigned distance = 0; // hundredths of a kilometre
    unsigned highestPace = 0, averagePace = 0; // tenths of a second per kilometre
    int records = 0; // entries of the record block, filled with their number
    std::vector<Lap> laps;
    // Counts written instead of those of `laps`, to make a broken file.
    std::optional<int> lapCount, manualCount, automaticCount;
};

Bytes pack(File const& file);

} // namespace robin
} // namespace orvodsim
