// The main controller against the device-service simulator: the first and
// later starts, the wait for a missing service, closing against quitting,
// the transfer-unit messages, the popup rules and the device messages.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/main/tests/mainfixture.h"

#include "corvid/ground/applog.h"
#include "corvid/ground/appsettings.h"
#include "corvid/presence/devicemodels.h"
#include "corvid/presence/initializer.h"
#include "corvid/presence/listener.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "corvid/main/corvidmain.h"
#include "corvid/main/startup.h"
#include "corvid/settings/window/wristunitsettingsframe.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidnotificationpopup.h"
#include "corvid/ui/corvidtrayicon.h"
#include "corvid/ui/dockframe.h"
#include "corvid/ui/textframe.h"
#include "corvid/ui/trainingcomputerinfo.h"
#include "corvid/ui/wizard/authorizationpage.h"
#include "corvid/ui/wizard/corvidwizard.h"
#include "corvid/ui/wizard/transferpage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using MainTests::mainTestDialogText;
using MainTests::mainTestQuits;
using MainTests::mainTestServed;
using CorvidMainTest = MainTests::CorvidMainFixture;

TEST_F(CorvidMainTest, AFirstRunOpensTheWizardBeforeTheLoopStarts) {
    startService();
    AppSettings::setSyncCounter(QStringLiteral("0a:1b:2c:3d:4e:5f"), 3);
    AppSettings::setSessionCredentials(QStringLiteral("someone"), QStringLiteral("secret"));
    AppSettings::setShowPopup(0);
    startMain(0, false);
    ASSERT_NE(main->listener(), nullptr);
    ASSERT_NE(main->wizard(), nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->wizard()->currentId(), Corvid::PAGE_WELCOME);
    EXPECT_EQ(main->size(), QSize(600, 440));
    EXPECT_EQ(main->titleBar()->geometry(), QRect(1, 1, 598, 50));
    EXPECT_EQ(main->wizard()->geometry().top(), 51);
    EXPECT_EQ(main->windowTitle(), uiText(77));
    EXPECT_TRUE(main->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(main->trayIcon(), nullptr);
    // Every start clears the failed-sync counters; a first run also the
    // current login, and it turns the popups on.
    EXPECT_EQ(AppSettings::syncCounter(QStringLiteral("0a:1b:2c:3d:4e:5f")), 0);
    EXPECT_TRUE(AppSettings::sessionUsername().isEmpty());
    EXPECT_EQ(AppSettings::showPopup(), 1);
    EXPECT_TRUE(main->listener()->connectionAlive());
}

TEST_F(CorvidMainTest, ALaterRunShowsOnlyTheTrayUntilItIsAskedFor) {
    startService();
    AppSettings::setSessionCredentials(QStringLiteral("someone"), QStringLiteral("secret"));
    startMain(1, true);
    ASSERT_NE(main->wizard(), nullptr);
    ASSERT_NE(main->trayIcon(), nullptr);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(AppSettings::sessionUsername(), QStringLiteral("someone"));
    EXPECT_TRUE(main->trayIcon()->synchronizeAction()->isEnabled());
    EXPECT_EQ(main->trayIcon()->trayState(), 0);

    emit main->trayIcon()->SIGNAL_iconDoubleclicked();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->wizard()->currentId(), Corvid::PAGE_WELCOME);
    EXPECT_EQ(main->wizard()->selectedAction(), Corvid::CVSelectedAction::SELECTED_NOTHING);

    // A second start's request shows the window too.
    main->hide();
    main->SLOT_singleAppMessage(QStringLiteral("anything"));
    EXPECT_TRUE(main->isVisible());
    AppSettings::clearSessionCredentials();
}

