// The activity phase and its conversion of the unit's days into web records.
#include "corvid/sync/activitysyncphase.h"

#include "corvid/ground/applog.h"
#include "corvid/web/soap/common.h"
#include "corvid/sync/commonoperations.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/monitor/activitymonitor.h"

#include "liborvo/activity/activity.h"
#include "liborvo/clock/watch.h"
#include "liborvo/connection/exception.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/met/met.h"
#include "liborvo/product/monitor.h"
#include "liborvo/summary/summary.h"
#include "liborvo/user/monitor.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <optional>

using Corvid::Object::Activity::ActivityRecord;

namespace {

// The text the web monitor gives when the service does not know the unit.
const char* const activityUnknownMonitorText =
    "Activity data can't sync, because monitor not found from database. Continue to next phases.";

// The position of a moment in its day in 30-second steps (0 to 2879).
int activitySampleIndex(const Orvo::Time& time) {
    // Whole seconds are counted first and then divided down, so 07:15:30 gives 26130 s, 26130000
    // ms and index 871, while 23:59:59 gives 2879. Seconds inside a step are dropped, not rounded.
    const long long ms =
        ((static_cast<long long>(time.hour()) * 60 + time.minute()) * 60 + time.second()) * 1000;
    return static_cast<int>(std::min(ms, 86400000LL) / 30000);
}

// The logged summary of one converted record.
void logActivityRecord(const char* title, const ActivityRecord& record) {
    // The title must hold a %0, which takes the record's date. The caller's text therefore decides
    // both the label and where the date stands.
    AppLog::write(2, QString::fromLatin1(title).arg(record.date().toString(Qt::TextDate)));
    AppLog::write(2, QStringLiteral("       time=%0").arg(record.time().toString()));
    AppLog::write(2, QStringLiteral("       duration=%0").arg(record.duration().toString()));
    // The record hands out its samples as a pointer that is null when none were set, so a missing
    // list is logged as 0, just like an empty one.
    if (record.samples())
        AppLog::write(2, QStringLiteral("       samples=%0").arg(record.samples()->size()));
    else
        AppLog::write(2, QStringLiteral("       samples=0"));
    // The markers and the list inside them are separate pointers, and each is tested before the
    // size is read.
    if (record.sampleMarkers() && record.sampleMarkers()->sleepIndexes())
        AppLog::write(0, QStringLiteral("       markers=%0")
                             .arg(record.sampleMarkers()->sleepIndexes()->size()));
    else
        AppLog::write(0, QStringLiteral("       markers=0"));
}

} // namespace

ActivitySyncPhase::ActivitySyncPhase(int phaseIndex, CorvidGlobals::LinkType::Type linkType,
                                     int phaseType)
    : SyncPhase(phaseIndex, linkType, phaseType) {
    AppLog::write(0, QStringLiteral(" ------ ActivitySyncPhase - constructor"));
    // The text is set here, before any run, so the phase has a result message whichever way it
    // ends.
    _resultMessage = uiText(145);
    _syncDirection = 3;
}

ActivitySyncPhase::~ActivitySyncPhase() {
    // The phase owns the target: run() replaces it on each start and the last one goes here. The
    // remote monitor gets only the bare pointer in save().
    delete _target;
}

// Runs one piece of device work and turns whatever it throws into a Caught value, so that callers
// branch on a result instead of handling exceptions. It logs but does not report: the caller
// passes the result to reportCaught(). Each log text needs a %0 for the exception's name.
ActivitySyncPhase::Caught ActivitySyncPhase::activityDeviceWork(const char* offlineLog,
                                                                const char* connectionLog,
                                                                const char* otherLog,
                                                                const std::function<void()>& work) {
    const auto note = [](const char* text, const char* name) {
        AppLog::write(1, QString::fromLatin1(text).arg(QString::fromLatin1(name)));
    };
    try {
        work();
        return Caught::Nothing;
    } catch (const Orvo::Connection::Offline& e) {
        // A null offlineLog means that the caller makes no difference between offline and a broken
        // connection: the connection text is logged and Connection returned, as
        // requestWebActivities() wants it.
        note(offlineLog ? offlineLog : connectionLog, e.name());
        return offlineLog ? Caught::Offline : Caught::Connection;
    } catch (const Orvo::Connection::Exception& e) {
        note(connectionLog, e.name());
        return Caught::Connection;
    } catch (const Orvo::Exception::Abstract& e) {
        note(otherLog, e.name());
        return Caught::Other;
    } catch (...) {
        // Nothing may leave a slot into the run's event loop.
        AppLog::write(0, QStringLiteral("... Exception"));
        // An exception of unknown type is treated as a connection failure, so the phase still ends
        // with an error report instead of going on with half-read data.
        return Caught::Connection;
    }
}

