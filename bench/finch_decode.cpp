// Decoding rate of a Finch exercise file: a whole day recorded every second
// with every channel, 120 laps and a marker every half hour, in samples (time
// points, each with a value of all eight collections) per second, beside
// filling the same collections with ready samples and laps, and in bytes of file per
// second beside a plain copy of the same bytes.
#include "bench/copy.h"
#include "bench/laps.h"
#include "bench/samples.h"
#include "liborvo/finch/exercise/exercise.h"
#include "tools/orvod-sim/finchfile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

namespace file = orvodsim::finch;

// The encoder in Day() and the unit in Unit() both take this value, so the file is written and
// parsed as one and the same release.
constexpr std::uint32_t Release = 50000;

file::Header DayHeader() {
    file::Header h;
    // Day() hands these flags on to the sample encoder, so the header and the sample stream agree
    // on the channels.
    h.flags = 0x1F;
    h.duration = file::Clock{24, 0, 0, 0};
    h.year = 2024;
    h.month = 6;
    h.day = 1;
    return h;
}

// The file is built on the first call and kept, so later calls cost nothing and the returned
// reference stays valid.
std::vector<unsigned char> const& Day() {
    static std::vector<unsigned char> const bytes = [] {
        file::Header const h = DayHeader();
        file::Samples samples(h.flags, Release);
        file::Values v;
        for (unsigned s = 0; s < 86400; ++s) {
            // Heart rate and cadence drift by small deltas, speed and power
            // move more, altitude and temperature change now and then.
            v.heartrate = 110 + (s / 7) % 60;
            // The value climbs by 37 a second and wraps within 320 to 499: second 4 gives 468,
            // second 5 gives 325.
            v.speed = 320 + (s * 37) % 180;
            v.distance = s * 8;
            v.cadence = 85 + (s / 11) % 10;
            v.power = 150 + (s * 53) % 250;
            // v outlives each pass, so altitude and temperature repeat their last value between
            // changes. Second 0 meets both conditions, so neither channel starts unset.
            if (s % 13 == 0)
                v.altitude = 4400 + (s / 13) % 300;
            if (s % 97 == 0)
                v.temperature = 580 + (s / 97) % 40;
            samples.add(v);
        }
        // The laps and markers are placed by fractions of the stream's size, so the stream must be
        // complete before they are added.
        file::FileBytes const stream = samples.bytes();
        file::File f(h);
        f.samples(stream);
        for (unsigned i = 0; i < 120; ++i) {
            file::Lap lap;
            lap.automatic = i % 2 == 1;
            // Lap i is split at i times 12 minutes: lap 7 at 1 h 24 min, lap 119 at 23 h 48 min,
            // so 120 laps of 12 minutes span the day.
            lap.split = file::Clock{i / 5, (i % 5) * 12, 0, 0};
            lap.time = file::Clock{0, 12, 0, 0};
            lap.speed = 2560;
            // Multiplying before dividing keeps the rounding from adding up over the laps; lap 60
            // lands at half the stream.
            f.lap(stream.size() * i / 120, lap);
        }
        // Every second marker falls on the same fraction as a lap (marker 2 and lap 5 are both at
        // 1/24); the 3 added bytes keep their offsets apart.
        for (unsigned i = 0; i < 48; ++i)
            f.marker(stream.size() * i / 48 + 3, file::Clock{i / 2, (i % 2) * 30, 0, 0});
        return f.build();
    }();
    return bytes;
}

// The exercise is constructed from these leading bytes alone, and parse() then takes the whole
// file. Day() must hold at least 116 bytes.
std::vector<unsigned char> const& DayHeader116() {
    static std::vector<unsigned char> const header(Day().begin(), Day().begin() + 116);
    return header;
}

Orvo::Monitor::Info const& Unit() {
    static Orvo::Monitor::Info const unit(u"Finch", u"Finch", u"", Release);
    return unit;
}

// Each call decodes the whole file anew. The collections are reached through pointers, so callers
// keep the exercise alive while they read them.
std::unique_ptr<Orvo::Finch::Exercise> Decoded() {
    auto exercise = std::make_unique<Orvo::Finch::Exercise>(DayHeader116(), 0);
    exercise->parse(Day(), Unit());
    return exercise;
}

