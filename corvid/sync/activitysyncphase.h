// The activity phase: uploads an activity monitor's daily records (steps,
// active time, calories, MET samples, zones and sleep periods) to the web
// service. A unit without a summary logger sends only the days the web does
// not store yet; a school unit with one sends every day of its measurement
// period, checked against the service's own time, and then has its activity
// memory cleared for the next wearer.
#pragma once

#include "corvid/sync/syncphase.h"
#include "corvid/web/objects/program.h"
#include "corvid/web/objects/records.h"

#include <QList>
#include <QString>

#include <vector>

namespace Corvid {
namespace Activity {
class Monitor;
}
} // namespace Corvid

namespace Orvo {
namespace Activity {
class Record;
class Recorder;
class Trainer;
} // namespace Activity
namespace Summary {
class Logger;
}
namespace Product {
class Monitor;
}
namespace User {
class Monitor;
}
namespace Clock {
class Watch;
}
} // namespace Orvo

class ActivitySyncPhase : public SyncPhase {
    Q_OBJECT
public:
    ActivitySyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType, int phaseType = 7);
    ~ActivitySyncPhase() override;

    bool run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) override;
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

    // Label, measurement period and user identifier of a unit with a
    // summary logger; false when the phase has ended (reported).
    bool getTCSettings();
    // The read (with a summary logger) or the check with the unit's days.
    bool requestWebActivities();
    // Converts and saves every day of the unit (with a summary logger).
    bool get_activity_data();
    // Leaves in the web handle the unit's days that the web does not store.
    bool synchronize();
    // One web record per device record that carries data; null gives an
    // empty list. The caller owns the list. What it throws passes on.
    QList<Corvid::Object::Activity::ActivityRecord>*
    convertActivities(const std::vector<Orvo::Activity::Record>* records);

public slots:
    void SLOT_loadActivitiesReady(QList<Corvid::Object::Activity::ActivityRecord> webActivities);
    void SLOT_readActivitiesReady();
    void SLOT_saveActivitiesReady(QList<Corvid::Object::Activity::ActivityRecord> webActivities);
    void SLOT_activityServerError(Corvid::SyncPhaseState state, QString message);
    // A save of the unit's days went out and got no reply of its own: the
    // check is made again, and only the days the web does not hold go.
    void SLOT_saveActivitiesUncertain();

protected:
    // Which handler took a device failure.
    enum class Caught { Nothing, Offline, Connection, Other };
    // Runs device work; a failure is logged at level 1 with the text of its
    // kind ("%0" the exception's name). Offline counts as a connection
    // failure when `offlineLog` is null.
    Caught activityDeviceWork(const char* offlineLog, const char* connectionLog,
                              const char* otherLog, const std::function<void()>& work);
    // The phase's end after a failure: offline at 0 %, the others at
    // `percent`.
    void reportCaught(Caught caught, int percent);

    HRMLocal* _hrmLocal = nullptr;
    HRMWeb* _hrmWeb = nullptr;
    Corvid::Activity::Monitor* _remote = nullptr;
    Orvo::Activity::Recorder* _tc_recorder = nullptr;
    Orvo::Summary::Logger* _tc_logger = nullptr;
    Orvo::Product::Monitor* _tc_product = nullptr;
    Orvo::User::Monitor* _tc_user = nullptr;
    Orvo::Activity::Trainer* _tc_trainer = nullptr;
    Orvo::Clock::Watch* _tc_watch = nullptr;
    Corvid::Object::Program::TrainingProgramInfo* _target = nullptr;
    QString _dbn;
    // The check was made again after a save without reply; a second such
    // save ends the run.
    bool _checkedAgain = false;
};
