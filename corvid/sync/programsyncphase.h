// The program phase: sends the cardio program running in the training
// computer, with its weekly summaries, to the web service. The service
// keeps one active program per user: when it has another, the user is
// asked whether it may go; on yes the unit's program is saved and the
// other one removed once that save went through, so that a failed save
// leaves it in place; without a yes nothing is saved.
#pragma once

#include "corvid/sync/syncphase.h"

namespace Corvid {
namespace Program {
class Monitor;
}
} // namespace Corvid

namespace Orvo {
namespace Cardio {
class Trainer;
}
namespace Summary {
class Logger;
}
} // namespace Orvo

class ProgramSyncPhase : public SyncPhase {
    Q_OBJECT
public:
    ProgramSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType = 9);

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

private slots:
    void SLOT_readCurrentProgramReady();
    void SLOT_removeProgramReady();
    void SLOT_saveProgramReady();
    // The answers to the question whether the web's program goes.
    void SLOT_yes();
    void SLOT_no();

private:
    // Reads the weeks (none without a logger), then the program, and saves
    // both.
    void saveDeviceProgram();

    Orvo::Cardio::Trainer* _trainer = nullptr;
    Orvo::Summary::Logger* _logger = nullptr;
    Corvid::Program::Monitor* _programMonitor = nullptr;
    // Set on Yes: the web's other program goes once the unit's is saved.
    bool _removeAfterSave = false;
};
