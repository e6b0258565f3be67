// The program phase against the test web service, on kit cardio units: a
// unit without a running program sends nothing; without a current program
// on the web the unit's is saved at once with its weeks (none without a
// summary logger); with one the user is asked, and Yes reads the unit,
// removes the web's program and saves the unit's, while No saves nothing.
// Each case asserts what the service holds at the end.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/programsyncphase.h"
#include "corvid/sync/tests/syncrun.h"

#include "liborvo/connection/exception.h"

#include <QDomDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace SyncRunTest;
namespace O = Orvo;

const char* const cardioAccount = "cardio@example.com";

O::Cardio::Program runningCardio() {
    return O::Cardio::Program({}, O::Duration(3600000u), O::Cardio::Second, 4,
                              O::Consumption::Sample());
}

class ProgramPhaseRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        ASSERT_TRUE(service->start());
        withWeeks = service->mount(
            SyncKit::kitMount(1, 1, SyncKit::KitCardio, "Cardio", orvodsim::Bytes{0x5c, 0x01}));
        withoutWeeks = service->mount(SyncKit::kitMount(2, 2, SyncKit::KitCardioOnly, "CardioOnly",
                                                        orvodsim::Bytes{0x5c, 0x02}));
    }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
        withWeeks = nullptr;
        withoutWeeks = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(withWeeks, nullptr);
        ASSERT_NE(withoutWeeks, nullptr);
        logged = dynamic_cast<SyncKit::CardioUnit*>(withWeeks->monitor());
        bare = dynamic_cast<SyncKit::CardioOnlyUnit*>(withoutWeeks->monitor());
        ASSERT_NE(logged, nullptr);
        ASSERT_NE(bare, nullptr);
        for (SyncKit::CardioFeature* cardio : {static_cast<SyncKit::CardioFeature*>(logged),
                                               static_cast<SyncKit::CardioFeature*>(bare)}) {
            cardio->program_ = runningCardio();
            cardio->failRead_ = nullptr;
        }
        O::Summary::Data results;
        logged->weeks_ = {
            O::Summary::Week(O::Date(2012, 4, 2), O::Date(2012, 4, 8), results, false),
            O::Summary::Week(O::Date(2012, 4, 9), O::Date(2012, 4, 15), results, true)};
        // The old account goes first: its end clears the settings the new
        // one sets.
        account.reset();
        account = std::make_unique<WebAccount>(QString::fromLatin1(cardioAccount));
    }
    void TearDown() override { account.reset(); }

    SoapServer::Server& server() { return account->server; }
    QString email() const { return QString::fromLatin1(cardioAccount); }

    // The phase and a phase after it, run to the end; a question is
    // answered through the phase's slot `answer` (null: never answered).
    // `beforeAnswer` runs as the question comes, before it is answered.
    // `replyCap`: the transport's bound after the reply wait (0: its own).
    void runOn(HRMLocal* unit, const char* answer = nullptr,
               std::function<void()> beforeAnswer = {}, int replyCap = 0) {
        auto* phase = new ProgramSyncPhase(0, unit->linkType());
        end = watchPhaseEnd(phase);
        if (answer)
            QObject::connect(phase, &SyncPhase::SIGNAL_showDialog, phase,
                             [phase, answer, beforeAnswer] {
                                 if (beforeAnswer)
                                     beforeAnswer();
                                 QMetaObject::invokeMethod(phase, answer, Qt::QueuedConnection);
                             });
        next = new ScriptedPhase(1, 10, {done()});
        ran = runPhases(unit, {phase, next}, nullptr, replyCap);
        ASSERT_TRUE(ran.ended);
        result = phase->resultMessage();
    }
    // The start dates of the weeks of the last program save.
    QStringList savedWeeks() const {
        const QList<QByteArray> saved = account->server.savedPrograms(email());
        if (saved.isEmpty())
            return {};
        QDomDocument document;
        document.setContent("<saved>" + saved.last() + "</saved>", false);
        QStringList out;
        const QDomNodeList starts = document.elementsByTagName(QStringLiteral("start-date"));
        for (int i = 0; i < starts.size(); ++i)
            out << starts.item(i).toElement().text();
        return out;
    }

    static SyncKit::Service* service;
    static HRMLocal* withWeeks;
    static HRMLocal* withoutWeeks;
    SyncKit::CardioUnit* logged = nullptr;
    SyncKit::CardioOnlyUnit* bare = nullptr;
    std::unique_ptr<WebAccount> account;
    ScriptedPhase* next = nullptr;
    std::shared_ptr<PhaseEnd> end;
    PhaseRun ran;
    QString result;
};

