// The exercise target phase: brings the exercise targets planned on the web
// into the training computer's program slots. Every stored program goes
// first; each target whose sport the unit has (matched by exact name) is
// written into the next slot and linked to that sport, and the ids of the
// written targets go back to the web. Targets whose sport the unit lacks
// are named to the user.
#pragma once

#include "corvid/sync/syncphase.h"
#include "corvid/web/objects/exercise.h"
#include "corvid/web/objects/nullable.h"
#include "corvid/web/objects/sports.h"

#include <QStringList>

namespace Corvid {
namespace ExerciseTarget {
class Monitor;
}
} // namespace Corvid

namespace Converters {
namespace UnitConverters {
class UnitConverter;
}
} // namespace Converters

namespace Orvo {
namespace Exercise {
class Scheduler;
}
} // namespace Orvo

class ExerciseTargetSyncPhase : public SyncPhase {
    Q_OBJECT
public:
    ExerciseTargetSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                            int phaseType = 8);

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

    // Writes the target into program slot `index`, made from the setup the
    // slot holds. The converter takes no part in the conversion.
    static void writeExerciseTargetToMonitor(
        int index, Orvo::Exercise::Scheduler& scheduler,
        const Corvid::Object::Exercises::ExerciseTarget& target,
        const Converters::UnitConverters::UnitConverter& converter,
        const Corvid::Nullable<Corvid::Object::Sports::Sport::SpeedUnit>& speedUnit);

private slots:
    void SLOT_readExerciseTargetsReady();
    void SLOT_saveExerciseTargetsReady();

private:
    HRMLocal* _hrmLocal = nullptr;
    HRMWeb* _hrmWeb = nullptr;
    Orvo::Exercise::Scheduler* _scheduler = nullptr;
    Corvid::ExerciseTarget::Monitor* _targetMonitor = nullptr;
    // Sports of targets the unit does not have, in the order met.
    QStringList _missingSports;
};
