// The device list, pairing and authorization pages in a recording wizard:
// picking a training computer, the pairing texts, and the login checked on
// the test web service (accepted, rejected, a server error, no server),
// with the lost-connection guidance per transfer unit.
#include "corvid/ground/appsettings.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/weblinks.h"
#include "corvid/ui/loginframe.h"
#include "corvid/ui/progressbarframe.h"
#include "corvid/ui/tests/printqt.h"
#include "corvid/ui/transferunitimage.h"
#include "corvid/ui/wizard/authorizationpage.h"
#include "corvid/ui/wizard/devicelistpage.h"
#include "corvid/ui/wizard/pairingpage.h"
#include "corvid/ui/wizard/tests/devicecolumns.h"
#include "corvid/ui/wizard/tests/loginserver.h"
#include "corvid/ui/wizard/tests/wizardkit.h"
#include "corvid/web/soap/loginchecker.h"

#include "liborvo/monitor/description.h"

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace WizardKit;
using Orvo::Monitor::Description;

Description loginPagesDescription(const std::u16string& identifier, std::vector<unsigned char> address) {
    return Description(Description::Schema{}, std::u16string(u"Heron"), address, 1, identifier,
                       Orvo::Limit<unsigned int>(0, 8), {}, u"",
                       Orvo::Optional<Orvo::DateTime>(Orvo::DateTime(2026, 3, 4, 5, 6, 7)), 0.f);
}

// A device list page on two training computers in range, shown.
struct DeviceListFixture {
    DeviceListFixture() {
        available.SLOT_appeared(&first);
        available.SLOT_appeared(&second);
        QObject::connect(page, &DeviceListPage::SIGNAL_authenticate, page,
                         [this](const Description& picked) { picks << QString::fromStdU16String(picked.identifier()); });
        wizard.setPage(Corvid::PAGE_DEVICE_LIST, page);
        wizard.show();
        wizard.restart();
    }
    QRect rowRect(int row) const {
        return page->deviceList()->visualRect(available.index(row, 1));
    }

    Description first = loginPagesDescription(u"00A1", {0, 26, 255, 3});
    Description second = loginPagesDescription(u"00B2", {0, 26, 255, 4});
    DescriptionModel available;
    QWidget popupParent;
    RecordingWizard wizard;
    DeviceListPage* page = new DeviceListPage(&wizard, 2, kWizardTop, &available, &popupParent);
    // The identifiers of the training computers asked for.
    QStringList picks;
};

} // namespace

TEST(DeviceListPageTest, ListColumnsHelpAndSearchingAnimation) {
    DeviceListFixture f;
    DeviceListPage* page = f.page;
    EXPECT_EQ(page->headerLabel()->text(), uiText(88));
    EXPECT_EQ(page->textLabel()->text(), uiText(89));
    QTableView* list = page->deviceList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model(), &f.available);
    EXPECT_EQ(list->size(), QSize(320, 150));
    EXPECT_EQ(list->columnWidth(0), 100);
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(list->isColumnHidden(column), column == 2 || column == 3) << column;
    int row = -1, column = -1, rows = 0, columns = 0;
    page->gridLayout()->getItemPosition(page->gridLayout()->indexOf(list), &row, &column, &rows, &columns);
    EXPECT_EQ(QPoint(row, column), QPoint(2, 0));
    page->gridLayout()->getItemPosition(page->gridLayout()->indexOf(page->helpButton()), &row, &column, &rows,
                                        &columns);
    EXPECT_EQ(QPoint(row, column), QPoint(2, 1));
    EXPECT_EQ(page->helpButton()->toolTip(), uiText(83));
    ASSERT_NE(page->searchLabel(), nullptr);
    EXPECT_EQ(page->searchLabel()->geometry().topLeft().x(), 30);
    EXPECT_EQ(page->searchLabel()->size(), QSize(20, 20));
    EXPECT_EQ(page->pictureLabel()->pos(), QPoint(240, 0));
    const QList<QLabel*> searching = page->contentArea()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(searching.begin(), searching.end(),
                            [](QLabel* label) { return label->text() == uiText(93); }));

    // Entering the page again builds a new list but keeps the one
    // animation, and the help opens a popup with the same text.
    f.wizard.restart();
    EXPECT_NE(page->deviceList(), nullptr);
    EXPECT_EQ(page->contentArea()->findChildren<QTableView*>().size(), 1);
    QTest::mouseClick(page->helpButton(), Qt::LeftButton);
    EXPECT_EQ(LoginServer::popupTexts().size(), 1);
    EXPECT_TRUE(LoginServer::popupTexts().value(0).contains(uiText(83)));
    LoginServer::closePopups();
}