// Turns the result of activityDeviceWork() into a phase report. Nothing reports nothing, so it may
// be called without a test first. The percent counts only for Connection and Other: Offline is
// reported at 0 whatever was passed.
void ActivitySyncPhase::reportCaught(Caught caught, int percent) {
    const QString guidance = QLatin1Char(' ') + uiConnectionGuidance(_linkType);
    switch (caught) {
    case Caught::Nothing:
        break;
    case Caught::Offline:
        report(0, Corvid::PHASE_OFFLINE, uiText(10) + guidance);
        break;
    case Caught::Connection:
        report(percent, Corvid::PHASE_ERROR, uiText(11) + guidance);
        break;
    case Caught::Other:
        report(percent, Corvid::PHASE_ERROR, uiText(9));
        break;
    }
}

// Starts the phase and returns before it is finished. True means that a web request is out and the
// slots carry the work on: load, compare and save for a unit without summary logger; read, time
// check, conversion, save and clean-up for one with it. False means that no web request was
// started.
bool ActivitySyncPhase::run(HRMLocal* hrmLocal, HRMWeb* hrmWeb) {
    emit SIGNAL_miniMessage(
        QCoreApplication::translate("ActivitySyncPhase", "Checking activity data..."));
    AppLog::write(1, QStringLiteral("Synching activity data..."));
    AppLog::write(0, QStringLiteral("ActivitySyncPhase::run"));
    _hrmLocal = hrmLocal;
    _hrmWeb = hrmWeb;
    _remote = nullptr;
    delete _target;
    // Each run gets a fresh target, so the period start of an earlier run or another unit cannot
    // reach this run's save. The identifier text and the once-only check flag are reset for the
    // same reason.
    _target = new Corvid::Object::Program::TrainingProgramInfo;
    _dbn.clear();
    _checkedAgain = false;
    _remote = findWebMonitor<Corvid::Activity::Monitor>(hrmWeb);

    // Without a handle the device is null, and dynamic_cast of a null pointer gives null. Every
    // feature pointer is then null too and the test below ends the phase, so the missing handle
    // needs no branch of its own.
    Orvo::Monitor::Abstract* device = hrmLocal ? hrmLocal->monitor() : nullptr;
    // The feature pointers are views of one and the same device object, not objects of their own.
    // Whether _tc_logger is set decides between the two courses of the phase from here on.
    _tc_recorder = dynamic_cast<Orvo::Activity::Recorder*>(device);
    _tc_logger = dynamic_cast<Orvo::Summary::Logger*>(device);
    _tc_product = dynamic_cast<Orvo::Product::Monitor*>(device);
    _tc_user = dynamic_cast<Orvo::User::Monitor*>(device);
    _tc_trainer = dynamic_cast<Orvo::Activity::Trainer*>(device);
    _tc_watch = dynamic_cast<Orvo::Clock::Watch*>(device);

    const bool periodFeatures = _tc_product && _tc_trainer && _tc_watch;
    // Recorder, user settings and the web monitor are needed by both courses. Product, trainer and
    // watch are demanded only together with a summary logger: a unit with recorder and user but no
    // logger and no trainer goes on, one with a logger and no trainer stops. A missing feature
    // ends the phase as done, not as an error.
    if (!_tc_recorder || !_tc_user || !_remote || (_tc_logger && !periodFeatures)) {
        AppLog::write(0, QStringLiteral("Phase cancelled because specific feature not available."));
        report(100, Corvid::PHASE_DONE);
        return false;
    }

    // With a null receiver and slot, Qt cuts every connection of the signal, whoever made it. Qt
    // also calls a slot once per connection, so without this a second run on the same web monitor
    // would handle each reply twice and an earlier phase could still answer.
    disconnect(_remote,
               SIGNAL(SIGNAL_loadActivitiesReady(QList<Corvid::Object::Activity::ActivityRecord>)),
               nullptr, nullptr);
    disconnect(_remote, SIGNAL(SIGNAL_readActivitiesReady()), nullptr, nullptr);
    disconnect(_remote,
               SIGNAL(SIGNAL_saveActivitiesReady(QList<Corvid::Object::Activity::ActivityRecord>)),
               nullptr, nullptr);
    disconnect(_remote, SIGNAL(SIGNAL_serverError(Corvid::SyncPhaseState, QString)), nullptr,
               nullptr);
    // The connections must stand before getTCSettings() and the request below, since the replies
    // are what drives the rest of the phase.
    connect(_remote,
            SIGNAL(SIGNAL_loadActivitiesReady(QList<Corvid::Object::Activity::ActivityRecord>)),
            this, SLOT(SLOT_loadActivitiesReady(QList<Corvid::Object::Activity::ActivityRecord>)));
    connect(_remote, SIGNAL(SIGNAL_readActivitiesReady()), this, SLOT(SLOT_readActivitiesReady()));
    connect(_remote,
            SIGNAL(SIGNAL_saveActivitiesReady(QList<Corvid::Object::Activity::ActivityRecord>)),
            this, SLOT(SLOT_saveActivitiesReady(QList<Corvid::Object::Activity::ActivityRecord>)));
    connect(_remote, SIGNAL(SIGNAL_serverError(Corvid::SyncPhaseState, QString)), this,
            SLOT(SLOT_activityServerError(Corvid::SyncPhaseState, QString)));
    // Cut for both kinds of unit, though only one kind connects it again: a connection left from a
    // run without logger must not answer for a unit with one.
    disconnect(_remote, SIGNAL(SIGNAL_saveActivitiesUncertain()), nullptr, nullptr);
    // Only the days a check compares can be checked again: a unit that
    // sends its whole period unasked has the run end on a save without
    // reply, and the next run finds what the service kept.
    if (!_tc_logger)
        connect(_remote, SIGNAL(SIGNAL_saveActivitiesUncertain()), this,
                SLOT(SLOT_saveActivitiesUncertain()));
    _remote->setProvider(_provider);

    // getTCSettings() has already reported why the phase ends, so nothing is added here.
    if (_tc_logger && !getTCSettings())
        return false;
    const bool requested = requestWebActivities();
    report(10, Corvid::PHASE_RUNNING);
    return requested;
}

