// The teaching phase: gives a school's activity monitor the label under
// which the activity service for schools knows it. The unit's label goes to
// the service, the label the service assigns comes back and is written into
// the unit's product settings with the face that shows it, and the taught
// label is reported to the service.
#pragma once

#include "corvid/sync/syncphase.h"

#include <QString>

namespace Corvid {
namespace Teaching {
class Monitor;
}
} // namespace Corvid

namespace Orvo {
namespace Product {
class Monitor;
}
namespace Clock {
class Watch;
}
} // namespace Orvo

class TeachingSyncPhase : public SyncPhase {
    Q_OBJECT
public:
    TeachingSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType = 11);

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

public slots:
    void SLOT_teachingRead();
    void SLOT_teachingSaved();

protected:
    HRMLocal* _hrmLocal = nullptr;
    HRMWeb* _hrmWeb = nullptr;
    Orvo::Product::Monitor* _tc_product = nullptr;
    Orvo::Clock::Watch* _tc_watch = nullptr;
    Corvid::Teaching::Monitor* _remote = nullptr;
    QString _label;
};
