// The sport phase.
#include "corvid/sync/sportsyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/exesyncphaseconverter.h"
#include "corvid/web/monitor/sportmonitor.h"

#include "liborvo/sport/trainer.h"

#include <QCoreApplication>

// Sends the unit's sport profiles to the web service in one pass. run finds the sport interfaces
// on both sides, connects the saved signal and calls saveSportsToRemote, which reads and converts
// the profiles under guardDeviceWork and hands them to the web monitor. The monitor's sportsSaved
// signal then ends the phase. A missing interface or an empty list ends it early, as done.
SportSyncPhase::SportSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                               int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    AppLog::write(0, QStringLiteral(" ------ SportSyncPhase - constructor"));
    _resultMessage = uiText(142);
    _syncDirection = 3;
}

bool SportSyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(
        QCoreApplication::translate("SportSyncPhase", "Checking sport data..."));
    AppLog::write(1, QStringLiteral("Synching sport data..."));
    AppLog::write(0, QStringLiteral("SportSyncPhase::run"));
    _unitIdentifier = hrmLocal ? hrmLocal->identifier() : QString();
    _model = hrmLocal ? hrmLocal->model() : QString();
    _trainer = hrmLocal ? dynamic_cast<Orvo::Sport::Trainer*>(hrmLocal->monitor()) : nullptr;
    _webMonitor = hrmWeb ? hrmWeb->sportMonitor() : nullptr;
    if (!_trainer || !_webMonitor) {
        report(100, Corvid::PHASE_DONE);
        return false;
    }
    report(20, Corvid::PHASE_RUNNING);
    // Connections of all receivers go first, so that one save leads to one call of the slot even
    // after an earlier run on the same monitor.
    disconnect(_webMonitor, SIGNAL(sportsSaved()), nullptr, nullptr);
    connect(_webMonitor, SIGNAL(sportsSaved()), this, SLOT(SLOT_saveSportsReady()));
    _webMonitor->setProvider(_provider);
    saveSportsToRemote();
    return true;
}

void SportSyncPhase::saveSportsToRemote() {
    AppLog::write(0, QStringLiteral("SportSyncPhase::saveSportsToRemote()"));
    if (!_trainer) {
        AppLog::write(0, QStringLiteral("No sports at all. End syncphase."));
        report(100, Corvid::PHASE_DONE);
        return;
    }
    // If reading a profile throws, the guard reports it and saveSports is not reached, so a partly
    // read list is not sent.
    guardDeviceWork(QStringLiteral("sports"), [this] {
        const QList<Corvid::Object::Sports::Sport> sports =
            ExeSyncPhaseConverter::getSportsFromMonitor(*_trainer);
        report(20, Corvid::PHASE_RUNNING);
        AppLog::write(0, QStringLiteral(" localSports.size() = %0").arg(sports.size()));
        // Nothing is sent for an empty list, so no sportsSaved signal would follow; the phase has
        // to end here.
        if (sports.isEmpty()) {
            AppLog::write(0, QStringLiteral("No sports at all. End syncphase."));
            report(100, Corvid::PHASE_DONE);
            return;
        }
        _webMonitor->saveSports(sports);
    });
}

void SportSyncPhase::SLOT_saveSportsReady() {
    report(100, Corvid::PHASE_DONE);
}
