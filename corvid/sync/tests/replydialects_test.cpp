// Whole runs of simulator units (a Heron with many exercises, the demo
// Heron, a Pipit, the demo Siskin and Dunlin) against a web service that
// writes its replies as other SOAP stacks do: the response element under a
// prefix of its own (its children prefixed or not) ends every run exactly
// as the plain service does, the first time and the second; a fault written
// without a prefix, under status 200, fails its request and leaves nothing
// held twice.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/tests/syncrun.h"
#include "tools/orvod-sim/curlew.h"
#include "tools/orvod-sim/curlewdemo.h"
#include "tools/orvod-sim/dunlindemo.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/herondemo.h"
#include "tools/orvod-sim/heronsamples.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace SyncRunTest;
using Habits = SoapServer::ConnectionHabits;

Habits dialect(Habits::Dialect form) {
    Habits habits;
    habits.dialect = form;
    return habits;
}

Habits faultOn(const char* word) {
    Habits habits;
    habits.unprefixedFaultOn = QString::fromLatin1(word);
    return habits;
}

// A unit of the simulator as a run meets it.
struct UnitCase {
    const char* what;
    std::function<std::shared_ptr<orvodsim::Device>()> make;
    std::uint32_t linkType;
    std::uint32_t monitorType;
    orvodsim::Bytes identification;
};

orvodsim::Bytes heronIdentification(std::uint8_t files) {
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, files};
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    return identification;
}

// A Heron with many one-minute exercises, one a day.
constexpr int heronExercises = 40;
std::shared_ptr<orvodsim::Device> manyExercisesHeron() {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    std::vector<orvodsim::Bytes> files;
    for (int i = 0; i < heronExercises; ++i)
        files.push_back(orvodsim::heronfile::example(1, 0, 60, false,
                                                     {2025, 6 + i / 28, i % 28 + 1, 7, 30, 0}));
    heron->setFiles(files);
    return heron;
}

// A Curlew-family unit of the second generation, release 20683.
const orvodsim::Bytes curlewIdentification{0x00, 0x00, 0x83, 0x06, 0x02, 0x00, 0x02};

std::vector<UnitCase> unitCases() {
    return {
        {"Heron with many exercises", manyExercisesHeron, 1, 7,
         heronIdentification(heronExercises)},
        {"demo Heron", [] { return std::shared_ptr<orvodsim::Device>(orvodsim::heronDemo({})); },
         1, 7, heronIdentification(2)},
        {"Pipit",
         [] {
             auto pipit = std::make_shared<orvodsim::CurlewDevice>(
                 orvodsim::CurlewDevice::Model::Pipit);
             pipit->setActivities(orvodsim::curlew::packActivities(
                 {{{2011, 3, 10}, 2, 45, 300}, {{2011, 3, 11}, 1, 0, 200}}));
             return std::shared_ptr<orvodsim::Device>(pipit);
         },
         0, 0, orvodsim::CurlewDevice::identification({0, 0, 1, 0}, 0)},
        {"demo Siskin",
         [] { return std::shared_ptr<orvodsim::Device>(orvodsim::siskinDemo(orvodsim::Mount())); },
         0, 2, curlewIdentification},
        {"demo Dunlin",
         [] { return std::shared_ptr<orvodsim::Device>(orvodsim::dunlinDemo(orvodsim::Mount())); },
         0, 3, curlewIdentification},
    };
}

// Where what an account holds names its active program.
const QLatin1String programLine("\nprogram: ");

