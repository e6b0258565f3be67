// The activity phase in runs against the test web service, on kit units: a
// Pipit-like unit (records and user, no summary logger) sends only the days
// the web does not hold with an id; an Ibis-like unit (with a summary
// logger, product, program, clock and memory) sends every day of a started
// measurement period by the service's trusted time, gets the reply header's
// clock and hour system, and has its history cleared once. The checks
// before any web request, the unknown unit and the device failures end the
// phase as they should.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/tests/localzone.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/activitysyncphase.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/web/monitor/activitymonitor.h"

#include "liborvo/connection/exception.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace SyncRunTest;
namespace O = Orvo;

const char* const activityAccount = "act@example.com";

O::Activity::Record activityDay(int day, unsigned int calories,
                                const O::Optional<O::Activity::Record::States>& states = {},
                                const O::Optional<std::vector<O::Met::Sample>>& mets = {}) {
    O::Consumption::Sample energy;
    energy.calories(calories);
    return O::Activity::Record(
        O::Optional<unsigned int>(), O::Date(2012, 5, static_cast<unsigned short>(day)),
        O::Optional<O::Time>(O::Time(0, 0, 0)), O::Duration(3600000u),
        O::Optional<O::Duration>(O::Duration(1800000u)), energy, O::Optional<unsigned int>(1000u),
        O::Optional<O::Activity::Record::Zones>(), mets, states);
}

// A night from 22:00 on the first of May to 06:30 on the second, and a
// few MET samples on both days.
std::vector<O::Activity::Record> activityNight() {
    const O::Activity::Record::States evening{
        {O::DateTime(2012, 5, 1, 22, 0, 0), O::Activity::Asleep}};
    const O::Activity::Record::States morning{
        {O::DateTime(2012, 5, 2, 6, 30, 0), O::Activity::Awake}};
    const std::vector<O::Met::Sample> mets{O::Met::Sample(1.5f), O::Met::Sample(2.25f)};
    return {activityDay(1, 200, evening, mets), activityDay(2, 300, morning, mets),
            activityDay(3, 400)};
}

// Running from `start` within 2000 to 2100.
O::Activity::Program activityProgram(bool active, const O::DateTime& start) {
    return O::Activity::Program(
        active,
        O::Limited<O::DateTime>(start, O::Limit<O::DateTime>(O::DateTime(2000, 1, 1, 0, 0, 0),
                                                             O::DateTime(2100, 1, 1, 0, 0, 0))),
        O::Activity::Goal60);
}

O::User::Settings activityUser(const std::vector<unsigned char>& identifier) {
    return O::User::Settings(
        O::Limited<O::Date>(), O::Optional<O::Gender>(), O::Limited<O::Weight::Sample>(),
        O::Limited<O::Height::Sample>(), O::Limited<std::u16string>(),
        O::Limited<std::vector<unsigned char>>(O::Limit<unsigned int>(0, 16), identifier));
}

using KitPipit = SyncKit::KitUnit<SyncKit::ActivityFeature, SyncKit::UserFeature>;
using KitIbis =
    SyncKit::KitUnit<SyncKit::ActivityFeature, SyncKit::LoggerFeature, SyncKit::ProductFeature,
                     SyncKit::UserFeature, SyncKit::TrainerFeature, SyncKit::WatchFeature,
                     SyncKit::AuditorFeature, SyncKit::ExerciseFeature>;

class ActivityPhaseRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        ASSERT_TRUE(service->start());
        pipitHandle = service->mount(
            SyncKit::kitMount(1, 1, SyncKit::KitPipit, "Pipit", orvodsim::Bytes{0x5a, 0x01}));
        ibisHandle = service->mount(
            SyncKit::kitMount(2, 2, SyncKit::KitIbis, "Ibis", orvodsim::Bytes{0x5a, 0x02}));
    }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
        pipitHandle = nullptr;
        ibisHandle = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(pipitHandle, nullptr);
        ASSERT_NE(ibisHandle, nullptr);
        pipit = dynamic_cast<KitPipit*>(pipitHandle->monitor());
        ibis = dynamic_cast<KitIbis*>(ibisHandle->monitor());
        ASSERT_NE(pipit, nullptr);
        ASSERT_NE(ibis, nullptr);
        previousMode = AppSettings::serviceMode();
        AppSettings::setServiceMode(1);
        prepare();
    }
    void TearDown() override {
        account.reset();
        AppSettings::setServiceMode(previousMode);
    }

    // A new account on the service, the units as each test starts from.
    void prepare() {
        account.reset();
        account = std::make_unique<WebAccount>(QString::fromLatin1(activityAccount));

        pipit->records_ = activityNight();
        pipit->ActivityFeature::failRead_ = nullptr;
        pipit->resets_.clear();
        pipit->failReset_ = nullptr;

        ibis->records_ = activityNight();
        ibis->ActivityFeature::failRead_ = nullptr;
        ibis->resets_.clear();
        ibis->failReset_ = nullptr;
        ibis->AuditorFeature::failRead_ = nullptr;
        ibis->WatchFeature::failWrite_ = nullptr;
        ibis->low_ = 0.5f;
        ibis->TrainerFeature::hold(activityProgram(true, O::DateTime(2012, 5, 1, 8, 0, 0)));
        ibis->TrainerFeature::failRead_ = nullptr;
        ibis->stops_ = 0;
        ibis->UserFeature::hold(activityUser({1, 2, 3}));
        ibis->UserFeature::writes_ = 0;
        ibis->ProductFeature::hold(
            O::Product::Settings(O::Limited<std::u16string>(u"B7", 0u, 8u),
                                 O::Timestamped<O::Optional<O::Product::Face>>()));
        ibis->ProductFeature::writes_ = 0;
        ibis->written_.clear();
        ibis->systems_.clear();
        ibisHandle->clearSyncFlags();
    }

    SoapServer::Server& server() { return account->server; }

    // The activity phase and a phase after it, run to the end.
    void runOn(HRMLocal* unit) {
        next = new ScriptedPhase(1, 8, {done()});
        ran = runPhases(unit, {new ActivitySyncPhase(0, unit->linkType()), next});
        ASSERT_TRUE(ran.ended);
    }
    // The body of the last request of the operation.
    QDomElement body(const char* word) {
        const QList<SoapServer::Request> requests = server().requests();
        for (int i = requests.size() - 1; i >= 0; --i) {
            if (requests.at(i).word() == QLatin1String(word)) {
                document.setContent(requests.at(i).body, false);
                return document.documentElement()
                    .firstChildElement(QStringLiteral("soapenv:Body"))
                    .firstChildElement();
            }
        }
        return QDomElement();
    }
    static QStringList dates(const QDomElement& root) {
        QStringList out;
        const QDomNodeList records = root.elementsByTagName(QStringLiteral("activity-record"));
        for (int i = 0; i < records.size(); ++i)
            out << records.item(i).toElement().firstChildElement(QStringLiteral("date")).text();
        return out;
    }

    static SyncKit::Service* service;
    static HRMLocal* pipitHandle;
    static HRMLocal* ibisHandle;
    KitPipit* pipit = nullptr;
    KitIbis* ibis = nullptr;
    int previousMode = 0;
    std::unique_ptr<WebAccount> account;
    ScriptedPhase* next = nullptr;
    PhaseRun ran;
    QDomDocument document;
};

SyncKit::Service* ActivityPhaseRun::service = nullptr;
HRMLocal* ActivityPhaseRun::pipitHandle = nullptr;
HRMLocal* ActivityPhaseRun::ibisHandle = nullptr;

TEST_F(ActivityPhaseRun, ThePlainFlowSavesTheDaysTheWebDoesNotHoldWithAnId) {
    const QString email = QString::fromLatin1(activityAccount);
    server().addActivity(email, QDate(2012, 5, 1), true);
    // Without an id the web's day is not matched: it goes again.
    server().addActivity(email, QDate(2012, 5, 2), false);
    runOn(pipitHandle);
    EXPECT_EQ(account->words(), (QStringList{"ActivityCheckTask", "ActivitySaveTask"}));
    EXPECT_EQ(body("ActivityCheckTask").tagName(), "activity-check-task-request");
    EXPECT_EQ(dates(body("ActivityCheckTask")),
              (QStringList{"2012-05-01", "2012-05-02", "2012-05-03"}));
    const QDomElement saved = body("ActivitySaveTask");
    EXPECT_EQ(saved.tagName(), "activity-save-task-request");
    EXPECT_EQ(dates(saved), (QStringList{"2012-05-02", "2012-05-03"}));
    // The morning's record ends the night that began the day before; its
    // MET samples go with it. Without a logger the day's length is sent.
    const QDomElement morning = saved.elementsByTagName("activity-record").item(0).toElement();
    EXPECT_TRUE(morning.firstChildElement("sample-markers").text().contains("-1:780"))
        << morning.firstChildElement("sample-markers").text().toStdString();
    EXPECT_FALSE(morning.firstChildElement("samples").text().isEmpty());
    EXPECT_EQ(morning.firstChildElement("duration").text(), "P0DT1H0M0.000S");
    EXPECT_EQ(server().activities(email).size(), 4);
    EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(next->runs, 1);
    EXPECT_TRUE(pipit->resets_.empty());
}

