// The equipment phase: a device bike as web equipment (names, millimetres,
// grams, times and sensors), and runs against the test web service on kit
// units: the device's list is saved when any of the first three slots is as
// new as the web's or newer (a web time no unit can hold, or one at or
// before the epoch, is none, in every zone), never otherwise (nor after a
// read whose bikes come under the name "item", which is no answer), and
// the Heron's models read nothing from the web.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/localzone.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/equipmentsyncphase.h"
#include "corvid/sync/tests/changetimes.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/web/soap/transformtypes.h"
#include "tools/soap-server/server.h"

#include "liborvo/equipment/profile.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SyncRunTest;
namespace O = Orvo;
using Corvid::Object::Equipments::Equipment;
using Corvid::Object::Equipments::EquipmentSensor;

const char* const equipmentAccount = "eve@example.com";

O::Limited<O::Length::Sample> equipmentPhaseCm(double centimetres) {
    return O::Limited<O::Length::Sample>(
        O::Length::Sample(centimetres),
        O::Limit<O::Length::Sample>(O::Length::Sample(0.0), O::Length::Sample(10000.0)));
}

O::Equipment::Sensor equipmentPhaseSensor(O::Equipment::Sensor::State state,
                                          const O::Equipment::Sensor::Address& address) {
    return O::Equipment::Sensor(
        O::Limited<O::Equipment::Sensor::Address>(O::Limit<unsigned int>(0, 8), address),
        O::Enum<O::Equipment::Sensor::State>(state, {O::Equipment::Sensor::Disabled,
                                                     O::Equipment::Sensor::Enabled,
                                                     O::Equipment::Sensor::Untaught}),
        O::Optional<O::DateTime>());
}

// A bike profile: chain 140 cm long, span 41.5 cm, 0.2675 kg; wheel
// 210.5 cm; changed at `changed` (local) when given.
O::Equipment::Profile equipmentPhaseBike(const std::u16string& name,
                                         const O::Optional<O::DateTime>& changed,
                                         const O::Equipment::Profile::Sensors& sensors = {}) {
    O::Weight::Sample weight;
    weight.kilograms(0.2675);
    const O::Equipment::Bike bike(
        O::Equipment::Chain(equipmentPhaseCm(41.5), equipmentPhaseCm(140.0),
                            O::Limited<O::Weight::Sample>(
                                weight, O::Limit<O::Weight::Sample>(O::Weight::Sample(0.0),
                                                                    O::Weight::Sample(100.0)))),
        O::Equipment::Wheel(equipmentPhaseCm(210.5)));
    O::Equipment::Profile profile(changed, u"", O::Limited<std::u16string>(name, 0u, 12u),
                                  O::Enum<bool>(true, {false, true}), sensors,
                                  O::Display::Settings(), bike);
    // Built profiles name no part; the bike setter makes it a bike's.
    profile.bike(bike);
    return profile;
}

O::DateTime equipmentPhaseLocal(const QDateTime& utc) {
    return Common::toOrvoDateTime(utc.toLocalTime());
}

TEST(EquipmentConversion, ABikeInMillimetresAndGramsWithItsSensors) {
    const O::Equipment::Profile::Sensors sensors{
        {static_cast<O::Equipment::Sensor::Type>(2),
         equipmentPhaseSensor(O::Equipment::Sensor::Enabled, {0x0a, 0x1b, 0xff})},
        {static_cast<O::Equipment::Sensor::Type>(4),
         equipmentPhaseSensor(O::Equipment::Sensor::Disabled, {0x01})},
        {static_cast<O::Equipment::Sensor::Type>(8),
         equipmentPhaseSensor(O::Equipment::Sensor::Untaught, {})},
    };
    const O::DateTime changed =
        equipmentPhaseLocal(QDateTime(QDate(2011, 2, 3), QTime(4, 5, 6), Qt::UTC));
    const Equipment web = EquipmentSyncPhase::convertOrvoEquipmentToCorvidEquipment(
        0, equipmentPhaseBike(u"Road", changed, sensors), "Gull");
    EXPECT_EQ(web.shortName(), "Road");
    EXPECT_DOUBLE_EQ(web.chainLength(), 1400.0);
    EXPECT_DOUBLE_EQ(web.spanLength(), 415.0);
    EXPECT_DOUBLE_EQ(web.chainWeight(), 267.0);
    EXPECT_DOUBLE_EQ(web.wheelSize(), 2105.0);
    EXPECT_TRUE(web.autoStart());
    EXPECT_TRUE(web.inUse());
    EXPECT_EQ(web.type(), Equipment::BIKE);
    EXPECT_EQ(web.updated().toUTC(), QDateTime(QDate(2011, 2, 3), QTime(4, 5, 6), Qt::UTC));
    ASSERT_EQ(web.sensorList().size(), 3);
    const struct {
        EquipmentSensor::EquipmentSensorTypeName type;
        bool enabled;
        const char* id;
    } expected[] = {
        {EquipmentSensor::SPEED, true, "0a:1b:ff"},
        {EquipmentSensor::CADENCE, false, "01"},
        {EquipmentSensor::POWER, false, ""},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const EquipmentSensor& sensor = web.sensorList().at(i);
        EXPECT_EQ(sensor.typeName(), expected[i].type);
        EXPECT_EQ(sensor.enabled(), expected[i].enabled);
        EXPECT_EQ(sensor.sensorPairingId(), expected[i].id);
        // Without a time of its own.
        EXPECT_EQ(sensor.updated(), QDateTime(QDate(2009, 1, 1), QTime(12, 0), Qt::LocalTime));
    }
}

