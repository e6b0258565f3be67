// The content of the program's settings dialog: general options (the
// notification popup, clearing the program's memory), the web login of the
// connected training computer (reached through the list of training
// computers a data transfer unit reports) and the network proxy. Accepting
// stores the options; a login to be remembered is first checked against the
// web service and stored only when the service accepts it. While a
// training computer's login shows, that training computer is told that the
// program works with it.
#pragma once

#include "corvid/ground/states.h"

#include "liborvo/monitor/description.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QModelIndex>
#include <QPointer>
#include <QString>

#include <functional>

class ConnectionModel;
class CorvidMovie;
class DescriptionModel;
class HRMLocal;
class ListenerExtension;
class LoginChecker;
class LoginFrame;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableView;

namespace Orvo {
namespace Monitor {
class Channel;
}
} // namespace Orvo

class SettingsFrame : public QFrame {
    Q_OBJECT
public:
    SettingsFrame(DescriptionModel* descriptions, ConnectionModel* connections, int linkType,
                  ListenerExtension* listener, QWidget* parent);
    ~SettingsFrame() override;

    // Whether the link to the device service is up; the listener's own
    // answer unless a test puts another in.
    void setServiceConnectedCheck(std::function<bool()> check);

    QTabWidget* tabWidget() const { return m_tabWidget; }
    QStackedWidget* userPages() const { return m_stack; }
    QCheckBox* notifyWithPopup() const { return m_cbNotify; }
    QPushButton* resetButton() const { return m_pbReset; }
    QLabel* noDeviceLabel() const { return m_lblNoWU; }
    QRadioButton* noProxy() const { return m_rbNoProxy; }
    QRadioButton* proxyAutomatic() const { return m_rbAuto; }
    QRadioButton* proxyManual() const { return m_rbManual; }
    QLineEdit* proxyAddress() const { return m_leAddress; }
    QLineEdit* proxyPort() const { return m_lePort; }
    QLineEdit* proxyUsername() const { return m_leUser; }
    QLineEdit* proxyPassword() const { return m_lePassword; }
    LoginFrame* loginFrame() const { return m_loginFrame; }
    QTableView* deviceTable() const { return m_deviceTable; }
    QPushButton* nextButton() const { return m_nextButton; }
    HRMLocal* device() const { return m_device; }
    int linkType() const { return m_linkType; }
    // The last message popup shown; it deletes itself when closed.
    QWidget* lastMessage() const { return m_lastMessage; }

signals:
    void SIGNAL_authenticate(Orvo::Monitor::Description desc);
    void SIGNAL_sizeChanged();
    void SIGNAL_disableButton(QDialogButtonBox::StandardButton button, bool disable);

public slots:
    void SLOT_accepted();
    void SLOT_rejected();
    void SLOT_channelOpen(const Orvo::Monitor::Channel* channel);
    void SLOT_channelClosed(const Orvo::Monitor::Channel* channel);
    void SLOT_appeared(const Orvo::Monitor::Description* description);
    void SLOT_connected(HRMLocal* local);
    void SLOT_disconnected(HRMLocal* local);
    void SLOT_showHelp();

private slots:
    void on_pbResetTrainingComputers_clicked();
    void on_rbProxyManually_toggled(bool checked);
    void SLOT_changeTab(int tab);
    void SLOT_loginSuccessful();
    void SLOT_connectionError(Corvid::CVCommand command, Corvid::SyncPhaseState phaseState, QString message,
                              QString detailedHeader, QString detailedMessage);
    void SLOT_deviceSelected(QModelIndex index);
    void SLOT_deviceListClicked(QModelIndex index);
    void SLOT_nextClicked();
    void SLOT_backClicked();

private:
    void buildForm();
    void buildDeviceList();
    void showDeviceLogin();
    void takeDevice(HRMLocal* device);
    void letDeviceGo();
    void showOverlay();
    void removeOverlay();
    void showMessage(const QString& title, const QString& text);
    void rerunCurrentTab();

    QTabWidget* m_tabWidget = nullptr;
    QWidget* m_tabGeneral = nullptr;
    QWidget* m_tabUser = nullptr;
    QWidget* m_tabNetwork = nullptr;
    QCheckBox* m_cbNotify = nullptr;
    QPushButton* m_pbReset = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_lblNoWU = nullptr;
    QWidget* m_pageDeviceList = nullptr;
    QGridLayout* m_gridDeviceList = nullptr;
    QWidget* m_pageAuth = nullptr;
    QRadioButton* m_rbNoProxy = nullptr;
    QRadioButton* m_rbAuto = nullptr;
    QRadioButton* m_rbManual = nullptr;
    QLineEdit* m_leAddress = nullptr;
    QLineEdit* m_lePort = nullptr;
    QLineEdit* m_leUser = nullptr;
    QLineEdit* m_lePassword = nullptr;

    LoginFrame* m_loginFrame = nullptr;
    DescriptionModel* m_descriptions = nullptr;
    ConnectionModel* m_connections = nullptr;
    QTableView* m_deviceTable = nullptr;
    QPushButton* m_nextButton = nullptr;
    CorvidMovie* m_overlayMovie = nullptr;
    QLabel* m_overlay = nullptr;
    QPointer<CorvidMovie> m_rowWaitingMovie;
    QPointer<QLabel> m_rowWaitingLabel;
    QPointer<QLabel> m_listCover;
    int m_linkType = 0;
    ListenerExtension* m_listener = nullptr;
    HRMLocal* m_device = nullptr;
    LoginChecker* m_loginChecker = nullptr;
    std::function<bool()> m_serviceConnected;
    QPointer<QWidget> m_lastMessage;
};
