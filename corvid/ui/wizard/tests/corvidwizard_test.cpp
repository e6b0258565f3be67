// The wizard frame with a stand-in for the main controller: its build, the
// buttons of each page, which training computer it takes when, the
// messages about running synchronisations, the commands, the transfer
// unit's link, and a walk from the welcome page to the transfer page with
// the login checked on the test web service.
#include "corvid/ground/appsettings.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/ground/uitext.h"
#include "corvid/sync/datasynchronizerfactory.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidtransferwidget.h"
#include "corvid/ui/corvidupdatedialog.h"
#include "corvid/ui/loginframe.h"
#include "corvid/ui/progressbarframe.h"
#include "corvid/ui/tests/printqt.h"
#include "corvid/ui/trainingcomputerinfo.h"
#include "corvid/ui/transferunitimage.h"
#include "corvid/ui/wizard/activatetrainingcomputerpage.h"
#include "corvid/ui/wizard/authorizationpage.h"
#include "corvid/ui/wizard/connectdatatransferunitpage.h"
#include "corvid/ui/wizard/corvidwizard.h"
#include "corvid/ui/wizard/devicelistpage.h"
#include "corvid/ui/wizard/pairingpage.h"
#include "corvid/ui/wizard/syncpool.h"
#include "corvid/ui/wizard/tests/loginserver.h"
#include "corvid/ui/wizard/tests/mainrecorder.h"
#include "corvid/ui/wizard/tests/pickchanges.h"
#include "corvid/ui/wizard/tests/wizardkit.h"
#include "corvid/ui/wizard/transferpage.h"
#include "corvid/ui/wizard/welcomepage.h"
#include "corvid/ui/wizard/wizardpage.h"
#include "corvid/ui/wizard/wiziconwidget.h"

#include "liborvo/monitor/description.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace WizardKit;

// Counts the runs asked for and builds none, so every run fails at once.
class WizardNoRunFactory : public DataSynchronizerFactory {
public:
    DataSynchronizer* create(QObject*, HRMLocal*) override {
        ++created;
        return nullptr;
    }
    int created = 0;
};

// The main window's area below its header, with the controller's two
// device models and a recorder in the controller's place.
struct WizardFixture {
    explicit WizardFixture(int linkType = 1) {
        window.resize(600, 440);
        window.show();
        wizard = new CorvidWizard(&window, 0, &factory, static_cast<CorvidGlobals::LinkType::Type>(linkType),
                                  QRect(1, kWizardTop, kWizardWidth, kWizardHeight), &available, &connected);
        recorder.attach(wizard);
    }
    ~WizardFixture() {
        delete wizard;
        for (const auto& unit : units)
            connected.SLOT_disconnected(unit->hrm.data());
    }
    HRMLocal* unit(const std::u16string& identifier, std::vector<unsigned char> address = {}, bool listed = false) {
        units.push_back(makeUnit(identifier, u"Heron", std::move(address)));
        units.back()->hrm->setOnline(true);
        if (listed)
            connected.SLOT_connected(units.back()->hrm.data());
        return units.back()->hrm.data();
    }
    // Shows the page as the start of a fresh visit.
    void showPage(int id) {
        wizard->setStartId(id);
        wizard->restart();
        recorder.calls.clear();
    }
    QAbstractButton* button(QWizard::WizardButton which) const { return wizard->button(which); }

    std::vector<std::unique_ptr<Unit>> units;
    WizardNoRunFactory factory;
    DescriptionModel available;
    ConnectionModel connected;
    QWidget window;
    CorvidWizard* wizard = nullptr;
    MainRecorder recorder;
};

QString wizardMessage(const QString& message, int processes, int errors, int completed, bool reset) {
    return QStringLiteral("message %0|%1|%2|%3|%4|%5")
        .arg(uiText(77), message)
        .arg(processes)
        .arg(errors)
        .arg(completed)
        .arg(reset);
}

const QString kWizardResetMessage = QStringLiteral("message ||0|0|0|1");

