/*
 * Shows device synchronizations as rows on a wizard page and sorts the rows into three pools:
 * running, failed and completed. setUpPage builds the scroll area, the rows widget and the pools,
 * and has to run before addSyncProcess, which creates a row and puts it in the running pool.
 * runAllSyncProcesses then starts the waiting rows. Rows report back by signals:
 * SLOT_manageSyncProcesses moves them between pools, and updateHeader derives the heading and the
 * end report from the pool counts. Unless the service mode is 1, one information strip hangs on
 * the wizard itself and follows the page's visibility.
 */
#include "corvid/ui/wizard/transferpage.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/programinfo.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/weblinks.h"
// The row's header needs the dialog it points to.
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidtransferwidget.h"
#include "corvid/ui/trainingcomputerinfo.h"
#include "corvid/ui/wizard/syncpool.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QUrl>

namespace {

// Any service mode other than 1 counts as the training service, so a new mode value would take
// that path too.
bool transferTrainingService() {
    return AppSettings::serviceMode() != 1;
}

const QString& transferClearSheet() {
    static const QString sheet = QStringLiteral(" background-color: rgba(255, 255, 255, 0); ");
    return sheet;
}

} // namespace

TransferPage::TransferPage(QWizard* parent, int runMode, DataSynchronizerFactory* syncFactory, int linkType,
                           int topOffset)
    : WizardPage(parent, linkType, topOffset), m_wizard(parent), m_syncFactory(syncFactory) {
    Q_UNUSED(runMode);
    AppLog::write(0, QStringLiteral(" *** TransferPage - constructor"));
}

// Deleting the scroll area destroys the rows as its descendants. The strip needs its own delete in
// the training service because addSyncProcess has made it a child of the wizard.
TransferPage::~TransferPage() {
    AppSettings::clearSessionCredentials();
    // The rows go while the page they report to is still whole.
    delete m_scrollArea;
    m_scrollArea = nullptr;
    if (transferTrainingService())
        deleteTrainingComputerInfo();
    deleteSyncPools();
}

// Rebuilds only when a part is missing. resetErrorProcesses may have set up the page and added
// rows before it is first shown, and an unconditional setUpPage would destroy them.
void TransferPage::initializePage() {
    if (!m_scrollArea || m_scrollArea->parent() != contentArea() || !m_running || !m_errors || !m_completed)
        setUpPage();
}

void TransferPage::setUpPage() {
    setHeader(uiText(127));
    textLabel()->clear();
    setPicture(Corvid::PAGE_TRANSFER, QString());
    if (!m_scrollArea || m_scrollArea->parent() != contentArea()) {
        m_scrollArea = new QScrollArea(contentArea());
        m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scrollArea->setObjectName(QStringLiteral("wp3_scrollAreaTransferWidgets"));
        m_scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_scrollArea->setWidgetResizable(true);
        m_scrollArea->setFrameShape(QFrame::NoFrame);
        m_scrollArea->setStyleSheet(transferClearSheet());
        // The widths are derived from the content area: at 600 wide the scroll area gets 598 and
        // the rows widget 563. With the horizontal scroll bar switched off, anything wider could
        // not be scrolled into view.
        m_scrollArea->setFixedWidth(contentArea()->width() - 2);
    }
    // setWidget destroys the previous rows widget with its rows.
    m_rowsWidget = new QWidget(m_scrollArea);
    m_rowsWidget->setObjectName(QStringLiteral("wp3_scrollAreaWidgetContents"));
    m_rowsWidget->setStyleSheet(transferClearSheet());
    m_rowsWidget->setFixedWidth(m_scrollArea->width() - 35);
    m_scrollArea->setWidget(m_rowsWidget);
    m_rowsLayout = new QGridLayout(m_rowsWidget);
    m_rowsLayout->setObjectName(QStringLiteral("wp3_gridLayoutTransfers"));
    m_rowsLayout->setAlignment(Qt::AlignTop);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout()->addWidget(m_scrollArea, 2, 0);
    // The former rows have just been destroyed with their widget, so the pools have to start
    // afresh or they would still list them.
    createSyncPools();
}

void TransferPage::createSyncPools() {
    deleteSyncPools();
    m_running = new SyncPool;
    m_errors = new SyncPool;
    m_completed = new SyncPool;
}

// Null pools mark a page that is not set up: initializePage and resetErrorProcesses rebuild on
// that sign, and the other methods test for it before use. The set of cancelled rows holds bare
// row pointers, so it is emptied together with the pools.
void TransferPage::deleteSyncPools() {
    AppLog::write(0, QStringLiteral("TransferPage::deleteSyncPools"));
    m_cancelledForUpdate.clear();
    delete m_running;
    delete m_errors;
    delete m_completed;
    m_running = nullptr;
    m_errors = nullptr;
    m_completed = nullptr;
}