// Used only for units with a summary logger. It reads label, program and user identifier, fills
// _target's start and _dbn for the later save, and returns true only when the period is active,
// starts after the year 2000 and the identifier holds something other than zeros. Every false has
// been reported before it is returned.
bool ActivitySyncPhase::getTCSettings() {
    AppLog::write(0, QStringLiteral("ActivitySyncPhase::getTCSettings()"));
    // The product monitor always answers with settings; a lost unit is
    // reported and the program read below finds out whether it is back.
    const Caught labelCaught =
        activityDeviceWork("Offline error in reading product settings. Message: %0",
                           "Connection error in reading product settings. Message: %0",
                           "Error in reading product settings. Message: %0", [this] {
                               const QString label = QString::fromStdU16String(
                                   _tc_product->settings().label().value().value());
                               AppLog::write(0, QStringLiteral("label=%0.").arg(label));
                               _hrmLocal->setLabel(label);
                           });
    reportCaught(labelCaught, 0);
    if (labelCaught != Caught::Nothing && labelCaught != Caught::Offline)
        return false;

    const char* const offlineLog = "Offline error in reading activities. Message: %0";
    const char* const connectionLog = "Connection error in reading activities. Message: %0";
    const char* const otherLog = "Error in reading activities. Message: %0";
    // The program is built inside the guarded work but used after it. The optional stays empty if
    // the read throws, and the return below then keeps the empty value from being touched.
    std::optional<Orvo::Activity::Program> program;
    Caught caught = activityDeviceWork(offlineLog, connectionLog, otherLog,
                                       [&] { program.emplace(_tc_trainer->program()); });
    if (caught != Caught::Nothing) {
        reportCaught(caught, 0);
        return false;
    }
    // The start is tested before value() is taken. A unit without a usable start is a normal case,
    // so the phase ends as done.
    if (!program->start().usable()) {
        AppLog::write(2, QStringLiteral("Phase cancelled because the activity measurement period "
                                        "start date are not available from product."));
        report(100, Corvid::PHASE_DONE);
        return false;
    }
    const Orvo::DateTime start = program->start().value();
    _target->setStart(Common::toQDateTime(start));
    AppLog::write(2, QStringLiteral("Activity measurement period start date is %0")
                         .arg(Common::clockTimeText(_target->start())));

    std::vector<unsigned char> identifier;
    // The identifier is a device read of its own that can fail although the program read went
    // well, so it is guarded again.
    caught = activityDeviceWork(offlineLog, connectionLog, otherLog, [&] {
        identifier = _tc_user->settings().identifier().value().value();
    });
    if (caught != Caught::Nothing) {
        reportCaught(caught, 0);
        return false;
    }
    // _dbn keeps the full text, zeros included, because that is what the save sends. The copy
    // loses every zero, inner ones too, and serves only the log and the test below: 0012030 is
    // logged as 123, and 000000 becomes empty, which counts as not reserved.
    _dbn = Common::bytesToText(identifier);
    QString withoutZeros = _dbn;
    withoutZeros.remove(QLatin1Char('0'));
    AppLog::write(2, QStringLiteral("dbn=%0").arg(withoutZeros));

    // A start in 2000 or earlier is taken as not set, even if the program calls itself active.
    // SLOT_readActivitiesReady() draws the same line.
    if (start.year() > 2000 && program->active()) {
        AppLog::write(2, QStringLiteral("Activity measurement period is active"));
        if (withoutZeros.isEmpty()) {
            AppLog::write(2, QStringLiteral("Phase cancelled because product is not reserved "
                                            "(dbn is null)."));
            report(100, Corvid::PHASE_DONE);
            return false;
        }
        return true;
    }
    AppLog::write(2, QStringLiteral("Phase cancelled because activity measurement period is not "
                                    "active (not set/null)."));
    report(100, Corvid::PHASE_DONE);
    return false;
}

