/*
 * Collects the login for one training computer and has it checked before the wizard moves on.
 * setDevice() stores whom the login is for and fills the form; edits in the form then drive the
 * Next button. A click on Next starts the check behind a wait overlay, and the checker's signals
 * lead either to the saved login and the next page, or to an error on the page or in a dialog.
 * cleanupPage() is the common reset that the other ways of starting over build on.
 */
#include "corvid/ui/wizard/authorizationpage.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/weblinks.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidmovie.h"
#include "corvid/ui/loginframe.h"
#include "corvid/ui/maindialogs.h"
#include "corvid/ui/wizard/waitingmovie.h"
#include "corvid/web/soap/loginchecker.h"

#include <QGridLayout>
#include <QLabel>

namespace {

QString authorizationRed(const QString& text) {
    return QStringLiteral("<a style='color: rgb(200, 2, 2);'>%0</a>").arg(text);
}

} // namespace

AuthorizationPage::AuthorizationPage(QWizard* parent, int linkType, int topOffset, QWidget* popupParent)
    : WizardPage(parent, linkType, topOffset), m_popupParent(popupParent) {
    AppLog::write(0, QStringLiteral(" *** AuthorizationPage - constructor"));
    setPlainHeader();
    textLabel()->clear();
    m_loginForm = new LoginFrame(contentArea(), contentArea()->width() - 20, false);
    gridLayout()->addWidget(m_loginForm, 2, 0);
    // With a null receiver and slot this drops every existing connection of the signal, including
    // those made inside the form, so that from here on typing is answered by the page's own
    // validation.
    disconnect(m_loginForm, &LoginFrame::userNameTextChanged, nullptr, nullptr);
    disconnect(m_loginForm, &LoginFrame::passwordTextChanged, nullptr, nullptr);
    connect(m_loginForm, &LoginFrame::userNameTextChanged, this, &AuthorizationPage::SLOT_validateFields);
    connect(m_loginForm, &LoginFrame::passwordTextChanged, this, &AuthorizationPage::SLOT_validateFields);
}

void AuthorizationPage::setPlainHeader() {
    setHeader(uiText(116).replace(QStringLiteral("%0"), AppSettings::loginToUrl().host()));
}

void AuthorizationPage::initializePage() {
    m_loginForm->loadLoginData(m_identifier);
    setPicture(Corvid::PAGE_AUTHORIZATION, m_model);
}

// QWizard also calls this when the user goes back from the page. The session credentials are
// cleared along with the form, so a caller that wants to keep the login has to copy it first.
void AuthorizationPage::cleanupPage() {
    AppSettings::setSessionCredentials(QString(), QString());
    m_loginForm->setInputsDisabled(false);
    m_identifier.clear();
    m_address.clear();
    m_model.clear();
    m_loginForm->clear();
    setPlainHeader();
    QWizardPage::cleanupPage();
}

// The values are kept for a later initializePage(), while the form and picture change at once, so
// a page already on show follows the new device too.
void AuthorizationPage::setDevice(const QString& identifier, const QString& model, const QString& address) {
    m_identifier = identifier;
    m_model = model;
    m_address = address;
    m_loginForm->loadLoginData(identifier);
    setPicture(Corvid::PAGE_AUTHORIZATION, model);
}

// The login is copied before cleanupPage() empties both the form and the session credentials, then
// put back in both. The identifier, model and address stay empty until setDevice() is called
// again.
void AuthorizationPage::resetKeepingLogin() {
    const QString user = m_loginForm->userName();
    const QString secret = m_loginForm->password();
    cleanupPage();
    AppSettings::setSessionCredentials(user, secret);
    m_loginForm->setUserName(user);
    m_loginForm->setPassword(secret);
}

void AuthorizationPage::showLoginFailed() {
    setHeader(QStringLiteral("<a style='color: rgb(200, 2, 2);'>%0 %1</a>").arg(uiText(6), uiText(25)));
    textLabel()->clear();
    m_loginForm->setMessageTexts(uiText(124), uiText(125).replace(QStringLiteral("%0"), forgotPasswordUrl()));
}