TEST_F(ActivityPhaseRun, ThePlainFlowSavesNothingWhenTheWebHoldsEveryDay) {
    const QString email = QString::fromLatin1(activityAccount);
    for (int day = 1; day <= 3; ++day)
        server().addActivity(email, QDate(2012, 5, day), true);
    runOn(pipitHandle);
    EXPECT_EQ(account->words(), QStringList{"ActivityCheckTask"});
    EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(next->runs, 1);
}

// A save reply that does not name each day sent answers no save of them: a
// front answering saves, unprocessed, with the previous save's reply (here
// another account's day). The service is asked again which days it holds
// and the rest is sent; a second such answer ends the run. Each day is held
// once at most.
TEST_F(ActivityPhaseRun, ThePlainFlowCountsASaveOnlyWhenItsReplyNamesTheDaysSent) {
    const struct {
        const char* what;
        int staleEvery;
        Corvid::SyncProcessState end;
        QStringList held;
    } cases[] = {
        {"every second save answered stale", 2, Corvid::PROCESS_DONE,
         {"2012-05-01", "2012-05-02", "2012-05-03"}},
        {"every save after the first answered stale", 1, Corvid::PROCESS_FAILED,
         {"2012-05-01", "2012-05-03"}},
    };
    const auto heldDays = [this](const QString& email) {
        QStringList days;
        for (const QByteArray& record : server().activities(email)) {
            QDomDocument held;
            held.setContent(record, false);
            days << held.documentElement().firstChildElement(QStringLiteral("date")).text();
        }
        days.sort();
        return days;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString first = QStringLiteral("first-%0@example.com").arg(&c - cases);
        const QString second = QStringLiteral("second-%0@example.com").arg(&c - cases);
        SoapServer::ConnectionHabits habits;
        habits.staleSaveReply = c.staleEvery;
        server().setConnectionHabits(habits);
        // The first account lacks the third day: its save is processed.
        for (const QString& email : {first, second})
            server().addAccount(email, QStringLiteral("secret"));
        server().addActivity(first, QDate(2012, 5, 1), true);
        server().addActivity(first, QDate(2012, 5, 2), true);
        AppSettings::setSessionCredentials(first, QStringLiteral("secret"));
        runOn(pipitHandle);
        ASSERT_EQ(heldDays(first), (QStringList{"2012-05-01", "2012-05-02", "2012-05-03"}));

        // The second lacks the second day: its save gets the first's reply.
        server().addActivity(second, QDate(2012, 5, 1), true);
        server().addActivity(second, QDate(2012, 5, 3), true);
        AppSettings::setSessionCredentials(second, QStringLiteral("secret"));
        const int staleBefore = server().requestsAnsweredStale();
        runOn(pipitHandle);
        EXPECT_GT(server().requestsAnsweredStale(), staleBefore);
        EXPECT_EQ(ran.run->processState(), c.end);
        EXPECT_EQ(heldDays(second), c.held);
        EXPECT_EQ(heldDays(first), (QStringList{"2012-05-01", "2012-05-02", "2012-05-03"}));
    }
    server().setConnectionHabits(SoapServer::ConnectionHabits{});
}

