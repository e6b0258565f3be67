// The transfer row over real sync runs of scripted phases on a unit mounted
// on the device-service simulator: what each kind of run ends in, the
// unreachable device and a factory without a run, the rerun that resumes
// (training service) or restarts (activity service), notes wired to the
// asking phase, the summary, runs that outlive their row or their turn, and
// what an ended run leaves held.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/tests/samplereserve.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/tests/syncrun.h"
#include "corvid/ui/bottomframe.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidtransferwidget.h"
#include "corvid/ui/tests/printqt.h"
#include "corvid/ui/textframe.h"
#include "corvid/ui/trainingcomputerinfo.h"
#include "corvid/web/soap/transformtypes.h"

#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using namespace SyncRunTest;

// What a phase was answered; it outlives the run that deletes the phase.
struct Answers {
    std::atomic<int> yes{0}, no{0}, ok{0}, cancel{0}, close{0};
};

// A phase that asks through a note and waits for the answer, which it
// records and which ends it.
class AskingPhase : public SyncPhase {
    Q_OBJECT
public:
    AskingPhase(int index, SyncDialogButtons buttons, Answers* answers)
        : SyncPhase(index, CorvidGlobals::LinkType::Ferrule, 1), _buttons(std::move(buttons)),
          _answers(answers) {}
    bool run(HRMLocal*, HRMWeb*) override {
        emit SIGNAL_showDialog(false, _buttons, QStringLiteral("Question"),
                               QStringLiteral("Go on?"), QStringLiteral("head"),
                               QStringLiteral("detail"), this);
        return true;
    }
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

public slots:
    void SLOT_yes() {
        ++_answers->yes;
        report(100, Corvid::PHASE_DONE);
    }
    void SLOT_no() { ++_answers->no; }
    void SLOT_ok() {
        ++_answers->ok;
        report(100, Corvid::PHASE_DONE);
    }
    void SLOT_cancel() { ++_answers->cancel; }
    void SLOT_close() {
        ++_answers->close;
        report(0, Corvid::PHASE_CANCELLED);
    }

private:
    SyncDialogButtons _buttons;
    Answers* _answers;
};

// Records the unit system its run's web side holds, then sets its own and
// has it kept for a later run; records what it was given as sent without
// a reply, and one that fails leaves a save without reply of its own.
struct UnitProbe {
    std::atomic<int> runs{0};
    std::atomic<int> seen{-1};
    // Written in the run's thread, read once the run has ended.
    QList<QDateTime> unanswered;
};

const QDateTime unitPhaseUnanswered(QDate(2025, 5, 1), QTime(7, 30), Qt::UTC);

class UnitPhase : public SyncPhase {
    Q_OBJECT
public:
    UnitPhase(int index, int type, int setUnits, Corvid::SyncPhaseState end, UnitProbe* probe)
        : SyncPhase(index, CorvidGlobals::LinkType::Ferrule, type), _set(setUnits), _end(end),
          _probe(probe) {}
    bool run(HRMLocal*, HRMWeb* web) override {
        ++_probe->runs;
        _probe->seen = web ? web->unitSystem() : -1;
        if (_set >= 0 && web) {
            web->setUnitSystem(_set);
            emit SIGNAL_saveChangedCommonSyncValues();
        }
        setCarriedValue(40 + phaseIndex());
        _probe->unanswered = unansweredSaves();
        if (_end != Corvid::PHASE_DONE)
            setUnansweredSaves({unitPhaseUnanswered});
        report(_end == Corvid::PHASE_DONE ? 100 : 0, _end);
        return false;
    }
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }

private:
    int _set;
    Corvid::SyncPhaseState _end;
    UnitProbe* _probe;
};

// Hands out runs of whatever phases the test gives, or none.
class TransferFactory : public DataSynchronizerFactory {
public:
    DataSynchronizer* create(QObject* parent, HRMLocal* hrm) override {
        ++created;
        if (!makePhases)
            return nullptr;
        last = new DataSynchronizer(parent, makePhases(), hrm, new HRMWeb({}, nullptr, "KIT"),
                                    Common::getTransformTypes());
        return last;
    }
    std::function<QList<SyncPhase*>()> makePhases;
    int created = 0;
    QPointer<DataSynchronizer> last;
};

using StateSpy = QList<int>;

