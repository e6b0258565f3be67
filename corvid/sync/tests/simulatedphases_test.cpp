// The product, equipment and sport phases on the simulator's Finch and
// Heron, in one run against the test web service: what each unit holds
// reaches the web in the web's units.
#include "corvid/sync/tests/synckit.h"

#include "corvid/core/appsettings.h"
#include "corvid/core/common.h"
#include "corvid/core/hrmlocal.h"
#include "corvid/core/tests/printqstring.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/equipmentsyncphase.h"
#include "corvid/sync/productsyncphase.h"
#include "corvid/sync/sportsyncphase.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/web/soap/transformtypes.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/heron.h"
#include "tools/soap-server/server.h"

#include <QSslCertificate>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace SyncRunTest;

const char* const simPhasesAccount = "sim@example.com";

class SimulatedPhases : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        server.addAccount(simPhasesAccount, "secret");
        AppSettings::setSessionCredentials(QString::fromLatin1(simPhasesAccount),
                                           QStringLiteral("secret"));
        AppSettings::resetOverrides();
        AppSettings::setSoapHost(server.url());
        AppSettings::setExtraCaCertificates(QSslCertificate::fromData(server.caPem()));
    }
    void TearDown() override {
        AppSettings::resetOverrides();
        AppSettings::setExtraCaCertificates({});
        AppSettings::clearSessionCredentials();
    }

    template <typename Unit>
    HRMLocal* mount(std::shared_ptr<Unit> unit, std::uint8_t monitorType,
                    const orvodsim::Bytes& identification) {
        service.sim().setEmulator(1, monitorType, [unit](const orvodsim::Mount&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        if (!service.start())
            return nullptr;
        orvodsim::Mount mount;
        mount.session = 1;
        mount.key[7] = 1;
        mount.linkType = 1;
        mount.monitorType = monitorType;
        mount.address = {0x0f, 0x31};
        mount.identification = identification;
        return service.mount(mount);
    }

    // The product, equipment and sport phases, run to the end.
    void runPhases(HRMLocal* unit) {
        ASSERT_NE(unit, nullptr);
        QList<SyncPhase*> phases{new ProductSyncPhase(0, unit->linkType()),
                                 new EquipmentSyncPhase(1, unit->linkType()),
                                 new SportSyncPhase(2, unit->linkType())};
        DataSynchronizer run(nullptr, phases, unit,
                             DataSynchronizerFactory::createWebMonitors(nullptr, unit),
                             Common::getTransformTypes());
        RunRecorder recorder(&run);
        run.resetProgress();
        run.start(0);
        ASSERT_TRUE(waitUntil([&recorder] { return recorder.finished; }));
        EXPECT_EQ(run.processState(), Corvid::PROCESS_DONE);
    }
    // The body of the first request of the operation, or empty.
    QString body(const char* word) const {
        for (const SoapServer::Request& request : server.requests())
            if (request.word() == QLatin1String(word))
                return QString::fromUtf8(request.body);
        return QString();
    }
    QStringList words() const {
        QStringList out;
        for (const SoapServer::Request& request : server.requests())
            out << request.word();
        return out;
    }

    SyncKit::Service service;
    SoapServer::Server server;
};

TEST_F(SimulatedPhases, TheFinchSendsItsReminderAndItsBikes) {
    auto finch = std::make_shared<orvodsim::FinchDevice>();
    const std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
    HRMLocal* unit = mount(finch, 6, finch->attachment(release));
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->model(), QStringLiteral("Finch"));
    // Newer web settings than any unit could hold: the Finch has none to
    // take, so its reminder still goes to the web.
    server.setStoredReply(simPhasesAccount, "ProductReadTask",
                          "<product-settings><updated>2030-01-01T00:00:00.000Z</updated>"
                          "<volume>LOUD</volume></product-settings>");
    runPhases(unit);
    EXPECT_EQ(words(), (QStringList{"ProductReadTask", "ProductSaveTask", "EquipmentsSaveTask"}));
    // The unit's reminder was never set (no value), which the save leaves
    // out; no settings go either way.
    EXPECT_FALSE(body("ProductSaveTask").contains("<product-settings>"));
    const QString bikes = body("EquipmentsSaveTask");
    EXPECT_TRUE(bikes.contains("<wheel-size>")) << bikes.toStdString();
    EXPECT_TRUE(bikes.contains("<chain-weight>"));
    EXPECT_TRUE(bikes.contains("<sensor-pairing-id>"));
}

TEST_F(SimulatedPhases, TheHeronSendsItsSportsWithTheirIcons) {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, 0x00};
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    HRMLocal* unit = mount(heron, 7, identification);
    runPhases(unit);
    // The Heron sends empty product objects; it holds no bikes, and its
    // bikes are never read from the web.
    EXPECT_EQ(words(), (QStringList{"ProductReadTask", "ProductSaveTask", "SportsSaveTask"}));
    EXPECT_FALSE(body("ProductSaveTask").contains("<product-settings>"));
    EXPECT_FALSE(body("ProductSaveTask").contains("<product-reminder>"));
    const QString sports = body("SportsSaveTask");
    EXPECT_TRUE(sports.contains("image/png")) << sports.left(3000).toStdString();
}

} // namespace
