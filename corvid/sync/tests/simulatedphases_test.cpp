// The product, equipment and sport phases on the simulator's Finch and
// Heron, in one run against the test web service: what each unit holds
// reaches the web in the web's units. The activity phase on its Pipit and
// Ibis: the Pipit's new days, the Ibis's whole period with its MET samples
// and sleep, the reply header's clock, and one history removal. The
// teaching, cancellation and reservation phases on its Ibis: the label and
// face taught, and a pupil's period written. The test phase on its Heron:
// the stored fitness results uploaded once. The exercise phase on its demo
// Heron: every exercise reaches the web. The program phase on its Siskin
// and Dunlin: the week the unit holds in kilocalories is read in
// thousandths and reaches the web in the unit's kilocalories. The exercise target and event
// phases on its Heron: the targets of its sports in consecutive slots, the
// missing sport named, an upcoming web event written and a past one
// ignored. The event phase on its Heron and Robin: of an event name, only
// what the unit cannot show is lost, run after run; so the exercise target
// phase on its Heron of the names and description of a target and its
// phases. The program's whole set of phases on a Heron holding ten
// exercises: the run's requests share one connection while the service
// keeps it, and a slow Heron's run ends as it does against a plain service
// whatever the service does to the connections it keeps.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/activitysyncphase.h"
#include "corvid/sync/cancellationsyncphase.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/equipmentsyncphase.h"
#include "corvid/sync/eventsyncphase.h"
#include "corvid/sync/exercisesyncphase.h"
#include "corvid/sync/exercisetargetsyncphase.h"
#include "corvid/sync/productsyncphase.h"
#include "corvid/sync/programsyncphase.h"
#include "corvid/sync/reservationsyncphase.h"
#include "corvid/sync/sportsyncphase.h"
#include "corvid/sync/teachingsyncphase.h"
#include "corvid/sync/testsyncphase.h"
#include "corvid/sync/tests/syncrun.h"
#include "tools/orvod-sim/curlew.h"
#include "tools/orvod-sim/curlewdemo.h"
#include "tools/orvod-sim/dunlindemo.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/herondemo.h"
#include "tools/orvod-sim/heronsamples.h"
#include "tools/orvod-sim/ibis.h"
#include "tools/orvod-sim/ibisdemo.h"
#include "tools/orvod-sim/robin.h"

#include "liborvo/calendar/monitor.h"
#include "liborvo/exercise/scheduler.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/summary/summary.h"

#include <QDateTime>
#include <QDomDocument>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using namespace SyncRunTest;

const char* const simPhasesAccount = "sim@example.com";

class SimulatedPhases : public ::testing::Test {
protected:
    template <typename Unit>
    HRMLocal* mount(std::shared_ptr<Unit> unit, std::uint8_t monitorType,
                    const orvodsim::Bytes& identification, std::uint32_t linkType = 1) {
        service.sim().setEmulator(linkType, monitorType, [unit](const orvodsim::Mount&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        if (!service.start())
            return nullptr;
        orvodsim::Mount mount;
        mount.session = 1;
        mount.key[7] = 1;
        mount.linkType = linkType;
        mount.monitorType = monitorType;
        mount.address = {0x0f, 0x31};
        mount.identification = identification;
        return service.mount(mount);
    }

    // The Heron holding that many one-minute exercises, one a day from the
    // first of the month, mounted.
    HRMLocal* mountHeron(const std::shared_ptr<orvodsim::HeronDevice>& heron, int exercises,
                         int month) {
        std::vector<orvodsim::Bytes> files;
        for (int i = 0; i < exercises; ++i)
            files.push_back(
                orvodsim::heronfile::example(1, 0, 60, false, {2025, month, i + 1, 7, 30, 0}));
        heron->setFiles(files);
        // Release 5.4.3.2; byte 6 the number of files the library lists.
        orvodsim::Bytes identification(59, 0);
        const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, std::uint8_t(exercises)};
        std::copy(release.begin(), release.end(), identification.begin() + 2);
        return mount(heron, 7, identification);
    }
    // The phases, run to the end.
    void runPhases(HRMLocal* unit, const QList<SyncPhase*>& phases) {
        ASSERT_NE(unit, nullptr);
        const PhaseRun ran = SyncRunTest::runPhases(unit, phases);
        ASSERT_TRUE(ran.ended);
        EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
    }
    // The product, equipment and sport phases.
    void runPhases(HRMLocal* unit) {
        ASSERT_NE(unit, nullptr);
        runPhases(unit, {new ProductSyncPhase(0, unit->linkType()),
                         new EquipmentSyncPhase(1, unit->linkType()),
                         new SportSyncPhase(2, unit->linkType())});
    }
    // The dates of the activity days the service holds for the account.
    QStringList heldDays(const QString& email) const {
        QStringList days;
        for (const QByteArray& record : server.activities(email)) {
            QDomDocument document;
            document.setContent(record, false);
            days << document.documentElement().firstChildElement(QStringLiteral("date")).text();
        }
        return days;
    }
    // The body of the first request of the operation, or empty.
    QString body(const char* word) const {
        for (const SoapServer::Request& request : server.requests())
            if (request.word() == QLatin1String(word))
                return QString::fromUtf8(request.body);
        return QString();
    }
    QStringList words() const { return account.words(); }
    // The activity records of the first request of the operation, by date.
    QMap<QString, QDomElement> activityRecords(const char* word) {
        QMap<QString, QDomElement> out;
        activityDocument.setContent(body(word), false);
        const QDomNodeList records = activityDocument.elementsByTagName("activity-record");
        for (int i = 0; i < records.size(); ++i) {
            const QDomElement record = records.item(i).toElement();
            out.insert(record.firstChildElement("date").text(), record);
        }
        return out;
    }

    // The phase run alone on the unit: it ends done, without a message and
    // without an error in the log. Gives what the log got.
    QString runDone(HRMLocal* unit, SyncPhase* phase) {
        const LogWatch log;
        const std::shared_ptr<PhaseEnd> end = watchPhaseEnd(phase);
        runPhases(unit, {phase});
        EXPECT_EQ(end->state(), int(Corvid::PHASE_DONE));
        EXPECT_EQ(end->message(), QString());
        const QString added = log.added();
        EXPECT_FALSE(added.contains(QStringLiteral("Error in synchronizing")))
            << added.toStdString();
        return added;
    }

    // An event name the service gives, the characters of it the unit
    // cannot show (none: empty) and the name without them, and what the
    // unit holds after a run (that name, cut where it is too long).
    struct EventName {
        QString web;
        QString leftOut;
        QString shown;
        QString held;
    };
    // Each name, on an upcoming event of its own date, synced twice: every
    // run is done, the unit holds the event switched on with that date and
    // what it can show of the name, and the log says what was left out and
    // why, that the name was cut where it was, and of no failure.
    void syncEventNames(HRMLocal* unit, const std::vector<EventName>& names) {
        ASSERT_NE(unit, nullptr);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const EventName& name = names[i];
            SCOPED_TRACE(name.web.toStdString());
            const QDate race = QDate::currentDate().addDays(10 + int(i));
            server.setEvent(QString::fromLatin1(simPhasesAccount),
                            "<date>" + race.toString(Qt::ISODate).toUtf8() + "</date><name>" +
                                name.web.toHtmlEscaped().toUtf8() + "</name>");
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round == 0 ? "first run" : "second run");
                const QString added = runDone(unit, new EventSyncPhase(0, unit->linkType()));
                EXPECT_EQ(added.contains(QStringLiteral("cannot show")), !name.leftOut.isEmpty())
                    << added.toStdString();
                if (!name.leftOut.isEmpty()) {
                    EXPECT_TRUE(added.contains(
                        QStringLiteral("NOTE! Event name '%0' holds characters the training "
                                       "computer cannot show: '%1'. They are left out; the new "
                                       "name is '%2'.")
                            .arg(name.web, name.leftOut, name.shown)))
                        << added.toStdString();
                }
                EXPECT_EQ(added.contains(
                              QStringLiteral("NOTE! Event name cropped inside limits. New name is "
                                             "'%0'.")
                                  .arg(name.held)),
                          name.held != name.shown)
                    << added.toStdString();
                Orvo::Monitor::Abstract* device = unit->reserve();
                ASSERT_NE(device, nullptr);
                {
                    const Orvo::Monitor::Lock lock(*device);
                    const Orvo::Calendar::Event event =
                        dynamic_cast<Orvo::Calendar::Monitor&>(*device).event(0);
                    EXPECT_EQ(QString::fromStdU16String(event.name().value()), name.held);
                    EXPECT_TRUE(event.active());
                    EXPECT_EQ(Common::toQDate(event.date().value()), race);
                }
                unit->release();
            }
        }
    }

    SyncKit::Service service;
    WebAccount account{QString::fromLatin1(simPhasesAccount)};
    SoapServer::Server& server = account.server;
    QDomDocument activityDocument;
};

