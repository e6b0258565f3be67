// A whole day recorded every second (86,400 heart-rate, speed, cadence and
// altitude samples and as many located route points) exported to its HRM
// and its GPX file, each beside a plain write of the same bytes to the same
// file, opened alike and written in the export's pieces of 64 KiB, and
// beside a durable plain write of them: the same pieces written to a file
// beside it, flushed to the disk (fdatasync) and renamed into place, which
// is what the export's save file does. Each case reports its time and the
// peak of heap bytes the work needed above what was in use before it
// (peak_MB), and the size of the file (file_MB). The device side is a fake
// monitor that hands out ready collections, so only the export is
// measured. The GPX file is also made through its document form, as before
// it was streamed. Before the cases run, each streamed file is compared
// with the bytes of its plain write: a difference ends the program with a
// failure. At the end each export's time (the median of the repetitions,
// when there are several) is printed as a multiple of its durable plain
// write's, which does the same work on the disk (the target: at most 3
// times), and of its plain write's, in CPU time too, with its heap peak
// (the target: under 20 MB).
#include "bench/checks.h"
#include "bench/heap.h"
#include "corvid/ground/tests/fakemonitor.h"
#include "corvid/settings/training/gpxdocumentbuilder.h"
#include "corvid/settings/training/hrmdocument.h"
#include "corvid/settings/training/trainingexercisesmodel.h"
#include "liborvo/altitude/altimeter.h"
#include "liborvo/cadence/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/location/recorder.h"
#include "liborvo/speed/velocimeter.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned int exportDaySeconds = 86400;
constexpr double exportMegabyte = 1024.0 * 1024.0;

class ExportDayHearts : public virtual Orvo::Heartrate::Monitor {
public:
    Orvo::Range<Orvo::Optional<Orvo::Heartrate::Sample>> const&
    heartrate(Orvo::Exercise::Abstract const&) override {
        return range;
    }
    Orvo::Heartrate::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return hearts;
    }
    Orvo::Heartrate::Series const& series(Orvo::Exercise::Abstract const&) override { return none; }
    Orvo::Range<Orvo::Optional<Orvo::Heartrate::Sample>> range;
    Orvo::Heartrate::Collection hearts;
    Orvo::Heartrate::Series none;
};

class ExportDaySpeeds : public virtual Orvo::Speed::Velocimeter {
public:
    Orvo::Optional<Orvo::Speed::Sensor> const& sensor(Orvo::Exercise::Abstract const&) override {
        return noSensor;
    }
    Orvo::Range<Orvo::Optional<Orvo::Speed::Sample>> const&
    speed(Orvo::Exercise::Abstract const&) override {
        return range;
    }
    Orvo::Speed::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return speeds;
    }
    Orvo::Optional<Orvo::Speed::Sensor> noSensor;
    Orvo::Range<Orvo::Optional<Orvo::Speed::Sample>> range;
    Orvo::Speed::Collection speeds;
};

class ExportDayCadence : public virtual Orvo::Cadence::Monitor {
public:
    Orvo::Range<Orvo::Optional<unsigned char>> const&
    cadence(Orvo::Exercise::Abstract const&) override {
        return range;
    }
    Orvo::Cadence::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return cadences;
    }
    Orvo::Range<Orvo::Optional<unsigned char>> range;
    Orvo::Cadence::Collection cadences;
};

class ExportDayAltitude : public virtual Orvo::Altitude::Altimeter {
public:
    Orvo::Range<Orvo::Optional<Orvo::Altitude::Sample>> const&
    altitude(Orvo::Exercise::Abstract const&) override {
        return range;
    }
    Orvo::Altitude::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return altitudes;
    }
    Orvo::Optional<Orvo::Altitude::Sample> const& ascent(Orvo::Exercise::Abstract const&) override {
        return none;
    }
    Orvo::Optional<Orvo::Altitude::Sample> const&
    descent(Orvo::Exercise::Abstract const&) override {
        return none;
    }
    Orvo::Optional<float> const& incline(Orvo::Exercise::Abstract const&) override { return slope; }
    Orvo::Optional<float> const& decline(Orvo::Exercise::Abstract const&) override { return slope; }
    Orvo::Range<Orvo::Optional<Orvo::Altitude::Sample>> range;
    Orvo::Altitude::Collection altitudes;
    Orvo::Optional<Orvo::Altitude::Sample> none;
    Orvo::Optional<float> slope;
};

class ExportDayRoute : public virtual Orvo::Location::Recorder {
public:
    Orvo::Location::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return route;
    }
    Orvo::Location::Collection route;
};

