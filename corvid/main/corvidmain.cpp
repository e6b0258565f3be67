#include "corvid/main/corvidmain.h"

#include "corvid/core/applog.h"
#include "corvid/core/appsettings.h"
#include "corvid/core/common.h"
#include "corvid/core/devicemodels.h"
#include "corvid/core/hrmlocal.h"
#include "corvid/core/initializer.h"
#include "corvid/core/listener.h"
#include "corvid/core/programinfo.h"
#include "corvid/core/uitext.h"
#include "corvid/core/weblinks.h"
#include "corvid/settings/window/wristunitsettingsframe.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidnotificationpopup.h"
#include "corvid/ui/corvidtrayicon.h"
#include "corvid/ui/dockframe.h"
#include "corvid/ui/maindialogs.h"
#include "corvid/ui/settingsframe.h"
#include "corvid/ui/tools.h"
#include "corvid/ui/wizard/corvidwizard.h"

#include "liborvo/monitor/description.h"
#include "liborvo/system/exception.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QUrl>

namespace {

// The model name the device library reports for the unit on the direct
// cable; the transfer-unit messages name it.
const char* const kCorvidMainPloverName = "Plover";

std::function<bool()>& corvidMainTrayCheck() {
    static std::function<bool()> check;
    return check;
}

bool corvidMainHasTray() {
    const std::function<bool()>& check = corvidMainTrayCheck();
    return check ? check() : QSystemTrayIcon::isSystemTrayAvailable();
}

QString corvidMainChannelName(const Orvo::Monitor::Channel* channel) {
    return channel ? QString::fromStdU16String(channel->trademark()) : QString();
}

int corvidMainChannelLinkType(const Orvo::Monitor::Channel* channel) {
    return Common::linkTypeFromName(corvidMainChannelName(channel));
}

// The text that tells which unit to take away when another transfer unit
// comes: by how many other kinds are present, which kinds are present at
// all, and the new unit's kind. 0 for any other combination.
int corvidMainAnotherChannelText(int otherCount, bool tethraPresent, bool grommetPresent, int newLinkType) {
    using CorvidGlobals::LinkType::Ferrule;
    using CorvidGlobals::LinkType::Grommet;
    using CorvidGlobals::LinkType::Tethra;
    if (otherCount == 1) {
        if (!tethraPresent) {
            if (newLinkType == Grommet)
                return 65;
            if (newLinkType == Ferrule)
                return 66;
        } else if (!grommetPresent) {
            if (newLinkType == Tethra)
                return 67;
            if (newLinkType == Ferrule)
                return 68;
        } else {
            if (newLinkType == Tethra)
                return 69;
            if (newLinkType == Grommet)
                return 70;
        }
    } else if (otherCount == 2) {
        if (newLinkType == Ferrule)
            return 71;
        if (newLinkType == Grommet)
            return 72;
        if (newLinkType == Tethra)
            return 73;
    }
    return 0;
}

} // namespace

void CorvidMain::setSystemTrayCheck(std::function<bool()> check) {
    corvidMainTrayCheck() = std::move(check);
}

