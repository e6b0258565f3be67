// The tests and activity monitors: the results the tests monitor keeps, and
// the activity monitor's dialect for the model "Ibis" (body names, user id,
// target dates, service faults) and the header values it keeps.
#include "harness.h"

#include "corvid/web/monitor/activitymonitor.h"
#include "corvid/web/monitor/testsmonitor.h"

#include <QPointer>

namespace MonitorTests {
namespace {

using Corvid::Object::Activity::ActivityRecord;
using Corvid::Object::Program::TrainingProgramInfo;

// Drives the tests and activity monitors through a provider, hands them replies and checks the
// posted bodies, the signals and the values they keep. SetUp connects the recorder phase to the
// activity monitor's signals and then gives the monitor the provider. Test bodies call load, read
// or save, answer with reply() under the plain request name, and look at phase and the getters.
// Some tests build a tests monitor on the same provider, which takes the replies over until the
// activity monitor is given the provider again.
class TestsAndActivity : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        activity = std::make_unique<Corvid::Activity::SoapMonitor>(
            "ESN-3", "Ibis", "activity-check-task-request", "activity-check-task-response",
            "activity-read-task-request", "activity-read-task-response",
            "activity-save-task-request", "activity-save-task-response");
        // SIGNAL() turns its argument into text and Qt matches signatures as text at run time. The
        // record type is therefore written with its full namespace, although the using declaration
        // above would allow the short name. A spelling that does not match still compiles, and the
        // signal would then just not be recorded.
        phase.listen(activity.get(),
                     SIGNAL(SIGNAL_loadActivitiesReady(
                         QList<Corvid::Object::Activity::ActivityRecord>)));
        phase.listen(activity.get(), SIGNAL(SIGNAL_readActivitiesReady()));
        phase.listen(activity.get(),
                     SIGNAL(SIGNAL_saveActivitiesReady(
                         QList<Corvid::Object::Activity::ActivityRecord>)));
        phase.listen(activity.get(),
                     SIGNAL(SIGNAL_serverError(Corvid::SyncPhaseState, QString)));
        activity->setProvider(provider.get());
    }

    // A list with one record, used to give request bodies something to carry and to fill
    // phase.records beforehand, so that an empty list delivered later can be told from no
    // delivery.
    static QList<ActivityRecord> oneRecord() {
        ActivityRecord record;
        record.setCalories(7);
        return {record};
    }

    // Members go in reverse order, so phase is destroyed before the monitor it listens to, and
    // both go before the members of the base fixture.
    std::unique_ptr<Corvid::Activity::SoapMonitor> activity;
    PhaseDouble phase;
};

TEST_F(TestsAndActivity, TestsRepliesStayValidWhileTheMonitorLives) {
    Corvid::Tests::SoapMonitor tests("ESN-3", "Plover", "test-check-task-request",
                                     "test-check-task-response", "test-save-task-request",
                                     "test-save-task-response");
    PhaseDouble testsPhase;
    testsPhase.listen(&tests, SIGNAL(SIGNAL_loadTestsReady()));
    testsPhase.listen(&tests, SIGNAL(SIGNAL_saveTestsReady()));
    tests.setProvider(provider.get());

    tests.load({});
    EXPECT_EQ(postedNames(), QStringList{"test-check-task-request"});
    EXPECT_EQ(postedBody().tagName(), "test-check-task-request");
    reply("test-check-task-request",
          "<test-check-task-response><tests><aptrix index=\"0\"><vo2max>50</vo2max></aptrix>"
          "<aptrix index=\"1\"><vo2max>51</vo2max></aptrix></tests></test-check-task-response>");
    ASSERT_EQ(tests.tests().size(), 2);
    // A QPointer turns null when its object is deleted, so the test can ask later whether the
    // object still lives without touching freed memory.
    QPointer<Corvid::Object::Tests::Test> fromCheck(tests.tests()[0]);

    // The save sends the given tests once per call.
    tests.save(tests.tests());
    tests.save(tests.tests());
    // One check plus two saves. If a save left a further connection behind, the second save would
    // post twice and the count would be 4.
    EXPECT_EQ(postedNames().size(), 3);
    // The two children are the two tests of the check reply, sent back by the last save.
    EXPECT_EQ(postedBody().firstChildElement("tests").childNodes().count(), 2);

    reply("test-save-task-request",
          "<test-save-task-response><tests><aptrix index=\"0\"><vo2max>52</vo2max></aptrix>"
          "</tests></test-save-task-response>");
    EXPECT_EQ(testsPhase.received, (QStringList{"SIGNAL_loadTestsReady", "SIGNAL_saveTestsReady"}));
    // The save reply carries one test and replaces the list of two; it is not added to it.
    EXPECT_EQ(tests.tests().size(), 1);
    // The check reply's objects are still alive; the monitor frees them all
    // when it goes (the leak checker holds it to that).
    EXPECT_FALSE(fromCheck.isNull());

    // The body is a valid save answer, but the request name belongs to no operation of this
    // monitor. The name decides, so the count of signals stays at 2.
    reply("exe-check-task-request", "<test-save-task-response/>");
    EXPECT_EQ(testsPhase.received.size(), 2);
}

