// Decoding rate of a Heron multisport exercise file: three sports of three
// hours each recorded every second with heart rate, speed, distance,
// cadence and satellite positions, a lap record every minute, in bytes of
// file per second, beside a plain copy of the same bytes.
#include "bench/copy.h"
#include "liborvo/heron/exercise/main.h"
#include "tools/orvod-sim/heronsamples.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<unsigned char> const& Triathlon() {
    static std::vector<unsigned char> const bytes =
        orvodsim::heronfile::example(3, 0, 3 * 3600, true);
    return bytes;
}

void Decode(benchmark::State& state) {
    std::vector<unsigned char> const& bytes = Triathlon();
    Orvo::Monitor::Info const unit(u"Heron", u"Heron", u"", 0);
    for (auto _ : state) {
        Orvo::Heron::Exercise::Main main(nullptr, bytes, 0);
        main.build(bytes, unit);
        benchmark::DoNotOptimize(main.sports().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

void Copy(benchmark::State& state) {
    CopyRate(state, Triathlon());
}

} // namespace

BENCHMARK(Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(Copy)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
