// The device settings tabs and the bike display page against the
// simulator's Finch: the four tabs committed in one thread, and the three
// bikes' views read, edited, written and read back.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/sync/tests/synckit.h"
#include "tools/orvod-sim/finch.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/device/devicesettingscontroller.h"
#include "corvid/settings/display/displaydata.h"
#include "corvid/settings/display/displaymodel.h"
#include "corvid/settings/general/generalsettingsmodel.h"
#include "corvid/settings/logo/logomodel.h"
#include "corvid/settings/training/devicetrainingsettingsmodel.h"
#include "corvid/settings/watch/watchdata.h"
#include "corvid/settings/watch/watchmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// These tests run the settings models against a simulated Finch that is mounted anew for each
// test, so nothing written by one test reaches the next. One test edits and saves through a
// display model, then loads a second model to compare what the device kept. The other goes through
// the controller, whose save finishes only while the test keeps processing events. The fixture
// keeps its own pointer to the simulator, so device state can be checked directly as well as
// through a model.
constexpr std::uint8_t kDisplayFinchRelease[4] = {0x01, 0x02, 0x03, 0x04};

class DisplayOnTheFinch : public ::testing::Test {
protected:
    void SetUp() override {
        handle = service.mountShared(finch, 1, 6, 1, {0x0f, 0x01}, finch->attachment(kDisplayFinchRelease));
        // A fatal failure in SetUp skips the test body, so the tests can use the handle unchecked.
        ASSERT_NE(handle, nullptr);
    }

    // Declared before the service and therefore destroyed after it, so the service never outlives
    // the fixture's hold on the device.
    std::shared_ptr<orvodsim::FinchDevice> finch = std::make_shared<orvodsim::FinchDevice>();
    SyncKit::Service service;
    HRMLocal* handle = nullptr;
};

// The reference is to data the model holds, so take a copy before editing.
const DisplayData& displayFinchData(const DisplayModel& model) {
    return *qobject_cast<const DisplayData*>(model.data());
}

// Turns the chosen position into its type: index 1 in the values {0, 4} gives 4. With nothing
// chosen the result is -1, which matches no type.
int displayFinchType(const DisplayData& data, int bike, int view, int element) {
    const Choice& choice = data.bikes.at(bike).views.at(view).elements.at(element).choice;
    return choice.chosen() ? choice.values.at(choice.index) : -1;
}

TEST_F(DisplayOnTheFinch, TheThreeBikesViewsAreReadEditedWrittenAndReadBack) {
    DisplayModel model;
    model.setMonitor(handle->monitor());
    ASSERT_EQ(model.load(), 0);
    const DisplayData& read = displayFinchData(model);
    ASSERT_EQ(read.bikes.size(), 3);
    EXPECT_EQ(read.currentIndex, 0);
    for (const BikeDisplay& bike : read.bikes) {
        EXPECT_EQ(bike.lowerBound, 1u);
        EXPECT_EQ(bike.upperBound, 8u);
        ASSERT_FALSE(bike.views.isEmpty());
        ASSERT_EQ(bike.views[0].elements.size(), 4);
        // No sensor is paired: neither speed nor cadence nor power types.
        for (const DisplayElement& element : bike.views[0].elements) {
            // Type 21, Cadence Avg, is left out because it stays on offer without a sensor.
            for (int gone : {14, 15, 16, 17, 18, 19, 20, 23, 28, 29, 30})
                EXPECT_FALSE(element.choice.values.contains(gone)) << gone;
        }
    }

    // Counted before the edits, since `read` refers to the model's data and not to a snapshot.
    const int bikeTwoViews = read.bikes[1].views.size();
    DisplayData edited(read);
    // The index is a position in the values, not the type itself. If the type were not on offer,
    // indexOf would give -1, setData would repair it to something else, and the check after
    // reading back would fail.
    edited.bikes[0].views[0].elements[0].choice.index = edited.bikes[0].views[0].elements[0].choice.values.indexOf(4);
    edited.bikes[2].views[0].elements[1].choice.index = edited.bikes[2].views[0].elements[1].choice.values.indexOf(12);
    model.setData(&edited);
    // addView works on the bike shown, so the switch must come first for the new view to land on
    // the second bike.
    model.setCurrentIndex(1);
    model.addView();
    ASSERT_TRUE(model.isModified());
    ASSERT_EQ(model.save(), 0);
    EXPECT_FALSE(model.isModified());

    // A second model shares no working copy with the first, so its contents come from its own
    // load.
    DisplayModel again;
    again.setMonitor(handle->monitor());
    ASSERT_EQ(again.load(), 0);
    const DisplayData& back = displayFinchData(again);
    ASSERT_EQ(back.bikes.size(), 3);
    EXPECT_EQ(displayFinchType(back, 0, 0, 0), 4);
    EXPECT_EQ(displayFinchType(back, 2, 0, 1), 12);
    EXPECT_EQ(back.bikes[1].views.size(), bikeTwoViews + 1);
    EXPECT_TRUE(back == displayFinchData(model));
}

TEST_F(DisplayOnTheFinch, TheFourTabsAreCommittedInOneThread) {
    DeviceSettingsController controller;
    controller.monitor(handle->monitor());
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (Model* model : {static_cast<Model*>(controller.generalModel()), static_cast<Model*>(controller.trainingModel()),
                         static_cast<Model*>(controller.watchModel()), static_cast<Model*>(controller.logoModel())})
        ASSERT_EQ(model->load(), 0);
    QStringList messages;
    QObject::connect(&controller, &Controller::setupProgressMessage, [&messages](const QString& m) { messages << m; });
    WatchData edited(*qobject_cast<const WatchData*>(controller.watchModel()->data()));
    // Starting from index 1 and a device not in twelve-hour mode makes the later change to both
    // observable.
    ASSERT_EQ(edited.timeFormatIndex, 1);
    edited.timeFormatIndex = 0;
    controller.watchModel()->setData(&edited);
    ASSERT_FALSE(finch->twelveHour());

    // A direct call runs the slot before returning, so the commit has been requested when the wait
    // begins.
    QMetaObject::invokeMethod(&controller, "buttonClickedSaveSlot", Qt::DirectConnection);
    QElapsedTimer clock;
    clock.start();
    // Events must be processed here for calls queued to this thread to arrive. After 30 seconds
    // the loop gives up, and the next assertion fails instead of the test hanging.
    while (controller.isCommitting() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(controller.isCommitting());
    // Only the watch data was edited, yet all four tabs report, in this order.
    EXPECT_EQ(messages, (QStringList{"Saving general settings...", "Saving training settings...",
                                     "Saving watch data...", "Saving logo data...", "Device settings saved"}));
    EXPECT_TRUE(finch->twelveHour());
    EXPECT_FALSE(controller.isModified());
}

} // namespace
