// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/sync/tests/synckit.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/heronsamples.h"

#include "tools/corvid-screens/settingswindow.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/window/configwidget.h"
#include "corvid/settings/window/configwidgetcontroller.h"
#include "corvid/settings/window/wristunitsettingsframe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QListWidget>

#include <cstdio>
#include <memory>

namespace {

bool screensWindowLoaded(WristUnitSettingsFrame& frame) {
    QDeadlineTimer deadline(60000);
    while (frame.controller()->isLoading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    return !frame.controller()->isLoading();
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
    for (int row = 0; row < 6; ++row) {
        if (navigation->item(row)->isHidden())
            continue;
        frame.controller()->changeTabsController(static_cast<ConfigTab>(row));
        save(&frame, prefix + QString::fromLatin1(rows[row]));
    }
    if (!frame.controller()->isLoaded())
        std::fprintf(stderr, "corvid-screens: the %s's settings did not all load; its pages stay hidden\n",
                     qPrintable(prefix));
    frame.SLOT_synchronized();
    frame.SLOT_closeWristUnitSettingsDialog();
    return true;
}

} // namespace

bool screensSettingsWindow(const std::function<void(QWidget*, const QString&)>& save) {
    bool good = true;
    {
        SyncKit::Service service;
        auto finch = std::make_shared<orvodsim::FinchDevice>();
        constexpr std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
        HRMLocal* unit = service.mountShared(finch, 1, 6, 1, {0x0f, 0x01}, finch->attachment(release));
        good = screensWindowPages(unit, QStringLiteral("settings-window-finch-"), save) && good;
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
