// Whole runs of the demo Heron that fail against the test web service: at
// the version check (a SOAP fault, an error page, a fault without a
// prefix), before any other phase has begun, at the exercise saves,
// midway, and at a save whose reply never comes. The result table shows no
// phase that did not run as synchronised, the failing phase as failed and
// every phase before it as a plain run shows it; a retry that resumes at
// the failed phase ends with the plain run's table, and the service holds
// each exercise once.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/web/soap/transformtypes.h"
#include "tools/orvod-sim/herondemo.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using namespace SyncRunTest;
using Habits = SoapServer::ConnectionHabits;
using Results = QHash<int, SyncPhaseOutcome>;

// The demo Heron's phases: version and product share type 1.
const QList<int> heronPhaseTypes{1, 2, 3, 4, 5, 6, 8, 14};
constexpr int demoHeronExercises = 2;

class FailedRun : public ::testing::Test {
protected:
    // The demo Heron as it starts, on a device service of its own (the one
    // before ends).
    HRMLocal* mountHeron() {
        m_units.reset();
        m_units = std::make_unique<SyncKit::Service>();
        orvodsim::Bytes identification(59, 0);
        const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, demoHeronExercises};
        std::copy(release.begin(), release.end(), identification.begin() + 2);
        return m_units->mountShared(std::shared_ptr<orvodsim::Device>(orvodsim::heronDemo({})), 1,
                                    7, 1, {0x0f, 0x41}, identification);
    }
    // A new account the session logs in with.
    QString newAccount(const char* name) {
        const QString email =
            QStringLiteral("%0-%1@example.com").arg(QLatin1String(name)).arg(++m_accounts);
        m_web.server.addAccount(email, QStringLiteral("secret"));
        AppSettings::setSessionCredentials(email, QStringLiteral("secret"));
        return email;
    }
    // Every phase the factory makes, started at `first` with what the run
    // before it (if any) left, as the transfer row resumes; asked, the user
    // says yes.
    // `replyCap`: the transport's bound after the reply wait (0: its own).
    static PhaseRun runAll(HRMLocal* unit, const DataSynchronizer* before = nullptr,
                           int replyCap = 0) {
        PhaseRun out;
        out.run = std::make_unique<DataSynchronizer>(
            nullptr, DataSynchronizerFactory().createPhases(unit), unit,
            DataSynchronizerFactory::createWebMonitors(nullptr, unit),
            Common::getTransformTypes());
        out.recorder = std::make_unique<RunRecorder>(out.run.get(), "SLOT_yes");
        out.run->setReplyCap(replyCap);
        if (before) {
            out.run->restoreCommonSyncValues(before->hrmWeb());
            out.run->setCarriedValues(before->carriedValues());
            out.run->setUnansweredSaves(before->unansweredSaves());
            out.run->setPhaseResults(before->phaseResults());
        }
        out.run->resetProgress();
        out.run->start(before ? before->currentPhase() : 0);
        RunRecorder* recorder = out.recorder.get();
        out.ended = waitUntil([recorder] { return recorder->finished; });
        return out;
    }
    // The operation words of the requests since `from`.
    QStringList wordsSince(int from) const {
        QStringList words;
        for (const SoapServer::Request& request : m_web.server.requests().mid(from))
            words << request.word();
        return words;
    }
    // The table of a plain run of a fresh Heron on an account of its own.
    Results plainResults() {
        HRMLocal* unit = mountHeron();
        EXPECT_NE(unit, nullptr);
        if (!unit)
            return {};
        newAccount("plain");
        const PhaseRun plain = runAll(unit);
        EXPECT_TRUE(plain.ended);
        if (!plain.ended)
            return {};
        const Corvid::SyncProcessState end = plain.run->processState();
        EXPECT_TRUE(end == Corvid::PROCESS_DONE || end == Corvid::PROCESS_DONE_WITH_MESSAGES)
            << int(end);
        return plain.run->phaseResults();
    }

    WebAccount m_web{QStringLiteral("failed-run@example.com")};
    SoapServer::Server& server = m_web.server;
    std::unique_ptr<SyncKit::Service> m_units;
    int m_accounts = 0;
};

