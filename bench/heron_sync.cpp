// A full sync run of the simulator's Heron holding 100 single-sport
// exercises against the test web service: every phase the program's factory
// builds for the unit, with a fresh account per round, so that all 100
// exercises are uploaded each time. Counters: the requests posted, the
// run's wall time and, beside it, the time the web service spent answering
// and the exchanges the device service answered; the CPU time of the run
// (every thread of the process but the stand-ins') beside the CPU time of
// the stand-ins' own threads (the test web service and the device-service
// simulator, told apart by their names) and their ratio; the connections
// the web service accepted; and how far the run raised the process's peak
// resident memory, in all and per exercise, beside the peak itself. The
// count of exercises is 100 unless HERON_SYNC_EXERCISES says otherwise.
// With HERON_SYNC_REQUESTS naming a file, the first round's requests (the
// SOAPAction and the body of each) are written there, so that two builds'
// requests can be compared byte for byte. HERON_SYNC_HABITS gives the web
// service habits of real web fronts with its connections (the soap-server
// program's --habit texts, separated by commas); a round counts only when
// every exercise is held and was sent once, and, where the service keeps its
// connections (no habits), when the whole run went over one connection: a
// client that opened one per post would otherwise be timed as if it did
// not, with the count in a counter nobody reads.
#include "bench/checks.h"
#include "bench/simunit.h"
#include "bench/webservice.h"
#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/temporaryhome.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/web/soap/transformtypes.h"
#include "liborvo/monitor/tests/connected.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/heronsamples.h"
#include "tools/orvod-sim/simulator.h"
#include "tools/soap-server/server.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QSslCertificate>
#include <QTemporaryDir>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <memory>

#include <sys/resource.h>

namespace {

// The CPU time of the whole process, threads that have ended included.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The CPU time of the stand-ins' threads, which live as long as the
// benchmark: the web service's ("soap-server") and the simulator's
// ("orvod-sim...").
double standInCpuSeconds() {
    double total = 0;
    const QString tasks = QStringLiteral("/proc/self/task");
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + '/' + task + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QByteArray name = comm.readAll().trimmed();
        if (!name.startsWith("soap-server") && !name.startsWith("orvod-sim"))
            continue;
        QFile schedstat(tasks + '/' + task + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            total += schedstat.readAll().split(' ').value(0).toLongLong() / 1e9;
    }
    return total;
}

// A field of /proc/self/status in kB ("VmHWM", "VmRSS").
double statusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// Starts a new peak: the process's peak resident memory becomes what it
// holds now.
void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// 100 unless HERON_SYNC_EXERCISES gives another number (1-250): the
// growth of the peak between two counts shows what a run keeps per exercise.
int heronExercises() {
    static const int count = [] {
        const int asked = qEnvironmentVariableIntValue("HERON_SYNC_EXERCISES");
        return asked >= 1 && asked <= 250 ? asked : 100;
    }();
    return count;
}

// The Heron on the device service and its handle, made once.
struct HeronBenchUnit : BenchSimUnit {
    bool open() {
        auto heron = std::make_shared<orvodsim::HeronDevice>();
        // A ten-minute run a day, each on a day of its own.
        std::vector<orvodsim::Bytes> files;
        const int count = heronExercises();
        for (int i = 0; i < count; ++i) {
            const int day = i % 28 + 1, month = i / 28 + 1;
            files.push_back(orvodsim::heronfile::example(1, 0, 600, false,
                                                         {2025, month, day, 7, 30, 0}));
        }
        heron->setFiles(files);
        // Release 5.4.3.2; byte 6 the number of files the library lists.
        orvodsim::Bytes identification(59, 0);
        const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02,
                                      static_cast<unsigned char>(count)};
        std::copy(release.begin(), release.end(), identification.begin() + 2);
        return BenchSimUnit::open(heron, 7, {0x0b, 0x07}, "Heron", identification);
    }
};

HeronBenchUnit& heronBenchUnit() {
    static HeronBenchUnit unit;
    static const bool opened = unit.open();
    if (!opened)
        unit.handle.reset();
    return unit;
}