// The widgets drawn in the main window that belong to no part of what the
// wizard shows now: a page's widgets go with their page when the wizard
// leaves it, so one shown over a later page was left visible outside it
// (placed on the wizard or the window). What may be shown besides the
// current page: the wizard's own frame and buttons, the step list, the logo
// and, on the transfer page, the info strip it hangs from the top edge.
QStringList wizardStrays(CorvidWizard* wizard) {
    QWidget* window = wizard->window();
    QWidget* current = wizard->currentPage();
    QList<QWidget*> allowed = {current, wizard->stepList(), wizard->logo()};
    QWidget* frame = wizard->button(QWizard::NextButton);
    while (frame->parentWidget() != wizard)
        frame = frame->parentWidget();
    if (wizard->currentId() == Corvid::PAGE_TRANSFER)
        allowed << wizard->transferPage()->trainingComputerInfo();
    QStringList strays;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || !widget->isVisibleTo(window))
            continue;
        bool inAllowed = false;
        bool inPage = false;
        for (QWidget* up = widget; up && up != window; up = up->parentWidget()) {
            inAllowed = inAllowed || allowed.contains(up);
            inPage = inPage || qobject_cast<QWizardPage*>(up);
        }
        if (inAllowed || widget == wizard)
            continue;
        // The wizard's frame and buttons live in a widget of the wizard's
        // own that holds the pages; only the pages in it are checked.
        if (!inPage && (widget == frame || frame->isAncestorOf(widget)))
            continue;
        const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
        strays << QStringLiteral("%1#%2 \"%3\" at (%4, %5) %6 x %7")
                      .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(),
                           widget->property("text").toString().left(40))
                      .arg(area.x())
                      .arg(area.y())
                      .arg(area.width())
                      .arg(area.height());
    }
    // The page's picture sits in its bottom-left corner, where the step
    // list lies over the page: a backdrop lies wholly behind the list, any
    // smaller picture there shows as a box half under its steps.
    auto* page = qobject_cast<WizardPage*>(current);
    WizIconWidget* steps = wizard->stepList();
    if (page && steps && steps->isVisibleTo(window)) {
        const QLabel* label = page->pictureLabel();
        const QPixmap picture = label->pixmap(Qt::ReturnByValue);
        if (!picture.isNull() && label->isVisibleTo(window)) {
            const QPoint corner = label->mapTo(wizard, QPoint(0, label->height() - picture.height()));
            const QRect drawn(corner, picture.size());
            const QRect list = steps->geometry();
            if (drawn.intersects(list) && !drawn.contains(list))
                strays << QStringLiteral("the page's %1 x %2 picture at (%3, %4) half under the step list")
                              .arg(picture.width())
                              .arg(picture.height())
                              .arg(drawn.x())
                              .arg(drawn.y());
        }
    }
    return strays;
}

} // namespace