class ReplyDialects : public ::testing::Test {
protected:
    // The unit as it starts, on a device service of its own (the one
    // before ends).
    HRMLocal* mount(const UnitCase& unit) {
        m_units.reset();
        m_units = std::make_unique<SyncKit::Service>();
        return m_units->mountShared(unit.make(), unit.linkType, unit.monitorType, 1,
                                    {0x0f, 0x31, 0x01}, unit.identification);
    }
    // A new account the session logs in with, planned as every case's is.
    QString useAccount(const QString& email) {
        server.addAccount(email, QStringLiteral("secret"));
        server.setExerciseTargets(
            email,
            {"<exercise-target><id>21</id><name>Tempo run</name><duration>PT40M</duration>"
             "<sport><name>Running</name><sport-type>RUNNING</sport-type></sport>"
             "</exercise-target>"});
        server.setEvent(email, "<id>7</id><date>" +
                                   QDate::currentDate().addDays(30).toString(Qt::ISODate).toUtf8() +
                                   "</date><name>Lake race</name>");
        server.addActivity(email, QDate(2011, 3, 10), true);
        AppSettings::setSessionCredentials(email, QStringLiteral("secret"));
        return email;
    }
    // What the account holds, without what differs between accounts by
    // itself: the address, the time the service stamps on settings and the
    // time of sending a user save carries. The active program comes last
    // (programLine): the program the service holds as its current one, as
    // the save that made it current sent it, not the id the service gave it.
    QString held(const QString& email) const {
        QString state = server.state(email);
        state.replace(email, QStringLiteral("<account>"));
        state.remove(QRegularExpression(QStringLiteral("<updated>[^<]*</updated>")));
        state.remove(QRegularExpression(QStringLiteral("last-change [^ ,\\n]*")));
        const QList<QByteArray> saved = server.savedPrograms(email);
        const QString program = server.currentProgram(email).isEmpty() || saved.isEmpty()
                                    ? QStringLiteral("none")
                                    : QString::fromUtf8(saved.last());
        return state + QStringLiteral("\nactivities:\n") +
               QString::fromUtf8(server.activities(email).join('\n')) + programLine + program;
    }
    // What `held` gave, with no program active.
    static QString withoutProgram(const QString& held) {
        return held.left(held.indexOf(programLine)) + programLine + QStringLiteral("none");
    }
    // Every phase the factory makes, run to the end. Asked whether the
    // web's active program may go for the unit's, the user says yes: the
    // unit's program is the one they train with.
    PhaseRun runAll(HRMLocal* unit) {
        PhaseRun ran = SyncRunTest::runPhases(unit, DataSynchronizerFactory().createPhases(unit),
                                              "SLOT_yes");
        EXPECT_TRUE(ran.ended);
        return ran;
    }

    WebAccount account{QStringLiteral("dialects@example.com")};
    SoapServer::Server& server = account.server;

private:
    std::unique_ptr<SyncKit::Service> m_units;
};

// No exercise, test or day held twice.
void expectNothingHeldTwice(const SoapServer::Server& server, const QString& email) {
    QSet<QDateTime> starts;
    for (const SoapServer::StoredExercise& exercise : server.exercises(email))
        starts.insert(exercise.timestamp);
    EXPECT_EQ(starts.size(), server.exercises(email).size());
    const QList<QByteArray> tests = server.tests(email);
    EXPECT_EQ(QSet<QByteArray>(tests.begin(), tests.end()).size(), tests.size());
    QSet<QByteArray> days;
    for (const QByteArray& record : server.activities(email))
        days.insert(record.mid(record.indexOf("<date>"), 16));
    EXPECT_EQ(days.size(), server.activities(email).size());
}

// Each unit synced twice against a plain service, then twice against each
// prefixed dialect: every run ends as the plain one did (its end and its
// phases' results), and the account holds exactly what the plain one holds
// after each run (exercises with their ids, tests, days, user, product,
// bikes, sports, transferred targets, event, active program), having had
// as many program saves and removals.
TEST_F(ReplyDialects, APrefixedServiceIsSyncedExactlyAsThePlainOne) {
    const struct {
        const char* what;
        Habits habits;
    } dialects[] = {
        {"plain", Habits{}},
        {"prefixed response, prefixed children", dialect(Habits::Dialect::Prefixed)},
        {"prefixed response, plain children", dialect(Habits::Dialect::PrefixedResponse)},
    };
    int accounts = 0;
    for (const UnitCase& unitCase : unitCases()) {
        SCOPED_TRACE(unitCase.what);
        struct Run {
            Corvid::SyncProcessState end;
            QHash<int, SyncPhaseOutcome> results;
            QString held;
            std::pair<int, int> programSteps;
        };
        std::vector<Run> plain;
        for (const auto& form : dialects) {
            SCOPED_TRACE(form.what);
            HRMLocal* unit = mount(unitCase);
            ASSERT_NE(unit, nullptr);
            const QString email =
                useAccount(QStringLiteral("dialect-%0@example.com").arg(++accounts));
            server.setConnectionHabits(form.habits);
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round == 0 ? "first run" : "second run");
                const PhaseRun ran = runAll(unit);
                ASSERT_TRUE(ran.ended);
                const Run got{ran.run->processState(), ran.run->phaseResults(), held(email),
                              {int(server.savedPrograms(email).size()),
                               server.programsRemoved(email)}};
                expectNothingHeldTwice(server, email);
                if (plain.size() < 2) {
                    EXPECT_TRUE(got.end == Corvid::PROCESS_DONE ||
                                got.end == Corvid::PROCESS_DONE_WITH_MESSAGES)
                        << int(got.end);
                    plain.push_back(got);
                    continue;
                }
                EXPECT_EQ(got.end, plain[round].end);
                EXPECT_EQ(got.results, plain[round].results);
                EXPECT_EQ(got.held.toStdString(), plain[round].held.toStdString());
                EXPECT_EQ(got.programSteps, plain[round].programSteps);
            }
        }
    }
    server.setConnectionHabits(Habits{});
}

