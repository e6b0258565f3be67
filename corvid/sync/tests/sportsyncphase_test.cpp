// The sport phase in runs against the test web service on a kit unit: the
// whole list goes to the web, an empty list sends nothing, a failed read
// ends the phase with the connection text, and a unit without sport
// profiles is passed by.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/sportsyncphase.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/web/soap/transformtypes.h"
#include "tools/soap-server/server.h"

#include "liborvo/connection/exception.h"
#include "liborvo/sport/profile.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace SyncRunTest;
namespace O = Orvo;

const char* const sportAccount = "sam@example.com";

// Makes a running profile that is not a preset and differs from others only by its name, which has
// limits of 0 and 12. The remaining settings are left unset.
O::Sport::Profile sportPhaseProfile(const std::u16string& name) {
    return O::Sport::Profile(
        false, O::Limited<std::u16string>(name, 0u, 12u),
        O::Enum<O::Sport::Type>(O::Sport::Running, {O::Sport::Misc, O::Sport::Running}),
        O::Enum<O::Sport::Speed::Unit>(O::Sport::Speed::AsSpeed, {O::Sport::Speed::AsSpeed}),
        O::Sport::Icon(), {}, O::Enum<O::Sport::Equipment>(), O::Enum<O::Sport::Show>(),
        O::Enum<O::Sport::Sensor::State>(), O::Enum<O::Sport::Sensor::State>(),
        O::Enum<O::Sport::Sensor::State>(), O::Enum<O::Sport::PulseTap>(),
        O::Optional<O::Sport::SpeedLock>(), O::Product::Autolap(), O::Limited<unsigned int>(),
        O::Limited<float>(), O::Display::Settings());
}

// The service and its two units are shared by the whole suite, while the account, the run and its
// recorder belong to a single test.
class SportPhaseRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        // A failed assertion only returns from this function and leaves both unit pointers null,
        // which SetUp then checks for.
        ASSERT_TRUE(service->start());
        trainer = service->mount(
            SyncKit::kitMount(1, 1, SyncKit::KitTrainer, "Gull", orvodsim::Bytes{0x7e, 0x41}));
        bare = service->mount(
            SyncKit::kitMount(2, 2, SyncKit::KitBare, "Gull", orvodsim::Bytes{0x7e, 0x42}));
    }
    static void TearDownTestSuite() {
        // The units came from the service and are not deleted separately; their pointers are
        // cleared so that none outlives it.
        delete service;
        service = nullptr;
        trainer = bare = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(trainer, nullptr);
        ASSERT_NE(bare, nullptr);
        // The cast yields null if the monitor lacks the sport feature. The trainer is shared, so
        // profiles and a read failure set by one test would otherwise carry over into the next.
        sports = dynamic_cast<SyncKit::SportFeature*>(trainer->monitor());
        ASSERT_NE(sports, nullptr);
        sports->profiles_.clear();
        sports->failRead_ = nullptr;
    }

    // Runs the sport phase followed by a scripted phase and waits for the end. Tests set up
    // profiles and failures beforehand; afterwards next->runs tells whether the run went past the
    // sport phase.
    void runOn(HRMLocal* unit) {
        phase = new SportSyncPhase(0, unit->linkType());
        next = new ScriptedPhase(1, 3, {done()});
        QList<SyncPhase*> phases{phase, next};
        run = std::make_unique<DataSynchronizer>(
            nullptr, phases, unit, DataSynchronizerFactory::createWebMonitors(nullptr, unit),
            Common::getTransformTypes());
        // The recorder is attached before resetProgress and start, so it is in place for whatever
        // the run reports from its beginning.
        recorder = std::make_unique<RunRecorder>(run.get());
        run->resetProgress();
        run->start(0);
        ASSERT_TRUE(waitUntil([this] { return recorder->finished; }));
    }
    // Lists the request words in the order the server holds them, so comparing with a one-item
    // list also proves that nothing else was sent.
    QStringList words() const {
        QStringList out;
        for (const SoapServer::Request& request : server.requests())
            out << request.word();
        return out;
    }

    WebAccount account{QString::fromLatin1(sportAccount)};
    // A reference into account, which therefore has to be declared first.
    SoapServer::Server& server = account.server;
    static SyncKit::Service* service;
    static HRMLocal* trainer;
    static HRMLocal* bare;
    SyncKit::SportFeature* sports = nullptr;
    SportSyncPhase* phase = nullptr;
    ScriptedPhase* next = nullptr;
    std::unique_ptr<DataSynchronizer> run;
    // Members are destroyed in reverse order, so the recorder goes before the run it was given.
    std::unique_ptr<RunRecorder> recorder;
};

SyncKit::Service* SportPhaseRun::service = nullptr;
HRMLocal* SportPhaseRun::trainer = nullptr;
HRMLocal* SportPhaseRun::bare = nullptr;

TEST_F(SportPhaseRun, TheWholeListGoesToTheWeb) {
    sports->profiles_.put(0, sportPhaseProfile(u"Run"));
    sports->profiles_.put(1, sportPhaseProfile(u"Walk"));
    runOn(trainer);
    EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(next->runs, 1);
    // Two profiles make one request: the list is saved as a whole, not sport by sport.
    EXPECT_EQ(words(), QStringList{"SportsSaveTask"});
    const QString body = QString::fromUtf8(server.requests().last().body);
    EXPECT_TRUE(body.contains("Run"));
    EXPECT_TRUE(body.contains("Walk"));
    // The body shows what was sent; this looks at what the server keeps for the account.
    EXPECT_TRUE(server.sports(sportAccount).contains("Walk"));
    EXPECT_EQ(phase->syncDirection(), 3);
    EXPECT_EQ(phase->phaseType(), 4);
    EXPECT_EQ(phase->resultMessage(), uiText(142));
}

TEST_F(SportPhaseRun, NoSportsSendNothing) {
    // SetUp has emptied the profile list. Having nothing to send counts as success, so the next
    // phase still runs.
    runOn(trainer);
    EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(next->runs, 1);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SportPhaseRun, AFailedReadEndsThePhaseWithoutSaving) {
    // With a profile present, the absence of requests can only come from the failed read, not from
    // an empty list.
    sports->profiles_.put(0, sportPhaseProfile(u"Run"));
    sports->failRead_ = [] { throw O::Connection::Disconnected(); };
    runOn(trainer);
    EXPECT_EQ(run->processState(), Corvid::PROCESS_FAILED);
    // A failed sport phase stops the whole run, so the scripted phase never starts.
    EXPECT_EQ(next->runs, 0);
    EXPECT_TRUE(server.requests().isEmpty());
    // Asserted because last() needs a non-empty list. The expected message is text 11, a space,
    // then the guidance for the trainer's link type.
    ASSERT_FALSE(recorder->dialogs.isEmpty());
    EXPECT_EQ(recorder->dialogs.last().message,
              uiText(11) + " " + uiConnectionGuidance(trainer->linkType()));
}

TEST_F(SportPhaseRun, AUnitWithoutSportProfilesIsPassedBy) {
    // The outcome matches that of an empty list: the run is done, the next phase runs once and the
    // server hears nothing.
    runOn(bare);
    EXPECT_EQ(run->processState(), Corvid::PROCESS_DONE);
    EXPECT_EQ(next->runs, 1);
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
