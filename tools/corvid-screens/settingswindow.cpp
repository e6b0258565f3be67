// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/sync/tests/synckit.h"
#include "tools/orvod-sim/curlewdemo.h"
#include "tools/orvod-sim/device.h"
#include "tools/orvod-sim/dunlindemo.h"
#include "tools/orvod-sim/egretdemo.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/heronsamples.h"
#include "tools/orvod-sim/ibisdemo.h"
#include "tools/orvod-sim/linnetdemo.h"
#include "tools/orvod-sim/ploverdemo.h"
#include "tools/orvod-sim/robin.h"
#include "tools/orvod-sim/wren.h"

#include "tools/corvid-screens/settingswindow.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/display/displaywidget.h"
#include "corvid/settings/display/trainingviewwidgetext.h"
#include "corvid/settings/equipment/equipmenteditwidget.h"
#include "corvid/settings/equipment/equipmentlistwidget.h"
#include "corvid/settings/equipment/equipmentswidget.h"
#include "corvid/settings/sport/displaysettingswidget.h"
#include "corvid/settings/sport/sporteditwidget.h"
#include "corvid/settings/sport/sportlistwidget.h"
#include "corvid/settings/sport/sportswidget.h"
#include "corvid/settings/user/usersettingsdata.h"
#include "corvid/settings/user/usersettingsmodel.h"
#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/settings/window/configwidget.h"
#include "corvid/settings/window/configwidgetcontroller.h"
#include "corvid/settings/window/wristunitsettingsframe.h"
#include "corvid/ui/clickablelabel.h"
#include "corvid/ui/messagebox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

