// The test phase: the unit's fitness and relaxation results become web
// tests (relaxation first, midnight for a result without a time of day),
// only those the web does not hold with an id are saved, and a second run
// saves none. A unit without results, without the web monitor or whose
// tester fails ends the phase as it should, without a web request.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/sync/testsyncphase.h"
#include "corvid/web/monitor/testsmonitor.h"

#include "liborvo/connection/exception.h"

#include <QDomDocument>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace SyncRunTest;
namespace O = Orvo;
namespace T = Corvid::Object::Tests;

const char* const fitnessAccount = "fit@example.com";

std::vector<O::Aptrix::Test> fitnessResults() {
    return {O::Aptrix::Test(O::DateTime(2012, 3, 4, 7, 30, 15), 48),
            O::Aptrix::Test(O::Date(2012, 3, 5), 51)};
}

std::vector<O::Calmur::Test> relaxationResults() {
    return {O::Calmur::Test(
        O::Date(2012, 3, 6), O::Time(21, 5, 0),
        O::Duration(2u, static_cast<unsigned char>(30), static_cast<unsigned short>(250)), 58)};
}

TEST(TestPhaseConversion, RelaxationFirstWithLocalTimestampsAndNoIds) {
    const std::vector<O::Aptrix::Test> fitness = fitnessResults();
    const std::vector<O::Calmur::Test> relaxation = relaxationResults();
    const std::unique_ptr<QList<T::Test*>> converted(
        TestSyncPhase::convertTests(&fitness, &relaxation));
    ASSERT_EQ(converted->size(), 3);
    const auto* calmur = qobject_cast<T::Calmur*>(converted->at(0));
    const auto* timed = qobject_cast<T::Aptrix*>(converted->at(1));
    const auto* dated = qobject_cast<T::Aptrix*>(converted->at(2));
    ASSERT_NE(calmur, nullptr);
    ASSERT_NE(timed, nullptr);
    ASSERT_NE(dated, nullptr);
    EXPECT_EQ(calmur->timestamp(), QDateTime(QDate(2012, 3, 6), QTime(21, 5, 0), Qt::UTC));
    // Total milliseconds of the result, not its seconds field.
    EXPECT_EQ(calmur->value(), 150250);
    EXPECT_EQ(calmur->heartRate(), 58);
    EXPECT_EQ(timed->timestamp(), QDateTime(QDate(2012, 3, 4), QTime(7, 30, 15), Qt::UTC));
    EXPECT_EQ(timed->vo2max(), 48);
    EXPECT_EQ(dated->timestamp(), QDateTime(QDate(2012, 3, 5), QTime(0, 0, 0), Qt::UTC));
    EXPECT_EQ(dated->vo2max(), 51);
    for (const T::Test* test : *converted)
        EXPECT_EQ(test->id(), 0);
    qDeleteAll(*converted);

    const std::unique_ptr<QList<T::Test*>> none(TestSyncPhase::convertTests(nullptr, nullptr));
    EXPECT_TRUE(none->isEmpty());
}

struct FitnessReport {
    int percent;
    Corvid::SyncPhaseState state;
    QString message;
    bool operator==(const FitnessReport& other) const {
        return percent == other.percent && state == other.state && message == other.message;
    }
};

void PrintTo(const FitnessReport& report, std::ostream* out) {
    *out << "{" << report.percent << ", " << int(report.state) << ", "
         << report.message.toStdString() << "}";
}

