/*
 * Runs the wizard from its current page id: each page change reaches SLOT_currentIdChanged, which
 * rewires the buttons and refreshes the step list. A training computer comes in through
 * addAndRunNewSyncProcess, which stores it on the authorization page first, because the login
 * check in enterTransferPage looks the login up by the identifier kept there. That check leads
 * either to the transfer page, where arriving starts the processes, or to the authorization page.
 * Cancel, Finish, a removed process and a cancelled installer all end in resetWizard, which
 * returns to the welcome page and clears the selected action.
 */
#include "corvid/ui/wizard/corvidwizard.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/uitext.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidupdatedialog.h"
#include "corvid/ui/maindialogs.h"
#include "corvid/ui/loginframe.h"
#include "corvid/ui/tools.h"
#include "corvid/ui/trainingcomputerinfo.h"
#include "corvid/ui/wizard/activatetrainingcomputerpage.h"
#include "corvid/ui/wizard/authorizationpage.h"
#include "corvid/ui/wizard/connectdatatransferunitpage.h"
#include "corvid/ui/wizard/devicelistpage.h"
#include "corvid/ui/wizard/pairingpage.h"
#include "corvid/ui/wizard/syncpool.h"
#include "corvid/ui/wizard/transferpage.h"
#include "corvid/ui/wizard/welcomepage.h"
#include "corvid/ui/wizard/wiziconwidget.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>

CorvidWizard::CorvidWizard(QWidget* parent, int runMode, DataSynchronizerFactory* syncFactory,
                           CorvidGlobals::LinkType::Type linkType, QRect geometry,
                           DescriptionModel* availableDevices, ConnectionModel* connectedDevices)
    : QWizard(parent, Qt::WindowFlags()), m_syncFactory(syncFactory), m_runMode(runMode), m_linkType(linkType),
      m_top(geometry.y()) {
    AppLog::write(0, QStringLiteral(" *** CorvidWizard - constructor"));
    setObjectName(QStringLiteral("CorvidWizard"));
    // QDialog adds the dialog window type when its constructor is given none. Setting flags
    // without a window type turns the wizard into a child widget drawn inside its parent, so the
    // geometry set below counts in the parent's coordinates.
    setWindowFlags(Qt::FramelessWindowHint);
    setWizardStyle(QWizard::ModernStyle);
    setGeometry(geometry);
    buildPages(availableDevices, connectedDevices);

    connect(m_welcome, &WelcomePage::SIGNAL_setWelcomeSelection, this, &CorvidWizard::SLOT_setSelectedAction);
    connect(m_activate, &ActivateTrainingComputerPage::SIGNAL_addAndRunNewCorvidProcess, this,
            &CorvidWizard::addAndRunNewSyncProcess);
    connect(m_activate, &ActivateTrainingComputerPage::SIGNAL_showWristUnitSettings, this,
            &CorvidWizard::SIGNAL_showWristUnitSettings);
    connect(m_deviceList, &DeviceListPage::SIGNAL_authenticate, this, &CorvidWizard::SIGNAL_authenticate);
    connect(m_transfer, &TransferPage::SIGNAL_processesOnGoing, this, &CorvidWizard::SLOT_processesOnGoing);
    connect(m_transfer, &TransferPage::SIGNAL_syncCompletedSuccessfully, this,
            &CorvidWizard::SIGNAL_syncCompletedSuccessfully);
    connect(m_transfer, &TransferPage::SIGNAL_tryToReestablishConnection, this,
            &CorvidWizard::SLOT_tryToReestablishConnection);
    // This one runs from the wizard to the page: SLOT_reEstablishingConnectionFailed emits the
    // signal, and the transfer page receives it here.
    connect(this, &CorvidWizard::SIGNAL_reEstablishingConnectionFailed, m_transfer,
            &TransferPage::SLOT_reEstablishingConnectionFailed);
    connect(this, &QDialog::finished, this, &CorvidWizard::SLOT_wizardFinished);

    createStepList();
    // With IndependentPages, QWizard does not clean up a page on the way back, nor initialise it
    // again on the way forward, until the wizard restarts.
    setOptions(QWizard::IndependentPages | QWizard::IgnoreSubTitles | QWizard::NoBackButtonOnStartPage |
               QWizard::NoBackButtonOnLastPage);
    placeLogo();
    // The first show makes QWizard enter its start page, so SLOT_currentIdChanged runs from inside
    // this call. The pages have to exist and be registered by now.
    setVisible(true);
    updateStepList();
}

