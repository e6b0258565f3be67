// The exercise phase in a run against the test web service: one check with
// the headers of every exercise on the unit, then one save per exercise the
// service does not hold, each with exactly that exercise, in the unit's
// order; the count that a retry carries on; a service whose save replies
// leave out what was saved; device failures in either step; and whole
// runs over the simulator's Finch and Heron with files of their writers.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/tests/localzone.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/exercisesyncphase.h"
#include "corvid/sync/tests/exercisekit.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/web/soap/transformtypes.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/finchfile.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/heronfile.h"
#include "tools/orvod-sim/heronsamples.h"
#include "tools/soap-server/server.h"

#include "liborvo/connection/exception.h"
#include "liborvo/exercise/monitor.h"
#include "liborvo/heron/exercise/sub.h"
#include "liborvo/monitor/lock.h"

#include <QDomDocument>
#include <QSet>
#include <QSslCertificate>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace SyncRunTest;
namespace O = Orvo;

const char* const exerciseAccount = "ann@example.com";

struct ExercisePhaseReport {
    int percent;
    Corvid::SyncPhaseState state;
    QString message;
};

// What one request to the service carried.
struct ExercisePosted {
    QString word;
    QList<QDateTime> headers; // the timestamps of its exercise headers
};

// The requests of one account, or of all.
QList<ExercisePosted> exercisePosted(const SoapServer::Server& server,
                                     const QString& account = QString()) {
    QList<ExercisePosted> out;
    for (const SoapServer::Request& request : server.requests()) {
        ExercisePosted posted{request.word(), {}};
        QDomDocument body;
        body.setContent(request.body);
        if (!account.isEmpty() &&
            body.elementsByTagName("email").item(0).toElement().text() != account)
            continue;
        const QDomNodeList headers = body.elementsByTagName("exercise-header");
        for (int i = 0; i < headers.size(); ++i)
            posted.headers << QDateTime::fromString(
                headers.item(i).firstChildElement("timestamp").text(), Qt::ISODate);
        out << posted;
    }
    return out;
}

QDateTime exerciseLocal(const O::DateTime& at) {
    return Common::toQDateTime(at);
}

// Runs the exercise phase and one more phase against the service, with the
// carried count of an earlier attempt.
class ExerciseRunner {
public:
    ExerciseRunner(HRMLocal* unit, int carried, HRMWeb* web = nullptr) {
        next = new ScriptedPhase(1, 6, {done()});
        phase = new ExerciseSyncPhase(0, unit->linkType());
        QObject::connect(
            phase, &SyncPhase::SIGNAL_myState, phase,
            [this](int, int percent, Corvid::SyncPhaseState state, QString message) {
                std::lock_guard<std::mutex> hold(mutex);
                reports.push_back({percent, state, message});
            },
            Qt::DirectConnection);
        run = std::make_unique<DataSynchronizer>(
            nullptr, QList<SyncPhase*>{phase, next}, unit,
            web ? web : DataSynchronizerFactory::createWebMonitors(nullptr, unit),
            Common::getTransformTypes());
        recorder = std::make_unique<RunRecorder>(run.get());
        run->setCarriedValues({carried});
        run->resetProgress();
        run->start(0);
    }
    ~ExerciseRunner() {
        if (!recorder->finished) {
            run->stop(Corvid::PROCESS_OFFLINE);
            waitUntil([this] { return recorder->finished; });
        }
    }
    bool finish() {
        return waitUntil([this] { return recorder->finished; });
    }
    // Waits for a report that is not a running one.
    ExercisePhaseReport last() {
        waitUntil([this] {
            std::lock_guard<std::mutex> hold(mutex);
            return !reports.empty() && reports.back().state != Corvid::PHASE_RUNNING;
        });
        std::lock_guard<std::mutex> hold(mutex);
        return reports.empty() ? ExercisePhaseReport{-1, Corvid::PHASE_RUNNING, QString()}
                               : reports.back();
    }
    QString result() const { return run->phaseResults().value(5).second; }

    ExerciseSyncPhase* phase = nullptr;
    ScriptedPhase* next = nullptr;
    std::unique_ptr<DataSynchronizer> run;
    std::unique_ptr<RunRecorder> recorder;
    std::mutex mutex;
    std::vector<ExercisePhaseReport> reports;
};

class ExercisePhaseRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        ASSERT_TRUE(service->start());
        trainer = service->mount(
            SyncKit::kitMount(1, 1, SyncKit::KitTrainer, "Plover", orvodsim::Bytes{0x7e, 0x21}));
        bare = service->mount(
            SyncKit::kitMount(2, 2, SyncKit::KitBare, "Plover", orvodsim::Bytes{0x7e, 0x22}));
    }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
        trainer = bare = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(trainer, nullptr);
        ASSERT_NE(bare, nullptr);
        feature = dynamic_cast<SyncKit::ExerciseFeature*>(trainer->monitor());
        ASSERT_NE(feature, nullptr);
        feature->exercises_.clear();
        feature->failRead_ = nullptr;
        server.start();
        server.addAccount(exerciseAccount, "secret");
        AppSettings::setSessionCredentials(QString::fromLatin1(exerciseAccount),
                                           QStringLiteral("secret"));
        AppSettings::resetOverrides();
        AppSettings::setSoapHost(server.url());
        AppSettings::setExtraCaCertificates(QSslCertificate::fromData(server.caPem()));
    }
    void TearDown() override {
        feature->exercises_.clear();
        feature->failRead_ = nullptr;
        AppSettings::resetOverrides();
        AppSettings::setExtraCaCertificates({});
        AppSettings::clearSessionCredentials();
    }

    // Exercises on the unit starting an hour apart from 9:00 on 7 March 2026,
    // or at the given hours.
    void holdExercises(const std::vector<int>& hours) {
        for (int hour : hours) {
            exercises.push_back(std::make_unique<SyncTest::KitExercise>(
                O::DateTime(2026, 3, 7, static_cast<unsigned char>(hour), 0, 0)));
            feature->exercises_.push_back(exercises.back().get());
        }
    }
    QDateTime at(int hour) const { return exerciseLocal(O::DateTime(2026, 3, 7, hour, 0, 0)); }
    // A new account of the service for one case, logged in.
    void useAccount(const char* name) {
        account = QStringLiteral("%0@example.com").arg(QString::fromLatin1(name).replace(' ', '.'));
        server.addAccount(account, "secret");
        AppSettings::setSessionCredentials(account, QStringLiteral("secret"));
    }

    SoapServer::Server server;
    static SyncKit::Service* service;
    static HRMLocal* trainer;
    static HRMLocal* bare;
    SyncKit::ExerciseFeature* feature = nullptr;
    std::vector<std::unique_ptr<SyncTest::KitExercise>> exercises;
    QString account;
};

SyncKit::Service* ExercisePhaseRun::service = nullptr;
HRMLocal* ExercisePhaseRun::trainer = nullptr;
HRMLocal* ExercisePhaseRun::bare = nullptr;

