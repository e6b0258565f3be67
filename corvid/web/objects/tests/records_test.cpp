// Zones, strength, program and summary objects, laps, ranges, samples,
// activity, test and exercise header objects: their XML under the request
// options with their defaults and element order, and their copy,
// assignment, clone and ownership rules.
#include "corvid/web/objects/exercisedata.h"
#include "corvid/web/objects/program.h"
#include "corvid/web/objects/records.h"
#include "corvid/web/objects/strength.h"
#include "corvid/web/objects/tests/cases.h"
#include "corvid/web/objects/tests/schema.h"
#include "corvid/web/objects/zones.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace Corvid::Object;
using Corvid::Nullable;

using namespace Cases;

// Each row holds a label, a callable that renders one object and the XML expected from it. The
// order of the elements belongs to the class: Zone writes upper before lower although its
// constructor takes lower first, while the two limit classes write lower before upper. Durations
// that were never set still appear, as PT0S.
TEST(ZoneObjects, ElementOrderAndDefaults) {
    expectRenders({
        {"Zone", rendered<Zones::Zone>(),
         "<x><in-zone>PT0S</in-zone><upper>0</upper><lower>0</lower></x>"},
        {"Zone with bounds and calories",
         [] {
             // Calories go in by address, so this variable has to live until render() has
             // returned. Passing nullptr, as the next row does, leaves the calories element out
             // instead of writing 0.
             const int calories = 250;
             return Schema::render(Zones::Zone(minutes(3), 120, 150, &calories), "x");
         },
         "<x><in-zone>PT3M</in-zone><upper>150</upper><lower>120</lower>"
         "<calories>250</calories></x>"},
        {"Zone without calories",
         [] { return Schema::render(Zones::Zone(minutes(3), 1, 2, nullptr), "x"); },
         "<x><in-zone>PT3M</in-zone><upper>2</upper><lower>1</lower></x>"},
        {"HeartRateLimit",
         rendered<Zones::HeartRateLimit>([](Zones::HeartRateLimit& l) { l.setLimits(120, 150); }),
         "<x><below-zone>PT0S</below-zone><in-zone>PT0S</in-zone><above-zone>PT0S</above-zone>"
         "<lower>120</lower><upper>150</upper></x>"},
        {"SpeedLimit",
         rendered<Zones::SpeedLimit>([](Zones::SpeedLimit& l) { l.setLimits(8.5, 12.25); }),
         "<x><below-zone>PT0S</below-zone><in-zone>PT0S</in-zone><above-zone>PT0S</above-zone>"
         "<lower>8.5</lower><upper>12.25</upper></x>"},
        {"Focus", rendered<Zones::Focus>(),
         "<x><below-zone>PT0S</below-zone><in-zone>PT0S</in-zone><above-zone>PT0S</above-zone>"
         "</x>"},
        {"ActivityZone", rendered<Zones::ActivityZone>(), "<x><in-zone>PT0S</in-zone></x>"},
        {"SummaryZone",
         rendered<Zones::SummaryZone>([](Zones::SummaryZone& z) { z.setInZone(minutes(5)); }),
         "<x><in-zone>PT5M</in-zone></x>"},
        {"ActivityInfo",
         rendered<Zones::Activity::ActivityInfo>([](Zones::Activity::ActivityInfo& a) {
             // The fitness time is left unset on purpose: its element still appears as PT0S
             // between steps and in-health-zone, so a default duration is not treated as a missing
             // value.
             a.setSteps(1200);
             a.setInHealthZone(minutes(7));
         }),
         "<x><steps>1200</steps><in-fitness-zone>PT0S</in-fitness-zone>"
         "<in-health-zone>PT7M</in-health-zone></x>"},
    });
}