TEST_F(CorvidMainTest, ClosingHidesOnlyWhileTheTrayShowsAndTheServiceAnswers) {
    struct Case {
        bool tray;
        bool serviceGone;
        bool quits;
    };
    const Case cases[] = {{true, false, false}, {false, false, true}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tray " << c.tray << ", service gone " << c.serviceGone);
        startService();
        startMain(0, c.tray);
        ASSERT_TRUE(main->isVisible());
        main->wizard()->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
        if (c.serviceGone) {
            sim->stop();
            ASSERT_TRUE(mainTestServed([&] { return !main->listener()->connectionAlive(); }));
        }
        EXPECT_EQ(mainTestQuits([&] { main->close(); }), c.quits);
        EXPECT_FALSE(main->isVisible());
        if (!c.quits) {
            // Hidden with the wizard back at its start.
            EXPECT_EQ(main->wizard()->selectedAction(), Corvid::CVSelectedAction::SELECTED_NOTHING);
            // The quit entry ends the program all the same.
            main->show();
            EXPECT_TRUE(mainTestQuits([&] { main->SLOT_quitCorvid(); }));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(CorvidMainTest, AMissingServiceIsAskedForOnceAfterTwelveTries) {
    startMain(0, true);
    EXPECT_EQ(main->listener(), nullptr);
    EXPECT_EQ(main->wizard(), nullptr);
    EXPECT_FALSE(main->isVisible());
    ASSERT_NE(main->trayIcon(), nullptr);
    EXPECT_FALSE(main->trayIcon()->synchronizeAction()->isEnabled());
    // The tries as the timer would make them; the start made the first.
    main->initializer()->findChild<QTimer*>()->stop();
    for (int tries = 2; tries <= 11; ++tries)
        main->initializer()->init();
    EXPECT_EQ(main->dialog(), nullptr);
    main->initializer()->init();
    QPointer<CorvidDialog> asked = main->dialog();
    ASSERT_FALSE(asked.isNull());
    EXPECT_TRUE(asked->isVisible());
    EXPECT_EQ(asked->title(), uiText(0));
    main->initializer()->init();
    EXPECT_EQ(main->dialog(), asked.data());
    // The user-facing entries ask the same while there is no service.
    for (auto entry : {&CorvidMain::SLOT_showWelcomeDialog, &CorvidMain::SLOT_showSettings,
                       &CorvidMain::SLOT_runWristUnitSettings}) {
        (main.get()->*entry)();
        ASSERT_NE(main->dialog(), nullptr);
        EXPECT_EQ(main->dialog()->title(), uiText(0));
        EXPECT_EQ(main->settingsWindow(), nullptr);
    }
    // Closing the question ends the program.
    EXPECT_TRUE(mainTestQuits([&] { main->dialog()->close(); }));

    // Once the service runs, the next try brings the listener and the
    // wizard.
    startService();
    main->initializer()->init();
    ASSERT_NE(main->listener(), nullptr);
    ASSERT_NE(main->wizard(), nullptr);
    ASSERT_TRUE(sim->waitForClient(std::chrono::seconds(20)));
    EXPECT_TRUE(main->trayIcon()->synchronizeAction()->isEnabled());
}

TEST_F(CorvidMainTest, AnotherTransferUnitTellsWhichOneToTakeAway) {
    struct Case {
        std::vector<std::string> units;
        int text; // 0: no message
    };
    const Case cases[] = {
        {{"Grommet"}, 0},
        {{"Ferrule", "Grommet"}, 65},
        {{"Grommet", "Ferrule"}, 66},
        {{"Ferrule", "Tethra"}, 67},
        {{"Tethra", "Ferrule"}, 68},
        {{"Grommet", "Tethra"}, 69},
        {{"Tethra", "Grommet"}, 70},
        {{"Grommet", "Tethra", "Ferrule"}, 71},
        {{"Tethra", "Ferrule", "Grommet"}, 72},
        {{"Ferrule", "Grommet", "Tethra"}, 73},
        {{"Grommet", "Grommet"}, 0},
    };
    startService();
    startMain(0, false);
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& unit : c.units)
            trace += unit + " ";
        SCOPED_TRACE(trace);
        std::uint64_t session = 0;
        for (const std::string& unit : c.units)
            plug(++session, unit);
        // The first unit tells the wizard its link type.
        EXPECT_EQ(main->wizard()->linkType(),
                  c.units.front() == "Ferrule" ? 1 : c.units.front() == "Grommet" ? 2 : 3);
        if (c.text == 0) {
            EXPECT_EQ(main->dialog(), nullptr);
        } else {
            ASSERT_NE(main->dialog(), nullptr);
            EXPECT_TRUE(main->dialog()->isVisible());
            EXPECT_EQ(mainTestDialogText(main->dialog()),
                      uiText(c.text).replace(QStringLiteral("%0"), QStringLiteral("Plover")));
        }
        for (std::uint64_t s = session; s >= 1; --s)
            unplug(s);
        // The last one gone: the wizard hears it and starts over, unless it
        // was the cable.
        EXPECT_EQ(main->wizard()->linkType(), c.units.front() == "Tethra" ? 3 : 0);
    }
}

TEST_F(CorvidMainTest, TheLastTransferUnitGoingLeavesAnOpenUnitSettingsWindowAlone) {
    startService();
    startMain(0, true);
    plug(1, "Ferrule");
    plug(2, "Grommet");
    main->SLOT_showWristUnitSettings(nullptr);
    ASSERT_NE(main->wristUnitSettingsFrame(), nullptr);
    EXPECT_TRUE(main->wristUnitSettingsWindow()->isVisible());
    // The wizard closed: the window hides, the program goes on.
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main->trayIcon()->synchronizeAction()->isEnabled());
    unplug(1);
    // Units remain: the wizard takes the first one's link type.
    EXPECT_EQ(main->wizard()->linkType(), 2);
    unplug(2);
    EXPECT_EQ(main->wizard()->linkType(), 2);
}