TEST(CorvidWizardTest, BuildsItsPagesStepListAndLogo) {
    WizardFixture f(2);
    CorvidWizard* wizard = f.wizard;
    EXPECT_EQ(wizard->objectName(), QStringLiteral("CorvidWizard"));
    EXPECT_EQ(wizard->windowFlags(), Qt::FramelessWindowHint);
    EXPECT_FALSE(wizard->isWindow());
    EXPECT_EQ(wizard->wizardStyle(), QWizard::ModernStyle);
    EXPECT_EQ(int(wizard->options()), 0x33);
    EXPECT_EQ(wizard->geometry(), QRect(1, kWizardTop, kWizardWidth, kWizardHeight));
    EXPECT_EQ(wizard->pageIds(), QList<int>({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(wizard->page(3), wizard->deviceListPage());
    EXPECT_EQ(wizard->page(5), wizard->authorizationPage());
    EXPECT_EQ(wizard->currentId(), Corvid::PAGE_WELCOME);
    EXPECT_TRUE(wizard->isVisible());
    ASSERT_NE(wizard->stepList(), nullptr);
    EXPECT_EQ(wizard->stepList()->parent(), wizard);
    ASSERT_NE(wizard->logo(), nullptr);
    EXPECT_EQ(wizard->logo()->pos(), QPoint(20, kWizardHeight + 19 - kWizardTop));
    EXPECT_FALSE(wizard->logo()->pixmap(Qt::ReturnByValue).isNull());
    for (int id : wizard->pageIds())
        EXPECT_EQ(static_cast<WizardPage*>(wizard->page(id))->linkType(), 2) << id;
    EXPECT_EQ(wizard->runMode(), 0);
    EXPECT_EQ(wizard->selectedAction(), 0);
    EXPECT_EQ(wizard->syncProcessCount(), 0);
}

TEST(CorvidWizardTest, ButtonsPerPage) {
    // -1: not looked at.
    struct Case {
        int page;
        int link;
        int backShown, backEnabled, nextShown, nextEnabled, cancelShown, cancelEnabled;
        const char* cancelText;
    };
    const Case cases[] = {
        {0, 1, 0, -1, 0, -1, 1, 1, "Cancel"},
        {1, 1, 1, 1, 0, -1, 1, 1, "Cancel"},
        {2, 1, 1, 1, 0, -1, 1, 1, "Cancel"},
        {3, 2, 1, 1, 1, 0, 1, 1, "Close"},
        {4, 2, 1, -1, -1, 0, -1, -1, "Cancel"},
        {5, 1, 1, 1, -1, 0, -1, -1, "Cancel"},
        {5, 2, 1, -1, -1, 0, -1, -1, "Cancel"},
        {6, 1, 0, -1, -1, -1, -1, -1, "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page * 10 + c.link);
        WizardFixture f(c.link);
        f.showPage(c.page);
        const auto check = [](QAbstractButton* button, int shown, int enabled, const char* which) {
            if (shown >= 0) {
                EXPECT_EQ(button->isVisible(), shown == 1) << which;
            }
            if (enabled >= 0) {
                EXPECT_EQ(button->isEnabled(), enabled == 1) << which;
            }
        };
        check(f.button(QWizard::BackButton), c.backShown, c.backEnabled, "back");
        check(f.button(QWizard::NextButton), c.nextShown, c.nextEnabled, "next");
        check(f.button(QWizard::CancelButton), c.cancelShown, c.cancelEnabled, "cancel");
        EXPECT_EQ(f.button(QWizard::BackButton)->text(), QStringLiteral("< Back"));
        EXPECT_EQ(f.button(QWizard::NextButton)->text(), QStringLiteral("Next >"));
        EXPECT_EQ(f.button(QWizard::CancelButton)->text(), QString::fromUtf8(c.cancelText));
        EXPECT_EQ(f.wizard->buttonText(QWizard::FinishButton), QStringLiteral("Close"));
    }
}

TEST(CorvidWizardTest, BackButtonsLeadWhereEachPageSays) {
    {
        // Pages 1 and 2 go back to the start, without an action.
        WizardFixture f(1);
        f.showPage(2);
        f.wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
        f.recorder.calls.clear();
        QTest::mouseClick(f.button(QWizard::BackButton), Qt::LeftButton);
        EXPECT_EQ(f.wizard->currentId(), 0);
        EXPECT_EQ(f.wizard->selectedAction(), 0);
        EXPECT_EQ(f.recorder.of(QStringLiteral("message")), QStringList({kWizardResetMessage}));
    }
    {
        // The pairing page's Back stops the pairing; nothing may be enabled
        // while it shows, not even on request.
        WizardFixture f(2);
        f.showPage(4);
        QMetaObject::invokeMethod(f.wizard, "SLOT_enableButton", Q_ARG(QWizard::WizardButton, QWizard::NextButton),
                                  Q_ARG(bool, true));
        EXPECT_FALSE(f.button(QWizard::NextButton)->isEnabled());
        f.button(QWizard::BackButton)->setEnabled(true);
        QTest::mouseClick(f.button(QWizard::BackButton), Qt::LeftButton);
        EXPECT_EQ(f.recorder.of(QStringLiteral("cancelAuthentication")).size(), 1);
    }
    {
        // The login page's Back removes its training computer's process.
        WizardFixture f(1);
        f.showPage(5);
        f.wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
        f.wizard->authorizationPage()->setDevice(QStringLiteral("00A1"), QStringLiteral("Heron"), QString());
        f.recorder.calls.clear();
        QTest::mouseClick(f.button(QWizard::BackButton), Qt::LeftButton);
        EXPECT_EQ(f.wizard->currentId(), 0);
        // The action stays for the next try.
        EXPECT_EQ(f.wizard->selectedAction(), 1);
        EXPECT_EQ(f.recorder.of(QStringLiteral("message")).value(0), QStringLiteral("message ||0|0|0|0"));
        EXPECT_EQ(f.recorder.of(QStringLiteral("title")).last(),
                  QStringLiteral("title %0 > %1").arg(uiApplicationName(), uiText(177)));
    }
}

TEST(CorvidWizardTest, DeviceListPicksReachTheControllerAndAReturnLiftsTheVeil) {
    WizardFixture f(2);
    Orvo::Monitor::Description inRange(Orvo::Monitor::Description::Schema{}, std::u16string(u"Heron"),
                                       std::vector<unsigned char>{0, 26, 255, 3}, 1, u"00A1",
                                       Orvo::Limit<unsigned int>(0, 8), {}, u"",
                                       Orvo::Optional<Orvo::DateTime>(Orvo::DateTime(2026, 3, 4, 5, 6, 7)), 0.f);
    // A training computer reported while the activate page shows leads to
    // the list; elsewhere it moves nothing.
    f.showPage(0);
    f.available.SLOT_appeared(&inRange);
    f.wizard->SLOT_deviceAppeared();
    EXPECT_EQ(f.wizard->currentId(), 0);
    f.available.SLOT_disappeared(&inRange);
    f.showPage(2);
    ASSERT_EQ(f.wizard->currentId(), 2);
    f.available.SLOT_appeared(&inRange);
    f.wizard->SLOT_deviceAppeared();
    ASSERT_EQ(f.wizard->currentId(), 3);

    DeviceListPage* page = f.wizard->deviceListPage();
    page->deviceList()->setCurrentIndex(f.available.index(0, 1));
    f.button(QWizard::NextButton)->setEnabled(true);
    QTest::mouseClick(f.button(QWizard::NextButton), Qt::LeftButton);
    EXPECT_EQ(f.recorder.of(QStringLiteral("authenticate")), QStringList({QStringLiteral("authenticate 00A1")}));
    EXPECT_NE(page->listVeil(), nullptr);
    // The controller starts the pairing and moves on; the pairing's Back
    // returns to the list, without the veil.
    f.wizard->setPairingInfo(QStringLiteral("12"), QStringLiteral("00A1"), QStringLiteral("00:1a:ff:03"),
                             QStringLiteral("Heron"));
    f.wizard->moveToPage(4);
    ASSERT_EQ(f.wizard->currentId(), 4);
    f.button(QWizard::BackButton)->setEnabled(true);
    QTest::mouseClick(f.button(QWizard::BackButton), Qt::LeftButton);
    EXPECT_EQ(f.wizard->currentId(), 3);
    EXPECT_EQ(page->listVeil(), nullptr);
    f.available.SLOT_disappeared(&inRange);
}

// A person chooses a unit by its row's text with the keyboard: the list's
// search selects the row that begins with the typed model name, whatever
// order the units came in, and Return asks for that row once, as Next does;
// it does not reach the wizard's own buttons, which would close it.
TEST(CorvidWizardTest, DeviceListRowChosenByItsTextWithTheKeyboard) {
    auto unit = [](const std::u16string& model, const std::u16string& identifier, unsigned char last) {
        return Orvo::Monitor::Description(Orvo::Monitor::Description::Schema{}, model,
                                          std::vector<unsigned char>{0x0a, last}, 1, identifier,
                                          Orvo::Limit<unsigned int>(0, 8), {}, u"",
                                          Orvo::Optional<Orvo::DateTime>(), 0.f);
    };
    Orvo::Monitor::Description finch = unit(u"Finch", u"FINCH-0001", 0x60);
    Orvo::Monitor::Description heron = unit(u"Heron", u"HERON-0001", 0x61);
    for (const bool heronFirst : {true, false}) {
        SCOPED_TRACE(heronFirst);
        WizardFixture f(2);
        QSignalSpy finished(f.wizard, &QDialog::finished);
        f.available.SLOT_appeared(heronFirst ? &heron : &finch);
        f.available.SLOT_appeared(heronFirst ? &finch : &heron);
        f.wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
        f.showPage(3);
        ASSERT_EQ(f.wizard->currentId(), 3);
        QTableView* list = f.wizard->deviceListPage()->deviceList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(f.available.data(f.available.index(0, 0)).toString(), QStringLiteral("Finch"));
        EXPECT_EQ(f.available.data(f.available.index(1, 0)).toString(), QStringLiteral("Heron"));

        QTest::keyClicks(list, QStringLiteral("heron"));
        ASSERT_EQ(list->currentIndex().row(), 1);
        EXPECT_TRUE(f.recorder.of(QStringLiteral("authenticate")).isEmpty());
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(f.recorder.of(QStringLiteral("authenticate")), QStringList({QStringLiteral("authenticate HERON-0001")}));
        EXPECT_EQ(f.available.descriptionAt(f.available.index(1, 0)).identifier(), u"HERON-0001");
        EXPECT_NE(f.wizard->deviceListPage()->listVeil(), nullptr);
        EXPECT_EQ(finished.count(), 0);
        EXPECT_TRUE(f.wizard->isVisible());
        f.available.SLOT_disappeared(&finch);
        f.available.SLOT_disappeared(&heron);
    }
}

// Painting the picked row's waiting animation runs the event loop, in
// which the listener's reports reach the list: a unit listed above the
// picked one that comes or goes meanwhile moves the rows. The controller
// is asked for the unit the person picked; one that went away is paired
// with nothing, and the person is told so.
TEST(CorvidWizardTest, TheUnitAskedForIsTheUnitPickedWhateverComesOrGoesMeanwhile) {
    using Orvo::Monitor::Description;
    const PickChanges::Units units(0x0b);
    for (const PickChanges::Case& c : units.cases()) {
        SCOPED_TRACE(c.what);
        WizardFixture f(2);
        for (const Description* listed : c.listed)
            f.available.SLOT_appeared(listed);
        f.wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
        f.showPage(Corvid::PAGE_DEVICE_LIST);
        ASSERT_EQ(f.wizard->currentId(), Corvid::PAGE_DEVICE_LIST);
        DeviceListPage* page = f.wizard->deviceListPage();
        QTableView* list = page->deviceList();
        ASSERT_NE(list, nullptr);
        const QPoint row = list->visualRect(f.available.index(c.pickedRow, 1)).center();
        // Reported by the listener after the click.
        PickChanges::Units::post(f.available, c);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row);
        EXPECT_EQ(f.recorder.of(QStringLiteral("authenticate")),
                  c.paired.isEmpty() ? QStringList() : QStringList{QStringLiteral("authenticate ") + c.paired});
        const QStringList notices = LoginServer::popupTexts();
        if (c.paired.isEmpty()) {
            ASSERT_EQ(notices.size(), 1);
            EXPECT_TRUE(notices.first().contains(PickChanges::Units::goneIdentifier())) << notices.first().toStdString();
            // The list takes a new pick.
            EXPECT_EQ(page->listVeil(), nullptr);
            EXPECT_FALSE(list->currentIndex().isValid());
        } else {
            EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
            EXPECT_NE(page->listVeil(), nullptr);
        }
        LoginServer::closePopups();
        units.clear(f.available);
    }
}

// The pages in the order a person meets them when pairing a Finch on the
// Grommet, as the controller drives them: the device list, the pairing, the
// login, the running and the finished transfer. On each, nothing of a page
// seen before is drawn over it.
TEST(CorvidWizardTest, NoEarlierPageShowsThroughALaterOne) {
    LoginServer service;
    WizardFixture f(2);
    Orvo::Monitor::Description finch(Orvo::Monitor::Description::Schema{}, std::u16string(u"Finch"),
                                     std::vector<unsigned char>{0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x60}, 1,
                                     u"FINCH-0001", Orvo::Limit<unsigned int>(0, 8), {}, u"",
                                     Orvo::Optional<Orvo::DateTime>(), 0.f);
    QStringList faults;
    auto check = [&](const char* page) {
        // Layouts and shows that were posted take effect; the step list
        // comes to rest where a person sees it.
        QCoreApplication::processEvents();
        EXPECT_TRUE(waitFor([&] { return f.wizard->stepList()->slideDone(); })) << page;
        for (const QString& stray : wizardStrays(f.wizard))
            faults << QStringLiteral("%1 (page %2): %3").arg(QLatin1String(page)).arg(f.wizard->currentId()).arg(stray);
    };

    QTest::mouseClick(f.wizard->welcomePage()->syncButton(), Qt::LeftButton);
    f.available.SLOT_appeared(&finch);
    f.wizard->SLOT_deviceAppeared();
    ASSERT_EQ(f.wizard->currentId(), Corvid::PAGE_DEVICE_LIST);
    check("device list");

    QTableView* list = f.wizard->deviceListPage()->deviceList();
    ASSERT_NE(list, nullptr);
    QTest::keyClicks(list, QStringLiteral("finch"));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(f.recorder.of(QStringLiteral("authenticate")).size(), 1);
    f.wizard->setPairingInfo(QStringLiteral("4711"), QStringLiteral("FINCH-0001"),
                             QStringLiteral("0a:1b:2c:3d:4e:60"), QStringLiteral("Finch"));
    f.wizard->moveToPage(Corvid::PAGE_PAIRING);
    ASSERT_EQ(f.wizard->currentId(), Corvid::PAGE_PAIRING);
    check("pairing");

    // The unit accepted: the controller hands the wizard the mounted unit,
    // whose login is not known yet.
    f.units.push_back(makeUnit(u"\x01\x7f=Z<1f", u"Finch", {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x60}));
    HRMLocal* unit = f.units.back()->hrm.data();
    unit->setOnline(true);
    unit->setUnitIdentifier(QStringLiteral("FINCH-0001"));
    f.connected.SLOT_connected(unit);
    f.wizard->addAndRunNewSyncProcess(unit);
    ASSERT_EQ(f.wizard->currentId(), Corvid::PAGE_AUTHORIZATION);
    check("login");

    LoginFrame* form = f.wizard->authorizationPage()->loginForm();
    QTest::keyClicks(form->userNameEdit(), kAccount);
    QTest::keyClicks(form->passwordEdit(), kSecret);
    QTest::mouseClick(f.button(QWizard::NextButton), Qt::LeftButton);
    check("login checked");
    ASSERT_TRUE(waitFor([&] { return f.wizard->currentId() == Corvid::PAGE_TRANSFER; }));
    check("transfer");

    CorvidTransferWidget* row = f.wizard->transferPage()->running()
                                    ? f.wizard->transferPage()->running()->findByHrm(unit)
                                    : nullptr;
    if (!row && f.wizard->transferPage()->errors())
        row = f.wizard->transferPage()->errors()->findByHrm(unit);
    ASSERT_NE(row, nullptr);
    f.wizard->transferPage()->SLOT_manageSyncProcesses(row, Corvid::PROCESS_DONE);
    check("finished transfer");
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    f.available.SLOT_disappeared(&finch);
}

TEST(CorvidWizardTest, CanAcceptDeviceMatrix) {
    struct Case {
        const char* what;
        int link;
        int action;
        int page;              // 0, 4 (pairing) or 5 (login)
        const char* pageAddress; // the pairing's or the login's
        const char* pageIdentifier;
        const char* running;   // identifier of a running row, or ""
        bool installer;
        const char* address;
        const char* identifier;
        bool accepted;
        bool popup;
    };
    const Case cases[] = {
        {"installer running", 2, 1, 0, "", "", "", true, "aa", "T1", false, false},
        {"ferrule, settings", 1, 2, 0, "", "", "", false, "", "T1", false, true},
        {"direct cable, settings", 3, 2, 0, "", "", "", false, "", "T1", true, false},
        {"ferrule, sync", 1, 1, 0, "", "", "", false, "", "T1", true, false},
        {"grommet unit, settings", 2, 2, 0, "", "", "", false, "aa", "T1", true, false},
        {"the unit being paired", 2, 1, 4, "aa", "P1", "", false, "aa", "T1", true, false},
        {"another while pairing", 2, 1, 4, "aa", "P1", "", false, "bb", "T1", false, false},
        {"the login's address", 2, 1, 5, "aa", "L1", "", false, "aa", "T1", true, false},
        {"the login's identifier", 2, 1, 5, "aa", "L1", "", false, "bb", "L1", true, false},
        {"another while logging in", 2, 1, 5, "aa", "L1", "", false, "bb", "T1", false, false},
        {"the running one", 2, 1, 0, "", "", "R1", false, "bb", "R1", true, false},
        {"another while one runs", 2, 1, 0, "", "", "R1", false, "bb", "T1", false, false},
        {"another while pairing and one runs", 2, 1, 4, "aa", "P1", "R1", false, "bb", "R1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WizardFixture f(c.link);
        f.showPage(c.page);
        if (c.page == 4)
            f.wizard->setPairingInfo(QStringLiteral("12"), QString::fromUtf8(c.pageIdentifier),
                                     QString::fromUtf8(c.pageAddress), QStringLiteral("Heron"));
        if (c.page == 5)
            f.wizard->authorizationPage()->setDevice(QString::fromUtf8(c.pageIdentifier), QStringLiteral("Heron"),
                                                     QString::fromUtf8(c.pageAddress));
        if (*c.running)
            f.wizard->transferPage()->resetErrorProcesses(f.unit(QString::fromUtf8(c.running).toStdU16String()));
        if (c.installer)
            QMetaObject::invokeMethod(f.wizard, "SLOT_installerRunning");
        f.wizard->SLOT_setSelectedAction(static_cast<Corvid::CVSelectedAction::Selection>(c.action));
        EXPECT_EQ(f.wizard->canAcceptDevice(QString::fromUtf8(c.address), QString::fromUtf8(c.identifier),
                                            QStringLiteral("Heron")),
                  c.accepted);
        const QStringList popups = LoginServer::popupTexts();
        EXPECT_EQ(popups.size(), c.popup ? 1 : 0);
        if (c.popup) {
            EXPECT_TRUE(popups.value(0).contains(uiText(53).replace(QStringLiteral("%0"), QStringLiteral("Heron"))));
            EXPECT_TRUE(popups.value(0).contains(uiText(52)));
        }
        LoginServer::closePopups();
    }
}

TEST(CorvidWizardTest, MessagesAboutRunningSynchronisations) {
    struct Case {
        int processes, errors, completed;
        bool succeeded;
        QString message;
        bool reset;
    };
    const Case cases[] = {
        {1, 0, 0, false, uiText(95) + QStringLiteral("<br>") + uiText(99), false},
        {2, 0, 0, false,
         QStringLiteral("Synchronizing process started for 2 training computers.<br>") + uiText(99), false},
        {0, 1, 0, false, uiText(98) + QStringLiteral("<br>") + uiText(100), true},
        {1, 0, 1, false, uiText(95), false},
        {0, 0, 1, true, uiText(97) + QStringLiteral("<br>") + uiText(100), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.processes * 100 + c.errors * 10 + c.completed);
        WizardFixture f(1);
        f.showPage(0);
        f.button(QWizard::CancelButton)->setEnabled(false);
        f.wizard->SLOT_processesOnGoing(c.processes, c.errors, c.completed, c.succeeded);
        EXPECT_EQ(f.recorder.calls,
                  QStringList({wizardMessage(c.message, c.processes, c.errors, c.completed, c.reset)}));
        // Buttons change only once nothing runs.
        EXPECT_EQ(f.button(QWizard::CancelButton)->isEnabled(), c.processes == 0 && !c.succeeded);
        EXPECT_EQ(f.wizard->allSucceeded(), c.succeeded);
    }
}

TEST(CorvidWizardTest, CommandsOneTwoAndThreeOthersDropped) {
    LoginServer service;
    WizardFixture f(1);
    AppSettings::saveLogin(QStringLiteral("00A1"), kAccount, kSecret);
    f.showPage(5);
    f.wizard->authorizationPage()->setDevice(QStringLiteral("00A1"), QStringLiteral("Heron"), QString());
    f.wizard->next();
    ASSERT_EQ(f.wizard->currentId(), 6);
    f.recorder.calls.clear();

    for (int dropped : {0, 4, 99}) {
        f.wizard->SLOT_wizCommand(static_cast<Corvid::CVCommand>(dropped));
        EXPECT_EQ(f.wizard->currentId(), 6);
    }
    EXPECT_TRUE(f.recorder.calls.isEmpty());

    f.wizard->SLOT_wizCommand(Corvid::CMD_SHOW_WIZARD);
    EXPECT_EQ(f.recorder.calls, QStringList({QStringLiteral("showNhide 1")}));

    // A rejected login: back to the login page with its failure text.
    f.wizard->SLOT_wizCommand(Corvid::CMD_BACK_TO_LOGIN);
    EXPECT_EQ(f.wizard->currentId(), 5);
    EXPECT_EQ(f.wizard->authorizationPage()->headerLabel()->text(),
              QStringLiteral("<a style='color: rgb(200, 2, 2);'>%0 %1</a>").arg(uiText(6), uiText(25)));

    // A new version: the update dialog downloads (held by the server), no
    // training computer is taken meanwhile, and closing it puts the wizard
    // back.
    service.server.setFile("/dl/setup.sh", SoapServer::Reply{200, "#!/bin/sh\n", true, 0});
    AppSettings::setUpdateUrl(service.server.url() + QStringLiteral("/dl/"));
    AppSettings::setUpdateFile(QStringLiteral("setup.sh"));
    f.recorder.calls.clear();
    f.wizard->SLOT_wizCommand(Corvid::CMD_OPEN_UPDATE);
    auto* update = f.wizard->findChild<CorvidUpdateDialog*>();
    ASSERT_NE(update, nullptr);
    EXPECT_TRUE(f.wizard->installerRunning());
    EXPECT_FALSE(f.wizard->canAcceptDevice(QStringLiteral("aa"), QStringLiteral("00A1"), QStringLiteral("Heron")));
    delete update;
    EXPECT_FALSE(f.wizard->installerRunning());
    EXPECT_EQ(f.wizard->currentId(), 0);
    EXPECT_EQ(f.recorder.of(QStringLiteral("message")), QStringList({kWizardResetMessage, kWizardResetMessage}));
    service.server.release();
    AppSettings::setUpdateUrl(QString());
    AppSettings::setUpdateFile(QString());
}

TEST(CorvidWizardTest, TransferUnitComingAndGoing) {
    WizardFixture f(0);
    // The same link: nothing at all.
    f.wizard->SLOT_dtuConnected(CorvidGlobals::LinkType::Undefined);
    EXPECT_TRUE(f.recorder.calls.isEmpty());
    EXPECT_EQ(f.wizard->currentId(), 0);

    // Without an action the wizard stays where it is, but every page
    // learns the link.
    f.wizard->SLOT_dtuConnected(CorvidGlobals::LinkType::Grommet);
    EXPECT_EQ(f.wizard->currentId(), 0);
    EXPECT_EQ(f.wizard->linkType(), CorvidGlobals::LinkType::Grommet);
    for (int id : f.wizard->pageIds())
        EXPECT_EQ(static_cast<WizardPage*>(f.wizard->page(id))->linkType(), 2) << id;
    f.wizard->SLOT_dtuDisconnected();
    EXPECT_EQ(f.wizard->currentId(), 0);

    // With an action: the unit's arrival leads to the activate page, its
    // going back to the connect page.
    QTest::mouseClick(f.wizard->welcomePage()->syncButton(), Qt::LeftButton);
    ASSERT_EQ(f.wizard->currentId(), 1);
    EXPECT_EQ(f.recorder.of(QStringLiteral("title")),
              QStringList({QStringLiteral("title %0 > %1").arg(uiApplicationName(), uiText(177))}));
    f.wizard->SLOT_dtuConnected(CorvidGlobals::LinkType::Ferrule);
    EXPECT_EQ(f.wizard->currentId(), 2);
    f.wizard->SLOT_dtuDisconnected();
    EXPECT_EQ(f.wizard->currentId(), 1);
    EXPECT_EQ(f.wizard->linkType(), CorvidGlobals::LinkType::Undefined);
}

TEST(CorvidWizardTest, NewProcessSwitchesThePagesLinkOnlyWhereTheUnitDiffers) {
    struct Case {
        int link;
        bool addressed;
        int pagesLink; // -1: the pages keep theirs
    };
    for (const Case& c : {Case{2, false, 1}, Case{1, true, 2}, Case{3, true, 3}, Case{2, true, -1},
                          Case{1, false, -1}, Case{3, false, -1}}) {
        SCOPED_TRACE(c.link * 10 + c.addressed);
        WizardFixture f(c.link);
        const QString before = f.wizard->transferPage()->shownPicture();
        HRMLocal* hrm = f.unit(u"00A1", c.addressed ? std::vector<unsigned char>{0, 26, 255, 3}
                                                    : std::vector<unsigned char>{});
        f.wizard->addAndRunNewSyncProcess(hrm);
        const int expected = c.pagesLink < 0 ? c.link : c.pagesLink;
        EXPECT_EQ(f.wizard->authorizationPage()->linkType(), expected);
        EXPECT_EQ(f.wizard->activatePage()->linkType(), expected);
        EXPECT_EQ(f.wizard->transferPage()->linkType(), expected);
        EXPECT_EQ(f.wizard->linkType(), c.link);
        if (c.pagesLink < 0) {
            EXPECT_EQ(f.wizard->transferPage()->shownPicture(), before);
        } else {
            EXPECT_EQ(f.wizard->transferPage()->shownPicture(),
                      transferUnitImagePath(expected, WizardPage::picturePath(6, QStringLiteral("Heron"), expected, 0),
                                            0));
        }
        // The login page is now for this training computer; without an
        // action nothing runs.
        EXPECT_EQ(f.wizard->authorizationPage()->identifier(), QStringLiteral("00A1"));
        EXPECT_EQ(f.wizard->authorizationPage()->address(), hrm->address());
        EXPECT_EQ(f.wizard->currentId(), 0);
        EXPECT_EQ(f.wizard->syncProcessCount(), 0);
    }
}

TEST(CorvidWizardTest, TypedLoginKeptForTheSameTrainingComputerOnly) {
    WizardFixture f(1);
    HRMLocal* first = f.unit(u"00A1");
    f.wizard->addAndRunNewSyncProcess(first);
    f.wizard->authorizationPage()->setUserName(kAccount);
    f.wizard->authorizationPage()->setPassword(kSecret);
    f.wizard->addAndRunNewSyncProcess(first);
    EXPECT_EQ(f.wizard->authorizationPage()->password(), kSecret);
    EXPECT_EQ(AppSettings::sessionPassword(), kSecret);
    f.wizard->addAndRunNewSyncProcess(f.unit(u"00B2"));
    EXPECT_TRUE(f.wizard->authorizationPage()->password().isEmpty());
    EXPECT_TRUE(AppSettings::sessionPassword().isEmpty());
    EXPECT_EQ(f.wizard->authorizationPage()->identifier(), QStringLiteral("00B2"));
}

TEST(CorvidWizardTest, SynchronisationStartsOnTheTransferPageOnlyWithAKnownLogin) {
    {
        WizardFixture f(1);
        f.wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
        f.recorder.calls.clear();
        f.wizard->addAndRunNewSyncProcess(f.unit(u"00A1"));
        EXPECT_EQ(f.wizard->currentId(), 5);
        EXPECT_FALSE(f.recorder.of(QStringLiteral("showNhide")).isEmpty());
        EXPECT_EQ(f.recorder.of(QStringLiteral("showNhide")).filter(QStringLiteral("showNhide 0")).size(), 0);
        EXPECT_EQ(f.factory.created, 0);
        EXPECT_EQ(f.wizard->syncProcessCount(), 1);
    }
    {
        LoginServer service; // a clean store
        AppSettings::saveLogin(QStringLiteral("00A1"), kAccount, kSecret);
        WizardFixture f(1);
        f.wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
        f.recorder.calls.clear();
        f.wizard->addAndRunNewSyncProcess(f.unit(u"00A1"));
        EXPECT_EQ(f.wizard->currentId(), 6);
        EXPECT_EQ(f.factory.created, 1);
        EXPECT_TRUE(f.recorder.of(QStringLiteral("showNhide")).isEmpty());
        // The run failed at once (no synchroniser): the message says so.
        EXPECT_TRUE(waitFor([&] { return !f.recorder.of(QStringLiteral("message")).isEmpty(); }));
        EXPECT_EQ(f.recorder.of(QStringLiteral("message")).last(),
                  wizardMessage(uiText(98) + QStringLiteral("<br>") + uiText(100), 0, 1, 0, true));
    }
}

TEST(CorvidWizardTest, WalkFromWelcomeToTransferWithALoginOnTheTestService) {
    LoginServer service;
    WizardFixture f(1);
    HRMLocal* ferrule = f.unit(u"00A1", {}, true);

    // Synchronise: the Ferrule is there, its training computer too, and no
    // login is known, so the wizard asks for one.
    QTest::mouseClick(f.wizard->welcomePage()->syncButton(), Qt::LeftButton);
    ASSERT_EQ(f.wizard->currentId(), 5);
    EXPECT_EQ(f.wizard->visitedIds(), QList<int>({0, 1, 2, 5}));
    EXPECT_EQ(f.wizard->authorizationPage()->identifier(), QStringLiteral("00A1"));
    EXPECT_EQ(f.wizard->syncProcessCount(), 1);
    EXPECT_FALSE(f.button(QWizard::NextButton)->isEnabled());

    LoginFrame* form = f.wizard->authorizationPage()->loginForm();
    QTest::keyClicks(form->userNameEdit(), kAccount);
    QTest::keyClicks(form->passwordEdit(), kSecret);
    form->rememberMe()->checkBox()->setChecked(true);
    ASSERT_TRUE(f.button(QWizard::NextButton)->isEnabled());
    QTest::mouseClick(f.button(QWizard::NextButton), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return f.wizard->currentId() == 6; }));
    EXPECT_EQ(f.wizard->visitedIds(), QList<int>({0, 1, 2, 5, 6}));
    EXPECT_EQ(f.factory.created, 1);
    ASSERT_EQ(service.server.requests().size(), 1);
    EXPECT_TRUE(service.server.requests().at(0).body.contains("<esn>00A1</esn>"));
    EXPECT_EQ(AppSettings::savedUsername(QStringLiteral("00A1")), kAccount);
    EXPECT_FALSE(f.recorder.calls.join(QLatin1Char('\n')).contains(kSecret));
    EXPECT_TRUE(waitFor([&] { return !f.recorder.of(QStringLiteral("message")).isEmpty(); }));
    (void)ferrule;

    // Closing the wizard ends the first run: run mode 1, the session's
    // login forgotten, the main window hidden.
    f.recorder.calls.clear();
    f.wizard->reject();
    EXPECT_EQ(f.wizard->currentId(), 0);
    EXPECT_EQ(f.wizard->runMode(), 1);
    EXPECT_EQ(AppSettings::appRunMode(), 1);
    EXPECT_TRUE(AppSettings::sessionPassword().isEmpty());
    EXPECT_EQ(f.recorder.calls.first(), QStringLiteral("cancelAuthentication"));
    EXPECT_EQ(f.recorder.calls.last(), QStringLiteral("showNhide 0"));
    AppSettings::setAppRunMode(0);
}
