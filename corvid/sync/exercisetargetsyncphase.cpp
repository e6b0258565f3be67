// The exercise target phase.
#include "corvid/sync/exercisetargetsyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/exesyncphaseconverter.h"
#include "corvid/sync/targetconversions.h"
#include "corvid/sync/unitconverters.h"
#include "corvid/web/monitor/exercisetargetmonitor.h"

#include "liborvo/exercise/scheduler.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/sport/trainer.h"

#include <QCoreApplication>
#include <QHash>

namespace {

QString targetsResult(int written) {
    return uiText(146).replace(QLatin1String("%0"), QString::number(written));
}

// Puts the sport names, already joined into one string, into the message. The caller picks the
// text, since one missing sport and several use different ones.
QString missingSportsText(int textId, const QString& names) {
    return uiText(textId).replace(QLatin1String("%0"), names);
}

} // namespace

// The phase runs in three steps: run() asks the web for its targets,
// SLOT_readExerciseTargetsReady() rewrites the device's programs and sends back the written ids,
// and SLOT_saveExerciseTargetsReady() gives the final report. The result text made here is built
// again after the save.
ExerciseTargetSyncPhase::ExerciseTargetSyncPhase(int phaseIndex,
                                                 CorvidGlobals::LinkType::Type linkType,
                                                 int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    AppLog::write(0, QStringLiteral(" ------ ExerciseTargetSyncPhase - constructor"));
    _resultMessage = targetsResult(_carriedValue);
    _syncDirection = 2;
}

// Returns true only when the request for the targets has gone out and the slots will carry on.
// With false the phase is over and no reply is to be waited for.
bool ExerciseTargetSyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(QCoreApplication::translate("ExerciseTargetSyncPhase",
                                                        "Checking training target data..."));
    AppLog::write(1, QStringLiteral("Synching exercise targets settings..."));
    _hrmLocal = hrmLocal;
    _hrmWeb = hrmWeb;
    bool started = false;
    const bool ran = guardDeviceWork(
        QStringLiteral("Offline error in reading exercise targets. Message: %0"),
        QStringLiteral("Connection error in reading exercise targets. Message: %0"),
        QStringLiteral("Error in reading exercise targets. Message: %0"), [&] {
            // A cast of a null pointer gives null, so a missing device and a device without
            // program slots end up in the same branch.
            _scheduler = dynamic_cast<Orvo::Exercise::Scheduler*>(
                hrmLocal ? hrmLocal->monitor() : nullptr);
            _targetMonitor = findWebMonitor<Corvid::ExerciseTarget::Monitor>(hrmWeb);
            // This return leaves only the lambda. The flag started stays false, and run() ends the
            // phase below.
            if (!_scheduler || !_targetMonitor)
                return;
            // A null receiver drops every connection of the signal, whoever made it. Without this,
            // a phase run twice would have its slot called twice for one reply.
            disconnect(_targetMonitor, SIGNAL(SIGNAL_readExerciseTargetsReady()), nullptr,
                       nullptr);
            disconnect(_targetMonitor, SIGNAL(SIGNAL_saveExerciseTargetsReady()), nullptr,
                       nullptr);
            connect(_targetMonitor, SIGNAL(SIGNAL_readExerciseTargetsReady()), this,
                    SLOT(SLOT_readExerciseTargetsReady()));
            connect(_targetMonitor, SIGNAL(SIGNAL_saveExerciseTargetsReady()), this,
                    SLOT(SLOT_saveExerciseTargetsReady()));
            started = true;
        });
    if (!ran)
        return false;
    // Nothing to synchronize counts as done, not as an error.
    if (!started) {
        report(100, Corvid::PHASE_DONE);
        return false;
    }
    report(20, Corvid::PHASE_RUNNING);
    // The signals are connected by now, so even a reply that came during the call would reach the
    // slot.
    _targetMonitor->setProvider(_provider);
    _targetMonitor->readExerciseTargets();
    return true;
}

// The speed unit passed in is that of the device's own sport, not the one the web target carries.
void ExerciseTargetSyncPhase::writeExerciseTargetToMonitor(
    int index, Orvo::Exercise::Scheduler& scheduler,
    const Corvid::Object::Exercises::ExerciseTarget& target,
    const Converters::UnitConverters::UnitConverter&,
    const Corvid::Nullable<Corvid::Object::Sports::Sport::SpeedUnit>& speedUnit) {
    const auto slot = static_cast<unsigned int>(index);
    // After the clearing the slot holds an empty program with the unit's
    // limits for every field.
    const Orvo::Exercise::Setup templateSetup(scheduler.program(slot));
    scheduler.program(slot, convertCorvidExerciseTargetToOrvoSetup(templateSetup, target, speedUnit));
}

