// A writer of Egret and Plover exercise files for tests, the emulator and
// the benchmarks: the 388-byte header (the 68-byte user block, then the
// exercise record with the summary, the zones and the speed and stride
// sums), and the body: the bit-packed sample stream with the 80-byte lap
// records and 104-byte phase records placed between its bytes and chained by
// file offset. Every field is laid out here from the file format itself;
// nothing of the library's decoder is used.
#pragma once

#include "tools/orvod-sim/codec.h"
#include "tools/orvod-sim/filefields.h"

#include <array>
#include <cstdint>
#include <vector>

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

// A lap record. `chain` 1 is the counted chain, 2 the one that ends at
// offset 0.
struct Lap {
    int chain = 1;
    std::size_t at = 0; // bytes of the sample stream before the record
    // 1/16 m: uncalibrated sources A and B, speed sources 1 and 2.
    std::uint32_t distanceA = 0, distanceB = 0, distance1 = 0, distance2 = 0;
    std::uint16_t speed = 0, speedMaximum = 0; // 1/128 km/h, before calibration
    std::uint8_t hr = 0, hrAverage = 0, hrMaximum = 0;
    // Degrees, minutes x 10000 (20 bits).
    std::uint8_t lonDegrees = 0, latDegrees = 0, satellites = 0;
    std::uint32_t lonMinutes = 0, latMinutes = 0;
    bool fix = false, west = false, south = false;
    // Byte 46: bit 0 automatic, bits 1-2 source of the maximum, bits 3-4
    // source of the speed, bit 5 sums valid; 255 ends no lap.
    std::uint8_t state = 0;
    std::uint8_t first = 0; // byte 47
    Clock split, time;
    std::uint8_t cadence = 0, cadenceAverage = 0, cadenceMaximum = 0;
    std::uint32_t strideSum1 = 0, strideSum2 = 0, steps = 0;       // 24 bits each
    std::uint32_t speedSum1 = 0, speedSum2 = 0, speedSumOther = 0; // 24 bits each
    std::uint16_t speedCount = 0;
};

// A phase record.
struct Phase {
    std::size_t at = 0; // bytes of the sample stream before the record
    std::uint32_t distanceA = 0, distanceB = 0, distance1 = 0, distance2 = 0;
    std::uint16_t upper = 0, lower = 0; // target words at 28 and 30
    std::uint16_t speed = 0, speedMaximum = 0;
    std::uint8_t hr = 0, hrAverage = 0, hrMaximum = 0;
    // The phase word: type code (2 bits), target kind (3 bits), the source
    // of the maximum (bits 7-8) and of the speed (bits 9-10); `empty` writes
    // 0xFFFF.
    std::uint8_t code = 0, kind = 0, maximumSource = 0, speedSource = 0;
    bool empty = false;
    std::uint8_t cadence = 0, cadenceAverage = 0, cadenceMaximum = 0;
    std::uint8_t position = 1, repeat = 0;
    Clock split, time;
    Total inside, below, above;
    Name name{};
    std::uint32_t strideSum1 = 0, strideSum2 = 0, steps = 0;
    std::uint32_t speedSum1 = 0, speedSum2 = 0, speedSumOther = 0;
    std::uint16_t speedCount = 0;
};

// The phase record at `at` of `file`, which the Avocet's file embeds alike;
// its next-record field is left to linkChain.
void putPhase(Bytes& file, std::size_t at, Phase const& phase);

// Links the records at `offsets` through their next-record fields in file
// order, the last to 0, and returns the first offset (0 for none).
std::size_t linkChain(Bytes& file, std::vector<std::size_t> offsets);

constexpr std::size_t LapSize = 80;
constexpr std::size_t PhaseSize = 104;

// Where the records of a written file went: the file offset of each lap and
// phase, in the order given.
struct Placement {
    std::vector<std::size_t> laps, phases;
};

// The whole file: the header with the chain heads and the lap count set, the
// stream bytes with each record put before stream byte `at` (records at the
// same place in the order laps, then phases, as given), each chain linked in
// file order.
Bytes write(Header const& header, std::vector<Lap> const& laps, std::vector<Phase> const& phases,
            Bytes const& stream, Placement* placement = nullptr);

// The bit widths of the sample fields of a model.
enum class Model { Egret, Plover };
struct Widths {
    int delta[filefields::FieldCount];
    int absolute[filefields::FieldCount];
    int interval; // seconds
};
Widths widths(Model model);

// Samples of one model for the recorded-quantity flags.
class Stream : public filefields::SampleStream {
public:
    Stream(std::uint8_t flags, Model model);
};

// What the unit measured at one sample.
struct Point {
    std::uint8_t heartrate = 0, marker = 0;
    std::uint16_t speed = 0;    // 1/128 km/h, before calibration
    std::uint8_t speedTag = 0;  // 3 bits
    std::uint32_t distance = 0; // 1/16 m since the start, below 2^27
    std::uint8_t distanceTag = 0;
    std::uint8_t cadence = 0;
    // Degrees in bits 20-27, minutes x 10000 in bits 0-19.
    std::uint32_t longitude = 0, latitude = 0;
    // Satellites in bits 0-3, fix bit 4, west bit 5, south bit 6.
    std::uint8_t status = 0;
    std::uint32_t time = 0; // seconds of the day
};

// Points as the unit writes them: a delta where the change fits the delta
// width, an absolute value where it does not, and an absolute value at the
// first sample and whenever the heart-rate marker or a source tag changes.
// `starts`, when given, receives the bit position at which each sample
// begins.
Bytes encode(std::uint8_t flags, Model model, std::vector<Point> const& points,
             std::vector<std::size_t>* starts = nullptr);

// A plausible exercise: `samples` samples of `model` recording heart rate,
// speed, distance and cadence, with `positions` also a satellite track with
// its fix from the first sample, a manual lap record every `lapEvery`
// samples (none for 0; the last ends with the last sample), a duration that ends the stream
// after its last sample, and a summary of the samples (distance, heart rate, top speed, energy,
// time in each zone).
Bytes example(Model model, int samples, bool positions, int lapEvery);
// The same over `header` (its start, sport, bike and user kept; its flags,
// duration and zone limits set here), with `phases` phase records of equal
// length, each a heart-rate target over a duration.
Bytes example(Header header, Model model, int samples, bool positions, int lapEvery, int phases);

} // namespace egretfile
} // namespace orvodsim
