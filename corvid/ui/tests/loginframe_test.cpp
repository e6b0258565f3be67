// The login form: its columns and rows, the training computer row, and
// what it loads and stores of a remembered login (never the password in
// the clear), in the wizard and the settings dialog and in the activity
// service, which keeps its login in memory only.
#include "corvid/ground/appsettings.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/weblinks.h"
#include "corvid/ui/loginframe.h"
#include "corvid/ui/progressbarframe.h"
#include "corvid/ui/tests/printqt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kLoginUser = QStringLiteral("ann@example.com");
const QString kLoginSecret = QStringLiteral("pw-Secret-1");

// Every key the form may touch, gone before and after each test.
class LoginFrameTest : public ::testing::Test {
protected:
    // Wiping before the test as well as after it keeps it independent of whatever ran earlier in
    // the same process.
    void SetUp() override { wipe(); }
    void TearDown() override { wipe(); }
    static void wipe() {
        // The service mode is shared by the whole process. A test that leaves it at 1 would hide
        // the remember box and change what the next form saves.
        AppSettings::setServiceMode(0);
        AppSettings::removeGroup(QStringLiteral("usersettings"));
        AppSettings::removeGroup(QStringLiteral("hrmsettings"));
        AppSettings::clearSessionCredentials();
    }
    static QString user(const QString& key) { return AppSettings::get(QStringLiteral("usersettings"), key); }
};

QWidget* loginFrameAt(QFormLayout* layout, int row, QFormLayout::ItemRole role) {
    // An empty cell has no item, and an item holding a spacer or a nested layout has no widget;
    // both give null, so callers can compare the result directly.
    QLayoutItem* item = layout->itemAt(row, role);
    return item ? item->widget() : nullptr;
}

} // namespace

TEST_F(LoginFrameTest, ColumnsAndRowsFollowTheGivenWidth) {
    LoginFrame frame(nullptr, 388, false);
    EXPECT_EQ(frame.objectName(), QStringLiteral("LoginFrame"));
    // 129 is a third of 388 rounded down, and the field column is two such thirds less 4, which
    // gives 254. The widths of the single widgets below repeat these two numbers.
    EXPECT_EQ(frame.labelWidth(), 129);
    EXPECT_EQ(frame.fieldWidth(), 2 * 129 - 4);
    QFormLayout* form = frame.formLayout();
    EXPECT_EQ(form->contentsMargins(), QMargins(2, 2, 2, 2));
    EXPECT_EQ(form->horizontalSpacing(), 6);
    EXPECT_EQ(frame.findChild<QLabel*>(QStringLiteral("lblUserName"))->width(), 129);
    EXPECT_EQ(frame.rememberMe()->width(), 254);
    EXPECT_EQ(frame.messageLeft()->width(), 129);
    EXPECT_EQ(frame.messageRight()->width(), 254);

    // Top to bottom: model, user name, password, remember, open after
    // sync, an empty row, new user, message row.
    EXPECT_EQ(form->rowCount(), 8);
    EXPECT_EQ(loginFrameAt(form, 0, QFormLayout::FieldRole), frame.modelText());
    EXPECT_EQ(loginFrameAt(form, 1, QFormLayout::FieldRole), frame.userNameEdit());
    EXPECT_EQ(loginFrameAt(form, 2, QFormLayout::FieldRole), frame.passwordEdit());
    EXPECT_EQ(loginFrameAt(form, 3, QFormLayout::FieldRole), frame.rememberMe());
    EXPECT_EQ(loginFrameAt(form, 4, QFormLayout::FieldRole), frame.openAfterSync());
    // The empty row still counts, so the rows after it keep the numbers 6 and 7 that the message
    // tests rely on.
    EXPECT_EQ(loginFrameAt(form, 5, QFormLayout::FieldRole), nullptr);
    EXPECT_EQ(loginFrameAt(form, 6, QFormLayout::LabelRole)->objectName(), QStringLiteral("lblNewUser"));
    EXPECT_EQ(loginFrameAt(form, 7, QFormLayout::LabelRole), frame.messageLeft());
    EXPECT_EQ(loginFrameAt(form, 7, QFormLayout::FieldRole), frame.messageRight());

    const QString host = AppSettings::loginToUrl().host();
    EXPECT_EQ(frame.passwordEdit()->echoMode(), QLineEdit::Password);
    // The host is read from the settings instead of being written out, so the texts follow the
    // configured login address. arg fills the lowest-numbered marker, here %0.
    EXPECT_EQ(frame.userNameEdit()->toolTip(), QStringLiteral("Enter %0 username").arg(host));
    EXPECT_EQ(frame.openAfterSync()->label()->text(), uiText(121).replace(QStringLiteral("%0"), host));
    EXPECT_EQ(frame.findChild<QLabel*>(QStringLiteral("lblCMRKlink"))->text(),
              QStringLiteral("<a href='%0'>Click here to register</a>").arg(registerUrl()));
    // The form is not shown in these tests, so isVisible would be false for every widget. isHidden
    // tells whether a widget was hidden on its own account.
    EXPECT_TRUE(frame.findChild<QLabel*>(QStringLiteral("lblModel"))->isHidden());
    EXPECT_FALSE(frame.rememberMe()->isHidden());
}

