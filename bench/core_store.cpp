// Rates of the application core's persistent pieces: settings reads and
// writes through the settings store (each opens its own settings object,
// as the program's do), and log entries from four threads at once into
// one log file behind its mutex. Everything lives in a temporary home.
#include "bench/checks.h"
#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/ground/tests/temporaryhome.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdio>

namespace {

const QString kAddress = QStringLiteral("00:1a:2b:3c:4d:5e");

// Reads of a per-device integer, the kind a sync thread asks for.
void BM_SettingsGet(benchmark::State& state) {
    AppSettings::setSyncCounter(kAddress, 3);
    int value = 0;
    for (auto _ : state) {
        value = AppSettings::syncCounter(kAddress);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}

// Writes, each one saved to the file before the call returns.
void BM_SettingsSet(benchmark::State& state) {
    int count = 0;
    for (auto _ : state)
        AppSettings::setSyncCounter(kAddress, ++count);
    state.SetItemsProcessed(state.iterations());
}

// One entry of typical length per iteration, in every thread.
void BM_LogWrite(benchmark::State& state) {
    const QString text = QStringLiteral("Sending request exe-save-task-request request to server. "
                                        "Request size %1.")
                             .arg(state.thread_index());
    for (auto _ : state)
        AppLog::write(2, text);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_SettingsGet);
BENCHMARK(BM_SettingsSet);
BENCHMARK(BM_LogWrite)->Threads(4)->UseRealTime();

namespace {

// A setting written reads back, and an entry is written: the cases time
// the store's work, not a refusal.
bool StoreWorks() {
    AppSettings::setSyncCounter(kAddress, 41);
    if (AppSettings::syncCounter(kAddress) != 41) {
        std::fprintf(stderr, "a setting written does not read back\n");
        return false;
    }
    if (!AppLog::write(2, QStringLiteral("a log entry"))) {
        std::fprintf(stderr, "the log took no entry\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool checksOnly = BenchChecks::Asked(argc, argv);
    CorvidTests::useTemporaryHome();
    if (AppLog::open(QStringLiteral("_corvidlog.txt"), QStringLiteral("distribution"),
                     QStringLiteral("bench"))
            .isEmpty()) {
        std::fprintf(stderr, "the log did not open\n");
        return BenchChecks::Outcome(false);
    }
    if (checksOnly)
        return BenchChecks::Outcome(StoreWorks());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
