// The program, exercise target and event monitors: what each posts, what
// it keeps from a reply, which signal answers, and that a foreign reply
// changes nothing.
#include "harness.h"

#include "corvid/web/monitor/eventmonitor.h"
#include "corvid/web/monitor/exercisetargetmonitor.h"
#include "corvid/web/monitor/programmonitor.h"

#include "liborvo/cardio/program.h"
#include "liborvo/summary/summary.h"

namespace MonitorTests {
namespace {

using namespace Corvid;
using Object::Program::TrainingProgramInfo;

// Sets the id alone, which is enough for a test to tell which info a monitor holds.
TrainingProgramInfo programWithId(int id) {
    TrainingProgramInfo info;
    info.setId(Nullable<int>(&id));
    return info;
}

// Joins one monitor to the test's provider and to a phase double that hears its three signals.
// Tests call the monitor to see what it posts, or call reply() to see what it keeps and emits.
class ProgramMonitor : public MonitorTest {
protected:
    // The base SetUp creates the provider, so it must come before setProvider().
    void SetUp() override {
        MonitorTest::SetUp();
        monitor.setProvider(provider.get());
        phase.listen(&monitor, SIGNAL(currentProgramLoad()));
        phase.listen(&monitor, SIGNAL(programRemoved()));
        phase.listen(&monitor, SIGNAL(programSaved()));
    }
    // After the first two texts come request and response names in pairs: current, remove, save.
    // Replies are told apart by the request name, so the names given to reply() must match these.
    Program::SoapMonitor monitor{"esn-1",
                                 "Plover",
                                 "program-current-task-request",
                                 "program-current-task-response",
                                 "program-remove-task-request",
                                 "program-remove-task-response",
                                 "cardio-program-save-task-request",
                                 "cardio-program-save-task-response"};
    PhaseDouble phase;
};

// Each call is checked through the body posted last, so the checks must follow their own call
// before the next one replaces that body.
TEST_F(ProgramMonitor, RequestsCarryTheHeaderAndTheSavedProgram) {
    monitor.loadCurrentProgram();
    EXPECT_EQ(postedBody().tagName(), "program-current-task-request");
    monitor.removeProgram();
    EXPECT_EQ(postedBody().tagName(), "program-remove-task-request");
    EXPECT_FALSE(postedBody().firstChildElement("corvid-params").isNull());

    // One zone with the limits 90 and 110, so the first "lower" element found under "zones" has to
    // read 90.
    std::vector<Orvo::Cardio::Zone> zones{
        Orvo::Cardio::Zone(Orvo::Duration(60000u),
                           Orvo::Limit<Orvo::Heartrate::Sample>(Orvo::Heartrate::Sample(90),
                                                                Orvo::Heartrate::Sample(110)),
                           Orvo::Consumption::Sample())};
    // The 4 given here is what the body must show as "exercises".
    Orvo::Cardio::Program program(zones, Orvo::Duration(3600000u), Orvo::Cardio::First, 4,
                                  Orvo::Consumption::Sample());
    // No weekly summaries: still one save, with no week in it.
    monitor.saveProgram(program, {});
    // Held in a variable because postedBody() parses the envelope again on each call.
    const QDomElement body = postedBody();
    EXPECT_EQ(body.tagName(), "cardio-program-save-task-request");
    const QDomElement cardio = body.firstChildElement("cardio-program");
    EXPECT_EQ(cardio.firstChildElement("exercises").text(), "4");
    EXPECT_EQ(
        cardio.firstChildElement("zones").elementsByTagName("lower").item(0).toElement().text(),
        "90");
    // Also holds when "weeks" is missing altogether, since a null element has a null first child.
    EXPECT_TRUE(body.firstChildElement("weeks").firstChildElement().isNull());

    // One week, 2 to 8 March, must give exactly one "start-date" at whatever depth below "weeks".
    Orvo::Summary::Data results;
    monitor.saveProgram(program, {Orvo::Summary::Week(Orvo::Date(2026, 3, 2),
                                                      Orvo::Date(2026, 3, 8), results, false)});
    EXPECT_EQ(postedBody().firstChildElement("weeks").elementsByTagName("start-date").size(), 1);
    // Two saves give two entries, so the one with an empty week list was posted as well, and
    // neither was split into several posts.
    EXPECT_EQ(
        postedNames(),
        (QStringList{"program-current-task-request", "program-remove-task-request",
                     "cardio-program-save-task-request", "cardio-program-save-task-request"}));
    // Posting emits none of the three signals; they come with the replies.
    EXPECT_TRUE(phase.received.isEmpty());
}

// A read reply is the full truth about the current program: what it carries replaces the held
// info, and an empty one removes it.
TEST_F(ProgramMonitor, CurrentProgramReplyReplacesOrClearsTheHeldInfo) {
    reply("program-current-task-request",
          "<program-current-task-response><id>42</id><type>RunningProgram</type>"
          "<start>2026-03-02T08:00:00.000Z</start></program-current-task-response>");
    EXPECT_EQ(phase.received, QStringList{"currentProgramLoad"});
    TrainingProgramInfo* info = monitor.programInfo();
    // Stops the test here on null, as the lines below go through the pointer.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->id().value(), 42);
    EXPECT_EQ(info->type().value(), TrainingProgramInfo::RunningProgram);
    // Compares the day alone; the time of 08:00 is not checked.
    EXPECT_EQ(info->start().date(), QDate(2026, 3, 2));
    // The reply has no "end" element, and a missing date must come out as null and not as some
    // default.
    EXPECT_TRUE(info->end().isNull());

    // The web has no current program any more: the held one goes.
    reply("program-current-task-request",
          "<program-current-task-response></program-current-task-response>");
    // The signal comes for the empty reply too, so a receiver must check programInfo() for null
    // and not take the signal as proof of a program.
    EXPECT_EQ(phase.received.size(), 2);
    EXPECT_EQ(monitor.programInfo(), nullptr);
}

// Covers the three kinds of argument: another object, the held object itself, and null.
TEST_F(ProgramMonitor, SetProgramInfoCopiesOnlyAnotherObject) {
    TrainingProgramInfo given = programWithId(7);
    monitor.setProgramInfo(&given);
    TrainingProgramInfo* held = monitor.programInfo();
    ASSERT_TRUE(held);
    // The monitor holds an object of its own, so the caller's local may go out of scope.
    EXPECT_NE(held, &given);
    EXPECT_EQ(held->id().value(), 7);

    // Giving back the held pointer must leave the object alone. Deleting the old info first and
    // copying afterwards would read freed memory in this case.
    monitor.setProgramInfo(held);
    EXPECT_EQ(monitor.programInfo(), held);
    EXPECT_EQ(held->id().value(), 7);

    // Null is a valid argument and drops the held info.
    monitor.setProgramInfo(nullptr);
    EXPECT_EQ(monitor.programInfo(), nullptr);
}

// Info 3 is held from the start, so a reply that wrongly replaced or cleared it would show at the
// end.
TEST_F(ProgramMonitor, RemoveAndSaveRepliesKeepTheInfoAndForeignRepliesAreIgnored) {
    TrainingProgramInfo given = programWithId(3);
    monitor.setProgramInfo(&given);
    reply("program-remove-task-request",
          "<program-remove-task-response></program-remove-task-response>");
    // Carries a program with id 9, which must not take the place of the held id 3.
    reply("cardio-program-save-task-request",
          "<cardio-program-save-task-response><cardio-program><id>9</id></cardio-program>"
          "</cardio-program-save-task-response>");
    // Both foreign replies have the root element of a real read reply and differ only in the name
    // they arrive under: first another monitor's request, then this monitor's own response name.
    // If either were accepted, its empty body would clear the info and add a third signal.
    reply("event-read-task-request", "<program-current-task-response/>");
    reply("program-current-task-response", "<program-current-task-response/>");
    EXPECT_EQ(phase.received, (QStringList{"programRemoved", "programSaved"}));
    ASSERT_TRUE(monitor.programInfo());
    EXPECT_EQ(monitor.programInfo()->id().value(), 3);
}

// Same arrangement as the program fixture, with the two signals of this monitor.
class ExerciseTargetMonitor : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        monitor.setProvider(provider.get());
        phase.listen(&monitor, SIGNAL(SIGNAL_readExerciseTargetsReady()));
        phase.listen(&monitor, SIGNAL(SIGNAL_saveExerciseTargetsReady()));
    }
    // Request and response names in pairs, read before save.
    ExerciseTarget::SoapMonitor monitor{"esn-1",
                                        "Plover",
                                        "exercise-target-read-task-request",
                                        "exercise-target-read-task-response",
                                        "exercise-target-save-task-request",
                                        "exercise-target-save-task-response"};
    PhaseDouble phase;
};