CorvidMain::CorvidMain(const QString& language, const QString& logFilePath, QWidget* parent)
    : QWidget(parent), m_logFilePath(logFilePath), m_language(language) {
    hide();
    setObjectName(QStringLiteral("CorvidMain"));
    setWindowFlags(Qt::FramelessWindowHint);

    m_syncFactory = new DataSynchronizerFactory(this);

    readSystemProxy();
    // Whether a proxy password is set is all the log needs to tell.
    AppLog::write(1, QStringLiteral("Using proxy '%0' with port '%1', proxy user '%2' proxy password %3")
                         .arg(AppSettings::proxyAddress(), QString::number(AppSettings::proxyPort()),
                              AppSettings::proxyUsername(),
                              AppSettings::proxyPassword().isEmpty() ? QStringLiteral("not set")
                                                                     : QStringLiteral("set")));

    storeProgramInfo(m_language);
    setWindowTitle(uiText(77));
    AppSettings::clearSyncCounter(QString());
    if (AppSettings::appRunMode() == 0) {
        AppSettings::clearSessionCredentials();
        AppSettings::setShowPopup(1);
    }
    qRegisterMetaType<Orvo::Monitor::Abstract*>("Orvo::Monitor::Abstract");

    if (corvidMainHasTray())
        createTrayIcon();

    qApp->setStyleSheet(QString::fromUtf8(Tools::loadStyleSheet(QStringLiteral("corvid_styles"))));

    m_initializer = new Initializer(this);
    connect(m_initializer, &Initializer::initializationFailure, this, &CorvidMain::showRunOrvodDialog,
            Qt::DirectConnection);
    connect(m_initializer, &Initializer::daemonInitialized, this, &CorvidMain::listenerCreated,
            Qt::DirectConnection);
    m_initializer->start();
}

CorvidMain::~CorvidMain() {
    // The wizard's pages show the models: it goes before them.
    delete m_wizard;
    m_wizard = nullptr;
    delete m_popup.data();
    delete m_dialog.data();
    delete m_settingsWindow.data();
    delete m_wristUnitSettingsWindow.data();
    delete m_channelModel;
    delete m_descriptionModel;
    delete m_connectionModel;
}

CorvidNotificationPopup* CorvidMain::popup() const {
    return m_popup;
}

CorvidDialog* CorvidMain::dialog() const {
    return m_dialog;
}

CorvidDialog* CorvidMain::settingsWindow() const {
    return m_settingsWindow;
}

CorvidDialog* CorvidMain::wristUnitSettingsWindow() const {
    return m_wristUnitSettingsWindow;
}

WristUnitSettingsFrame* CorvidMain::wristUnitSettingsFrame() const {
    return m_wristUnitSettingsFrame;
}

void CorvidMain::createTrayIcon() {
    m_trayIcon = new CorvidTrayIcon(this);
    m_trayIcon->setActionsEnabled(false);
    connect(m_trayIcon, &CorvidTrayIcon::SIGNAL_about, this, &CorvidMain::SLOT_about);
    connect(m_trayIcon, &CorvidTrayIcon::SIGNAL_showSettings, this, &CorvidMain::SLOT_showSettings);
    connect(m_trayIcon, &CorvidTrayIcon::SIGNAL_showWristUnitSettings, this, &CorvidMain::SLOT_runWristUnitSettings);
    connect(m_trayIcon, &CorvidTrayIcon::SIGNAL_iconDoubleclicked, this, &CorvidMain::SLOT_showWelcomeDialog);
    connect(m_trayIcon, &CorvidTrayIcon::SIGNAL_showParent, this, &CorvidMain::SLOT_showNhide);
    connect(m_trayIcon, &CorvidTrayIcon::SIGNAL_showSysLog, this, &CorvidMain::SLOT_showCorvidLog);
}

