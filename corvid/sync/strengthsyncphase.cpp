// The strength phase.
#include "corvid/sync/strengthsyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"

#include "liborvo/strength/strength.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace {

// Fills the unit's workout slots 0 to 2 from the web service's strength workouts. run connects the
// loaded signal and starts the load; the slot then reads the tables under guardDeviceWork and
// passes them to update, which chooses through offerStrengthWorkouts and writes to the trainer.
// The set of chosen names is shared by the calendar and favourites passes, so a name taken from
// the calendar is skipped among the favourites. _carriedValue counts the workouts written and
// feeds the result text.
QString strengthResult(int written) {
    return uiText(148).replace(QLatin1String("%0"), QString::number(written));
}

// Offers the table's workouts in key order until four are chosen; a name
// chosen before is skipped. The names are kept whole, so a name holding
// "/" hides no other.
void offerStrengthWorkouts(Corvid::Strength::Workouts& table,
                           std::map<int, Orvo::Strength::Workout>& chosen, QSet<QString>& names) {
    // Names are filled in before the comparison starts. Nameless workouts share one name, so at
    // most one of them can be chosen over both tables.
    for (auto& entry : table) {
        Orvo::Strength::Workout& workout = entry.second;
        if (workout.name().empty())
            workout.name(u"exercise");
    }
    for (const auto& entry : table) {
        if (chosen.size() > 3)
            break;
        const QString name = QString::fromStdU16String(entry.second.name());
        if (names.contains(name)) {
            AppLog::write(
                2, QStringLiteral("Training computer already contains workout %0.").arg(name));
            continue;
        }
        AppLog::write(2, QStringLiteral("Transfer workout %0 to training computer.").arg(name));
        // The size before the insertion serves as the key: 0, 1, 2, 3 in order of choice, which is
        // also the order in which update writes them.
        chosen.emplace(static_cast<int>(chosen.size()), entry.second);
        names.insert(name);
    }
}

} // namespace

StrengthSyncPhase::StrengthSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                                     int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    AppLog::write(0, QStringLiteral(" ------ StrengthSyncPhase - constructor"));
    _resultMessage = strengthResult(_carriedValue);
    _syncDirection = 2;
}

bool StrengthSyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(
        QCoreApplication::translate("StrengthSyncPhase", "Checking strength data..."));
    AppLog::write(1, QStringLiteral("Synching strength data..."));
    Orvo::Monitor::Abstract* device = hrmLocal ? hrmLocal->monitor() : nullptr;
    _trainer = dynamic_cast<Orvo::Strength::Trainer*>(device);
    _strengthMonitor = findWebMonitor<Corvid::Strength::Monitor>(hrmWeb);
    if (!_trainer || !_strengthMonitor) {
        report(100, Corvid::PHASE_DONE);
        return false;
    }
    report(20, Corvid::PHASE_RUNNING);
    // The old connections are dropped before the new one is made, since a second connection to
    // this slot would write the workouts twice after one load.
    disconnect(_strengthMonitor, SIGNAL(workoutsLoaded()), nullptr, nullptr);
    connect(_strengthMonitor, SIGNAL(workoutsLoaded()), this, SLOT(SLOT_loadWorkoutsReady()));
    _strengthMonitor->setProvider(_provider);
    _strengthMonitor->load();
    return true;
}

void StrengthSyncPhase::SLOT_loadWorkoutsReady() {
    const bool written = guardDeviceWork(
        QStringLiteral("Offline error in synchronizing workouts. Message: %0"),
        QStringLiteral("Connection error in synchronizing workouts. Message: %0"),
        QStringLiteral("Error in synchronizing workouts. Message: %0"), [this] {
            const std::map<unsigned int, Orvo::Strength::Workout> device = _trainer->workouts();
            const Corvid::Strength::Workouts favourites = *_strengthMonitor->favourites();
            const Corvid::Strength::Workouts calendar = *_strengthMonitor->calendar();
            report(40, Corvid::PHASE_RUNNING);
            update(device, favourites, calendar);
        });
    // Out of the guard: the report may start the next phase.
    if (written)
        report(100, Corvid::PHASE_DONE);
}

// The tables are taken by value because offerStrengthWorkouts writes names into them; the caller's
// stay as loaded.
void StrengthSyncPhase::update(const std::map<unsigned int, Orvo::Strength::Workout>&,
                               Corvid::Strength::Workouts favourites,
                               Corvid::Strength::Workouts calendar) {
    std::map<int, Orvo::Strength::Workout> chosen;
    QSet<QString> names;
    if (!calendar.empty())
        offerStrengthWorkouts(calendar, chosen, names);
    // After two calendar workouts this pass may add two favourites, four in all; after three it
    // does not run.
    if (chosen.size() < 3 && !favourites.empty())
        offerStrengthWorkouts(favourites, chosen, names);

    // One chosen workout gives first = 2 and lands in slot 2; two give 1 and fill slots 1 and 2.
    // Three or four give 0, and the loop stops when slot reaches 3, before a fourth is written.
    // Slots below first are left alone.
    const int first = 3 - std::min(static_cast<int>(chosen.size()), 3);
    int slot = first;
    for (const auto& entry : chosen) {
        if (slot > 2)
            break;
        _trainer->workout(slot++, entry.second);
        // Counted as each lands: a later failure keeps what was written.
        ++_carriedValue;
    }
    _resultMessage = strengthResult(_carriedValue);
}
