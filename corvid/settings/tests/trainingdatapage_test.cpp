// The training-data page: the erase-old option in the settings store, the
// table of exercises (order, row map, texts, buttons) driven as a person
// would, and the export from the page: on the simulator's Heron with its
// progress texts, result and files, and with a stand-in list model for a
// failure, a close during the export and a second export asked for while
// one runs.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/settingstestkit.h"
#include "corvid/sync/tests/synckit.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/heronsamples.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/tests/localzone.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/tests/testpage.h"
#include "corvid/settings/training/trainingdatacontroller.h"
#include "corvid/settings/training/trainingdataexportthread.h"
#include "corvid/settings/training/trainingdatasettingsmodel.h"
#include "corvid/settings/training/trainingdatawidget.h"
#include "corvid/settings/training/trainingexercisesmodel.h"
#include "corvid/settings/widgets/textwrapcheckbox.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHeaderView>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Callers wrap this in ASSERT_TRUE, so a condition that does not come true in time ends the test
// there.
bool trainingDataWaitFor(const std::function<bool()>& condition) {
    return SettingsTestKit::settle(condition, 120000);
}

// Minutes are split into hours and minutes, and five seconds are added so that the seconds show in
// the table: 95 becomes 1 h 35 min 5 s, shown as "1:35:05".
TrainingExerciseItem trainingDataItem(const QString& sport, const QDateTime& start, int minutes) {
    TrainingExerciseItem item;
    item.sport = sport;
    item.start = start;
    item.duration = TimeSpan(0, 0, minutes / 60, minutes % 60, 5, 0);
    return item;
}

// Newest first, as a training computer lists them; the last two start
// together.
TrainingExercisesData trainingDataNewestFirst() {
    TrainingExercisesData data;
    // The list indexes are Cycling 0, Running 1, Swimming 2, Rowing 3. Sorted by start the table's
    // rows hold 1, 2, 3, 0, so row and index differ everywhere and a mix-up of the two shows.
    // Running is the oldest but stands second, so merely reversing the list would not give the
    // right order.
    data.exercises = {trainingDataItem(QStringLiteral("Cycling"), QDateTime(QDate(2026, 5, 3), QTime(18, 30)), 95),
                      trainingDataItem(QStringLiteral("Running"), QDateTime(QDate(2026, 5, 1), QTime(7, 5, 40)), 42),
                      trainingDataItem(QStringLiteral("Swimming"), QDateTime(QDate(2026, 5, 2), QTime(6, 0)), 30),
                      trainingDataItem(QStringLiteral("Rowing"), QDateTime(QDate(2026, 5, 2), QTime(6, 0)), 20)};
    return data;
}

// A list model whose export is a stand-in: it answers `result`, and with
// `hold` waits until the test lets it go or a stop is requested (then it
// answers -1, as the real export does at its next check).
class TrainingDataHeldModel : public TrainingExercisesModel {
public:
    // Runs in the export's thread while the test goes on in its own, hence the mutex around the
    // two records and the semaphores for the handshake.
    int exportExercises(const QList<bool>& selection, const QString& folder,
                        AsyncOperation* operation) override {
        {
            QMutexLocker lock(&mutex);
            selections.append(selection);
            folders.append(folder);
        }
        // Released after the call is recorded, so a test that has acquired started knows the
        // export is inside the model and its selection is stored.
        started.release();
        if (operation)
            operation->progress(0.5);
        if (hold) {
            // Ends the hold after two minutes, so a test that fails before it releases the export
            // does not leave the thread waiting forever.
            const QDeadlineTimer deadline(120000);
            // Waits at most 10 ms at a time, so a stop request is noticed soon even though nobody
            // releases proceed.
            while (!proceed.tryAcquire(1, 10)) {
                if (operation && operation->state() == AsyncOperation::StopRequested) {
                    // The expired deadline answers -1 as well; this flag is what tells a requested
                    // stop from a timeout.
                    stopped = true;
                    return -1;
                }
                if (deadline.hasExpired())
                    return -1;
            }
        }
        return result;
    }

