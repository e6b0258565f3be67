// The program's central object: a hidden, frameless main window that owns
// the tray icon, the synchronisation wizard, the popups and dialogs, the
// synchroniser factory and the device item models. It waits for the device
// service, wires the device listener to the rest of the program and turns
// each device event into work for the wizard, the tray and the dialogs.
// Everything here runs in the GUI thread; the listener's signals arrive
// from the device library's threads.
#pragma once

// A slot takes a description by value: its meta-object code needs the
// whole type.
#include "liborvo/monitor/description.h"

#include <QDateTime>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class AuthenticatorExtension;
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
    // Whether the unit is reached through the transfer unit in use: one with
    // an address on the Grommet, the Plover on its cable, any other on the
    // Ferrule.
    bool fitsCurrentLink(HRMLocal* device) const;
    // Four decimal digits, the same within one second.
    static QString makeSessionId();
    // Syncs only when the unit changed since the last sync; unchanged, a
    // manual start asks whether to sync anyway, an automatic one does
    // nothing.
    void startSyncWithValidation(const Orvo::Monitor::Description& description, bool manual);
    // Proves the pairing with the saved pass text, else pairs anew (never
    // unasked during an automatic sync whose saved text was refused).
    void authenticateDevice(const Orvo::Monitor::Description& description, bool autosync);
    void addPendingPairing(const QString& address);
    void removePendingPairing(const QString& address);
    QStringList pendingPairings() const;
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
    QString validatedAddress() const { return m_validatedAddress; }
    QString reconnectAddress() const { return m_reconnectAddress; }
    QString editedAddress() const { return m_editedAddress; }
    bool reconnectFailed() const { return m_reconnectFailed; }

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
    // The tray's Exit: ends the program, after an open training-computer
    // settings window has closed as its own Close closes it (unsaved
    // changes asked about, in a question that says the program ends; a
    // save, load or export under way ended first). Cancel there, or a
    // failed save, keeps the window and the program.
    void SLOT_exitCorvid();

    void SLOT_addAndRunNewCorvidProcess(HRMLocal* device);
    void SLOT_deviceAppeared(const Orvo::Monitor::Description* description);
    void SLOT_runSynchronizeProcess();
    void SLOT_authenticate(Orvo::Monitor::Description description);
    void SLOT_clearHRMtimestampAndAuthenticate();
    void SLOT_authenticated();
    void SLOT_deleteAuthenticator();
    void SLOT_syncSuccessful(QString hrmAddress, QString hrmID);
    void SLOT_saveHRMtimestamp(QString hrmAddress, QString hrmID);
    void SLOT_updateTouchedTimestamp(QString hrmAddress, QDateTime touched);
    void SLOT_wristUnitSettingsClosed();
    void SLOT_detachAndDeleteWristUnitSettings();
    void SLOT_syncPreviouslyEditedWristUnit();
    void SLOT_tryToReestablishConnection();
    void SLOT_tryToReestablishConnection(QString address);
    void SLOT_reEstablishingConnectionFailed(QString address);
    void SLOT_reEstablishQuestionClosed();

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
    void showPairingFailed(const QString& identifier);
    void deleteWristUnitSettingsWindow();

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
    QString m_validatedAddress;
    QString m_reconnectAddress;
    QString m_editedAddress;
    // The touched time the closed training-computer settings frame recorded.
    QDateTime m_editedTouched;
    bool m_reconnectFailed = false;
    // The current dialog is the question after an edited unit's window.
    bool m_dialogEndsReconnect = false;
    // The tray's Exit waits for the training-computer settings window to
    // close.
    bool m_exitAfterSettings = false;
    mutable QMutex m_pendingPairingsMutex;
    QStringList m_pendingPairings;
};