TEST_F(TestsAndActivity, DialectBodiesCarryTheUserIdAndTargetDates) {
    activity->load(oneRecord(), "Ibis", "user-9");
    EXPECT_EQ(postedBody().tagName(), "vexa-activity-check-task-request");
    EXPECT_EQ(postedBody().attribute("xmlns"), ns);
    EXPECT_EQ(postedBody().firstChildElement("user-id").text(), "user-9");
    // The records go out in both dialects; only the root name and the user id differ between this
    // body and the next.
    EXPECT_FALSE(postedBody().firstChildElement("activity-records").isNull());

    // The model passed to the call decides, not the one the monitor was built with: this monitor
    // was built for "Ibis" and still sends the plain root without a user id here.
    activity->load(oneRecord(), "Plover", "user-9");
    EXPECT_EQ(postedBody().tagName(), "activity-check-task-request");
    EXPECT_TRUE(postedBody().firstChildElement("user-id").isNull());
    EXPECT_FALSE(postedBody().firstChildElement("activity-records").isNull());

    activity->read("Ibis");
    EXPECT_EQ(postedBody().tagName(), "vexa-activity-read-task-request");
    // Unlike check and save, the read uses the dialect root for the other model too.
    activity->read("Plover");
    EXPECT_EQ(postedBody().tagName(), "vexa-activity-read-task-request");

    TrainingProgramInfo target;
    // Only the start is set at first, so the save below must send target-start-date and leave out
    // target-end-date.
    target.setStart(QDateTime(QDate(2011, 2, 3), QTime(0, 0), Qt::UTC));
    activity->save(oneRecord(), "Ibis", "user-9", &target);
    QDomElement body = postedBody();
    EXPECT_EQ(body.tagName(), "vexa-activity-save-task-request");
    EXPECT_EQ(body.firstChildElement("user-id").text(), "user-9");
    EXPECT_FALSE(body.firstChildElement("target-start-date").isNull());
    EXPECT_TRUE(body.firstChildElement("target-end-date").isNull());
    // The program itself is not sent as an element; only its dates go out, as separate children of
    // the body.
    EXPECT_TRUE(body.firstChildElement("target").isNull());

    // Now both dates are set, so their absence from the next body comes from the model and not
    // from missing values.
    target.setEnd(QDateTime(QDate(2011, 3, 3), QTime(0, 0), Qt::UTC));
    activity->save(oneRecord(), "Plover", "user-9", &target);
    body = postedBody();
    EXPECT_EQ(body.tagName(), "activity-save-task-request");
    EXPECT_TRUE(body.firstChildElement("user-id").isNull());
    EXPECT_TRUE(body.firstChildElement("target-start-date").isNull());
    EXPECT_TRUE(body.firstChildElement("target-end-date").isNull());
    EXPECT_TRUE(body.firstChildElement("target").isNull());

    // Posted under the operation's own names whatever the dialect.
    EXPECT_EQ(postedNames(),
              (QStringList{"activity-check-task-request", "activity-check-task-request",
                           "activity-read-task-request", "activity-read-task-request",
                           "activity-save-task-request", "activity-save-task-request"}));
}

TEST_F(TestsAndActivity, CheckRepliesAreReadUnderTheDialectName) {
    activity->load({}, "Ibis", QString());
    // The reply is handed in under the posted name, which is the plain one, while its root element
    // carries the dialect name.
    reply("activity-check-task-request",
          "<vexa-activity-check-task-response><activity-records><activity-record index=\"0\">"
          "<calories>7</calories></activity-record></activity-records><user-id>u1</user-id>"
          "</vexa-activity-check-task-response>");
    // These are ASSERTs because the lines below index the list; going on with an empty one would
    // crash the test instead of failing it.
    ASSERT_EQ(phase.received, QStringList{"SIGNAL_loadActivitiesReady"});
    ASSERT_EQ(phase.records.size(), 1);
    EXPECT_EQ(phase.records[0].calories(), 7);
    EXPECT_EQ(activity->userId(), "u1");

    // An empty user id keeps the one kept before.
    reply("activity-check-task-request",
          "<vexa-activity-check-task-response><user-id></user-id>"
          "</vexa-activity-check-task-response>");
    EXPECT_EQ(activity->userId(), "u1");
    // A reply without records still raises the signal, with an empty list, so the record from the
    // first reply is gone from phase.
    EXPECT_TRUE(phase.records.isEmpty());

    // Another model's answer comes under the plain name.
    activity->load({}, "Plover", QString());
    reply("activity-check-task-request",
          "<activity-check-task-response><user-id>u2</user-id></activity-check-task-response>");
    EXPECT_EQ(activity->userId(), "u2");
}

