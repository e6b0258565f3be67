// The reservation phase.
#include "corvid/sync/reservationsyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/common.h"
#include "corvid/sync/commonoperations.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/programconversions.h"
#include "corvid/sync/usersettings.h"
#include "corvid/web/monitor/reservationmonitor.h"

#include "liborvo/activity/activity.h"
#include "liborvo/clock/watch.h"
#include "liborvo/product/monitor.h"
#include "liborvo/user/monitor.h"

#include <QCoreApplication>

// Carries a reservation from the web service to the unit in steps driven by the web monitor's
// signals. run looks up the device and web interfaces, connects the slots and starts the load. The
// loaded slot checks the reservation, writes user settings, program and product settings in that
// order, and asks the monitor to save; the saved slot then has the old activity history removed
// and ends the phase. The starts found in the loaded slot are kept in members, because the program
// comparison and the saved slot need them later. Device work between load and save runs inside
// guardDeviceWork, which turns exceptions into reports.
ReservationSyncPhase::ReservationSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                                           int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    AppLog::write(0, QStringLiteral(" ------ ReservationSyncPhase - constructor"));
    _resultMessage = uiText(150);
}

bool ReservationSyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(
        QCoreApplication::translate("ReservationSyncPhase", "Checking reservation data..."));
    AppLog::write(1, QStringLiteral("Synching reservation data..."));
    AppLog::write(0, QStringLiteral("ReservationSyncPhase::run"));
    // Both starts are cleared first, so that a second run of the same object cannot compare the
    // reservation with a start read in an earlier one.
    _programStart = QDateTime();
    _reservedStart = QDateTime();
    // A missing unit and one taught in this run end the phase alike: done, nothing written, and
    // true for the caller. The null test has to come before monitor() is called below.
    if (!hrmLocal || hrmLocal->teachingDone()) {
        AppLog::write(2, QStringLiteral("Teaching is on going, continue to next phase."));
        report(100, Corvid::PHASE_DONE);
        return true;
    }

    Orvo::Monitor::Abstract* device = hrmLocal->monitor();
    // dynamic_cast yields null for a monitor without the interface and for a null monitor alike,
    // so the single test below covers both cases.
    _tc_user = dynamic_cast<Orvo::User::Monitor*>(device);
    _tc_trainer = dynamic_cast<Orvo::Activity::Trainer*>(device);
    _tc_product = dynamic_cast<Orvo::Product::Monitor*>(device);
    _tc_watch = dynamic_cast<Orvo::Clock::Watch*>(device);
    _remote = findWebMonitor<Corvid::Reservation::Monitor>(hrmWeb);
    _hrmLocal = hrmLocal;
    _hrmWeb = hrmWeb;
    // A unit without one of these interfaces cannot take a reservation. The phase then counts as
    // done, not as failed, and false tells the caller that no load was started.
    if (!_tc_user || !_tc_trainer || !_tc_product || !_tc_watch || !_remote) {
        report(100, Corvid::PHASE_DONE);
        return false;
    }

    // A null receiver drops the connections of all receivers to the signal. Without this, a slot
    // connected in an earlier run would be called for this load too, or twice if it belongs to
    // this object.
    disconnect(_remote, SIGNAL(reservationsLoad()), nullptr, nullptr);
    disconnect(_remote, SIGNAL(reservationsSaved()), nullptr, nullptr);
    disconnect(_remote, SIGNAL(monitorError(Corvid::SyncPhaseState, QString)), nullptr, nullptr);
    connect(_remote, SIGNAL(reservationsLoad()), this, SLOT(SLOT_loadReservationsReady()));
    connect(_remote, SIGNAL(reservationsSaved()), this, SLOT(SLOT_saveReservationsReady()));
    connect(_remote, SIGNAL(monitorError(Corvid::SyncPhaseState, QString)), this,
            SLOT(SLOT_reservationMonitorError(Corvid::SyncPhaseState, QString)));

    // Signals, provider and source monitors are in place before the load starts, so an answer that
    // comes at once still finds its slot.
    _remote->setProvider(_provider);
    _remote->setSourceMonitors(hrmWeb);
    _remote->loadReservations();
    report(20, Corvid::PHASE_RUNNING);
    return true;
}

