/*
 * Fills two sets of made-up settings and passes pictures of the pages that show them to the save
 * callback. The general page takes its data directly and is pictured twice, differing only in the
 * clock format. The training page is fed through a model and a controller, because its last
 * picture is of the dialog that the controller's validation opens for a bad value. The data
 * builders have external linkage, so other code can use the same values.
 */
#include "tools/corvid-screens/generaltrainingpages.h"

#include "corvid/settings/general/generalsettingsdata.h"
#include "corvid/settings/general/generalsettingsmodel.h"
#include "corvid/settings/general/generalsettingswidget.h"
#include "corvid/settings/training/devicetrainingsettingscontroller.h"
#include "corvid/settings/training/devicetrainingsettingsdata.h"
#include "corvid/settings/training/devicetrainingsettingsmodel.h"
#include "corvid/settings/training/trainingsettingswidget.h"
#include "corvid/ui/corviddialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

// What a Heron-like unit offers, its display off from 22:30 to 06:15.
GeneralSettingsData screensGeneralData() {
    GeneralSettingsData data;
    data.soundSupported = true;
    data.soundValues = {false, true};
    // Each index is a position in the list beside it, not a value: 1 picks true here, and 1 in the
    // language codes below picks "en".
    data.soundIndex = 1;
    data.keylockSupported = true;
    data.keylockValues = {0, 1};
    data.keylockIndex = 1;
    data.unitsSupported = true;
    data.unitValues = {0, 1};
    data.unitsIndex = 0;
    data.languageSupported = true;
    data.languageCodes = QStringList{"de", "en", "es", "fi", "fr", "it", "pt", "sv"};
    data.languageIndex = 1;
    data.powerSaveSupported = true;
    data.powerSaveOn = true;
    // The start is later than the end, so the span crosses midnight: 22:30 to 06:15 is 7 hours 45
    // minutes.
    data.sleepFrom = QTime(22, 30);
    data.sleepTo = QTime(6, 15);
    // Runs last, when the fields above are filled, and works on the data through the pointer; the
    // model itself is only a temporary.
    GeneralSettingsModel().retranslate(&data);
    return data;
}

// What a Finch-like unit offers, with a reminder on.
DeviceTrainingSettingsData screensTrainingData() {
    DeviceTrainingSettingsData data;
    data.autoLapShown = true;
    data.autoLapOn = true;
    // Must lie within the two bounds below, so that the first training picture shows a valid page;
    // the check later breaks the upper one on purpose.
    data.autoLapDistanceValue = 1.0;
    data.autoLapDistanceMin = 0.1;
    data.autoLapDistanceMax = 99.91;
    data.soundLevelWritable = true;
    data.soundLevel = 2;
    data.soundLevelMin = 0;
    data.soundLevelMax = 3;
    data.reminderOn = true;
    data.reminderText = QStringLiteral("Drink");
    data.reminderNameMinLength = 1;
    data.reminderNameMaxLength = 8;
    // Runs over character codes 65 to 122, so the 58 characters include the six signs between Z
    // and a, but no digits or space. "Drink" uses only these and, with 5 letters, fits the length
    // range of 1 to 8.
    for (char16_t c = u'A'; c <= u'z'; ++c)
        data.reminderNameCharacters.append(c);
    data.reminderUnitItems = {ReminderUnitDuration, ReminderUnitKilocalories, ReminderUnitKilometers};
    data.reminderUnit = ReminderUnitKilocalories;
    data.reminderConsumption = 150.0;
    data.reminderConsumptionMin = 10.0;
    data.reminderConsumptionMax = 59999.0;
    return data;
}

namespace {

void screensGeneralPage(const std::function<void(QWidget*, const QString&)>& save, bool twelveHour) {
    GeneralSettingsWidget page;
    page.setWindowTitle(QStringLiteral("General"));
    page.modelName(QStringLiteral("Heron"));
    GeneralSettingsData data = screensGeneralData();
    data.twelveHourClock = twelveHour;
    page.data(&data);
    // The zero height never wins, so only the width has a minimum, 460.
    page.resize(page.sizeHint().expandedTo(QSize(460, 0)));
    page.show();
    save(&page, twelveHour ? QStringLiteral("settings-general-12h") : QStringLiteral("settings-general"));
}

void screensTrainingPage(const std::function<void(QWidget*, const QString&)>& save) {
    DeviceTrainingSettingsModel model;
    const DeviceTrainingSettingsData data = screensTrainingData();
    model.setData(&data);
    TrainingSettingsWidget page;
    page.setWindowTitle(QStringLiteral("Training"));
    DeviceTrainingSettingsController controller(&model);
    controller.view(&page);
    page.resize(page.sizeHint().expandedTo(QSize(460, 0)));
    page.show();
    save(&page, QStringLiteral("settings-training"));

    // The checks before a save: an automatic lap beyond the unit's bounds.
    DeviceTrainingSettingsData wrong = data;
    // 120.0 is above the maximum of 99.91; the other values stay valid, so the lap distance is the
    // one at fault.
    wrong.autoLapDistanceValue = 120.0;
    model.setData(&wrong);
    // Queued before validate() so that it can fire in the event loop of the dialog which that call
    // opens. It holds the callback by reference, so it has to run before this function returns.
    QTimer::singleShot(0, [&save] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CorvidDialog*>(widget);
            // Other frames may be open: the check's own has its title.
            if (!dialog || !dialog->isVisible() || dialog->title() != QStringLiteral("Invalid autolap"))
                continue;
            save(dialog, QStringLiteral("settings-training-check"));
            // Answers the dialog once its picture is taken, so that validate() isn't left waiting
            // for a user.
            if (QPushButton* ok = dialog->bottomRow()->buttonBox()->button(QDialogButtonBox::Ok))
                ok->click();
            return;
        }
    });
    controller.validate();
}

} // namespace

void screensGeneralAndTrainingPages(const std::function<void(QWidget*, const QString&)>& save) {
    screensGeneralPage(save, false);
    screensGeneralPage(save, true);
    screensTrainingPage(save);
}
