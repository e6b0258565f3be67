// The sport phase: the training computer's sport profiles, the whole list,
// sent to the web service; nothing comes back to the device.
#pragma once

#include "corvid/sync/syncphase.h"

#include <QString>

namespace Corvid {
namespace Sport {
class Monitor;
}
} // namespace Corvid

namespace Orvo {
namespace Sport {
class Trainer;
}
} // namespace Orvo

class SportSyncPhase : public SyncPhase {
    Q_OBJECT
public:
    SportSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType = 4);

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }
    // Reads the device's sports and sends them; an empty list ends the
    // phase.
    void saveSportsToRemote();

public slots:
    void SLOT_saveSportsReady();

private:
    Orvo::Sport::Trainer* _trainer = nullptr;
    Corvid::Sport::Monitor* _webMonitor = nullptr;
    QString _unitIdentifier;
    QString _model;
};
