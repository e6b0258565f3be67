// The settings window's host frame over kit units mounted on the
// device-service simulator: what it hosts with and without a handle, the
// link type it reports, the program-works-with-it marks the simulator
// counts, the one use of the handle it holds across offline and online
// periods, also of the simulator's Heron, and closing, also while a load
// runs.
#include "corvid/sync/tests/synckit.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/heronsamples.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/window/configwidget.h"
#include "corvid/settings/window/configwidgetcontroller.h"
#include "corvid/settings/window/configwidgetmodel.h"
#include "corvid/ui/trainingcomputerinfo.h"
#include "corvid/settings/window/wristunitsettingsframe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

bool wristFrameWaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

class WristUnitFrame : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.start()); }

    HRMLocal* mountKit(std::uint64_t session, const std::string& model, const orvodsim::Bytes& address) {
        mount = SyncKit::kitMount(session, static_cast<std::uint8_t>(session), SyncKit::KitIbis, model, address);
        return service.mount(mount);
    }
    // The simulator's Heron with one exercise, attached with its own
    // identification record.
    HRMLocal* mountHeron(std::uint64_t session) {
        auto heron = std::make_shared<orvodsim::HeronDevice>();
        heron->setFiles({orvodsim::heronfile::example(1, 0, 130, true)});
        constexpr std::uint8_t release[4] = {0x05, 0x04, 0x03, 0x02};
        mount = orvodsim::Mount();
        mount.session = session;
        mount.key[7] = static_cast<std::uint8_t>(session);
        return service.mountShared(heron, 1, 7, session, {0x0e, static_cast<std::uint8_t>(session)},
                                   heron->attachment(release));
    }
    orvodsim::Hints hints() { return service.sim().hints(mount.identity()); }
    void waitForLoad(WristUnitSettingsFrame& frame) {
        ASSERT_TRUE(wristFrameWaitFor([&] { return !frame.controller()->isLoading(); }));
        QCoreApplication::processEvents();
    }

    SyncKit::Service service;
    orvodsim::Mount mount;
};

TEST_F(WristUnitFrame, WithoutAHandleItHostsNothing) {
    QWidget dialog;
    WristUnitSettingsFrame frame(nullptr, CorvidGlobals::LinkType::Grommet, &dialog);
    EXPECT_EQ(frame.objectName(), "SettingsFrame");
    EXPECT_EQ(frame.size(), QSize(662, 531));
    // The hosted window lies wholly inside the frame.
    frame.layout()->activate();
    EXPECT_EQ(frame.container()->geometry(), frame.rect());
    EXPECT_EQ(frame.controller(), nullptr);
    EXPECT_EQ(frame.configWidget(), nullptr);
    EXPECT_EQ(frame.backgroundPath(), ":/images/grommet.png");
    EXPECT_TRUE(frame.container()->children().isEmpty());

    // A later unit only fills the address, the time and the strip.
    HRMLocal* unit = mountKit(2, "Finch", {0x0a, 0x02});
    ASSERT_NE(unit, nullptr);
    frame.SLOT_deviceConnected(unit);
    EXPECT_EQ(frame.controller(), nullptr);
    EXPECT_EQ(frame.address(), unit->address());
    EXPECT_EQ(frame.infoStrip()->modelLabel()->text(), "Finch");
    frame.SLOT_closeWristUnitSettingsDialog();
    EXPECT_EQ(unit->users(), 0);
}

TEST_F(WristUnitFrame, TheLinkTypeAndPictureFollowTheUnit) {
    struct Case {
        const char* model;
        orvodsim::Bytes address;
        CorvidGlobals::LinkType::Type expected;
        const char* background;
    };
    const Case cases[] = {
        // Each model has a picture of its own (the unit's picture is for a
        // frame without a model, above).
        {"Plover", {}, CorvidGlobals::LinkType::Tethra, ":/images/bg_plover.png"},
        {"Finch", {}, CorvidGlobals::LinkType::Ferrule, ":/images/bg_finch.png"},
        {"Heron", {0x0a, 0x05}, CorvidGlobals::LinkType::Grommet, ":/images/bg_heron.png"},
    };
    std::uint64_t session = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        HRMLocal* unit = mountKit(session++, c.model, c.address);
        ASSERT_NE(unit, nullptr);
        QWidget dialog;
        WristUnitSettingsFrame frame(unit, CorvidGlobals::LinkType::Ferrule, &dialog);
        ASSERT_NE(frame.controller(), nullptr);
        EXPECT_EQ(frame.controller()->configModel()->linkType(), c.expected);
        EXPECT_EQ(frame.controller()->configModel()->monitor(), unit->monitor());
        EXPECT_EQ(frame.backgroundPath(), QString::fromLatin1(c.background));
        EXPECT_EQ(frame.configWidget()->parentWidget(), frame.container());
        waitForLoad(frame);
        frame.SLOT_closeWristUnitSettingsDialog();
    }
}