TEST_F(SimulatedPhases, TheFinchSendsItsReminderAndItsBikes) {
    auto finch = std::make_shared<orvodsim::FinchDevice>();
    const std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
    HRMLocal* unit = mount(finch, 6, finch->attachment(release));
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->model(), QStringLiteral("Finch"));
    // Newer web settings than any unit could hold: the Finch has none to
    // take, so its reminder still goes to the web.
    server.setStoredReply(simPhasesAccount, "ProductReadTask",
                          "<product-settings><updated>2030-01-01T00:00:00.000Z</updated>"
                          "<volume>LOUD</volume></product-settings>");
    runPhases(unit);
    EXPECT_EQ(words(), (QStringList{"ProductReadTask", "ProductSaveTask", "EquipmentsSaveTask"}));
    // The unit's reminder was never set (no value), which the save leaves
    // out; no settings go either way.
    EXPECT_FALSE(body("ProductSaveTask").contains("<product-settings>"));
    const QString bikes = body("EquipmentsSaveTask");
    EXPECT_TRUE(bikes.contains("<wheel-size>")) << bikes.toStdString();
    EXPECT_TRUE(bikes.contains("<chain-weight>"));
    EXPECT_TRUE(bikes.contains("<sensor-pairing-id>"));
}

// The Finch keeps an energy reminder in whole kilocalories, the library in
// thousandths: the service holds the kilocalories the unit holds.
TEST_F(SimulatedPhases, TheFinchsEnergyReminderReachesTheWebInKilocalories) {
    auto finch = std::make_shared<orvodsim::FinchDevice>();
    orvodsim::Bytes reminder(26, 0);
    reminder[8] = 450 & 0xFF; // kilocalories, 32 bits
    reminder[9] = 450 >> 8;
    reminder[12] = 2; // by energy
    reminder[25] = 1; // on
    finch->set(97, reminder, orvodsim::SettingsStore::Whole,
               orvodsim::Civil{2012, 5, 1, 12, 0, 0});
    const std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
    HRMLocal* unit = mount(finch, 6, finch->attachment(release));
    ASSERT_NE(unit, nullptr);
    runPhases(unit);
    const QByteArray held = server.productReminder(QString::fromLatin1(simPhasesAccount));
    EXPECT_TRUE(held.contains("<type>CALORIE</type>")) << held.toStdString();
    EXPECT_TRUE(held.contains("<calories>450</calories>")) << held.toStdString();
}

TEST_F(SimulatedPhases, TheHeronSendsItsSportsWithTheirIcons) {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, 0x00};
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    HRMLocal* unit = mount(heron, 7, identification);
    runPhases(unit);
    // The Heron sends empty product objects; it holds no bikes, and its
    // bikes are never read from the web.
    EXPECT_EQ(words(), (QStringList{"ProductReadTask", "ProductSaveTask", "SportsSaveTask"}));
    EXPECT_FALSE(body("ProductSaveTask").contains("<product-settings>"));
    EXPECT_FALSE(body("ProductSaveTask").contains("<product-reminder>"));
    const QString sports = body("SportsSaveTask");
    EXPECT_TRUE(sports.contains("image/png")) << sports.left(3000).toStdString();
}

// Every phase the factory makes for a Heron holding ten exercises, run for
// two accounts: while the service keeps the connection the run opens one;
// a service that ends it after every few replies has the run open a new
// one each time, and every exercise arrives all the same.
TEST_F(SimulatedPhases, AWholeRunKeepsTheConnectionTheServiceKeeps) {
    constexpr int exercises = 10;
    HRMLocal* unit = mountHeron(std::make_shared<orvodsim::HeronDevice>(), exercises, 3);
    ASSERT_NE(unit, nullptr);

    const struct {
        const char* email;
        int repliesPerConnection; // 0: the service keeps the connection
    } cases[] = {{simPhasesAccount, 0}, {"closing@example.com", 3}};
    for (const auto& c : cases) {
        const QString email = QString::fromLatin1(c.email);
        if (email != account.email)
            server.addAccount(email, QStringLiteral("secret"));
        AppSettings::setSessionCredentials(email, QStringLiteral("secret"));
        server.setRequestsPerConnection(c.repliesPerConnection);
        const int requestsBefore = server.requests().size();
        const int connectionsBefore = server.connections();
        runPhases(unit, DataSynchronizerFactory().createPhases(unit));
        const int requests = server.requests().size() - requestsBefore;
        const int connections = server.connections() - connectionsBefore;
        ASSERT_GT(requests, 3) << c.email;
        const int expected = c.repliesPerConnection == 0
                                 ? 1
                                 : (requests + c.repliesPerConnection - 1) / c.repliesPerConnection;
        EXPECT_EQ(connections, expected) << c.email << ": " << requests << " requests";
        EXPECT_EQ(server.exercises(email).size(), exercises) << c.email;
    }
}

// The simulator's demo Heron, as the demos mount it: each of its exercises
// starts at a time of its own, so each reaches the web.
TEST_F(SimulatedPhases, TheDemoHeronSendsEachOfItsExercises) {
    std::shared_ptr<orvodsim::Device> heron = orvodsim::heronDemo(orvodsim::Mount());
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, 2};
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    HRMLocal* unit = mount(heron, 7, identification);
    ASSERT_NE(unit, nullptr);
    auto* phase = new ExerciseSyncPhase(0, unit->linkType());
    const PhaseRun ran = SyncRunTest::runPhases(unit, {phase});
    ASSERT_TRUE(ran.ended);
    EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(phase->resultMessage(), uiText(143).arg(2));
    const QList<SoapServer::StoredExercise> held =
        server.exercises(QString::fromLatin1(simPhasesAccount));
    ASSERT_EQ(held.size(), 2);
    EXPECT_NE(held[0].timestamp, held[1].timestamp);
}

// The whole sync of a unit, run again under each of a test's habits: the
// first run's end and result table are what every later run repeats.
struct PlainRun {
    Corvid::SyncProcessState end = Corvid::PROCESS_RUNNING;
    QHash<int, SyncPhaseOutcome> results;

    // Runs every phase the factory makes for the unit; the result table.
    QHash<int, SyncPhaseOutcome> runAgain(HRMLocal* unit) {
        const PhaseRun ran =
            SyncRunTest::runPhases(unit, DataSynchronizerFactory().createPhases(unit));
        EXPECT_TRUE(ran.ended);
        if (!ran.ended)
            return {};
        const QHash<int, SyncPhaseOutcome> got = ran.run->phaseResults();
        if (results.isEmpty()) {
            end = ran.run->processState();
            results = got;
            EXPECT_TRUE(end == Corvid::PROCESS_DONE || end == Corvid::PROCESS_DONE_WITH_MESSAGES)
                << int(end);
        }
        EXPECT_EQ(ran.run->processState(), end);
        EXPECT_EQ(got, results);
        return got;
    }
};

// Every exercise the account holds, held once, and the exercise phase's
// count the count held.
void expectEachExerciseHeldOnce(const SoapServer::Server& server, const QString& email,
                                int exercises, const QHash<int, SyncPhaseOutcome>& results) {
    const QList<SoapServer::StoredExercise> held = server.exercises(email);
    QSet<QDateTime> starts;
    for (const SoapServer::StoredExercise& exercise : held)
        starts.insert(exercise.timestamp);
    EXPECT_EQ(held.size(), exercises);
    EXPECT_EQ(starts.size(), exercises);
    EXPECT_EQ(results.value(5).second, uiText(143).arg(held.size()));
}

