// Decoding rate of an Avocet exercise file: 24 hours recorded every second
// with heart rate, speed, distance, cadence, satellite positions and
// altitude, and 100 lap records, in samples (rows, each with a value of
// every collection the file records) per second beside filling the same
// collections with ready samples and laps, in bytes of file per second
// beside a plain copy of the same bytes, and with the peak of heap the
// decoding takes.
#include "bench/copy.h"
#include "bench/egretfamily.h"
#include "bench/heap.h"
#include "bench/samples.h"
#include "liborvo/avocet/exercise/sub.h"
#include "tools/orvod-sim/avocetfile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int AvocetBenchSamples = 24 * 3600;

std::vector<unsigned char> const& AvocetDay() {
    static std::vector<unsigned char> const bytes =
        orvodsim::avocetfile::example(AvocetBenchSamples, 100);
    return bytes;
}

Orvo::Monitor::Info const& Unit() {
    static Orvo::Monitor::Info const unit(u"Plover", u"Orvo Plover", u"", 71204);
    return unit;
}

std::unique_ptr<Orvo::Avocet::Exercise::Sub> Decoded() {
    return BenchEgretFamily::Decoded<Orvo::Avocet::Exercise::Sub>(AvocetDay(), Unit());
}

void DecodeOnce() {
    benchmark::DoNotOptimize(Decoded()->heartrateSamples()->size());
}

using Floor = BenchEgretFamily::Floor<Orvo::Altitude::Collection>;

Floor const& Filled() {
    static Floor const floor = [] {
        auto const s = Decoded();
        return Floor(*s, AvocetDay().size(), *s->altitudeSamples());
    }();
    return floor;
}

void FillOnce() {
    Filled().fill();
}

void Heap(benchmark::State& state) {
    std::size_t peak = 0;
    for (auto _ : state) {
        BenchHeap::Watch const watch;
        DecodeOnce();
        peak = std::max(peak, watch.peak());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(AvocetDay().size()));
    state.counters["peak_MB"] = double(peak) / (1024.0 * 1024.0);
}

void Copy(benchmark::State& state) {
    CopyRate(state, AvocetDay());
}

} // namespace

BENCHMARK(Heap)->Unit(benchmark::kMillisecond);
BENCHMARK(Copy)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return BenchSamples::Main(
        argc, argv, "Avocet day at one second with positions, altitude and 100 laps",
        [] { AvocetDay(); }, DecodeOnce, FillOnce, [] { return Filled().count(); },
        "before the rows were read\nthrough the field steps the Heron's stream shares: 1.08 M/s "
        "warm, 1.39x the floor");
}
