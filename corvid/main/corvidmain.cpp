/*
 * Runs the program's main window and links the device listener, the wizard, the tray icon and the
 * settings windows. The constructor starts an initializer, and when that delivers the listener,
 * the models are connected before this object and the wizard is made. A connected unit goes to
 * SLOT_addAndRunNewCorvidProcess(), where the wizard's selected action decides between a sync and
 * the settings window. A unit that appears over Grommet first passes the touched-time check and
 * authenticateDevice(), then reaches the same slot. The validated, edited and reconnect addresses
 * carry the unit in question from one slot to a later one, and m_dialog holds one dialog at a
 * time.
 */
#include "corvid/main/corvidmain.h"

#include "corvid/ground/idlememory.h"
#include "corvid/ground/applog.h"
#include "corvid/presence/authenticator.h"
#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/presence/initializer.h"
#include "corvid/presence/listener.h"
#include "corvid/ground/programinfo.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/weblinks.h"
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
#include <QMutexLocker>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QUrl>

#include <cstdlib>

namespace {

// The model name the device library reports for the unit on the direct
// cable; the transfer-unit messages name it.
const char* const kCorvidMainPloverName = "Plover";

// The automatic sync is tried while fewer syncs than this failed in a row.
constexpr int kCorvidMainAutosyncAttempts = 5;
// A touched time this many seconds later, or a report this long after a
// successful sync, is the same state of the unit.
constexpr int kCorvidMainTouchedDrift = 2;
// Standard buttons of the questions.
constexpr int kCorvidMainYes = 16384;
// The four values equal those of QMessageBox::StandardButton, given here as plain integers for the
// button lists of the questions.
constexpr int kCorvidMainNo = 65536;
constexpr int kCorvidMainRetry = 524288;
constexpr int kCorvidMainCancel = 4194304;

// The unit's touched clock time (see Common::toQDateTime); 1970-01-01
// 00:00:00 when it reported none.
QDateTime corvidMainTouched(const Orvo::Monitor::Description& description) {
    if (description.touched().valid())
        return Common::toQDateTime(*description.touched());
    // This fallback makes a unit without a clock time look older than a stored time from 1970 on.
    // startSyncWithValidation() then finds a match: an automatic sync stops, and a manual one asks
    // first.
    return QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
}

std::function<bool()>& corvidMainTrayCheck() {
    // A static inside the function exists from the first call on, whatever the order of
    // initialization. It is returned by reference because setSystemTrayCheck() assigns through it.
    static std::function<bool()> check;
    return check;
}

bool corvidMainHasTray() {
    const std::function<bool()>& check = corvidMainTrayCheck();
    // An empty function converts to false, so Qt's own test applies until a replacement is set.
    return check ? check() : QSystemTrayIcon::isSystemTrayAvailable();
}

QString corvidMainChannelName(const Orvo::Monitor::Channel* channel) {
    // A null channel gives an empty name instead of a crash; SLOT_channelClosed() can be called
    // with one.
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
    // The channel model has taken in the new unit before this is asked, so the presence flags
    // include it while otherCount does not. Example: Ferrule is there and Grommet comes, which is
    // one other and no Tethra, so 65. If Tethra is there and Ferrule comes, Grommet is the missing
    // kind and the result is 68. With two others all three kinds are present and the new kind
    // alone decides.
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
    // The caller reads 0 as "show nothing"; it does not pass it to uiText(), where 0 is a real
    // text.
    return 0;
}

} // namespace

void CorvidMain::setSystemTrayCheck(std::function<bool()> check) {
    // Has to be called before the window is constructed, since the constructor asks once whether
    // there is a tray and does not ask again.
    corvidMainTrayCheck() = std::move(check);
}

CorvidMain::CorvidMain(const QString& language, const QString& logFilePath, QWidget* parent)
    : QWidget(parent), m_logFilePath(logFilePath), m_language(language) {
    hide();
    setObjectName(QStringLiteral("CorvidMain"));
    setWindowFlags(Qt::FramelessWindowHint);

    // Made before the initializer starts, because createWizard() hands this factory on to the
    // wizard.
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
    // Run mode 0 is also the mode in which createWizard() shows the window at once; in the other
    // modes the stored popup setting and the session credentials stay as they are.
    if (AppSettings::appRunMode() == 0) {
        AppSettings::clearSessionCredentials();
        AppSettings::setShowPopup(1);
    }
    qRegisterMetaType<Orvo::Monitor::Abstract*>("Orvo::Monitor::Abstract");

    // Without a tray m_trayIcon stays unset, so code that touches the icon has to test it first.
    // closeEvent() then also quits, since a hidden window could not be brought back from the tray.
    if (corvidMainHasTray())
        createTrayIcon();

    qApp->setStyleSheet(QString::fromUtf8(Tools::loadStyleSheet(QStringLiteral("corvid_styles"))));

    m_initializer = new Initializer(this);
    // A direct connection runs the slot inside the emit, so the initializer does not go on until
    // the slot has returned.
    connect(m_initializer, &Initializer::initializationFailure, this, &CorvidMain::showRunOrvodDialog,
            Qt::DirectConnection);
    connect(m_initializer, &Initializer::daemonInitialized, this, &CorvidMain::listenerCreated,
            Qt::DirectConnection);
    // Comes last: the result may arrive as soon as the initializer runs, and a signal sent before
    // the connections above would be lost.
    m_initializer->start();
}

CorvidMain::~CorvidMain() {
    // A pairing the unit never answered keeps its thread waiting; deleting
    // a running thread would end the program, so it is let go and ends with
    // the process.
    for (AuthenticatorExtension* pairing : findChildren<AuthenticatorExtension*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Two ties have to be cut. Without the disconnect a late finish would call slots of a
        // destroyed object, and without the cleared parent the base class would delete the running
        // thread along with the other children.
        if (pairing->isRunning()) {
            pairing->disconnect(this);
            pairing->setParent(nullptr);
        }
    }
    // The wizard's pages show the models: it goes before them.
    delete m_wizard;
    m_wizard = nullptr;
    // Null pointers are fine here, as deleting null does nothing. Dialogs made with a null parent
    // have no other owner, so they would be left over if this did not delete them.
    delete m_popup.data();
    delete m_dialog.data();
    delete m_settingsWindow.data();
    delete m_wristUnitSettingsWindow.data();
    // The models are children of this object and would go with it anyway. Deleting them here,
    // after the windows, fixes the order, and each removes itself from the parent's list, so none
    // is deleted twice.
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
    // The actions need a running listener. listenerCreated() enables them after the startup.
    m_trayIcon->setActionsEnabled(false);
    connect(m_trayIcon, &CorvidTrayIcon::SIGNAL_about, this, &CorvidMain::SLOT_about);
    connect(m_trayIcon, &CorvidTrayIcon::SIGNAL_showSettings, this, &CorvidMain::SLOT_showSettings);
    connect(m_trayIcon, &CorvidTrayIcon::SIGNAL_showWristUnitSettings, this, &CorvidMain::SLOT_runWristUnitSettings);
    connect(m_trayIcon, &CorvidTrayIcon::SIGNAL_synchronize, this, &CorvidMain::SLOT_runSynchronizeProcess);
    connect(m_trayIcon, &CorvidTrayIcon::SIGNAL_iconDoubleclicked, this, &CorvidMain::SLOT_showWelcomeDialog);
    connect(m_trayIcon, &CorvidTrayIcon::SIGNAL_showParent, this, &CorvidMain::SLOT_showNhide);
    connect(m_trayIcon, &CorvidTrayIcon::SIGNAL_showSysLog, this, &CorvidMain::SLOT_showCorvidLog);
    connect(m_trayIcon, &CorvidTrayIcon::SIGNAL_exit, this, &CorvidMain::SLOT_exitCorvid);
}

