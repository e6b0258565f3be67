// The version phase and the version comparison it shares with nobody else.
#include "corvid/sync/versionsyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/monitor/versionmonitor.h"

#include <QCoreApplication>
#include <QDateTime>

namespace Common {

// Asks the web service which program versions it requires and offers, compares them with this
// program's own, and ends the phase or asks the user. `run` sends the client data, and the reply's
// slot keeps the verdict in `_versionCheck`. Verdict 1 ends the phase at once, while 10 and 11
// show a dialog and leave the phase at 50 until one of the answer slots reports. The slots for Ok
// and close read the stored verdict and act only on 11.
int checkClientVersion(const Corvid::Object::ClientData& webClientData) {
    const int major = AppSettings::versionMajor();
    const int minor = AppSettings::versionMinor();
    const int release = AppSettings::versionRelease();
    const Corvid::Object::Version& required = webClientData.required();
    const Corvid::Object::Version& newest = webClientData.newest();

    const bool sameAsRequired = required.major() == major && required.minor() == minor;
    // A release counts only within the same major and minor version. Program 3.2.5 against a
    // required 3.2.7 gives 11, but against 3.1.9 it passes, as it does against 3.2 with no release
    // set.
    if (major < required.major() || (major == required.major() && minor < required.minor()) ||
        (!required.release().isNull() && sameAsRequired && release < required.release().value()))
        return 11;

    bool offered = false;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // `daysTo` counts date changes, not full days: after an offer late on the 1st, the 7th gives 6
    // and stays quiet, and the 8th gives 7 and offers again.
    if (AppSettings::versionCheckDateTime().daysTo(now) > 6)
        offered = major < newest.major() || (major == newest.major() && minor < newest.minor());
    if (!offered)
        offered = !newest.release().isNull() && newest.major() == major &&
                  newest.minor() == minor && release < newest.release().value();
    if (offered) {
        // A release offer stores the time too, so it also restarts the wait for a newer major or
        // minor version.
        AppSettings::setVersionCheckDateTime(now);
        return 10;
    }
    return 1;
}

} // namespace Common

VersionSyncPhase::VersionSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                                   int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    AppLog::write(0, QStringLiteral(" ------ VersionSyncPhase - constructor"));
}

bool VersionSyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(QCoreApplication::translate("VersionSyncPhase",
                                                        "Checking Corvid version..."));
    AppLog::write(1, QStringLiteral("Checking Corvid version..."));
    AppLog::write(0, QStringLiteral("VersionSyncPhase::run"));
    _hrmLocal = hrmLocal;
    _hrmWeb = hrmWeb;
    if (!_hrmWeb)
        return false;
    report(20, Corvid::PHASE_RUNNING);

    _versionMonitor = findWebMonitor<Corvid::Version::Monitor>(_hrmWeb);
    if (!_versionMonitor) {
        report(100, Corvid::PHASE_DONE_WITH_ERROR, uiText(17));
        return false;
    }
    // Drops earlier connections so that a repeated run gets one reply and shows one dialog. The
    // new connection must stand before `load`, whose reply arrives through it.
    disconnect(_versionMonitor, SIGNAL(SIGNAL_loadVersionReady(Corvid::Object::ClientData)),
               nullptr, nullptr);
    connect(_versionMonitor, SIGNAL(SIGNAL_loadVersionReady(Corvid::Object::ClientData)), this,
            SLOT(SLOT_loadVersionReady(Corvid::Object::ClientData)));
    _versionMonitor->setProvider(_provider);
    _versionMonitor->load(Common::createClientData());
    return true;
}

void VersionSyncPhase::SLOT_loadVersionReady(Corvid::Object::ClientData webClientData) {
    AppLog::write(0, QStringLiteral(
                         "VersionSyncPhase::SLOT_loadVersionReady, version info from web loaded"));
    report(50, Corvid::PHASE_RUNNING);
    _versionCheck = Common::checkClientVersion(webClientData);
    if (_versionCheck == 1) {
        report(100, Corvid::PHASE_DONE);
        return;
    }
    // Stored before either dialog appears, so both values are in place when an answer sends the
    // update command.
    AppSettings::setUpdateUrl(webClientData.updateUrl());
    AppSettings::setUpdateFile(webClientData.updateFile());
    if (_versionCheck == 11) {
        emit SIGNAL_showDialog(true, {{QDialogButtonBox::Ok, uiText(163)}}, uiText(36),
                               QStringLiteral("%0<br>%1").arg(uiText(39), uiText(38)), QString(),
                               QString(), this);
    } else if (_versionCheck == 10) {
        emit SIGNAL_showDialog(true,
                               {{QDialogButtonBox::Yes, uiText(160)},
                                {QDialogButtonBox::No, uiText(161)}},
                               uiText(36), uiText(37), QString(), QString(), this);
    }
}

void VersionSyncPhase::SLOT_yes() {
    report(50, Corvid::PHASE_CANCELLED);
    emit SIGNAL_wizCommand(Corvid::CMD_OPEN_UPDATE);
}

// Declining an offer ends the phase as done, just as an up-to-date program does.
void VersionSyncPhase::SLOT_no() {
    report(100, Corvid::PHASE_DONE);
}

void VersionSyncPhase::SLOT_ok() {
    if (_versionCheck != 11)
        return;
    report(50, Corvid::PHASE_CANCELLED);
    emit SIGNAL_wizCommand(Corvid::CMD_OPEN_UPDATE);
}

// Closing the dialog of a required update still cancels the phase, with a message and without
// opening the update.
void VersionSyncPhase::SLOT_close() {
    if (_versionCheck != 11)
        return;
    report(100, Corvid::PHASE_CANCELLED, uiText(39));
}
