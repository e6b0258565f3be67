// The user phase.
#include "corvid/sync/usersyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/usersettings.h"
#include "corvid/web/monitor/usermonitor.h"

#include "liborvo/user/monitor.h"

#include <QCoreApplication>

// Brings the web user's settings to the device and then sends what the device holds back to the
// web. `run` looks up both monitors and starts the load, and the rest happens in slots: the load's
// reply is converted, written to the device and saved to the web, and the save's reply ends the
// phase. The slots use the pointers and model that `run` stores, so they depend on it having gone
// first. An error from the web monitor ends the phase from either step.
UserSyncPhase::UserSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    AppLog::write(0, QStringLiteral(" ------ UserSyncPhase - constructor"));
    _resultMessage = uiText(140);
    _syncDirection = 1;
}

bool UserSyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(QCoreApplication::translate("UserSyncPhase", "Checking user data..."));
    AppLog::write(1, QStringLiteral("Synching user data..."));
    AppLog::write(0, QStringLiteral("UserSyncPhase::run"));
    _hrmLocal = hrmLocal;
    _hrmWeb = hrmWeb;
    // A device whose monitor has no user settings gives null here. That counts as nothing to do,
    // so the phase ends as done, not as an error.
    _userMonitor = hrmLocal ? dynamic_cast<Orvo::User::Monitor*>(hrmLocal->monitor()) : nullptr;
    _webUserMonitor = hrmWeb ? hrmWeb->userMonitor() : nullptr;
    _model = hrmLocal ? hrmLocal->model() : QString();
    if (!_userMonitor || !_webUserMonitor) {
        report(100, Corvid::PHASE_DONE);
        return false;
    }
    report(20, Corvid::PHASE_RUNNING);

    // The null receiver drops every connection of these signals. Without this a second run on the
    // same monitor would call each slot twice and so write and save twice.
    disconnect(_webUserMonitor, SIGNAL(userTypeLoaded()), nullptr, nullptr);
    disconnect(_webUserMonitor, SIGNAL(userTypeSaved()), nullptr, nullptr);
    disconnect(_webUserMonitor, SIGNAL(monitorError(Corvid::SyncPhaseState, QString)), nullptr,
               nullptr);
    connect(_webUserMonitor, SIGNAL(userTypeLoaded()), this, SLOT(SLOT_loadUserTypeReady()));
    connect(_webUserMonitor, SIGNAL(userTypeSaved()), this, SLOT(SLOT_saveUserTypeReady()));
    connect(_webUserMonitor, SIGNAL(monitorError(Corvid::SyncPhaseState, QString)), this,
            SLOT(SLOT_userMonitorError(Corvid::SyncPhaseState, QString)));
    _webUserMonitor->setProvider(_provider);
    _webUserMonitor->load();
    return true;
}

void UserSyncPhase::SLOT_loadUserTypeReady() {
    AppLog::write(0, QStringLiteral("UserSyncPhase::SLOT_loadUserTypeReady"));
    const Corvid::Object::UserType* loaded = _webUserMonitor->userType();
    if (!loaded) {
        report(100, Corvid::PHASE_DONE_WITH_ERROR, uiText(17));
        return;
    }
    // Copied: a save reply replaces what the monitor holds.
    const Corvid::Object::UserType web(*loaded);
    // Before anything can fail: later phases and a retry convert with it. A
    // web user without units leaves the run's as they are.
    if (web.units() == Corvid::Object::UserType::METRIC ||
        web.units() == Corvid::Object::UserType::IMPERIAL)
        _hrmWeb->setUnitSystem(web.units());
    emit SIGNAL_saveChangedCommonSyncValues();
    report(40, Corvid::PHASE_RUNNING);

    // The lambda borrows `web` from this slot's stack, so it must run before the slot returns.
    guardDeviceWork(QStringLiteral("user settings"), [this, &web] {
        int state = Corvid::PHASE_DONE;
        QString message;
        const Orvo::User::Settings converted =
            Common::userSettingsFromWeb(_userMonitor->settings(), web, _model);
        const bool written =
            Common::writeUserSettings(_hrmLocal, _userMonitor, converted, web.lastChange(), &state,
                                      &message, _linkType, false);
        // A refused value still counts as written: it is logged, and the phase goes on to the
        // save.
        if (written) {
            if (state != Corvid::PHASE_DONE)
                AppLog::write(1, QStringLiteral("User settings merged with a refused value; the "
                                                "device's values go to the web: %0")
                                     .arg(message));
            // The settings are read again after the write, so a refused value goes back as the
            // device has it. If the web gave no units, the numbers are converted in the run's unit
            // system.
            Corvid::Object::UserType back = Common::userTypeFromSettings(
                _userMonitor->settings(), _model, _hrmWeb->unitSystem());
            // The web's own units go back: none where it gave none.
            back.setUnits(web.units());
            _webUserMonitor->save(back);
            return;
        }
        // Nothing written and no failure ends the phase here without a save; a failure is reported
        // at 50 with its message.
        if (state == Corvid::PHASE_DONE)
            report(100, Corvid::PHASE_DONE);
        else
            report(50, static_cast<Corvid::SyncPhaseState>(state), message);
    });
}

void UserSyncPhase::SLOT_saveUserTypeReady() {
    AppLog::write(0, QStringLiteral("UserSyncPhase::SLOT_saveUserTypeReady"));
    report(100, Corvid::PHASE_DONE);
}

void UserSyncPhase::SLOT_userMonitorError(Corvid::SyncPhaseState state, QString message) {
    report(100, state, message);
}
