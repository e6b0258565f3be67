// The sync pools and the transfer page: rows moving between the pools as
// their runs report, the header the rows call for, starting the runs, a
// failed training computer taken back, rows gathering in the activity
// service, opening the web service after a sync, and what the page passes
// on between the rows and the wizard.
#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/ground/programinfo.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/weblinks.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidtransferwidget.h"
#include "corvid/ui/tests/printqt.h"
#include "corvid/ui/trainingcomputerinfo.h"
#include "corvid/ui/wizard/syncpool.h"
#include "corvid/ui/wizard/tests/wizardkit.h"
#include "corvid/ui/wizard/transferpage.h"

#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace WizardKit;

// Counts the runs asked for and builds none, so every run fails at once.
class NoRunFactory : public DataSynchronizerFactory {
public:
    // The count goes up before the null return, so a test can tell a run that was asked for and
    // failed from one that was never asked for.
    DataSynchronizer* create(QObject*, HRMLocal*) override {
        ++created;
        return nullptr;
    }
    int created = 0;
};

// A page in a recording wizard, with its units: the units outlive it.
struct TransferFixture {
    // Members are destroyed in reverse order: the wizard goes first, then the factory, then the
    // units. The rows are built on raw pointers to the handles and the factory, so the wizard has
    // to stay declared below both.
    std::vector<std::unique_ptr<Unit>> units;
    NoRunFactory factory;
    RecordingWizard wizard;
    TransferPage* page = new TransferPage(&wizard, 0, &factory, 1, kWizardTop);

    // The row is not built here. resetErrorProcesses() makes or revives it for the handle, and the
    // lookup then fetches it from the running pool, giving null if it did not land there. The unit
    // is kept in `units` because the row goes on using its handle.
    CorvidTransferWidget* add(const std::u16string& identifier, std::vector<unsigned char> address = {}) {
        units.push_back(makeUnit(identifier, u"Heron", std::move(address)));
        page->resetErrorProcesses(units.back()->hrm.data());
        return page->running()->findByHrm(units.back()->hrm.data());
    }
    // `count` rows named with `letter` and a digit, gathered as the
    // activity service gathers them.
    QList<CorvidTransferWidget*> gather(int count, char16_t letter) {
        // Mode 1 lets rows pile up. In mode 0 a second unit would remove the row of the first, so
        // a test that wants several rows in mode 0 gathers them here and switches the mode
        // afterwards.
        ServiceMode gathering(1);
        QList<CorvidTransferWidget*> rows;
        for (int i = 0; i < count; ++i)
            rows << add(std::u16string(1, letter) + char16_t(u'0' + i));
        return rows;
    }
    // Identifiers are read from column 0 of the grid, top to bottom. A grid layout does not lower
    // its row count when a widget leaves, so empty cells are expected and skipped, as are widgets
    // that are not transfer rows.
    QStringList rowOrder() const {
        QStringList ids;
        for (int row = 0; row < page->rowsLayout()->rowCount(); ++row) {
            QLayoutItem* item = page->rowsLayout()->itemAtPosition(row, 0);
            if (auto* widget = item ? qobject_cast<CorvidTransferWidget*>(item->widget()) : nullptr)
                ids << widget->hrmIdentifier();
        }
        return ids;
    }
};

// The first pool that holds the row wins, so a row held by two pools would go unnoticed here. The
// test of the moves therefore also adds up the counts of the three pools.
const char* transferPoolOf(TransferPage& page, CorvidTransferWidget* row) {
    if (page.running()->contains(row))
        return "running";
    if (page.errors()->contains(row))
        return "errors";
    if (page.completed()->contains(row))
        return "completed";
    return "none";
}

} // namespace

TEST(SyncPoolTest, AddRemoveContainsAndFind) {
    std::unique_ptr<Unit> a = makeUnit(u"A"), b = makeUnit(u"B");
    CorvidTransferWidget rowA(nullptr, nullptr, a->hrm.data());
    // The second row on the same handle has the same identifier, which lets the test tell a lookup
    // by identifier from one by row.
    CorvidTransferWidget rowA2(nullptr, nullptr, a->hrm.data());
    CorvidTransferWidget rowB(nullptr, nullptr, b->hrm.data());
    CorvidTransferWidget nameless(nullptr, nullptr, nullptr);
    SyncPool pool;
    EXPECT_EQ(pool.find(QStringLiteral("A")), nullptr);
    EXPECT_TRUE(pool.add(&nameless));
    EXPECT_TRUE(pool.add(&rowA));
    EXPECT_TRUE(pool.add(&rowA2));
    EXPECT_TRUE(pool.add(&rowB));
    // The pool takes the same row twice and keeps both entries, so the count is 5: the nameless
    // row, A, the second A and B two times.
    EXPECT_TRUE(pool.add(&rowB));
    EXPECT_EQ(pool.count(), 5);
    // Of two rows with one identifier, the one added first is found.
    EXPECT_EQ(pool.find(QStringLiteral("A")), &rowA);
    EXPECT_EQ(pool.findByHrm(b->hrm.data()), &rowB);
    EXPECT_EQ(pool.findByHrm(nullptr), nullptr);
    // The nameless row is never found by its empty identifier.
    EXPECT_EQ(pool.find(QString()), nullptr);
    EXPECT_EQ(pool.contains(&nameless), &nameless);

    // Each remove() takes out a single entry, so a row added twice is still held after the first
    // call. The third call finds nothing to remove and returns true all the same, so the result
    // does not tell whether the row was there.
    EXPECT_TRUE(pool.remove(&rowB));
    EXPECT_EQ(pool.contains(&rowB), &rowB);
    EXPECT_TRUE(pool.remove(&rowB));
    EXPECT_EQ(pool.contains(&rowB), nullptr);
    EXPECT_TRUE(pool.remove(&rowB));
    EXPECT_TRUE(pool.remove(&rowA));
    // With the first A gone, the lookup falls through to the second. That row and the nameless one
    // are the 2 left of 5.
    EXPECT_EQ(pool.find(QStringLiteral("A")), &rowA2);
    EXPECT_EQ(pool.count(), 2);
}

