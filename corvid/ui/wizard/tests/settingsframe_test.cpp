// The application settings dialog's content: the proxy options loaded and
// saved, the popup option, clearing the program's memory, the pages of the
// user tab and a remembered login that is stored only after the test web
// service accepts it.
#include "corvid/ground/appsettings.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/ground/programinfo.h"
#include "corvid/ground/uitext.h"
#include "corvid/ui/loginframe.h"
#include "corvid/ui/settingsframe.h"
#include "corvid/ui/wizard/tests/devicecolumns.h"
#include "corvid/ui/wizard/tests/loginserver.h"
#include "corvid/ui/wizard/tests/pickchanges.h"
#include "corvid/ui/wizard/tests/wizardkit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace WizardKit;

namespace {

// Serves as stored, entered and expected values alike. In ProxySavedPerChosenMode the 0 in the
// mode of an entered or shown row is a filler that nothing compares. The port is text, so that an
// empty port and "0" stay distinct.
struct StoredProxy {
    // As the tests pair them: 0 goes with rbProxyDetectAutomatically, 1 with rbNoProxy and 2 with
    // rbProxyManually. The load test also stores 5 and expects the automatic button for it.
    int mode;
    QString address;
    QString port;
    QString user;
    QString password;
};

// Writes all five values at once, so nothing of an earlier case stays behind to be mistaken for
// this one's.
void storeSettingsProxy(const StoredProxy& p) {
    AppSettings::setProxySettings(p.mode);
    AppSettings::setProxyAddress(p.address);
    AppSettings::setProxyPort(p.port);
    AppSettings::setProxyUsername(p.user);
    AppSettings::setProxyPassword(p.password);
}

// The port is read by group and key as plain text, so a cleared port compares equal to "" and not
// to a number. The password comes through its own getter, which gives back what was entered.
StoredProxy readSettingsProxy() {
    return {AppSettings::proxySettings(), AppSettings::proxyAddress(),
            AppSettings::get(QStringLiteral("appsettings"), QStringLiteral("proxy_port")),
            AppSettings::proxyUsername(), AppSettings::proxyPassword()};
}

// Puts the proxy back to none and the system source back to its default.
class SettingsProxyGuard {
public:
    // Runs on an early return from a failed ASSERT too, so the next test starts without a proxy, a
    // replaced system source or a popup. Each test declares the guard before its frame, so the
    // frame is destroyed first.
    ~SettingsProxyGuard() {
        setSystemProxySource(nullptr);
        storeSettingsProxy({1, QString(), QString(), QString(), QString()});
        LoginServer::closePopups();
    }
};

} // namespace

// The store is filled before each frame is built, and the widgets are compared right after
// construction: loading has to be complete when the constructor returns.
TEST(SettingsFrame, ProxyLoadedPerStoredMode) {
    SettingsProxyGuard guard;
    struct Case {
        StoredProxy stored;
        const char* checked;
        QString portShown;
    };
    // The port's display depends on the mode: a stored "0" shows as empty under mode 1, while an
    // empty port under mode 5 shows as "0". The second row keeps address, port and login visible
    // although no proxy is chosen.
    const Case cases[] = {
        {{1, "", "0", "", ""}, "rbNoProxy", ""},
        {{1, "p.example", "8080", "u", "s"}, "rbNoProxy", "8080"},
        {{2, "p.example", "3128", "ann", "pw"}, "rbProxyManually", "3128"},
        {{0, "sys.example", "80", "", ""}, "rbProxyDetectAutomatically", "80"},
        {{5, "", "", "", ""}, "rbProxyDetectAutomatically", "0"},
    };
    for (const Case& c : cases) {
        storeSettingsProxy(c.stored);
        SettingsFrame frame(nullptr, nullptr, 0, nullptr, nullptr);
        // Two rows expect rbNoProxy, so the port joins the label to tell them apart: "rbNoProxy 0"
        // and "rbNoProxy 8080".
        const std::string label = std::string(c.checked) + " " + c.stored.port.toStdString();
        // Compares all three buttons with the expected name, which also proves that the other two
        // are unchecked.
        for (QRadioButton* radio : {frame.noProxy(), frame.proxyAutomatic(), frame.proxyManual()})
            EXPECT_EQ(radio->isChecked(), radio->objectName() == QLatin1String(c.checked)) << label;
        EXPECT_EQ(frame.proxyAddress()->text(), c.stored.address) << label;
        EXPECT_EQ(frame.proxyPort()->text(), c.portShown) << label;
        EXPECT_EQ(frame.proxyUsername()->text(), c.stored.user) << label;
        EXPECT_EQ(frame.proxyPassword()->text(), c.stored.password) << label;
        EXPECT_EQ(frame.proxyPassword()->echoMode(), QLineEdit::Password) << label;
        // Only mode 2 opens the fields for typing; the unlisted mode 5 has to leave them disabled
        // like 0 and 1.
        const bool manual = c.stored.mode == 2;
        for (QLineEdit* e : {frame.proxyAddress(), frame.proxyPort(), frame.proxyUsername(), frame.proxyPassword()})
            EXPECT_EQ(e->isEnabled(), manual) << label << " " << e->objectName().toStdString();
    }
}