// clone() returns a new object that the caller must free, hence the unique_ptr around each result.
// The static type is a base class, so the real class is read back through the meta object. Fitness
// and health zones come back as plain Zone objects, and code that tells zones apart by class can't
// recognise them after cloning.
TEST(ZoneObjects, ClonesKeepTheClassExceptFitnessAndHealthZones) {
    const int calories = 40;
    Zones::HeartRate::FatBurnZone fatBurn;
    fatBurn.setLimits(100, 130);
    std::unique_ptr<Zones::Zone> fatBurnClone(fatBurn.clone());
    EXPECT_STREQ(fatBurnClone->metaObject()->className(),
                 "Corvid::Object::Zones::HeartRate::FatBurnZone");
    // FatBurnZone can be cast to HeartRateZone but CardioZone, further down, cannot, even though
    // both live in the HeartRate namespace. Code that selects zones with this cast gets null for a
    // cardio zone.
    EXPECT_TRUE(qobject_cast<Zones::HeartRateZone*>(fatBurnClone.get()));
    EXPECT_EQ(fatBurnClone->upper(), 130);

    Zones::HeartRate::CardioZone cardio;
    std::unique_ptr<Zones::Zone> cardioClone(cardio.clone());
    EXPECT_STREQ(cardioClone->metaObject()->className(),
                 "Corvid::Object::Zones::HeartRate::CardioZone");
    EXPECT_FALSE(qobject_cast<Zones::HeartRateZone*>(cardioClone.get()));

    Zones::Activity::FitnessZone fitness;
    fitness.setInZone(minutes(2));
    fitness.setLimits(1, 2);
    // Time, limits and calories are all set before cloning, so the checks below can show that the
    // clone loses only its class: it still reports PT2M, lower 1 and 40 calories.
    fitness.setCalories(Nullable<int>(&calories));
    EXPECT_EQ(fitness.objectName(), "FitnessZone");
    std::unique_ptr<Zones::Zone> fitnessClone(fitness.clone());
    EXPECT_STREQ(fitnessClone->metaObject()->className(), "Corvid::Object::Zones::Zone");
    EXPECT_EQ(fitnessClone->inZone().toString(), "PT2M");
    EXPECT_EQ(fitnessClone->lower(), 1);
    EXPECT_EQ(fitnessClone->calories().value(), 40);
    Zones::Activity::HealthZone health;
    EXPECT_EQ(health.objectName(), "HealthZone");
    std::unique_ptr<Zones::Zone> healthClone(health.clone());
    EXPECT_STREQ(healthClone->metaObject()->className(), "Corvid::Object::Zones::Zone");

    Zones::SpeedLimit speed;
    speed.setLimits(3.5, 4.5);
    std::unique_ptr<Zones::Focus> speedClone(speed.clone());
    // This has to be an ASSERT: the static_cast on the next line is undefined behaviour if the
    // clone is not a SpeedLimit, so the test must stop here in that case.
    ASSERT_TRUE(qobject_cast<Zones::SpeedLimit*>(speedClone.get()));
    EXPECT_EQ(static_cast<Zones::SpeedLimit*>(speedClone.get())->upper(), 4.5);

    Zones::ActivityZone activity;
    EXPECT_EQ(activity.objectName(), "ActivityZone");
    std::unique_ptr<Zones::Base> activityClone(activity.clone());
    EXPECT_TRUE(qobject_cast<Zones::ActivityZone*>(activityClone.get()));
    EXPECT_EQ(activityClone->objectName(), "ActivityZone");
}

// QObject can be neither copied nor assigned, so each class defines both operations itself and
// decides what becomes of the object name. For Zone, a copy starts without a name and an
// assignment takes over the source's name; both take the values. Other classes in these tests
// choose differently, so check the class before relying on the name.
TEST(ZoneObjects, CopiesLeaveTheNameAssignmentsTakeIt) {
    Zones::Zone source(minutes(1), 10, 20);
    source.setObjectName(QStringLiteral("source"));
    const Zones::Zone copy(source);
    EXPECT_TRUE(copy.objectName().isEmpty());
    EXPECT_EQ(copy.lower(), 10);
    EXPECT_EQ(copy.upper(), 20);
    Zones::Zone assigned;
    assigned = source;
    EXPECT_EQ(assigned.objectName(), "source");
    EXPECT_EQ(assigned.inZone().toString(), "PT1M");

    Zones::Activity::ActivityInfo info;
    info.setInFitnessZone(minutes(4));
    const Zones::Activity::ActivityInfo infoCopy(info);
    EXPECT_EQ(infoCopy.inFitnessZone().toString(), "PT4M");
    // The zone inside the copied info still carries the name its class is built with, whereas the
    // plain Zone copied above ends up with none.
    EXPECT_EQ(infoCopy.fitnessZone().objectName(), "FitnessZone");
}

