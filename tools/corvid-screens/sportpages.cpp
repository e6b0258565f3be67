/*
 * Builds the sport list, the sport edit view and the training views as free-standing widgets and
 * hands each, once shown, to the save callback. The list and the training views are filled through
 * a model and a controller, while the edit view has no controller here and gets its values
 * straight through its setters. Models, controllers and pages are locals of the helper that builds
 * them, so the callback must be finished with a widget before it returns.
 */
#include "tools/corvid-screens/sportpages.h"

#include "corvid/settings/sport/displaysettingscontroller.h"
#include "corvid/settings/sport/displaysettingsmodel.h"
#include "corvid/settings/sport/displaysettingswidget.h"
#include "corvid/settings/sport/sporteditwidget.h"
#include "corvid/settings/sport/sportlistcontroller.h"
#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportlistwidget.h"

#include <QImage>
#include <QPixmap>
#include <QTabWidget>

namespace {

// Rows of the icon table that picture the sports these pages show.
constexpr int kScreensRunningIcon = 0;
constexpr int kScreensCyclingIcon = 1;
constexpr int kScreensSwimmingIcon = 2;
constexpr int kScreensMountainBikeIcon = 24;

// The row indexes the icon table, so it must exist there. A resource that cannot be loaded gives a
// null image, not an error.
QImage screensSportIcon(int iconRow) {
    return QImage(QString::fromLatin1(SportData::iconTable().at(iconRow).resource));
}

SportData screensSport(const QString& name, int iconRow) {
    SportData sport;
    sport.name = name;
    sport.icon = screensSportIcon(iconRow);
    return sport;
}

// Without `full` there are four sports against a limit of five, so one place is free; with it the
// mountain bike is the fifth and the list is at its limit.
void screensSportList(const std::function<void(QWidget*, const QString&)>& save, bool full) {
    SportListData data;
    data.profiles << screensSport(QStringLiteral("Running"), kScreensRunningIcon)
                  << screensSport(QStringLiteral("Cycling"), kScreensCyclingIcon)
                  << screensSport(QStringLiteral("Swimming"), kScreensSwimmingIcon)
                  << screensSport(QStringLiteral("Trail run"), kScreensRunningIcon);
    if (full)
        data.profiles << screensSport(QStringLiteral("Mountain bike"), kScreensMountainBikeIcon);
    data.presetCount = 3;
    data.maxCount = 5;
    // The controller is given the model's address, so the model is declared first and outlives it.
    SportListModel model;
    model.setData(&data);
    SportListController controller(&model);
    SportListWidget page;
    controller.setView(&page);
    page.resize(520, 360);
    page.show();
    save(&page, full ? QStringLiteral("sport-list-full") : QStringLiteral("sport-list"));
}

// `tab` indexes both the tab widget and the three names at the end, so it must be 0 to 2. A `bike`
// of 0 gives a running sport without a bike; any other value gives a cycling sport and is also the
// bike selected.
void screensSportEdit(const std::function<void(QWidget*, const QString&)>& save, int tab,
                      int bike) {
    SportEditWidget page;
    page.sportTypeItems({SportTypeOther, SportTypeRunning, SportTypeCycling, SportTypeSwimming});
    page.sportType(bike ? SportTypeCycling : SportTypeRunning);
    page.sportName(bike ? QStringLiteral("Road bike") : QStringLiteral("Trail run"), 10);
    page.sportPixmap(QPixmap::fromImage(screensSportIcon(bike ? kScreensCyclingIcon : kScreensRunningIcon)));
    page.sportBikeItems(
        {0, 1, 2}, {QStringLiteral("None"), QStringLiteral("Bike 1"), QStringLiteral("Bike 2")});
    page.sportBike(bike);
    page.bikeName(QStringLiteral("Racer"), 1, 8);
    page.sensorsSupported(true, true, true, true);
    page.sensorsPaired(true, true, true, true);
    // With a bike, heart rate, GPS and stride get three different states, so one picture holds
    // them all.
    page.sensorHeartRate(SensorOn);
    page.sensorGPS(SensorThirdState);
    page.sensorStride(bike ? SensorOff : SensorOn);
    // The value stands before its bounds here, whereas wheelSize below has 2096 after 100 and
    // 4000.
    page.sensorStrideCalibration(1.025, 0.5, 1.5);
    page.bikeSensorsSupported(true, true, true);
    page.bikeSensorsPaired(true, true, true);
    page.sensorSpeed(true);
    page.sensorCadence(true);
    page.wheelSize(100, 4000, 2096);
    page.autoStartTraining(true);
    page.sportEquipmentSupported(true);
    page.sportEquipmentEnabled(bike != 0);
    DisplaySettingsModel model;
    // A new model already holds display settings, so no setData call is needed first.
    page.displaySettings(*qobject_cast<const DisplaySettingsData*>(model.data()));
    page.tabWidget()->setCurrentIndex(tab);
    page.resize(640, 560);
    page.show();
    static const char* const names[] = {"sport-edit-general", "sport-edit-training",
                                        "sport-edit-display"};
    // Tab 2 with bike 1 gives "sport-edit-display-bike"; tab 0 with bike 0 gives
    // "sport-edit-general".
    save(&page, QString::fromLatin1(names[tab]) + (bike ? QStringLiteral("-bike") : QString()));
}

void screensSportViews(const std::function<void(QWidget*, const QString&)>& save) {
    DisplaySettingsModel model;
    // The second view starts with the timing view, which fills the view.
    DisplaySettings second = qobject_cast<const DisplaySettingsData*>(model.data())->views.at(1);
    second.params[0] = TrainingViewTiming;
    // Starts at row 1, so row 0 with the timing view keeps the visibility it had.
    for (int row = 1; row < second.paramVisible.size(); ++row)
        second.paramVisible[row] = false;
    // `second` is a copy, so the changes above reach the model only here, at the index they were
    // read from.
    model.addOrReplace(DisplaySettingsReplace, second, 1);
    DisplaySettingsController controller(&model);
    DisplaySettingsWidget page;
    controller.view(&page);
    // Widens to at least 560 px and leaves the height to the hint: 400 x 300 becomes 560 x 300,
    // while 700 x 300 stays.
    page.resize(page.sizeHint().expandedTo(QSize(560, 0)));
    page.show();
    save(&page, QStringLiteral("sport-training-views"));
}

} // namespace

void screensSportPages(const std::function<void(QWidget*, const QString&)>& save) {
    screensSportList(save, false);
    screensSportList(save, true);
    screensSportEdit(save, 0, 0);
    screensSportEdit(save, 0, 1);
    screensSportEdit(save, 1, 1);
    screensSportEdit(save, 2, 1);
    screensSportViews(save);
}