// What the phase ends with before any web request, run on its own.
TEST(TestPhaseChecks, NothingToAskEndsThePhaseWithoutARequest) {
    using Testers = SyncKit::Fake<SyncKit::AptrixTesterFeature, SyncKit::CalmurTesterFeature>;
    using Bare = SyncKit::Fake<>;
    const QString lost =
        uiText(10) + QLatin1Char(' ') + uiConnectionGuidance(CorvidGlobals::LinkType::Ferrule);
    const FitnessReport quickDone{100, Corvid::PHASE_DONE, QString()};
    const FitnessReport at20{20, Corvid::PHASE_RUNNING, QString()};
    const FitnessReport at40{40, Corvid::PHASE_RUNNING, QString()};
    const struct {
        const char* what;
        bool testers;
        bool webMonitor;
        std::function<void(Testers&)> prepare;
        bool started;
        std::vector<FitnessReport> reports;
    } cases[] = {
        {"no results", true, true, [](Testers&) {}, true, {at20, at40, quickDone}},
        {"no tester", false, true, [](Testers&) {}, false, {}},
        {"no web monitor",
         true,
         false,
         [](Testers&) {},
         false,
         {{100, Corvid::PHASE_ERROR, uiText(9)}}},
        {"fitness results refused",
         true,
         true,
         [](Testers& t) {
             t.AptrixTesterFeature::failRead_ = [] { throw O::Exception::Unsupported<>(); };
             t.CalmurTesterFeature::tests_ = relaxationResults();
         },
         false,
         {{0, Corvid::PHASE_ERROR, uiText(9)}}},
        // Lost while one tester is read: the other's (none here) still
        // count, and the run records the lost unit.
        {"fitness results lost",
         true,
         true,
         [](Testers& t) {
             t.AptrixTesterFeature::failRead_ = [] { throw O::Connection::Offline(); };
         },
         true,
         {{0, Corvid::PHASE_OFFLINE, lost}, at20, at40, quickDone}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Testers testers(u"Heron");
        Bare bare(u"Heron");
        c.prepare(testers);
        HRMLocal unit(c.testers ? static_cast<O::Monitor::Abstract*>(&testers) : &bare);
        QList<Corvid::Monitor::Abstract*> monitors;
        if (c.webMonitor)
            monitors << new Corvid::Tests::SoapMonitor(
                "E", "Heron", "test-check-task-request", "test-check-task-response",
                "test-save-task-request", "test-save-task-response");
        HRMWeb web(monitors, nullptr, QStringLiteral("E"));
        TestSyncPhase phase(0, CorvidGlobals::LinkType::Ferrule);
        std::vector<FitnessReport> reports;
        QObject::connect(
            &phase, &SyncPhase::SIGNAL_myState,
            [&reports](int, int percent, Corvid::SyncPhaseState state, const QString& message) {
                reports.push_back({percent, state, message});
            });
        EXPECT_EQ(phase.run(&unit, &web), c.started);
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(phase.carriedValue(), 0);
    }
}

class TestPhaseRun : public SyncKit::KitUnitSuite<TestPhaseRun, SyncKit::TesterUnit> {
public:
    static orvodsim::Mount kitUnitMount() {
        return SyncKit::kitMount(1, 1, SyncKit::KitTester, "Heron", orvodsim::Bytes{0x5b, 0x01});
    }

protected:
    void SetUp() override {
        KitUnitSuite::SetUp();
        if (HasFatalFailure())
            return;
        unit->AptrixTesterFeature::tests_ = fitnessResults();
        unit->CalmurTesterFeature::tests_ = relaxationResults();
        unit->AptrixTesterFeature::failRead_ = nullptr;
        unit->CalmurTesterFeature::failRead_ = nullptr;
        account = std::make_unique<WebAccount>(QString::fromLatin1(fitnessAccount));
    }
    void TearDown() override { account.reset(); }

    SoapServer::Server& server() { return account->server; }
    QString email() const { return QString::fromLatin1(fitnessAccount); }

    // The phase and a phase after it, run to the end; the phase stays
    // readable until the next run.
    TestSyncPhase* runOnce() {
        auto* phase = new TestSyncPhase(0, handle->linkType());
        next = new ScriptedPhase(1, 8, {done()});
        ran = runPhases(handle, {phase, next});
        EXPECT_TRUE(ran.ended);
        return phase;
    }
    // The timestamps of the tests in the last request of the operation, as
    // sent: the unit's clock times with the program's "Z".
    QStringList sentTimestamps(const char* word) const {
        const QList<SoapServer::Request> requests = account->server.requests();
        for (int i = requests.size() - 1; i >= 0; --i) {
            if (requests.at(i).word() != QLatin1String(word))
                continue;
            QDomDocument document;
            document.setContent(requests.at(i).body, false);
            QStringList out;
            const QDomNodeList stamps = document.elementsByTagName(QStringLiteral("timestamp"));
            for (int j = 0; j < stamps.size(); ++j)
                out << stamps.item(j).toElement().text();
            return out;
        }
        return {};
    }

    std::unique_ptr<WebAccount> account;
    ScriptedPhase* next = nullptr;
    PhaseRun ran;
};

TEST_F(TestPhaseRun, SavesWhatTheWebLacksAndASecondRunSavesNone) {
    // The unit's clock times of its results, in every zone.
    const QString relaxed = QStringLiteral("2012-03-06T21:05:00.000Z");
    const QString morning = QStringLiteral("2012-03-04T07:30:15.000Z");
    const QString midnight = QStringLiteral("2012-03-05T00:00:00.000Z");
    const auto held = [](const char* kind, const QString& when) {
        return QByteArray("<") + kind + "><timestamp>" + when.toLatin1() + "</timestamp></" + kind +
               ">";
    };
    // Held with an id: not sent again. Held without one: it hides nothing.
    server().addTest(email(), held("aptrix", morning), true);
    server().addTest(email(), held("calmur", relaxed), false);

    const LogWatch log;
    TestSyncPhase* first = runOnce();
    EXPECT_EQ(account->words(), (QStringList{"TestsCheckTask", "TestsSaveTask"}));
    EXPECT_EQ(sentTimestamps("TestsCheckTask"), (QStringList{relaxed, morning, midnight}));
    EXPECT_EQ(sentTimestamps("TestsSaveTask"), (QStringList{relaxed, midnight}));
    EXPECT_EQ(first->carriedValue(), 2);
    EXPECT_EQ(first->resultMessage(), uiText(144).replace(QLatin1String("%0"), QLatin1String("2")));
    EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(next->runs, 1);
    EXPECT_TRUE(log.added().contains(QLatin1String("already stored with id 1.")))
        << log.added().toStdString();
    EXPECT_EQ(server().tests(email()).size(), 4);

    TestSyncPhase* second = runOnce();
    EXPECT_EQ(account->words(), (QStringList{"TestsCheckTask", "TestsSaveTask", "TestsCheckTask"}));
    EXPECT_EQ(second->carriedValue(), 0);
    EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(server().tests(email()).size(), 4);
}

TEST_F(TestPhaseRun, ARefusedTesterFailsTheRunBeforeTheWebIsAsked) {
    unit->CalmurTesterFeature::failRead_ = [] { throw O::Exception::Unsupported<>(); };
    const LogWatch log;
    runOnce();
    EXPECT_TRUE(account->words().isEmpty());
    EXPECT_TRUE(log.added().contains(QLatin1String("Error in synchronizing test data. Message: ")))
        << log.added().toStdString();
    EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_FAILED);
    EXPECT_EQ(next->runs, 0);
}

