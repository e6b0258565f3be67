/*
 * Reads the exercise list of a training computer into the page's rows and exports the checked
 * exercises as HRM and GPX files. An export goes in stages: list the exercises, keep those with
 * samples or a route, number them per day, read the user settings, then write the files. What the
 * unit can do is found by dynamic casts of the one monitor object, and a missing sensor interface
 * means no data, not an error. The export locks the monitor for one stage or one exercise at a
 * time and looks for a stop request between the steps.
 */
#include "corvid/settings/training/trainingexercisesmodel.h"

#include "corvid/ground/applog.h"
#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/framework/tools.h"
#include "corvid/settings/training/gpxdocumentbuilder.h"
#include "corvid/settings/training/hrmdocument.h"
#include "corvid/settings/user/usersettingsdata.h"
#include "liborvo/altitude/altimeter.h"
#include "liborvo/cadence/monitor.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/connection/exception.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/location/recorder.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/multisport/monitor.h"
#include "liborvo/power/monitor.h"
#include "liborvo/product/monitor.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/sport/monitor.h"
#include "liborvo/user/monitor.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

void exportLog(int level, const QString& text) {
    AppLog::writeTrainingComputer(level, text);
}

bool exportStopped(AsyncOperation* operation) {
    return operation && operation->state() == AsyncOperation::StopRequested;
}

// Gives null when the monitor lacks the interface. Otherwise the pointer leads to the collection
// that samples() returned by reference; it is not owned here and must not be freed.
template <typename Interface, typename Collection>
const Collection* exportCollection(Orvo::Monitor::Abstract& monitor,
                                   const Orvo::Exercise::Abstract& exercise) {
    auto* source = dynamic_cast<Interface*>(&monitor);
    return source ? &source->samples(exercise) : nullptr;
}

// The first two arguments stay zero and days are folded into the hours: 1 day and 2 hours become
// 26 hours.
TimeSpan exportSpan(const Orvo::Duration& duration) {
    return TimeSpan(0, 0, static_cast<std::int32_t>(duration.days() * 24 + duration.hours()),
                    duration.minutes(), duration.seconds(), duration.milliseconds());
}

// A collection walked one sample per row.
template <typename Collection>
class ExportCursor {
public:
    // Without a collection the iterator points into the empty member, so that it is initialised at
    // all; has() tests the collection first and then never compares that iterator.
    explicit ExportCursor(const Collection* collection)
        : m_collection(collection), m_at(collection ? collection->begin() : m_none.begin()) {}
    bool has() const { return m_collection && m_at != m_collection->end(); }
    std::size_t size() const { return m_collection ? m_collection->size() : 0; }
    const typename Collection::value_type& current() const { return *m_at; }
    void next() {
        if (has())
            ++m_at;
    }
    bool present = false;

private:
    const Collection* m_collection;
    // Must stay declared before m_at: members are initialised in declaration order, and the
    // constructor takes begin() of this one.
    Collection m_none;
    typename Collection::const_iterator m_at;
};

// One exercise, or one sport of a multisport exercise, that the export
// writes, with its place in the numbering of its day.
struct ExportUnit {
    const Orvo::Exercise::Abstract* exercise = nullptr;
    bool samples = false;
    bool route = false;
    // Zero until the export has sorted the units by start; real numbers begin at 1.
    int number = 0;
};

// A checked exercise of the list and what of it is written.
struct ExportEntry {
    const Orvo::Exercise::Abstract* exercise = nullptr;
    bool multisport = false;
    std::vector<ExportUnit> units;
};

} // namespace

TrainingExercisesModel::TrainingExercisesModel(QObject* parent)
    : PageModel<TrainingExercisesData>(parent) {}

// Refuses only a bound unit that keeps no exercises; with no unit bound, the base class decides
// what happens.
int TrainingExercisesModel::load() {
    Orvo::Monitor::Abstract* monitor = boundMonitor();
    if (monitor && !dynamic_cast<Orvo::Exercise::Monitor*>(monitor)) {
        exportLog(1,
                  QStringLiteral("TrainingExercisesModel loading failed: monitor not available"));
        return 1;
    }
    return PageModel<TrainingExercisesData>::load();
}