void CorvidMain::listenerCreated(ListenerExtension* listener) {
    m_listener = listener;
    try {
        using L = ListenerExtension;
        const auto blocking = Qt::BlockingQueuedConnection;
        // Each model hears a report before this object does, so that the
        // slots here find the models up to date.
        m_channelModel = new ChannelModel(this);
        connect(listener, &L::SIGNAL_available, m_channelModel, &ChannelModel::SLOT_available, blocking);
        connect(listener, &L::SIGNAL_unavailable, m_channelModel, &ChannelModel::SLOT_unavailable, blocking);
        connect(listener, &L::SIGNAL_available, this, &CorvidMain::SLOT_channelOpen, blocking);
        connect(listener, &L::SIGNAL_unavailable, this, &CorvidMain::SLOT_channelClosed, blocking);

        m_descriptionModel = new DescriptionModel(this);
        connect(listener, &L::SIGNAL_appeared, m_descriptionModel, &DescriptionModel::SLOT_appeared, blocking);
        connect(listener, &L::SIGNAL_disappeared, m_descriptionModel, &DescriptionModel::SLOT_disappeared,
                blocking);
        connect(listener, &L::SIGNAL_disappeared, this, &CorvidMain::SLOT_deviceDisappeared);

        m_connectionModel = new ConnectionModel(this);
        connect(listener, &L::SIGNAL_connected, m_connectionModel, &ConnectionModel::SLOT_connected, blocking);
        connect(listener, &L::SIGNAL_disconnected, m_connectionModel, &ConnectionModel::SLOT_disconnected,
                blocking);
        connect(listener, &L::SIGNAL_unsupportedWristUnitMounted, this,
                &CorvidMain::SLOT_showUnsupportedWristUnitMessage);
        connect(listener, &L::SIGNAL_showOfflineWristUnitMessage, this,
                &CorvidMain::SLOT_showOfflineWristUnitMessage);
        connect(listener, &L::SIGNAL_uninitializedIdentifier, this, &CorvidMain::SLOT_uninitializedIdentifier);

        connect(listener, &L::SIGNAL_wuOnline, this, &CorvidMain::SLOT_trainingComputerOnline, blocking);
        connect(listener, &L::SIGNAL_wuOffline, this, &CorvidMain::SLOT_trainingComputerOffline, blocking);

        listener->startup();

        if (m_trayIcon)
            m_trayIcon->setActionsEnabled(true);
        createWizard(AppSettings::appRunMode(), 0);
    } catch (const Orvo::Exception::Abstract&) {
        showRunOrvodDialog();
    }
}

int CorvidMain::currentLinkType() const {
    if (!m_channelModel || m_channelModel->rowCount() == 0)
        return 0;
    return Common::linkTypeFromName(m_channelModel->data(m_channelModel->index(0, 0)).toString());
}

void CorvidMain::createWizard(int appRunMode, int linkType) {
    if (m_wizard && children().contains(m_wizard)) {
        delete m_wizard;
        m_wizard = nullptr;
    }
    setFixedSize(kFixedWidth, kFixedHeight);
    Tools::placeNearParent(this, nullptr);

    // A wizard made again comes with a title bar of its own.
    delete m_titleBar;
    m_titleBar = new DockFrame(this, uiApplicationName());
    m_titleBar->setFrameGeometry(1, 1, kFixedWidth - 2, kTitleBarHeight);
    if (AppSettings::serviceMode() == 1)
        connect(m_titleBar, &DockFrame::SIGNAL_close, this, &QWidget::close);
    else
        connect(m_titleBar, &DockFrame::SIGNAL_show, this, &CorvidMain::SLOT_showNhide);
    m_titleBar->addHelpButton();
    connect(m_titleBar, &DockFrame::SIGNAL_openHelp, this, &CorvidMain::SLOT_showHelp);

    const QRect below(1, kTitleBarHeight + 1, kFixedWidth - 2, kFixedHeight - kTitleBarHeight - 2);
    m_wizard = new CorvidWizard(this, appRunMode, m_syncFactory,
                                static_cast<CorvidGlobals::LinkType::Type>(linkType), below,
                                m_descriptionModel, m_connectionModel);
    connect(m_wizard, &CorvidWizard::SIGNAL_notifySyncProcessState, this, &CorvidMain::SLOT_createCorvidMessage);
    connect(m_wizard, &CorvidWizard::SIGNAL_notifySyncProcessState, this,
            &CorvidMain::SLOT_changeTrayIconProcessState);
    connect(m_wizard, &CorvidWizard::SIGNAL_setWizardVisible, this, &CorvidMain::SLOT_showNhide);
    connect(m_wizard, &CorvidWizard::SIGNAL_shutDownCorvid, this, &CorvidMain::SLOT_quitCorvid);
    connect(m_wizard, &CorvidWizard::SIGNAL_setWizardHeader, m_titleBar, &DockFrame::SLOT_setTitle);
    connect(this, &CorvidMain::SIGNAL_reEstablishingConnectionFailed, m_wizard,
            &CorvidWizard::SLOT_reEstablishingConnectionFailed);
    connect(m_wizard, &CorvidWizard::SIGNAL_showWristUnitSettings, this, &CorvidMain::SLOT_showWristUnitSettings);

    SLOT_showNhide(appRunMode == 0);

    if (m_trayIcon)
        m_trayIcon->setTrayState(0);
    if (AppSettings::serviceMode() == 1)
        decorateDialog(this);
}

