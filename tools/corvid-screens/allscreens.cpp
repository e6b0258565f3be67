// Every window of the program in its states on made-up data, each state
// handed to the caller once it is shown (corvid-screens saves a picture of
// it, the window test checks its layout).
#include "tools/corvid-screens/allscreens.h"

#include "corvid/settings/system/systemsettingscontroller.h"
#include "corvid/settings/system/systemsettingsmodel.h"
#include "corvid/settings/system/systemsettingswidget.h"
#include "corvid/settings/user/usersettingsdata.h"
#include "corvid/settings/user/usersettingswidget.h"
#include "corvid/ground/appsettings.h"
#include "corvid/ground/programinfo.h"
#include "corvid/ground/uitext.h"
#include "corvid/ui/bottomframe.h"
#include "corvid/ui/corvidadopteddialog.h"
#include "corvid/ui/corvidtransferwidget.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidupdatedialog.h"
#include "corvid/ui/maindialogs.h"
#include "corvid/ui/messagebox.h"
#include "corvid/ui/progressbarframe.h"
#include "corvid/ui/resources.h"
#include "corvid/ui/textframe.h"
#include "corvid/ui/tools.h"
#include "corvid/ui/trainingcomputerinfo.h"
#include "tools/corvid-screens/watchlogopages.h"
#include "tools/corvid-screens/generaltrainingpages.h"
#include "tools/corvid-screens/trainingdatapage.h"
#include "tools/corvid-screens/displaypages.h"
#include "tools/corvid-screens/equipmentpages.h"
#include "tools/corvid-screens/sportpages.h"
#include "tools/corvid-screens/sportzonespages.h"
// The add-sport page and the icon chooser.
#include "tools/corvid-screens/sportaddpages.h"
// The Sport Profiles page on the simulator's Egret and Heron.
#include "tools/corvid-screens/sportspage.h"
// The settings window over each of the simulator's twelve models.
#include "tools/corvid-screens/settingswindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>

// The wizard's pages (wizardscreens.cpp); false when a run of the transfer
// page did not end.
bool screensWizard(const std::function<void(QWidget*, const QString&)>& save);
// The wizard frame with its own pages and buttons (wizardframescreens.cpp).
void screensWizardFrame(const std::function<void(QWidget*, const QString&)>& save);
// The tray menu, a notification and the settings dialog (trayscreens.cpp).
void screensTray(const std::function<void(QWidget*, const QString&)>& save);

