// Registration of the test schema and the render and read helpers.
#include "corvid/web/objects/tests/schema.h"

#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/exercise.h"
#include "corvid/web/objects/exercisedata.h"
#include "corvid/web/objects/phases.h"
#include "corvid/web/objects/product.h"
#include "corvid/web/objects/program.h"
#include "corvid/web/objects/records.h"
#include "corvid/web/objects/sports.h"
#include "corvid/web/objects/strength.h"
#include "corvid/web/objects/zones.h"
#include "corvid/web/objects/registration.h"
#include "corvid/web/objects/usertype.h"
#include "corvid/web/objects/valueconverters.h"

#include "otransform/configuration.h"
#include "otransform/domreader.h"
#include "otransform/domwriter.h"
#include "otransform/namingpolicy.h"
#include "otransform/objectreader.h"
#include "otransform/objectwriter.h"

#include <QDomDocument>
#include <QImage>

#include <gtest/gtest.h>

namespace Schema {

using namespace Corvid::Object;
namespace Values = Corvid::Converters::ValueConverters;

// Builds one mapping model for the whole test program and uses it to turn objects into XML text
// and back. types() fills a configuration through registerAll on its first call, builds the model
// and hands out the same one afterwards. render() walks an object and writes a DOM document from
// it, while read() parses a text and fills an object the caller supplies. A global test
// environment calls types() before the first test, because lists look up their item type by name
// when they are made. Holder supplies two such lists, whose views point at its own QList members.
Holder::Holder()
    : m_versionsView("Corvid::Object::Version", &versionList, "version"),
      m_authenticationsView("Corvid::Object::Authentication*", &authenticationList, nullptr) {}

Holder::~Holder() {
    // The list owns its items, so they are deleted here. The list then holds dangling pointers
    // until the members are destroyed, which is harmless only because nothing reads it after this
    // line.
    qDeleteAll(authenticationList);
}

// Makes an independent copy. The views are built anew on this object's lists, since each is bound
// to the address it is given and a copied one would follow the other holder's list. QObject cannot
// be copied, so the base starts fresh and the object name is not carried over.
Holder::Holder(const Holder& other)
    : QObject(), versionList(other.versionList),
      m_versionsView("Corvid::Object::Version", &versionList, "version"),
      m_authenticationsView("Corvid::Object::Authentication*", &authenticationList, nullptr) {
    // Each authentication is cloned, in the same order. Copying the pointers would leave two
    // holders owning one object, and the second destructor would delete it again. Each pointer is
    // dereferenced, so the source list must hold no null.
    for (const Authentication* authentication : other.authenticationList)
        authenticationList.append(new Authentication(*authentication));
}

namespace {

// Adds its registrations to the caller's configuration and builds nothing. The using directive
// lets the zone classes be named without their namespace, while the quoted names are written out
// in full because they are plain strings that no directive affects.
void registerRecordsAndZones(Transform::Configuration& configuration) {
    using namespace Corvid::Object::Zones;
    namespace Zones = Corvid::Object::Zones;
    Common::registerClass<Tests::Test>(configuration, "Corvid::Object::Tests::Test");
    Common::registerClass<Tests::Aptrix>(configuration, "Corvid::Object::Tests::Aptrix");
    Common::registerClass<Tests::Calmur>(configuration, "Corvid::Object::Tests::Calmur");
    // The item type is given as the list holds it. A list of pointers is registered with the star
    // both in the template argument and in the name, and one of values with neither.
    Common::registerList<Tests::Test*>(configuration, "Corvid::Object::Tests::Test*");
    // Qualified in full because both Corvid::Object and its Zones namespace contain an Activity
    // namespace. With both opened by using directives, a bare Activity would be ambiguous.
    Common::registerClass<Corvid::Object::Activity::ActivityRecord>(configuration,
                                                    "Corvid::Object::Activity::ActivityRecord");
    Common::registerList<Corvid::Object::Activity::ActivityRecord>(configuration,
                                                   "Corvid::Object::Activity::ActivityRecord");
    Common::registerClass<Exercises::ExerciseHeader>(configuration,
                                                     "Corvid::Object::Exercises::ExerciseHeader");
    Common::registerList<Exercises::ExerciseHeader>(configuration,
                                                    "Corvid::Object::Exercises::ExerciseHeader");

    // The range types are registered directly under Corvid::Object, so their names have no Zones
    // part although they stand among the zones.
    Common::registerClass<HeartRateRange>(configuration, "Corvid::Object::HeartRateRange");
    Common::registerClass<SpeedRange>(configuration, "Corvid::Object::SpeedRange");
    Common::registerClass<CadenceRange>(configuration, "Corvid::Object::CadenceRange");
    Common::registerClass<PaceRange>(configuration, "Corvid::Object::PaceRange");
    Common::registerClass<PowerRange>(configuration, "Corvid::Object::PowerRange");
    Common::registerClass<AltitudeRange>(configuration, "Corvid::Object::AltitudeRange");
    Common::registerClass<TemperatureRange>(configuration, "Corvid::Object::TemperatureRange");
    Common::registerClass<VerticalSpeedUpRange>(configuration,
                                                "Corvid::Object::VerticalSpeedUpRange");
    Common::registerClass<VerticalSpeedDownRange>(configuration,
                                                  "Corvid::Object::VerticalSpeedDownRange");
    Common::registerClass<PedalIndexRange>(configuration, "Corvid::Object::PedalIndexRange");

    Common::registerClass<Zone>(configuration, "Corvid::Object::Zones::Zone");
    // Zones, bases, focuses and activity zones are listed by pointer, but moves, laps, workouts
    // and summary zones by value. A list declared the other way is a different C++ type and needs
    // a registration of its own.
    Common::registerList<Zone*>(configuration, "Corvid::Object::Zones::Zone*");
    Common::registerClass<Base>(configuration, "Corvid::Object::Zones::Base");
    Common::registerList<Base*>(configuration, "Corvid::Object::Zones::Base*");
    Common::registerClass<HeartRateZone>(configuration, "Corvid::Object::Zones::HeartRateZone");
    Common::registerClass<HeartRate::CardioZone>(configuration,
                                                 "Corvid::Object::Zones::HeartRate::CardioZone");
    Common::registerClass<HeartRate::FatBurnZone>(configuration,
                                                  "Corvid::Object::Zones::HeartRate::FatBurnZone");
    Common::registerClass<Strength::RepetitionsLimit>(configuration,
                                                      "Corvid::Object::Strength::RepetitionsLimit");
    Common::registerClass<Move>(configuration, "Corvid::Object::Move");
    Common::registerList<Move>(configuration, "Corvid::Object::Move");
    Common::registerClass<Focus>(configuration, "Corvid::Object::Zones::Focus");
    Common::registerList<Focus*>(configuration, "Corvid::Object::Zones::Focus*");
    Common::registerClass<HeartRateLimit>(configuration, "Corvid::Object::Zones::HeartRateLimit");
    Common::registerClass<SpeedLimit>(configuration, "Corvid::Object::Zones::SpeedLimit");
    Common::registerClass<CadenceLimit>(configuration, "Corvid::Object::Zones::CadenceLimit");
    Common::registerClass<SportZoneLimit>(configuration, "Corvid::Object::Zones::SportZoneLimit");

    Common::registerClass<Samples>(configuration, "Corvid::Object::Samples");
    Common::registerClass<SamplesInfo>(configuration, "Corvid::Object::SamplesInfo");
    Common::registerClass<Lap>(configuration, "Corvid::Object::Lap");
    Common::registerList<Lap>(configuration, "Corvid::Object::Lap");
    Common::registerClass<End>(configuration, "Corvid::Object::End");
    Common::registerClass<Markers>(configuration, "Corvid::Object::Markers");
    // Zones is spelled out here for the same reason as for the activity record above: this is the
    // other Activity namespace.
    Common::registerClass<Zones::Activity::ActivityInfo>(configuration,
                                                  "Corvid::Object::Zones::Activity::ActivityInfo");
    Common::registerClass<ActivityZone>(configuration, "Corvid::Object::Zones::ActivityZone");
    Common::registerClass<Zones::Activity::FitnessZone>(configuration,
                                                 "Corvid::Object::Zones::Activity::FitnessZone");
    Common::registerClass<Zones::Activity::HealthZone>(configuration,
                                                "Corvid::Object::Zones::Activity::HealthZone");
    Common::registerList<ActivityZone*>(configuration, "Corvid::Object::Zones::ActivityZone*");

    Common::registerClass<Strength::Workout>(configuration, "Corvid::Object::Strength::Workout");
    Common::registerList<Strength::Workout>(configuration, "Corvid::Object::Strength::Workout");
    Common::registerClass<Strength::StrengthExercise>(
        configuration, "Corvid::Object::Strength::StrengthExercise");
    Common::registerList<Strength::StrengthExercise>(
        configuration, "Corvid::Object::Strength::StrengthExercise");
    Common::registerClass<Program::CardioProgram>(configuration,
                                                  "Corvid::Object::Program::CardioProgram");
    Common::registerClass<Summary::SummaryData>(configuration,
                                                "Corvid::Object::Summary::SummaryData");
    Common::registerList<Summary::SummaryData>(configuration,
                                               "Corvid::Object::Summary::SummaryData");
    Common::registerClass<Summary::Week>(configuration, "Corvid::Object::Summary::Week");
    Common::registerList<Summary::Week>(configuration, "Corvid::Object::Summary::Week");
    Common::registerClass<SummaryZone>(configuration, "Corvid::Object::Zones::SummaryZone");
    Common::registerList<SummaryZone>(configuration, "Corvid::Object::Zones::SummaryZone");
    Common::registerClass<Program::TrainingProgramInfo>(
        configuration, "Corvid::Object::Program::TrainingProgramInfo");
    // Three things have to agree: the enumeration as a C++ type, the nullable type's name, and the
    // enumeration's name within the meta-object of the class that declares it. The compiler checks
    // only the first, so a misspelt string shows up no earlier than run time.
    Common::registerNullableEnum<Program::TrainingProgramInfo::ProgramType>(
        configuration, "Corvid::Nullable<ProgramType>",
        Program::TrainingProgramInfo::staticMetaObject, "ProgramType");
    Common::registerNullableEnum<Program::TrainingProgramInfo::Goal>(
        configuration, "Corvid::Nullable<Goal>", Program::TrainingProgramInfo::staticMetaObject,
        "Goal");
}

// The classes of products, equipment, sports, exercises, phases and
// calendar events with their enumerations.
void registerExercisesAndProducts(Transform::Configuration& configuration) {
    using Product::ProductIdentifier;
    using Product::ProductReminder;
    using Product::ProductSettings;
    // The nullable names leave out the owning class: this one is Nullable<Volume>, not
    // Nullable<ProductSettings::Volume>. Two classes with an enumeration of the same name would
    // therefore meet under one registered name, so check the names in use before adding another.
    Common::registerNullableEnum<ProductSettings::Volume>(
        configuration, "Corvid::Nullable<Volume>", ProductSettings::staticMetaObject, "Volume");
    Common::registerNullableEnum<ProductIdentifier::LinkType>(
        configuration, "Corvid::Nullable<LinkType>", ProductIdentifier::staticMetaObject,
        "LinkType");
    Common::registerNullableEnum<ProductReminder::ReminderType>(
        configuration, "Corvid::Nullable<ReminderType>", ProductReminder::staticMetaObject,
        "ReminderType");
    Common::registerNullableEnum<ProductSettings::Face>(
        configuration, "Corvid::Nullable<Face>", ProductSettings::staticMetaObject, "Face");
    Common::registerNullableEnum<ProductSettings::KeylockType>(
        configuration, "Corvid::Nullable<KeylockType>", ProductSettings::staticMetaObject,
        "KeylockType");
    // SportType and SpeedUnit are both declared in Sport, so both take its meta-object and differ
    // only in the enumeration's name.
    Common::registerNullableEnum<Sports::Sport::SportType>(
        configuration, "Corvid::Nullable<SportType>", Sports::Sport::staticMetaObject,
        "SportType");
    Common::registerNullableEnum<Sports::Sport::SpeedUnit>(
        configuration, "Corvid::Nullable<SpeedUnit>", Sports::Sport::staticMetaObject,
        "SpeedUnit");
    Common::registerNullableEnum<Exercises::ExerciseFeedback::Feedback>(
        configuration, "Corvid::Nullable<Feedback>",
        Exercises::ExerciseFeedback::staticMetaObject, "Feedback");

    Common::registerClass<ProductIdentifier>(configuration,
                                             "Corvid::Object::Product::ProductIdentifier");
    Common::registerClass<ProductReminder>(configuration,
                                           "Corvid::Object::Product::ProductReminder");
    Common::registerClass<ProductSettings>(configuration,
                                           "Corvid::Object::Product::ProductSettings");
    // UserSettings holds a UserType but derives from QObject and declares its own five properties,
    // so registering UserType does not cover it.
    Common::registerClass<UserSettings>(configuration, "Corvid::Object::UserSettings");
    Common::registerClass<RacePace::RacePaceInfo>(configuration,
                                                  "Corvid::Object::RacePace::RacePaceInfo");
    Common::registerClass<Guidance::GuidanceLimit>(configuration,
                                                   "Corvid::Object::Guidance::GuidanceLimit");
    Common::registerClass<Phases::Phase>(configuration, "Corvid::Object::Phases::Phase");
    Common::registerList<Phases::Phase>(configuration, "Corvid::Object::Phases::Phase");
    Common::registerClass<Phases::PhaseResult>(configuration,
                                               "Corvid::Object::Phases::PhaseResult");
    Common::registerList<Phases::PhaseResult>(configuration,
                                              "Corvid::Object::Phases::PhaseResult");
    // The ending conditions are registered one by one as classes, and no list is registered for
    // them, unlike the phases above and the equipment below.
    Common::registerClass<Conditions::EndingCondition>(
        configuration, "Corvid::Object::Conditions::EndingCondition");
    Common::registerClass<Conditions::DurationEndingCondition>(
        configuration, "Corvid::Object::Conditions::DurationEndingCondition");
    Common::registerClass<Conditions::DistanceEndingCondition>(
        configuration, "Corvid::Object::Conditions::DistanceEndingCondition");
    Common::registerClass<Conditions::ManualEndingCondition>(
        configuration, "Corvid::Object::Conditions::ManualEndingCondition");
    Common::registerClass<Equipments::Equipment>(configuration,
                                                 "Corvid::Object::Equipments::Equipment");
    Common::registerList<Equipments::Equipment>(configuration,
                                                "Corvid::Object::Equipments::Equipment");
    Common::registerClass<Equipments::EquipmentSensor>(
        configuration, "Corvid::Object::Equipments::EquipmentSensor");
    Common::registerList<Equipments::EquipmentSensor>(
        configuration, "Corvid::Object::Equipments::EquipmentSensor");
    Common::registerClass<Sports::Sport>(configuration, "Corvid::Object::Sports::Sport");
    Common::registerList<Sports::Sport>(configuration, "Corvid::Object::Sports::Sport");
    Common::registerClass<Sports::SportResult>(configuration,
                                               "Corvid::Object::Sports::SportResult");
    Common::registerList<Sports::SportResult>(configuration,
                                              "Corvid::Object::Sports::SportResult");
    Common::registerClass<Calendar::Event>(configuration, "Corvid::Object::Calendar::Event");
    Common::registerClass<Exercises::Exercise>(configuration,
                                               "Corvid::Object::Exercises::Exercise");
    Common::registerList<Exercises::Exercise>(configuration,
                                              "Corvid::Object::Exercises::Exercise");
    Common::registerClass<Exercises::ExerciseFeedback>(
        configuration, "Corvid::Object::Exercises::ExerciseFeedback");
    Common::registerClass<Exercises::ExerciseTarget>(configuration,
                                                     "Corvid::Object::Exercises::ExerciseTarget");
    Common::registerList<Exercises::ExerciseTarget>(configuration,
                                                    "Corvid::Object::Exercises::ExerciseTarget");
}

// Registers everything the model needs, in one pass over one configuration. Classes are described
// by their properties, values by a converter to and from a single text, and lists by their item
// type. It must finish before types() calls build(), and it lets a ConfigurationException pass
// through to there.
void registerAll(Transform::Configuration& configuration) {
    Common::registerClass<Version>(configuration, "Corvid::Object::Version");
    Common::registerClass<CorvidParams>(configuration, "Corvid::Object::CorvidParams");
    Common::registerClass<ClientData>(configuration, "Corvid::Object::ClientData");
    Common::registerClass<Authentication>(configuration, "Corvid::Object::Authentication");

    // A duration is one text, not an element with children. The converter reads an empty or
    // malformed text as the zero duration, so a test cannot tell "PT0S" from a bad text by the
    // value alone.
    Common::registerValue<Duration, Values::DurationConverter>(configuration,
                                                               "Corvid::Object::Duration");
    // Images travel as Base64 text of a PNG file. A text that does not decode to a PNG within the
    // size limit gives a null image.
    Common::registerValue<QImage, Values::PixmapConverter>(configuration, "QImage");
    // The converter takes the plain type and its QMetaType number side by side, and the two must
    // name the same type: int with Int here, double with Double and bool with Bool below.
    Common::registerValue<Corvid::Nullable<int>, Corvid::NullableConverter<int, QMetaType::Int>>(
        configuration, "Corvid::Nullable<int>");
    Common::registerValue<Corvid::Nullable<double>,
                          Corvid::NullableConverter<double, QMetaType::Double>>(
        configuration, "Corvid::Nullable<double>");
    Common::registerValue<Corvid::Nullable<bool>, Corvid::NullableConverter<bool, QMetaType::Bool>>(
        configuration, "Corvid::Nullable<bool>");
    // This name matches the way UserType's activityLevel property spells its type, without the
    // class in front of ActivityLevel. Qt's meta-object keeps a property's type name as the
    // declaration writes it.
    Common::registerNullableEnum<UserType::ActivityLevel>(
        configuration, "Corvid::Nullable<ActivityLevel>", UserType::staticMetaObject,
        "ActivityLevel");
    Common::registerNullableEnum<UserType::Units>(configuration, "Corvid::Nullable<Units>",
                                                  UserType::staticMetaObject, "Units");

    Common::registerClass<UserType>(configuration, "Corvid::Object::UserType");

    // The sample lists are registered under their bare names, without the Corvid::Object prefix
    // that Duration and SleepIndexes carry.
    Common::registerValue<AltitudeSamples, Values::AltitudeSamplesConverter>(configuration,
                                                                             "AltitudeSamples");
    Common::registerValue<CadenceSamples, Values::CadenceSamplesConverter>(configuration,
                                                                           "CadenceSamples");
    Common::registerValue<DistanceSamples, Values::DistanceSamplesConverter>(configuration,
                                                                             "DistanceSamples");
    Common::registerValue<HeartRateSamples, Values::HeartRateSamplesConverter>(
        configuration, "HeartRateSamples");
    Common::registerValue<PowerSamples, Values::PowerSamplesConverter>(configuration,
                                                                       "PowerSamples");
    Common::registerValue<SpeedSamples, Values::SpeedSamplesConverter>(configuration,
                                                                       "SpeedSamples");
    Common::registerValue<TemperatureSamples, Values::TemperatureSamplesConverter>(
        configuration, "TemperatureSamples");
    Common::registerValue<MetSamples, Values::MetSamplesConverter>(configuration, "MetSamples");
    Common::registerValue<AirPressureSamples, Values::AirPressureSamplesConverter>(
        configuration, "AirPressureSamples");
    Common::registerValue<RunCadenceSamples, Values::RunCadenceSamplesConverter>(
        configuration, "RunCadenceSamples");
    // A route is Base64 text of 21 bytes a point: two doubles of 8, an offset of 4 and one last
    // byte. Two points make 42 bytes and so 56 characters. Bytes left over after the last full
    // point are ignored on reading.
    Common::registerValue<Location, Values::RouteLocationConverter>(configuration, "Location");
    Common::registerClass<SleepIndex>(configuration, "Corvid::Object::SleepIndex");
    // The whole list is one text of lower:upper pairs, so "12:40,x" reads as 12:40 followed by
    // 0:0, a piece that does not match becoming a zero pair. SleepIndex is also registered as a
    // class of its own just above.
    Common::registerValue<SleepIndexes, Values::SleepIndexesConverter>(
        configuration, "Corvid::Object::SleepIndexes");

    registerRecordsAndZones(configuration);
    registerExercisesAndProducts(configuration);

    // These two item names are the very strings that Holder's constructors give their views.
    // Change one side alone and the view asks for a name that was never registered.
    Common::registerList<Version>(configuration, "Corvid::Object::Version");
    Common::registerList<Authentication*>(configuration, "Corvid::Object::Authentication*");
    Common::registerClass<Holder>(configuration, "Schema::Holder");
}

} // namespace

const Transform::Types& types() {
    // The configuration keeps the factories, prototypes and converters; both
    // it and the model live as long as the program, as in the program.
    static Transform::Configuration* const configuration = new Transform::Configuration(true);
    // A function-level static is initialised once, even when several threads make the first call.
    // If the lambda throws, the static stays uninitialised and the next call runs it again on the
    // same configuration.
    static const Transform::Types* const model = [] {
        try {
            registerAll(*configuration);
            return configuration->build();
        } catch (const Transform::ConfigurationException& e) {
            // The message is recorded while the exception's type is still known, then the
            // exception goes on, so no caller receives a reference to a model that was not built.
            ADD_FAILURE() << e.message().toStdString();
            throw;
        }
    }();
    return *model;
}

// The ObjectReader takes the object apart and drives the DomWriter, which collects the document.
// Both use the model from types(), so the object's class has to be registered there.
QString render(const QObject& object, const QString& root) {
    const Transform::CaseDashNamingPolicy policy;
    // QFlag carries the raw number into the options type. 0x212 sets the three bits 0x200, 0x10
    // and 0x02.
    Transform::DomWriter writer(types(), policy, Transform::DomWriter::Options(QFlag(0x212)));
    Transform::ObjectReader reader(types(), writer);
    // Without a root name the objectName is used, which is "userType" for a new UserType. An
    // object with no name and no root given passes an empty name.
    reader.read(root.isEmpty() ? object.objectName() : root, &object);
    // An indent of -1 makes Qt add no white space at all, so expected texts can be written on one
    // line. If the writer has no document, the result is a null string.
    return writer.document() ? writer.document()->toString(-1) : QString();
}

// The counterpart of render(): the DomReader walks the parsed document and drives the
// ObjectWriter, which sets values on the caller's object. The object is changed in place, so after
// a false result it may be partly filled.
bool read(const QString& xml, QObject& object) {
    QDomDocument document;
    // EXPECT_TRUE records a failure but does not leave the function, so after malformed XML the
    // code carries on with a document that has no content.
    EXPECT_TRUE(document.setContent(xml)) << xml.toStdString();
    const Transform::CaseDashNamingPolicy policy;
    Transform::DomReader reader(types(), policy);
    Transform::ObjectWriter writer(types(), &object);
    const Transform::MetaClass* entry = types().metaClass(&object);
    EXPECT_TRUE(entry);
    // The expectation above only reports an unregistered class. This return is what keeps the null
    // entry from being dereferenced below.
    if (!entry)
        return false;
    // A nameless object gives nothing to search for, so the root element itself is passed,
    // whatever its tag. Otherwise the whole document is passed and the root is looked up by name.
    if (object.objectName().isEmpty())
        reader.read(document.documentElement(), entry->type(), writer);
    else
        reader.read(document, entry->type(), writer);
    return !reader.failed();
}

namespace {

// Lists find their item type by name when they are made, so the model (and
// with it every registered name) exists before any test makes an object.
class ModelEnvironment : public ::testing::Environment {
public:
    // Called for its effect alone: the first call builds the model, and the returned reference is
    // not needed.
    void SetUp() override { types(); }
};

// The variable exists so that its initialiser runs before main and registers the environment in
// time for the test run. GoogleTest takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ModelEnvironment());

} // namespace

} // namespace Schema
