// The teaching phase.
#include "corvid/sync/teachingsyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/monitor/teachingmonitor.h"

#include "liborvo/clock/watch.h"
#include "liborvo/product/monitor.h"

#include <QCoreApplication>
#include <QUrl>

TeachingSyncPhase::TeachingSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                                     int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    AppLog::write(0, QStringLiteral(" ------ TeachingSyncPhase - constructor"));
    _resultMessage = uiText(149);
}

// Checks the unit and the web monitor, hooks up the two slots, then reads the unit's label and
// requests the teaching data. The rest happens in SLOT_teachingRead and, if a label was newly
// taught, SLOT_teachingSaved.
bool TeachingSyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(
        QCoreApplication::translate("TeachingSyncPhase", "Checking teaching data..."));
    AppLog::write(1, QStringLiteral("Synching teaching data..."));
    AppLog::write(0, QStringLiteral("TeachingSyncPhase::run"));
    _label.clear();
    _hrmLocal = hrmLocal;
    _hrmWeb = hrmWeb;
    Orvo::Monitor::Abstract* device = hrmLocal ? hrmLocal->monitor() : nullptr;
    // A dynamic_cast of a null pointer gives null, so a missing handle, a missing unit and a unit
    // without these interfaces all meet in the one test below.
    _tc_product = dynamic_cast<Orvo::Product::Monitor*>(device);
    _tc_watch = dynamic_cast<Orvo::Clock::Watch*>(device);
    _remote = findWebMonitor<Corvid::Teaching::Monitor>(hrmWeb);

    if (!_tc_product || !_remote || !_tc_watch) {
        AppLog::write(0, QStringLiteral("local == NULL || remote == NULL"));
        report(100, Corvid::PHASE_DONE);
        return false;
    }

    // With null for receiver and slot this drops the signal's connections to all objects. Without
    // it a repeated run would connect this phase twice and each answer would run the slot twice.
    disconnect(_remote, SIGNAL(SIGNAL_teachingRead()), nullptr, nullptr);
    disconnect(_remote, SIGNAL(SIGNAL_teachingSaved()), nullptr, nullptr);
    // String-based connects are checked only at run time, so their result is tested; a phase
    // without its slots would wait for an answer it never hears.
    const bool connected =
        connect(_remote, SIGNAL(SIGNAL_teachingRead()), this, SLOT(SLOT_teachingRead())) &&
        connect(_remote, SIGNAL(SIGNAL_teachingSaved()), this, SLOT(SLOT_teachingSaved()));
    if (!connected) {
        AppLog::write(0, QStringLiteral("Cannot connect signals: teachingRead, teachingSaved!"));
        report(100, Corvid::PHASE_DONE_WITH_ERROR);
        return false;
    }
    _remote->setProvider(_provider);

    // The label is stored before the request goes out, because SLOT_teachingRead compares it with
    // the service's.
    const bool asked = guardDeviceWork(
        QStringLiteral("Offline error in reading teaching request. Message: %0"),
        QStringLiteral("Connection error in reading teaching request. Message: %0"),
        QStringLiteral("Error in reading teaching request. Message: %0"), [this] {
            // The product monitor always answers with settings.
            _label = QString::fromStdU16String(_tc_product->settings().label().value().value());
            AppLog::write(0, QStringLiteral("label=%0").arg(_label));
            _hrmLocal->setLabel(_label);
            _remote->readTeaching(_label);
        });
    // A lost unit is recorded by the run, which waits until it is stopped.
    if (!asked && guardedState() != Corvid::PHASE_OFFLINE)
        return false;
    // Also reached after a lost unit: offline is not a final state, so the phase still counts as
    // running and returns true.
    report(20, Corvid::PHASE_RUNNING);
    return true;
}