// The tray's Exit never quits past a settings window: without one the
// program ends at once; with one, the window closes as its own Close does
// (here it has nothing to ask about) and the program ends with it.
TEST_F(CorvidMainTest, TheTraysExitEndsTheProgramAfterTheSettingsWindow) {
    startService();
    startMain(1, true);
    EXPECT_TRUE(mainTestQuits([&] { main->trayIcon()->exitAction()->trigger(); }));
    plug(1, "Ferrule");
    main->SLOT_showWristUnitSettings(nullptr);
    ASSERT_NE(main->wristUnitSettingsFrame(), nullptr);
    QSignalSpy closed(main->wristUnitSettingsWindow(), &CorvidDialog::SIGNAL_closed);
    EXPECT_TRUE(mainTestQuits([&] { main->trayIcon()->exitAction()->trigger(); }));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(main->wristUnitSettingsWindow(), nullptr);
}

TEST_F(CorvidMainTest, NotificationsOnlyWhileHiddenAndWanted) {
    struct Case {
        bool visible;
        QString title;
        QString message;
        int showPopup;
        bool shown;
    };
    const Case cases[] = {
        {false, "Synchronization", "Done", 1, true},   {true, "Synchronization", "Done", 1, false},
        {false, "", "Done", 1, false},                 {false, "Synchronization", "", 1, false},
        {false, "Synchronization", "Done", 0, false},
    };
    startService();
    startMain(1, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.visible << " '" << c.title.toStdString() << "' '"
                                        << c.message.toStdString() << "' " << c.showPopup);
        main->setVisible(c.visible);
        AppSettings::setShowPopup(c.showPopup);
        main->SLOT_createCorvidMessage(c.title, c.message, 1, 0, 0, false);
        ASSERT_EQ(main->popup() != nullptr, c.shown);
        if (c.shown) {
            EXPECT_EQ(main->popup()->displayTime(), 10000);
            EXPECT_TRUE(main->popup()->messageFrame()->isVisible());
            EXPECT_EQ(mainTestDialogText(main->popup()->messageFrame()), c.message);
            main->SLOT_deletePopupMessage();
        }
        EXPECT_EQ(main->popup(), nullptr);
    }
    main->hide();
    AppSettings::setShowPopup(1);
    // Another text from the popup changes nothing; "popup" opens the window.
    main->SLOT_createCorvidMessage("Synchronization", "Done", 1, 0, 0, false);
    QPointer<CorvidNotificationPopup> popup = main->popup();
    ASSERT_FALSE(popup.isNull());
    emit popup->SIGNAL_clicked(QStringLiteral("elsewhere"));
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(main->popup(), popup.data());
    emit popup->SIGNAL_clicked(QStringLiteral("popup"));
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->popup(), nullptr);
    EXPECT_TRUE(mainTestServed([&] { return popup.isNull(); }));

    // At its end a popup with the reset flag puts the wizard back at its
    // start, outside the activity service only.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        AppSettings::setServiceMode(mode);
        main->hide();
        main->wizard()->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
        main->SLOT_createCorvidMessage("Synchronization", "Done", 0, 0, 1, true);
        ASSERT_NE(main->popup(), nullptr);
        emit main->popup()->SIGNAL_msgCloseTimerEnd();
        EXPECT_EQ(main->popup(), nullptr);
        EXPECT_EQ(main->wizard()->selectedAction(), mode == 1 ? Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE
                                                              : Corvid::CVSelectedAction::SELECTED_NOTHING);
    }
    AppSettings::setServiceMode(0);

    // A notice replaced by the next is gone: its time's end, should it
    // come before it is deleted, leaves the next one and the wizard alone.
    main->hide();
    main->wizard()->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    main->SLOT_createCorvidMessage("Synchronization", "Started", 1, 0, 0, true);
    QPointer<CorvidNotificationPopup> replaced = main->popup();
    main->SLOT_createCorvidMessage("Synchronization", "Done", 0, 0, 1, true);
    QPointer<CorvidNotificationPopup> next = main->popup();
    ASSERT_FALSE(replaced.isNull());
    ASSERT_NE(replaced.data(), next.data());
    emit replaced->SIGNAL_msgCloseTimerEnd();
    EXPECT_EQ(main->popup(), next.data());
    EXPECT_TRUE(next->messageFrame()->isVisible());
    EXPECT_EQ(main->wizard()->selectedAction(), Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
    EXPECT_TRUE(mainTestServed([&] { return replaced.isNull(); }));
    main->SLOT_deletePopupMessage();
}