// Every phase for a slow Heron holding ten exercises and an account with
// two targets for its sports, first against a service that keeps its
// connections, then against services that close them silently (a plain end
// or a reset, while idle or after some replies), send the TLS close with a
// reply, follow a reply with a stray copy of it (whole, or a record whose
// rest comes only after the next request went), close a connection as a
// request arrives or answer it 408, or fold the length of their replies.
// Each run ends as the plain one did: the same end, the same result table,
// every exercise held once, the count reported the count held, nothing
// saved twice.
TEST_F(SimulatedPhases, AWholeRunEndsAsThePlainOneWhateverTheServiceDoesToItsConnections) {
    using Habits = SoapServer::ConnectionHabits;
    constexpr int exercises = 10;
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    // Slow enough that a close made as soon as a reply has left comes
    // while the next phase still lists the unit's exercises.
    heron->setLatency(std::chrono::milliseconds(3));
    HRMLocal* unit = mountHeron(heron, exercises, 4);
    ASSERT_NE(unit, nullptr);

    const auto habits = [](std::function<void(Habits&)> set) {
        Habits h;
        set(h);
        return h;
    };
    const struct {
        const char* what;
        Habits habits;
    } cases[] = {
        {"plain", Habits{}},
        {"closed silently as soon as idle", habits([](Habits& h) { h.idleCloseMs = 0; })},
        {"reset while idle", habits([](Habits& h) {
             h.idleCloseMs = 2;
             h.close = Habits::Close::Reset;
         })},
        {"closed silently after every third reply",
         habits([](Habits& h) { h.closeAfterReplies = 3; })},
        {"TLS close with every reply", habits([](Habits& h) { h.closeNotifyWithReply = true; })},
        {"a stray copy after every reply",
         habits([](Habits& h) { h.strayCopyAfterReply = true; })},
        {"closed as the second request of a connection arrives",
         habits([](Habits& h) { h.closeOnRequest = 2; })},
        {"408 as the third request of a connection arrives",
         habits([](Habits& h) { h.timeoutOnRequest = 3; })},
        {"a stray record after every reply, its rest after the next request",
         habits([](Habits& h) { h.straySplitAfterReply = true; })},
        {"every reply's length folded", habits([](Habits& h) { h.foldContentLength = true; })},
    };
    PlainRun plain;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString email = QStringLiteral("habits-%0@example.com").arg(&c - cases);
        server.addAccount(email, QStringLiteral("secret"));
        server.setExerciseTargets(
            email,
            {"<exercise-target><id>21</id><name>Tempo run</name><duration>PT40M</duration>"
             "<sport><name>Running</name><sport-type>RUNNING</sport-type></sport>"
             "</exercise-target>",
             "<exercise-target><id>23</id><name>Long ride</name><distance>60000</distance>"
             "<sport><name>Cycling 2</name><sport-type>CYCLING</sport-type></sport>"
             "</exercise-target>"});
        AppSettings::setSessionCredentials(email, QStringLiteral("secret"));
        server.setConnectionHabits(c.habits);
        const int requestsBefore = server.requests().size();

        const QHash<int, SyncPhaseOutcome> results = plain.runAgain(unit);
        // Every exercise held once, each sent once, and the count reported
        // is the count held.
        expectEachExerciseHeldOnce(server, email, exercises, results);
        int saves = 0;
        for (const SoapServer::Request& request : server.requests().mid(requestsBefore))
            saves += request.word() == QLatin1String("ExercisesSaveTask");
        EXPECT_EQ(saves, exercises);
        EXPECT_EQ(server.transferredTargets(email), QStringList{"21,23"});
    }
    server.setConnectionHabits(Habits{});
}

// What a run's saves have to leave on the web when the service processes
// them and then ends the connection before their reply came whole: at once
// or later, with a plain end, a reset, the TLS close or a record that does
// not decrypt, before any byte of the reply or inside its first TLS
// record. Each habit names the operation whose saves it treats so, and
// which of a connection's saves of it.
struct SaveWithoutReply {
    const char* what;
    const char* word;
    int nth;
    SoapServer::ConnectionHabits::Close close;
    int delayMs;
    int cutBytes;
};

SoapServer::ConnectionHabits habitsOf(const SaveWithoutReply& c) {
    SoapServer::ConnectionHabits habits;
    habits.processThenCloseWord = QString::fromLatin1(c.word);
    habits.processThenClose = c.nth;
    habits.close = c.close;
    habits.closeDelayMs = c.delayMs;
    habits.cutReplyBytes = c.cutBytes;
    return habits;
}

// Every phase for a Heron holding many exercises and two fitness results
// against services that process saves and leave them without their reply:
// each run ends as the plain one did, every exercise and result held once,
// and the counts reported are the counts held.
TEST_F(SimulatedPhases, ASaveTheServiceProcessedWithoutItsReplyIsHeldOnce) {
    using Close = SoapServer::ConnectionHabits::Close;
    constexpr int exercises = 16;
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    heron->hold(1, SyncKit::twoHeronFitnessResults());
    HRMLocal* unit = mountHeron(heron, exercises, 5);
    ASSERT_NE(unit, nullptr);

    const SaveWithoutReply cases[] = {
        {"plain", "", 0, Close::Fin, 0, 0},
        {"every exercise save, closed at once", "ExercisesSaveTask", 1, Close::Fin, 0, 0},
        {"every third exercise save, reset later", "ExercisesSaveTask", 3, Close::Reset, 120, 0},
        {"every second exercise save, the TLS close", "ExercisesSaveTask", 2, Close::Notify, 0, 0},
        {"every second exercise save, a record that does not decrypt", "ExercisesSaveTask", 2,
         Close::Garbage, 0, 0},
        {"every exercise save, 3 bytes of its reply", "ExercisesSaveTask", 1, Close::Fin, 0, 3},
        {"every second exercise save, 40 bytes of its reply later", "ExercisesSaveTask", 2,
         Close::Reset, 120, 40},
        {"the test save, closed at once", "TestsSaveTask", 1, Close::Fin, 0, 0},
        {"the test save, 3 bytes of its reply", "TestsSaveTask", 1, Close::Notify, 0, 3},
    };
    PlainRun plain;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString email = QStringLiteral("processed-%0@example.com").arg(&c - cases);
        server.addAccount(email, QStringLiteral("secret"));
        AppSettings::setSessionCredentials(email, QStringLiteral("secret"));
        server.setConnectionHabits(habitsOf(c));
        const int unansweredBefore = server.requestsUnanswered();

        const QHash<int, SyncPhaseOutcome> results = plain.runAgain(unit);
        if (c.nth > 0) {
            EXPECT_GT(server.requestsUnanswered(), unansweredBefore);
        }
        expectEachExerciseHeldOnce(server, email, exercises, results);
        const QList<QByteArray> tests = server.tests(email);
        QSet<QDateTime> taken;
        for (const QByteArray& test : tests) {
            QDomDocument document;
            document.setContent(test, false);
            taken.insert(QDateTime::fromString(document.documentElement()
                                                   .firstChildElement(QStringLiteral("timestamp"))
                                                   .text(),
                                               Qt::ISODate));
        }
        EXPECT_EQ(tests.size(), 2);
        EXPECT_EQ(taken.size(), 2);
        EXPECT_EQ(results.value(6).second,
                  uiText(144).replace(QLatin1String("%0"), QString::number(tests.size())));
    }
    server.setConnectionHabits(SoapServer::ConnectionHabits{});
}

// What an account holds of what units send: exercise starts, test
// timestamps, activity days and saved programs, each list in order.
struct Holdings {
    QStringList exercises, tests, days;
    int programs = 0;

    static Holdings of(const SoapServer::Server& server, const QString& email) {
        Holdings held;
        for (const SoapServer::StoredExercise& exercise : server.exercises(email))
            held.exercises << exercise.timestamp.toUTC().toString(Qt::ISODate);
        const auto child = [](const QByteArray& xml, const char* name) {
            QDomDocument document;
            document.setContent(xml, false);
            return document.documentElement().firstChildElement(QLatin1String(name)).text();
        };
        for (const QByteArray& test : server.tests(email))
            held.tests << child(test, "timestamp");
        for (const QByteArray& record : server.activities(email))
            held.days << child(record, "date");
        held.programs = server.savedPrograms(email).size();
        for (QStringList* list : {&held.exercises, &held.tests, &held.days})
            list->sort();
        return held;
    }
    bool operator==(const Holdings& other) const {
        return exercises == other.exercises && tests == other.tests && days == other.days &&
               programs == other.programs;
    }
    // Nothing twice, and nothing another run's holdings lack.
    void expectOnceAndWithin(const Holdings& whole) const {
        for (const QStringList* list : {&exercises, &tests, &days}) {
            const QStringList& all = list == &exercises ? whole.exercises
                                     : list == &tests   ? whole.tests
                                                        : whole.days;
            EXPECT_EQ(QSet<QString>(list->begin(), list->end()).size(), list->size())
                << list->join(QLatin1Char(' ')).toStdString();
            for (const QString& item : *list)
                EXPECT_TRUE(all.contains(item)) << item.toStdString();
        }
        EXPECT_LE(programs, whole.programs);
    }
};