TEST(SyncPoolTest, MoveMissingMovesEveryRowWithoutOneInTheTarget) {
    std::unique_ptr<Unit> a = makeUnit(u"A"), b = makeUnit(u"B"), c = makeUnit(u"C"), d = makeUnit(u"D");
    CorvidTransferWidget rowA(nullptr, nullptr, a->hrm.data());
    CorvidTransferWidget rowA2(nullptr, nullptr, a->hrm.data());
    CorvidTransferWidget rowB(nullptr, nullptr, b->hrm.data());
    CorvidTransferWidget rowB2(nullptr, nullptr, b->hrm.data());
    CorvidTransferWidget rowC(nullptr, nullptr, c->hrm.data());
    CorvidTransferWidget rowD(nullptr, nullptr, d->hrm.data());
    SyncPool source, target;
    // Several movers one after the other, a training computer the target
    // holds, and a second row of one that has just moved.
    for (CorvidTransferWidget* row : {&rowA, &rowC, &rowD, &rowB, &rowA2})
        source.add(row);
    target.add(&rowB2);
    // A, C and D move. B stays because the target holds another row of B, and the second A stays
    // because the first has just arrived there. That leaves 5 - 3 = 2 rows in the source and makes
    // 1 + 3 = 4 in the target.
    EXPECT_TRUE(source.moveMissingTo(target));
    EXPECT_EQ(source.count(), 2);
    EXPECT_EQ(source.contains(&rowB), &rowB);
    EXPECT_EQ(source.contains(&rowA2), &rowA2);
    EXPECT_EQ(target.count(), 4);
    for (CorvidTransferWidget* row : {&rowA, &rowC, &rowD})
        EXPECT_EQ(target.contains(row), row) << row->hrmIdentifier().toStdString();
}

TEST(SyncPoolTest, RunStoppedStartsEveryRowWhileRowsLeaveThePool) {
    std::unique_ptr<Unit> a = makeUnit(u"A"), b = makeUnit(u"B"), c = makeUnit(u"C");
    NoRunFactory factory;
    CorvidTransferWidget rowA(nullptr, &factory, a->hrm.data());
    CorvidTransferWidget rowB(nullptr, &factory, b->hrm.data());
    CorvidTransferWidget rowC(nullptr, &factory, c->hrm.data());
    SyncPool pool;
    QStringList failed;
    for (CorvidTransferWidget* row : {&rowA, &rowB, &rowC}) {
        pool.add(row);
        // As the transfer page does: a failed row leaves the pool at once.
        QObject::connect(row, &CorvidTransferWidget::SIGNAL_syncStateChangedNotify, row,
                         [&pool, &failed](CorvidTransferWidget* sync, Corvid::SyncProcessState state) {
                             // This runs while runStopped() is still going through the pool. A
                             // loop by plain index would lose a row here: once A leaves index 0, B
                             // slides into its place and index 1 is already C.
                             if (state == Corvid::PROCESS_FAILED) {
                                 pool.remove(sync);
                                 failed << sync->hrmIdentifier();
                             }
                         });
    }
    EXPECT_TRUE(pool.runStopped());
    // Three runs asked for and three failures in the order of adding show that no row was skipped
    // or started twice.
    EXPECT_EQ(factory.created, 3);
    EXPECT_EQ(failed, QStringList({"A", "B", "C"}));
    EXPECT_EQ(pool.count(), 0);
}

