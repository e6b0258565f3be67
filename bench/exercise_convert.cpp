// A whole day recorded every second (86,400 samples of each of the seven
// kinds, a located route point with every speed sample, 100 laps of every
// kind) converted as a sync run converts it: to the web exercise, and that
// to the XML of a request. Each case reports its time and the peak of heap
// bytes the work needed above what was in use before it (peak_MB); the web
// exercise case also what the finished object keeps (kept_MB), the XML ones
// the length of the text (xml_MB). The device side is a fake monitor that
// hands out ready collections, so only the conversion is measured.
#include "bench/checks.h"
#include "bench/heap.h"
#include "corvid/sync/exercisefill.h"
#include "corvid/sync/tests/exercisekit.h"
#include "corvid/sync/unitconverters.h"
#include "corvid/web/objects/exercise.h"
#include "corvid/web/soap/transformtypes.h"
#include "corvid/web/soap/xmlhandler.h"
#include "liborvo/altitude/altimeter.h"
#include "liborvo/cadence/monitor.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/pace/pace.h"
#include "liborvo/power/monitor.h"
#include "liborvo/system/polymorphic.h"
#include "liborvo/temperature/thermometer.h"
#include "otransform/namingpolicy.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDomDocument>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A single Day, built on first use, is the input of the checks and the timed cases alike: FillDay
// puts the collections into DayMonitor, ConvertDay hands monitor and exercise to the sync code,
// and RenderDay turns the resulting web object into XML. Both constants steer the filling as well
// as the counts DayWhole expects, so a change here carries through to both.
constexpr unsigned int daySeconds = 86400;
// Should divide daySeconds evenly: 86400 / 100 gives laps of 864 seconds that end exactly with the
// day, whereas an uneven count would leave a tail that no lap covers.
constexpr unsigned int dayLaps = 100;
// Picks the unit converter and goes into the conversion as the model. DayMonitor gives the same
// name to its base, so the two are changed together.
const QString dayModel = QStringLiteral("Heron");

// Several interfaces name their list `samples`: each kind is a part of its
// own.
class DayHearts : public virtual Orvo::Heartrate::Monitor {
public:
    // The accessors hand out references to members, so nothing is copied on the device side. The
    // references hold as long as the monitor does, which for the static Day is the rest of the
    // run.
    Orvo::Range<Orvo::Optional<Orvo::Heartrate::Sample>> const&
    heartrate(Orvo::Exercise::Abstract const&) override {
        return heartRange;
    }
    // The kinds' `samples` take the same parameter and differ only in what they return, so one
    // class could not override them all.
    Orvo::Heartrate::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return hearts;
    }
    // Stays empty: FillDay puts nothing into it, and the conversion is offered heart rates as
    // samples only.
    Orvo::Heartrate::Series const& series(Orvo::Exercise::Abstract const&) override {
        return none;
    }

    // Minimum, average and maximum, written by hand to agree with FillDay: 110 + (s / 7) % 60 runs
    // from 110 to 169. A change to that formula needs a change here.
    Orvo::Range<Orvo::Optional<Orvo::Heartrate::Sample>> heartRange{
        Orvo::Heartrate::Sample(110), Orvo::Heartrate::Sample(140), Orvo::Heartrate::Sample(169)};
    Orvo::Heartrate::Collection hearts;
    Orvo::Heartrate::Series none;
};

class DayCadence : public virtual Orvo::Cadence::Monitor {
public:
    Orvo::Range<Orvo::Optional<unsigned char>> const&
    cadence(Orvo::Exercise::Abstract const&) override {
        return cadenceRange;
    }
    Orvo::Cadence::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return cadences;
    }

    // Agrees with FillDay's 85 + (s / 11) % 10, which runs from 85 to 94.
    Orvo::Range<Orvo::Optional<unsigned char>> cadenceRange{
        static_cast<unsigned char>(85), static_cast<unsigned char>(89),
        static_cast<unsigned char>(94)};
    Orvo::Cadence::Collection cadences;
};

class DayPower : public virtual Orvo::Power::Monitor {
public:
    Orvo::Range<Orvo::Optional<unsigned int>> const&
    power(Orvo::Exercise::Abstract const&) override {
        return powerRange;
    }
    Orvo::Power::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return powers;
    }

    // Agrees with FillDay's 150 + (s * 53) % 250, which runs from 150 to 399.
    Orvo::Range<Orvo::Optional<unsigned int>> powerRange{150u, 274u, 399u};
    Orvo::Power::Collection powers;
};