class ExportDayMonitor : public CorvidTest::FakeMonitor,
                         public ExportDayHearts,
                         public ExportDaySpeeds,
                         public ExportDayCadence,
                         public ExportDayAltitude,
                         public ExportDayRoute {
public:
    ExportDayMonitor() : CorvidTest::FakeMonitor(u"Heron") {
        for (unsigned int s = 0; s < exportDaySeconds; ++s) {
            const Orvo::Duration at(s * 1000u);
            hearts.emplace(at, Orvo::Heartrate::Sample(static_cast<unsigned char>(90 + s % 90)));
            speeds.emplace(at, Orvo::Speed::Sample(10.0f + float(s % 200) / 10.0f));
            cadences.emplace(at, static_cast<unsigned char>(60 + s % 50));
            altitudes.emplace(at,
                              Orvo::Altitude::Sample(100.0 + s % 300, (100.0 + s % 300) * 3.28));
            route.emplace(at, Orvo::Location::Sample(24.9 + s * 1e-6, 60.1 + s * 1e-6, 8u, 1u));
        }
    }
};

class ExportDayExercise : public Orvo::Exercise::Abstract {
public:
    unsigned int index() const override { return 0; }
    std::vector<unsigned char> const& identifier() const override { return bytes; }
    Orvo::Optional<std::u16string> const& name() const override { return title; }
    Orvo::DateTime const& start() const override { return begin; }
    Orvo::Duration const& duration() const override { return length; }

    std::vector<unsigned char> bytes;
    Orvo::Optional<std::u16string> title{std::u16string(u"Day")};
    Orvo::DateTime begin{Orvo::Date(2024, 6, 1), Orvo::Time(0, 0, 0)};
    Orvo::Duration length{exportDaySeconds * 1000u};
};

ExportDayMonitor& exportDayUnit() {
    static ExportDayMonitor* unit = new ExportDayMonitor;
    return *unit;
}

const ExportDayExercise exportDay;

// One folder for the whole run: an export and its plain write replace the
// same file.
QString exportDayPath(const char* name) {
    static QTemporaryDir* folder = new QTemporaryDir;
    return folder->filePath(QString::fromLatin1(name));
}

// The floor of an export: its bytes, ready, written to its file as the
// export opens it and in the pieces it writes.
void writePlain(const QString& path, const QByteArray& bytes) {
    constexpr qint64 piece = 64 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return;
    for (qint64 at = 0; at < bytes.size(); at += piece)
        file.write(bytes.constData() + at, std::min(piece, bytes.size() - at));
}

// The floor of an export that keeps its file whole: the plain write's
// pieces to a new file beside it, flushed to the disk and renamed over it,
// as the export's save file does.
void writeDurable(const QString& path, const QByteArray& bytes) {
    constexpr qint64 piece = 64 * 1024;
    const QString beside = path + QStringLiteral(".new");
    QFile file(beside);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return;
    for (qint64 at = 0; at < bytes.size(); at += piece)
        file.write(bytes.constData() + at, std::min(piece, bytes.size() - at));
    ::fdatasync(file.handle());
    file.close();
    std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData());
}

void exportCounters(benchmark::State& state, std::size_t peak, qint64 size) {
    state.counters["peak_MB"] = double(peak) / exportMegabyte;
    state.counters["file_MB"] = double(size) / exportMegabyte;
}

// A floor: the ready bytes written to the file the export writes.
void exportWriteCase(benchmark::State& state, const QString& path, const QByteArray& bytes,
                     void (*write)(const QString&, const QByteArray&)) {
    std::size_t peak = 0;
    for (auto _ : state) {
        const BenchHeap::Watch watch;
        write(path, bytes);
        peak = std::max(peak, watch.peak());
    }
    exportCounters(state, peak, bytes.size());
}

HrmDocument exportDayDocument() {
    HrmDocument document;
    TrainingExercisesModel::fillHrmSamples(exportDayUnit(), exportDay, document);
    return document;
}

void HrmExport(benchmark::State& state) {
    const QString path = exportDayPath("day.hrm");
    std::size_t peak = 0;
    for (auto _ : state) {
        const BenchHeap::Watch watch;
        HrmFileWriter::write(path, exportDayDocument());
        peak = std::max(peak, watch.peak());
    }
    exportCounters(state, peak, QFile(path).size());
}

void HrmPlainWrite(benchmark::State& state) {
    exportWriteCase(state, exportDayPath("day.hrm"), HrmFileWriter::text(exportDayDocument()),
                    writePlain);
}

void HrmDurableWrite(benchmark::State& state) {
    exportWriteCase(state, exportDayPath("day.hrm"), HrmFileWriter::text(exportDayDocument()),
                    writeDurable);
}

void GpxExport(benchmark::State& state) {
    const QString path = exportDayPath("day.gpx");
    std::size_t peak = 0;
    for (auto _ : state) {
        const BenchHeap::Watch watch;
        GpxDocumentBuilder::writeFile(exportDayUnit(), exportDay, path, nullptr);
        peak = std::max(peak, watch.peak());
    }
    exportCounters(state, peak, QFile(path).size());
}

// The same file through the document form (every point an element of one
// document, its text split into lines), as the export wrote it before it
// streamed: the figure the streamed export is compared with.
void GpxDocumentExport(benchmark::State& state) {
    const QString path = exportDayPath("day.gpx");
    std::size_t peak = 0;
    for (auto _ : state) {
        const BenchHeap::Watch watch;
        writePlain(path, GpxDocumentBuilder::fileBytes(
                             GpxDocumentBuilder::documentText(exportDayUnit(), exportDay)));
        peak = std::max(peak, watch.peak());
    }
    exportCounters(state, peak, QFile(path).size());
}

