// A writer of Avocet exercise files for tests, the emulator and the fuzz
// seeds: the 398-byte header (the user block, then the exercise record with
// its altitude summary, zones and speed and stride sums) and the 88-byte
// lap and 104-byte phase records after it, chained by file offset. Every
// field is laid out here from the file format itself; nothing of the
// library's decoder is used. The phase record is the one the Egret family's
// files embed.
#pragma once

#include "tools/orvod-sim/codec.h"
#include "tools/orvod-sim/egretfile.h"
#include "tools/orvod-sim/filefields.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvodsim {
namespace avocetfile {

using filefields::Clock;
using filefields::Moment;
using filefields::Name;
using filefields::name;
using filefields::Total;

constexpr std::size_t HeaderSize = 398;
constexpr std::size_t LapSize = 88;
constexpr std::size_t PhaseSize = 104;

struct Header {
    // User block.
    std::uint16_t weight = 160; // pounds
    std::uint8_t height = 180, vo2max = 50, gender = 0, hrsit = 60;
    Moment birthday{1985, 1, 1}; // packed into 45-46

    // Exercise record.
    Name equipment{}, sport{};
    std::uint16_t factorA = 4096, factorB = 4096; // calibration, 4096 = 1.0
    std::uint8_t code = 0, preset = 0, variant = 0, speedUnit = 0;
    std::array<std::uint8_t, 4> identifier{};
    // 1/16 m: C and D not calibrated, A and B calibrated with their factor.
    std::uint32_t distanceC = 0, distanceD = 0, distanceA = 0, distanceB = 0;
    std::uint16_t speedMaximum = 0; // 1/128 km/h, before calibration
    std::uint16_t energy = 0;       // kcal
    std::uint8_t hrAverage = 0, hrMinimum = 0;
    std::uint16_t hrMaximum = 0; // the word at 214; the recorded maximum is its low byte
    std::array<std::uint8_t, 6> limits{}, bases{}; // first bytes of 216 + 2k and 228 + 2k
    std::int16_t altitudeMaximum = 0, altitudeAverage = 0, altitudeMinimum = 0; // metres
    std::uint16_t ascent = 0, descent = 0;                                      // metres
    std::uint8_t cadenceMaximum = 0, cadenceAverage = 0, running = 0;
    Clock duration;
    Moment start;
    std::uint8_t hrmax = 190, fat = 0, zoneMode = 0;
    std::array<Total, 5> zones{}, feedbackZones{};
    Clock riding;
    std::uint8_t flags = 0, feedback = 0;
    std::uint8_t speedSources = 0; // bits 0-1 calibration of the maximum, bit 2 sums valid
    std::uint32_t strideA = 0, strideB = 0, steps = 0; // 24 bits each
    std::uint32_t speedA = 0, speedB = 0, speedC = 0;  // 24 bits each
    std::uint16_t speedCount = 0;
    // Every header byte that no field above names.
    std::uint8_t filler = 0;
};

Bytes write(Header const& header);

// A lap record. `chain` 1 is the counted chain, 2 the one that ends at
// offset 0.
struct Lap {
    int chain = 1;
    std::uint32_t distanceC = 0, distanceD = 0, distanceA = 0, distanceB = 0;
    std::uint16_t speed = 0, speedMaximum = 0; // 1/128 km/h, before calibration
    std::uint8_t hr = 0, hrAverage = 0, hrMaximum = 0;
    std::uint16_t altitude = 0, ascent = 0, descent = 0; // metres, feet, feet
    // Degrees, minutes x 10000 (20 bits).
    std::uint8_t lonDegrees = 0, latDegrees = 0, satellites = 0;
    std::uint32_t lonMinutes = 0, latMinutes = 0;
    bool fix = false, west = false, south = false;
    // Byte 52: bit 0 automatic, bits 1-2 calibration of the maximum, bits
    // 3-4 of the speed, bit 5 sums valid; 0xFF ends no lap.
    std::uint8_t kind = 0;
    std::uint8_t first = 0; // byte 53
    Clock split, time;
    std::uint8_t cadence = 0, cadenceAverage = 0, cadenceMaximum = 0;
    std::uint32_t strideA = 0, strideB = 0, steps = 0; // 24 bits each
    std::uint32_t speedA = 0, speedB = 0, speedC = 0;  // 24 bits each
    std::uint16_t speedCount = 0;
};

using Phase = egretfile::Phase;

void putLap(Bytes& file, std::size_t at, Lap const& lap);

// Where the records of a written file went.
struct Placement {
    std::vector<std::size_t> laps, phases;
};

// The whole file: the header with the chain heads and the count of the
// first lap chain set, then from offset 400 the laps and the phases, each
// in the order given, each chain linked in file order.
Bytes write(Header const& header, std::vector<Lap> const& laps, std::vector<Phase> const& phases,
            Placement* placement = nullptr);

// Samples of the Avocet, one a second: the Plover's fields and widths, and
// with GPS an altitude after the GPS time (metres, 15 bits two's complement
// absolute, 4-bit deltas).
class Stream : public filefields::SampleStream {
public:
    explicit Stream(std::uint8_t flags);
};

// The header, the two bytes before the sample area and `stream` after them,
// without records.
Bytes withStream(Header const& header, Bytes const& stream);

// A plausible exercise: `samples` seconds recording heart rate, speed,
// distance, cadence, a satellite track with its fix from the first second
// and the altitude; `laps` manual lap records ahead of the samples; a
// duration that ends the stream after its last sample.
Bytes example(int samples, int laps);
// The same over `header` (its start, sport and bike kept; its flags and
// duration set here), with `phases` phase records of equal length, each a
// heart-rate target over its share of the samples.
Bytes example(Header header, int samples, int laps, int phases);

} // namespace avocetfile
} // namespace orvodsim