TEST(DeviceListPageTest, OneClickPairsADoubleClickAsksTwiceAndResetLiftsTheVeil) {
    DeviceListFixture f;
    QTableView* list = f.page->deviceList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, f.rowRect(1).center());
    EXPECT_EQ(f.picks, QStringList({"00B2"}));
    EXPECT_EQ(f.wizard.calls, QStringList({QStringLiteral("enable 1 1")}));
    ASSERT_NE(f.page->listVeil(), nullptr);
    EXPECT_TRUE(f.page->listVeil()->isVisible());
    EXPECT_EQ(f.page->listVeil()->geometry(), list->rect());
    ASSERT_NE(f.page->rowWaitLabel(), nullptr);
    EXPECT_EQ(f.page->rowWaitLabel()->objectName(), QStringLiteral("lblSelectedWaitingAnim"));
    EXPECT_EQ(list->indexWidget(f.available.index(1, 5)), f.page->rowWaitLabel());
    EXPECT_EQ(f.page->rowWaitLabel()->width(), 28);

    // Entering the page again lifts the veil of the earlier pick.
    f.page->resetList();
    EXPECT_EQ(f.page->listVeil(), nullptr);
    QCoreApplication::processEvents();

    // A double click: the click and the activation both ask.
    f.picks.clear();
    const QPoint at = f.rowRect(0).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(f.picks, QStringList({"00A1", "00A1"}));

    // The Next button asks again for the current row; without one nothing
    // happens.
    f.picks.clear();
    f.page->SLOT_nextClicked();
    EXPECT_EQ(f.picks, QStringList({"00A1"}));
    list->setCurrentIndex(QModelIndex());
    f.wizard.calls.clear();
    f.page->SLOT_nextClicked();
    QMetaObject::invokeMethod(f.page, "SLOT_deviceListClicked", Q_ARG(QModelIndex, QModelIndex()));
    EXPECT_EQ(f.picks, QStringList({"00A1"}));
    EXPECT_EQ(f.wizard.calls, QStringList({QStringLiteral("enable 1 0")}));
}

TEST(DeviceListPageTest, TheRowWaitingAnimationLiesOnThePickedRowsOwnColour) {
    // The animation's label paints no ground of its own: beside its frames
    // the picked row shows through in whatever colour the row is drawn,
    // selected in the active window and once another window took the focus.
    DeviceListFixture f;
    QTableView* list = f.page->deviceList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, f.rowRect(1).center());
    ASSERT_NE(f.page->rowWaitLabel(), nullptr);
    QWidget other;
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        if (!active) {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([list] { return !list->window()->isActiveWindow(); }, 20000));
        }
        QCoreApplication::processEvents();
        const QRect label = f.page->rowWaitLabel()->geometry();
        const QRect row = list->visualRect(f.available.index(1, 0));
        const QImage shown = list->viewport()->grab().toImage();
        const int y = row.center().y();
        ASSERT_TRUE(label.contains(label.left() + 3, y));
        EXPECT_EQ(shown.pixelColor(label.left() + 3, y).name(), shown.pixelColor(row.right() - 3, y).name());
    }
}

