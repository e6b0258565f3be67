// The one registration of the web side with the mapping library, in the
// order in which the service's schema was laid down: messages, header
// objects and values, object classes and lists, sample values, and the
// meta-types that the web client's signals carry.
#include "corvid/web/soap/transformtypes.h"

#include "corvid/ground/states.h"
#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/exercise.h"
#include "corvid/web/objects/exercisedata.h"
#include "corvid/web/objects/header.h"
#include "corvid/web/objects/phases.h"
#include "corvid/web/objects/product.h"
#include "corvid/web/objects/program.h"
#include "corvid/web/objects/records.h"
#include "corvid/web/objects/registration.h"
#include "corvid/web/objects/sleepindex.h"
#include "corvid/web/objects/sports.h"
#include "corvid/web/objects/strength.h"
#include "corvid/web/objects/usertype.h"
#include "corvid/web/objects/valueconverters.h"
#include "corvid/web/objects/zones.h"
#include "corvid/web/soap/accountrequests.h"
#include "corvid/web/soap/servicerequests.h"

#include <QDialogButtonBox>
#include <QDomDocument>
#include <QHash>
#include <QImage>
#include <QList>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace Common {

namespace {

// Null unless setBeforeBuild() set it. getTransformTypes() tests it before the call, so the model
// builds just as well without a hook.
void (*beforeBuild)(Transform::Configuration&, const TransformTypes::Counts&) = nullptr;
// While this is null, log() falls back to Qt's own warning output.
void (*logWriter)(int, const QString&) = nullptr;

// A writer gets messages of every level and does its own filtering. Without one, level 0 is
// dropped and higher levels become Qt warnings: the trace line of getTransformTypes() stays
// silent, while its failure message at level 1 is seen. The text goes in through "%s", so a
// percent sign in it is not read as a format.
void log(int level, const QString& text) {
    if (logWriter)
        logWriter(level, text);
    else if (level > 0)
        qWarning("%s", qPrintable(text));
}

// Hands everything on to the configuration and keeps count; what an attempt
// made is freed when the attempt fails.
class Registrar {
public:
    // Only a reference is kept, so the configuration must outlive the registrar.
    // getTransformTypes() sees to that by declaring the configuration first.
    explicit Registrar(Transform::Configuration& configuration) : m_configuration(configuration) {}

    void registerClass(int id, Transform::ObjectFactory* factory) {
        // Ownership is taken before the configuration sees the pointer. If the configuration
        // throws in the next line, the factory already has an owner, and the count below is not
        // raised for a class that was refused.
        m_factories.emplace_back(factory);
        m_configuration.registerClass(id, factory);
        ++counts.classes;
    }
    // Same order as for classes: own, hand on, count. The list prototype has to stay alive after
    // the build, which is why keep() gives it up rather than freeing it.
    void registerList(int id, Transform::Collection* list) {
        m_lists.emplace_back(list);
        m_configuration.registerList(id, list);
        ++counts.lists;
    }
    // The id may be one of Qt's built-in types or one registered at run time. The caller passes a
    // fresh converter and must not delete it afterwards.
    void registerValue(int id, Transform::ValueConverter* converter) {
        m_converters.emplace_back(converter);
        m_configuration.registerValue(id, converter);
        ++counts.values;
    }
    // Nothing is owned or counted here. The property name is passed on as a bare pointer; the
    // callers use string literals, which live as long as the program.
    void registerOutgoingPart(int id, const char* property) {
        m_configuration.registerOutgoingPart(id, property);
    }
    void registerItemKey(int id, const char* property) {
        m_configuration.registerItemKey(id, property);
    }
    // A Qt meta-type without anything for the mapping library.
    template <typename T>
    void metaType(const char* name) {
        // Qt keeps this registration for the whole process, so a failed attempt does not undo it.
        // A later attempt registers the same type under the same name again and gets the same id.
        qRegisterMetaType<T>(name);
        ++counts.metaTypes;
    }
    // The model uses them from now on.
    void keep() {
        // release() gives up the pointer without deleting the object, so the registrar's
        // destructor then has nothing left to free. Call it only once the build has succeeded;
        // earlier, a failure would leak everything registered so far.
        for (auto& factory : m_factories)
            factory.release();
        for (auto& list : m_lists)
            list.release();
        for (auto& converter : m_converters)
            converter.release();
    }

