/*
 * Builds and runs the settings form: general options, the login for a training computer, and the
 * proxy. The constructor creates the widgets and fills them from AppSettings; SLOT_accepted writes
 * them back. The user tab shows one of three pages, which SLOT_changeTab picks from the service
 * state, the connected devices and the listed units, and the device slots have it pick again.
 * m_device is the training computer held for the login page; takeDevice and letDeviceGo tell it
 * when the hold begins and ends. While one is held the page is left alone, so a hold has to end
 * before a new choice.
 */
#include "corvid/ui/settingsframe.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/web/soap/common.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/presence/listener.h"
#include "corvid/ground/programinfo.h"
#include "corvid/ground/uitext.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidmovie.h"
#include "corvid/ui/loginframe.h"
#include "corvid/ui/maindialogs.h"
#include "corvid/ui/textframe.h"
#include "corvid/ui/tools.h"
#include "corvid/web/soap/loginchecker.h"

#include "liborvo/connection/exception.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/monitor/description.h"
#include "liborvo/system/exception.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// The context is named here because a free function has no tr() of its own. A text without a
// translation comes back as it was passed.
QString settingsTr(const char* text) {
    return QCoreApplication::translate("SettingsFrame", text);
}

// The parent matters beyond ownership: the constructor finds these labels as children of the
// network tab to give them the small font.
QLabel* proxyFieldLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* proxyField(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

SettingsFrame::SettingsFrame(DescriptionModel* descriptions, ConnectionModel* connections, int linkType,
                             ListenerExtension* listener, QWidget* parent)
    : QFrame(parent), m_descriptions(descriptions), m_connections(connections), m_linkType(linkType),
      m_listener(listener) {
    // Without a listener the answer is no. setServiceConnectedCheck may replace this, but only
    // with something callable: SLOT_changeTab calls it untested, and an empty std::function
    // throws.
    m_serviceConnected = [this] { return m_listener && m_listener->connectionAlive(); };
    buildForm();
    const int mode = AppSettings::serviceMode();
    const QFont small = Tools::textFont(2);

    if (mode == 1) {
        // removeTab takes the page off the bar without deleting it, so m_cbNotify still exists
        // when SLOT_accepted reads it.
        m_tabWidget->removeTab(m_tabWidget->indexOf(m_tabGeneral));
    } else {
        m_cbNotify->setChecked(AppSettings::showPopup() != 0);
        m_cbNotify->setFont(small);
    }

    // buildForm leaves this button checked, and Qt does not let the checked button of an exclusive
    // group be unchecked directly. Lifting exclusivity for a moment starts the group with none
    // chosen, and the stored setting below then makes the choice.
    m_rbNoProxy->setAutoExclusive(false);
    m_rbNoProxy->setChecked(false);
    m_rbNoProxy->setAutoExclusive(true);
    for (QWidget* w : findChildren<QRadioButton*>())
        w->setFont(small);
    for (QLabel* label : m_tabNetwork->findChildren<QLabel*>())
        label->setFont(small);
    // Has to come before the stored choice is applied: checking the manual button fires
    // on_rbProxyManually_toggled, which enables these fields. The other way round, a stored manual
    // proxy would open with locked fields.
    for (QLineEdit* edit : {m_leAddress, m_lePort, m_leUser, m_lePassword})
        edit->setEnabled(false);
    m_leAddress->setText(AppSettings::proxyAddress());
    m_lePort->setText(QString::number(AppSettings::proxyPort()));
    m_leUser->setText(AppSettings::proxyUsername());
    m_lePassword->setText(AppSettings::proxyPassword());
    switch (AppSettings::proxySettings()) {
    case 1:
        m_rbNoProxy->setChecked(true);
        // With a direct connection a stored port of 0 shows as an empty field.
        if (m_lePort->text() == QLatin1String("0"))
            m_lePort->clear();
        break;
    case 2:
        m_rbManual->setChecked(true);
        break;
    // SLOT_accepted stores automatic detection as 0; a value other than 1 or 2 lands here as well.
    default:
        m_rbAuto->setChecked(true);
        break;
    }

    // In mode 1 m_loginFrame stays null. SLOT_changeTab then returns at once, so it takes no
    // device.
    if (mode == 1) {
        m_tabWidget->removeTab(m_tabWidget->indexOf(m_tabUser));
    } else {
        // The tab widget is 581 wide, and the user tab's margins of 15 on either side leave 551.
        m_loginFrame = new LoginFrame(m_pageAuth, m_tabWidget->width() - 30, true);
        qobject_cast<QGridLayout*>(m_pageAuth->layout())->addWidget(m_loginFrame, 0, 0);
        m_lblNoWU->setFont(small);
    }

    // Connected after the tabs have been added and removed, since both can change the current tab
    // and would run SLOT_changeTab on an unfinished form.
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &SettingsFrame::SLOT_changeTab);
    m_stack->setCurrentIndex(0);
    m_tabWidget->setCurrentIndex(0);
    m_tabWidget->setFont(small);
}