// Flags go by list position. If there are too few, the remaining exercises become unchecked;
// surplus flags are ignored.
void TrainingExercisesModel::setSelection(const QList<bool>& selection) {
    QList<TrainingExerciseItem>& exercises = working().exercises;
    for (int i = 0; i < exercises.size(); ++i)
        exercises[i].checked = selection.value(i, false);
}

void TrainingExercisesModel::readDevice(Orvo::Monitor::Abstract& monitor,
                                        TrainingExercisesData& data) {
    auto* list = dynamic_cast<Orvo::Exercise::Monitor*>(&monitor);
    if (!list)
        return;
    auto* multisport = dynamic_cast<Orvo::Multisport::Monitor*>(&monitor);
    auto* sports = dynamic_cast<Orvo::Sport::Monitor*>(&monitor);
    const std::vector<Orvo::Exercise::Abstract*> exercises = list->exercises();
    for (const Orvo::Exercise::Abstract* exercise : exercises) {
        if (!exercise)
            continue;
        TrainingExerciseItem item;
        item.duration = Tools::toTimeSpan(exercise->duration());
        QDateTime start = Tools::toQDateTime(exercise->start());
        // Cuts the fraction of a second, so a start of 10:15:30.400 is kept as 10:15:30.
        start.setTime(QTime(start.time().hour(), start.time().minute(), start.time().second()));
        item.start = start;
        // Multisport is asked first, as such an exercise consists of several sports and gets the
        // general name. If the unit has neither interface, the sport stays empty.
        if (multisport && !multisport->sports(*exercise).empty())
            item.sport = tr("Multisport");
        else if (sports)
            item.sport = QString::fromStdU16String(sports->sport(*exercise).sport());
        data.exercises.append(item);
    }
}

// True as soon as one sensor has at least two samples. Counts of different sensors are not added
// up: one heart rate sample and one speed sample give false. Two rows are also what fillHrmSamples
// needs to measure the recording interval.
bool TrainingExercisesModel::hasSamples(Orvo::Monitor::Abstract* monitor,
                                        const Orvo::Exercise::Abstract* exercise) {
    if (!monitor || !exercise)
        return false;
    auto enough = [](std::size_t count) { return count >= 2; };
    if (auto* c = exportCollection<Orvo::Heartrate::Monitor, Orvo::Heartrate::Collection>(
            *monitor, *exercise))
        if (enough(c->size()))
            return true;
    if (auto* c = exportCollection<Orvo::Speed::Velocimeter, Orvo::Speed::Collection>(*monitor,
                                                                                      *exercise))
        if (enough(c->size()))
            return true;
    if (auto* c = exportCollection<Orvo::Distance::Odometer, Orvo::Distance::Collection>(*monitor,
                                                                                         *exercise))
        if (enough(c->size()))
            return true;
    if (auto* c = exportCollection<Orvo::Cadence::Monitor, Orvo::Cadence::Collection>(*monitor,
                                                                                      *exercise))
        if (enough(c->size()))
            return true;
    if (auto* c = exportCollection<Orvo::Altitude::Altimeter, Orvo::Altitude::Collection>(
            *monitor, *exercise))
        if (enough(c->size()))
            return true;
    if (auto* c =
            exportCollection<Orvo::Power::Monitor, Orvo::Power::Collection>(*monitor, *exercise))
        if (enough(c->size()))
            return true;
    return false;
}

// A single recorded location is enough here, unlike the two samples that hasSamples asks for.
bool TrainingExercisesModel::hasRoute(Orvo::Monitor::Abstract* monitor,
                                      const Orvo::Exercise::Abstract* exercise) {
    if (!monitor || !exercise)
        return false;
    auto* recorder = dynamic_cast<Orvo::Location::Recorder*>(monitor);
    return recorder && !recorder->samples(*exercise).empty();
}