CorvidWizard::~CorvidWizard() {
    AppLog::write(0, QStringLiteral("CorvidWizard::~CorvidWizard()"));
    // The pages and an open update dialog go with the wizard's children;
    // none of them may reach this part of the wizard while they do.
    disconnect(this, &QWizard::currentIdChanged, this, &CorvidWizard::SLOT_currentIdChanged);
    for (QObject* child : children())
        disconnect(child, nullptr, this, nullptr);
}

void CorvidWizard::buildPages(DescriptionModel* availableDevices, ConnectionModel* connectedDevices) {
    disconnect(this, &QWizard::currentIdChanged, nullptr, nullptr);
    connect(this, &QWizard::currentIdChanged, this, &CorvidWizard::SLOT_currentIdChanged);
    m_welcome = new WelcomePage(this, m_linkType, m_top);
    m_connect = new ConnectDataTransferUnitPage(this, m_linkType, m_top);
    m_activate = new ActivateTrainingComputerPage(this, m_linkType, m_top, availableDevices, connectedDevices);
    m_deviceList = new DeviceListPage(this, m_linkType, m_top, availableDevices, parentWidget());
    m_pairing = new PairingPage(this, m_linkType, m_top);
    m_authorization = new AuthorizationPage(this, m_linkType, m_top, parentWidget());
    m_transfer = new TransferPage(this, m_runMode, m_syncFactory, m_linkType, m_top);
    // No start id is set here, so QWizard begins at the lowest registered id until
    // enterTransferPage or resetWizard sets one.
    setPage(Corvid::PAGE_WELCOME, m_welcome);
    setPage(Corvid::PAGE_CONNECT_DTU, m_connect);
    setPage(Corvid::PAGE_ACTIVATE, m_activate);
    setPage(Corvid::PAGE_DEVICE_LIST, m_deviceList);
    setPage(Corvid::PAGE_PAIRING, m_pairing);
    setPage(Corvid::PAGE_AUTHORIZATION, m_authorization);
    setPage(Corvid::PAGE_TRANSFER, m_transfer);
}

void CorvidWizard::createStepList() {
    // The search compares pointers without following them, so a step list that is no longer a
    // child of the wizard is not deleted through a stale pointer.
    if (m_stepList && children().contains(m_stepList))
        delete m_stepList;
    m_stepList = new WizIconWidget(this, 10, 60, 70);
}

void CorvidWizard::placeLogo() {
    m_logo = new QLabel(this);
    const QPixmap picture(AppSettings::serviceMode() == 1 ? QStringLiteral(":/images/stridewell_logo.png")
                                                          : QStringLiteral(":/images/orvo.png"));
    m_logo->setPixmap(picture);
    m_logo->resize(picture.size());
    // With a wizard height of 600 and a top of 60, the logo's upper edge lands at 600 + 19 - 60 =
    // 559. The position is worked out once and does not follow a later resize.
    m_logo->move(20, height() + 19 - m_top);
    m_logo->raise();
}

void CorvidWizard::setVisible(bool visible) {
    // The base call goes first: on the first show it starts the wizard, so currentId() names a
    // real page when the step list is refreshed.
    QWizard::setVisible(visible);
    if (visible)
        updateStepList();
}

void CorvidWizard::updateStepList() {
    if (!m_stepList)
        return;
    m_stepList->show();
    // PAGE_ALL_DONE is a state for the step list only, as no page is registered under it. It
    // replaces the transfer page's id once all processes have succeeded; on other pages
    // m_allSucceeded has no effect.
    const int state = m_allSucceeded && currentId() == Corvid::PAGE_TRANSFER ? Corvid::PAGE_ALL_DONE : currentId();
    m_stepList->SLOT_changeState(static_cast<Corvid::WizardPageIDs>(state));
}

void CorvidWizard::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps QDialog from treating the close as a rejection, which would emit
    // finished and run SLOT_wizardFinished. Whether anything closes is left to the parent.
    event->ignore();
    if (parentWidget())
        parentWidget()->close();
}