TEST(TransferPageTest, SetUpAndCleanUp) {
    TransferFixture f;
    f.page->initializePage();
    EXPECT_EQ(f.page->headerLabel()->text(), uiText(127));
    EXPECT_TRUE(f.page->textLabel()->text().isEmpty());
    ASSERT_NE(f.page->scrollArea(), nullptr);
    EXPECT_EQ(f.page->scrollArea()->objectName(), QStringLiteral("wp3_scrollAreaTransferWidgets"));
    EXPECT_EQ(f.page->scrollArea()->parentWidget(), f.page->contentArea());
    EXPECT_EQ(f.page->scrollArea()->width(), f.page->contentArea()->width() - 2);
    EXPECT_EQ(f.page->scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(f.page->scrollArea()->widget(), f.page->rowsWidget());
    EXPECT_EQ(f.page->rowsWidget()->objectName(), QStringLiteral("wp3_scrollAreaWidgetContents"));
    EXPECT_EQ(f.page->rowsWidget()->width(), f.page->scrollArea()->width() - 35);
    EXPECT_EQ(f.page->rowsLayout()->objectName(), QStringLiteral("wp3_gridLayoutTransfers"));
    // getItemPosition() fills all four values. The starting -1 for row and column would show if
    // the layout did not know the scroll area.
    int row = -1, column = -1, rows = 0, columns = 0;
    f.page->gridLayout()->getItemPosition(f.page->gridLayout()->indexOf(f.page->scrollArea()), &row, &column,
                                          &rows, &columns);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 0);
    ASSERT_NE(f.page->running(), nullptr);
    EXPECT_NE(f.page->errors(), nullptr);
    EXPECT_NE(f.page->completed(), nullptr);
    EXPECT_FALSE(f.page->isComplete());
    // In a QWizard a next id of -1 makes this the last page.
    EXPECT_EQ(f.page->nextId(), -1);

    // A QPointer turns null when its object is deleted, so the checks after cleanupPage() can tell
    // real deletion from a mere removal from the layout.
    QPointer<CorvidTransferWidget> added = f.add(u"A");
    QPointer<TrainingComputerInfo> strip = f.page->trainingComputerInfo();
    ASSERT_NE(added, nullptr);
    ASSERT_NE(strip, nullptr);
    // The training service hangs the strip from the wizard.
    EXPECT_EQ(strip->parentWidget(), &f.wizard);
    AppSettings::setSessionCredentials(QStringLiteral("user"), QStringLiteral("secret"));
    f.page->cleanupPage();
    EXPECT_EQ(f.page->scrollArea(), nullptr);
    EXPECT_EQ(f.page->running(), nullptr);
    EXPECT_EQ(f.page->errors(), nullptr);
    EXPECT_EQ(f.page->completed(), nullptr);
    EXPECT_TRUE(added.isNull());
    // The strip is a child of the wizard here, so it does not go down with the scroll area and the
    // page has to delete it separately.
    EXPECT_TRUE(strip.isNull());
    // The pools are null by now, and the queries still have to answer: no row runs and no
    // identifier is held.
    EXPECT_EQ(f.page->runningCount(), 0);
    EXPECT_FALSE(f.page->holdsProcess(QStringLiteral("A")));

    // After a cleanup the page can be set up again, which builds a new scroll area and new pools.
    f.page->initializePage();
    EXPECT_NE(f.page->scrollArea(), nullptr);
    EXPECT_NE(f.page->running(), nullptr);
}

TEST(TransferPageTest, RowsMoveBetweenPoolsAsTheyReport) {
    struct Case {
        const char* from;
        Corvid::SyncProcessState state;
        const char* to;
    };
    // A run report brings a failed row back to the running pool but leaves a completed one alone.
    // Offline moves nothing. Done and failed count only for a row in the running pool. A cancel
    // puts a failed row back among the running ones. The state given as a bare 6 moves nothing.
    const Case cases[] = {
        {"running", Corvid::PROCESS_RUNNING, "running"},
        {"errors", Corvid::PROCESS_RUNNING, "running"},
        {"completed", Corvid::PROCESS_RUNNING, "completed"},
        {"running", Corvid::PROCESS_OFFLINE, "running"},
        {"errors", Corvid::PROCESS_OFFLINE, "errors"},
        {"running", Corvid::PROCESS_DONE, "completed"},
        {"running", Corvid::PROCESS_DONE_WITH_MESSAGES, "completed"},
        {"errors", Corvid::PROCESS_DONE, "errors"},
        {"running", Corvid::PROCESS_FAILED, "errors"},
        {"completed", Corvid::PROCESS_FAILED, "completed"},
        {"errors", Corvid::PROCESS_CANCELLED, "running"},
        {"running", Corvid::PROCESS_CANCELLED, "running"},
        {"running", static_cast<Corvid::SyncProcessState>(6), "running"},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.from) + " " + std::to_string(c.state);
        TransferFixture f;
        CorvidTransferWidget* row = f.add(u"A");
        ASSERT_NE(row, nullptr);
        // The row reached its pool as a run reports, the header saying so.
        f.page->setHeader(uiText(127));
        if (std::string(c.from) != "running")
            f.page->SLOT_manageSyncProcesses(
                row, std::string(c.from) == "errors" ? Corvid::PROCESS_FAILED : Corvid::PROCESS_DONE);
        // The case is worth nothing unless the row really starts in the pool named, so a wrong
        // start ends the test.
        ASSERT_STREQ(transferPoolOf(*f.page, row), c.from) << label;
        const QString before = f.page->headerLabel()->text();
        f.page->SLOT_manageSyncProcesses(row, c.state);
        EXPECT_STREQ(transferPoolOf(*f.page, row), c.to) << label;
        // A total of 1 shows that the move took the row out of its old pool and did not add it a
        // second time.
        EXPECT_EQ(f.page->running()->count() + f.page->errors()->count() + f.page->completed()->count(), 1)
            << label;
        // Running, or running again after a failure: the header says it
        // synchronizes; the update cancel says so. A row that stays where
        // it was leaves the header.
        if (std::string(c.to) == "running") {
            EXPECT_EQ(f.page->headerLabel()->text(),
                      c.state == Corvid::PROCESS_CANCELLED ? uiText(196) : uiText(127))
                << label;
        } else if (std::string(c.to) == c.from) {
            // A row going from running to completed or errors is in neither branch: no row runs
            // then, and the header sums up the results, which HeaderOnceNoRowRuns checks.
            EXPECT_EQ(f.page->headerLabel()->text(), before) << label;
        }
    }
}