SyncKit::Service* ProgramPhaseRun::service = nullptr;
HRMLocal* ProgramPhaseRun::withWeeks = nullptr;
HRMLocal* ProgramPhaseRun::withoutWeeks = nullptr;

TEST_F(ProgramPhaseRun, WithoutAProgramOnTheWebTheUnitsIsSavedAtOnce) {
    const struct {
        const char* what;
        bool logger;
        QByteArray webProgram;
        QStringList weeks;
    } cases[] = {
        {"no program on the web", true, QByteArray(), {"2012-04-02", "2012-04-09"}},
        {"a program with id 0",
         true,
         "<id>0</id><type>RunningProgram</type>",
         {"2012-04-02", "2012-04-09"}},
        {"no summary logger", false, QByteArray(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        server().setCurrentProgram(email(), c.webProgram);
        runOn(c.logger ? withWeeks : withoutWeeks);
        EXPECT_EQ(account->words(), (QStringList{"ProgramCurrentTask", "CardioProgramSaveTask"}));
        ASSERT_EQ(server().savedPrograms(email()).size(), 1);
        EXPECT_TRUE(server().savedPrograms(email()).first().contains("<exercises>4</exercises>"))
            << server().savedPrograms(email()).first().toStdString();
        EXPECT_EQ(savedWeeks(), c.weeks);
        EXPECT_TRUE(ran.recorder->dialogs.isEmpty());
        EXPECT_EQ(server().programsRemoved(email()), 0);
        EXPECT_EQ(result, uiText(147));
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(next->runs, 1);
    }
}

TEST_F(ProgramPhaseRun, AnInactiveProgramSendsNothing) {
    logged->program_ = O::Cardio::Program();
    runOn(withWeeks);
    EXPECT_TRUE(account->words().isEmpty());
    EXPECT_EQ(result, uiText(147));
    EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(next->runs, 1);
}

// On Yes the web's program gives way to the unit's: the service removes
// only its current program, so the removal comes before the save, and the
// service ends up holding the unit's program as its current one.
TEST_F(ProgramPhaseRun, AnotherProgramOnTheWebIsReplacedOnYesAndKeptOnNo) {
    const QString host = AppSettings::loginToUrl().host();
    ASSERT_FALSE(host.isEmpty());
    const QByteArray held = "<id>42</id><type>RunningProgram</type>";
    const struct {
        const char* answer;
        QStringList words;
        int removed;
        bool replaced;
    } cases[] = {
        {"SLOT_yes", {"ProgramCurrentTask", "ProgramRemoveTask", "CardioProgramSaveTask"}, 1, true},
        {"SLOT_no", {"ProgramCurrentTask"}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        SetUp();
        server().setCurrentProgram(email(), held);
        runOn(withWeeks, c.answer);
        ASSERT_EQ(ran.recorder->dialogs.size(), 1);
        const Dialog& asked = ran.recorder->dialogs.first();
        EXPECT_FALSE(asked.modal);
        EXPECT_EQ(asked.buttons.value(QDialogButtonBox::Yes), uiText(160));
        EXPECT_EQ(asked.buttons.value(QDialogButtonBox::No), uiText(157));
        EXPECT_EQ(asked.buttons.size(), 2);
        EXPECT_EQ(asked.title, uiText(36));
        EXPECT_FALSE(asked.message.contains(QLatin1String("%0")));
        EXPECT_EQ(asked.message.count(host), 2) << asked.message.toStdString();
        EXPECT_TRUE(ran.recorder->commands.contains(Corvid::CMD_SHOW_WIZARD));
        EXPECT_EQ(account->words(), c.words);
        EXPECT_EQ(server().programsRemoved(email()), c.removed);
        const QList<QByteArray> saved = server().savedPrograms(email());
        if (c.replaced) {
            // The service makes the saved program its current one: the
            // unit's, under an id of the service's.
            ASSERT_EQ(saved.size(), 1);
            EXPECT_TRUE(saved.first().contains("<exercises>4</exercises>"))
                << saved.first().toStdString();
            EXPECT_EQ(savedWeeks(), (QStringList{"2012-04-02", "2012-04-09"}));
            EXPECT_FALSE(server().currentProgram(email()).isEmpty());
            EXPECT_NE(server().currentProgram(email()), held);
        } else {
            EXPECT_TRUE(saved.isEmpty());
            EXPECT_EQ(server().currentProgram(email()), held);
        }
        EXPECT_EQ(result, uiText(147));
        EXPECT_EQ(end->state(), Corvid::PHASE_DONE);
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(next->runs, 1);
    }
}

// A unit that cannot give its program after Yes ends the phase before the
// web is touched: the web's program stays and no removal is sent.
TEST_F(ProgramPhaseRun, AFailedUnitReadAfterYesKeepsTheWebsProgram) {
    const struct {
        const char* what;
        std::function<void()> fail;
        const char* log;
    } cases[] = {
        {"the link fails", [] { throw O::Connection::Exception(); },
         "Connection error in saving programs. Message: "},
        {"the unit refuses the read", [] { throw O::Exception::Unsupported<>(); },
         "Error in synchronizing programs. Message: "},
    };
    const QByteArray held = "<id>42</id><type>RunningProgram</type>";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        server().setCurrentProgram(email(), held);
        const LogWatch log;
        const std::function<void()> fail = c.fail;
        runOn(withWeeks, "SLOT_yes", [this, fail] { logged->failRead_ = fail; });
        EXPECT_EQ(account->words(), (QStringList{"ProgramCurrentTask"}));
        EXPECT_EQ(server().programsRemoved(email()), 0);
        EXPECT_EQ(server().currentProgram(email()), held);
        EXPECT_TRUE(server().savedPrograms(email()).isEmpty());
        EXPECT_TRUE(log.added().contains(QLatin1String(c.log))) << log.added().toStdString();
        EXPECT_EQ(end->state(), Corvid::PHASE_ERROR);
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_FAILED);
        EXPECT_EQ(next->runs, 0);
    }
}

// A save the service refuses after the removal ends the run with the
// service's error, never as synchronised; the unit keeps its program, and
// the next sync, finding no program on the web, saves it without asking.
TEST_F(ProgramPhaseRun, ARefusedSaveAfterTheRemovalFailsAndTheNextSyncSavesTheProgram) {
    server().setCurrentProgram(email(), "<id>42</id><type>RunningProgram</type>");
    server().refuse(email(), QStringLiteral("CardioProgramSaveTask"), "Server busy");
    runOn(withWeeks, "SLOT_yes");
    EXPECT_EQ(account->words(),
              (QStringList{"ProgramCurrentTask", "ProgramRemoveTask", "CardioProgramSaveTask"}));
    EXPECT_EQ(server().programsRemoved(email()), 1);
    EXPECT_TRUE(server().currentProgram(email()).isEmpty());
    EXPECT_TRUE(server().savedPrograms(email()).isEmpty());
    ASSERT_EQ(ran.recorder->dialogs.size(), 2);
    EXPECT_EQ(ran.recorder->dialogs.last().title, uiText(2));
    EXPECT_EQ(ran.recorder->dialogs.last().message, uiText(13));
    EXPECT_NE(end->state(), Corvid::PHASE_DONE);
    EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_FAILED);
    EXPECT_EQ(next->runs, 0);
    EXPECT_TRUE(logged->program_.active());
    EXPECT_EQ(logged->program_.exercises(), runningCardio().exercises());

    server().refuse(email(), QStringLiteral("CardioProgramSaveTask"), QByteArray());
    const QStringList before = account->words();
    runOn(withWeeks);
    EXPECT_EQ(account->words().mid(before.size()),
              (QStringList{"ProgramCurrentTask", "CardioProgramSaveTask"}));
    ASSERT_EQ(server().savedPrograms(email()).size(), 1);
    EXPECT_TRUE(server().savedPrograms(email()).first().contains("<exercises>4</exercises>"));
    EXPECT_FALSE(server().currentProgram(email()).isEmpty());
    EXPECT_TRUE(ran.recorder->dialogs.isEmpty());
    EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(result, uiText(147));
}