    // Read by the hook just before the build. Outgoing parts and item keys are not counted, as
    // they only add a rule to a class that is registered already.
    TransformTypes::Counts counts;

private:
    Transform::Configuration& m_configuration;
    // These three own what was registered until keep() empties them. If the attempt fails first,
    // their destructors free the objects.
    std::vector<std::unique_ptr<Transform::ObjectFactory>> m_factories;
    std::vector<std::unique_ptr<Transform::Collection>> m_lists;
    std::vector<std::unique_ptr<Transform::ValueConverter>> m_converters;
};

// Each name must spell out the full type of its template argument, namespaces included. Nothing
// here checks the two against each other, which is why registerMessages() makes both from a single
// word.
template <typename Request, typename Response>
void registerPair(Registrar& r, const char* request, const char* response) {
    registerClass<Request>(r, request);
    registerClass<Response>(r, response);
}

void registerMessages(Registrar& r) {
    using namespace Corvid::Soap::Requests;
// One word yields both the types and their names, so they cannot drift apart. ClientCheck gives
// the type ClientCheckTaskRequest and the string "Corvid::Soap::Requests::ClientCheckTaskRequest",
// joined from three adjacent literals, and the same for the response. The pasted type names carry
// no namespace and rely on the using directive above.
#define CORVID_PAIR(Word)                                                                          \
    registerPair<Word##TaskRequest, Word##TaskResponse>(                                           \
        r, "Corvid::Soap::Requests::" #Word "TaskRequest",                                         \
        "Corvid::Soap::Requests::" #Word "TaskResponse")
    // The 29 words down to EventSave make 58 message classes. A new message needs both its
    // TaskRequest and its TaskResponse type declared, or the macro does not compile.
    CORVID_PAIR(ClientCheck);
    CORVID_PAIR(ActivityCheck);
    CORVID_PAIR(ActivityRead);
    CORVID_PAIR(ActivitySave);
    CORVID_PAIR(TestCheck);
    CORVID_PAIR(TestSave);
    CORVID_PAIR(ExerciseCheck);
    CORVID_PAIR(ExerciseSave);
    CORVID_PAIR(UserRead);
    CORVID_PAIR(UserSave);
    CORVID_PAIR(StrengthRead);
    CORVID_PAIR(ProgramCurrent);
    CORVID_PAIR(ProgramRemove);
    CORVID_PAIR(CardioProgramSave);
    CORVID_PAIR(ProductRead);
    CORVID_PAIR(ProductSave);
    CORVID_PAIR(EquipmentRead);
    CORVID_PAIR(EquipmentSave);
    CORVID_PAIR(TeachingRead);
    CORVID_PAIR(TeachingSave);
    CORVID_PAIR(ReservationRead);
    CORVID_PAIR(ReservationSave);
    CORVID_PAIR(SportSave);
    CORVID_PAIR(CancellationRead);
    CORVID_PAIR(CancellationSave);
    CORVID_PAIR(ExerciseTargetRead);
    CORVID_PAIR(ExerciseTargetSave);
    CORVID_PAIR(EventRead);
    CORVID_PAIR(EventSave);
#undef CORVID_PAIR
}

void registerHeaderAndValues(Registrar& r) {
    using namespace Corvid::Object;
    namespace Values = Corvid::Converters::ValueConverters;
    registerClass<Version>(r, "Corvid::Object::Version");
    // The returned id is kept because the outgoing parts below are set by class id and property
    // name, not by C++ type.
    const int params = registerClass<CorvidParams>(r, "Corvid::Object::CorvidParams");
    // Only requests carry the program's version and the account's
    // credentials: a reply's header always lacks them, so a newer service's
    // record of its own version there is no wrapper around the client's.
    r.registerOutgoingPart(params, "version");
    r.registerOutgoingPart(params, "authentication");
    registerClass<ClientData>(r, "Corvid::Object::ClientData");
    // The class registration serves the mapping library; this one gives Qt the name under which a
    // signal can carry the value.
    r.metaType<ClientData>("Corvid::Object::ClientData");
    registerClass<Authentication>(r, "Corvid::Object::Authentication");

    // In place of the library's double, which reads the infinities: every
    // double of the web is a quantity.
    r.registerValue(QMetaType::Double, new Values::QuantityConverter());
    // The library's own forms, each value's text kept for the notes that
    // quote what the service sent.
    r.registerValue(QMetaType::QDateTime, new Values::ReplyDateTimeConverter());
    // Double, QDateTime and QDate have fixed ids in Qt, so their converters go straight to the
    // registrar, which takes over each new object. The types that follow have no such constant in
    // use here and are registered by their names.
    r.registerValue(QMetaType::QDate, new Values::ReplyDateConverter());
    registerValue<Duration, Values::DurationConverter>(r, "Corvid::Object::Duration");
    registerValue<QImage, Values::PixmapConverter>(r, "QImage");
    // The second argument of the converter is Qt's id for the wrapped type and has to fit the
    // first: int with Int, double with Double, bool with Bool. The compiler would accept a
    // mismatched pair of type and id as far as these lines show.
    registerValue<Corvid::Nullable<int>, Corvid::NullableConverter<int, QMetaType::Int>>(
        r, "Corvid::Nullable<int>");
    registerValue<Corvid::Nullable<double>, Corvid::NullableConverter<double, QMetaType::Double>>(
        r, "Corvid::Nullable<double>");
    registerValue<Corvid::Nullable<bool>, Corvid::NullableConverter<bool, QMetaType::Bool>>(
        r, "Corvid::Nullable<bool>");

    using Product::ProductIdentifier;
    using Product::ProductReminder;
    using Product::ProductSettings;
    using Program::TrainingProgramInfo;
    // Each call joins three things that must agree: the enum type, the meta-object of the class
    // that declares it, and the enum's name there. The registered name leaves the class out, as in
    // "Corvid::Nullable<Volume>" for ProductSettings::Volume. Two enums of the same name from
    // different classes would therefore collide; the twelve names used here are all different.
    registerNullableEnum<UserType::ActivityLevel>(r, "Corvid::Nullable<ActivityLevel>",
                                                  UserType::staticMetaObject, "ActivityLevel");
    registerNullableEnum<ProductSettings::Volume>(r, "Corvid::Nullable<Volume>",
                                                  ProductSettings::staticMetaObject, "Volume");
    registerNullableEnum<ProductIdentifier::LinkType>(
        r, "Corvid::Nullable<LinkType>", ProductIdentifier::staticMetaObject, "LinkType");
    registerNullableEnum<ProductReminder::ReminderType>(
        r, "Corvid::Nullable<ReminderType>", ProductReminder::staticMetaObject, "ReminderType");
    // This enum and Goal come from the same class, so they share a meta-object and are told apart
    // by the last argument alone.
    registerNullableEnum<TrainingProgramInfo::ProgramType>(
        r, "Corvid::Nullable<ProgramType>", TrainingProgramInfo::staticMetaObject, "ProgramType");
    registerNullableEnum<TrainingProgramInfo::Goal>(r, "Corvid::Nullable<Goal>",
                                                    TrainingProgramInfo::staticMetaObject, "Goal");
    registerNullableEnum<ProductSettings::Face>(r, "Corvid::Nullable<Face>",
                                                ProductSettings::staticMetaObject, "Face");
    registerNullableEnum<ProductSettings::KeylockType>(
        r, "Corvid::Nullable<KeylockType>", ProductSettings::staticMetaObject, "KeylockType");
    registerNullableEnum<UserType::Units>(r, "Corvid::Nullable<Units>", UserType::staticMetaObject,
                                          "Units");
    registerNullableEnum<Sports::Sport::SportType>(r, "Corvid::Nullable<SportType>",
                                                   Sports::Sport::staticMetaObject, "SportType");
    registerNullableEnum<Sports::Sport::SpeedUnit>(r, "Corvid::Nullable<SpeedUnit>",
                                                   Sports::Sport::staticMetaObject, "SpeedUnit");
    registerNullableEnum<Exercises::ExerciseFeedback::Feedback>(
        r, "Corvid::Nullable<Feedback>", Exercises::ExerciseFeedback::staticMetaObject,
        "Feedback");
}

// Both using directives are in force, so the C++ names do not show where a type lives, but the
// strings do: HeartRateRange belongs to Corvid::Object, HeartRateLimit to Corvid::Object::Zones.
// Copy the namespace from the type's declaration when adding a line.
void registerObjects(Registrar& r) {
    using namespace Corvid::Object;
    using namespace Corvid::Object::Zones;
    // Zones have an Activity namespace of their own.
    typedef Corvid::Object::Activity::ActivityRecord ActivityRecord;
    registerClass<Product::ProductIdentifier>(r, "Corvid::Object::Product::ProductIdentifier");
    registerClass<Product::ProductReminder>(r, "Corvid::Object::Product::ProductReminder");
    registerClass<Product::ProductSettings>(r, "Corvid::Object::Product::ProductSettings");
    registerClass<UserType>(r, "Corvid::Object::UserType");
    r.metaType<UserType>("Corvid::Object::UserType");
    registerClass<Tests::Test>(r, "Corvid::Object::Tests::Test");
    registerClass<Tests::Aptrix>(r, "Corvid::Object::Tests::Aptrix");
    registerClass<Tests::Calmur>(r, "Corvid::Object::Tests::Calmur");
    // A list of pointers, unlike the list of ActivityRecord below, because a list by value can
    // hold items of one class only. The star is part of the registered name as well.
    registerList<Tests::Test*>(r, "Corvid::Object::Tests::Test*");
    registerClass<ActivityRecord>(r, "Corvid::Object::Activity::ActivityRecord");
    registerList<ActivityRecord>(r, "Corvid::Object::Activity::ActivityRecord");
    // The typedef shortens only the C++ side. Qt matches types by name, so the string keeps the
    // full namespace.
    r.metaType<QList<ActivityRecord>>("QList<Corvid::Object::Activity::ActivityRecord>");
    registerClass<Exercises::ExerciseHeader>(r, "Corvid::Object::Exercises::ExerciseHeader");
    registerList<Exercises::ExerciseHeader>(r, "Corvid::Object::Exercises::ExerciseHeader");
    r.metaType<QList<Exercises::ExerciseHeader>>(
        "QList<Corvid::Object::Exercises::ExerciseHeader>");
    registerClass<Exercises::Exercise>(r, "Corvid::Object::Exercises::Exercise");
    registerList<Exercises::Exercise>(r, "Corvid::Object::Exercises::Exercise");
    registerClass<Exercises::ExerciseFeedback>(r, "Corvid::Object::Exercises::ExerciseFeedback");
    r.metaType<QList<Exercises::Exercise>>("QList<Corvid::Object::Exercises::Exercise>");
    registerClass<UserSettings>(r, "Corvid::Object::UserSettings");
    registerClass<RacePace::RacePaceInfo>(r, "Corvid::Object::RacePace::RacePaceInfo");

    // The ranges are registered as single objects, with no list for any of them.
    registerClass<HeartRateRange>(r, "Corvid::Object::HeartRateRange");
    registerClass<SpeedRange>(r, "Corvid::Object::SpeedRange");
    registerClass<CadenceRange>(r, "Corvid::Object::CadenceRange");
    registerClass<PaceRange>(r, "Corvid::Object::PaceRange");
    registerClass<PowerRange>(r, "Corvid::Object::PowerRange");
    registerClass<AltitudeRange>(r, "Corvid::Object::AltitudeRange");
    registerClass<TemperatureRange>(r, "Corvid::Object::TemperatureRange");
    registerClass<VerticalSpeedUpRange>(r, "Corvid::Object::VerticalSpeedUpRange");
    registerClass<VerticalSpeedDownRange>(r, "Corvid::Object::VerticalSpeedDownRange");
    registerClass<PedalIndexRange>(r, "Corvid::Object::PedalIndexRange");

    registerClass<Zone>(r, "Corvid::Object::Zones::Zone");
    // Zone and Base items are listed by pointer, so an item keeps its own class inside the list.
    // The heart rate zones below are registered as classes and get no list of their own.
    registerList<Zone*>(r, "Corvid::Object::Zones::Zone*");
    registerClass<Base>(r, "Corvid::Object::Zones::Base");
    registerList<Base*>(r, "Corvid::Object::Zones::Base*");
    registerClass<HeartRateZone>(r, "Corvid::Object::Zones::HeartRateZone");
    registerClass<HeartRate::CardioZone>(r, "Corvid::Object::Zones::HeartRate::CardioZone");
    registerClass<HeartRate::FatBurnZone>(r, "Corvid::Object::Zones::HeartRate::FatBurnZone");

    registerClass<Strength::RepetitionsLimit>(r, "Corvid::Object::Strength::RepetitionsLimit");
    registerClass<Move>(r, "Corvid::Object::Move");
    // Move is listed by value and Focus, two lines on, by pointer. These are different C++ types
    // to Qt, so a property has to be declared with the matching form.
    registerList<Move>(r, "Corvid::Object::Move");
    registerClass<Focus>(r, "Corvid::Object::Zones::Focus");
    registerList<Focus*>(r, "Corvid::Object::Zones::Focus*");

    registerClass<HeartRateLimit>(r, "Corvid::Object::Zones::HeartRateLimit");
    registerClass<SpeedLimit>(r, "Corvid::Object::Zones::SpeedLimit");
    registerClass<CadenceLimit>(r, "Corvid::Object::Zones::CadenceLimit");
    registerClass<SportZoneLimit>(r, "Corvid::Object::Zones::SportZoneLimit");
    registerClass<Guidance::GuidanceLimit>(r, "Corvid::Object::Guidance::GuidanceLimit");
}

// Each of these types is handled whole by one converter instead of property by property like the
// classes. There is no using directive for Corvid::Object here, and the names are registered
// without a namespace.
void registerSampleValues(Registrar& r) {
    namespace Values = Corvid::Converters::ValueConverters;
    registerValue<AltitudeSamples, Values::AltitudeSamplesConverter>(r, "AltitudeSamples");
    registerValue<CadenceSamples, Values::CadenceSamplesConverter>(r, "CadenceSamples");
    registerValue<DistanceSamples, Values::DistanceSamplesConverter>(r, "DistanceSamples");
    registerValue<HeartRateSamples, Values::HeartRateSamplesConverter>(r, "HeartRateSamples");
    registerValue<PowerSamples, Values::PowerSamplesConverter>(r, "PowerSamples");
    registerValue<SpeedSamples, Values::SpeedSamplesConverter>(r, "SpeedSamples");
    registerValue<TemperatureSamples, Values::TemperatureSamplesConverter>(r,
                                                                          "TemperatureSamples");
    registerValue<MetSamples, Values::MetSamplesConverter>(r, "MetSamples");
    registerValue<AirPressureSamples, Values::AirPressureSamplesConverter>(r,
                                                                          "AirPressureSamples");
    registerValue<RunCadenceSamples, Values::RunCadenceSamplesConverter>(r, "RunCadenceSamples");
    // The one type here whose converter is not named after it: Location goes with
    // RouteLocationConverter.
    registerValue<Location, Values::RouteLocationConverter>(r, "Location");
}

void registerExerciseParts(Registrar& r) {
    using namespace Corvid::Object;
    namespace Values = Corvid::Converters::ValueConverters;
    registerClass<Samples>(r, "Corvid::Object::Samples");
    registerClass<SamplesInfo>(r, "Corvid::Object::SamplesInfo");
    registerClass<Lap>(r, "Corvid::Object::Lap");
    registerList<Lap>(r, "Corvid::Object::Lap");
    registerClass<End>(r, "Corvid::Object::End");
    registerClass<SleepIndex>(r, "Corvid::Object::SleepIndex");
    // A single SleepIndex is a class, but the collection is a value with its own converter, so it
    // is not registered with registerList() like the laps above.
    registerValue<SleepIndexes, Values::SleepIndexesConverter>(r, "Corvid::Object::SleepIndexes");

    registerClass<Markers>(r, "Corvid::Object::Markers");
    registerClass<Zones::Activity::ActivityInfo>(r,
                                                 "Corvid::Object::Zones::Activity::ActivityInfo");
    registerClass<Zones::ActivityZone>(r, "Corvid::Object::Zones::ActivityZone");
    registerClass<Zones::Activity::FitnessZone>(r, "Corvid::Object::Zones::Activity::FitnessZone");
    registerClass<Zones::Activity::HealthZone>(r, "Corvid::Object::Zones::Activity::HealthZone");
    // Two different types: signals carry the zones by value, while the mapping library's list on
    // the next line holds pointers. Neither registration covers the other.
    r.metaType<QList<Zones::ActivityZone>>("QList<Corvid::Object::Zones::ActivityZone>");
    registerList<Zones::ActivityZone*>(r, "Corvid::Object::Zones::ActivityZone*");

    registerClass<Exercises::ExerciseTarget>(r, "Corvid::Object::Exercises::ExerciseTarget");
    // registerItemKeys() later gives this list's items the key "id". The phases below are lists
    // too, but have no key.
    registerList<Exercises::ExerciseTarget>(r, "Corvid::Object::Exercises::ExerciseTarget");
    registerClass<Phases::Phase>(r, "Corvid::Object::Phases::Phase");
    registerList<Phases::Phase>(r, "Corvid::Object::Phases::Phase");
    registerClass<Phases::PhaseResult>(r, "Corvid::Object::Phases::PhaseResult");
    registerList<Phases::PhaseResult>(r, "Corvid::Object::Phases::PhaseResult");

    registerClass<Conditions::EndingCondition>(r, "Corvid::Object::Conditions::EndingCondition");
    registerClass<Conditions::DurationEndingCondition>(
        r, "Corvid::Object::Conditions::DurationEndingCondition");
    registerClass<Conditions::DistanceEndingCondition>(
        r, "Corvid::Object::Conditions::DistanceEndingCondition");
    registerClass<Conditions::ManualEndingCondition>(
        r, "Corvid::Object::Conditions::ManualEndingCondition");

    registerClass<Strength::Workout>(r, "Corvid::Object::Strength::Workout");
    // Workouts are keyed by "name" later on; the exercises within them have no key.
    registerList<Strength::Workout>(r, "Corvid::Object::Strength::Workout");
    registerClass<Strength::StrengthExercise>(r, "Corvid::Object::Strength::StrengthExercise");
    registerList<Strength::StrengthExercise>(r, "Corvid::Object::Strength::StrengthExercise");
    registerClass<Program::CardioProgram>(r, "Corvid::Object::Program::CardioProgram");

    registerClass<Summary::SummaryData>(r, "Corvid::Object::Summary::SummaryData");
    registerList<Summary::SummaryData>(r, "Corvid::Object::Summary::SummaryData");
    registerClass<Summary::Week>(r, "Corvid::Object::Summary::Week");
    registerList<Summary::Week>(r, "Corvid::Object::Summary::Week");
    registerClass<Zones::SummaryZone>(r, "Corvid::Object::Zones::SummaryZone");
    registerList<Zones::SummaryZone>(r, "Corvid::Object::Zones::SummaryZone");
    // Its enums ProgramType and Goal were registered as nullable values in
    // registerHeaderAndValues().
    registerClass<Program::TrainingProgramInfo>(r, "Corvid::Object::Program::TrainingProgramInfo");

    registerClass<Equipments::Equipment>(r, "Corvid::Object::Equipments::Equipment");
    registerList<Equipments::Equipment>(r, "Corvid::Object::Equipments::Equipment");
    registerClass<Equipments::EquipmentSensor>(r, "Corvid::Object::Equipments::EquipmentSensor");
    registerList<Equipments::EquipmentSensor>(r, "Corvid::Object::Equipments::EquipmentSensor");

    registerClass<Sports::Sport>(r, "Corvid::Object::Sports::Sport");
    registerList<Sports::Sport>(r, "Corvid::Object::Sports::Sport");
    registerClass<Sports::SportResult>(r, "Corvid::Object::Sports::SportResult");
    registerList<Sports::SportResult>(r, "Corvid::Object::Sports::SportResult");
    registerClass<Calendar::Event>(r, "Corvid::Object::Calendar::Event");
}

// What the program matches or places the items of each list it reads by, so
// that an element beside a list's items that carries such a value and no
// item does is taken for an item it would otherwise miss. The items of the
// other lists read (a target's phases, the bikes and their sensors, a
// workout's exercises, the zones, weeks and sports) are only placed by
// their position, or not looked at: they have none.
void registerItemKeys(Registrar& r) {
    // Each entry names the item class, not its list: tests are listed as Test*, but the key
    // belongs to Corvid::Object::Tests::Test, without the star.
    static const struct {
        // Must be spelled exactly as in the class's registration, since it is looked up as text.
        const char* className;
        const char* property;
    } keys[] = {
        // The exercise check holds a unit's exercise where a header carries
        // its start; a save's reply names each exercise sent by it.
        {"Corvid::Object::Exercises::ExerciseHeader", "timestamp"},
        // A test result, an Aptrix's or a Calmur's, is the unit's where
        // their times are equal, in the check and in a save's reply.
        {"Corvid::Object::Tests::Test", "timestamp"},
        // A day of activity is held where a day of its date is, in the
        // check and in a save's reply.
        {"Corvid::Object::Activity::ActivityRecord", "date"},
        // The target phase tells the service the targets it wrote by their
        // ids.
        {"Corvid::Object::Exercises::ExerciseTarget", "id"},
        // A workout of a name offered before goes to no slot of the unit.
        {"Corvid::Object::Strength::Workout", "name"},
    };
    // QMetaType::type() finds an id by its registered name and returns 0 for an unknown one. This
    // must therefore run after registerObjects() and registerExerciseParts(), which register the
    // five classes; a misspelt name would pass id 0 to the configuration instead of failing to
    // compile.
    for (const auto& key : keys)
        r.registerItemKey(QMetaType::type(key.className), key.property);
}

// Nothing here reaches the configuration; only Qt and the count of meta-types change. It still
// runs before the hook, so that the counts handed over are complete.
void registerSignalTypes(Registrar& r) {
    r.metaType<QDomDocument>("QDomDocument");
    r.metaType<Corvid::CVCommand>("Corvid::CVCommand");
    r.metaType<Corvid::SyncPhaseState>("Corvid::SyncPhaseState");
    r.metaType<Corvid::SyncProcessState>("Corvid::SyncProcessState");
    // Qt normalizes the name when registering, so the space after the comma does not keep it from
    // matching a signal's signature.
    r.metaType<QHash<QDialogButtonBox::StandardButton, QString>>(
        "QHash<QDialogButtonBox::StandardButton, QString>");
}

// Set only by a successful build, and so also the sign that no further build is needed. After a
// failure it is still null and the next call starts afresh.
const Transform::Types* cachedModel = nullptr;
// The list prototypes are reachable only through the configuration that
// built the model, so it lives as long as the model.
Transform::Configuration* cachedConfiguration = nullptr;

} // namespace