void CorvidWizard::moveToPage(int id) {
    // The start id is read once because next() and back() change currentId(). Going from 2 to 5
    // takes three steps; with currentId() read again in the loop condition, the distance would
    // shrink to 2 and then 1, and the loop would stop at 4. Every page on the way is really
    // entered, with its SLOT_currentIdChanged effects, and an equal id does nothing.
    const int current = currentId();
    for (int step = 0; step < qAbs(id - current); ++step) {
        if (id > current)
            next();
        else
            back();
    }
}

void CorvidWizard::resetWizard() {
    AppLog::write(0, QStringLiteral(" CorvidWizard::resetWizard"));
    // Has to come before restart(), which goes to the start id: enterTransferPage may have left
    // that at the authorization or transfer page.
    setStartId(Corvid::PAGE_WELCOME);
    m_allSucceeded = false;
    restart();
    m_transfer->cleanupPage();
    // The selection is lost here, so a caller that wants to keep it must copy it beforehand, as
    // stopAndRemoveSyncProcess does.
    SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_NOTHING);
    moveToPage(Corvid::PAGE_WELCOME);
    setWindowFlags(Qt::FramelessWindowHint);
    setWizardStyle(QWizard::ModernStyle);
    if (!m_stepList)
        createStepList();
    emit SIGNAL_notifySyncProcessState(QString(), QString(), 0, 0, 0, true);
}

void CorvidWizard::SLOT_setSelectedAction(Corvid::CVSelectedAction::Selection selection) {
    AppLog::write(0, QStringLiteral("CorvidWizard selected action set to %0").arg(selection));
    m_selectedAction = selection;
    if (m_stepList)
        m_stepList->setSelectedAction(selection);
    m_activate->setSelectedAction(selection);
    // The two selections below add their own text after the application name; with any other
    // selection the header is the name alone.
    QString header = uiApplicationName();
    if (selection == Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE)
        header += QStringLiteral(" > ") + uiText(177);
    else if (selection == Corvid::CVSelectedAction::SELECTED_TC_SETTINGS)
        header += QStringLiteral(" > ") + uiText(182);
    emit SIGNAL_setWizardHeader(header);
}

void CorvidWizard::SLOT_currentIdChanged(int id) {
    AppLog::write(0, QStringLiteral("CorvidWizard::SLOT_currentIdChanged, id = %0").arg(id));
    // The texts are set again on every change because the device list page gives Cancel the text
    // used for Finish, which would otherwise stay on the following pages.
    setButtonText(QWizard::BackButton, QStringLiteral("< %0").arg(uiText(171)));
    setButtonText(QWizard::NextButton, QStringLiteral("%0 >").arg(uiText(170)));
    setButtonText(QWizard::CancelButton, uiText(162));
    setButtonText(QWizard::FinishButton, uiText(158));

    QAbstractButton* backButton = button(QWizard::BackButton);
    QAbstractButton* nextButton = button(QWizard::NextButton);
    QAbstractButton* cancelButton = button(QWizard::CancelButton);
    // This drops every receiver of the click, including QWizard's own back and next handling and
    // whatever an earlier page connected. Without it handlers would pile up from page to page and
    // one click would run several of them.
    disconnect(backButton, &QAbstractButton::clicked, nullptr, nullptr);
    backButton->hide();
    disconnect(nextButton, &QAbstractButton::clicked, nullptr, nullptr);
    updateStepList();

    switch (id) {
    case Corvid::PAGE_WELCOME:
    case Corvid::PAGE_CONNECT_DTU:
    case Corvid::PAGE_ACTIVATE:
        if (id != Corvid::PAGE_WELCOME) {
            backButton->show();
            backButton->setEnabled(true);
            connect(backButton, &QAbstractButton::clicked, this, &CorvidWizard::SLOT_showWelcomePage);
        }
        nextButton->hide();
        cancelButton->show();
        cancelButton->setEnabled(currentId() != Corvid::PAGE_PAIRING);
        cancelButton->setFocus(Qt::OtherFocusReason);
        break;
    case Corvid::PAGE_DEVICE_LIST:
        backButton->show();
        backButton->setEnabled(true);
        connect(backButton, &QAbstractButton::clicked, this, &CorvidWizard::SLOT_showWelcomePage);
        nextButton->show();
        nextButton->setEnabled(false);
        connect(nextButton, &QAbstractButton::clicked, m_deviceList, &DeviceListPage::SLOT_nextClicked);
        cancelButton->show();
        cancelButton->setEnabled(true);
        setButtonText(QWizard::CancelButton, uiText(158));
        // The list is reset on each entry, whether the page is reached by going forward or back.
        m_deviceList->resetList();
        break;
    case Corvid::PAGE_PAIRING:
        backButton->show();
        connect(backButton, &QAbstractButton::clicked, this, &CorvidWizard::SLOT_showListOfDevices);
        connect(backButton, &QAbstractButton::clicked, this, &CorvidWizard::SIGNAL_cancelAuthentication);
        SLOT_enableButton(QWizard::NextButton, false);
        break;
    case Corvid::PAGE_AUTHORIZATION:
        // Connected ahead of the handler that changes the page. Slots run in connection order, and
        // the page change disconnects this button's receivers, so SLOT_backClicked would not be
        // reached if it came second.
        connect(backButton, &QAbstractButton::clicked, m_authorization, &AuthorizationPage::SLOT_backClicked);
        if (m_authorization->linkType() == CorvidGlobals::LinkType::Grommet) {
            connect(backButton, &QAbstractButton::clicked, this, &CorvidWizard::SLOT_showListOfDevices);
            backButton->show();
        } else {
            connect(backButton, &QAbstractButton::clicked, this, &CorvidWizard::SLOT_showWelcomePage);
            backButton->show();
            backButton->setEnabled(true);
        }
        nextButton->setEnabled(false);
        connect(nextButton, &QAbstractButton::clicked, m_authorization, &AuthorizationPage::SLOT_nextClicked);
        nextButton->setFocus(Qt::OtherFocusReason);
        break;
    case Corvid::PAGE_TRANSFER:
        enterTransferPage();
        break;
    // QWizard also reports the id -1 while it restarts, so this branch runs before the start
    // page's own case does.
    default:
        nextButton->hide();
        cancelButton->show();
        cancelButton->setEnabled(currentId() != Corvid::PAGE_PAIRING);
        break;
    }
}