TEST_F(LoginFrameTest, TrainingComputerRowShowsIdentifierOnlyWhenGiven) {
    struct Case {
        QString model, identifier;
        bool shown;
        QString label, text;
    };
    const Case cases[] = {
        {QString(), QString(), false, QString(), QString()},
        {QStringLiteral("Heron"), QString(), true, QStringLiteral("Model"), QStringLiteral("Heron")},
        {QStringLiteral("Heron"), QStringLiteral("00A1"), true, QStringLiteral("Model (Identifier)"),
         QStringLiteral("Heron (00A1)")},
    };
    // One form goes through all the cases in order, so each call has to replace what the last one
    // left: the label goes from "Model" to "Model (Identifier)" and the text from "Heron" to
    // "Heron (00A1)".
    LoginFrame frame(nullptr, 388, false);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.model + QStringLiteral("/") + c.identifier).toStdString());
        frame.setTrainingComputerText(c.model, c.identifier);
        EXPECT_EQ(!frame.modelLabel()->isHidden(), c.shown);
        EXPECT_EQ(!frame.modelText()->isHidden(), c.shown);
        if (c.shown) {
            EXPECT_EQ(frame.modelLabel()->text(), c.label);
            EXPECT_EQ(frame.modelText()->text(), c.text);
        }
    }
}

