// The seven-page synchronisation wizard inside the program's hidden main
// window, below its header: it owns the pages and the step list, sets the
// buttons for each page, decides which training computer may be taken
// now, and is the hub between the main controller (which calls it) and the
// pages (which ask it through signals). Everything runs in the GUI thread.
#pragma once

#include "corvid/ground/corvidglobals.h"
#include "corvid/ground/states.h"
#include "corvid/ui/wizard/wizardtypes.h"

#include "liborvo/monitor/description.h"

#include <QRect>
#include <QString>
#include <QWizard>

class ActivateTrainingComputerPage;
class AuthorizationPage;
class ConnectDataTransferUnitPage;
class ConnectionModel;
class DataSynchronizerFactory;
class DescriptionModel;
class DeviceListPage;
class HRMLocal;
class PairingPage;
class QLabel;
class TransferPage;
class WelcomePage;
class WizIconWidget;

class CorvidWizard : public QWizard {
    Q_OBJECT
public:
    // geometry: the area below the main window's header; its top sizes the
    // pages.
    CorvidWizard(QWidget* parent, int runMode, DataSynchronizerFactory* syncFactory,
                 CorvidGlobals::LinkType::Type linkType, QRect geometry, DescriptionModel* availableDevices,
                 ConnectionModel* connectedDevices);
    ~CorvidWizard() override;

    void resetWizard();
    // Steps next() or back() as many times as the ids differ; the pages'
    // own flow may land elsewhere.
    void moveToPage(int id);
    int selectedAction() const { return m_selectedAction; }
    int syncProcessCount() const;
    bool canAcceptDevice(const QString& address, const QString& identifier, const QString& model);
    void setPairingInfo(const QString& sid, const QString& identifier, const QString& address,
                        const QString& model);

    void setVisible(bool visible) override;

    int runMode() const { return m_runMode; }
    bool allSucceeded() const { return m_allSucceeded; }
    bool installerRunning() const { return m_installerRunning; }
    CorvidGlobals::LinkType::Type linkType() const { return m_linkType; }
    WizIconWidget* stepList() const { return m_stepList; }
    QLabel* logo() const { return m_logo; }
    WelcomePage* welcomePage() const { return m_welcome; }
    ConnectDataTransferUnitPage* connectPage() const { return m_connect; }
    ActivateTrainingComputerPage* activatePage() const { return m_activate; }
    DeviceListPage* deviceListPage() const { return m_deviceList; }
    PairingPage* pairingPage() const { return m_pairing; }
    AuthorizationPage* authorizationPage() const { return m_authorization; }
    TransferPage* transferPage() const { return m_transfer; }

signals:
    void SIGNAL_setWizardVisible(bool visible);
    void SIGNAL_notifySyncProcessState(QString title, QString message, int processCount, int errorCount,
                                       int completeCount, bool resetWiz);
    void SIGNAL_syncCompletedSuccessfully(QString hrmAddress, QString hrmID);
    // Relayed from the device list page: pair with the training computer
    // picked there.
    void SIGNAL_authenticate(Orvo::Monitor::Description description);
    void SIGNAL_cancelAuthentication();
    void SIGNAL_shutDownCorvid();
    void SIGNAL_tryToReestablishConnection(QString wristUnitAddress);
    void SIGNAL_reEstablishingConnectionFailed(QString wristUnitAddress);
    void SIGNAL_setWizardHeader(QString header);
    void SIGNAL_showWristUnitSettings(HRMLocal* hrmLocal);

public slots:
    void addAndRunNewSyncProcess(HRMLocal* hrmLocal);
    void stopAndRemoveSyncProcess(QString hrmIdentifier);
    void SLOT_restoreWindow();
    void SLOT_processesOnGoing(int processCount, int errorCount, int completeCount, bool completedSuccessfully);
    void SLOT_wizCommand(Corvid::CVCommand command);
    void SLOT_showListOfDevices();
    void SLOT_dtuConnected(CorvidGlobals::LinkType::Type type);
    void SLOT_dtuDisconnected();
    void SLOT_trainingComputerDisconnected(QString hrmIdentifier);
    void SLOT_trainingComputerOnline(HRMLocal* hrmLocal);
    void SLOT_trainingComputerOffline(QString hrmIdentifier);
    void SLOT_deviceAppeared();
    void SLOT_setSelectedAction(Corvid::CVSelectedAction::Selection selection);
    void SLOT_tryToReestablishConnection(QString wristUnitAddress);
    void SLOT_reEstablishingConnectionFailed(QString wristUnitAddress);
    void SLOT_showWelcomePage();

private slots:
    void SLOT_currentIdChanged(int id);
    void SLOT_wizardFinished(int id);
    void SLOT_showButton(QWizard::WizardButton pb, bool show);
    void SLOT_enableButton(QWizard::WizardButton pb, bool enable);
    void SLOT_focusButton(QWizard::WizardButton pb);
    void SLOT_installerRunning();
    void SLOT_installerCanceled();

protected:
    // Closing the wizard closes the main window instead.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPages(DescriptionModel* availableDevices, ConnectionModel* connectedDevices);
    void createStepList();
    void placeLogo();
    void updateStepList();
    void enterTransferPage();
    bool loginKnown();
    void setPagesLinkType(int type, const QString& modelName);

    WizIconWidget* m_stepList = nullptr;
    DataSynchronizerFactory* m_syncFactory;
    int m_runMode;
    bool m_allSucceeded = false;
    bool m_installerRunning = false;
    CorvidGlobals::LinkType::Type m_linkType;
    Corvid::CVSelectedAction::Selection m_selectedAction = Corvid::CVSelectedAction::SELECTED_NOTHING;

    int m_top;
    QLabel* m_logo = nullptr;
    WelcomePage* m_welcome = nullptr;
    ConnectDataTransferUnitPage* m_connect = nullptr;
    ActivateTrainingComputerPage* m_activate = nullptr;
    DeviceListPage* m_deviceList = nullptr;
    PairingPage* m_pairing = nullptr;
    AuthorizationPage* m_authorization = nullptr;
    TransferPage* m_transfer = nullptr;
};