void CorvidMain::SLOT_singleAppMessage(QString) {
    SLOT_showNhide(true);
}

void CorvidMain::SLOT_showNhide(bool visible) {
    if (visible) {
        if (!m_wizard)
            createWizard(AppSettings::appRunMode(), currentLinkType());
        show();
        raise();
        activateWindow();
        m_wizard->SLOT_restoreWindow();
        SLOT_deletePopupMessage();
        return;
    }
    if (m_wizard && m_wizard->currentId() != Corvid::PAGE_TRANSFER)
        m_wizard->resetWizard();
    hide();
    if (!m_trayIcon)
        return;
    if (m_wizard && m_wizard->currentId() == Corvid::PAGE_TRANSFER && m_wizard->syncProcessCount() > 0) {
        m_trayIcon->synchronizeAction()->setEnabled(false);
        return;
    }
    m_trayIcon->setActionsEnabled(true);
}

void CorvidMain::closeEvent(QCloseEvent* event) {
    if (m_trayIcon && m_trayIcon->isVisible() && m_listener && m_listener->connectionAlive()) {
        event->ignore();
        if (m_wizard && m_wizard->selectedAction() != Corvid::CVSelectedAction::SELECTED_TC_SETTINGS)
            m_wizard->resetWizard();
        hide();
        return;
    }
    event->accept();
    qApp->quit();
}

void CorvidMain::SLOT_quitCorvid() {
    close();
    qApp->quit();
}

void CorvidMain::replaceDialog(CorvidDialog* dialog) {
    deleteDialog();
    m_dialog = dialog;
}

void CorvidMain::deleteDialog() {
    // Later: the dialog may be the sender of the signal that brought us
    // here.
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
    }
    m_dialog = nullptr;
}

void CorvidMain::showRunOrvodDialog() {
    replaceDialog(createRunServiceDialog(isVisible()));
    connect(m_dialog, &CorvidDialog::SIGNAL_closed, this, &CorvidMain::SLOT_quitCorvid);
    m_dialog->show();
    m_dialog->raise();
}

bool CorvidMain::listenerReachable() {
    if (m_listener && m_listener->connectionAlive())
        return true;
    AppLog::write(0, QStringLiteral("listener lost connection..."));
    showRunOrvodDialog();
    return false;
}

void CorvidMain::refreshTray() {
    SLOT_changeTrayIconProcessState(QString(), QString(), m_wizard ? m_wizard->syncProcessCount() : 0, 0, 0,
                                    false);
}

void CorvidMain::SLOT_changeTrayIconProcessState(QString, QString, int processCount, int, int, bool) {
    if (!m_trayIcon)
        return;
    m_trayIcon->setRunningSyncCount(processCount);
    if (!m_connectionModel || !m_descriptionModel)
        return;
    if (m_wizard)
        AppLog::write(0, QStringLiteral("wizard->syncProcessCount() = %0").arg(m_wizard->syncProcessCount()));
    AppLog::write(0, QStringLiteral("descModel->rowCount() = %0").arg(m_descriptionModel->rowCount()));
    AppLog::write(0, QStringLiteral("connModel->rowCount() = %0").arg(m_connectionModel->rowCount()));
    if (m_descriptionModel->rowCount() == 0 && m_connectionModel->rowCount() == 0)
        m_trayIcon->setTrayState(0);
    else if (m_wizard && m_wizard->syncProcessCount() > 0)
        m_trayIcon->setTrayState(2);
    else
        m_trayIcon->setTrayState(1);
}

