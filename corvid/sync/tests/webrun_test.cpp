// Every operation of the fifteen web monitors of a run, one after another
// through one provider against the test web service: each posts its
// operation's SOAPAction and body element and is answered by its signal.
#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/fakemonitor.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/web/monitor/activitymonitor.h"
#include "corvid/web/monitor/cancellationmonitor.h"
#include "corvid/web/monitor/equipmentmonitor.h"
#include "corvid/web/monitor/eventmonitor.h"
#include "corvid/web/monitor/exercisemonitor.h"
#include "corvid/web/monitor/exercisetargetmonitor.h"
#include "corvid/web/monitor/productmonitor.h"
#include "corvid/web/monitor/programmonitor.h"
#include "corvid/web/monitor/reservationmonitor.h"
#include "corvid/web/monitor/sportmonitor.h"
#include "corvid/web/monitor/strengthmonitor.h"
#include "corvid/web/monitor/teachingmonitor.h"
#include "corvid/web/monitor/testsmonitor.h"
#include "corvid/web/monitor/usermonitor.h"
#include "corvid/web/monitor/versionmonitor.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/soap/transformtypes.h"
#include "liborvo/cardio/program.h"
#include "liborvo/summary/summary.h"
#include "tools/soap-server/server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDomDocument>
#include <QSslCertificate>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Corvid;

// Counts the emissions of any signal it is connected to by name.
class Hits : public QObject {
    Q_OBJECT
public:
    // Every step makes its own Hits, so the count starts at 0 there and a signal emitted twice
    // shows as 2.
    int count = 0;
public slots:
    // It takes no arguments because a string-based connection accepts a slot with fewer parameters
    // than the signal. The same slot therefore serves signals that carry a list, a bool or
    // nothing.
    void hit() { ++count; }
};

// What a phase does first: hand its monitor the run's provider.
template <typename Kind>
Kind* give(Monitor::Abstract* monitor, DataTransferProvider* provider) {
    // The cast gives null when the monitor is not a Kind. The steps use the result without a
    // check, so a step's position and the Kind named in its call must belong together.
    Kind* found = dynamic_cast<Kind*>(monitor);
    if (found)
        found->setProvider(provider);
    return found;
}

// Finds a monitor by type instead of by position: the first match in list order, or null when the
// list holds none. The closing checks use it for the event monitor.
template <typename Kind>
Kind* kind(HRMWeb* web) {
    for (Monitor::Abstract* monitor : web->monitors())
        if (Kind* found = dynamic_cast<Kind*>(monitor))
            return found;
    return nullptr;
}

// One row of the table the test walks through: which monitor to use, how to start the operation,
// and what to expect on the wire and back. The word, name and root are kept apart because they can
// differ. ActivityReadTask is posted under activity-read-task-request while its body element is
// vexa-activity-read-task-request.
struct Step {
    int position;       // of the monitor in the run's list
    const char* word;   // the SOAPAction is the namespace followed by it
    const char* name;   // the name it is posted under and its reply matched by
    const char* root;   // the body's element
    // Held as the string the SIGNAL macro makes, so signals with different parameter lists fit in
    // one table. A wrong signature is only found at run time, when the connection fails.
    const char* signal; // the answer, connected by name
    // Gets the monitor as its abstract type. The call casts it to the concrete one through give,
    // which also sets the provider before the operation starts.
    std::function<void(Monitor::Abstract*, DataTransferProvider*)> call;
};

// Waits for a condition for at most 30 seconds. Events are processed in the waiting thread, so
// answers delivered through its event loop can arrive meanwhile; a plain sleep would hold them
// back.
bool waitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    // Asked once more after the loop, so a condition met in the last round of events still counts
    // although the deadline has passed.
    return done();
}

// Sets up a server for the test and points the application settings at it. The settings are
// reached through static calls and outlive the fixture, so whatever SetUp changes there TearDown
// has to undo.
class WebRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The server is started first because its address and certificate are read from it further
        // down.
        server.start();
        server.addAccount("ann@example.com", "secret");
        // The id 5 differs on purpose of the check from the 77 in the reservation reply below, so
        // the last program id tells which reply it came from.
        server.setStoredReply("ann@example.com", "ProgramCurrentTask", "<id>5</id>");
        server.setStoredReply("ann@example.com", "EventReadTask",
                              "<event><id>8</id><name>Race</name></event>");
        // The user id p-1 and the target id 77 are the values the test looks for at the end in the
        // user and program monitors, not in the reservation monitor.
        server.setStoredReply("ann@example.com", "ReservationReadTask",
                              "<user-name>Pupil</user-name><user-id>p-1</user-id>"
                              "<user-type><hr-max>190</hr-max></user-type>"
                              "<target><id>77</id></target>");
        // The same name and password as the account added to the server above; the two must be
        // changed together.
        AppSettings::setSessionCredentials(QStringLiteral("ann@example.com"),
                                           QStringLiteral("secret"));
        // Cleared before the host is set, so the reset cannot take away the address chosen for
        // this test.
        AppSettings::resetOverrides();
        AppSettings::setSoapHost(server.url());
        // Adds the server's own certificate authority, so that a TLS connection to it can be
        // verified.
        AppSettings::setExtraCaCertificates(QSslCertificate::fromData(server.caPem()));
    }
    // Runs after a failed ASSERT in the test body too, so the next test in the process does not
    // inherit this host, certificate or login.
    void TearDown() override {
        AppSettings::resetOverrides();
        AppSettings::setExtraCaCertificates({});
        AppSettings::clearSessionCredentials();
    }

    // The framework builds a new fixture for each test, so recorded requests and stored replies
    // are not shared between tests.
    SoapServer::Server server;
};