// The removal of the web's program or the save of the unit's, processed by
// the service and then left without its reply: the web's current program
// tells what was done, and nothing is removed or saved twice.
TEST_F(ProgramPhaseRun, ARemovalOrSaveWithoutItsReplyIsCarriedOutOnce) {
    using Close = SoapServer::ConnectionHabits::Close;
    const struct {
        const char* what;
        const char* word;
        Close close;
        int cutBytes;
        QStringList words;
    } cases[] = {
        {"the removal, closed at once", "ProgramRemoveTask", Close::Fin, 0,
         {"ProgramCurrentTask", "ProgramRemoveTask", "ProgramCurrentTask",
          "CardioProgramSaveTask"}},
        {"the save, 3 bytes of its reply", "CardioProgramSaveTask", Close::Reset, 3,
         {"ProgramCurrentTask", "ProgramRemoveTask", "CardioProgramSaveTask",
          "ProgramCurrentTask"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        server().setCurrentProgram(email(), "<id>42</id><type>RunningProgram</type>");
        SoapServer::ConnectionHabits habits;
        habits.processThenCloseWord = QString::fromLatin1(c.word);
        habits.processThenClose = 1;
        habits.close = c.close;
        habits.cutReplyBytes = c.cutBytes;
        server().setConnectionHabits(habits);
        runOn(withWeeks, "SLOT_yes");
        EXPECT_EQ(server().requestsUnanswered(), 1);
        EXPECT_EQ(account->words(), c.words);
        EXPECT_EQ(server().programsRemoved(email()), 1);
        EXPECT_EQ(server().savedPrograms(email()).size(), 1);
        EXPECT_FALSE(server().currentProgram(email()).isEmpty());
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(next->runs, 1);
    }
}

// The removal of the web's program or the save of the unit's, processed
// by a service that then stops answering: the run ends at that reply's
// bound as a time-out, without asking the service for its current program
// (which would wait as long again). The next sync asks, and goes on from
// what the service holds: nothing is removed or saved twice.
TEST_F(ProgramPhaseRun, ARemovalOrSaveWhoseReplyNeverComesEndsTheRunAtItsBound) {
    const struct {
        const char* what;
        const char* word;
        QStringList words;
        // The next sync's answer to the question of a program on the web,
        // and its requests.
        const char* answer;
        QStringList nextWords;
    } cases[] = {
        {"the removal", "ProgramRemoveTask", {"ProgramCurrentTask", "ProgramRemoveTask"}, nullptr,
         {"ProgramCurrentTask", "CardioProgramSaveTask"}},
        {"the save", "CardioProgramSaveTask",
         {"ProgramCurrentTask", "ProgramRemoveTask", "CardioProgramSaveTask"}, "SLOT_no",
         {"ProgramCurrentTask"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // A short wait, so that the test waits little.
        AppSettings::setConnectionWaitTime(500);
        server().setCurrentProgram(email(), "<id>42</id><type>RunningProgram</type>");
        SoapServer::ConnectionHabits habits;
        habits.silentFrom = 1;
        habits.silentFromWord = QString::fromLatin1(c.word);
        server().setConnectionHabits(habits);
        runOn(withWeeks, "SLOT_yes", {}, 4000);
        server().setConnectionHabits(SoapServer::ConnectionHabits{});
        EXPECT_EQ(server().heldCount(), 1);
        EXPECT_EQ(account->words(), c.words);
        ASSERT_FALSE(ran.recorder->dialogs.isEmpty());
        EXPECT_EQ(ran.recorder->dialogs.last().message,
                  QStringLiteral("The server did not answer in time. Please try again later."));
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_FAILED);
        EXPECT_EQ(next->runs, 0);

        const QStringList before = account->words();
        runOn(withWeeks, c.answer);
        EXPECT_EQ(account->words().mid(before.size()), c.nextWords);
        EXPECT_EQ(server().programsRemoved(email()), 1);
        EXPECT_EQ(server().savedPrograms(email()).size(), 1);
        EXPECT_FALSE(server().currentProgram(email()).isEmpty());
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(next->runs, 1);
    }
    AppSettings::setConnectionWaitTime(-1);
}

TEST_F(ProgramPhaseRun, AFailedProgramReadEndsThePhaseBeforeTheWebIsAsked) {
    logged->failRead_ = [] { throw O::Exception::Unsupported<>(); };
    const LogWatch log;
    runOn(withWeeks);
    EXPECT_TRUE(account->words().isEmpty());
    EXPECT_TRUE(log.added().contains(QLatin1String("Error in reading program data. Message: ")))
        << log.added().toStdString();
    EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_FAILED);
    EXPECT_EQ(next->runs, 0);
}

} // namespace