// The page opened with the Heron alone in range; then two Plovers and an
// Avocet come, whose identifiers are wider than the Heron's, and with the
// fourth row the list's scroll bar. The person tells the two Plovers apart
// by their identifiers: each stays whole, the model column giving way and
// the list growing into the room before the help button, with the Select
// column still in the list. An identifier too long for that room is cut
// and shows itself whole as the cell's tool tip; the columns follow the
// units as they go too.
TEST(DeviceListPageTest, IdentifiersOfUnitsArrivingWhileShownStayWhole) {
    const auto unit = DeviceColumns::unitInRange;
    const Description heron = unit(u"Heron", u"HERON-0001", 0x61);
    const Description plover = unit(u"Plover", u"PLOVER-0001", 0x6b);
    const Description otherPlover = unit(u"Plover", u"PLOVER-0002", 0x6d);
    const Description avocet = unit(u"Avocet", u"AVOCET-0001", 0x6c);
    const QString longText = QStringLiteral("PLOVER-0003-OF-THE-CLUB-ROOM-IN-THE-WEST-WING");
    const Description longName = unit(u"Plover", longText.toStdU16String(), 0x6e);
    DescriptionModel available;
    available.SLOT_appeared(&heron);
    QWidget popupParent;
    RecordingWizard wizard;
    auto* page = new DeviceListPage(&wizard, 2, kWizardTop, &available, &popupParent);
    wizard.setPage(Corvid::PAGE_DEVICE_LIST, page);
    wizard.show();
    wizard.restart();
    QTableView* list = page->deviceList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    // The list, its columns and the page's layout have followed the rows:
    // every column inside the list, the list beside the help button, and
    // that inside the page.
    const auto settled = [&] {
        return QTest::qWaitFor(
            [&] {
                return DeviceColumns::columnsFit(*list) &&
                       list->geometry().right() < page->helpButton()->geometry().left() &&
                       page->helpButton()->geometry().right() < page->contentArea()->width();
            },
            20000);
    };
    ASSERT_TRUE(settled());
    EXPECT_EQ(list->width(), 320);
    EXPECT_TRUE(DeviceColumns::cutIdentifiers(*list).isEmpty());
    const int heronWidth = list->columnWidth(1);

    for (const Description* arriving : {&plover, &otherPlover, &avocet})
        available.SLOT_appeared(arriving);
    ASSERT_EQ(available.rowCount(), 4);
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->verticalScrollBar()->isVisible(); }, 20000));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(DeviceColumns::cutIdentifiers(*list).isEmpty())
        << DeviceColumns::cutIdentifiers(*list).join('|').toStdString();
    EXPECT_GT(list->columnWidth(1), heronWidth);
    EXPECT_LE(list->columnWidth(0), 100);
    EXPECT_GE(list->columnWidth(0), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(0));
    // A whole cell needs no tip.
    const int ploverRow = available.rowOfUnit(QStringLiteral("0a:1b:6b"), QStringLiteral("PLOVER-0001"));
    ASSERT_GE(ploverRow, 0);
    EXPECT_EQ(DeviceColumns::toolTipOf(*list, ploverRow, 1), QString());

    available.SLOT_appeared(&longName);
    ASSERT_TRUE(settled());
    EXPECT_EQ(DeviceColumns::cutIdentifiers(*list), QStringList{longText});
    const int longRow = available.rowOfUnit(QStringLiteral("0a:1b:6e"), longText);
    ASSERT_GE(longRow, 0);
    EXPECT_EQ(DeviceColumns::toolTipOf(*list, longRow, 1), longText);
    EXPECT_EQ(DeviceColumns::toolTipOf(*list, ploverRow, 0), QString());
    QToolTip::hideText();

    // It goes, and so does the Heron: the scroll bar with them, and the
    // list is back to its own width with every identifier whole.
    available.SLOT_disappeared(&longName);
    available.SLOT_disappeared(&heron);
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->verticalScrollBar()->isVisible(); }, 20000));
    ASSERT_TRUE(settled());
    EXPECT_EQ(list->width(), 320);
    EXPECT_TRUE(DeviceColumns::cutIdentifiers(*list).isEmpty());
}

TEST(PairingPageTest, ShowsTheCodeAndIdentifierAndKeepsTheModelWhenLeft) {
    RecordingWizard wizard;
    auto* page = new PairingPage(&wizard, 2, kWizardTop);
    wizard.setPage(Corvid::PAGE_PAIRING, page);
    page->setPairingInfo(QStringLiteral("4711"), QStringLiteral("00A1"), QStringLiteral("00:1a:ff:03"),
                         QStringLiteral("Heron"));
    EXPECT_EQ(page->headerLabel()->text(), uiText(31));
    EXPECT_EQ(page->textLabel()->text(),
              QStringLiteral("Accept connection '4711' on your training computer 00A1."));
    wizard.restart();
    EXPECT_EQ(page->shownPicture(),
              transferUnitImagePath(2, WizardPage::picturePath(4, QStringLiteral("Heron"), 2, 0), 0));
    EXPECT_EQ(page->pictureLabel()->pos(), QPoint(200, 0));
    ASSERT_NE(page->arrowLabel(), nullptr);
    EXPECT_EQ(page->arrowLabel()->pos(), QPoint(160, 250));
    EXPECT_FALSE(page->arrowLabel()->size().isEmpty());

    page->cleanupPage();
    EXPECT_TRUE(page->sid().isEmpty());
    EXPECT_TRUE(page->identifier().isEmpty());
    EXPECT_TRUE(page->address().isEmpty());
    EXPECT_EQ(page->model(), QStringLiteral("Heron"));
    // A second visit builds no second arrow.
    page->initializePage();
    EXPECT_EQ(page->contentArea()->findChildren<QMovie*>().size(), 1);
}