// Sends the first web request. For a unit with a logger no activity record is read yet:
// get_activity_data() does that once the reply has given a time to check against. Otherwise the
// unit's days are converted first, because the load request carries them along.
bool ActivitySyncPhase::requestWebActivities() {
    report(20, Corvid::PHASE_RUNNING);
    if (_tc_logger) {
        _remote->read(_hrmLocal->model());
        return true;
    }
    const Caught caught =
        activityDeviceWork(nullptr, "Connection error in reading product activities. Message: %0",
                           "Error in reading product activities. Message: %0", [this] {
                               // convertActivities() hands over a list the caller must delete. The
                               // unique_ptr does so when the work ends, also if storing the
                               // records throws.
                               const std::unique_ptr<QList<ActivityRecord>> list(
                                   convertActivities(&_tc_recorder->records()));
                               _hrmLocal->setActivityRecords(*list);
                           });
    if (caught != Caught::Nothing) {
        reportCaught(caught, 0);
        return false;
    }
    _remote->load(_hrmLocal->activityRecords(), _hrmLocal->model(), QString());
    return true;
}

// Reached after the first load and again after the repeated one of SLOT_saveActivitiesUncertain().
// The reply must be stored before synchronize(), which reads it from _hrmWeb and puts the days
// still to be sent in its place. From there on _hrmWeb holds outgoing days, not the service's.
void ActivitySyncPhase::SLOT_loadActivitiesReady(QList<ActivityRecord> webActivities) {
    _hrmWeb->setActivityRecords(webActivities);
    report(40, Corvid::PHASE_RUNNING);
    synchronize();
    if (!_hrmWeb->activityRecords().isEmpty())
        _remote->save(_hrmWeb->activityRecords(), _hrmLocal->model(), _dbn, _target);
    else
        report(100, Corvid::PHASE_DONE);
}

