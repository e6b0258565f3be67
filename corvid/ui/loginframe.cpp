/*
 * Lays out the login rows, fills them from AppSettings and writes them back. The constructor runs
 * buildForm for the fixed rows, then inserts the check boxes and the message row around them, so
 * row numbers depend on that order. loadLoginData and saveLoginData branch on the service mode:
 * mode 1 works with the session credentials alone, other modes with the login saved under an
 * identifier. Text changes, typed or set by code, leave the frame through its two signals.
 */
#include "corvid/ui/loginframe.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/weblinks.h"
#include "corvid/ui/progressbarframe.h"
#include "corvid/ui/tools.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>

namespace {

QLabel* loginFrameLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setText(text);
    return label;
}

// The text wraps inside a fixed width, so a long message makes the label taller, not wider.
QLabel* loginFrameMessageLabel(QWidget* parent, int width) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setOpenExternalLinks(true);
    label->setFont(Tools::textFont(2));
    label->setFixedWidth(width);
    return label;
}

} // namespace

LoginFrame::LoginFrame(QWidget* parent, int width, bool alwaysRemember)
    : QFrame(parent), m_width(width), m_alwaysRemember(alwaysRemember) {
    // Has to run first: the code below uses its widgets, and fieldWidth reads the margins of its
    // layout.
    buildForm();
    const QString host = AppSettings::loginToUrl().host();
    const QFont small = Tools::textFont(2);

    m_lblModel->hide();
    m_txtModel->hide();
    m_lblModel->setFont(small);
    m_txtModel->setFont(small);

    const int labels = labelWidth();
    const int fields = fieldWidth();
    for (QLabel* label : {m_lblUserName, m_lblPassword}) {
        label->setFixedWidth(labels);
        label->setFont(small);
    }
    m_lblUserName->setBuddy(m_leUserName);
    m_lblPassword->setBuddy(m_lePassword);
    // The tool tips are built with a literal %0, which is filled here with the host name of the
    // login address.
    m_leUserName->setToolTip(m_leUserName->toolTip().replace(QStringLiteral("%0"), host));
    m_lePassword->setToolTip(m_lePassword->toolTip().replace(QStringLiteral("%0"), host));

    m_rememberMe = new CorvidCheckBox(uiText(119), this, fields);
    m_rememberMe->setToolTip(uiText(120));
    if (m_alwaysRemember) {
        m_rememberMe->checkBox()->setChecked(true);
        m_rememberMe->hide();
    }
    // buildForm left row 3 empty and put the registration link in row 4. This insertion pushes the
    // link to row 5 and the next one, at row 4, pushes it to row 6, so the message row below lands
    // at 7, the end of the form.
    m_formLayout->insertRow(3, new QLabel(this), m_rememberMe);
    m_openAfterSync = new CorvidCheckBox(uiText(121).replace(QStringLiteral("%0"), host), this, fields);
    m_formLayout->insertRow(4, new QLabel(this), m_openAfterSync);

    m_lblNewUser->setFixedWidth(labels);
    m_lblNewUser->setFont(small);
    // The two-argument arg fills both places in one pass, so a percent sequence in the address is
    // not taken for a place marker.
    m_lblCMRKlink->setText(QStringLiteral("<a href='%0'>%1</a>")
                               .arg(registerUrl(), m_lblCMRKlink->text().replace(QStringLiteral("%0"), host)));
    m_lblCMRKlink->setFont(small);
    m_lblCMRKlink->setToolTip(m_lblCMRKlink->toolTip().replace(QStringLiteral("%0"), host));

    m_messageLeft = loginFrameMessageLabel(this, labels);
    m_messageRight = loginFrameMessageLabel(this, fields);
    m_formLayout->insertRow(7, m_messageLeft, m_messageRight);

    // The widgets are hidden, not left out, because other methods such as setInputsDisabled use
    // them without a null check.
    if (AppSettings::serviceMode() == 1) {
        m_rememberMe->hide();
        m_openAfterSync->hide();
        m_lblNewUser->hide();
        m_lblCMRKlink->hide();
    }
}