TEST(StrengthObjects, RepetitionsSetsAndWorkouts) {
    Strength::RepetitionsLimit limit(8, 12);
    EXPECT_EQ(limit.objectName(), "RepetitionsLimit");
    limit.setObjectName(QStringLiteral("mine"));
    // The temporary on the right is itself named RepetitionsLimit by its constructor. Assignment
    // takes its 3 and 5 but leaves the target's own name, and the copy constructor checked below
    // does carry the name over. That is the reverse of Zone.
    limit = Strength::RepetitionsLimit(3, 5);
    EXPECT_EQ(limit.objectName(), "mine");
    EXPECT_EQ(limit.minimum(), 3);
    EXPECT_EQ(Strength::RepetitionsLimit(limit).objectName(), "mine");

    Strength::StrengthExercise bench(QStringLiteral("bench"), 300, 60.5, limit);
    // The constructor and the getter handle the full int, so 300 comes back unchanged here. Only
    // the property write that follows narrows it.
    EXPECT_EQ(bench.sets(), 300);
    // Through the property, as a document writes it.
    bench.setProperty("sets", 300);
    // The property keeps the low 8 bits, and 300 - 256 = 44. The same count can therefore read as
    // 300 or 44 depending on the way it was set.
    EXPECT_EQ(bench.sets(), 44);

    Strength::Workout workout;
    workout.setObjectName(QStringLiteral("workout"));
    // The variant is built from a type id looked up by name, so the class must be registered with
    // Qt's meta type system under exactly this name; an unknown name gives id 0 and an invalid
    // variant. The constructor copies the object behind the pointer, which is why a stack object
    // will do.
    workout.strengthExercises().insert(QVariant(0), QVariant(QMetaType::type(
        "Corvid::Object::Strength::StrengthExercise"), &bench));
    const Strength::StrengthExercise squat(QStringLiteral("squat"), 3, 80,
                                           Strength::RepetitionsLimit(5, 8));
    workout.strengthExercises().insert(QVariant(1), QVariant(QMetaType::type(
        "Corvid::Object::Strength::StrengthExercise"), &squat));
    // The first exercise shows 44 sets because the property write came before the insert, and its
    // repetitions are the 3 and 5 assigned to the limit earlier. The key given to insert() appears
    // as the index attribute.
    EXPECT_EQ(Schema::render(workout),
              "<workout><id>0</id><strength-exercises>"
              "<strength-exercise index=\"0\"><name>bench</name><sets>44</sets>"
              "<weight>60.5</weight><repetitions><minimum>3</minimum><maximum>5</maximum>"
              "</repetitions></strength-exercise>"
              "<strength-exercise index=\"1\"><name>squat</name><sets>3</sets>"
              "<weight>80</weight><repetitions><minimum>5</minimum><maximum>8</maximum>"
              "</repetitions></strength-exercise>"
              "</strength-exercises></workout>");

    // Copies share the exercises until one of them changes them.
    Strength::Workout copy(workout);
    EXPECT_EQ(copy.strengthExerciseList().size(), 2);
    // clear() works on the copy's own list from this point on. If it reached the shared data, the
    // workout would lose its two exercises as well.
    copy.strengthExercises().clear();
    EXPECT_EQ(workout.strengthExerciseList().size(), 2);

    // An exercise read from a document keeps only 8 bits of its sets.
    Strength::Workout read;
    Schema::read("<workout><strength-exercises><strength-exercise index=\"0\">"
                 "<sets>300</sets></strength-exercise></strength-exercises></workout>",
                 read);
    ASSERT_EQ(read.strengthExerciseList().size(), 1);
    EXPECT_EQ(read.strengthExerciseList()[0].sets(), 44);
}

