// The reservation phase: when the activity service for schools holds a
// reservation of an activity monitor for a pupil, writes the pupil's user
// settings, the measurement period with its goal and the product settings
// to the unit, confirms the reservation, and clears the activity memory
// that belonged to the previous period. A unit taught in the same run is
// left for the next one.
#pragma once

#include "corvid/sync/syncphase.h"

#include "liborvo/system/calendar.h"
#include "liborvo/system/limit.h"

#include <QDateTime>
#include <QString>

namespace Corvid {
namespace Reservation {
class Monitor;
}
} // namespace Corvid

namespace Orvo {
namespace User {
class Monitor;
}
namespace Activity {
class Trainer;
}
namespace Product {
class Monitor;
}
namespace Clock {
class Watch;
}
} // namespace Orvo

class ReservationSyncPhase : public SyncPhase {
    Q_OBJECT
public:
    ReservationSyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                         int phaseType = 13);

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

    // Each writes its part of the reservation; false when the phase has
    // ended with an error (reported). A lost unit is reported and the
    // writes go on, so that what still reaches the unit does.
    bool writeReservation();
    bool writeReservedUserSettings();
    bool writeActivityProgram();
    bool writeProductSettings();

public slots:
    void SLOT_loadReservationsReady();
    void SLOT_saveReservationsReady();
    void SLOT_reservationMonitorError(Corvid::SyncPhaseState state, QString message);

protected:
    HRMLocal* _hrmLocal = nullptr;
    HRMWeb* _hrmWeb = nullptr;
    Orvo::User::Monitor* _tc_user = nullptr;
    Orvo::Activity::Trainer* _tc_trainer = nullptr;
    Orvo::Product::Monitor* _tc_product = nullptr;
    Orvo::Clock::Watch* _tc_watch = nullptr;
    Corvid::Reservation::Monitor* _remote = nullptr;
    QDateTime _programStart;
    // The start of the period the reservation names, as the unit holds it,
    // and the range of the unit's program starts: the save's answer is
    // read against them.
    QDateTime _reservedStart;
    Orvo::Limit<Orvo::DateTime> _startRange;
};