// Ends a hold that is still open, so that the training computer hears of it. The login checker is
// made without a parent and has to be deleted by hand.
SettingsFrame::~SettingsFrame() {
    letDeviceGo();
    delete m_loginChecker;
}

void SettingsFrame::setServiceConnectedCheck(std::function<bool()> check) {
    m_serviceConnected = std::move(check);
}

void SettingsFrame::buildForm() {
    setObjectName(QStringLiteral("SettingsFrame"));
    resize(599, 321);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("tabWidget"));
    // A QRect made from two corners includes both: 590 - 10 + 1 gives a width of 581, and 310 - 10
    // + 1 a height of 301.
    m_tabWidget->setGeometry(QRect(QPoint(10, 10), QPoint(590, 310)));
    m_tabWidget->setTabShape(QTabWidget::Rounded);
    m_tabWidget->setElideMode(Qt::ElideNone);

    // The pages are made without a parent; addTab, and addWidget for those in the stack, take them
    // over.
    m_tabGeneral = new QWidget();
    m_tabGeneral->setObjectName(QStringLiteral("tabGeneral"));
    auto* general = new QGridLayout(m_tabGeneral);
    general->setObjectName(QStringLiteral("gridLayoutGeneral"));
    general->setSpacing(8);
    general->setContentsMargins(15, 15, 15, 15);
    m_cbNotify = new QCheckBox(settingsTr("Show synchronization process with a notification message"), m_tabGeneral);
    m_cbNotify->setObjectName(QStringLiteral("cbNotifyWithPopup"));
    general->addWidget(m_cbNotify, 0, 0);
    // Row 1 takes up the spare height, which keeps the check box at the top and the reset button
    // at the bottom.
    general->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    general->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);
    m_pbReset = new QPushButton(settingsTr("Clear Corvid memory"), m_tabGeneral);
    m_pbReset->setObjectName(QStringLiteral("pbResetTrainingComputers"));
    m_pbReset->setToolTip(settingsTr("Deletes paired training computers and saved login data from Corvid memory"));
    general->addWidget(m_pbReset, 2, 0);
    m_tabWidget->addTab(m_tabGeneral, settingsTr("General settings"));

    m_tabUser = new QWidget();
    m_tabUser->setObjectName(QStringLiteral("tabUserSettings"));
    auto* user = new QGridLayout(m_tabUser);
    user->setObjectName(QStringLiteral("gridLayoutUserSet"));
    user->setContentsMargins(15, 15, 15, 15);
    // Pages get their index from the order in which they are added: 0 is the notice, 1 the device
    // list, 2 the login. The other methods use these numbers directly, so a page inserted between
    // them would shift what they show.
    m_stack = new QStackedWidget(m_tabUser);
    m_stack->setObjectName(QStringLiteral("stackedWidgetUserSet"));
    user->addWidget(m_stack, 0, 0);
    auto* noWU = new QWidget();
    noWU->setObjectName(QStringLiteral("pageUserSetNoWU"));
    auto* noWULayout = new QGridLayout(noWU);
    noWULayout->setObjectName(QStringLiteral("gridLayoutUserSetNoWU"));
    m_lblNoWU = new QLabel(settingsTr("To edit user settings, activate your training computer and connect it to "
                                      "your computer via the data transfer unit."),
                           noWU);
    m_lblNoWU->setObjectName(QStringLiteral("lblUserSettingsNoWU"));
    m_lblNoWU->setWordWrap(true);
    m_lblNoWU->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::TextSelectableByMouse);
    noWULayout->addWidget(m_lblNoWU, 0, 0);
    noWULayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    m_stack->addWidget(noWU);
    m_pageDeviceList = new QWidget();
    m_pageDeviceList->setObjectName(QStringLiteral("pageDeviceList"));
    m_gridDeviceList = new QGridLayout(m_pageDeviceList);
    m_gridDeviceList->setObjectName(QStringLiteral("gridLayoutDeviceList"));
    m_gridDeviceList->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_pageDeviceList);
    m_pageAuth = new QWidget();
    m_pageAuth->setObjectName(QStringLiteral("pageUserSetAuth"));
    auto* auth = new QGridLayout(m_pageAuth);
    auth->setObjectName(QStringLiteral("gridLayoutUserSetAuth"));
    auth->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_pageAuth);
    m_tabWidget->addTab(m_tabUser, settingsTr("User Settings"));

    m_tabNetwork = new QWidget();
    m_tabNetwork->setObjectName(QStringLiteral("tabConnectionSettings"));
    auto* net = new QGridLayout(m_tabNetwork);
    net->setObjectName(QStringLiteral("gridLayoutConnections"));
    net->setSpacing(8);
    net->setContentsMargins(15, 15, 15, 15);
    m_rbNoProxy = new QRadioButton(settingsTr("Direct connection to the internet"), m_tabNetwork);
    m_rbNoProxy->setObjectName(QStringLiteral("rbNoProxy"));
    m_rbNoProxy->setChecked(true);
    net->addWidget(m_rbNoProxy, 0, 0);
    m_rbAuto = new QRadioButton(settingsTr("Automatically detect network settings"), m_tabNetwork);
    m_rbAuto->setObjectName(QStringLiteral("rbProxyDetectAutomatically"));
    net->addWidget(m_rbAuto, 1, 0);
    m_rbManual = new QRadioButton(settingsTr("Manual proxy settings"), m_tabNetwork);
    m_rbManual->setObjectName(QStringLiteral("rbProxyManually"));
    net->addWidget(m_rbManual, 2, 0);
    auto* proxy = new QGridLayout();
    proxy->setObjectName(QStringLiteral("gridLayoutProxy"));
    proxy->setSpacing(8);
    proxy->addItem(new QSpacerItem(60, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0);
    proxy->addWidget(proxyFieldLabel(QStringLiteral("lblProxySSL"), settingsTr("SSL-proxy:"), m_tabNetwork), 0, 1);
    m_leAddress = proxyField(QStringLiteral("leProxySSL"), m_tabNetwork);
    proxy->addWidget(m_leAddress, 0, 2);
    proxy->addWidget(proxyFieldLabel(QStringLiteral("lblProxyPort"), settingsTr("Port:"), m_tabNetwork), 0, 3);
    m_lePort = proxyField(QStringLiteral("leProxyPort"), m_tabNetwork);
    m_lePort->setMaximumWidth(60);
    // Enough for the highest port number, 65535.
    m_lePort->setMaxLength(5);
    proxy->addWidget(m_lePort, 0, 4);
    proxy->addWidget(proxyFieldLabel(QStringLiteral("lblProxyUsername"), settingsTr("Username:"), m_tabNetwork), 1, 1);
    m_leUser = proxyField(QStringLiteral("leProxyUsername"), m_tabNetwork);
    proxy->addWidget(m_leUser, 1, 2);
    proxy->addWidget(proxyFieldLabel(QStringLiteral("lblProxyPassword"), settingsTr("Password:"), m_tabNetwork), 2, 1);
    m_lePassword = proxyField(QStringLiteral("leProxyPassword"), m_tabNetwork);
    // The proxy password is never shown in the clear.
    m_lePassword->setEchoMode(QLineEdit::Password);
    proxy->addWidget(m_lePassword, 2, 2);
    net->addLayout(proxy, 4, 0);
    net->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);
    m_tabWidget->addTab(m_tabNetwork, settingsTr("Network Settings"));

    // Connects slots by their names, such as on_rbProxyManually_toggled to the toggled signal of
    // rbProxyManually. It searches the form's children, so the names must be set and the pages
    // added by now. Renaming a widget breaks its connection without a compile error.
    QMetaObject::connectSlotsByName(this);
}

