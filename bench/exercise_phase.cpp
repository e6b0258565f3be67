// The exercise phase of one sync run over the simulator's Finch holding 200
// rides, of which the test web service holds 180: one header check and 20
// saves of one ride each. Counters: the requests posted, the passes over
// the unit's rides, the run's wall time and, beside it, the time the web
// service spent answering and the exchanges the device service answered.
#include "bench/checks.h"
#include "bench/simunit.h"
#include "bench/webservice.h"
#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/temporaryhome.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/exercisesyncphase.h"
#include "corvid/web/soap/transformtypes.h"
#include "liborvo/monitor/tests/connected.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/finchfile.h"
#include "tools/orvod-sim/simulator.h"
#include "tools/soap-server/server.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QSslCertificate>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRides = 200;
constexpr int kNew = 20;

// The ride's start as the program holds a unit's times: the clock time the
// unit recorded (the UTC spec), which the service's headers carry in the
// program's Z form and the phase compares as it is, in any zone.
QDateTime benchRideStart(int index) {
    return QDateTime(QDate(2025, 1, 1).addDays(index), QTime(7, 45), Qt::UTC);
}

// A ride of a minute's heart rate, one sample a second.
orvodsim::Bytes benchRide(int index) {
    namespace Finch = orvodsim::finch;
    const QDateTime start = benchRideStart(index);
    Finch::Header h;
    h.flags = Finch::kHeartrate;
    h.year = start.date().year();
    h.month = static_cast<unsigned>(start.date().month());
    h.day = static_cast<unsigned>(start.date().day());
    h.hour = 7;
    h.minute = 45;
    h.duration = Finch::Clock{0, 1, 0, 0};
    h.heartrateMinimum = 100;
    h.heartrateAverage = 120;
    h.heartrateMaximum = 140;
    Finch::Samples samples(h.flags, 4030201);
    Finch::Values v;
    for (unsigned i = 0; i < 60; ++i) {
        v.heartrate = 100 + (i % 40);
        samples.add(v);
    }
    Finch::File file(h);
    file.samples(samples.bytes());
    return file.build();
}

// The Finch on the device service and its handle, made once.
struct BenchUnit : BenchSimUnit {
    bool open() {
        auto finch = std::make_shared<orvodsim::FinchDevice>();
        for (int i = 0; i < kRides; ++i)
            finch->addFile(benchRide(i));
        const std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
        return BenchSimUnit::open(finch, 6, {0x0b, 0x01}, "Finch", finch->attachment(release));
    }
};

BenchUnit& benchUnit() {
    static BenchUnit unit;
    static const bool opened = unit.open();
    if (!opened)
        unit.handle.reset();
    return unit;
}

// What one round did; good: ended done, having posted the header check
// and exactly the new rides.
struct PhaseRound : BenchSyncRound {
    // The passes over the unit's rides.
    int passes = 0;
};

// One round: an account of its own, holding all but every tenth ride, and
// the exercise phase run over the Finch against it.
PhaseRound phaseRound(BenchUnit& unit, SoapServer::Server& server, int round) {
    const QString account = QStringLiteral("bench%0@example.com").arg(round);
    server.addAccount(account, "secret");
    for (int i = 0; i < kRides; ++i)
        if (i % (kRides / kNew) != 0)
            server.addExercise(account, benchRideStart(i));
    AppSettings::setSessionCredentials(account, QStringLiteral("secret"));
    const int before = server.requests().size();
    const qint64 busyBefore = server.busyNanoseconds();

    const auto begin = std::chrono::steady_clock::now();
    auto* phase = new ExerciseSyncPhase(0, unit.handle->linkType());
    int totals = 0;
    QObject::connect(
        phase, &SyncPhase::SIGNAL_miniMessage, phase,
        [&totals](const QString& text) {
            if (text.startsWith(QLatin1String("Total count of trainings")))
                ++totals;
        },
        Qt::DirectConnection);
    DataSynchronizer run(nullptr, QList<SyncPhase*>{phase}, unit.handle.get(),
                         DataSynchronizerFactory::createWebMonitors(nullptr, unit.handle.get()),
                         Common::getTransformTypes());
    bool finished = false;
    QObject::connect(&run, &QThread::finished, [&finished] { finished = true; });
    run.resetProgress();
    run.start(0);
    QDeadlineTimer deadline(600000);
    while (!finished && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    PhaseRound done;
    done.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    done.requests = server.requests().size() - before;
    done.good = finished && run.processState() == Corvid::PROCESS_DONE &&
                done.requests == 1 + kNew;
    // One count as the headers are read, one at every pass.
    done.passes = totals - 1;
    done.serverSeconds = (server.busyNanoseconds() - busyBefore) / 1e9;
    return done;
}

void BM_ExercisePhase200Rides20New(benchmark::State& state) {
    BenchUnit& unit = benchUnit();
    if (!unit.handle) {
        BenchChecks::Fail(state, "the Finch was not mounted");
        return;
    }
    BenchWebService service;
    int round = 0;
    double requests = 0, passes = 0, serverSeconds = 0;
    const std::uint64_t framesBefore = unit.sim->framesReceived();
    for (auto _ : state) {
        const PhaseRound done = phaseRound(unit, service.server, ++round);
        state.SetIterationTime(done.seconds);
        if (!done.good) {
            BenchChecks::Fail(state, "the run did not upload exactly the new rides");
            return;
        }
        requests += done.requests;
        passes += done.passes;
        serverSeconds += done.serverSeconds;
    }
    const double rounds = state.iterations();
    state.counters["requests"] = requests / rounds;
    state.counters["passes"] = passes / rounds;
    state.counters["web_service_ms"] = serverSeconds / rounds * 1000;
    state.counters["device_exchanges"] =
        static_cast<double>(unit.sim->framesReceived() - framesBefore) / rounds;
}

// One round, which must end done having uploaded exactly the new rides.
bool phaseRoundEnds() {
    BenchUnit& unit = benchUnit();
    if (!unit.handle) {
        std::fprintf(stderr, "the Finch was not mounted\n");
        return false;
    }
    BenchWebService service;
    if (phaseRound(unit, service.server, 1).good)
        return true;
    std::fprintf(stderr, "the run did not upload exactly the new rides\n");
    return false;
}

} // namespace

BENCHMARK(BM_ExercisePhase200Rides20New)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const bool checksOnly = BenchChecks::Asked(argc, argv);
    CorvidTests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    if (!Common::getTransformTypes()) {
        std::fprintf(stderr, "no type model\n");
        return 1;
    }
    if (checksOnly) {
        const bool held = phaseRoundEnds();
        benchUnit().close();
        return BenchChecks::Outcome(held);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchUnit().close();
    return BenchChecks::Status();
}
