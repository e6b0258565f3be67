// The main controller's test bench: a simulator on a registry of its own,
// the controller made as the program makes it, the transfer units plugged
// and unplugged through the simulator, and the helpers that serve the
// event loop until something happened or tell whether an action quit.
// The simulator declares a member named like Qt's emit keyword: this header
// goes before any Qt header.
#pragma once

#include "tools/orvod-sim/simulator.h"

#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/presence/listener.h"
#include "corvid/main/corvidmain.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/textframe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace MainTests {

// Serves this thread's events until the condition holds; false after a
// generous time.
template <typename Condition>
inline bool mainTestServed(Condition&& condition) {
    const QDeadlineTimer patience(20000);
    while (!condition()) {
        if (patience.hasExpired())
            return false;
        QEventLoop pause;
        QTimer::singleShot(5, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return true;
}

// Whether the action quits the application. Run in the application's own
// loop, since only that loop takes a quit back when it ends (any later loop
// of the test program would end at once); a loop started after a quit ends
// at once with -1, which tells it.
template <typename Action>
inline bool mainTestQuits(Action&& action) {
    bool quit = false;
    QTimer::singleShot(0, qApp, [&] {
        action();
        QEventLoop probe;
        QTimer::singleShot(0, &probe, [&] { probe.exit(7); });
        quit = probe.exec() == -1;
        QCoreApplication::exit(quit ? 0 : 7);
    });
    QCoreApplication::exec();
    return quit;
}

inline QString mainTestDialogText(CorvidDialog* dialog) {
    auto* text = dialog ? qobject_cast<TextFrame*>(dialog->content()) : nullptr;
    return text ? text->label()->text() : QString();
}

class CorvidMainFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AppSettings::resetOverrides();
        AppSettings::setServiceMode(0);
        AppSettings::setShowPopup(1);
        ASSERT_TRUE(registry.isValid());
        qputenv("ORVO_REGISTRY_ROOT", registry.path().toLocal8Bit());
        CorvidMain::setSystemTrayCheck(nullptr);
    }
    void TearDown() override {
        ListenerExtension* listener = main ? main->listener() : nullptr;
        probe.reset();
        reports = 0;
        main.reset();
        if (listener)
            stopListener(listener);
        if (sim)
            sim->stop();
        CorvidMain::setSystemTrayCheck(nullptr);
        qunsetenv("ORVO_REGISTRY_ROOT");
        AppSettings::setAppRunMode(0);
        AppSettings::resetOverrides();
    }

    void startService() {
        orvodsim::Options options;
        options.registryRoot = registry.path().toStdString();
        sim = std::make_unique<orvodsim::Simulator>(options);
        sim->start();
    }

    // The program's main controller for a first (0) or later (1) run, with
    // or without a tray.
    void startMain(int appRunMode, bool tray) {
        AppSettings::setAppRunMode(appRunMode);
        CorvidMain::setSystemTrayCheck([tray] { return tray; });
        main = std::make_unique<CorvidMain>(QStringLiteral("en"), QStringLiteral("/tmp/log.txt"));
        if (sim) {
            ASSERT_TRUE(sim->waitForClient(std::chrono::seconds(20)));
        }
    }

    // Reports a transfer unit coming or going and waits until the
    // controller has taken the report: the listener's thread hands it to
    // the receivers in the order they were connected, the probe last.
    void plug(std::uint64_t session, const std::string& trademark) {
        const int before = channelReports();
        ASSERT_TRUE(sim->available({session, trademark, "usb:" + std::to_string(session)}));
        ASSERT_TRUE(mainTestServed([&] { return channelReports() == before + 1; }));
    }
    void unplug(std::uint64_t session) {
        const int before = channelReports();
        ASSERT_TRUE(sim->unavailable(session));
        ASSERT_TRUE(mainTestServed([&] { return channelReports() == before + 1; }));
    }
    int channelReports() {
        if (!probe) {
            probe = std::make_unique<QObject>();
            using L = ListenerExtension;
            const auto count = [this](const Orvo::Monitor::Channel*) { ++reports; };
            QObject::connect(main->listener(), &L::SIGNAL_available, probe.get(), count,
                             Qt::BlockingQueuedConnection);
            QObject::connect(main->listener(), &L::SIGNAL_unavailable, probe.get(), count,
                             Qt::BlockingQueuedConnection);
        }
        return reports;
    }

    // Reports a unit in the range of the transfer unit of the session and
    // waits until the description model lists it; its description.
    Orvo::Monitor::Description appear(std::uint64_t session, const orvodsim::Bytes& address,
                                      const std::string& model, const std::string& identifier,
                                      std::optional<orvodsim::Timestamp> touched = {}) {
        const int before = main->descriptionModel()->rowCount();
        orvodsim::Unit unit;
        unit.session = session;
        unit.address = address;
        unit.model = model;
        unit.identifier = identifier;
        unit.touched = touched;
        EXPECT_TRUE(sim->appear(unit));
        EXPECT_TRUE(mainTestServed([&] { return main->descriptionModel()->rowCount() > before; }));
        return main->descriptionModel()->descriptionByAddress(Common::addressText(address));
    }

    // The library's threads wait for the GUI thread while they stop, so
    // this thread serves it meanwhile.
    static void stopListener(ListenerExtension* listener) {
        std::atomic<bool> closed{false};
        std::thread closer([&] {
            listener->close();
            closed = true;
        });
        mainTestServed([&] { return closed.load(); });
        closer.join();
        delete listener;
    }

    QTemporaryDir registry;
    std::unique_ptr<orvodsim::Simulator> sim;
    std::unique_ptr<CorvidMain> main;
    std::unique_ptr<QObject> probe;
    int reports = 0;
};

} // namespace MainTests
