// Registration of the test schema and the render and read helpers.
#include "corvid/web/objects/tests/schema.h"

#include "corvid/web/objects/duration.h"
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

Holder::Holder()
    : m_versionsView("Corvid::Object::Version", &versionList, "version"),
      m_authenticationsView("Corvid::Object::Authentication*", &authenticationList, nullptr) {}

Holder::~Holder() {
    qDeleteAll(authenticationList);
}

Holder::Holder(const Holder& other)
    : QObject(), versionList(other.versionList),
      m_versionsView("Corvid::Object::Version", &versionList, "version"),
      m_authenticationsView("Corvid::Object::Authentication*", &authenticationList, nullptr) {
    for (const Authentication* authentication : other.authenticationList)
        authenticationList.append(new Authentication(*authentication));
}

namespace {

void registerAll(Transform::Configuration& configuration) {
    Common::registerClass<Version>(configuration, "Corvid::Object::Version");
    Common::registerClass<CorvidParams>(configuration, "Corvid::Object::CorvidParams");
    Common::registerClass<ClientData>(configuration, "Corvid::Object::ClientData");
    Common::registerClass<Authentication>(configuration, "Corvid::Object::Authentication");

    Common::registerValue<Duration, Values::DurationConverter>(configuration,
                                                               "Corvid::Object::Duration");
    Common::registerValue<QImage, Values::PixmapConverter>(configuration, "QImage");
    Common::registerValue<Corvid::Nullable<int>, Corvid::NullableConverter<int, QMetaType::Int>>(
        configuration, "Corvid::Nullable<int>");
    Common::registerValue<Corvid::Nullable<double>,
                          Corvid::NullableConverter<double, QMetaType::Double>>(
        configuration, "Corvid::Nullable<double>");
    Common::registerValue<Corvid::Nullable<bool>, Corvid::NullableConverter<bool, QMetaType::Bool>>(
        configuration, "Corvid::Nullable<bool>");
    Common::registerNullableEnum<UserType::ActivityLevel>(
        configuration, "Corvid::Nullable<ActivityLevel>", UserType::staticMetaObject,
        "ActivityLevel");
    Common::registerNullableEnum<UserType::Units>(configuration, "Corvid::Nullable<Units>",
                                                  UserType::staticMetaObject, "Units");

    Common::registerClass<UserType>(configuration, "Corvid::Object::UserType");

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
    Common::registerValue<Location, Values::RouteLocationConverter>(configuration, "Location");
    Common::registerClass<SleepIndex>(configuration, "Corvid::Object::SleepIndex");
    Common::registerValue<SleepIndexes, Values::SleepIndexesConverter>(
        configuration, "Corvid::Object::SleepIndexes");

    Common::registerList<Version>(configuration, "Corvid::Object::Version");
    Common::registerList<Authentication*>(configuration, "Corvid::Object::Authentication*");
    Common::registerClass<Holder>(configuration, "Schema::Holder");
}

} // namespace

const Transform::Types& types() {
    // The configuration keeps the factories, prototypes and converters; both
    // it and the model live as long as the program, as in the program.
    static Transform::Configuration* const configuration = new Transform::Configuration(true);
    static const Transform::Types* const model = [] {
        try {
            registerAll(*configuration);
            return configuration->build();
        } catch (const Transform::ConfigurationException& e) {
            ADD_FAILURE() << e.message().toStdString();
            throw;
        }
    }();
    return *model;
}

QString render(const QObject& object) {
    const Transform::CaseDashNamingPolicy policy;
    Transform::DomWriter writer(types(), policy, Transform::DomWriter::Options(QFlag(0x212)));
    Transform::ObjectReader reader(types(), writer);
    reader.read(object.objectName(), &object);
    return writer.document() ? writer.document()->toString(-1) : QString();
}

void read(const QString& xml, QObject& object) {
    QDomDocument document;
    ASSERT_TRUE(document.setContent(xml)) << xml.toStdString();
    const Transform::CaseDashNamingPolicy policy;
    Transform::DomReader reader(types(), policy);
    Transform::ObjectWriter writer(types(), &object);
    const Transform::MetaClass* entry = types().metaClass(&object);
    ASSERT_TRUE(entry);
    reader.read(document, entry->type(), writer);
}

namespace {

// Lists find their item type by name when they are made, so the model (and
// with it every registered name) exists before any test makes an object.
class ModelEnvironment : public ::testing::Environment {
public:
    void SetUp() override { types(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ModelEnvironment());

} // namespace

} // namespace Schema