TEST(ProgramObjects, ElementOrderAndDefaults) {
    // Targets and results are both SummaryData, so an untouched week writes this same block in
    // each. Week itself leaves out a start date that was never set, but does write its default
    // advice and feedback.
    const QString emptyTotals = QStringLiteral(
        "<duration>PT0S</duration><calories>0</calories><exercises>0</exercises>"
        "<distance>0</distance><zones/>");
    EXPECT_EQ(Schema::render(Summary::Week(), "x"),
              "<x><id>0</id><advice>NO_ADVICE</advice><feedback>NO_FEEDBACK</feedback><targets>" +
                  emptyTotals + "</targets><results>" + emptyTotals + "</results></x>");
    expectRenders({
        {"Week with dates and keys",
         rendered<Summary::Week>([](Summary::Week& w) {
             w.setStartDate(QDate(2011, 3, 7));
             w.setAdvice(Summary::Week::TRAIN_AS_PLANNED);
             w.setFeedback(Summary::Week::EXCELLENT_RECOVERY_WEEK);
             // Only the targets are filled, so the results must still show the empty totals: the
             // two blocks of a week don't share data.
             Summary::SummaryData targets;
             targets.setZones({Zones::SummaryZone(minutes(30))});
             w.setTargets(targets);
         }),
         "<x><id>0</id><start-date>2011-03-07</start-date><advice>TRAIN_AS_PLANNED</advice>"
         "<feedback>EXCELLENT_RECOVERY_WEEK</feedback><targets><duration>PT0S</duration>"
         "<calories>0</calories><exercises>0</exercises><distance>0</distance><zones>"
         "<zone index=\"0\"><in-zone>PT30M</in-zone></zone></zones></targets><results>"
         "<duration>PT0S</duration><calories>0</calories><exercises>0</exercises>"
         "<distance>0</distance><zones/></results></x>"},
        {"CardioProgram", rendered<Program::CardioProgram>(),
         "<x><id>0</id><active>false</active><exercises>0</exercises><calories>0</calories>"
         "<zones/></x>"},
        {"CardioProgram with zones",
         rendered<Program::CardioProgram>([](Program::CardioProgram& p) {
             // A cardio program writes a duration only once it has been set; the default row above
             // has no such element. SummaryData differs here and writes PT0S even when untouched.
             p.setDuration(minutes(45));
             // The zones are handed over as raw pointers and the program takes charge of them, so
             // nothing here deletes them. The cardio zone is written as an ordinary zone element;
             // its class does not show in the XML.
             p.setZones({new Zones::Zone(minutes(20), 120, 140),
                         new Zones::HeartRate::CardioZone()});
         }),
         "<x><id>0</id><active>false</active><duration>PT45M</duration><exercises>0</exercises>"
         "<calories>0</calories><zones><zone index=\"0\"><in-zone>PT20M</in-zone>"
         "<upper>140</upper><lower>120</lower></zone><zone index=\"1\"><in-zone>PT0S</in-zone>"
         "<upper>0</upper><lower>0</lower></zone></zones></x>"},
        {"TrainingProgramInfo", rendered<Program::TrainingProgramInfo>(), "<x/>"},
        {"TrainingProgramInfo with values",
         rendered<Program::TrainingProgramInfo>([](Program::TrainingProgramInfo& t) {
             // present() wraps a value as a set Nullable. Unset ones leave no element, which is
             // why the default object is just an empty root, and the enum values are written by
             // their key names.
             t.setId(present(9));
             t.setType(present(Program::TrainingProgramInfo::RunningProgram));
             t.setGoal(present(Program::TrainingProgramInfo::T120));
         }),
         "<x><id>9</id><type>RunningProgram</type><goal>T120</goal></x>"},
    });
}

// Copies hold the same zone pointers, not zones of their own, and a zone may be deleted only when
// no copy shares it any longer. QPointer turns null as soon as its QObject is destroyed, so the
// test can watch for that moment without touching freed memory.
TEST(ProgramObjects, CopiesOfACardioProgramShareItsZonesAndFreeThemLast) {
    auto* zone = new Zones::Zone(minutes(1), 1, 2);
    QPointer<Zones::Zone> alive(zone);
    auto program = std::make_unique<Program::CardioProgram>();
    program->setObjectName(QStringLiteral("program"));
    program->setZones({zone});
    Program::CardioProgram copy(*program);
    EXPECT_EQ(copy.objectName(), "program");
    EXPECT_EQ(copy.zoneList(), (QList<Zones::Zone*>{zone}));
    Program::CardioProgram assigned;
    assigned = copy;
    // Here the copy constructor carries the name and assignment does not, the opposite of Zone.
    EXPECT_TRUE(assigned.objectName().isEmpty());
    program.reset();
    // The program that was first given the zone is gone, but two others still list it. Freeing it
    // with its first owner would leave both with a dangling pointer.
    EXPECT_FALSE(alive.isNull());
    // Replacing the zones keeps the old ones until no copy can reach them.
    auto* other = new Zones::Zone();
    QPointer<Zones::Zone> otherAlive(other);
    // Only this copy's list changes. The assigned program still lists the first zone, so that zone
    // has to survive the replacement.
    copy.setZones({other});
    EXPECT_FALSE(alive.isNull());
    // This drops the assigned program's share. The second zone is still listed by the copy and
    // must stay alive.
    assigned = Program::CardioProgram();
    EXPECT_FALSE(otherAlive.isNull());
    // The zones left in the copy's pool go with it; zones read from a
    // document are freed with the program they were read into.
    {
        Program::CardioProgram read;
        read.setObjectName(QStringLiteral("cardio"));
        // The second zone element is empty but still yields an object with default values, so the
        // list has two entries.
        Schema::read("<cardio><zones><zone index=\"0\"><upper>3</upper></zone>"
                     "<zone index=\"1\"/></zones></cardio>",
                     read);
        ASSERT_EQ(read.zoneList().size(), 2);
        EXPECT_EQ(read.zoneList()[0]->upper(), 3);
    }
    // The new program takes its share before the copy gives up its own, so at no point are the
    // zones without an owner. It sits on the heap so that the delete below marks the exact moment
    // the last share ends, and both zones, the replaced one included, must go with it.
    Program::CardioProgram* last = new Program::CardioProgram(copy);
    copy = Program::CardioProgram();
    EXPECT_FALSE(otherAlive.isNull());
    delete last;
    EXPECT_TRUE(otherAlive.isNull());
    EXPECT_TRUE(alive.isNull());
}

