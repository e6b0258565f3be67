// A benchmark's own checks: what makes its figures mean what they say (both
// sides of a comparison doing the same work, the measured work ending as it
// should). Run with --checks, a program runs those checks once, times
// nothing and ends with status 0 only when they held; the test command runs
// every program so (the CTest tests bench_*_checks of the test build), so
// that a benchmark that no longer compares like with like fails it. Its
// timings stay with scripts/bench.sh.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace BenchChecks {

// The program's name, as its outcome names it.
inline char const*& ProgramName() {
    static char const* name = "the benchmark";
    return name;
}

// Whether the program runs its checks alone (Asked found --checks).
inline bool& ChecksOnly() {
    static bool only = false;
    return only;
}

// Whether the command line asks for the checks alone; --checks is taken out
// of it, so that the rest reads as before.
inline bool Asked(int& argc, char** argv) {
    if (argc > 0 && argv[0]) {
        char const* slash = std::strrchr(argv[0], '/');
        ProgramName() = slash ? slash + 1 : argv[0];
    }
    bool asked = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--checks") == 0)
            asked = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    ChecksOnly() = asked;
    return asked;
}

inline std::atomic<bool>& FailedFlag() {
    static std::atomic<bool> failed{false};
    return failed;
}

// A check inside a timed case that did not hold: the case ends with the
// error, as Google Benchmark reports it, and the program's status says so
// (Google Benchmark's own does not).
inline void Fail(benchmark::State& state, char const* what) {
    FailedFlag() = true;
    state.SkipWithError(what);
}

// The exit status of a timed run: 1 when a case failed a check.
inline int Status() {
    return FailedFlag() ? 1 : 0;
}

// The end of a run of the checks alone: says how it went, and gives the
// exit status.
inline int Outcome(bool held) {
    std::printf("%s: %s\n", ProgramName(),
                held ? "the benchmark's own checks held" : "a check of the benchmark FAILED");
    std::fflush(stdout);
    return held ? 0 : 1;
}

// The main of a program whose checks need nothing made before them:
// `checks` alone with --checks, else the benchmarks as BENCHMARK_MAIN runs
// them, with the status of Status.
template <typename Checks>
int Main(int argc, char** argv, Checks checks) {
    if (Asked(argc, argv))
        return Outcome(checks());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return Status();
}

} // namespace BenchChecks