// The lambda only notes its outcome. Reports and the request to the web follow once it has
// returned.
void ExerciseTargetSyncPhase::SLOT_readExerciseTargetsReady() {
    report(40, Corvid::PHASE_RUNNING);
    enum class Outcome { Done, NoTrainer, Written };
    Outcome outcome = Outcome::Done;
    QStringList ids;
    int written = 0;
    const bool ran = guardDeviceWork(
        QStringLiteral("Offline error in writing exercise target data. Message: %0"),
        QStringLiteral("Connection error in writing exercise target data. Message: %0"),
        QStringLiteral("Error in synchronizing exercise targets. Message: %0"), [&] {
            Orvo::Monitor::Abstract* device = _hrmLocal->monitor();
            // Lives until the lambda returns, so the clearing, the reading of the sports and all
            // program writes happen under this one lock, while the save request goes out after its
            // release.
            const Orvo::Monitor::Lock lock(*device);
            auto* converter = Converters::UnitConverters::UnitConverterRegistry::converterFor(
                QString::fromStdU16String(device->info().model()));
            converter->imperial = _hrmWeb ? _hrmWeb->unitSystem() : 0;
            const QList<Corvid::Object::Exercises::ExerciseTarget> targets =
                _targetMonitor->exerciseTargets();

            // Every stored program goes, also when nothing of the list can
            // be written.
            _scheduler->clear();
            // One target whose sport has a type is enough to go on. With none the sports are not
            // read, the outcome stays Done and the slots are left cleared.
            bool anyTyped = false;
            for (const auto& target : targets)
                anyTyped = anyTyped || (target.sport() && !target.sport()->sportType().isNull());
            if (!anyTyped)
                return;

            auto* trainer = dynamic_cast<Orvo::Sport::Trainer*>(device);
            if (!trainer) {
                AppLog::write(1, QStringLiteral("Error in synchronizing exercise targets. Sports "
                                                "not supported."));
                outcome = Outcome::NoTrainer;
                return;
            }
            const QHash<int, Corvid::Object::Sports::Sport> sports =
                ExeSyncPhaseConverter::getIndexedSportsFromMonitor(*trainer);
            for (const auto& target : targets) {
                const Corvid::Object::Sports::Sport* sport = target.sport();
                if (!sport) {
                    AppLog::write(1, QStringLiteral("Remote target does not have Sport. Moving "
                                                    "forward to next target."));
                    continue;
                }
                bool matched = false;
                // The hash has no order of its own, so the sports are looked up by profile index
                // from 0 upwards, and the lowest index with the same name wins.
                for (int i = 0; i < sports.size(); ++i) {
                    const Corvid::Object::Sports::Sport& own = sports.value(i);
                    if (sport->name() != own.name())
                        continue;
                    // A target without an id adds an empty entry, which keeps the ids in step with
                    // the slots: 7, none and 9 are sent as "7,,9".
                    ids << (target.id().isNull() ? QString()
                                                 : QString::number(target.id().value()));
                    // The count of written targets is also the next free slot, so skipped targets
                    // leave no gap: if the first and third of three targets match, they take slots
                    // 0 and 1.
                    writeExerciseTargetToMonitor(written, *_scheduler, target, *converter,
                                                 own.speedUnit());
                    // Ties the program slot to the sport's index on the device; the two numbers
                    // are independent of each other.
                    _scheduler->link(static_cast<unsigned int>(written),
                                     static_cast<unsigned int>(i));
                    ++written;
                    matched = true;
                    // Without the break a second profile of the same name would write the target
                    // into another slot and add its id again.
                    break;
                }
                // A sport without a name is not noted, as there would be nothing to show the user.
                if (!matched && !sport->name().isEmpty() &&
                    !_missingSports.contains(sport->name()))
                    _missingSports << sport->name();
            }
            outcome = Outcome::Written;
        },
        40);
    if (!ran)
        return;

    if (outcome == Outcome::NoTrainer) {
        report(100, Corvid::PHASE_DONE_WITH_ERROR, uiText(17));
        return;
    }
    // With no program written there are no ids to send, so the phase ends here without a save
    // request.
    if (outcome == Outcome::Done || written == 0) {
        if (_missingSports.isEmpty())
            report(100, Corvid::PHASE_DONE);
        else
            report(100, Corvid::PHASE_DONE_WITH_ERROR,
                   missingSportsText(137, _missingSports.join(QStringLiteral(", "))));
        return;
    }
    // Kept in a member because the local count is gone when the reply to the save arrives.
    _carriedValue = written;
    _targetMonitor->saveExerciseTargets(ids.join(QLatin1Char(',')));
}

void ExerciseTargetSyncPhase::SLOT_saveExerciseTargetsReady() {
    _resultMessage = targetsResult(_carriedValue);
    if (_missingSports.isEmpty()) {
        report(100, Corvid::PHASE_DONE);
        return;
    }
    QStringList names = _missingSports;
    names.sort();
    names.removeDuplicates();
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    // Text 137 is for a single sport and 138 for several: Rowing and Golf give text 138 with
    // "Golf", "Rowing".
    report(100, Corvid::PHASE_DONE_WITH_ERROR,
           missingSportsText(quoted.size() == 1 ? 137 : 138, quoted.join(QStringLiteral(", "))));
}
