// The settings dialog's user tab tells a training computer mounted on the
// device-service simulator that the program works with it while its login
// shows, and that it has finished however the frame lets it go.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/ui/settingsframe.h"

#include <QStackedWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

// Mounts one simulated device and, for each of three endings, opens a SettingsFrame on its user
// tab and reads the hints the simulator has counted for that device. Showing the tab must add one
// hint and raise the level to 1; the ending must add one more and bring the level back to 0. The
// service lives through all three rounds, so the counts run on from one to the next.
TEST(SettingsFrameHints, BalancedHowTheFrameLetsGo) {
    SyncKit::Service service;
    ASSERT_TRUE(service.start());
    const orvodsim::Mount mount = SyncKit::kitMount(9, 9, SyncKit::KitBare, "Kit", orvodsim::Bytes{0x5c, 0x02});
    HRMLocal* mounted = service.mount(mount);
    ASSERT_NE(mounted, nullptr);
    const auto identity = mount.identity();
    struct Case {
        const char* how;
    };
    // Hints expected so far: the rounds wait for 1 then 2, 3 then 4, 5 then 6.
    unsigned told = 0;
    for (const Case& c : {Case{"rejected"}, Case{"disconnected"}, Case{"destroyed"}}) {
        const std::string how = c.how;
        QSharedPointer<HRMLocal> shared = HRMLocal::create(mounted->monitor());
        DescriptionModel descriptions;
        ConnectionModel connections;
        connections.SLOT_connected(shared.data());
        auto frame = std::make_unique<SettingsFrame>(&descriptions, &connections, 1, nullptr, nullptr);
        frame->setServiceConnectedCheck([] { return true; });
        frame->tabWidget()->setCurrentIndex(1);
        ASSERT_EQ(frame->userPages()->currentIndex(), 2) << how;
        // Showing the tab again takes no second hold.
        frame->tabWidget()->setCurrentIndex(0);
        frame->tabWidget()->setCurrentIndex(1);
        ASSERT_TRUE(SyncRunTest::waitUntil([&] {
            const auto hints = service.sim().hints(identity);
            return hints.synchronizations == told + 1 && hints.synchronizeLevel == 1;
        })) << how;
        if (how == "rejected") {
            frame->SLOT_rejected();
        } else if (how == "disconnected") {
            connections.SLOT_disconnected(shared.data());
            frame->SLOT_disconnected(shared.data());
        }
        // Runs in every round. For "destroyed" it is the ending itself; after the other two the
        // hold is already released, and destruction must not report a second end.
        frame.reset();
        told += 2;
        ASSERT_TRUE(SyncRunTest::waitUntil([&] {
            const auto hints = service.sim().hints(identity);
            return hints.synchronizations == told && hints.synchronizeLevel == 0;
        })) << how;
        EXPECT_EQ(service.sim().hints(identity).synchronizations, told) << how;
    }
}