// The test web service with the habits HERON_SYNC_HABITS names.
struct HeronService : BenchWebService {
    HeronService() : requestsFile(qEnvironmentVariable("HERON_SYNC_REQUESTS")) {
        // The web service lives in this process: the bodies it would keep
        // are not the run's memory.
        server.setKeepRequestBodies(!requestsFile.isEmpty());
        SoapServer::ConnectionHabits habits;
        for (const QString& habit : qEnvironmentVariable("HERON_SYNC_HABITS")
                                        .split(QLatin1Char(','), Qt::SkipEmptyParts))
            habitsKnown = SoapServer::addConnectionHabit(habit, habits) && habitsKnown;
        server.setConnectionHabits(habits);
        keepsConnections = qEnvironmentVariable("HERON_SYNC_HABITS").trimmed().isEmpty();
        AppSettings::setConnectionWaitTime(15000);
    }
    const QString requestsFile;
    bool habitsKnown = true;
    // Without habits the service ends no connection: the run has no reason
    // to open a second. The habits end or spoil connections, each in its
    // own way, so that a run under them opens as many as they make it.
    bool keepsConnections = true;
};

// What one round did; good: ended done with every exercise held by the
// service and sent once, over one connection where the service kept it.
struct HeronRound : BenchSyncRound {
    double runCpu = 0;
    double standInCpu = 0;
    int connections = 0;
    double peakKb = 0;
    double peakGrowthKb = 0;
};

// One round: a full sync run of the Heron against a fresh account. The
// first round's requests go to the service's requests file, when it names
// one.
HeronRound heronRound(HeronBenchUnit& unit, HeronService& service,
                      DataSynchronizerFactory& factory, int round) {
    SoapServer::Server& server = service.server;
    const QString account = QStringLiteral("heron%0@example.com").arg(round);
    server.addAccount(account, "secret");
    AppSettings::setSessionCredentials(account, QStringLiteral("secret"));
    const int before = server.requests().size();
    const qint64 busyBefore = server.busyNanoseconds();
    const int connectionsBefore = server.connections();
    resetPeakMemory();
    const double residentBefore = statusKilobytes("VmRSS");
    const double processCpuBefore = processCpuSeconds();
    const double standInCpuBefore = standInCpuSeconds();

    const auto begin = std::chrono::steady_clock::now();
    DataSynchronizer run(nullptr, factory.createPhases(unit.handle.get()), unit.handle.get(),
                         DataSynchronizerFactory::createWebMonitors(nullptr, unit.handle.get()),
                         Common::getTransformTypes());
    // The run's end wakes this thread, which sleeps until then: a loop that
    // polled would count its own time as the run's.
    QEventLoop waiting;
    QObject::connect(&run, &QThread::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(600000, &waiting, &QEventLoop::quit);
    run.resetProgress();
    run.start(0);
    waiting.exec();
    // The signal comes just before the thread has ended.
    const bool finished = run.wait(10000);
    HeronRound done;
    done.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    done.standInCpu = standInCpuSeconds() - standInCpuBefore;
    done.runCpu = processCpuSeconds() - processCpuBefore - done.standInCpu;
    done.peakKb = statusKilobytes("VmHWM");
    done.peakGrowthKb = done.peakKb - residentBefore;
    done.connections = server.connections() - connectionsBefore;
    const int held = server.exercises(account).size();
    int saves = 0;
    for (const SoapServer::Request& request : server.requests().mid(before))
        saves += request.word() == QLatin1String("ExercisesSaveTask");
    done.requests = server.requests().size() - before;
    const bool oneConnection = !service.keepsConnections || done.connections == 1;
    done.good = finished && run.processState() == Corvid::PROCESS_DONE &&
                held == heronExercises() && saves == held && oneConnection;
    if (!oneConnection)
        std::fprintf(stderr,
                     "the run opened %d connections for %d requests where the web service "
                     "kept one open\n",
                     done.connections, done.requests);
    if (done.good && round == 1 && !service.requestsFile.isEmpty()) {
        QFile out(service.requestsFile);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            for (const SoapServer::Request& request : server.requests().mid(before))
                out.write(request.header("SOAPAction") + '\n' + request.body + '\n');
        }
    }
    done.serverSeconds = (server.busyNanoseconds() - busyBefore) / 1e9;
    return done;
}

