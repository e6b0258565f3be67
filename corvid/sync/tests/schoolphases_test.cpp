// The phases of the activity service for schools on the kit's Ibis against
// the test web service: the teaching of the unit's label, the cancellation
// of a pupil's reservation, and the reservation that hands the unit to a
// pupil. What each phase reports, what it writes to the unit and which
// requests reach the service are checked together.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/cancellationsyncphase.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/reservationsyncphase.h"
#include "corvid/sync/teachingsyncphase.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/web/monitor/cancellationmonitor.h"
#include "corvid/web/monitor/teachingmonitor.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/soap/transformtypes.h"
#include "tools/soap-server/server.h"

#include "liborvo/connection/exception.h"

#include <QMutex>
#include <QMutexLocker>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SyncRunTest;
namespace O = Orvo;
using SyncKit::IbisUnit;

// Used by each case of the fixture under the same address; prepare() gives it a new WebAccount,
// and so a new server, each time, so requests and stored answers of one case don't reach the next.
const char* const schoolAccount = "school@example.com";

// Letters, digits, "-" and the space: what the unit's label may hold.
const std::u16string schoolLabelChars =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789- ";

// The modes the face's Enum accepts, beside the one it shows. ShowLabel has to be among them for
// teaching to succeed: the case whose face accepts ShowLogo alone ends in an error with the label
// unwritten.
const std::set<O::Product::Face::Mode> schoolFaceModes{
    O::Product::Face::ShowDate, O::Product::Face::ShowLogo, O::Product::Face::ShowLabel,
    O::Product::Face::ShowUserName};

// A label of up to six characters and, when asked, a face showing the logo.
O::Product::Settings schoolProduct(const std::u16string& label, bool withFace = true) {
    // Without a face the Optional stays empty. Teaching then ends at 100% as done with error, not
    // as a plain error, which is what the "no face" case checks.
    const O::Optional<O::Product::Face> face =
        withFace ? O::Optional<O::Product::Face>(O::Product::Face(O::Enum<O::Product::Face::Mode>(
                       O::Product::Face::ShowLogo, schoolFaceModes)))
                 : O::Optional<O::Product::Face>();
    // The limits travel with the value, so a phase can test a new label against them before it
    // writes. With 0 to 6 characters "C-12" fits, "ABCDEFG" is one too long, and "C_12" has the
    // right length but an underscore that schoolLabelChars lacks.
    return O::Product::Settings(O::Limited<std::u16string>(label, 0u, 6u, schoolLabelChars),
                                O::Timestamped<O::Optional<O::Product::Face>>(face));
}

// Running from `start` within 2000 to 2100.
O::Activity::Program schoolProgram(bool active, const O::DateTime& start) {
    // The goal is Goal60 so that it differs from the T90 of schoolReservation: a test sees from
    // the goal alone whether a reservation replaced the program. The range is what makes the
    // epoch, or a start in year 1, a start this unit cannot take.
    return O::Activity::Program(
        active,
        O::Limited<O::DateTime>(start, O::Limit<O::DateTime>(O::DateTime(2000, 1, 1, 0, 0, 0),
                                                             O::DateTime(2100, 1, 1, 0, 0, 0))),
        O::Activity::Goal60);
}

// Only the identifier, of 0 to 16 bytes, carries a value; the other fields are default-built. The
// tests count the writes of these settings and don't compare their content.
O::User::Settings schoolUser(const std::vector<unsigned char>& identifier) {
    return O::User::Settings(
        O::Limited<O::Date>(), O::Optional<O::Gender>(), O::Limited<O::Weight::Sample>(),
        O::Limited<O::Height::Sample>(), O::Limited<std::u16string>(),
        O::Limited<std::vector<unsigned char>>(O::Limit<unsigned int>(0, 16), identifier));
}