void CorvidWizard::SLOT_showButton(QWizard::WizardButton pb, bool show) {
    if (QAbstractButton* b = button(pb))
        b->setVisible(show);
}

void CorvidWizard::SLOT_enableButton(QWizard::WizardButton pb, bool enable) {
    // Nothing may go on while a pairing runs but its own Back.
    if (QAbstractButton* b = button(pb))
        b->setEnabled(currentId() == Corvid::PAGE_PAIRING ? false : enable);
}

void CorvidWizard::SLOT_focusButton(QWizard::WizardButton pb) {
    if (QAbstractButton* b = button(pb))
        b->setFocus(Qt::OtherFocusReason);
}

void CorvidWizard::SLOT_showWelcomePage() {
    resetWizard();
}

void CorvidWizard::SLOT_showListOfDevices() {
    moveToPage(Corvid::PAGE_DEVICE_LIST);
}

void CorvidWizard::SLOT_deviceAppeared() {
    // Only the activate page reacts, so a newly seen device does not pull the user away from a
    // pairing, a login or a transfer.
    if (currentId() == Corvid::PAGE_ACTIVATE)
        moveToPage(Corvid::PAGE_DEVICE_LIST);
}

void CorvidWizard::SLOT_restoreWindow() {
    setVisible(true);
}

bool CorvidWizard::loginKnown() {
    // The question has a side effect: the form is asked to load the login for the page's
    // identifier before the fields are read. setDevice must therefore have stored the right
    // identifier, and a user name without a password counts as unknown.
    m_authorization->loginForm()->loadLoginData(m_authorization->identifier());
    return !m_authorization->userName().isEmpty() && !m_authorization->password().isEmpty();
}