class DayAltitude : public virtual Orvo::Altitude::Altimeter {
public:
    Orvo::Range<Orvo::Optional<Orvo::Altitude::Sample>> const&
    altitude(Orvo::Exercise::Abstract const&) override {
        return altitudeRange;
    }
    Orvo::Altitude::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return altitudes;
    }
    Orvo::Optional<Orvo::Altitude::Sample> const& ascent(Orvo::Exercise::Abstract const&) override {
        return climbed;
    }
    Orvo::Optional<Orvo::Altitude::Sample> const&
    descent(Orvo::Exercise::Abstract const&) override {
        return descended;
    }
    // Incline and decline share the one value, `steepest`.
    Orvo::Optional<float> const& incline(Orvo::Exercise::Abstract const&) override {
        return steepest;
    }
    Orvo::Optional<float> const& decline(Orvo::Exercise::Abstract const&) override {
        return steepest;
    }

    // Each sample is given in metres and in feet. The ends follow from FillDay: 100.0 + 299 * 0.5
    // is 249.5 metres, or 818.6 feet.
    Orvo::Range<Orvo::Optional<Orvo::Altitude::Sample>> altitudeRange{
        Orvo::Altitude::Sample(100.0, 328.1), Orvo::Altitude::Sample(175.0, 574.1),
        Orvo::Altitude::Sample(249.5, 818.6)};
    Orvo::Altitude::Collection altitudes;
    Orvo::Optional<Orvo::Altitude::Sample> climbed{Orvo::Altitude::Sample(1200.0, 3937.0)};
    Orvo::Optional<Orvo::Altitude::Sample> descended{Orvo::Altitude::Sample(1150.0, 3773.0)};
    Orvo::Optional<float> steepest{0.12f};
};

class DayTemperature : public virtual Orvo::Temperature::Thermometer {
public:
    Orvo::Range<Orvo::Optional<Orvo::Temperature::Sample>> const&
    temperature(Orvo::Exercise::Abstract const&) override {
        return temperatureRange;
    }
    Orvo::Temperature::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return temperatures;
    }

    // Celsius beside Fahrenheit. The top is FillDay's 12.0 + 39 / 2.0 = 31.5, and 31.5 * 1.8 + 32
    // = 88.7.
    Orvo::Range<Orvo::Optional<Orvo::Temperature::Sample>> temperatureRange{
        Orvo::Temperature::Sample(12.0, 53.6), Orvo::Temperature::Sample(21.5, 70.7),
        Orvo::Temperature::Sample(31.5, 88.7)};
    Orvo::Temperature::Collection temperatures;
};

class DayDistance : public virtual Orvo::Distance::Odometer {
public:
    Orvo::Optional<Orvo::Distance::Sample> const&
    distance(Orvo::Exercise::Abstract const&) override {
        return total;
    }
    Orvo::Distance::Collection const& samples(Orvo::Exercise::Abstract const&) override {
        return distances;
    }

    // 86400 * 0.0075 = 648, one step past the last distance sample, which FillDay records at
    // second 86399.
    Orvo::Optional<Orvo::Distance::Sample> total{Orvo::Distance::Sample(daySeconds * 0.0075)};
    Orvo::Distance::Collection distances;
};

using DayLap = Orvo::Polymorphic<Orvo::Circuit::Lap, Orvo::Heartrate::Lap, Orvo::Speed::Lap,
                                 Orvo::Pace::Lap, Orvo::Distance::Lap, Orvo::Cadence::Lap,
                                 Orvo::Power::Lap, Orvo::Altitude::Lap, Orvo::Temperature::Lap>;

// Joins the parts into one device. Speeds and locations come from the test kit's parts, and the
// remaining kinds from the classes above; the collections are public members that FillDay fills
// directly.
class DayMonitor : public CorvidTest::FakeMonitor,
                   public Orvo::Exercise::Monitor,
                   public SyncTest::KitLocations,
                   public SyncTest::KitSpeeds,
                   public DayHearts,
                   public DayCadence,
                   public DayPower,
                   public DayAltitude,
                   public DayTemperature,
                   public DayDistance,
                   public Orvo::Circuit::Timer {
public:
    DayMonitor() : CorvidTest::FakeMonitor(u"Heron") {}

    std::vector<Orvo::Exercise::Abstract*> const& exercises() override { return listed; }
    Orvo::Circuit::Collection const& laps(Orvo::Exercise::Abstract const&) override {
        return manual;
    }
    Orvo::Circuit::Collection const& autolaps(Orvo::Exercise::Abstract const&) override {
        return automatic;
    }

    // Points at exercises it does not own; Day puts its own exercise here.
    std::vector<Orvo::Exercise::Abstract*> listed;
    // Owns the laps that `manual` refers to by pointer. Being declared first, it is destroyed
    // after `manual`, so that list does not outlive its laps.
    std::vector<std::unique_ptr<Orvo::Circuit::Lap>> owned;
    Orvo::Circuit::Collection manual;
    // Stays empty, since FillDay adds its laps to `manual` alone; the 100 laps DayWhole expects
    // are all manual ones.
    Orvo::Circuit::Collection automatic;
};