// The version check fails however the service answers it: the run ends
// failed after that one request, the table holds the version phase's
// failure alone (not the product, user, equipment, sport, exercise, test,
// target and event results the phases hold from before they run), and the
// account holds what it held.
TEST_F(FailedRun, AFailedVersionCheckShowsNoOtherPhase) {
    const struct {
        const char* what;
        std::function<void(SoapServer::Server&, const QString&)> fail;
        // The server's count of the replies the habit shaped (null: none).
        const char* shapedBy;
    } cases[] = {
        {"a SOAP fault",
         [](SoapServer::Server& server, const QString& email) {
             server.refuse(email, QStringLiteral("ClientCheckTask"), "Server busy");
         },
         nullptr},
        {"an error page",
         [](SoapServer::Server& server, const QString&) {
             Habits habits;
             habits.serverErrorOn = QStringLiteral("ClientCheckTask");
             server.setConnectionHabits(habits);
         },
         "server-error"},
        {"a fault without a prefix",
         [](SoapServer::Server& server, const QString&) {
             Habits habits;
             habits.unprefixedFaultOn = QStringLiteral("ClientCheckTask");
             server.setConnectionHabits(habits);
         },
         "unprefixed-fault"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HRMLocal* unit = mountHeron();
        ASSERT_NE(unit, nullptr);
        const QString email = newAccount("version");
        const QString heldBefore = server.state(email);
        c.fail(server, email);
        const int requestsBefore = server.requests().size();
        const int shapedBefore = c.shapedBy ? server.repliesShaped(QLatin1String(c.shapedBy)) : 0;
        const PhaseRun ran = runAll(unit);
        server.setConnectionHabits(Habits{});
        ASSERT_TRUE(ran.ended);
        if (c.shapedBy) {
            EXPECT_GT(server.repliesShaped(QLatin1String(c.shapedBy)), shapedBefore);
        }
        EXPECT_EQ(wordsSince(requestsBefore), QStringList{"ClientCheckTask"});
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_FAILED);
        EXPECT_EQ(ran.run->currentPhase(), 0);
        EXPECT_EQ(ran.run->phaseResults(), (Results{{1, {0, uiText(128)}}}));
        EXPECT_EQ(server.state(email).toStdString(), heldBefore.toStdString());
    }
}

// A run whose exercise saves are refused: the phases before the exercise
// phase show what a plain run shows, the exercise phase its failure, the
// test, target and event phases nothing, and the service holds no
// exercise. The retry that resumes at the exercise phase with what the
// failed run left ends with the plain run's table, and the service holds
// each exercise once.
TEST_F(FailedRun, ARunFailingMidwayShowsWhatRanAndARetryEndsAsThePlainRun) {
    const Results plain = plainResults();
    ASSERT_EQ(QSet<int>(plain.keyBegin(), plain.keyEnd()),
              QSet<int>(heronPhaseTypes.begin(), heronPhaseTypes.end()));
    ASSERT_EQ(plain.value(5).second, uiText(143).arg(demoHeronExercises));

    HRMLocal* unit = mountHeron();
    ASSERT_NE(unit, nullptr);
    const QString email = newAccount("midway");
    server.refuse(email, QStringLiteral("ExercisesSaveTask"), "Server busy");
    const int requestsBefore = server.requests().size();
    const PhaseRun failed = runAll(unit);
    ASSERT_TRUE(failed.ended);
    EXPECT_TRUE(wordsSince(requestsBefore).contains(QStringLiteral("ExercisesSaveTask")));
    EXPECT_EQ(failed.run->processState(), Corvid::PROCESS_FAILED);
    EXPECT_TRUE(server.exercises(email).isEmpty());
    Results expected;
    for (int type : {1, 2, 3, 4})
        expected.insert(type, plain.value(type));
    expected.insert(5, {0, uiText(128)});
    EXPECT_EQ(failed.run->phaseResults(), expected);

    server.refuse(email, QStringLiteral("ExercisesSaveTask"), QByteArray());
    const PhaseRun retry = runAll(unit, failed.run.get());
    ASSERT_TRUE(retry.ended);
    EXPECT_TRUE(retry.run->processState() == Corvid::PROCESS_DONE ||
                retry.run->processState() == Corvid::PROCESS_DONE_WITH_MESSAGES)
        << int(retry.run->processState());
    EXPECT_EQ(retry.run->phaseResults(), plain);
    const QList<SoapServer::StoredExercise> held = server.exercises(email);
    QSet<QDateTime> starts;
    for (const SoapServer::StoredExercise& exercise : held)
        starts.insert(exercise.timestamp);
    EXPECT_EQ(held.size(), demoHeronExercises);
    EXPECT_EQ(starts.size(), demoHeronExercises);
}