// The ids go out as the one text given, comma included, and are not split into separate elements.
TEST_F(ExerciseTargetMonitor, TheSaveCarriesTheIdsText) {
    monitor.readExerciseTargets();
    EXPECT_EQ(postedBody().tagName(), "exercise-target-read-task-request");
    monitor.saveExerciseTargets("11,12");
    EXPECT_EQ(postedBody().tagName(), "exercise-target-save-task-request");
    EXPECT_EQ(postedBody().firstChildElement("ids").text(), "11,12");
    EXPECT_EQ(postedNames(), (QStringList{"exercise-target-read-task-request",
                                          "exercise-target-save-task-request"}));
}

// A read reply sets the whole list; it does not add to the one before.
TEST_F(ExerciseTargetMonitor, EveryReadReplyReplacesTheTargets) {
    reply("exercise-target-read-task-request",
          "<exercise-target-read-task-response><exercise-targets>"
          "<exercise-target index=\"0\"><id>11</id><name>Intervals</name></exercise-target>"
          "<exercise-target index=\"1\"><id>12</id><name>Long run</name></exercise-target>"
          "</exercise-targets></exercise-target-read-task-response>");
    // Ends the test on a wrong count, because the next two lines index into the list.
    ASSERT_EQ(monitor.exerciseTargets().size(), 2);
    EXPECT_EQ(monitor.exerciseTargets()[0].id().value(), 11);
    EXPECT_EQ(monitor.exerciseTargets()[1].name(), "Long run");

    reply("exercise-target-save-task-request",
          "<exercise-target-save-task-response><ids>11,12</ids>"
          "</exercise-target-save-task-response>");
    // The save reply repeats the ids but has no targets in it, and it must not empty the list.
    EXPECT_EQ(monitor.exerciseTargets().size(), 2);

    reply("exercise-target-read-task-request",
          "<exercise-target-read-task-response></exercise-target-read-task-response>");
    // A reply without "exercise-targets" means there are none. The event monitor further down
    // differs: there a reply without an event keeps the old one.
    EXPECT_TRUE(monitor.exerciseTargets().isEmpty());
    // Three replies, three signals, in order; the empty read is announced like the full one.
    EXPECT_EQ(phase.received,
              (QStringList{"SIGNAL_readExerciseTargetsReady", "SIGNAL_saveExerciseTargetsReady",
                           "SIGNAL_readExerciseTargetsReady"}));
}