// Runs in both directions: leaving the manual option locks the fields but keeps their text, so
// returning to it before saving loses nothing.
void SettingsFrame::on_rbProxyManually_toggled(bool checked) {
    for (QLineEdit* edit : {m_leAddress, m_lePort, m_leUser, m_lePassword})
        edit->setEnabled(checked);
}

// currentChanged fires only when the tab changes, so news about devices and units comes through
// here to have the open tab look again.
void SettingsFrame::rerunCurrentTab() {
    SLOT_changeTab(m_tabWidget->currentIndex());
}

// Does nothing while a device is held, so news of another one does not take the user away from a
// login being filled in. Otherwise a connected device comes before the list of units, the list is
// shown for link type 2 alone, and the notice is left for the rest.
void SettingsFrame::SLOT_changeTab(int tab) {
    if (m_device || !m_loginFrame || tab != m_tabWidget->indexOf(m_tabUser))
        return;
    if (!m_serviceConnected()) {
        m_lblNoWU->setText(uiText(3) + QStringLiteral("<p style='color: #777;'>") + uiText(23) +
                           QStringLiteral("</p>"));
        m_stack->setCurrentIndex(0);
        return;
    }
    if (m_connections && m_connections->rowCount() > 0)
        takeDevice(m_connections->getLastHRMLocal());
    // Still null if the connection model had no device to give; the choice then moves on to the
    // list.
    if (m_device) {
        showDeviceLogin();
    } else if (m_descriptions && m_descriptions->rowCount() > 0 && m_linkType == 2) {
        m_stack->setCurrentIndex(1);
        buildDeviceList();
        // A list shown again starts without the cover of an earlier pick.
        delete m_listCover;
        if (m_nextButton)
            m_nextButton->setEnabled(false);
    } else {
        m_stack->setCurrentIndex(0);
    }
}