TEST(SettingsFrame, ManualProxyEnablesExactlyTheFourFields) {
    SettingsProxyGuard guard;
    storeSettingsProxy({1, "", "", "", ""});
    SettingsFrame frame(nullptr, nullptr, 0, nullptr, nullptr);
    const QList<QLineEdit*> fields{frame.proxyAddress(), frame.proxyPort(), frame.proxyUsername(),
                                   frame.proxyPassword()};
    // The login form's fields are not the proxy's: they keep their state.
    QList<QPair<QLineEdit*, bool>> others;
    // Recorded before any button is switched, so the later comparison is with the state the frame
    // was built in.
    for (QLineEdit* e : frame.findChildren<QLineEdit*>()) {
        if (!fields.contains(e))
            others.append({e, e->isEnabled()});
    }
    // Without other fields the second inner loop below would pass without checking anything.
    ASSERT_FALSE(others.isEmpty());
    // The frame starts in mode 1 with the fields disabled, so manual comes first: it has to enable
    // them, and automatic then has to disable them again. In the reverse order the first step
    // would change nothing.
    for (bool manual : {true, false}) {
        (manual ? frame.proxyManual() : frame.proxyAutomatic())->setChecked(true);
        for (QLineEdit* e : fields)
            EXPECT_EQ(e->isEnabled(), manual) << e->objectName().toStdString();
        for (const auto& other : others)
            EXPECT_EQ(other.first->isEnabled(), other.second) << manual;
    }
    // Five digits are enough for the highest port, 65535.
    EXPECT_EQ(frame.proxyPort()->maxLength(), 5);
}

TEST(SettingsFrame, ProxySavedPerChosenMode) {
    SettingsProxyGuard guard;
    // A fixed system proxy makes the automatic row independent of the machine that runs the test.
    // Its single text "sys.example:8888" has to come out split, as address "sys.example" and port
    // "8888".
    setSystemProxySource([] { return SystemProxy{true, QStringLiteral("sys.example:8888")}; });
    struct Case {
        const char* choose;
        StoredProxy entered;
        StoredProxy stored;
        StoredProxy shown;
    };
    // Each row gives the button, what is typed, what the store must hold and what the fields must
    // show afterwards. The automatic row types "x", "1", "ann" and "pw-1", yet expects the
    // system's address and port with an empty login; no proxy empties all four fields.
    const Case cases[] = {
        {"rbNoProxy", {0, "a.example", "81", "u", "pw"}, {1, "", "", "", ""}, {0, "", "", "", ""}},
        {"rbProxyManually", {0, "m.example", "3128", "ann", "pw-1"}, {2, "m.example", "3128", "ann", "pw-1"},
         {0, "m.example", "3128", "ann", "pw-1"}},
        {"rbProxyDetectAutomatically", {0, "x", "1", "ann", "pw-1"}, {0, "sys.example", "8888", "", ""},
         {0, "sys.example", "8888", "", ""}},
    };
    for (const Case& c : cases) {
        // Each case starts from old values that differ from its expected ones in every text field,
        // so a value that was not overwritten or cleared shows up.
        storeSettingsProxy({2, "old.example", "1", "old", "old-pw"});
        SettingsFrame frame(nullptr, nullptr, 0, nullptr, nullptr);
        // The button is looked up by object name and used at once. A name that matches no button
        // gives a null pointer, so the table's names have to follow the frame's.
        frame.findChild<QRadioButton*>(QString::fromLatin1(c.choose))->setChecked(true);
        // Setting text from code works on disabled fields as well, so the rows for no proxy and
        // for automatic can also hold entries that must not be saved.
        frame.proxyAddress()->setText(c.entered.address);
        frame.proxyPort()->setText(c.entered.port);
        frame.proxyUsername()->setText(c.entered.user);
        frame.proxyPassword()->setText(c.entered.password);
        frame.SLOT_accepted();
        const StoredProxy got = readSettingsProxy();
        EXPECT_EQ(got.mode, c.stored.mode) << c.choose;
        EXPECT_EQ(got.address, c.stored.address) << c.choose;
        EXPECT_EQ(got.port, c.stored.port) << c.choose;
        EXPECT_EQ(got.user, c.stored.user) << c.choose;
        EXPECT_EQ(got.password, c.stored.password) << c.choose;
        EXPECT_EQ(frame.proxyAddress()->text(), c.shown.address) << c.choose;
        EXPECT_EQ(frame.proxyPort()->text(), c.shown.port) << c.choose;
        EXPECT_EQ(frame.proxyUsername()->text(), c.shown.user) << c.choose;
        EXPECT_EQ(frame.proxyPassword()->text(), c.shown.password) << c.choose;
        LoginServer::closePopups();
    }
    // The proxy password never sits in the store as entered.
    storeSettingsProxy({2, "m", "1", "u", "pw-plain"});
    // Reads the raw entry by its key, past proxyPassword(), which would return the entered text
    // and so prove nothing about the stored form.
    EXPECT_NE(AppSettings::get(QStringLiteral("appsettings"), QStringLiteral("proxy_password")),
              QStringLiteral("pw-plain"));
}