// Walks the table in order on one set of monitors and one provider, so a step meets the state the
// earlier ones left. A step starts its operation, waits for the signal or an error, and then
// compares the one new request with the row.
TEST_F(WebRun, EveryOperationOfEveryMonitorIsPostedAndAnswered) {
    // The order of these locals matters: they are destroyed in reverse, so the provider goes
    // before the web monitors it was given, and those go before the device and its unit.
    CorvidTest::FakeMonitor unit(u"Plover", u"esn-42");
    HRMLocal device(&unit);
    std::unique_ptr<HRMWeb> owned(DataSynchronizerFactory::createWebMonitors(nullptr, &device));
    HRMWeb* web = owned.get();
    // No device clock is touched.
    DataTransferProvider provider(Common::getTransformTypes(), web, nullptr);
    // Filled by the connection below. A connection error also ends a step's wait, so a failed
    // operation is reported with its message instead of running into the 30 second limit.
    QStringList errors;
    QObject::connect(&provider, &DataTransferProvider::SIGNAL_connectionError,
                     [&errors](CVCommand, SyncPhaseState, QString message, QString, QString) {
                         errors << message;
                     });

    // The event and the target are declared ahead of the table because the calls capture them by
    // reference and pass their addresses on. They have to live until the last step is done.
    Object::Calendar::Event event;
    event.setName("Race");
    Object::Program::TrainingProgramInfo target;
    // The reservation read comes after the user and program steps, so their replies cannot
    // overwrite what it puts into those monitors. Moving it up would endanger the closing checks.
    const std::vector<Step> steps{
        {0, "ClientCheckTask", "client-check-task-request", "client-check-task-request",
         SIGNAL(SIGNAL_loadVersionReady(Corvid::Object::ClientData)),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Version::Monitor>(m, p)->load(Common::createClientData());
         }},
        {1, "UserReadTask", "user-read-task-request", "user-read-task-request",
         SIGNAL(userTypeLoaded()),
         [](Monitor::Abstract* m, DataTransferProvider* p) { give<User::Monitor>(m, p)->load(); }},
        {1, "UserSaveTask", "user-save-task-request", "user-save-task-request",
         SIGNAL(userTypeSaved()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             // A default object is enough here and in the later saves, since the checks cover the
             // action, the body element and the answer, not the content.
             give<User::Monitor>(m, p)->save(Object::UserType());
         }},
        {2, "TestsCheckTask", "test-check-task-request", "test-check-task-request",
         SIGNAL(SIGNAL_loadTestsReady()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             // An empty list is still expected to go out as a request. It is the test phase that
             // skips the check when a unit has no results, not the monitor.
             give<Tests::Monitor>(m, p)->load({});
         }},
        {2, "TestsSaveTask", "test-save-task-request", "test-save-task-request",
         SIGNAL(SIGNAL_saveTestsReady()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Tests::Monitor>(m, p)->save({});
         }},
        {3, "ActivityCheckTask", "activity-check-task-request", "activity-check-task-request",
         SIGNAL(SIGNAL_loadActivitiesReady(QList<Corvid::Object::Activity::ActivityRecord>)),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Activity::Monitor>(m, p)->load({}, "Plover", QString());
         }},
        {3, "ActivityReadTask", "activity-read-task-request", "vexa-activity-read-task-request",
         SIGNAL(SIGNAL_readActivitiesReady()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             // The reply is matched by the name without the vexa- prefix although the body element
             // carries it. The two teaching steps have the same split.
             give<Activity::Monitor>(m, p)->read("Plover");
         }},
        {3, "ActivitySaveTask", "activity-save-task-request", "activity-save-task-request",
         SIGNAL(SIGNAL_saveActivitiesReady(QList<Corvid::Object::Activity::ActivityRecord>)),
         [&target](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Activity::Monitor>(m, p)->save({}, "Plover", QString(), &target);
         }},
        {4, "ExerciseHeadersCheckTask", "exe-check-task-request", "exe-check-task-request",
         SIGNAL(SIGNAL_loadExerciseHeadersReady(QList<Corvid::Object::Exercises::ExerciseHeader>)),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Exercise::Monitor>(m, p)->load({});
         }},
        {4, "ExercisesSaveTask", "exe-save-task-request", "exe-save-task-request",
         SIGNAL(SIGNAL_saveExercisesReady(QList<Corvid::Object::Exercises::ExerciseHeader>)),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Exercise::Monitor>(m, p)->save({});
         }},
        {5, "StrengthReadTask", "strength-read-task-request", "strength-read-task-request",
         SIGNAL(workoutsLoaded()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Strength::Monitor>(m, p)->load();
         }},
        {6, "ProgramCurrentTask", "program-current-task-request", "program-current-task-request",
         SIGNAL(currentProgramLoad()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             // Answered with the stored program id 5.
             give<Program::Monitor>(m, p)->loadCurrentProgram();
         }},
        {6, "ProgramRemoveTask", "program-remove-task-request", "program-remove-task-request",
         SIGNAL(programRemoved()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Program::Monitor>(m, p)->removeProgram();
         }},
        {6, "CardioProgramSaveTask", "cardio-program-save-task-request",
         "cardio-program-save-task-request", SIGNAL(programSaved()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Program::Monitor>(m, p)->saveProgram(Orvo::Cardio::Program(), {});
         }},
        {7, "ProductReadTask", "product-read-task-request", "product-read-task-request",
         SIGNAL(productSettingsRead()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Product::Monitor>(m, p)->load(Object::Product::ProductIdentifier());
         }},
        {7, "ProductSaveTask", "product-save-task-request", "product-save-task-request",
         SIGNAL(productSettingsSaved()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Product::Monitor>(m, p)->save(Object::Product::ProductIdentifier(),
                                                Object::Product::ProductSettings(),
                                                Object::Product::ProductReminder());
         }},
        {8, "EquipmentsReadTask", "equipment-read-task-request", "equipment-read-task-request",
         SIGNAL(equipmentsLoaded()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Equipment::Monitor>(m, p)->loadEquipments(Object::Product::ProductIdentifier());
         }},
        {8, "EquipmentsSaveTask", "equipment-save-task-request", "equipment-save-task-request",
         SIGNAL(equipmentsSaved()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Equipment::Monitor>(m, p)->saveEquipments({},
                                                            Object::Product::ProductIdentifier());
         }},
        {9, "SportsSaveTask", "sport-save-task-request", "sport-save-task-request",
         SIGNAL(sportsSaved()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Sport::Monitor>(m, p)->saveSports({});
         }},
        {10, "TeachingReadTask", "teaching-read-task-request", "vexa-teaching-read-task-request",
         SIGNAL(SIGNAL_teachingRead()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Teaching::Monitor>(m, p)->readTeaching("A-07");
         }},
        {10, "TeachingSaveTask", "teaching-save-task-request", "vexa-teaching-save-task-request",
         SIGNAL(SIGNAL_teachingSaved()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Teaching::Monitor>(m, p)->saveTeaching("A-07");
         }},
        {11, "ReservationReadTask", "vexa-reservation-read-task-request",
         "vexa-reservation-read-task-request", SIGNAL(reservationsLoad()),
         [web](Monitor::Abstract* m, DataTransferProvider* p) {
             auto* reservation = give<Reservation::Monitor>(m, p);
             // The run's monitors are handed over before the load, because the reply carries user
             // and program data that the closing checks expect to find in them.
             reservation->setSourceMonitors(web);
             reservation->loadReservations();
         }},
        {11, "ReservationSaveTask", "vexa-reservation-save-task-request",
         "vexa-reservation-save-task-request", SIGNAL(reservationsSaved()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             // No source monitors are set here: this is the same monitor object as in the step
             // before, which already has them.
             give<Reservation::Monitor>(m, p)->saveReservations();
         }},
        {12, "CancellationReadTask", "vexa-cancellation-read-task-request",
         "vexa-cancellation-read-task-request", SIGNAL(SIGNAL_readCancellationReady(bool)),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             // The signal carries a bool that the slot drops, so the step checks that an answer
             // came and not which value it had.
             give<Cancellation::Monitor>(m, p)->readCancellation();
         }},
        {12, "CancellationSaveTask", "vexa-cancellation-save-task-request",
         "vexa-cancellation-save-task-request", SIGNAL(SIGNAL_saveCancellationReady(bool)),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Cancellation::Monitor>(m, p)->saveCancellation(true);
         }},
        {13, "ExerciseTargetReadTask", "exercise-target-read-task-request",
         "exercise-target-read-task-request", SIGNAL(SIGNAL_readExerciseTargetsReady()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<ExerciseTarget::Monitor>(m, p)->readExerciseTargets();
         }},
        {13, "ExerciseTargetSaveTask", "exercise-target-save-task-request",
         "exercise-target-save-task-request", SIGNAL(SIGNAL_saveExerciseTargetsReady()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<ExerciseTarget::Monitor>(m, p)->saveExerciseTargets("11,12");
         }},
        {14, "EventReadTask", "event-read-task-request", "event-read-task-request",
         SIGNAL(SIGNAL_readEventReady()),
         [](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Event::Monitor>(m, p)->readEvent();
         }},
        {14, "EventSaveTask", "event-save-task-request", "event-save-task-request",
         SIGNAL(SIGNAL_saveEventReady()),
         [&event](Monitor::Abstract* m, DataTransferProvider* p) {
             give<Event::Monitor>(m, p)->saveEvent(&event);
         }},
    };
    // A guard against rows lost or added unnoticed: the fifteen positions 0 to 14 have between one
    // and three operations each, 29 in total.
    ASSERT_EQ(steps.size(), 29u);

    // Read from the provider, so the checks of the header and of the xmlns attribute follow its
    // setting.
    const QString soapNamespace = provider.soapNamespace();
    for (const Step& step : steps) {
        // Names the operation in any failure reported during this pass, which the shared line
        // numbers of the loop could not do.
        SCOPED_TRACE(step.word);
        Monitor::Abstract* monitor = web->monitors().at(step.position);
        Hits hits;
        // Connected before the call, so even a signal emitted during the call is counted. The
        // assertion catches a signature the monitor does not have.
        ASSERT_TRUE(QObject::connect(monitor, step.signal, &hits, SLOT(hit())));
        // The server keeps the requests of the earlier steps, so the step is judged by the growth:
        // with 4 recorded before, exactly 5 are expected after.
        const qsizetype before = server.requests().size();
        step.call(monitor, &provider);
        // Connected after the call, whose setProvider cuts off every other
        // receiver of the provider's replies.
        QStringList answered;
        const QMetaObject::Connection heard =
            QObject::connect(&provider, &DataTransferProvider::SIGNAL_responseReady,
                             [&answered](QString name, QDomDocument) { answered << name; });
        // Either outcome ends the wait. Only running out of time stops the whole test here; an
        // error is reported by the next check and the loop goes on.
        ASSERT_TRUE(waitFor([&] { return hits.count > 0 || !errors.isEmpty(); }));
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        EXPECT_EQ(hits.count, 1);

        const QList<SoapServer::Request> requests = server.requests();
        // Has to be an ASSERT, because last() below needs a list that is not empty. It also
        // catches an operation that posts twice.
        ASSERT_EQ(requests.size(), before + 1);
        const SoapServer::Request& request = requests.last();
        EXPECT_EQ(QString::fromLatin1(request.header("SOAPAction")), soapNamespace + step.word);
        QDomDocument body;
        // Parsed without namespace processing, so soapenv:Body and xmlns below are found as plain
        // names, just as they were written.
        ASSERT_TRUE(body.setContent(request.body));
        // A missing Body or an empty one gives a null element rather than a crash; its tag name is
        // empty and the next check fails.
        const QDomElement root =
            body.documentElement().firstChildElement("soapenv:Body").firstChildElement();
        EXPECT_EQ(root.tagName(), step.root);
        EXPECT_EQ(root.attribute("xmlns"), soapNamespace);
        // Compares the whole list, so a missing reply, a second one or one under another name
        // fails alike.
        EXPECT_EQ(answered, QStringList{step.name});
        // The lambda holds a reference to this pass's answered list, which ends with the pass.
        // Left connected, a later reply would write into a destroyed list.
        QObject::disconnect(heard);
        QObject::disconnect(monitor, nullptr, &hits, nullptr);
        // A failed EXPECT does not leave the loop, so an old error would otherwise end the next
        // step's wait at once and be blamed on it.
        errors.clear();
    }

    // The reservation filled the user and program monitors of the same run.
    ASSERT_TRUE(web->userMonitor()->userType());
    // The p-1 comes from the user-id of the stored reservation reply.
    EXPECT_EQ(web->userMonitor()->userType()->userId(), "p-1");
    ASSERT_TRUE(web->programMonitor()->programInfo());
    // With 5 here the program would still be the one from ProgramCurrentTask; 77 shows that the
    // reservation's target replaced it.
    EXPECT_EQ(web->programMonitor()->programInfo()->id().value(), 77);
    ASSERT_TRUE(kind<Event::Monitor>(web)->event());
    EXPECT_EQ(kind<Event::Monitor>(web)->event()->name(), "Race");
}

} // namespace

#include "webrun_test.moc"
