// Decoding rate of a Plover exercise file: 24 hours recorded every second
// with heart rate, speed, distance, cadence and satellite positions, and 100
// lap records, in samples (rows, each with a value of every collection the
// file records) per second, beside filling the same collections with ready
// samples and laps, and in bytes of file per second beside a plain copy of
// the same bytes.
#include "bench/copy.h"
#include "bench/egretfamily.h"
#include "bench/samples.h"
#include "liborvo/egret/exercise/sub.h"
#include "tools/orvod-sim/egretfile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int EgretBenchSamples = 24 * 3600;

std::vector<unsigned char> const& Day() {
    static std::vector<unsigned char> const bytes = orvodsim::egretfile::example(
        orvodsim::egretfile::Model::Plover, EgretBenchSamples, true, EgretBenchSamples / 100);
    return bytes;
}

Orvo::Monitor::Info const& Unit() {
    static Orvo::Monitor::Info const unit(u"Plover", u"Plover", u"", 0);
    return unit;
}

std::unique_ptr<Orvo::Egret::Exercise::Sub> Decoded() {
    return BenchEgretFamily::Decoded<Orvo::Egret::Exercise::Sub>(Day(), Unit());
}

void DecodeOnce() {
    benchmark::DoNotOptimize(Decoded()->heartrateSamples()->size());
}

using Floor = BenchEgretFamily::Floor<>;

Floor const& Filled() {
    static Floor const floor = [] {
        auto const s = Decoded();
        return Floor(*s, Day().size());
    }();
    return floor;
}

void FillOnce() {
    Filled().fill();
}

void Copy(benchmark::State& state) {
    CopyRate(state, Day());
}

} // namespace

BENCHMARK(Copy)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return BenchSamples::Main(
        argc, argv, "Plover day at one second with positions and 100 laps", [] { Day(); },
        DecodeOnce, FillOnce, [] { return Filled().count(); },
        "before the rows were read through\nthe field steps the Heron's stream shares: 1.47 M/s "
        "warm, 1.46x the floor");
}
