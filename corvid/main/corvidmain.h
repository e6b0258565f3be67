// The program's central object: a hidden, frameless main window that owns
// the tray icon, the synchronisation wizard, the popups and dialogs, the
// synchroniser factory and the device item models. It waits for the device
// service, wires the device listener to the rest of the program and turns
// each device event into work for the wizard, the tray and the dialogs.
// Everything here runs in the GUI thread; the listener's signals arrive
// from the device library's threads.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ChannelModel;
class ConnectionModel;
class CorvidDialog;
class CorvidNotificationPopup;
class CorvidTrayIcon;
class CorvidWizard;
class DataSynchronizerFactory;
class DescriptionModel;
class DockFrame;
class HRMLocal;
class Initializer;
class ListenerExtension;
class QUrl;
class WristUnitSettingsFrame;

namespace Orvo {
namespace Monitor {
class Channel;
class Description;
} // namespace Monitor
} // namespace Orvo

class CorvidMain : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFixedWidth = 600;
    static constexpr int kFixedHeight = 440;
    static constexpr int kTitleBarHeight = 50;
    // How long a notification stays, in milliseconds.
    static constexpr int kPopupDisplayTime = 10000;

    // Waits for the device service from here on; when it runs already, the
    // listener, the models and the wizard exist when this returns.
    CorvidMain(const QString& language, const QString& logFilePath, QWidget* parent = nullptr);
    ~CorvidMain() override;

    // Whether the platform shows tray icons; tests put another answer in
    // (a null function puts the platform's back).
    static void setSystemTrayCheck(std::function<bool()> check);

    // The link type of the first transfer unit listed; 0 without one.
    int currentLinkType() const;
    void createWizard(int appRunMode, int linkType);
    static void openUrl(const QUrl& url);

    QString language() const { return m_language; }
    QString logFilePath() const { return m_logFilePath; }
    DataSynchronizerFactory* syncFactory() const { return m_syncFactory; }
    Initializer* initializer() const { return m_initializer; }
    DockFrame* titleBar() const { return m_titleBar; }
    CorvidWizard* wizard() const { return m_wizard; }
    CorvidTrayIcon* trayIcon() const { return m_trayIcon; }
    CorvidNotificationPopup* popup() const;
    CorvidDialog* dialog() const;
    CorvidDialog* settingsWindow() const;
    CorvidDialog* wristUnitSettingsWindow() const;
    WristUnitSettingsFrame* wristUnitSettingsFrame() const;
    // Never deleted here: the device library's threads may still report to
    // it until the process ends.
    ListenerExtension* listener() const { return m_listener; }
    ChannelModel* channelModel() const { return m_channelModel; }
    DescriptionModel* descriptionModel() const { return m_descriptionModel; }
    ConnectionModel* connectionModel() const { return m_connectionModel; }

signals:
    void SIGNAL_reEstablishingConnectionFailed(QString wristUnitAddress);

public slots:
    void SLOT_singleAppMessage(QString message);
    void SLOT_showNhide(bool visible);
    void SLOT_showWelcomeDialog();
    void SLOT_runWristUnitSettings();
    void SLOT_showWristUnitSettings(HRMLocal* device);
    void SLOT_showSettings();
    void SLOT_settingsClosed();
    void SLOT_about();
    void SLOT_showHelp();
    void SLOT_showCorvidLog();
    void SLOT_showMessage(QString text);
    void SLOT_showUnsupportedWristUnitMessage();
    void SLOT_uninitializedIdentifier();
    void SLOT_showOfflineWristUnitMessage();
    void SLOT_channelOpen(const Orvo::Monitor::Channel* channel);
    void SLOT_channelClosed(const Orvo::Monitor::Channel* channel);
    void SLOT_anotherChannelConnected(const Orvo::Monitor::Channel* channel);
    void SLOT_deviceDisappeared(const Orvo::Monitor::Description* description);
    void SLOT_trainingComputerOnline(HRMLocal* device);
    void SLOT_trainingComputerOffline(HRMLocal* device);
    void SLOT_changeTrayIconProcessState(QString title, QString message, int processCount, int errorCount,
                                         int completeCount, bool resetWizard);
    void SLOT_createCorvidMessage(QString title, QString message, int processCount, int errorCount,
                                  int completeCount, bool resetWizard);
    void SLOT_messageClicked(QString source);
    void SLOT_deletePopupMessage();
    void SLOT_resetCorvidWizard();
    void SLOT_quitCorvid();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void listenerCreated(ListenerExtension* listener);
    void showRunOrvodDialog();

private:
    void createTrayIcon();
    // Whether the listener exists and its link to the service is up; when
    // not, logs so and asks the user to start the service.
    bool listenerReachable();
    void replaceDialog(CorvidDialog* dialog);
    void deleteDialog();
    void refreshTray();

    DataSynchronizerFactory* m_syncFactory = nullptr;
    DockFrame* m_titleBar = nullptr;
    CorvidWizard* m_wizard = nullptr;
    CorvidTrayIcon* m_trayIcon = nullptr;
    QPointer<CorvidNotificationPopup> m_popup;
    QPointer<CorvidDialog> m_dialog;
    QPointer<CorvidDialog> m_settingsWindow;
    QPointer<CorvidDialog> m_wristUnitSettingsWindow;
    QPointer<WristUnitSettingsFrame> m_wristUnitSettingsFrame;
    QString m_logFilePath;
    ListenerExtension* m_listener = nullptr;
    ChannelModel* m_channelModel = nullptr;
    DescriptionModel* m_descriptionModel = nullptr;
    ConnectionModel* m_connectionModel = nullptr;
    Initializer* m_initializer = nullptr;
    QString m_language;
    bool m_reconnectFailed = false;
};
