// The program phase: sends the cardio program running in the training
// computer, with its weekly summaries, to the web service. The service
// keeps one active program per user: when it has another, the user is
// asked whether it may go; on yes the unit's program and weeks are read,
// the web's program removed and the unit's saved; without a yes nothing is
// saved.
#pragma once

#include "corvid/sync/syncphase.h"

#include "liborvo/cardio/program.h"
#include "liborvo/summary/summary.h"

#include <vector>

namespace Corvid {
namespace Program {
class Monitor;
}
} // namespace Corvid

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
    // The removal or the save went out and got no reply of its own: the
    // web's current program tells whether it was carried out before
    // anything is sent again.
    void SLOT_removeProgramUncertain();
    void SLOT_saveProgramUncertain();
    // The answers to the question whether the web's program goes.
    void SLOT_yes();
    void SLOT_no();

private:
    // Reads the weeks (none without a logger), then the program, into the
    // phase.
    void readDeviceProgram();
    // Asks for the web's current program after an uncertain step; a second
    // uncertain step of the same kind ends the run instead.
    void checkCurrentProgram(int step);
    // Takes the current program read after an uncertain step.
    void checkedCurrentProgram(bool held);

    Orvo::Cardio::Trainer* _trainer = nullptr;
    Orvo::Summary::Logger* _logger = nullptr;
    Corvid::Program::Monitor* _programMonitor = nullptr;
    // What the unit gave, held from its read to the save.
    Orvo::Cardio::Program _program;
    std::vector<Orvo::Summary::Week> _weeks;
    // The uncertain step whose check is in flight (0: none; 1 the removal,
    // 2 the save), and the step checked already.
    int _checking = 0;
    int _checked = 0;
};