// Joins year, month, day and number, two digits each: 7 March 2024 with number 2 and hrm gives
// 24030702.hrm. Two digits are a minimum, so number 100 makes the name one character longer
// instead of wrapping to 00. The HRM and GPX files of one unit share the number and differ only in
// the extension.
QString TrainingExercisesModel::fileName(const Orvo::Exercise::Abstract& exercise, int number,
                                         const QString& extension) {
    // Digits only: nothing the device reports can lead the file elsewhere.
    const Orvo::Date& date = exercise.start().date();
    // The remainder of a negative year is negative in C++; adding 100 before the second remainder
    // turns -5 into 95, so no minus sign gets into the name.
    const int year = ((date.year() % 100) + 100) % 100;
    return QStringLiteral("%1%2%3%4.%5")
        .arg(year, 2, 10, QLatin1Char('0'))
        .arg(int(date.month()) % 100, 2, 10, QLatin1Char('0'))
        .arg(int(date.day()) % 100, 2, 10, QLatin1Char('0'))
        .arg(std::max(number, 0), 2, 10, QLatin1Char('0'))
        .arg(extension);
}

// Called for laps and again for automatic laps with the same list and index. The list keeps the
// entries in the order read; the index maps each cumulative time to a position in it, which lets
// the caller go through both kinds by time.
void TrainingExercisesModel::appendLaps(const std::vector<Orvo::Circuit::Lap*>& laps,
                                        QList<HrmLap>& list, std::multimap<qint64, int>& index) {
    for (const Orvo::Circuit::Lap* lap : laps) {
        if (!lap)
            continue;
        HrmLap entry;
        entry.time = exportSpan(lap->duration().cumulative());
        if (auto* heart = dynamic_cast<const Orvo::Heartrate::Lap*>(lap)) {
            const auto& reading = heart->heartrate();
            entry.heartRate = reading.value().bpm();
            const auto& range = reading.range();
            entry.minimum = range.minimum().valid() ? range.minimum().value().bpm() : 0;
            entry.average = range.average().valid() ? range.average().value().bpm() : 0;
            entry.maximum = range.maximum().valid() ? range.maximum().value().bpm() : 0;
        }
        // The size before the append is the position the entry is about to take.
        index.emplace(entry.time.totalMilliseconds(), list.size());
        list.append(entry);
    }
}