TEST_F(WristUnitFrame, MarksAndOneUseAcrossOfflineAndOnline) {
    // A kit unit, and the simulator's Heron; every page of each loads.
    struct Case {
        const char* model;
        std::function<HRMLocal*()> mountUnit;
    };
    const Case cases[] = {
        {"Finch", [this] { return mountKit(7, "Finch", {0x0a, 0x07}); }},
        {"Heron", [this] { return mountHeron(11); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        HRMLocal* unit = c.mountUnit();
        ASSERT_NE(unit, nullptr);
        QWidget dialog;
        auto frame = std::make_unique<WristUnitSettingsFrame>(unit, CorvidGlobals::LinkType::Grommet, &dialog);
        waitForLoad(*frame);
        EXPECT_TRUE(frame->controller()->isLoaded());
        ASSERT_TRUE(wristFrameWaitFor([&] { return hints().synchronizations == 1; }));
        EXPECT_EQ(hints().synchronizeLevel, 1);
        EXPECT_EQ(unit->users(), 1);

        // Offline and online, and the unit mounted again, twice: one use
        // held, and a good load is not repeated.
        for (int cycle = 0; cycle < 2; ++cycle) {
            frame->SLOT_offline();
            EXPECT_TRUE(frame->controller()->hasNoDevice());
            frame->SLOT_online(unit);
            EXPECT_FALSE(frame->controller()->hasNoDevice());
            frame->SLOT_deviceConnected(unit);
            EXPECT_EQ(unit->users(), 1) << cycle;
            EXPECT_FALSE(frame->controller()->isLoading()) << cycle;
            EXPECT_TRUE(frame->controller()->isLoaded()) << cycle;
        }
        // One mark too, which the window takes back once.
        frame->SLOT_synchronized();
        frame->SLOT_synchronized();
        ASSERT_TRUE(wristFrameWaitFor([&] { return hints().synchronizations == 2; }));
        EXPECT_EQ(hints().synchronizeLevel, 0);
        // Taken again, the unit is marked again.
        frame->SLOT_deviceConnected(unit);
        ASSERT_TRUE(wristFrameWaitFor([&] { return hints().synchronizations == 3; }));
        EXPECT_EQ(hints().synchronizeLevel, 1);
        frame->SLOT_synchronized();
        ASSERT_TRUE(wristFrameWaitFor([&] { return hints().synchronizeLevel == 0; }));

        QSignalSpy closed(frame.get(), &WristUnitSettingsFrame::SIGNAL_close);
        frame->SLOT_rejected();
        ASSERT_TRUE(wristFrameWaitFor([&] { return closed.count() == 1; }));
        EXPECT_EQ(unit->users(), 0);
        EXPECT_FALSE(frame->holdsReservation());
        frame.reset();
        EXPECT_EQ(unit->users(), 0);
    }
}

TEST_F(WristUnitFrame, DisconnectionsOfThisUnitOfAnotherAndOfNone) {
    HRMLocal* unit = mountKit(8, "Finch", {0x0a, 0x08});
    HRMLocal* other = mountKit(9, "Finch", {0x0a, 0x09});
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(other, nullptr);
    QWidget dialog;
    WristUnitSettingsFrame frame(unit, CorvidGlobals::LinkType::Grommet, &dialog);
    waitForLoad(frame);
    QSignalSpy failed(&frame, &WristUnitSettingsFrame::SIGNAL_reEstablishingConnectionFailed);
    QSignalSpy retry(&frame, &WristUnitSettingsFrame::SIGNAL_tryToReestablishConnection);

    frame.SLOT_disconnected(other);
    EXPECT_FALSE(frame.controller()->hasNoDevice());
    EXPECT_EQ(unit->users(), 1);

    frame.SLOT_disconnected(unit);
    EXPECT_TRUE(frame.controller()->hasNoDevice());
    EXPECT_EQ(unit->users(), 0);

    // The controller's request carries the stored address.
    QMetaObject::invokeMethod(frame.controller(), "tryToReestablishConnection");
    ASSERT_EQ(retry.count(), 1);
    EXPECT_EQ(retry.at(0).at(0).toString(), unit->address());

    // A null notification with an address stored reports the failure; the
    // controller asks, answered here by closing the window.
    frame.controller()->disconnect(&frame);
    QObject::disconnect(&frame, SIGNAL(SIGNAL_reEstablishingConnectionFailed()), frame.controller(), nullptr);
    frame.SLOT_disconnected(nullptr);
    EXPECT_EQ(failed.count(), 1);
}

TEST_F(WristUnitFrame, ClosingWhileLoadingDisablesTheDialogUntilReady) {
    HRMLocal* unit = mountKit(10, "Finch", {0x0a, 0x0a});
    ASSERT_NE(unit, nullptr);
    service.sim().inject({orvodsim::Fault::Kind::Delay, std::chrono::milliseconds(200)});
    QWidget dialog;
    WristUnitSettingsFrame frame(unit, CorvidGlobals::LinkType::Grommet, &dialog);
    ASSERT_TRUE(frame.controller()->isLoading());
    QSignalSpy closed(&frame, &WristUnitSettingsFrame::SIGNAL_close);
    frame.SLOT_rejected();
    EXPECT_FALSE(dialog.isEnabled());
    EXPECT_EQ(closed.count(), 0);
    ASSERT_TRUE(wristFrameWaitFor([&] { return closed.count() == 1; }));
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(unit->users(), 0);
}