void CorvidWizard::enterTransferPage() {
    const int start = loginKnown() ? Corvid::PAGE_TRANSFER : Corvid::PAGE_AUTHORIZATION;
    setStartId(start);
    if (start == Corvid::PAGE_TRANSFER) {
        // Processes start only once the page is current. When addAndRunNewSyncProcess calls from
        // an earlier page, the move below enters the transfer page, SLOT_currentIdChanged calls
        // this method again, and that inner call starts them; its own move then covers zero steps.
        if (currentId() == Corvid::PAGE_TRANSFER)
            m_transfer->runAllSyncProcesses();
        moveToPage(Corvid::PAGE_TRANSFER);
        return;
    }
    // Without a login the user has to type one, so the wizard is asked to show itself. Called from
    // the transfer page, the move is a step back.
    emit SIGNAL_setWizardVisible(true);
    moveToPage(Corvid::PAGE_AUTHORIZATION);
}

int CorvidWizard::syncProcessCount() const {
    return m_transfer->running() ? m_transfer->running()->count() : 0;
}

// Decides whether a training computer may be taken now. A running installer refuses all of them;
// after that the selected action, the current page and the running processes each narrow the
// choice.
bool CorvidWizard::canAcceptDevice(const QString& address, const QString& identifier, const QString& model) {
    if (m_installerRunning) {
        AppLog::write(0, QStringLiteral("update on going..."));
        return false;
    }
    if (address.isEmpty() && m_selectedAction == Corvid::CVSelectedAction::SELECTED_TC_SETTINGS &&
        m_linkType != CorvidGlobals::LinkType::Tethra) {
        AppLog::write(0, QStringLiteral("Training Computer disabled for Ferrule."));
        CorvidDialog* dialog = Common::createMessageDialog(
            QStringLiteral("<p>") + uiText(53).replace(QStringLiteral("%0"), model) + QStringLiteral("</p><p>") +
                uiText(52) + QStringLiteral("</p>"),
            parentWidget());
        Tools::placeNearParent(dialog, parentWidget());
        // show() does not block, so the refusal is returned while the message is still open, and
        // the dialog deletes itself once it is closed.
        connect(dialog, &CorvidDialog::SIGNAL_closed, dialog, &QObject::deleteLater);
        dialog->show();
        dialog->raise();
        return false;
    }
    bool accept = true;
    if (currentId() == Corvid::PAGE_PAIRING)
        accept = address == m_pairing->address();
    else if (currentId() == Corvid::PAGE_AUTHORIZATION)
        accept = address == m_authorization->address() || identifier == m_authorization->identifier();
    // While processes are running, only a training computer that already has one gets through,
    // even if the page check above accepted it.
    if (accept && m_transfer->running() && m_transfer->running()->count() > 0)
        accept = m_transfer->holdsProcess(identifier);
    return accept;
}

void CorvidWizard::setPairingInfo(const QString& sid, const QString& identifier, const QString& address,
                                  const QString& model) {
    m_pairing->setPairingInfo(sid, identifier, address, model);
}

// Changes the pages but not m_linkType, so addAndRunNewSyncProcess can fit them to one training
// computer while the wizard keeps its own type. An empty model name, as SLOT_dtuConnected passes,
// falls back to the model a page already holds, except for the transfer picture in service mode 1
// and the device list picture.
void CorvidWizard::setPagesLinkType(int type, const QString& modelName) {
    m_activate->setLinkType(type);
    // Called by hand because QWizard does not initialise an already visited page again until a
    // restart.
    m_activate->initializePage();
    m_authorization->setLinkType(type);
    m_authorization->setPicture(Corvid::PAGE_AUTHORIZATION,
                                modelName.isEmpty() ? m_authorization->model() : modelName);
    m_transfer->setLinkType(type);
    if (AppSettings::serviceMode() == 1)
        m_transfer->setPicture(Corvid::PAGE_TRANSFER, modelName);
    else
        m_transfer->setPicture(Corvid::PAGE_TRANSFER, modelName.isEmpty() ? m_authorization->model() : modelName);
    if (type == CorvidGlobals::LinkType::Grommet) {
        m_deviceList->setLinkType(type);
        m_deviceList->setPicture(Corvid::PAGE_DEVICE_LIST, modelName, true);
        m_pairing->setLinkType(type);
        m_pairing->setPicture(Corvid::PAGE_PAIRING, modelName.isEmpty() ? m_pairing->model() : modelName, true);
    }
}