// Takes out of the unit's days those the service holds with an id and leaves the rest in _hrmWeb
// for the save. With 1 May (id 7) and 2 May (no id) from the web and 1, 2 and 3 May on the unit, 2
// and 3 May remain. The unit's own list in _hrmLocal stays whole, so a second check can compare
// all days again.
bool ActivitySyncPhase::synchronize() {
    AppLog::write(0, QStringLiteral("ActivitySyncPhase::synchronize"));
    QList<ActivityRecord> web = _hrmWeb->activityRecords();
    QList<ActivityRecord> unit = _hrmLocal->activityRecords();
    if (!_tc_logger) {
        // The index moves on only when nothing was removed, and the loop ends early once no unit
        // day is left to compare.
        for (int i = 0; i < web.size() && !unit.isEmpty();) {
            bool stored = false;
            // A web record without an id is not stored yet, so it never cancels a unit day of the
            // same date.
            if (!web.at(i).id().isNull()) {
                for (int j = 0; j < unit.size(); ++j) {
                    if (web.at(i).date() == unit.at(j).date()) {
                        AppLog::write(2, QStringLiteral("Activity result %0 already stored with "
                                                        "id %1.")
                                             .arg(web.at(i).date().toString(Qt::ISODate))
                                             .arg(web.at(i).id().value()));
                        // Logged before the removal, since the text reads web.at(i). After both
                        // removals the indexes no longer fit, so the inner loop must be left at
                        // once.
                        unit.removeAt(j);
                        web.removeAt(i);
                        stored = true;
                        break;
                    }
                    AppLog::write(2, QStringLiteral("Activity result %0 is not stored.")
                                         .arg(unit.at(j).date().toString(Qt::ISODate)));
                }
            }
            // A removed record's successor has moved into this index.
            if (!stored)
                ++i;
        }
    }
    _hrmWeb->setActivityRecords(unit);
    return true;
}

// Second step for a unit with a logger: the device's records are read only if the web's time shows
// that the measurement period has begun. Each refusal here ends the phase as done and leaves the
// unit untouched.
void ActivitySyncPhase::SLOT_readActivitiesReady() {
    // The clock time the unit was set to, which the target's start is.
    const QDateTime trusted = Common::localClockTime(_remote->watchTime());
    if (trusted.isNull()) {
        AppLog::write(2, QStringLiteral("No trusted time from web, continue to next phase"));
        report(100, Corvid::PHASE_DONE);
        return;
    }
    AppLog::write(0,
                  QStringLiteral("Trusted time from web=%0").arg(Common::clockTimeText(trusted)));
    const QDateTime start = _target->start();
    // A trusted time equal to the start passes; only an earlier one stops the phase.
    if (start.isNull() || start.date().year() <= 2000 || trusted < start) {
        const QString texts = Common::clockTimeText(start);
        // Chooses the log text only; both cases end alike. Dates are compared, not times: a start
        // on 10 May with a trusted time on 8 May logs as not yet started, while a start at 12:00
        // with a trusted time of 08:00 on the same day takes the other text.
        if (start.date() > trusted.date())
            AppLog::write(2, QStringLiteral("Phase cancelled because activity measurement period "
                                            "is not yet started (period start=%0, trusted "
                                            "time=%1).")
                                 .arg(texts, Common::clockTimeText(trusted)));
        else
            AppLog::write(2, QStringLiteral("Phase cancelled because activity measurement period "
                                            "is not active (not set/null=%0, trusted time=%1).")
                                 .arg(texts, Common::clockTimeText(trusted)));
        report(100, Corvid::PHASE_DONE);
        return;
    }
    AppLog::write(0, QStringLiteral("Period have started=%0, trusted time=%1")
                         .arg(Common::clockTimeText(start), Common::clockTimeText(trusted)));
    get_activity_data();
}

// Reads and converts the unit's whole period and sends it without comparing it with the service.
// It relies on run() having set the feature pointers and on getTCSettings() having filled _dbn and
// _target.
bool ActivitySyncPhase::get_activity_data() {
    AppLog::write(0, QStringLiteral("ActivitySyncPhase::get_activity_data"));
    Orvo::Monitor::Abstract* device = _hrmLocal->monitor();
    if (!_tc_logger || !dynamic_cast<Orvo::Exercise::Monitor*>(device)) {
        AppLog::write(2, QStringLiteral("Can't sync activities, because no Summary::Logger and "
                                        "Exercise features."));
        report(40, Corvid::PHASE_ERROR, uiText(9));
        return false;
    }
    const Caught caught = activityDeviceWork(
        "Offline error in reading activities. Message: %0",
        "Connection error in reading activities from monitor. Message: %0",
        "Error in reading exerice headers or activity records. Message: %0", [this] {
            const std::unique_ptr<QList<ActivityRecord>> list(
                convertActivities(&_tc_recorder->records()));
            _hrmLocal->setActivityRecords(*list);
        });
    if (caught != Caught::Nothing) {
        reportCaught(caught, 40);
        return false;
    }
    // The days to send are kept in _hrmWeb in this course too, where synchronize() leaves them in
    // the other.
    _hrmWeb->setActivityRecords(_hrmLocal->activityRecords());
    report(40, Corvid::PHASE_RUNNING);
    if (!_hrmWeb->activityRecords().isEmpty()) {
        _remote->save(_hrmWeb->activityRecords(), _hrmLocal->model(), _dbn, _target);
        return true;
    }
    AppLog::write(2, QStringLiteral("No activity data, continue to next sync phase..."));
    report(100, Corvid::PHASE_DONE);
    return true;
}