TEST_F(ActivityPhaseRun, ThePeriodFlowSavesEveryDayWithTheServicesTimeAndClearsTheHistoryOnce) {
    const QString email = QString::fromLatin1(activityAccount);
    server().setWatchTime(email, QStringLiteral("2012-05-10T12:00:00.000Z"));
    server().setTimeFormat(email, QStringLiteral("12"));
    // Held already: the period flow does not compare, it saves every day.
    server().addActivity(email, QDate(2012, 5, 1), true);
    const LogWatch log;
    runOn(ibisHandle);
    EXPECT_EQ(account->words(), (QStringList{"ActivityReadTask", "ActivitySaveTask"}));
    EXPECT_EQ(body("ActivityReadTask").tagName(), "vexa-activity-read-task-request");
    const QDomElement saved = body("ActivitySaveTask");
    EXPECT_EQ(saved.tagName(), "vexa-activity-save-task-request");
    EXPECT_EQ(saved.firstChildElement("user-id").text(), "123");
    EXPECT_TRUE(saved.firstChildElement("target-start-date").text().startsWith("2012-05-01"))
        << saved.firstChildElement("target-start-date").text().toStdString();
    EXPECT_EQ(dates(saved), (QStringList{"2012-05-01", "2012-05-02", "2012-05-03"}));
    // With a summary logger the active time is sent.
    const QDomElement evening = saved.elementsByTagName("activity-record").item(0).toElement();
    EXPECT_EQ(evening.firstChildElement("duration").text(), "P0DT0H30M0.000S");
    EXPECT_TRUE(evening.firstChildElement("sample-markers").text().contains("2640:-1"));
    EXPECT_EQ(server().activities(email).size(), 4);

    // Each reply's header set the clock and the 12-hour display.
    ASSERT_FALSE(ibis->written_.empty());
    EXPECT_EQ(ibis->written_.back(), O::DateTime(2012, 5, 10, 12, 0, 0));
    ASSERT_FALSE(ibis->systems_.empty());
    EXPECT_EQ(ibis->systems_.back(), O::Clock::H12);
    EXPECT_EQ(ibisHandle->label(), "B7");
    // The program did not change: the history up to the current day goes.
    EXPECT_EQ(ibis->resets_, std::vector<int>{0}) << log.added().toStdString();
    EXPECT_TRUE(ibisHandle->historyHandled());
    EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(next->runs, 1);
}