// A save reply that does not name each test sent answers no save of them:
// a front answering saves, unprocessed, with the previous save's reply.
// The service is asked again which tests it holds and the rest is sent; a
// second such answer ends the run. Each result is held once at most, and a
// run that ends done counts what went.
TEST_F(TestPhaseRun, ASaveCountsOnlyWhenItsReplyNamesTheTestsSent) {
    const struct {
        const char* what;
        int staleEvery;
        Corvid::SyncProcessState end;
        int held;
    } cases[] = {
        {"every second save answered stale", 2, Corvid::PROCESS_DONE, 4},
        {"every save after the first answered stale", 1, Corvid::PROCESS_FAILED, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString email = QStringLiteral("stale-%0@example.com").arg(&c - cases);
        server().addAccount(email, QStringLiteral("secret"));
        AppSettings::setSessionCredentials(email, QStringLiteral("secret"));
        SoapServer::ConnectionHabits habits;
        habits.staleSaveReply = c.staleEvery;
        server().setConnectionHabits(habits);
        unit->AptrixTesterFeature::tests_ = fitnessResults();
        runOnce();
        ASSERT_EQ(server().tests(email).size(), 3);

        // A new result: its save is answered with the first save's reply.
        unit->AptrixTesterFeature::tests_.push_back(
            O::Aptrix::Test(O::DateTime(2012, 4, 1, 8, 0, 0), 53));
        const int staleBefore = server().requestsAnsweredStale();
        TestSyncPhase* phase = runOnce();
        EXPECT_GT(server().requestsAnsweredStale(), staleBefore);
        EXPECT_EQ(ran.run->processState(), c.end);
        QSet<QString> stamps;
        for (const QByteArray& test : server().tests(email)) {
            QDomDocument document;
            document.setContent(test, false);
            stamps.insert(document.documentElement().firstChildElement("timestamp").text());
        }
        EXPECT_EQ(server().tests(email).size(), c.held);
        EXPECT_EQ(stamps.size(), c.held);
        if (c.end == Corvid::PROCESS_DONE) {
            EXPECT_EQ(phase->resultMessage(),
                      uiText(144).replace(QLatin1String("%0"), QLatin1String("1")));
        }
    }
    server().setConnectionHabits(SoapServer::ConnectionHabits{});
}

} // namespace