TEST_F(LoginFrameTest, SavedLoginKeysFollowRememberMeAndTheIdentifier) {
    struct Case {
        const char* what;
        // Passed on as the form's third constructor argument. When true, the remember box is
        // hidden and stays checked even after an incomplete login.
        bool alwaysRemember;
        bool remember;
        QString userName, secret;
        QString identifier;
        // False stands for two outcomes: with an identifier the earlier login is removed, without
        // one it is left as it was.
        bool saved;
        bool openAfter;
        QString openFlag; // empty: not written
        // The state of the box after saving. It differs from the state before in the "incomplete"
        // case, where a missing password switches remembering off.
        bool rememberAfter;
    };
    // A login is stored only when remember is on, both texts are filled and an identifier is
    // known. The open flag depends on the identifier alone: "not remembered" drops the login but
    // still writes "1".
    const Case cases[] = {
        {"remembered", false, true, kLoginUser, kLoginSecret, QStringLiteral("00A1"), true, false,
         QStringLiteral("0"), true},
        {"not remembered", false, false, kLoginUser, kLoginSecret, QStringLiteral("00A1"), false, true,
         QStringLiteral("1"), false},
        {"incomplete", false, true, kLoginUser, QString(), QStringLiteral("00A1"), false, true,
         QStringLiteral("1"), false},
        {"settings dialog, incomplete", true, true, kLoginUser, QString(), QStringLiteral("00A1"), false, false,
         QStringLiteral("0"), true},
        {"no identifier", false, true, kLoginUser, kLoginSecret, QString(), false, true, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, not once for each case, so the keys of the previous
        // case have to be removed here.
        wipe();
        // An earlier login of the same training computer, and one of
        // another that stays.
        AppSettings::saveLogin(QStringLiteral("00A1"), QStringLiteral("old@example.com"), QStringLiteral("old"));
        AppSettings::saveLogin(QStringLiteral("00A2"), QStringLiteral("other@example.com"), QStringLiteral("x"));
        LoginFrame frame(nullptr, 388, c.alwaysRemember);
        frame.rememberMe()->checkBox()->setChecked(c.remember);
        frame.openAfterSync()->checkBox()->setChecked(c.openAfter);
        frame.setUserName(c.userName);
        frame.setPassword(c.secret);
        // The first argument is the device address under which the identifier is filed, the second
        // the identifier that prefixes the login keys.
        frame.saveLoginData(QStringLiteral("00:1a:ff:03"), c.identifier);

        // Without an identifier the form has no key to write to, so the check looks at 00A1, where
        // the earlier login was put, to see that nothing touched it.
        const QString id = c.identifier.isEmpty() ? QStringLiteral("00A1") : c.identifier;
        if (c.identifier.isEmpty()) {
            EXPECT_EQ(AppSettings::savedUsername(id), QStringLiteral("old@example.com"));
        } else if (c.saved) {
            EXPECT_EQ(user(id + QStringLiteral("_saved_username")), c.userName);
            const QString stored = user(id + QStringLiteral("_saved_password"));
            // An empty value would pass the next check as well, so it is ruled out first. Reading
            // the password back then shows that the stored form can be reversed by AppSettings.
            EXPECT_FALSE(stored.isEmpty());
            EXPECT_FALSE(stored.contains(c.secret));
            EXPECT_EQ(AppSettings::savedLoginPassword(id), c.secret);
        } else {
            // isNull is stricter than isEmpty: the key has to be gone, not just hold an empty
            // text. Otherwise the old login would linger under this identifier.
            EXPECT_TRUE(user(id + QStringLiteral("_saved_username")).isNull());
            EXPECT_TRUE(user(id + QStringLiteral("_saved_password")).isNull());
        }
        EXPECT_EQ(user(id + QStringLiteral("_open_cmrk_after_sync")),
                  c.openFlag.isEmpty() ? QString() : c.openFlag);
        // The address leads to the identifier whether or not the login was remembered; only an
        // empty identifier leaves this key unwritten.
        EXPECT_EQ(AppSettings::get(QStringLiteral("hrmsettings"), QStringLiteral("address_hrmid_00:1a:ff:03")),
                  c.identifier.isEmpty() ? QString() : c.identifier);
        EXPECT_EQ(frame.isRememberMeChecked(), c.rememberAfter);
        EXPECT_TRUE(frame.rememberMe()->isHidden() == c.alwaysRemember);
        // Removing a login must not reach beyond its own identifier.
        EXPECT_EQ(AppSettings::savedUsername(QStringLiteral("00A2")), QStringLiteral("other@example.com"));
        // The training service leaves the in-memory login to its hosts.
        EXPECT_TRUE(AppSettings::sessionPassword().isEmpty());
    }
}

TEST_F(LoginFrameTest, LoadFillsTheFormFromTheSavedLoginOfThatIdentifier) {
    AppSettings::saveLogin(QStringLiteral("00A1"), kLoginUser, kLoginSecret);
    AppSettings::setOpenAfterSync(QStringLiteral("00A1"), 1);
    LoginFrame frame(nullptr, 388, false);
    // The spy is set up before loading, so it sees the form's own change of the password field.
    // One signal is expected for one load, not one for each character.
    QSignalSpy typed(&frame, &LoginFrame::passwordTextChanged);
    frame.loadLoginData(QStringLiteral("00A1"));
    EXPECT_EQ(frame.userName(), kLoginUser);
    EXPECT_EQ(frame.password(), kLoginSecret);
    EXPECT_TRUE(frame.isComplete());
    EXPECT_TRUE(frame.isRememberMeChecked());
    EXPECT_TRUE(frame.openAfterSync()->checkBox()->isChecked());
    EXPECT_EQ(typed.count(), 1);
    // Loading also puts the login into the session, whereas saving in this mode leaves the session
    // alone.
    EXPECT_EQ(AppSettings::sessionUsername(), kLoginUser);
    EXPECT_EQ(AppSettings::sessionPassword(), kLoginSecret);

    // Another training computer without a saved login: remember and open
    // go off, the typed texts stay.
    frame.loadLoginData(QStringLiteral("00B2"));
    EXPECT_FALSE(frame.isRememberMeChecked());
    EXPECT_FALSE(frame.openAfterSync()->checkBox()->isChecked());
    EXPECT_EQ(frame.userName(), kLoginUser);

    // The settings dialog keeps its box checked.
    LoginFrame always(nullptr, 388, true);
    // 00B2 has no saved login, the same input that switched the box off in the form above; only
    // the constructor argument differs.
    always.loadLoginData(QStringLiteral("00B2"));
    EXPECT_TRUE(always.isRememberMeChecked());
    // A saved user name without a password is no saved login.
    AppSettings::storeLogin(QStringLiteral("00C3"), kLoginUser, QString());
    // A new form is used, so an empty user name means that the half login was not filled in, not
    // that an earlier text was cleared.
    LoginFrame half(nullptr, 388, false);
    half.loadLoginData(QStringLiteral("00C3"));
    EXPECT_TRUE(half.userName().isEmpty());
    EXPECT_FALSE(half.isRememberMeChecked());
}

TEST_F(LoginFrameTest, ActivityServiceKeepsTheLoginInMemoryOnly) {
    // The mode is set before the form is built, because the widgets are expected to be hidden
    // right after construction.
    AppSettings::setServiceMode(1);
    LoginFrame frame(nullptr, 388, false);
    // The list needs one element type, hence the casts to the common base class.
    for (QWidget* hidden : {static_cast<QWidget*>(frame.rememberMe()), static_cast<QWidget*>(frame.openAfterSync()),
                            frame.findChild<QWidget*>(QStringLiteral("lblNewUser")),
                            frame.findChild<QWidget*>(QStringLiteral("lblCMRKlink"))})
        EXPECT_TRUE(hidden->isHidden());
    frame.setUserName(kLoginUser);
    frame.setPassword(kLoginSecret);
    frame.saveLoginData(QStringLiteral("00:1a:ff:03"), QStringLiteral("00A1"));
    EXPECT_EQ(AppSettings::sessionUsername(), kLoginUser);
    EXPECT_EQ(AppSettings::sessionPassword(), kLoginSecret);
    // Neither the login nor the open flag may reach the settings here, although the same call
    // writes both in the other mode when remember is on.
    EXPECT_FALSE(AppSettings::hasSavedLogin(QStringLiteral("00A1")));
    EXPECT_TRUE(user(QStringLiteral("00A1_open_cmrk_after_sync")).isNull());

    // The second form asks for another identifier and still gets the login, since the session
    // holds a single one that is not tied to a training computer.
    LoginFrame next(nullptr, 388, false);
    next.loadLoginData(QStringLiteral("00B2"));
    EXPECT_EQ(next.userName(), kLoginUser);
    EXPECT_EQ(next.password(), kLoginSecret);
}

TEST_F(LoginFrameTest, ClearDisableAndTheRememberSlot) {
    LoginFrame frame(nullptr, 388, false);
    frame.setTrainingComputerText(QStringLiteral("Heron"), QStringLiteral("00A1"));
    frame.setUserName(kLoginUser);
    frame.setPassword(kLoginSecret);
    frame.setMessageTexts(QStringLiteral("left"), QStringLiteral("right"));
    EXPECT_EQ(frame.messageRight()->text(), QStringLiteral("right"));
    frame.setInputsDisabled(true);
    // The widgets are picked by object name among all descendants, so these names have to match
    // the ones the form gives them.
    for (QWidget* widget : frame.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (name == QStringLiteral("leUserName") || name == QStringLiteral("lePassword") ||
            name == QStringLiteral("lblNewUser") || name == QStringLiteral("lblCMRKlink")) {
            EXPECT_FALSE(widget->isEnabled()) << name.toStdString();
        }
    }
    EXPECT_FALSE(frame.rememberMe()->isEnabled());
    frame.setInputsDisabled(false);
    EXPECT_TRUE(frame.passwordEdit()->isEnabled());

    frame.clear();
    EXPECT_TRUE(frame.userName().isEmpty());
    EXPECT_TRUE(frame.password().isEmpty());
    EXPECT_TRUE(frame.modelText()->text().isEmpty());
    EXPECT_TRUE(frame.messageLeft()->text().isEmpty());

    frame.setUserName(kLoginUser);
    // Switching remember off empties the user name and locks its field; switching it on unlocks
    // the field again. The slot is called directly here, without going through the box.
    frame.SLOT_rememberMeToggled(false);
    EXPECT_TRUE(frame.userName().isEmpty());
    EXPECT_FALSE(frame.userNameEdit()->isEnabled());
    frame.SLOT_rememberMeToggled(true);
    EXPECT_TRUE(frame.userNameEdit()->isEnabled());

    // Typing reaches the host through the form's signals.
    QSignalSpy names(&frame, &LoginFrame::userNameTextChanged);
    // The field has to be enabled and empty at this point, which the two slot calls above see to.
    // Each key gives one signal, with "a" and then "ab", so the second carries the whole text.
    QTest::keyClicks(frame.userNameEdit(), QStringLiteral("ab"));
    ASSERT_EQ(names.count(), 2);
    EXPECT_EQ(names.at(1).at(0).toString(), QStringLiteral("ab"));
}

// A message with no second part (the lost-connection guidance) takes the
// whole row; a two-part message and a cleared form go back to the columns.
TEST_F(LoginFrameTest, AOnePartMessageTakesTheWholeRow) {
    LoginFrame frame(nullptr, 388, false);
    QFormLayout* form = frame.formLayout();
    const QString guidance = uiText(27);
    frame.setMessageTexts(guidance, QString());
    // The count has to stay at 8: changing between one and two parts reuses the last row and must
    // not append a new one.
    EXPECT_EQ(form->rowCount(), 8);
    // Asked with this role, the layout returns an item only if it spans both columns, so a label
    // merely made wider would not pass.
    EXPECT_EQ(loginFrameAt(form, 7, QFormLayout::SpanningRole), frame.messageLeft());
    // The full row is the label column, the spacing and the field column: 129 + 6 + 254 = 389.
    EXPECT_EQ(frame.messageLeft()->width(), 129 + 6 + 254);
    EXPECT_TRUE(frame.messageRight()->isHidden());
    EXPECT_EQ(frame.messageLeft()->text(), guidance);

    // Going back has to undo all of it: the label's role, its width of 129 and the hidden right
    // part.
    frame.setMessageTexts(uiText(124), uiText(125));
    EXPECT_EQ(form->rowCount(), 8);
    EXPECT_EQ(loginFrameAt(form, 7, QFormLayout::LabelRole), frame.messageLeft());
    EXPECT_EQ(loginFrameAt(form, 7, QFormLayout::FieldRole), frame.messageRight());
    EXPECT_EQ(frame.messageLeft()->width(), 129);
    EXPECT_FALSE(frame.messageRight()->isHidden());

    // The row is made to span once more so that clear starts from the one-part layout and has to
    // restore the columns by itself, not just empty the text.
    frame.setMessageTexts(guidance, QString());
    frame.clear();
    EXPECT_EQ(form->rowCount(), 8);
    EXPECT_EQ(loginFrameAt(form, 7, QFormLayout::LabelRole), frame.messageLeft());
    EXPECT_EQ(frame.messageLeft()->width(), 129);
    EXPECT_TRUE(frame.messageLeft()->text().isEmpty());
}