void CorvidMain::SLOT_createCorvidMessage(QString title, QString message, int, int, int, bool resetWizard) {
    if (isVisible() || title.isEmpty() || message.isEmpty() || AppSettings::showPopup() != 1)
        return;
    deleteDialog();
    SLOT_deletePopupMessage();
    m_popup = new CorvidNotificationPopup(this, title, message, kPopupDisplayTime);
    connect(m_popup, &CorvidNotificationPopup::SIGNAL_clicked, this, &CorvidMain::SLOT_messageClicked);
    connect(m_popup, &CorvidNotificationPopup::SIGNAL_msgCloseTimerEnd, this, &CorvidMain::SLOT_deletePopupMessage);
    if (AppSettings::serviceMode() != 1 && resetWizard)
        connect(m_popup, &CorvidNotificationPopup::SIGNAL_msgCloseTimerEnd, this,
                &CorvidMain::SLOT_resetCorvidWizard);
    m_popup->showMessage();
}

void CorvidMain::SLOT_messageClicked(QString source) {
    if (source != QLatin1String("popup"))
        return;
    SLOT_showNhide(true);
    SLOT_deletePopupMessage();
}

void CorvidMain::SLOT_deletePopupMessage() {
    // Later, for the same reason as a dialog.
    if (m_popup) {
        if (CorvidDialog* frame = m_popup->messageFrame())
            frame->hide();
        m_popup->deleteLater();
    }
    m_popup = nullptr;
}

void CorvidMain::SLOT_resetCorvidWizard() {
    if (m_wizard)
        m_wizard->resetWizard();
    setFixedSize(kFixedWidth, kFixedHeight);
    Tools::placeNearParent(this, nullptr);
}

void CorvidMain::SLOT_showWelcomeDialog() {
    if (!m_wizard || !m_listener || !m_listener->connectionAlive()) {
        AppLog::write(0, QStringLiteral("listener lost connection..."));
        showRunOrvodDialog();
        return;
    }
    m_wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_NOTHING);
    m_wizard->resetWizard();
    SLOT_showNhide(true);
    if (m_trayIcon)
        m_trayIcon->setActionsEnabled(true);
}

void CorvidMain::SLOT_runWristUnitSettings() {
    if (!m_wizard || !m_listener || !m_listener->connectionAlive()) {
        AppLog::write(0, QStringLiteral("listener lost connection..."));
        showRunOrvodDialog();
        return;
    }
    using namespace CorvidGlobals;
    if (m_channelModel->hasLinkType(LinkType::Grommet) && currentLinkType() == LinkType::Grommet)
        m_wizard->SLOT_dtuConnected(LinkType::Grommet);
    m_wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_TC_SETTINGS);
    m_wizard->moveToPage(Corvid::PAGE_CONNECT_DTU);
    HRMLocal* device =
        m_connectionModel->findByLinkType(static_cast<LinkType::Type>(currentLinkType()));
    if (m_channelModel->hasLinkType(LinkType::Tethra) && device && device->online()) {
        m_wizard->moveToPage(Corvid::PAGE_TRANSFER);
        SLOT_showNhide(false);
    } else {
        SLOT_showNhide(true);
    }
}

