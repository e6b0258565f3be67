// Every operation of the seven monitor kinds posted to the test web
// service: the SOAPAction and body root it sends, and the signal that
// brings the service's reply back with its content.
#include "harness.h"

#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/web/monitor/activitymonitor.h"
#include "corvid/web/monitor/cancellationmonitor.h"
#include "corvid/web/monitor/exercisemonitor.h"
#include "corvid/web/monitor/productmonitor.h"
#include "corvid/web/monitor/strengthmonitor.h"
#include "corvid/web/monitor/teachingmonitor.h"
#include "corvid/web/monitor/testsmonitor.h"
#include "corvid/web/monitor/usermonitor.h"
#include "corvid/web/monitor/versionmonitor.h"

#include "tools/soap-server/server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSslCertificate>

namespace MonitorTests {
namespace {

// Runs the monitors against a real SoapServer through one shared provider and looks at both ends:
// what the server received, and what the monitors signalled. The fixture starts the server and
// points AppSettings at it before the base fixture's SetUp runs. The first test walks a table of
// operations in order, posting one and waiting for its signal before the next, so later rows build
// on what earlier replies left in the monitors. The second stores replies that must be refused and
// expects an error from the provider, no signal, and a fixed number of posts.
const char* const kEmail = "ann@example.com";

// Three records grow while a test runs and the checks compare them: the server's requests, the
// signals in a PhaseDouble, and errors. None of them empties itself between operations.
class AgainstTheService : public MonitorTest {
protected:
    void SetUp() override {
        server.start();
        server.addAccount(kEmail, "secret");
        // These must be the e-mail and password the account was just added with. The tests also
        // store replies and time formats under the same kEmail.
        AppSettings::setSessionCredentials(QString::fromLatin1(kEmail), QStringLiteral("secret"));
        // Done before the host and the certificates are set, so that the reset cannot undo either
        // of them.
        AppSettings::resetOverrides();
        AppSettings::setSoapHost(server.url());
        AppSettings::setExtraCaCertificates(QSslCertificate::fromData(server.caPem()));
        // Called only when the settings already name the test server, and before provider is used
        // just below.
        MonitorTest::SetUp();
        // A failed exchange becomes one entry in errors, made of the message and the detail; the
        // string between them is dropped. The wait loops watch errors, so a failure ends a wait at
        // once instead of running to the deadline. The lambda holds this, so the provider must not
        // report anything once the fixture is gone.
        QObject::connect(provider.get(),
                         &DataTransferProvider::SIGNAL_connectionError,
                         [this](Corvid::CVCommand, Corvid::SyncPhaseState, QString message,
                                QString, QString detail) { errors << message + " " + detail; });
    }

    // The base fixture is taken down while the server still runs. The settings are static and
    // would outlast this test, so what SetUp put there is replaced afterwards.
    void TearDown() override {
        MonitorTest::TearDown();
        server.stop();
        AppSettings::clearSessionCredentials();
        AppSettings::setExtraCaCertificates({});
        AppSettings::resetOverrides();
        // Set after resetOverrides, so that the reset cannot change it. A later test then does not
        // inherit the address of the stopped server.
        AppSettings::setSoapHost(QStringLiteral("https://127.0.0.1:9"));
    }