// One report of a phase.
struct SchoolReport {
    // The percentage is no measure of steady progress: an error may carry 0 after higher values,
    // and a reservation reports 60 and then 50.
    int percent;
    int state;
    QString message;
    // The message takes part in the comparison, so an expected error must be built from the same
    // UI text and link type as the phase uses.
    bool operator==(const SchoolReport& other) const {
        return percent == other.percent && state == other.state && message == other.message;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SchoolReport. Without it a failed comparison would not show the reports in this readable form.
void PrintTo(const SchoolReport& report, std::ostream* out) {
    *out << "{" << report.percent << "%, state " << report.state << ", \""
         << report.message.toStdString() << "\"}";
}

// What each phase reported, by phase index; the phases report in the
// run's thread.
class SchoolReports {
public:
    // Must be called before the phase runs, or its first reports are lost. The connection keeps a
    // bare pointer to this object, so the object has to live as long as a listened phase can still
    // report.
    void listen(SyncPhase* phase) {
        QObject::connect(
            phase, &SyncPhase::SIGNAL_myState,
            [this](int index, int percent, Corvid::SyncPhaseState state, QString message) {
                // The connection names no receiver object, so the lambda runs directly in the
                // thread that emits, while the test's thread may be reading through of().
                QMutexLocker hold(&mutex_);
                byPhase_[index].push_back(SchoolReport{percent, state, message});
            });
    }
    // Returns a copy, so the caller reads it without the lock. An index that never reported gives
    // an empty vector; callers that take back() rely on the phase having reported at least once.
    std::vector<SchoolReport> of(int index) {
        QMutexLocker hold(&mutex_);
        return byPhase_[index];
    }

private:
    // Guards byPhase_; both listen()'s lambda and of() take it.
    QMutex mutex_;
    std::map<int, std::vector<SchoolReport>> byPhase_;
};

// The tests pair text 10 with PHASE_OFFLINE and text 11 with the PHASE_ERROR of a broken
// connection. The guidance after the space depends on the link type, so pass the type the phase
// was built with.
QString schoolLostText(int id, CorvidGlobals::LinkType::Type linkType) {
    return uiText(id) + QLatin1Char(' ') + uiConnectionGuidance(linkType);
}

// Runs the school phases on one unit that outlives the single case. Since the unit and its handle
// keep what a run wrote, a test with a table calls prepare() first in each round, then changes the
// unit, then sets the server's answers, then calls runSchool() and compares reports, requests and
// the unit's counters.
class SchoolPhaseRun : public SyncKit::KitUnitSuite<SchoolPhaseRun, IbisUnit> {
public:
    static orvodsim::Mount kitUnitMount() {
        return SyncKit::kitMount(1, 3, SyncKit::KitIbis, "Ibis", orvodsim::Bytes{0x5b, 0x03});
    }

protected:
    // The base goes first because prepare() uses the unit and the handle it provides. A fatal
    // failure in the base only returns from the base's SetUp, so it is asked for here before
    // anything touches the unit.
    void SetUp() override {
        KitUnitSuite::SetUp();
        if (HasFatalFailure())
            return;
        // The service mode is an application-wide setting, not part of the fixture; it is
        // remembered here and put back in TearDown so that tests after this one find it as it was.
        previousMode = AppSettings::serviceMode();
        AppSettings::setServiceMode(1);
        prepare();
    }
    // The account, and with it the server, goes first, while the service mode it ran under still
    // holds.
    void TearDown() override {
        account.reset();
        AppSettings::setServiceMode(previousMode);
    }

    // A new account; the unit labelled "B7", showing its logo, a program
    // running since the first of May 2012, a pupil's identifier, its
    // memory half full, and no failure hooks.
    void prepare() {
        // Dropped before the new one is built: make_unique alone would construct the second
        // account and its server while the first was still alive.
        account.reset();
        account = std::make_unique<WebAccount>(QString::fromLatin1(schoolAccount));
        unit->ProductFeature::hold(schoolProduct(u"B7"));
        // Zeroed so that a test counts the writes of its own run only. The counters of the user
        // settings, the stops and the resets are cleared below for the same reason.
        unit->ProductFeature::writes_ = 0;
        unit->ProductFeature::failRead_ = nullptr;
        unit->ProductFeature::failWrite_ = nullptr;
        // Start and goal both differ from the reservation of schoolReservation (April 2026, T90),
        // so by default a reservation brings a new period and the program has to be written.
        unit->TrainerFeature::hold(schoolProgram(true, O::DateTime(2012, 5, 1, 8, 0, 0)));
        unit->TrainerFeature::failRead_ = nullptr;
        unit->stops_ = 0;
        unit->UserFeature::hold(schoolUser({1, 2, 3}));
        unit->UserFeature::writes_ = 0;
        unit->UserFeature::failWrite_ = nullptr;
        unit->ActivityFeature::failRead_ = nullptr;
        unit->resets_.clear();
        unit->failReset_ = nullptr;
        unit->AuditorFeature::failRead_ = nullptr;
        // With 0.5 against 1.0 the memory has room left. Cases that need it full raise low_ to
        // 1.0, which turns a partial or absent history removal into a full one.
        unit->low_ = 0.5f;
        unit->high_ = 1.0f;
        unit->WatchFeature::failWrite_ = nullptr;
        // The handle outlives the case. A flag left from the run before would change the next one:
        // teachingDone, for instance, makes the reservation phase skip its request.
        handle->clearSyncFlags();
        handle->setTeachingDone(false);
        handle->setLabel(QString());
        // Phase indices start at 0 in each run, so reports kept from an earlier case would mix
        // with the new ones under the same index.
        reports = std::make_unique<SchoolReports>();
    }

    SoapServer::Server& server() { return account->server; }
    QString email() const { return QString::fromLatin1(schoolAccount); }

    // The phases, and a scripted one after them, run to the end.
    void runSchool(const QList<SyncPhase*>& phases) {
        QList<SyncPhase*> all = phases;
        // Takes the index after the last school phase and succeeds when it runs. Its run count
        // tells whether the run went on: 1 after a phase that ended well, 0 after one that failed
        // the run.
        next = new ScriptedPhase(phases.size(), 14, {done()});
        all << next;
        // Listening has to be in place before runPhases starts the phases.
        for (SyncPhase* phase : all)
            reports->listen(phase);
        // Kept in the fixture because the tests read the end of the process from it after this
        // method has returned.
        ran = runPhases(handle, all);
        ASSERT_TRUE(ran.ended);
    }
    // Takes an index because a run of several phases needs a different one for each (0, 1 and 2 in
    // the last test); reports are filed by it. The link type comes from the handle so that
    // connection texts match those of schoolLostText.
    SyncPhase* teaching(int index = 0) { return new TeachingSyncPhase(index, handle->linkType()); }
    SyncPhase* cancellation(int index = 0) {
        return new CancellationSyncPhase(index, handle->linkType());
    }
    SyncPhase* reservation(int index = 0) {
        return new ReservationSyncPhase(index, handle->linkType());
    }
    // Reads what the fake unit holds, not what the handle or a phase remembers, so it shows the
    // effect of a write on the unit itself.
    std::u16string unitLabel() { return unit->ProductFeature::settings_->label().value().value(); }
    // Unwraps the optional face without asking whether there is one, so call it only where the
    // unit was prepared with a face.
    int unitFaceMode() {
        return unit->ProductFeature::settings_->face().value().value().mode().value();
    }

    int previousMode = 0;
    std::unique_ptr<WebAccount> account;
    std::unique_ptr<SchoolReports> reports;
    ScriptedPhase* next = nullptr;
    PhaseRun ran;
    // Counts reads of the program inside a failure hook. prepare() does not reset it; it starts at
    // 0 because GoogleTest builds a new fixture object for each test.
    int programReads = 0;
};

// The quiet end. It also stands for a phase that found nothing to do, such as one whose unit lacks
// a feature it needs, so a test that expects it has to check requests and writes as well.
const SchoolReport schoolDone{100, Corvid::PHASE_DONE, QString()};

// The service's flag picks the path. Not taught: the label is written even when it equals the
// unit's, reported back with a save, and teachingDone is set. Taught: the label is written only if
// it differs, with no save and no flag. So "B7" on a unit labelled "B7" gives one write and two
// requests in the first path, no write and one request in the second.
TEST_F(SchoolPhaseRun, TeachingWritesTheServicesLabelUnlessTheUnitIsTaughtWithIt) {
    const struct {
        const char* what;
        bool teached;
        const char* serviceLabel;
        QStringList words;
        std::u16string label; // on the unit after the run
        int writes;
        bool teachingDone;
        const char* taughtLabel; // what the save reported, null: no save
    } cases[] = {
        {"a new label",
         false,
         "C-12",
         {"TeachingReadTask", "TeachingSaveTask"},
         u"C-12",
         1,
         true,
         "C-12"},
        {"the same label, not taught yet",
         false,
         "B7",
         {"TeachingReadTask", "TeachingSaveTask"},
         u"B7",
         1,
         true,
         "B7"},
        {"taught with the unit's label",
         true,
         "B7",
         {"TeachingReadTask"},
         u"B7",
         0,
         false,
         nullptr},
        {"taught with another label",
         true,
         "C-12",
         {"TeachingReadTask"},
         u"C-12",
         1,
         false,
         nullptr},
        // Exact text: case and spaces count.
        {"taught, other case", true, "b7", {"TeachingReadTask"}, u"b7", 1, false, nullptr},
        {"taught, trailing space", true, "B7 ", {"TeachingReadTask"}, u"B7 ", 1, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        // Has to follow prepare(), which replaces the server this answer is stored in.
        server().setTeaching(email(), c.teached, QString::fromLatin1(c.serviceLabel));
        runSchool({teaching()});
        EXPECT_EQ(account->words(), c.words);
        EXPECT_EQ(reports->of(0).back(), schoolDone);
        EXPECT_EQ(unitLabel(), c.label);
        EXPECT_EQ(unit->ProductFeature::writes_, c.writes);
        // prepare() emptied the handle's label, so this also shows, in the case without a write,
        // that the phase passed the unit's own label on to the handle.
        EXPECT_EQ(handle->label(), QString::fromStdU16String(c.label));
        EXPECT_EQ(handle->teachingDone(), c.teachingDone);
        // A null C string becomes a null QString, which is how the table says that no save is
        // expected.
        EXPECT_EQ(server().taughtLabel(email()), QString::fromLatin1(c.taughtLabel));
        // A written label is shown on the face.
        EXPECT_EQ(unitFaceMode(),
                  c.writes ? O::Product::Face::ShowLabel : O::Product::Face::ShowLogo);
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
        // The run went on past the teaching phase, whichever path it took.
        EXPECT_EQ(next->runs, 1);
    }
    // The request named the unit's label.
    EXPECT_TRUE(QString::fromUtf8(server().requests().first().body)
                    .contains(QLatin1String("<monitor-label>B7</monitor-label>")));
}

// These failures come after a readable answer from the service, and the flag that keeps the
// reservation phase away is set in each of them, though no label was taught or saved. For "C_12"
// the underscore is refused: error text 9 at 0%, the label still "B7", one request, teachingDone
// true. A unit with no face or no label field ends as done with error instead.
TEST_F(SchoolPhaseRun, TeachingThatCannotEndKeepsTheUnitAsItWasButMarkedTaught) {
    const QString lost = schoolLostText(11, handle->linkType());
    const struct {
        const char* what;
        const char* serviceLabel;
        std::function<void(IbisUnit&)> unit;
        SchoolReport last;
    } cases[] = {
        {"no label from the service", "", [](IbisUnit&) {},
         SchoolReport{60, Corvid::PHASE_ERROR, uiText(18).arg(AppSettings::loginToUrl().host())}},
        {"longer than the unit's limit", "ABCDEFG", [](IbisUnit&) {},
         SchoolReport{0, Corvid::PHASE_ERROR, uiText(9)}},
        {"a character the unit lacks", "C_12", [](IbisUnit&) {},
         SchoolReport{0, Corvid::PHASE_ERROR, uiText(9)}},
        {"a face without the label mode", "C-12",
         [](IbisUnit& u) {
             // The label itself would fit; only the Enum, which accepts ShowLogo alone, stands in
             // the way. The label must stay unwritten too, so the two are changed together or not
             // at all.
             O::Product::Settings settings(
                 O::Limited<std::u16string>(u"B7", 0u, 6u, schoolLabelChars),
                 O::Timestamped<O::Optional<O::Product::Face>>(
                     O::Optional<O::Product::Face>(O::Product::Face(O::Enum<O::Product::Face::Mode>(
                         O::Product::Face::ShowLogo, {O::Product::Face::ShowLogo})))));
             u.ProductFeature::hold(settings);
         },
         SchoolReport{0, Corvid::PHASE_ERROR, uiText(9)}},
        {"the write fails", "C-12",
         [](IbisUnit& u) {
             // Thrown by the fake unit when the write is tried, after the label and the face mode
             // have passed their checks. As a connection failure it brings text 11 with the
             // guidance, not text 9.
             u.ProductFeature::failWrite_ = [] { throw O::Connection::Disconnected(); };
         },
         SchoolReport{0, Corvid::PHASE_ERROR, lost}},
        {"no face", "C-12",
         [](IbisUnit& u) { u.ProductFeature::hold(schoolProduct(u"B7", false)); },
         SchoolReport{100, Corvid::PHASE_DONE_WITH_ERROR, uiText(17)}},
        {"no usable label field", "C-12",
         [](IbisUnit& u) {
             // A default-built Limited carries none of the limits or characters that schoolProduct
             // gives. The phase treats this like a missing face: done with error and text 17, with
             // no attempt to write.
             u.ProductFeature::hold(O::Product::Settings(
                 O::Limited<std::u16string>(),
                 O::Timestamped<O::Optional<O::Product::Face>>(
                     O::Optional<O::Product::Face>(O::Product::Face(O::Enum<O::Product::Face::Mode>(
                         O::Product::Face::ShowLogo, schoolFaceModes))))));
         },
         SchoolReport{100, Corvid::PHASE_DONE_WITH_ERROR, uiText(17)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        c.unit(*unit);
        // Taken after the case has changed the unit, since some cases replace the settings; in the
        // last one the label is no longer "B7".
        const std::u16string before = unitLabel();
        server().setTeaching(email(), false, QString::fromLatin1(c.serviceLabel));
        runSchool({teaching()});
        // The save request must be absent in all these cases, or the service would take the unit
        // as taught with a label it does not hold.
        EXPECT_EQ(account->words(), QStringList{"TeachingReadTask"});
        EXPECT_EQ(reports->of(0).back(), c.last);
        EXPECT_EQ(unitLabel(), before);
        EXPECT_TRUE(server().taughtLabel(email()).isNull());
        // The reservation phase of this run must still leave the unit alone.
        EXPECT_TRUE(handle->teachingDone());
    }
}

// What run does before and instead of the read request, without a run.
TEST(TeachingPhaseChecks, RunEndsAtOnceWithoutItsFeaturesAndWaitsOnALostUnit) {
    // Calls run() directly in the test's thread, with no synchronizer around it. `expected` is
    // what run() returns: false when the phase has ended by itself, true when it leaves the run
    // waiting. The whole list of reports is compared, so a surplus report fails the case too.
    const auto teachingRun = [](HRMLocal* unit, bool withMonitor, bool expected,
                                const std::vector<SchoolReport>& reported) {
        QList<Corvid::Monitor::Abstract*> monitors;
        if (withMonitor)
            monitors << new Corvid::Teaching::SoapMonitor(
                "E", "Ibis", "teaching-read-task-request", "teaching-read-task-response",
                "teaching-save-task-request", "teaching-save-task-response");
        HRMWeb web(monitors, nullptr, QStringLiteral("E"));
        // Never posts: each case ends before the request.
        DataTransferProvider provider(Common::getTransformTypes(), &web, unit);
        // The link type has to be the one used in the expected offline text below, since the
        // guidance in it differs by type.
        TeachingSyncPhase phase(0, CorvidGlobals::LinkType::Ferrule);
        phase.setProvider(&provider);
        SchoolReports reports;
        reports.listen(&phase);
        EXPECT_EQ(phase.run(unit, &web), expected);
        EXPECT_EQ(reports.of(0), reported);
    };
    using ProductAndClock = SyncKit::Fake<SyncKit::ProductFeature, SyncKit::WatchFeature>;
    // Has product settings but no WatchFeature, so the phase ends as done before it looks at the
    // label.
    SyncKit::Fake<SyncKit::ProductFeature> withoutClock(u"Ibis");
    HRMLocal withoutClockHandle(&withoutClock);
    teachingRun(&withoutClockHandle, true, false, {schoolDone});
    ProductAndClock full(u"Ibis");
    HRMLocal fullHandle(&full);
    // The unit has both features now, but the web side has no teaching monitor: the same quiet
    // end, for lack of someone to ask.
    teachingRun(&fullHandle, false, false, {schoolDone});

    // Lost while its label is read: recorded, and the phase waits for the
    // run to stop it. Refused: the phase ends.
    full.failRead_ = [] { throw O::Connection::Offline(); };
    // The offline report does not end the phase: a running report at 20% follows and run() returns
    // true. Code that takes the first non-running report as the end would get this case wrong.
    teachingRun(&fullHandle, true, true,
                {SchoolReport{0, Corvid::PHASE_OFFLINE,
                              schoolLostText(10, CorvidGlobals::LinkType::Ferrule)},
                 SchoolReport{20, Corvid::PHASE_RUNNING, QString()}});
    full.failRead_ = [] { throw O::Exception::Unsupported<>(); };
    teachingRun(&fullHandle, true, false, {SchoolReport{0, Corvid::PHASE_ERROR, uiText(9)}});
}

// The answer "no" ends the phase straight after the read. The full list of reports is compared,
// and the counters cover each thing a cancellation would change: history, program, user settings
// and product settings.
TEST_F(SchoolPhaseRun, ANotCancelledReservationLeavesTheUnitAlone) {
    server().setReservationCancelled(email(), false);
    runSchool({cancellation()});
    EXPECT_EQ(account->words(), QStringList{"CancellationReadTask"});
    EXPECT_EQ(reports->of(0), (std::vector<SchoolReport>{{20, Corvid::PHASE_RUNNING, QString()},
                                                         {40, Corvid::PHASE_RUNNING, QString()},
                                                         schoolDone}));
    EXPECT_TRUE(unit->resets_.empty());
    EXPECT_EQ(unit->stops_, 0);
    EXPECT_EQ(unit->UserFeature::writes_, 0);
    EXPECT_EQ(unit->ProductFeature::writes_, 0);
    // Only a cancellation carried out on the unit is confirmed; a "no" needs no reply to the
    // service.
    EXPECT_EQ(server().cancellationsConfirmed(email()), 0);
}

// How much history goes depends on the program and the memory. With a running program and the
// memory at 0.5 the store is sent 0; an inactive program or a full memory gives 1; history already
// handled in this run gives no reset at all. The rest is the same in each case: program stopped,
// user and product settings written once, then one confirmation.
TEST_F(SchoolPhaseRun, ACancellationClearsHistoryAndProgramWritesTheDefaultsAndConfirms) {
    const struct {
        const char* what;
        std::function<void(IbisUnit&, HRMLocal&)> unit;
        std::vector<int> resets; // what the activity store was sent
    } cases[] = {
        // The program's own start: only the days before today go.
        {"a running program", [](IbisUnit&, HRMLocal&) {}, {0}},
        {"an inactive program",
         [](IbisUnit& u, HRMLocal&) {
             // Same start as the prepared program, so the inactive flag alone accounts for the
             // reset changing from 0 to 1.
             u.TrainerFeature::hold(schoolProgram(false, O::DateTime(2012, 5, 1, 8, 0, 0)));
         },
         {1}},
        {"a full memory",
         [](IbisUnit& u, HRMLocal&) {
             // The program still runs here, so this shows that a full memory outweighs it: the
             // reset is 1, not 0.
             u.low_ = 1.0f;
             u.high_ = 1.0f;
         },
         {1}},
        // The activity phase of this run cleared it already.
        {"history handled earlier in the run",
         [](IbisUnit&, HRMLocal& handle) { handle.setHistoryHandled(true); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        // Runs after prepare(), which would otherwise clear the changed program, the memory levels
        // or the historyHandled flag again.
        c.unit(*unit, *handle);
        server().setReservationCancelled(email(), true);
        runSchool({cancellation()});
        EXPECT_EQ(account->words(), (QStringList{"CancellationReadTask", "CancellationSaveTask"}));
        EXPECT_EQ(reports->of(0).back(), schoolDone);
        // Compares the whole list, so a second reset in the same run fails as well.
        EXPECT_EQ(unit->resets_, c.resets);
        // Stopped even when it was not running: the removal is forced.
        EXPECT_EQ(unit->stops_, 1);
        EXPECT_EQ(unit->UserFeature::writes_, 1);
        EXPECT_EQ(unit->ProductFeature::writes_, 1);
        // Both flags are expected in the last case too, where the phase itself removed no history.
        EXPECT_TRUE(handle->defaultsWritten());
        EXPECT_TRUE(handle->historyHandled());
        EXPECT_EQ(server().cancellationsConfirmed(email()), 1);
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
    }
}

// The counters show the order of the steps: program read, history removal, program stop, defaults,
// confirmation. A refused removal leaves 0 stops, refused defaults leave 1. A failed program read
// reports 0%, because nothing on the unit was started, while the two later failures report 50%.
TEST_F(SchoolPhaseRun, ACancellationThatFailsOnTheUnitIsNotConfirmed) {
    const QString lost = schoolLostText(11, handle->linkType());
    const struct {
        const char* what;
        std::function<void(IbisUnit&)> fail;
        SchoolReport last;
        int stops;
        const char* log;
    } cases[] = {
        // The history stays: so does the program that dates it.
        {"history removal refused",
         [](IbisUnit& u) { u.failReset_ = [] { throw O::Exception::Unsupported<>(); }; },
         SchoolReport{50, Corvid::PHASE_ERROR, uiText(9)}, 0,
         "Error in remove activity history. Message: "},
        {"defaults refused",
         [](IbisUnit& u) {
             // By the time the user settings are written the program has been stopped, hence the
             // one stop expected here. That step is not undone; the missing confirmation leaves
             // the reservation cancelled at the service.
             u.UserFeature::failWrite_ = [] { throw O::Connection::Disconnected(); };
         },
         SchoolReport{50, Corvid::PHASE_ERROR, lost}, 1, ""},
        {"program read lost",
         [](IbisUnit& u) {
             // The program is read before anything is cleared, since whether it runs decides how
             // much history goes. Losing the unit here therefore leaves history and program as
             // they were.
             u.TrainerFeature::failRead_ = [] { throw O::Connection::Disconnected(); };
         },
         SchoolReport{0, Corvid::PHASE_ERROR, lost}, 0,
         "Connection error in writing cancellation data. Message: "},
        {"program read refused",
         [](IbisUnit& u) {
             u.TrainerFeature::failRead_ = [] { throw O::Exception::Unsupported<>(); };
         },
         SchoolReport{0, Corvid::PHASE_ERROR, uiText(9)}, 0,
         "Error in synchronizing cancellation data. Message: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        c.fail(*unit);
        server().setReservationCancelled(email(), true);
        // Made just before the run, so that what it gives as added is the log of this case and not
        // of the one before.
        const LogWatch log;
        runSchool({cancellation()});
        EXPECT_EQ(account->words(), QStringList{"CancellationReadTask"});
        EXPECT_EQ(reports->of(0).back(), c.last);
        EXPECT_EQ(unit->stops_, c.stops);
        EXPECT_TRUE(log.added().contains(QLatin1String(c.log))) << log.added().toStdString();
        EXPECT_EQ(server().cancellationsConfirmed(email()), 0);
        // An error of the phase fails the whole process, unlike a phase that ends as done with
        // error.
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_FAILED);
    }
}

// A cancellation or teaching answer that its reader refuses is no answer
// under the service's names: a cancellation read of TRUE (no XML Schema
// boolean) is neither "cancelled" nor "not cancelled", and a teaching read
// with a flag of no form neither taught nor not; each is asked once more
// and the run then fails with the unit as it was. A confirmation answered
// TRUE (the service holding nothing new) is no confirmation: the run
// fails after the unit was cleared, as it does after a confirmation without
// reply, and the next run is asked again.
TEST_F(SchoolPhaseRun, AnAnswerItsReaderRefusesIsNeitherYesNorNo) {
    // `stored` is the body the server gives for `word` alone. `words` shows the difference between
    // the two kinds of request: a refused read is asked a second time, a refused save is not.
    const struct {
        const char* what;
        bool teachingPhase;
        const char* word;
        const char* stored;
        QStringList words;
        std::vector<int> resets;
        int userWrites;
    } cases[] = {
        {"cancellation read TRUE", false, "CancellationReadTask",
         "<reservation-cancelled>TRUE</reservation-cancelled>",
         {"CancellationReadTask", "CancellationReadTask"}, {}, 0},
        {"cancellation save TRUE", false, "CancellationSaveTask",
         "<reservation-cancelled>TRUE</reservation-cancelled>",
         {"CancellationReadTask", "CancellationSaveTask"}, {0}, 1},
        {"teaching read with a flag of no form", true, "TeachingReadTask",
         "<monitor-label>C-12</monitor-label><teached>no</teached>",
         {"TeachingReadTask", "TeachingReadTask"}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        // Needed by the save case: its read must get a real "cancelled", or the phase would never
        // reach the confirmation whose answer is replaced.
        server().setReservationCancelled(email(), true);
        server().setStoredReply(email(), QString::fromLatin1(c.word), c.stored);
        runSchool({c.teachingPhase ? teaching() : cancellation()});
        EXPECT_EQ(account->words(), c.words);
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_FAILED);
        // The scripted phase behind must not run: an answer that cannot be read stops the run
        // here.
        EXPECT_EQ(next->runs, 0);
        // Clearing comes before confirming, so the save case expects reset 0 and one user write
        // even though the run fails. The two read cases leave the unit untouched.
        EXPECT_EQ(unit->resets_, c.resets);
        EXPECT_EQ(unit->UserFeature::writes_, c.userWrites);
        EXPECT_EQ(server().cancellationsConfirmed(email()), 0);
        EXPECT_EQ(unitLabel(), u"B7");
        // The opposite of the teaching failures above: there a readable answer had come and the
        // flag was set, here the phase never got an answer to act on.
        EXPECT_FALSE(handle->teachingDone());
    }
}

// A cancellation monitor that is not the SOAP one has no reply signals.
class SignalessCancellation : public Corvid::Cancellation::Monitor {
public:
    void setProvider(DataTransferProvider*) override {}
    // The one method that leaves a trace, so that a test can tell whether the phase asked although
    // it could not have heard the reply.
    void readCancellation() override { ++reads; }
    void saveCancellation(bool) override {}
    bool reservationCancelled() const override { return false; }
    QString userId() const override { return QString(); }
    void SLOT_processResponse(QString, QDomDocument) override {}
    int reads = 0;
};

// The two checks end differently. A unit without a trainer has nothing to cancel and is plainly
// done; a monitor whose reply signals cannot be connected gives done with error, without a text.
// Asking in the second case would leave the phase waiting for an answer that has no way to arrive.
TEST(CancellationPhaseChecks, WithoutTheTrainerOrTheReplySignalsNothingIsAsked) {
    SyncKit::Fake<SyncKit::ActivityFeature> noTrainer(u"Ibis");
    HRMLocal noTrainerHandle(&noTrainer);
    SyncKit::Fake<SyncKit::ActivityFeature, SyncKit::TrainerFeature> unit(u"Ibis");
    HRMLocal unitHandle(&unit);
    // The plain pointer is kept beside the list given to the web object so that the test can look
    // at the read count after each run.
    auto* monitor = new SignalessCancellation;
    HRMWeb web(QList<Corvid::Monitor::Abstract*>{monitor}, nullptr, QStringLiteral("E"));
    const struct {
        const char* what;
        HRMLocal* handle;
        SchoolReport reported;
    } cases[] = {
        {"no trainer", &noTrainerHandle, schoolDone},
        {"no reply signals", &unitHandle,
         SchoolReport{100, Corvid::PHASE_DONE_WITH_ERROR, QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CancellationSyncPhase phase(0, CorvidGlobals::LinkType::Ferrule);
        SchoolReports reports;
        reports.listen(&phase);
        // False means that the phase has ended and the run need not wait for a reply.
        EXPECT_FALSE(phase.run(c.handle, &web));
        EXPECT_EQ(reports.of(0), std::vector<SchoolReport>{c.reported});
        EXPECT_EQ(monitor->reads, 0);
    }
}

// A pupil's reservation: a measurement period from the first of April 2026
// with the 90-minute goal, and the face that shows the user's name.
QByteArray schoolReservation(const QByteArray& userName = "<user-name>Pupil Three</user-name>",
                             const QByteArray& start = "2026-04-01T08:00:00.000Z") {
    // `userName` is a whole element, not just its text: a case can pass an empty element, which
    // still makes a valid reservation, or leave the element out, which does not.
    QByteArray target = "<target><id>77</id>";
    // An empty start leaves the element out altogether, which is how the "no start" case is made.
    if (!start.isEmpty())
        target += "<start>" + start + "</start>";
    // T90 is the goal the tests recognise as Goal90 on the unit, against the Goal60 that prepare()
    // put there.
    target += "<goal>T90</goal></target>";
    return userName + "<user-id>pupil-3</user-id>" +
           "<user-type><gender>FEMALE</gender><hr-max>201</hr-max></user-type>" + target +
           "<product-settings><face>USERNAME</face></product-settings>";
}

// A running report has no text, so the percentage alone tells the steps apart.
const SchoolReport schoolRunning(int percent) {
    return SchoolReport{percent, Corvid::PHASE_RUNNING, QString()};
}

// Whether the program is written depends on its start. A unit whose program starts on 2012-05-01
// gets the new one with Goal90; one that already starts on 2026-04-01 08:00 keeps its program,
// even though its goal is 60 and the reservation's is 90. User and product settings are written in
// either case, and the save confirms the reservation.
TEST_F(SchoolPhaseRun, AReservationWritesUserProgramAndProductAndIsConfirmed) {
    const struct {
        const char* what;
        QByteArray userName;
        std::function<void(IbisUnit&)> unit;
        bool programWritten;
        std::vector<int> resets;
    } cases[] = {
        {"a new period", "<user-name>Pupil Three</user-name>", [](IbisUnit&) {}, true, {}},
        // Only a full removal follows the save.
        {"a new period, memory full",
         "<user-name>Pupil Three</user-name>",
         [](IbisUnit& u) {
             // The reservation removes history only when the memory is full, and then with 1; at
             // the prepared 0.5 the list of resets stays empty.
             u.low_ = 1.0f;
             u.high_ = 1.0f;
         },
         true,
         {1}},
        {"an empty user name", "<user-name></user-name>", [](IbisUnit&) {}, true, {}},
        // The unit holds the period already: its program is left as it is.
        {"the same period",
         "<user-name>Pupil Three</user-name>",
         [](IbisUnit& u) {
             // Equal start but Goal60, so that an unwanted rewrite would show up as Goal90.
             u.TrainerFeature::hold(schoolProgram(true, O::DateTime(2026, 4, 1, 8, 0, 0)));
         },
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        c.unit(*unit);
        server().setReservation(email(), schoolReservation(c.userName));
        runSchool({reservation()});
        EXPECT_EQ(account->words(), (QStringList{"ReservationReadTask", "ReservationSaveTask"}));
        // The order is the phase's own and does not rise steadily: 60 is followed by 50 before the
        // end. Keep it as a sequence, not as a set or a sorted list.
        EXPECT_EQ(reports->of(0),
                  (std::vector<SchoolReport>{schoolRunning(20), schoolRunning(40),
                                             schoolRunning(60), schoolRunning(50), schoolDone}));
        EXPECT_EQ(unit->UserFeature::writes_, 1);
        EXPECT_EQ(unit->ProductFeature::writes_, 1);
        const O::Activity::Program& program = *unit->TrainerFeature::program_;
        EXPECT_EQ(program.goal() == O::Activity::Goal90, c.programWritten);
        // Holds for a written and for a kept program alike, since the kept one already has this
        // start; the goal checked above is what separates them.
        EXPECT_EQ(program.start().value(), O::DateTime(2026, 4, 1, 8, 0, 0));
        EXPECT_TRUE(program.active());
        // The flag follows the program: it stays false when the unit kept its period, although
        // user and product settings were written.
        EXPECT_EQ(handle->defaultsWritten(), c.programWritten);
        EXPECT_EQ(unit->resets_, c.resets);
        // Set even when nothing was removed: the decision about the history has been taken for
        // this run.
        EXPECT_TRUE(handle->historyHandled());
        EXPECT_EQ(server().reservationsConfirmed(email()).size(), 1);
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
    }
    // Looks at the server of the last case only, as each prepare() makes a new one. A case added
    // at the end has to carry the same user name for this to hold.
    EXPECT_EQ(server().reservationsConfirmed(email()), QStringList{"Pupil Three"});
}

// Go writes the target of a reservation save's answer, a struct it never
// filled, with its zero time as the start (year 1). No unit holds such a
// start: the answer names no period but the reservation's, and the phase
// ends as after the plain answer, done, the unit's history removed only
// where its memory is full, the reservation confirmed once.
TEST_F(SchoolPhaseRun, ASaveAnswersStartOfYearOneLeavesTheReservedPeriod) {
    // Two memory levels, each with the plain and the shaped answer, give four runs. Both answers
    // must leave the same result, so the expected resets depend on the memory and not on the
    // habit.
    const struct {
        const char* what;
        float low;
        std::vector<int> resets;
    } cases[] = {{"memory half full", 0.5f, {}}, {"memory full", 1.0f, {1}}};
    for (const auto& c : cases) {
        for (const char* habit : {"", "zero-times=go"}) {
            SCOPED_TRACE(std::string(c.what) + (*habit ? ", Go's year 1" : ", plain answer"));
            prepare();
            // high_ is 1.0 from prepare(), so 1.0 here means full and 0.5 half full.
            unit->low_ = c.low;
            server().setReservation(email(), schoolReservation());
            SoapServer::ConnectionHabits habits;
            if (*habit) {
                // A habit name the server does not know stops the test here, so that it cannot go
                // on with plain replies and appear to pass.
                ASSERT_TRUE(SoapServer::addConnectionHabit(QLatin1String(habit), habits));
            }
            server().setConnectionHabits(habits);
            // Counted before and after the run to show that the habit did reach the reply of the
            // save: one more with the habit, none without. Otherwise the shaped case could pass
            // without ever seeing year 1.
            const int shapedBefore =
                server().repliesShaped(QStringLiteral("zero-times:ReservationSaveTask"));
            runSchool({reservation()});
            EXPECT_EQ(server().repliesShaped(QStringLiteral("zero-times:ReservationSaveTask")),
                      shapedBefore + (*habit ? 1 : 0));
            EXPECT_EQ(reports->of(0),
                      (std::vector<SchoolReport>{schoolRunning(20), schoolRunning(40),
                                                 schoolRunning(60), schoolRunning(50),
                                                 schoolDone}));
            // Had the start in the save's answer been taken over, it would show here in place of
            // the reserved one.
            EXPECT_EQ(unit->TrainerFeature::program_->start().value(),
                      O::DateTime(2026, 4, 1, 8, 0, 0));
            EXPECT_EQ(unit->resets_, c.resets);
            EXPECT_TRUE(handle->historyHandled());
            EXPECT_EQ(server().reservationsConfirmed(email()), QStringList{"Pupil Three"});
            EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
        }
    }
}

// Two kinds of incomplete answer. Without user name or product settings there is no reservation,
// and the phase is simply done. With those present but no usable start the phase fails with text
// 136, filled in with text 75. Neither kind may write anything.
TEST_F(SchoolPhaseRun, WithoutAWholeReservationOrItsStartNothingIsWritten) {
    const struct {
        const char* what;
        QByteArray reservation;
        SchoolReport last;
    } cases[] = {
        {"no reservation", QByteArray(), schoolDone},
        {"no user name", schoolReservation(QByteArray()), schoolDone},
        {"no product settings",
         "<user-name>P</user-name><user-type><gender>MALE</gender></user-type>"
         "<target><start>2026-04-01T08:00:00.000Z</start></target>",
         schoolDone},
        {"no start", schoolReservation("<user-name>P</user-name>", QByteArray()),
         SchoolReport{0, Corvid::PHASE_FAILED, uiText(136).arg(uiText(75))}},
        // A start no unit holds (year 1, as .NET and Go write a time never
        // set) or outside the unit's program (the epoch): as no start.
        {"a start of year 1 as .NET writes it",
         schoolReservation("<user-name>P</user-name>", "0001-01-01T00:00:00"),
         SchoolReport{0, Corvid::PHASE_FAILED, uiText(136).arg(uiText(75))}},
        {"a start of year 1 as Go writes it",
         schoolReservation("<user-name>P</user-name>", "0001-01-01T00:00:00Z"),
         SchoolReport{0, Corvid::PHASE_FAILED, uiText(136).arg(uiText(75))}},
        {"the epoch as its start",
         schoolReservation("<user-name>P</user-name>", "1970-01-01T00:00:00Z"),
         SchoolReport{0, Corvid::PHASE_FAILED, uiText(136).arg(uiText(75))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        server().setReservation(email(), c.reservation);
        runSchool({reservation()});
        EXPECT_EQ(account->words(), QStringList{"ReservationReadTask"});
        EXPECT_EQ(reports->of(0).back(), c.last);
        // Zero also in the cases with a bad start: the start has to be checked before the first
        // write, or the unit would have a new user under the old period.
        EXPECT_EQ(unit->UserFeature::writes_, 0);
        EXPECT_EQ(unit->ProductFeature::writes_, 0);
        // Goal60 is the goal prepare() set, so the old program is still in place.
        EXPECT_EQ(unit->TrainerFeature::program_->goal(), O::Activity::Goal60);
        EXPECT_TRUE(unit->resets_.empty());
    }
}

// Losing the unit at the program step does not stop the phase: it reports offline, goes on to the
// product settings and still confirms. This differs from the user settings, where the same
// exception ends the phase with an error, as the next test shows.
TEST_F(SchoolPhaseRun, AUnitLostWhileItsProgramIsWrittenStillGetsItsProductAndTheSave) {
    // Stays quiet on read 1 and throws from read 2 on. The second read belongs to writing the
    // program, so the failure falls in that step and not in the comparison of periods before it.
    unit->TrainerFeature::failRead_ = [this] {
        // The first read (the unit's current period) goes through.
        if (++programReads > 1)
            throw O::Connection::Offline();
    };
    server().setReservation(email(), schoolReservation());
    const LogWatch log;
    runSchool({reservation()});
    EXPECT_EQ(account->words(), (QStringList{"ReservationReadTask", "ReservationSaveTask"}));
    EXPECT_TRUE(log.added().contains(
        QLatin1String("Offline error in writing program settings in reservation phase.")));
    const std::vector<SchoolReport> reported = reports->of(0);
    // Fatal, because at(2) on a shorter list would throw instead of giving a readable failure.
    ASSERT_GE(reported.size(), 3u);
    // Third in the list, after the running reports of 20% and 40% that a reservation begins with.
    EXPECT_EQ(reported.at(2),
              (SchoolReport{0, Corvid::PHASE_OFFLINE, schoolLostText(10, handle->linkType())}));
    EXPECT_EQ(unit->ProductFeature::writes_, 1);
    // The program was not written, so the flag that marks it must stay false even though the
    // reservation is confirmed.
    EXPECT_FALSE(handle->defaultsWritten());
    EXPECT_EQ(server().reservationsConfirmed(email()).size(), 1);
}

// The product counter shows how far the phase got: 0 when the user settings fail, 1 when the
// product write itself fails, 0 when the current program cannot be read at all. In none of these
// may the save be sent, so the service keeps the reservation as unconfirmed.
TEST_F(SchoolPhaseRun, AFailedWriteEndsTheReservationUnconfirmed) {
    const QString lost = schoolLostText(11, handle->linkType());
    const struct {
        const char* what;
        std::function<void(IbisUnit&)> fail;
        SchoolReport last;
        // Counts attempts: the product case expects 1 although its hook throws.
        int productWrites;
    } cases[] = {
        // A lost unit counts as a connection failure here.
        {"user settings, unit lost",
         [](IbisUnit& u) { u.UserFeature::failWrite_ = [] { throw O::Connection::Offline(); }; },
         SchoolReport{50, Corvid::PHASE_ERROR, lost}, 0},
        {"user settings refused",
         [](IbisUnit& u) {
             u.UserFeature::failWrite_ = [] { throw O::Exception::Unsupported<>(); };
         },
         SchoolReport{50, Corvid::PHASE_ERROR, uiText(9)}, 0},
        {"product settings, connection",
         [](IbisUnit& u) {
             u.ProductFeature::failWrite_ = [] { throw O::Connection::Disconnected(); };
         },
         SchoolReport{0, Corvid::PHASE_ERROR, lost}, 1},
        {"current program unreadable",
         [](IbisUnit& u) {
             // Throws on the first read already, unlike the hook of the test before, so the phase
             // stops before it writes anything.
             u.TrainerFeature::failRead_ = [] { throw O::Exception::Unsupported<>(); };
         },
         SchoolReport{0, Corvid::PHASE_ERROR, uiText(9)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        c.fail(*unit);
        server().setReservation(email(), schoolReservation());
        runSchool({reservation()});
        EXPECT_EQ(account->words(), QStringList{"ReservationReadTask"});
        EXPECT_EQ(reports->of(0).back(), c.last);
        EXPECT_EQ(unit->ProductFeature::writes_, c.productWrites);
        EXPECT_TRUE(server().reservationsConfirmed(email()).isEmpty());
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_FAILED);
    }
}

// The three phases in the Ibis's order, as the factory builds them.
TEST_F(SchoolPhaseRun, TheFactoryBuildsTheThreePhasesInTheIbisOrder) {
    // The phases are only built, not run. The caller owns them, hence the qDeleteAll once names
    // and types have been copied out.
    const QList<SyncPhase*> phases = DataSynchronizerFactory().createPhases(handle);
    QStringList classes;
    QList<int> types;
    for (SyncPhase* phase : phases) {
        // metaObject() is virtual, so through the base pointer it gives the name of the actual
        // class.
        classes << QString::fromLatin1(phase->metaObject()->className());
        types << phase->phaseType();
    }
    qDeleteAll(phases);
    EXPECT_EQ(classes, (QStringList{"VersionSyncPhase", "ActivitySyncPhase", "TeachingSyncPhase",
                                    "CancellationSyncPhase", "ReservationSyncPhase"}));
    // In step with the class names above: 11 teaching, 12 cancellation, 13 reservation. Teaching
    // has to come before reservation, because the reservation phase decides by the flag that
    // teaching leaves.
    EXPECT_EQ(types, (QList<int>{1, 7, 11, 12, 13}));
}

// Both cases use label "B7", which the unit already has, so the flag alone makes the difference.
// Not taught: the save sets teachingDone, the cancellation is still asked, and the reservation
// phase ends without a request. Already taught: no save, no flag, and the reservation is read,
// written and saved.
TEST_F(SchoolPhaseRun, AUnitTaughtInTheRunIsNotReservedButACancellationStillRuns) {
    const struct {
        const char* what;
        bool teached;
        bool reserved; // the reservation phase asked and wrote
    } cases[] = {
        {"taught in this run", false, false},
        {"already taught", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        server().setTeaching(email(), c.teached, QStringLiteral("B7"));
        server().setReservationCancelled(email(), false);
        server().setReservation(email(), schoolReservation());
        const LogWatch log;
        // Indices 0, 1 and 2 keep the reports of the three phases apart and match their places in
        // the list.
        runSchool({teaching(0), cancellation(1), reservation(2)});
        // Built in the order of the phases, so the comparison below checks the order of the
        // requests and not only their presence.
        QStringList words{"TeachingReadTask"};
        if (!c.teached)
            words << "TeachingSaveTask";
        words << "CancellationReadTask";
        if (c.reserved)
            words << "ReservationReadTask"
                  << "ReservationSaveTask";
        EXPECT_EQ(account->words(), words);
        // The skipped reservation reports the same end as one carried out; the log line is what
        // tells a deliberate skip from an absent reservation.
        EXPECT_EQ(
            log.added().contains(QLatin1String("Teaching is on going, continue to next phase.")),
            !c.reserved);
        for (int index = 0; index < 3; ++index)
            EXPECT_EQ(reports->of(index).back(), schoolDone) << index;
        // The cancellation is answered "no" and teaching does not write user settings, so a write
        // here can only come from the reservation.
        EXPECT_EQ(unit->UserFeature::writes_, c.reserved ? 1 : 0);
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(next->runs, 1);
    }
}

} // namespace
