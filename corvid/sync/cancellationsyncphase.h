// The cancellation phase: when the activity service for schools reports
// that the pupil's reservation of an activity monitor was cancelled, clears
// the unit's activity history and program, gives it the default user and
// product settings, and confirms the cancellation to the service.
#pragma once

#include "corvid/sync/syncphase.h"

namespace Corvid {
namespace Cancellation {
class Monitor;
}
} // namespace Corvid

namespace Orvo {
namespace Activity {
class Trainer;
}
} // namespace Orvo

class CancellationSyncPhase : public SyncPhase {
    Q_OBJECT
public:
    CancellationSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                          int phaseType = 12);

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

public slots:
    void SLOT_readCancellationReady(bool cancelled);
    void SLOT_saveCancellationReady(bool cancelled);

protected:
    HRMLocal* _hrmLocal = nullptr;
    HRMWeb* _hrmWeb = nullptr;
    Orvo::Activity::Trainer* _tc_trainer = nullptr;
    Corvid::Cancellation::Monitor* _remote = nullptr;
};
