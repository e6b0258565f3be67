// The exercise phase.
#include "corvid/sync/exercisesyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/sync/exercisefill.h"
#include "corvid/sync/unitconverters.h"
#include "corvid/web/monitor/exercisemonitor.h"
#include "corvid/web/objects/exercise.h"

#include "liborvo/connection/exception.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/system/exception.h"

#include <QCoreApplication>
#include <QDateTime>

#include <functional>
#include <memory>

namespace {

using Corvid::Object::Exercises::ExerciseHeader;

// Where a failure of the phase's device work was met: in run, while the
// headers are read, or in a pass, while an exercise is read and converted.
enum class ExerciseStage { Headers, Exercises };

struct ExerciseFailure {
    bool failed = false;
    int percent = 0;
    Corvid::SyncPhaseState state = Corvid::PHASE_ERROR;
    QString message;
};

QString exerciseLostText(int textId, int linkType) {
    return uiText(textId) + QLatin1Char(' ') + uiConnectionGuidance(linkType);
}

// Runs the work and turns what it throws into the report to make once the
// handler has ended.
ExerciseFailure exerciseGuarded(ExerciseStage stage, int linkType,
                                const std::function<void()>& work) {
    const bool headers = stage == ExerciseStage::Headers;
    // A connection or other error of a pass keeps the progress of the
    // replies that came before it.
    const int passPercent = headers ? 0 : 40;
    ExerciseFailure failure;
    failure.failed = true;
    try {
        work();
        failure.failed = false;
    } catch (const Orvo::Connection::Offline& e) {
        AppLog::write(1, (headers ? QStringLiteral("Offline error in reading exercise headers. "
                                                   "Message: %0")
                                  : QStringLiteral("Offline error in reading exercises. Message: "
                                                   "%0"))
                             .arg(QString::fromLatin1(e.name())));
        failure.percent = 0;
        failure.state = Corvid::PHASE_OFFLINE;
        failure.message = exerciseLostText(10, linkType);
    } catch (const Orvo::Connection::Exception& e) {
        AppLog::write(1, (headers ? QStringLiteral("Connection error in reading exercise headers. "
                                                   "Message: %0")
                                  : QStringLiteral("Connection error in reading exercises. "
                                                   "Message: %0"))
                             .arg(QString::fromLatin1(e.name())));
        failure.percent = passPercent;
        failure.message = exerciseLostText(11, linkType);
    } catch (const Orvo::Exception::Abstract& e) {
        AppLog::write(1, (headers ? QStringLiteral("Error in reading exercise headers. Message: "
                                                   "%0")
                                  : QStringLiteral("Error in synchronizing exercises. Message: "
                                                   "%0"))
                             .arg(QString::fromLatin1(e.name())));
        failure.percent = passPercent;
        failure.message = uiText(9);
    } catch (...) {
        // Nothing may leave a slot into the run's event loop.
        AppLog::write(0, QStringLiteral("... Exception"));
        failure.percent = passPercent;
        failure.message = uiText(9);
    }
    return failure;
}

} // namespace

ExerciseSyncPhase::ExerciseSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                                     int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    AppLog::write(0, QStringLiteral(" ------ ExerciseSyncPhase - constructor"));
    _resultMessage = uiText(143).arg(_carriedValue);
    _syncDirection = 3;
}