// A whole sync of the simulator's Heron holding many exercises and two
// fitness results, its demo Heron, Pipit, Siskin and Dunlin, each into an
// account of its own, against a front that answers saves, unprocessed,
// with the previous save's reply (every third, or every one after the
// first), or a service that follows each reply with a stale copy of it
// split across writes, read in place of the next reply, and then answers
// 408. Nothing is held twice; a run that ends as the plain one holds what
// the plain one holds and reports the same; a run that fails holds nothing
// the plain one lacks.
TEST_F(SimulatedPhases, ASaveAnsweredWithAnEarlierSavesReplyCountsOnlyWhatTheServiceHolds) {
    using Habits = SoapServer::ConnectionHabits;
    struct Unit {
        const char* name;
        std::shared_ptr<orvodsim::Device> device;
        std::uint32_t linkType, monitorType;
        orvodsim::Bytes identification;
    };
    orvodsim::Bytes heronIdentification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, 20};
    std::copy(release.begin(), release.end(), heronIdentification.begin() + 2);
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    std::vector<orvodsim::Bytes> files;
    for (int i = 0; i < 20; ++i)
        files.push_back(orvodsim::heronfile::example(1, 0, 60, false, {2025, 6, i + 1, 7, 30, 0}));
    heron->setFiles(files);
    heron->hold(1, SyncKit::twoHeronFitnessResults());
    orvodsim::Bytes demoIdentification = heronIdentification;
    demoIdentification[6] = 2;
    const orvodsim::Bytes curlewIdentification{0x00, 0x00, 0x83, 0x06, 0x02, 0x00, 0x02};
    const Unit units[] = {
        {"Heron", heron, 1, 7, heronIdentification},
        {"demo Heron", orvodsim::heronDemo(orvodsim::Mount()), 1, 7, demoIdentification},
        {"Pipit", orvodsim::pipitDemo(orvodsim::Mount()), 0, 0,
         orvodsim::CurlewDevice::identification({0, 0, 1, 0}, 0)},
        {"Siskin", orvodsim::siskinDemo(orvodsim::Mount()), 0, 2, curlewIdentification},
        {"Dunlin", orvodsim::dunlinDemo(orvodsim::Mount()), 0, 3, curlewIdentification},
    };
    std::vector<std::unique_ptr<SyncKit::Service>> services;
    std::vector<HRMLocal*> mounted;
    std::uint64_t session = 1;
    for (const Unit& unit : units) {
        services.push_back(std::make_unique<SyncKit::Service>());
        mounted.push_back(services.back()->mountShared(
            unit.device, unit.linkType, unit.monitorType, session,
            {0x0f, 0x31, static_cast<std::uint8_t>(session)}, unit.identification));
        ++session;
        ASSERT_NE(mounted.back(), nullptr) << unit.name;
    }

    const auto habits = [](int staleEvery, int timeoutOn) {
        Habits h;
        h.staleSaveReply = staleEvery;
        h.straySplitAfterReply = timeoutOn > 0;
        h.timeoutOnRequest = timeoutOn;
        return h;
    };
    const struct {
        const char* what;
        Habits habits;
    } cases[] = {
        {"plain", Habits{}},
        {"every third save answered with the previous one's reply", habits(3, 0)},
        {"every save after the first answered with the previous one's reply", habits(1, 0)},
        {"a stale copy split before the reply, 408 as a connection's third request",
         habits(0, 3)},
        {"a stale copy split before the reply, 408 as a connection's second request",
         habits(0, 2)},
    };
    struct Plain {
        Holdings held;
        Corvid::SyncProcessState end = Corvid::PROCESS_RUNNING;
        QHash<int, SyncPhaseOutcome> results;
    };
    std::vector<Plain> plain(std::size(units));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.setConnectionHabits(c.habits);
        const int staleBefore = server.requestsAnsweredStale();
        for (std::size_t u = 0; u < std::size(units); ++u) {
            SCOPED_TRACE(units[u].name);
            const QString email = QStringLiteral("stale-%0-%1@example.com").arg(&c - cases).arg(u);
            server.addAccount(email, QStringLiteral("secret"));
            AppSettings::setSessionCredentials(email, QStringLiteral("secret"));
            const PhaseRun ran =
                SyncRunTest::runPhases(mounted[u], DataSynchronizerFactory().createPhases(mounted[u]));
            ASSERT_TRUE(ran.ended);
            const Corvid::SyncProcessState end = ran.run->processState();
            const QHash<int, SyncPhaseOutcome> results = ran.run->phaseResults();
            const Holdings held = Holdings::of(server, email);
            if (&c == cases) {
                plain[u] = {held, end, results};
                EXPECT_TRUE(end == Corvid::PROCESS_DONE ||
                            end == Corvid::PROCESS_DONE_WITH_MESSAGES)
                    << int(end);
                continue;
            }
            held.expectOnceAndWithin(plain[u].held);
            if (end == plain[u].end) {
                // Ended as the plain run: it holds and reports the same.
                EXPECT_TRUE(held == plain[u].held) << held.exercises.size() << " exercises, "
                                                   << held.tests.size() << " tests, "
                                                   << held.days.size() << " days";
                EXPECT_EQ(results, plain[u].results);
            } else {
                EXPECT_EQ(end, Corvid::PROCESS_FAILED);
                // What the exercise phase reported is what went: its count,
                // or its failure where it failed before any went.
                if (results.contains(5) && results.value(5).first == 0) {
                    EXPECT_EQ(results.value(5).second, uiText(128));
                    EXPECT_TRUE(held.exercises.isEmpty()) << held.exercises.size();
                } else if (results.contains(5)) {
                    EXPECT_EQ(results.value(5).second, uiText(143).arg(held.exercises.size()));
                }
            }
        }
        if (c.habits.staleSaveReply > 0) {
            EXPECT_GT(server.requestsAnsweredStale(), staleBefore);
        }
    }
    // The Heron's many exercises and fitness results, and the Pipit's days,
    // reached the plain run.
    EXPECT_EQ(plain[0].held.exercises.size(), 20);
    EXPECT_EQ(plain[0].held.tests.size(), 2);
    EXPECT_FALSE(plain[2].held.days.isEmpty());
    server.setConnectionHabits(Habits{});
}

TEST_F(SimulatedPhases, TheHeronUploadsItsFitnessResultsOnce) {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    heron->hold(1, SyncKit::twoHeronFitnessResults());
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, 0x00};
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    HRMLocal* unit = mount(heron, 7, identification);
    runPhases(unit, {new TestSyncPhase(0, unit->linkType())});
    EXPECT_EQ(words(), (QStringList{"TestsCheckTask", "TestsSaveTask"}));
    QDomDocument saved;
    saved.setContent(body("TestsSaveTask"), false);
    const QDomNodeList sent = saved.elementsByTagName(QStringLiteral("aptrix"));
    ASSERT_EQ(sent.size(), 2);
    // The unit's clock time, in every zone.
    EXPECT_EQ(sent.item(1).toElement().firstChildElement(QStringLiteral("timestamp")).text(),
              "2012-11-29T18:05:00.000Z");
    EXPECT_EQ(sent.item(1).toElement().firstChildElement(QStringLiteral("vo2max")).text(), "52");

    // Held with their ids now: the second run only asks.
    runPhases(unit, {new TestSyncPhase(0, unit->linkType())});
    EXPECT_EQ(words(), (QStringList{"TestsCheckTask", "TestsSaveTask", "TestsCheckTask"}));
    EXPECT_EQ(server.tests(QString::fromLatin1(simPhasesAccount)).size(), 2);
}