// A reply handed to the monitor past the transport (as these tests hand
// them) is read as the transport reads it, under whatever name it came, and
// where that read fails it is no answer: no signal carries it on, and the
// provider fails the request, a checked save going to its check.
TEST_F(TestsAndActivity, AnUnreadableReplyIsNoAnswerUnderTheDialectName) {
    QStringList errors;
    QObject::connect(provider.get(), &DataTransferProvider::SIGNAL_connectionError,
                     [&errors](Corvid::CVCommand, Corvid::SyncPhaseState, QString message,
                               QString, QString) { errors << message; });
    // Builds a well-formed reply whose root has the expected dialect name. Only the calories are
    // at fault: 7E1 is an exponent form that the read refuses, and this one field makes the whole
    // reply unreadable.
    const auto records = [](const char* root) {
        return QStringLiteral("<%1><activity-records><activity-record index=\"0\"><calories>7E1"
                              "</calories></activity-record></activity-records></%1>")
            .arg(QLatin1String(root));
    };
    activity->load(oneRecord(), "Ibis", QString());
    reply("activity-check-task-request", records("vexa-activity-check-task-response"));
    // Neither the ready signal nor SIGNAL_serverError may come; the failure is reported by the
    // provider alone, with one connection error.
    EXPECT_TRUE(phase.received.isEmpty());
    EXPECT_EQ(errors.size(), 1);

    // SetUp does not listen to this signal, so it has to be added before the save whose outcome it
    // reports.
    phase.listen(activity.get(), SIGNAL(SIGNAL_saveActivitiesUncertain()));
    TrainingProgramInfo target;
    activity->save(oneRecord(), "Ibis", QStringLiteral("u7"), &target);
    reply("activity-save-task-request", records("vexa-activity-save-task-response"));
    EXPECT_EQ(phase.received, QStringList{"SIGNAL_saveActivitiesUncertain"});
    // Still the one error of the check: the unreadable save reply is reported through the
    // uncertain signal and adds no connection error.
    EXPECT_EQ(errors.size(), 1);
}

// Builds a SOAP 1.1 fault around the text. In that version faultcode and faultstring have no
// namespace, so they carry no prefix although the Fault element does. The text is inserted without
// escaping, so it must hold no "<" or "&".
QString fault(const QString& text) {
    return QStringLiteral("<soapenv:Fault xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/"
                          "envelope/\"><faultcode>soapenv:Server</faultcode><faultstring>%1"
                          "</faultstring></soapenv:Fault>")
        .arg(text);
}

// One fault text answered to a read or a save, with the single signal that must follow. Where
// error is null the phase's state and message are not compared.
struct FaultCase {
    const char* model;
    // True for a save, false for a read. The same text can end differently: "Student not found" is
    // a server error for a save by "Ibis" but an ordinary answer for its read.
    bool save;
    const char* faultString;
    const char* expected;  // the signal
    const char* error;     // the serverError text, if any
};