// Fills the rows, the interval, the mode and the laps of the document. Samples are paired by
// position and not by their time: the third heart rate goes beside the third speed. A sensor that
// runs out earlier leaves its column at the default in the remaining rows, and the longest one
// sets the number of rows.
void TrainingExercisesModel::fillHrmSamples(Orvo::Monitor::Abstract& monitor,
                                            const Orvo::Exercise::Abstract& exercise,
                                            HrmDocument& document) {
    ExportCursor<Orvo::Heartrate::Collection> heart(
        exportCollection<Orvo::Heartrate::Monitor, Orvo::Heartrate::Collection>(monitor, exercise));
    ExportCursor<Orvo::Speed::Collection> speed(
        exportCollection<Orvo::Speed::Velocimeter, Orvo::Speed::Collection>(monitor, exercise));
    // Read as the device gives them; the file has no distance column.
    exportCollection<Orvo::Distance::Odometer, Orvo::Distance::Collection>(monitor, exercise);
    ExportCursor<Orvo::Cadence::Collection> cadence(
        exportCollection<Orvo::Cadence::Monitor, Orvo::Cadence::Collection>(monitor, exercise));
    ExportCursor<Orvo::Altitude::Collection> altitude(
        exportCollection<Orvo::Altitude::Altimeter, Orvo::Altitude::Collection>(monitor, exercise));
    ExportCursor<Orvo::Power::Collection> power(
        exportCollection<Orvo::Power::Monitor, Orvo::Power::Collection>(monitor, exercise));

    // Position 7 of the mode chooses the units: 1 stands for imperial, anything else or a shorter
    // mode for metric.
    const bool metric = document.sMode.size() < 8 || document.sMode.at(7) != QLatin1Char('1');
    std::size_t longest = 0;
    for (std::size_t size : {heart.size(), speed.size(), cadence.size(), altitude.size(),
                             power.size()})
        longest = std::max(longest, size);
    // Only the reservation is capped, at 16777216 rows, which keeps the conversion to int in
    // range; the loop below still appends every row.
    document.rows.reserve(document.rows.size() + int(std::min<std::size_t>(longest, 1u << 24)));
    qint64 offsets[2] = {0, 0};
    int rows = 0;
    while (heart.has() || speed.has() || cadence.has() || altitude.has() || power.has()) {
        HrmSampleRow row;
        bool offsetTaken = false;
        // Notes the time offset of the first two rows only, taken from the first sensor that still
        // has a sample, in the order of the blocks below. Later sensors of the same row find
        // offsetTaken set.
        auto takeOffset = [&](const Orvo::Duration& offset) {
            if (!offsetTaken && rows < 2) {
                offsets[rows] = static_cast<long long>(offset);
                offsetTaken = true;
            }
        };
        if (heart.has()) {
            takeOffset(heart.current().first);
            row.heartRate = heart.current().second.bpm();
            heart.present = true;
            heart.next();
        }
        if (speed.has()) {
            takeOffset(speed.current().first);
            const float value =
                metric ? speed.current().second.kmh() : speed.current().second.mph();
            // Speed is kept in tenths and cut, not rounded: 25.37 km/h becomes 253.
            row.speed = static_cast<int>(std::trunc(value * 10.0));
            speed.present = true;
            speed.next();
        }
        if (cadence.has()) {
            takeOffset(cadence.current().first);
            row.cadence = cadence.current().second;
            cadence.present = true;
            cadence.next();
        }
        if (altitude.has()) {
            takeOffset(altitude.current().first);
            const double value =
                metric ? altitude.current().second.meter() : altitude.current().second.feet();
            row.altitude = static_cast<int>(std::trunc(value));
            altitude.present = true;
            altitude.next();
        }
        if (power.has()) {
            takeOffset(power.current().first);
            row.power = power.current().second;
            power.present = true;
            power.next();
        }
        document.rows.append(row);
        ++rows;
    }

    // With fewer than two rows the caller's interval stands.
    if (rows >= 2) {
        // The offsets are in milliseconds; a difference of 90000 gives 1 minute and 30 seconds, so
        // 90. Whole hours drop out and parts of a second are cut, so differences of 3600000 or 400
        // give 0. Zero and negative results take the fixed value 238.
        const qint64 difference = offsets[1] - offsets[0];
        const qint64 minutes = (difference / 60000) % 60;
        const qint64 seconds = (difference / 1000) % 60;
        const qint64 interval = 60 * minutes + seconds;
        document.interval = interval <= 0 ? 238 : int(interval);
    }

    // Padding to eight characters makes the assignments below valid for a shorter mode; position 7
    // keeps the unit choice. Speed and altitude samples in metric units give 10100000, and power
    // alone sets three positions.
    QString mode = document.sMode.leftJustified(8, QLatin1Char('0'));
    auto flag = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
    mode[0] = flag(speed.present);
    mode[1] = flag(cadence.present);
    mode[2] = flag(altitude.present);
    mode[3] = flag(power.present);
    mode[4] = flag(power.present);
    mode[5] = flag(power.present);
    mode[6] = QLatin1Char('0');
    document.sMode = mode;

    if (auto* timer = dynamic_cast<Orvo::Circuit::Timer*>(&monitor)) {
        QList<HrmLap> laps;
        std::multimap<qint64, int> index;
        appendLaps(timer->laps(exercise), laps, index);
        appendLaps(timer->autolaps(exercise), laps, index);
        // A multimap runs in key order and keeps equal keys in order of insertion. Laps at 300 and
        // 900 seconds and an automatic lap at 600 come out as 300, 600, 900; at equal times the
        // automatic lap comes second.
        for (const auto& entry : index)
            document.laps.append(laps.at(entry.second));
    }
}

