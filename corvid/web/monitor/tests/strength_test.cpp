// The exercise and strength monitors: their requests and replies, and the
// strength workouts as the device library gets them.
#include "harness.h"

#include "corvid/web/monitor/exercisemonitor.h"
#include "corvid/web/monitor/strengthmonitor.h"
#include "corvid/web/soap/servicerequests.h"
#include "corvid/web/soap/transformtypes.h"
#include "corvid/web/soap/xmlhandler.h"

#include "liborvo/system/limit.h"

namespace MonitorTests {
namespace {

// Follows exercises and strength workouts from the posted request to what a reply leaves behind.
// Exercise headers arrive as signal arguments and are read from the PhaseDouble, while strength
// workouts are kept in two maps inside their monitor, which a signal only announces. The last test
// goes past the monitor's reply handling: it parses a reply itself and calls the static convert()
// with a converter that throws. The fixture adds nothing to MonitorTest and only gives the tests
// their suite name.
class ExerciseAndStrength : public MonitorTest {};

// Both requests are posted before either reply is given, and each reply is then matched to its
// operation by the request name.
TEST_F(ExerciseAndStrength, ExerciseCheckAndSave) {
    Corvid::Exercise::SoapMonitor monitor("ESN-5", "Plover", "exe-check-task-request",
                                          "exe-check-task-response", "exe-save-task-request",
                                          "exe-save-task-response");
    PhaseDouble phase;
    phase.listen(&monitor,
                 SIGNAL(SIGNAL_loadExerciseHeadersReady(
                     QList<Corvid::Object::Exercises::ExerciseHeader>)));
    phase.listen(&monitor,
                 SIGNAL(SIGNAL_saveExercisesReady(
                     QList<Corvid::Object::Exercises::ExerciseHeader>)));
    monitor.setProvider(provider.get());

    Corvid::Object::Exercises::ExerciseHeader header;
    header.setName(QStringLiteral("Run"));
    monitor.load({header});
    EXPECT_EQ(postedBody().tagName(), "exe-check-task-request");
    EXPECT_EQ(postedBody()
                  .firstChildElement("exercise-headers")
                  .firstChildElement()
                  .firstChildElement("name")
                  .text(),
              "Run");
    monitor.save({Corvid::Object::Exercises::Exercise()});
    EXPECT_EQ(postedBody().tagName(), "exe-save-task-request");
    // The save went out although the check had not been answered: the monitor does not hold one
    // operation back for the other.
    EXPECT_EQ(postedNames(), (QStringList{"exe-check-task-request", "exe-save-task-request"}));

    reply("exe-check-task-request",
          "<exe-check-task-response><exercise-headers><exercise-header index=\"0\"><id>4</id>"
          "</exercise-header><exercise-header index=\"1\"><id>5</id></exercise-header>"
          "</exercise-headers></exe-check-task-response>");
    ASSERT_EQ(phase.received, QStringList{"SIGNAL_loadExerciseHeadersReady"});
    // Guards the index below, which must not be used on a shorter list.
    ASSERT_EQ(phase.headers.size(), 2);
    EXPECT_EQ(phase.headers[1].id(), 5);

    reply("exe-save-task-request",
          "<exe-save-task-response><exercise-headers><exercise-header index=\"0\"><id>6</id>"
          "</exercise-header></exercise-headers></exe-save-task-response>");
    EXPECT_EQ(phase.received.last(), "SIGNAL_saveExercisesReady");
    // The check had left two headers in the double. One header now means that the save's signal
    // brought its own list.
    ASSERT_EQ(phase.headers.size(), 1);
    EXPECT_EQ(phase.headers[0].id(), 6);

    // Neither the check nor the save name: nothing.
    reply("test-check-task-request", "<exe-save-task-response/>");
    EXPECT_EQ(phase.received.size(), 2);
}

TEST_F(ExerciseAndStrength, StrengthWorkoutsKeyedByPositionInDeviceForm) {
    Corvid::Strength::SoapMonitor monitor("ESN-5", "Plover", "strength-read-task-request",
                                          "strength-read-task-response");
    PhaseDouble phase;
    phase.listen(&monitor, SIGNAL(workoutsLoaded()));
    monitor.setProvider(provider.get());
    // The maps exist before anything is loaded, so a caller may fetch the pointers early and look
    // into them after the signal.
    EXPECT_TRUE(monitor.favourites()->empty());
    EXPECT_TRUE(monitor.calendar()->empty());

    monitor.load();
    // The load is posted once and has not been answered, so the maps are still empty at this
    // point.
    EXPECT_EQ(postedNames(), QStringList{"strength-read-task-request"});
    // The header's fields stand directly under the request's element.
    EXPECT_TRUE(postedBody().firstChildElement("corvid-params").isNull());
    EXPECT_EQ(postedBody().firstChildElement("wrist-unit-name").text(), "Plover");

    // Two favourites with the same id; a name outside the basic plane.
    reply("strength-read-task-request",
          QStringLiteral(
              "<strength-read-task-response><favourites>"
              "<favourites index=\"0\"><id>9</id><name>Legs \u00e4 \U0001F3CB</name>"
              "<strength-exercises><strength-exercise index=\"0\"><name>squat</name>"
              "<sets>3</sets><weight>20</weight><repetitions><minimum>5</minimum>"
              "<maximum>8</maximum></repetitions></strength-exercise>"
              "<strength-exercise index=\"1\"><name>lunge</name><sets>2</sets></strength-exercise>"
              "</strength-exercises></favourites>"
              "<favourites index=\"1\"><id>9</id><name>Arms</name></favourites>"
              "</favourites><calendar><calendars index=\"0\"><id>1</id><name>Day</name>"
              "</calendars></calendar></strength-read-task-response>"));
    EXPECT_EQ(phase.received, QStringList{"workoutsLoaded"});
    // Kept for the rest of the test, to show that later replies change this same map.
    Corvid::Strength::Workouts* favourites = monitor.favourites();
    ASSERT_EQ(favourites->size(), 2u);
    // Both favourites have the id 9. A map keyed by id would hold one entry, so the keys 0 and 1
    // show that position is used.
    ASSERT_EQ(favourites->count(0), 1u);
    ASSERT_EQ(favourites->count(1), 1u);
    const Orvo::Strength::Workout& legs = favourites->at(0);
    // Compared as UTF-16, where the last character takes two code units. A conversion that handled
    // single units only would damage it.
    EXPECT_EQ(legs.name(), u"Legs \u00e4 \U0001F3CB");
    EXPECT_EQ(favourites->at(1).name(), u"Arms");
    ASSERT_EQ(legs.exercises().size(), 2u);
    const Orvo::Strength::Exercise& squat = legs.exercises()[0];
    EXPECT_EQ(squat.name(), u"squat");
    EXPECT_EQ(squat.repetitions().minimum(), 5u);
    EXPECT_EQ(squat.repetitions().maximum(), 8u);
    EXPECT_EQ(squat.sets(), 3u);
    // The comparison is exact, without a tolerance, so the expected value has to be built by the
    // same steps: the converter's result for 20 kilograms, roughly 44 pounds, plus 0.00005.
    EXPECT_EQ(squat.weight().pounds(), Orvo::Weight::Converter().pounds(20.0) + 0.00005);
    // This exercise came without weight and repetitions, and it is still converted and keeps its
    // place after the squat.
    EXPECT_EQ(legs.exercises()[1].name(), u"lunge");
    ASSERT_EQ(monitor.calendar()->size(), 1u);
    EXPECT_EQ(monitor.calendar()->at(0).name(), u"Day");

    // An empty list empties the map; the pointers stay the same.
    reply("strength-read-task-request",
          "<strength-read-task-response><calendar><calendars index=\"0\"><name>Next</name>"
          "</calendars></calendar></strength-read-task-response>");
    EXPECT_EQ(phase.received.size(), 2);
    // A caller that kept the pointer sees the new content without asking again. Replacing the map
    // object would leave such a caller with a dangling pointer.
    EXPECT_EQ(monitor.favourites(), favourites);
    // The reply had no favourites element, so the two earlier workouts are gone and not carried
    // over.
    EXPECT_TRUE(favourites->empty());
    // Day stood under the key 0 before. The new calendar takes the key over and is not placed
    // after it.
    EXPECT_EQ(monitor.calendar()->at(0).name(), u"Next");

    // Unnumbered workouts named like their list, and a newer service's
    // count after them: the count is no workout.
    reply("strength-read-task-request",
          "<strength-read-task-response><favourites><favourites><name>A</name></favourites>"
          "<favourites><name>B</name></favourites><total-count>2</total-count></favourites>"
          "<calendar><calendars><name>C</name></calendars><total-count>1</total-count>"
          "</calendar></strength-read-task-response>");
    EXPECT_EQ(phase.received.size(), 3);
    // The workouts have no index attribute here, so their order in the list gives the keys 0 and
    // 1. Had total-count been taken for a workout, there would be a third entry.
    ASSERT_EQ(favourites->size(), 2u);
    EXPECT_EQ(favourites->at(0).name(), u"A");
    EXPECT_EQ(favourites->at(1).name(), u"B");
    ASSERT_EQ(monitor.calendar()->size(), 1u);
    EXPECT_EQ(monitor.calendar()->at(0).name(), u"C");
}

// Refuses loads above 500 kilograms, as a device-library value would.
class RefusingConverter : public Orvo::Weight::Converter {
public:
    // Overrides a virtual method, so the conversion reaches this check through the base class that
    // it is written against.
    double pounds(double kilograms) const override {
        // Exactly 500 still passes; the test's 900 does not, and its 50 goes on to the ordinary
        // conversion.
        if (kilograms > 500)
            throw Orvo::Exception::OutOfRange<int>(static_cast<int>(kilograms),
                                                 Orvo::Limit<int>(0, 500));
        return Orvo::Weight::Converter::pounds(kilograms);
    }
};

// A refused value leaves its workout out instead of escaping from the reply
// handling; the other workouts keep their positions.
TEST_F(ExerciseAndStrength, AWorkoutTheDeviceLibraryRefusesIsLeftOut) {
    // The reply is parsed by hand because convert() takes the converter as an argument, which lets
    // the test put in its own. A reply sent through a monitor would not offer that.
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QStringLiteral(
        "<strength-read-task-response><favourites>"
        "<favourites index=\"0\"><name>A</name></favourites>"
        "<favourites index=\"1\"><name>B</name><strength-exercises><strength-exercise "
        "index=\"0\"><weight>900</weight></strength-exercise></strength-exercises></favourites>"
        "<favourites index=\"2\"><name>C</name><strength-exercises><strength-exercise "
        "index=\"0\"><weight>50</weight></strength-exercise></strength-exercises></favourites>"
        "</favourites></strength-read-task-response>")));
    const Transform::Types& types = *Common::getTransformTypes();
    Corvid::Soap::Requests::StrengthReadTaskResponse parsed;
    // Fills parsed from the document, using the type's descriptor and the dashed element names.
    // The weights are still plain numbers at this stage.
    XMLhandler().createObjectFromDom(
        "strength-read-task-response", &parsed, document, types,
        types.descriptor("Corvid::Soap::Requests::StrengthReadTaskResponse"),
        Transform::CaseDashNamingPolicy());
    // All three workouts survive the parsing, the one with 900 kilograms included. The one missing
    // later was therefore dropped by convert().
    ASSERT_EQ(parsed.favourites().size(), 3);

    const Corvid::Strength::Workouts converted =
        Corvid::Strength::SoapMonitor::convert(parsed.favourites(), RefusingConverter());
    // Workout 0 has no weight to convert, workout 1 throws at 900, and workout 2 converts its 50.
    // Two remain, and the loop over the list has gone on after the exception.
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted.at(0).name(), u"A");
    EXPECT_EQ(converted.count(1), 0u);
    // C keeps the key 2 and does not move up to 1, so a key still tells the position in the reply.
    EXPECT_EQ(converted.at(2).name(), u"C");
    // Made only to ask for its name(), which the log line must contain. Its value 0 is not the
    // refused 900 and plays no part.
    const Orvo::Exception::OutOfRange<int> refusal(0, Orvo::Limit<int>(0, 500));
    // The dropped workout leaves a trace: the log names it by its position, 1, and gives the
    // exception's name as the message.
    EXPECT_TRUE(logSince().contains(
        QStringLiteral("  Error in converting strength workout 1. Message: %0\n")
            .arg(QString::fromLatin1(refusal.name()))))
        << logSince().toStdString();
}

} // namespace
} // namespace MonitorTests
