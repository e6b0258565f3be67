// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/simulator.h"

#include "tools/corvid-screens/equipmentpages.h"

#include "corvid/settings/display/displaymodel.h"
#include "corvid/settings/equipment/equipmentcontroller.h"
#include "corvid/settings/equipment/equipmenteditwidget.h"
#include "corvid/settings/equipment/equipmentlistwidget.h"
#include "corvid/settings/equipment/equipmentmodel.h"
#include "corvid/settings/equipment/equipmentswidget.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/ui/tools.h"
#include "liborvo/monitor/mounter.h"

#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

// Keeps the one unit the link connects.
class ScreensFinchMounter : public Orvo::Monitor::Mounter {
public:
    // Runs close() while the mutex and the condition variable still exist, since members are
    // destroyed only after this body. On the normal path the caller has already called close() by
    // then.
    ~ScreensFinchMounter() override { close(); }
    void available(Orvo::Monitor::Channel const*) override {}
    void unavailable(Orvo::Monitor::Channel const*) override {}
    void appeared(Orvo::Monitor::Description const*) override {}
    void reappeared(Orvo::Monitor::Description const*) override {}
    void disappeared(Orvo::Monitor::Description const*) override {}
    // Stores the unit and wakes wait(). The pointer changes under the lock, so wait() can't miss
    // it between testing the pointer and going to sleep.
    void connected(Orvo::Monitor::Abstract* monitor) override {
        std::lock_guard<std::mutex> hold(lock_);
        monitor_ = monitor;
        changed_.notify_all();
    }
    void disconnected(Orvo::Monitor::Abstract*) override {}
    void offline(Orvo::Monitor::Abstract*) override {}
    void online(Orvo::Monitor::Abstract*) override {}

    Orvo::Monitor::Abstract* wait(std::chrono::seconds patience) {
        std::unique_lock<std::mutex> hold(lock_);
        // The predicate is tested before sleeping, so a unit that connected before this call is
        // returned at once, and a spurious wake-up doesn't end the wait. When the time runs out
        // the pointer is still null, and the caller takes that as no unit.
        changed_.wait_for(hold, patience, [this] { return monitor_ != nullptr; });
        return monitor_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    Orvo::Monitor::Abstract* monitor_ = nullptr;
};

void screensEquipmentOnFinch(const std::function<void(QWidget*, const QString&)>& save,
                             Orvo::Monitor::Abstract* finch) {
    EquipmentModel equipment;
    EquipmentIndexModel inUse;
    SportListModel sports;
    DisplayModel display;
    // The casts give the braced list one element type, which the loop needs to deduce it. The
    // sport list is left out: it goes to the controller without a monitor and without a load.
    for (Model* model : {static_cast<Model*>(&equipment), static_cast<Model*>(&inUse),
                         static_cast<Model*>(&display)}) {
        model->setMonitor(finch);
        // A failed load is only reported; the pages are still shown and saved with what the models
        // hold.
        if (model->load() != 0)
            std::fprintf(stderr, "corvid-screens: the Finch's %s did not load\n", model->metaObject()->className());
    }
    EquipmentController controller(&equipment, &inUse, &sports, &display);
    EquipmentsWidget page;
    page.setWindowTitle(QStringLiteral("Equipment"));
    // The settings window's sheet carries the bike display tab's rules.
    page.setStyleSheet(QString::fromLatin1(Tools::loadStyleSheet(QStringLiteral("stylesheet"))));
    controller.view(&page);
    // Takes the larger value in each direction: a hint of 700 by 300 would give 700 by 440.
    page.resize(page.sizeHint().expandedTo(QSize(660, 440)));
    page.show();
    save(&page, QStringLiteral("equipment-list"));

    const QList<EquipmentListItem*> bikes = page.listWidget()->items();
    // The editor pictures use the second bike, so with none or one only the list picture is saved.
    if (bikes.size() > 1) {
        // click() emits its signal before it returns, so directly connected slots have run by the
        // time the picture is taken.
        bikes.at(1)->pushButton()->click();
        save(&page, QStringLiteral("equipment-general"));
        page.editWidget()->setCurrentIndex(1);
        save(&page, QStringLiteral("equipment-display"));
    }
    // The page is declared last and so is destroyed first; detaching it here keeps the controller
    // from holding a view that is gone.
    controller.view(nullptr);
    // The monitor must still be alive here, so this comes before the caller closes the mounter.
    for (Model* model : {static_cast<Model*>(&equipment), static_cast<Model*>(&inUse),
                         static_cast<Model*>(&display)})
        model->releaseMonitor(finch);
}

} // namespace

void screensEquipmentPages(const std::function<void(QWidget*, const QString&)>& save) {
    QTemporaryDir registry;
    // A null result means the variable was unset, an empty one that it was set to nothing; the
    // restore at the end relies on that difference.
    const QByteArray formerRoot = qgetenv("ORVO_REGISTRY_ROOT");
    qputenv("ORVO_REGISTRY_ROOT", registry.path().toLocal8Bit());
    {
        // The inner block makes the simulator and the mounter go away before the variable is
        // restored and the temporary folder is deleted.
        auto finch = std::make_shared<orvodsim::FinchDevice>();
        orvodsim::Options options;
        options.registryRoot = registry.path().toStdString();
        orvodsim::Simulator sim(options);
        // The pair 1 and 6 has to match the link and monitor type of the mount below. The factory
        // wraps the same shared Finch that supplies the mount's identification.
        sim.setEmulator(1, 6, [finch](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(finch);
        });
        sim.start();
        const std::chrono::seconds patience(20);
        ScreensFinchMounter mounter;
        Orvo::Monitor::Abstract* monitor = nullptr;
        // The steps depend on each other in this order, and the first to fail skips the rest,
        // leaving the monitor null. The session number 0x0f01 is repeated in the unit and in the
        // mount.
        if (mounter.startup() && sim.waitForClient(patience) && sim.available({0x0f01, "Transfer", "usb:0"})) {
            orvodsim::Unit unit;
            unit.session = 0x0f01;
            unit.address = {0x0f, 0x01};
            unit.identifier = "Finch";
            orvodsim::Mount mount;
            mount.session = 0x0f01;
            mount.key[7] = 1;
            mount.linkType = 1;
            mount.monitorType = 6;
            mount.address = unit.address;
            constexpr std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
            mount.identification = finch->attachment(release);
            if (sim.appear(unit) && sim.attach(mount))
                monitor = mounter.wait(patience);
        }
        if (monitor)
            screensEquipmentOnFinch(save, monitor);
        else
            std::fprintf(stderr, "corvid-screens: the simulated Finch did not come\n");
        // Reached with or without a unit; the client side closes before the simulator stops, and
        // the monitor isn't used after this.
        mounter.close();
        sim.stop();
    }
    if (formerRoot.isNull())
        qunsetenv("ORVO_REGISTRY_ROOT");
    else
        qputenv("ORVO_REGISTRY_ROOT", formerRoot);
}
