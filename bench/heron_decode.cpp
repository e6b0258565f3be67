// Decoding rate of a Heron multisport exercise file: three sports of three
// hours each recorded every second with heart rate, speed, distance,
// cadence and satellite positions, a lap record every minute, in samples
// (time points of a sport, each with a value of every collection the sport
// records) per second, beside filling the same collections with ready
// samples and laps, and in bytes of file per second beside a plain copy of
// the same bytes.
#include "bench/copy.h"
#include "bench/laps.h"
#include "bench/samples.h"
#include "liborvo/heron/exercise/main.h"
#include "liborvo/heron/exercise/sub.h"
#include "tools/orvod-sim/heronsamples.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

std::vector<unsigned char> const& Triathlon() {
    static std::vector<unsigned char> const bytes =
        orvodsim::heronfile::example(3, 0, 3 * 3600, true);
    return bytes;
}

Orvo::Monitor::Info const& Unit() {
    static Orvo::Monitor::Info const unit(u"Heron", u"Heron", u"", 0);
    return unit;
}

using Ready = BenchSamples::Ready<Orvo::Heartrate::Collection, Orvo::Heartrate::Series,
                                  Orvo::Speed::Collection, Orvo::Pace::Collection,
                                  Orvo::Distance::Collection, Orvo::Cadence::Collection,
                                  Orvo::Location::Collection>;

struct Decoded {
    // Each sport's manual and automatic laps, then its samples, as the
    // decoder fills them.
    std::vector<BenchLaps::Ready> laps;
    std::vector<Ready> sports;
    double samples = 0;
};

Decoded const& Samples() {
    static Decoded const decoded = [] {
        Decoded d;
        Orvo::Heron::Exercise::Main main(nullptr, Triathlon(), 0);
        main.build(Triathlon(), Unit());
        for (Orvo::Exercise::Abstract* sport : main.sports()) {
            auto const* sub = static_cast<Orvo::Heron::Exercise::Sub const*>(sport);
            d.laps.emplace_back();
            BenchLaps::AddComposed(d.laps.back(), *sub->laps());
            BenchLaps::AddComposed(d.laps.back(), *sub->autolaps());
            d.sports.emplace_back(*sub->heartrateSamples(), *sub->heartrateStates(),
                                  *sub->speedSamples(), *sub->paceSamples(),
                                  *sub->distanceSamples(), *sub->cadenceSamples(),
                                  *sub->locationSamples());
            d.sports.back().input(Triathlon().size());
            d.samples += static_cast<double>(sub->heartrateSamples()->size());
        }
        return d;
    }();
    return decoded;
}

double decodeSeconds = 0;
double fillSeconds = 0;
double ratio = 0;

void DecodeOnce() {
    Orvo::Heron::Exercise::Main main(nullptr, Triathlon(), 0);
    main.build(Triathlon(), Unit());
    benchmark::DoNotOptimize(main.sports().size());
}

void Decode(benchmark::State& state) {
    std::vector<unsigned char> const& bytes = Triathlon();
    decodeSeconds = BenchSamples::Timed(state, DecodeOnce);
    state.counters["Msamples_s"] = Samples().samples / decodeSeconds / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

void FillOnce() {
    Decoded const& ready = Samples();
    // Every sport's collections live until the exercise goes, as the
    // decoder's do.
    std::vector<std::shared_ptr<void>> held;
    held.reserve(2 * ready.sports.size());
    for (std::size_t i = 0; i < ready.sports.size(); ++i) {
        held.push_back(ready.laps[i].filled());
        held.push_back(ready.sports[i].filled());
    }
}

void Fill(benchmark::State& state) {
    fillSeconds = BenchSamples::Timed(state, FillOnce);
    state.counters["Msamples_s"] = Samples().samples / fillSeconds / 1e6;
}

void DecodeOverFill(benchmark::State& state) {
    ratio = BenchSamples::PairedRatio(state, DecodeOnce, FillOnce);
    state.counters["ratio"] = ratio;
}

void Copy(benchmark::State& state) {
    CopyRate(state, Triathlon());
}

} // namespace

BENCHMARK(Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(Fill)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeOverFill)->Unit(benchmark::kMillisecond);
BENCHMARK(Copy)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bool const checksOnly = BenchChecks::Asked(argc, argv);
    if (!checksOnly)
        benchmark::Initialize(&argc, argv);
    Triathlon();
    BenchSamples::Figures figures;
    BenchSamples::First(figures, DecodeOnce);
    figures.samples = Samples().samples;
    if (checksOnly)
        return BenchSamples::Checked(figures.samples, FillOnce);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    figures.warm = decodeSeconds;
    figures.ratio = ratio;
    BenchSamples::Print(
        "Heron, three sports of three hours at one second",
        figures,
        "before the decoders built in place: 0.46 M/s warm, 0.11 M/s first, 1.92x a floor\n"
        "that dropped each sport's collections before filling the next;\nbefore the "
        "collections' node arenas: 0.81 M/s warm, 0.31 M/s first, 1.51x the floor;\nbefore "
        "the stream decoder's own work per sample was cut: 1.9 M/s warm, 1.60x the floor;\n"
        "these floors filled the samples alone; before the laps were built in place: "
        "1.33x the floor with the laps;\nbefore the stream's fields were read without "
        "branches and both coordinates of a position worked at once: 1.23x the floor,\n"
        "each decode beside a fill; before each field's reading was looked up by its flag "
        "and its last two reads: 1.13-1.17x");
    return BenchChecks::Status();
}
