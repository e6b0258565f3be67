// Timing of a benchmark case per iteration, kept by name so that a later
// case reports its time over an earlier baseline case of the same run.
#pragma once

#include "checks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <type_traits>

namespace BenchTiming {

inline std::map<std::string, double>& timings() {
    static std::map<std::string, double> t;
    return t;
}

// Times `work` per iteration; a `work` returning false ends the case with an
// error. The ratio to `baseline` goes into the counter `ratioName`.
template <typename F>
void measure(benchmark::State& state, const std::string& name, const std::string& baseline,
             const char* ratioName, F work) {
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        if constexpr (std::is_same_v<decltype(work()), bool>) {
            if (!work()) {
                BenchChecks::Fail(state, "the measured work failed");
                return;
            }
        } else {
            work();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    const double perIteration = seconds / double(state.iterations());
    timings()[name] = perIteration;
    if (!baseline.empty() && timings().count(baseline))
        state.counters[ratioName] = perIteration / timings()[baseline];
}

} // namespace BenchTiming