class TransferRow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        ASSERT_TRUE(service->start());
        unit = service->mount(SyncKit::kitMount(7, 7, SyncKit::KitBare, "Kit",
                                                orvodsim::Bytes{0x5b, 0x01}));
        ASSERT_NE(unit, nullptr);
    }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
        unit = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(unit, nullptr);
        AppSettings::setServiceMode(0);
        AppSettings::clearSyncCounter(unit->address());
    }
    void TearDown() override {
        AppSettings::setServiceMode(0);
        flushDeletes();
    }
    static void flushDeletes() {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    std::unique_ptr<CorvidTransferWidget> makeRow(HRMLocal* hrm = nullptr) {
        auto row = std::make_unique<CorvidTransferWidget>(nullptr, &factory, hrm ? hrm : unit);
        row->resize(400, 60);
        QObject::connect(row.get(), &CorvidTransferWidget::SIGNAL_syncStateChangedNotify,
                         [this](CorvidTransferWidget*, Corvid::SyncProcessState state) {
                             states << state;
                         });
        return row;
    }
    static bool ended(CorvidTransferWidget& row) {
        return waitUntil([&] { return !row.synchronizer(); });
    }
    static QGroupBox* noteBox(CorvidTransferWidget& row) {
        return qobject_cast<QGroupBox*>(row.noteBox());
    }
    static QString noteText(CorvidTransferWidget& row) {
        if (!row.noteDialog())
            return QString();
        // The text, or the view it scrolls in where it is long.
        auto* text = row.noteDialog()->content()->findChild<TextFrame*>();
        if (!text)
            text = qobject_cast<TextFrame*>(row.noteDialog()->content());
        return text ? text->label()->text() : QString();
    }
    static QPushButton* noteButton(CorvidTransferWidget& row, QDialogButtonBox::StandardButton b) {
        return row.noteDialog() ? row.noteDialog()->bottomRow()->buttonBox()->button(b) : nullptr;
    }

    static SyncKit::Service* service;
    static HRMLocal* unit;
    TransferFactory factory;
    StateSpy states;
};

SyncKit::Service* TransferRow::service = nullptr;
HRMLocal* TransferRow::unit = nullptr;

TEST_F(TransferRow, ANewRowWaits) {
    auto row = makeRow();
    EXPECT_EQ(row->progressBar()->value(), 5);
    EXPECT_EQ(row->miniMessageLabel()->text(), QStringLiteral("Sync process created..."));
    EXPECT_EQ(row->hrmIdentifier(), unit->identifier());
    EXPECT_FALSE(row->isSyncRunning());
    EXPECT_TRUE(states.isEmpty());
}

// The info strip names the unit by the identifier its transfer unit
// reported, never by the handle's own identifier (a key that may read as
// garbage); the row still finds itself by the key.
TEST_F(TransferRow, TheInfoStripShowsTheReportedIdentifierNotTheKey) {
    const QString reported = QStringLiteral("KIT-0001");
    ASSERT_NE(unit->identifier(), reported);
    unit->setUnitIdentifier(reported);
    auto row = makeRow();
    TrainingComputerInfo* strip = row->trainingComputerInfo();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->identifierLabel(), nullptr);
    EXPECT_EQ(strip->identifierLabel()->text(), reported);
    EXPECT_EQ(strip->modelLabel()->text(), unit->model());
    EXPECT_EQ(row->hrmIdentifier(), unit->identifier());
    // A unit that came without a report (a Ferrule's) shows no identifier.
    unit->setUnitIdentifier(QString());
    row->setHrmLocal(unit);
    EXPECT_EQ(row->trainingComputerInfo()->identifierLabel()->text(), QString());
}