    QMutex mutex;
    QList<QList<bool>> selections;
    QStringList folders;
    QSemaphore started;
    QSemaphore proceed;
    // hold and result are plain fields that the export's thread reads: set them before an export
    // starts or after it has ended.
    bool hold = false;
    int result = 0;
    std::atomic<bool> stopped{false};
};

// The page as the settings window puts it together, on a list model the
// test gives, with the folder dialog replaced.
class TrainingDataPage : public ::testing::Test {
protected:
    void SetUp() override {
        // Removes a choice left in the store by an earlier test, since the tests expect the option
        // to begin as false.
        AppSettings::removeKey(QStringLiteral("trainingData"), QStringLiteral("eraseOldTraining"));
        ASSERT_TRUE(folder.isValid());
    }
    // Puts the page together around the given list. The spies are attached last, after setView, so
    // what the controller announces while it takes the view is not in their records.
    void build(TrainingExercisesModel* list) {
        settings = std::make_unique<TrainingDataSettingsModel>();
        controller = std::make_unique<TrainingDataController>(list, settings.get());
        // The chooser reads chosen at the moment of the call, so a test may set or change the
        // answer after build().
        controller->setFolderChooser([this](QWidget* parent, const QString& caption, const QString& start) {
            chooserCalls.push_back({parent, caption, start});
            return chosen;
        });
        widget = std::make_unique<TrainingDataWidget>();
        widget->resize(429, 400);
        controller->setView(widget.get());
        widget->show();
        messages = std::make_unique<QSignalSpy>(controller.get(), &Controller::setupProgressMessage);
        values = std::make_unique<QSignalSpy>(controller.get(), &Controller::setupProgressValue);
    }
    QTableWidget* table() const { return widget->table(); }
    QStringList column(int c) const {
        QStringList texts;
        for (int row = 0; row < table()->rowCount(); ++row)
            texts.append(table()->item(row, c)->text());
        return texts;
    }
    // These flags are in row order, while the selection signal and the model use list order. With
    // the sample list, row 0 here is flag 1 there.
    QList<bool> checks() const {
        QList<bool> flags;
        for (int row = 0; row < table()->rowCount(); ++row)
            flags.append(table()->item(row, 0)->checkState() == Qt::Checked);
        return flags;
    }
    // visualItemRect answers in the viewport's coordinates, so the click goes to the viewport and
    // not to the table. The row has to be scrolled into view.
    void clickCell(int row, int c) {
        const QRect cell = table()->visualItemRect(table()->item(row, c));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    QStringList messageTexts() const {
        QStringList texts;
        for (const QList<QVariant>& call : *messages)
            texts.append(call.value(0).toString());
        return texts;
    }
    QList<double> valueList() const {
        QList<double> list;
        for (const QList<QVariant>& call : *values)
            list.append(call.value(0).toDouble());
        return list;
    }
    // The controller ends an export with -2.0 for success or -3.0 for failure. The whole record is
    // searched, so after one finished export this stays true until values is cleared.
    bool resultShown() const {
        return valueList().contains(-2.0) || valueList().contains(-3.0);
    }
    // Also true before an export has begun, so the waits for a first export pair it with
    // resultShown().
    bool exportEnded() { return controller->runningExport() == nullptr; }

    struct ChooserCall {
        QWidget* parent;
        QString caption;
        QString start;
    };
    QTemporaryDir folder;
    QString chosen;
    std::vector<ChooserCall> chooserCalls;
    // Members are destroyed from the last to the first: the spies, the widget, the controller, and
    // then the settings model the controller was given as a raw pointer.
    std::unique_ptr<TrainingDataSettingsModel> settings;
    std::unique_ptr<TrainingDataController> controller;
    std::unique_ptr<TrainingDataWidget> widget;
    std::unique_ptr<QSignalSpy> messages;
    std::unique_ptr<QSignalSpy> values;
};

TEST_F(TrainingDataPage, EraseOldOptionRoundTripsThroughTheStoreAndAnyPageDataIsAChange) {
    TrainingDataSettingsModel model;
    // A reference to the model's own working data, so the checks after revert() see its new state
    // without asking again.
    const auto& working = *qobject_cast<const TrainingSettingsData*>(model.data());
    EXPECT_FALSE(working.eraseOldTraining);
    EXPECT_TRUE(working.loaded);
    EXPECT_FALSE(model.isModified());

    // The page's data never comes from the store: even the same choice is
    // a change.
    TrainingSettingsData fromPage;
    fromPage.eraseOldTraining = false;
    model.setData(&fromPage);
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(model.revert(), 0);
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(working.loaded);

    fromPage.eraseOldTraining = true;
    model.setData(&fromPage);
    // The watch notes the log's size when it is made, so it has to exist before save() for the
    // message to count as added.
    const SettingsLogWatch watch;
    EXPECT_EQ(model.save(), 0);
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(watch.added().contains("TrainingDataSettingsModel saving completed"));
    EXPECT_EQ(AppSettings::get(QStringLiteral("trainingData"), QStringLiteral("eraseOldTraining")), "true");

    // A second model shows that the choice reached the store and not just the first model's
    // memory.
    TrainingDataSettingsModel again;
    EXPECT_TRUE(qobject_cast<const TrainingSettingsData*>(again.data())->eraseOldTraining);
    // reset() goes back to the defaults, which do not count as loaded: both the option and the
    // loaded flag turn false.
    again.reset();
    EXPECT_FALSE(qobject_cast<const TrainingSettingsData*>(again.data())->eraseOldTraining);
    EXPECT_FALSE(qobject_cast<const TrainingSettingsData*>(again.data())->loaded);
}

TEST_F(TrainingDataPage, ShowsTheNewestFirstListOldestFirstAndReportsFlagsInListOrder) {
    TrainingExercisesModel list;
    build(&list);
    const TrainingExercisesData listed = trainingDataNewestFirst();
    list.setData(&listed);

    // Oldest first; the two that start together keep the list's order.
    EXPECT_EQ(column(1), (QStringList{"Running", "Swimming", "Rowing", "Cycling"}));
    const QString format = TrainingDataWidget::systemTimeFormat();
    // The times are shown without seconds, though Running starts at 7:05:40. The expected text is
    // made with the same format because that depends on the system's locale.
    EXPECT_FALSE(format.contains(":ss"));
    EXPECT_EQ(column(2).first(), QDateTime(QDate(2026, 5, 1), QTime(7, 5, 40)).toString(format));
    EXPECT_EQ(column(3), (QStringList{"0:42:05", "0:30:05", "0:20:05", "1:35:05"}));

    // A click beside a row's check box checks it; the flags follow the
    // list (Running is the list's second exercise).
    QSignalSpy selections(widget.get(), &TrainingDataWidget::trainingExercisesSelectionChanged);
    const bool modified = controller->isModified();
    // Row 0 is Running, list index 1, so the second flag is set.
    clickCell(0, 1);
    ASSERT_EQ(selections.size(), 1);
    EXPECT_EQ(selections[0].value(0).value<QList<bool>>(), (QList<bool>{false, true, false, false}));
    const auto* marked = qobject_cast<const TrainingExercisesData*>(list.data());
    EXPECT_TRUE(marked->exercises[1].checked);
    // The marks choose the export: no change to save or to ask about.
    EXPECT_EQ(controller->isModified(), modified);
    EXPECT_EQ(checks(), (QList<bool>{true, false, false, false}));

    // The check box itself, in the Rowing row (the list's fourth).
    table()->item(2, 0)->setCheckState(Qt::Checked);
    ASSERT_EQ(selections.size(), 2);
    EXPECT_EQ(selections[1].value(0).value<QList<bool>>(), (QList<bool>{false, true, false, true}));
    // A second click in Running's row, in another column, unchecks it again and leaves Rowing
    // alone.
    clickCell(0, 3);
    EXPECT_EQ(selections.last().value(0).value<QList<bool>>(), (QList<bool>{false, false, false, true}));
    // After a change of selection the last progress text is empty and the value is -1.0, which is
    // neither of the two result values.
    EXPECT_EQ(messages->last().value(0).toString(), QString());
    EXPECT_EQ(values->last().value(0).toDouble(), -1.0);
}

TEST_F(TrainingDataPage, TimeCellsFollowTheFormatWithoutAReload) {
    TrainingExercisesModel list;
    build(&list);
    const TrainingExercisesData listed = trainingDataNewestFirst();
    list.setData(&listed);
    // No setData follows: the cells are written anew from the start times the widget already has.
    widget->setTimeFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(column(2), (QStringList{"2026-05-01 07:05", "2026-05-02 06:00", "2026-05-02 06:00",
                                      "2026-05-03 18:30"}));
    // A long format widens the column instead of cutting the times.
    widget->setTimeFormat(QStringLiteral("dddd d MMMM yyyy, HH:mm"));
    const QFontMetrics metrics(table()->font());
    for (const QString& text : column(2))
        EXPECT_GT(table()->columnWidth(2), metrics.horizontalAdvance(text)) << text.toStdString();
    // A locale change takes the system's format again.
    QEvent change(QEvent::LocaleChange);
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack and the column can be checked at once.
    QApplication::sendEvent(widget.get(), &change);
    EXPECT_EQ(column(2).last(),
              QDateTime(QDate(2026, 5, 3), QTime(18, 30)).toString(TrainingDataWidget::systemTimeFormat()));
}

TEST_F(TrainingDataPage, SelectAllClearAllAndWhenExportIsOffered) {
    TrainingExercisesModel list;
    build(&list);
    EXPECT_FALSE(widget->toggleButton()->isEnabled());
    const TrainingExercisesData listed = trainingDataNewestFirst();
    list.setData(&listed);
    EXPECT_TRUE(widget->toggleButton()->isEnabled());
    EXPECT_EQ(widget->toggleButton()->text(), "Select all");
    // Export needs two things together, at least one checked row and setExportAllowed(true). The
    // steps below take away one and then the other.
    EXPECT_FALSE(widget->exportButton()->isEnabled());

    // Checked rows, but no training computer connected: no export yet.
    QTest::mouseClick(widget->toggleButton(), Qt::LeftButton);
    EXPECT_EQ(checks(), (QList<bool>{true, true, true, true}));
    EXPECT_EQ(widget->toggleButton()->text(), "Clear all");
    EXPECT_FALSE(widget->exportButton()->isEnabled());
    widget->setExportAllowed(true);
    EXPECT_TRUE(widget->exportButton()->isEnabled());

    QTest::mouseClick(widget->toggleButton(), Qt::LeftButton);
    EXPECT_EQ(checks(), (QList<bool>{false, false, false, false}));
    EXPECT_EQ(widget->toggleButton()->text(), "Select all");
    EXPECT_FALSE(widget->exportButton()->isEnabled());
    // The model's own marks have to follow the button, not just the boxes in the table.
    for (const TrainingExerciseItem& item : qobject_cast<const TrainingExercisesData*>(list.data())->exercises)
        EXPECT_FALSE(item.checked);

    // One row checked by hand: the toggle offers to clear.
    clickCell(1, 2);
    EXPECT_EQ(widget->toggleButton()->text(), "Clear all");
    EXPECT_TRUE(widget->exportButton()->isEnabled());
    widget->setExportAllowed(false);
    EXPECT_FALSE(widget->exportButton()->isEnabled());

    // Never shown: the delete button and the erase-old box; deleting does
    // nothing.
    EXPECT_FALSE(widget->deleteButton()->isVisible());
    EXPECT_FALSE(widget->eraseOldCheckBox()->isVisible());
    // A copy, because data() points to the live data and would be compared with itself. The signal
    // is then emitted directly, as the hidden button cannot be clicked.
    const TrainingExercisesData before(*qobject_cast<const TrainingExercisesData*>(list.data()));
    emit widget->deleteTrainingExercises({true, true, true, true});
    EXPECT_TRUE(before == *qobject_cast<const TrainingExercisesData*>(list.data()));
}

TEST_F(TrainingDataPage, SavingAndCancellingCoverBothModels) {
    TrainingExercisesModel list;
    build(&list);
    std::vector<Controller::Buttons> enabled;
    // Keeps the second argument, the set of enabled buttons; back() is the state after the latest
    // step.
    QObject::connect(controller.get(), &Controller::setupButtonState,
                     [&enabled](Controller::Buttons, Controller::Buttons on) { enabled.push_back(on); });
    // A click on the erase-old box counts as a change.
    widget->eraseOldCheckBox()->click();
    ASSERT_FALSE(enabled.empty());
    EXPECT_EQ(enabled.back(), Controller::Buttons(Controller::Save | Controller::Cancel));
    EXPECT_TRUE(settings->isModified());
    // The slot is called by its name through the meta-object. Controller and test share a thread,
    // so it has run by the time the next line checks its effect.
    QMetaObject::invokeMethod(controller.get(), "buttonClickedCancelSlot");
    EXPECT_FALSE(controller->isModified());
    EXPECT_FALSE(widget->eraseOldCheckBox()->isChecked());
    EXPECT_EQ(enabled.back(), Controller::Buttons(Controller::None));

    widget->eraseOldCheckBox()->click();
    // saveEnded is emitted during the save call, so the spy has to be connected first.
    QSignalSpy ended(controller.get(), &Controller::saveEnded);
    QMetaObject::invokeMethod(controller.get(), "buttonClickedSaveSlot");
    EXPECT_FALSE(controller->isModified());
    EXPECT_TRUE(AppSettings::eraseOldTraining());
    // Written at once, and said so: the settings window waits for this.
    ASSERT_EQ(ended.count(), 1);
    EXPECT_TRUE(ended[0].value(0).toBool());
    EXPECT_EQ(controller->title(), "Trainings");
}

TEST_F(TrainingDataPage, AReloadKeepsTheTopRow) {
    TrainingExercisesModel list;
    build(&list);
    // Makes the page too low for the 40 rows, so that the table can scroll at all.
    widget->resize(429, 240);
    TrainingExercisesData many;
    // One exercise a day in rising order, so row i is also list index i.
    for (int i = 0; i < 40; ++i)
        many.exercises.append(trainingDataItem(QStringLiteral("Running"),
                                               QDateTime(QDate(2026, 1, 1), QTime(6, 0)).addDays(i), 30));
    list.setData(&many);
    ASSERT_TRUE(trainingDataWaitFor([this] { return table()->viewport()->height() > 0; }));
    table()->scrollToItem(table()->item(12, 0), QAbstractItemView::PositionAtTop);
    // The starting point of the test: row 12 lies at the viewport's top edge. The click on row 13
    // below changes the marks, and row 12 must still be there afterwards.
    ASSERT_EQ(table()->rowAt(0), 12);
    clickCell(13, 1);
    EXPECT_EQ(table()->rowAt(0), 12);
    EXPECT_EQ(table()->item(13, 0)->checkState(), Qt::Checked);
}

// The simulator's Heron with a two-sport exercise and a single-sport one,
// both with a track.
class TrainingDataOnHeron : public TrainingDataPage {
protected:
    void SetUp() override {
        TrainingDataPage::SetUp();
        zone = std::make_unique<CorvidTests::LocalZone>("UTC");
        heron = std::make_shared<orvodsim::HeronDevice>();
        heron->setFiles({orvodsim::heronfile::example(2, 0, 10, true), orvodsim::heronfile::example(1, 0, 130, true)});
        service = std::make_unique<SyncKit::Service>();
        // The release's last byte lands on byte 6, the unit's file count: two.
        orvodsim::Bytes identification(59, 0);
        const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, 0x02};
        std::copy(release.begin(), release.end(), identification.begin() + 2);
        handle = service->mountShared(heron, 1, 7, 7, {0x0e, 0x07}, identification);
        ASSERT_NE(handle, nullptr);
        list.setMonitor(handle->monitor());
        // Made before load() so that, if loading fails, the assertion prints what the log gained
        // during it.
        const SettingsLogWatch watch;
        ASSERT_EQ(list.load(), 0) << watch.added().toStdString();
    }
    // The controller belongs to the base class and would outlive this class's members, among them
    // the list it was built on, so it is destroyed here first.
    void TearDown() override {
        controller.reset();
        zone.reset();
    }