void CorvidWizard::SLOT_dtuConnected(CorvidGlobals::LinkType::Type type) {
    if (type == m_linkType)
        return;
    m_linkType = type;
    setPagesLinkType(type, QString());
    // setPagesLinkType skips some pages, such as the connect page, whose isComplete depends on the
    // link type. This loop reaches every registered WizardPage.
    for (int id : pageIds()) {
        if (auto* wizardPage = qobject_cast<WizardPage*>(page(id)))
            wizardPage->setLinkType(type);
    }
    // With no action selected the wizard stays where it is. Otherwise a usable type leads to the
    // activate page and Undefined to the connect page.
    if (m_selectedAction != Corvid::CVSelectedAction::SELECTED_NOTHING)
        moveToPage(type != CorvidGlobals::LinkType::Undefined ? Corvid::PAGE_ACTIVATE : Corvid::PAGE_CONNECT_DTU);
}

void CorvidWizard::SLOT_dtuDisconnected() {
    // Losing the unit is handled as a change to Undefined, so a second call in a row returns early
    // because the type is the same.
    SLOT_dtuConnected(CorvidGlobals::LinkType::Undefined);
}

void CorvidWizard::addAndRunNewSyncProcess(HRMLocal* hrmLocal) {
    if (!hrmLocal)
        return;
    AppLog::write(0, QStringLiteral("CorvidWizard::addAndRunNewSyncProcess, hrm id = %0").arg(hrmLocal->identifier()));
    // Having an address or not decides the link type the pages get. With the wizard on Ferrule, an
    // addressed training computer switches them to Grommet, while one without an address leaves
    // them as they are.
    const bool addressed = !hrmLocal->address().isEmpty();
    if (!addressed && m_linkType == CorvidGlobals::LinkType::Grommet)
        setPagesLinkType(CorvidGlobals::LinkType::Ferrule, hrmLocal->model());
    else if (addressed && m_linkType == CorvidGlobals::LinkType::Ferrule)
        setPagesLinkType(CorvidGlobals::LinkType::Grommet, hrmLocal->model());
    else if (addressed && m_linkType == CorvidGlobals::LinkType::Tethra)
        setPagesLinkType(CorvidGlobals::LinkType::Tethra, hrmLocal->model());

    // Outside service mode 1, a different training computer makes the page forget the login; the
    // same one, or any in service mode 1, keeps what was typed. The comparison needs the old
    // identifier, so setDevice comes after it.
    if (AppSettings::serviceMode() != 1 && m_authorization->identifier() != hrmLocal->identifier())
        m_authorization->cleanupPage();
    else
        m_authorization->resetKeepingLogin();
    m_authorization->setDevice(hrmLocal->identifier(), hrmLocal->model(), hrmLocal->address());

    if (m_selectedAction == Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE) {
        AppLog::write(0, QStringLiteral("CorvidWizard, Synchronization selected..."));
        hrmLocal->clearSyncFlags();
        m_transfer->resetErrorProcesses(hrmLocal);
        enterTransferPage();
    }
}

void CorvidWizard::stopAndRemoveSyncProcess(QString hrmIdentifier) {
    m_authorization->showConnectionLost();
    m_transfer->removeSyncProcess(hrmIdentifier);
    // Sent after the removal, so the count no longer includes the process that was taken out.
    emit SIGNAL_notifySyncProcessState(QString(), QString(), syncProcessCount(), 0, 0, false);
    // Copied because resetWizard clears the selection. Restoring it leaves the user on the welcome
    // page with the same action still chosen.
    const Corvid::CVSelectedAction::Selection selection = m_selectedAction;
    resetWizard();
    SLOT_setSelectedAction(selection);
}

void CorvidWizard::SLOT_trainingComputerDisconnected(QString hrmIdentifier) {
    m_transfer->trainingComputerDisconnected(hrmIdentifier);
}

void CorvidWizard::SLOT_trainingComputerOnline(HRMLocal* hrmLocal) {
    m_transfer->trainingComputerOnline(hrmLocal);
}

void CorvidWizard::SLOT_trainingComputerOffline(QString hrmIdentifier) {
    m_transfer->trainingComputerOffline(hrmIdentifier);
}

void CorvidWizard::SLOT_tryToReestablishConnection(QString wristUnitAddress) {
    emit SIGNAL_tryToReestablishConnection(wristUnitAddress);
}

void CorvidWizard::SLOT_reEstablishingConnectionFailed(QString wristUnitAddress) {
    emit SIGNAL_reEstablishingConnectionFailed(wristUnitAddress);
}