bool ExerciseSyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(
        QCoreApplication::translate("ExerciseSyncPhase", "Checking training data..."));
    AppLog::write(1, QStringLiteral("Synching exercise data..."));
    AppLog::write(0, QStringLiteral("ExerciseSyncPhase::run"));
    _hrmLocal = hrmLocal;
    _hrmWeb = hrmWeb;
    _starts.clear();
    _storedLines.clear();
    _checkingSent = false;
    _sentAgain = false;
    report(0, Corvid::PHASE_RUNNING);

    auto* exercises =
        hrmLocal ? dynamic_cast<Orvo::Exercise::Monitor*>(hrmLocal->monitor()) : nullptr;
    if (!exercises || !hrmWeb) {
        // The phase list gives the phase only to devices that have the
        // capability; anything else has nothing to upload.
        report(100, Corvid::PHASE_DONE);
        return false;
    }

    bool sent = false;
    bool noMonitor = false;
    const ExerciseFailure failure = exerciseGuarded(ExerciseStage::Headers, _linkType, [&] {
        const std::vector<Orvo::Exercise::Abstract*>& collection = exercises->exercises();
        emit SIGNAL_miniMessage(
            QCoreApplication::translate("ExerciseSyncPhase", "Total count of trainings: %0.")
                .arg(collection.size()));
        _hrmLocal->setExerciseHeaders(buildLocalExerciseHeaders(&collection));
        report(20, Corvid::PHASE_RUNNING);

        _exerciseMonitor = findWebMonitor<Corvid::Exercise::Monitor>(_hrmWeb);
        if (!_exerciseMonitor) {
            noMonitor = true;
            return;
        }
        disconnect(_exerciseMonitor,
                   SIGNAL(SIGNAL_loadExerciseHeadersReady(
                       QList<Corvid::Object::Exercises::ExerciseHeader>)),
                   nullptr, nullptr);
        disconnect(
            _exerciseMonitor,
            SIGNAL(SIGNAL_saveExercisesReady(QList<Corvid::Object::Exercises::ExerciseHeader>)),
            nullptr, nullptr);
        disconnect(_exerciseMonitor, SIGNAL(SIGNAL_saveExercisesUncertain()), nullptr, nullptr);
        connect(_exerciseMonitor, SIGNAL(SIGNAL_saveExercisesUncertain()), this,
                SLOT(SLOT_saveExercisesUncertain()));
        connect(
            _exerciseMonitor,
            SIGNAL(
                SIGNAL_loadExerciseHeadersReady(QList<Corvid::Object::Exercises::ExerciseHeader>)),
            this,
            SLOT(SLOT_loadExerciseHeadersReady(QList<Corvid::Object::Exercises::ExerciseHeader>)));
        connect(_exerciseMonitor,
                SIGNAL(SIGNAL_saveExercisesReady(QList<Corvid::Object::Exercises::ExerciseHeader>)),
                this,
                SLOT(SLOT_saveExercisesReady(QList<Corvid::Object::Exercises::ExerciseHeader>)));
        _exerciseMonitor->setProvider(_provider);
        _exerciseMonitor->load(_hrmLocal->exerciseHeaders());
        sent = true;
    });
    if (failure.failed) {
        report(failure.percent, failure.state, failure.message);
        return false;
    }
    if (noMonitor) {
        report(100, Corvid::PHASE_ERROR, uiText(9));
        return false;
    }
    return sent;
}

QList<ExerciseHeader> ExerciseSyncPhase::buildLocalExerciseHeaders(
    const std::vector<Orvo::Exercise::Abstract*>* exercises) {
    const Orvo::Monitor::Lock lock(*_hrmLocal->monitor());
    QList<ExerciseHeader> headers;
    if (!exercises)
        return headers;
    const int count = static_cast<int>(exercises->size());
    const QString progress =
        QCoreApplication::translate("ExerciseSyncPhase", "Checking new trainings %0/%1.");
    QCoreApplication::processEvents();
    for (int i = 0; i < count; ++i) {
        emit SIGNAL_miniMessage(progress.arg(i).arg(count));
        QCoreApplication::processEvents();
        const Orvo::Exercise::Abstract& exercise = *exercises->at(static_cast<std::size_t>(i));
        ExerciseHeader header;
        header.setName(exercise.name().valid() ? QString::fromStdU16String(exercise.name().value())
                                               : QString());
        header.setTimestamp(Common::toQDateTime(exercise.start()));
        header.setDuration(Corvid::Object::Duration(exercise.duration()));
        headers.append(header);
    }
    return headers;
}

void ExerciseSyncPhase::SLOT_loadExerciseHeadersReady(QList<ExerciseHeader> localExerciseHeaders) {
    AppLog::write(0, QStringLiteral("ExerciseSyncPhase::SLOT_loadExerciseHeadersReady, %0 stored")
                         .arg(localExerciseHeaders.size()));
    if (_checkingSent) {
        _checkingSent = false;
        checkedSentExercise(localExerciseHeaders);
        return;
    }
    _hrmWeb->setExerciseHeaders(localExerciseHeaders);
    report(40, Corvid::PHASE_RUNNING);

    enum { Waiting, Done, Minor } outcome = Minor;
    const ExerciseFailure failure = exerciseGuarded(ExerciseStage::Exercises, _linkType, [&] {
        if (!synchronize() || !_exerciseMonitor)
            return;
        if (!_hrmWeb->exercises().isEmpty()) {
            emit SIGNAL_miniMessage(
                QCoreApplication::translate("ExerciseSyncPhase", "Sending trainings to server..."));
            _exerciseMonitor->save(_hrmWeb->exercises());
            outcome = Waiting;
            return;
        }
        outcome = Done;
    });
    if (failure.failed) {
        report(failure.percent, failure.state, failure.message);
        return;
    }
    if (outcome == Done) {
        _resultMessage = uiText(143).arg(_carriedValue);
        report(100, Corvid::PHASE_DONE);
    } else if (outcome == Minor) {
        report(100, Corvid::PHASE_DONE_WITH_ERROR, uiText(17));
    }
}