// A service that stops answering at a save: its reply never comes. The run
// ends at the transport's bound for that reply, as the time-out it is: the
// save's reply is given up once and no check follows it (the service holds
// what it took, which the next run's check finds), so the run waits one
// bound, not two. The table shows what went before the save. The retry,
// resumed at the failed phase, checks, finds what the silent save sent held
// and counts it as sent: it ends with the plain run's table, and the service
// holds each exercise and test once.
TEST_F(FailedRun, AServiceThatStopsAnsweringEndsTheRunAtOneBoundAndTheRetryCountsWhatItTook) {
    const Results plain = plainResults();
    ASSERT_EQ(plain.value(5).second, uiText(143).arg(demoHeronExercises));
    const QString timeOut =
        QStringLiteral("The server did not answer in time. Please try again later.");
    // Short bounds, so that the test waits little; long enough that no
    // answered request meets them.
    constexpr int replyWait = 500;
    constexpr int replyCap = 4000;
    AppSettings::setConnectionWaitTime(replyWait);
    const struct {
        const char* what;
        const char* silentAt;
        int silentFrom;
        // The failed run's table from the failing phase on.
        Results failedFrom;
        // The exercises and tests the service holds after the failed run:
        // what the silent save sent too.
        int heldExercises, heldTests;
    } cases[] = {
        {"at the second exercise save", "ExercisesSaveTask", 2,
         {{5, {3, uiText(143).arg(1)}}}, demoHeronExercises, 0},
        {"at the test save", "TestsSaveTask", 1, {{6, {0, uiText(128)}}}, demoHeronExercises, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HRMLocal* unit = mountHeron();
        ASSERT_NE(unit, nullptr);
        const QString email = newAccount("silent");
        // As the program's --habit names it.
        Habits habits;
        ASSERT_TRUE(SoapServer::addConnectionHabit(
            QStringLiteral("silent-from=%0").arg(c.silentFrom), habits));
        ASSERT_TRUE(SoapServer::addConnectionHabit(
            QStringLiteral("silent-from-on=%0").arg(QLatin1String(c.silentAt)), habits));
        EXPECT_EQ(habits.silentFrom, c.silentFrom);
        EXPECT_EQ(habits.silentFromWord, QLatin1String(c.silentAt));
        server.setConnectionHabits(habits);
        const int requestsBefore = server.requests().size();
        const int heldBefore = server.heldCount();
        const LogWatch log;
        const PhaseRun failed = runAll(unit, nullptr, replyCap);
        server.setConnectionHabits(Habits{});
        ASSERT_TRUE(failed.ended);
        EXPECT_EQ(failed.run->processState(), Corvid::PROCESS_FAILED);
        // The habit held the save's reply and nothing after it: the save is
        // the run's last request, and its reply the one given up.
        EXPECT_EQ(server.heldCount() - heldBefore, 1);
        const QStringList words = wordsSince(requestsBefore);
        ASSERT_FALSE(words.isEmpty());
        EXPECT_EQ(words.last(), QLatin1String(c.silentAt)) << words.join(' ').toStdString();
        EXPECT_EQ(words.count(QLatin1String(c.silentAt)), c.silentFrom);
        const QString givenUp = QStringLiteral(" ms; it is given up.");
        EXPECT_EQ(log.added().count(givenUp), 1) << log.added().toStdString();
        ASSERT_FALSE(failed.recorder->dialogs.isEmpty());
        const Dialog& note = failed.recorder->dialogs.last();
        EXPECT_EQ(note.message, timeOut);
        EXPECT_EQ(note.detailedHeader, QString());
        EXPECT_EQ(note.detailedMessage,
                  QStringLiteral("More information: The server sent no reply within %0 seconds.")
                      .arg((replyWait + replyCap + 999) / 1000));
        EXPECT_TRUE(note.buttons.contains(QDialogButtonBox::Retry));
        Results expected;
        for (auto it = plain.constBegin(); it != plain.constEnd(); ++it)
            if (it.key() < c.failedFrom.constBegin().key())
                expected.insert(it.key(), it.value());
        for (auto it = c.failedFrom.constBegin(); it != c.failedFrom.constEnd(); ++it)
            expected.insert(it.key(), it.value());
        EXPECT_EQ(failed.run->phaseResults(), expected);
        EXPECT_EQ(server.exercises(email).size(), c.heldExercises);
        EXPECT_EQ(server.tests(email).size(), c.heldTests);

        const int retryBefore = server.requests().size();
        const PhaseRun retry = runAll(unit, failed.run.get(), replyCap);
        ASSERT_TRUE(retry.ended);
        EXPECT_TRUE(retry.run->processState() == Corvid::PROCESS_DONE ||
                    retry.run->processState() == Corvid::PROCESS_DONE_WITH_MESSAGES)
            << int(retry.run->processState());
        EXPECT_EQ(retry.run->phaseResults(), plain);
        // Found held, not sent again.
        EXPECT_FALSE(wordsSince(retryBefore).contains(QLatin1String(c.silentAt)))
            << wordsSince(retryBefore).join(' ').toStdString();
        QSet<QDateTime> starts;
        for (const SoapServer::StoredExercise& exercise : server.exercises(email))
            starts.insert(exercise.timestamp);
        EXPECT_EQ(server.exercises(email).size(), demoHeronExercises);
        EXPECT_EQ(starts.size(), demoHeronExercises);
        EXPECT_EQ(server.tests(email).size(), 2);
    }
    AppSettings::setConnectionWaitTime(-1);
}

} // namespace
