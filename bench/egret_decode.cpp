// Decoding rate of a Plover exercise file: 24 hours recorded every second
// with heart rate, speed, distance, cadence and satellite positions, and 100
// lap records, in bytes of file per second, beside a plain copy of the same
// bytes.
#include "bench/copy.h"
#include "liborvo/egret/exercise/sub.h"
#include "tools/orvod-sim/egretfile.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int EgretBenchSamples = 24 * 3600;

std::vector<unsigned char> const& Day() {
    static std::vector<unsigned char> const bytes = orvodsim::egretfile::example(
        orvodsim::egretfile::Model::Plover, EgretBenchSamples, true, EgretBenchSamples / 100);
    return bytes;
}

void Decode(benchmark::State& state) {
    std::vector<unsigned char> const& bytes = Day();
    Orvo::Monitor::Info const unit(u"Plover", u"Plover", u"", 0);
    for (auto _ : state) {
        Orvo::Egret::Exercise::Sub sub(bytes, 0);
        sub.parseSport(bytes, unit);
        benchmark::DoNotOptimize(sub.heartrateSamples()->size());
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
