// The product phase in a run against the test web service, on a kit unit
// with product settings and one reminder slot: web settings newer than the
// device are written to it with the reminder pulled inside the slot's
// limits; a device as new or newer sends its values, as does one whose web
// change time no unit can hold or lies at or before the epoch, in every
// zone; a failed settings write still writes the reminder; no web monitor
// ends the phase at once.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/tests/localzone.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/productsyncphase.h"
#include "corvid/sync/tests/changetimes.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/web/soap/transformtypes.h"
#include "tools/soap-server/server.h"

#include "liborvo/connection/exception.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace SyncRunTest;
namespace O = Orvo;

const char* const productAccount = "pat@example.com";

// The local time of a UTC time, as the device keeps it.
O::DateTime productPhaseLocal(const QDateTime& utc) {
    return Common::toOrvoDateTime(utc.toLocalTime());
}

// Metric, volume 1 of 0 to 3, changed at the given time (local), or never.
O::Product::Settings productPhaseDevice(const O::Optional<O::DateTime>& changed) {
    const auto stamp = [&](auto value) {
        using V = decltype(value);
        return changed.valid() ? O::Timestamped<V>(value, *changed) : O::Timestamped<V>(value);
    };
    using S = O::Product::Settings;
    return S(stamp(O::Enum<S::Units>(S::Metric, {S::Metric, S::Imperial})),
             stamp(O::Limited<unsigned int>(1, O::Limit<unsigned int>(0, 4))),
             O::Timestamped<O::Optional<O::Product::Face>>(),
             O::Timestamped<O::Optional<O::Product::Autolap>>());
}

// Whole kilocalories as the library keeps them, in thousandths.
O::Consumption::Sample productPhaseKcal(unsigned int kilocalories) {
    O::Consumption::Sample sample;
    sample.calories(kilocalories * 1000u);
    return sample;
}

// A 30-minute duration reminder named RUN; the slot takes up to 10 hours,
// 0.1 to 99.9 km and 10 to 1000 kcal (upper limits exclusive).
O::Reminder::Target productPhaseTarget() {
    return O::Reminder::Target(
        O::Reminder::Target::ByDuration, false, false, O::Limited<std::u16string>(u"RUN", 0u, 8u),
        O::Optional<O::DateTime>(),
        O::Limited<O::Duration>(O::Duration(1800000u),
                                O::Limit<O::Duration>(O::Duration(0u), O::Duration(36000000u))),
        O::Limited<O::Distance::Sample>(
            O::Distance::Sample(5.0),
            O::Limit<O::Distance::Sample>(O::Distance::Sample(0.1), O::Distance::Sample(99.9))),
        O::Limited<O::Consumption::Sample>(
            productPhaseKcal(300),
            O::Limit<O::Consumption::Sample>(productPhaseKcal(10), productPhaseKcal(1000))));
}

// Web settings changed at `updated`, or without a change time (null).
QByteArray productPhaseWeb(const char* updated, const QByteArray& reminder) {
    const QByteArray time =
        updated ? QByteArray("<updated>") + updated + "</updated>" : QByteArray();
    return "<product-settings>" + time +
           "<volume>VERY_LOUD</volume><units>IMPERIAL</units></product-settings>" + reminder;
}

class ProductPhaseRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        ASSERT_TRUE(service->start());
        unit = service->mount(
            SyncKit::kitMount(1, 1, SyncKit::KitProduct, "Gull", orvodsim::Bytes{0x7e, 0x21}));
    }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
        unit = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(unit, nullptr);
        product = dynamic_cast<SyncKit::ProductFeature*>(unit->monitor());
        reminders = dynamic_cast<SyncKit::ReminderFeature*>(unit->monitor());
        ASSERT_NE(product, nullptr);
        ASSERT_NE(reminders, nullptr);
        resetUnit();
    }

    // Changed at noon UTC on 1 May 2010.
    void resetUnit() {
        product->hold(productPhaseDevice(
            productPhaseLocal(QDateTime(QDate(2010, 5, 1), QTime(12, 0), Qt::UTC))));
        product->failWrite_ = nullptr;
        product->writes_ = 0;
        reminders->targets_ = {productPhaseTarget()};
        reminders->failWrite_ = nullptr;
        reminders->writes_ = 0;
    }

    // `web` is the read's reply; without one the service answers from
    // what the account holds.
    void runOn(const std::optional<QByteArray>& web) {
        firstRequest = server.requests().size();
        if (web)
            server.setStoredReply(productAccount, "ProductReadTask", *web);
        next = new ScriptedPhase(1, 3, {done()});
        QList<SyncPhase*> phases{new ProductSyncPhase(0, unit->linkType()), next};
        run = std::make_unique<DataSynchronizer>(
            nullptr, phases, unit, DataSynchronizerFactory::createWebMonitors(nullptr, unit),
            Common::getTransformTypes());
        recorder = std::make_unique<RunRecorder>(run.get());
        run->resetProgress();
        run->start(0);
        ASSERT_TRUE(waitUntil([this] { return recorder->finished; }));
    }
    QStringList words() const {
        QStringList out;
        const QList<SoapServer::Request> requests = server.requests();
        for (int i = firstRequest; i < requests.size(); ++i)
            out << requests.at(i).word();
        return out;
    }
    // The element of the last save request under the task request.
    QDomElement savedElement(const char* name) {
        const QList<SoapServer::Request> requests = server.requests();
        if (requests.isEmpty())
            return QDomElement();
        saved.setContent(requests.last().body, true);
        const QDomNodeList found = saved.elementsByTagNameNS("*", name);
        return found.isEmpty() ? saved.elementsByTagName(name).item(0).toElement()
                               : found.item(0).toElement();
    }

    WebAccount account{QString::fromLatin1(productAccount)};
    SoapServer::Server& server = account.server;
    static SyncKit::Service* service;
    static HRMLocal* unit;
    SyncKit::ProductFeature* product = nullptr;
    SyncKit::ReminderFeature* reminders = nullptr;
    ScriptedPhase* next = nullptr;
    std::unique_ptr<DataSynchronizer> run;
    std::unique_ptr<RunRecorder> recorder;
    QDomDocument saved;
    int firstRequest = 0;
};

SyncKit::Service* ProductPhaseRun::service = nullptr;
HRMLocal* ProductPhaseRun::unit = nullptr;

