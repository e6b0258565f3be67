/*
 * Builds the tray icon's menu once and then keeps its picture, tool tip and entries in step with
 * the program's state. The entries are actions whose triggered signal is passed on as a signal of
 * the icon, save for help and web service, which open a browser. setRunningSyncCount() rewires two
 * of these actions, and a double click follows along because it triggers one of them.
 * setTrayState() picks the fixed picture or starts the animation, whose frames come back through
 * SLOT_changeFrame() and replace the icon. The service mode is read at construction and decides
 * for good whether the training computer has an entry.
 */
#include "corvid/ui/corvidtrayicon.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/programinfo.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/weblinks.h"
#include "corvid/ui/corvidmovie.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QUrl>

namespace {

// Sets the window colour for the three colour groups, so the background stays white when the menu
// is inactive or disabled too.
void whitenTrayMenu(QMenu* menu) {
    QPalette palette = menu->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, Qt::white);
    menu->setPalette(palette);
}

// Puts the text 77 on the first line and the state's text on the second. Text 194 has a place for
// the host, which is read anew at each call, unlike the host in the web-service entry.
QString trayToolTip(int textId) {
    return QStringLiteral("%0\r\n%1").arg(uiText(77), textId == 194 ? uiText(194).arg(AppSettings::loginToUrl().host())
                                                                    : uiText(textId));
}

} // namespace

CorvidTrayIcon::CorvidTrayIcon(QObject* parent)
    : QSystemTrayIcon(parent), m_parentWindow(qobject_cast<QWidget*>(parent)),
      m_serviceMode(AppSettings::serviceMode()) {
    m_menu = new QMenu(m_parentWindow);
    m_helpMenu = new QMenu(uiText(186), m_parentWindow);
    whitenTrayMenu(m_menu);
    whitenTrayMenu(m_helpMenu);

    // Has no text because it is in no menu: it only carries what a double click does, see
    // SLOT_iconActivated().
    m_activate = makeTrayAction(QString());
    m_synchronize = makeTrayAction(uiText(177));
    m_settings = makeTrayAction(uiText(180));
    m_trainingComputer = makeTrayAction(uiText(182));
    m_logo = makeTrayAction(uiText(183));
    m_log = makeTrayAction(uiText(184));
    m_help = makeTrayAction(uiText(186));
    // The host shown is the one of start-up, whatever the settings say later.
    m_webService = makeTrayAction(uiText(185).arg(AppSettings::loginToUrl().host()));
    m_about = makeTrayAction(uiText(187));
    m_exit = makeTrayAction(uiText(190));

    connect(m_activate, &QAction::triggered, this, &CorvidTrayIcon::SIGNAL_iconDoubleclicked);
    connect(m_synchronize, &QAction::triggered, this, &CorvidTrayIcon::SIGNAL_synchronize);
    connect(m_settings, &QAction::triggered, this, &CorvidTrayIcon::SIGNAL_showSettings);
    // In service mode 1 the action exists but is neither connected nor put into the menu, so
    // trainingComputerAction() still returns a valid pointer.
    if (m_serviceMode != 1)
        connect(m_trainingComputer, &QAction::triggered, this, &CorvidTrayIcon::SIGNAL_showWristUnitSettings);
    connect(m_logo, &QAction::triggered, this, &CorvidTrayIcon::SIGNAL_showLogo);
    connect(m_log, &QAction::triggered, this, &CorvidTrayIcon::SIGNAL_showSysLog);
    connect(m_help, &QAction::triggered, this, &CorvidTrayIcon::SLOT_showHelp);
    connect(m_webService, &QAction::triggered, this, &CorvidTrayIcon::SLOT_showCMRK);
    connect(m_about, &QAction::triggered, this, &CorvidTrayIcon::SIGNAL_about);
    connect(m_exit, &QAction::triggered, this, &CorvidTrayIcon::SIGNAL_exit);

    m_menu->addAction(m_synchronize);
    if (m_serviceMode != 1) {
        m_menu->addSeparator();
        m_menu->addAction(m_trainingComputer);
    }
    m_menu->addSeparator();
    m_menu->addAction(m_settings);
    m_menu->addAction(m_webService);
    m_menu->addSeparator();
    m_helpMenu->addAction(m_help);
    m_helpMenu->addAction(m_log);
    m_helpMenu->addAction(m_about);
    m_menu->addMenu(m_helpMenu);
    m_menu->addSeparator();
    m_menu->addAction(m_exit);

    setContextMenu(m_menu);
    connect(this, &QSystemTrayIcon::activated, this, &CorvidTrayIcon::SLOT_iconActivated);

    m_loading = new CorvidMovie(QStringLiteral(":/images/corvid_loading.gif"), QByteArray(), m_parentWindow);
    m_loading->setSpeed(70);
    // Connected by name: the signal and slot are looked up at run time, so renaming
    // SLOT_changeFrame() still compiles and just leaves the animation without effect.
    connect(m_loading, SIGNAL(frameChanged(int)), this, SLOT(SLOT_changeFrame(int)));

    // Needs m_loading, since setTrayState() begins by stopping the animation.
    setTrayState(0);
    const QIcon icon(QStringLiteral(":/images/corvid.png"));
    setIcon(icon);
    if (m_parentWindow)
        m_parentWindow->setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
    setVisible(true);
}

