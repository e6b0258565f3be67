// Page 5 of the wizard: the web account's login for one training computer,
// checked against the web service under a waiting overlay before the
// wizard moves on to the transfer page. It keeps the training computer the
// login is for and shows the rejected-login and lost-connection texts.
#pragma once

#include "corvid/ground/states.h"
#include "corvid/ui/wizard/wizardpage.h"

class CorvidMovie;
class LoginChecker;
class LoginFrame;

class AuthorizationPage : public WizardPage {
    Q_OBJECT
public:
    AuthorizationPage(QWizard* parent, int linkType, int topOffset, QWidget* popupParent);

    void initializePage() override;
    // Also forgets the in-memory login.
    void cleanupPage() override;
    int nextId() const override { return Corvid::PAGE_TRANSFER; }

    void setDevice(const QString& identifier, const QString& model, const QString& address);
    // A clean page that keeps the typed login, for the next training
    // computer of the same user.
    void resetKeepingLogin();
    void showLoginFailed();
    void showConnectionLost();

    QString identifier() const { return m_identifier; }
    QString model() const { return m_model; }
    QString address() const { return m_address; }
    QString userName() const;
    QString password() const;
    void setUserName(const QString& text);
    void setPassword(const QString& text);

    LoginFrame* loginForm() const { return m_loginForm; }
    LoginChecker* loginChecker() const { return m_loginChecker; }
    QLabel* waitOverlay() const { return m_waitOverlay; }

public slots:
    void SLOT_nextClicked();
    void SLOT_backClicked();
    void SLOT_loginSuccessful();
    void SLOT_connectionError(Corvid::CVCommand command, Corvid::SyncPhaseState phaseState, QString message,
                              QString detailedHeader, QString detailedMessage);

private slots:
    void SLOT_validateFields(QString text);

private:
    void showWaitOverlay();
    void hideWaitOverlay();
    void setPlainHeader();

    QWidget* m_popupParent;
    LoginFrame* m_loginForm = nullptr;
    LoginChecker* m_loginChecker = nullptr;
    QLabel* m_waitOverlay = nullptr;
    CorvidMovie* m_waitMovie = nullptr;
    QString m_identifier;
    QString m_model;
    QString m_address;
};