void CorvidMain::listenerCreated(ListenerExtension* listener) {
    m_listener = listener;
    try {
        using L = ListenerExtension;
        // With this connection type the listener's thread waits until the slot has returned. A
        // slot connected this way must therefore not wait for the listener's thread in turn, or
        // both would stand still. It also requires that the signals come from a thread other than
        // the receiver's.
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
        // These three do not use the blocking type, so when the report comes from another thread
        // the listener goes on without waiting for a sync check or a dialog. The model connected
        // just above still has the report first, because its own connection holds the listener
        // until it is done.
        connect(listener, &L::SIGNAL_appeared, this, &CorvidMain::SLOT_deviceAppeared);
        connect(listener, &L::SIGNAL_disappeared, this, &CorvidMain::SLOT_deviceDisappeared);
        connect(listener, &L::SIGNAL_touchedChanged, this, &CorvidMain::SLOT_updateTouchedTimestamp);

        m_connectionModel = new ConnectionModel(this);
        connect(listener, &L::SIGNAL_connected, m_connectionModel, &ConnectionModel::SLOT_connected, blocking);
        connect(listener, &L::SIGNAL_disconnected, m_connectionModel, &ConnectionModel::SLOT_disconnected,
                blocking);
        connect(listener, &L::SIGNAL_connected, this, &CorvidMain::SLOT_addAndRunNewCorvidProcess, blocking);
        connect(listener, &L::SIGNAL_unsupportedWristUnitMounted, this,
                &CorvidMain::SLOT_showUnsupportedWristUnitMessage);
        connect(listener, &L::SIGNAL_showOfflineWristUnitMessage, this,
                &CorvidMain::SLOT_showOfflineWristUnitMessage);
        connect(listener, &L::SIGNAL_uninitializedIdentifier, this, &CorvidMain::SLOT_uninitializedIdentifier);

        connect(listener, &L::SIGNAL_wuOnline, this, &CorvidMain::SLOT_trainingComputerOnline, blocking);
        connect(listener, &L::SIGNAL_wuOffline, this, &CorvidMain::SLOT_trainingComputerOffline, blocking);

        // Started after all the connections, so that reports made during the startup find their
        // receivers.
        listener->startup();

        if (m_trayIcon)
            m_trayIcon->setActionsEnabled(true);
        // Begins with link type 0; the wizard learns the real kind from SLOT_channelOpen() when a
        // transfer unit is reported.
        createWizard(AppSettings::appRunMode(), 0);
    } catch (const Orvo::Exception::Abstract&) {
        // An exception from the library skips the rest of the block, so the listener may be set
        // while there is no wizard. This is why slots such as SLOT_runSynchronizeProcess() test
        // for both.
        showRunOrvodDialog();
    }
}

int CorvidMain::currentLinkType() const {
    // The first row of the channel model decides the link in use. With Ferrule in row 0 and
    // Grommet in row 1 the answer is Ferrule, and a unit that only suits Grommet is turned away by
    // fitsCurrentLink(). No model or an empty one gives 0.
    if (!m_channelModel || m_channelModel->rowCount() == 0)
        return 0;
    return Common::linkTypeFromName(m_channelModel->data(m_channelModel->index(0, 0)).toString());
}

void CorvidMain::createWizard(int appRunMode, int linkType) {
    // The old wizard goes at once, not later, since its replacement takes over the same place and
    // the same signals. Its connections end with it.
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
    // In service mode 1 the title bar's button closes the window, which passes through
    // closeEvent(). In the other modes it goes to SLOT_showNhide() and the program keeps running.
    if (AppSettings::serviceMode() == 1)
        connect(m_titleBar, &DockFrame::SIGNAL_close, this, &QWidget::close);
    else
        connect(m_titleBar, &DockFrame::SIGNAL_show, this, &CorvidMain::SLOT_showNhide);
    m_titleBar->addHelpButton();
    connect(m_titleBar, &DockFrame::SIGNAL_openHelp, this, &CorvidMain::SLOT_showHelp);

    // Leaves a frame of one pixel around the title bar and the wizard. With a height of 400 and a
    // title bar of 30, say, the wizard starts at 31 and is 368 high, so it ends before the last
    // pixel row.
    const QRect below(1, kTitleBarHeight + 1, kFixedWidth - 2, kFixedHeight - kTitleBarHeight - 2);
    m_wizard = new CorvidWizard(this, appRunMode, m_syncFactory,
                                static_cast<CorvidGlobals::LinkType::Type>(linkType), below,
                                m_descriptionModel, m_connectionModel);
    connect(m_wizard, &CorvidWizard::SIGNAL_authenticate, this, &CorvidMain::SLOT_authenticate);
    connect(m_wizard, &CorvidWizard::SIGNAL_notifySyncProcessState, this, &CorvidMain::SLOT_createCorvidMessage);
    connect(m_wizard, &CorvidWizard::SIGNAL_notifySyncProcessState, this,
            &CorvidMain::SLOT_changeTrayIconProcessState);
    connect(m_wizard, &CorvidWizard::SIGNAL_syncCompletedSuccessfully, this, &CorvidMain::SLOT_syncSuccessful);
    connect(m_wizard, &CorvidWizard::SIGNAL_setWizardVisible, this, &CorvidMain::SLOT_showNhide);
    connect(m_wizard, &CorvidWizard::SIGNAL_shutDownCorvid, this, &CorvidMain::SLOT_quitCorvid);
    // The slot has a version without an argument as well, so the overload has to be named for the
    // compiler to choose.
    connect(m_wizard, &CorvidWizard::SIGNAL_tryToReestablishConnection, this,
            QOverload<QString>::of(&CorvidMain::SLOT_tryToReestablishConnection));
    connect(m_wizard, &CorvidWizard::SIGNAL_setWizardHeader, m_titleBar, &DockFrame::SLOT_setTitle);
    connect(this, &CorvidMain::SIGNAL_reEstablishingConnectionFailed, m_wizard,
            &CorvidWizard::SLOT_reEstablishingConnectionFailed);
    connect(m_wizard, &CorvidWizard::SIGNAL_showWristUnitSettings, this, &CorvidMain::SLOT_showWristUnitSettings);

    // Outside run mode 0 the window starts hidden. The call may come from SLOT_showNhide() itself,
    // but m_wizard is set by now, so the two do not call each other endlessly.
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
        // The wizard is used without a test further down, so it must exist from here on. If
        // createWizard() hides the window because of the run mode, the show() that follows brings
        // it back.
        if (!m_wizard)
            createWizard(AppSettings::appRunMode(), currentLinkType());
        show();
        raise();
        activateWindow();
        m_wizard->SLOT_restoreWindow();
        // The popup invites the user to open the window, so it has no purpose once the window is
        // visible.
        SLOT_deletePopupMessage();
        return;
    }
    // On the transfer page the wizard is left alone: a sync may be running there, and its results
    // should be there when the window is opened again.
    if (m_wizard && m_wizard->currentId() != Corvid::PAGE_TRANSFER)
        m_wizard->resetWizard();
    hide();
    if (!m_trayIcon)
        return;
    // While a sync runs in the hidden window the tray's synchronize action stays off, so it is not
    // started a second time. Otherwise all the tray actions come back.
    if (m_wizard && m_wizard->currentId() == Corvid::PAGE_TRANSFER && m_wizard->syncProcessCount() > 0) {
        m_trayIcon->synchronizeAction()->setEnabled(false);
        return;
    }
    m_trayIcon->setActionsEnabled(true);
}