TEST(TransferPageTest, HeaderOnceNoRowRuns) {
    // `failed` and `done` are the numbers of rows that end each way, and `success` is the last
    // argument of the signal. One done row is enough for success, whatever the number of failures.
    struct Case {
        int failed;
        int done;
        int mode;
        QString header;
        QString text;
        bool success;
    };
    // The text carries a %1 that is filled with another text. The check below pins the finished
    // sentence, so a change to either text shows up here and not as a puzzling failure in the
    // cases.
    const QString next = uiText(45).replace(QStringLiteral("%1"), uiText(158));
    const Case cases[] = {
        {2, 1, 0, QStringLiteral("Synchronization completed"), QString(), true},
        {1, 0, 0, QStringLiteral("Synchronization failed"), QString(), false},
        {2, 0, 0, QStringLiteral("Synchronization failed"), QString(), false},
        {0, 1, 0, QStringLiteral("Synchronization completed"), QString(), true},
        {0, 1, 1, QStringLiteral("1 monitor synchronized."), next, true},
        {1, 2, 1, QStringLiteral("2 monitors synchronized."), next, true},
        {1, 0, 1, QStringLiteral("Synchronization failed"), QString(), false},
    };
    EXPECT_EQ(next, QStringLiteral("Place the next monitor on the Ferrule or click Close."));
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.failed) + " failed " + std::to_string(c.done) + " done mode " +
                                  std::to_string(c.mode);
        TransferFixture f;
        const QList<CorvidTransferWidget*> rows = f.gather(c.failed + c.done, u'T');
        ServiceMode mode(c.mode);
        // The spy starts after the rows are gathered, so it records only what the reports below
        // cause.
        QSignalSpy counts(f.page, &TransferPage::SIGNAL_processesOnGoing);
        // The placeholder proves that the page clears the label: where no text is expected,
        // leaving it untouched would fail.
        f.page->textLabel()->setText(QStringLiteral("before"));
        for (int i = 0; i < rows.size(); ++i)
            f.page->SLOT_manageSyncProcesses(rows.at(i), i < c.failed ? Corvid::PROCESS_FAILED : Corvid::PROCESS_DONE);
        // Nothing is told while a row still runs.
        ASSERT_EQ(counts.size(), 1) << label;
        // The arguments are the rows still running, the failed ones, the done ones and the
        // success. One failed and two done rows give 0, 1, 2, true.
        EXPECT_EQ(counts.at(0), QVariantList({0, c.failed, c.done, c.success})) << label;
        EXPECT_EQ(f.page->headerLabel()->text(), c.header) << label;
        EXPECT_EQ(f.page->textLabel()->text(), c.text) << label;
        // The recorded focus call has to be there after a success and missing after a failure.
        EXPECT_EQ(f.wizard.calls.contains(QStringLiteral("focus 1")), c.success) << label;
    }
}