// Last step of both courses. Without a logger the reply is checked against the days sent and the
// phase is over. With one, the unit's activity history is dealt with only now, after the service
// has answered the save.
void ActivitySyncPhase::SLOT_saveActivitiesReady(QList<ActivityRecord> webActivities) {
    if (!_tc_logger) {
        // A reply that does not name each day sent answers some other save:
        // a front repeating an earlier save's reply, or a stale copy of one
        // read in place of this one. The service is asked which days it
        // holds, as after a save without reply.
        for (const ActivityRecord& sent : _hrmWeb->activityRecords()) {
            // Only dates are compared, and extra days in the reply do no harm. If 3 and 4 May were
            // sent and the reply names 3 May alone, 4 May is missing and the service is asked
            // again.
            bool named = false;
            for (const ActivityRecord& saved : webActivities)
                named = named || saved.date() == sent.date();
            if (!named) {
                AppLog::write(1, QStringLiteral("Save reply holds no activity day %0; it "
                                                "answers no save of it.")
                                     .arg(sent.date().toString(Qt::ISODate)));
                // This goes through the same once-only check as a save without reply, so a second
                // unfitting reply ends in reportUncertainFailure() rather than in another round.
                SLOT_saveActivitiesUncertain();
                return;
            }
        }
        report(100, Corvid::PHASE_DONE);
        return;
    }
    report(90, Corvid::PHASE_RUNNING);
    // The program read had no handler of its own, so a failing unit left
    // the slot with an exception: it ends the phase as any device failure.
    Orvo::DateTime start;
    if (!guardDeviceWork(QStringLiteral("Offline error in reading activity program. Message: %0"),
                         QStringLiteral("Connection error in reading activity program. "
                                        "Message: %0"),
                         QStringLiteral("Error in reading activity program. Message: %0"), [&] {
                             const Orvo::Activity::Program& program = _tc_trainer->program();
                             // If the start is not usable, start keeps its default value and is
                             // passed on like that.
                             if (program.start().usable())
                                 start = program.start().value();
                         }))
        return;
    // The state is preset to done, so a call that returns true and leaves it alone counts as
    // success. True together with another state is still reported as that state, with its message
    // and at 90 percent.
    int state = Corvid::PHASE_DONE;
    QString message;
    const bool removed =
        Common::removeActivityHistory(_hrmLocal, start, true, &state, &message, _linkType);
    if (removed && state == Corvid::PHASE_DONE)
        report(100, Corvid::PHASE_DONE);
    else
        report(90, static_cast<Corvid::SyncPhaseState>(state), message);
}

// Asks the service again with the same load as at the beginning. The reply goes through
// SLOT_loadActivitiesReady(), so only the days still missing are saved: if 3 and 4 May were sent
// and 3 May was kept, the second save carries 4 May, and if both were kept the phase is done.
void ActivitySyncPhase::SLOT_saveActivitiesUncertain() {
    // Checked once already, or the service has stopped answering (a check
    // now would wait as long again): the next sync's check finds what the
    // service holds.
    if (_checkedAgain || _provider->replyTimedOut()) {
        _provider->reportUncertainFailure();
        return;
    }
    AppLog::write(1, QStringLiteral("The save of the activity days got no reply of its own; the "
                                    "service is asked which it holds."));
    // Set before the request goes out. It is what bounds the chain of load, save and uncertain
    // reply to one repetition in a run.
    _checkedAgain = true;
    _remote->load(_hrmLocal->activityRecords(), _hrmLocal->model(), QString());
}

void ActivitySyncPhase::SLOT_activityServerError(Corvid::SyncPhaseState state, QString message) {
    int reported = state;
    // The match is exact, so the constant has to equal the monitor's text character for character.
    // On a match the call below may replace the state that is then reported.
    if (message == QLatin1String(activityUnknownMonitorText)) {
        QString own;
        Common::removeProgramAndSetDefaults(_hrmLocal, &reported, &own, _linkType, true);
    }
    report(100, static_cast<Corvid::SyncPhaseState>(reported));
}