TEST(SettingsFrame, AcceptWithoutDeviceStoresOptionsAndSaysSaved) {
    SettingsProxyGuard guard;
    for (int show : {0, 1}) {
        // Stores the opposite of the value to be saved, so that accepting has to change it. For
        // show 0 the store holds 1, the box starts checked, is unchecked, and 0 must be read back.
        AppSettings::setShowPopup(1 - show);
        SettingsFrame frame(nullptr, nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(frame.notifyWithPopup()->isChecked(), show == 0);
        frame.notifyWithPopup()->setChecked(show == 1);
        frame.SLOT_accepted();
        EXPECT_EQ(AppSettings::showPopup(), show);
        const QStringList popups = LoginServer::popupTexts();
        // An ASSERT, because first() below needs an entry.
        ASSERT_EQ(popups.size(), 1) << show;
        EXPECT_TRUE(popups.first().contains(uiText(105))) << show;
        LoginServer::closePopups();
    }
    // The proxy guard does not cover the popup option, so the test sets it back itself.
    AppSettings::setShowPopup(0);
}

TEST(SettingsFrame, ClearMemoryRemovesLoginsDevicesAndSession) {
    SettingsProxyGuard guard;
    // Fills each kind of memory with a value unlike the one read after clearing: a login, a flag
    // of 1, an address mapping, a counter of 3 and the session. The proxy mode of 2 is the
    // counterexample that has to survive.
    AppSettings::saveLogin(QStringLiteral("00A1"), kAccount, kSecret);
    AppSettings::setOpenAfterSync(QStringLiteral("00A1"), 1);
    AppSettings::setHrmIdForAddress(QStringLiteral("00:1a"), QStringLiteral("00A1"));
    AppSettings::setSyncCounter(QStringLiteral("00:1a"), 3);
    AppSettings::setSessionCredentials(kAccount, kSecret);
    AppSettings::setProxySettings(2);
    SettingsFrame frame(nullptr, nullptr, 0, nullptr, nullptr);
    frame.loginFrame()->setUserName(kAccount);
    // The simulated click delivers press and release before it returns, so the effects can be
    // checked on the following lines without waiting.
    QTest::mouseClick(frame.resetButton(), Qt::LeftButton);
    EXPECT_FALSE(AppSettings::hasSavedLogin(QStringLiteral("00A1")));
    EXPECT_EQ(AppSettings::openAfterSync(QStringLiteral("00A1")), 0);
    EXPECT_TRUE(AppSettings::hrmIdForAddress(QStringLiteral("00:1a")).isEmpty());
    EXPECT_EQ(AppSettings::syncCounter(QStringLiteral("00:1a")), 0);
    EXPECT_TRUE(AppSettings::sessionUsername().isEmpty());
    EXPECT_TRUE(AppSettings::sessionPassword().isEmpty());
    EXPECT_TRUE(frame.loginFrame()->userName().isEmpty());
    // Only the two groups go.
    EXPECT_EQ(AppSettings::proxySettings(), 2);
    const QStringList popups = LoginServer::popupTexts();
    ASSERT_EQ(popups.size(), 1);
    EXPECT_TRUE(popups.first().contains(uiText(106)));
}

TEST(SettingsFrame, ActivityServiceShowsOnlyTheNetworkTab) {
    SettingsProxyGuard guard;
    // Set before the frame is built, because the tab count is checked straight after construction.
    ServiceMode mode(1);
    SettingsFrame frame(nullptr, nullptr, 0, nullptr, nullptr);
    ASSERT_EQ(frame.tabWidget()->count(), 1);
    EXPECT_EQ(frame.tabWidget()->widget(0)->objectName(), QStringLiteral("tabConnectionSettings"));
    // In this mode there is no login form at all, so code that uses loginFrame() has to expect
    // null.
    EXPECT_EQ(frame.loginFrame(), nullptr);
}

TEST(SettingsFrame, UserTabPages) {
    SettingsProxyGuard guard;
    AppSettings::saveLogin(QStringLiteral("00A1"), kAccount, kSecret);
    struct Case {
        const char* label;
        bool serviceUp;
        bool connected;
        int page;
    };
    // In the first row a unit is connected but the service is down, and page 0 is still expected:
    // the service check outranks the connection. Page 2 needs both.
    for (const Case& c : {Case{"service down", false, true, 0}, Case{"nothing there", true, false, 0},
                          Case{"connected", true, true, 2}}) {
        DescriptionModel descriptions;
        ConnectionModel connections;
        auto unit = makeUnit(u"00A1", u"Heron");
        // The model is handed a raw pointer to an object that the unit holds. The unit is declared
        // before the frame, so it is still there when the frame is destroyed.
        if (c.connected)
            connections.SLOT_connected(unit->hrm.data());
        SettingsFrame frame(&descriptions, &connections, 1, nullptr, nullptr);
        // The replacement check goes in before the user tab is chosen, since the page is compared
        // directly after the switch.
        frame.setServiceConnectedCheck([&c] { return c.serviceUp; });
        frame.tabWidget()->setCurrentIndex(1);
        EXPECT_EQ(frame.userPages()->currentIndex(), c.page) << c.label;
        if (!c.serviceUp) {
            EXPECT_TRUE(frame.noDeviceLabel()->text().startsWith(uiText(3))) << c.label;
        }
        if (c.page == 2) {
            EXPECT_EQ(frame.device(), unit->hrm.data()) << c.label;
            EXPECT_EQ(frame.loginFrame()->userName(), kAccount) << c.label;
            // The model loses the unit first and the frame is told second. The frame then has to
            // drop its device pointer and return to page 0 within the call, as no events are run
            // in between.
            connections.SLOT_disconnected(unit->hrm.data());
            frame.SLOT_disconnected(unit->hrm.data());
            EXPECT_EQ(frame.userPages()->currentIndex(), 0) << c.label;
            EXPECT_EQ(frame.device(), nullptr) << c.label;
        }
    }
    AppSettings::clearSavedLogin(QString());
}

TEST(SettingsFrame, RememberedLoginStoredOnlyAfterTheServiceAccepts) {
    struct Case {
        const char* label;
        QString user;
        QString password;
        bool accepted;
    };
    const Case cases[] = {
        {"accepted", kAccount, kSecret, true},
        {"wrong password", kAccount, QStringLiteral("wrong"), false},
        {"user not found", QStringLiteral("nobody@example.com"), kSecret, false},
    };
    for (const Case& c : cases) {
        // A new server for each case: its constructor points the settings at itself and removes
        // the session credentials and two settings groups, so a case does not start from the login
        // accepted in the one before.
        LoginServer service;
        // Declared after the server and so destroyed before it; the server's own destructor then
        // resets the remaining settings.
        SettingsProxyGuard guard;
        DescriptionModel descriptions;
        ConnectionModel connections;
        auto unit = makeUnit(u"00A1", u"Heron", {0, 0x1a});
        connections.SLOT_connected(unit->hrm.data());
        SettingsFrame frame(&descriptions, &connections, 2, nullptr, nullptr);
        frame.setServiceConnectedCheck([] { return true; });
        frame.tabWidget()->setCurrentIndex(1);
        ASSERT_EQ(frame.userPages()->currentIndex(), 2) << c.label;
        // Each signal as button and flag, in order: true takes Save away while the check runs,
        // false gives it back.
        QList<QPair<int, bool>> disable;
        QObject::connect(&frame, &SettingsFrame::SIGNAL_disableButton,
                         [&disable](QDialogButtonBox::StandardButton b, bool d) { disable.append({int(b), d}); });
        frame.loginFrame()->setUserName(c.user);
        frame.loginFrame()->setPassword(c.password);
        // The test never ticks the box, so it relies on the form starting with it ticked.
        ASSERT_TRUE(frame.loginFrame()->isRememberMeChecked()) << c.label;
        frame.SLOT_accepted();
        // Exactly one signal at this point shows that SLOT_accepted returned with the check still
        // pending.
        ASSERT_EQ(disable.count(), 1) << c.label;
        EXPECT_EQ(disable.at(0), qMakePair(int(QDialogButtonBox::Save), true)) << c.label;
        // Nothing stored while the check runs.
        EXPECT_FALSE(AppSettings::hasSavedLogin(QStringLiteral("00A1"))) << c.label;
        // The second signal marks the end of the check for accepted and refused logins alike.
        // waitFor runs the event loop until then and gives up after 30 seconds.
        ASSERT_TRUE(waitFor([&] { return disable.count() == 2; })) << c.label;
        EXPECT_EQ(disable.at(1), qMakePair(int(QDialogButtonBox::Save), false)) << c.label;
        EXPECT_EQ(AppSettings::hasSavedLogin(QStringLiteral("00A1")), c.accepted) << c.label;
        if (c.accepted) {
            EXPECT_EQ(AppSettings::savedUsername(QStringLiteral("00A1")), kAccount);
            EXPECT_EQ(AppSettings::savedLoginPassword(QStringLiteral("00A1")), kSecret);
        }
        const QStringList popups = LoginServer::popupTexts();
        ASSERT_EQ(popups.size(), 1) << c.label;
        EXPECT_EQ(popups.first().contains(uiText(105)), c.accepted) << c.label;
        // The password is never part of what the popup shows.
        EXPECT_FALSE(popups.first().contains(c.password)) << c.label;
    }
}

TEST(SettingsFrame, AcceptedLoginAfterTheDeviceWentStoresNothingAndGivesSaveBack) {
    LoginServer service;
    SettingsProxyGuard guard;
    DescriptionModel descriptions;
    ConnectionModel connections;
    auto unit = makeUnit(u"00A1", u"Heron", {0, 0x1a});
    connections.SLOT_connected(unit->hrm.data());
    SettingsFrame frame(&descriptions, &connections, 2, nullptr, nullptr);
    frame.setServiceConnectedCheck([] { return true; });
    frame.tabWidget()->setCurrentIndex(1);
    ASSERT_EQ(frame.userPages()->currentIndex(), 2);
    QList<bool> disable;
    QObject::connect(&frame, &SettingsFrame::SIGNAL_disableButton,
                     [&disable](QDialogButtonBox::StandardButton, bool d) { disable.append(d); });
    frame.loginFrame()->setUserName(kAccount);
    frame.loginFrame()->setPassword(kSecret);
    frame.SLOT_accepted();
    // The unit goes while the answer is still outstanding. The login is valid, so only the missing
    // device can keep it from being stored.
    connections.SLOT_disconnected(unit->hrm.data());
    frame.SLOT_disconnected(unit->hrm.data());
    ASSERT_TRUE(waitFor([&] { return disable.count() == 2; }));
    // Save has to be released even though nothing was stored; otherwise the dialog would stay
    // without it.
    EXPECT_EQ(disable, (QList<bool>{true, false}));
    EXPECT_FALSE(AppSettings::hasSavedLogin(QStringLiteral("00A1")));
    const QStringList popups = LoginServer::popupTexts();
    ASSERT_EQ(popups.size(), 1);
    EXPECT_TRUE(popups.first().contains(uiConnectionGuidance(2)));
    EXPECT_FALSE(popups.first().contains(uiText(105)));
}

TEST(SettingsFrame, DeviceListLeadsToPairingOrToTheConnectedLogin) {
    SettingsProxyGuard guard;
    using Orvo::Monitor::Description;
    const std::vector<unsigned char> listedAddress{0, 0x1a};
    const std::u16string listedModel = u"Heron";
    const std::u16string listedIdentifier = u"00A1";
    // Declared outside the loop because the model is given its address: the description has to
    // outlive each round's model and frame. It shares identifier and address with the unit that
    // connects below.
    const Description listed(Description::Schema{}, listedModel, listedAddress, 1, listedIdentifier,
                             Orvo::Limit<unsigned int>(0, 8), {}, u"",
                             Orvo::Optional<Orvo::DateTime>(Orvo::DateTime(2026, 3, 4, 5, 6, 7)), 0.f);
    AppSettings::saveLogin(QStringLiteral("00A1"), kAccount, kSecret);
    for (bool alreadyConnected : {false, true}) {
        DescriptionModel descriptions;
        ConnectionModel connections;
        descriptions.SLOT_appeared(&listed);
        auto other = makeUnit(u"00B2", u"Heron", {0, 0x2b});
        auto unit = makeUnit(u"00A1", u"Heron", {0, 0x1a});
        SettingsFrame frame(&descriptions, &connections, 2, nullptr, nullptr);
        frame.setServiceConnectedCheck([] { return true; });
        QList<QString> asked;
        QObject::connect(&frame, QOverload<Orvo::Monitor::Description>::of(&SettingsFrame::SIGNAL_authenticate),
                         [&asked](Orvo::Monitor::Description d) {
                             asked << QString::fromStdU16String(d.identifier());
                         });
        frame.tabWidget()->setCurrentIndex(1);
        // A unit in range with no connection leads to the list page, in both rounds.
        ASSERT_EQ(frame.userPages()->currentIndex(), 1) << alreadyConnected;
        ASSERT_NE(frame.deviceTable(), nullptr);
        EXPECT_FALSE(frame.nextButton()->isEnabled());
        EXPECT_TRUE(frame.deviceTable()->isColumnHidden(2));
        EXPECT_TRUE(frame.deviceTable()->isColumnHidden(3));
        // Next without a chosen row does nothing.
        QMetaObject::invokeMethod(&frame, "SLOT_nextClicked", Qt::DirectConnection);
        EXPECT_TRUE(asked.isEmpty());
        if (alreadyConnected) {
            // A connection the frame takes when the user picks its row: the
            // handle is listed only after the list page is up.
            QSignalBlocker quiet(&frame);
            // The other unit connects first, so a frame that simply took the first connection
            // would end up with 00B2 instead of the picked 00A1. The blocker holds back the
            // frame's own signals until the end of this block.
            connections.SLOT_connected(other->hrm.data());
            connections.SLOT_connected(unit->hrm.data());
        }
        frame.deviceTable()->setCurrentIndex(descriptions.index(0, 0));
        // Called by name and directly, so the slot has finished when the next line runs. The name
        // is resolved at run time and has to match the slot's.
        QMetaObject::invokeMethod(&frame, "SLOT_nextClicked", Qt::DirectConnection);
        if (alreadyConnected) {
            EXPECT_TRUE(asked.isEmpty());
            EXPECT_EQ(frame.device(), unit->hrm.data());
            EXPECT_EQ(frame.userPages()->currentIndex(), 2);
            EXPECT_EQ(frame.loginFrame()->userName(), kAccount);
        } else {
            // Without a connection the pick only asks for pairing: the frame has no device yet and
            // shows the waiting label inside the table.
            EXPECT_EQ(asked, QList<QString>{QStringLiteral("00A1")});
            EXPECT_EQ(frame.device(), nullptr);
            ASSERT_NE(frame.deviceTable()->findChild<QLabel*>(QStringLiteral("lblSelectedWaitingAnim")), nullptr);
        }
    }
    AppSettings::clearSavedLogin(QString());
}

// The list's waiting animation is painted in the event loop, in which the
// listener's reports reach the list: a unit listed above the picked one
// that comes or goes meanwhile moves the rows. Pairing is asked for the
// unit the person picked; one that went away is paired with nothing, the
// frame says so and takes a new pick.
TEST(SettingsFrame, TheUnitAskedForIsTheUnitPickedWhateverComesOrGoesMeanwhile) {
    SettingsProxyGuard guard;
    using Orvo::Monitor::Description;
    // The cases hold pointers to the descriptions inside this object, so it has to outlive the
    // loop and every model in it.
    const PickChanges::Units units(0x0c);
    for (const PickChanges::Case& c : units.cases()) {
        SCOPED_TRACE(c.what);
        DescriptionModel descriptions;
        ConnectionModel connections;
        for (const Description* listed : c.listed)
            descriptions.SLOT_appeared(listed);
        SettingsFrame frame(&descriptions, &connections, 2, nullptr, nullptr);
        frame.setServiceConnectedCheck([] { return true; });
        QStringList asked;
        QObject::connect(&frame, &SettingsFrame::SIGNAL_authenticate, [&asked](Description d) {
            asked << QString::fromStdU16String(d.identifier());
        });
        frame.tabWidget()->setCurrentIndex(1);
        ASSERT_EQ(frame.userPages()->currentIndex(), 1);
        ASSERT_NE(frame.deviceTable(), nullptr);
        // The row is valid only at this moment. In the first case the rows are 00B2 and 00C3 and
        // row 1 is 00C3; once 0001 appears above, row 1 is 00B2. Pairing by row number would then
        // ask for the wrong unit.
        frame.deviceTable()->setCurrentIndex(descriptions.index(c.pickedRow, 0));
        // Reported by the listener after the pick.
        PickChanges::Units::post(descriptions, c);
        // The posted change is still queued here and is delivered by the events that run inside
        // this call. The queued call refers to the model and the case, and both live until the end
        // of the round.
        QMetaObject::invokeMethod(&frame, "SLOT_nextClicked", Qt::DirectConnection);
        // No pairing means an empty list, not a list holding one empty identifier.
        EXPECT_EQ(asked, c.paired.isEmpty() ? QStringList() : QStringList{c.paired});
        const QStringList notices = LoginServer::popupTexts();
        if (c.paired.isEmpty()) {
            ASSERT_EQ(notices.size(), 1);
            EXPECT_TRUE(notices.first().contains(PickChanges::Units::goneIdentifier())) << notices.first().toStdString();
            EXPECT_NE(frame.lastMessage(), nullptr);
            EXPECT_FALSE(frame.nextButton()->isEnabled());
            // The selection has to be gone along with the unit, so that Next stays disabled until
            // another row is picked.
            EXPECT_FALSE(frame.deviceTable()->currentIndex().isValid());
        } else {
            EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
        }
        LoginServer::closePopups();
        units.clear(descriptions);
    }
}

// The frame's list of units in range, shown with one unit: two Plovers and
// an Avocet come later, and each identifier is whole, with every column
// inside the list and the list inside its page.
TEST(SettingsFrame, IdentifiersOfUnitsArrivingWhileTheListShowsStayWhole) {
    SettingsProxyGuard guard;
    using Orvo::Monitor::Description;
    const auto unit = DeviceColumns::unitInRange;
    const Description heron = unit(u"Heron", u"HERON-0001", 0x61);
    const Description plover = unit(u"Plover", u"PLOVER-0001", 0x6b);
    const Description otherPlover = unit(u"Plover", u"PLOVER-0002", 0x6d);
    const Description avocet = unit(u"Avocet", u"AVOCET-0001", 0x6c);
    DescriptionModel descriptions;
    ConnectionModel connections;
    // Only the Heron is listed when the frame is shown, so the columns first meet a ten-character
    // identifier. The later ones, such as PLOVER-0001, have eleven and need more room.
    descriptions.SLOT_appeared(&heron);
    SettingsFrame frame(&descriptions, &connections, 2, nullptr, nullptr);
    frame.setServiceConnectedCheck([] { return true; });
    // The frame has to be really shown, because the checks below depend on visibility and on
    // laid-out geometry.
    frame.show();
    frame.tabWidget()->setCurrentIndex(1);
    ASSERT_EQ(frame.userPages()->currentIndex(), 1);
    QTableView* list = frame.deviceTable();
    ASSERT_NE(list, nullptr);
    for (const Description* arriving : {&plover, &otherPlover, &avocet})
        descriptions.SLOT_appeared(arriving);
    // Layout settles in the event loop, so the condition is polled while events run, for at most
    // 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // geometry() is in the parent's coordinates and right() is the last pixel inside,
            // hence the strict comparison: a list at 0 and 400 wide ends at 399 and just fits a
            // page 400 wide.
            return list->isVisible() && DeviceColumns::columnsFit(*list) &&
                   list->geometry().right() < list->parentWidget()->width();
        },
        20000));
    EXPECT_TRUE(DeviceColumns::cutIdentifiers(*list).isEmpty())
        << DeviceColumns::cutIdentifiers(*list).join('|').toStdString();
}
