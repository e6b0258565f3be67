// A whole day recorded every second (86,400 heart-rate, speed, cadence and
// altitude samples and as many located route points) exported to its HRM
// and its GPX file, each beside a plain buffered write of the same bytes to
// the same place. Each case reports its time and the peak of heap bytes the
// work needed above what was in use before it (peak_MB), and the size of
// the file (file_MB). The device side is a fake monitor that hands out
// ready collections, so only the export is measured. The GPX file is also
// made through its document form, as before it was streamed. At the end
// each export's time is printed as a multiple of its plain write, with
// its heap peak: the targets are at most 3 times the plain write and under
// 20 MB of heap.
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

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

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

void writePlain(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(bytes);
}

void exportCounters(benchmark::State& state, std::size_t peak, qint64 size) {
    state.counters["peak_MB"] = double(peak) / exportMegabyte;
    state.counters["file_MB"] = double(size) / exportMegabyte;
}

HrmDocument exportDayDocument() {
    HrmDocument document;
    TrainingExercisesModel::fillHrmSamples(exportDayUnit(), exportDay, document);
    return document;
}

void HrmExport(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.hrm"));
    std::size_t peak = 0;
    for (auto _ : state) {
        const BenchHeap::Watch watch;
        HrmFileWriter::write(path, exportDayDocument());
        peak = std::max(peak, watch.peak());
    }
    exportCounters(state, peak, QFile(path).size());
}

void HrmPlainWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.hrm"));
    const QByteArray bytes = HrmFileWriter::text(exportDayDocument());
    std::size_t peak = 0;
    for (auto _ : state) {
        const BenchHeap::Watch watch;
        writePlain(path, bytes);
        peak = std::max(peak, watch.peak());
    }
    exportCounters(state, peak, bytes.size());
}

void GpxExport(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.gpx"));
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
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.gpx"));
    std::size_t peak = 0;
    for (auto _ : state) {
        const BenchHeap::Watch watch;
        writePlain(path, GpxDocumentBuilder::fileBytes(
                             GpxDocumentBuilder::documentText(exportDayUnit(), exportDay)));
        peak = std::max(peak, watch.peak());
    }
    exportCounters(state, peak, QFile(path).size());
}

void GpxPlainWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.gpx"));
    const QByteArray bytes =
        GpxDocumentBuilder::fileBytes(GpxDocumentBuilder::documentText(exportDayUnit(), exportDay));
    std::size_t peak = 0;
    for (auto _ : state) {
        const BenchHeap::Watch watch;
        writePlain(path, bytes);
        peak = std::max(peak, watch.peak());
    }
    exportCounters(state, peak, bytes.size());
}

} // namespace

BENCHMARK(HrmExport)->Unit(benchmark::kMillisecond);
BENCHMARK(HrmPlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(GpxExport)->Unit(benchmark::kMillisecond);
BENCHMARK(GpxDocumentExport)->Unit(benchmark::kMillisecond);
BENCHMARK(GpxPlainWrite)->Unit(benchmark::kMillisecond);

namespace {

// The console's report, with each run's time and heap peak kept for the
// figures at the end.
class ExportReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            Kept& kept = m_kept[run.benchmark_name()];
            kept.time = run.GetAdjustedRealTime();
            const auto peak = run.counters.find("peak_MB");
            if (peak != run.counters.end())
                kept.peak = peak->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void figures() const {
        const std::pair<const char*, const char*> kinds[] = {
            {"Hrm", "Export"}, {"Gpx", "Export"}, {"Gpx", "DocumentExport"}};
        for (const auto& [kind, way] : kinds) {
            const auto exported = m_kept.find(std::string(kind) + way);
            const auto plain = m_kept.find(std::string(kind) + "PlainWrite");
            if (exported == m_kept.end() || plain == m_kept.end() || plain->second.time <= 0)
                continue;
            std::printf("%s %s of a day: %.2f ms, %.1fx a plain write of the same bytes "
                        "(%.2f ms; target at most 3x), heap peak %.1f MB (target under 20 MB)\n",
                        kind, way, exported->second.time,
                        exported->second.time / plain->second.time,
                        plain->second.time, exported->second.peak);
        }
    }

private:
    struct Kept {
        double time = 0;
        double peak = 0;
    };
    std::map<std::string, Kept> m_kept;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    exportDayUnit();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ExportReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.figures();
    benchmark::Shutdown();
    return 0;
}