void CorvidWizard::SLOT_processesOnGoing(int processCount, int errorCount, int completeCount,
                                         bool completedSuccessfully) {
    // Three running processes with none complete give text 96 with 3 filled in, followed by text
    // 99. No running process and one error give text 98, followed by text 100.
    QString message;
    if (processCount == 1)
        message = uiText(95);
    else if (processCount > 1)
        message = uiText(96).replace(QStringLiteral("%1"), QString::number(processCount));
    else
        message = errorCount > 0 ? uiText(98) : uiText(97);
    if (processCount <= 0)
        message += QStringLiteral("<br>") + uiText(100);
    else if (completeCount <= 0)
        message += QStringLiteral("<br>") + uiText(99);

    bool resetWiz = false;
    if (processCount <= 0) {
        // The flag is only passed on in the signal at the end; this method does not reset the
        // wizard.
        resetWiz = true;
        if (QAbstractButton* cancelButton = button(QWizard::CancelButton))
            cancelButton->setEnabled(!completedSuccessfully && currentId() != Corvid::PAGE_PAIRING);
        if (completedSuccessfully) {
            // Set before updateStepList, which reads it to show the all-done state on the transfer
            // page.
            m_allSucceeded = true;
            updateStepList();
            SLOT_enableButton(QWizard::FinishButton, true);
            SLOT_focusButton(QWizard::NextButton);
        }
    }
    // A hidden wizard moves on by itself after success, without waiting for a click. isVisible()
    // is also false when the wizard is shown but its parent window is hidden.
    if (completedSuccessfully && !isVisible())
        next();
    emit SIGNAL_notifySyncProcessState(uiText(77), message, processCount, errorCount, completeCount, resetWiz);
}

void CorvidWizard::SLOT_wizCommand(Corvid::CVCommand command) {
    switch (command) {
    case Corvid::CMD_BACK_TO_LOGIN:
        // back() follows the history of visited pages, and the rejected-login text is shown once
        // that page change has finished.
        back();
        m_authorization->showLoginFailed();
        break;
    case Corvid::CMD_OPEN_UPDATE: {
        AppLog::write(0, QStringLiteral("open download dialog..."));
        auto* dialog = new CorvidUpdateDialog(this);
        connect(dialog, &CorvidUpdateDialog::SIGNAL_installerRunning, this, &CorvidWizard::SLOT_installerRunning);
        connect(dialog, &CorvidUpdateDialog::SIGNAL_installerCanceled, this, &CorvidWizard::SLOT_installerCanceled);
        // However the dialog ends, its destruction clears m_installerRunning; left set, the flag
        // would make canAcceptDevice refuse every training computer.
        connect(dialog, &QObject::destroyed, this, &CorvidWizard::SLOT_installerCanceled);
        dialog->startDownload();
        dialog->show();
        // Read after startDownload, so a download that did not get going does not block new
        // training computers.
        m_installerRunning = dialog->isDownloading();
        break;
    }
    case Corvid::CMD_SHOW_WIZARD:
        emit SIGNAL_setWizardVisible(true);
        break;
    default:
        break;
    }
}

void CorvidWizard::SLOT_installerRunning() {
    m_installerRunning = true;
    emit SIGNAL_shutDownCorvid();
}

void CorvidWizard::SLOT_installerCanceled() {
    m_installerRunning = false;
    resetWizard();
    emit SIGNAL_notifySyncProcessState(QString(), QString(), 0, 0, 0, true);
}

// QDialog emits finished for Cancel as well as Finish, and both are treated alike, so the result
// is ignored. The wizard is not destroyed: it is reset for its next use and asks to be hidden.
void CorvidWizard::SLOT_wizardFinished(int) {
    AppLog::write(0, QStringLiteral(" ~~~~~~~~~~~~~~~~~~~~ CorvidWizard::SLOT_wizardFinished ~~~~~~~~~~~~~~~~~~~~"));
    emit SIGNAL_cancelAuthentication();
    m_runMode = 1;
    AppSettings::setAppRunMode(1);
    AppSettings::clearSessionCredentials();
    resetWizard();
    emit SIGNAL_notifySyncProcessState(QString(), QString(), 0, 0, 0, true);
    emit SIGNAL_setWizardVisible(false);
}