// A failed row that runs again ("Synchronize again", or its unit back)
// turns the page from "failed" to running at once, while other rows are
// done or still failed too; the header sums up again once none runs.
TEST(TransferPageTest, ARowRunningAgainAfterAFailureShowsThatItRuns) {
    const QString running = QStringLiteral("Synchronizing...");
    const QString failed = QStringLiteral("Synchronization failed");
    const QString completed = QStringLiteral("Synchronization completed");
    EXPECT_EQ(uiText(127), running);
    // `header` is what the page must show right after the row reports `state`, so a table row
    // reads as a sequence of reports with their effect.
    struct Step {
        int row;
        Corvid::SyncProcessState state;
        QString header;
    };
    // A failure is shown at once only if no other row runs. In the second case row 1 is done while
    // row 0 runs, so the header stays; when row 0 then fails, the done row makes it "completed"
    // and not "failed".
    const struct {
        const char* what;
        int rows;
        std::vector<Step> steps;
    } cases[] = {
        {"one row failing, retried twice",
         1,
         {{0, Corvid::PROCESS_FAILED, failed},
          {0, Corvid::PROCESS_RUNNING, running},
          {0, Corvid::PROCESS_FAILED, failed},
          {0, Corvid::PROCESS_RUNNING, running},
          {0, Corvid::PROCESS_DONE, completed}}},
        {"one row done, the other retried",
         2,
         {{1, Corvid::PROCESS_DONE, running},
          {0, Corvid::PROCESS_FAILED, completed},
          {0, Corvid::PROCESS_RUNNING, running},
          {0, Corvid::PROCESS_DONE, completed}}},
        {"both failed, one retried",
         2,
         {{0, Corvid::PROCESS_FAILED, running},
          {1, Corvid::PROCESS_FAILED, failed},
          {1, Corvid::PROCESS_RUNNING, running},
          {1, Corvid::PROCESS_FAILED, failed}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TransferFixture f;
        const QList<CorvidTransferWidget*> rows = f.gather(c.rows, u'R');
        // The rows were gathered in mode 1, because mode 0 would have kept just the last one. The
        // reports are then judged in mode 0.
        ServiceMode training(0);
        ASSERT_EQ(f.page->headerLabel()->text(), running);
        for (const Step& step : c.steps) {
            f.page->SLOT_manageSyncProcesses(rows.at(step.row), step.state);
            EXPECT_EQ(f.page->headerLabel()->text(), step.header)
                << "row " << step.row << " state " << step.state;
            // The failure's words go with the failure.
            if (step.header == running) {
                EXPECT_TRUE(f.page->textLabel()->text().isEmpty());
            }
        }
    }
}

// A row cancelled for the program update stays among the running ones but
// runs no more: beside a row failing, retried and failing again, or a done
// one, in whichever order they report, the header says the update once no
// other row runs, and the wizard is not told while the row waits for it. A
// cancelled row that runs again leaves the page to sum up as without it.
TEST(TransferPageTest, ARowCancelledForTheUpdateKeepsTheUpdateInTheHeader) {
    const QString running = QStringLiteral("Synchronizing...");
    const QString update = QStringLiteral("Update Orvo Corvid");
    const QString failed = QStringLiteral("Synchronization failed");
    const QString completed = QStringLiteral("Synchronization completed");
    const QString next = uiText(45).replace(QStringLiteral("%1"), uiText(158));
    EXPECT_EQ(uiText(196), update);
    // Short names keep each sequence in the table readable on one line.
    const Corvid::SyncProcessState runs = Corvid::PROCESS_RUNNING, fails = Corvid::PROCESS_FAILED,
                                   ends = Corvid::PROCESS_DONE, cancels = Corvid::PROCESS_CANCELLED;
    // The defaults let a step leave out what it does not expect: no `told` means that the signal
    // must not come, and no `text` means an empty label.
    struct Step {
        int row;
        Corvid::SyncProcessState state;
        QString header;
        // The counts the wizard is told at this step; none when empty.
        QVariantList told = {};
        QString text = {};
    };
    // In these sequences the update header stands from the first cancel for as long as one
    // cancelled row is left, even while another row runs. Only a new run of the last cancelled row
    // lifts it. With two cancelled, running one again changes nothing because the other still
    // waits.
    const struct {
        const char* what;
        int mode;
        int rows;
        std::vector<Step> steps;
    } cases[] = {
        {"cancelled, then the other fails, runs again and fails again",
         0,
         2,
         {{0, cancels, update}, {1, fails, update}, {1, runs, update}, {1, fails, update}}},
        {"the other fails, then the cancel, the retry failing again",
         0,
         2,
         {{1, fails, running}, {0, cancels, update}, {1, runs, update}, {1, fails, update}}},
        {"the cancel while the retry runs",
         0,
         2,
         {{1, fails, running}, {1, runs, running}, {0, cancels, update}, {1, fails, update}}},
        {"beside a done row, the cancel last", 0, 2, {{1, ends, running}, {0, cancels, update}}},
        {"beside a done row, the cancel first", 0, 2, {{0, cancels, update}, {1, ends, update}}},
        {"the cancelled row runs again and fails beside a done one",
         0,
         2,
         {{1, ends, running},
          {0, cancels, update},
          {0, runs, running},
          {0, fails, completed, {0, 1, 1, true}}}},
        {"the only row cancelled, run again and failing",
         0,
         1,
         {{0, cancels, update}, {0, runs, running}, {0, fails, failed, {0, 1, 0, false}}}},
        {"two cancelled, one runs again to its end",
         0,
         2,
         {{0, cancels, update}, {1, cancels, update}, {0, runs, update}, {0, ends, update}}},
        {"activity service: a done monitor, the other failing, retried and cancelled",
         1,
         2,
         {{0, ends, running},
          {1, fails, QStringLiteral("1 monitor synchronized."), {0, 1, 1, true}, next},
          {1, runs, running},
          {1, cancels, update}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TransferFixture f;
        const QList<CorvidTransferWidget*> rows = f.gather(c.rows, u'U');
        ServiceMode mode(c.mode);
        QSignalSpy counts(f.page, &TransferPage::SIGNAL_processesOnGoing);
        for (const Step& step : c.steps) {
            // The spy collects over the whole sequence. Taking its size before the report lets
            // each step be checked for exactly one signal or none.
            const int toldBefore = counts.size();
            f.page->SLOT_manageSyncProcesses(rows.at(step.row), step.state);
            const std::string where =
                "row " + std::to_string(step.row) + " state " + std::to_string(step.state);
            EXPECT_EQ(f.page->headerLabel()->text(), step.header) << where;
            EXPECT_EQ(f.page->textLabel()->text(), step.text) << where;
            ASSERT_EQ(counts.size() - toldBefore, step.told.isEmpty() ? 0 : 1) << where;
            if (!step.told.isEmpty()) {
                // The expected list holds running, failed, done and success. After the cancelled
                // row has run again and failed beside a done one it is 0, 1, 1, true.
                EXPECT_EQ(counts.last(), step.told) << where;
            }
        }
    }
}

TEST(TransferPageTest, RunAllStartsTheStoppedRows) {
    int asked = 0;
    // The proxy source is replaced by one that counts its calls, so the test can see how often
    // starting the runs asks for the proxy.
    setSystemProxySource([&asked] {
        ++asked;
        return SystemProxy{};
    });
    AppSettings::setProxySettings(0);
    {
        // Nothing to run: the buttons and the header only.
        TransferFixture f;
        f.page->initializePage();
        QSignalSpy counts(f.page, &TransferPage::SIGNAL_processesOnGoing);
        f.page->setHeader(QStringLiteral("old"));
        f.page->runAllSyncProcesses();
        // The two button calls are made even with no row to start, and in this order. Neither the
        // proxy source nor the signal is touched in that case.
        EXPECT_EQ(f.wizard.calls, QStringList({"enable 4 1", "enable 3 0"}));
        EXPECT_EQ(f.page->headerLabel()->text(), uiText(127));
        EXPECT_EQ(counts.size(), 0);
        EXPECT_EQ(asked, 0);
    }
    struct Case {
        int mode;
        int rows;
    };
    // Mode 0 gets a single row because the page holds no more there; mode 1 gets three.
    for (const Case& c : {Case{0, 1}, Case{1, 3}}) {
        ServiceMode mode(c.mode);
        TransferFixture f;
        for (int i = 0; i < c.rows; ++i)
            f.add(std::u16string(u"R") + char16_t(u'0' + i));
        QSignalSpy counts(f.page, &TransferPage::SIGNAL_processesOnGoing);
        asked = 0;
        f.page->runAllSyncProcesses();
        // The proxy is asked for once per call of runAllSyncProcesses(), not once per row: three
        // rows still give 1.
        EXPECT_EQ(asked, 1) << c.mode;
        EXPECT_EQ(f.factory.created, c.rows) << c.mode;
        // The first signal tells that all rows run, the second that none does. With three rows
        // they read 3, 0, 0, false and 0, 3, 0, false. The failures in between are not told one by
        // one.
        ASSERT_EQ(counts.size(), 2) << c.mode;
        EXPECT_EQ(counts.at(0), QVariantList({c.rows, 0, 0, false})) << c.mode;
        EXPECT_EQ(counts.at(1), QVariantList({0, c.rows, 0, false})) << c.mode;
        EXPECT_EQ(f.page->headerLabel()->text(), uiText(128)) << c.mode;
    }
    // The source above refers to the local counter, so it must not stay installed after the test
    // has returned.
    setSystemProxySource(nullptr);
}

TEST(TransferPageTest, TrainingServiceTakesAFailedComputerBackAndEmptiesThePageForAnother) {
    ServiceMode mode(0);
    TransferFixture f;
    QPointer<CorvidTransferWidget> rowA = f.add(u"A");
    f.page->SLOT_manageSyncProcesses(rowA, Corvid::PROCESS_FAILED);
    // A failed row still counts as held, which is what lets the same computer come back to it
    // later.
    EXPECT_TRUE(f.page->holdsProcess(QStringLiteral("A")));

    // Another training computer: the page holds only its row.
    QPointer<CorvidTransferWidget> rowB = f.add(u"B");
    // The old row is deleted, not just taken out of its pool, and the errors pool is emptied with
    // it.
    EXPECT_TRUE(rowA.isNull());
    EXPECT_EQ(f.rowOrder(), QStringList({"B"}));
    EXPECT_EQ(f.page->runningCount(), 1);
    EXPECT_EQ(f.page->errors()->count(), 0);
    f.page->SLOT_manageSyncProcesses(rowB, Corvid::PROCESS_FAILED);
    f.page->trainingComputerDisconnected(QStringLiteral("B"));
    ASSERT_NE(f.page->trainingComputerInfo(), nullptr);
    EXPECT_EQ(f.page->trainingComputerInfo()->toolTip(), QStringLiteral("Disconnected"));

    // The same training computer again, with a new handle: its old row
    // runs again, bound to the handle.
    f.units.push_back(makeUnit(u"B", u"Heron", {0, 1, 2, 3}));
    // The row is found by the handle's key, which is still B, while the strip shows the unit
    // identifier U2. Using different values tells the two apart.
    f.units.back()->hrm->setUnitIdentifier(QStringLiteral("U2"));
    f.page->resetErrorProcesses(f.units.back()->hrm.data());
    EXPECT_FALSE(rowB.isNull());
    // The same widget has moved from the errors to the running pool; no second row for B was made.
    EXPECT_EQ(f.page->running()->contains(rowB), rowB.data());
    EXPECT_EQ(f.page->errors()->count(), 0);
    EXPECT_EQ(f.rowOrder(), QStringList({"B"}));
    EXPECT_EQ(f.page->trainingComputerInfo()->toolTip(), QStringLiteral("Connected"));
    EXPECT_EQ(f.page->trainingComputerInfo()->identifierLabel()->text(), QStringLiteral("U2"));
    // The address of the new handle is the one the row answers to.
    f.page->SLOT_reEstablishingConnectionFailed(QStringLiteral("00:01:02:03"));
    // The bytes 0, 1, 2, 3 read as 00:01:02:03. The note box appears only if the row has taken
    // over the new handle, since the first one was made without that address.
    EXPECT_NE(rowB->noteBox(), nullptr);
}

TEST(TransferPageTest, ActivityServiceGathersRowsNewestOnTop) {
    ServiceMode mode(1);
    TransferFixture f;
    QPointer<CorvidTransferWidget> first = f.add(u"A");
    f.add(u"B");
    f.add(u"C");
    EXPECT_EQ(f.rowOrder(), QStringList({"C", "B", "A"}));
    EXPECT_EQ(f.page->runningCount(), 3);
    // The compact strip stays in its row.
    EXPECT_EQ(f.page->trainingComputerInfo()->parentWidget(), f.page->running()->find(QStringLiteral("C")));

    // A monitor placed again gets a new row on top.
    f.page->SLOT_manageSyncProcesses(first, Corvid::PROCESS_DONE);
    QPointer<CorvidTransferWidget> again = f.add(u"A");
    // The finished row of A is deleted and a fresh one made, so C, B, A becomes A, C, B. The
    // completed pool is empty again and three rows run, not four.
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(again.isNull());
    EXPECT_EQ(f.rowOrder(), QStringList({"A", "C", "B"}));
    EXPECT_EQ(f.page->completed()->count(), 0);
    EXPECT_EQ(f.page->runningCount(), 3);
}

TEST(TransferPageTest, RemoveAndHoldsProcess) {
    ServiceMode mode(1);
    TransferFixture f;
    CorvidTransferWidget* a = f.add(u"A");
    QPointer<CorvidTransferWidget> b = f.add(u"B");
    CorvidTransferWidget* c = f.add(u"C");
    f.page->SLOT_manageSyncProcesses(b, Corvid::PROCESS_FAILED);
    f.page->SLOT_manageSyncProcesses(c, Corvid::PROCESS_DONE);
    ASSERT_STREQ(transferPoolOf(*f.page, a), "running");
    struct Case {
        const char* identifier;
        bool held;
    };
    // Running and failed rows are held. A done row is not, and neither is an unknown or an empty
    // identifier.
    for (const Case& h : {Case{"A", true}, Case{"B", true}, Case{"C", false}, Case{"X", false}, Case{"", false}})
        EXPECT_EQ(f.page->holdsProcess(QString::fromLatin1(h.identifier)), h.held) << h.identifier;

    f.page->removeSyncProcess(QStringLiteral("B"));
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(f.page->errors()->count(), 0);
    EXPECT_FALSE(f.page->holdsProcess(QStringLiteral("B")));
    // An empty identifier removes nothing. The order below also shows that C and A keep their
    // places around the gap left by B.
    f.page->removeSyncProcess(QString());
    EXPECT_EQ(f.rowOrder(), QStringList({"C", "A"}));
}

// The log names a unit as the screen does, by the identifier its transfer
// unit reported, not by the handle's key (a Finch's reads as garbage);
// a unit without a report is named by its key.
TEST(TransferPageTest, TheLogNamesTheUnitByItsReportedIdentifier) {
    const QString logPath =
        AppLog::open(QStringLiteral("_corvidlog.txt"), QStringLiteral("test"), QStringLiteral("1"));
    ASSERT_FALSE(logPath.isEmpty());
    QFile log(logPath);
    // The log may already hold earlier lines, so its size is noted and reading starts from there.
    const qint64 before = log.size();
    const QString key = QStringLiteral("!=/Z<1feji]");
    {
        TransferFixture f;
        f.units.push_back(makeUnit(key.toStdU16String(), u"Finch", {0x0a, 0x60}));
        // The handle now has both a key and a reported identifier. The pools go on using the key,
        // and the log must use the identifier.
        f.units.back()->hrm->setUnitIdentifier(QStringLiteral("FINCH-0001"));
        f.page->resetErrorProcesses(f.units.back()->hrm.data());
        ASSERT_NE(f.page->running()->find(key), nullptr);
        f.page->removeSyncProcess(key);
        EXPECT_EQ(f.page->running()->find(key), nullptr);
        // This unit gets no reported identifier, so the log has nothing but its key to name it by.
        f.add(u"0A11");
        f.page->removeSyncProcess(QStringLiteral("0A11"));
    }
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(before);
    QStringList removals;
    // The marker "hrmIdentifier = " is 16 characters long, so the text from there to the end of
    // the line is the name that was logged.
    for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("removeSyncProcess")))
            removals << line.mid(line.indexOf(QStringLiteral("hrmIdentifier = ")) + 16);
    // Each removal writes two matching lines, so two removals give four names.
    EXPECT_EQ(removals, QStringList({"FINCH-0001", "FINCH-0001", "0A11", "0A11"}));
}

TEST(TransferPageTest, OpensTheWebServiceAfterTheOnlySync) {
    struct Case {
        int setting;
        int rows;       // all but the first still run unless `allDone`
        bool allDone;
        int mode;
        bool opened;
    };
    // The web service opens only if the setting is 1 and the row is alone on the page. A second
    // row prevents it whether that row still runs or is already done.
    const Case cases[] = {
        {1, 1, true, 0, true},
        {0, 1, true, 0, false},
        {1, 2, false, 1, false},
        {1, 2, true, 1, false},
    };
    const QString expected = serviceUrlWithLanguage() + uiText(214) + programVersion();
    // The recorder is registered for https only. An address with another scheme would pass it by
    // and go to the system's own handler.
    ASSERT_TRUE(expected.startsWith(QStringLiteral("https://"))) << expected.toStdString();
    UrlRecorder recorder;
    // openUrl() now calls the recorder's open() for https addresses, so no browser starts during
    // the test.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    for (const Case& c : cases) {
        const std::string label = "setting " + std::to_string(c.setting) + " rows " + std::to_string(c.rows) +
                                  " all done " + std::to_string(c.allDone);
        recorder.urls.clear();
        ServiceMode mode(c.mode);
        TransferFixture f;
        QList<CorvidTransferWidget*> rows;
        // The last address byte is the row number, which gives row 0 the address 00:00:00:00 that
        // is reported further down.
        for (int i = 0; i < c.rows; ++i)
            rows << f.add(std::u16string(u"S") + char16_t(u'0' + i), {0, 0, 0, static_cast<unsigned char>(i)});
        // The setting is stored under the identifier, so it applies to S0 and not to the other
        // row.
        AppSettings::setOpenAfterSync(QStringLiteral("S0"), c.setting);
        QSignalSpy relayed(f.page, &TransferPage::SIGNAL_syncCompletedSuccessfully);
        // The other rows finish first, from the last down to row 1. When S0 then completes, they
        // are already done in the case that wants this.
        for (int i = c.rows - 1; i >= 1 && c.allDone; --i)
            f.page->SLOT_manageSyncProcesses(rows.at(i), Corvid::PROCESS_DONE);
        // As the row reports: its state first, then its success.
        f.page->SLOT_manageSyncProcesses(rows.at(0), Corvid::PROCESS_DONE);
        // No real run exists here, so the success signal is emitted by hand in the row's place.
        emit rows.at(0)->SIGNAL_imSuccessfullyComplete(QStringLiteral("00:00:00:00"), QStringLiteral("S0"));
        EXPECT_EQ(recorder.urls, c.opened ? QList<QUrl>({QUrl(expected)}) : QList<QUrl>()) << label;
        // The page passes the success on exactly once, with its arguments unchanged, whether or
        // not the web service was opened.
        ASSERT_EQ(relayed.size(), 1) << label;
        EXPECT_EQ(relayed.at(0), QVariantList({QStringLiteral("00:00:00:00"), QStringLiteral("S0")})) << label;
    }
    // The recorder is a local object and must not stay registered once it is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // The stored setting would outlast the test, so it is put back to 0.
    AppSettings::setOpenAfterSync(QStringLiteral("S0"), 0);
}

TEST(TransferPageTest, CommandsAndReconnectRequestsPassThrough) {
    ServiceMode mode(1);
    TransferFixture f;
    CorvidTransferWidget* a = f.add(u"A", {0, 0, 0, 10});
    CorvidTransferWidget* b = f.add(u"B", {0, 0, 0, 11});
    for (int command = 0; command <= 4; ++command)
        f.page->SLOT_wizCommand(static_cast<Corvid::CVCommand>(command));
    emit a->SIGNAL_wizCommand(Corvid::CMD_SHOW_WIZARD);
    // Of the commands 0 to 4 only 1, 2 and 3 reach the wizard. The second "command 3" comes from
    // the row's own signal, which takes the same way.
    EXPECT_EQ(f.wizard.calls, QStringList({"command 1", "command 2", "command 3", "command 3"}));

    QSignalSpy asked(f.page, &TransferPage::SIGNAL_tryToReestablishConnection);
    // Row B has 11 as its last address byte, written 0b. The page must hand on the address it was
    // given.
    emit b->SIGNAL_tryToReestablishConnection(QStringLiteral("00:00:00:0b"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).at(0).toString(), QStringLiteral("00:00:00:0b"));

    // The failure answer reaches every row; the row of the address shows
    // it.
    f.page->SLOT_reEstablishingConnectionFailed(QStringLiteral("00:00:00:0b"));
    EXPECT_NE(b->noteBox(), nullptr);
    // Row A ends in 0a, so it gets the same answer but shows nothing.
    EXPECT_EQ(a->noteBox(), nullptr);
}

TEST(TransferPageTest, TrainingComputerEventsInTheTrainingServiceOnly) {
    {
        ServiceMode mode(0);
        TransferFixture f;
        f.add(u"A");
        TrainingComputerInfo* strip = f.page->trainingComputerInfo();
        ASSERT_NE(strip, nullptr);
        // An identifier that is not on the page leaves the strip as it was.
        f.page->trainingComputerDisconnected(QStringLiteral("X"));
        EXPECT_EQ(strip->toolTip(), QStringLiteral("Connected"));
        f.page->trainingComputerOffline(QStringLiteral("A"));
        EXPECT_EQ(strip->toolTip(), QStringLiteral("Disconnected"));
        // Back online: the row runs again.
        f.page->trainingComputerOnline(f.units.back()->hrm.data());
        // Coming back online asks the factory for exactly one run. It yields none, but the strip
        // still turns to "Connected".
        EXPECT_EQ(f.factory.created, 1);
        EXPECT_EQ(strip->toolTip(), QStringLiteral("Connected"));
        EXPECT_EQ(strip->modelLabel()->text(), QStringLiteral("Heron"));
        // The unit was made without a reported identifier, so the strip shows the model and leaves
        // this label empty.
        EXPECT_TRUE(strip->identifierLabel()->text().isEmpty());
        // A null handle has to be ignored. The call for A after it shows that the page still
        // reacts.
        f.page->trainingComputerOnline(nullptr);
        f.page->trainingComputerDisconnected(QStringLiteral("A"));
        EXPECT_EQ(strip->toolTip(), QStringLiteral("Disconnected"));
    }
    {
        // In mode 1 the same two calls must do nothing: no run is asked for, and the strip never
        // leaves "Connected".
        ServiceMode mode(1);
        TransferFixture f;
        f.add(u"A");
        f.page->trainingComputerOffline(QStringLiteral("A"));
        f.page->trainingComputerOnline(f.units.back()->hrm.data());
        EXPECT_EQ(f.factory.created, 0);
        EXPECT_EQ(f.page->trainingComputerInfo()->toolTip(), QStringLiteral("Connected"));
    }
}