const QString& ExerciseSyncPhase::storedLine(const ExerciseHeader& header) {
    const QDateTime timestamp = header.timestamp();
    // The text holds the offset of a time that is neither local nor UTC.
    const Qt::TimeSpec spec = timestamp.timeSpec();
    const int offset = spec == Qt::LocalTime || spec == Qt::UTC ? 0 : timestamp.offsetFromUtc();
    const StoredKey key(header.id(), timestamp.date().toJulianDay(),
                        timestamp.time().msecsSinceStartOfDay(), int(spec), offset);
    auto known = _storedLines.find(key);
    if (known == _storedLines.end())
        known = _storedLines
                    .emplace(key, QStringLiteral("Exercise result %0 already stored with id %1.")
                                      .arg(timestamp.toString(Qt::ISODate))
                                      .arg(header.id()))
                    .first;
    return known->second;
}

bool ExerciseSyncPhase::synchronize() {
    AppLog::write(0, QStringLiteral("ExerciseSyncPhase::synchronize"));
    Orvo::Monitor::Abstract* device = _hrmLocal->monitor();
    auto* monitor = dynamic_cast<Orvo::Exercise::Monitor*>(device);
    if (!monitor)
        return false;
    const Orvo::Monitor::Lock lock(*device);

    const std::vector<Orvo::Exercise::Abstract*>& exercises = monitor->exercises();
    const QList<ExerciseHeader> stored = _hrmWeb->exerciseHeaders();
    QList<Corvid::Object::Exercises::Exercise> toSend;
    // Also when the device holds nothing: an earlier pass's exercise must
    // not be sent again.
    _hrmWeb->setExercises(toSend);

    using Converters::UnitConverters::UnitConverterRegistry;
    Converters::UnitConverters::UnitConverter* converter =
        UnitConverterRegistry::converterFor(QString::fromStdU16String(device->info().model()));
    converter->imperial = _hrmWeb->unitSystem();

    _trainingCount = static_cast<int>(exercises.size());
    emit SIGNAL_miniMessage(
        QCoreApplication::translate("ExerciseSyncPhase", "Total count of trainings: %0.")
            .arg(_trainingCount));

    _sentExercise = nullptr;
    int position = 1;
    for (Orvo::Exercise::Abstract* exercise : exercises) {
        _exerciseRead = true;
        auto known = _starts.find(exercise->start());
        if (known == _starts.end())
            known = _starts.emplace(exercise->start(), Common::toQDateTime(exercise->start())).first;
        // Both are clock times held with the UTC spec: equal fields are the
        // same start. A header without a start holds no exercise.
        const QDateTime& start = known->second;
        for (const ExerciseHeader& header : stored) {
            if (start.isValid() && header.timestamp() == start) {
                _exerciseRead = false;
                AppLog::write(2, storedLine(header));
                countHeldUnanswered(start);
                break;
            }
        }
        if (_exerciseRead) {
            AppLog::write(2, QStringLiteral("Exercise result %0 is not stored.")
                                 .arg(start.toString(Qt::ISODate)));
            _readingText =
                QCoreApplication::translate("ExerciseSyncPhase", "Reading training %0/%1.")
                    .arg(position)
                    .arg(_trainingCount);
            emit SIGNAL_miniMessage(_readingText);
            const ExeSyncPhaseConverter::ExerciseConversion conversion{
                *device, _hrmLocal->model(), _hrmWeb->unitSystem(), _readingText,
                [this](const QString& text) { emit SIGNAL_miniMessage(text); }};
            const std::unique_ptr<Corvid::Object::Exercises::Exercise> web =
                ExeSyncPhaseConverter::createCorvidExerciseFromOrvoExMonitor(conversion, *monitor,
                                                                             *exercise, *converter);
            toSend.append(*web);
            _sentExercise = exercise;
        }
        AppLog::write(
            0, QStringLiteral("ExerciseSyncPhase. After insert exe count = %0").arg(toSend.size()));
        _hrmWeb->setExercises(toSend);
        ++position;
        if (_exerciseRead)
            break;
    }
    return true;
}