TEST_F(TestsAndActivity, ServiceFaultsOfTheDialectBecomeServerErrors) {
    const char* monitorText = "Activity data can't sync, because monitor not found from "
                              "database. Continue to next phases.";
    const char* studentText = "Activity data can't sync, because student not found from "
                              "database. Continue to next phases.";
    // For "Ibis" the monitor text answers a read and the student text answers a save, the latter
    // also for "row could not insert". A fault that matches nothing counts as a normal reply and
    // raises the ready signal, and for "Plover" even the matching texts do so.
    const FaultCase cases[] = {
        {"Ibis", false, "Error: MonitorName not found with esn 12", "SIGNAL_serverError",
         monitorText},
        // At the very start of the fault string too.
        {"Ibis", false, "MonitorName not found with esn 12", "SIGNAL_serverError", monitorText},
        {"Ibis", false, "Student not found", "SIGNAL_readActivitiesReady", nullptr},
        {"Ibis", true, "Error: Student not found", "SIGNAL_serverError", studentText},
        {"Ibis", true, "Student not found", "SIGNAL_serverError", studentText},
        {"Ibis", true, "row could not insert", "SIGNAL_serverError", studentText},
        {"Ibis", true, "Error: something else", "SIGNAL_saveActivitiesReady", nullptr},
        // Matching is case-sensitive.
        {"Ibis", true, "Error: student not found", "SIGNAL_saveActivitiesReady", nullptr},
        {"Plover", false, "Error: MonitorName not found with esn 12",
         "SIGNAL_readActivitiesReady", nullptr},
        {"Plover", true, "Error: Student not found", "SIGNAL_saveActivitiesReady", nullptr},
    };
    TrainingProgramInfo target;
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(std::string(c.model) + ": " + c.faultString);
        // One phase serves all cases, so what the case before left behind is cleared first;
        // otherwise the comparison with a single signal below would fail from the second case on.
        phase.received.clear();
        phase.message.clear();
        // Filled on purpose: the check for an empty list further down then proves that the save
        // signal delivered one. Starting from an empty list, it would pass without any delivery.
        phase.records = oneRecord();
        if (c.save) {
            activity->save({}, c.model, QString(), &target);
            reply("activity-save-task-request", fault(c.faultString));
        } else {
            activity->read(c.model);
            reply("activity-read-task-request", fault(c.faultString));
        }
        // Comparing the whole list also proves that nothing else was raised, for instance no ready
        // signal after a server error.
        EXPECT_EQ(phase.received, QStringList{c.expected});
        if (c.error) {
            EXPECT_EQ(phase.state, Corvid::PHASE_DONE_WITH_ERROR);
            EXPECT_EQ(phase.message, QString::fromLatin1(c.error));
        } else if (c.save) {
            EXPECT_TRUE(phase.records.isEmpty());
        }
    }
    // A reply that is no fault never hits, whatever it says.
    phase.received.clear();
    activity->read("Ibis");
    // The text resembles the first case and the element is even named faultstring, but no Fault
    // element surrounds it.
    reply("activity-read-task-request",
          "<vexa-activity-read-task-response><faultstring>x MonitorName not found with esn"
          "</faultstring></vexa-activity-read-task-response>");
    EXPECT_EQ(phase.received, QStringList{"SIGNAL_readActivitiesReady"});
}

TEST_F(TestsAndActivity, ReadAndSaveRepliesKeepTheHeaderValuesTheyCarry) {
    // The state before any reply: offset 0 and null values mean that nothing has been received
    // yet.
    EXPECT_EQ(activity->timeZoneOffset(), 0);
    EXPECT_TRUE(activity->watchTime().isNull());
    EXPECT_TRUE(activity->timeFormat().isNull());

    activity->read("Plover");
    reply("activity-read-task-request",
          "<vexa-activity-read-task-response><corvid-params><time-zone-offset>120"
          "</time-zone-offset><watch-time>2011-02-03T04:05:06.000Z</watch-time><time-format>12"
          "</time-format></corvid-params></vexa-activity-read-task-response>");
    EXPECT_EQ(activity->timeZoneOffset(), 120);
    EXPECT_EQ(activity->watchTime().date(), QDate(2011, 2, 3));
    EXPECT_EQ(activity->timeFormat().value(), 12);

    // Offset 0 and absent values keep what is kept.
    activity->save({}, "Plover", QString(), nullptr);
    reply("activity-save-task-request",
          "<activity-save-task-response><corvid-params><time-zone-offset>0</time-zone-offset>"
          "</corvid-params></activity-save-task-response>");
    EXPECT_EQ(activity->timeZoneOffset(), 120);
    EXPECT_EQ(activity->watchTime().date(), QDate(2011, 2, 3));
    EXPECT_EQ(activity->timeFormat().value(), 12);

    // Handed in without another save before it: the reply is taken by its request name, not
    // counted against open requests. The offset -60 shows that a negative value replaces the kept
    // one, unlike 0.
    reply("activity-save-task-request",
          "<activity-save-task-response><corvid-params><time-zone-offset>-60</time-zone-offset>"
          "<time-format>24</time-format></corvid-params></activity-save-task-response>");
    EXPECT_EQ(activity->timeZoneOffset(), -60);
    EXPECT_EQ(activity->timeFormat().value(), 24);

    // A check reply's header is not taken.
    reply("activity-check-task-request",
          "<activity-check-task-response><corvid-params><time-zone-offset>30</time-zone-offset>"
          "</corvid-params></activity-check-task-response>");
    // The 30 of the check reply is ignored, although the same element in a read or save reply
    // would replace the offset.
    EXPECT_EQ(activity->timeZoneOffset(), -60);
}

