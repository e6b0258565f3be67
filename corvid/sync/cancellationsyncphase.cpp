// The cancellation phase.
#include "corvid/sync/cancellationsyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/common.h"
#include "corvid/sync/commonoperations.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/monitor/cancellationmonitor.h"

#include "liborvo/activity/activity.h"

#include <QCoreApplication>

// Clears an activity monitor whose reservation the web service reports as cancelled, then confirms
// that to the service. run() looks up the trainer and the web monitor, connects the two reply
// signals and sends the read; from there the replies drive the phase. A false read reply ends it
// as done. A true one has the history and then the program removed from the unit, and the save
// goes out after both helpers succeeded; its reply brings the phase to 100 %.
CancellationSyncPhase::CancellationSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                                             int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    AppLog::write(0, QStringLiteral(" ------ CancellationSyncPhase - constructor"));
    _resultMessage = uiText(151);
}

bool CancellationSyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(
        QCoreApplication::translate("CancellationSyncPhase", "Checking cancellation data..."));
    AppLog::write(1, QStringLiteral("Synching cancellation data..."));
    AppLog::write(0, QStringLiteral("CancellationSyncPhase::run"));
    _hrmLocal = hrmLocal;
    _hrmWeb = hrmWeb;
    // A dynamic_cast of null gives null, so a missing handle and a unit that is no trainer both
    // end up in the check below.
    _tc_trainer = dynamic_cast<Orvo::Activity::Trainer*>(hrmLocal ? hrmLocal->monitor() : nullptr);
    _remote = findWebMonitor<Corvid::Cancellation::Monitor>(hrmWeb);

    if (!_hrmLocal || !_remote || !_tc_trainer) {
        AppLog::write(0, QStringLiteral("_hrmLocal == NULL || remote == NULL || _tc_trainer == "
                                        "NULL"));
        // A unit that cannot be cleared is no error: the done state lets the synchronizer go on to
        // the next phase. The false returned here has no part in that, since
        // DataSynchronizer::startPhase() ignores what run() returns.
        report(100, Corvid::PHASE_DONE);
        return false;
    }

    // The replies are signals of the SOAP monitor alone: connected by name,
    // a monitor without them fails here instead of never answering.
    disconnect(_remote, SIGNAL(SIGNAL_readCancellationReady(bool)), nullptr, nullptr);
    // A null receiver drops every connection of the signal, whoever made it. Without this a second
    // run() on the same monitor would call each slot twice per reply.
    disconnect(_remote, SIGNAL(SIGNAL_saveCancellationReady(bool)), nullptr, nullptr);
    const bool connected = connect(_remote, SIGNAL(SIGNAL_readCancellationReady(bool)), this,
                                   SLOT(SLOT_readCancellationReady(bool))) &&
                           connect(_remote, SIGNAL(SIGNAL_saveCancellationReady(bool)), this,
                                   SLOT(SLOT_saveCancellationReady(bool)));
    if (!connected) {
        AppLog::write(0, QStringLiteral("Cannot connect signals: readCancellationReady, "
                                        "saveCancellationReady!"));
        // Ends the phase but not the run: the synchronizer counts a failed attempt and still
        // starts the next phase.
        report(100, Corvid::PHASE_DONE_WITH_ERROR);
        return false;
    }

    _remote->setProvider(_provider);
    _remote->readCancellation();
    report(20, Corvid::PHASE_RUNNING);
    return true;
}

void CancellationSyncPhase::SLOT_readCancellationReady(bool cancelled) {
    AppLog::write(0, QStringLiteral("CancellationSyncPhase::SLOT_readCancellationReady"));
    report(40, Corvid::PHASE_RUNNING);
    if (!cancelled) {
        AppLog::write(2, QStringLiteral("No need cancelled the reservation, continue to next "
                                        "phase"));
        report(100, Corvid::PHASE_DONE);
        return;
    }

    int state = Corvid::PHASE_DONE;
    QString message;
    bool cleared = false;
    const bool worked = guardDeviceWork(
        QStringLiteral("Offline error in writing cancellation data. Message: %0"),
        QStringLiteral("Connection error in writing cancellation data. Message: %0"),
        QStringLiteral("Error in synchronizing cancellation data. Message: %0"), [&] {
            // The unit's own start serves as the expected one, so the test for a new reservation
            // does not match here. With `cancelled` true as keepCurrentDay, an active program with
            // a start after the year 2000 and memory that is not full leads to reset(0), otherwise
            // to reset(1).
            const Orvo::DateTime start = _tc_trainer->program().start().value();
            // The program goes only after the history: a unit whose history
            // could not be cleared keeps the program that dates it.
            cleared =
                Common::removeActivityHistory(_hrmLocal, start, cancelled, &state, &message,
                                              _linkType) &&
                state == Corvid::PHASE_DONE &&
                Common::removeProgramAndSetDefaults(_hrmLocal, &state, &message, _linkType, true) &&
                state == Corvid::PHASE_DONE;
        });
    if (!worked)
        return;
    if (!cleared) {
        // The helpers left the failure's state and text in the two locals; reporting them is what
        // stops the run.
        report(50, static_cast<Corvid::SyncPhaseState>(state), message);
        return;
    }
    _remote->saveCancellation(cancelled);
}

void CancellationSyncPhase::SLOT_saveCancellationReady(bool) {
    AppLog::write(0, QStringLiteral("CancellationSyncPhase::SLOT_saveCancellationReady"));
    report(100, Corvid::PHASE_DONE);
}