namespace {

// An authorization page for one training computer, on the test service.
struct AuthorizationFixture {
    AuthorizationFixture() {
        wizard.setPage(Corvid::PAGE_AUTHORIZATION, page);
        QObject::connect(page, &WizardPage::SIGNAL_nextPage, page, [this] { wizard.calls << QStringLiteral("next"); });
        wizard.show();
        wizard.restart();
        // Restarting cleans the page up: the device comes after.
        page->setDevice(QStringLiteral("00A1"), QStringLiteral("Heron"), QStringLiteral("00:1a:ff:03"));
        wizard.calls.clear();
    }
    // Types the login, presses Next and waits for the answer.
    void login(const QString& user, const QString& secret) {
        page->loginForm()->userNameEdit()->clear();
        page->loginForm()->passwordEdit()->clear();
        QTest::keyClicks(page->loginForm()->userNameEdit(), user);
        QTest::keyClicks(page->loginForm()->passwordEdit(), secret);
        wizard.calls.clear();
        page->SLOT_nextClicked();
        EXPECT_TRUE(page->waitOverlay()->isVisible());
        EXPECT_TRUE(waitFor([this] { return !page->waitOverlay()->isVisible(); }));
    }

    LoginServer service;
    QWidget popupParent;
    RecordingWizard wizard;
    AuthorizationPage* page = new AuthorizationPage(&wizard, 1, kWizardTop, &popupParent);
};

} // namespace

TEST(AuthorizationPageTest, NextFollowsBothFields) {
    AuthorizationFixture f;
    const QString host = AppSettings::loginToUrl().host();
    EXPECT_EQ(f.page->headerLabel()->text(), uiText(116).replace(QStringLiteral("%0"), host));
    EXPECT_EQ(f.page->loginForm()->labelWidth(), (f.page->contentArea()->width() - 20) / 3);
    EXPECT_EQ(f.page->shownPicture(),
              transferUnitImagePath(1, WizardPage::picturePath(5, QStringLiteral("Heron"), 1, 0), 0));
    QTest::keyClicks(f.page->loginForm()->userNameEdit(), QStringLiteral("a"));
    QTest::keyClicks(f.page->loginForm()->passwordEdit(), QStringLiteral("b"));
    f.page->loginForm()->userNameEdit()->clear();
    EXPECT_EQ(f.wizard.calls, QStringList({QStringLiteral("enable 1 0"), QStringLiteral("enable 1 1"),
                                           QStringLiteral("enable 1 0")}));
    f.wizard.calls.clear();
    f.page->SLOT_backClicked();
    EXPECT_EQ(f.wizard.calls, QStringList({QStringLiteral("stop 00A1")}));
}

TEST(AuthorizationPageTest, AcceptedLoginSavesItAndMovesOn) {
    AuthorizationFixture f;
    f.page->loginForm()->rememberMe()->checkBox()->setChecked(true);
    f.login(kAccount, kSecret);
    EXPECT_EQ(f.wizard.calls, QStringList({QStringLiteral("enable 1 0"), QStringLiteral("next")}));
    EXPECT_EQ(AppSettings::savedUsername(QStringLiteral("00A1")), kAccount);
    EXPECT_EQ(AppSettings::savedLoginPassword(QStringLiteral("00A1")), kSecret);
    EXPECT_EQ(AppSettings::hrmIdForAddress(QStringLiteral("00:1a:ff:03")), QStringLiteral("00A1"));
    ASSERT_EQ(f.service.server.requests().size(), 1);
    EXPECT_TRUE(f.service.server.requests().at(0).body.contains("<esn>00A1</esn>"));
    EXPECT_TRUE(f.service.server.requests().at(0).body.contains("<wrist-unit-name>Heron</wrist-unit-name>"));
    EXPECT_TRUE(LoginServer::popupTexts().isEmpty());
}