// Same arrangement again. The monitor starts with no event, which the last test of this fixture
// relies on.
class EventMonitor : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        monitor.setProvider(provider.get());
        phase.listen(&monitor, SIGNAL(SIGNAL_readEventReady()));
        phase.listen(&monitor, SIGNAL(SIGNAL_saveEventReady()));
    }
    // Request and response names in pairs, read before save.
    Event::SoapMonitor monitor{"esn-1",
                               "Plover",
                               "event-read-task-request",
                               "event-read-task-response",
                               "event-save-task-request",
                               "event-save-task-response"};
    PhaseDouble phase;
};

// The held event survives an empty read and is what saveEvent() sends when it is given null.
TEST_F(EventMonitor, AReadWithoutEventKeepsTheHeldOneAndANullSaveSendsIt) {
    reply("event-read-task-request",
          "<event-read-task-response><event><id>5</id><date>2026-06-01</date>"
          "<name>Marathon</name></event></event-read-task-response>");
    ASSERT_TRUE(monitor.event());
    EXPECT_EQ(monitor.event()->name(), "Marathon");
    // The reply has a date without a time, and it must arrive as the same calendar day.
    EXPECT_EQ(monitor.event()->date(), QDate(2026, 6, 1));

    // No "event" element: the held Marathon stays, yet the read is still signalled, as the list at
    // the end shows.
    reply("event-read-task-request", "<event-read-task-response></event-read-task-response>");
    ASSERT_TRUE(monitor.event());
    EXPECT_EQ(monitor.event()->name(), "Marathon");

    // Null stands for "the one you hold" and does not clear it.
    monitor.saveEvent(nullptr);
    EXPECT_EQ(postedBody().tagName(), "event-save-task-request");
    EXPECT_EQ(postedBody().firstChildElement("event").firstChildElement("name").text(), "Marathon");
    // The held event itself may be given back.
    monitor.saveEvent(monitor.event());
    // With its own pointer given back, the monitor must not drop the event before copying it; the
    // name would be lost from the body.
    EXPECT_EQ(postedBody().firstChildElement("event").firstChildElement("name").text(), "Marathon");

    // The name "Other" in a save reply is not taken over; of the two kinds of reply, the read is
    // the one that changes the event.
    reply("event-save-task-request", "<event-save-task-response><event><name>Other</name></event>"
                                     "</event-save-task-response>");
    EXPECT_EQ(monitor.event()->name(), "Marathon");
    // Two reads and one save reply. The two saveEvent() calls above add nothing, since posting
    // does not signal.
    EXPECT_EQ(phase.received, (QStringList{"SIGNAL_readEventReady", "SIGNAL_readEventReady",
                                           "SIGNAL_saveEventReady"}));
}

// A save with a new event does two things: it keeps a copy as the held event and posts that event.
TEST_F(EventMonitor, AGivenEventReplacesTheHeldOne) {
    Object::Calendar::Event given;
    given.setName("Triathlon");
    monitor.saveEvent(&given);
    ASSERT_TRUE(monitor.event());
    // The held event is a separate object, so the local one may end with the test.
    EXPECT_NE(monitor.event(), &given);
    EXPECT_EQ(monitor.event()->name(), "Triathlon");
    EXPECT_EQ(postedBody().firstChildElement("event").firstChildElement("name").text(),
              "Triathlon");
}

// Null with nothing held leaves nothing to send. The monitor must post no empty event and must
// leave a line in the log.
TEST_F(EventMonitor, SavingWithNoEventAtAllPostsNothingAndSaysSo) {
    monitor.saveEvent(nullptr);
    // Read from the log, where each post leaves its request name, so an empty list means no post
    // at all.
    EXPECT_TRUE(postedNames().isEmpty());
    EXPECT_EQ(monitor.event(), nullptr);
    EXPECT_TRUE(logSince().contains("No calendar event to save; nothing sent."))
        << logSince().toStdString();
}

} // namespace
} // namespace MonitorTests