// An early return inside the work function counts as success to the guard, so worked is false just
// when an exception was caught. The cases of a missing or unusable reservation therefore make
// their own final report before they return.
void ReservationSyncPhase::SLOT_loadReservationsReady() {
    AppLog::write(0, QStringLiteral("ReservationSyncPhase::SLOT_loadReservationsReady"));
    const bool worked = guardDeviceWork(
        QStringLiteral("Offline error in writing reservation. Message: %0"),
        QStringLiteral("Connection error in writing reservation. Message: %0"),
        QStringLiteral("Error in writing reservation. Message: %0"), [this] {
            const Orvo::Activity::Program& program = _tc_trainer->program();
            // Without an active program and a usable start, _programStart stays invalid as run
            // left it, and writeActivityProgram then writes the program without comparing.
            if (program.active() && program.start().usable())
                _programStart = Common::toQDateTime(program.start().value());

            // An empty user name still names a pupil; only a missing one
            // does not.
            if (!_remote->target() || !_remote->productSettings() || !_remote->userType() ||
                _remote->userName().isNull()) {
                AppLog::write(2, QStringLiteral("Reservation not available on database, "
                                                "continue to next phase."));
                report(100, Corvid::PHASE_DONE);
                return;
            }
            // A start the unit cannot hold (a service's "never") is none:
            // the reservation names no period, as one without a start.
            // Checked once here, it reaches the program, the comparison
            // with the unit's and the history removal only as a time the
            // unit holds.
            _startRange = program.start().limit();
            _reservedStart = Common::unitTime(_remote->target()->start(),
                                              {QStringLiteral("reserved period start"),
                                               QStringLiteral("the reservation names no period")},
                                              _startRange);
            // Tested before the first write, so a reservation without a usable start ends the
            // phase while the unit's settings and program are still unchanged.
            if (_reservedStart.isNull()) {
                report(0, Corvid::PHASE_FAILED, uiText(136).arg(uiText(75)));
                return;
            }
            report(40, Corvid::PHASE_RUNNING);
            if (writeReservation())
                report(50, Corvid::PHASE_RUNNING);
        });
    // Matters after a lost unit: PHASE_OFFLINE does not end the phase, so this running report
    // still goes out. After the other caught failures the phase has ended and report drops it.
    if (!worked)
        report(50, Corvid::PHASE_RUNNING);
}

bool ReservationSyncPhase::writeReservation() {
    bool ok = false;
    const bool worked = guardDeviceWork(
        QString(),
        QStringLiteral("Connection error in writing reservation. "
                       "Message: %0"),
        QStringLiteral("Error in writing reservation. Message: %0"), [&] {
            AppLog::write(2, QStringLiteral("New reservation available"));
            // The && stops at the first write that returns false, so the reservation is not
            // confirmed after a failed step. A unit lost during the program or product step counts
            // as true there and the chain goes on.
            ok = writeReservedUserSettings() && writeActivityProgram() && writeProductSettings();
            if (ok)
                _remote->saveReservations();
        });
    if (!worked)
        return false;
    // Also reached when ok is false; if the failed step has ended the phase, report drops this
    // one.
    report(60, Corvid::PHASE_RUNNING);
    return ok;
}

// An offline exception that reaches this guard ends the phase, unlike in the two writes that
// follow: the null first text makes guardDeviceWork report PHASE_ERROR instead of PHASE_OFFLINE.
bool ReservationSyncPhase::writeReservedUserSettings() {
    int state = Corvid::PHASE_DONE;
    QString message;
    bool written = false;
    const bool worked = guardDeviceWork(
        QString(), QStringLiteral("Connection error in synchronizing user settings. Message: %0"),
        QStringLiteral("Error in synchronizing user settings. Message: %0"), [&] {
            const Orvo::User::Settings settings = Common::userSettingsFromWeb(
                _tc_user->settings(), *_remote->userType(), _hrmLocal->model());
            // Forced: the unit's own settings belong to the previous wearer
            // and never count as newer.
            written = Common::writeUserSettings(_hrmLocal, _tc_user, settings,
                                                QDateTime::currentDateTime(), &state, &message,
                                                _linkType, true);
        });
    if (!worked)
        return false;
    // Nothing written is still a success while state keeps its initial PHASE_DONE. Another state
    // is reported with its message, and false stops the chain in writeReservation.
    if (written || state == Corvid::PHASE_DONE)
        return true;
    report(50, static_cast<Corvid::SyncPhaseState>(state), message);
    return false;
}