class DayExercise : public Orvo::Exercise::Abstract {
public:
    unsigned int index() const override { return 0; }
    std::vector<unsigned char> const& identifier() const override { return id; }
    Orvo::Optional<std::u16string> const& name() const override { return title; }
    Orvo::DateTime const& start() const override { return begin; }
    Orvo::Duration const& duration() const override { return length; }

    std::vector<unsigned char> id{1, 2, 3, 4};
    Orvo::Optional<std::u16string> title{std::u16string(u"Day")};
    // The origin of the absolute times: FillDay adds offsets in milliseconds to it for the
    // location samples and the lap starts.
    Orvo::DateTime begin{2026, 6, 1, 6, 0, 0};
    Orvo::Duration length{1u, 0, 0, 0, static_cast<unsigned short>(0)};
};

// The current value comes first, then the range in the order minimum, average, maximum. All four
// must deduce to one T, so callers with plain integer literals name it, as the cadence lap does
// with unsigned char.
template <typename T>
Orvo::Essential<T> DayReading(T const& value, T const& minimum, T const& average,
                              T const& maximum) {
    return Orvo::Essential<T>(value, Orvo::Range<Orvo::Optional<T>>(minimum, average, maximum));
}

// Turns a speed into milliseconds per kilometre and per mile, dropping fractions: 24 km/h gives
// 3600000 / 24 = 150000 ms, and 241401 ms for the mile. The speed must be above zero, as it is
// divided by; the callers here pass 20 to 38.
Orvo::Pace::Sample DayPace(double kmh) {
    auto const perkm = static_cast<unsigned int>(3600000.0 / kmh);
    return Orvo::Pace::Sample(Orvo::Duration(perkm),
                              Orvo::Duration(static_cast<unsigned int>(perkm * 1.609344)));
}

