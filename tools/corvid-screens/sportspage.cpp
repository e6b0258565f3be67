// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/sync/tests/synckit.h"
#include "tools/orvod-sim/egret.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/heron.h"

#include "tools/corvid-screens/sportspage.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/equipment/equipmentmodel.h"
#include "corvid/settings/framework/modelfeaturetable.h"
#include "corvid/settings/framework/monitordatacommitthread.h"
#include "corvid/settings/sport/displaysettingsmodel.h"
#include "corvid/settings/sport/sporteditcontroller.h"
#include "corvid/settings/sport/sporteditwidget.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportmodel.h"
#include "corvid/settings/sport/sportscontroller.h"
#include "corvid/settings/sport/sportswidget.h"
#include "corvid/settings/training/trainingsettingswidget.h"
#include "corvid/ui/tools.h"
#include "liborvo/text/con7.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The page over a mounted unit, as the settings window holds it: with the
// sport's Display tab and reminder only where the model's features have
// them (the Egret keeps neither views nor a reminder in its sports).
struct ScreensSportsPage {
    // Both list models get their monitor and are loaded before the controller is given the monitor
    // and the view, so the page is attached to filled models. The tab and the reminder are settled
    // before the page is first shown.
    ScreensSportsPage(Orvo::Monitor::Abstract* monitor, const QString& model)
        : controller(&sportList, &equipment, new DisplaySettingsModel) {
        SportEditWidget* edit = page.sportEditWidget();
        edit->setDisplayTabVisible(ModelFeatureTable::hasSportDisplaySettings(model) != 0);
        edit->trainingSettingsWidget()->remindersSupported(ModelFeatureTable::hasSportReminders(model) != 0);
        sportList.setMonitor(monitor);
        equipment.setMonitor(monitor);
        sportList.load();
        equipment.load();
        controller.monitor(monitor);
        controller.setView(&page);
        // The settings window's sheet carries the view editors' rules.
        page.setStyleSheet(QString::fromLatin1(Tools::loadStyleSheet(QStringLiteral("stylesheet"))));
        page.resize(680, 600);
        page.show();
    }

    // The order of these members matters: the controller is constructed with the addresses of the
    // two models, so they must come before it. Members are destroyed in reverse, so the page goes
    // first and the models last.
    SportListModel sportList;
    EquipmentModel equipment;
    SportsController controller;
    SportsWidget page;
};

// Pictures whatever the edit view holds at the moment, so the caller opens a sport first. Names go
// by tab position, which ties the array to the order of the tabs and to at most three of them. The
// last tab stays selected afterwards.
void screensSportsEditTabs(ScreensSportsPage& shown, const std::function<void(QWidget*, const QString&)>& save,
                           const QString& prefix) {
    static const char* const tabs[] = {"general", "training", "display"};
    QTabWidget* shownTabs = shown.page.sportEditWidget()->tabWidget();
    for (int tab = 0; tab < shownTabs->count(); ++tab) {
        shownTabs->setCurrentIndex(tab);
        save(&shown.page, prefix + QString::fromLatin1(tabs[tab]));
    }
}

// Returns false before any picture is saved when the unit cannot be mounted. The service is
// declared first and so outlives the page that works on the mounted unit.
bool screensSportsOnTheEgret(const std::function<void(QWidget*, const QString&)>& save) {
    SyncKit::Service service;
    auto egret = std::make_shared<orvodsim::EgretDevice>();
    // Two bikes in use, so the cycling sport shows its bike.
    for (std::size_t i = 0; i < 2; ++i) {
        orvodsim::Bytes record(62, 0);
        Orvo::Text::Con7().encode(i == 0 ? u"Road" : u"Tourer", record.data(), 15);
        // The low byte comes first: 0x0830 is 8 * 256 + 48 = 2096.
        record[30] = 0x30; // 2096 mm
        record[31] = 0x08;
        record[37] = 1;
        egret->setBike(i, record);
    }
    // The bikes are already in the simulator at this point, so the equipment model finds them when
    // the page loads it.
    HRMLocal* handle = service.mountShared(egret, 1, 9, 1, {0x0e, 0x09},
                                           orvodsim::FinchDevice::identification({0x04, 0x12, 0x07, 0x00}, 0));
    if (!handle)
        return false;
    ScreensSportsPage shown(handle->monitor(), handle->model());
    save(&shown.page, QStringLiteral("sports-egret-list"));
    // The list has to be pictured before this call, which opens the sport at index 1 for editing.
    shown.controller.sportChange(1);
    screensSportsEditTabs(shown, save, QStringLiteral("sports-egret-edit-"));
    return true;
}

bool screensSportsOnTheHeron(const std::function<void(QWidget*, const QString&)>& save) {
    SyncKit::Service service;
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    heron->setClock(orvodsim::Civil{2010, 3, 1, 12, 0, 0}, true);
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02};
    // The four bytes land at offsets 2 to 5 and the rest of the block stays zero.
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    HRMLocal* handle = service.mountShared(heron, 1, 7, 2, {0x0e, 0x02}, identification);
    if (!handle)
        return false;
    ScreensSportsPage shown(handle->monitor(), handle->model());
    save(&shown.page, QStringLiteral("sports-heron-list"));
    // The Heron has room past its presets: the add page.
    shown.controller.sportAdd();
    save(&shown.page, QStringLiteral("sports-heron-add"));
    shown.controller.viewActivated();
    shown.controller.sportChange(0);
    screensSportsEditTabs(shown, save, QStringLiteral("sports-heron-edit-"));

    // A louder training sound, saved as the window's Save does.
    heron->clearLog();
    // Record 0 belongs to the sport opened by sportChange(0) above; its byte 179 holds the
    // training sound.
    const int before = heron->sports().records[0][179];
    // The new value differs from the old one in any case, 3 becoming 2 and anything else 3, so
    // there is a change to save. Emitting the widget's own signal takes the path a user's choice
    // takes.
    emit shown.page.sportEditWidget()->trainingSettingsWidget()->trainingSoundsChanged(before == 3 ? 2 : 3);
    // The slot is looked up by name at run time, so renaming it would still compile but no save
    // would start. The direct connection runs it within this call.
    QMetaObject::invokeMethod(&shown.controller, "buttonClickedSaveSlot", Qt::DirectConnection);
    const QDeadlineTimer deadline(60000);
    // The save finishes while events are processed, and the return to page 0 marks its end. Each
    // pass is limited to 20 ms so that the deadline of one minute is checked regularly.
    while (shown.controller.currentPage() != 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    bool sent = false;
    // The log was cleared just before the change, so an entry left by mounting or loading cannot
    // pass for this save. A wait that timed out is not a failure by itself; the log decides.
    for (const orvodsim::Logged& entry : heron->log())
        sent = sent || entry.code == 156;
    std::printf("  heron: training sound %d -> %d, %s\n", before, int(heron->sports().records[0][179]),
                sent ? "written (code 156 in the simulator's log)" : "NOT written");
    return sent;
}

} // namespace

bool screensSportsPage(const std::function<void(QWidget*, const QString&)>& save) {
    // Both units run before the results are combined, so a failure on the Egret does not skip the
    // Heron's pictures.
    const bool egret = screensSportsOnTheEgret(save);
    const bool heron = screensSportsOnTheHeron(save);
    return egret && heron;
}