// Where a click lands on the notice: on its text, on the margin around the
// text, or on its button row beside "Hide" (all in the frame's own
// coordinates), delivered as the window system delivers a press, to the
// widget under it.
QPoint mainTestNoticePoint(CorvidDialog* frame, const std::string& where) {
    QWidget* content = frame->content();
    if (where == "text") {
        QWidget* label = qobject_cast<TextFrame*>(content)->label();
        return label->mapTo(frame, label->rect().center());
    }
    if (where == "margin")
        return content->mapTo(frame, QPoint(3, 3));
    QWidget* row = frame->bottomRow();
    return row->mapTo(frame, QPoint(10, row->height() / 2));
}

// The notice of a completed automatic sync, clicked at any moment of its
// showing (just shown and almost transparent, half faded in, wholly opaque,
// its display time due the very moment the click comes), anywhere on it
// outside its buttons: the main window shows the transfer page with the
// run's outcome. A press that reaches the notice only after its display
// time ran out (the window system handed it over as the notice went) finds
// a notice that is gone: it shows nothing, rather than the wizard the time's
// end put back at its start in the place of the results.
TEST_F(CorvidMainTest, TheCompletedSyncNoticeClickedWhileItShowsShowsTheTransferPage) {
    struct Case {
        const char* moment; // "shown", "half", "opaque", "due", "over"
        const char* where;
    };
    const Case cases[] = {
        {"shown", "text"}, {"half", "margin"}, {"opaque", "row"}, {"due", "text"},
        {"shown", "row"},  {"opaque", "margin"}, {"over", "text"}, {"over", "row"},
    };
    startService();
    startMain(1, true);
    const QString identifier = QStringLiteral("HERON-0001");
    AppSettings::saveLogin(identifier, QStringLiteral("rider"), QStringLiteral("secret"));
    for (const Case& c : cases) {
        const std::string moment = c.moment, where = c.where;
        SCOPED_TRACE(moment + " " + where);
        // The automatic sync's end as the transfer page reports it while
        // the program sits in the tray: the wizard on the transfer page.
        main->hide();
        CorvidWizard* wizard = main->wizard();
        wizard->SLOT_setSelectedAction(Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
        wizard->authorizationPage()->setDevice(identifier, QStringLiteral("Heron"),
                                               QStringLiteral("0a:1b:2c:3d:4e:61"));
        wizard->setStartId(Corvid::PAGE_TRANSFER);
        wizard->restart();
        ASSERT_EQ(wizard->currentId(), Corvid::PAGE_TRANSFER);
        ASSERT_FALSE(main->isVisible());
        wizard->SLOT_processesOnGoing(0, 0, 1, true);
        QPointer<CorvidNotificationPopup> popup = main->popup();
        ASSERT_FALSE(popup.isNull());
        QPointer<CorvidDialog> frame = popup->messageFrame();
        ASSERT_EQ(mainTestDialogText(frame), uiText(97) + QStringLiteral("<br>") + uiText(100));
        ASSERT_TRUE(frame->isVisible());
        ASSERT_TRUE(popup->fadeTimer()->isActive());

        const int ticks = moment == "half" ? 5 : moment == "shown" ? 0 : 11;
        for (int tick = 0; tick < ticks; ++tick)
            ASSERT_TRUE(QMetaObject::invokeMethod(popup.data(), "SLOT_setLessOpaque", Qt::DirectConnection));
        EXPECT_EQ(popup->fadeTimer()->isActive(), ticks < 11);
        if (moment == "due") {
            // The display time runs out at once: the press comes first.
            popup->closeTimer()->start(0);
        } else if (moment == "over") {
            emit popup->SIGNAL_msgCloseTimerEnd();
            ASSERT_EQ(main->popup(), nullptr);
            ASSERT_FALSE(popup.isNull()) << "the press must still find the notice";
        }
        QWindow* window = frame->windowHandle();
        ASSERT_NE(window, nullptr);
        QTest::mouseClick(window, Qt::LeftButton, {}, mainTestNoticePoint(frame, where));

        if (moment == "over") {
            EXPECT_FALSE(main->isVisible());
            EXPECT_EQ(wizard->currentId(), Corvid::PAGE_WELCOME);
        } else {
            EXPECT_TRUE(main->isVisible());
            EXPECT_EQ(main->wizard(), wizard);
            EXPECT_EQ(wizard->currentId(), Corvid::PAGE_TRANSFER);
            EXPECT_EQ(wizard->currentPage(), wizard->transferPage());
            EXPECT_TRUE(wizard->transferPage()->isVisible());
            EXPECT_TRUE(wizard->allSucceeded());
            EXPECT_EQ(wizard->selectedAction(), Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
            EXPECT_EQ(main->popup(), nullptr);
            EXPECT_TRUE(frame.isNull() || !frame->isVisible());
        }
        // Nothing of the notice is left, and its time's end, had it been
        // due, came to nothing.
        EXPECT_TRUE(mainTestServed([&] { return popup.isNull(); }));
        if (moment != "over") {
            EXPECT_TRUE(main->isVisible());
            EXPECT_EQ(wizard->currentId(), Corvid::PAGE_TRANSFER);
        }
    }
    AppSettings::removeGroup(QStringLiteral("usersettings"));
}

TEST_F(CorvidMainTest, DeviceMessagesAndTheTrayState) {
    startService();
    startMain(1, true);
    struct Case {
        int serviceMode;
        void (CorvidMain::*slot)();
        QString text;
        bool namesOtherMode;
    };
    const Case cases[] = {
        {0, &CorvidMain::SLOT_showUnsupportedWristUnitMessage, uiText(46) + " " + uiText(49).arg(uiText(75)), true},
        {1, &CorvidMain::SLOT_showUnsupportedWristUnitMessage, uiText(46) + " " + uiText(48).arg(uiText(76)), true},
        {0, &CorvidMain::SLOT_uninitializedIdentifier, uiText(47), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        AppSettings::setServiceMode(c.serviceMode);
        QPointer<CorvidDialog> earlier = main->dialog();
        (main.get()->*c.slot)();
        ASSERT_NE(main->dialog(), nullptr);
        const QString shown = mainTestDialogText(main->dialog());
        EXPECT_EQ(shown, c.text);
        // One dialog at a time: the earlier one goes.
        EXPECT_TRUE(mainTestServed([&] { return earlier.isNull(); }));
        if (!c.namesOtherMode)
            continue;
        // The command the message gives is one the program takes, and it
        // starts the program in the other mode.
        EXPECT_TRUE(shown.contains(QStringLiteral("mode. Close Corvid"))) << shown.toStdString();
        const int start = shown.indexOf(QStringLiteral("run '"));
        ASSERT_GE(start, 0);
        const int end = shown.indexOf(QLatin1Char('\''), start + 5);
        ASSERT_GT(end, start);
        const QStringList command = shown.mid(start + 5, end - start - 5).split(QLatin1Char(' '));
        EXPECT_EQ(command.value(0), QStringLiteral("Corvid"));
        EXPECT_TRUE(readCommandLine(command, QStringLiteral("en")).valid);
        EXPECT_EQ(AppSettings::serviceMode(), 1 - c.serviceMode);
    }
    AppSettings::setServiceMode(0);
    QPointer<CorvidDialog> last = main->dialog();
    main->SLOT_showOfflineWristUnitMessage();
    EXPECT_EQ(main->dialog(), last.data());

    // Tray: idle without units, found with one in range, idle once it left.
    plug(1, "Grommet");
    orvodsim::Unit unit;
    unit.session = 1;
    unit.address = {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x60};
    unit.model = "Finch";
    unit.identifier = "FINCH-0001";
    ASSERT_TRUE(sim->appear(unit));
    ASSERT_TRUE(mainTestServed([&] { return main->descriptionModel()->rowCount() == 1; }));
    main->SLOT_changeTrayIconProcessState(QString(), QString(), 0, 0, 0, false);
    EXPECT_EQ(main->trayIcon()->trayState(), 1);
    orvodsim::Departure gone;
    gone.session = 1;
    gone.address = unit.address;
    ASSERT_TRUE(sim->disappear(gone));
    ASSERT_TRUE(mainTestServed([&] { return main->trayIcon()->trayState() == 0; }));
}

TEST_F(CorvidMainTest, TheLogSaysOnlyWhetherAProxyPasswordIsSet) {
    AppSettings::setProxySettings(2);
    AppSettings::setProxyAddress(QStringLiteral("proxy.example"));
    AppSettings::setProxyPort(QStringLiteral("3128"));
    AppSettings::setProxyUsername(QStringLiteral("proxyuser"));
    AppSettings::setProxyPassword(QStringLiteral("pr0xy-s3cret"));
    startService();
    startMain(1, false);
    AppSettings::setProxyPassword(QString());
    AppSettings::setProxySettings(1);
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                             .filePath(QStringLiteral("Orvo Corvid/_corvidlog.txt"));
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Using proxy 'proxy.example' with port '3128', proxy user 'proxyuser' proxy password set")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("pr0xy-s3cret")));
}

} // namespace