void LoginFrame::buildForm() {
    setObjectName(QStringLiteral("LoginFrame"));
    resize(553, 130);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Raised);

    m_formLayout = new QFormLayout(this);
    m_formLayout->setObjectName(QStringLiteral("formLayout"));
    m_formLayout->setContentsMargins(2, 2, 2, 2);
    m_formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_formLayout->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_formLayout->setHorizontalSpacing(6);

    m_lblModel = loginFrameLabel(this, "lblModel", QString());
    m_txtModel = loginFrameLabel(this, "txtModel", QString());
    m_lblUserName = loginFrameLabel(this, "lblUserName", tr("Username (email):"));
    m_lblUserName->setWordWrap(true);
    m_leUserName = new QLineEdit(this);
    m_leUserName->setObjectName(QStringLiteral("leUserName"));
    m_leUserName->setToolTip(tr("Enter %0 username"));
    m_lblPassword = loginFrameLabel(this, "lblPassword", tr("Password:"));
    m_lblPassword->setWordWrap(true);
    m_lePassword = new QLineEdit(this);
    m_lePassword->setObjectName(QStringLiteral("lePassword"));
    m_lePassword->setEchoMode(QLineEdit::Password);
    m_lePassword->setToolTip(tr("Enter %0 password"));
    m_lblNewUser = loginFrameLabel(this, "lblNewUser", tr("Are you a new user?"));
    m_lblNewUser->setWordWrap(true);
    m_lblCMRKlink = loginFrameLabel(this, "lblCMRKlink", tr("Click here to register"));
    m_lblCMRKlink->setOpenExternalLinks(true);
    m_lblCMRKlink->setToolTip(tr("Don't have a %0 account yet? Get it here."));

    m_formLayout->setWidget(0, QFormLayout::LabelRole, m_lblModel);
    m_formLayout->setWidget(0, QFormLayout::FieldRole, m_txtModel);
    m_formLayout->setWidget(1, QFormLayout::LabelRole, m_lblUserName);
    m_formLayout->setWidget(1, QFormLayout::FieldRole, m_leUserName);
    m_formLayout->setWidget(2, QFormLayout::LabelRole, m_lblPassword);
    m_formLayout->setWidget(2, QFormLayout::FieldRole, m_lePassword);
    m_formLayout->setWidget(4, QFormLayout::LabelRole, m_lblNewUser);
    m_formLayout->setWidget(4, QFormLayout::FieldRole, m_lblCMRKlink);
    // Links the on_..._textChanged slots to the line edits by object name; renaming either edit
    // without its slot silently cuts the link.
    QMetaObject::connectSlotsByName(this);
}

int LoginFrame::fieldWidth() const {
    // Two label widths less the side margins: a frame width of 450 gives labels of 150 and fields
    // of 2 * 150 - 2 - 2 = 296.
    const QMargins margins = m_formLayout->contentsMargins();
    return 2 * labelWidth() - margins.left() - margins.right();
}

QString LoginFrame::userName() const {
    return m_leUserName->text();
}

QString LoginFrame::password() const {
    return m_lePassword->text();
}

void LoginFrame::setUserName(const QString& text) {
    m_leUserName->setText(text);
}

void LoginFrame::setPassword(const QString& text) {
    m_lePassword->setText(text);
}

bool LoginFrame::isComplete() const {
    return !userName().isEmpty() && !password().isEmpty();
}

// Empties the texts and brings the message row back to two columns; the check boxes keep their
// state.
void LoginFrame::clear() {
    m_txtModel->clear();
    m_leUserName->clear();
    m_lePassword->clear();
    setMessageTexts(QString(), QString());
    m_leUserName->setFocus();
}

void LoginFrame::setTrainingComputerText(const QString& model, const QString& identifier) {
    if (model.isEmpty() && identifier.isEmpty()) {
        m_lblModel->hide();
        m_txtModel->hide();
        return;
    }
    m_lblModel->show();
    m_txtModel->show();
    // Set afresh on each call, so the bracketed addition below does not pile up when the method
    // runs again.
    m_lblModel->setText(uiText(90));
    m_txtModel->setText(model);
    if (!identifier.isEmpty()) {
        m_lblModel->setText(QStringLiteral("%0 (%1)").arg(m_lblModel->text(), uiText(91)));
        m_txtModel->setText(QStringLiteral("%0 (%1)").arg(model, identifier));
    }
}

void LoginFrame::setMessageTexts(const QString& left, const QString& right) {
    m_messageLeft->setText(left);
    m_messageRight->setText(right);
    // A message without a second part (the lost-connection guidance) is a
    // sentence or two: it takes the whole row instead of the label column.
    const bool spanning = !left.isEmpty() && right.isEmpty();
    // The row is rebuilt only when its shape changes. Two filled parts and two empty parts both
    // count as the two-column shape.
    if (spanning == m_messageSpans)
        return;
    int row = -1;
    QFormLayout::ItemRole role = QFormLayout::LabelRole;
    // The row is looked up rather than assumed to be 7, so rows added or removed above it do no
    // harm; it stays -1 when the label is not in the layout.
    m_formLayout->getWidgetPosition(m_messageLeft, &row, &role);
    if (row < 0)
        return;
    // takeRow removes the row but keeps its widgets, which are inserted again below. The layout
    // items now belong to this method and must be deleted; a spanning row has only one, and
    // deleting null does nothing.
    const QFormLayout::TakeRowResult taken = m_formLayout->takeRow(row);
    delete taken.labelItem;
    delete taken.fieldItem;
    if (spanning) {
        // The label was fixed to its column's width and would not stretch by itself. With a frame
        // width of 450 it becomes 150 + 6 + 296 = 452.
        m_messageLeft->setFixedWidth(labelWidth() + qMax(0, m_formLayout->horizontalSpacing()) + fieldWidth());
        // No longer managed by the layout, the right label would otherwise stay painted at its old
        // place.
        m_messageRight->hide();
        m_formLayout->insertRow(row, m_messageLeft);
    } else {
        m_messageLeft->setFixedWidth(labelWidth());
        m_formLayout->insertRow(row, m_messageLeft, m_messageRight);
        m_messageRight->show();
    }
    m_messageSpans = spanning;
}

