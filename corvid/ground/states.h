// The shared enumerations of the sync engine that the web client's signals
// carry between threads: commands to the synchronisation wizard, the state
// of one phase and the state of the whole run. Each has int as its
// underlying type: the numbers come from outside (the web service, queued
// signals), and an unknown one must stay a value the code can test and
// refuse.
#pragma once

namespace Corvid {

enum CVCommand : int {
    CMD_NONE = 0,
    CMD_BACK_TO_LOGIN = 1,
    CMD_OPEN_UPDATE = 2,
    CMD_SHOW_WIZARD = 3,
    CMD_QUIET = 4
};

enum SyncPhaseState : int {
    PHASE_RUNNING = 0,
    PHASE_OFFLINE = 1,
    PHASE_DONE = 2,
    PHASE_DONE_WITH_ERROR = 3,
    PHASE_FAILED = 4,
    PHASE_ERROR = 5,
    PHASE_CANCELLED = 6
};

enum SyncProcessState : int {
    PROCESS_RUNNING = 0,
    PROCESS_OFFLINE = 1,
    PROCESS_DONE = 2,
    PROCESS_DONE_WITH_MESSAGES = 3,
    PROCESS_FAILED = 4,
    PROCESS_CANCELLED = 5
};

} // namespace Corvid
