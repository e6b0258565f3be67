// The sample stream of a Heron exercise file, written bit by bit for tests,
// the emulator and the benchmarks: per sample a group of flag bits (one per
// present field, the last bit for the first field) and then each field as a
// delta or an absolute value, most significant bit first. The widths, the
// run mode after two zero deltas and the field layouts are laid out here
// from the file format itself; nothing of the library's decoder is used.
#pragma once

#include "tools/orvod-sim/heronfile.h"

#include <cstdint>
#include <vector>

namespace orvodsim {
namespace heronfile {

// The fields of a sample, the flag-bit groups and the zero runs are those
// of every bit-packed exercise stream.
using filefields::absolute;
using filefields::Bits;
using filefields::Cadence;
using filefields::delta;
using filefields::Distance;
using filefields::Field;
using filefields::FieldCount;
using filefields::Heartrate;
using filefields::Information;
using filefields::Latitude;
using filefields::Longitude;
using filefields::present;
using filefields::Speed;
using filefields::Time;
using filefields::Value;

// The delta and absolute width of every field and the sample interval in
// seconds at one recording rate (0 to 4).
struct Widths {
    int delta[FieldCount];
    int absolute[FieldCount];
    int interval;
};
Widths widths(int rate);

// Samples at one recording rate.
class Stream : public filefields::SampleStream {
public:
    Stream(std::uint8_t flags, int rate);
};

// What the unit measured at one sample.
struct Point {
    std::uint8_t heartrate = 0, state = 0;
    std::uint32_t speed = 0;    // 1/16 km/h, below 2^14
    std::uint32_t distance = 0; // metres, below 2^27
    std::uint8_t cadence = 0;
    // Degrees in bits 20-27, minutes x 10000 in bits 0-19.
    std::uint32_t longitude = 0, latitude = 0;
    // Satellites in bits 0-3, fix bit 4, west bit 5, south bit 6.
    std::uint8_t information = 0;
    std::uint32_t time = 0; // seconds of the UTC day, below 2^17
};

// Points as the unit writes them: a delta where the change fits the delta
// width, an absolute value where it does not, and for the heart rate an
// absolute value at the first sample and whenever its state changes.
Bytes encode(std::uint8_t flags, int rate, std::vector<Point> const& points);

// A sport duration of `seconds` and `hundredths`.
Clock span(long long seconds, int hundredths = 0);

// A plausible exercise file: `sports` sports of `samples` samples each at
// `rate`, recording heart rate, speed, distance and cadence, with
// `positions` also a satellite track that has its fix from the first
// sample; each sport has a lap record every 60 samples, and its duration
// ends the stream after its last sample. One sport makes a single-sport file.
// The exercise starts at `start` (the track's clock keeps 08:00 UTC).
Bytes example(int sports, int rate, int samples, bool positions,
              Moment const& start = Moment{2021, 8, 14, 8, 0, 0});

} // namespace heronfile
} // namespace orvodsim