// A fault without a prefix, under status 200, answering a check, a read, a
// save or a removal: the run fails, the save is not counted, and a plain
// run after it holds each exercise, test, day and program once. Where the
// user let the web's program go and the save of the unit's is the one
// answered with the fault, the removal stands (the service did it) and the
// next run saves the unit's program without asking.
TEST_F(ReplyDialects, AnUnprefixedFaultFailsItsRequest) {
    const std::vector<UnitCase> units = unitCases();
    const struct {
        const char* word;
        int unit;
        bool programGoes;
    } cases[] = {
        {"ExerciseHeadersCheckTask", 0, false},
        {"ExercisesSaveTask", 0, false},
        {"TestsCheckTask", 0, false},
        {"ActivityCheckTask", 2, false},
        {"ActivitySaveTask", 2, false},
        {"saves", 1, false},
        {"ProgramCurrentTask", 3, false},
        {"ProgramRemoveTask", 3, false},
        {"saves", 3, false},
        {"CardioProgramSaveTask", 4, true},
        {"StrengthReadTask", 4, false},
    };
    int accounts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        SCOPED_TRACE(units[c.unit].what);
        HRMLocal* unit = mount(units[c.unit]);
        ASSERT_NE(unit, nullptr);
        const QString email = useAccount(QStringLiteral("fault-%0@example.com").arg(++accounts));
        // A plain run first, so that the second meets what is held.
        const PhaseRun first = runAll(unit);
        ASSERT_TRUE(first.ended);
        const QString heldBefore = held(email);
        server.setConnectionHabits(faultOn(c.word));
        const int requestsBefore = server.requests().size();
        const PhaseRun faulted = runAll(unit);
        ASSERT_TRUE(faulted.ended);
        server.setConnectionHabits(Habits{});
        bool met = false;
        for (const SoapServer::Request& request : server.requests().mid(requestsBefore))
            met = met || request.word() == QLatin1String(c.word) ||
                  (QLatin1String(c.word) == QLatin1String("saves") &&
                   (request.word().contains(QLatin1String("Save")) ||
                    request.word().contains(QLatin1String("Remove"))));
        if (met) {
            EXPECT_NE(faulted.run->processState(), Corvid::PROCESS_DONE);
            EXPECT_NE(faulted.run->processState(), Corvid::PROCESS_DONE_WITH_MESSAGES);
        }
        // The service processed nothing the fault answered.
        EXPECT_EQ(held(email).toStdString(),
                  (c.programGoes ? withoutProgram(heldBefore) : heldBefore).toStdString());
        expectNothingHeldTwice(server, email);
        const PhaseRun again = runAll(unit);
        ASSERT_TRUE(again.ended);
        EXPECT_EQ(held(email).toStdString(), heldBefore.toStdString());
        expectNothingHeldTwice(server, email);
    }
}

// A save answered with an unprefixed fault on a first sync: nothing of it
// is counted as saved, and the next plain run saves each item once.
TEST_F(ReplyDialects, ASaveAnsweredWithAnUnprefixedFaultIsNotCounted) {
    HRMLocal* unit = mount(unitCases()[0]);
    ASSERT_NE(unit, nullptr);
    const QString email = useAccount(QStringLiteral("unsaved@example.com"));
    server.setConnectionHabits(faultOn("ExercisesSaveTask"));
    const PhaseRun faulted = runAll(unit);
    ASSERT_TRUE(faulted.ended);
    server.setConnectionHabits(Habits{});
    EXPECT_NE(faulted.run->processState(), Corvid::PROCESS_DONE);
    EXPECT_TRUE(server.exercises(email).isEmpty());
    EXPECT_NE(faulted.run->phaseResults().value(5).second, uiText(143).arg(heronExercises));

    const PhaseRun again = runAll(unit);
    ASSERT_TRUE(again.ended);
    EXPECT_EQ(server.exercises(email).size(), heronExercises);
    expectNothingHeldTwice(server, email);
}

} // namespace
