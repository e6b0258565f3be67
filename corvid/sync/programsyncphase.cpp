// The program phase.
#include "corvid/sync/programsyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/monitor/programmonitor.h"

#include "liborvo/cardio/program.h"
#include "liborvo/summary/summary.h"

#include <QCoreApplication>
#include <QUrl>

#include <vector>

// Sends the device's running training program and its weekly summaries to the web, one request at
// a time, each reply arriving as a signal. run() asks for the web's current program; if there is
// none the device's is saved at once, otherwise the user is asked, and a yes leads to removal and
// then saving. The program and weeks are read before the removal and kept in members for the later
// save. When a removal or save ends uncertain, the current program is loaded again to see whether
// it took effect; _checking marks that load, and _checked stops a second check of the same step.
ProgramSyncPhase::ProgramSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                                   int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    AppLog::write(0, QStringLiteral(" ------ ProgramSyncPhase - constructor"));
    _resultMessage = uiText(147);
    _syncDirection = 3;
}

// Returns false, with the phase already reported done, when the device is no cardio trainer or the
// web has no program monitor. Otherwise it returns true, even if the reading failed or no program
// is running.
bool ProgramSyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(
        QCoreApplication::translate("ProgramSyncPhase", "Checking program data..."));
    AppLog::write(1, QStringLiteral("Synching program data..."));
    Orvo::Monitor::Abstract* device = hrmLocal ? hrmLocal->monitor() : nullptr;
    _trainer = dynamic_cast<Orvo::Cardio::Trainer*>(device);
    // May stay null: the summaries are optional, and readDeviceProgram() then uses an empty list.
    _logger = dynamic_cast<Orvo::Summary::Logger*>(device);
    _programMonitor = findWebMonitor<Corvid::Program::Monitor>(hrmWeb);
    if (!_trainer || !_programMonitor) {
        _resultMessage = uiText(147);
        report(100, Corvid::PHASE_DONE);
        return false;
    }

    report(20, Corvid::PHASE_RUNNING);
    // A null receiver cuts the signal off from every receiver, not just this phase. Without this,
    // a second run on the same monitor would connect the slots twice, and one reply would start
    // the next request twice.
    disconnect(_programMonitor, SIGNAL(currentProgramLoad()), nullptr, nullptr);
    disconnect(_programMonitor, SIGNAL(programRemoved()), nullptr, nullptr);
    disconnect(_programMonitor, SIGNAL(programSaved()), nullptr, nullptr);
    disconnect(_programMonitor, SIGNAL(programRemoveUncertain()), nullptr, nullptr);
    disconnect(_programMonitor, SIGNAL(programSaveUncertain()), nullptr, nullptr);
    _checking = 0;
    _checked = 0;
    connect(_programMonitor, SIGNAL(currentProgramLoad()), this,
            SLOT(SLOT_readCurrentProgramReady()));
    connect(_programMonitor, SIGNAL(programRemoved()), this, SLOT(SLOT_removeProgramReady()));
    connect(_programMonitor, SIGNAL(programSaved()), this, SLOT(SLOT_saveProgramReady()));
    connect(_programMonitor, SIGNAL(programRemoveUncertain()), this,
            SLOT(SLOT_removeProgramUncertain()));
    connect(_programMonitor, SIGNAL(programSaveUncertain()), this,
            SLOT(SLOT_saveProgramUncertain()));
    _programMonitor->setProvider(_provider);

    // Stays false both when the reading fails and when no program is running. The guard's result
    // tells the two apart, and only the second is reported as done below.
    bool active = false;
    const bool read = guardDeviceWork(
        QStringLiteral("Offline error in reading program data. Message: %0"),
        QStringLiteral("Connection error in reading program data. Message: %0"),
        QStringLiteral("Error in reading program data. Message: %0"), [this, &active] {
            // Read twice, as the unit is asked again whether it runs the
            // program it gave.
            _trainer->program();
            active = _trainer->program().active();
            if (active)
                _programMonitor->loadCurrentProgram();
        });
    // A unit without a running program sends nothing. The report goes out
    // of the guard: it may start the next phase.
    if (read && !active)
        report(100, Corvid::PHASE_DONE);
    return true;
}

// Call it inside guardDeviceWork(), as both callers do, since it reads from the device. The
// results must outlive the call: after a removal the save runs from a later slot and does not read
// the device again.
void ProgramSyncPhase::readDeviceProgram() {
    _weeks = _logger ? _logger->weeks() : std::vector<Orvo::Summary::Week>();
    _program = _trainer->program();
}

