// The form in which the user gives the web account's user name and
// password, with the training computer it is for, "Remember me", the
// open-after-sync choice, the registration link and a two-part message row.
// It loads and stores the remembered login of one training computer (keyed
// by its identifier) and hands the typed login to the running program as
// its in-memory credentials. The activity service shows only the fields and
// keeps its login in memory alone.
#pragma once

#include <QFrame>
#include <QString>

class CorvidCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;

class LoginFrame : public QFrame {
    Q_OBJECT
public:
    // width sets the columns: a third for the labels, the rest for the
    // fields. alwaysRemember (the settings dialog): "Remember me" stays
    // checked and hidden.
    LoginFrame(QWidget* parent, int width, bool alwaysRemember);

    QString userName() const;
    QString password() const;
    void setUserName(const QString& text);
    void setPassword(const QString& text);
    bool isComplete() const;
    void clear();
    void setTrainingComputerText(const QString& model, const QString& identifier);
    void setMessageTexts(const QString& left, const QString& right);
    void setInputsDisabled(bool disabled);
    bool isRememberMeChecked() const;
    void loadLoginData(const QString& identifier);
    void saveLoginData(const QString& address, const QString& identifier);

    int labelWidth() const { return m_width / 3; }
    int fieldWidth() const;
    QFormLayout* formLayout() const { return m_formLayout; }
    QLineEdit* userNameEdit() const { return m_leUserName; }
    QLineEdit* passwordEdit() const { return m_lePassword; }
    QLabel* modelLabel() const { return m_lblModel; }
    QLabel* modelText() const { return m_txtModel; }
    CorvidCheckBox* rememberMe() const { return m_rememberMe; }
    CorvidCheckBox* openAfterSync() const { return m_openAfterSync; }
    QLabel* messageLeft() const { return m_messageLeft; }
    QLabel* messageRight() const { return m_messageRight; }

signals:
    void userNameTextChanged(QString text);
    void passwordTextChanged(QString text);

public slots:
    // Checked enables both fields; unchecked disables and empties them.
    void SLOT_rememberMeToggled(bool checked);

private slots:
    void on_leUserName_textChanged(QString text);
    void on_lePassword_textChanged(QString text);

private:
    void buildForm();
    void setRememberMeChecked(bool checked);

    CorvidCheckBox* m_rememberMe = nullptr;
    CorvidCheckBox* m_openAfterSync = nullptr;
    QLabel* m_messageLeft = nullptr;
    QLabel* m_messageRight = nullptr;
    // The left part takes the whole message row (the right part is empty).
    bool m_messageSpans = false;
    int m_width;
    bool m_alwaysRemember;

    QFormLayout* m_formLayout = nullptr;
    QLabel* m_lblModel = nullptr;
    QLabel* m_txtModel = nullptr;
    QLabel* m_lblUserName = nullptr;
    QLineEdit* m_leUserName = nullptr;
    QLabel* m_lblPassword = nullptr;
    QLineEdit* m_lePassword = nullptr;
    QLabel* m_lblNewUser = nullptr;
    QLabel* m_lblCMRKlink = nullptr;
};