// Summary zones are held by value, unlike those of a cardio program. The same zone passed twice
// gives two entries, and changing the original to 9 minutes afterwards leaves the stored ones at
// PT2M. Clearing a copy's zones leaves the source with its two.
TEST(ProgramObjects, SummaryDataCopiesZonesAndShares) {
    Summary::SummaryData data;
    Zones::SummaryZone zone(minutes(2));
    data.setZones({zone, zone});
    zone.setInZone(minutes(9));
    EXPECT_EQ(data.zoneList().at(0).inZone().toString(), "PT2M");
    Summary::SummaryData copy(data);
    copy.zones().clear();
    EXPECT_EQ(data.zoneList().size(), 2);
    Summary::Week week;
    week.setResults(data);
    const Summary::Week weekCopy(week);
    EXPECT_EQ(weekCopy.results().zoneList().size(), 2);
}

// A new lap still writes a speed element, since a speed range has a type, RUNNING, from the start.
// Ranges with nothing set, such as heart rate, leave no element.
TEST(LapsAndRanges, ElementOrderAndDefaults) {
    expectRenders({
        {"Lap", rendered<Lap>(), "<x><duration>PT0S</duration><speed><type>RUNNING</type></speed></x>"},
        {"Lap with combined setters",
         rendered<Lap>([](Lap& lap) {
             HeartRateRange heartRate;
             heartRate.setMaximum(present(181));
             // The combined setters spread their arguments over the XML: 170 lands under the end
             // element, and the range with 181 becomes heart-rate. In the calls below, null
             // arguments write nothing, 250 joins the end element, and the second distance and
             // second duration do not appear in the output.
             lap.setHeartRate(present(170), heartRate);
             SpeedRange speed;
             speed.setType(SpeedRange::CYCLING);
             speed.setAverage(present(31.5));
             lap.setSpeed(Nullable<double>(), speed);
             lap.setAltitude(present(12.0), Nullable<double>(), present(250));
             lap.setDistances(present(1000.0), present(5000.0));
             lap.setDurations(minutes(4), minutes(20));
             lap.setStartTime(QDateTime(QDate(2011, 6, 1), QTime(8, 0), Qt::UTC));
             lap.setPace(present(4.5));
         }),
         "<x><duration>PT4M</duration><heart-rate><maximum>181</maximum></heart-rate>"
         "<speed><type>CYCLING</type><average>31.5</average></speed><ascent>12</ascent>"
         "<distance>1000</distance><end><heart-rate>170</heart-rate><altitude>250</altitude>"
         "</end><start-time>2011-06-01T08:00:00.000Z</start-time><pace>4.5</pace></x>"},
        {"AltitudeRange", rendered<AltitudeRange>([](AltitudeRange& r) {
             r.setDeclineMax(present(-8.5));
         }),
         "<x><decline-max>-8.5</decline-max></x>"},
        {"AltitudeRange order", rendered<AltitudeRange>([](AltitudeRange& r) {
             // The setters run in the reverse of the expected order, and the distinct values 1, 2
             // and 3 show that element order comes from the class and not from the order of calls.
             r.setInclineMax(present(1.0));
             r.setMaximum(present(2.0));
             r.setMinimum(present(3.0));
         }),
         "<x><minimum>3</minimum><maximum>2</maximum><incline-max>1</incline-max></x>"},
        {"PedalIndexRange", rendered<PedalIndexRange>([](PedalIndexRange& r) {
             r.setAverage(present(50));
         }),
         "<x><average>50</average></x>"},
        {"Move", rendered<Move>(),
         "<x><activity> </activity><weight>0</weight><sets>0</sets><repetitions>"
         "<minimum>0</minimum><maximum>0</maximum></repetitions><timestamp>PT0S</timestamp>"
         "<duration>PT0S</duration></x>"},
    });
}

