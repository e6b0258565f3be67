// The user phase: the user's physical settings between the training
// computer and the web service, merged by the time of their last change;
// it also hands the web user's unit system to the run's web handle.
#pragma once

#include "corvid/sync/syncphase.h"

#include <QString>

namespace Corvid {
namespace User {
class Monitor;
}
} // namespace Corvid

namespace Orvo {
namespace User {
class Monitor;
}
} // namespace Orvo

class UserSyncPhase : public SyncPhase {
    Q_OBJECT
public:
    UserSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType = 2);

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

public slots:
    void SLOT_loadUserTypeReady();
    void SLOT_saveUserTypeReady();
    void SLOT_userMonitorError(Corvid::SyncPhaseState state, QString message);

private:
    Orvo::User::Monitor* _userMonitor = nullptr;
    Corvid::User::Monitor* _webUserMonitor = nullptr;
    HRMLocal* _hrmLocal = nullptr;
    HRMWeb* _hrmWeb = nullptr;
    QString _model;
};