TEST_F(ProductPhaseRun, NewerWebSettingsAreWrittenWithTheReminderInsideItsLimits) {
    const struct {
        const char* what;
        const char* reminder;
        O::Reminder::Target::Type type;
        double value;     // kcal, km or ms
        const char* note; // the clamp's note in the log, or null
    } cases[] = {
        // The web counts whole kilocalories: 5000 against a range that
        // ends below 1000 kcal, 5 against one from 10 kcal.
        {"calories above the limit", "<type>CALORIE</type><calories>5000</calories>",
         O::Reminder::Target::ByConsumption, 999,
         "! NOTE: Remote calorie value lowered inside maximum value 5000 -> 999."},
        {"calories below the limit", "<type>CALORIE</type><calories>5</calories>",
         O::Reminder::Target::ByConsumption, 10,
         "! NOTE: Remote calorie value lowered inside maximum value 5 -> 10."},
        {"calories inside", "<type>CALORIE</type><calories>450</calories>",
         O::Reminder::Target::ByConsumption, 450, nullptr},
        {"distance below the limit", "<type>DISTANCE</type><distance>50</distance>",
         O::Reminder::Target::ByDistance, 0.1, nullptr},
        {"distance above the limit", "<type>DISTANCE</type><distance>150000</distance>",
         O::Reminder::Target::ByDistance, 99.8, nullptr},
        {"duration above the limit", "<type>DURATION</type><duration>PT12H</duration>",
         O::Reminder::Target::ByDuration, 35999999, nullptr},
        {"duration inside", "<type>DURATION</type><duration>PT1H</duration>",
         O::Reminder::Target::ByDuration, 3600000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetUnit();
        const LogWatch log;
        runOn(productPhaseWeb("2012-06-01T08:00:00.000Z",
                              QByteArray("<product-reminder><name>WALK</name>") + c.reminder +
                                  "<enabled>true</enabled></product-reminder>"));
        EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(next->runs, 1);
        EXPECT_EQ(words(), QStringList{"ProductReadTask"});
        EXPECT_EQ(product->writes_, 1);
        EXPECT_EQ(product->settings_->volume().value().value(), 3u);
        EXPECT_EQ(product->settings_->units().value().value(), O::Product::Settings::Imperial);
        ASSERT_EQ(reminders->writes_, 1);
        const O::Reminder::Target& target = reminders->targets_.at(0);
        EXPECT_TRUE(target.active());
        EXPECT_EQ(target.name().value(), u"WALK");
        EXPECT_EQ(target.type(), c.type);
        if (c.type == O::Reminder::Target::ByConsumption) {
            EXPECT_EQ(target.consumption().value().calories(), c.value * 1000);
        } else if (c.type == O::Reminder::Target::ByDistance) {
            EXPECT_NEAR(target.distance().value().kilometers(), c.value, 1e-9);
        } else {
            EXPECT_EQ(static_cast<long long>(target.duration().value()), c.value);
        }
        EXPECT_EQ(run->phaseResults().value(1).second, uiText(139));
        if (c.note) {
            EXPECT_TRUE(log.added().contains(QString::fromLatin1(c.note)))
                << log.added().toStdString();
        }
    }
}

TEST_F(ProductPhaseRun, AWebReminderWithoutTypeLeavesTheDevicesAlone) {
    runOn(productPhaseWeb("2012-06-01T08:00:00.000Z",
                          "<product-reminder><name>WALK</name><calories>5</calories>"
                          "</product-reminder>"));
    EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(product->writes_, 1);
    EXPECT_EQ(reminders->writes_, 0);
}

TEST_F(ProductPhaseRun, ADeviceAsNewOrNewerSendsItsValues) {
    const struct {
        const char* what;
        QDateTime deviceUtc;
        QByteArray web;
    } cases[] = {
        {"device newer", QDateTime(QDate(2010, 5, 1), QTime(12, 0), Qt::UTC),
         productPhaseWeb("2010-04-01T00:00:00.000Z", "")},
        {"equal times", QDateTime(QDate(2010, 5, 1), QTime(12, 0), Qt::UTC),
         productPhaseWeb("2010-05-01T12:00:00.000Z", "")},
        {"no web settings", QDateTime(QDate(2010, 5, 1), QTime(12, 0), Qt::UTC), ""},
        // Two hours apart over a month's end, which 30-day months would
        // turn around (31 March 23:00 counts above 1 April 01:00).
        {"device newer across a month end", QDateTime(QDate(2010, 4, 1), QTime(1, 0), Qt::UTC),
         productPhaseWeb("2010-03-31T23:00:00.000Z", "")},
        // A web change time no unit holds (year 1, as .NET writes a time
        // never set, or past the library's years) is none.
        {"a web change time of year 1", QDateTime(QDate(2010, 5, 1), QTime(12, 0), Qt::UTC),
         productPhaseWeb("0001-01-01T00:00:00", "")},
        {"a web change time past the library's years",
         QDateTime(QDate(2010, 5, 1), QTime(12, 0), Qt::UTC),
         productPhaseWeb("30827-01-01T00:00:00Z", "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetUnit();
        product->hold(productPhaseDevice(productPhaseLocal(c.deviceUtc)));
        runOn(c.web);
        EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE);
        EXPECT_EQ(words(), (QStringList{"ProductReadTask", "ProductSaveTask"}));
        EXPECT_EQ(product->writes_, 0);
        EXPECT_EQ(reminders->writes_, 0);
        EXPECT_EQ(savedElement("volume").text(), "SOFT");
        EXPECT_EQ(savedElement("units").text(), "METRIC");
        EXPECT_EQ(savedElement("short-name").text(), "RUN");
        EXPECT_EQ(savedElement("type").text(), "DURATION");
    }
}

TEST_F(ProductPhaseRun, WhatTheServiceHoldsComesBackEqualAndTheDeviceStillWins) {
    runOn(std::nullopt);
    EXPECT_EQ(words(), (QStringList{"ProductReadTask", "ProductSaveTask"}));
    EXPECT_TRUE(server.productSettings(productAccount).contains("<volume>SOFT</volume>"));
    EXPECT_TRUE(server.productReminder(productAccount).contains("<short-name>RUN</short-name>"));
    // Read back with the device's own time: a tie, which the device wins.
    runOn(std::nullopt);
    EXPECT_EQ(words(), (QStringList{"ProductReadTask", "ProductSaveTask"}));
    EXPECT_EQ(product->writes_, 0);
    EXPECT_EQ(reminders->writes_, 0);
}

TEST_F(ProductPhaseRun, UnstampedDeviceSettingsLoseToAnyWebTime) {
    product->hold(productPhaseDevice(O::Optional<O::DateTime>()));
    runOn(productPhaseWeb("1971-01-01T00:00:00.000Z", ""));
    EXPECT_EQ(words(), QStringList{"ProductReadTask"});
    EXPECT_EQ(product->writes_, 1);
}

// The service's "never" is no change time: the epoch, as gSOAP writes a
// time_t never set, in any form, or a time before it. Settings never
// changed carry the library's "never", 1970-01-01 00:00 on this computer's
// clock (east of UTC before the epoch), or no change time at all; against
// them and against settings changed, the unit's values go to the service
// as for web settings without a change time, and the time is noted once. A
// real change time of the service wins over "never" and is newer or older
// than a real change, in every zone.
TEST_F(ProductPhaseRun, TheEpochIsNoChangeTimeInEveryZone) {
    const std::vector<ChangeTimes::WebChangeTime> cases = ChangeTimes::webChangeTimes();
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York"}) {
        const CorvidTests::LocalZone local(zone);
        const struct {
            const char* what;
            O::Optional<O::DateTime> touched;
            bool never;
        } devices[] = {
            {"changed", productPhaseLocal(QDateTime(QDate(2010, 5, 1), QTime(12, 0), Qt::UTC)),
             false},
            {"never changed", O::DateTime(), true},
            {"without a change time", O::Optional<O::DateTime>(), true},
        };
        for (const auto& c : cases) {
            for (const auto& device : devices) {
                SCOPED_TRACE(std::string(zone) + ", " + (c.web ? c.web : "none") + ", " +
                             device.what);
                resetUnit();
                product->hold(productPhaseDevice(device.touched));
                const LogWatch log;
                runOn(productPhaseWeb(c.web, ""));
                EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE);
                if (device.never ? c.overNever : c.overChanged) {
                    EXPECT_EQ(words(), QStringList{"ProductReadTask"});
                    EXPECT_EQ(product->writes_, 1);
                    EXPECT_EQ(product->settings_->volume().value().value(), 3u);
                } else {
                    EXPECT_EQ(words(), (QStringList{"ProductReadTask", "ProductSaveTask"}));
                    EXPECT_EQ(product->writes_, 0);
                    // Settings without a change time go to no service.
                    if (device.touched.valid()) {
                        EXPECT_EQ(savedElement("volume").text(), "SOFT");
                    } else {
                        EXPECT_TRUE(savedElement("product-settings").isNull());
                    }
                }
                EXPECT_EQ(log.added().count(QStringLiteral(
                              "NOTE! The service's change time of the product settings is '")),
                          c.aside ? 1 : 0)
                    << log.added().toStdString();
            }
        }
    }
}