// Check and save replies written as other stacks write them (times with
// another offset, fractions of other lengths or none, white space around
// dates and times, items numbered from 1) read as the plain replies do:
// every item, in order, with the same times and days.
TEST_F(TestsAndActivity, RepliesInOtherFormsAndNumberingsReadAsThePlainOnes) {
    Corvid::Tests::SoapMonitor tests("ESN-3", "Plover", "test-check-task-request",
                                     "test-check-task-response", "test-save-task-request",
                                     "test-save-task-response");
    tests.setProvider(provider.get());
    // The clock times of the program's "Z" form.
    const QDateTime nine(QDate(2026, 3, 7), QTime(9, 0), Qt::UTC);
    // The expected values for the replies below: 11:00:00+02:00 is 09:00 UTC, and the fraction
    // .2500000 is 250 milliseconds, whatever its number of digits.
    const QDateTime ten(QDate(2026, 3, 7), QTime(10, 0, 0, 250), Qt::UTC);
    // The same body is sent under both operations, so check and save replies are shown to be read
    // alike.
    const struct {
        const char* request;
        const char* response;
    } testReplies[] = {{"test-check-task-request", "test-check-task-response"},
                       {"test-save-task-request", "test-save-task-response"}};
    for (const auto& r : testReplies) {
        SCOPED_TRACE(r.response);
        // Chooses the call that belongs to the request name, so the reply answers a request that
        // was really posted.
        if (QByteArray(r.request).contains("check"))
            tests.load({});
        else
            tests.save({});
        reply(r.request, QStringLiteral("<%1><tests><aptrix index=\"1\"><id>1</id><timestamp>"
                                        "2026-03-07T11:00:00+02:00</timestamp></aptrix>"
                                        "<aptrix index=\"2\"><id>2</id><timestamp>\n"
                                        "2026-03-07T10:00:00.2500000Z </timestamp></aptrix></tests>"
                                        "</%1>")
                             .arg(r.response));
        ASSERT_EQ(tests.tests().size(), 2);
        // The ids show that items numbered 1 and 2 land at positions 0 and 1, in document order
        // and with none dropped.
        EXPECT_EQ(tests.tests()[0]->id(), 1);
        EXPECT_EQ(tests.tests()[0]->timestamp(), nine);
        // QDateTime compares instants, so 11:00 at +02:00 would already equal 09:00 UTC in the
        // line above. Comparing the clock time as well proves that the value was brought to UTC.
        EXPECT_EQ(tests.tests()[0]->timestamp().time(), nine.time());
        EXPECT_EQ(tests.tests()[1]->timestamp(), ten);
        EXPECT_EQ(tests.tests()[1]->timestamp().time(), ten.time());
    }

    // The second date has an offset that must not move the day: midnight of 8 March at +02:00 is
    // 22:00 UTC on 7 March, yet 8 March is expected. The times cover a value with neither zone nor
    // fraction and one with six digits.
    const char* const records =
        "<activity-records><activity-record index=\"1\"><date> 2026-03-07 </date><time>"
        "09:00:00</time></activity-record><activity-record index=\"2\"><date>2026-03-08+02:00"
        "</date><time>10:00:00.250000Z</time></activity-record></activity-records>";
    // The monitor given the provider last hears its replies.
    activity->setProvider(provider.get());
    activity->load({}, "Plover", QString());
    reply("activity-check-task-request",
          QStringLiteral("<activity-check-task-response>%1</activity-check-task-response>")
              .arg(records));
    activity->save({}, "Plover", QString(), nullptr);
    reply("activity-save-task-request",
          QStringLiteral("<activity-save-task-response>%1</activity-save-task-response>")
              .arg(records));
    EXPECT_EQ(phase.received,
              (QStringList{"SIGNAL_loadActivitiesReady", "SIGNAL_saveActivitiesReady"}));
    // The list now in phase is the one from the save, the last signal raised.
    ASSERT_EQ(phase.records.size(), 2);
    EXPECT_EQ(phase.records[0].date(), QDate(2026, 3, 7));
    EXPECT_EQ(phase.records[0].time(), QTime(9, 0));
    EXPECT_EQ(phase.records[1].date(), QDate(2026, 3, 8));
    EXPECT_EQ(phase.records[1].time(), QTime(10, 0, 0, 250));
}

} // namespace
} // namespace MonitorTests
