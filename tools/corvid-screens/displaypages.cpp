/*
 * Shows the device settings tabs and the display page on made-up data and hands each state to the
 * caller's function. The tabs get a new page and controller for each device, while the display
 * page stays one window whose states come from switching the model's current bike. Settings data
 * reaches a page through its model and controller; the bike name and the scroll position are set
 * on the page itself. The pages live on the stack, so the caller's function must finish with a
 * widget before it returns.
 */
#include "tools/corvid-screens/displaypages.h"

#include "corvid/settings/device/devicesettingscontroller.h"
#include "corvid/settings/device/devicesettingswidget.h"
#include "corvid/settings/display/displaycontroller.h"
#include "corvid/settings/display/displaydata.h"
#include "corvid/settings/display/displaymodel.h"
#include "corvid/settings/display/displaywidget.h"
#include "corvid/settings/general/generalsettingsdata.h"
#include "corvid/settings/general/generalsettingsmodel.h"
#include "corvid/settings/training/devicetrainingsettingsdata.h"
#include "corvid/settings/training/devicetrainingsettingsmodel.h"
#include "corvid/ui/tools.h"
#include "tools/corvid-screens/generaltrainingpages.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QString>

namespace {

// Only one of the two tabs is visible, training for Finch and general otherwise, and only that
// tab's model gets data. The controller knows the page before the data arrives.
void screensDeviceTabs(const std::function<void(QWidget*, const QString&)>& save, bool finch) {
    DeviceSettingsController controller;
    DeviceSettingsWidget page;
    page.setWindowTitle(QStringLiteral("Device Settings"));
    page.setGeneralSettingsVisible(!finch);
    page.setTrainingSettingsVisible(finch);
    controller.view(&page);
    if (finch) {
        const DeviceTrainingSettingsData data = screensTrainingData();
        controller.trainingModel()->setData(&data);
    } else {
        const GeneralSettingsData data = screensGeneralData();
        controller.generalModel()->setData(&data);
    }
    // At least 500 wide, with the height left to the hint, as 0 never wins: a hint of 420 by 600
    // gives 500 by 600.
    page.resize(page.sizeHint().expandedTo(QSize(500, 0)));
    page.show();
    save(&page, finch ? QStringLiteral("device-tabs-finch") : QStringLiteral("device-tabs-heron"));
}

// A view of four positions as a unit with a speed sensor paired offers
// them; the types chosen per position.
DisplayView screensDisplayView(int first, int second, int third, int fourth) {
    // One list of types for each position; the fourth offers 0 alone.
    const QList<QList<int>> allowed{{0, 1, 4, 5, 6, 7, 9, 11, 13, 14, 15, 18, 19, 23, 24, 25, 26, 27},
                                    {0, 1, 4, 10, 11, 12, 14, 15, 16, 17, 25, 27},
                                    {0, 6, 7, 8, 14, 15, 16, 24},
                                    {0}};
    const int chosen[4] = {first, second, third, fourth};
    DisplayView view;
    view.enabled = true;
    for (int e = 0; e < 4; ++e) {
        DisplayElement element;
        element.choice.usable = true;
        element.choice.values = allowed[e];
        // The choice holds the place in the list, not the type: 19 in the first position gives
        // index 12. A type missing from its list would give -1, so the layouts below use only
        // listed ones.
        element.choice.index = allowed[e].indexOf(chosen[e]);
        view.elements << element;
    }
    return view;
}

// Takes the first rows of the table, so `views` may be 9 at most.
BikeDisplay screensBike(int views, unsigned int lower, unsigned int upper) {
    const int layouts[9][4] = {{19, 14, 6, 0}, {15, 14, 7, 0}, {14, 1, 6, 0}, {14, 4, 6, 0}, {9, 10, 6, 0},
                               {11, 12, 6, 0}, {25, 27, 24, 0}, {18, 14, 6, 0}, {7, 1, 8, 0}};
    BikeDisplay bike;
    bike.lowerBound = lower;
    bike.upperBound = upper;
    for (int v = 0; v < views; ++v)
        bike.views << screensDisplayView(layouts[v][0], layouts[v][1], layouts[v][2], layouts[v][3]);
    return bike;
}

void screensDisplayPage(const std::function<void(QWidget*, const QString&)>& save) {
    DisplayData data;
    // View count, then lower and upper bound. The fourth bike has 4 views with an upper bound of
    // 4, and the fifth 9 of 9; these are the full ones.
    data.bikes << screensBike(3, 1, 8) << screensBike(6, 1, 8) << screensBike(2, 1, 8) << screensBike(4, 2, 4)
               << screensBike(9, 1, 9);
    // The third bike's first view is the timing view, which fills the view:
    // the model hides its other positions.
    data.bikes[2].views[0] = screensDisplayView(5, 1, 6, 0);
    DisplayModel model;
    model.setData(&data);
    model.setCurrentIndex(0);

    DisplayController controller(&model);
    DisplayWidget page;
    page.setWindowTitle(QStringLiteral("Display"));
    // The settings window's sheet carries the view editors' rules.
    page.setStyleSheet(QString::fromLatin1(Tools::loadStyleSheet(QStringLiteral("stylesheet"))));
    controller.view(&page);
    // Sized once, with the first bike current, so bikes with more views have to scroll.
    page.resize(page.sizeHint().expandedTo(QSize(660, 400)));
    page.show();
    const auto shot = [&](int bike, const QString& bikeName, const QString& name) {
        model.setCurrentIndex(bike);
        page.bikeName(bikeName);
        save(&page, name);
    };
    shot(0, QStringLiteral("Bike 1"), QStringLiteral("display-views-three"));
    shot(1, QStringLiteral("Road"), QStringLiteral("display-views-six"));
    page.verticalScrollBar()->setValue(1);
    save(&page, QStringLiteral("display-views-six-scrolled"));
    // Back to the top, so the next bike does not start scrolled.
    page.verticalScrollBar()->setValue(0);
    shot(2, QStringLiteral("Track"), QStringLiteral("display-views-timing"));
    shot(3, QStringLiteral("Commuter"), QStringLiteral("display-views-full"));
    // Nine views: no add cell; the last row scrolled into sight.
    model.setCurrentIndex(4);
    page.bikeName(QStringLiteral("Tourer"));
    // The cells just shown take their places on the posted layout request;
    // the scroll goes to where they are then.
    QCoreApplication::processEvents();
    // A scroll bar cuts a value to its range, so 2 holds only once the range has grown with the
    // nine views.
    page.verticalScrollBar()->setValue(2);
    save(&page, QStringLiteral("display-views-nine"));
}

} // namespace

void screensDeviceTabsAndDisplayPages(const std::function<void(QWidget*, const QString&)>& save) {
    screensDeviceTabs(save, true);
    screensDeviceTabs(save, false);
    screensDisplayPage(save);
}