namespace {

// The caller's handling of each shown state, while screensAll runs.
const ScreensSave* screensCurrent = nullptr;

// Settles the widget before passing it on, so the caller's function gets a widget that has had
// time to appear and paint. It calls through screensCurrent, which is set only while screensAll
// runs, so the helpers below may be used only from there. The unit functions in other files get
// this function too, not the caller's own, and so need no settling of their own.
void screensSave(QWidget* widget, const QString& name) {
    screensSettle(widget);
    (*screensCurrent)(widget, name);
}

// Returns the dialog still open and hands over its ownership. It has no parent, so nothing else
// deletes it: screensAll holds it to the end, because atEnd is to find it on the screen.
CorvidDialog* screensTextDialog() {
    auto* dialog = CorvidDialog::createTextDialog(QStringLiteral("Orvo Corvid"),
                                                  QStringLiteral("Orvo Corvid is running"),
                                                  CorvidDialog::ButtonMap(), nullptr, 0, QString());
    // Shown before the save because settling waits for an exposed window; a dialog still hidden
    // would use up the whole wait.
    dialog->show();
    screensSave(dialog, QStringLiteral("text-dialog"));
    return dialog;
}

// The dialog lives on the stack and goes away on return, so the caller's function must be done
// with the widget when it returns. The same holds for most states here.
void screensIconMessage() {
    CorvidDialog dialog(QStringLiteral("Synchronization"), {{1024, QStringLiteral("OK")}}, true, nullptr, 0,
                        QString(), true);
    dialog.setContent(new TextFrame(QStringLiteral("<p>Synchronization completed with messages.</p>"
                                                   "<p>Exercises could not be sent: the web service did "
                                                   "not answer in time.</p>"),
                                    &dialog, QStringLiteral(":/images/exclamation.png")));
    dialog.showHelpButton();
    Tools::placeNearParent(&dialog, nullptr);
    dialog.show();
    screensSave(&dialog, QStringLiteral("text-dialog-icon"));
}

// A modal question blocks in exec(), so the save cannot simply follow it. A timer queued
// beforehand does the work from inside the dialog's event loop: it saves the state, then presses a
// button so that exec() returns.
void screensQuestion(QWidget* window) {
    CorvidAdoptedDialog question(QStringLiteral("Connection lost"),
                                 QStringLiteral("The connection to the training computer was lost. "
                                                "Do you want to try again?"),
                                 {{524288, QStringLiteral("Retry")}, {4194304, QStringLiteral("Cancel")}},
                                 window, 0, QString());
    // A delay of 0 means as soon as events are processed, which is not before exec() runs.
    // Capturing by reference holds because the question outlives its own exec().
    QTimer::singleShot(0, [&question] {
        screensSave(question.dialog(), QStringLiteral("question"));
        // Ends the exec() below. The button is looked up as QDialogButtonBox::Cancel, so the map
        // above must keep its Cancel entry; without this click the run would stop here and wait
        // for a user.
        question.dialog()->bottomRow()->buttonBox()->button(QDialogButtonBox::Cancel)->click();
    });
    question.exec();
}

// One call gives one of two states, named by withProgress, and uses the same timer and exec()
// pattern as screensQuestion.
void screensMessageBox(QWidget* window, bool withProgress) {
    MessageBox box(window);
    box.setWindowTitle(QStringLiteral("Save changes"));
    box.setText(QStringLiteral("Do you want to save the changes?"));
    box.setStandardButtons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    // Replaces the text and the buttons set above. Cancel has to stay in both sets, as the timer
    // below clicks it whichever state is shown.
    if (withProgress) {
        box.setText(QStringLiteral("Saving the settings..."));
        box.setStandardButtons(QDialogButtonBox::Cancel);
        box.progress(0.4);
        box.progressVisible(true);
    }
    QTimer::singleShot(0, [&box, withProgress] {
        screensSave(&box, withProgress ? QStringLiteral("message-box-progress") : QStringLiteral("message-box"));
        box.buttons()->button(QDialogButtonBox::Cancel)->click();
    });
    box.exec();
}

// A stand-in for the transfer page: a strip over one transfer row, driven
// through its slots as a run would drive it.
void screensTransferRow(const QString& name, const std::function<void(CorvidTransferWidget&)>& state) {
    // Each call builds a page of its own, so no state is left over from the row shown before. The
    // row and the strip are given the page as parent, and the page goes at the end of the call.
    QWidget page;
    page.setWindowTitle(QStringLiteral("Transfer"));
    page.setGeometry(100, 100, 440, 340);
    auto* row = new CorvidTransferWidget(&page, nullptr, nullptr);
    row->setGeometry(20, 60, 400, 270);
    auto* strip = new TrainingComputerInfo(0, &page, 158);
    strip->SLOT_tcConnected(QStringLiteral("Finch"), QStringLiteral("Mine"), QStringLiteral("00A1C3"));
    page.show();
    strip->SLOT_show(true);
    // The state is applied once the page is visible and the strip has been told to show, so the
    // row's slots act on a shown widget, as in a run.
    state(*row);
    // The strip moves into place over time, and a save taken at once could catch it halfway.
    // Events are processed until its y reaches kRestY, for at most two seconds; after that the
    // state is saved wherever the strip is.
    const QDeadlineTimer slide(2000);
    while (!slide.hasExpired() && strip->y() != TrainingComputerInfo::kRestY)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    screensSave(&page, name);
}

// Three moments of a transfer: under way at 45, stopped at 30 with an error, and finished at 100
// with a summary. The last two stop the load icon and empty the small message first, so that
// nothing of the running state stays beside the result.
void screensTransferRows() {
    screensTransferRow(QStringLiteral("transfer-row-running"), [](CorvidTransferWidget& row) {
        row.SLOT_startSyncLoadIcon();
        row.SLOT_updateSyncPercentages(45);
        row.SLOT_updateMiniMessage(QStringLiteral("Sending exercises..."));
    });
    screensTransferRow(QStringLiteral("transfer-row-failed"), [](CorvidTransferWidget& row) {
        row.SLOT_updateSyncPercentages(30);
        row.SLOT_stopSyncLoadIcon();
        row.SLOT_updateMiniMessage(QString());
        row.SLOT_showDialog(false, {{QDialogButtonBox::Retry, QStringLiteral("Synchronize again")}},
                            QStringLiteral("Synchronization message"),
                            QStringLiteral("Exercises could not be sent. Press %0 to try again."),
                            QString(), QString(), nullptr);
    });
    screensTransferRow(QStringLiteral("transfer-row-summary"), [](CorvidTransferWidget& row) {
        row.SLOT_updateSyncPercentages(100);
        row.SLOT_stopSyncLoadIcon();
        row.SLOT_updateMiniMessage(QString());
        row.showSyncSummary({{1, {1, QStringLiteral("Training computer software is up to date")}},
                             {5, {3, QStringLiteral("3 exercises sent")}},
                             {8, {2, QStringLiteral("2 exercise targets received")}}});
    });
}

// The first dialog gives two states in turn, first with progress and then with a closing message
// in the same frame, so the order of the calls on the frame matters.
void screensProgressAndCheckBox() {
    CorvidDialog dialog(QStringLiteral("Update"), {{2097152, QStringLiteral("Close")}}, true, nullptr, 0,
                        QString(), true);
    auto* progress = new ProgressBarFrame(QStringLiteral("Downloading the new version..."), 0, 100, 0, &dialog);
    dialog.setContent(progress);
    progress->SLOT_valueChanged(5000, 20000);
    Tools::placeNearParent(&dialog, nullptr);
    dialog.show();
    screensSave(&dialog, QStringLiteral("progress-frame"));
    progress->SLOT_printMessage(QStringLiteral("Download complete"),
                                QStringLiteral("The new version is installed the next time the program starts."));
    screensSave(&dialog, QStringLiteral("progress-frame-message"));

    // Without a parent the check box is a window of its own, which screensSettle needs. The long
    // text shows how the label copes when it does not fit on one line.
    CorvidCheckBox box(QStringLiteral("Open the web service automatically after synchronization, each time "
                                      "this training computer is synchronised"),
                       nullptr, 300);
    box.show();
    screensSave(&box, QStringLiteral("check-box"));
}

// The user settings page with every field the unit keeps, in one unit
// system.
void screensUserSettings(bool imperial) {
    // Both unit systems get the same person, and only unitSystem and the state's name differ, so
    // the two pictures can be compared field by field.
    UserSettingsWidget page;
    page.setWindowTitle(QStringLiteral("User Settings"));
    UserSettingsData user;
    user.nameUsable = true;
    user.name = QStringLiteral("ANNA B");
    user.birthdayUsable = true;
    user.birthday = QDate(1980, 5, 17);
    user.birthdayLower = QDate(1920, 1, 1);
    user.birthdayUpper = QDate(2100, 1, 1);
    // Each take() gets the value, then its lower and upper limit. The weight limits are given in
    // pounds and converted for kilograms: 44.0 becomes about 19.96 and 439.1 about 199.17. The
    // weight itself goes the other way, 70.4 kg to about 155.2 pounds.
    user.kilograms.take(70.4, 44.0 * 0.45359237, 439.1 * 0.45359237);
    user.pounds.take(70.4 * 2.20462262, 44.0, 439.1);
    // The height limits are not conversions of each other: 36 inches are about 91.4 cm, not 90.
    // Only the value is converted, 180 cm to about 70.9 inches.
    user.centimeters.take(180.0, 90.0, 212.0);
    user.inches.take(180.0 * 0.3937, 36.0, 84.0);
    user.hrMax.take(190, 100, 241);
    user.hrSit.take(60, 15, 91);
    user.vo2Max.take(45, 10, 96);
    // The 1 picks the second text, Female here and Moderate below. The values count up from 0 in
    // step with the texts, so index and value agree; texts and values must stay equally long.
    user.sex = Choice{true, 1, {0, 1}, {QStringLiteral("Male"), QStringLiteral("Female")}};
    user.activity = Choice{true, 1, {0, 1, 2, 3},
                           {QStringLiteral("Low"), QStringLiteral("Moderate"), QStringLiteral("High"),
                            QStringLiteral("Top")}};
    user.unitSystem = imperial ? UserSettingsData::Imperial : UserSettingsData::Metric;
    page.data(&user);
    // The height is asked for after the data is in, so that it is measured on the filled page; the
    // width is fixed.
    page.resize(440, page.sizeHint().height());
    page.show();
    screensSave(&page, imperial ? QStringLiteral("user-settings-imperial") : QStringLiteral("user-settings-metric"));
}

// The page is driven through its model: the controller joins the two before the page is shown, and
// the second state comes from new model data alone, with no call on the page.
void screensLanguagePage() {
    SystemSettingsModel model;
    SystemSettingsWidget page;
    SystemSettingsController controller(&model);
    controller.setView(&page);
    page.setWindowTitle(QStringLiteral("Application Settings"));
    page.show();
    // As the page opens (no language chosen yet), and with one chosen.
    screensSave(&page, QStringLiteral("language-settings"));
    // A copy of the model's present data, so that only the language differs from the first state.
    // The cast result is dereferenced at once, so the model's data must be a SystemSettingsData.
    SystemSettingsData chosen(*qobject_cast<const SystemSettingsData*>(model.data()));
    chosen.language = QStringLiteral("Dutch");
    model.setData(&chosen);
    screensSave(&page, QStringLiteral("language-settings-chosen"));
}

// The about dialog in both looks, the pairing note inside the settings
// window and the run-service notice.
void screensMainDialogs(QWidget* window) {
    // Set before the first about dialog is created, as is the service mode in the loop. The mode
    // is shared by the whole program, so each look gets a newly created dialog.
    storeProgramInfo(QStringLiteral("en_GB"));
    for (const int mode : {0, 1}) {
        AppSettings::setServiceMode(mode);
        std::unique_ptr<CorvidDialog> about(createAboutDialog());
        about->show();
        screensSave(about.get(), mode == 1 ? QStringLiteral("about-activity") : QStringLiteral("about"));
    }
    // Puts the mode back to 0, so that the dialogs that follow are not created under the activity
    // mode the loop ended with.
    AppSettings::setServiceMode(0);

    std::unique_ptr<CorvidDialog> pairing(createPairingDialog(window, QStringLiteral("4711"), QStringLiteral("A1B2C3")));
    pairing->move(40, 50);
    pairing->show();
    // Saves the window, not the dialog, because the state is the note together with the window
    // around it.
    screensSave(window, QStringLiteral("pairing"));
    // Deleted here and not at the end of the function, so the note is gone from the window before
    // the next dialog. The window itself is used again afterwards.
    pairing.reset();

    std::unique_ptr<CorvidDialog> service(createRunServiceDialog(false));
    service->show();
    screensSave(service.get(), QStringLiteral("run-service"));
}

// The update dialog while it downloads and after a failed download, driven
// through its frame as the download would drive it.
void screensUpdate(QWidget* window) {
    AppSettings::setUpdateUrl(QStringLiteral("https://www.corvid.example/downloads/"));
    AppSettings::setUpdateFile(QStringLiteral("corvid-setup-2.9.0.sh"));
    // The two parts are joined as they stand, so the folder has to end in a slash.
    const QString address = AppSettings::updateUrl() + AppSettings::updateFile();
    CorvidUpdateDialog update(window);
    ProgressBarFrame* progress = update.progressFrame();
    progress->SLOT_printMessage(uiText(197),
                                QStringLiteral("<p style='color: #555; text-decoration: none;' >%0</p>").arg(address));
    progress->SLOT_valueChanged(1200000, 3100000);
    screensSave(update.dialog(), QStringLiteral("update-downloading"));
    update.dialog()->SLOT_enableClose();
    // The inner arg() fills both %1 marks of the link with the address before the link goes into
    // the outer text. The two-argument arg() fills %0 and %1 in one pass, so a percent sign in the
    // first text is not taken for a mark.
    progress->SLOT_printMessage(uiText(198), uiText(201).arg(QStringLiteral("<a href='%1'>%1</a>").arg(address)) +
                                                 QStringLiteral("<p>%0: %1</p>").arg(uiText(195),
                                                                                     QStringLiteral("404 - Not Found")));
    screensSave(update.dialog(), QStringLiteral("update-failed"));
    // Both settings are shared by the whole program; emptying them keeps the made-up download from
    // lasting beyond this state.
    AppSettings::setUpdateUrl(QString());
    AppSettings::setUpdateFile(QString());
}

} // namespace