TEST(LapsAndRanges, StartTimesBefore1971AreDropped) {
    struct Case {
        QDateTime time;
        bool kept;
    };
    // The rows close in on the limit from both sides: 23:59 on the last day of 1970 is dropped and
    // midnight UTC on 1 January 1971 is kept. A null time counts as dropped too.
    const Case cases[] = {
        {QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC), false},
        {QDateTime(QDate(1970, 12, 31), QTime(23, 59), Qt::UTC), false},
        {QDateTime(), false},
        {QDateTime(QDate(1971, 1, 1), QTime(0, 0), Qt::UTC), true},
        {QDateTime(QDate(2011, 5, 6), QTime(7, 8), Qt::UTC), true},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh lap, so that a dropped time shows as an invalid start time and
        // not as one left by an earlier row.
        Lap lap;
        lap.setStartTime(c.time);
        EXPECT_EQ(lap.startTime().isValid(), c.kept) << c.time.toString().toStdString();
        // The XML must agree with the getter: a dropped time leaves no start-time element at all,
        // not an empty one.
        EXPECT_EQ(Schema::render(lap).contains(QStringLiteral("start-time")), c.kept);
    }
}

TEST(LapsAndRanges, RangeAssignmentTakesValuesOnly) {
    SpeedRange source;
    source.setObjectName(QStringLiteral("source"));
    source.setType(SpeedRange::CYCLING);
    source.setMinimum(present(1.5));
    SpeedRange target;
    // The target keeps its own empty name and gets values of its own: raising the source's minimum
    // to 2.5 afterwards leaves the target at 1.5.
    target = source;
    EXPECT_TRUE(target.objectName().isEmpty());
    EXPECT_EQ(target.type(), SpeedRange::CYCLING);
    EXPECT_EQ(target.minimum().value(), 1.5);
    source.setMinimum(present(2.5));
    EXPECT_EQ(target.minimum().value(), 1.5);
}

TEST(MovesAndResults, ResultsAreCopiedDeeplyAndOwned) {
    const Strength::StrengthExercise curl(QStringLiteral("curl"), 300, 12.5,
                                          Strength::RepetitionsLimit(8, 10));
    const QDateTime start(QDate(2011, 1, 2), QTime(10, 0));
    // The result takes its name and counts from the exercise, and its sets are narrowed to 8 bits
    // on the way, so 300 becomes 44. The timestamp stays PT0S although a start time is passed in.
    auto* result = new Strength::StrengthResult(curl, start, start.addSecs(60), 7, 2);
    EXPECT_EQ(result->sets(), 44);
    EXPECT_EQ(result->activity(), "curl");
    EXPECT_EQ(result->timestamp().toString(), "PT0S");
    EXPECT_EQ(result->wid(), 7);
    result->setDuration(minutes(1));

    auto move = std::make_unique<Move>();
    move->setResults({result});
    Move copy(*move);
    ASSERT_EQ(copy.results().size(), 1);
    // The copy must hold a different object with equal values. Were the pointer shared, both moves
    // would own the same result.
    EXPECT_NE(copy.results()[0], result);
    EXPECT_EQ(copy.results()[0]->duration().toString(), "PT1M");
    EXPECT_EQ(copy.results()[0]->end(), start.addSecs(60));
    QPointer<Strength::StrengthResult> alive(result);
    // The move is given the very pointer it already owns. The setter must not delete its old
    // results before noticing that one of them is in the new list.
    move->setResults({result});
    EXPECT_FALSE(alive.isNull());
    move.reset();
    EXPECT_TRUE(alive.isNull());
}

// The list is allocated on the heap because the setters it is passed to take ownership. A list
// from here that is not handed to such a setter has to be deleted by the caller.
QList<double>* doubles(std::initializer_list<double> values) {
    return new QList<double>(values);
}

// Copies point to the same lists, so a change made in place through one object is seen by the
// others, while a setter replaces the list for its own object only.
TEST(SampleLists, CopiesShareTheListsAndTheLastFreesThem) {
    auto samples = std::make_unique<Samples>();
    samples->setSpeed(doubles({1.5, 2}));
    samples->heartRate()->append(120);
    samples->heartRate()->append(121);
    const Samples copy(*samples);
    EXPECT_EQ(copy.speed(), samples->speed());
    // The copy is const, yet its getter returns a pointer to a list that can be changed, so this
    // empties the speeds of both objects.
    copy.speed()->clear();
    EXPECT_TRUE(samples->speed()->isEmpty());
    samples->setSpeed(doubles({3}));
    // The copy still has the old, emptied list, which must not have been deleted when the other
    // object was given a new one.
    EXPECT_EQ(copy.speed()->size(), 0);

    SamplesInfo info(*samples);
    info.setNote(QStringLiteral("intervals"));
    samples.reset();
    // The lists outlive the object they were made for.
    EXPECT_EQ(Schema::render(info),
              "<samples-info><samples><heart-rate>120,121</heart-rate><speed>3</speed>"
              "</samples><note>intervals</note></samples-info>");

    SamplesInfo read;
    // Numbers are fitted to the type of the list: 250.9 is stored as 250 in the 16-bit power list.
    // Speed is missing from the document, and its list is then empty and not null.
    Schema::read("<samples-info><samples><cadence>80,81</cadence><power>250.9</power>"
                 "</samples><note>n</note></samples-info>",
                 read);
    EXPECT_EQ(*read.samples().cadence(), (QList<quint8>{80, 81}));
    EXPECT_EQ(*read.samples().power(), (QList<quint16>{250}));
    EXPECT_TRUE(read.samples().speed()->isEmpty());
    EXPECT_EQ(read.note(), "n");
}