TEST(AuthorizationPageTest, RejectedLoginsAndFaultsOnTheTestService) {
    AuthorizationFixture f;
    const QString red = QStringLiteral("<a style='color: rgb(200, 2, 2);'>%0 %1</a>").arg(uiText(6), uiText(25));
    struct Case {
        const char* what;
        QString user;
        bool serverError; // an HTTP 500 with a page that is no SOAP reply
        bool stopped;
        bool rejected;
    };
    const Case cases[] = {
        {"wrong password", kAccount, false, false, true},
        {"user not found", QStringLiteral("nobody@example.com"), false, false, true},
        {"HTTP 500", kAccount, true, false, false},
        {"stopped server", kAccount, false, true, false},
    };
    LoginChecker* checker = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.page->setHeader(QStringLiteral("plain"));
        f.page->loginForm()->setMessageTexts(QString(), QString());
        if (c.serverError)
            f.service.server.enqueue(SoapServer::Reply{500, "<html>broken</html>", false, 0});
        if (c.stopped)
            f.service.server.stop();
        f.login(c.user, c.rejected ? QStringLiteral("wrong") : kSecret);
        // One checker for every check of the page.
        if (!checker)
            checker = f.page->loginChecker();
        EXPECT_EQ(f.page->loginChecker(), checker);
        if (c.rejected) {
            EXPECT_EQ(f.page->headerLabel()->text(), red);
            EXPECT_TRUE(f.page->textLabel()->text().isEmpty());
            EXPECT_EQ(f.page->loginForm()->messageLeft()->text(), uiText(124));
            EXPECT_EQ(f.page->loginForm()->messageRight()->text(),
                      uiText(125).replace(QStringLiteral("%0"), forgotPasswordUrl()));
            EXPECT_EQ(f.wizard.calls, QStringList({QStringLiteral("enable 1 0")}));
            EXPECT_TRUE(LoginServer::popupTexts().isEmpty());
        } else {
            // The service's message in a popup; the header stays and Next
            // comes back for another try.
            EXPECT_EQ(f.page->headerLabel()->text(), QStringLiteral("plain"));
            EXPECT_EQ(f.wizard.calls, QStringList({QStringLiteral("enable 1 0"), QStringLiteral("enable 1 1")}));
            EXPECT_EQ(LoginServer::popupTexts().size(), 1);
            LoginServer::closePopups();
        }
        EXPECT_FALSE(AppSettings::hasSavedLogin(QStringLiteral("00A1")));
    }
}

TEST(AuthorizationPageTest, ConnectionLostGuidancePerTransferUnit) {
    struct Case {
        int link;
        int guidance;
        bool back;
    };
    for (const Case& c : {Case{2, 27, true}, Case{1, 26, false}, Case{3, 35, false}, Case{0, 35, false}}) {
        SCOPED_TRACE(c.link);
        AuthorizationFixture f;
        f.page->setLinkType(c.link);
        AppSettings::setSessionCredentials(kAccount, kSecret);
        f.page->showConnectionLost();
        EXPECT_EQ(f.page->headerLabel()->text(),
                  QStringLiteral("<a style='color: rgb(200, 2, 2);'>%0</a>").arg(uiText(11)));
        EXPECT_EQ(f.page->loginForm()->messageLeft()->text(),
                  QStringLiteral("<a style='color: rgb(200, 2, 2);'>%0</a>").arg(uiText(c.guidance)));
        EXPECT_TRUE(f.page->loginForm()->messageRight()->text().isEmpty());
        EXPECT_EQ(f.wizard.calls, QStringList({QStringLiteral("show 0 %0").arg(c.back),
                                               QStringLiteral("enable 0 %0").arg(c.back),
                                               QStringLiteral("enable 1 0")}));
        EXPECT_FALSE(f.page->loginForm()->userNameEdit()->isEnabled());
        EXPECT_TRUE(f.page->identifier().isEmpty());
        EXPECT_TRUE(AppSettings::sessionPassword().isEmpty());
    }
}

TEST(AuthorizationPageTest, CleanupForgetsTheLoginUnlessKept) {
    AuthorizationFixture f;
    AppSettings::saveLogin(QStringLiteral("00B2"), kAccount, kSecret);
    // setDevice loads the saved login of that training computer.
    f.page->setDevice(QStringLiteral("00B2"), QStringLiteral("Ibis"), QString());
    EXPECT_EQ(f.page->userName(), kAccount);
    EXPECT_EQ(f.page->password(), kSecret);
    EXPECT_EQ(AppSettings::sessionUsername(), kAccount);
    EXPECT_TRUE(f.page->loginForm()->isRememberMeChecked());

    f.page->resetKeepingLogin();
    EXPECT_TRUE(f.page->identifier().isEmpty());
    EXPECT_TRUE(f.page->model().isEmpty());
    EXPECT_EQ(f.page->userName(), kAccount);
    EXPECT_EQ(f.page->password(), kSecret);
    EXPECT_EQ(AppSettings::sessionPassword(), kSecret);

    f.page->cleanupPage();
    EXPECT_TRUE(f.page->userName().isEmpty());
    EXPECT_TRUE(f.page->password().isEmpty());
    EXPECT_TRUE(AppSettings::sessionUsername().isEmpty());
    EXPECT_TRUE(AppSettings::sessionPassword().isEmpty());
}
