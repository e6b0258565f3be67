// The strength phase: fills the training computer's last workout slots
// with the user's strength workouts from the web service, calendar
// workouts first, then favourites, each name once.
#pragma once

#include "corvid/sync/syncphase.h"
#include "corvid/web/monitor/strengthmonitor.h"

#include <map>

namespace Orvo {
namespace Strength {
class Trainer;
}
} // namespace Orvo

class StrengthSyncPhase : public SyncPhase {
    Q_OBJECT
public:
    StrengthSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType = 10);

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

    // Chooses up to four workouts (calendar first; the favourites only
    // while fewer than three are chosen), each name once, and writes at
    // most three of them into the unit's slots 0 to 2, the last ones
    // first taken. The unit's own workouts take no part in the choice.
    void update(const std::map<unsigned int, Orvo::Strength::Workout>& device,
                Corvid::Strength::Workouts favourites, Corvid::Strength::Workouts calendar);

private slots:
    void SLOT_loadWorkoutsReady();

private:
    Orvo::Strength::Trainer* _trainer = nullptr;
    Corvid::Strength::Monitor* _strengthMonitor = nullptr;
};
