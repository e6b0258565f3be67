// Product, equipment, phase, condition, race pace, calendar, sport, sport
// result, exercise, exercise target, feedback and user settings objects:
// their XML under the request options with their defaults and element
// order, reading back, and their copy, assignment and ownership rules.
#include "corvid/web/objects/exercise.h"
#include "corvid/web/objects/phases.h"
#include "corvid/web/objects/product.h"
#include "corvid/web/objects/sports.h"
#include "corvid/web/objects/tests/cases.h"
#include "corvid/web/objects/tests/schema.h"
#include "corvid/web/objects/usertype.h"
#include "liborvo/system/tests/itself.h"

#include <QDomDocument>
#include <QDomElement>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace Corvid::Object;
using Corvid::Nullable;

using namespace Cases;

// Seconds and milliseconds are always zero, so utc(2011, 5, 6, 7, 8) must reach the wire as
// 2011-05-06T07:08:00.000Z. Fixing the time spec to UTC keeps the expected strings the same on a
// machine in any time zone.
QDateTime utc(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// The names of the root's child elements, in document order.
QStringList childNames(const QString& xml) {
    QDomDocument document;
    // EXPECT and not ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void and this one returns the list.
    EXPECT_TRUE(document.setContent(xml));
    QStringList names;
    // Only direct children are visited, so the laps inside a sport result don't mix with the
    // exercise's own. Text and comment nodes are skipped, and a repeated element would be listed
    // each time it occurs.
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

// The result is an unowned raw pointer. Pass it to a setter that takes ownership, such as
// GuidanceLimit::setHeartRateLimit, or hold it in a unique_ptr when it goes to addLimit, which
// leaves the caller's object with the caller.
Zones::HeartRateLimit* heartRateLimit(int lower, int upper) {
    auto* limit = new Zones::HeartRateLimit();
    limit->setLimits(lower, upper);
    return limit;
}

// A limit with no times set still writes all three of them, ahead of its bounds. The text is
// shared by the heart-rate limit and the focus, which differ only in the bounds that follow.
const char* const kFocusTimes =
    "<below-zone>PT0S</below-zone><in-zone>PT0S</in-zone><above-zone>PT0S</above-zone>";

// Each row holds a label for failures, a rendering and the whole expected XML. Comparing whole
// strings checks the element order and the absence of unset elements at once. A row without a
// lambda shows the default object; a lambda fills the object before it is rendered.
TEST(ProductObjects, ElementOrderAndDefaults) {
    expectRenders({
        {"ProductIdentifier", rendered<Product::ProductIdentifier>(), "<x/>"},
        {"ProductSettings", rendered<Product::ProductSettings>(), "<x/>"},
        {"ProductSettings filled",
         rendered<Product::ProductSettings>([](Product::ProductSettings& s) {
             // These settings are nullable: present() marks a value as given, and one never given
             // leaves no element. A given false is still a value, so the button sound below is
             // written as false and not left out.
             s.setVolume(present(Product::ProductSettings::VERY_LOUD));
             s.setAutolap(present(true));
             s.setAutolapDistance(present(1000.5));
             s.setUpdated(utc(2011, 5, 6, 7, 8));
             s.setLabel(QStringLiteral("mine"));
             s.setButtonSound(present(false));
             s.setCalorieView(present(true));
             s.setFace(present(Product::ProductSettings::LOGO));
             s.setKeylockType(present(Product::ProductSettings::AUTOMATIC));
             s.setLanguage(QStringLiteral("fi"));
             s.setSettingsLock(present(false));
             s.setUnits(present(UserType::IMPERIAL));
             // Set on purpose although the expected XML ends with the units: the keylock state
             // must stay off the wire even when it has a value.
             s.setKeylockState(present(true));
         }),
         "<x><volume>VERY_LOUD</volume><autolap>true</autolap>"
         "<autolap-distance>1000.5</autolap-distance>"
         "<updated>2011-05-06T07:08:00.000Z</updated><label>mine</label>"
         "<button-sound>false</button-sound><calorie-view>true</calorie-view><face>LOGO</face>"
         "<keylock-type>AUTOMATIC</keylock-type><language>fi</language>"
         "<settings-lock>false</settings-lock><units>IMPERIAL</units></x>"},
        {"ProductReminder", rendered<Product::ProductReminder>(), "<x/>"},
        {"ProductReminder by calories",
         rendered<Product::ProductReminder>([](Product::ProductReminder& r) {
             // The type doesn't select which of the other values are written. With CALORIE set,
             // the distance and the duration still go out beside the calories.
             r.setType(present(Product::ProductReminder::CALORIE));
             r.setName(QStringLiteral("Eat"));
             r.setShortName(QStringLiteral("E"));
             r.setDistance(present(2.5));
             r.setDuration(minutes(20));
             r.setCalories(present(300));
             r.setEnabled(present(true));
         }),
         "<x><type>CALORIE</type><name>Eat</name><short-name>E</short-name>"
         "<distance>2.5</distance><duration>PT20M</duration><calories>300</calories>"
         "<enabled>true</enabled></x>"},
        {"Equipment", rendered<Equipments::Equipment>(),
         "<x><type>BIKE</type><wheel-size>0</wheel-size><chain-weight>0</chain-weight>"
         "<chain-length>0</chain-length><span-length>0</span-length>"
         "<auto-start>false</auto-start><in-use>false</in-use><equipment-sensors/></x>"},
        {"Equipment with a sensor",
         rendered<Equipments::Equipment>([](Equipments::Equipment& e) {
             // Most equipment values are plain and not nullable, so the fields left alone here
             // still appear as 0 or false. An unset short name leaves no element, while an empty
             // sensor list leaves an empty one, as the default row shows.
             e.setShortName(QStringLiteral("Bike 1"));
             e.setType(Equipments::Equipment::SHOE);
             e.setWheelSize(2096);
             e.setInUse(true);
             // The sensor is a local of the lambda and is gone before the equipment is rendered,
             // so the list has to hold its own copy. The item gets its index from its place in the
             // list, here 0.
             Equipments::EquipmentSensor sensor;
             sensor.setTypeName(Equipments::EquipmentSensor::POWER);
             sensor.setEnabled(true);
             sensor.setSensorPairingId(QStringLiteral("A1"));
             sensor.setUpdated(utc(2011, 1, 2, 3, 4));
             e.addSensor(sensor);
         }),
         "<x><short-name>Bike 1</short-name><type>SHOE</type><wheel-size>2096</wheel-size>"
         "<chain-weight>0</chain-weight><chain-length>0</chain-length>"
         "<span-length>0</span-length><auto-start>false</auto-start><in-use>true</in-use>"
         "<equipment-sensors><equipment-sensor index=\"0\"><type-name>POWER</type-name>"
         "<enabled>true</enabled><sensor-pairing-id>A1</sensor-pairing-id>"
         "<updated>2011-01-02T03:04:00.000Z</updated></equipment-sensor></equipment-sensors>"
         "</x>"},
        {"EquipmentSensor", rendered<Equipments::EquipmentSensor>(),
         "<x><type-name>SPEED</type-name><enabled>false</enabled></x>"},
    });
}

// A link type is kept only from 1 to 4, and anything else becomes null. Whether kept or not, it
// stays off the wire, as do the device address and the device name.
TEST(ProductObjects, OnlyTheSerialOfAnIdentifierReachesTheWire) {
    struct Case {
        int linkType;
        bool kept;
    };
    // 0 and 5 lie just outside the range and 1 and 4 are its ends; -1 covers negative input. The
    // value 2 is used in the copy test below.
    for (const Case c : {Case{0, false}, Case{5, false}, Case{-1, false}, Case{1, true},
                         Case{3, true}, Case{4, true}}) {
        const Product::ProductIdentifier identifier(QStringLiteral("ESN1"), c.linkType,
                                                    QStringLiteral("addr"), QStringLiteral("nm"));
        EXPECT_EQ(identifier.linkType().isNull(), !c.kept) << c.linkType;
        // The value is compared only where one was kept, because a null Nullable<int> reads as 0.
        // For link type 0 a comparison would succeed although nothing was stored, so the isNull()
        // check above is what tells the two apart.
        if (c.kept) {
            EXPECT_EQ(identifier.linkType().value(), c.linkType);
        }
        EXPECT_EQ(Schema::render(identifier, "x"), "<x><esn>ESN1</esn></x>") << c.linkType;
    }
    Product::ProductIdentifier identifier(QStringLiteral("ESN1"), 4, QString(), QString());
    // A rejected value clears the valid 4 given to the constructor; the setter doesn't keep the
    // old link type.
    identifier.setLinkType(7);
    EXPECT_TRUE(identifier.linkType().isNull());

    // The keylock state is no property: asking for it by name gives nothing.
    Product::ProductSettings settings;
    settings.setKeylockState(present(true));
    // QObject::property() returns an invalid QVariant for a name that is neither a declared nor a
    // dynamic property, so isValid() can tell a missing property from one holding an empty value.
    EXPECT_FALSE(settings.property("keylockState").isValid());
    EXPECT_EQ(Schema::render(settings, "x"), "<x/>");
}

// QObject can't be copied, so each class defines its own copying and decides what happens to the
// object name. Settings and reminders drop it in the copy constructor but take it over in an
// assignment. Changing one of the two operations doesn't change the other.
TEST(ProductObjects, CopiesAndAssignmentsFollowEachClassNameRule) {
    Product::ProductIdentifier identifier(QStringLiteral("E"), 2, QStringLiteral("a"),
                                          QStringLiteral("n"));
    identifier.setObjectName(QStringLiteral("product-id"));
    const Product::ProductIdentifier copied(identifier);
    // The constructor was given the plain number 2, which must read back as this enumerator.
    EXPECT_EQ(copied.linkType().value(), Product::ProductIdentifier::GROMMET);
    EXPECT_EQ(copied.deviceAddress(), "a");
    EXPECT_EQ(copied.deviceName(), "n");
    Product::ProductIdentifier assigned;
    assigned = identifier;
    EXPECT_EQ(assigned.objectName(), "product-id");
    EXPECT_EQ(assigned.esn(), "E");

    Product::ProductSettings settings;
    settings.setObjectName(QStringLiteral("settings"));
    settings.setKeylockState(present(false));
    settings.setFace(present(Product::ProductSettings::DATE));
    const Product::ProductSettings settingsCopy(settings);
    EXPECT_TRUE(settingsCopy.objectName().isEmpty());
    EXPECT_EQ(settingsCopy.face().value(), Product::ProductSettings::DATE);
    // The XML can't show whether the keylock state was copied, so the getter is asked. The source
    // holds false, which counts as present; a copy that lost it would be null.
    EXPECT_FALSE(settingsCopy.keylockState().isNull());
    Product::ProductSettings settingsAssigned;
    settingsAssigned = settings;
    EXPECT_EQ(settingsAssigned.objectName(), "settings");

    Product::ProductReminder reminder;
    reminder.setObjectName(QStringLiteral("reminder"));
    reminder.setDuration(minutes(5));
    EXPECT_TRUE(Product::ProductReminder(reminder).objectName().isEmpty());
    EXPECT_EQ(Product::ProductReminder(reminder).duration().toString(), "PT5M");
    Product::ProductReminder reminderAssigned;
    reminderAssigned = reminder;
    EXPECT_EQ(reminderAssigned.objectName(), "reminder");

    Equipments::Equipment equipment;
    equipment.addSensor(Equipments::EquipmentSensor());
    Equipments::Equipment equipmentCopy(equipment);
    // The copy gets a second sensor while the source must stay at one. If the two shared a list
    // that could be changed through either, both sizes would be 2.
    equipmentCopy.addSensor(Equipments::EquipmentSensor());
    EXPECT_EQ(equipment.sensorList().size(), 1);
    EXPECT_EQ(equipmentCopy.sensorList().size(), 2);
}

TEST(PhaseObjects, ElementOrderAndDefaults) {
    const QString focus = QString::fromLatin1(kFocusTimes);
    expectRenders({
        {"DistanceEndingCondition", rendered<Conditions::DistanceEndingCondition>(),
         "<x><distance>0</distance></x>"},
        {"DurationEndingCondition", rendered<Conditions::DurationEndingCondition>(),
         "<x><duration>PT0S</duration></x>"},
        {"ManualEndingCondition", rendered<Conditions::ManualEndingCondition>(),
         "<x><duration>PT0S</duration></x>"},
        {"RacePaceInfo", rendered<RacePace::RacePaceInfo>(), "<x/>"},
        {"RacePaceInfo set",
         rendered<RacePace::RacePaceInfo>([](RacePace::RacePaceInfo& r) {
             // An unset duration leaves no element here, unlike in the ending conditions above,
             // which write PT0S. The distance 10000.0 is written without a decimal part.
             r.setDuration(minutes(42));
             r.setDistance(present(10000.0));
         }),
         "<x><duration>PT42M</duration><distance>10000</distance></x>"},
        {"EndingCondition with all three",
         rendered<Conditions::EndingCondition>([](Conditions::EndingCondition& c) {
             // The three conditions are set as manual, distance, duration but expected as
             // duration, distance, manual. The order of the setter calls has no influence on the
             // order of the elements.
             c.setManualEndingCondition(new Conditions::ManualEndingCondition(minutes(1)));
             c.setDistanceEndingCondition(new Conditions::DistanceEndingCondition(400.5));
             c.setDurationEndingCondition(new Conditions::DurationEndingCondition(minutes(2)));
         }),
         "<x><duration-ending-condition><duration>PT2M</duration></duration-ending-condition>"
         "<distance-ending-condition><distance>400.5</distance></distance-ending-condition>"
         "<manual-ending-condition><duration>PT1M</duration></manual-ending-condition></x>"},
        {"GuidanceLimit with a sport-zone limit",
         rendered<Guidance::GuidanceLimit>([](Guidance::GuidanceLimit& g) {
             // The guidance limit takes the zone over, so the lambda must not delete it. Its
             // bounds 2 and 3 come after the three default times in the XML.
             auto* zone = new Zones::SportZoneLimit();
             zone->setLimits(2, 3);
             g.setSportzoneLimit(zone);
         }),
         "<x><sportzone-limit><below-zone>PT0S</below-zone><in-zone>PT0S</in-zone>"
         "<above-zone>PT0S</above-zone><lower>2</lower><upper>3</upper></sportzone-limit></x>"},
        {"Phase", rendered<Phases::Phase>(), "<x/>"},
        {"PhaseResult", rendered<Phases::PhaseResult>(), "<x><duration>PT0S</duration></x>"},
        {"Event", rendered<Calendar::Event>(), "<x/>"},
        {"Event set",
         rendered<Calendar::Event>([](Calendar::Event& e) {
             e.setId(present(12));
             e.setDate(QDate(2011, 12, 24));
             e.setName(QStringLiteral("Race"));
         }),
         "<x><id>12</id><date>2011-12-24</date><name>Race</name></x>"},
    });

    Phases::Phase phase;
    phase.setShortName(QStringLiteral("W1"));
    phase.setRepetitions(present(3));
    phase.setNextPhase(present(2));
    auto* limit = new Guidance::GuidanceLimit();
    limit->setHeartRateLimit(heartRateLimit(120, 140));
    // From here the phase owns the limit, and with it the heart-rate limit inside. The test keeps
    // no owner of its own for either.
    phase.setLimit(limit);
    // An ending condition without conditions leaves no element.
    phase.setEndingCondition(new Conditions::EndingCondition());
    EXPECT_EQ(Schema::render(phase, "x"),
              "<x><short-name>W1</short-name><repetitions>3</repetitions>"
              "<next-phase>2</next-phase><limit><heart-rate-limit>" +
                  focus +
                  "<lower>120</lower><upper>140</upper></heart-rate-limit></limit></x>");
}

// A phase owns its limit and its ending condition through raw pointers, so replacing, copying and
// destroying must each free or clone them exactly once. The test checks the setters first, then
// copies that outlive their source, then the clones.
TEST(PhaseObjects, OwnedObjectsAreReplacedOnceAndCopiedDeeply) {
    Phases::Phase phase;
    auto* first = new Conditions::EndingCondition();
    // A QPointer turns null when its object is destroyed, so the test can see the deletion without
    // touching freed memory.
    QPointer<Conditions::EndingCondition> firstAlive(first);
    phase.setEndingCondition(first);
    // Setting the object that is already set must do nothing. A setter that deletes the old object
    // without comparing the pointers first would leave the phase holding a freed one.
    phase.setEndingCondition(first);
    EXPECT_FALSE(firstAlive.isNull());
    phase.setEndingCondition(new Conditions::EndingCondition());
    EXPECT_TRUE(firstAlive.isNull());

    // Held by a unique_ptr so that the source can be destroyed while its copies are still in use.
    auto result = std::make_unique<Phases::PhaseResult>();
    result->setName(QStringLiteral("P"));
    auto* heartRate = new HeartRateRange();
    heartRate->setMaximum(present(171));
    result->setHeartRate(heartRate);
    auto* end = new End();
    end->setHeartRate(present(150));
    result->setEnd(end);
    auto* limit = new Guidance::GuidanceLimit();
    limit->setHeartRateLimit(heartRateLimit(100, 130));
    result->setLimit(limit);
    auto* condition = new Conditions::EndingCondition();
    condition->setDistanceEndingCondition(new Conditions::DistanceEndingCondition(5));
    result->setEndingCondition(condition);
    // Taken while the source is alive, as the reference for both copies after it is gone.
    const QString before = Schema::render(*result, "x");

    const Phases::PhaseResult copy(*result);
    Phases::PhaseResult assigned;
    // The source has no speed. An assignment that only copied what the source has would leave this
    // one behind, so the null check on assigned.speed() below depends on this line.
    assigned.setSpeed(new SpeedRange());
    assigned = *result;
    // Assignment to itself is dangerous for owned pointers: freeing the old objects before cloning
    // the new ones would destroy the very objects to be cloned.
    OrvoTest::AssignToItself(assigned);
    // With the source gone, any pointer that was copied instead of cloned would now dangle, and
    // the renderings below would read freed memory.
    result.reset();
    EXPECT_EQ(Schema::render(copy, "x"), before);
    EXPECT_EQ(Schema::render(assigned, "x"), before);
    EXPECT_EQ(copy.heartRate()->maximum().value(), 171);
    EXPECT_EQ(copy.limit()->heartRateLimit()->upper(), 130);
    EXPECT_EQ(assigned.speed(), nullptr);

    // Clones are made by each class's copy constructor.
    std::unique_ptr<Guidance::GuidanceLimit> limitClone(copy.limit()->clone());
    // A different address with the same lower bound of 100 shows that the nested limit was cloned
    // too and not just pointed to. clone() returns a raw pointer the caller must own, hence the
    // unique_ptr.
    EXPECT_NE(limitClone->heartRateLimit(), copy.limit()->heartRateLimit());
    EXPECT_EQ(limitClone->heartRateLimit()->lower(), 100);
    std::unique_ptr<Conditions::EndingCondition> conditionClone(copy.endingCondition()->clone());
    EXPECT_EQ(conditionClone->distanceEndingCondition()->distance(), 5);
    RacePace::RacePaceInfo pace;
    pace.setDistance(present(42.195));
    std::unique_ptr<RacePace::RacePaceInfo> paceClone(pace.clone());
    // An exact comparison is fine although 42.195 has no exact binary form: the double is only
    // copied, never converted to text and back.
    EXPECT_EQ(paceClone->distance().value(), 42.195);
    EXPECT_TRUE(paceClone->duration().toString().isNull());

    Phases::Phase source;
    // An empty limit is still an object, so the target must get one of its own, while the ending
    // condition the source never had stays null in the target.
    source.setLimit(new Guidance::GuidanceLimit());
    Phases::Phase target;
    target = source;
    EXPECT_NE(target.limit(), source.limit());
    EXPECT_EQ(target.endingCondition(), nullptr);

    Calendar::Event event;
    event.setObjectName(QStringLiteral("ev"));
    // An event keeps its object name in the copy constructor, where settings and reminders lose
    // it.
    EXPECT_EQ(Calendar::Event(event).objectName(), "ev");
}

TEST(PhaseObjects, ReadPhasesOwnWhatTheReaderMade) {
    Exercises::ExerciseTarget target;
    // The two phases are filled unevenly: the first has nested limits and a condition, the second
    // only its repetitions. The sport-zone limit gives no upper bound. Missing elements must not
    // stop the reading, and the nested objects have to be created on the way.
    Schema::read("<target><name>Intervals</name><duration>PT45M</duration><phases>"
                 "<phase index=\"0\"><short-name>Warm</short-name><limit><speed-limit>"
                 "<lower>8.5</lower><upper>10</upper></speed-limit><sportzone-limit><lower>1"
                 "</lower></sportzone-limit></limit><ending-condition>"
                 "<duration-ending-condition><duration>PT10M</duration>"
                 "</duration-ending-condition></ending-condition></phase>"
                 "<phase index=\"1\"><repetitions>4</repetitions></phase></phases>"
                 "<sport><name>Run</name><sport-type>RUNNING</sport-type></sport></target>",
                 target);
    EXPECT_EQ(target.name(), "Intervals");
    EXPECT_EQ(target.duration().toString(), "PT45M");
    // Fatal, because the indexing that follows would run past the end of a shorter list.
    ASSERT_EQ(target.phaseList().size(), 2);
    const Phases::Phase& warm = target.phaseList()[0];
    EXPECT_EQ(warm.shortName(), "Warm");
    // The chain stops at the first null pointer, so a limit that was not created ends the test
    // here instead of crashing it in the lines below.
    ASSERT_TRUE(warm.limit() && warm.limit()->speedLimit() && warm.limit()->sportzoneLimit());
    EXPECT_EQ(warm.limit()->speedLimit()->lower(), 8.5);
    EXPECT_EQ(warm.limit()->sportzoneLimit()->lower(), 1);
    ASSERT_TRUE(warm.endingCondition() && warm.endingCondition()->durationEndingCondition());
    EXPECT_EQ(warm.endingCondition()->durationEndingCondition()->duration().toString(), "PT10M");
    EXPECT_EQ(target.phaseList()[1].repetitions().value(), 4);
    ASSERT_TRUE(target.sport());
    EXPECT_EQ(target.sport()->sportType().value(), Sports::Sport::RUNNING);
}

TEST(SportObjects, ElementOrderAndDefaults) {
    expectRenders({
        {"Sport", rendered<Sports::Sport>(), "<x/>"},
        {"Sport cycling",
         rendered<Sports::Sport>([](Sports::Sport& s) {
             s.setName(QStringLiteral("Bike"));
             s.setSportType(present(Sports::Sport::CYCLING));
             s.setSpeedUnit(present(Sports::Sport::PACE));
             s.setPreset(present(true));
             s.setSportIconMimeType(QStringLiteral("image/png"));
         }),
         "<x><name>Bike</name><sport-type>CYCLING</sport-type><speed-unit>PACE</speed-unit>"
         "<preset>true</preset><sport-icon-mime-type>image/png</sport-icon-mime-type></x>"},
        {"SportResult", rendered<Sports::SportResult>(),
         "<x><duration>PT0S</duration><speed><type>RUNNING</type></speed><base-zones/><zones/>"
         "<limits/><phase-results/><laps/><autolaps/></x>"},
        {"SportResult with laps and owned objects",
         rendered<Sports::SportResult>([](Sports::SportResult& r) {
             // Both lists take laps by value, and setting a list fixes its item name: the same Lap
             // class is written as lap in one and autolap in the other. Each list counts its
             // indexes from 0.
             r.setLaps({Lap()});
             r.setAutolaps({Lap(), Lap()});
             auto* altitude = new AltitudeRange();
             altitude->setMaximum(present(90.0));
             r.setAltitude(altitude);
             // The user settings are set after the laps yet expected as the very first element, so
             // the position in the XML is again independent of the call order.
             auto* settings = new UserSettings();
             settings->setVo2max(present(50));
             r.setUserSettings(settings);
             r.setRidingTime(minutes(3));
         }),
         "<x><user-settings><vo2max>50</vo2max></user-settings><duration>PT0S</duration>"
         "<riding-time>PT3M</riding-time><speed><type>RUNNING</type></speed><base-zones/>"
         "<zones/><altitude><maximum>90</maximum></altitude><limits/><phase-results/><laps>"
         "<lap index=\"0\"><duration>PT0S</duration><speed><type>RUNNING</type></speed></lap>"
         "</laps><autolaps><autolap index=\"0\"><duration>PT0S</duration><speed><type>RUNNING"
         "</type></speed></autolap><autolap index=\"1\"><duration>PT0S</duration><speed><type>"
         "RUNNING</type></speed></autolap></autolaps></x>"},
    });
}

// A sport result handles its members in two ways. Samples, settings, sport and altitude are owned
// and cloned for each copy, while zones and limits are shared between copies and live as long as
// one of them still refers to them.
TEST(SportObjects, OwnedObjectsAndSharedZones) {
    auto result = std::make_unique<Sports::SportResult>();
    result->setObjectName(QStringLiteral("sr"));
    auto* first = new AltitudeRange();
    QPointer<AltitudeRange> firstAlive(first);
    result->setAltitude(first);
    result->setAltitude(first);
    EXPECT_FALSE(firstAlive.isNull());
    result->setAltitude(new AltitudeRange());
    EXPECT_TRUE(firstAlive.isNull());

    auto* samples = new SamplesInfo();
    samples->setNote(QStringLiteral("note"));
    result->setSamples(samples);
    auto* settings = new UserSettings();
    settings->setBirthday(QDate(1970, 2, 3));
    settings->setHrMax(present(190));
    result->setUserSettings(settings);
    result->setSport(new Sports::Sport());
    // The zone is on the stack and goes into two lists. The result must hold a heap copy of it,
    // since deleting this one or keeping its address would be an error.
    Zones::Zone zone(minutes(4), 100, 120);
    result->addZone(&zone);
    result->addBaseZone(&zone);
    // Only the base class of the limit list is known to its users, so copying into the list must
    // keep the real class. The qobject_cast at the end checks that a CadenceLimit is still one
    // after the result was copied as well.
    Zones::CadenceLimit cadence;
    result->addLimit(&cadence);
    // Watches the zone in the list, not the local one above, so it reports when the shared object
    // is really freed.
    QPointer<Zones::Zone> shared(result->zoneList()[0]);

    const Sports::SportResult copy(*result);
    Sports::SportResult assigned;
    // Gives the assignment an old object to replace, so that it runs on a target that is not
    // empty.
    assigned.setSamples(new SamplesInfo());
    assigned = *result;
    result.reset();
    EXPECT_EQ(copy.objectName(), "sr");
    EXPECT_EQ(assigned.objectName(), "sr");
    ASSERT_TRUE(copy.samples());
    EXPECT_EQ(copy.samples()->note(), "note");
    EXPECT_NE(copy.samples(), assigned.samples());
    EXPECT_EQ(copy.userSettings()->userType().birthday(), QDate(1970, 2, 3));
    EXPECT_EQ(copy.userSettings()->hrMax().value(), 190);
    // Fatal, since the lines below dereference the zone. It must have survived its first owner
    // because two copies still refer to it, and both lists must show this same address instead of
    // a clone.
    ASSERT_FALSE(shared.isNull());
    EXPECT_EQ(copy.zoneList()[0], shared.data());
    EXPECT_EQ(assigned.zoneList()[0], shared.data());
    EXPECT_EQ(copy.zoneList()[0]->upper(), 120);
    ASSERT_EQ(copy.limitList().size(), 1);
    EXPECT_TRUE(qobject_cast<Zones::CadenceLimit*>(copy.limitList()[0]));
}

// The settings wrap a UserType and pass the values on to it. The wrapped object can hold more than
// the settings write: the birthday is found through userType() but is missing from the XML.
TEST(UserSettingsObjects, ForwardFiveValuesAndKeepTheBirthdayOffTheWire) {
    UserSettings settings;
    EXPECT_EQ(settings.objectName(), "userSettings");
    EXPECT_EQ(Schema::render(settings, "x"), "<x/>");
    settings.setHrMax(present(185));
    settings.setHrRest(present(50));
    settings.setVo2max(present(48));
    settings.setWeight(present(70.5));
    settings.setHeight(present(180.0));
    settings.setBirthday(QDate(1980, 1, 2));
    EXPECT_EQ(Schema::render(settings, "x"),
              "<x><hr-max>185</hr-max><hr-rest>50</hr-rest><vo2max>48</vo2max>"
              "<weight>70.5</weight><height>180</height></x>");
    EXPECT_EQ(settings.userType().vo2max().value(), 48);

    // A changed name must travel neither with the copy nor with the assignment. Both end up as
    // userSettings, so the class keeps its fixed name whatever its source is called.
    settings.setObjectName(QStringLiteral("other"));
    const UserSettings copy(settings);
    EXPECT_EQ(copy.objectName(), "userSettings");
    EXPECT_EQ(copy.userType().birthday(), QDate(1980, 1, 2));
    EXPECT_EQ(copy.weight().value(), 70.5);
    UserSettings assigned;
    assigned = settings;
    EXPECT_EQ(assigned.objectName(), "userSettings");
    EXPECT_EQ(assigned.userType().birthday(), QDate(1980, 1, 2));
}

TEST(ExerciseObjects, ExerciseTargetAndFeedbackDefaults) {
    expectRenders({
        {"ExerciseTarget", rendered<Exercises::ExerciseTarget>(),
         "<x><duration>PT0S</duration><phases/></x>"},
        {"ExerciseFeedback", rendered<Exercises::ExerciseFeedback>(), "<x><sport-zones/></x>"},
        {"ExerciseFeedback with zones",
         rendered<Exercises::ExerciseFeedback>([](Exercises::ExerciseFeedback& f) {
             f.setFeedback(present(Exercises::ExerciseFeedback::RESERVED_FOR_FUTURE_USAGE_3));
             // The arguments are the time in the zone, the lower bound and the upper bound. A zone
             // writes its upper bound before the lower one, the reverse of the limits, and leaves
             // out the times below and above. The local is gone before the rendering, so the
             // feedback needs its own copy.
             Zones::Zone zone(minutes(1), 1, 2);
             f.addSportZone(&zone);
         }),
         "<x><feedback>RESERVED_FOR_FUTURE_USAGE_3</feedback><sport-zones>"
         "<sport-zone index=\"0\"><in-zone>PT1M</in-zone><upper>2</upper><lower>1</lower>"
         "</sport-zone></sport-zones></x>"},
    });
    Exercises::ExerciseTarget target;
    EXPECT_TRUE(target.objectName().isEmpty());
    target.setObjectName(QStringLiteral("t"));
    target.setSport(new Sports::Sport());
    // An exercise target drops its name both here and in the assignment below, but the sport is
    // cloned, so the two targets can be destroyed in any order.
    Exercises::ExerciseTarget copy(target);
    EXPECT_TRUE(copy.objectName().isEmpty());
    EXPECT_NE(copy.sport(), target.sport());
    Exercises::ExerciseTarget assigned;
    assigned = target;
    EXPECT_TRUE(assigned.objectName().isEmpty());
    EXPECT_NE(assigned.sport(), nullptr);
}

// The speed is listed although nothing was set, because a speed range writes its type, RUNNING, by
// default. The other ranges have nothing to write and vanish. Calories is a plain number and is
// written as such.
TEST(ExerciseObjects, DefaultExerciseWritesEmptyListsAndNothingAbsent) {
    const Exercises::Exercise exercise;
    EXPECT_EQ(exercise.objectName(), "exercise");
    // Value objects without any value leave no element either.
    EXPECT_EQ(childNames(Schema::render(exercise)),
              QStringList({"exercise-header", "calories", "moves", "zones", "base-zones", "laps",
                           "autolaps", "speed", "limits", "sport-results", "phase-results"}));
}

// Every one of the 36 properties set, the lists with two items where the
// item names matter.
void fill(Exercises::Exercise& exercise) {
    // The locals below are gone when fill() returns, but the exercise is rendered later, so it
    // must have copied them by then. Objects made with new are the exception: their setters take
    // them over, and deleting them here would free them twice.
    Exercises::ExerciseHeader header;
    header.setId(7);
    header.setTimestamp(utc(2011, 6, 1, 8, 0));
    header.setDuration(minutes(61));
    header.setName(QStringLiteral("Morning"));
    exercise.setExerciseHeader(header);
    exercise.setDistance(present(12345.5));
    exercise.setCalories(640);
    exercise.setFatConsumption(present(35));
    UserSettings settings;
    settings.setHrMax(present(190));
    exercise.setUserSettings(settings);
    Move move;
    move.setActivity(QStringLiteral("Squat"));
    exercise.setMoves({move});
    // The temporary unique_ptr lives until the end of the statement. The zone is valid during the
    // call and freed right after it, which is correct only because addZone makes a copy.
    exercise.addZone(std::make_unique<Zones::Zone>(minutes(10), 120, 140).get());
    exercise.addBaseZone(std::make_unique<Zones::Zone>(minutes(20), 100, 120).get());
    HeartRateRange heartRate;
    heartRate.setAverage(present(144));
    exercise.setHeartRate(heartRate);
    Lap lap;
    lap.setDuration(minutes(5));
    exercise.setLaps({lap});
    exercise.setAutolaps({lap, lap});
    PowerRange power;
    power.setMaximum(present(300));
    exercise.setPower(power);
    SpeedRange speed;
    speed.setAverage(present(11.5));
    exercise.setSpeed(speed);
    CadenceRange cadence;
    cadence.setMinimum(present(80));
    exercise.setCadence(cadence);
    PaceRange pace;
    pace.setAverage(present(5.25));
    exercise.setPace(pace);
    AltitudeRange altitude;
    altitude.setMaximum(present(120.0));
    exercise.setAltitude(altitude);
    TemperatureRange temperature;
    temperature.setAverage(present(18.5));
    exercise.setTemperature(temperature);
    exercise.setAscent(present(210.0));
    exercise.setDescent(present(205.0));
    const std::unique_ptr<Zones::HeartRateLimit> limit(heartRateLimit(130, 150));
    exercise.addLimit(limit.get());
    // A second limit of another class in the same list: items are named after their own class,
    // giving heart-rate-limit at index 0 and focus at index 1.
    exercise.addLimit(std::make_unique<Zones::Focus>().get());
    SamplesInfo samples;
    samples.setNote(QStringLiteral("n"));
    exercise.setSamples(samples);
    auto* activity = new Zones::Activity::ActivityInfo();
    activity->setSteps(4000);
    exercise.setActivityInfo(activity);
    exercise.setEquipmentShortName(QStringLiteral("Shoe"));
    exercise.setRunningIndex(present(51));
    exercise.setStrideLengthAvg(present(110.0));
    exercise.setRecordingRate(present(5));
    exercise.setSingleSportShortName(QStringLiteral("Run"));
    Sports::SportResult first;
    first.setDistance(present(500.0));
    exercise.setSportResults({first, Sports::SportResult()});
    exercise.setRouteStartTime(utc(2011, 6, 1, 8, 1));
    RoutePoint point;
    point.latitude = 60.25;
    point.longitude = 24.5;
    point.timeOffset = 1000;
    point.fixAndSatellites = 0x45;
    exercise.setRouteLocations({point, point});
    Phases::PhaseResult phase;
    phase.setName(QStringLiteral("Warm"));
    exercise.setPhaseResults({phase});
    exercise.setHash(present(-99));
    auto* racePace = new RacePace::RacePaceInfo();
    racePace->setDistance(present(10000.0));
    exercise.setRacePace(racePace);
    auto* feedback = new Exercises::ExerciseFeedback();
    feedback->setFeedback(present(Exercises::ExerciseFeedback::TEMPO_TRAINING));
    exercise.setExerciseFeedback(feedback);
    auto* sport = new Sports::Sport();
    sport->setName(QStringLiteral("Running"));
    exercise.setSport(sport);
    exercise.setRidingTime(minutes(50));
}

TEST(ExerciseObjects, FilledExerciseWritesEveryPropertyInOrderAndReadsBack) {
    Exercises::Exercise exercise;
    fill(exercise);
    const QString xml = Schema::render(exercise);
    EXPECT_EQ(childNames(xml),
              QStringList({"exercise-header", "distance", "calories", "fat-consumption",
                           "user-settings", "moves", "zones", "base-zones", "heart-rate", "laps",
                           "autolaps", "power", "speed", "cadence", "pace", "altitude",
                           "temperature", "ascent", "descent", "limits", "samples",
                           "activity-info", "equipment-short-name", "running-index",
                           "stride-length-avg", "recording-rate", "single-sport-short-name",
                           "sport-results", "route-start-time", "route", "phase-results", "hash",
                           "race-pace", "exercise-feedback", "sport", "riding-time"}));
    // Item names don't follow one pattern, sportResult beside phase-result, so they are spelled
    // out here. childNames() sees only the children of the root and can't check them.
    for (const char* item :
         {"<autolap index=\"0\">", "<autolap index=\"1\">", "<sportResult index=\"1\">",
          "<heart-rate-limit index=\"0\">", "<focus index=\"1\">", "<move index=\"0\">",
          "<lap index=\"0\">", "<phase-result index=\"0\">", "<zone index=\"0\">"})
        EXPECT_TRUE(xml.contains(QLatin1String(item))) << item;

    // Pointer-list items are read as the list's declared class, so the
    // heart-rate limit comes back as a focus without its bounds.
    QString expected = xml;
    // The expected text differs from the written one in this single item: index 0 keeps its three
    // times but loses the bounds 130 and 150 and changes its name. All other elements must come
    // back unchanged.
    expected.replace(QStringLiteral("<heart-rate-limit index=\"0\">") + kFocusTimes +
                         "<lower>130</lower><upper>150</upper></heart-rate-limit>",
                     QStringLiteral("<focus index=\"0\">") + kFocusTimes + "</focus>");
    // Proves that the replacement found its text. Without it, a change in the written form would
    // leave expected equal to xml, and the comparison below would fail for a misleading reason.
    ASSERT_NE(expected, xml);
    Exercises::Exercise back;
    Schema::read(xml, back);
    // Rendering the object read and comparing the text covers all the written properties at once,
    // so a property the reader misses shows up as a missing or default element.
    EXPECT_EQ(Schema::render(back), expected);
    ASSERT_EQ(back.routeLocations().size(), 2);
    EXPECT_EQ(back.routeLocations()[1].fixAndSatellites, 0x45);
    // Pointer-list items are read as the list's declared class.
    ASSERT_EQ(back.limitList().size(), 2);
    EXPECT_STREQ(back.limitList()[0]->metaObject()->className(), "Corvid::Object::Zones::Focus");
}

TEST(ExerciseObjects, OwnedObjectsAndSharedZones) {
    auto exercise = std::make_unique<Exercises::Exercise>();
    auto* first = new Exercises::ExerciseFeedback();
    QPointer<Exercises::ExerciseFeedback> firstAlive(first);
    exercise->setExerciseFeedback(first);
    exercise->setExerciseFeedback(first);
    EXPECT_FALSE(firstAlive.isNull());
    exercise->setExerciseFeedback(new Exercises::ExerciseFeedback());
    EXPECT_TRUE(firstAlive.isNull());

    // The caller's zone stays the caller's.
    auto callersZone = std::make_unique<Zones::Zone>(minutes(3), 1, 2);
    exercise->addZone(callersZone.get());
    // Freed before the list is looked at, so the checks below would read freed memory if the
    // exercise had kept the caller's pointer.
    callersZone.reset();
    ASSERT_EQ(exercise->zoneList().size(), 1);
    EXPECT_EQ(exercise->zoneList()[0]->inZone().toString(), "PT3M");
    QPointer<Zones::Zone> zone(exercise->zoneList()[0]);
    const std::unique_ptr<Zones::HeartRateLimit> limit(heartRateLimit(1, 2));
    exercise->addLimit(limit.get());
    QPointer<Zones::Focus> listedLimit(exercise->limitList()[0]);

    exercise->setObjectName(QStringLiteral("ex"));
    exercise->setSport(new Sports::Sport());
    exercise->setRacePace(new RacePace::RacePaceInfo());
    exercise->setActivityInfo(new Zones::Activity::ActivityInfo());
    exercise->exerciseFeedback()->addSportZone(zone.data());
    auto copy = std::make_unique<Exercises::Exercise>(*exercise);
    Exercises::Exercise assigned;
    // Adding a zone makes a copy, so this is a separate object from the one that zone watches. It
    // gives the assignment below something to release.
    assigned.addZone(zone.data());
    QPointer<Zones::Zone> replaced(assigned.zoneList()[0]);
    assigned = *exercise;
    // Must not let go of the pool before taking it again, or the zone lists would be left pointing
    // at freed zones.
    OrvoTest::AssignToItself(assigned);
    // The zone assigned away lived only in that exercise's pool.
    EXPECT_TRUE(replaced.isNull());
    EXPECT_EQ(copy->objectName(), "ex");
    EXPECT_NE(copy->sport(), exercise->sport());
    EXPECT_NE(copy->exerciseFeedback(), exercise->exerciseFeedback());
    EXPECT_NE(copy->racePace(), exercise->racePace());
    EXPECT_NE(copy->activityInfo(), exercise->activityInfo());
    // Zones are not cloned, so two exercises now depend on the first one's zone. It has to stay
    // alive until the last of them lets go.
    exercise.reset();
    ASSERT_FALSE(zone.isNull());
    EXPECT_EQ(copy->zoneList()[0], zone.data());
    EXPECT_EQ(copy->exerciseFeedback()->sportZoneList().size(), 1);
    EXPECT_EQ(Schema::render(*copy), Schema::render(assigned));
    // One holder is left, so the zone must still be there.
    copy.reset();
    EXPECT_FALSE(zone.isNull());
    // Assigning an empty exercise drops the last use of the pool without destroying the exercise
    // itself. Both the zone and the limit must be freed at this moment, neither earlier nor
    // leaked.
    assigned = Exercises::Exercise();
    // No copy can reach them any more.
    EXPECT_TRUE(zone.isNull());
    EXPECT_TRUE(listedLimit.isNull());
}

} // namespace
