// The device settings tabs: which tabs each model gets, the one Save and
// Cancel state of the four pages, their commit in one thread with a text
// and a progress step per page, a page that fails, a close and a second
// Save while the commit runs, and the watch page's clock system reaching
// the general page.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/settingstestkit.h"
#include "corvid/settings/tests/watchlogokit.h"

#include "corvid/settings/device/devicesettingscontroller.h"
#include "corvid/settings/device/devicesettingswidget.h"
#include "corvid/settings/framework/modelfeaturetable.h"
#include "corvid/settings/general/generalsettingsdata.h"
#include "corvid/settings/general/generalsettingsmodel.h"
#include "corvid/settings/general/generalsettingswidget.h"
#include "corvid/settings/framework/view.h"
#include "corvid/settings/logo/logodata.h"
#include "corvid/settings/logo/logomodel.h"
#include "corvid/settings/training/devicetrainingsettingsmodel.h"
#include "corvid/settings/watch/watchdata.h"
#include "corvid/settings/watch/watchmodel.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace {

QStringList deviceTabTexts(const DeviceSettingsWidget& widget) {
    QStringList texts;
    for (int i = 0; i < widget.tabWidget()->count(); ++i)
        texts << widget.tabWidget()->tabText(i);
    return texts;
}

TEST(DeviceSettingsTabs, EachModelGetsEitherTheGeneralOrTheTrainingTabFirst) {
    struct Case {
        const char* model;
        QStringList tabs;
    };
    for (const Case& c : std::vector<Case>{{"Finch", {"Training settings", "Watch", "Logo"}},
                                           {"Heron", {"General", "Watch", "Logo"}}}) {
        SCOPED_TRACE(c.model);
        DeviceSettingsWidget widget;
        EXPECT_EQ(deviceTabTexts(widget), (QStringList{"General", "Training settings", "Watch", "Logo"}));
        // As the settings window does it, and once more for the next unit.
        for (int round = 0; round < 2; ++round) {
            widget.setGeneralSettingsVisible(ModelFeatureTable::hasDeviceGeneralSettings(c.model) == 1);
            widget.setTrainingSettingsVisible(ModelFeatureTable::hasDeviceTrainingSettings(c.model) == 1);
            EXPECT_EQ(deviceTabTexts(widget), c.tabs);
        }
    }
    // Switching from one to the other puts the page shown first.
    DeviceSettingsWidget widget;
    widget.setTrainingSettingsVisible(false);
    widget.setGeneralSettingsVisible(false);
    widget.setTrainingSettingsVisible(true);
    EXPECT_EQ(deviceTabTexts(widget), (QStringList{"Training settings", "Watch", "Logo"}));
    widget.setTrainingSettingsVisible(false);
    widget.setGeneralSettingsVisible(true);
    EXPECT_EQ(deviceTabTexts(widget), (QStringList{"General", "Watch", "Logo"}));
    EXPECT_EQ(widget.tabWidget()->widget(0), static_cast<QWidget*>(widget.generalSettingsWidget()));
}

using DeviceWindowLog = SettingsTestKit::WindowLog;

const QStringList kDeviceSavingTexts{"Saving general settings...", "Saving training settings...",
                                     "Saving watch data...", "Saving logo data..."};

// The four pages over a mounted kit unit with a clock, a logo and product
// settings, loaded as the settings window loads them.
class DeviceSettingsOnKit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.start());
        unit = WatchLogoKit::mountUnit(service, 1);
        ASSERT_NE(unit.clock, nullptr);
        controller.monitor(unit.monitor);
        controller.view(&widget);
        for (Model* model : models())
            ASSERT_EQ(model->load(), 0);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // A commit left blocked would wait for ever.
        release.set_value();
    }
    QList<Model*> models() {
        return {controller.generalModel(), controller.trainingModel(), controller.watchModel(),
                controller.logoModel()};
    }
    void editWatch(int timeFormatIndex) {
        WatchData edited(*qobject_cast<const WatchData*>(controller.watchModel()->data()));
        edited.timeFormatIndex = timeFormatIndex;
        controller.watchModel()->setData(&edited);
    }
    void editLogo(int faceIndex) {
        LogoData edited(*qobject_cast<const LogoData*>(controller.logoModel()->data()));
        edited.faceIndex = faceIndex;
        controller.logoModel()->setData(&edited);
    }
    void save() { QMetaObject::invokeMethod(&controller, "buttonClickedSaveSlot", Qt::DirectConnection); }
    void cancel() { QMetaObject::invokeMethod(&controller, "buttonClickedCancelSlot", Qt::DirectConnection); }
    static bool settle(const std::function<bool()>& done) { return SettingsTestKit::settle(done); }
    // The clock's first write waits until the test lets it go.
    void holdTheFirstClockWrite() {
        unit.clock->clockLog.hook = [this](const std::string&) {
            if (held.exchange(true))
                return;
            entered.set_value();
            releaseGate.wait();
        };
    }
    bool waitForHeldWrite() {
        return enteredGate.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    }

    SyncKit::Service service;
    WatchLogoKit::Unit unit;
    DeviceSettingsWidget widget;
    DeviceSettingsController controller;
    std::atomic<bool> held{false};
    std::promise<void> entered;
    std::shared_future<void> enteredGate = entered.get_future().share();
    std::promise<void> release;
    std::shared_future<void> releaseGate = release.get_future().share();
};