void LoginFrame::setInputsDisabled(bool disabled) {
    for (QWidget* widget : {static_cast<QWidget*>(m_lblUserName), static_cast<QWidget*>(m_leUserName),
                            static_cast<QWidget*>(m_lblPassword), static_cast<QWidget*>(m_lePassword),
                            static_cast<QWidget*>(m_rememberMe), static_cast<QWidget*>(m_openAfterSync),
                            static_cast<QWidget*>(m_lblNewUser), static_cast<QWidget*>(m_lblCMRKlink)})
        widget->setDisabled(disabled);
}

bool LoginFrame::isRememberMeChecked() const {
    return m_rememberMe && m_rememberMe->checkBox()->isChecked();
}

void LoginFrame::setRememberMeChecked(bool checked) {
    // Keeps the hidden box checked for a frame built with alwaysRemember, whatever the caller asks
    // for.
    if (m_alwaysRemember)
        checked = true;
    m_rememberMe->checkBox()->setChecked(checked);
}

void LoginFrame::loadLoginData(const QString& identifier) {
    if (AppSettings::serviceMode() == 1) {
        const QString user = AppSettings::sessionUsername();
        const QString secret = AppSettings::sessionPassword();
        // The fields are filled only from a complete pair; otherwise they keep what they hold.
        if (!user.isEmpty() && !secret.isEmpty()) {
            m_leUserName->setEnabled(true);
            m_lePassword->setEnabled(true);
            m_leUserName->setText(user);
            m_lePassword->setText(secret);
        }
    } else {
        if (AppSettings::hasSavedLogin(identifier)) {
            // SLOT_rememberMeToggled may have disabled the fields, so they are enabled again
            // before being filled.
            m_leUserName->setEnabled(true);
            m_lePassword->setEnabled(true);
            m_leUserName->setText(AppSettings::savedUsername(identifier));
            m_lePassword->setText(AppSettings::savedLoginPassword(identifier));
            setRememberMeChecked(true);
        } else {
            // Without a saved login only the box changes here; text already in the fields stays.
            setRememberMeChecked(false);
        }
        m_openAfterSync->checkBox()->setChecked(AppSettings::openAfterSync(identifier) == 1);
    }
    // Runs in both modes, so the session credentials match what the fields show, even when that is
    // empty.
    AppSettings::setSessionCredentials(userName(), password());
}

void LoginFrame::saveLoginData(const QString& address, const QString& identifier) {
    if (AppSettings::serviceMode() == 1) {
        AppSettings::setSessionCredentials(userName(), password());
        return;
    }
    // The identifier is the key of everything stored below, so without one nothing is written.
    if (identifier.isEmpty())
        return;
    // Remembering needs both the tick and a complete login. A ticked box with an empty password
    // therefore erases the saved login and, unless alwaysRemember is set, unticks the box.
    if (isRememberMeChecked() && isComplete()) {
        AppSettings::saveLogin(identifier, userName(), password());
    } else {
        AppSettings::clearSavedLogin(identifier);
        setRememberMeChecked(false);
    }
    // Stored whether or not the login is remembered.
    AppSettings::setOpenAfterSync(identifier, m_openAfterSync->checkBox()->isChecked() ? 1 : 0);
    AppSettings::setHrmIdForAddress(address, identifier);
}

void LoginFrame::SLOT_rememberMeToggled(bool checked) {
    m_leUserName->setEnabled(checked);
    m_lePassword->setEnabled(checked);
    // Clearing the fields also emits the two text-changed signals, so listeners see the login
    // become empty.
    if (!checked) {
        m_leUserName->clear();
        m_lePassword->clear();
    }
}

void LoginFrame::on_leUserName_textChanged(QString text) {
    emit userNameTextChanged(text);
}

void LoginFrame::on_lePassword_textChanged(QString text) {
    emit passwordTextChanged(text);
}