// Values that change from sample to sample, so that the text of each list
// is as long as a real one's.
void FillDay(DayMonitor& unit, DayExercise const& exercise) {
    for (unsigned int s = 0; s < daySeconds; ++s) {
        // Milliseconds in unsigned arithmetic: the last second gives 86,399,000, well inside 32
        // bits. A recording of more than about 49 days would wrap round.
        Orvo::Duration const at(s * 1000u);
        // 37 and 180 share no factor, so neighbouring seconds jump about and all 180 steps from
        // 20.0 to 37.9 occur: second 1 gives 23.7 km/h, second 5 gives 20.5.
        double const kmh = 20.0 + (s * 37 % 180) / 10.0;
        double const metres = 100.0 + ((s / 13) % 300) * 0.5;
        double const celsius = 12.0 + ((s / 97) % 40) / 2.0;
        // The times only grow, so the end is the right hint for every insertion and saves a search
        // for each of the 86,400 entries of a collection.
        unit.hearts.emplace_hint(unit.hearts.end(), at,
                                 Orvo::Heartrate::Sample(static_cast<unsigned char>(
                                     110 + (s / 7) % 60)));
        unit.speeds.emplace_hint(unit.speeds.end(), at,
                                 Orvo::Speed::Sample(static_cast<float>(kmh)));
        unit.cadences.emplace_hint(unit.cadences.end(), at,
                                   static_cast<unsigned char>(85 + (s / 11) % 10));
        unit.powers.emplace_hint(unit.powers.end(), at,
                                 static_cast<unsigned short>(150 + (s * 53) % 250));
        unit.altitudes.emplace_hint(unit.altitudes.end(), at,
                                    Orvo::Altitude::Sample(metres, metres / 0.3048));
        unit.temperatures.emplace_hint(unit.temperatures.end(), at,
                                       Orvo::Temperature::Sample(celsius, celsius * 1.8 + 32));
        unit.distances.emplace_hint(unit.distances.end(), at,
                                    Orvo::Distance::Sample(s * 0.0075));
        // The first coordinate creeps on all day, from 24.9 to about 25.764, while the second
        // starts again every 3600 seconds. The LL suffix makes the offset from the start a 64-bit
        // number of milliseconds.
        unit.locations.emplace_hint(
            unit.locations.end(), at,
            Orvo::Location::Sample(24.9 + s * 1e-5, 60.1 + (s % 3600) * 1e-6, 9u, 2u,
                                   Orvo::DateTime(exercise.begin + s * 1000LL)));
    }

    unsigned int const lapSeconds = daySeconds / dayLaps;
    for (unsigned int i = 0; i < dayLaps; ++i) {
        Orvo::Duration const time(lapSeconds * 1000u);
        // Time since the start at the end of the lap: 864,000 ms for the first and 86,400,000 ms
        // for the last, the whole day.
        Orvo::Duration const split((i + 1) * lapSeconds * 1000u);
        // Lap i starts where the one before it ended; lap 1, for instance, starts 864 seconds
        // after the exercise.
        Orvo::Circuit::Lap const circuit(i, Orvo::DateTime(exercise.begin + i * lapSeconds * 1000LL),
                                         Orvo::Cumulative<Orvo::Duration>(time, split));
        // Runs from 24 to 30 and repeats every seven laps, so it stays within the 20 to 38 given
        // as the lap's speed range.
        double const kmh = 24.0 + i % 7;
        double const metres = 100.0 + i;
        auto lap = std::make_unique<DayLap>(
            circuit,
            Orvo::Heartrate::Lap(DayReading(Orvo::Heartrate::Sample(140), Orvo::Heartrate::Sample(110),
                                            Orvo::Heartrate::Sample(135),
                                            Orvo::Heartrate::Sample(165))),
            Orvo::Speed::Lap(DayReading(Orvo::Speed::Sample(static_cast<float>(kmh)),
                                        Orvo::Speed::Sample(20.0f),
                                        Orvo::Speed::Sample(static_cast<float>(kmh)),
                                        Orvo::Speed::Sample(38.0f))),
            Orvo::Pace::Lap(DayReading(DayPace(kmh), DayPace(20.0), DayPace(kmh), DayPace(38.0))),
            Orvo::Distance::Lap(Orvo::Cumulative<Orvo::Distance::Sample>(
                Orvo::Distance::Sample(lapSeconds * 0.0075),
                Orvo::Distance::Sample((i + 1) * lapSeconds * 0.0075))),
            Orvo::Cadence::Lap(DayReading<unsigned char>(90, 85, 89, 94)),
            Orvo::Power::Lap(DayReading<unsigned int>(210, 150, 220, 399)),
            Orvo::Altitude::Lap(DayReading(Orvo::Altitude::Sample(metres, metres / 0.3048),
                                           Orvo::Altitude::Sample(100.0, 328.1),
                                           Orvo::Altitude::Sample(175.0, 574.1),
                                           Orvo::Altitude::Sample(249.5, 818.6)),
                                Orvo::Altitude::Sample(12.0, 39.4),
                                Orvo::Altitude::Sample(11.5, 37.7)),
            Orvo::Temperature::Lap(DayReading(Orvo::Temperature::Sample(20.0, 68.0),
                                              Orvo::Temperature::Sample(12.0, 53.6),
                                              Orvo::Temperature::Sample(21.5, 70.7),
                                              Orvo::Temperature::Sample(31.5, 88.7))));
        // The pointer is taken before the move in the next statement, which leaves `lap` null.
        unit.manual.push_back(lap.get());
        unit.owned.push_back(std::move(lap));
    }
}

// The body of the constructor runs once both members exist, which FillDay needs as it reads the
// exercise's start. The monitor then holds a pointer to its sibling member, so a Day has to stay
// where it was built.
struct Day {
    Day() {
        FillDay(unit, exercise);
        unit.listed.push_back(&exercise);
    }
    DayExercise exercise;
    DayMonitor unit;
};

// The first call pays for the filling. Callers that measure make that call beforehand, so that
// neither its time nor its heap is counted as conversion.
Day& TheDay() {
    static Day day;
    return day;
}

std::unique_ptr<Corvid::Object::Exercises::Exercise> ConvertDay() {
    Day& day = TheDay();
    Converters::UnitConverters::UnitConverter* converter =
        Converters::UnitConverters::UnitConverterRegistry::converterFor(dayModel);
    // Set on every call, so that each conversion runs with the same unit setting whatever the
    // converter held before.
    converter->imperial = 0;
    const ExeSyncPhaseConverter::ExerciseConversion conversion{
        day.unit, dayModel, 0, QStringLiteral("Reading training 1/1."), nullptr};
    return ExeSyncPhaseConverter::createCorvidExerciseFromOrvoExMonitor(conversion, day.unit,
                                                                       day.exercise, *converter);
}

