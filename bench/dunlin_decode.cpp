// Decoding rate of the largest Dunlin sample block (65,488 bytes: a heart
// rate every five seconds, a pause of a minute after every thousand, fillers
// now and then), into its heart-rate samples and its pauses as the monitor
// takes them, in samples (heart rates) per second, beside filling the same
// collections with ready samples, and in bytes per second beside a plain
// copy of the same bytes.
#include "bench/copy.h"
#include "bench/samples.h"
#include "liborvo/dunlin/exercise.h"
#include "tools/orvod-sim/dunlin.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr std::size_t DunlinLargestBlock = 65488;

std::vector<unsigned char> const& Block() {
    static std::vector<unsigned char> const bytes = [] {
        namespace sim = orvodsim;
        sim::dunlin::Block block;
        int minute = 0;
        for (unsigned i = 0;; ++i) {
            // Room for a whole pause and a filler is kept at each step, so
            // that the block ends on a sample.
            if (block.bytes().size() + 16 > DunlinLargestBlock)
                break;
            if (i % 1000 == 999) {
                sim::curlew::Ymd const day{2024, 6, 1 + (minute / 1440) % 28};
                block.pauseStart(day, {(minute / 60) % 24, minute % 60, 0});
                ++minute;
                block.pauseEnd(day, {(minute / 60) % 24, minute % 60, 0});
            } else if (i % 397 == 0) {
                block.filler();
            }
            block.rate(90 + static_cast<int>((i / 7) % 80));
        }
        while (block.bytes().size() < DunlinLargestBlock)
            block.rate(120);
        return block.bytes();
    }();
    return bytes;
}

void DecodeOnce() {
    Orvo::Heartrate::Collection const samples = Orvo::Dunlin::Heartrates(Block());
    Orvo::Pause::Collection const pauses = Orvo::Dunlin::Pauses(Block());
    benchmark::DoNotOptimize(samples.size() + pauses.size());
}

using Ready = BenchSamples::Ready<Orvo::Heartrate::Collection, Orvo::Pause::Collection>;

Ready const& Filled() {
    static Ready const ready = [] {
        Ready r(Orvo::Dunlin::Heartrates(Block()), Orvo::Dunlin::Pauses(Block()));
        r.input(Block().size());
        return r;
    }();
    return ready;
}

void FillOnce() {
    Filled().fill();
}

void Copy(benchmark::State& state) {
    CopyRate(state, Block());
}

} // namespace

BENCHMARK(Copy)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    int const status = BenchSamples::Main(
        argc, argv, "Dunlin's largest sample block", [] { Block(); }, DecodeOnce, FillOnce,
        [] {
            Filled();
            return static_cast<double>(Orvo::Dunlin::Heartrates(Block()).size());
        });
    // Rates depend on the machine's load; the two builds were run by turns
    // on one core for these.
    if (!BenchChecks::ChecksOnly())
        std::printf(
            "  before the block was walked by runs of heart rates: 1.23x the floor, and\n"
            "  each decode 1.38x as long (24.3 against 33.6 M samples/s, same core, by turns)\n");
    return status;
}