TEST(EquipmentConversion, NamesTimesAndProfilesThatAreNoBike) {
    const struct {
        const char* what;
        O::Equipment::Profile profile;
        unsigned int index;
        const char* shortName;
        QDateTime updated;
    } cases[] = {
        {"unnamed in slot 1", equipmentPhaseBike(u"", O::Optional<O::DateTime>()), 1, "Bike 2",
         QDateTime(QDate(2009, 1, 1), QTime(12, 0), Qt::LocalTime)},
        {"changed in 1970", equipmentPhaseBike(u"Old", O::DateTime(1970, 6, 1, 0, 0, 0)), 0, "Old",
         QDateTime(QDate(1970, 1, 1), QTime(12, 0), Qt::LocalTime)},
        {"no bike part", O::Equipment::Profile(), 0, "", QDateTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Equipment web =
            EquipmentSyncPhase::convertOrvoEquipmentToCorvidEquipment(c.index, c.profile, "Gull");
        EXPECT_EQ(web.shortName(), c.shortName);
        EXPECT_EQ(web.updated(), c.updated);
    }
}

class EquipmentPhaseRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        ASSERT_TRUE(service->start());
        gull = service->mount(
            SyncKit::kitMount(1, 1, SyncKit::KitTrainer, "Gull", orvodsim::Bytes{0x7e, 0x31}));
        heron = service->mount(
            SyncKit::kitMount(2, 2, SyncKit::KitTrainer, "Heron", orvodsim::Bytes{0x7e, 0x32}));
    }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
        gull = heron = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(gull, nullptr);
        ASSERT_NE(heron, nullptr);
    }

    static SyncKit::EquipmentFeature* bikes(HRMLocal* unit) {
        return dynamic_cast<SyncKit::EquipmentFeature*>(unit->monitor());
    }
    // Bikes changed at the given UTC times, in slot order.
    static void holdBikes(HRMLocal* unit, const QList<QDateTime>& times) {
        SyncKit::EquipmentFeature* feature = bikes(unit);
        feature->profiles_ = SyncKit::Slots<O::Equipment::Profile>(5);
        for (int i = 0; i < times.size(); ++i)
            feature->profiles_.put(i, equipmentPhaseBike(u"B" + std::u16string(1, u'A' + i),
                                                         equipmentPhaseLocal(times.at(i))));
    }

    // Without a reply given the service answers from what it holds.
    void runOn(HRMLocal* unit, const QByteArray& web, bool stored = true,
               Corvid::SyncProcessState end = Corvid::PROCESS_DONE) {
        firstRequest = server.requests().size();
        if (stored)
            server.setStoredReply(equipmentAccount, "EquipmentsReadTask", web);
        phase = new EquipmentSyncPhase(0, unit->linkType());
        QList<SyncPhase*> phases{phase};
        run = std::make_unique<DataSynchronizer>(
            nullptr, phases, unit, DataSynchronizerFactory::createWebMonitors(nullptr, unit),
            Common::getTransformTypes());
        recorder = std::make_unique<RunRecorder>(run.get());
        run->resetProgress();
        run->start(0);
        ASSERT_TRUE(waitUntil([this] { return recorder->finished; }));
        EXPECT_EQ(run->processState(), end);
    }
    QStringList words() const {
        QStringList out;
        const QList<SoapServer::Request> requests = server.requests();
        for (int i = firstRequest; i < requests.size(); ++i)
            out << requests.at(i).word();
        return out;
    }
    // The short names of the last request's equipment.
    QStringList savedNames() const {
        const QString body = QString::fromUtf8(server.requests().last().body);
        QStringList names;
        QRegularExpressionMatchIterator found =
            QRegularExpression("<short-name>([^<]*)</short-name>").globalMatch(body);
        while (found.hasNext())
            names << found.next().captured(1);
        return names;
    }

    WebAccount account{QString::fromLatin1(equipmentAccount)};
    SoapServer::Server& server = account.server;
    static SyncKit::Service* service;
    static HRMLocal* gull;
    static HRMLocal* heron;
    EquipmentSyncPhase* phase = nullptr;
    std::unique_ptr<DataSynchronizer> run;
    std::unique_ptr<RunRecorder> recorder;
    int firstRequest = 0;
};