namespace {

bool screensWindowLoaded(WristUnitSettingsFrame& frame) {
    QDeadlineTimer deadline(60000);
    while (frame.controller()->isLoading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    return !frame.controller()->isLoading();
}

// The first bike's display tab as the window shows it: with two views, the
// add cell third, and with seven, the grid scrolled to its last row, then
// with a delete corner pressed. Cancel then leaves the bike as the unit
// holds it.
void screensWindowBikeDisplay(WristUnitSettingsFrame& frame, const QString& prefix,
                              const std::function<void(QWidget*, const QString&)>& save) {
    ConfigWidget* window = frame.configWidget();
    EquipmentsWidget* page = window->equipmentPage();
    const QList<EquipmentListItem*> bikes = page->listWidget()->items();
    DisplayWidget* display = page->editWidget()->displayPage();
    if (bikes.isEmpty() || page->editWidget()->indexOf(display) < 0)
        return;
    bikes.at(0)->pushButton()->click();
    page->editWidget()->setCurrentWidget(display);
    // Adds views through the add cell, as a person would, up to `views`.
    const auto grow = [display](int views) {
        for (int i = 0; i < views && i < display->editors().size(); ++i) {
            TrainingViewWidgetExt* cell = display->editors().at(i);
            if (cell->isHidden())
                return;
            if (cell->statesWidget()->currentIndex() == 1)
                cell->addButton()->click();
        }
    };
    grow(2);
    save(&frame, prefix + QStringLiteral("display-two"));
    grow(7);
    // The new cells take their places on the posted layout request; the
    // scroll goes to where they are then.
    QCoreApplication::processEvents();
    display->verticalScrollBar()->setValue(display->verticalScrollBar()->maximum());
    save(&frame, prefix + QStringLiteral("display-seven"));
    // The seventh view's delete corner pressed turns red. (So does one the
    // pointer is on; while the pictures are taken, a dialog of the program
    // is open over the windows and keeps the pointer's moves from them.)
    QPushButton* pressed = display->editors().at(6)->deleteButton();
    pressed->setDown(true);
    save(&frame, prefix + QStringLiteral("display-delete"));
    pressed->setDown(false);
    // Close with the views unsaved asks first; Cancel keeps the window.
    QTimer::singleShot(0, &frame, [save, prefix] {
        if (auto* question = qobject_cast<MessageBox*>(QApplication::activeModalWidget())) {
            save(question, prefix + QStringLiteral("display-close-question"));
            question->buttons()->button(QDialogButtonBox::Cancel)->click();
        }
    });
    frame.SLOT_rejected();
    window->cancelButton()->click();
}

// The first sport's display tab as the window shows it, where the model
// has one; the sport list link then leads back to the list.
void screensWindowSportDisplay(WristUnitSettingsFrame& frame, const QString& prefix,
                               const std::function<void(QWidget*, const QString&)>& save) {
    SportsWidget* page = frame.configWidget()->sportsPage();
    const QList<CustomPushButton*> sports = page->sportListWidget()->shownButtons();
    if (sports.isEmpty())
        return;
    sports.at(0)->click();
    SportEditWidget* edit = page->sportEditWidget();
    QWidget* tab = edit->displaySettingsWidget()->parentWidget();
    if (page->currentPage() == SportsWidget::EditPage && edit->tabWidget()->indexOf(tab) >= 0) {
        edit->tabWidget()->setCurrentWidget(tab);
        save(&frame, prefix + QStringLiteral("display"));
    }
    if (auto* back = tab->findChild<ClickableLabel*>(QStringLiteral("labelSportListDisplay")))
        emit back->clicked();
}

// Each shown entry of the window in turn, under `prefix` and the row.
bool screensWindowPages(HRMLocal* unit, const QString& prefix,
                        const std::function<void(QWidget*, const QString&)>& save) {
    if (!unit) {
        std::fprintf(stderr, "corvid-screens: the simulated %s did not come\n", qPrintable(prefix));
        return false;
    }
    WristUnitSettingsFrame frame(unit, CorvidGlobals::LinkType::Ferrule, nullptr);
    frame.setWindowTitle(QStringLiteral("Settings"));
    frame.show();
    if (!screensWindowLoaded(frame)) {
        std::fprintf(stderr, "corvid-screens: the %s's settings did not load\n", qPrintable(prefix));
        return false;
    }
    static const char* const rows[] = {"sports", "user", "device", "equipment", "sportzones", "trainingdata"};
    QListWidget* navigation = frame.configWidget()->navigationPanel();
    bool shown = false;
    for (int row = 0; row < 6; ++row) {
        if (navigation->item(row)->isHidden())
            continue;
        frame.controller()->changeTabsController(static_cast<ConfigTab>(row));
        save(&frame, prefix + QString::fromLatin1(rows[row]));
        if (static_cast<ConfigTab>(row) == ConfigTabEquipment)
            screensWindowBikeDisplay(frame, prefix + QStringLiteral("equipment-"), save);
        if (static_cast<ConfigTab>(row) == ConfigTabSports)
            screensWindowSportDisplay(frame, prefix + QStringLiteral("sports-"), save);
        shown = true;
    }
    // A model the program has no pages for still gets its window.
    if (!shown)
        save(&frame, prefix + QStringLiteral("window"));
    if (!frame.controller()->isLoaded())
        std::fprintf(stderr, "corvid-screens: the %s's settings did not all load; its pages stay hidden\n",
                     qPrintable(prefix));
    frame.SLOT_synchronized();
    frame.SLOT_closeWristUnitSettingsDialog();
    return true;
}

// The program's Exit with a changed user setting: the question, which says
// that the program ends, and, while the unit takes the save of Yes slowly,
// the window saying that the program ends once that is done. The unit then
// takes the save and the window closes.
bool screensWindowExit(HRMLocal* unit, orvodsim::GatedDevice& gate,
                       const std::function<void(QWidget*, const QString&)>& save) {
    if (!unit) {
        std::fprintf(stderr, "corvid-screens: the simulated unit for the exit did not come\n");
        return false;
    }
    WristUnitSettingsFrame frame(unit, CorvidGlobals::LinkType::Ferrule, nullptr);
    frame.setWindowTitle(QStringLiteral("Settings"));
    frame.show();
    if (!screensWindowLoaded(frame)) {
        std::fprintf(stderr, "corvid-screens: the unit's settings for the exit did not load\n");
        return false;
    }
    frame.controller()->changeTabsController(ConfigTabUserSettings);
    UserSettingsModel* model = frame.controller()->userSettingsModel();
    UserSettingsData changed = *qobject_cast<const UserSettingsData*>(model->data());
    changed.hrMax.value += changed.hrMax.value > changed.hrMax.lower ? -1 : 1;
    model->setData(&changed);
    bool closed = false;
    QObject::connect(&frame, &WristUnitSettingsFrame::SIGNAL_close, &frame, [&closed] { closed = true; });
    bool asked = false;
    QTimer::singleShot(0, &frame, [save, &asked] {
        if (auto* question = qobject_cast<MessageBox*>(QApplication::activeModalWidget())) {
            asked = true;
            save(question, QStringLiteral("settings-window-exit-question"));
            question->buttons()->button(QDialogButtonBox::Yes)->click();
        }
    });
    gate.setOpen(false);
    frame.requestExit();
    ConfigWidget* window = frame.configWidget();
    QDeadlineTimer saving(60000);
    while (!(gate.holding() && window->stateMessage()->isVisible()) &&
           !saving.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (asked && !saving.hasExpired())
        save(&frame, QStringLiteral("settings-window-exit-saving"));
    gate.setOpen(true);
    QDeadlineTimer closing(60000);
    while (!closed && !closing.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!asked || saving.hasExpired() || !closed) {
        std::fprintf(stderr, "corvid-screens: the exit's question or its save did not come as expected\n");
        return false;
    }
    return true;
}

} // namespace

bool screensSettingsWindow(const std::function<void(QWidget*, const QString&)>& save) {
    bool good = true;
    {
        // The other ten models as the demo's device service serves them,
        // each with the identification the demo attaches it with.
        struct DemoUnit {
            const char* name;
            std::uint32_t linkType;
            std::uint32_t monitorType;
            orvodsim::DeviceFactory factory;
            orvodsim::Bytes identification;
        };
        orvodsim::Bytes wren(59, 0);
        const std::uint8_t wrenRelease[] = {0x82, 0x61, 0x02, 0x00, 0x03};
        std::copy(std::begin(wrenRelease), std::end(wrenRelease), wren.begin() + 2);
        wren[49] = 0x04;
        const DemoUnit units[] = {
            {"egret", 1, 9, orvodsim::egretDemo, {0x00, 0x00, 0x04, 0x12, 0x07, 0x00, 0x03}},
            {"plover", 2, 10, orvodsim::ploverDemo, {0x00, 0x00, 0x03, 0x12, 0x07, 0x00, 0x02}},
            {"avocet", 2, 10, orvodsim::ploverDemo, {0x00, 0x00, 0x04, 0x12, 0x07, 0x00, 0x02}},
            {"linnet", 0, 1, orvodsim::linnetDemo, {0x00, 0x00, 0x05, 0x04, 0x03, 0x02, 0x02}},
            {"siskin", 0, 2, orvodsim::siskinDemo, {0x00, 0x00, 0x83, 0x06, 0x02, 0x00, 0x02}},
            {"pipit", 0, 0, orvodsim::pipitDemo, {0x00, 0x00, 0x10, 0x01, 0x00, 0x00, 0x01}},
            {"wren", 0, 5, orvodsim::wrenDemo, wren},
            {"dunlin", 0, 3, orvodsim::dunlinDemo, {0x00, 0x00, 0x83, 0x06, 0x02, 0x00, 0x02}},
            {"robin", 0, 4, orvodsim::robinDemo, {0x00, 0x00, 0x01, 0x01, 0x01, 0x00, 0x03}},
            {"ibis", 0, 8, orvodsim::ibisDemo, {0x00, 0x00, 0x20, 0x01, 0x00, 0x00, 0x03}},
        };
        SyncKit::Service service;
        for (const DemoUnit& unit : units)
            service.sim().setEmulator(unit.linkType, unit.monitorType, unit.factory);
        if (!service.start()) {
            std::fprintf(stderr, "corvid-screens: the simulated units' link did not start\n");
            good = false;
        } else {
            std::uint8_t session = 0x20;
            for (const DemoUnit& unit : units) {
                orvodsim::Mount mount;
                mount.session = session;
                mount.key[7] = session;
                mount.linkType = unit.linkType;
                mount.monitorType = unit.monitorType;
                mount.address = {0x0d, session};
                mount.identification = unit.identification;
                mount.state = 5;
                ++session;
                good = screensWindowPages(service.mount(mount),
                                          QStringLiteral("settings-window-%1-").arg(QLatin1String(unit.name)), save) &&
                       good;
            }
        }
    }
    {
        SyncKit::Service service;
        auto finch = std::make_shared<orvodsim::FinchDevice>();
        constexpr std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
        HRMLocal* unit = service.mountShared(finch, 1, 6, 1, {0x0f, 0x01}, finch->attachment(release));
        good = screensWindowPages(unit, QStringLiteral("settings-window-finch-"), save) && good;
    }
    {
        SyncKit::Service service;
        auto gate = std::make_shared<orvodsim::GatedDevice>(std::make_shared<orvodsim::FinchDevice>());
        constexpr std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
        HRMLocal* unit =
            service.mountShared(gate, 1, 6, 2, {0x0f, 0x02}, orvodsim::FinchDevice().attachment(release));
        good = screensWindowExit(unit, *gate, save) && good;
    }
    {
        SyncKit::Service service;
        auto heron = std::make_shared<orvodsim::HeronDevice>();
        // One exercise for the training data page; the identification
        // record counts the files the unit has.
        heron->setFiles({orvodsim::heronfile::example(1, 0, 130, true)});
        constexpr std::uint8_t release[4] = {0x05, 0x04, 0x03, 0x02};
        HRMLocal* unit = service.mountShared(heron, 1, 7, 7, {0x0e, 0x07}, heron->attachment(release));
        good = screensWindowPages(unit, QStringLiteral("settings-window-heron-"), save) && good;
    }
    return good;
}
