// The wizard's pages in a stand-in for the program's main window: a header
// over a wizard of the program's size holding the pages and the step list,
// each page shown in its states on made-up training computers.
#include "corvid/ground/appsettings.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/fakemonitor.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/datasynchronizer.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/sync/syncphase.h"
#include "corvid/ui/bottomframe.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidtransferwidget.h"
#include "corvid/ui/dockframe.h"
#include "corvid/ui/tools.h"
#include "corvid/ui/trainingcomputerinfo.h"
#include "corvid/ui/wizard/activatetrainingcomputerpage.h"
#include "corvid/ui/wizard/authorizationpage.h"
#include "corvid/ui/wizard/connectdatatransferunitpage.h"
#include "corvid/ui/wizard/corvidwizard.h"
#include "corvid/ui/wizard/syncpool.h"
#include "corvid/ui/wizard/transferpage.h"
#include "corvid/ui/wizard/welcomepage.h"
#include "corvid/ui/wizard/wiziconwidget.h"
#include "corvid/web/monitor/hrmweb.h"
#include "corvid/web/soap/datatransferprovider.h"
#include "corvid/web/soap/soapprovider.h"
#include "corvid/web/soap/transformtypes.h"
#include "tools/corvid-screens/allscreens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace {

using WizardScreensSave = std::function<void(QWidget*, const QString&)>;

// A training computer that talks to nobody.
struct WizardScreensUnit {
    WizardScreensUnit(const std::u16string& identifier, const std::u16string& model)
        : monitor(model, identifier), hrm(HRMLocal::create(&monitor)) {}
    ~WizardScreensUnit() { hrm.reset(); }
    CorvidTest::FakeMonitor monitor;
    QSharedPointer<HRMLocal> hrm;
};

// The main window's look: 600 x 440 with the 50-pixel header, the program's
// own wizard below it, so that its buttons follow the pages (a finished
// transfer offers Close, not Cancel) as they do in the program.
struct WizardScreensWindow {
    // Runs, where the page starts them, come from `runs`.
    explicit WizardScreensWindow(int linkType, DataSynchronizerFactory* runs = nullptr) {
        window.setObjectName(QStringLiteral("CorvidMain"));
        window.setWindowTitle(QStringLiteral("Orvo Corvid"));
        window.setGeometry(120, 120, 600, 440);
        header = new DockFrame(&window, QStringLiteral("Orvo Corvid"));
        header->setFrameGeometry(1, 1, 598, 50);
        wizard = new CorvidWizard(&window, 0, runs, static_cast<CorvidGlobals::LinkType::Type>(linkType),
                                  QRect(1, 51, 598, 387), &available, &connected);
        QObject::connect(wizard, &CorvidWizard::SIGNAL_setWizardHeader, header, &DockFrame::SLOT_setTitle);
        welcome = wizard->welcomePage();
        connect = wizard->connectPage();
        activate = wizard->activatePage();
        transfer = wizard->transferPage();
        steps = wizard->stepList();
    }