SyncKit::Service* EquipmentPhaseRun::service = nullptr;
HRMLocal* EquipmentPhaseRun::gull = nullptr;
HRMLocal* EquipmentPhaseRun::heron = nullptr;

// Web bikes changed at the given times; a null text leaves the time out.
QByteArray equipmentPhaseWeb(const QStringList& updated) {
    QByteArray xml("<equipments>");
    for (int i = 0; i < updated.size(); ++i) {
        const QString time = updated.at(i).isNull()
                                 ? QString()
                                 : QStringLiteral("<updated>%0</updated>").arg(updated.at(i));
        xml += QStringLiteral("<equipment index=\"%0\"><short-name>W%0</short-name>%1"
                              "</equipment>")
                   .arg(i)
                   .arg(time)
                   .toLatin1();
    }
    return xml + "</equipments>";
}

const QDateTime equipmentMay1(QDate(2010, 5, 1), QTime(12, 0), Qt::UTC);

TEST_F(EquipmentPhaseRun, TheHeronSendsItsBikesWithoutReading) {
    holdBikes(heron, {equipmentMay1, equipmentMay1});
    runOn(heron, equipmentPhaseWeb({"2012-01-01T00:00:00.000Z"}));
    EXPECT_EQ(words(), QStringList{"EquipmentsSaveTask"});
    EXPECT_EQ(savedNames(), (QStringList{"BA", "BB"}));
    EXPECT_EQ(phase->syncDirection(), 3);
}

TEST_F(EquipmentPhaseRun, TheServiceKeepsTheBikesItWasSent) {
    holdBikes(gull, {equipmentMay1, equipmentMay1});
    runOn(gull, QByteArray(), false);
    EXPECT_EQ(words(), (QStringList{"EquipmentsReadTask", "EquipmentsSaveTask"}));
    const QByteArray held = server.equipments(equipmentAccount);
    EXPECT_TRUE(held.contains("<short-name>BA</short-name>"));
    EXPECT_TRUE(held.contains("<chain-weight>267</chain-weight>"));
    // The account report (the sync demo prints it) names them as saved.
    const QString report = server.state(QString::fromLatin1(equipmentAccount));
    EXPECT_TRUE(report.contains(QStringLiteral("\n  bikes: BA, BB\n"))) << report.toStdString();
    // Read back: equal times in each slot, saved again.
    runOn(gull, QByteArray(), false);
    EXPECT_EQ(words(), (QStringList{"EquipmentsReadTask", "EquipmentsSaveTask"}));
    EXPECT_EQ(phase->syncDirection(), 3);
}