TEST_F(SimulatedPhases, TheHeronTakesTheTargetsOfItsSportsAndAnUpcomingEvent) {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, 0x00};
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    HRMLocal* unit = mount(heron, 7, identification);
    ASSERT_NE(unit, nullptr);
    const QString email = QString::fromLatin1(simPhasesAccount);
    server.setExerciseTargets(
        email,
        {"<exercise-target><id>21</id><hash>305419896</hash><name>Tempo run</name>"
         "<duration>PT40M</duration><sport><name>Running</name><sport-type>RUNNING</sport-type>"
         "</sport></exercise-target>",
         "<exercise-target><id>22</id><name>Rowing</name><duration>PT1H</duration><sport>"
         "<name>Rowing</name><sport-type>MISC</sport-type></sport></exercise-target>",
         "<exercise-target><id>23</id><name>Long ride</name><distance>60000</distance>"
         "<phases><phase index=\"0\"><short-name>Easy</short-name><limit><heart-rate-limit>"
         "<lower>110</lower><upper>140</upper></heart-rate-limit></limit><ending-condition>"
         "<duration-ending-condition><duration>PT2H</duration></duration-ending-condition>"
         "</ending-condition></phase></phases><sport><name>Cycling 2</name>"
         "<sport-type>CYCLING</sport-type></sport></exercise-target>"});
    const QDate race = QDate::currentDate().addDays(10);
    server.setEvent(email, "<date>" + race.toString(Qt::ISODate).toUtf8() +
                               "</date><name>Marathon</name>");
    auto* targets = new ExerciseTargetSyncPhase(0, unit->linkType());
    const std::shared_ptr<PhaseEnd> targetsEnd = watchPhaseEnd(targets);
    const PhaseRun ran =
        SyncRunTest::runPhases(unit, {targets, new EventSyncPhase(1, unit->linkType())});
    ASSERT_TRUE(ran.ended);
    EXPECT_EQ(words(), (QStringList{"ExerciseTargetReadTask", "ExerciseTargetSaveTask",
                                    "EventReadTask"}));
    EXPECT_EQ(server.transferredTargets(email), QStringList{"21,23"});
    EXPECT_EQ(targetsEnd->state(), int(Corvid::PHASE_DONE_WITH_ERROR));
    EXPECT_EQ(targetsEnd->message(), uiText(137).replace("%0", "\"Rowing\""));
    // The result table: the count written, towards the unit.
    EXPECT_EQ(ran.run->phaseResults().value(8), SyncPhaseOutcome(2, "2 targets synchronized"));
    EXPECT_EQ(ran.run->processState(), Corvid::PROCESS_DONE_WITH_MESSAGES);

    // Read back through the library: two programs in slots 0 and 1, each
    // linked to its sport (Running 0, Cycling 2 at 2).
    ASSERT_EQ(heron->programs().size(), 2u);
    Orvo::Monitor::Abstract* device = unit->reserve();
    ASSERT_NE(device, nullptr);
    {
        const Orvo::Monitor::Lock lock(*device);
        auto& scheduler = dynamic_cast<Orvo::Exercise::Scheduler&>(*device);
        EXPECT_EQ(scheduler.program(0).name().value(), u"Tempo run");
        EXPECT_EQ(scheduler.program(0).identifier().value(),
                  (std::vector<unsigned char>{0x78, 0x56, 0x34, 0x12}));
        EXPECT_EQ(static_cast<long long>(scheduler.program(0).duration().value()), 40 * 60000LL);
        EXPECT_EQ(scheduler.program(1).name().value(), u"Long ride");
        EXPECT_EQ(scheduler.program(1).type(), Orvo::Exercise::Setup::Interval);
        EXPECT_EQ(scheduler.linked(0), 0u);
        EXPECT_EQ(scheduler.linked(1), 2u);
        auto& calendar = dynamic_cast<Orvo::Calendar::Monitor&>(*device);
        const Orvo::Calendar::Event event = calendar.event(0);
        EXPECT_EQ(event.name().value(), u"Marathon");
        EXPECT_TRUE(event.active());
        EXPECT_EQ(Common::toQDate(event.date().value()), race);
    }
    unit->release();

    // A past event on the web changes nothing on the unit.
    server.setEvent(email, "<date>2020-01-05</date><name>Old race</name>");
    const PhaseRun again = SyncRunTest::runPhases(unit, {new EventSyncPhase(0, unit->linkType())});
    ASSERT_TRUE(again.ended);
    device = unit->reserve();
    ASSERT_NE(device, nullptr);
    {
        const Orvo::Monitor::Lock lock(*device);
        const Orvo::Calendar::Event event = dynamic_cast<Orvo::Calendar::Monitor&>(*device).event(0);
        EXPECT_EQ(event.name().value(), u"Marathon");
        EXPECT_EQ(Common::toQDate(event.date().value()), race);
    }
    unit->release();
}

// The Heron shows names in its own character set, up to 10 characters:
// the euro sign is left out, the rest of the name, the umlaut among it,
// reaches the unit, with one space where the sign stood between two and
// none where it began or ended the name (the name's own double space
// stays); a name of nothing it can show leaves the event unnamed; a name
// it can show loses nothing but what its length cuts.
TEST_F(SimulatedPhases, AnEventNameLosesOnTheHeronOnlyWhatItCannotShow) {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, 0x00};
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    const QString koeln = QStringLiteral("K\u00f6ln");
    const QString euro = QStringLiteral("\u20ac");
    const QString strasse = QStringLiteral("Stra\u00dfe");
    syncEventNames(
        mount(heron, 7, identification),
        {{koeln + " " + euro + " Lauf", euro, koeln + " Lauf", koeln + " Lauf"},
         {euro + " Run  5K " + euro, euro + euro, "Run  5K", "Run  5K"},
         {strasse + " 5K", {}, strasse + " 5K", strasse + " 5K"},
         {koeln + "-Marathon " + strasse, {}, koeln + "-Marathon " + strasse, koeln + "-Mara"},
         {euro + euro + euro, euro + euro + euro, {}, {}}});
}

// The Robin's names hold 8 characters of a smaller set, without umlauts:
// those are left out as well, and the name is then cut to fit.
TEST_F(SimulatedPhases, AnEventNameLosesOnTheRobinOnlyWhatItCannotShow) {
    auto robin = std::make_shared<orvodsim::RobinDevice>();
    // The unit's day is today: its event lies within a year of it.
    const QDate today = QDate::currentDate();
    orvodsim::robin::ClockRecord clock;
    clock.day = today.day();
    clock.month = today.month();
    clock.year = today.year() - 2000;
    robin->setClock(clock);
    HRMLocal* unit =
        mount(robin, 4, orvodsim::CurlewDevice::identification({0x05, 0x04, 0x03, 0x02}, 0), 0);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->model(), QStringLiteral("Robin"));
    syncEventNames(unit, {{QStringLiteral("K\u00f6ln \u20ac Laufen"),
                           QStringLiteral("\u00f6\u20ac"), "Kln Laufen", "Kln Lau"},
                          {"Race 10K", {}, "Race 10K", "Race 10K"}});
}

