// Page 6, the wizard's last: one transfer row per training computer being
// synchronised, in three pools (running, failed, completed) as their runs
// report; a header that says what the rows call for (a row cancelled for
// the program update keeps the page waiting for it) and sums them up once
// none runs, and then the counts for the wizard. In the training service
// one training computer is synchronised at a time; in the activity service
// rows gather, newest on top.
#pragma once

#include "corvid/ui/wizard/wizardpage.h"

#include <QPointer>
#include <QSet>

class CorvidTransferWidget;
class DataSynchronizerFactory;
class HRMLocal;
class QGridLayout;
class QScrollArea;
class SyncPool;
class TrainingComputerInfo;

class TransferPage : public WizardPage {
    Q_OBJECT
public:
    TransferPage(QWizard* parent, int runMode, DataSynchronizerFactory* syncFactory, int linkType,
                 int topOffset);
    ~TransferPage() override;

    void initializePage() override;
    void cleanupPage() override;
    // The info strip hangs on the wizard, outside the page: it comes and
    // goes with the page.
    void setVisible(bool visible) override;
    // Finish stays off until the wizard turns it on.
    bool isComplete() const override { return false; }
    int nextId() const override { return -1; }

    void runAllSyncProcesses();
    // For every training computer to be synchronised: its row, a failed
    // one taken back, or a new one.
    void resetErrorProcesses(HRMLocal* hrm);
    // identifier: the handle's key; the log names the unit by the
    // identifier its transfer unit reported where there is one (given, or
    // that of the row's unit).
    void removeSyncProcess(const QString& identifier, const QString& unitIdentifier = QString());
    // A row for the training computer runs or has failed.
    bool holdsProcess(const QString& identifier) const;
    void trainingComputerDisconnected(const QString& identifier);
    void trainingComputerOnline(HRMLocal* hrm);
    void trainingComputerOffline(const QString& identifier);
    int runningCount() const;

    SyncPool* running() const { return m_running; }
    SyncPool* errors() const { return m_errors; }
    SyncPool* completed() const { return m_completed; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QWidget* rowsWidget() const { return m_rowsWidget; }
    QGridLayout* rowsLayout() const { return m_rowsLayout; }
    TrainingComputerInfo* trainingComputerInfo() const { return m_tcInfo; }

signals:
    void SIGNAL_processesOnGoing(int processCount, int errorCount, int completeCount,
                                 bool completedSuccessfully);
    void SIGNAL_syncCompletedSuccessfully(QString hrmAddress, QString hrmID);
    void SIGNAL_tryToReestablishConnection(QString wristUnitAddress);
    void SIGNAL_reEstablishingConnectionFailed(QString wristUnitAddress);

public slots:
    void SLOT_manageSyncProcesses(CorvidTransferWidget* sync, Corvid::SyncProcessState state);
    void SLOT_wizCommand(Corvid::CVCommand command);
    void SLOT_tryToReestablishConnection(QString wristUnitAddress);
    void SLOT_reEstablishingConnectionFailed(QString wristUnitAddress);

private slots:
    void SLOT_syncCompletedSuccessfully(QString hrmAddress, QString hrmID);

private:
    void setUpPage();
    void createSyncPools();
    void deleteSyncPools();
    void deleteTrainingComputerInfo();
    void addSyncProcess(HRMLocal* hrm);
    // The wizard shows this page now.
    bool shownByWizard() const;
    void updateHeader();

    QWizard* m_wizard;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_rowsWidget = nullptr;
    QGridLayout* m_rowsLayout = nullptr;
    // The strip goes with its row in the activity service and with the
    // wizard's children otherwise, so it is watched rather than trusted.
    QPointer<TrainingComputerInfo> m_tcInfo;
    SyncPool* m_running = nullptr;
    SyncPool* m_errors = nullptr;
    SyncPool* m_completed = nullptr;
    // Rows of the running pool whose last run was cancelled for the program
    // update.
    QSet<CorvidTransferWidget*> m_cancelledForUpdate;
    DataSynchronizerFactory* m_syncFactory;
};