    // Runs the event loop until the phase has heard `count` signals or the
    // provider reported an error; false at the (generous) deadline.
    bool waitForSignals(const PhaseDouble& phase, int count) {
        // The count is a total since received was last cleared, not a number of new signals: a
        // caller that has already had one signal passes 2 to wait for the next.
        QDeadlineTimer deadline(30000);
        // The provider delivers through the event loop, so the loop has to be run here for
        // anything to arrive. Each pass handles events for at most about 20 milliseconds before
        // the three conditions are looked at again.
        while (phase.received.size() < count && errors.isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The count is compared afresh instead of asking what ended the loop, so signals that
        // arrived in the same pass as an error still count as success.
        return phase.received.size() >= count;
    }

    SoapServer::Server server;
    // Once this holds an entry, waitForSignals stops waiting. A test that expects an error must
    // clear it before it waits again.
    QStringList errors;
};

// One row of the first test's table. The two functions capture the test's local monitors by
// reference, so a row must not outlive the test body.
struct Operation {
    // Used twice: as the key of the stored reply, and as the end of the expected SOAPAction.
    const char* word;
    const char* bodyRoot;
    const char* stored;  // the account's reply content for the word
    std::function<void()> call;
    // The bare name without its parameter list, as PhaseDouble records it: the signal
    // productSettingsRead() is expected as "productSettingsRead".
    const char* signal;
    std::function<void(const PhaseDouble&)> check;
};

TEST_F(AgainstTheService, EveryOperationPostsItsActionAndBodyAndHearsItsReply) {
    Corvid::Version::SoapMonitor version("ESN-1", "Ibis", "client-check-task-request",
                                         "client-check-task-response");
    Corvid::Product::SoapMonitor product("ESN-1", "Ibis", "product-read-task-request",
                                         "product-read-task-response",
                                         "product-save-task-request",
                                         "product-save-task-response");
    Corvid::User::SoapMonitor user(nullptr, "ESN-1", "Ibis", "user-read-task-request",
                                   "user-read-task-response", "user-save-task-request",
                                   "user-save-task-response");
    Corvid::Tests::SoapMonitor tests("ESN-1", "Ibis", "test-check-task-request",
                                     "test-check-task-response", "test-save-task-request",
                                     "test-save-task-response");
    // The names given here are not the ones this monitor posts for the Ibis. The table expects
    // "vexa-activity-check-task-request" where the constructor got "activity-check-task-request",
    // and likewise for the read and the save.
    Corvid::Activity::SoapMonitor activity(
        "ESN-1", "Ibis", "activity-check-task-request", "activity-check-task-response",
        "activity-read-task-request", "activity-read-task-response",
        "activity-save-task-request", "activity-save-task-response");
    Corvid::Exercise::SoapMonitor exercise("ESN-1", "Ibis", "exe-check-task-request",
                                           "exe-check-task-response", "exe-save-task-request",
                                           "exe-save-task-response");
    Corvid::Strength::SoapMonitor strength("ESN-1", "Ibis", "strength-read-task-request",
                                           "strength-read-task-response");

    // A single double hears all the monitors, so received is one list in order of arrival and its
    // length can be compared with the number of operations run so far.
    PhaseDouble phase;
    phase.listen(&version, SIGNAL(SIGNAL_loadVersionReady(Corvid::Object::ClientData)));
    phase.listen(&product, SIGNAL(productSettingsRead()));
    phase.listen(&product, SIGNAL(productSettingsSaved()));
    phase.listen(&user, SIGNAL(userTypeLoaded()));
    phase.listen(&user, SIGNAL(userTypeSaved()));
    phase.listen(&tests, SIGNAL(SIGNAL_loadTestsReady()));
    phase.listen(&tests, SIGNAL(SIGNAL_saveTestsReady()));
    // SIGNAL() turns its argument into a string, so the full parameter type with its namespaces
    // has to match the declaration. A mismatch compiles and shows only at run time.
    phase.listen(&activity, SIGNAL(SIGNAL_loadActivitiesReady(
                                QList<Corvid::Object::Activity::ActivityRecord>)));
    phase.listen(&activity, SIGNAL(SIGNAL_readActivitiesReady()));
    phase.listen(&activity, SIGNAL(SIGNAL_saveActivitiesReady(
                                QList<Corvid::Object::Activity::ActivityRecord>)));
    phase.listen(&exercise, SIGNAL(SIGNAL_loadExerciseHeadersReady(
                                QList<Corvid::Object::Exercises::ExerciseHeader>)));
    phase.listen(&exercise, SIGNAL(SIGNAL_saveExercisesReady(
                                QList<Corvid::Object::Exercises::ExerciseHeader>)));
    phase.listen(&strength, SIGNAL(workoutsLoaded()));

    Corvid::Object::Product::ProductIdentifier identifier;
    identifier.setEsn(QStringLiteral("ESN-1"));
    // Passed by address to the activity save, so it is declared here to outlive the table and its
    // calls.
    Corvid::Object::Program::TrainingProgramInfo target;
    // The order of the rows matters. A monitor gets its provider in its first row only, and the
    // product, user and tests saves send back what the read or check before them loaded. Moving a
    // save ahead of its read would leave it without a provider and without content.
    const Operation operations[] = {
        {"ClientCheckTask", "client-check-task-request", "<client-name>srv</client-name>",
         [&] {
             version.setProvider(provider.get());
             version.load(Common::createClientData());
         },
         "SIGNAL_loadVersionReady",
         [](const PhaseDouble& p) { EXPECT_EQ(p.clientData.clientName(), "srv"); }},
        {"ProductReadTask", "product-read-task-request",
         "<product-settings><label>L1</label></product-settings>",
         [&] {
             product.setProvider(provider.get());
             product.load(identifier);
         },
         "productSettingsRead",
         [&](const PhaseDouble&) {
             // A failed ASSERT inside a lambda leaves only the lambda. Here that is enough to keep
             // the next line from using a null pointer.
             ASSERT_NE(product.productSettings(), nullptr);
             EXPECT_EQ(product.productSettings()->label(), "L1");
         }},
        {"ProductSaveTask", "product-save-task-request",
         "<product-settings><label>L2</label></product-settings>",
         [&] {
             product.save(identifier, *product.productSettings(),
                          Corvid::Object::Product::ProductReminder());
         },
         "productSettingsSaved",
         [&](const PhaseDouble&) { EXPECT_EQ(product.productSettings()->label(), "L2"); }},
        {"UserReadTask", "user-read-task-request", "<hr-max>190</hr-max>",
         [&] {
             user.setProvider(provider.get());
             user.load();
         },
         "userTypeLoaded",
         [&](const PhaseDouble&) {
             ASSERT_NE(user.userType(), nullptr);
             EXPECT_EQ(user.userType()->hrMax().value(), 190);
         }},
        {"UserSaveTask", "user-save-task-request", "<hr-max>185</hr-max>",
         [&] { user.save(*user.userType()); }, "userTypeSaved",
         [&](const PhaseDouble&) { EXPECT_EQ(user.userType()->hrMax().value(), 185); }},
        {"TestsCheckTask", "test-check-task-request",
         "<tests><aptrix index=\"0\"><vo2max>50</vo2max></aptrix></tests>",
         [&] {
             tests.setProvider(provider.get());
             // The list sent is empty, so the one test found afterwards comes from the reply.
             tests.load({});
         },
         "SIGNAL_loadTestsReady", [&](const PhaseDouble&) { EXPECT_EQ(tests.tests().size(), 1); }},
        {"TestsSaveTask", "test-save-task-request", "", [&] { tests.save(tests.tests()); },
         "SIGNAL_saveTestsReady", [&](const PhaseDouble&) { EXPECT_TRUE(tests.tests().isEmpty()); }},
        {"ActivityCheckTask", "vexa-activity-check-task-request", "<user-id>u7</user-id>",
         [&] {
             activity.setProvider(provider.get());
             activity.load({}, "Ibis", QString());
         },
         "SIGNAL_loadActivitiesReady",
         [&](const PhaseDouble&) { EXPECT_EQ(activity.userId(), "u7"); }},
        {"ActivityReadTask", "vexa-activity-read-task-request", "", [&] { activity.read("Ibis"); },
         "SIGNAL_readActivitiesReady",
         [&](const PhaseDouble&) { EXPECT_EQ(activity.timeFormat().value(), 12); }},
        {"ActivitySaveTask", "vexa-activity-save-task-request",
         "<activity-records><activity-record index=\"0\"><calories>9</calories>"
         "</activity-record></activity-records>",
         [&] { activity.save({}, "Ibis", "u7", &target); }, "SIGNAL_saveActivitiesReady",
         [](const PhaseDouble& p) {
             // The save sent an empty list, so this one record with its 9 calories is the reply's
             // and travelled as the signal's argument.
             ASSERT_EQ(p.records.size(), 1);
             EXPECT_EQ(p.records[0].calories(), 9);
         }},
        {"ExerciseHeadersCheckTask", "exe-check-task-request",
         "<exercise-headers><exercise-header index=\"0\"><id>3</id></exercise-header>"
         "</exercise-headers>",
         [&] {
             exercise.setProvider(provider.get());
             exercise.load({});
         },
         "SIGNAL_loadExerciseHeadersReady",
         [](const PhaseDouble& p) {
             ASSERT_EQ(p.headers.size(), 1);
             EXPECT_EQ(p.headers[0].id(), 3);
         }},
        {"ExercisesSaveTask", "exe-save-task-request", "",
         [&] { exercise.save({Corvid::Object::Exercises::Exercise()}); },
         "SIGNAL_saveExercisesReady", [](const PhaseDouble& p) { EXPECT_TRUE(p.headers.isEmpty()); }},
        {"StrengthReadTask", "strength-read-task-request",
         "<favourites><favourites index=\"0\"><name>F</name></favourites></favourites>",
         [&] {
             strength.setProvider(provider.get());
             strength.load();
         },
         "workoutsLoaded",
         [&](const PhaseDouble&) {
             // The favourites are a map keyed by position, so at(0) below looks up the key 0.
             ASSERT_EQ(strength.favourites()->size(), 1u);
             EXPECT_EQ(strength.favourites()->at(0).name(), u"F");
         }},
    };
    server.setTimeFormat(kEmail, QStringLiteral("12"));
    // Replies are kept by account and word, and no two rows share a word, so they can all be
    // stored before the first call.
    for (const Operation& op : operations)
        server.setStoredReply(kEmail, op.word, op.stored);

    // The expected total of both signals and requests. At the third row, the product save, it is
    // 3, and received and the server's list must each hold three entries.
    int count = 0;
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.word);
        op.call();
        ++count;
        // A failure ends the whole test, because later rows depend on this one's reply. The
        // provider's errors are printed as the likely cause.
        ASSERT_TRUE(waitForSignals(phase, count)) << errors.join('\n').toStdString();
        // The count alone would also be satisfied by some other signal, so the name is compared
        // too.
        EXPECT_EQ(phase.received.last(), op.signal);
        const QList<SoapServer::Request> requests = server.requests();
        // Equality, not a minimum: a repeated post would make the list longer than the number of
        // calls.
        ASSERT_EQ(requests.size(), count);
        EXPECT_EQ(QString::fromUtf8(requests.last().header("SOAPAction")), ns + op.word);
        QDomDocument posted;
        // Read without namespace processing, so the prefix stays part of the tag name and xmlns is
        // an ordinary attribute that can be compared below.
        ASSERT_TRUE(posted.setContent(requests.last().body));
        // A missing element gives a null element, not a crash, and the chain goes on. A malformed
        // envelope therefore shows as an empty tag name in the comparison that follows.
        const QDomElement root = posted.documentElement()
                                     .firstChildElement("soapenv:Body")
                                     .firstChildElement();
        EXPECT_EQ(root.tagName(), op.bodyRoot);
        EXPECT_EQ(root.attribute("xmlns"), ns);
        op.check(phase);
    }
}

// The operations whose messages carry other names than their classes' own
// (the Ibis's activity check, read and save, the reservation cancellation's
// read and save, teaching) read their answers as the transport does, and
// that one read decides: an answer it cannot read whole is no answer under
// any of its names. No signal carries it on; a read or check goes once
// more and then fails, a save fails at once; each is reported.
TEST_F(AgainstTheService, AnAnswerTheReaderRefusesIsNoAnswerUnderEveryName) {
    // This monitor and the teaching one are given names without "vexa-" and are expected to post
    // with it. The cancellation monitor is given the prefixed names from the start.
    Corvid::Activity::SoapMonitor activity(
        "ESN-1", "Ibis", "activity-check-task-request", "activity-check-task-response",
        "activity-read-task-request", "activity-read-task-response",
        "activity-save-task-request", "activity-save-task-response");
    Corvid::Cancellation::SoapMonitor cancellation(
        "ESN-1", "Ibis", "vexa-cancellation-read-task-request",
        "vexa-cancellation-read-task-response", "vexa-cancellation-save-task-request",
        "vexa-cancellation-save-task-response");
    Corvid::Teaching::SoapMonitor teaching("ESN-1", "Ibis", "teaching-read-task-request",
                                           "teaching-read-task-response",
                                           "teaching-save-task-request",
                                           "teaching-save-task-response");
    PhaseDouble phase;
    phase.listen(&activity, SIGNAL(SIGNAL_loadActivitiesReady(
                                QList<Corvid::Object::Activity::ActivityRecord>)));
    phase.listen(&activity, SIGNAL(SIGNAL_readActivitiesReady()));
    phase.listen(&activity, SIGNAL(SIGNAL_saveActivitiesReady(
                                QList<Corvid::Object::Activity::ActivityRecord>)));
    // Heard as well, so that an empty received also rules out the monitor reporting the refusal
    // itself. The report is expected from the provider alone.
    phase.listen(&activity, SIGNAL(SIGNAL_serverError(Corvid::SyncPhaseState, QString)));
    phase.listen(&cancellation, SIGNAL(SIGNAL_readCancellationReady(bool)));
    phase.listen(&cancellation, SIGNAL(SIGNAL_saveCancellationReady(bool)));
    phase.listen(&teaching, SIGNAL(SIGNAL_teachingRead()));
    phase.listen(&teaching, SIGNAL(SIGNAL_teachingSaved()));
    Corvid::Object::Program::TrainingProgramInfo target;
    // The same record with 9 calories that the first test's save accepts, except that its list is
    // declared in the namespace ns + "types/". Only the namespace can be the reason for refusing
    // it.
    const QByteArray typesList =
        "<activity-records xmlns=\"" + ns.toUtf8() + "types/\"><activity-record index=\"0\">"
        "<calories>9</calories></activity-record></activity-records>";
    const struct {
        const char* what;
        const char* word;
        const char* bodyRoot;
        // A byte array and not a plain pointer, because some of these replies are put together at
        // run time from ns.
        QByteArray stored;
        std::function<void()> call;
        int posts; // of the word: 2 where it is repeatable
    } cases[] = {
        {"an Ibis check whose list is in the types' namespace", "ActivityCheckTask",
         "vexa-activity-check-task-request", typesList,
         [&] {
             // Each case sets the provider itself, so unlike the first table no row depends on one
             // before it.
             activity.setProvider(provider.get());
             activity.load({}, "Ibis", QString());
         },
         2},
        {"an Ibis read whose header's time format is no number", "ActivityReadTask",
         "vexa-activity-read-task-request", "",
         [&] {
             // The fault is not in the stored content here: the loop gives the account the time
             // format "twelve" for this word.
             activity.setProvider(provider.get());
             activity.read("Ibis");
         },
         2},
        {"an Ibis save whose calories are 7E1", "ActivitySaveTask",
         "vexa-activity-save-task-request",
         "<activity-records><activity-record index=\"0\"><calories>7E1</calories>"
         "</activity-record></activity-records>",
         [&] {
             // Read as a floating-point number 7E1 would be 70, and a lenient integer reader might
             // stop at 7. Neither is accepted: the whole answer is refused.
             activity.setProvider(provider.get());
             activity.save({}, "Ibis", "u7", &target);
         },
         1},
        {"an Ibis save whose list is in the types' namespace", "ActivitySaveTask",
         "vexa-activity-save-task-request", typesList,
         [&] {
             activity.setProvider(provider.get());
             activity.save({}, "Ibis", "u7", &target);
         },
         1},
        {"a cancellation read of TRUE", "CancellationReadTask",
         "vexa-cancellation-read-task-request",
         "<reservation-cancelled>TRUE</reservation-cancelled>",
         [&] {
             // XML's booleans are lower case, so TRUE is not one. The lawful " true " near the end
             // of the test is accepted even with spaces around it.
             cancellation.setProvider(provider.get());
             cancellation.readCancellation();
         },
         2},
        {"a cancellation save of TRUE", "CancellationSaveTask",
         "vexa-cancellation-save-task-request",
         "<reservation-cancelled>TRUE</reservation-cancelled>",
         [&] {
             cancellation.setProvider(provider.get());
             cancellation.saveCancellation(true);
         },
         1},
        {"a teaching read whose flag is no boolean", "TeachingReadTask",
         "vexa-teaching-read-task-request", "<teached>T</teached>",
         [&] {
             teaching.setProvider(provider.get());
             teaching.readTeaching(QStringLiteral("B7"));
         },
         2},
        {"a teaching save whose label is in the types' namespace", "TeachingSaveTask",
         "vexa-teaching-save-task-request",
         "<monitor-label xmlns=\"" + ns.toUtf8() + "types/\">B8</monitor-label>",
         [&] {
             // The label sent and the label in the reply are both B8, so only the namespace
             // differs. This save is expected to be posted twice, while the activity and
             // cancellation saves above go once.
             teaching.setProvider(provider.get());
             teaching.saveTeaching(QStringLiteral("B8"));
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored afresh for each case, because two of them use ActivitySaveTask with different
        // content.
        server.setStoredReply(kEmail, c.word, c.stored);
        // The comparison is by text, not by pointer. The other cases set the format again, so that
        // "twelve" does not stay on the account after the read that needs it.
        server.setTimeFormat(kEmail, c.word == QLatin1String("ActivityReadTask")
                                         ? QStringLiteral("twelve")
                                         : QString());
        // The case before left its error here, and with it in place the loop below would end
        // before anything had arrived.
        errors.clear();
        phase.received.clear();
        // The server's list grows across the cases, so its length is noted before the call. The
        // first two cases post twice each, so the third starts at 4 and looks only at what comes
        // after.
        const int before = server.requests().size();
        c.call();
        // waitForSignals does not fit here: no signal is expected, and a count of 0 would be met
        // at once. This loop ends at the first error or the first signal, whichever comes.
        QDeadlineTimer deadline(30000);
        while (errors.isEmpty() && phase.received.isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(phase.received, QStringList());
        // One error even where two posts are expected: the first refusal leads to a repeat and is
        // not reported by itself. A timeout fails here too, with no error at all.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().contains(QLatin1String("Data corrupted")))
            << errors.first().toStdString();
        const QList<SoapServer::Request> requests = server.requests().mid(before);
        ASSERT_EQ(requests.size(), c.posts);
        // The repeat has to carry the same word and the same body root as the first post.
        for (const SoapServer::Request& request : requests) {
            EXPECT_EQ(request.word(), c.word);
            QDomDocument posted;
            ASSERT_TRUE(posted.setContent(request.body));
            EXPECT_EQ(posted.documentElement()
                          .firstChildElement("soapenv:Body")
                          .firstChildElement()
                          .tagName(),
                      c.bodyRoot);
        }
    }
    // The same answers in lawful form reach the monitors under the same
    // names.
    server.setTimeFormat(kEmail, QString());
    // These two replies show that the refusals above were due to the values and not to the names,
    // which are the same.
    server.setStoredReply(kEmail, "CancellationReadTask",
                          "<reservation-cancelled> true </reservation-cancelled>");
    server.setStoredReply(kEmail, "TeachingReadTask", "<teached>1</teached>");
    // The last refused case left an error behind, and waitForSignals would give up on it
    // immediately.
    errors.clear();
    phase.received.clear();
    cancellation.setProvider(provider.get());
    cancellation.readCancellation();
    ASSERT_TRUE(waitForSignals(phase, 1)) << errors.join('\n').toStdString();
    EXPECT_TRUE(cancellation.reservationCancelled());
    teaching.setProvider(provider.get());
    teaching.readTeaching(QStringLiteral("B7"));
    // The total is 2 because received still holds the cancellation's signal.
    ASSERT_TRUE(waitForSignals(phase, 2)) << errors.join('\n').toStdString();
    EXPECT_TRUE(teaching.teached());
    // Comparing the whole list also shows that neither reply raised a second signal.
    EXPECT_EQ(phase.received, (QStringList{"SIGNAL_readCancellationReady", "SIGNAL_teachingRead"}));
}

} // namespace
} // namespace MonitorTests
