// Decoding rate of an Avocet exercise file: 24 hours recorded every second
// with heart rate, speed, distance, cadence, satellite positions and
// altitude, and 100 lap records, in bytes of file per second beside a plain
// copy of the same bytes, with the peak of heap the decoding takes.
#include "bench/copy.h"
#include "bench/heap.h"
#include "liborvo/avocet/exercise/sub.h"
#include "tools/orvod-sim/avocetfile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int AvocetBenchSamples = 24 * 3600;

std::vector<unsigned char> const& AvocetDay() {
    static std::vector<unsigned char> const bytes =
        orvodsim::avocetfile::example(AvocetBenchSamples, 100);
    return bytes;
}

void Decode(benchmark::State& state) {
    std::vector<unsigned char> const& bytes = AvocetDay();
    Orvo::Monitor::Info const unit(u"Plover", u"Orvo Plover", u"", 71204);
    std::size_t peak = 0;
    for (auto _ : state) {
        BenchHeap::Watch const watch;
        Orvo::Avocet::Exercise::Sub sub(bytes, 0);
        sub.parseSport(bytes, unit);
        benchmark::DoNotOptimize(sub.altitudeSamples()->size());
        peak = std::max(peak, watch.peak());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
    state.counters["peak_MB"] = double(peak) / (1024.0 * 1024.0);
}

void Copy(benchmark::State& state) {
    CopyRate(state, AvocetDay());
}

} // namespace

BENCHMARK(Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(Copy)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