void AuthorizationPage::showConnectionLost() {
    // Has to come first: it restores the plain header and enables the inputs, which would undo the
    // message and the lock set below.
    cleanupPage();
    setHeader(authorizationRed(uiText(11)));
    // Text 35 serves link types other than 1 and 2. Type 2 gets text 27 and a Back button, type 1
    // gets text 26 and, like the rest, no Back button.
    int guidance = 35;
    bool back = false;
    if (m_linkType == 2) {
        guidance = 27;
        back = true;
    } else if (m_linkType == 1) {
        guidance = 26;
    }
    m_loginForm->setMessageTexts(authorizationRed(uiText(guidance)), QString());
    emit SIGNAL_showButton(QWizard::BackButton, back);
    emit SIGNAL_enableButton(QWizard::BackButton, back);
    m_loginForm->setInputsDisabled(true);
    emit SIGNAL_enableButton(QWizard::NextButton, false);
}

QString AuthorizationPage::userName() const {
    return m_loginForm->userName();
}

QString AuthorizationPage::password() const {
    return m_loginForm->password();
}

void AuthorizationPage::setUserName(const QString& text) {
    m_loginForm->setUserName(text);
}

void AuthorizationPage::setPassword(const QString& text) {
    m_loginForm->setPassword(text);
}

// The changed text is ignored because the form is judged as a whole, whichever field was edited.
void AuthorizationPage::SLOT_validateFields(QString) {
    emit SIGNAL_enableButton(QWizard::NextButton, m_loginForm->isComplete());
}

void AuthorizationPage::SLOT_nextClicked() {
    // The checker is made on the first click and reused. Connecting inside this branch keeps later
    // clicks from adding connections, which would run each result slot more than once.
    if (!m_loginChecker) {
        m_loginChecker = new LoginChecker(this);
        connect(m_loginChecker, &LoginChecker::SIGNAL_loginSuccessful, this,
                &AuthorizationPage::SLOT_loginSuccessful);
        connect(m_loginChecker, &LoginChecker::SIGNAL_connectionError, this,
                &AuthorizationPage::SLOT_connectionError);
    }
    showWaitOverlay();
    // The overlay covers just the page, and the wizard's buttons lie outside it, so Next must be
    // turned off separately to prevent a second check during the first.
    emit SIGNAL_enableButton(QWizard::NextButton, false);
    m_loginChecker->checkLogin(m_identifier, m_model, m_loginForm->userName(), m_loginForm->password());
}

void AuthorizationPage::showWaitOverlay() {
    if (!m_waitOverlay) {
        m_waitOverlay = new QLabel(this);
        m_waitOverlay->setGeometry(0, 0, width(), height());
        m_waitOverlay->setStyleSheet(QStringLiteral("background-color: rgba(250, 250, 250, 200);"));
        m_waitOverlay->setAlignment(Qt::AlignCenter);
        auto* animation = new QLabel(m_waitOverlay);
        animation->setAlignment(Qt::AlignCenter);
        animation->setFixedSize(20, 20);
        m_waitMovie = makeWaitingMovie(animation);
        animation->move(width() / 2, height() / 2);
    }
    m_waitOverlay->show();
    // Keeps the overlay above the form and anything else placed on the page since it was made.
    m_waitOverlay->raise();
    m_waitMovie->SLOT_startAnimation();
}

void AuthorizationPage::hideWaitOverlay() {
    if (m_waitOverlay)
        m_waitOverlay->hide();
    if (m_waitMovie)
        m_waitMovie->SLOT_stopAnimation();
}

void AuthorizationPage::SLOT_loginSuccessful() {
    hideWaitOverlay();
    // Stored only once the check has succeeded, and before the page is left, while the address and
    // identifier are still set.
    m_loginForm->saveLoginData(m_address, m_identifier);
    emit SIGNAL_nextPage();
}

void AuthorizationPage::SLOT_connectionError(Corvid::CVCommand command, Corvid::SyncPhaseState, QString message,
                                             QString, QString) {
    hideWaitOverlay();
    // Next was turned off when the check began and is not turned on here; the next edit of a field
    // lets SLOT_validateFields() decide.
    if (command == Corvid::CMD_BACK_TO_LOGIN) {
        showLoginFailed();
        return;
    }
    // Other errors do not mean the login was refused, so the same entries may be sent again.
    emit SIGNAL_enableButton(QWizard::NextButton, true);
    CorvidDialog* dialog = Common::createMessageDialog(message, m_popupParent);
    // show() returns at once, so the dialog must outlive this slot and is deleted when it reports
    // being closed.
    connect(dialog, &CorvidDialog::SIGNAL_closed, dialog, &QObject::deleteLater);
    dialog->show();
    dialog->raise();
}

// Needs to run before cleanupPage(), which empties the identifier that tells which process to
// stop.
void AuthorizationPage::SLOT_backClicked() {
    emit SIGNAL_stopAndRemoveSyncProcess(m_identifier);
}