void TransferPage::deleteTrainingComputerInfo() {
    delete m_tcInfo.data();
    m_tcInfo = nullptr;
}

void TransferPage::cleanupPage() {
    AppLog::write(0, QStringLiteral("TransferPage::cleanupPage"));
    if (m_scrollArea && m_scrollArea->parent() == contentArea()) {
        delete m_scrollArea;
        m_scrollArea = nullptr;
        // The rows widget and its layout went with the scroll area, so their pointers are cleared
        // as well.
        m_rowsWidget = nullptr;
        m_rowsLayout = nullptr;
    }
    deleteSyncPools();
    if (transferTrainingService())
        deleteTrainingComputerInfo();
    QWizardPage::cleanupPage();
}

// Prepares a device for a new run. In the training service a row that failed for the same device
// is kept and given the new HRMLocal; an unknown device drops the pools, which makes setUpPage
// replace all rows. In the other mode row stays null, so the device's old row is always replaced
// by a new one.
void TransferPage::resetErrorProcesses(HRMLocal* hrm) {
    if (!hrm)
        return;
    CorvidTransferWidget* row = nullptr;
    if (transferTrainingService()) {
        if (m_errors)
            row = m_errors->findByHrm(hrm);
        // Another training computer starts from an empty page.
        if (!row)
            deleteSyncPools();
    }
    if (!m_running || !m_errors || !m_completed)
        setUpPage();
    if (!row) {
        // Removing first keeps a device from having two rows under the same identifier.
        removeSyncProcess(hrm->identifier(), hrm->unitIdentifier());
        addSyncProcess(hrm);
        return;
    }
    AppLog::write(1, QStringLiteral("TransferPage::resetErrorProcesses"));
    m_errors->moveMissingTo(*m_running);
    row->setHrmLocal(hrm);
    if (m_tcInfo)
        m_tcInfo->SLOT_tcConnected(hrm->model(), hrm->label(), hrm->unitIdentifier());
}

// Creates and registers a row without starting it; runAllSyncProcesses does that. The page's
// failure signal is connected to every row, while the other connections lead from the row to the
// page. Qt drops them all when the row is deleted.
void TransferPage::addSyncProcess(HRMLocal* hrm) {
    auto* row = new CorvidTransferWidget(m_rowsWidget, m_syncFactory, hrm);
    connect(row, &CorvidTransferWidget::SIGNAL_syncStateChangedNotify, this,
            &TransferPage::SLOT_manageSyncProcesses);
    connect(row, &CorvidTransferWidget::SIGNAL_wizCommand, this, &TransferPage::SLOT_wizCommand);
    connect(row, &CorvidTransferWidget::SIGNAL_imSuccessfullyComplete, this,
            &TransferPage::SLOT_syncCompletedSuccessfully);
    connect(row, &CorvidTransferWidget::SIGNAL_tryToReestablishConnection, this,
            &TransferPage::SLOT_tryToReestablishConnection);
    connect(this, &TransferPage::SIGNAL_reEstablishingConnectionFailed, row,
            &CorvidTransferWidget::SLOT_reEstablishingConnectionFailed);

    // Newest on top: the older rows follow in their order.
    QList<QWidget*> older;
    // A grid layout cannot insert a row, so the older widgets are taken out and put back one place
    // lower. With B in row 0 and A in row 1, adding C gives C, B, A. They are collected first
    // because removing inside this loop would shift the indexes; removeWidget does not delete
    // them.
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        QWidget* widget = m_rowsLayout->itemAt(i)->widget();
        if (qobject_cast<CorvidTransferWidget*>(widget))
            older.append(widget);
    }
    for (QWidget* widget : qAsConst(older))
        m_rowsLayout->removeWidget(widget);
    m_rowsLayout->addWidget(row, 0, 0);
    for (int i = 0; i < older.size(); ++i)
        m_rowsLayout->addWidget(older.at(i), i + 1, 0);

    setPicture(Corvid::PAGE_TRANSFER, hrm ? hrm->model() : QString());
    m_running->add(row);
    m_tcInfo = row->trainingComputerInfo();
    if (!transferTrainingService()) {
        m_tcInfo->SLOT_show(true);
        return;
    }
    // setParent hides a widget, so the strip needs the explicit SLOT_show that follows even if it
    // was visible before.
    m_tcInfo->setParent(m_wizard);
    // A row is added before the login page when no login is known yet: the
    // strip, now a child of the wizard, would be drawn over that page. It
    // shows with this page.
    m_tcInfo->SLOT_show(shownByWizard());
}