// Needs both m_device and m_loginFrame; the callers test them. The unit's identifier is shown for
// link type 2 with units listed, while the saved login is looked up by the device's own
// identifier.
void SettingsFrame::showDeviceLogin() {
    const bool fromUnit = m_descriptions && m_descriptions->rowCount() > 0 && m_linkType == 2 &&
                          !m_device->unitIdentifier().isEmpty();
    m_loginFrame->setTrainingComputerText(m_device->model(), fromUnit ? m_device->unitIdentifier() : QString());
    m_loginFrame->loadLoginData(m_device->identifier());
    m_stack->setCurrentIndex(2);
}

// Builds the list once, and the view then follows the model by itself. A table that exists also
// tells SLOT_backClicked that there is a list to return to.
void SettingsFrame::buildDeviceList() {
    if (m_deviceTable)
        return;
    m_deviceTable = Tools::createDeviceTableView(m_pageDeviceList);
    m_deviceTable->setModel(m_descriptions);
    m_deviceTable->setFixedSize(320, 120);
    m_deviceTable->setColumnHidden(2, true);
    m_deviceTable->setColumnHidden(3, true);
    // Whole identifiers, for units that come into range later too; the
    // page has room beside the list for it to grow into.
    Tools::fitDeviceColumns(m_deviceTable, 100, 400);
    // Drops any connections the table came with, so that this form alone handles a pick.
    disconnect(m_deviceTable, &QTableView::activated, nullptr, nullptr);
    disconnect(m_deviceTable, &QTableView::clicked, nullptr, nullptr);
    connect(m_deviceTable, &QTableView::activated, this, &SettingsFrame::SLOT_deviceSelected);
    connect(m_deviceTable, &QTableView::clicked, this, &SettingsFrame::SLOT_deviceListClicked);

    auto* intro = new QLabel(uiText(92), m_pageDeviceList);
    intro->setWordWrap(true);
    intro->setFixedWidth(m_stack->width());
    intro->setFont(Tools::textFont(2));
    m_gridDeviceList->addWidget(intro, 0, 0, 1, 2);
    m_gridDeviceList->addWidget(m_deviceTable, 1, 0);
    auto* help = new QToolButton(m_pageDeviceList);
    help->setAutoRaise(true);
    help->setIcon(QIcon(QStringLiteral(":/images/question.png")));
    help->setArrowType(Qt::NoArrow);
    help->setToolTip(uiText(83));
    connect(help, &QToolButton::clicked, this, &SettingsFrame::SLOT_showHelp);
    m_gridDeviceList->addWidget(help, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    m_nextButton = new QPushButton(QStringLiteral("%0 >").arg(uiText(170)), m_pageDeviceList);
    // Maximum keeps the button at its natural width instead of letting it fill the column.
    m_nextButton->setSizePolicy(QSizePolicy::Maximum, m_nextButton->sizePolicy().verticalPolicy());
    connect(m_nextButton, &QPushButton::clicked, this, &SettingsFrame::SLOT_nextClicked);
    m_gridDeviceList->addWidget(m_nextButton, 2, 0);
    m_gridDeviceList->setColumnStretch(0, 1);
    m_gridDeviceList->setColumnStretch(1, 2);
}

// The table's current index decides, not the argument. A click on a row goes straight on, just as
// the Next button does.
void SettingsFrame::SLOT_deviceListClicked(QModelIndex /*index*/) {
    if (!m_deviceTable->currentIndex().isValid()) {
        m_nextButton->setEnabled(false);
        return;
    }
    SLOT_nextClicked();
}

// Covers the list, puts a waiting animation on the picked row and passes the unit to
// SLOT_deviceSelected.
void SettingsFrame::SLOT_nextClicked() {
    if (!m_deviceTable || !m_deviceTable->currentIndex().isValid())
        return;
    if (!m_listCover) {
        m_listCover = new QLabel(m_deviceTable);
        // An alpha of 180 out of 255 is about 71 percent, so the list stays faintly visible
        // underneath. No layout manages the cover, hence the resize on each pick.
        m_listCover->setStyleSheet(QStringLiteral("background-color: rgba(250, 250, 250, 180);"));
    }
    m_listCover->resize(m_deviceTable->size());
    m_listCover->show();
    m_listCover->raise();

    const QModelIndex current = m_deviceTable->currentIndex();
    // The choice is the unit on the row, held by its address and
    // identifier: painting the animation runs the event loop, in which
    // units listed above it may come or go and move the rows.
    const Orvo::Monitor::Description chosen = m_descriptions->descriptionAt(current);
    const QString address = Common::addressText(chosen.address());
    const QString identifier = QString::fromStdU16String(chosen.identifier());
    if (!m_rowWaitingLabel) {
        m_rowWaitingLabel = new QLabel();
        m_rowWaitingLabel->setObjectName(QStringLiteral("lblSelectedWaitingAnim"));
        m_rowWaitingLabel->setContentsMargins(8, 0, 0, 0);
    }
    if (!m_rowWaitingMovie) {
        m_rowWaitingMovie = new CorvidMovie(QStringLiteral(":/images/waiting.gif"), QByteArray(), m_rowWaitingLabel);
        m_rowWaitingMovie->setScaledSize(QSize(20, 20));
        m_rowWaitingMovie->setSpeed(30);
        m_rowWaitingLabel->setMovie(m_rowWaitingMovie);
    }
    // The width is the label's left margin of 8 plus the 20 of the animation.
    m_rowWaitingLabel->setFixedSize(28, m_deviceTable->rowHeight(current.row()));
    // The table owns the label from here on. The model must name at least one action column, as
    // last() needs a list that is not empty.
    m_deviceTable->setIndexWidget(m_descriptions->index(current.row(), m_descriptions->actionColumns().last()),
                                  m_rowWaitingLabel);
    m_rowWaitingMovie->SLOT_startAnimation();
    QCoreApplication::processEvents();
    // Looks the unit up afresh: if row 2 was picked and a unit above it left meanwhile, this gives
    // 1, where the old number would point to another unit or to none.
    const int row = m_descriptions->rowOfUnit(address, identifier);
    if (row < 0) {
        // Gone while the list was painted: nothing is paired, and the list
        // takes a new pick.
        AppLog::write(1, QStringLiteral("Training computer %0 left the list before its pairing").arg(identifier));
        // Clears the selection and the current index and takes the waiting animation off the row.
        m_deviceTable->reset();
        delete m_listCover.data();
        m_nextButton->setEnabled(false);
        CorvidDialog* notice = createPickedUnitGoneDialog(identifier, parentWidget());
        connect(notice, &CorvidDialog::SIGNAL_closed, notice, &QObject::deleteLater);
        notice->show();
        notice->raise();
        m_lastMessage = notice;
        return;
    }
    SLOT_deviceSelected(m_descriptions->index(row, 0));
}

// Activating a row leads here directly, without the cover. A device already connected at the
// unit's address is taken and its login shown. Otherwise the description goes out for pairing, and
// when SLOT_connected reports a device, the tab chooses its page again.
void SettingsFrame::SLOT_deviceSelected(QModelIndex index) {
    if (!m_descriptions || !m_connections || m_descriptions->rowCount() == 0)
        return;
    const Orvo::Monitor::Description description = m_descriptions->descriptionAt(index);
    HRMLocal* found = nullptr;
    if (m_connections->rowCount() > 0) {
        found = m_connections->findByAddress(Common::addressText(description.address()));
    }
    if (found) {
        // Taken like one found when the tab opens, so the training computer
        // hears of the hold that its release later ends.
        takeDevice(found);
        if (m_loginFrame)
            showDeviceLogin();
        else
            m_stack->setCurrentIndex(2);
        return;
    }
    emit SIGNAL_authenticate(description);
}

// The hold ends first because SLOT_changeTab returns while a device is held. The rerun may build
// the list, so m_deviceTable is tested once more for the page to show.
void SettingsFrame::SLOT_backClicked() {
    letDeviceGo();
    if (!m_deviceTable)
        rerunCurrentTab();
    m_stack->setCurrentIndex(m_deviceTable && m_descriptions && m_descriptions->rowCount() > 0 ? 1 : 0);
}

void SettingsFrame::SLOT_showHelp() {
    CorvidDialog* dialog = Common::createMessageDialog(uiText(83), parentWidget());
    connect(dialog, &CorvidDialog::SIGNAL_closed, dialog, &QObject::deleteLater);
    dialog->show();
    dialog->raise();
}

// Null just ends the present hold. Taking the same device again changes nothing, so it is not told
// twice; a different one is let go first, which pairs each hold with one release.
void SettingsFrame::takeDevice(HRMLocal* device) {
    if (device == m_device)
        return;
    letDeviceGo();
    m_device = device;
    if (!m_device)
        return;
    if (Orvo::Monitor::Abstract* monitor = m_device->monitor()) {
        try {
            monitor->synchronizing();
        } catch (const Orvo::Exception::Abstract&) {
            // The training computer is going; its departure follows.
        }
    }
}

// Does nothing when no device is held, so callers need not test. The device is still used here
// before the pointer is cleared, so call this while it exists.
void SettingsFrame::letDeviceGo() {
    if (!m_device)
        return;
    if (Orvo::Monitor::Abstract* monitor = m_device->monitor()) {
        try {
            monitor->synchronized();
        } catch (const Orvo::Exception::Abstract&) {
            // Nothing to tell a training computer that is gone.
        }
    }
    m_device = nullptr;
}

void SettingsFrame::SLOT_rejected() {
    letDeviceGo();
}

// Null keeps the link type as it was. The type decides whether SLOT_changeTab may show the list
// and whether the login page names the unit.
void SettingsFrame::SLOT_channelOpen(const Orvo::Monitor::Channel* channel) {
    if (channel)
        m_linkType = Common::linkTypeFromName(QString::fromStdU16String(channel->trademark()));
}

void SettingsFrame::SLOT_channelClosed(const Orvo::Monitor::Channel* channel) {
    SLOT_channelOpen(channel);
}

void SettingsFrame::SLOT_appeared(const Orvo::Monitor::Description* /*description*/) {
    rerunCurrentTab();
}

void SettingsFrame::SLOT_connected(HRMLocal* /*local*/) {
    rerunCurrentTab();
}

// The hold ends whichever connection went, as the argument is not compared with m_device. That
// must precede the rerun, which then takes the last connection left if the user tab is open.
void SettingsFrame::SLOT_disconnected(HRMLocal* /*local*/) {
    letDeviceGo();
    rerunCurrentTab();
}

// General and proxy settings are stored at once, while a login to be remembered is checked first
// and its outcome arrives later. The proxy settings therefore stay stored even when the login
// fails.
void SettingsFrame::SLOT_accepted() {
    AppSettings::setShowPopup(m_cbNotify->isChecked() ? 1 : 0);
    if (m_rbNoProxy->isChecked()) {
        AppSettings::setProxySettings(1);
        AppSettings::setProxyAddress(QString());
        AppSettings::setProxyPort(QString());
        AppSettings::setProxyUsername(QString());
        AppSettings::setProxyPassword(QString());
        for (QLineEdit* edit : {m_leAddress, m_lePort, m_leUser, m_lePassword})
            edit->clear();
    } else if (m_rbManual->isChecked()) {
        AppSettings::setProxySettings(2);
        AppSettings::setProxyAddress(m_leAddress->text());
        AppSettings::setProxyPort(m_lePort->text());
        AppSettings::setProxyUsername(m_leUser->text());
        AppSettings::setProxyPassword(m_lePassword->text());
    } else if (m_rbAuto->isChecked()) {
        AppSettings::setProxySettings(0);
        // Must run before the fields are filled, as they show what AppSettings holds afterwards.
        readSystemProxy();
        m_leAddress->setText(AppSettings::proxyAddress());
        m_lePort->setText(QString::number(AppSettings::proxyPort()));
        AppSettings::setProxyUsername(QString());
        AppSettings::setProxyPassword(QString());
        m_leUser->clear();
        m_lePassword->clear();
    }

    // If one of these conditions is missing there is no check: the form's data go to saveLoginData
    // when a device is held, and the confirmation follows immediately.
    if (m_device && m_loginFrame && m_loginFrame->isRememberMeChecked() && m_loginFrame->isComplete()) {
        showOverlay();
        if (!m_loginChecker) {
            m_loginChecker = new LoginChecker();
            connect(m_loginChecker, &LoginChecker::SIGNAL_loginSuccessful, this, &SettingsFrame::SLOT_loginSuccessful);
            connect(m_loginChecker, &LoginChecker::SIGNAL_connectionError, this,
                    &SettingsFrame::SLOT_connectionError);
        }
        // True turns Save off, so that a second press cannot start another check meanwhile. Both
        // outcome slots turn it on again, and a new way for the check to end would have to do the
        // same.
        emit SIGNAL_disableButton(QDialogButtonBox::Save, true);
        m_loginChecker->checkLogin(m_device->identifier(), m_device->model(), m_loginFrame->userName(),
                                   m_loginFrame->password());
        return;
    }
    if (m_device && m_loginFrame)
        m_loginFrame->saveLoginData(m_device->address(), m_device->identifier());
    showMessage(uiText(102), uiText(105));
}

// Removes an earlier overlay first, so there is at most one. It takes the frame's size at this
// moment.
void SettingsFrame::showOverlay() {
    removeOverlay();
    m_overlay = new QLabel(this);
    m_overlay->setStyleSheet(QStringLiteral("background-color: rgba(250, 250, 250, 200);"));
    m_overlay->setAlignment(Qt::AlignCenter);
    m_overlay->setGeometry(rect());
    auto* spinner = new QLabel(m_overlay);
    // The centre becomes the spinner's top left corner: (299, 160) for a frame of 599 by 321.
    spinner->setGeometry(QRect(rect().center(), QSize(20, 20)));
    m_overlayMovie = new CorvidMovie(QStringLiteral(":/images/waiting.gif"), QByteArray(), spinner);
    m_overlayMovie->setScaledSize(QSize(20, 20));
    m_overlayMovie->setSpeed(30);
    spinner->setMovie(m_overlayMovie);
    m_overlay->show();
    m_overlay->raise();
    m_overlayMovie->SLOT_startAnimation();
}

// The movie is stopped while it still exists, since deleting the label deletes it too. Without an
// overlay this does nothing.
void SettingsFrame::removeOverlay() {
    if (m_overlayMovie)
        m_overlayMovie->SLOT_stopAnimation();
    delete m_overlay; // the movie goes with its label
    m_overlay = nullptr;
    m_overlayMovie = nullptr;
}

void SettingsFrame::SLOT_loginSuccessful() {
    removeOverlay();
    if (!m_device) {
        // The training computer went during the check: nothing to store the
        // login for. Save comes back so that the user can try again.
        showMessage(uiText(0), uiConnectionGuidance(m_linkType));
        emit SIGNAL_disableButton(QDialogButtonBox::Save, false);
        return;
    }
    // The login is stored here, after the check has succeeded, rather than in SLOT_accepted.
    if (m_loginFrame)
        m_loginFrame->saveLoginData(m_device->address(), m_device->identifier());
    showMessage(uiText(102), uiText(105));
    emit SIGNAL_disableButton(QDialogButtonBox::Save, false);
}

// Stores no login and leaves the entries in the form, so the user can correct them and save again.
void SettingsFrame::SLOT_connectionError(Corvid::CVCommand /*command*/, Corvid::SyncPhaseState /*phaseState*/,
                                         QString message, QString /*detailedHeader*/,
                                         QString /*detailedMessage*/) {
    removeOverlay();
    showMessage(uiText(102), message);
    emit SIGNAL_disableButton(QDialogButtonBox::Save, false);
}

// Returns without waiting for an answer. The dialog lives on until its closed signal has it
// deleted, and its content goes with it.
void SettingsFrame::showMessage(const QString& title, const QString& text) {
    CorvidDialog::ButtonMap buttons;
    buttons.insert(4194304, uiText(158));
    const int mode = AppSettings::serviceMode();
    auto* dialog = new CorvidDialog(title, buttons, false, nullptr, mode, AppSettings::modePrefix(), true);
    dialog->setContent(new TextFrame(text, dialog));
    Tools::placeNearParent(dialog, parentWidget());
    connect(dialog, &CorvidDialog::SIGNAL_closed, dialog, &QObject::deleteLater);
    dialog->show();
    if (mode == 1)
        decorateDialog(dialog);
    m_lastMessage = dialog;
}

// Acts at once, without waiting for Save. The form is emptied as well, because SLOT_accepted
// passes its entries to saveLoginData and could bring the old login back.
void SettingsFrame::on_pbResetTrainingComputers_clicked() {
    AppSettings::clearSavedLogin(QString());
    AppSettings::forgetDevice(QString());
    AppSettings::clearSessionCredentials();
    if (m_loginFrame)
        m_loginFrame->clear();
    showMessage(uiText(102), uiText(106));
}