    // The files' times are compared as UTC's; the zone the run had comes
    // back after each test.
    std::unique_ptr<CorvidTests::LocalZone> zone;
    std::shared_ptr<orvodsim::HeronDevice> heron;
    // Declared before list, so the service is still there while the list, which was given the
    // handle's monitor, is destroyed.
    std::unique_ptr<SyncKit::Service> service;
    HRMLocal* handle = nullptr;
    TrainingExercisesModel list;
};

TEST_F(TrainingDataOnHeron, ExportsTheCheckedExerciseIntoTheChosenFolder) {
    build(&list);
    // Both start at the same time: the list's order holds.
    ASSERT_EQ(column(1), (QStringList{"Multisport", "Swim"}));
    widget->setExportAllowed(true);
    clickCell(0, 2);
    ASSERT_TRUE(widget->exportButton()->isEnabled());
    chosen = folder.path();
    // The click on the row has already left an empty text and -1.0 in the spies; clearing them
    // makes the export's text the first one.
    messages->clear();
    values->clear();
    QTest::mouseClick(widget->exportButton(), Qt::LeftButton);

    ASSERT_EQ(chooserCalls.size(), 1u);
    EXPECT_EQ(chooserCalls[0].parent, widget.get());
    EXPECT_EQ(chooserCalls[0].caption, "Select directory to export");
    EXPECT_EQ(chooserCalls[0].start, QDir::homePath());
    // The result and the end of the thread are separate events. Waiting for both means the files
    // can be listed and closeApplication() finds nothing running.
    ASSERT_TRUE(trainingDataWaitFor([this] { return resultShown() && exportEnded(); }));

    const QStringList texts = messageTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), "Exporting training data...");
    EXPECT_TRUE(texts.contains("Exporting HRM file 21081401.hrm")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Exporting GPX file 21081402.gpx")) << texts.join('|').toStdString();
    EXPECT_EQ(texts.last(), "Training data exported");
    EXPECT_EQ(valueList().last(), -2.0);
    EXPECT_TRUE(valueList().contains(1.0));
    // The checked two-sport exercise gives an .hrm and a .gpx file for each sport, 2 x 2 = 4. The
    // unchecked Swim adds none.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"21081401.gpx", "21081401.hrm", "21081402.gpx", "21081402.hrm"}));
    EXPECT_TRUE(controller->closeApplication());
}