// Markers own their list and copy it in full, in contrast to Samples, so a change made through one
// object never reaches the other.
TEST(SleepMarkers, OwnedAndCopiedDeeply) {
    Markers markers;
    markers.setSleepIndexes(new QList<SleepIndex>{SleepIndex(2760, 780)});
    Markers copy(markers);
    ASSERT_NE(copy.sleepIndexes(), markers.sleepIndexes());
    (*copy.sleepIndexes())[0].setUpper(-1);
    EXPECT_EQ(markers.sleepIndexes()->at(0).upper(), 780);
    // Passing back the list already held must leave it intact. A setter that deleted the old list
    // first would be left holding freed memory.
    markers.setSleepIndexes(markers.sleepIndexes());
    EXPECT_EQ(markers.sleepIndexes()->size(), 1);
    // Assignment replaces the copy's list, with the -1 written into it above, by a new copy of the
    // source's, so upper reads 780 again.
    copy = markers;
    EXPECT_EQ(copy.sleepIndexes()->at(0).upper(), 780);
    EXPECT_EQ(Schema::render(copy), "<markers><sleep-indexes>2760:780</sleep-indexes></markers>");
    markers.setSleepIndexes(nullptr);
    EXPECT_EQ(Schema::render(markers), "<markers/>");

    SleepIndex index(1, 2);
    index.setObjectName(QStringLiteral("period"));
    SleepIndex assigned;
    assigned = index;
    EXPECT_EQ(assigned.objectName(), "period");
    std::unique_ptr<SleepIndex> clone(index.clone());
    EXPECT_EQ(clone->lower(), 1);
    EXPECT_EQ(clone->upper(), 2);
}

// The samples element can be fed from a list of numbers or from a text. Whichever is set, and even
// when both are, the record writes a single element.
TEST(ActivityRecords, SamplesAreOneElementEitherWay) {
    expectRenders({
        {"default", rendered<Activity::ActivityRecord>(),
         "<x><calories>0</calories><activity-zones/></x>"},
        {"no MET values",
         rendered<Activity::ActivityRecord>([](Activity::ActivityRecord& r) {
             r.setSamplesText(QStringLiteral(""));
         }),
         "<x><calories>0</calories><activity-zones/><samples></samples></x>"},
        {"MET values",
         rendered<Activity::ActivityRecord>([](Activity::ActivityRecord& r) {
             // The setters are called out of element order; the date still comes first in the XML
             // and the samples come after the zones.
             r.setSamples(doubles({1.5, 2}));
             r.setDate(QDate(2011, 2, 3));
             r.setActiveSteps(present(4000));
             auto* markers = new Markers();
             markers->setSleepIndexes(new QList<SleepIndex>{SleepIndex(2760, 780)});
             r.setSampleMarkers(markers);
             auto* zone = new Zones::ActivityZone();
             zone->setInZone(minutes(15));
             // The registered type is a pointer here, so the variant needs the address of the
             // pointer variable and copies the pointer, not the zone. For the strength exercises
             // the type is the class itself and the object is copied.
             r.activityZones().insert(
                 QVariant(0), QVariant(QMetaType::type("Corvid::Object::Zones::Base*"), &zone));
         }),
         "<x><date>2011-02-03</date><calories>0</calories><active-steps>4000</active-steps>"
         "<activity-zones><activity-zone index=\"0\"><in-zone>PT15M</in-zone></activity-zone>"
         "</activity-zones><samples>1.5,2</samples><sample-markers><sleep-indexes>2760:780"
         "</sleep-indexes></sample-markers></x>"},
        {"MET values beside the empty text",
         rendered<Activity::ActivityRecord>([](Activity::ActivityRecord& r) {
             // The text is set after the list but neither replaces it nor adds a second element:
             // the list's 0.875 is what gets written.
             r.setSamples(doubles({0.875}));
             r.setSamplesText(QStringLiteral(""));
         }),
         "<x><calories>0</calories><activity-zones/><samples>0.875</samples></x>"},
        {"an empty MET list and the empty text",
         rendered<Activity::ActivityRecord>([](Activity::ActivityRecord& r) {
             r.setSamples(doubles({}));
             r.setSamplesText(QStringLiteral(""));
         }),
         "<x><calories>0</calories><activity-zones/><samples></samples></x>"},
    });
}