// isHidden looks at the page's own state. Unlike isVisible, it does not turn the answer to false
// merely because the wizard window itself is hidden.
bool TransferPage::shownByWizard() const {
    return m_wizard && m_wizard->currentPage() == this && !isHidden();
}

// Qt's show and hide both come through here. The strip is the wizard's child and would not follow
// the page by itself; the parent test leaves alone a strip that still belongs to its row.
void TransferPage::setVisible(bool visible) {
    WizardPage::setVisible(visible);
    if (transferTrainingService() && m_tcInfo && m_tcInfo->parentWidget() == m_wizard)
        m_tcInfo->SLOT_show(visible);
}

void TransferPage::runAllSyncProcesses() {
    emit SIGNAL_enableButton(QWizard::CancelButton, true);
    emit SIGNAL_enableButton(QWizard::FinishButton, false);
    setHeader(uiText(127));
    textLabel()->clear();
    AppLog::write(0, QStringLiteral("about to TransferPage::runAllSyncProcesses..."));
    if (!m_running || m_running->count() == 0) {
        AppLog::write(1, QStringLiteral("TransferPage, no processes to run?"));
        return;
    }
    AppLog::write(1, QStringLiteral("TransferPage::runAllSyncProcesses"));
    readSystemProxy();
    // Announces the start before any row runs: two waiting rows give 2, 0, 0, false.
    emit SIGNAL_processesOnGoing(m_running->count(), 0, 0, false);
    m_running->runStopped();
}

void TransferPage::removeSyncProcess(const QString& identifier, const QString& unitIdentifier) {
    // The key is no name a person knows the unit by (a Finch's reads as
    // garbage); the log says the one the screen shows, where there is one.
    QString shown = unitIdentifier;
    for (SyncPool* pool : {m_running, m_errors, m_completed}) {
        if (CorvidTransferWidget* row = pool && shown.isEmpty() ? pool->find(identifier) : nullptr)
            shown = row->unitIdentifier();
    }
    AppLog::write(1, QStringLiteral("TransferPage::removeSyncProcess, hrmIdentifier = %0")
                         .arg(shown.isEmpty() ? identifier : shown));
    // The strip goes even when no row matches the identifier; the next addSyncProcess supplies
    // another.
    if (transferTrainingService())
        deleteTrainingComputerInfo();
    for (SyncPool* pool : {m_running, m_errors, m_completed}) {
        if (!pool)
            continue;
        if (CorvidTransferWidget* row = pool->find(identifier)) {
            // The row leaves the pool and the cancelled set before it is deleted, since both hold
            // pointers to it.
            pool->remove(row);
            m_cancelledForUpdate.remove(row);
            delete row;
        }
    }
}

// A completed row does not count as held, only one that is running, waiting, cancelled or failed.
bool TransferPage::holdsProcess(const QString& identifier) const {
    return (m_running && m_running->find(identifier)) || (m_errors && m_errors->find(identifier));
}

int TransferPage::runningCount() const {
    return m_running ? m_running->count() : 0;
}

// The pool is changed first, because a cancelled row is noted for the update only if it is in the
// running pool by then. The contains tests make repeated reports harmless: a second PROCESS_DONE
// finds the row already moved. The range test below compares state values, so the order of the
// enum matters: reordering it would change which states end the wait.
void TransferPage::SLOT_manageSyncProcesses(CorvidTransferWidget* sync, Corvid::SyncProcessState state) {
    if (!m_running || !m_errors || !m_completed)
        return;
    switch (state) {
    case Corvid::PROCESS_CANCELLED:
    case Corvid::PROCESS_RUNNING:
        if (m_errors->contains(sync)) {
            m_errors->remove(sync);
            m_running->add(sync);
        }
        break;
    case Corvid::PROCESS_DONE:
    case Corvid::PROCESS_DONE_WITH_MESSAGES:
        if (m_running->contains(sync)) {
            m_running->remove(sync);
            m_completed->add(sync);
        }
        break;
    case Corvid::PROCESS_FAILED:
        if (m_running->contains(sync)) {
            m_running->remove(sync);
            m_errors->add(sync);
        }
        break;
    default:
        break;
    }
    // A row's last report is what it does: one cancelled for the update
    // that runs or ends again waits for the update no longer.
    if (state == Corvid::PROCESS_CANCELLED && m_running->contains(sync))
        m_cancelledForUpdate.insert(sync);
    else if (state >= Corvid::PROCESS_RUNNING && state < Corvid::PROCESS_CANCELLED)
        m_cancelledForUpdate.remove(sync);
    updateHeader();
}