TEST_F(TrainingDataPage, NoFolderStartsNothing) {
    TrainingDataHeldModel list;
    build(&list);
    // The first answer is a null string, the second a path inside the temporary folder that was
    // not created. Both are asked for, as the two chooser calls show, and neither leads to a
    // message or an export.
    for (const QString& answer : {QString(), folder.filePath(QStringLiteral("missing"))}) {
        chosen = answer;
        emit widget->exportTrainingExercises({true});
        EXPECT_EQ(controller->runningExport(), nullptr);
    }
    EXPECT_EQ(chooserCalls.size(), 2u);
    EXPECT_TRUE(messages->isEmpty());
    EXPECT_TRUE(values->isEmpty());
    EXPECT_TRUE(list.selections.isEmpty());
}

TEST_F(TrainingDataPage, AFailedExportSaysSo) {
    TrainingDataHeldModel list;
    list.result = -1;
    build(&list);
    chosen = folder.path();
    emit widget->exportTrainingExercises({true, false});
    ASSERT_TRUE(trainingDataWaitFor([this] { return resultShown() && exportEnded(); }));
    EXPECT_EQ(messageTexts().last(), "Failed to export training data");
    EXPECT_EQ(valueList().last(), -3.0);
    // Read without the mutex, since the export's thread has ended. The flags arrive as the signal
    // gave them, though this list model holds no exercises.
    ASSERT_EQ(list.selections.size(), 1);
    EXPECT_EQ(list.selections[0], (QList<bool>{true, false}));
    EXPECT_EQ(list.folders[0], QDir(folder.path()).absolutePath());
}