void CorvidMain::SLOT_showSettings() {
    if (!listenerReachable())
        return;
    if (!m_settingsWindow) {
        m_settingsWindow = createSettingsDialog();
        connect(m_settingsWindow, &CorvidDialog::SIGNAL_closed, this, &CorvidMain::SLOT_settingsClosed);
        auto* frame = new SettingsFrame(m_descriptionModel, m_connectionModel, currentLinkType(), m_listener,
                                        m_settingsWindow);
        using L = ListenerExtension;
        connect(m_listener, &L::SIGNAL_available, frame, &SettingsFrame::SLOT_channelOpen);
        connect(m_listener, &L::SIGNAL_unavailable, frame, &SettingsFrame::SLOT_channelClosed);
        connect(m_listener, &L::SIGNAL_appeared, frame, &SettingsFrame::SLOT_appeared);
        connect(m_listener, &L::SIGNAL_connected, frame, &SettingsFrame::SLOT_connected);
        connect(m_listener, &L::SIGNAL_disconnected, frame, &SettingsFrame::SLOT_disconnected);
        m_settingsWindow->setContent(frame);
        if (AppSettings::serviceMode() == 1)
            decorateDialog(m_settingsWindow);
        m_settingsWindow->showHelpButton();
        connect(m_settingsWindow, &CorvidDialog::SIGNAL_openHelp, this, &CorvidMain::SLOT_showHelp);
    }
    m_settingsWindow->show();
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
    if (m_trayIcon)
        m_trayIcon->setActionsEnabled(false);
}

void CorvidMain::SLOT_settingsClosed() {
    if (m_settingsWindow) {
        m_settingsWindow->hide();
        m_settingsWindow->deleteLater();
    }
    m_settingsWindow = nullptr;
    if (m_trayIcon)
        m_trayIcon->setActionsEnabled(true);
}

void CorvidMain::SLOT_showWristUnitSettings(HRMLocal* device) {
    if (!listenerReachable())
        return;
    if (!m_wristUnitSettingsWindow) {
        m_wristUnitSettingsWindow = createWristUnitSettingsDialog();
        m_wristUnitSettingsFrame = new WristUnitSettingsFrame(device, currentLinkType(), m_wristUnitSettingsWindow);
        WristUnitSettingsFrame* frame = m_wristUnitSettingsFrame;
        using L = ListenerExtension;
        connect(m_listener, &L::SIGNAL_available, frame, &WristUnitSettingsFrame::SLOT_channelOpen);
        connect(m_listener, &L::SIGNAL_unavailable, frame, &WristUnitSettingsFrame::SLOT_channelClosed);
        connect(this, &CorvidMain::SIGNAL_reEstablishingConnectionFailed, frame,
                &WristUnitSettingsFrame::SLOT_reEstablishingConnectionFailed);
        connect(m_listener, &L::SIGNAL_deviceAboutToBeDisconnected, frame, &WristUnitSettingsFrame::SLOT_disconnected);
        connect(m_listener, &L::SIGNAL_deviceAboutToBeOffline, frame, &WristUnitSettingsFrame::SLOT_offline);
        m_wristUnitSettingsWindow->setContent(frame);
        if (AppSettings::serviceMode() == 1)
            decorateDialog(m_wristUnitSettingsWindow);
        m_wristUnitSettingsWindow->showHelpButton();
        connect(m_wristUnitSettingsWindow, &CorvidDialog::SIGNAL_openHelp, this, &CorvidMain::SLOT_showHelp);
    }
    // Where the main window stood, pulled back onto the screen.
    QPoint place = pos();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = m_wristUnitSettingsWindow->sizeHint().expandedTo(m_wristUnitSettingsWindow->size());
        place.setX(qMax(area.left(), qMin(place.x(), area.right() + 1 - size.width())));
        place.setY(qMax(area.top(), qMin(place.y(), area.bottom() + 1 - size.height())));
    }
    m_wristUnitSettingsWindow->move(place);
    if (m_wizard)
        m_wizard->close();
    m_wristUnitSettingsWindow->show();
    m_wristUnitSettingsWindow->raise();
    m_wristUnitSettingsWindow->activateWindow();
    if (m_trayIcon)
        m_trayIcon->setActionsEnabled(false);
}

void CorvidMain::openUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

void CorvidMain::SLOT_about() {
    replaceDialog(createAboutDialog());
    m_dialog->show();
    m_dialog->raise();
}