void BM_HeronFullSync100Exercises(benchmark::State& state) {
    HeronBenchUnit& unit = heronBenchUnit();
    if (!unit.handle) {
        BenchChecks::Fail(state, "the Heron was not mounted");
        return;
    }
    HeronService service;
    if (!service.habitsKnown) {
        BenchChecks::Fail(state, "HERON_SYNC_HABITS names no habit of the web service");
        return;
    }
    DataSynchronizerFactory factory;

    int round = 0;
    double requests = 0, serverSeconds = 0, runCpu = 0, standInCpu = 0, connections = 0;
    double peakGrowthKb = 0, peakKb = 0;
    const std::uint64_t framesBefore = unit.sim->framesReceived();
    for (auto _ : state) {
        const HeronRound done = heronRound(unit, service, factory, ++round);
        runCpu += done.runCpu;
        standInCpu += done.standInCpu;
        peakGrowthKb += done.peakGrowthKb;
        peakKb += done.peakKb;
        connections += done.connections;
        state.SetIterationTime(done.seconds);
        if (!done.good) {
            BenchChecks::Fail(state, "the run did not end well with every exercise uploaded "
                                     "once, over one connection where the service kept it");
            return;
        }
        requests += done.requests;
        serverSeconds += done.serverSeconds;
    }
    const double rounds = state.iterations();
    state.counters["exercises"] = heronExercises();
    state.counters["requests"] = requests / rounds;
    state.counters["web_service_ms"] = serverSeconds / rounds * 1000;
    state.counters["device_exchanges"] =
        static_cast<double>(unit.sim->framesReceived() - framesBefore) / rounds;
    state.counters["connections"] = connections / rounds;
    state.counters["requests_refused"] = service.server.requestsRefused() / rounds;
    state.counters["run_cpu_ms"] = runCpu / rounds * 1000;
    state.counters["stand_ins_cpu_ms"] = standInCpu / rounds * 1000;
    state.counters["cpu_ratio"] = standInCpu > 0 ? runCpu / standInCpu : 0;
    state.counters["peak_MB"] = peakKb / rounds / 1024;
    state.counters["peak_growth_MB"] = peakGrowthKb / rounds / 1024;
    state.counters["peak_growth_kB_per_exercise"] = peakGrowthKb / rounds / heronExercises();
}

// One round, which must end done with every exercise held by the service
// and sent once, with the habits HERON_SYNC_HABITS names, and over one
// connection where it names none.
bool heronRoundEnds() {
    HeronBenchUnit& unit = heronBenchUnit();
    if (!unit.handle) {
        std::fprintf(stderr, "the Heron was not mounted\n");
        return false;
    }
    HeronService service;
    if (!service.habitsKnown) {
        std::fprintf(stderr, "HERON_SYNC_HABITS names no habit of the web service\n");
        return false;
    }
    DataSynchronizerFactory factory;
    if (heronRound(unit, service, factory, 1).good)
        return true;
    std::fprintf(stderr, "the run did not end well with every exercise uploaded once, over one "
                         "connection where the service kept it\n");
    return false;
}

} // namespace

BENCHMARK(BM_HeronFullSync100Exercises)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const bool checksOnly = BenchChecks::Asked(argc, argv);
    // The settings store and the application log in a home of their own.
    CorvidTests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    if (!Common::getTransformTypes()) {
        std::fprintf(stderr, "no type model\n");
        return 1;
    }
    if (checksOnly) {
        const bool held = heronRoundEnds();
        heronBenchUnit().close();
        return BenchChecks::Outcome(held);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    heronBenchUnit().close();
    return BenchChecks::Status();
}