// The Heron's programs show its own character set (no euro sign, no dash
// or quotation marks of print): of a target's name, its description lines
// and its phases' names only those characters are left out, each with a
// note; the rest of the target, and a target it can show wholly, reach the
// unit as the service gave them, and the phase is done, run after run.
TEST_F(SimulatedPhases, ATargetLosesOnTheHeronOnlyTheCharactersItCannotShow) {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    HRMLocal* unit = mountHeron(heron, 0, 1);
    ASSERT_NE(unit, nullptr);
    const QString email = QString::fromLatin1(simPhasesAccount);
    const auto phaseXml = [](const char* name, int lower, int upper, int minutes,
                             const char* loop) {
        return QByteArray("<phase><short-name>") + name + "</short-name>" + loop +
               "<limit><heart-rate-limit><lower>" + QByteArray::number(lower) + "</lower><upper>" +
               QByteArray::number(upper) +
               "</upper></heart-rate-limit></limit><ending-condition><duration-ending-condition>"
               "<duration>PT" +
               QByteArray::number(minutes) +
               "M</duration></duration-ending-condition></ending-condition></phase>";
    };
    server.setExerciseTargets(
        email,
        {"<exercise-target><id>31</id><hash>305419896</hash><name>K\xc3\xb6ln \xe2\x82\xac Lauf"
         "</name><duration>PT45M</duration><description>Los \xe2\x80\x93 locker\nTempo 5 "
         "\xe2\x82\xac\nRuhig</description><phases>" +
             phaseXml("Warm up", 110, 140, 10, "") +
             phaseXml("Intervall \xe2\x82\xac", 150, 175, 3, "") +
             phaseXml("\xe2\x80\x9eTrab\xe2\x80\x9c", 120, 140, 2,
                      "<repetitions>4</repetitions><next-phase>1</next-phase>") +
             "</phases><sport><name>Running</name><sport-type>RUNNING</sport-type></sport>"
             "</exercise-target>",
         "<exercise-target><id>32</id><name>Tempo run</name><duration>PT40M</duration>"
         "<description>Easy pace</description><phases>" +
             phaseXml("Fast", 160, 180, 20, "") +
             "</phases><sport><name>Running</name><sport-type>RUNNING</sport-type></sport>"
             "</exercise-target>"});
    const QString euro = QStringLiteral("\u20ac");
    const QString note =
        QStringLiteral("NOTE! %0 '%1' holds characters the training computer "
                       "cannot show: '%2'. They are left out; the new %3 is '%4'.");
    const QStringList notes{
        note.arg("Target name", QStringLiteral("K\u00f6ln ") + euro + " Lauf", euro, "name",
                 QStringLiteral("K\u00f6ln Lauf")),
        note.arg("Target description line", QStringLiteral("Los \u2013 locker"),
                 QStringLiteral("\u2013"), "line", "Los locker"),
        note.arg("Target description line", "Tempo 5 " + euro, euro, "line", "Tempo 5"),
        note.arg("Phase name", "Intervall " + euro, euro, "name", "Intervall"),
        note.arg("Phase name", QStringLiteral("\u201eTrab\u201c"), QStringLiteral("\u201e\u201c"),
                 "name", "Trab"),
    };

    std::vector<orvodsim::HeronProgram> first;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first run" : "second run");
        const QString added = runDone(unit, new ExerciseTargetSyncPhase(0, unit->linkType()));
        QStringList noted;
        for (const QString& line : added.split('\n'))
            if (line.contains("cannot show"))
                noted << line.mid(line.indexOf("NOTE!"));
        EXPECT_EQ(noted, notes) << added.toStdString();
        EXPECT_EQ(server.transferredTargets(email), QStringList{"31,32"});

        Orvo::Monitor::Abstract* device = unit->reserve();
        ASSERT_NE(device, nullptr);
        // A failed check leaves the lambda, not the reservation.
        [&] {
            const Orvo::Monitor::Lock lock(*device);
            auto& scheduler = dynamic_cast<Orvo::Exercise::Scheduler&>(*device);
            const Orvo::Exercise::Setup lacking = scheduler.program(0);
            EXPECT_EQ(QString::fromStdU16String(lacking.name().value()),
                      QStringLiteral("K\u00f6ln Lauf"));
            EXPECT_EQ(lacking.identifier().value(),
                      (std::vector<unsigned char>{0x78, 0x56, 0x34, 0x12}));
            EXPECT_EQ(lacking.description().text(), u"Los locker\nTempo 5\nRuhig");
            EXPECT_EQ(lacking.type(), Orvo::Exercise::Setup::Interval);
            EXPECT_EQ(static_cast<long long>(lacking.duration().value()), 45 * 60000LL);
            ASSERT_TRUE(lacking.interval().valid());
            const Orvo::Phase::Program& phases = *lacking.interval();
            ASSERT_EQ(phases.targets(), 3u);
            const struct {
                std::u16string name;
                unsigned lower, upper;
                long long minutes;
            } held[] = {
                {u"Warm up", 110, 140, 10}, {u"Intervall", 150, 175, 3}, {u"Trab", 120, 140, 2}};
            for (unsigned int i = 0; i < 3; ++i) {
                const Orvo::Phase::Target& target = phases.target(i);
                EXPECT_EQ(target.name().value(), held[i].name) << i;
                EXPECT_EQ(unsigned(target.heartrate().limit().minimum().bpm()), held[i].lower) << i;
                EXPECT_EQ(unsigned(target.heartrate().limit().maximum().bpm()), held[i].upper) << i;
                EXPECT_EQ(static_cast<long long>(target.duration().value()),
                          held[i].minutes * 60000LL)
                    << i;
            }
            EXPECT_FALSE(phases.link(1).set());
            ASSERT_TRUE(phases.link(2).set());
            EXPECT_EQ(phases.link(2).destination(), 1u);
            EXPECT_EQ(phases.link(2).repeat(), 4u);

            const Orvo::Exercise::Setup shown = scheduler.program(1);
            EXPECT_EQ(shown.name().value(), u"Tempo run");
            EXPECT_EQ(shown.description().text(), u"Easy pace");
            ASSERT_TRUE(shown.interval().valid());
            ASSERT_EQ((*shown.interval()).targets(), 1u);
            EXPECT_EQ((*shown.interval()).target(0).name().value(), u"Fast");
            EXPECT_EQ(scheduler.linked(0), 0u);
            EXPECT_EQ(scheduler.linked(1), 0u);
        }();
        unit->release();

        // The second run leaves the unit holding byte for byte what the
        // first left.
        const std::vector<orvodsim::HeronProgram> programs = heron->programs();
        ASSERT_EQ(programs.size(), 2u);
        if (round == 0) {
            first = programs;
            continue;
        }
        for (std::size_t p = 0; p < programs.size(); ++p) {
            EXPECT_EQ(programs[p].header, first[p].header) << p;
            EXPECT_EQ(programs[p].phases, first[p].phases) << p;
        }
    }
}

TEST_F(SimulatedPhases, ThePipitSendsTheDaysTheWebDoesNotHold) {
    auto pipit = std::make_shared<orvodsim::CurlewDevice>(orvodsim::CurlewDevice::Model::Pipit);
    pipit->setActivities(orvodsim::curlew::packActivities(
        {{{2011, 3, 10}, 2, 45, 300}, {{2011, 3, 11}, 1, 0, 200}}));
    HRMLocal* unit = mount(pipit, 0, orvodsim::CurlewDevice::identification({0, 0, 1, 0}, 0), 0);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->model(), QStringLiteral("Pipit"));
    server.addActivity(QString::fromLatin1(simPhasesAccount), QDate(2011, 3, 10), true);
    runPhases(unit, {new ActivitySyncPhase(0, unit->linkType())});
    EXPECT_EQ(words(), (QStringList{"ActivityCheckTask", "ActivitySaveTask"}));
    EXPECT_EQ(activityRecords("ActivityCheckTask").keys(),
              (QStringList{"2011-03-10", "2011-03-11"}));
    const QMap<QString, QDomElement> saved = activityRecords("ActivitySaveTask");
    ASSERT_EQ(saved.keys(), QStringList{"2011-03-11"});
    EXPECT_EQ(saved.first().firstChildElement("duration").text(), "P0DT1H0M0.000S");
    EXPECT_EQ(saved.first().firstChildElement("calories").text(), "200");
}

TEST_F(SimulatedPhases, AWeeksKilocaloriesReachTheWebAsTheUnitHoldsThem) {
    // The demo units: each holds its first week, and the target of it, and
    // its cardio zones' energy in kilocalories.
    const struct {
        const char* model;
        std::uint32_t monitorType;
        std::unique_ptr<orvodsim::Device> (*demo)(const orvodsim::Mount&);
        unsigned kilocalories, targetKilocalories;
        QStringList zoneKilocalories;
    } cases[] = {
        {"Siskin", 2, orvodsim::siskinDemo, 2380, 2200, {"6000", "9000", "3000"}},
        {"Dunlin", 3, orvodsim::dunlinDemo, 910, 2400, {"5000", "8000", "2500"}},
    };
    std::uint64_t session = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const QString email = QString::fromLatin1(simPhasesAccount);
        SyncKit::Service unitService;
        HRMLocal* unit = unitService.mountShared(
            std::shared_ptr<orvodsim::Device>(c.demo(orvodsim::Mount())), 0, c.monitorType,
            session, {0x0f, 0x31, static_cast<std::uint8_t>(session)},
            {0x00, 0x00, 0x83, 0x06, 0x02, 0x00, 0x02});
        ++session;
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->model(), QString::fromLatin1(c.model));
        Orvo::Monitor::Abstract* device = unit->reserve();
        ASSERT_NE(device, nullptr);
        {
            const Orvo::Monitor::Lock lock(*device);
            const std::vector<Orvo::Summary::Week>& weeks =
                dynamic_cast<Orvo::Summary::Logger&>(*device).weeks();
            ASSERT_FALSE(weeks.empty());
            EXPECT_EQ(weeks[0].results().consumption().calories(), c.kilocalories * 1000u);
            ASSERT_TRUE(weeks[0].targets().valid());
            EXPECT_EQ(weeks[0].targets().value().consumption().calories(),
                      c.targetKilocalories * 1000u);
        }
        unit->release();

        // No program on the web: the unit's is saved without a question.
        server.setCurrentProgram(email, QByteArray());
        runPhases(unit, {new ProgramSyncPhase(0, unit->linkType())});
        const QList<QByteArray> saved = server.savedPrograms(email);
        ASSERT_FALSE(saved.isEmpty());
        QDomDocument document;
        ASSERT_TRUE(document.setContent("<saved>" + saved.last() + "</saved>", false));
        const QDomElement week =
            document.documentElement().firstChildElement("weeks").firstChildElement();
        EXPECT_EQ(week.firstChildElement("results").firstChildElement("calories").text(),
                  QString::number(c.kilocalories));
        EXPECT_EQ(week.firstChildElement("targets").firstChildElement("calories").text(),
                  QString::number(c.targetKilocalories));
        QStringList zones;
        const QDomNodeList zoneCalories = document.documentElement()
                                              .firstChildElement("cardio-program")
                                              .firstChildElement("zones")
                                              .elementsByTagName("calories");
        for (int i = 0; i < zoneCalories.size(); ++i)
            zones << zoneCalories.item(i).toElement().text();
        EXPECT_EQ(zones, c.zoneKilocalories);
    }
}