// Serves two kinds of reply: the first load from run() and the check after an uncertain step. A
// missing object, a null id and an id of 0 all count as no program.
void ProgramSyncPhase::SLOT_readCurrentProgramReady() {
    const Corvid::Object::Program::TrainingProgramInfo* current = _programMonitor->programInfo();
    const bool held = current && !current->id().isNull() && current->id().value() != 0;
    // Has to come before the progress report and the dialog, or a check would ask the user the
    // same question again.
    if (_checking != 0) {
        checkedCurrentProgram(held);
        return;
    }
    report(40, Corvid::PHASE_RUNNING);
    if (!held) {
        guardDeviceWork(QStringLiteral("Offline error in synchronizing programs. Message: %0"),
                        QStringLiteral("Connection error in synchronizing programs. Message: %0"),
                        QStringLiteral("Error in synchronizing programs. Message: %0"),
                        [this] {
                            readDeviceProgram();
                            _programMonitor->saveProgram(_program, _weeks);
                        });
        return;
    }
    // Nothing more is requested here; the phase stays at 40 until the user's answer. This object
    // is passed along with the dialog, and its SLOT_yes() and SLOT_no() hold the two outcomes.
    QHash<QDialogButtonBox::StandardButton, QString> buttons;
    buttons.insert(QDialogButtonBox::Yes, uiText(160));
    buttons.insert(QDialogButtonBox::No, uiText(157));
    const QString host = AppSettings::loginToUrl().host();
    emit SIGNAL_showDialog(false, buttons, uiText(36),
                           uiText(156).replace(QLatin1String("%0"), host), QString(), QString(),
                           this);
    emit SIGNAL_wizCommand(Corvid::CMD_SHOW_WIZARD);
}

void ProgramSyncPhase::SLOT_yes() {
    // The web service removes only its current program, and after a save
    // that is the unit's own: the removal has to come before the save. The
    // unit is read before the removal, so that a unit that cannot give its
    // program leaves the web's program in place.
    guardDeviceWork(QStringLiteral("Offline error in saving programs. Message: %0"),
                    QStringLiteral("Connection error in saving programs. Message: %0"),
                    QStringLiteral("Error in synchronizing programs. Message: %0"), [this] {
                        readDeviceProgram();
                        _programMonitor->removeProgram();
                    });
}

// Also called directly when a check shows that the removal worked although its reply was missing.
void ProgramSyncPhase::SLOT_removeProgramReady() {
    guardDeviceWork(QStringLiteral("Offline error in saving programs. Message: %0"),
                    QStringLiteral("Connection error in saving programs. Message: %0"),
                    QStringLiteral("Error in synchronizing programs. Message: %0"),
                    [this] { _programMonitor->saveProgram(_program, _weeks); });
}

void ProgramSyncPhase::SLOT_removeProgramUncertain() {
    checkCurrentProgram(1);
}

void ProgramSyncPhase::SLOT_saveProgramUncertain() {
    checkCurrentProgram(2);
}

// Step 1 is the removal and step 2 the save. Each gets one check: a removal that is uncertain,
// checked, repeated and uncertain again finds _checked at 1 and is reported as failed. A later
// save still gets its own check, as 2 differs from 1.
void ProgramSyncPhase::checkCurrentProgram(int step) {
    if (_checked == step || _provider->replyTimedOut()) {
        // The service keeps failing the connection or the request, or has
        // stopped answering (a check now would wait as long again); the
        // next sync finds what it did.
        _provider->reportUncertainFailure();
        return;
    }
    AppLog::write(1, QStringLiteral("The program %0 got no reply; the service is asked for the "
                                    "current program.")
                         .arg(step == 1 ? QStringLiteral("removal") : QStringLiteral("save")));
    // Must be set before the load, because the reply slot uses it to tell a check from the first
    // load.
    _checking = step;
    _checked = step;
    _programMonitor->loadCurrentProgram();
}

void ProgramSyncPhase::checkedCurrentProgram(bool held) {
    const int step = _checking;
    // Cleared before acting on the reply, so that a later load is not taken for a check. _checked
    // keeps its value and so limits the repeat below.
    _checking = 0;
    // The save follows the removal: a current program after the removal is
    // the web's own still, after the save it is the unit's.
    const bool done = step == 1 ? !held : held;
    if (done) {
        if (step == 1)
            SLOT_removeProgramReady();
        else
            SLOT_saveProgramReady();
        return;
    }
    guardDeviceWork(QStringLiteral("Offline error in saving programs. Message: %0"),
                    QStringLiteral("Connection error in saving programs. Message: %0"),
                    QStringLiteral("Error in synchronizing programs. Message: %0"), [this, step] {
                        if (step == 1)
                            _programMonitor->removeProgram();
                        else
                            _programMonitor->saveProgram(_program, _weeks);
                    });
}

// Reached by the save's own signal or by a check that finds the program in place; both end the
// phase the same way.
void ProgramSyncPhase::SLOT_saveProgramReady() {
    _resultMessage = uiText(147);
    report(100, Corvid::PHASE_DONE);
}

// The web's program stays and the device's is not sent, yet the phase counts as done, not as
// failed.
void ProgramSyncPhase::SLOT_no() {
    _resultMessage = uiText(147);
    report(100, Corvid::PHASE_DONE);
}
