// Rates of the application core's persistent pieces: settings reads and
// writes through the settings store (each opens its own settings object,
// as the program's do), and log entries from four threads at once into
// one log file behind its mutex. Everything lives in a temporary home.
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

int main(int argc, char** argv) {
    CorvidTests::useTemporaryHome();
    if (AppLog::open(QStringLiteral("_corvidlog.txt"), QStringLiteral("distribution"),
                     QStringLiteral("bench"))
            .isEmpty()) {
        std::fprintf(stderr, "the log did not open\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