// Writes the reserved period unless the unit's active program has the same start. If both start at
// 08:00 on the same day, the method returns true without a write; the comparison looks at the
// starts and at no other field.
bool ReservationSyncPhase::writeActivityProgram() {
    const Corvid::Object::Program::TrainingProgramInfo& target = *_remote->target();
    // Compared as the unit holds it, field by field: the unit keeps no zone.
    if (_programStart.isValid() && target.start().isValid() &&
        Common::toOrvoDateTime(_programStart) == Common::toOrvoDateTime(target.start())) {
        AppLog::write(2, QStringLiteral("The unit holds the reserved period already."));
        return true;
    }
    const bool worked = guardDeviceWork(
        QStringLiteral("Offline error in writing program settings in reservation phase. "
                       "Message: %0"),
        QStringLiteral("Connection error in writing program settings in reservation phase. "
                       "Message: %0"),
        QStringLiteral("Error in writing program settings in reservation phase. Message: %0"), [&] {
            // setDefaultsWritten follows the program write, so it is skipped when the conversion
            // or the write throws.
            const Orvo::Activity::Program program =
                convertCorvidActivityProgramToOrvoActivityProgram(_hrmLocal->model(),
                                                                  _tc_trainer->program(), target);
            _tc_trainer->program(program);
            _hrmLocal->setDefaultsWritten(true);
        });
    // The guard has already reported a lost unit, and true lets the caller go on to the product
    // settings. Another caught failure gives false and stops the chain.
    return worked || guardedState() == Corvid::PHASE_OFFLINE;
}

// The last of the three writes: true from here is what lets writeReservation confirm the
// reservation. As with the program, a lost unit does not make it false.
bool ReservationSyncPhase::writeProductSettings() {
    const bool worked = guardDeviceWork(
        QStringLiteral("Offline error in writing product settings in reservation phase. "
                       "Message: %0"),
        QStringLiteral("Connection error in writing product settings in reservation phase. "
                       "Message: %0"),
        QStringLiteral("Error in writing product settings in reservation phase. Message: %0"), [&] {
            const Orvo::Product::Settings settings = convertCorvidSettingsToOrvoSettings(
                _hrmLocal->model(), _tc_product->settings(), *_remote->productSettings());
            _tc_product->settings(settings);
        });
    return worked || guardedState() == Corvid::PHASE_OFFLINE;
}

// Runs once the service has answered the save, so the history stays on the unit as long as the
// reservation is unconfirmed.
void ReservationSyncPhase::SLOT_saveReservationsReady() {
    AppLog::write(0, QStringLiteral("ReservationSyncPhase::SLOT_saveReservationsReady"));
    int state = Corvid::PHASE_DONE;
    QString message;
    // The period the save's answer names. A start no unit can hold is
    // none (Go writes a target it never filled with its zero time, year
    // 1), and the period is the one the reservation named, as when the
    // answer carries no target.
    const Corvid::Object::Program::TrainingProgramInfo* confirmed = _remote->target();
    QDateTime start = Common::unitTime(confirmed ? confirmed->start() : QDateTime(),
                                       {QStringLiteral("confirmed period start"),
                                        QStringLiteral("the period is the one the reservation "
                                                       "named")},
                                       _startRange);
    // _reservedStart is set by now, since the loaded slot ends the phase before the save when it
    // is null.
    if (!start.isValid())
        start = _reservedStart;
    // Only a full removal: the days of the new period are the pupil's.
    const bool removed = Common::removeActivityHistory(_hrmLocal, Common::toOrvoDateTime(start),
                                                       false, &state, &message, _linkType);
    if (removed && state == Corvid::PHASE_DONE)
        report(100, Corvid::PHASE_DONE);
    else
        report(90, static_cast<Corvid::SyncPhaseState>(state), message);
}

// Passes the web monitor's failure on. A state other than running or offline is final, so reports
// that arrive after it are dropped.
void ReservationSyncPhase::SLOT_reservationMonitorError(Corvid::SyncPhaseState state,
                                                        QString message) {
    report(100, state, message);
}
