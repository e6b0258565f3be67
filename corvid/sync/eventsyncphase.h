// The event phase: keeps the training computer's calendar event (event 0)
// in step with the web. An upcoming web event is written and switched on;
// without one the unit's active event is switched off, except on the Robin,
// which sends it to the web instead. And the two conversions between the
// unit's event and the web's.
#pragma once

#include "corvid/sync/syncphase.h"
#include "corvid/web/objects/phases.h"

#include "liborvo/calendar/event.h"

namespace Corvid {
namespace Event {
class Monitor;
}
} // namespace Corvid

namespace Orvo {
namespace Calendar {
class Monitor;
}
} // namespace Orvo

// The unit's name (when usable and not empty) and date (when its limit is
// open) as a web event without id; the active flag is not carried.
Corvid::Object::Calendar::Event convertOrvoEventToCorvid(const Orvo::Calendar::Event& device);

// A copy of the unit's event with the web's name (cut to one less than the
// maximum, padded to the minimum) and date where the unit takes them; a
// name or date out of the unit's range is logged and the old one kept. The
// active flag stays as it was.
Orvo::Calendar::Event convertCorvidEventToOrvo(const Corvid::Object::Calendar::Event& web,
                                               const Orvo::Calendar::Event& device);

class EventSyncPhase : public SyncPhase {
    Q_OBJECT
public:
    EventSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType = 14);

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

private slots:
    void SLOT_readEventReady();
    void SLOT_saveEventReady();

private:
    Orvo::Calendar::Monitor* _calendar = nullptr;
    Corvid::Event::Monitor* _eventMonitor = nullptr;
    QString _model;
};