using Ready = BenchSamples::Ready<Orvo::Heartrate::Collection, Orvo::Speed::Collection,
                                  Orvo::Pace::Collection, Orvo::Distance::Collection,
                                  Orvo::Cadence::Collection, Orvo::Power::Collection,
                                  Orvo::Altitude::Collection, Orvo::Temperature::Collection>;

// The collections are passed in the order of the template arguments of Ready.
Ready const& Samples() {
    static Ready const ready = [] {
        auto const e = Decoded();
        Ready ready(*e->heartrateSamples(), *e->speedSamples(), *e->paceSamples(),
                     *e->distanceSamples(), *e->cadenceSamples(), *e->powerSamples(),
                     *e->altitudeSamples(), *e->temperatureSamples());
        ready.input(Day().size());
        return ready;
    }();
    return ready;
}

// The manual and automatic laps, which the decoder builds before the samples.
BenchLaps::Ready const& Laps() {
    static BenchLaps::Ready const ready = [] {
        using namespace Orvo;
        auto const e = Decoded();
        BenchLaps::Ready laps;
        for (Circuit::Collection const* list : {e->laps(), e->autolaps()})
            laps.add(*list, BenchLaps::Class<>(),
                     BenchLaps::Class<Heartrate::Lap, Speed::Lap, Pace::Lap, Distance::Lap,
                                      Cadence::Lap, Power::Lap>());
        return laps;
    }();
    return ready;
}

// Heart-rate samples stand for time points here. The first call runs a full decode, so it belongs
// outside timed code.
double& Count() {
    static double count = static_cast<double>(Decoded()->heartrateSamples()->size());
    return count;
}

// The cases leave their results here for main() to print; a case that a filter leaves out keeps
// its 0.
double decodeSeconds = 0;
double fillSeconds = 0;
double ratio = 0;

// The exercise is built and destroyed within the call, so a timing of it includes freeing the
// collections.
void DecodeOnce() {
    Orvo::Finch::Exercise exercise(DayHeader116(), 0);
    exercise.parse(Day(), Unit());
    benchmark::DoNotOptimize(exercise.heartrateSamples()->size());
}

void FillOnce() {
    // The laps live until the exercise goes, as the decoder's do.
    std::shared_ptr<void> const held = Laps().filled();
    Samples().fill();
}

void Decode(benchmark::State& state) {
    std::vector<unsigned char> const& bytes = Day();
    decodeSeconds = BenchSamples::Timed(state, DecodeOnce);
    // 86,400 time points in 0.02 s would give 4.32.
    state.counters["Msamples_s"] = Count() / decodeSeconds / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

void Fill(benchmark::State& state) {
    // The first calls decode the file to prepare their data, so they are made before the timing
    // starts.
    Samples();
    Laps();
    fillSeconds = BenchSamples::Timed(state, FillOnce);
    state.counters["Msamples_s"] = Count() / fillSeconds / 1e6;
}

void DecodeOverFill(benchmark::State& state) {
    Samples();
    Laps();
    // Both passes run within this one case, instead of dividing the separate results of Decode and
    // Fill.
    ratio = BenchSamples::PairedRatio(state, DecodeOnce, FillOnce);
    state.counters["ratio"] = ratio;
}

void Copy(benchmark::State& state) {
    CopyRate(state, Day());
}

} // namespace

BENCHMARK(Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(Fill)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeOverFill)->Unit(benchmark::kMillisecond);
BENCHMARK(Copy)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bool const checksOnly = BenchChecks::Asked(argc, argv);
    // With checks only, no benchmark is run, so the library is not set up either.
    if (!checksOnly)
        benchmark::Initialize(&argc, argv);
    BenchSamples::Figures figures;
    BenchSamples::First(figures, DecodeOnce);
    // Count() decodes the file itself, so it is called only after First() has had its turn.
    figures.samples = Count();
    if (checksOnly)
        return BenchSamples::Checked(figures.samples, FillOnce);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // These are read after the run because the cases set them.
    figures.warm = decodeSeconds;
    figures.ratio = ratio;
    BenchSamples::Print(
        "Finch day at one second", figures,
        "before the decoders built in place: 0.53 M/s warm, 0.10 M/s first, 1.30x the floor;\n"
        "before the collections' node arenas: 0.90 M/s warm, 0.25 M/s first, 1.07x the floor;\n"
        "before the stream decoder's own work per sample was cut: 2.8 M/s warm, 1.31x the "
        "floor;\nthese floors filled the samples alone");
    return BenchChecks::Status();
}