// Answers 0 when the settings were read, 1 when no unit is bound or it offers no user settings,
// and -1 after an exception during the reading. It takes no lock itself; exportExercises holds one
// around the call.
int TrainingExercisesModel::loadUserSettings(UserSettingsData& data) {
    Orvo::Monitor::Abstract* monitor = boundMonitor();
    const QString unavailable =
        QStringLiteral("TrainingExercisesModel loading failed: monitor not available");
    if (!monitor) {
        exportLog(1, unavailable);
        return 1;
    }
    try {
        // Every system but the metric one counts as imperial.
        data.unitSystem = QLocale::system().measurementSystem() == QLocale::MetricSystem
                              ? UserSettingsData::Metric
                              : UserSettingsData::Imperial;
        // The unit's own choice replaces the one from the locale, but only if it is stamped.
        if (auto* product = dynamic_cast<Orvo::Product::Monitor*>(monitor)) {
            const auto& units = product->settings().units();
            if (units.stamped())
                data.unitSystem = units.value().value() == Orvo::Product::Settings::Imperial
                                      ? UserSettingsData::Imperial
                                      : UserSettingsData::Metric;
        }
        auto* user = dynamic_cast<Orvo::User::Monitor*>(monitor);
        if (!user) {
            exportLog(1, unavailable);
            return 1;
        }
        const Orvo::User::Settings settings = user->settings();
        // Takes over a value only if its limits span a real range; with equal or reversed limits
        // the range is left as it was. A value that cannot be read is marked unusable and the
        // others are still tried, whereas a connection error is passed on and ends the whole
        // reading.
        auto offer = [](IntegerRange& range, const Orvo::Limited<unsigned char>& held) {
            try {
                if (held.limit().minimum() < held.limit().maximum()) {
                    range.value = held.value();
                    range.usable = true;
                }
            } catch (const Orvo::Connection::Exception&) {
                throw;
            } catch (const Orvo::Exception::Abstract&) {
                range.usable = false;
            }
        };
        try {
            const auto& weight = settings.weight().value();
            if (weight.limit().minimum().kilograms() < weight.limit().maximum().kilograms()) {
                data.kilograms.value = weight.value().kilograms();
                data.kilograms.usable = true;
                data.pounds.usable = true;
            }
        } catch (const Orvo::Connection::Exception&) {
            throw;
        } catch (const Orvo::Exception::Abstract&) {
            data.kilograms.usable = false;
            data.pounds.usable = false;
        }
        offer(data.hrMax, settings.hrmax().value());
        offer(data.hrSit, settings.hrsit().value());
        offer(data.vo2Max, settings.vo2max().value());
        exportLog(1, QStringLiteral("TrainingExercisesModel loading completed"));
        return 0;
    } catch (const Orvo::Exception::Abstract& e) {
        exportLog(1, QStringLiteral("TrainingExercisesModel loading failed with exception: %1")
                         .arg(Tools::exceptionMessage(e)));
    } catch (...) {
        exportLog(1,
                  QStringLiteral("TrainingExercisesModel loading failed with unknown exception"));
    }
    return -1;
}

// Answers false only when the file could not be written. A stop answers true although there is no
// file, so that it is not counted as a write failure; exportExercises looks for the stop itself
// and then answers -1.
bool TrainingExercisesModel::writeHrmFile(Orvo::Monitor::Abstract& monitor,
                                          const Orvo::Exercise::Abstract& exercise,
                                          const QDir& folder, int number,
                                          const UserSettingsData& user, AsyncOperation* operation) {
    const QString name = fileName(exercise, number, QStringLiteral("hrm"));
    if (operation) {
        operation->description(tr("Exporting HRM file %1").arg(name));
        if (exportStopped(operation))
            return true;
    }
    HrmDocument document;
    const Orvo::DateTime& start = exercise.start();
    document.date = QDate(start.date().year(), start.date().month(), start.date().day());
    document.startTime = QTime(start.time().hour(), start.time().minute(), start.time().second());
    document.length = exportSpan(exercise.duration());
    // Stays in the document only if there are fewer than two rows to measure the interval from.
    document.interval = 5;
    const auto& exerciseName = exercise.name();
    document.note = exerciseName.valid() ? QString::fromStdU16String(exerciseName.value())
                                         : QStringLiteral("exercise");
    // Must come before fillHrmSamples, which reads this character to choose between km/h and mph
    // and between metres and feet.
    document.sMode[7] = user.imperial() ? QLatin1Char('1') : QLatin1Char('0');
    document.maxHr = user.hrMax.usable ? user.hrMax.value : 0;
    document.restHr = user.hrSit.usable ? user.hrSit.value : 0;
    document.vo2max = user.vo2Max.usable ? user.vo2Max.value : 0;
    document.weight =
        user.kilograms.usable ? static_cast<int>(std::trunc(user.kilograms.value)) : 0;
    fillHrmSamples(monitor, exercise, document);
    // A stop that came while the samples were read is noticed here, before the file is begun.
    if (exportStopped(operation))
        return true;
    const QString path = folder.filePath(name);
    bool written = false;
    HrmFileWriter::write(path, document, &written);
    if (!written)
        exportLog(1,
                  QStringLiteral("TrainingExercisesModel saving to HRM: failed to write file (%1)")
                      .arg(path));
    return written;
}