// The first successful call builds the model and later calls return the same pointer. It stays
// with the cache, so callers must not delete it, and they must expect null when the configuration
// was refused.
const Transform::Types* getTransformTypes() {
    if (cachedModel)
        return cachedModel;
    // Reached only when there is no model yet, so it appears once per attempt and not on every
    // call.
    log(0, QStringLiteral("   Common::getTransformTypes"));
    auto configuration = std::make_unique<Transform::Configuration>(true);
    // Declared after the configuration and therefore destroyed before it, whichever way the
    // function is left.
    Registrar registrar(*configuration);
    try {
        // The steps share the registrar and add to its counts. The item keys must follow the
        // classes they look up.
        registerMessages(registrar);
        registerHeaderAndValues(registrar);
        registerObjects(registrar);
        registerSampleValues(registrar);
        registerExerciseParts(registrar);
        registerItemKeys(registrar);
        registerSignalTypes(registrar);
        // By now every registration is in and the counts are final, but the configuration can
        // still be changed. A ConfigurationException thrown by the hook ends the attempt just as
        // one from the build does.
        if (beforeBuild)
            beforeBuild(*configuration, registrar.counts);
        // If build() throws, the assignment does not take place and the cache stays null.
        cachedModel = configuration->build();
    } catch (const Transform::ConfigurationException& e) {
        // The message passes through Latin-1, so only characters of that set reach the log intact.
        // Level 1 makes it visible even when no writer is set.
        log(1, QString::fromLatin1(e.message().toLatin1()));
        return nullptr;
    }
    // Must come after the build and before the function returns: otherwise the registrar's
    // destructor would free factories, lists and converters that the cached model still uses. The
    // failure path above returns without it.
    registrar.keep();
    cachedConfiguration = configuration.release();
    return cachedModel;
}

namespace TransformTypes {

// Has an effect only if set before the first successful getTransformTypes(); after that the cached
// model is returned and the hook is not called. Passing null removes it.
void setBeforeBuild(void (*hook)(Transform::Configuration&, const Counts&)) {
    beforeBuild = hook;
}

// Takes effect with the next message, so set it before the first getTransformTypes() to catch the
// messages of the build. Passing null brings back the Qt warnings.
void setLogWriter(void (*writer)(int, const QString&)) {
    logWriter = writer;
}

} // namespace TransformTypes

} // namespace Common
