/*
 * Pictures the training-data page at three moments: with rows checked, in the middle of an export,
 * and after it. The real controller and widget are driven, but the exercise model is replaced by
 * one whose export reports progress and then blocks on a semaphore. The page's button starts that
 * export, its reports come back as controller signals to a label and a bar under the page, and the
 * test of the label's text decides when to take the picture. Releasing the semaphore lets the
 * export finish, so the release has to come after the second picture.
 */
#include "tools/corvid-screens/trainingdatapage.h"

#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/training/trainingdatacontroller.h"
#include "corvid/settings/training/trainingdataexportthread.h"
#include "corvid/settings/training/trainingdatasettingsmodel.h"
#include "corvid/settings/training/trainingdatawidget.h"
#include "corvid/settings/training/trainingexercisesmodel.h"
#include "tools/corvid-screens/allscreens.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// An export that shows its first file and holds there until the picture
// is taken.
class ScreensHeldExport : public TrainingExercisesModel {
public:
    // Writes no file and ignores both the rows and the folder. Returns 0 once released, or -1 when
    // a stop is requested or 30 seconds pass, so a picture that never comes can't hold the export
    // for good.
    int exportExercises(const QList<bool>&, const QString&, AsyncOperation* operation) override {
        operation->progress(0.0);
        operation->description(QStringLiteral("Exporting HRM file 26050202.hrm"));
        operation->progress(0.4);
        const QDeadlineTimer deadline(30000);
        // Each try waits at most 20 ms, so the deadline and a stop request are looked at between
        // tries; a plain acquire would notice neither.
        while (!proceed.tryAcquire(1, 20)) {
            if (deadline.hasExpired() || operation->state() == AsyncOperation::StopRequested)
                return -1;
        }
        operation->progress(1.0);
        return 0;
    }
    // Starts at zero, so the export blocks until a release. A release that comes before the export
    // gets here is kept, not lost.
    QSemaphore proceed;
};

// Splits the minutes into hours and a rest: 95 gives 1 and 35, 42 gives 0 and 42.
TrainingExerciseItem screensExercise(const QString& sport, const QDateTime& start, int minutes, bool checked) {
    TrainingExerciseItem item;
    item.sport = sport;
    item.start = start;
    item.duration = TimeSpan(0, 0, minutes / 60, minutes % 60, 12, 0);
    item.checked = checked;
    return item;
}

} // namespace

void screensTrainingDataPage(const std::function<void(QWidget*, const QString&)>& save) {
    // The controller is given the addresses of the model and the settings, so both are declared
    // before it and destroyed after it.
    ScreensHeldExport list;
    TrainingDataSettingsModel settings;
    TrainingDataController controller(&list, &settings);
    // Answers the folder question at once, so the click on the export button needs nobody at a
    // dialog.
    controller.setFolderChooser([](QWidget*, const QString&, const QString&) { return QDir::tempPath(); });

    // A stand-in for the settings window: the page over a progress strip.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Trainings"));
    auto* layout = new QVBoxLayout(&window);
    auto* page = new TrainingDataWidget(&window);
    page->setObjectName(QStringLiteral("trainingDataPage"));
    auto* message = new QLabel(&window);
    auto* progress = new QProgressBar(&window);
    progress->setRange(0, 100);
    progress->hide();
    layout->addWidget(page);
    layout->addWidget(message);
    layout->addWidget(progress);
    QObject::connect(&controller, &Controller::setupProgressMessage, message, &QLabel::setText);
    // A value from 0 up shows the bar at that percentage, 0.4 as 40. The value -2.0 shows it full,
    // and other negative values hide it.
    QObject::connect(&controller, &Controller::setupProgressValue, progress, [progress](double value) {
        progress->setVisible(value >= 0.0 || value == -2.0);
        progress->setValue(value >= 0.0 ? int(value * 100) : 100);
    });
    controller.setView(page);
    page->setDeviceName(QStringLiteral("Heron"));
    page->setExportAllowed(true);

    TrainingExercisesData data;
    const QTime morning(6, 45);
    data.exercises = {
        screensExercise(QStringLiteral("Cycling"), QDateTime(QDate(2026, 5, 3), QTime(17, 20)), 95, false),
        screensExercise(QStringLiteral("Multisport"), QDateTime(QDate(2026, 5, 2), QTime(9, 0)), 128, true),
        screensExercise(QStringLiteral("Running"), QDateTime(QDate(2026, 5, 2), morning), 42, true),
        screensExercise(QStringLiteral("Swimming"), QDateTime(QDate(2026, 4, 29), QTime(12, 15)), 35, false),
        screensExercise(QStringLiteral("Running"), QDateTime(QDate(2026, 4, 27), morning), 51, false)};
    list.setData(&data);
    window.resize(460, 430);
    window.show();
    save(&window, QStringLiteral("training-data-checked"));

    page->exportButton()->click();
    if (screensWaitFor([message] { return message->text().startsWith(QStringLiteral("Exporting HRM")); }))
        save(&window, QStringLiteral("training-data-exporting"));
    // Released even when the wait above timed out and no picture was taken; otherwise the export
    // would sit until its own deadline.
    list.proceed.release();
    // Waits for both the end of the export and its closing message, as either alone could leave
    // the picture half way between two states.
    if (screensWaitFor([&controller, message] {
            return !controller.runningExport() && message->text() == QStringLiteral("Training data exported");
        }))
        save(&window, QStringLiteral("training-data-exported"));
}
