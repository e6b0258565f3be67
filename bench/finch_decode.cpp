// Decoding rate of a Finch exercise file: a whole day recorded every second
// with every channel, 120 laps and a marker every half hour, in bytes of
// file per second, beside a plain copy of the same bytes.
#include "bench/copy.h"
#include "liborvo/finch/exercise/exercise.h"
#include "tools/orvod-sim/finchfile.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

namespace file = orvodsim::finch;

constexpr std::uint32_t Release = 50000;

file::Header DayHeader() {
    file::Header h;
    h.flags = 0x1F;
    h.duration = file::Clock{24, 0, 0, 0};
    h.year = 2024;
    h.month = 6;
    h.day = 1;
    return h;
}

std::vector<unsigned char> const& Day() {
    static std::vector<unsigned char> const bytes = [] {
        file::Header const h = DayHeader();
        file::Samples samples(h.flags, Release);
        file::Values v;
        for (unsigned s = 0; s < 86400; ++s) {
            // Heart rate and cadence drift by small deltas, speed and power
            // move more, altitude and temperature change now and then.
            v.heartrate = 110 + (s / 7) % 60;
            v.speed = 320 + (s * 37) % 180;
            v.distance = s * 8;
            v.cadence = 85 + (s / 11) % 10;
            v.power = 150 + (s * 53) % 250;
            if (s % 13 == 0)
                v.altitude = 4400 + (s / 13) % 300;
            if (s % 97 == 0)
                v.temperature = 580 + (s / 97) % 40;
            samples.add(v);
        }
        file::FileBytes const stream = samples.bytes();
        file::File f(h);
        f.samples(stream);
        for (unsigned i = 0; i < 120; ++i) {
            file::Lap lap;
            lap.automatic = i % 2 == 1;
            lap.split = file::Clock{i / 5, (i % 5) * 12, 0, 0};
            lap.time = file::Clock{0, 12, 0, 0};
            lap.speed = 2560;
            f.lap(stream.size() * i / 120, lap);
        }
        for (unsigned i = 0; i < 48; ++i)
            f.marker(stream.size() * i / 48 + 3, file::Clock{i / 2, (i % 2) * 30, 0, 0});
        return f.build();
    }();
    return bytes;
}

void Decode(benchmark::State& state) {
    std::vector<unsigned char> const& bytes = Day();
    std::vector<unsigned char> const header(bytes.begin(), bytes.begin() + 116);
    Orvo::Monitor::Info const unit(u"Finch", u"Finch", u"", Release);
    for (auto _ : state) {
        Orvo::Finch::Exercise exercise(header, 0);
        exercise.parse(bytes, unit);
        benchmark::DoNotOptimize(exercise.heartrateSamples()->size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

void Copy(benchmark::State& state) {
    CopyRate(state, Day());
}

} // namespace

BENCHMARK(Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(Copy)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