// One copy mixes two rules: the sample list and the markers are duplicated, so each record frees
// its own, while the zones are shared by pointer and must live as long as some record still lists
// them.
TEST(ActivityRecords, CopiesOwnTheirListsAndShareTheirZones) {
    auto record = std::make_unique<Activity::ActivityRecord>();
    record->setSamples(doubles({1}));
    record->setSampleMarkers(new Markers());
    Zones::Base* zone = new Zones::Base();
    QPointer<Zones::Base> alive(zone);
    record->activityZones().insert(
        QVariant(0), QVariant(QMetaType::type("Corvid::Object::Zones::Base*"), &zone));
    const Activity::ActivityRecord copy(*record);
    EXPECT_NE(copy.samples(), record->samples());
    EXPECT_EQ(*copy.samples(), (QList<double>{1}));
    EXPECT_NE(copy.sampleMarkers(), record->sampleMarkers());
    EXPECT_EQ(copy.activityZoneList(), (QList<Zones::Base*>{zone}));
    record.reset();
    EXPECT_FALSE(alive.isNull());
    // Reading through the pointer after the first record is gone shows that the copy's entry still
    // refers to a live zone.
    EXPECT_EQ(copy.activityZoneList().at(0)->inZone().toString(), "PT0S");

    // A reply fills the MET list from its "samples" element, never the text.
    Activity::ActivityRecord read;
    // The samples come before the zones in this document, although a record writes them after.
    // Reading does not depend on the order used for writing.
    Schema::read("<record><samples>2.5,3</samples><activity-zones>"
                 "<activity-zone index=\"0\"><in-zone>PT1M</in-zone></activity-zone>"
                 "</activity-zones></record>",
                 read);
    ASSERT_TRUE(read.samples());
    EXPECT_EQ(*read.samples(), (QList<double>{2.5, 3}));
    EXPECT_TRUE(read.samplesText().isNull());
    ASSERT_EQ(read.activityZoneList().size(), 1);
    EXPECT_EQ(read.activityZoneList()[0]->inZone().toString(), "PT1M");
}

TEST(TestsAndHeaders, ClonesEqualityAndDefaults) {
    // A unit's clock time, written with the program's "Z".
    const QDateTime when(QDate(2011, 4, 5), QTime(6, 7), Qt::UTC);
    const Tests::Aptrix aptrix(3, when, 52);
    std::unique_ptr<Tests::Test> clone(aptrix.clone());
    auto* aptrixClone = qobject_cast<Tests::Aptrix*>(clone.get());
    ASSERT_TRUE(aptrixClone);
    EXPECT_EQ(aptrixClone->id(), 3);
    EXPECT_EQ(aptrixClone->timestamp(), when);
    EXPECT_EQ(aptrixClone->vo2max(), 52);
    // Equality of tests goes by the timestamp, not the id: ids 1 and 2 at the same time are equal,
    // while the same id one second later is not.
    EXPECT_TRUE(Tests::Test(1, when) == Tests::Test(2, when));
    EXPECT_FALSE(Tests::Test(1, when) == Tests::Test(1, when.addSecs(1)));
    const Tests::Calmur calmur(4, when, 70, 55);
    std::unique_ptr<Tests::Test> calmurClone(calmur.clone());
    ASSERT_TRUE(qobject_cast<Tests::Calmur*>(calmurClone.get()));
    // Rendering the clone, not the original, shows that the fields of the derived class, 70 and
    // 55, came through a clone() called for a base class result.
    EXPECT_EQ(Schema::render(*calmurClone, "calmur"),
              "<calmur><id>4</id><timestamp>2011-04-05T06:07:00.000Z</timestamp><value>70</value>"
              "<heart-rate>55</heart-rate></calmur>");

    Exercises::ExerciseHeader header;
    // The name and the wrist unit are written even when empty, unlike Nullable values, which leave
    // no element when unset.
    EXPECT_EQ(Schema::render(header), "<exercise-header><id>0</id><duration>PT0S</duration>"
                                      "<name></name><wrist-unit></wrist-unit></exercise-header>");
    header.setName(QStringLiteral("run"));
    header.setObjectName(QStringLiteral("named"));
    Exercises::ExerciseHeader assigned;
    // Assignment takes the source's object name along with its values, as Zone and SleepIndex do
    // and SpeedRange does not.
    assigned = header;
    EXPECT_EQ(assigned.objectName(), "named");
    EXPECT_EQ(Exercises::ExerciseHeader(header).name(), "run");
}

} // namespace