void ExerciseSyncPhase::countHeldUnanswered(const QDateTime& start) {
    // Sent by a save without a reply of its own, in a run that ended
    // before it knew: the service took it, so it went.
    if (_unansweredSaves.removeAll(start) == 0)
        return;
    ++_carriedValue;
    _resultMessage = uiText(143).arg(_carriedValue);
    AppLog::write(1, QStringLiteral("Exercise %0 of a save without reply of its own is held: it "
                                    "counts as sent.")
                         .arg(start.toString(Qt::ISODate)));
}

void ExerciseSyncPhase::SLOT_saveExercisesUncertain() {
    const QList<Corvid::Object::Exercises::Exercise> sent = _hrmWeb->exercises();
    // Until a check settles it, the service may hold it: a retry's check
    // counts it if so.
    for (const Corvid::Object::Exercises::Exercise& exercise : sent) {
        const QDateTime start = exercise.exerciseHeader().timestamp();
        if (!_unansweredSaves.contains(start))
            _unansweredSaves.append(start);
    }
    if (_sentAgain || sent.isEmpty() || _provider->replyTimedOut()) {
        // Checked once already, or the service has stopped answering (a
        // check now would wait as long again): what it saved, the next
        // run's check finds.
        _provider->reportUncertainFailure();
        return;
    }
    QList<ExerciseHeader> asked;
    for (const Corvid::Object::Exercises::Exercise& exercise : sent)
        asked.append(exercise.exerciseHeader());
    AppLog::write(1, QStringLiteral("The save of exercise %0 got no reply of its own; the "
                                    "service is asked whether it holds it.")
                         .arg(asked.first().timestamp().toString(Qt::ISODate)));
    _checkingSent = true;
    _exerciseMonitor->load(asked);
}

void ExerciseSyncPhase::checkedSentExercise(const QList<ExerciseHeader>& held) {
    QList<ExerciseHeader> saved;
    for (const Corvid::Object::Exercises::Exercise& sent : _hrmWeb->exercises()) {
        const QDateTime start = sent.exerciseHeader().timestamp();
        for (const ExerciseHeader& header : held) {
            if (header.timestamp() == start) {
                saved.append(header);
                break;
            }
        }
    }
    if (saved.size() == _hrmWeb->exercises().size()) {
        AppLog::write(1, QStringLiteral("The service holds the exercise of the save without "
                                        "reply of its own."));
        SLOT_saveExercisesReady(saved);
        return;
    }
    AppLog::write(1, QStringLiteral("The service does not hold the exercise of the save without "
                                    "reply of its own; it is sent again."));
    _sentAgain = true;
    _exerciseMonitor->save(_hrmWeb->exercises());
}

void ExerciseSyncPhase::SLOT_saveExercisesReady(QList<ExerciseHeader> localExerciseHeaders) {
    AppLog::write(0, QStringLiteral("ExerciseSyncPhase::SLOT_saveExercisesReady"));
    // A reply that names no header of an exercise sent answers some other
    // save: a front repeating an earlier save's reply, or a stale copy of
    // one read in place of this one. Whether the service holds the
    // exercise, only the service can say: it is asked, as after a save
    // without reply, and the exercise counts once the service holds it.
    for (const Corvid::Object::Exercises::Exercise& sent : _hrmWeb->exercises()) {
        const QDateTime start = sent.exerciseHeader().timestamp();
        bool answered = false;
        for (const ExerciseHeader& saved : localExerciseHeaders)
            answered = answered || saved.timestamp() == start;
        if (!answered) {
            AppLog::write(1, QStringLiteral("Save reply holds no header for exercise %0; it "
                                            "answers no save of it.")
                                 .arg(start.toString(Qt::ISODate)));
            SLOT_saveExercisesUncertain();
            return;
        }
    }
    _sentAgain = false;
    for (const Corvid::Object::Exercises::Exercise& sent : _hrmWeb->exercises())
        _unansweredSaves.removeAll(sent.exerciseHeader().timestamp());
    QList<ExerciseHeader> merged = _hrmWeb->exerciseHeaders();
    merged.append(localExerciseHeaders);
    ++_carriedValue;
    // Saved: the run needs the exercise's samples no more, and a run over
    // a full device would otherwise hold every exercise's until it ends. A
    // failed save never comes here, and the monitor decodes them again if
    // asked.
    if (_sentExercise) {
        const Orvo::Monitor::Lock lock(*_hrmLocal->monitor());
        _sentExercise->releaseDecodedData();
        _sentExercise = nullptr;
    }
    // Kept current, so that a run that fails later still tells what went.
    _resultMessage = uiText(143).arg(_carriedValue);
    if (_exerciseRead)
        SLOT_loadExerciseHeadersReady(merged);
}