// Follows the same rule as writeHrmFile: a stop found here answers true with nothing written.
bool TrainingExercisesModel::writeGpxFile(Orvo::Monitor::Abstract& monitor,
                                          const Orvo::Exercise::Abstract& exercise,
                                          const QDir& folder, int number,
                                          AsyncOperation* operation) {
    const QString name = fileName(exercise, number, QStringLiteral("gpx"));
    if (operation) {
        operation->description(tr("Exporting GPX file %1").arg(name));
        if (exportStopped(operation))
            return true;
    }
    return GpxDocumentBuilder::writeFile(monitor, exercise, folder.filePath(name), operation);
}

// Called by TrainingDataExportThread outside the GUI thread. Answers 0 on success, 1 without a
// bound unit, and -1 for a stop, an exception, unread user settings or a file that could not be
// written. Files already written are not removed here when it ends early. The operation may be
// null; then there is neither progress nor a stop.
int TrainingExercisesModel::exportExercises(const QList<bool>& selection, const QString& folder,
                                            AsyncOperation* operation) {
    if (operation) {
        operation->progress(0.0);
        if (exportStopped(operation))
            return -1;
    }
    Orvo::Monitor::Abstract* monitor = boundMonitor();
    if (!monitor) {
        exportLog(1, QStringLiteral("TrainingExercisesModel saving to HRM failed: monitor not "
                                    "available"));
        return 1;
    }
    bool unwritten = false;
    try {
        std::vector<ExportEntry> entries;
        int count = 0;
        auto* list = dynamic_cast<Orvo::Exercise::Monitor*>(monitor);
        if (!list) {
            // A unit without exercises has nothing to export.
            exportLog(1, QStringLiteral("TrainingExercisesModel saving to HRM completed"));
            if (operation)
                operation->progress(1.0);
            return 0;
        }
        {
            auto* multisport = dynamic_cast<Orvo::Multisport::Monitor*>(monitor);
            std::vector<Orvo::Exercise::Abstract*> exercises;
            {
                // This lock covers only fetching the list. The pointers are used long after it is
                // released, so they depend on the monitor keeping its exercises alive until the
                // export ends.
                Orvo::Monitor::Lock guard(*monitor);
                exercises = list->exercises();
            }
            for (std::size_t i = 0; i < exercises.size(); ++i) {
                if (exportStopped(operation))
                    return -1;
                if (int(i) >= selection.size() || !selection.at(int(i)) || !exercises[i])
                    continue;
                // The unit stays reserved while this exercise is read.
                Orvo::Monitor::Lock guard(*monitor);
                ExportEntry entry;
                entry.exercise = exercises[i];
                // Each list made whole in one statement: of a list assigned
                // and then grown, g++ 12 took the free for one of a pointer
                // inside the block (-Wfree-nonheap-object, a false alarm).
                const std::vector<Orvo::Exercise::Abstract*> sports =
                    multisport ? multisport->sports(*entry.exercise)
                               : std::vector<Orvo::Exercise::Abstract*>();
                entry.multisport = !sports.empty();
                // An ordinary exercise becomes its own single part, so one loop serves both kinds.
                // Of a multisport exercise only the sports returned for it are parts.
                const std::vector<Orvo::Exercise::Abstract*> parts =
                    entry.multisport ? sports
                                     : std::vector<Orvo::Exercise::Abstract*>{exercises[i]};
                for (const Orvo::Exercise::Abstract* part : parts) {
                    if (exportStopped(operation))
                        return -1;
                    ExportUnit unit;
                    unit.exercise = part;
                    unit.samples = hasSamples(monitor, part);
                    unit.route = hasRoute(monitor, part);
                    // The count covers units, not files: one with both samples and a route is
                    // written as two files but counts once in the progress.
                    if (unit.samples || unit.route) {
                        entry.units.push_back(unit);
                        ++count;
                    }
                }
                if (!entry.units.empty())
                    entries.push_back(entry);
            }

            // Numbered per day in order of start; equal starts each take
            // the next number, so no file replaces another of this export.
            std::vector<ExportUnit*> byStart;
            // The pointers lead into the units inside entries, so entries must not grow or be
            // reordered from here on. Only byStart is sorted; the files are still written in the
            // order of the list.
            for (ExportEntry& entry : entries)
                for (ExportUnit& unit : entry.units)
                    byStart.push_back(&unit);
            std::stable_sort(byStart.begin(), byStart.end(), [](ExportUnit* a, ExportUnit* b) {
                return a->exercise->start() < b->exercise->start();
            });
            const Orvo::Date* previous = nullptr;
            int number = 0;
            for (ExportUnit* unit : byStart) {
                const Orvo::Date& date = unit->exercise->start().date();
                // Units starting on 7 March at 08:00 and 18:00 and on 8 March at 09:00 get 1, 2
                // and 1. Only units of this export are counted, so the number of an exercise
                // depends on what else is checked.
                number = previous && *previous == date ? number + 1 : 1;
                unit->number = number;
                previous = &date;
            }
        }

        exportLog(0, QStringLiteral("TrainingExercisesModel saving to HRM: about to create HRM "
                                    "files for %1 exercises (including multisport)")
                         .arg(count));
        if (exportStopped(operation))
            return -1;

        UserSettingsData user;
        int userResult = 0;
        {
            Orvo::Monitor::Lock guard(*monitor);
            userResult = loadUserSettings(user);
        }
        if (userResult != 0) {
            if (operation)
                operation->description(tr("Failed to load user settings data."));
            return -1;
        }

        const QDir target(folder);
        int done = 0;
        // After 3 of 4 units the progress is 0.75.
        auto report = [&]() {
            if (operation && count > 0)
                operation->progress(double(done) / double(count));
        };
        for (const ExportEntry& entry : entries) {
            const Orvo::DateTime& start = entry.exercise->start();
            exportLog(0, QStringLiteral("TrainingExercisesModel saving to HRM: about to go "
                                        "through exercise %1%2")
                             .arg(static_cast<long long>(start.date()))
                             .arg(static_cast<unsigned int>(start.time())));
            if (exportStopped(operation))
                return -1;
            // Held for all files of this entry and released before the next one.
            Orvo::Monitor::Lock guard(*monitor);
            if (entry.multisport)
                exportLog(0, QStringLiteral("TrainingExercisesModel saving to HRM: processing "
                                            "multisport exercises"));
            for (const ExportUnit& unit : entry.units) {
                if (exportStopped(operation))
                    return -1;
                // A failed file is only remembered; the remaining ones are still tried and the
                // result turns to -1 at the end.
                if (unit.samples &&
                    !writeHrmFile(*monitor, *unit.exercise, target, unit.number, user, operation))
                    unwritten = true;
                if (unit.route &&
                    !writeGpxFile(*monitor, *unit.exercise, target, unit.number, operation))
                    unwritten = true;
                ++done;
                // A multisport exercise reports after each sport, an ordinary one only after the
                // loop.
                if (entry.multisport) {
                    report();
                    if (exportStopped(operation))
                        return -1;
                }
            }
            report();
            if (exportStopped(operation))
                return -1;
        }
    } catch (const Orvo::Connection::Offline& e) {
        exportLog(1, QStringLiteral("TrainingExercisesModel saving failed with "
                                    "Orvo::Connection::Offline exception: %1")
                         .arg(Tools::exceptionMessage(e)));
        return -1;
    } catch (const Orvo::Exception::Abstract& e) {
        exportLog(1,
                  QStringLiteral("TrainingExercisesModel saving to HRM failed with exception: %1")
                      .arg(Tools::exceptionMessage(e)));
        return -1;
    } catch (...) {
        exportLog(1, QStringLiteral("TrainingExercisesModel saving to HRM failed with unknown "
                                    "exception"));
        return -1;
    }
    if (unwritten) {
        exportLog(1, QStringLiteral("TrainingExercisesModel saving to HRM failed: not every file "
                                    "could be written"));
        return -1;
    }
    exportLog(1, QStringLiteral("TrainingExercisesModel saving to HRM completed"));
    // Needed for an export without units, which never reaches report().
    if (operation)
        operation->progress(1.0);
    return 0;
}
