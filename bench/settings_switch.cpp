// Page switches of the settings window, the way a click on its navigation
// list makes them: the window over the simulator's Finch and Heron,
// offscreen, with the program's style sheets, each page it shows reached
// from the one before it. A switch is timed from the click until the
// window has drawn the new page; every page prints the median of its
// switches beside the figure measured while each switch styled the whole
// program anew.
//
// SETTINGS_SWITCH_ROUNDS sets the number of rounds through the pages
// (default 7).
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/sync/tests/synckit.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/heronfile.h"
#include "tools/orvod-sim/heronsamples.h"

#include "bench/checks.h"
#include "corvid/ground/tests/offscreenleaks.h"
#include "corvid/ground/tests/temporaryhome.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/window/configwidget.h"
#include "corvid/settings/window/configwidgetcontroller.h"
#include "corvid/settings/window/wristunitsettingsframe.h"
#include "corvid/ui/resources.h"
#include "corvid/ui/tools.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QListWidget>
#include <QListWidgetItem>
#include <QStackedWidget>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// What each switch took while it applied the program's style sheet to the
// whole program again (release build, medians of 7).
struct SwitchBefore {
    const char* unit;
    ConfigTab tab;
    double ms;
};
const SwitchBefore kSwitchBefore[] = {
    {"Finch", ConfigTabUserSettings, 405},  {"Finch", ConfigTabDeviceSettings, 390},
    {"Finch", ConfigTabEquipment, 758},     {"Finch", ConfigTabTrainingData, 390},
    {"Heron", ConfigTabSports, 413},        {"Heron", ConfigTabUserSettings, 390},
    {"Heron", ConfigTabDeviceSettings, 402}, {"Heron", ConfigTabTrainingData, 401},
};

double switchBefore(const char* unit, ConfigTab tab) {
    for (const SwitchBefore& before : kSwitchBefore)
        if (qstrcmp(before.unit, unit) == 0 && before.tab == tab)
            return before.ms;
    return -1;
}

// The stacked page each navigation row shows.
int switchPage(int row) {
    switch (row) {
    case ConfigTabSports:
        return ConfigPageSports;
    case ConfigTabUserSettings:
        return ConfigPageUserSettings;
    case ConfigTabDeviceSettings:
        return ConfigPageDeviceSettings;
    case ConfigTabEquipment:
        return ConfigPageEquipment;
    case ConfigTabSportZones:
        return ConfigPageSportZones;
    case ConfigTabTrainingData:
        return ConfigPageTrainingData;
    default:
        return ConfigPageSystemSettings;
    }
}

// Lets the window handle what the click posted (the page's layout and its
// drawing) until nothing is left.
void switchSettle() {
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

// Times the switches of one unit's window; false when the window did not
// load or shows no page.
bool switchUnit(HRMLocal* unit, const char* name, int rounds) {
    if (!unit) {
        std::fprintf(stderr, "bench_settings_switch: the simulated %s did not come\n", name);
        return false;
    }
    WristUnitSettingsFrame frame(unit, CorvidGlobals::LinkType::Ferrule, nullptr);
    frame.show();
    QDeadlineTimer deadline(60000);
    while (frame.controller()->isLoading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    switchSettle();
    bool good = frame.controller()->isLoaded();
    if (!good)
        std::fprintf(stderr, "bench_settings_switch: the %s's settings did not load\n", name);

    QListWidget* navigation = frame.configWidget()->navigationPanel();
    std::vector<int> rows;
    for (int row = 0; row < ConfigTabApplicationSettings; ++row)
        if (!navigation->item(row)->isHidden())
            rows.push_back(row);
    if (rows.size() < 2) {
        std::fprintf(stderr, "bench_settings_switch: the %s's window shows fewer than two pages\n", name);
        good = false;
    }
    std::vector<std::vector<double>> times(rows.size());
    for (int round = 0; good && round < rounds; ++round) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            QElapsedTimer clock;
            clock.start();
            // What a click on the entry sends.
            navigation->setCurrentRow(rows[i]);
            emit navigation->clicked(navigation->currentIndex());
            switchSettle();
            times[i].push_back(double(clock.nsecsElapsed()) / 1e6);
            if (frame.configWidget()->contentPageWidget()->currentIndex() != switchPage(rows[i])) {
                std::fprintf(stderr, "bench_settings_switch: the %s's window did not switch to row %d\n", name,
                             rows[i]);
                good = false;
                break;
            }
        }
    }
    for (std::size_t i = 0; good && i < rows.size(); ++i) {
        std::vector<double>& t = times[i];
        std::sort(t.begin(), t.end());
        const double median = t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
        const QString page = navigation->item(rows[i])->text();
        const double before = switchBefore(name, static_cast<ConfigTab>(rows[i]));
        if (before >= 0)
            std::printf("page switch %s %s: %.1f ms (before: %.0f ms)\n", name, qPrintable(page), median, before);
        else
            std::printf("page switch %s %s: %.1f ms\n", name, qPrintable(page), median);
    }
    std::fflush(stdout);
    frame.SLOT_synchronized();
    frame.SLOT_closeWristUnitSettingsDialog();
    return good;
}

} // namespace

int main(int argc, char** argv) {
    // The checks alone: one round through the pages of each window, which
    // must load and switch to every page it shows.
    const bool checksOnly = BenchChecks::Asked(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    CorvidTests::useTemporaryHome();
    QApplication app(argc, argv);
    initCorvidResources();
    app.setStyleSheet(QString::fromLatin1(Tools::loadStyleSheet(QStringLiteral("corvid_styles"))));
    const int rounds = checksOnly ? 1
                       : qEnvironmentVariableIsSet("SETTINGS_SWITCH_ROUNDS")
                           ? std::max(1, qEnvironmentVariableIntValue("SETTINGS_SWITCH_ROUNDS"))
                           : 7;

    bool good = true;
    {
        SyncKit::Service service;
        auto finch = std::make_shared<orvodsim::FinchDevice>();
        constexpr std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
        good = switchUnit(service.mountShared(finch, 1, 6, 1, {0x0f, 0x01}, finch->attachment(release)), "Finch",
                          rounds) &&
               good;
    }
    {
        SyncKit::Service service;
        auto heron = std::make_shared<orvodsim::HeronDevice>();
        heron->setFiles({orvodsim::heronfile::example(1, 0, 130, true)});
        constexpr std::uint8_t release[4] = {0x05, 0x04, 0x03, 0x02};
        good = switchUnit(service.mountShared(heron, 1, 7, 7, {0x0e, 0x07}, heron->attachment(release)), "Heron",
                          rounds) &&
               good;
    }
    return checksOnly ? BenchChecks::Outcome(good) : good ? 0 : 1;
}