void CorvidMain::SLOT_showHelp() {
    openUrl(QUrl(helpUrl()));
}

void CorvidMain::SLOT_showCorvidLog() {
    openUrl(QUrl::fromLocalFile(m_logFilePath));
}

void CorvidMain::SLOT_showMessage(QString text) {
    replaceDialog(Common::createMessageDialog(text, nullptr));
    m_dialog->show();
    m_dialog->raise();
}

void CorvidMain::SLOT_showUnsupportedWristUnitMessage() {
    const QString guidance = AppSettings::serviceMode() == 1 ? uiText(48).arg(uiText(76))
                                                              : uiText(49).arg(uiText(75));
    SLOT_showMessage(uiText(46) + guidance);
}

void CorvidMain::SLOT_uninitializedIdentifier() {
    SLOT_showMessage(uiText(47));
}

void CorvidMain::SLOT_showOfflineWristUnitMessage() {}

void CorvidMain::SLOT_channelOpen(const Orvo::Monitor::Channel* channel) {
    AppLog::write(1, QStringLiteral("%0 found.").arg(corvidMainChannelName(channel)));
    deleteDialog();
    if (m_channelModel && m_channelModel->rowCount() == 1) {
        if (m_wizard)
            m_wizard->SLOT_dtuConnected(
                static_cast<CorvidGlobals::LinkType::Type>(corvidMainChannelLinkType(channel)));
        return;
    }
    SLOT_anotherChannelConnected(channel);
}

void CorvidMain::SLOT_anotherChannelConnected(const Orvo::Monitor::Channel* channel) {
    AppLog::write(1, QStringLiteral("%0 found.").arg(corvidMainChannelName(channel)));
    deleteDialog();
    if (!m_channelModel)
        return;
    const int others = m_channelModel->otherLinkNames(channel).size();
    const int text = corvidMainAnotherChannelText(others, m_channelModel->hasLinkType(CorvidGlobals::LinkType::Tethra),
                                                  m_channelModel->hasLinkType(CorvidGlobals::LinkType::Grommet),
                                                  corvidMainChannelLinkType(channel));
    if (text == 0)
        return;
    QString message = uiText(text);
    message.replace(QStringLiteral("%0"), QLatin1String(kCorvidMainPloverName));
    SLOT_showMessage(message);
}

void CorvidMain::SLOT_channelClosed(const Orvo::Monitor::Channel* channel) {
    if (channel)
        AppLog::write(1, QStringLiteral("%0 removed.").arg(corvidMainChannelName(channel)));
    else
        AppLog::write(1, QStringLiteral("Unidentified device removed."));
    const int remaining = m_channelModel ? m_channelModel->rowCount() : 0;
    AppLog::write(0, QStringLiteral("Channel list count %0").arg(remaining));
    if (!m_wizard)
        return;
    if (remaining == 0) {
        // Without the channel its kind is unknown: taken as not the cable.
        if (corvidMainChannelLinkType(channel) != CorvidGlobals::LinkType::Tethra && !m_wristUnitSettingsFrame) {
            m_wizard->SLOT_dtuDisconnected();
            m_wizard->resetWizard();
        }
        return;
    }
    m_wizard->SLOT_dtuConnected(static_cast<CorvidGlobals::LinkType::Type>(currentLinkType()));
}

void CorvidMain::SLOT_deviceDisappeared(const Orvo::Monitor::Description*) {
    refreshTray();
}

void CorvidMain::SLOT_trainingComputerOffline(HRMLocal* device) {
    if (m_wizard && device)
        m_wizard->SLOT_trainingComputerOffline(device->identifier());
}

void CorvidMain::SLOT_trainingComputerOnline(HRMLocal* device) {
    if (!m_wizard || !device || m_reconnectFailed)
        return;
    m_wizard->SLOT_trainingComputerOnline(device);
    if (m_wristUnitSettingsFrame)
        m_wristUnitSettingsFrame->SLOT_online(device);
}