void TransferPage::updateHeader() {
    if (!m_running || !m_errors || !m_completed)
        return;
    // A row cancelled for the update stays among the running ones, so the
    // page's runs do not end, nor is the wizard told, while it is there; it
    // runs no more though: the page waits for the update, whatever the other
    // rows do. Otherwise it synchronizes while a row runs and sums up once
    // none does.
    bool waitsForUpdate = false;
    // A noted row counts only while it is still in the running pool.
    for (CorvidTransferWidget* row : qAsConst(m_cancelledForUpdate))
        waitsForUpdate = waitsForUpdate || m_running->contains(row);
    textLabel()->clear();
    if (waitsForUpdate || m_running->count() != 0) {
        setHeader(uiText(waitsForUpdate ? 196 : 127));
        return;
    }
    bool completedSuccessfully = false;
    // Failure is reported only if nothing completed: two failed rows and one completed row still
    // take the success branch.
    if (m_errors->count() > 0 && m_completed->count() == 0) {
        setHeader(uiText(128));
    } else {
        completedSuccessfully = true;
        setHeader(uiText(129));
        if (!transferTrainingService()) {
            const int done = m_completed->count();
            setHeader((done <= 1 ? uiText(131) : uiText(130)).replace(QStringLiteral("%0"), QString::number(done)));
            textLabel()->setText(uiText(45).replace(QStringLiteral("%1"), uiText(158)));
        }
        emit SIGNAL_focusButton(QWizard::NextButton);
    }
    // Reached only with an empty running pool, so the first count is 0 here, which tells the
    // listener that the runs have ended.
    emit SIGNAL_processesOnGoing(m_running->count(), m_errors->count(), m_completed->count(),
                                 completedSuccessfully);
}

// The web page opens only for a single completed row with none left running, so several devices do
// not open several pages. The row must already be in the completed pool, so its state report has
// to arrive before this signal. The signal is passed on in every case.
void TransferPage::SLOT_syncCompletedSuccessfully(QString hrmAddress, QString hrmID) {
    if (m_running && m_running->count() == 0 && m_completed && m_completed->count() == 1 &&
        AppSettings::openAfterSync(hrmID) == 1) {
        QDesktopServices::openUrl(QUrl(serviceUrlWithLanguage() + uiText(214) + programVersion()));
    }
    emit SIGNAL_syncCompletedSuccessfully(hrmAddress, hrmID);
}

// Changes the strip only if the device has a row in some pool, so another device's disconnection
// leaves it as it is. The row itself is not told.
void TransferPage::trainingComputerDisconnected(const QString& identifier) {
    if (!transferTrainingService() || !m_tcInfo)
        return;
    const bool held = (m_running && m_running->find(identifier)) || (m_errors && m_errors->find(identifier)) ||
                      (m_completed && m_completed->find(identifier));
    if (held)
        m_tcInfo->SLOT_tcDisconnected();
}

void TransferPage::trainingComputerOnline(HRMLocal* hrm) {
    if (!transferTrainingService() || !m_running || !hrm)
        return;
    if (CorvidTransferWidget* row = m_running->findByHrm(hrm))
        row->trainingComputerOnline();
    if (m_tcInfo)
        m_tcInfo->SLOT_tcConnected(hrm->model(), QString(), QString());
}

// Unlike trainingComputerDisconnected, this also tells the device's running row.
void TransferPage::trainingComputerOffline(const QString& identifier) {
    if (!transferTrainingService() || !m_running)
        return;
    if (CorvidTransferWidget* row = m_running->find(identifier))
        row->trainingComputerOffline();
    if (m_tcInfo)
        m_tcInfo->SLOT_tcDisconnected();
}

// Passes on just these three commands; any other command from a row ends here.
void TransferPage::SLOT_wizCommand(Corvid::CVCommand command) {
    if (command == Corvid::CMD_BACK_TO_LOGIN || command == Corvid::CMD_OPEN_UPDATE ||
        command == Corvid::CMD_SHOW_WIZARD)
        emit SIGNAL_wizCommand(command);
}

void TransferPage::SLOT_tryToReestablishConnection(QString wristUnitAddress) {
    emit SIGNAL_tryToReestablishConnection(wristUnitAddress);
}

// The answer to SIGNAL_tryToReestablishConnection comes back here and goes out to all connected
// rows; the page does not pick one by address.
void TransferPage::SLOT_reEstablishingConnectionFailed(QString wristUnitAddress) {
    emit SIGNAL_reEstablishingConnectionFailed(wristUnitAddress);
}
