// The first phase of every run: the web service's client check, the
// comparison of its versions with this program's own, and the offer or
// demand of a program update before the training computer is synchronised.
#pragma once

#include "corvid/sync/syncphase.h"
#include "corvid/web/objects/header.h"

namespace Corvid {
namespace Version {
class Monitor;
}
} // namespace Corvid

namespace Common {

// 1 up to date, 10 an update is offered (and the offer time is stored), 11
// an update is required. Builds are never compared; a newer major or minor
// version is offered once in seven days, a newer release of this major and
// minor version at every check.
int checkClientVersion(const Corvid::Object::ClientData& webClientData);

} // namespace Common

class VersionSyncPhase : public SyncPhase {
    Q_OBJECT
public:
    VersionSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType = 1);

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

public slots:
    void SLOT_loadVersionReady(Corvid::Object::ClientData webClientData);
    void SLOT_yes();
    void SLOT_no();
    void SLOT_ok();
    void SLOT_close();

private:
    HRMLocal* _hrmLocal = nullptr;
    HRMWeb* _hrmWeb = nullptr;
    Corvid::Version::Monitor* _versionMonitor = nullptr;
    int _versionCheck = 0;
};