void CorvidMain::closeEvent(QCloseEvent* event) {
    // Closing merely hides the window as long as the tray icon is visible and the listener is
    // connected. If one of them is missing the program ends, since it would be out of reach or
    // have nothing to work with.
    if (m_trayIcon && m_trayIcon->isVisible() && m_listener && m_listener->connectionAlive()) {
        event->ignore();
        // The wizard goes back to its start unless the unit's settings are the chosen action; a
        // reset would disturb that task.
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
    // close() may just hide the window (see closeEvent()), so the program is told to quit as well.
    qApp->quit();
}

void CorvidMain::SLOT_exitCorvid() {
    if (!m_wristUnitSettingsFrame) {
        qApp->quit();
        return;
    }
    // Its closing ends in SLOT_wristUnitSettingsClosed(), which quits; a
    // window with nothing to wait for closes inside the call.
    WristUnitSettingsFrame* frame = m_wristUnitSettingsFrame;
    // Set before the request, because the window can close inside the call and
    // SLOT_wristUnitSettingsClosed() reads the flag there.
    m_exitAfterSettings = true;
    const bool closing = frame->requestExit();
    // The flag stays up just while the closing is still under way. If the request was refused, or
    // the window is already gone, it goes down, so that a later ordinary closing does not end the
    // program.
    m_exitAfterSettings = closing && m_wristUnitSettingsFrame == frame;
}

void CorvidMain::replaceDialog(CorvidDialog* dialog) {
    // The new dialog was built by the caller before this runs, so the old one stays in place until
    // its replacement is ready. From here on m_dialog owns it.
    deleteDialog();
    m_dialog = dialog;
}

void CorvidMain::deleteDialog() {
    // Later: the dialog may be the sender of the signal that brought us
    // here.
    if (m_dialog) {
        // Gone from here on, as if deleted at once.
        disconnect(m_dialog, nullptr, this, nullptr);
        m_dialog->hide();
        m_dialog->deleteLater();
        // The disconnect above has also cut the dialog's own closing signals, so the end of the
        // reconnection is called by hand here.
        if (m_dialogEndsReconnect)
            SLOT_reEstablishQuestionClosed();
    }
    // The object lives on until the event loop deletes it, so the pointer would not become null by
    // itself yet. Clearing it lets the next dialog take its place at once.
    m_dialog = nullptr;
    // Replacing a dialog lowers this flag, so a caller that wants it has to raise it after
    // replaceDialog().
    m_dialogEndsReconnect = false;
}

void CorvidMain::showRunOrvodDialog() {
    replaceDialog(createRunServiceDialog(isVisible()));
    // Closing this dialog ends the program. Being replaced by another dialog does not, because
    // deleteDialog() disconnects it first.
    connect(m_dialog, &CorvidDialog::SIGNAL_closed, this, &CorvidMain::SLOT_quitCorvid);
    m_dialog->show();
    m_dialog->raise();
}

bool CorvidMain::listenerReachable() {
    // Not a pure question: on failure it also opens the dialog about the daemon, so a caller just
    // returns and shows nothing more.
    if (m_listener && m_listener->connectionAlive())
        return true;
    AppLog::write(0, QStringLiteral("listener lost connection..."));
    showRunOrvodDialog();
    return false;
}

void CorvidMain::refreshTray() {
    // Calls the slot that the wizard's state signal uses, with the current count. The other
    // arguments are placeholders, as the slot reads nothing but the count.
    SLOT_changeTrayIconProcessState(QString(), QString(), m_wizard ? m_wizard->syncProcessCount() : 0, 0, 0,
                                    false);
}

void CorvidMain::SLOT_changeTrayIconProcessState(QString, QString, int processCount, int, int, bool) {
    if (!m_trayIcon)
        return;
    // The count is passed on before the models are tested, so it is right even when no listener
    // has created them yet.
    m_trayIcon->setRunningSyncCount(processCount);
    if (!m_connectionModel || !m_descriptionModel)
        return;
    if (m_wizard)
        AppLog::write(0, QStringLiteral("wizard->syncProcessCount() = %0").arg(m_wizard->syncProcessCount()));
    AppLog::write(0, QStringLiteral("descModel->rowCount() = %0").arg(m_descriptionModel->rowCount()));
    AppLog::write(0, QStringLiteral("connModel->rowCount() = %0").arg(m_connectionModel->rowCount()));
    // State 0 means that no unit has appeared or is connected, 2 that at least one sync runs, and
    // 1 that a unit is there without a sync. The emptiness test comes first, so with both models
    // empty the icon shows 0 whatever the wizard counts.
    if (m_descriptionModel->rowCount() == 0 && m_connectionModel->rowCount() == 0)
        m_trayIcon->setTrayState(0);
    else if (m_wizard && m_wizard->syncProcessCount() > 0)
        m_trayIcon->setTrayState(2);
    else
        m_trayIcon->setTrayState(1);
}

void CorvidMain::SLOT_createCorvidMessage(QString title, QString message, int, int, int, bool resetWizard) {
    // A visible window shows the progress itself, so the message is for the hidden one. The tray
    // listens to the same signal through its own slot and is updated even when this returns early.
    if (isVisible() || title.isEmpty() || message.isEmpty() || AppSettings::showPopup() != 1)
        return;
    deleteDialog();
    SLOT_deletePopupMessage();
    m_popup = new CorvidNotificationPopup(this, title, message, kPopupDisplayTime);
    connect(m_popup, &CorvidNotificationPopup::SIGNAL_clicked, this, &CorvidMain::SLOT_messageClicked);
    // The reset before the delete, which cuts the notice off from here.
    if (AppSettings::serviceMode() != 1 && resetWizard)
        connect(m_popup, &CorvidNotificationPopup::SIGNAL_msgCloseTimerEnd, this,
                &CorvidMain::SLOT_resetCorvidWizard);
    connect(m_popup, &CorvidNotificationPopup::SIGNAL_msgCloseTimerEnd, this, &CorvidMain::SLOT_deletePopupMessage);
    m_popup->showMessage();
}

void CorvidMain::SLOT_messageClicked(QString source) {
    // Other parts of the message can report clicks under another source name, and these must not
    // open the window.
    if (source != QLatin1String("popup"))
        return;
    SLOT_showNhide(true);
    SLOT_deletePopupMessage();
}

void CorvidMain::SLOT_deletePopupMessage() {
    // Later, for the same reason as a dialog, and gone from here on as if
    // deleted at once: a press the window system handed to the message as
    // its time ran out still reaches it, and would open the window on the
    // wizard that the time's end has just put back at its start, in the
    // place of the results the notice offered; and a replaced notice's
    // time's end would delete the one that replaced it.
    if (m_popup) {
        disconnect(m_popup, nullptr, this, nullptr);
        if (CorvidDialog* frame = m_popup->messageFrame())
            frame->hide();
        m_popup->deleteLater();
    }
    // Cleared by hand because the deletion is postponed; otherwise a new message and the old one
    // would be mixed up until then.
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
    // The selection is cleared before the wizard goes to its start, so that an earlier choice does
    // not act on the next unit.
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
    // Tells the wizard of Grommet again, but only while Grommet is the first channel and so the
    // link in use.
    if (m_channelModel->hasLinkType(LinkType::Grommet) && currentLinkType() == LinkType::Grommet)
        m_wizard->SLOT_dtuConnected(LinkType::Grommet);
    m_wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_TC_SETTINGS);
    m_wizard->moveToPage(Corvid::PAGE_CONNECT_DTU);
    HRMLocal* device =
        m_connectionModel->findByLinkType(static_cast<LinkType::Type>(currentLinkType()));
    // A unit online on the cable needs no waiting page. The page has to change before the hiding:
    // on the transfer page SLOT_showNhide(false) leaves the wizard as it is, while on another page
    // it would reset it and lose the chosen action.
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
    // Built on the first call and reused while it is open, so the signals below are connected once
    // per window. A second request just brings it to the front.
    if (!m_settingsWindow) {
        m_settingsWindow = createSettingsDialog();
        connect(m_settingsWindow, &CorvidDialog::SIGNAL_closed, this, &CorvidMain::SLOT_settingsClosed);
        auto* frame = new SettingsFrame(m_descriptionModel, m_connectionModel, currentLinkType(), m_listener,
                                        m_settingsWindow);
        connect(frame, &SettingsFrame::SIGNAL_authenticate, this, &CorvidMain::SLOT_authenticate);
        using L = ListenerExtension;
        // The frame listens to the listener directly, beside the models. These connections end by
        // themselves when the frame is deleted with its window.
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
    // Off while the settings are open; SLOT_settingsClosed() turns the actions on again.
    if (m_trayIcon)
        m_trayIcon->setActionsEnabled(false);
}

void CorvidMain::SLOT_settingsClosed() {
    if (m_settingsWindow) {
        m_settingsWindow->hide();
        m_settingsWindow->deleteLater();
    }
    // Cleared at once although the deletion waits, so that opening the settings again builds a new
    // window rather than showing the dying one.
    m_settingsWindow = nullptr;
    if (m_trayIcon)
        m_trayIcon->setActionsEnabled(true);
}

void CorvidMain::SLOT_showWristUnitSettings(HRMLocal* device) {
    if (!listenerReachable())
        return;
    if (!m_wristUnitSettingsWindow) {
        m_wristUnitSettingsWindow = createWristUnitSettingsDialog();
        connect(m_wristUnitSettingsWindow, &CorvidDialog::SIGNAL_closed, this,
                &CorvidMain::SLOT_wristUnitSettingsClosed);
        m_wristUnitSettingsFrame = new WristUnitSettingsFrame(device, currentLinkType(), m_wristUnitSettingsWindow);
        WristUnitSettingsFrame* frame = m_wristUnitSettingsFrame;
        using L = ListenerExtension;
        connect(m_listener, &L::SIGNAL_available, frame, &WristUnitSettingsFrame::SLOT_channelOpen);
        connect(m_listener, &L::SIGNAL_unavailable, frame, &WristUnitSettingsFrame::SLOT_channelClosed);
        connect(frame, &WristUnitSettingsFrame::SIGNAL_tryToReestablishConnection, this,
                QOverload<QString>::of(&CorvidMain::SLOT_tryToReestablishConnection));
        connect(this, &CorvidMain::SIGNAL_reEstablishingConnectionFailed, frame,
                &WristUnitSettingsFrame::SLOT_reEstablishingConnectionFailed);
        // These two signals come before the loss itself, which gives the frame a chance to react
        // while the device object is still there.
        connect(m_listener, &L::SIGNAL_deviceAboutToBeDisconnected, frame, &WristUnitSettingsFrame::SLOT_disconnected);
        connect(m_listener, &L::SIGNAL_deviceAboutToBeOffline, frame, &WristUnitSettingsFrame::SLOT_offline);
        // When the user calls off the closing, a pending exit is called off too; otherwise closing
        // the window later would quit the program.
        connect(frame, &WristUnitSettingsFrame::SIGNAL_closeAbandoned, this,
                [this] { m_exitAfterSettings = false; });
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
        // The window has not been laid out yet, so its current size can be smaller than what it
        // will need. The larger of the two is used in each direction.
        const QSize size = m_wristUnitSettingsWindow->sizeHint().expandedTo(m_wristUnitSettingsWindow->size());
        // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919 a
        // window 800 wide that wants x = 1500 is moved to 1920 - 800 = 1120. The outer qMax wins
        // when the window is wider than the screen, so its left edge stays visible.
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
    // The path is turned into a file URL by Qt, which takes care of drive letters and characters
    // that a plain string would get wrong.
    openUrl(QUrl::fromLocalFile(m_logFilePath));
}

void CorvidMain::SLOT_showMessage(QString text) {
    // Made without a parent, so m_dialog is what keeps track of it and deletes it. A message also
    // replaces a question that is still open.
    replaceDialog(Common::createMessageDialog(text, nullptr));
    m_dialog->show();
    m_dialog->raise();
}

void CorvidMain::SLOT_showUnsupportedWristUnitMessage() {
    const QString guidance = AppSettings::serviceMode() == 1 ? uiText(48).arg(uiText(76))
                                                              : uiText(49).arg(uiText(75));
    SLOT_showMessage(uiText(46) + QLatin1Char(' ') + guidance);
}

void CorvidMain::SLOT_uninitializedIdentifier() {
    SLOT_showMessage(uiText(47));
}

void CorvidMain::SLOT_showOfflineWristUnitMessage() {}

void CorvidMain::SLOT_channelOpen(const Orvo::Monitor::Channel* channel) {
    AppLog::write(1, QStringLiteral("%0 found.").arg(corvidMainChannelName(channel)));
    // A dialog that is still open may ask for the very unit that has just come, so it goes first.
    deleteDialog();
    // The model has counted the new channel already, so 1 means that it is the only one. From the
    // second on the user is told which unit to take away.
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
    // replace() rather than arg(), because 65 and 66 have no marker and arg() would complain about
    // that; the texts with %0 twice get both filled.
    message.replace(QStringLiteral("%0"), QLatin1String(kCorvidMainPloverName));
    SLOT_showMessage(message);
}

void CorvidMain::SLOT_channelClosed(const Orvo::Monitor::Channel* channel) {
    if (channel)
        AppLog::write(1, QStringLiteral("%0 removed.").arg(corvidMainChannelName(channel)));
    else
        AppLog::write(1, QStringLiteral("Unidentified device removed."));
    // The model has already dropped the channel, so this is the number of those left.
    const int remaining = m_channelModel ? m_channelModel->rowCount() : 0;
    AppLog::write(0, QStringLiteral("Channel list count %0").arg(remaining));
    if (!m_wizard)
        return;
    if (remaining == 0) {
        // Without the channel its kind is unknown: taken as not the cable.
        if (corvidMainChannelLinkType(channel) != CorvidGlobals::LinkType::Tethra && !m_wristUnitSettingsFrame) {
            // Reached just when no channel is left, the lost one was not the cable, and no unit
            // settings are open. An open settings frame handles the loss itself and needs the
            // wizard's state kept.
            m_wizard->SLOT_dtuDisconnected();
            m_wizard->resetWizard();
        }
        return;
    }
    // Another transfer unit is still there and has moved up to the first row, so the wizard is
    // switched to its kind.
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
    // After a failed reconnection over the cable, online reports are ignored until
    // SLOT_tryToReestablishConnection() finds the unit and lowers the flag. This keeps the unit
    // from slipping in while the user is still being asked.
    if (!m_wizard || !device || m_reconnectFailed)
        return;
    m_wizard->SLOT_trainingComputerOnline(device);
    if (m_wristUnitSettingsFrame)
        m_wristUnitSettingsFrame->SLOT_online(device);
    // Coming online counts as being connected if the user has already chosen an action and no sync
    // runs. With nothing chosen, the wizard is told and that is all.
    if (m_wizard->syncProcessCount() == 0 &&
        m_wizard->selectedAction() != Corvid::CVSelectedAction::SELECTED_NOTHING)
        SLOT_addAndRunNewCorvidProcess(device);
}

bool CorvidMain::fitsCurrentLink(HRMLocal* device) const {
    if (!device)
        return false;
    const int link = currentLinkType();
    const bool plover = device->model() == QLatin1String(kCorvidMainPloverName);
    // Each link has its own kind of unit: one with an address for Grommet, one without an address
    // that is not a Plover for Ferrule, a Plover for Tethra. A Plover without an address while
    // Ferrule is the first channel fits none of the three and is turned away.
    return (!device->address().isEmpty() && link == CorvidGlobals::LinkType::Grommet) ||
           (device->address().isEmpty() && !plover && link == CorvidGlobals::LinkType::Ferrule) ||
           (plover && link == CorvidGlobals::LinkType::Tethra);
}

QString CorvidMain::makeSessionId() {
    std::srand(static_cast<unsigned>(QDateTime::currentDateTimeUtc().toSecsSinceEpoch()));
    // The number runs from 0 to 999 and is padded to four digits, so 7 becomes "0007" and 999
    // becomes "0999".
    return QStringLiteral("%1").arg(std::rand() % 1000, 4, 10, QLatin1Char('0'));
}

void CorvidMain::addPendingPairing(const QString& address) {
    // The mutex covers the test and the insertion together, so an address cannot enter the list
    // twice.
    QMutexLocker lock(&m_pendingPairingsMutex);
    if (!m_pendingPairings.contains(address))
        m_pendingPairings << address;
}

void CorvidMain::removePendingPairing(const QString& address) {
    QMutexLocker lock(&m_pendingPairingsMutex);
    m_pendingPairings.removeAll(address);
}

QStringList CorvidMain::pendingPairings() const {
    QMutexLocker lock(&m_pendingPairingsMutex);
    // Returns a copy taken under the lock, so the caller can search it without holding the mutex.
    return m_pendingPairings;
}

void CorvidMain::SLOT_addAndRunNewCorvidProcess(HRMLocal* device) {
    const int link = currentLinkType();
    if (!fitsCurrentLink(device))
        return;
    if (link == CorvidGlobals::LinkType::Grommet && !device->address().isEmpty() && m_descriptionModel) {
        const Orvo::Monitor::Description description = m_descriptionModel->descriptionByAddress(device->address());
        // A unit over Grommet gets its identifier and touched time from the description with the
        // same address. This must happen before the wizard is asked below, since the identifier is
        // part of the question.
        device->setUnitIdentifier(QString::fromStdU16String(description.identifier()));
        if (description.touched().valid())
            device->setTouched(Common::toQDateTime(*description.touched()));
    }
    if (!m_wizard || !m_wizard->canAcceptDevice(device->address(), device->identifier(), device->model())) {
        AppLog::write(0, QStringLiteral("CorvidMain, canSyncBeRun => false"));
        return;
    }
    // An open settings window takes precedence: the unit is not synced, and the window is brought
    // to the front instead.
    if (m_settingsWindow && m_settingsWindow->isVisible()) {
        refreshTray();
        SLOT_showSettings();
        return;
    }
    // The unit is connected, so a pairing for it is over. Left in the list, the address would make
    // authenticateDevice() believe that one is still running.
    removePendingPairing(device->address());
    // Placing a unit on the Ferrule is taken as the wish to sync it. On the other links an unset
    // action stays unset and leads to the default branch, which shows the start of the wizard.
    if (m_wizard->selectedAction() == Corvid::CVSelectedAction::SELECTED_NOTHING &&
        link == CorvidGlobals::LinkType::Ferrule)
        m_wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    switch (m_wizard->selectedAction()) {
    case Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE:
        if (m_trayIcon)
            m_trayIcon->synchronizeAction()->setEnabled(false);
        m_wizard->addAndRunNewSyncProcess(device);
        break;
    case Corvid::CVSelectedAction::SELECTED_TC_SETTINGS:
        // With no visible window a new settings view is opened for the device. With one open the
        // device goes to the existing frame, which keeps the user's edits in place after a
        // reconnection.
        if (!m_wristUnitSettingsWindow || !m_wristUnitSettingsWindow->isVisible())
            SLOT_showWristUnitSettings(device);
        else if (m_wristUnitSettingsFrame)
            m_wristUnitSettingsFrame->SLOT_deviceConnected(device);
        break;
    default:
        m_wizard->resetWizard();
        SLOT_showNhide(true);
        break;
    }
    // Comes after the switch, so that the icon reflects a sync that has just been added.
    refreshTray();
    if (link == CorvidGlobals::LinkType::Ferrule || link == CorvidGlobals::LinkType::Tethra)
        AppSettings::clearSyncCounter(m_validatedAddress);
}

void CorvidMain::SLOT_deviceAppeared(const Orvo::Monitor::Description* description) {
    // Just Grommet reports units that must still be authenticated; on the other links a unit comes
    // in through the connected signal.
    if (!description || currentLinkType() != CorvidGlobals::LinkType::Grommet || !m_wizard)
        return;
    if (m_settingsWindow && m_settingsWindow->isVisible())
        return;
    const QString address = Common::addressText(description->address());
    // While a unit's settings are open, other units are ignored. The one that a reconnection is
    // waiting for is let through.
    if (m_wristUnitSettingsWindow && m_wristUnitSettingsWindow->isVisible() && address != m_reconnectAddress)
        return;
    const QString identifier = QString::fromStdU16String(description->identifier());
    QString username;
    QString password;
    // In service mode 1 both texts stay empty, so the automatic branch below is not taken and the
    // wizard is merely told of the unit.
    if (AppSettings::serviceMode() != 1) {
        // The login is saved under the unit's id, not its address, so the id has to be looked up
        // first.
        const QString hrmId = AppSettings::hrmIdForAddress(address);
        username = AppSettings::savedUsername(hrmId);
        password = AppSettings::savedLoginPassword(hrmId);
    }
    const QString model = description->model().valid() ? QString::fromStdU16String(*description->model()) : QString();
    if (!m_wizard->canAcceptDevice(address, QString(), model)) {
        AppLog::write(0, QStringLiteral(" sync can't be run right now for appeared device %0").arg(identifier));
    } else if (!username.isEmpty() && !password.isEmpty() &&
               m_wizard->selectedAction() != Corvid::CVSelectedAction::SELECTED_TC_SETTINGS) {
        // With the window hidden and nothing chosen, the saved login stands for the user's consent
        // and the action becomes a sync. A visible window keeps the user's own state.
        if (!isVisible() && m_wizard->selectedAction() == Corvid::CVSelectedAction::SELECTED_NOTHING)
            m_wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
        AppLog::write(1, QStringLiteral("Autosync enabled in training computer %0").arg(identifier));
        AppLog::write(0, QStringLiteral("  sync attempts = %0").arg(AppSettings::syncCounter(address)));
        // The sync is tried with counts 0 to 4; at 5 a dialog replaces it, so a unit that keeps
        // failing does not start again at each appearance. A manual sync or a saved touched time
        // resets the count.
        if (AppSettings::syncCounter(address) < kCorvidMainAutosyncAttempts) {
            startSyncWithValidation(*description, false);
        } else {
            replaceDialog(createAutosyncFailedDialog(isVisible()));
            m_dialog->show();
            m_dialog->raise();
        }
        m_wizard->SLOT_deviceAppeared();
    } else {
        m_wizard->SLOT_deviceAppeared();
    }
    refreshTray();
}

void CorvidMain::startSyncWithValidation(const Orvo::Monitor::Description& description, bool manual) {
    AppLog::write(0, QStringLiteral("CorvidMain::startSyncWithValidation"));
    // A sync asked for by hand gives the unit a fresh set of automatic attempts.
    if (manual)
        AppSettings::clearSyncCounter(m_validatedAddress);
    const QString address = Common::addressText(description.address());
    const QString identifier = QString::fromStdU16String(description.identifier());
    const QDateTime stored = AppSettings::savedTouched(address);
    const QDateTime device = corvidMainTouched(description);
    AppLog::write(1, QStringLiteral("Training computer %0 last touched time in Corvid memory = %1")
                         .arg(identifier, stored.toString(Qt::ISODate)));
    AppLog::write(1, QStringLiteral("Training computer %0 last touched time in training computer memory = %1")
                         .arg(identifier, device.toString(Qt::ISODate)));
    // Date and time of day each on their own, as the unit has always been
    // compared.
    const bool match =
        stored.isValid() && stored.date() >= device.date() && stored.time() >= device.time();
    // A match needs both the date and the time of day to be no older. If the stored time is one
    // day later but 14:00 against the unit's 15:00, the time of day fails and the unit is synced.
    // Without a stored time there is no match. A manual match asks the user, an automatic one
    // stops, and anything else goes on to the authentication.
    if (match && manual) {
        // Kept for SLOT_clearHRMtimestampAndAuthenticate(), which runs after the user's answer and
        // gets no arguments from the signal.
        m_validatedAddress = address;
        AppLog::write(0, QStringLiteral("Last touched match, print 'Sync anyway?' dialog."));
        replaceDialog(createSyncAnywayDialog(isVisible(), nullptr));
        connect(m_dialog, &CorvidDialog::SIGNAL_accepted, this, &CorvidMain::SLOT_clearHRMtimestampAndAuthenticate);
        connect(m_dialog, &CorvidDialog::SIGNAL_accepted, m_dialog, &QWidget::close);
        m_dialog->show();
        m_dialog->raise();
        return;
    }
    if (match) {
        AppLog::write(0, QStringLiteral("Corvid touched time is newer or same AND autosync is ON == do not sync "
                                        "and do not ask questions"));
        // The unit came back unchanged: what the library built and dropped
        // while it mounted the unit goes back, as after a sync.
        releaseIdleMemory();
        return;
    }
    AppLog::write(0, QStringLiteral("Last touched times are not the same..."));
    // The last argument is the reverse of manual: an automatic sync with a saved password must not
    // open a pairing.
    authenticateDevice(description, !manual);
}

void CorvidMain::SLOT_clearHRMtimestampAndAuthenticate() {
    if (m_validatedAddress.isEmpty() || !m_descriptionModel)
        return;
    const Orvo::Monitor::Description description = m_descriptionModel->descriptionByAddress(m_validatedAddress);
    // Forgetting the stored time keeps it from matching again if this sync fails halfway. The
    // authentication is called directly, as going through the check again would only repeat what
    // was just answered.
    AppSettings::clearSavedTouched(m_validatedAddress);
    authenticateDevice(description, false);
}

void CorvidMain::SLOT_authenticate(Orvo::Monitor::Description description) {
    AppLog::write(0, QStringLiteral("CorvidMain::SLOT_authenticate( desc )"));
    // For the settings the age of the data does not matter, so the touched times are skipped. Just
    // a wish to sync goes through the check, marked as manual.
    if ((m_settingsWindow && m_settingsWindow->isVisible()) ||
        (m_wizard && m_wizard->selectedAction() == Corvid::CVSelectedAction::SELECTED_TC_SETTINGS))
        authenticateDevice(description, false);
    else
        startSyncWithValidation(description, true);
}

void CorvidMain::showPairingFailed(const QString& identifier) {
    replaceDialog(createPairingFailedDialog(identifier));
    m_dialog->show();
    m_dialog->raise();
    m_dialog->SLOT_delayedHide();
}

void CorvidMain::authenticateDevice(const Orvo::Monitor::Description& description, bool autosync) {
    const QString address = Common::addressText(description.address());
    const QString identifier = QString::fromStdU16String(description.identifier());
    const QString pass = AppSettings::savedHrmPassword(address);
    // A second pairing for the same address is not started; the user is led to the page of the one
    // that is running.
    if (pendingPairings().contains(address)) {
        AppLog::write(0, QStringLiteral("Authentication is already on going... "));
        if (m_wizard)
            m_wizard->moveToPage(Corvid::PAGE_PAIRING);
        SLOT_showNhide(true);
        return;
    }
    try {
        // Entered before the first attempt, so that a repeated report finds it. Each way out has
        // to take the address off again: the direct success, the forgotten unit, the exception,
        // and for a pairing its two slots.
        addPendingPairing(address);
        AppLog::write(1, QStringLiteral("About to authenticate training computer %0").arg(identifier));
        // The pass text itself never goes into a log line.
        AppLog::write(0, QStringLiteral("    with hrmPassword = %0, hrm address = %1")
                             .arg(pass.isEmpty() ? QStringLiteral("(none)") : QStringLiteral("(saved)"), address));
        // Tried first even with an empty pass, since a known unit needs no pairing. On success
        // nothing below runs.
        if (m_listener && m_listener->authenticateWithPassword(description, pass)) {
            AppLog::write(1, QStringLiteral("Authentication function returned true, password is known, continue "
                                            "sync with device %0")
                                 .arg(identifier));
            removePendingPairing(address);
            // If the connection is already in the model, the work starts from here. If not, the
            // listener's connected signal brings the device to the same slot later.
            if (HRMLocal* device = m_connectionModel ? m_connectionModel->findByAddress(address) : nullptr)
                SLOT_addAndRunNewCorvidProcess(device);
            return;
        }
        if (autosync && !pass.isEmpty()) {
            // The unit no longer knows this computer: the user is not asked
            // during an automatic sync.
            AppLog::write(1, QStringLiteral("Remove PC was used on wrist unit... "));
            // The id is looked up by address, so this has to come before the unit is forgotten;
            // the saved login is then cleared under that id.
            const QString hrmId = AppSettings::hrmIdForAddress(address);
            AppSettings::forgetDevice(address);
            AppSettings::clearSavedLogin(hrmId);
            removePendingPairing(address);
            return;
        }
        const QString sid = makeSessionId();
        // Being a child of this object matters: the destructor finds running pairings among its
        // children.
        auto* pairing = new AuthenticatorExtension(m_listener, description, sid, this);
        // The pairing is shown in the wizard, unless the settings window is open. Then a small
        // note over that window takes its place and the main window is not pulled up.
        if (!m_settingsWindow || !m_settingsWindow->isVisible()) {
            if (!m_wizard)
                createWizard(AppSettings::appRunMode(), currentLinkType());
            const QString model =
                description.model().valid() ? QString::fromStdU16String(*description.model()) : QString();
            m_wizard->setPairingInfo(sid, identifier, address, model);
            m_wizard->moveToPage(Corvid::PAGE_PAIRING);
            SLOT_showNhide(true);
            // The wizard's cancel button reaches the thread directly; the note has no such
            // connection.
            connect(m_wizard, &CorvidWizard::SIGNAL_cancelAuthentication, pairing,
                    &AuthenticatorExtension::SLOT_cancelAuthentication);
        } else {
            CorvidDialog* note = createPairingDialog(m_settingsWindow, sid, identifier);
            note->move(m_settingsWindow->pos() + QPoint(40, 50));
            // The note has no other end than this: it goes when the thread finishes, whether or
            // not the pairing worked.
            connect(pairing, &QThread::finished, note, &QObject::deleteLater);
            note->show();
            note->raise();
        }
        AppLog::write(1, QStringLiteral("About to pair training computer %0 with SID %1").arg(identifier, sid));
        connect(pairing, &AuthenticatorExtension::SIGNAL_authenticated, this, &CorvidMain::SLOT_authenticated);
        connect(pairing, &QThread::finished, this, &CorvidMain::SLOT_deleteAuthenticator);
        // Started after the connections, because a quick answer could otherwise pass unheard and
        // leave the address in the pending list.
        pairing->start(QThread::InheritPriority);
    } catch (const Orvo::Exception::Abstract& e) {
        AppLog::write(1, QStringLiteral("Pairing failed. Message: %0").arg(QString::fromLatin1(e.name())));
        removePendingPairing(address);
        // The list page is where the wizard tells of a failed pairing.
        if (m_wizard)
            m_wizard->moveToPage(Corvid::PAGE_DEVICE_LIST);
        // With a unit's settings window present the failure goes to its frame, which offers its
        // own way on; without one a dialog tells of it.
        if (m_wristUnitSettingsWindow)
            emit SIGNAL_reEstablishingConnectionFailed(address);
        else
            showPairingFailed(identifier);
    }
}

void CorvidMain::SLOT_authenticated() {
    // The result is read from the sender, so this slot works when invoked by a pairing's signal
    // and returns at once when called directly.
    auto* pairing = qobject_cast<AuthenticatorExtension*>(sender());
    if (!pairing)
        return;
    const QString address = Common::addressText(pairing->address());
    removePendingPairing(address);
    // A failure is left to SLOT_deleteAuthenticator(), which runs when the thread ends and tells
    // the user; telling it here too would show it twice.
    if (!pairing->result())
        return;
    AppLog::write(1, QStringLiteral("Pair succeeded. Go to sync with device %0").arg(pairing->identifier()));
    // Saved before the device goes on, so that the next authentication succeeds with the password
    // and needs no pairing.
    AppSettings::setSavedHrmPassword(address, pairing->password());
    if (HRMLocal* device = m_connectionModel ? m_connectionModel->findByAddress(address) : nullptr)
        SLOT_addAndRunNewCorvidProcess(device);
}

void CorvidMain::SLOT_deleteAuthenticator() {
    auto* pairing = qobject_cast<AuthenticatorExtension*>(sender());
    if (!pairing)
        return;
    // Runs after success as well as failure. The address may already be gone from the list, which
    // does no harm.
    removePendingPairing(Common::addressText(pairing->address()));
    if (!pairing->result()) {
        AppLog::write(1, QStringLiteral("Pairing failed. Abort sync."));
        // The list page is where the wizard tells of a failed pairing.
        if (m_wizard)
            m_wizard->moveToPage(Corvid::PAGE_DEVICE_LIST);
        if (m_wristUnitSettingsWindow && m_wristUnitSettingsWindow->isVisible())
            emit SIGNAL_reEstablishingConnectionFailed(m_reconnectAddress);
        else
            showPairingFailed(pairing->identifier());
    }
    // The thread has finished, so deleting it is allowed now. It is postponed because the object
    // is still sending the signal.
    pairing->deleteLater();
}

void CorvidMain::SLOT_runSynchronizeProcess() {
    if (!m_wizard || !m_listener || !m_listener->connectionAlive()) {
        AppLog::write(0, QStringLiteral("listener lost connection..."));
        showRunOrvodDialog();
        return;
    }
    m_wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    const int link = currentLinkType();
    if ((link == CorvidGlobals::LinkType::Ferrule || link == CorvidGlobals::LinkType::Tethra) && m_connectionModel &&
        m_connectionModel->rowCount() > 0) {
        HRMLocal* device = m_connectionModel->findByLinkType(static_cast<CorvidGlobals::LinkType::Type>(link));
        // A unit that is on the link but not online is not started here;
        // SLOT_trainingComputerOnline() does that when it reports, since the action is already
        // chosen.
        if (device && device->online())
            SLOT_addAndRunNewCorvidProcess(device);
        SLOT_showNhide(true);
        return;
    }
    m_wizard->resetWizard();
    // Chosen again after the reset, so that the choice holds whatever the reset did to it.
    m_wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    m_wizard->moveToPage(Corvid::PAGE_CONNECT_DTU);
    SLOT_showNhide(true);
}

void CorvidMain::SLOT_syncSuccessful(QString hrmAddress, QString hrmID) {
    // Touched times and previous syncs are stored by address, so a unit without one has nothing to
    // save.
    if (hrmAddress.isEmpty()) {
        AppLog::write(1, QStringLiteral("Sync complete."));
        return;
    }
    // SLOT_updateTouchedTimestamp() uses this moment to recognize a unit that comes back right
    // after its sync.
    AppSettings::setPreviousSync(hrmAddress, QDateTime::currentDateTime());
    SLOT_saveHRMtimestamp(hrmAddress, hrmID);
    // The open settings belong to the unit just synced, so their window is finished. The frame is
    // told before it is deleted.
    if (m_wristUnitSettingsFrame && m_wristUnitSettingsFrame->address() == hrmAddress) {
        m_wristUnitSettingsFrame->SLOT_synchronized();
        deleteWristUnitSettingsWindow();
    }
}

void CorvidMain::SLOT_saveHRMtimestamp(QString hrmAddress, QString) {
    const Orvo::Monitor::Description description =
        m_descriptionModel ? m_descriptionModel->descriptionByAddress(hrmAddress) : Orvo::Monitor::Description();
    // Without a clock time the old record stays and the failure count is not reset, so the unit is
    // likely to be synced again at its next appearance.
    if (!description.touched().valid()) {
        AppLog::write(1, QStringLiteral("NOTE: Could not save training computer touched time."));
        return;
    }
    const QDateTime touched = Common::toQDateTime(*description.touched());
    AppSettings::clearSyncCounter(hrmAddress);
    AppLog::write(1, QStringLiteral("Sync complete with training computer %0.").arg(hrmAddress));
    AppLog::write(0, QStringLiteral("  identifier = %0, timestamp = %1")
                         .arg(QString::fromStdU16String(description.identifier()), touched.toString(Qt::ISODate)));
    AppSettings::setSavedTouched(hrmAddress, touched);
}

void CorvidMain::SLOT_updateTouchedTimestamp(QString hrmAddress, QDateTime touched) {
    const QDateTime stored = AppSettings::savedTouched(hrmAddress);
    const QDateTime previous = AppSettings::previousSync(hrmAddress);
    const QDateTime now = QDateTime::currentDateTime();
    AppLog::write(0, QStringLiteral("checking if touched timestamp has drifted: lastTouchedFromCorvid %0, "
                                    "lastTouchedFromHRM %1")
                         .arg(stored.toString(Qt::ISODate), touched.toString(Qt::ISODate)));
    AppLog::write(0, QStringLiteral("checking if device reappears after successful sync: previousSyncFromCorvid %0, "
                                    "current datetime %1")
                         .arg(previous.toString(Qt::ISODate), now.toString(Qt::ISODate)));
    // The value -1 stands for "unknown" and fails both tests below, so an invalid time changes
    // nothing.
    const qint64 drift = stored.isValid() && touched.isValid() ? stored.secsTo(touched) : -1;
    const qint64 sincePrevious = previous.isValid() ? previous.secsTo(now) : -1;
    // With 12:00:00 stored, a report of 12:00:02 is a drift of 2 and is saved; 12:00:03 is not,
    // unless the last sync ended at most two seconds ago. An earlier time gives a negative drift
    // and is ignored. Without the new time the unit would look changed and be synced again.
    if (drift > 0 && drift <= kCorvidMainTouchedDrift) {
        AppLog::write(0, QStringLiteral("  touched gap is %0 seconds --> saving new touched time as %1")
                             .arg(drift)
                             .arg(touched.toString(Qt::ISODate)));
        AppSettings::setSavedTouched(hrmAddress, touched);
    } else if (sincePrevious >= 0 && sincePrevious <= kCorvidMainTouchedDrift) {
        AppLog::write(0, QStringLiteral("  reappeared just after successful sync --> saving new touched time as %0")
                             .arg(touched.toString(Qt::ISODate)));
        AppSettings::setSavedTouched(hrmAddress, touched);
    }
}

void CorvidMain::deleteWristUnitSettingsWindow() {
    // Later: the window may be the sender of the signal that brought us
    // here.
    if (m_wristUnitSettingsWindow) {
        m_wristUnitSettingsWindow->hide();
        m_wristUnitSettingsWindow->deleteLater();
    }
    m_wristUnitSettingsWindow = nullptr;
    // The frame is the window's content and goes with it, so both pointers are cleared together.
    m_wristUnitSettingsFrame = nullptr;
}

void CorvidMain::SLOT_wristUnitSettingsClosed() {
    if (m_exitAfterSettings) {
        // Nothing follows the window on the way out: no question of a sync.
        m_exitAfterSettings = false;
        if (m_wristUnitSettingsFrame)
            m_wristUnitSettingsFrame->SLOT_synchronized();
        // Deleted before quit(), and without the comparison of touched times below, which could
        // open a question.
        deleteWristUnitSettingsWindow();
        qApp->quit();
        return;
    }
    if (m_wizard)
        m_wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_NOTHING);
    WristUnitSettingsFrame* frame = m_wristUnitSettingsFrame;
    // Address and time are copied now, because the later slots need them after the frame is gone.
    m_editedAddress = frame ? frame->address() : QString();
    m_editedTouched = frame ? frame->touchedTime() : QDateTime();
    if (m_wristUnitSettingsWindow)
        m_wristUnitSettingsWindow->hide();
    if (frame) {
        using L = ListenerExtension;
        if (m_listener) {
            // The hidden frame lives on until the user has answered, and must not react to
            // channels that come and go meanwhile.
            disconnect(m_listener, &L::SIGNAL_available, frame, &WristUnitSettingsFrame::SLOT_channelOpen);
            disconnect(m_listener, &L::SIGNAL_unavailable, frame, &WristUnitSettingsFrame::SLOT_channelClosed);
            disconnect(m_listener, &L::SIGNAL_deviceAboutToBeDisconnected, frame,
                       &WristUnitSettingsFrame::SLOT_disconnected);
        }
        disconnect(frame, &WristUnitSettingsFrame::SIGNAL_tryToReestablishConnection, this, nullptr);
        disconnect(this, &CorvidMain::SIGNAL_reEstablishingConnectionFailed, frame, nullptr);
    }
    if (m_trayIcon)
        m_trayIcon->setActionsEnabled(true);
    // A unit without an address cannot be looked up in the description model, so there is nothing
    // to compare and the window goes without a question.
    if (m_editedAddress.isEmpty()) {
        if (frame)
            frame->SLOT_synchronized();
        deleteWristUnitSettingsWindow();
        return;
    }
    const Orvo::Monitor::Description description =
        m_descriptionModel ? m_descriptionModel->descriptionByAddress(m_editedAddress) : Orvo::Monitor::Description();
    const QDateTime current =
        description.touched().valid() ? Common::toQDateTime(*description.touched()) : QDateTime();
    // The same date and time mean that the unit was not changed since the frame read it, so no
    // sync is offered. Two unknown times also count as equal.
    if (current.date() == m_editedTouched.date() && current.time() == m_editedTouched.time()) {
        SLOT_detachAndDeleteWristUnitSettings();
        return;
    }
    replaceDialog(createMessageDialogWithButtons(uiText(63).arg(AppSettings::loginToUrl().host()),
                                                 {{kCorvidMainYes, uiText(160)}, {kCorvidMainNo, uiText(161)}},
                                                 nullptr));
    connect(m_dialog, &CorvidDialog::SIGNAL_accepted, this, &CorvidMain::SLOT_syncPreviouslyEditedWristUnit);
    connect(m_dialog, &CorvidDialog::SIGNAL_rejected, this, &CorvidMain::SLOT_detachAndDeleteWristUnitSettings);
    // Its end also ends the reconnection's self-connection.
    m_dialogEndsReconnect = true;
    m_dialog->show();
    m_dialog->raise();
}

void CorvidMain::SLOT_detachAndDeleteWristUnitSettings() {
    // The frame is told that its data needs no more care before its window is deleted. The
    // refusal, the cancelled reconnection and the unchanged unit all end here.
    if (m_wristUnitSettingsFrame)
        m_wristUnitSettingsFrame->SLOT_synchronized();
    deleteWristUnitSettingsWindow();
}

void CorvidMain::SLOT_syncPreviouslyEditedWristUnit() {
    if (m_wizard)
        m_wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    if (!m_editedAddress.isEmpty()) {
        if (m_connectionModel && m_connectionModel->findByAddress(m_editedAddress)) {
            // Passed as not manual: after an edit the touched times normally differ and the sync
            // starts, and the question whether to sync anyway does not follow the one just
            // answered.
            if (m_descriptionModel)
                startSyncWithValidation(m_descriptionModel->descriptionByAddress(m_editedAddress), false);
            SLOT_showNhide(true);
            return;
        }
        const auto self = QOverload<QString>::of(&CorvidMain::SLOT_reEstablishingConnectionFailed);
        // Removed first, so that there is exactly one connection afterwards; a second would open
        // the question twice for one failure. The connection exists just for this flow, as other
        // failures are handled by the wizard and the settings frame.
        disconnect(this, &CorvidMain::SIGNAL_reEstablishingConnectionFailed, this, self);
        connect(this, &CorvidMain::SIGNAL_reEstablishingConnectionFailed, this, self);
        SLOT_tryToReestablishConnection(m_editedAddress);
        return;
    }
    HRMLocal* device = m_connectionModel ? m_connectionModel->findByLinkType(
                                               static_cast<CorvidGlobals::LinkType::Type>(currentLinkType()))
                                         : nullptr;
    // A unit without an address is taken from the current link. If it has gone, the user is led to
    // connect it again.
    if (device)
        SLOT_addAndRunNewCorvidProcess(device);
    else
        SLOT_runSynchronizeProcess();
    SLOT_showNhide(true);
}

void CorvidMain::SLOT_tryToReestablishConnection() {
    // The version for the dialog's button, whose signal carries no address: it uses the unit
    // edited last.
    if (!m_editedAddress.isEmpty())
        SLOT_tryToReestablishConnection(m_editedAddress);
}

void CorvidMain::SLOT_tryToReestablishConnection(QString address) {
    AppLog::write(0, QStringLiteral(" try to reestablish connection to device %0.").arg(address));
    HRMLocal* device = m_connectionModel ? m_connectionModel->findByLinkType(
                                               static_cast<CorvidGlobals::LinkType::Type>(currentLinkType()))
                                         : nullptr;
    if (device && device->linkType() == CorvidGlobals::LinkType::Tethra) {
        // The cable has no authentication to repeat: the unit is either back online or the attempt
        // has failed. The flag set on failure makes SLOT_trainingComputerOnline() ignore the unit
        // until a later attempt succeeds.
        if (device->online() && m_channelModel && m_channelModel->hasLinkType(CorvidGlobals::LinkType::Tethra)) {
            m_reconnectFailed = false;
            if (m_wristUnitSettingsFrame)
                m_wristUnitSettingsFrame->SLOT_online(device);
        } else {
            m_reconnectFailed = true;
            emit SIGNAL_reEstablishingConnectionFailed(m_reconnectAddress);
        }
        return;
    }
    const Orvo::Monitor::Description description =
        m_descriptionModel ? m_descriptionModel->descriptionByAddress(address) : Orvo::Monitor::Description();
    // A description with an address means that the unit is in sight, so the normal authentication
    // takes over and reports its own failure.
    if (!description.address().empty()) {
        SLOT_authenticate(description);
        return;
    }
    // Remembered so that SLOT_deviceAppeared() lets this unit through while the settings window is
    // open.
    m_reconnectAddress = address;
    emit SIGNAL_reEstablishingConnectionFailed(m_reconnectAddress);
}

void CorvidMain::SLOT_reEstablishingConnectionFailed(QString) {
    // The button's name is put into a copy of text 55, so that the sentence names the retry button
    // the user sees below it.
    const QString text = uiText(11) + QStringLiteral("<p>") + QString(uiText(55)).replace(QStringLiteral("%0"), uiText(164)) +
                         QStringLiteral("</p>");
    replaceDialog(createMessageDialogWithButtons(
        text, {{kCorvidMainRetry, uiText(164)}, {kCorvidMainCancel, uiText(162)}}, nullptr));
    connect(m_dialog, &CorvidDialog::SIGNAL_accepted, this,
            QOverload<>::of(&CorvidMain::SLOT_tryToReestablishConnection));
    connect(m_dialog, &CorvidDialog::SIGNAL_rejected, this, &CorvidMain::SLOT_reEstablishQuestionClosed);
    // Cancelling does two things in this order: it ends the self-connection, then gives up the
    // edited unit's window.
    connect(m_dialog, &CorvidDialog::SIGNAL_rejected, this, &CorvidMain::SLOT_detachAndDeleteWristUnitSettings);
    const auto self = QOverload<QString>::of(&CorvidMain::SLOT_reEstablishingConnectionFailed);
    // Has to follow replaceDialog(): if the dialog replaced was the question about syncing the
    // edited unit, its removal has just cut this connection. Made again here, it lets a failed
    // retry ask once more.
    disconnect(this, &CorvidMain::SIGNAL_reEstablishingConnectionFailed, this, self);
    connect(this, &CorvidMain::SIGNAL_reEstablishingConnectionFailed, this, self);
    m_dialog->show();
    m_dialog->raise();
}

void CorvidMain::SLOT_reEstablishQuestionClosed() {
    // Names both ends, so that just the connection to itself is cut; the wizard and the settings
    // frame keep hearing the signal.
    disconnect(this, &CorvidMain::SIGNAL_reEstablishingConnectionFailed, this,
               QOverload<QString>::of(&CorvidMain::SLOT_reEstablishingConnectionFailed));
}