void TeachingSyncPhase::SLOT_teachingRead() {
    AppLog::write(0, QStringLiteral("TeachingSyncPhase::SLOT_teachingRead"));
    report(40, Corvid::PHASE_RUNNING);
    // A copy of the service's label, kept because the monitor's own is replaced below by what the
    // unit reads back.
    const QString monitorLabel = _remote->monitorLabel();
    // Exact text: a label differing in case or spaces is taught again.
    if (_remote->teached() && _label == monitorLabel) {
        _hrmLocal->setTeachingDone(false);
        AppLog::write(2, QStringLiteral("Wrist unit already teached %0. Continue to next "
                                        "syncphase...")
                             .arg(_label));
        report(100, Corvid::PHASE_DONE);
        return;
    }
    // Set before anything can fail: the reservation phase of this run must
    // not write over a unit that was being taught.
    _hrmLocal->setTeachingDone(true);
    if (monitorLabel.isEmpty()) {
        AppLog::write(2, QStringLiteral("Phase can't done because no label from server."));
        report(60, Corvid::PHASE_ERROR, uiText(18).arg(AppSettings::loginToUrl().host()));
        return;
    }

    bool taught = false;
    // Two checks follow because the work can stop in two ways: an exception shows in
    // guardedState(), an early return only in `taught` staying false.
    guardDeviceWork(
        QStringLiteral("Offline error in writing teaching data. Message: %0"),
        QStringLiteral("Connection error in writing teaching data. Message: %0"),
        QStringLiteral("Error in synchronizing teaching data. Message: %0"), [&] {
            // A local copy: face and label are changed here first and reach the unit together in
            // one write.
            Orvo::Product::Settings settings = _tc_product->settings();
            AppLog::write(2, QStringLiteral("The new %0 label will teaching.").arg(monitorLabel));
            const Orvo::Optional<Orvo::Product::Face>& face = settings.face().value();
            const Orvo::Limited<std::u16string>& label = settings.label().value();
            if (!face.valid() || !label.usable())
                return;
            Orvo::Product::Face shown(face.value());
            shown.mode(Orvo::Product::Face::ShowLabel);
            settings.face(shown);
            // Within the unit's own length and characters: a label the unit
            // cannot show is refused before anything is written.
            const Orvo::Limited<std::u16string> taughtLabel(monitorLabel.toStdU16String(),
                                                            label.limit(), label.set());
            settings.label(taughtLabel.value());
            _tc_product->settings(settings);
            // Read back from the unit, so the label passed on is the one it holds, not merely the
            // one sent.
            _remote->setMonitorLabel(
                QString::fromStdU16String(_tc_product->settings().label().value().value()));
            taught = true;
        });
    // The guard has already reported this failure, so nothing is added here.
    if (guardedState() != Corvid::PHASE_DONE)
        return;
    if (!taught) {
        // Without a face to show it or a label field to hold it the unit
        // cannot be taught: the phase still ends, with the minor error.
        AppLog::write(2, QStringLiteral("No face or usable label on the unit; nothing taught."));
        report(100, Corvid::PHASE_DONE_WITH_ERROR, uiText(17));
        return;
    }
    _label = _remote->monitorLabel();
    _hrmLocal->setLabel(_label);
    // The service already counted the unit as taught and only the labels differed: with "A" on the
    // unit and "B" at the service, the unit now holds "B", and nothing needs saving.
    if (_remote->teached()) {
        _hrmLocal->setTeachingDone(false);
        AppLog::write(2, QStringLiteral("Wrist unit already teached, but original %0 label was "
                                        "restored.")
                             .arg(_label));
        report(100, Corvid::PHASE_DONE);
        return;
    }
    AppLog::write(2, QStringLiteral("The new %0 label teached.").arg(_label));
    // No final report here: the phase stays open until SLOT_teachingSaved ends it.
    _remote->saveTeaching(_label);
}

// The teaching flag stays true on this path, unlike the two paths that found the unit already
// taught.
void TeachingSyncPhase::SLOT_teachingSaved() {
    AppLog::write(0, QStringLiteral("TeachingSyncPhase::SLOT_teachingSaved"));
    _hrmLocal->setLabel(_remote->monitorLabel());
    report(100, Corvid::PHASE_DONE);
}