QAction* CorvidTrayIcon::makeTrayAction(const QString& text) {
    return new QAction(text, this);
}

// Each call starts from the idle look and lets the case override it. A value outside 1 to 4 is
// stored as 0, so setTrayState(7) makes trayState() return 0.
void CorvidTrayIcon::setTrayState(int state) {
    setToolTip(uiText(77));
    m_loading->SLOT_stopAnimation();
    QString picture = QStringLiteral(":/images/corvid.png");
    switch (state) {
    case 1:
        picture = QStringLiteral(":/images/corvid_hrm_founded.png");
        setToolTip(trayToolTip(193));
        break;
    case 2:
        picture = QStringLiteral(":/images/corvid_hrm_founded.png");
        setToolTip(trayToolTip(194));
        break;
    case 3:
        picture = QStringLiteral(":/images/corvid_error.png");
        setToolTip(trayToolTip(191));
        break;
    case 4:
        picture = QStringLiteral(":/images/corvid_info.png");
        setToolTip(trayToolTip(192));
        break;
    default:
        state = 0;
        break;
    }
    m_state = state;
    setIcon(QIcon(picture));
    // Started last, after the fixed picture is set; the other way round that picture would cover a
    // frame already shown.
    if (state == 2)
        m_loading->SLOT_startAnimation();
}

void CorvidTrayIcon::setRunningSyncCount(int count) {
    // Without a receiver given, this drops every connection of the signal, also those made
    // elsewhere through the action getters. Without it, counts of 1 and then 2 would connect
    // SLOT_showParent() twice and one click would emit twice.
    disconnect(m_activate, &QAction::triggered, nullptr, nullptr);
    disconnect(m_synchronize, &QAction::triggered, nullptr, nullptr);
    if (count <= 0) {
        connect(m_activate, &QAction::triggered, this, &CorvidTrayIcon::SIGNAL_iconDoubleclicked);
        connect(m_synchronize, &QAction::triggered, this, &CorvidTrayIcon::SIGNAL_synchronize);
        m_synchronize->setText(uiText(177));
    } else {
        connect(m_activate, &QAction::triggered, this, &CorvidTrayIcon::SLOT_showParent);
        connect(m_synchronize, &QAction::triggered, this, &CorvidTrayIcon::SLOT_showParent);
        m_synchronize->setText(uiText(178));
    }
}

// Help, log, about, web service and exit stay usable whatever is passed. Disabling m_synchronize
// also blocks the double click.
void CorvidTrayIcon::setActionsEnabled(bool enabled) {
    m_synchronize->setEnabled(enabled);
    m_settings->setEnabled(enabled);
    m_activate->setEnabled(enabled);
    if (m_serviceMode != 1)
        m_trainingComputer->setEnabled(enabled);
}

// Goes through m_activate instead of emitting a signal itself, so it follows the wiring that
// setRunningSyncCount() made last.
void CorvidTrayIcon::SLOT_iconActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick && m_synchronize->isEnabled())
        m_activate->trigger();
}

void CorvidTrayIcon::SLOT_showHelp() {
    QDesktopServices::openUrl(QUrl(helpUrl()));
}

void CorvidTrayIcon::SLOT_showCMRK() {
    QString url;
    // The address is read at the click, while the entry's text keeps the host of start-up. The
    // pieces are joined as they are, with no separator added.
    if (m_serviceMode == 1)
        url = AppSettings::loginToUrl().toString() + AppSettings::loginToAlias();
    else
        url = serviceUrlWithLanguage();
    QDesktopServices::openUrl(QUrl(url + uiText(214) + programVersion()));
}

void CorvidTrayIcon::SLOT_showParent() {
    emit SIGNAL_showParent(true);
}

// The frame number is not needed, as the movie holds the current picture. State and tool tip stay
// as setTrayState() left them.
void CorvidTrayIcon::SLOT_changeFrame(int /*frame*/) {
    setIcon(QIcon(m_loading->currentPixmap()));
}