// Lets the window system show the widget and paint it.
void screensSettle(QWidget* widget) {
    // Waits up to ten seconds for the window system to expose the window, then goes on without
    // reporting a failure. An ordinary child widget has no window handle, so passing one would use
    // up the whole time: hand in a top-level window.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (widget->windowHandle() && widget->windowHandle()->isExposed())
            break;
    }
    // Exposed does not yet mean painted. These rounds let the paint and layout events that follow
    // be handled, 20 ms at most for each.
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The condition is tested before any event is processed, so one that already holds returns at
// once. It is then asked again after each round for up to 30 seconds, so it should be cheap and
// free of side effects.
bool screensWaitFor(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(30000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs the groups one after another in the calling thread. A group that fails is counted and the
// rest still run; only the wizard, the Sport Profiles page and the settings window report failure,
// so the result lies between 0 and 3.
int screensAll(const ScreensSave& save, const std::function<void()>& atEnd) {
    // Only the address is kept, so `save` must live until this function returns; the pointer is
    // cleared before that.
    screensCurrent = &save;
    int failures = 0;
    // A stand-in for the settings window the questions belong to.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Settings"));
    window.setGeometry(60, 60, 640, 460);
    window.show();
    screensSettle(&window);

    // Kept open through all groups for the last look. Declared after the window, it is destroyed
    // before it.
    std::unique_ptr<CorvidDialog> text(screensTextDialog());
    screensIconMessage();
    screensQuestion(&window);
    screensMessageBox(&window, false);
    screensMessageBox(&window, true);
    screensTransferRows();
    screensProgressAndCheckBox();
    screensUserSettings(false);
    screensUserSettings(true);
    screensLanguagePage();
    if (!screensWizard(screensSave))
        ++failures;
    screensWizardFrame(screensSave);
    screensTray(screensSave);
    screensWatchAndLogoPages(screensSave);
    screensGeneralAndTrainingPages(screensSave);
    screensTrainingDataPage(screensSave);
    screensDeviceTabsAndDisplayPages(screensSave);
    screensSportPages(screensSave);
    screensSportZonesPages(screensSave);
    screensEquipmentPages(screensSave);
    // The add-sport page and the icon chooser.
    screensSportAddPages(screensSave);
    // The Sport Profiles page on the simulator's Egret and Heron.
    if (!screensSportsPage(screensSave))
        ++failures;
    if (!screensSettingsWindow(screensSave))
        ++failures;
    screensMainDialogs(&window);
    screensUpdate(&window);

    // The settings stand-in and the text message, as the caller's last look.
    text->show();
    // Settled again so that atEnd finds the message painted after all the windows that came and
    // went.
    screensSettle(text.get());
    // The default is an empty function, and calling that would throw.
    if (atEnd)
        atEnd();
    screensCurrent = nullptr;
    return failures;
}