TEST_F(ProductPhaseRun, AFailedSettingsWriteStillWritesTheReminder) {
    product->failWrite_ = [] { throw O::Connection::Disconnected(); };
    runOn(productPhaseWeb("2012-06-01T08:00:00.000Z",
                          "<product-reminder><type>CALORIE</type><calories>200</calories>"
                          "</product-reminder>"));
    EXPECT_EQ(run->processState(), Corvid::PROCESS_FAILED);
    EXPECT_EQ(next->runs, 0);
    EXPECT_EQ(reminders->writes_, 1);
    EXPECT_EQ(reminders->targets_.at(0).consumption().value().calories(), 200000u);
    ASSERT_FALSE(recorder->dialogs.isEmpty());
    EXPECT_EQ(recorder->dialogs.last().message,
              uiText(11) + " " + uiConnectionGuidance(unit->linkType()));
}

TEST_F(ProductPhaseRun, WithoutAWebMonitorThePhaseEndsAtOnce) {
    ProductSyncPhase phase(3, unit->linkType());
    QList<int> states;
    QObject::connect(&phase, &SyncPhase::SIGNAL_myState,
                     [&states](int, int percent, Corvid::SyncPhaseState state, QString) {
                         states << percent << static_cast<int>(state);
                     });
    HRMWeb empty({}, nullptr, "x");
    EXPECT_FALSE(phase.run(unit, &empty));
    EXPECT_EQ(states, (QList<int>{100, static_cast<int>(Corvid::PHASE_DONE)}));
    EXPECT_EQ(phase.resultMessage(), uiText(139));
    EXPECT_EQ(phase.phaseType(), 1);
    EXPECT_EQ(phase.syncDirection(), 1);
}

TEST_F(ProductPhaseRun, TheProductIdentifierIsTheHandlesSerialLinkAndAddress) {
    const Corvid::Object::Product::ProductIdentifier id = buildProductIdentifier(unit);
    EXPECT_EQ(id.esn(), unit->identifier());
    EXPECT_EQ(id.deviceAddress(), unit->address());
    EXPECT_EQ(buildProductIdentifier(nullptr).esn(), QString());
    EXPECT_TRUE(buildProductIdentifier(nullptr).linkType().isNull());
}

} // namespace
