// The phase base's report and its shared handling of device failures.
#include "corvid/sync/syncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/uitext.h"
#include "liborvo/connection/exception.h"
#include "liborvo/system/exception.h"

#include <QException>

namespace {

// Gives the phases a common way to report and to run device work. guardDeviceWork calls the given
// function, turns an exception into a log line, a state and a user text, records the state and
// passes it to report, which emits it. report lets running and offline states through until a
// final state has gone out; from then on _finalReported makes it drop the rest.
QString syncPhaseLostText(int textId, CorvidGlobals::LinkType::Type linkType) {
    return uiText(textId) + QLatin1Char(' ') + uiConnectionGuidance(linkType);
}

} // namespace

SyncPhase::SyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType)
    : QObject(nullptr), _phaseIndex(phaseIndex), _linkType(linkType), _phaseType(phaseType) {}

void SyncPhase::report(int percent, Corvid::SyncPhaseState state, const QString& message) {
    if (_finalReported) {
        AppLog::write(2, QStringLiteral("Phase %0 has ended; report %1 dropped.")
                             .arg(_phaseIndex)
                             .arg(static_cast<int>(state)));
        return;
    }
    // Set before the emit, so a receiver that causes another report during the signal is already
    // refused. Offline is not final, which lets a phase go on with its remaining writes.
    _finalReported = state != Corvid::PHASE_RUNNING && state != Corvid::PHASE_OFFLINE;
    emit SIGNAL_myState(_phaseIndex, percent, state, message);
}

// The offline text built here is not null, so a lost unit is reported as PHASE_OFFLINE.
bool SyncPhase::guardDeviceWork(const QString& dataWords, const std::function<void()>& work) {
    // Joined, not arg()'d: a "%" in the words must not become a placeholder.
    const QString tail =
        QStringLiteral(" error in synchronizing ") + dataWords + QStringLiteral(". Message: %0");
    return guardDeviceWork(QStringLiteral("Offline") + tail, QStringLiteral("Connection") + tail,
                           QStringLiteral("Error in synchronizing ") + dataWords +
                               QStringLiteral(". Message: %0"),
                           work);
}

bool SyncPhase::guardDeviceWork(const QString& offlineLog, const QString& connectionLog,
                                const QString& otherLog, const std::function<void()>& work,
                                int failurePercent) {
    // The report goes out after the handler has ended: it may start the
    // next phase, which should not run inside a catch block.
    Corvid::SyncPhaseState state = Corvid::PHASE_ERROR;
    QString message;
    int percent = 0;
    try {
        // Reset on entry, so a state left by an earlier guard does not pass for this one's. If a
        // nested guard catches a failure and work still returns, the nested state stays.
        _guardedState = Corvid::PHASE_DONE;
        work();
        return true;
    } catch (const Orvo::Connection::Offline& e) {
        // With a null offline text a lost unit counts as a connection error: text 11 and
        // PHASE_ERROR, which ends the phase, instead of text 10 and PHASE_OFFLINE.
        const bool apart = !offlineLog.isNull();
        AppLog::write(
            1, QString(apart ? offlineLog : connectionLog).arg(QString::fromLatin1(e.name())));
        if (apart)
            state = Corvid::PHASE_OFFLINE;
        message = syncPhaseLostText(apart ? 10 : 11, _linkType);
    } catch (const Orvo::Connection::Exception& e) {
        AppLog::write(1, QString(connectionLog).arg(QString::fromLatin1(e.name())));
        message = syncPhaseLostText(11, _linkType);
        // The caller's failurePercent applies in this handler and the next; the others report 0.
        percent = failurePercent;
    } catch (const Orvo::Exception::Abstract& e) {
        AppLog::write(1, QString(otherLog).arg(QString::fromLatin1(e.name())));
        message = uiText(9);
        percent = failurePercent;
    } catch (const QUnhandledException&) {
        // Before its base, which would take it too.
        AppLog::write(0, QStringLiteral("QtConcurrent::UnhandledException"));
        message = syncPhaseLostText(11, _linkType);
    } catch (const QException&) {
        AppLog::write(0, QStringLiteral("QtConcurrent::Exception"));
        message = syncPhaseLostText(11, _linkType);
    } catch (...) {
        // Takes whatever is left, because Qt does not support exceptions leaving a slot it has
        // called.
        AppLog::write(0, QStringLiteral("... Exception"));
        message = syncPhaseLostText(11, _linkType);
    }
    _guardedState = state;
    report(percent, state, message);
    return false;
}