TEST_F(ExercisePhaseRun, OneCheckThenOneSaveForEachNewExercise) {
    holdExercises({9, 10, 11, 12, 13});
    server.addExercise(exerciseAccount, at(10), "held");
    server.addExercise(exerciseAccount, at(12), "held");
    ExerciseRunner runner(trainer, 0);
    ASSERT_TRUE(runner.finish());
    EXPECT_EQ(runner.run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(runner.next->runs, 1);

    const QList<ExercisePosted> posted = exercisePosted(server);
    ASSERT_EQ(posted.size(), 4);
    EXPECT_EQ(posted.at(0).word, "ExerciseHeadersCheckTask");
    EXPECT_EQ(posted.at(0).headers, (QList<QDateTime>{at(9), at(10), at(11), at(12), at(13)}));
    const QDateTime sent[] = {at(9), at(11), at(13)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(posted.at(i + 1).word, "ExercisesSaveTask");
        EXPECT_EQ(posted.at(i + 1).headers, QList<QDateTime>{sent[i]});
    }
    EXPECT_EQ(server.exercises(exerciseAccount).size(), 5);
    // Each saved exercise's decoded data let go once, after its save; the
    // held ones were never read.
    const int released[] = {1, 0, 1, 0, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(exercises.at(static_cast<std::size_t>(i))->released, released[i]) << i;
    EXPECT_EQ(runner.result(), "3 trainings synchronized");
    EXPECT_EQ(runner.run->carriedValues().value(0), 3);

    // "Checking" counts from 0, "Reading" gives the place on the unit.
    const QStringList& messages = runner.recorder->miniMessages;
    EXPECT_TRUE(messages.contains("Checking new trainings 0/5."));
    EXPECT_FALSE(messages.contains("Checking new trainings 5/5."));
    for (const char* reading :
         {"Reading training 1/5.", "Reading training 3/5.", "Reading training 5/5."})
        EXPECT_TRUE(messages.contains(reading)) << reading;
    EXPECT_FALSE(messages.contains("Reading training 2/5."));
    std::vector<int> percents;
    for (const ExercisePhaseReport& report : runner.reports)
        percents.push_back(report.percent);
    EXPECT_EQ(percents, (std::vector<int>{0, 20, 40, 40, 40, 40, 100}));
}

TEST_F(ExercisePhaseRun, NothingNewSendsOnlyTheCheckAndKeepsTheCarriedCount) {
    const struct {
        const char* what;
        std::vector<int> hours;
        std::vector<int> held;
        int carried;
        int checked;
        const char* result;
    } cases[] = {
        {"no exercises", {}, {}, 0, 0, "0 trainings synchronized"},
        {"all held, after a retry", {9, 10}, {9, 10}, 2, 2, "2 trainings synchronized"},
        // Only the start is compared: both count as held.
        {"two with the start of one held", {9, 9}, {9}, 0, 2, "0 trainings synchronized"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useAccount(c.what);
        feature->exercises_.clear();
        holdExercises(c.hours);
        for (int hour : c.held)
            server.addExercise(account, at(hour), "another name");
        ExerciseRunner runner(trainer, c.carried);
        ASSERT_TRUE(runner.finish());
        EXPECT_EQ(runner.run->processState(), Corvid::PROCESS_DONE);
        const QList<ExercisePosted> posted = exercisePosted(server, account);
        ASSERT_EQ(posted.size(), 1);
        EXPECT_EQ(posted.first().headers.size(), c.checked);
        EXPECT_EQ(runner.result(), c.result);
    }
}

TEST_F(ExercisePhaseRun, ARetryCountsTheEarlierUploadsToo) {
    holdExercises({9, 10, 11});
    server.addExercise(exerciseAccount, at(9));
    server.addExercise(exerciseAccount, at(10));
    ExerciseRunner runner(trainer, 2);
    ASSERT_TRUE(runner.finish());
    EXPECT_EQ(exercisePosted(server).size(), 2);
    EXPECT_EQ(runner.result(), "3 trainings synchronized");
}

// A save reply that names no header of the exercise sent answers no save
// of it: a service that leaves the saved header out, or a front answering
// saves, unprocessed, with the previous save's reply. The service is asked
// after each such reply and the exercise counts only once it is held; a
// second such answer for one exercise ends the run. Every exercise is held
// once at most, and the count reported is the count held.
TEST_F(ExercisePhaseRun, ASaveCountsOnlyWhenItsReplyNamesTheExerciseSent) {
    holdExercises({9, 10, 11});
    const struct {
        const char* what;
        bool dropHeaders;
        int staleEvery;
        Corvid::SyncProcessState end;
        int held;
    } cases[] = {
        {"saved headers left out", true, 0, Corvid::PROCESS_DONE, 3},
        {"every second save answered stale", false, 2, Corvid::PROCESS_DONE, 3},
        {"every save after the first answered stale", false, 1, Corvid::PROCESS_FAILED, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useAccount(c.what);
        server.dropSavedHeaders(account, c.dropHeaders);
        SoapServer::ConnectionHabits habits;
        habits.staleSaveReply = c.staleEvery;
        server.setConnectionHabits(habits);
        const int staleBefore = server.requestsAnsweredStale();
        ExerciseRunner runner(trainer, 0);
        ASSERT_TRUE(runner.finish());
        EXPECT_EQ(runner.run->processState(), c.end);
        const QList<SoapServer::StoredExercise> held = server.exercises(account);
        QSet<QDateTime> starts;
        for (const SoapServer::StoredExercise& exercise : held)
            starts.insert(exercise.timestamp);
        EXPECT_EQ(held.size(), c.held);
        EXPECT_EQ(starts.size(), c.held);
        EXPECT_EQ(runner.result(), QStringLiteral("%1 trainings synchronized").arg(c.held));
        if (c.staleEvery > 0) {
            EXPECT_GT(server.requestsAnsweredStale(), staleBefore);
        }
    }
    server.setConnectionHabits(SoapServer::ConnectionHabits{});
}

// The timestamp texts of the exercise headers of each request of an
// account, by operation word.
QList<QPair<QString, QStringList>> exerciseTimestampTexts(const SoapServer::Server& server,
                                                          const QString& account) {
    QList<QPair<QString, QStringList>> out;
    for (const SoapServer::Request& request : server.requests()) {
        QDomDocument body;
        body.setContent(request.body);
        if (body.elementsByTagName("email").item(0).toElement().text() != account)
            continue;
        QStringList texts;
        const QDomNodeList headers = body.elementsByTagName("exercise-header");
        for (int i = 0; i < headers.size(); ++i)
            texts << headers.item(i).firstChildElement("timestamp").text();
        out.append({request.word(), texts});
    }
    return out;
}

// A unit's starts are clock times: in a zone that skips the hour of one
// and passes the hour of another twice, each start is sent as recorded,
// compared by its fields (the service's start of a repeated hour holds it,
// whichever occurrence Qt met last), and a service's exercise without a
// start holds none of them.
TEST_F(ExercisePhaseRun, StartsAreTheUnitsClockTimesInEveryZone) {
    const O::DateTime starts[] = {O::DateTime(2025, 3, 30, 2, 30, 0),
                                  O::DateTime(2025, 10, 26, 2, 30, 0),
                                  O::DateTime(2025, 3, 9, 2, 30, 0),
                                  O::DateTime(2025, 11, 2, 1, 30, 0)};
    const QStringList texts = {"2025-03-30T02:30:00.000Z", "2025-10-26T02:30:00.000Z",
                               "2025-03-09T02:30:00.000Z", "2025-11-02T01:30:00.000Z"};
    for (const O::DateTime& start : starts) {
        exercises.push_back(std::make_unique<SyncTest::KitExercise>(start));
        feature->exercises_.push_back(exercises.back().get());
    }
    const struct {
        const char* zone;
        const char* account;
    } zones[] = {{"Europe/Berlin", "berlin"}, {"America/New_York", "new york"}};
    for (const auto& zone : zones) {
        SCOPED_TRACE(zone.zone);
        const CorvidTests::LocalZone local(zone.zone);
        useAccount(zone.account);
        server.addExercise(account, QDateTime(), "without a start");
        // The second occurrence of New York's repeated hour met last.
        (void)QDateTime::fromMSecsSinceEpoch(
            QDateTime(QDate(2025, 11, 2), QTime(6, 30), Qt::UTC).toMSecsSinceEpoch(),
            Qt::LocalTime)
            .time();
        server.addExercise(account, QDateTime(QDate(2025, 11, 2), QTime(1, 30), Qt::UTC), "held");
        ExerciseRunner runner(trainer, 0);
        ASSERT_TRUE(runner.finish());
        EXPECT_EQ(runner.run->processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(runner.result(), "3 trainings synchronized");

        const QList<QPair<QString, QStringList>> posted = exerciseTimestampTexts(server, account);
        ASSERT_EQ(posted.size(), 4);
        EXPECT_EQ(posted.at(0).first, "ExerciseHeadersCheckTask");
        EXPECT_EQ(posted.at(0).second, texts);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(posted.at(i + 1).first, "ExercisesSaveTask");
            EXPECT_EQ(posted.at(i + 1).second, QStringList{texts.at(i)});
        }
        EXPECT_EQ(server.exercises(account).size(), 5);
    }
}

// A reply of the exercise operations as other stacks write it: the
// headers' "index" as given (null: none) and their starts in the text given.
QByteArray exerciseReply(const char* element, const QList<QPair<const char*, QString>>& headers) {
    QByteArray xml = QByteArray("<") + element + " xmlns=\"" +
                     AppSettings::soapNamespace().toUtf8() + "\"><corvid-params/><exercise-headers>";
    int id = 500;
    for (const auto& header : headers) {
        xml += "<exercise-header";
        if (header.first)
            xml += QByteArray(" index=\"") + header.first + "\"";
        xml += "><id>" + QByteArray::number(++id) + "</id><timestamp>" + header.second.toUtf8() +
               "</timestamp></exercise-header>";
    }
    return SoapServer::Server::envelope(xml + "</exercise-headers></" + element + ">");
}

QList<QByteArray> exerciseWords(const QList<ExercisePosted>& posted) {
    QList<QByteArray> words;
    for (const ExercisePosted& one : posted)
        words << (one.word == "ExerciseHeadersCheckTask" ? "check" : "save");
    return words;
}

// A service whose stack writes its replies otherwise: starts with another
// offset, fractions of other lengths or none, white space around them, and
// headers numbered from 1. The check and the save replies read as the
// plain ones: the held exercises count as held, and the one saved counts
// as saved at once, so nothing is sent twice. (The service holds the saved
// one already: its replies are scripted, and a second save would be held
// twice.)
TEST_F(ExercisePhaseRun, RepliesInOtherFormsAndNumberingsReadAsThePlainOnes) {
    useAccount("other forms");
    holdExercises({9, 10, 11});
    for (int hour : {9, 10, 11})
        server.addExercise(account, at(hour));
    server.enqueue({200,
                    exerciseReply("exe-check-task-response",
                                  {{"1", QStringLiteral("2026-03-07T12:00:00.000000+02:00")},
                                   {"2", QStringLiteral("\n 2026-03-07T11:00:00Z ")}}),
                    false, 0});
    server.enqueue({200,
                    exerciseReply("exe-save-task-response",
                                  {{"1", QStringLiteral("2026-03-07T04:00:00.0000000-05:00")}}),
                    false, 0});
    ExerciseRunner runner(trainer, 0);
    ASSERT_TRUE(runner.finish());
    EXPECT_EQ(runner.run->processState(), Corvid::PROCESS_DONE);
    const QList<ExercisePosted> posted = exercisePosted(server, account);
    EXPECT_EQ(exerciseWords(posted), (QList<QByteArray>{"check", "save"}));
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted.at(1).headers, QList<QDateTime>{at(9)});
    EXPECT_EQ(server.exercises(account).size(), 3);
    EXPECT_EQ(runner.result(), "1 trainings synchronized");
}

// A reply whose headers cannot be placed (two with one index) is no
// answer: a check is read once more; a save's outcome is asked of the
// service, and the exercise is sent again only when it is not held.
TEST_F(ExercisePhaseRun, RepliesWhoseItemsCannotBePlacedAreNoAnswer) {
    const QByteArray twice =
        exerciseReply("exe-save-task-response",
                      {{"0", QStringLiteral("2026-03-07T09:00:00.000Z")},
                       {"0", QStringLiteral("2026-03-07T10:00:00.000Z")}});
    const QByteArray checkTwice =
        exerciseReply("exe-check-task-response",
                      {{"0", QStringLiteral("2026-03-07T09:00:00.000Z")},
                       {"0", QStringLiteral("2026-03-07T10:00:00.000Z")}});
    const struct {
        const char* what;
        QList<QByteArray> replies; // scripted, in order; then the service answers
        bool savedBefore;          // the service processed the scripted save
        QList<QByteArray> words;
        int held;
    } cases[] = {
        {"the check read again", {checkTwice}, false, {"check", "check", "save"}, 1},
        {"a save the service processed", {exerciseReply("exe-check-task-response", {}), twice},
         true, {"check", "save", "check"}, 1},
        {"a save the service did not process", {exerciseReply("exe-check-task-response", {}), twice},
         false,
         {"check", "save", "check", "save"}, 1},
    };
    holdExercises({9});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useAccount(c.what);
        if (c.savedBefore)
            server.addExercise(account, at(9));
        for (const QByteArray& reply : c.replies)
            server.enqueue({200, reply, false, 0});
        ExerciseRunner runner(trainer, 0);
        ASSERT_TRUE(runner.finish());
        EXPECT_EQ(runner.run->processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(exerciseWords(exercisePosted(server, account)), c.words);
        EXPECT_EQ(server.exercises(account).size(), c.held);
        EXPECT_EQ(runner.result(), "1 trainings synchronized");
    }
}

TEST_F(ExercisePhaseRun, DeviceFailuresEndThePhaseWithTheirReport) {
    const QString guidance = QStringLiteral(" ") + uiConnectionGuidance(trainer->linkType());
    const struct {
        const char* what;
        int failingRead; // 1: while the headers are read, 2: in the first pass
        std::function<void()> fail;
        int percent;
        Corvid::SyncPhaseState state;
        QString message;
        int requests;
    } cases[] = {
        {"offline, headers", 1, [] { throw O::Connection::Offline(); }, 0, Corvid::PHASE_OFFLINE,
         uiText(10) + guidance, 0},
        {"link, headers", 1, [] { throw O::Connection::Disconnected(); }, 0, Corvid::PHASE_ERROR,
         uiText(11) + guidance, 0},
        {"other, headers", 1, [] { throw O::Exception::Access(); }, 0, Corvid::PHASE_ERROR,
         uiText(9), 0},
        {"offline, pass", 2, [] { throw O::Connection::Offline(); }, 0, Corvid::PHASE_OFFLINE,
         uiText(10) + guidance, 1},
        {"link, pass", 2, [] { throw O::Connection::Disconnected(); }, 40, Corvid::PHASE_ERROR,
         uiText(11) + guidance, 1},
        {"other, pass", 2, [] { throw O::Exception::Access(); }, 40, Corvid::PHASE_ERROR, uiText(9),
         1},
        {"not a device exception, pass", 2, [] { throw std::runtime_error("odd"); }, 40,
         Corvid::PHASE_ERROR, uiText(9), 1},
    };
    holdExercises({9});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useAccount(c.what);
        feature->reads_ = 0;
        const int failing = c.failingRead;
        const auto fail = c.fail;
        feature->failRead_ = [failing, fail](int read) {
            if (read == failing)
                fail();
        };
        ExerciseRunner runner(trainer, 0);
        const ExercisePhaseReport report = runner.last();
        EXPECT_EQ(report.percent, c.percent);
        EXPECT_EQ(report.state, c.state);
        EXPECT_EQ(report.message, c.message);
        EXPECT_EQ(exercisePosted(server, account).size(), c.requests);
        EXPECT_EQ(runner.next->runs, 0);
    }
}

TEST_F(ExercisePhaseRun, WithoutTheWebMonitorOrTheCapability) {
    {
        SCOPED_TRACE("no exercise web monitor");
        holdExercises({9});
        ExerciseRunner runner(trainer, 0, new HRMWeb({}, nullptr, "KIT"));
        const ExercisePhaseReport report = runner.last();
        EXPECT_EQ(report.percent, 100);
        EXPECT_EQ(report.state, Corvid::PHASE_ERROR);
        EXPECT_EQ(report.message, uiText(9));
    }
    {
        SCOPED_TRACE("no exercise capability");
        ExerciseRunner runner(bare, 0);
        ASSERT_TRUE(runner.finish());
        EXPECT_EQ(runner.run->processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(runner.next->runs, 1);
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// A Finch ride of three heart-rate samples starting at the given time.
orvodsim::Bytes exerciseFinchRide(int day, int hour) {
    namespace Finch = orvodsim::finch;
    Finch::Header h;
    h.flags = Finch::kHeartrate;
    h.year = 2026;
    h.month = 4;
    h.day = static_cast<unsigned>(day);
    h.hour = static_cast<unsigned>(hour);
    h.minute = 30;
    h.duration = Finch::Clock{0, 0, 15, 0};
    h.heartrateMinimum = 110;
    h.heartrateAverage = 115;
    h.heartrateMaximum = 120;
    Finch::Samples samples(h.flags, 4030201);
    Finch::Values v;
    for (unsigned i = 0; i < 3; ++i) {
        v.heartrate = 110 + 5 * i;
        samples.add(v);
    }
    Finch::File file(h);
    file.samples(samples.bytes());
    return file.build();
}

// A single-sport Heron run of two samples starting at the given time.
orvodsim::Bytes exerciseHeronRun(int day, int hour) {
    namespace Heron = orvodsim::heronfile;
    Heron::Header header;
    header.start = {2026, 5, day, hour, 15, 0};
    header.duration = Heron::span(10);
    header.hrAverage = 120;
    header.hrMinimum = 118;
    header.hrMaximum = 122;
    Heron::Sport sport;
    sport.start = header.start;
    sport.duration = Heron::span(10);
    sport.hrAverage = 120;
    sport.hrMinimum = 118;
    sport.hrMaximum = 122;
    sport.flags = 0x01;
    sport.rate = 2;
    std::vector<Heron::Point> points(2);
    points[0].heartrate = 118;
    points[0].state = 1;
    points[1].heartrate = 122;
    points[1].state = 1;
    sport.samples = Heron::encode(sport.flags, sport.rate, points);
    return Heron::write(header, {sport});
}

// A whole run over a unit of the simulator.
class ExercisePhaseUnit : public ::testing::Test {
protected:
    template <typename Unit>
    HRMLocal* mount(std::shared_ptr<Unit> unit, std::uint8_t monitorType,
                    const orvodsim::Bytes& identification) {
        service.sim().setEmulator(1, monitorType, [unit](const orvodsim::Mount&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        if (!service.start())
            return nullptr;
        orvodsim::Mount mount;
        mount.session = 1;
        mount.key[7] = 1;
        mount.linkType = 1;
        mount.monitorType = monitorType;
        mount.address = {0x0f, 0x31};
        mount.identification = identification;
        return service.mount(mount);
    }

    // n exercises at `starts`, of which those at `held` the service holds.
    void expectUploads(HRMLocal* unit, const QList<QDateTime>& starts,
                       const QList<QDateTime>& held) {
        ASSERT_NE(unit, nullptr);
        for (const QDateTime& start : held)
            server.addExercise(exerciseAccount, start);
        ExerciseRunner runner(unit, 0);
        ASSERT_TRUE(runner.finish());
        EXPECT_EQ(runner.run->processState(), Corvid::PROCESS_DONE);
        const QList<ExercisePosted> posted = exercisePosted(server);
        ASSERT_EQ(posted.size(), 1 + starts.size() - held.size());
        EXPECT_EQ(posted.first().word, "ExerciseHeadersCheckTask");
        EXPECT_EQ(posted.first().headers, starts);
        QList<QDateTime> sent;
        for (const QDateTime& start : starts)
            if (!held.contains(start))
                sent << start;
        for (int i = 1; i < posted.size(); ++i) {
            EXPECT_EQ(posted.at(i).word, "ExercisesSaveTask");
            EXPECT_EQ(posted.at(i).headers, QList<QDateTime>{sent.at(i - 1)});
        }
        EXPECT_EQ(runner.result(),
                  QStringLiteral("%0 trainings synchronized").arg(starts.size() - held.size()));
        // Every exercise is held now, under an id of its own.
        EXPECT_EQ(server.exercises(exerciseAccount).size(), starts.size());
    }

    SyncKit::Service service;
    WebAccount account{QString::fromLatin1(exerciseAccount)};
    SoapServer::Server& server = account.server;
};

TEST_F(ExercisePhaseUnit, FinchRidesOfWhichTwoAreNew) {
    auto finch = std::make_shared<orvodsim::FinchDevice>();
    for (int day : {1, 2, 3})
        finch->addFile(exerciseFinchRide(day, 8));
    const std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
    HRMLocal* unit = mount(finch, 6, finch->attachment(release));
    // The unit's clock times.
    const auto start = [](int day) {
        return QDateTime(QDate(2026, 4, day), QTime(8, 30), Qt::UTC);
    };
    expectUploads(unit, {start(1), start(2), start(3)}, {start(2)});
}

TEST_F(ExercisePhaseUnit, HeronExercisesAllNew) {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    heron->addFile(exerciseHeronRun(10, 7));
    heron->addFile(exerciseHeronRun(11, 18));
    orvodsim::Bytes identification(59, 0);
    // Release digits, least significant first, then the exercise count.
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, 0x02};
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    HRMLocal* unit = mount(heron, 7, identification);
    expectUploads(unit,
                  {QDateTime(QDate(2026, 5, 10), QTime(7, 15), Qt::UTC),
                   QDateTime(QDate(2026, 5, 11), QTime(18, 15), Qt::UTC)},
                  {});
    // The unit keeps its exercises, but none of them its decoded samples:
    // a run over a full unit would otherwise hold them all until it ends.
    auto* monitor = dynamic_cast<Orvo::Exercise::Monitor*>(unit->monitor());
    ASSERT_NE(monitor, nullptr);
    const Orvo::Monitor::Lock lock(*unit->monitor());
    ASSERT_EQ(monitor->exercises().size(), 2u);
    for (Orvo::Exercise::Abstract* exercise : monitor->exercises()) {
        const auto* sub = dynamic_cast<const Orvo::Heron::Exercise::Sub*>(exercise);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->heartrateSamples(), nullptr);
        EXPECT_EQ(sub->laps(), nullptr);
    }
}

} // namespace