TEST_F(TransferRow, EachKindOfRunEndsInItsStateAndImage) {
    struct Case {
        const char* name;
        std::function<QList<SyncPhase*>()> phases;
        StateSpy states;
        QString image;
        bool success;
        bool summary;
        int resume;
    };
    const QList<Case> cases = {
        {"clean",
         [] { return QList<SyncPhase*>{new ScriptedPhase(0, 5, {done()}, false, 3, "sent")}; },
         {0, 2}, ":/images/done.png", true, true, 0},
        {"with messages",
         [] { return QList<SyncPhase*>{new ScriptedPhase(0, 5, {done("late")})}; },
         {0, 3}, ":/images/done.png", true, false, 0},
        {"failed in the second phase",
         [] {
             return QList<SyncPhase*>{new ScriptedPhase(0, 1, {done()}),
                                      new ScriptedPhase(1, 2, {report(0, Corvid::PHASE_FAILED, "no")})};
         },
         {0, 4}, ":/images/corvid_error.png", false, false, 1},
        {"cancelled",
         [] {
             return QList<SyncPhase*>{new ScriptedPhase(0, 1, {report(0, Corvid::PHASE_CANCELLED)})};
         },
         {0, 5}, ":/images/corvid_error.png", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        states.clear();
        factory.makePhases = c.phases;
        auto row = makeRow();
        QSignalSpy success(row.get(), &CorvidTransferWidget::SIGNAL_imSuccessfullyComplete);
        // Samples decoded before the run left blocks in the library's
        // reserve: the idle program gives them back whatever the end.
        SampleReserve::fill();
        ASSERT_TRUE(SampleReserve::holdsABlock());
        // So does the pixmap cache, with pictures no window shows.
        ASSERT_TRUE(QPixmapCache::insert(QStringLiteral("transfer-row-test"), QPixmap(64, 64)));
        ASSERT_TRUE(row->runSyncProcess());
        EXPECT_EQ(row->progressBar()->value(), 0);
        EXPECT_EQ(row->miniMessageLabel()->text(), QStringLiteral("Running sync process..."));
        ASSERT_TRUE(ended(*row));
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(row->stateImage(), c.image);
        EXPECT_EQ(success.size(), c.success ? 1 : 0);
        if (c.success) {
            EXPECT_EQ(success.at(0).at(0).toString(), unit->address());
            EXPECT_EQ(success.at(0).at(1).toString(), unit->identifier());
        }
        const bool hasSummary = noteBox(*row) && noteBox(*row)->title() == uiText(155);
        EXPECT_EQ(hasSummary, c.summary);
        EXPECT_EQ(row->resumePhase(), c.resume);
        EXPECT_FALSE(SampleReserve::holdsABlock());
        QPixmap cached;
        EXPECT_FALSE(QPixmapCache::find(QStringLiteral("transfer-row-test"), &cached));
        flushDeletes();
        EXPECT_TRUE(factory.last.isNull());
    }
}

TEST_F(TransferRow, AFailedRunOffersRetryWhichRunsAgain) {
    factory.makePhases = [] {
        return QList<SyncPhase*>{new ScriptedPhase(0, 1, {report(0, Corvid::PHASE_FAILED, "no %0")})};
    };
    auto row = makeRow();
    ASSERT_TRUE(row->runSyncProcess());
    ASSERT_TRUE(ended(*row));
    ASSERT_TRUE(waitUntil([&] { return noteButton(*row, QDialogButtonBox::Retry) != nullptr; }));
    EXPECT_TRUE(noteText(*row).contains(uiText(173)));
    EXPECT_FALSE(noteText(*row).contains(QStringLiteral("%0")));
    noteButton(*row, QDialogButtonBox::Retry)->click();
    EXPECT_EQ(factory.created, 2);
    ASSERT_TRUE(ended(*row));
    EXPECT_EQ(states, (StateSpy{0, 4, 0, 4}));
}

TEST_F(TransferRow, AGoneUnitAsksForTheConnectionAndAMissingRunFails) {
    // No monitor: no run is asked for, the page is asked to reconnect.
    CorvidTest::FakeMonitor goneUnit(u"Kit", u"GONE");
    HRMLocal gone(&goneUnit);
    gone.invalidate();
    ASSERT_EQ(gone.monitor(), nullptr);
    factory.makePhases = [] { return QList<SyncPhase*>{new ScriptedPhase(0, 1, {done()})}; };
    auto row = makeRow(&gone);
    QSignalSpy reconnect(row.get(), &CorvidTransferWidget::SIGNAL_tryToReestablishConnection);
    EXPECT_FALSE(row->runSyncProcess());
    EXPECT_EQ(factory.created, 0);
    EXPECT_EQ(states, StateSpy{4});
    EXPECT_TRUE(row->miniMessageLabel()->isHidden());
    EXPECT_TRUE(row->miniMessageLabel()->text().isEmpty());
    ASSERT_EQ(reconnect.size(), 1);
    EXPECT_EQ(reconnect.at(0).at(0).toString(), gone.address());

    // A factory that builds nothing: a failure, with a note, no crash.
    states.clear();
    factory.makePhases = nullptr;
    auto second = makeRow();
    EXPECT_FALSE(second->runSyncProcess());
    EXPECT_EQ(factory.created, 1);
    EXPECT_EQ(states, StateSpy{4});
    EXPECT_NE(noteBox(*second), nullptr);
    EXPECT_EQ(second->stateImage(), QStringLiteral(":/images/corvid.png"));
}

TEST_F(TransferRow, TrainingRerunResumesWithResultsCarriedValuesAndUnits) {
    UnitProbe second[2];
    UnitProbe unused[2];
    int round = 0;
    factory.makePhases = [&] {
        // The first run fails in phase 1 after phase 0 kept unit system 1.
        UnitProbe* probes = round == 0 ? unused : second;
        auto* a = new UnitPhase(0, 1, round == 0 ? 1 : -1, Corvid::PHASE_DONE, &probes[0]);
        auto* b = new UnitPhase(1, 2, -1, round == 0 ? Corvid::PHASE_FAILED : Corvid::PHASE_DONE,
                                &probes[1]);
        ++round;
        return QList<SyncPhase*>{a, b};
    };
    auto row = makeRow();
    ASSERT_TRUE(row->runSyncProcess());
    ASSERT_TRUE(ended(*row));
    EXPECT_EQ(row->resumePhase(), 1);
    EXPECT_EQ(row->commonSyncValues()->unitSystem(), 1);

    ASSERT_TRUE(row->runSyncProcess());
    ASSERT_TRUE(ended(*row));
    EXPECT_EQ(second[0].runs, 0);
    EXPECT_EQ(second[1].runs, 1);
    EXPECT_EQ(second[1].seen, 1);
    // What the failed phase sent without a reply reaches its retry, whose
    // check can count it.
    EXPECT_EQ(second[1].unanswered, QList<QDateTime>{unitPhaseUnanswered});
    // Phase 0's value came through the rerun, which did not run it.
    EXPECT_EQ(row->carriedValues(), (QList<int>{40, 41}));
    EXPECT_EQ(states, (StateSpy{0, 4, 0, 2}));
    // The first run's result of phase 0 (type 1) reaches the summary.
    ASSERT_NE(noteBox(*row), nullptr);
    EXPECT_TRUE(row->findChild<QToolButton*>(QStringLiteral("pbMoreInfo")) != nullptr);
}

// A failed run shows its failure and no summary: no phase, whatever its
// result text, is shown as synchronised. The retry resumes at the failed
// phase, and its summary shows the first run's results of the phases that
// ran then and its own of the rest. A run after that completed retry runs
// every phase again, and its summary shows its own results alone.
TEST_F(TransferRow, AFailedRunShowsNoPhaseSynchronizedAndItsRetryWhatRan) {
    const QStringList firstResults{uiText(139), uiText(140), uiText(143).arg(0), uiText(146).arg(0),
                                   uiText(152)};
    const int types[] = {1, 2, 5, 8, 14};
    const int directions[] = {1, 1, 3, 2, 1};
    int round = 0;
    factory.makePhases = [&] {
        QList<SyncPhase*> phases;
        for (int i = 0; i < 5; ++i) {
            // The first run fails at the exercise phase; the phases say
            // what they synchronised before they run, as the program's do.
            std::vector<Step> script{done()};
            if (round == 0 && i == 2)
                script = {report(0, Corvid::PHASE_ERROR, uiText(222))};
            const QString result = round == 0 ? firstResults[i]
                                              : QStringLiteral("run %0 phase %1").arg(round).arg(i);
            phases << new ScriptedPhase(i, types[i], script, i % 2 == 1, directions[i], result);
        }
        ++round;
        return phases;
    };
    const auto summaryTexts = [](CorvidTransferWidget& row) {
        QStringList texts;
        if (QGroupBox* box = noteBox(row); box && box->title() == uiText(155))
            for (QLabel* label : box->findChildren<QLabel*>())
                texts << label->text();
        return texts;
    };
    auto row = makeRow();
    ASSERT_TRUE(row->runSyncProcess());
    ASSERT_TRUE(ended(*row));
    ASSERT_TRUE(waitUntil([&] { return noteButton(*row, QDialogButtonBox::Retry) != nullptr; }));
    EXPECT_EQ(states, (StateSpy{0, 4}));
    EXPECT_EQ(row->resumePhase(), 2);
    EXPECT_TRUE(summaryTexts(*row).isEmpty());
    EXPECT_EQ(noteBox(*row)->title(), uiText(36));
    EXPECT_TRUE(noteText(*row).startsWith(uiText(222))) << noteText(*row).toStdString();
    for (const QString& result : firstResults)
        EXPECT_FALSE(noteText(*row).contains(result)) << result.toStdString();

    noteButton(*row, QDialogButtonBox::Retry)->click();
    ASSERT_TRUE(ended(*row));
    EXPECT_EQ(states, (StateSpy{0, 4, 0, 2}));
    QStringList shown = summaryTexts(*row);
    for (const QString& result : {firstResults[0], firstResults[1],
                                  QStringLiteral("run 1 phase 2"), QStringLiteral("run 1 phase 3"),
                                  QStringLiteral("run 1 phase 4")})
        EXPECT_TRUE(shown.contains(result)) << result.toStdString();
    for (const QString& result : firstResults.mid(2) +
                                     QStringList{"run 1 phase 0", "run 1 phase 1"})
        EXPECT_FALSE(shown.contains(result)) << result.toStdString();
    EXPECT_EQ(row->resumePhase(), 0);

    ASSERT_TRUE(row->runSyncProcess());
    ASSERT_TRUE(ended(*row));
    EXPECT_EQ(states, (StateSpy{0, 4, 0, 2, 0, 2}));
    shown = summaryTexts(*row);
    for (int i = 0; i < 5; ++i) {
        const QString now = QStringLiteral("run 2 phase %0").arg(i);
        const QString before = QStringLiteral("run 1 phase %0").arg(i);
        EXPECT_TRUE(shown.contains(now)) << now.toStdString();
        EXPECT_FALSE(shown.contains(before)) << before.toStdString();
    }
    for (const QString& result : firstResults)
        EXPECT_FALSE(shown.contains(result)) << result.toStdString();
}

TEST_F(TransferRow, ActivityRerunStartsAgainAtTheFirstPhase) {
    AppSettings::setServiceMode(1);
    UnitProbe made[2];
    int round = 0;
    factory.makePhases = [&] {
        for (UnitProbe& probe : made) {
            probe.runs = 0;
            probe.seen = -1;
        }
        auto* a = new UnitPhase(0, 1, round == 0 ? 1 : -1, Corvid::PHASE_DONE, &made[0]);
        auto* b = new UnitPhase(1, 2, -1, Corvid::PHASE_FAILED, &made[1]);
        ++round;
        return QList<SyncPhase*>{a, b};
    };
    auto row = makeRow();
    ASSERT_TRUE(row->runSyncProcess());
    ASSERT_TRUE(ended(*row));
    EXPECT_EQ(row->resumePhase(), 0);
    ASSERT_TRUE(row->runSyncProcess());
    ASSERT_TRUE(ended(*row));
    EXPECT_EQ(made[0].runs, 1);
    EXPECT_EQ(made[0].seen, 0);
    EXPECT_EQ(states, (StateSpy{0, 4, 0, 4}));
}

TEST_F(TransferRow, NotesReachTheAskingPhaseBySlotName) {
    struct Case {
        const char* name;
        SyncDialogButtons buttons;
        QDialogButtonBox::StandardButton press; // NoButton: close by reject
        int yes, no, ok, cancel, close;
        int state;
    };
    const QList<Case> cases = {
        {"yes", {{QDialogButtonBox::Yes, "Yes"}, {QDialogButtonBox::No, "No"}},
         QDialogButtonBox::Yes, 1, 0, 0, 0, 0, 2},
        {"no", {{QDialogButtonBox::Yes, "Yes"}, {QDialogButtonBox::No, "No"}},
         QDialogButtonBox::No, 0, 1, 0, 0, 1, 5},
        {"ok", {{QDialogButtonBox::Ok, "OK"}, {QDialogButtonBox::Cancel, "Cancel"}},
         QDialogButtonBox::Ok, 0, 0, 1, 0, 0, 2},
        {"cancel", {{QDialogButtonBox::Ok, "OK"}, {QDialogButtonBox::Cancel, "Cancel"}},
         QDialogButtonBox::Cancel, 0, 0, 0, 1, 1, 5},
        {"empty map", {}, QDialogButtonBox::NoButton, 0, 0, 0, 0, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        states.clear();
        Answers answers;
        factory.makePhases = [&] { return QList<SyncPhase*>{new AskingPhase(0, c.buttons, &answers)}; };
        auto row = makeRow();
        ASSERT_TRUE(row->runSyncProcess());
        ASSERT_TRUE(waitUntil([&] { return row->noteDialog() != nullptr; }));
        EXPECT_EQ(noteText(*row), QStringLiteral("Go on?<p>head</p><p>detail</p>"));
        if (c.press == QDialogButtonBox::NoButton)
            emit row->noteDialog()->SIGNAL_rejected();
        else
            noteButton(*row, c.press)->click();
        ASSERT_TRUE(ended(*row));
        EXPECT_EQ(answers.yes, c.yes);
        EXPECT_EQ(answers.no, c.no);
        EXPECT_EQ(answers.ok, c.ok);
        EXPECT_EQ(answers.cancel, c.cancel);
        EXPECT_EQ(answers.close, c.close);
        EXPECT_EQ(states, (StateSpy{0, c.state}));
    }
}

TEST_F(TransferRow, ANoteToAPhaseWithoutAnswerSlotsConnectsNothing) {
    auto row = makeRow();
    ScriptedPhase silent(0, 1, {});
    SyncDialogButtons buttons{{QDialogButtonBox::Yes, "Yes"}};
    row->SLOT_showDialog(false, buttons, "t", "m", QString(), QString(), &silent);
    ASSERT_NE(row->noteDialog(), nullptr);
    EXPECT_EQ(noteText(*row), QStringLiteral("m"));
    noteButton(*row, QDialogButtonBox::Yes)->click();
    flushDeletes();
    // A modal note is a window of its own; hiding the note leaves it.
    row->SLOT_showDialog(true, buttons, "t", "m", QString(), QString(), nullptr);
    QPointer<CorvidDialog> modal = row->noteDialog();
    ASSERT_FALSE(modal.isNull());
    EXPECT_TRUE(modal->isWindow());
    row->SLOT_hideNote();
    EXPECT_FALSE(modal.isNull());
    // A later note replaces it, and the hidden one goes.
    modal->hide();
    row->SLOT_showDialog(false, buttons, "t", "m2", QString(), QString(), nullptr);
    EXPECT_TRUE(modal.isNull());
}

TEST_F(TransferRow, ProgressOutsideTheBarAndOtherAddressesChangeNothing) {
    auto row = makeRow();
    row->SLOT_updateSyncPercentages(40);
    for (int value : {-1, 101, 1000})
        row->SLOT_updateSyncPercentages(value);
    EXPECT_EQ(row->progressBar()->value(), 40);

    row->SLOT_reEstablishingConnectionFailed(QStringLiteral("somewhere else"));
    EXPECT_EQ(row->noteBox(), nullptr);
    row->SLOT_reEstablishingConnectionFailed(unit->address());
    ASSERT_NE(noteBox(*row), nullptr);
    EXPECT_EQ(noteBox(*row)->title(), uiText(2));
    EXPECT_NE(noteButton(*row, QDialogButtonBox::Retry), nullptr);
    EXPECT_TRUE(noteText(*row).startsWith(uiText(62) + QLatin1Char(' ') + uiText(15)));

    QSignalSpy commands(row.get(), &CorvidTransferWidget::SIGNAL_wizCommand);
    QMetaObject::invokeMethod(row.get(), "SLOT_wizCommand", Q_ARG(Corvid::CVCommand, Corvid::CMD_QUIET));
    EXPECT_EQ(row->noteBox(), nullptr);
    ASSERT_EQ(commands.size(), 1);
}

TEST_F(TransferRow, SummaryShowsExercisesAndHidesTheRestBehindMoreInfo) {
    struct Case {
        const char* name;
        QList<int> types;
        bool button;
    };
    for (const Case& c : {Case{"exercises and targets only", {5, 8}, false},
                          Case{"with other kinds", {1, 5, 3, 8}, true}}) {
        SCOPED_TRACE(c.name);
        factory.makePhases = [&] {
            QList<SyncPhase*> phases;
            for (int i = 0; i < c.types.size(); ++i)
                phases << new ScriptedPhase(i, c.types[i], {done()}, false, 2,
                                            QStringLiteral("kind %0").arg(c.types[i]));
            return phases;
        };
        auto row = makeRow();
        row->show();
        ASSERT_TRUE(row->runSyncProcess());
        ASSERT_TRUE(ended(*row));
        ASSERT_NE(noteBox(*row), nullptr);
        // A box added to the layout of a shown row is shown from the event
        // loop.
        ASSERT_TRUE(waitUntil([&] { return noteBox(*row)->isVisibleTo(row.get()); }));
        auto* more = row->findChild<QToolButton*>(QStringLiteral("pbMoreInfo"));
        EXPECT_EQ(more != nullptr, c.button);
        QList<QLabel*> texts;
        for (QLabel* label : noteBox(*row)->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("kind")))
                texts << label;
        ASSERT_EQ(texts.size(), c.types.size());
        for (QLabel* label : texts) {
            const bool main = label->text() == "kind 5" || label->text() == "kind 8";
            EXPECT_EQ(label->isVisibleTo(row.get()), main) << label->text().toStdString();
        }
        if (!more)
            continue;
        EXPECT_EQ(more->size(), QSize(22, 22));
        EXPECT_EQ(more->pos(), QPoint(row->width() - 29, 18));
        EXPECT_EQ(more->styleSheet(), CorvidTransferWidget::moreInfoStyleSheet(false));
        more->click();
        for (QLabel* label : texts)
            EXPECT_TRUE(label->isVisibleTo(row.get())) << label->text().toStdString();
        EXPECT_EQ(more->styleSheet(), CorvidTransferWidget::moreInfoStyleSheet(true));
    }
    EXPECT_EQ(CorvidTransferWidget::moreInfoStyleSheet(true),
              QStringLiteral(
                  "QToolTip { background-color: #FFF; border: 1px solid #990C00; padding: 2px; "
                  "border-radius: 2px; background-image: none;} QToolButton#pbMoreInfo { "
                  "background-repeat: no-repeat; border: none 0px white; background-position: "
                  "top left;} QToolButton#pbMoreInfo:hover, QToolButton#pbMoreInfo:focus { "
                  "background-image: url(:/images/minus_mouseon.png); }QToolButton#pbMoreInfo:!"
                  "hover { background-image: url(:/images/minus.png); }"));
}

TEST_F(TransferRow, OfflineStopsTheRunWithTheWatchModeNote) {
    factory.makePhases = [] {
        return QList<SyncPhase*>{
            new ScriptedPhase(0, 1, {report(0, Corvid::PHASE_OFFLINE, "offline")}, true)};
    };
    auto row = makeRow();
    ASSERT_TRUE(row->runSyncProcess());
    ASSERT_TRUE(waitUntil([&] { return row->isSyncRunning(); }));
    row->trainingComputerOffline();
    ASSERT_NE(noteBox(*row), nullptr);
    EXPECT_EQ(noteBox(*row)->title(), uiText(36));
    EXPECT_EQ(noteText(*row), uiText(28) + "<p>" + uiText(56) + "</p>");
    ASSERT_TRUE(ended(*row));
    EXPECT_EQ(states, (StateSpy{0, 1}));
    EXPECT_EQ(row->stateImage(), QStringLiteral(":/images/done.png"));
    // Online again: the note goes and a run starts.
    EXPECT_TRUE(row->trainingComputerOnline());
    EXPECT_EQ(factory.created, 2);
    row->trainingComputerOffline();
    ASSERT_TRUE(ended(*row));
}

TEST_F(TransferRow, RunsThatOutliveTheirTurnOrTheirRowAreCleanedUp) {
    factory.makePhases = [] {
        return QList<SyncPhase*>{
            new ScriptedPhase(0, 1, {report(0, Corvid::PHASE_OFFLINE, "offline")}, true)};
    };
    auto row = makeRow();
    ASSERT_TRUE(row->runSyncProcess());
    QPointer<DataSynchronizer> first = factory.last;
    ASSERT_TRUE(waitUntil([&] { return row->isSyncRunning(); }));
    // A second run while the first still runs: the first is stopped and
    // goes once its thread has ended.
    ASSERT_TRUE(row->runSyncProcess());
    QPointer<DataSynchronizer> second = factory.last;
    EXPECT_NE(first, second);
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return first.isNull();
    }));
    ASSERT_TRUE(waitUntil([&] { return row->isSyncRunning(); }));
    // The row goes while its run goes on.
    row.reset();
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return second.isNull();
    }));
}

} // namespace

#include "transferwidget_test.moc"