// The Pipit's save of its new day, processed and then left without its
// reply: the check is made again, and the day is held once.
TEST_F(SimulatedPhases, ThePipitsDaySavedWithoutItsReplyIsHeldOnce) {
    using Close = SoapServer::ConnectionHabits::Close;
    auto pipit = std::make_shared<orvodsim::CurlewDevice>(orvodsim::CurlewDevice::Model::Pipit);
    pipit->setActivities(orvodsim::curlew::packActivities(
        {{{2011, 3, 10}, 2, 45, 300}, {{2011, 3, 11}, 1, 0, 200}}));
    HRMLocal* unit = mount(pipit, 0, orvodsim::CurlewDevice::identification({0, 0, 1, 0}, 0), 0);
    ASSERT_NE(unit, nullptr);
    const SaveWithoutReply cases[] = {
        {"closed at once", "ActivitySaveTask", 1, Close::Fin, 0, 0},
        {"reset later", "ActivitySaveTask", 1, Close::Reset, 120, 0},
        {"3 bytes of its reply, then the TLS close", "ActivitySaveTask", 1, Close::Notify, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString email = QStringLiteral("pipit-%0@example.com").arg(&c - cases);
        server.addAccount(email, QStringLiteral("secret"));
        server.addActivity(email, QDate(2011, 3, 10), true);
        AppSettings::setSessionCredentials(email, QStringLiteral("secret"));
        server.setConnectionHabits(habitsOf(c));
        const int unansweredBefore = server.requestsUnanswered();
        runPhases(unit, {new ActivitySyncPhase(0, unit->linkType())});
        EXPECT_EQ(server.requestsUnanswered(), unansweredBefore + 1);
        EXPECT_EQ(heldDays(email), (QStringList{"2011-03-10", "2011-03-11"}));
    }
    server.setConnectionHabits(SoapServer::ConnectionHabits{});
}

// The Pipit's save of its new day, processed by a service that then stops
// answering: the run ends at that reply's bound as a time-out, without the
// check that would wait as long again; the next sync's check finds the day
// held and sends nothing again.
TEST_F(SimulatedPhases, ThePipitsDaySavedWithoutAReplyInTimeEndsTheRunAtItsBound) {
    auto pipit = std::make_shared<orvodsim::CurlewDevice>(orvodsim::CurlewDevice::Model::Pipit);
    pipit->setActivities(orvodsim::curlew::packActivities(
        {{{2011, 3, 10}, 2, 45, 300}, {{2011, 3, 11}, 1, 0, 200}}));
    HRMLocal* unit = mount(pipit, 0, orvodsim::CurlewDevice::identification({0, 0, 1, 0}, 0), 0);
    ASSERT_NE(unit, nullptr);
    const QString email = QStringLiteral("pipit-silent@example.com");
    server.addAccount(email, QStringLiteral("secret"));
    server.addActivity(email, QDate(2011, 3, 10), true);
    AppSettings::setSessionCredentials(email, QStringLiteral("secret"));
    AppSettings::setConnectionWaitTime(500);
    SoapServer::ConnectionHabits habits;
    habits.silentFrom = 1;
    habits.silentFromWord = QStringLiteral("ActivitySaveTask");
    server.setConnectionHabits(habits);
    const int heldBefore = server.heldCount();
    const int before = words().size();
    const PhaseRun failed =
        SyncRunTest::runPhases(unit, {new ActivitySyncPhase(0, unit->linkType())}, nullptr, 4000);
    server.setConnectionHabits(SoapServer::ConnectionHabits{});
    ASSERT_TRUE(failed.ended);
    EXPECT_EQ(failed.run->processState(), Corvid::PROCESS_FAILED);
    EXPECT_EQ(server.heldCount() - heldBefore, 1);
    ASSERT_GT(words().size(), before);
    EXPECT_EQ(words().last(), QStringLiteral("ActivitySaveTask"));
    ASSERT_FALSE(failed.recorder->dialogs.isEmpty());
    EXPECT_EQ(failed.recorder->dialogs.last().message,
              QStringLiteral("The server did not answer in time. Please try again later."));

    const int retryBefore = words().size();
    runPhases(unit, {new ActivitySyncPhase(0, unit->linkType())});
    EXPECT_FALSE(words().mid(retryBefore).contains(QStringLiteral("ActivitySaveTask")))
        << words().mid(retryBefore).join(' ').toStdString();
    EXPECT_EQ(heldDays(email), (QStringList{"2011-03-10", "2011-03-11"}));
    AppSettings::setConnectionWaitTime(-1);
}

TEST_F(SimulatedPhases, TheIbisSendsItsPeriodByTheServicesTimeAndClearsItsHistory) {
    // The demo's unit: day results of the 12th to the 14th, the files of
    // a school day and of the night into the 13th.
    std::unique_ptr<orvodsim::Device> demo = orvodsim::ibisDemo(orvodsim::Mount());
    auto ibis =
        std::shared_ptr<orvodsim::IbisDevice>(static_cast<orvodsim::IbisDevice*>(demo.release()));
    // Reserved for a pupil whose period began on the 12th.
    ibis->setProgram(orvodsim::ibis::packProgram(orvodsim::Civil{2026, 12, 12, 7, 0, 0}));
    orvodsim::Bytes pupil(16, 0);
    pupil[14] = 4;
    pupil[15] = 2;
    ibis->setIdentifier(pupil);
    const QString email = QString::fromLatin1(simPhasesAccount);
    server.setWatchTime(email, QStringLiteral("2026-12-14T10:15:00.000Z"));
    server.setTimeFormat(email, QStringLiteral("12"));
    HRMLocal* unit =
        mount(ibis, 8, orvodsim::IbisDevice::identification({0x03, 0x02, 0x01, 0x00}, 3), 0);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->model(), QStringLiteral("Ibis"));
    runPhases(unit, {new ActivitySyncPhase(0, unit->linkType())});

    EXPECT_EQ(words(), (QStringList{"ActivityReadTask", "ActivitySaveTask"}));
    // Each byte of the identifier in decimal.
    EXPECT_TRUE(body("ActivitySaveTask").contains("<user-id>0000000000000042</user-id>"));
    const QMap<QString, QDomElement> saved = activityRecords("ActivitySaveTask");
    ASSERT_EQ(saved.keys(), (QStringList{"2026-12-12", "2026-12-13", "2026-12-14"}));
    // Awake from the first file on the 12th; asleep from midnight into the
    // 13th until 06:45. The 14th has no files: no samples, no markers.
    EXPECT_EQ(saved["2026-12-12"].firstChildElement("sample-markers").text(), "-1:960");
    EXPECT_EQ(saved["2026-12-13"].firstChildElement("sample-markers").text(), "0:810");
    EXPECT_TRUE(saved["2026-12-13"].firstChildElement("samples").text().startsWith("0.875,"));
    EXPECT_TRUE(saved["2026-12-14"].firstChildElement("sample-markers").isNull());
    // The day's active time, as the unit has a summary logger, and the
    // kilocalories the unit counted.
    EXPECT_EQ(saved["2026-12-12"].firstChildElement("duration").text(), "P0DT2H10M0.000S");
    EXPECT_EQ(saved["2026-12-12"].firstChildElement("calories").text(), "1650");

    // The replies' header set the unit's clock and its 12-hour display.
    const orvodsim::Civil clock = orvodsim::ibis::unpackClock(ibis->clock());
    EXPECT_EQ(clock.day, 14);
    EXPECT_EQ(clock.hour, 10);
    EXPECT_EQ(clock.minute, 15);
    EXPECT_EQ(ibis->clock().at(6) & 1, 1);
    // The same program: the history up to the current day is erased, once.
    EXPECT_EQ(ibis->erasures().size(), 1u);
    EXPECT_EQ(unit->label(), QStringLiteral("C7"));
}