TEST_F(TrainingDataPage, ClosingDuringAnExportStopsItWithoutAMessage) {
    TrainingDataHeldModel list;
    list.hold = true;
    build(&list);
    QSignalSpy ready(controller.get(), &Controller::readyForClosing);
    chosen = folder.path();
    emit widget->exportTrainingExercises({true});
    // Waits until the export is held inside the model; otherwise the close could come before there
    // is anything to stop.
    ASSERT_TRUE(list.started.tryAcquire(1, 120000));

    // False means not yet: the controller asks the export to stop and emits readyForClosing once
    // when it is over. The later call then answers true.
    EXPECT_FALSE(controller->closeApplication());
    ASSERT_TRUE(trainingDataWaitFor([&ready] { return !ready.isEmpty(); }));
    EXPECT_EQ(ready.size(), 1);
    EXPECT_TRUE(list.stopped);
    EXPECT_FALSE(resultShown());
    EXPECT_FALSE(messageTexts().contains("Training data exported"));
    EXPECT_FALSE(messageTexts().contains("Failed to export training data"));
    EXPECT_EQ(controller->runningExport(), nullptr);
    EXPECT_TRUE(controller->closeApplication());
}

TEST_F(TrainingDataPage, ASecondExportIsRefusedWhileOneRuns) {
    TrainingDataHeldModel list;
    list.hold = true;
    build(&list);
    chosen = folder.path();
    emit widget->exportTrainingExercises({true});
    ASSERT_TRUE(list.started.tryAcquire(1, 120000));
    TrainingDataExportThread* const first = controller->runningExport();
    ASSERT_NE(first, nullptr);

    // The selection differs from the first, so a second export that did start would show in the
    // records. The refusal comes before the folder is asked for, so the chooser count stays at
    // one.
    emit widget->exportTrainingExercises({false, true});
    EXPECT_EQ(controller->runningExport(), first);
    EXPECT_EQ(chooserCalls.size(), 1u);

    // Lets the held call go on to return its result, 0, which the controller announces as success.
    list.proceed.release();
    ASSERT_TRUE(trainingDataWaitFor([this] { return resultShown() && exportEnded(); }));
    EXPECT_EQ(messageTexts().count("Training data exported"), 1);
    EXPECT_EQ(list.selections.size(), 1);
    // Free again afterwards.
    list.hold = false;
    emit widget->exportTrainingExercises({false, true});
    // resultShown() is still true from the first export, so only the end of the thread is waited
    // for here.
    ASSERT_TRUE(trainingDataWaitFor([this] { return exportEnded(); }));
    EXPECT_EQ(list.selections.size(), 2);
}

TEST_F(TrainingDataPage, ARunningExportIsStoppedAndAwaitedWhenThePageGoes) {
    TrainingDataHeldModel list;
    list.hold = true;
    build(&list);
    chosen = folder.path();
    emit widget->exportTrainingExercises({true});
    ASSERT_TRUE(list.started.tryAcquire(1, 120000));
    // A QPointer turns null when its object is deleted, so it shows whether the thread object went
    // with the controller.
    QPointer<TrainingDataExportThread> running(controller->runningExport());
    ASSERT_TRUE(running);
    // Blocks until the export has noticed the stop and ended. No events are processed before the
    // next checks, so the thread must be gone when reset() returns, while the list it uses still
    // exists.
    controller.reset();
    EXPECT_FALSE(running);
    EXPECT_TRUE(list.stopped);
}

} // namespace