QByteArray gpxDayBytes() {
    static const QByteArray bytes =
        GpxDocumentBuilder::fileBytes(GpxDocumentBuilder::documentText(exportDayUnit(), exportDay));
    return bytes;
}

void GpxPlainWrite(benchmark::State& state) {
    exportWriteCase(state, exportDayPath("day.gpx"), gpxDayBytes(), writePlain);
}

void GpxDurableWrite(benchmark::State& state) {
    exportWriteCase(state, exportDayPath("day.gpx"), gpxDayBytes(), writeDurable);
}

} // namespace

BENCHMARK(HrmExport)->Unit(benchmark::kMillisecond);
BENCHMARK(HrmPlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(HrmDurableWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(GpxExport)->Unit(benchmark::kMillisecond);
BENCHMARK(GpxDocumentExport)->Unit(benchmark::kMillisecond);
BENCHMARK(GpxPlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(GpxDurableWrite)->Unit(benchmark::kMillisecond);

namespace {

// The console's report, with each run's time and heap peak kept for the
// figures at the end.
class ExportReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            Kept& kept = m_kept[run.run_name.function_name];
            kept.times.push_back(run.GetAdjustedRealTime());
            kept.cpuTimes.push_back(run.GetAdjustedCPUTime());
            const auto peak = run.counters.find("peak_MB");
            if (peak != run.counters.end())
                kept.peak = std::max(kept.peak, double(peak->second.value));
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void figures() const {
        const std::pair<const char*, const char*> kinds[] = {
            {"Hrm", "Export"}, {"Gpx", "Export"}, {"Gpx", "DocumentExport"}};
        for (const auto& [kind, way] : kinds) {
            const auto exported = m_kept.find(std::string(kind) + way);
            const auto plain = m_kept.find(std::string(kind) + "PlainWrite");
            const auto durable = m_kept.find(std::string(kind) + "DurableWrite");
            if (exported == m_kept.end() || plain == m_kept.end() || durable == m_kept.end())
                continue;
            const double exportTime = median(exported->second.times);
            const double exportCpu = median(exported->second.cpuTimes);
            const double plainTime = median(plain->second.times);
            const double plainCpu = median(plain->second.cpuTimes);
            const double durableTime = median(durable->second.times);
            const double durableCpu = median(durable->second.cpuTimes);
            if (plainTime <= 0 || plainCpu <= 0 || durableTime <= 0 || durableCpu <= 0)
                continue;
            std::printf("%s %s of a day: %.2f ms, %.2fx a durable plain write of the same bytes "
                        "(%.2f ms; target at most 3x; in CPU time %.2fx), %.2fx a plain write "
                        "(%.2f ms; in CPU time %.2fx); medians of %zu, %zu and %zu runs; heap "
                        "peak %.1f MB (target under 20 MB)\n",
                        kind, way, exportTime, exportTime / durableTime, durableTime,
                        exportCpu / durableCpu, exportTime / plainTime, plainTime,
                        exportCpu / plainCpu, exported->second.times.size(),
                        durable->second.times.size(), plain->second.times.size(),
                        exported->second.peak);
        }
    }

private:
    struct Kept {
        std::vector<double> times;
        std::vector<double> cpuTimes;
        double peak = 0;
    };
    static double median(std::vector<double> times) {
        if (times.empty())
            return 0;
        std::sort(times.begin(), times.end());
        const std::size_t middle = times.size() / 2;
        return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    }
    std::map<std::string, Kept> m_kept;
};

// Each streamed file is the bytes its plain write stands for: a faster
// export that wrote other bytes would measure nothing.
bool exportSameBytes() {
    bool same = true;
    const struct {
        const char* name;
        QByteArray expected;
        void (*write)(const QString&);
    } files[] = {
        {"day.hrm", HrmFileWriter::text(exportDayDocument()),
         [](const QString& path) { HrmFileWriter::write(path, exportDayDocument()); }},
        {"day.gpx", gpxDayBytes(),
         [](const QString& path) {
             GpxDocumentBuilder::writeFile(exportDayUnit(), exportDay, path, nullptr);
         }},
    };
    for (const auto& file : files) {
        const QString path = exportDayPath(file.name);
        file.write(path);
        QFile written(path);
        const bool equal = written.open(QIODevice::ReadOnly) && written.readAll() == file.expected;
        std::printf("%s: the streamed file is %s bytes of its plain write (%.1f MB)\n", file.name,
                    equal ? "the same" : "NOT the same",
                    double(file.expected.size()) / exportMegabyte);
        same = same && equal;
    }
    return same;
}

} // namespace

int main(int argc, char** argv) {
    const bool checksOnly = BenchChecks::Asked(argc, argv);
    QCoreApplication application(argc, argv);
    exportDayUnit();
    if (checksOnly)
        return BenchChecks::Outcome(exportSameBytes());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!exportSameBytes())
        return 1;
    ExportReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.figures();
    benchmark::Shutdown();
    return 0;
}