    // Shows the page as the wizard would, with the step list at rest. The
    // transfer page is the wizard's only with a login, as in the program.
    void show(int pageId, int stepState) {
        if (pageId == Corvid::PAGE_TRANSFER) {
            AppSettings::setSessionCredentials(QStringLiteral("ann@example.com"), QStringLiteral("screens"));
            wizard->authorizationPage()->setUserName(QStringLiteral("ann@example.com"));
            wizard->authorizationPage()->setPassword(QStringLiteral("screens"));
        }
        wizard->setStartId(pageId);
        wizard->restart();
        window.show();
        steps->SLOT_changeState(static_cast<Corvid::WizardPageIDs>(stepState));
        steps->raise();
        const QDeadlineTimer slide(5000);
        while (stepState > 0 && !steps->slideDone() && !slide.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    DescriptionModel available;
    ConnectionModel connected;
    QWidget window;
    DockFrame* header = nullptr;
    CorvidWizard* wizard = nullptr;
    WelcomePage* welcome = nullptr;
    ConnectDataTransferUnitPage* connect = nullptr;
    ActivateTrainingComputerPage* activate = nullptr;
    TransferPage* transfer = nullptr;
    WizIconWidget* steps = nullptr;
};

void wizardScreensLook(int serviceMode) {
    AppSettings::setServiceMode(serviceMode);
    qApp->setStyleSheet(QString::fromLatin1(Tools::loadStyleSheet(QStringLiteral("corvid_styles"))));
}

void wizardScreensWelcome(const WizardScreensSave& save, int serviceMode, const QString& name) {
    wizardScreensLook(serviceMode);
    WizardScreensWindow screen(0);
    screen.show(Corvid::PAGE_WELCOME, Corvid::PAGE_WELCOME);
    save(&screen.window, name);
}

void wizardScreensActivate(const WizardScreensSave& save) {
    wizardScreensLook(0);
    WizardScreensWindow screen(2);
    screen.wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    screen.show(Corvid::PAGE_ACTIVATE, Corvid::PAGE_ACTIVATE);
    save(&screen.window, QStringLiteral("wizard-activate"));

    // The step list alone, further on and for the settings.
    screen.steps->SLOT_changeState(Corvid::PAGE_PAIRING);
    save(screen.steps, QStringLiteral("wizard-step-list"));
    screen.steps->setSelectedAction(Corvid::CVSelectedAction::SELECTED_TC_SETTINGS);
    screen.steps->SLOT_changeState(Corvid::PAGE_ACTIVATE);
    save(screen.steps, QStringLiteral("wizard-step-list-settings"));
}

void wizardScreensRunning(CorvidTransferWidget* row, int percent, const QString& message) {
    row->SLOT_startSyncLoadIcon();
    row->SLOT_updateSyncPercentages(percent);
    row->SLOT_updateMiniMessage(message);
}

// Rows gather one per monitor in the activity service: one runs, one has
// failed, one is done.
void wizardScreensTransferRows(const WizardScreensSave& save) {
    wizardScreensLook(1);
    std::vector<std::unique_ptr<WizardScreensUnit>> units;
    WizardScreensWindow screen(1);
    screen.show(Corvid::PAGE_TRANSFER, Corvid::PAGE_TRANSFER);
    const char16_t* names[] = {u"0A11", u"0B22", u"0C33"};
    QList<CorvidTransferWidget*> rows;
    for (const char16_t* name : names) {
        units.push_back(std::make_unique<WizardScreensUnit>(name, u"Ibis"));
        units.back()->hrm->setLabel(QStringLiteral("Pupil ") + QString::fromStdU16String(name).right(2));
        screen.transfer->resetErrorProcesses(units.back()->hrm.data());
        rows << screen.transfer->running()->findByHrm(units.back()->hrm.data());
    }
    rows.at(0)->SLOT_updateSyncPercentages(100);
    rows.at(0)->SLOT_stopSyncLoadIcon();
    rows.at(0)->SLOT_updateMiniMessage(QString());
    screen.transfer->SLOT_manageSyncProcesses(rows.at(0), Corvid::PROCESS_DONE);
    rows.at(1)->SLOT_updateSyncPercentages(30);
    rows.at(1)->SLOT_stopSyncLoadIcon();
    rows.at(1)->SLOT_updateMiniMessage(QString());
    rows.at(1)->SLOT_showDialog(false, {{QDialogButtonBox::Retry, QStringLiteral("Synchronize again")}},
                                QStringLiteral("Synchronization message"),
                                QStringLiteral("The monitor did not answer. Press %0 to try again."), QString(),
                                QString(), nullptr);
    screen.transfer->SLOT_manageSyncProcesses(rows.at(1), Corvid::PROCESS_FAILED);
    wizardScreensRunning(rows.at(2), 45, QStringLiteral("Sending activity data..."));
    save(&screen.window, QStringLiteral("wizard-transfer-rows"));

    // The last one done too: the header sums them up.
    rows.at(2)->SLOT_updateSyncPercentages(100);
    rows.at(2)->SLOT_stopSyncLoadIcon();
    rows.at(2)->SLOT_updateMiniMessage(QString());
    screen.transfer->SLOT_manageSyncProcesses(rows.at(2), Corvid::PROCESS_DONE);
    save(&screen.window, QStringLiteral("wizard-transfer-rows-done"));
    wizardScreensLook(0);
}

// The training service: one training computer, its strip under the header,
// running and then done with its summary. The strip names the unit by the
// identifier its description reports, as the program does (a Finch's own
// identifier is no text a person reads).
void wizardScreensTransferOne(const WizardScreensSave& save, const std::u16string& model,
                              const QString& unitIdentifier, const QString& name) {
    wizardScreensLook(0);
    WizardScreensUnit unit(u"\x01\x7f=Z<1f", model);
    unit.hrm->setUnitIdentifier(unitIdentifier);
    WizardScreensWindow screen(1);
    screen.show(Corvid::PAGE_TRANSFER, Corvid::PAGE_TRANSFER);
    screen.transfer->resetErrorProcesses(unit.hrm.data());
    CorvidTransferWidget* row = screen.transfer->running()->findByHrm(unit.hrm.data());
    wizardScreensRunning(row, 60, QStringLiteral("Sending exercises..."));
    const QDeadlineTimer slide(2000);
    TrainingComputerInfo* strip = screen.transfer->trainingComputerInfo();
    while (strip && strip->y() != TrainingComputerInfo::kRestY && !slide.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    save(&screen.window, name + QStringLiteral("-running"));

    row->SLOT_updateSyncPercentages(100);
    row->SLOT_stopSyncLoadIcon();
    row->SLOT_updateMiniMessage(QString());
    row->showSyncSummary({{1, {1, QStringLiteral("Training computer software is up to date")}},
                          {5, {3, QStringLiteral("2 exercises sent")}}});
    screen.transfer->SLOT_manageSyncProcesses(row, Corvid::PROCESS_DONE);
    screen.steps->SLOT_changeState(Corvid::PAGE_ALL_DONE);
    save(&screen.window, name + QStringLiteral("-done"));
}

// Keeps a phase of a run going until the picture of the page while it runs
// is taken: the phase says it has begun, then waits (in its run's thread)
// until it may end.
struct WizardScreensHold {
    QSemaphore begun;
    QSemaphore mayEnd;
};

// Lets a held phase end whichever way the picture's step ends, so that no
// run is left waiting when the program goes.
struct WizardScreensRelease {
    std::shared_ptr<WizardScreensHold> hold;
    ~WizardScreensRelease() {
        if (hold)
            hold->mayEnd.release();
    }
};

// One of the program's phases as a run meets it, without a unit or a
// service: it holds its result in the program's words from before it runs,
// as the program's phases do, and ends as it is told.
class WizardScreensPhase : public SyncPhase {
public:
    WizardScreensPhase(int index, int type, int direction, const QString& result,
                       Corvid::SyncPhaseState end = Corvid::PHASE_DONE, const QString& message = QString())
        : SyncPhase(index, CorvidGlobals::LinkType::Grommet, type), _end(end), _message(message) {
        _syncDirection = direction;
        _resultMessage = result;
    }
    bool run(HRMLocal*, HRMWeb*) override {
        if (_hold) {
            _hold->begun.release();
            _hold->mayEnd.acquire();
        }
        if (_failure) {
            // The failure reaches the row as the transport reports it.
            _failure(_provider);
            return true;
        }
        report(_end == Corvid::PHASE_DONE ? 100 : 0, _end, _message);
        return false;
    }
    void setProvider(DataTransferProvider* provider) override { _provider = provider; }
    // The phase ends the run through its transport, as a post that failed.
    void failThrough(std::function<void(DataTransferProvider*)> failure) { _failure = std::move(failure); }
    void holdBy(std::shared_ptr<WizardScreensHold> hold) { _hold = std::move(hold); }

private:
    Corvid::SyncPhaseState _end;
    QString _message;
    std::function<void(DataTransferProvider*)> _failure;
    std::shared_ptr<WizardScreensHold> _hold;
};

// A Heron's runs: the first fails at its exercise phase as when the
// service refuses the exercises, or, given a transport failure, as the
// transport reports it; the next ones end.
class WizardScreensRuns : public DataSynchronizerFactory {
public:
    WizardScreensRuns() = default;
    explicit WizardScreensRuns(std::function<void(DataTransferProvider*)> failure) : m_failure(std::move(failure)) {}

    // The exercise phase of the runs after the first waits on the hold.
    std::shared_ptr<WizardScreensHold> holdRetries() {
        m_hold = std::make_shared<WizardScreensHold>();
        return m_hold;
    }

    DataSynchronizer* create(QObject* parent, HRMLocal* hrm) override {
        const bool fails = made++ == 0;
        const int exercises = fails ? 0 : 2;
        auto* exercisePhase = new WizardScreensPhase(5, 5, 3, uiText(143).arg(exercises),
                                                     fails ? Corvid::PHASE_ERROR : Corvid::PHASE_DONE,
                                                     fails ? uiText(7) : QString());
        if (fails && m_failure)
            exercisePhase->failThrough(m_failure);
        if (!fails && m_hold)
            exercisePhase->holdBy(m_hold);
        QList<SyncPhase*> phases{
            new WizardScreensPhase(0, 1, 1, QString()),
            new WizardScreensPhase(1, 1, 1, uiText(139)),
            new WizardScreensPhase(2, 2, 1, uiText(140)),
            new WizardScreensPhase(3, 3, 3, uiText(141)),
            new WizardScreensPhase(4, 4, 3, uiText(142)),
            exercisePhase,
            new WizardScreensPhase(6, 6, 3, uiText(144).arg(0)),
            new WizardScreensPhase(7, 8, 2, uiText(146).arg(fails ? 0 : 2)),
            new WizardScreensPhase(8, 14, 1, uiText(152))};
        return new DataSynchronizer(parent, phases, hrm, new HRMWeb({}, nullptr, QString()),
                                    Common::getTransformTypes());
    }

private:
    int made = 0;
    std::function<void(DataTransferProvider*)> m_failure;
    std::shared_ptr<WizardScreensHold> m_hold;
};

// The training service after a run that failed at its exercise phase: the
// note with the failure and its Retry, no phase shown as synchronised; then
// the retry, which resumed at the exercise phase, done with its summary,
// and (with `details`) the summary's details: the results of the phases the
// failed run ran and of those the retry ran. The pictures' names begin with
// `name`. With `retrying`, also the page while the retry runs. False when
// a run did not end.
bool wizardScreensTransferFailedRun(const WizardScreensSave& save, WizardScreensRuns& runs, const QString& name,
                                    bool details, bool retrying = false) {
    wizardScreensLook(0);
    WizardScreensUnit unit(u"\x01\x7f=Z<1e", u"Heron");
    unit.hrm->setUnitIdentifier(QStringLiteral("00A1C4"));
    AppSettings::setOpenAfterSync(unit.hrm->identifier(), 0);
    WizardScreensWindow screen(1, &runs);
    // Gone before the window: a held run ends before its row goes.
    WizardScreensRelease held{retrying ? runs.holdRetries() : nullptr};
    screen.show(Corvid::PAGE_TRANSFER, Corvid::PAGE_TRANSFER);
    screen.transfer->resetErrorProcesses(unit.hrm.data());
    CorvidTransferWidget* row = screen.transfer->running()->findByHrm(unit.hrm.data());
    if (!row)
        return false;
    const auto retry = [row]() -> QPushButton* {
        return row->noteDialog() ? row->noteDialog()->bottomRow()->buttonBox()->button(QDialogButtonBox::Retry)
                                 : nullptr;
    };
    // The strip slides in under the header, and again when the page changes.
    const auto stripAtRest = [&] {
        TrainingComputerInfo* strip = screen.transfer->trainingComputerInfo();
        return !strip || strip->y() == TrainingComputerInfo::kRestY;
    };
    screen.transfer->runAllSyncProcesses();
    if (!screensWaitFor([&] { return !row->synchronizer() && retry() && stripAtRest(); }))
        return false;
    save(&screen.window, name);

    retry()->click();
    if (retrying) {
        // The retry at its exercise phase, its row running again.
        if (!screensWaitFor([&] {
                return held.hold->begun.available() > 0 && row->synchronizer() && stripAtRest();
            }))
            return false;
        save(&screen.window, name + QStringLiteral("-retrying"));
        held.hold->mayEnd.release();
        held.hold.reset();
    }
    const auto summary = [row] {
        auto* box = qobject_cast<QGroupBox*>(row->noteBox());
        return box && box->title() == uiText(155);
    };
    if (!screensWaitFor([&] { return !row->synchronizer() && summary(); }))
        return false;
    screen.steps->SLOT_changeState(Corvid::PAGE_ALL_DONE);
    if (!screensWaitFor(stripAtRest))
        return false;
    save(&screen.window, name + QStringLiteral("-retried"));
    if (!details)
        return true;

    // Every phase's line, the rows scrolled to their end.
    auto* more = row->findChild<QToolButton*>(QStringLiteral("pbMoreInfo"));
    if (!more)
        return false;
    more->click();
    QCoreApplication::processEvents();
    for (QWidget* up = row->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            break;
        }
    save(&screen.window, name + QStringLiteral("-retried-details"));
    return true;
}

// The same after a network failure and after a reply that never came, as
// the transport reports them: the note's texts at their longest.
bool wizardScreensTransferNetworkFailures(const WizardScreensSave& save) {
    WizardScreensRuns unreachable([](DataTransferProvider* provider) {
        provider->reportNetworkFailure(QStringLiteral("Connection refused"));
    });
    if (!wizardScreensTransferFailedRun(save, unreachable, QStringLiteral("wizard-transfer-network-failure"), false))
        return false;
    WizardScreensRuns silent([](DataTransferProvider* provider) {
        provider->reportReplyTimeOut(SoapProvider::replyTimeOutText(SoapProvider::defaultReplyCap + 15000));
    });
    return wizardScreensTransferFailedRun(save, silent, QStringLiteral("wizard-transfer-timed-out"), false, true);
}

// Monitors' runs in the activity service: those of the monitor named end
// at the version check, cancelled for the update the service requires (the
// row's note says so); every run of the others fails at that check, as the
// transport reports a network failure.
class WizardScreensUpdateRuns : public DataSynchronizerFactory {
public:
    explicit WizardScreensUpdateRuns(QString cancelled) : m_cancelled(std::move(cancelled)) {}

    DataSynchronizer* create(QObject* parent, HRMLocal* hrm) override {
        using Kind = DataSynchronizerFactory::PhaseKind;
        const bool cancels = hrm && hrm->identifier() == m_cancelled;
        const int version = DataSynchronizerFactory::phaseType(Kind::Version);
        auto* check = cancels ? new WizardScreensPhase(1, version, 1, QString(),
                                                       Corvid::PHASE_CANCELLED, uiText(39))
                              : new WizardScreensPhase(1, version, 1, QString());
        if (!cancels) {
            ++failing;
            check->failThrough([](DataTransferProvider* provider) {
                provider->reportNetworkFailure(QStringLiteral("Connection refused"));
            });
        }
        const int activity = DataSynchronizerFactory::phaseType(Kind::Activity);
        QList<SyncPhase*> phases{new WizardScreensPhase(0, version, 1, QString()), check,
                                 new WizardScreensPhase(2, activity, 3, uiText(145))};
        return new DataSynchronizer(parent, phases, hrm, new HRMWeb({}, nullptr, QString()),
                                    Common::getTransformTypes());
    }

    // The runs of the failing monitors made so far.
    int failing = 0;

private:
    QString m_cancelled;
};

// The activity service: a monitor's run cancelled for the update the
// service requires, beside another's that fails, runs again with
// "Synchronize again" and fails again; no row runs, and the page waits for
// the update. False when a run did not end.
bool wizardScreensTransferUpdateBesideFailure(const WizardScreensSave& save) {
    wizardScreensLook(1);
    std::vector<std::unique_ptr<WizardScreensUnit>> units;
    WizardScreensUpdateRuns runs(QStringLiteral("0A11"));
    WizardScreensWindow screen(1, &runs);
    screen.show(Corvid::PAGE_TRANSFER, Corvid::PAGE_TRANSFER);
    QList<CorvidTransferWidget*> rows;
    for (const char16_t* name : {u"0A11", u"0B22"}) {
        units.push_back(std::make_unique<WizardScreensUnit>(name, u"Ibis"));
        const QString pupil = QString::fromStdU16String(name).right(2);
        units.back()->hrm->setLabel(QStringLiteral("Pupil ") + pupil);
        screen.transfer->resetErrorProcesses(units.back()->hrm.data());
        rows << screen.transfer->running()->findByHrm(units.back()->hrm.data());
    }
    const auto retry = [](CorvidTransferWidget* row) -> QPushButton* {
        return row && row->noteDialog()
                   ? row->noteDialog()->bottomRow()->buttonBox()->button(QDialogButtonBox::Retry)
                   : nullptr;
    };
    const auto ended = [&] {
        return !rows.contains(nullptr) && !rows.at(0)->synchronizer() &&
               !rows.at(1)->synchronizer() && rows.at(0)->noteBox() && retry(rows.at(1));
    };
    screen.transfer->runAllSyncProcesses();
    bool shown = screensWaitFor(ended);
    if (shown) {
        retry(rows.at(1))->click();
        shown = screensWaitFor([&] { return runs.failing == 2 && ended(); });
    }
    if (shown) {
        save(&screen.window, QStringLiteral("wizard-transfer-update-beside-failed-retry"));
        // The cancelled row under it, with the update's note.
        QScrollBar* bar = screen.transfer->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        save(&screen.window, QStringLiteral("wizard-transfer-update-beside-failed-retry-end"));
    }
    wizardScreensLook(0);
    return shown;
}

} // namespace

bool screensWizard(const WizardScreensSave& save) {
    wizardScreensWelcome(save, 0, QStringLiteral("wizard-welcome"));
    wizardScreensWelcome(save, 1, QStringLiteral("wizard-welcome-activity"));
    wizardScreensLook(0);
    wizardScreensActivate(save);
    wizardScreensTransferRows(save);
    wizardScreensTransferOne(save, u"Heron", QStringLiteral("00A1C3"), QStringLiteral("wizard-transfer"));
    wizardScreensTransferOne(save, u"Finch", QStringLiteral("FINCH-0001"), QStringLiteral("wizard-transfer-finch"));
    WizardScreensRuns runs;
    return wizardScreensTransferFailedRun(save, runs, QStringLiteral("wizard-transfer-failed-run"), true) &&
           wizardScreensTransferNetworkFailures(save) &&
           wizardScreensTransferUpdateBesideFailure(save);
}