// Converts the unit's records into web records, in their given order, and leaves out days without
// data. The caller owns the returned list, which is never null: null input or days without any
// data give an empty list.
QList<ActivityRecord>*
ActivitySyncPhase::convertActivities(const std::vector<Orvo::Activity::Record>* records) {
    auto* result = new QList<ActivityRecord>;
    if (!records) {
        AppLog::write(2, QStringLiteral("No any activity data"));
        return result;
    }
    // Frees the list if a step below throws, which reading the device's records may do. The raw
    // pointer is only used for access, and the guard gives it up at the end.
    std::unique_ptr<QList<ActivityRecord>> guard(result);
    AppLog::write(2, QStringLiteral("Activity collection size %0").arg(records->size()));
    QDate firstDate(2000, 1, 1);
    // A sleep that goes on past midnight ends on the next record: the first
    // entry and the previous state live across records.
    bool firstEntry = true;
    // This value is not read before the first entry has replaced it, because the first entry is
    // handled by its own branch.
    int previous = Orvo::Activity::Awake;
    int dayIndex = 0;
    for (const Orvo::Activity::Record& source : *records) {
        ActivityRecord record;
        bool hasData = false;
        record.setDate(Common::toQDate(source.date()));
        // Taken from the first source record even if that day is dropped later, for the closing
        // log line when nothing was kept.
        if (dayIndex == 0)
            firstDate = record.date();
        AppLog::write(0, QStringLiteral("  date=%0").arg(record.date().toString(Qt::ISODate)));
        if (source.time().valid())
            record.setTime(Common::toQTime(*source.time()));

        // A unit with a summary logger counts only its active time.
        const Orvo::Duration length =
            _tc_logger ? (source.active().valid() ? *source.active() : Orvo::Duration())
                       : source.duration();
        const Corvid::Object::Duration duration(length);
        if (duration.toMilliseconds() > 0) {
            record.setDuration(duration);
            hasData = true;
        }
        if (source.consumption().calories() > 0) {
            record.setCalories(Common::toKilocalories(source.consumption()));
            hasData = true;
        }
        // A step count of 0 is still stored in the record but is no reason to keep the day.
        if (source.steps().valid()) {
            const int steps = static_cast<int>(*source.steps());
            record.setActiveSteps(Corvid::Nullable<int>(&steps));
            if (steps > 0)
                hasData = true;
        }

        // Zones without time are collected along with the others, so the set stays complete, but
        // it is passed on only if at least one zone has time in it.
        if (source.zones().valid()) {
            QList<Corvid::Object::Zones::Base*> zones;
            bool zoneTime = false;
            for (Orvo::Zone::Base* zone : *source.zones()) {
                auto* met = dynamic_cast<Orvo::Met::Zone*>(zone);
                // Activity monitors give MET zones only; no other kind has
                // a web form here.
                if (!met)
                    continue;
                auto* web = new Corvid::Object::Zones::Base;
                web->setInZone(Corvid::Object::Duration(met->inside()));
                zones << web;
                if (met->inside() > Orvo::Duration()) {
                    zoneTime = true;
                    const Orvo::Duration& inside = met->inside();
                    AppLog::write(0, QStringLiteral("  activity zone: effect=%0, duration=%1:%2:%3")
                                         .arg(met->effect().valid() ? int(*met->effect()) : -1)
                                         .arg(inside.hours())
                                         .arg(inside.minutes())
                                         .arg(inside.seconds()));
                }
            }
            if (zoneTime) {
                record.setActivityZones(zones);
                hasData = true;
            } else {
                // No record took the zones, so they are deleted here; in the other branch the
                // pointers went to the record and must not be.
                qDeleteAll(zones);
            }
        }

        if (source.mets().valid()) {
            const std::vector<Orvo::Met::Sample>& mets = *source.mets();
            if (mets.empty()) {
                record.setSamplesText(QStringLiteral(""));
            } else {
                auto samples = std::make_unique<QList<double>>();
                for (const Orvo::Met::Sample& sample : mets)
                    samples->append(static_cast<double>(sample.met()));
                // Even a day of zeros was worn.
                record.setSamples(samples.release());
                hasData = true;
            }
        }

        // Builds the day's sleep as pairs of 30-second indexes, with -1 for an end outside the
        // day. Asleep at 23:00 and awake at 07:00 the next day gives 2760:-1 on the first day and
        // -1:840 on the second.
        if (source.states().valid() && !(*source.states()).empty()) {
            // Unlike firstEntry and previous, the open start belongs to one record: an index means
            // nothing in another day.
            int sleepStart = -1;
            auto indexes = std::make_unique<QList<Corvid::Object::SleepIndex>>();
            for (const auto& entry : *source.states()) {
                const int index = activitySampleIndex(entry.first.time());
                const int state = entry.second;
                if (firstEntry) {
                    // Any state but Awake opens a sleep here, an unknown one included. The unknown
                    // one is not closed as still asleep below unless the state becomes Asleep
                    // later.
                    if (state != Orvo::Activity::Awake) {
                        sleepStart = index;
                        AppLog::write(0, QStringLiteral("  first entry asleep at %0").arg(index));
                    } else {
                        indexes->append(Corvid::Object::SleepIndex(-1, index));
                        AppLog::write(0, QStringLiteral("  first entry awake: -1:%0").arg(index));
                    }
                    firstEntry = false;
                } else if (state == previous) {
                    // No change: the period under way goes on.
                } else if (state == Orvo::Activity::Awake) {
                    // With an open start the pair is complete. Without one and with no pair yet,
                    // the sleep must have begun before this day. Without one but with pairs
                    // present, the waking follows an unknown state and adds nothing.
                    if (sleepStart > -1) {
                        indexes->append(Corvid::Object::SleepIndex(sleepStart, index));
                        AppLog::write(0,
                                      QStringLiteral("  sleep %0:%1").arg(sleepStart).arg(index));
                        sleepStart = -1;
                    } else if (indexes->isEmpty()) {
                        indexes->append(Corvid::Object::SleepIndex(-1, index));
                        AppLog::write(
                            0, QStringLiteral("  sleep from the day before: -1:%0").arg(index));
                    } else {
                        AppLog::write(
                            0, QStringLiteral("  awake again at %0, nothing added").arg(index));
                    }
                } else if (state == Orvo::Activity::Asleep) {
                    // An open start is kept, so Asleep, unknown, Asleep counts as one sleep from
                    // the first entry on.
                    if (sleepStart == -1)
                        sleepStart = index;
                    else
                        AppLog::write(
                            0, QStringLiteral("  asleep again at %0, nothing added").arg(index));
                } else {
                    AppLog::write(0, QStringLiteral("  unknown state %0 at %1, nothing added")
                                         .arg(state)
                                         .arg(index));
                }
                // Unknown states are remembered too, so the next entry after one is handled as a
                // change even if it returns to the state before.
                previous = state;
            }
            // The sleep runs past the end of the day. Its start is written here and then lost, and
            // the next record closes it with -1:index because previous is still Asleep.
            if (sleepStart > -1 && previous == Orvo::Activity::Asleep) {
                indexes->append(Corvid::Object::SleepIndex(sleepStart, -1));
                AppLog::write(0, QStringLiteral("  still asleep: %0:-1").arg(sleepStart));
            } else if (indexes->isEmpty()) {
                // A record that has state entries thus gets at least one pair, even if none of
                // them changed the state.
                indexes->append(Corvid::Object::SleepIndex(-1, -1));
                AppLog::write(0, QStringLiteral("  no sleep: -1:-1"));
            }
            auto* markers = new Corvid::Object::Markers;
            markers->setSleepIndexes(indexes.release());
            record.setSampleMarkers(markers);
        }

        // Sleep markers alone do not keep a day: it needs active time, calories, steps, zone time
        // or MET samples.
        if (hasData)
            result->append(record);
        // Counts source records, dropped ones too, so firstDate is set once only.
        ++dayIndex;
    }

    if (!result->isEmpty()) {
        logActivityRecord("  from date=%0", result->first());
        // The limits keep one record from being logged twice: with two records the last but one is
        // the first, already logged above.
        if (result->size() > 2)
            logActivityRecord("  to-1 date=%0", result->at(result->size() - 2));
        if (result->size() > 1)
            logActivityRecord("  to   date=%0", result->last());
    } else {
        AppLog::write(2, QStringLiteral("No any activity data, only starting date=%0")
                             .arg(firstDate.toString(Qt::TextDate)));
    }
    return guard.release();
}