// An Ibis save whose answer its reader refuses is no answer, whatever name
// it comes under: the days do not count as saved, so the unit's activity
// history stays on the unit; the save is not sent twice and the run fails.
// The service holds what it processed: the days where it answered with its
// list in the types' namespace, nothing new where calories 7E1 stood in its
// answer. A read so answered goes once more and then fails, before any save.
TEST_F(ActivityPhaseRun, AnIbisReplyItsReaderRefusesNeverCountsAsSavedNorClearsTheHistory) {
    const struct {
        const char* what;
        const char* word;
        bool typesList; // else the stored content
        const char* stored;
        QStringList words;
        int held;
    } cases[] = {
        {"a save answered with its list in the types' namespace", "ActivitySaveTask", true, "",
         {"ActivityReadTask", "ActivitySaveTask"}, 4},
        {"a save answered with calories 7E1", "ActivitySaveTask", false,
         "<activity-records><activity-record index=\"0\"><date>2012-05-01</date>"
         "<calories>7E1</calories></activity-record></activity-records>",
         {"ActivityReadTask", "ActivitySaveTask"}, 1},
        // The stored content is empty: the header's time format is set.
        {"a read whose header's time format is no number", "ActivityReadTask", false, "",
         {"ActivityReadTask", "ActivityReadTask"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        const QString email = QString::fromLatin1(activityAccount);
        server().setWatchTime(email, QStringLiteral("2012-05-10T12:00:00.000Z"));
        server().addActivity(email, QDate(2012, 5, 1), true);
        if (c.typesList) {
            SoapServer::ConnectionHabits habits;
            habits.typesNamespace = SoapServer::ConnectionHabits::TypesNamespace::List;
            habits.typesNamespaceOn = QString::fromLatin1(c.word);
            server().setConnectionHabits(habits);
        } else if (*c.stored) {
            server().setStoredReply(email, QString::fromLatin1(c.word), c.stored);
        } else {
            server().setTimeFormat(email, QStringLiteral("twelve"));
        }
        runOn(ibisHandle);
        EXPECT_EQ(account->words(), c.words);
        EXPECT_EQ(body(c.word).tagName().left(5), "vexa-");
        if (c.typesList) {
            EXPECT_EQ(server().repliesShaped(QStringLiteral("types-namespace")), 1);
        }
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_FAILED);
        EXPECT_EQ(next->runs, 0);
        EXPECT_TRUE(ibis->resets_.empty());
        EXPECT_FALSE(ibisHandle->historyHandled());
        EXPECT_EQ(server().activities(email).size(), c.held);
    }
}

TEST_F(ActivityPhaseRun, TheTrustedTimeDecidesWhetherThePeriodHasStarted) {
    const struct {
        const char* what;
        const char* watchTime; // empty: no trusted time
        O::DateTime start;
        const char* log;
    } cases[] = {
        {"no trusted time", "", O::DateTime(2012, 5, 1, 8, 0, 0),
         "No trusted time from web, continue to next phase"},
        {"a start on a later day", "2012-05-10T12:00:00.000Z", O::DateTime(2012, 5, 11, 8, 0, 0),
         "Phase cancelled because activity measurement period is not yet started (period "
         "start="},
        {"a start later the same day", "2012-05-10T12:00:00.000Z",
         O::DateTime(2012, 5, 10, 13, 0, 0),
         "Phase cancelled because activity measurement period is not active (not set/null="},
        // An instant, shown on this computer's clock: four hours before
        // its time under Z in New York in May, and before the start.
        {"an instant before the start on this computer's clock", "2012-05-10T12:00:00.000+00:00",
         O::DateTime(2012, 5, 10, 10, 0, 0),
         "Phase cancelled because activity measurement period is not active (not set/null=Thu "
         "May 10 10:00:00 2012, trusted time=Thu May 10 08:00:00 2012)."},
    };
    const CorvidTests::LocalZone newYork("America/New_York");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        const QString email = QString::fromLatin1(activityAccount);
        server().setWatchTime(email, QString::fromLatin1(c.watchTime));
        ibis->TrainerFeature::hold(activityProgram(true, c.start));
        int reads = 0;
        ibis->ActivityFeature::failRead_ = [&reads] { ++reads; };
        const LogWatch log;
        runOn(ibisHandle);
        EXPECT_TRUE(log.added().contains(QLatin1String(c.log))) << log.added().toStdString();
        EXPECT_EQ(account->words(), QStringList{"ActivityReadTask"});
        EXPECT_EQ(reads, 0);
        EXPECT_TRUE(ibis->resets_.empty());
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
    }
}