// A service that writes every null member marked nil, as a .NET-style
// one does: a phase without a limit ("Down", ended by hand) and the ending
// conditions a phase does not use, the loop, the distance and the
// description of a target, each `i:nil="true"`. The Heron receives exactly
// what it receives when those elements are left out, request for request:
// "Down" unguided and ended by hand, "Climb" guided by heart rate and ended
// after its 2 km, where a nil member read as an empty one made guidance
// the service never set and phases that end after no time.
TEST_F(SimulatedPhases, ATargetsNilMembersReachTheHeronAsMembersLeftOut) {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    HRMLocal* unit = mountHeron(heron, 0, 1);
    ASSERT_NE(unit, nullptr);
    const QString email = QString::fromLatin1(simPhasesAccount);
    const QByteArray plain =
        "<exercise-target><id>41</id><name>Hills</name><duration>PT40M</duration><phases>"
        "<phase><short-name>Climb</short-name><limit><heart-rate-limit><lower>120</lower>"
        "<upper>150</upper></heart-rate-limit></limit><ending-condition>"
        "<distance-ending-condition><distance>2000</distance></distance-ending-condition>"
        "</ending-condition></phase><phase><short-name>Down</short-name><ending-condition>"
        "<manual-ending-condition><duration>PT10M</duration></manual-ending-condition>"
        "</ending-condition></phase></phases><sport><name>Running</name>"
        "<sport-type>RUNNING</sport-type></sport></exercise-target>";
    const QByteArray nil =
        "<exercise-target xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><id>41</id>"
        "<name>Hills</name><duration>PT40M</duration><distance i:nil=\"true\"/>"
        "<race-pace i:nil=\"true\"/><phases><phase><short-name>Climb</short-name>"
        "<repetitions i:nil=\"true\"/><next-phase i:nil=\"true\"/><limit><heart-rate-limit>"
        "<lower>120</lower><upper>150</upper></heart-rate-limit><speed-limit i:nil=\"true\"/>"
        "<sportzone-limit i:nil=\"true\"/></limit><ending-condition><duration-ending-condition "
        "i:nil=\"true\"/><distance-ending-condition><distance>2000</distance>"
        "</distance-ending-condition><manual-ending-condition i:nil=\"true\"/>"
        "</ending-condition></phase><phase><short-name>Down</short-name><repetitions "
        "i:nil=\"true\"/><next-phase i:nil=\"true\"/><limit i:nil=\"true\"/><ending-condition>"
        "<duration-ending-condition i:nil=\"true\"/><distance-ending-condition i:nil=\"true\"/>"
        "<manual-ending-condition><duration>PT10M</duration></manual-ending-condition>"
        "</ending-condition></phase></phases><description i:nil=\"true\"/><sport><name>Running"
        "</name><sport-type>RUNNING</sport-type></sport></exercise-target>";
    // What the Heron was asked, and the programs it holds, after a run on
    // the target in that form.
    struct Received {
        std::vector<orvodsim::Logged> requests;
        std::vector<orvodsim::HeronProgram> programs;
    };
    const auto sync = [&](const QByteArray& target) {
        server.setExerciseTargets(email, {target});
        heron->clearLog();
        runDone(unit, new ExerciseTargetSyncPhase(0, unit->linkType()));
        EXPECT_EQ(server.transferredTargets(email), QStringList{"41"});
        return Received{heron->log(), heron->programs()};
    };
    // The first run finds the unit without the program; the runs compared
    // find it holding it.
    sync(plain);
    const Received left = sync(plain);
    const Received marked = sync(nil);
    ASSERT_EQ(marked.requests.size(), left.requests.size());
    for (std::size_t i = 0; i < left.requests.size(); ++i) {
        EXPECT_EQ(marked.requests[i].code, left.requests[i].code) << i;
        EXPECT_EQ(marked.requests[i].payload, left.requests[i].payload) << i;
        EXPECT_EQ(marked.requests[i].followers, left.requests[i].followers) << i;
    }
    ASSERT_EQ(marked.programs.size(), 1u);
    ASSERT_EQ(left.programs.size(), 1u);
    EXPECT_EQ(marked.programs[0].header, left.programs[0].header);
    EXPECT_EQ(marked.programs[0].phases, left.programs[0].phases);

    Orvo::Monitor::Abstract* device = unit->reserve();
    ASSERT_NE(device, nullptr);
    [&] {
        const Orvo::Monitor::Lock lock(*device);
        const Orvo::Exercise::Setup held =
            dynamic_cast<Orvo::Exercise::Scheduler&>(*device).program(0);
        ASSERT_TRUE(held.interval().valid());
        const Orvo::Phase::Program& phases = *held.interval();
        ASSERT_EQ(phases.targets(), 2u);
        using Target = Orvo::Phase::Target;
        EXPECT_EQ(phases.target(0).type(), Target::ByHeartrate | Target::AfterDistance);
        EXPECT_EQ(phases.target(1).type(), Target::Unguided | Target::ByHand);
        EXPECT_FALSE(phases.link(0).set());
        EXPECT_FALSE(phases.link(1).set());
    }();
    unit->release();
}

// A new Ibis (label A0, no program) under the school phases, in their order.
class SimulatedSchoolPhases : public SimulatedPhases {
protected:
    void runSchool() {
        HRMLocal* unit =
            mount(ibis, 8, orvodsim::IbisDevice::identification({0x03, 0x02, 0x01, 0x00}, 3), 0);
        ASSERT_NE(unit, nullptr);
        runPhases(unit, {new TeachingSyncPhase(0, unit->linkType()),
                         new CancellationSyncPhase(1, unit->linkType()),
                         new ReservationSyncPhase(2, unit->linkType())});
    }
    const QString email = QString::fromLatin1(simPhasesAccount);
    std::shared_ptr<orvodsim::IbisDevice> ibis = std::make_shared<orvodsim::IbisDevice>();
};

TEST_F(SimulatedSchoolPhases, TheIbisIsTaughtItsLabelAndThenLeftUnreserved) {
    ibis->setFace(1); // the date
    server.setTeaching(email, false, QStringLiteral("D5"));
    server.setReservation(email, "<user-name>Pupil</user-name><user-type/>"
                                 "<target><start>2026-04-01T08:00:00.000Z</start></target>"
                                 "<product-settings/>");
    runSchool();
    EXPECT_EQ(words(),
              (QStringList{"TeachingReadTask", "TeachingSaveTask", "CancellationReadTask"}));
    EXPECT_TRUE(body("TeachingReadTask").contains("<monitor-label>A0</monitor-label>"));
    EXPECT_EQ(server.taughtLabel(email), QStringLiteral("D5"));
    EXPECT_EQ(ibis->label(), orvodsim::ibis::packLabel('D', 5));
    // The unit's byte for the face that shows the label.
    EXPECT_EQ(ibis->face(), 0);
    EXPECT_EQ(ibis->program(), orvodsim::ibis::packProgram(std::nullopt));
}

TEST_F(SimulatedSchoolPhases, ATaughtIbisGetsThePupilsPeriod) {
    server.setTeaching(email, true, QStringLiteral("A0"));
    server.setReservation(email, "<user-name>Pupil</user-name><user-id>p-1</user-id>"
                                 "<user-type><gender>FEMALE</gender></user-type>"
                                 "<target><start>2026-04-01T08:00:00.000Z</start>"
                                 "<goal>T120</goal></target><product-settings/>");
    runSchool();
    EXPECT_EQ(words(), (QStringList{"TeachingReadTask", "CancellationReadTask",
                                    "ReservationReadTask", "ReservationSaveTask"}));
    EXPECT_EQ(ibis->label(), orvodsim::ibis::packLabel('A', 0));
    EXPECT_EQ(ibis->program(), orvodsim::ibis::packProgram(orvodsim::Civil{2026, 4, 1, 8, 0, 0}));
    EXPECT_EQ(server.reservationsConfirmed(email), QStringList{"Pupil"});
}

} // namespace