// As a request renders its body, one element a line.
QByteArray RenderDay(const Corvid::Object::Exercises::Exercise& web) {
    // The document and handler go when the function returns and only the text leaves it, so
    // document and text are in memory together just at the end of the serialising.
    QDomDocument document;
    XMLhandler handler;
    const Transform::CaseDashNamingPolicy policy;
    handler.createElementFromObject(&web, document, *Common::getTransformTypes(), policy,
                                    QString());
    return XMLhandler::serialise(document, 1);
}

constexpr double megabyte = 1024.0 * 1024.0;

// What is measured must be the whole conversion: every sample, lap and
// route point reaches the XML.
bool DayWhole() {
    const auto web = ConvertDay();
    const QByteArray xml = RenderDay(*web);
    const Corvid::Object::Samples& samples = web->samples().samples();
    // The space in "<lap " keeps a longer element name that begins with lap out of the count.
    // Start times are only required to be at least as many as the laps, as other elements may
    // carry one too. Among the sample kinds, heart rate and temperature are counted.
    const bool whole = web->lapList().size() == int(dayLaps) &&
                       samples.heartRate()->size() == int(daySeconds) &&
                       samples.temperature()->size() == int(daySeconds) &&
                       !web->route().isEmpty() && xml.count("<lap ") == int(dayLaps) &&
                       xml.count("<start-time>") >= int(dayLaps) && xml.contains("<route>");
    if (!whole)
        std::fprintf(stderr, "the day did not convert whole\n");
    return whole;
}

void ToWebObject(benchmark::State& state) {
    // Builds the day before the loop, so that the first iteration does not include it.
    TheDay();
    std::size_t peak = 0;
    std::size_t kept = 0;
    for (auto _ : state) {
        const BenchHeap::Watch watch;
        auto web = ConvertDay();
        peak = std::max(peak, watch.peak());
        // Read while `web` is still alive, so it gives what the finished object holds. The figure
        // reported is the last iteration's, whereas the peak is the highest of them all.
        kept = watch.held();
        benchmark::DoNotOptimize(web.get());
    }
    state.counters["peak_MB"] = double(peak) / megabyte;
    state.counters["kept_MB"] = double(kept) / megabyte;
}

void ToXml(benchmark::State& state) {
    // Converted before any watch starts, so the object counts as already in use and the peak is
    // that of the rendering alone.
    const auto web = ConvertDay();
    std::size_t peak = 0;
    qsizetype length = 0;
    for (auto _ : state) {
        const BenchHeap::Watch watch;
        const QByteArray xml = RenderDay(*web);
        peak = std::max(peak, watch.peak());
        length = xml.size();
    }
    state.counters["peak_MB"] = double(peak) / megabyte;
    state.counters["xml_MB"] = double(length) / megabyte;
}

// Both, as one exercise of a sync run goes: the object, its document and
// the text are alive together at the end.
void ToWebObjectAndXml(benchmark::State& state) {
    TheDay();
    std::size_t peak = 0;
    qsizetype length = 0;
    for (auto _ : state) {
        const BenchHeap::Watch watch;
        // The temporary exercise lives to the end of this statement, hence through the whole
        // rendering. It is gone when the peak is read, but the watch has recorded the highest
        // point by then.
        const QByteArray xml = RenderDay(*ConvertDay());
        peak = std::max(peak, watch.peak());
        length = xml.size();
    }
    state.counters["peak_MB"] = double(peak) / megabyte;
    state.counters["xml_MB"] = double(length) / megabyte;
}

} // namespace

BENCHMARK(ToWebObject)->Unit(benchmark::kMillisecond);
BENCHMARK(ToXml)->Unit(benchmark::kMillisecond);
BENCHMARK(ToWebObjectAndXml)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Takes --checks out of the arguments before Qt and Google Benchmark read them.
    const bool checksOnly = BenchChecks::Asked(argc, argv);
    QCoreApplication app(argc, argv);
    // Web objects find their list item types when they are made: the type
    // model comes first.
    if (!Common::getTransformTypes()) {
        std::fprintf(stderr, "no type model\n");
        return 1;
    }
    if (checksOnly)
        return BenchChecks::Outcome(DayWhole());
    benchmark::Initialize(&argc, argv);
    // Read just before the day is built, so that the difference printed below is the heap of the
    // device side alone.
    std::size_t const before = BenchHeap::InUse();
    TheDay();
    std::printf("The day's device side: %.1f MB of heap\n",
                double(BenchHeap::InUse() - before) / megabyte);
    // Runs ahead of the timed cases, so that no rates are printed for a day that lost laps or
    // samples on its way.
    if (!DayWhole())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, hence the single division by 1024. It is the highest
    // point of the whole process, with the device side and the check above included.
    std::printf("Peak resident size of the process: %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