TEST_F(EquipmentPhaseRun, SavedWhenAnyOfTheFirstThreeIsAsNewOrNewer) {
    const struct {
        const char* what;
        QList<QDateTime> device;
        QStringList web;
        bool saved;
        int direction;
    } cases[] = {
        {"equal times", {equipmentMay1}, {"2010-05-01T12:00:00.000Z"}, true, 3},
        {"device newer in the last slot",
         {equipmentMay1, equipmentMay1, equipmentMay1},
         {"2011-01-01T00:00:00.000Z", "2011-01-01T00:00:00.000Z", "2010-04-01T00:00:00.000Z"},
         true,
         3},
        // The last slot examined decides the direction.
        {"device newer in the first slot only",
         {equipmentMay1, equipmentMay1},
         {"2010-04-01T00:00:00.000Z", "2011-01-01T00:00:00.000Z"},
         true,
         2},
        {"device newer across a month end",
         {QDateTime(QDate(2010, 4, 1), QTime(1, 0), Qt::UTC)},
         {"2010-03-31T23:00:00.000Z"},
         true,
         3},
        {"web newer in the first three, a fourth bike not looked at",
         {equipmentMay1, equipmentMay1, equipmentMay1, equipmentMay1.addYears(5)},
         {"2011-01-01T00:00:00.000Z", "2011-01-01T00:00:00.000Z", "2011-01-01T00:00:00.000Z"},
         false,
         2},
        {"nothing on either side", {}, {}, false, 3},
        // A web change time no unit holds (year 1, as .NET writes a time
        // never set, or past the library's years) is none.
        {"a web change time of year 1", {equipmentMay1}, {"0001-01-01T00:00:00"}, true, 3},
        {"a web change time past the library's years",
         {equipmentMay1},
         {"30827-01-01T00:00:00Z"},
         true,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        holdBikes(gull, c.device);
        runOn(gull, equipmentPhaseWeb(c.web));
        EXPECT_EQ(words(), c.saved ? (QStringList{"EquipmentsReadTask", "EquipmentsSaveTask"})
                                   : QStringList{"EquipmentsReadTask"});
        if (c.saved) {
            EXPECT_EQ(savedNames().size(), c.device.size());
        }
        EXPECT_EQ(phase->syncDirection(), c.direction);
    }
}

// Bikes written as the members of a SOAP-encoded array, each named "item",
// with its index or without it, say nothing of the bikes the service holds:
// the read is no answer and the run fails, and the unit's older bikes are
// never saved over the service's newer ones, which the plain reply keeps.
TEST_F(EquipmentPhaseRun, BikesNamedItemAreNoAnswerAndNothingIsSavedOverTheServices) {
    const QByteArray web = "<equipment index=\"0\"><short-name>W0</short-name><updated>"
                           "2012-01-01T00:00:00.000Z</updated></equipment><equipment index=\"1\">"
                           "<short-name>W1</short-name><updated>2012-01-01T00:00:00.000Z"
                           "</updated></equipment>";
    const QString email = QString::fromLatin1(equipmentAccount);
    const QString shapedBy = QStringLiteral("item-name:EquipmentsReadTask");
    for (const char* form : {"item-name=item", "item-name=item-unnumbered"}) {
        SCOPED_TRACE(form);
        server.setEquipments(email, web);
        holdBikes(gull, {equipmentMay1, equipmentMay1});
        SoapServer::ConnectionHabits habits;
        for (const char* name : {form, "item-name-on=EquipmentsReadTask"})
            ASSERT_TRUE(SoapServer::addConnectionHabit(QLatin1String(name), habits)) << name;
        server.setConnectionHabits(habits);
        const int shapedBefore = server.repliesShaped(shapedBy);
        runOn(gull, QByteArray(), false, Corvid::PROCESS_FAILED);
        server.setConnectionHabits(SoapServer::ConnectionHabits{});
        EXPECT_GT(server.repliesShaped(shapedBy), shapedBefore);
        EXPECT_FALSE(words().contains(QStringLiteral("EquipmentsSaveTask")))
            << words().join(' ').toStdString();
        EXPECT_EQ(server.equipments(email), web);
    }
    runOn(gull, QByteArray(), false);
    EXPECT_EQ(words(), QStringList{"EquipmentsReadTask"});
    EXPECT_EQ(server.equipments(email), web);
    EXPECT_EQ(phase->syncDirection(), 2);
}

// The service's "never" is no change time: the epoch, as gSOAP writes a
// time_t never set, in any form, or a time before it. A bike never changed
// carries the library's "never", which the phase sends as noon on 1
// January 1970 on this computer's clock: before the epoch where the clock
// ran 13 hours ahead (Tongatapu then). Against it and against a bike
// changed, the bikes are saved as against a web bike without a change
// time, and the time is noted once; a real change time of the service is
// newer or older than either, in every zone.
TEST_F(EquipmentPhaseRun, TheEpochIsNoChangeTimeInEveryZone) {
    const std::vector<ChangeTimes::WebChangeTime> cases = ChangeTimes::webChangeTimes();
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Pacific/Tongatapu"}) {
        const CorvidTests::LocalZone local(zone);
        const struct {
            const char* what;
            O::DateTime changed;
            bool never;
        } bikes[] = {
            {"changed", equipmentPhaseLocal(equipmentMay1), false},
            {"never changed", O::DateTime(), true},
        };
        for (const auto& c : cases) {
            for (const auto& bike : bikes) {
                SCOPED_TRACE(std::string(zone) + ", " + (c.web ? c.web : "none") + ", " +
                             bike.what);
                SyncKit::EquipmentFeature* feature = EquipmentPhaseRun::bikes(gull);
                feature->profiles_ = SyncKit::Slots<O::Equipment::Profile>(5);
                feature->profiles_.put(0, equipmentPhaseBike(u"BA", bike.changed));
                const LogWatch log;
                runOn(gull, equipmentPhaseWeb({c.web ? QString::fromLatin1(c.web) : QString()}));
                const bool webNewer = bike.never ? c.overNever : c.overChanged;
                EXPECT_EQ(words(), webNewer
                                       ? QStringList{"EquipmentsReadTask"}
                                       : (QStringList{"EquipmentsReadTask", "EquipmentsSaveTask"}));
                EXPECT_EQ(phase->syncDirection(), webNewer ? 2 : 3);
                if (!webNewer) {
                    EXPECT_EQ(savedNames(), QStringList{"BA"});
                }
                EXPECT_EQ(log.added().count(QStringLiteral(
                              "NOTE! The service's change time of the equipment is '")),
                          c.aside ? 1 : 0)
                    << log.added().toStdString();
            }
        }
    }
}

} // namespace