TEST_F(ActivityPhaseRun, AnUnreservedOrLapsedUnitEndsBeforeAnyRequest) {
    const struct {
        const char* what;
        std::function<void(KitIbis&)> unit;
        const char* log;
    } cases[] = {
        {"identifier of zeros",
         [](KitIbis& u) {
             u.UserFeature::hold(activityUser({0, 0, 0}));
         },
         "Phase cancelled because product is not reserved (dbn is null)."},
        {"start in 2000",
         [](KitIbis& u) {
             u.TrainerFeature::hold(activityProgram(true, O::DateTime(2000, 6, 1, 0, 0, 0)));
         },
         "Phase cancelled because activity measurement period is not active (not set/null)."},
        {"program not active",
         [](KitIbis& u) {
             u.TrainerFeature::hold(activityProgram(false, O::DateTime(2012, 5, 1, 8, 0, 0)));
         },
         "Phase cancelled because activity measurement period is not active (not set/null)."},
        {"no period start", [](KitIbis& u) { u.TrainerFeature::hold(O::Activity::Program(true)); },
         "Phase cancelled because the activity measurement period start date are not available "
         "from product."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        c.unit(*ibis);
        const LogWatch log;
        runOn(ibisHandle);
        EXPECT_TRUE(log.added().contains(QLatin1String(c.log))) << log.added().toStdString();
        EXPECT_TRUE(account->words().isEmpty());
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(next->runs, 1);
    }
}

TEST_F(ActivityPhaseRun, AUnitTheServiceDoesNotKnowIsResetToItsDefaults) {
    server().setActivityMonitors(QString::fromLatin1(activityAccount),
                                 QStringList{QStringLiteral("OTHER")});
    runOn(ibisHandle);
    EXPECT_EQ(account->words(), QStringList{"ActivityReadTask"});
    // Forced: the program stops, the user and product defaults are written.
    EXPECT_EQ(ibis->stops_, 1);
    EXPECT_EQ(ibis->UserFeature::writes_, 1);
    EXPECT_EQ(ibis->ProductFeature::writes_, 1);
    EXPECT_TRUE(ibisHandle->defaultsWritten());
    EXPECT_TRUE(ibis->resets_.empty());
    EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(next->runs, 1);
}

TEST_F(ActivityPhaseRun, DeviceFailuresEndThePhase) {
    const struct {
        const char* what;
        bool ibisUnit;
        std::function<void(KitPipit&, KitIbis&)> fail;
        QStringList words;
        const char* log;
    } cases[] = {
        {"records lost",
         false,
         [](KitPipit& p, KitIbis&) {
             p.ActivityFeature::failRead_ = [] { throw O::Connection::Offline(); };
         },
         {},
         "Connection error in reading product activities. Message: "},
        {"records refused",
         false,
         [](KitPipit& p, KitIbis&) {
             p.ActivityFeature::failRead_ = [] { throw O::Exception::Unsupported<>(); };
         },
         {},
         "Error in reading product activities. Message: "},
        // The program is read again after the save: a failure there ends
        // the phase instead of leaving the slot.
        {"program read after the save",
         true,
         [](KitPipit&, KitIbis& i) {
             auto reads = std::make_shared<int>(0);
             i.TrainerFeature::failRead_ = [reads] {
                 if (++*reads > 1)
                     throw O::Connection::Disconnected();
             };
         },
         {"ActivityReadTask", "ActivitySaveTask"},
         "Connection error in reading activity program. Message: "},
        {"history removal",
         true,
         [](KitPipit&, KitIbis& i) { i.failReset_ = [] { throw O::Exception::Unsupported<>(); }; },
         {"ActivityReadTask", "ActivitySaveTask"},
         "Error in remove activity history. Message: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        server().setWatchTime(QString::fromLatin1(activityAccount),
                              QStringLiteral("2012-05-10T12:00:00.000Z"));
        c.fail(*pipit, *ibis);
        const LogWatch log;
        runOn(c.ibisUnit ? ibisHandle : pipitHandle);
        EXPECT_TRUE(log.added().contains(QLatin1String(c.log))) << log.added().toStdString();
        EXPECT_EQ(account->words(), c.words);
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_FAILED);
        EXPECT_TRUE(ibis->resets_.empty());
    }
}

// What the phase refuses before it asks the web, without a run.
TEST(ActivityPhaseChecks, AUnitWithoutTheFeaturesOfItsFlowIsSkipped) {
    const auto finish = [](HRMLocal* unit, bool withMonitor) {
        QList<Corvid::Monitor::Abstract*> monitors;
        if (withMonitor)
            monitors << new Corvid::Activity::SoapMonitor(
                "E", "Ibis", "activity-check-task-request", "activity-check-task-response",
                "activity-read-task-request", "activity-read-task-response",
                "activity-save-task-request", "activity-save-task-response");
        HRMWeb web(monitors, nullptr, QStringLiteral("E"));
        ActivitySyncPhase phase(0, CorvidGlobals::LinkType::Ferrule);
        QList<int> states;
        QObject::connect(&phase, &SyncPhase::SIGNAL_myState,
                         [&states](int, int percent, Corvid::SyncPhaseState state, QString) {
                             states << percent << state;
                         });
        EXPECT_FALSE(phase.run(unit, &web));
        // Done at once: no 20 % of a request.
        EXPECT_EQ(states, (QList<int>{100, Corvid::PHASE_DONE}));
    };
    // A summary logger without the product, program and clock.
    SyncKit::Fake<SyncKit::ActivityFeature, SyncKit::LoggerFeature, SyncKit::UserFeature> logger(
        u"Ibis");
    HRMLocal loggerHandle(&logger);
    finish(&loggerHandle, true);
    // No user.
    SyncKit::Fake<SyncKit::ActivityFeature> recorder(u"Pipit");
    HRMLocal recorderHandle(&recorder);
    finish(&recorderHandle, true);
    // No web monitor of the kind.
    SyncKit::Fake<SyncKit::ActivityFeature, SyncKit::UserFeature> plain(u"Pipit");
    HRMLocal plainHandle(&plain);
    finish(&plainHandle, false);
}

} // namespace
