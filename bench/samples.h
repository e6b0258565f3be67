// What a decoder's rate is read against: the same time-keyed collections
// filled with samples that are ready (copied into their nodes, in the
// decoder's order: each time point in every collection before the next).
// Both are timed by the CPU time of the thread, per iteration, and read as
// medians, so that other work on a shared machine and one loaded moment do
// not decide a figure.
#pragma once

#include "bench/checks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <memory>
#include <ctime>
#include <tuple>
#include <utility>
#include <vector>

namespace BenchSamples {

template <typename Map>
using Rows = std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>>;

// The samples of one set of collections, ready to be put into fresh ones.
template <typename... Maps>
class Ready {
public:
    explicit Ready(Maps const&... maps) : rows_(Rows<Maps>(maps.begin(), maps.end())...) {
        longest_ = std::max({maps.size()...});
    }

    // Fills fresh collections, held on the heap as a decoder holds them,
    // and drops them again.
    void fill() const { filled(); }

    // The same, the collections kept until the holder goes: a decoder of
    // several parts (a multisport exercise) holds every part's collections
    // until the whole exercise goes, and so must its floor.
    std::shared_ptr<void> filled() const { return fillAll(std::index_sequence_for<Maps...>{}); }

    // Bytes that a decoder holds while it fills (its input), held by the
    // floor too, so that both meet the allocator in the same state.
    void input(std::size_t bytes) { input_ = bytes; }

private:
    template <std::size_t... I>
    std::shared_ptr<void> fillAll(std::index_sequence<I...>) const {
        std::vector<unsigned char> input(input_, 0);
        benchmark::DoNotOptimize(input.data());
        auto maps = std::make_shared<std::tuple<std::unique_ptr<Maps>...>>(
            std::make_unique<Maps>()...);
        for (std::size_t i = 0; i < longest_; ++i)
            (Put(*std::get<I>(*maps), std::get<I>(rows_), i), ...);
        (benchmark::DoNotOptimize(std::get<I>(*maps)->size()), ...);
        return maps;
    }

    template <typename Map>
    static void Put(Map& map, Rows<Map> const& rows, std::size_t i) {
        if (i < rows.size())
            map.emplace_hint(map.end(), rows[i].first, rows[i].second);
    }

    std::tuple<Rows<Maps>...> rows_;
    std::size_t longest_ = 0;
    std::size_t input_ = 0;
};

// Seconds of CPU time of the calling thread.
inline double ThreadSeconds() {
    timespec now;
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::size_t const middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    return values[middle];
}

// Runs `work` once per iteration and gives the median seconds of one.
template <typename Work>
double Timed(benchmark::State& state, Work work) {
    std::vector<double> seconds;
    for (auto _ : state) {
        double const begin = ThreadSeconds();
        work();
        seconds.push_back(ThreadSeconds() - begin);
    }
    return Median(seconds);
}

// Runs `work` and `floor` in turn, once each per iteration, and gives the
// median of work's seconds over floor's in the same iteration: a shared
// machine's slow moments then weigh on both sides of each ratio alike,
// which two benchmarks run one after the other cannot promise.
template <typename Work, typename Floor>
double PairedRatio(benchmark::State& state, Work work, Floor floor) {
    std::vector<double> ratios;
    for (auto _ : state) {
        double const begin = ThreadSeconds();
        work();
        double const middle = ThreadSeconds();
        floor();
        double const end = ThreadSeconds();
        if (end > middle)
            ratios.push_back((middle - begin) / (end - middle));
    }
    return Median(ratios);
}

// What a decode benchmark reports at its end: how many samples one decode
// makes, the seconds of the first decode of the process and the median of
// a warm one, and the median ratio of a decode to the fill beside it.
struct Figures {
    double samples = 0;
    double first = 0;
    double warm = 0;
    double ratio = 0;
};

// Times `decode` once, as the first decode of the process (before any
// benchmark warms the allocator and the caches), into `figures`.
template <typename Decode>
void First(Figures& figures, Decode decode) {
    double const begin = ThreadSeconds();
    decode();
    figures.first = ThreadSeconds() - begin;
}

// Registers the benchmarks of a decoder: Decode (warm), Fill (the floor)
// and DecodeOverFill, each keeping its figure in `figures`.
template <typename Decode, typename Fill>
void Register(Figures& figures, Decode decode, Fill fill) {
    benchmark::RegisterBenchmark("Decode", [&figures, decode](benchmark::State& state) {
        figures.warm = Timed(state, decode);
        if (figures.warm > 0)
            state.counters["Msamples_s"] = figures.samples / figures.warm / 1e6;
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Fill", [&figures, fill](benchmark::State& state) {
        double const seconds = Timed(state, fill);
        if (seconds > 0)
            state.counters["Msamples_s"] = figures.samples / seconds / 1e6;
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DecodeOverFill", [&figures, decode, fill](benchmark::State& state) {
        figures.ratio = PairedRatio(state, decode, fill);
        state.counters["ratio"] = figures.ratio;
    })->Unit(benchmark::kMillisecond);
}

// Prints the figures against the goals: `what` names the file decoded and
// `history` (may be empty) says what earlier runs measured.
inline void Print(char const* what, Figures const& f, char const* history = "") {
    std::printf("\n%s, %.0f samples (CPU time, medians)%s%s\n", what, f.samples,
                *history ? "; " : "", history);
    if (f.first > 0)
        std::printf("  first decode in the process  %6.2f M samples/s\n", f.samples / f.first / 1e6);
    if (f.warm > 0)
        std::printf("  decode, warm                 %6.2f M samples/s (goal: at least 1.5)\n",
                    f.samples / f.warm / 1e6);
    if (f.ratio > 0)
        std::printf("  over the collection floor    %6.2fx (goal: at most 1.1x; each decode beside "
                    "a fill, median of the ratios)\n",
                    f.ratio);
}

// The checks of a decode benchmark alone (bench/checks.h), once the input
// was made, decoded once and its floor made of what the decode gave (which
// ends the program where the floor could not copy a lap the decoder made,
// as it would then cost otherwise): the floor filled once, and the decode
// must have made `samples`, or its rate would say nothing.
template <typename Fill>
int Checked(double samples, Fill fill) {
    fill();
    if (samples <= 0)
        std::fprintf(stderr, "the decode made no samples\n");
    return BenchChecks::Outcome(samples > 0);
}

// The whole of a decode benchmark's program: `ready` makes the input, the
// first decode is timed, `count` gives the samples of one decode, the
// benchmarks of Register and any others run, and the figures are printed
// with `history`, what earlier runs measured. With --checks, Checked
// instead of the benchmarks.
template <typename Ready, typename Decode, typename Fill, typename Count>
int Main(int argc, char** argv, char const* what, Ready ready, Decode decode, Fill fill,
         Count count, char const* history = "") {
    bool const checksOnly = BenchChecks::Asked(argc, argv);
    if (!checksOnly)
        benchmark::Initialize(&argc, argv);
    ready();
    Figures figures;
    First(figures, decode);
    figures.samples = count();
    if (checksOnly)
        return Checked(figures.samples, fill);
    Register(figures, decode, fill);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Print(what, figures, history);
    return BenchChecks::Status();
}

} // namespace BenchSamples