TEST_F(DeviceSettingsOnKit, TheFourPagesAreSavedInOneThreadWithATextAndAStepEach) {
    DeviceWindowLog window(&controller);
    editLogo(2);
    EXPECT_EQ(window.lastEnabled, int(Controller::Save | Controller::Cancel));
    unit.clock->clockLog.writes.clear();
    unit.logo->logoLog.writes.clear();
    unit.product->productLog.writes.clear();

    save();
    EXPECT_FALSE(widget.isEnabled());
    ASSERT_TRUE(settle([this] { return !controller.isCommitting(); }));
    EXPECT_TRUE(widget.isEnabled());
    EXPECT_EQ(window.messages, kDeviceSavingTexts + QStringList{"Device settings saved"});
    EXPECT_EQ(window.values, (QList<double>{0.0, 0.25, 0.5, 0.75, 1.0, -2.0}));
    // Only the logo page had changes: its face went out in the product
    // settings, nothing else was written.
    EXPECT_TRUE(unit.clock->clockLog.writes.empty());
    EXPECT_EQ(unit.product->productLog.writes, (std::vector<std::string>{"settings"}));
    EXPECT_FALSE(controller.isModified());
    ASSERT_TRUE(settle([&window] { return window.lastEnabled == int(Controller::None); }));
}

TEST_F(DeviceSettingsOnKit, APageThatFailsIsReportedAndTheOthersAreStillSaved) {
    DeviceWindowLog window(&controller);
    editWatch(0);
    editLogo(2);
    unit.clock->clockLog.failing = "system";
    save();
    ASSERT_TRUE(settle([this] { return !controller.isCommitting(); }));
    EXPECT_EQ(window.messages, kDeviceSavingTexts + QStringList{"Failed to save device settings"});
    EXPECT_EQ(window.values.last(), -3.0);
    EXPECT_TRUE(controller.watchModel()->isModified());
    EXPECT_FALSE(controller.logoModel()->isModified());
    EXPECT_EQ(unit.product->productLog.writes, (std::vector<std::string>{"settings"}));
    EXPECT_TRUE(widget.isEnabled());
    ASSERT_TRUE(settle([&window] { return window.lastEnabled == int(Controller::Save | Controller::Cancel); }));
}

TEST_F(DeviceSettingsOnKit, ACloseDuringTheCommitLetsThePageUnderWayFinishAndSkipsTheRest) {
    DeviceWindowLog window(&controller);
    QSignalSpy ready(&controller, &Controller::readyForClosing);
    editWatch(0);
    editLogo(2);
    holdTheFirstClockWrite();
    save();
    ASSERT_TRUE(waitForHeldWrite());
    EXPECT_FALSE(controller.closeApplication());
    release.set_value();
    release = std::promise<void>();
    ASSERT_TRUE(settle([&ready] { return ready.count() == 1; }));
    EXPECT_FALSE(controller.isCommitting());
    // The watch page finished; the logo page was never saved; no result.
    EXPECT_FALSE(controller.watchModel()->isModified());
    EXPECT_TRUE(unit.clock->system_.value() == Orvo::Clock::System(12));
    EXPECT_TRUE(controller.logoModel()->isModified());
    EXPECT_TRUE(unit.product->productLog.writes.empty());
    EXPECT_FALSE(window.messages.contains(QStringLiteral("Device settings saved")));
    EXPECT_FALSE(window.messages.contains(QStringLiteral("Failed to save device settings")));
    EXPECT_FALSE(window.messages.contains(QStringLiteral("Saving logo data...")));
    // With nothing running the window may close at once.
    EXPECT_TRUE(controller.closeApplication());
}

TEST_F(DeviceSettingsOnKit, ASecondSaveWhileTheCommitRunsIsRefused) {
    DeviceWindowLog window(&controller);
    editWatch(0);
    holdTheFirstClockWrite();
    save();
    ASSERT_TRUE(waitForHeldWrite());
    save();
    release.set_value();
    release = std::promise<void>();
    ASSERT_TRUE(settle([this] { return !controller.isCommitting(); }));
    // Give a second thread, had one started, the time to announce itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.messages, kDeviceSavingTexts + QStringList{"Device settings saved"});
    EXPECT_EQ(window.messages.count(QStringLiteral("Saving general settings...")), 1);
    EXPECT_TRUE(widget.isEnabled());
}

TEST_F(DeviceSettingsOnKit, TheTwelveHourClockReachesTheGeneralPageBeforeSaving) {
    const auto twelveHour = [this] {
        return qobject_cast<const GeneralSettingsData*>(controller.generalModel()->data())->twelveHourClock;
    };
    editWatch(0);
    EXPECT_TRUE(twelveHour());
    EXPECT_FALSE(controller.generalModel()->isModified());
    editWatch(1);
    EXPECT_FALSE(twelveHour());
}

TEST_F(DeviceSettingsOnKit, CancelRevertsEveryEditedTabAndDisablesTheButtons) {
    DeviceWindowLog window(&controller);
    editWatch(0);
    editLogo(2);
    ASSERT_TRUE(controller.isModified());
    EXPECT_EQ(window.lastEnabled, int(Controller::Save | Controller::Cancel));
    cancel();
    EXPECT_FALSE(controller.watchModel()->isModified());
    EXPECT_FALSE(controller.logoModel()->isModified());
    EXPECT_EQ(window.lastEnabled, int(Controller::None));
    EXPECT_TRUE(unit.clock->clockLog.writes.empty());
}

} // namespace
