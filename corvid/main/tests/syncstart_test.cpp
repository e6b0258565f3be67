// From a device event or a user request to a sync, against the simulated
// device service: the first pairing through the wizard (its pass text kept
// encoded), the saved pass text, the automatic sync with its validation,
// its failure counter, its refusal and the activity service, the "Sync
// anyway?" question, the touched-time drift and the link a unit fits.
#include "corvid/main/tests/mainfixture.h"

#include "corvid/presence/authenticator.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/fakemonitor.h"
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/tests/samplereserve.h"
#include "corvid/ground/uitext.h"
#include "corvid/settings/window/wristunitsettingsframe.h"
#include "corvid/ui/wizard/corvidwizard.h"
#include "corvid/ui/wizard/welcomepage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QRegularExpression>

namespace {

using MainTests::mainTestDialogText;
using MainTests::mainTestServed;
using SyncStartTest = MainTests::CorvidMainFixture;

const orvodsim::Bytes kSyncStartFinch = {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x60};
const QString kSyncStartFinchAddress = QStringLiteral("0a:1b:2c:3d:4e:60");

orvodsim::Timestamp syncStartTime(int day, int hour) {
    orvodsim::Timestamp time;
    time.year = 2026;
    time.month = 1;
    time.day = static_cast<std::uint8_t>(day);
    time.hour = static_cast<std::uint8_t>(hour);
    return time;
}

// The unit's clock time of syncStartTime, as the program holds one: its
// fields with the UTC spec, in every zone.
QDateTime syncStartLocal(int day, int hour) {
    return QDateTime(QDate(2026, 1, day), QTime(hour, 0), Qt::UTC);
}

class SyncStartFixture : public SyncStartTest {
protected:
    void TearDown() override {
        AppSettings::removeGroup(QStringLiteral("hrmsettings"));
        AppSettings::removeGroup(QStringLiteral("usersettings"));
        AppSettings::setServiceMode(0);
        SyncStartTest::TearDown();
    }
    // A saved web login for the unit, as the wizard leaves it.
    static void saveLogin() {
        AppSettings::setHrmIdForAddress(kSyncStartFinchAddress, QStringLiteral("HRM-F1"));
        AppSettings::saveLogin(QStringLiteral("HRM-F1"), QStringLiteral("rider"), QStringLiteral("web-pass"));
    }
    int pairingThreads() const {
        return main->findChildren<AuthenticatorExtension*>().size();
    }
};

TEST_F(SyncStartFixture, AFirstPairingThroughTheWizardKeepsThePassTextEncoded) {
    startService();
    startMain(0, false);
    plug(1, "Grommet");
    const Orvo::Monitor::Description finch = appear(1, kSyncStartFinch, "Finch", "FINCH-0001");
    // The user chooses to synchronise and the wizard lists the units.
    QMetaObject::invokeMethod(main->wizard()->welcomePage(), "SLOT_syncSelected");
    ASSERT_TRUE(mainTestServed([&] { return main->wizard()->currentId() == Corvid::PAGE_DEVICE_LIST; }));

    main->SLOT_authenticate(finch);
    // Nothing saved: the wizard shows the pairing while the unit is asked.
    EXPECT_EQ(main->wizard()->currentId(), Corvid::PAGE_PAIRING);
    EXPECT_TRUE(main->isVisible());
    ASSERT_TRUE(mainTestServed([&] { return !AppSettings::savedHrmPassword(kSyncStartFinchAddress).isEmpty(); }));
    ASSERT_TRUE(mainTestServed([&] { return pairingThreads() == 0; }));
    EXPECT_TRUE(main->pendingPairings().isEmpty());
    const QString pass = AppSettings::savedHrmPassword(kSyncStartFinchAddress);
    const QString stored = AppSettings::get(QStringLiteral("hrmsettings"),
                                            AppSettings::deviceKey(QStringLiteral("saved_hrm_pw"), kSyncStartFinchAddress));
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, pass);
    EXPECT_TRUE(main->listener()->authenticateWithPassword(finch, pass));

    // The next time the saved text proves the pairing: no thread, no page.
    main->wizard()->resetWizard();
    main->SLOT_authenticate(finch);
    EXPECT_EQ(pairingThreads(), 0);
    EXPECT_TRUE(main->pendingPairings().isEmpty());
    EXPECT_NE(main->wizard()->currentId(), Corvid::PAGE_PAIRING);
}

TEST_F(SyncStartFixture, APairingRefusedByTheUnitIsReported) {
    startService();
    startMain(0, false);
    plug(1, "Grommet");
    const Orvo::Monitor::Description finch = appear(1, kSyncStartFinch, "Finch", "FINCH-0001");
    sim->refuseAuthentications(true);
    main->SLOT_authenticate(finch);
    ASSERT_TRUE(mainTestServed([&] { return main->dialog() != nullptr; }));
    EXPECT_EQ(mainTestDialogText(main->dialog()), uiText(33).arg(QStringLiteral("FINCH-0001")));
    EXPECT_EQ(main->wizard()->currentId(), Corvid::PAGE_DEVICE_LIST);
    EXPECT_TRUE(AppSettings::savedHrmPassword(kSyncStartFinchAddress).isEmpty());
    EXPECT_TRUE(main->pendingPairings().isEmpty());
}

TEST_F(SyncStartFixture, TheAutomaticSyncOnAnAppearance) {
    struct Case {
        const char* name;
        int serviceMode;
        bool login;
        int failures;
        bool refuse;        // the unit refuses the saved pass text
        bool storedNewer;   // the saved touched time is not older
        const char* expect; // "pairs", "nothing", "gives up", "forgets"
        bool idles = false; // goes idle at once, handing back what it freed
    };
    const Case cases[] = {
        {"a saved login, a changed unit", 0, true, 0, false, false, "pairs"},
        {"four failures before", 0, true, 4, false, false, "pairs"},
        {"five failures before", 0, true, 5, false, false, "gives up"},
        {"no saved login", 0, false, 0, false, false, "nothing"},
        {"the activity service", 1, true, 0, false, false, "nothing"},
        {"nothing changed", 0, true, 0, false, true, "nothing", true},
        {"the unit forgot this computer", 0, true, 0, true, false, "forgets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::setServiceMode(c.serviceMode);
        startService();
        startMain(1, false);
        if (c.login)
            saveLogin();
        AppSettings::setSyncCounter(kSyncStartFinchAddress, c.failures);
        AppSettings::setSavedTouched(kSyncStartFinchAddress, c.storedNewer ? syncStartLocal(2, 10) : syncStartLocal(1, 8));
        if (c.refuse) {
            AppSettings::setSavedHrmPassword(kSyncStartFinchAddress, QStringLiteral("no longer known"));
            sim->refuseAuthentications(true);
        }
        plug(1, "Grommet");
        if (c.idles) {
            SampleReserve::fill();
            ASSERT_TRUE(SampleReserve::holdsABlock());
        }
        // The activity service takes only the activity monitor.
        const std::string model = c.serviceMode == 1 ? "Ibis" : "Finch";
        appear(1, kSyncStartFinch, model, "FINCH-0001", syncStartTime(1, 9));
        const std::string expect = c.expect;
        if (expect == "pairs") {
            EXPECT_TRUE(mainTestServed(
                [&] { return !AppSettings::savedHrmPassword(kSyncStartFinchAddress).isEmpty(); }));
            EXPECT_EQ(main->wizard()->selectedAction(), Corvid::CVSelectedAction::SELECTED_SYNCHRONIZE);
        } else if (expect == "gives up") {
            ASSERT_TRUE(mainTestServed([&] { return main->dialog() != nullptr; }));
            EXPECT_EQ(mainTestDialogText(main->dialog()), uiText(16));
        } else if (expect == "forgets") {
            EXPECT_TRUE(mainTestServed([&] { return !AppSettings::hasSavedLogin(QStringLiteral("HRM-F1")); }));
            EXPECT_FALSE(AppSettings::savedTouched(kSyncStartFinchAddress).isValid());
        }
        // Let every queued report run before looking for what did not happen.
        const Orvo::Monitor::Description heron =
            appear(1, {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x61}, model, "OTHER-0001");
        (void)heron;
        ASSERT_TRUE(mainTestServed([&] { return pairingThreads() == 0; }));
        if (expect == "nothing") {
            EXPECT_TRUE(AppSettings::savedHrmPassword(kSyncStartFinchAddress).isEmpty());
        }
        if (c.idles) {
            EXPECT_FALSE(SampleReserve::holdsABlock());
        }
        if (expect == "nothing" || expect == "forgets") {
            EXPECT_EQ(main->dialog(), nullptr);
            EXPECT_FALSE(main->isVisible());
        }
        EXPECT_EQ(AppSettings::hasSavedLogin(QStringLiteral("HRM-F1")), c.login && expect != "forgets");
        EXPECT_TRUE(main->pendingPairings().isEmpty());
        TearDown();
        SetUp();
    }
}

TEST_F(SyncStartFixture, SyncAnywayWhenTheUnitLooksUnchanged) {
    struct Case {
        QDateTime stored;
        bool asks; // else pairs at once
    };
    // Date and time of day are compared each on its own.
    const Case cases[] = {
        {syncStartLocal(2, 10), true},
        {syncStartLocal(1, 9), true},
        {syncStartLocal(2, 8), false},
        {QDateTime(), false},
    };
    startService();
    startMain(0, false);
    plug(1, "Grommet");
    const Orvo::Monitor::Description finch = appear(1, kSyncStartFinch, "Finch", "FINCH-0001", syncStartTime(1, 9));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString(Qt::ISODate).toStdString());
        AppSettings::removeGroup(QStringLiteral("hrmsettings"));
        if (c.stored.isValid())
            AppSettings::setSavedTouched(kSyncStartFinchAddress, c.stored);
        main->SLOT_authenticate(finch);
        if (!c.asks) {
            EXPECT_TRUE(mainTestServed(
                [&] { return !AppSettings::savedHrmPassword(kSyncStartFinchAddress).isEmpty(); }));
            ASSERT_TRUE(mainTestServed([&] { return pairingThreads() == 0; }));
            continue;
        }
        ASSERT_NE(main->dialog(), nullptr);
        EXPECT_EQ(mainTestDialogText(main->dialog()), uiText(30));
        EXPECT_EQ(main->validatedAddress(), kSyncStartFinchAddress);
        // No: nothing happens.
        emit main->dialog()->SIGNAL_rejected();
        EXPECT_EQ(pairingThreads(), 0);
        EXPECT_EQ(AppSettings::savedTouched(kSyncStartFinchAddress), c.stored);
        // Yes: the touched time goes and the unit is paired.
        main->SLOT_authenticate(finch);
        ASSERT_NE(main->dialog(), nullptr);
        emit main->dialog()->SIGNAL_accepted();
        EXPECT_FALSE(AppSettings::savedTouched(kSyncStartFinchAddress).isValid());
        EXPECT_TRUE(mainTestServed(
            [&] { return !AppSettings::savedHrmPassword(kSyncStartFinchAddress).isEmpty(); }));
        ASSERT_TRUE(mainTestServed([&] { return pairingThreads() == 0; }));
    }
}

TEST_F(SyncStartFixture, ASmallTouchedDriftIsTakenAsTheSameState) {
    struct Case {
        int drift;        // seconds from the saved touched time
        int sinceSync;    // seconds since the last successful sync; -1 none
        bool saved;
    };
    const Case cases[] = {
        {1, -1, true}, {2, -1, true}, {3, -1, false}, {0, -1, false}, {-1, -1, false},
        {3, 0, true},  {3, 2, true},  {60, 1, true},  {3, 3, false},
    };
    startService();
    startMain(1, false);
    const QDateTime stored = syncStartLocal(1, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drift << " s, sync " << c.sinceSync << " s ago");
        // The time since the last sync is counted in whole seconds of the
        // wall clock, and the saved sync time keeps whole seconds only: a
        // case whose count moved on while the program looked is tried again,
        // so that a slow machine never tips a case over its limit.
        for (int attempt = 0;; ++attempt) {
            ASSERT_LT(attempt, 20) << "the clock moved on during every try";
            AppSettings::removeGroup(QStringLiteral("hrmsettings"));
            AppSettings::setSavedTouched(kSyncStartFinchAddress, stored);
            if (c.sinceSync >= 0)
                AppSettings::setPreviousSync(kSyncStartFinchAddress,
                                             QDateTime::currentDateTime().addSecs(-c.sinceSync));
            const QDateTime previous = AppSettings::previousSync(kSyncStartFinchAddress);
            const QDateTime before = QDateTime::currentDateTime();
            main->SLOT_updateTouchedTimestamp(kSyncStartFinchAddress, stored.addSecs(c.drift));
            const QDateTime after = QDateTime::currentDateTime();
            if (c.sinceSync >= 0 && (previous.secsTo(before) != c.sinceSync || previous.secsTo(after) != c.sinceSync))
                continue;
            EXPECT_EQ(AppSettings::savedTouched(kSyncStartFinchAddress), c.saved ? stored.addSecs(c.drift) : stored);
            break;
        }
    }
}

TEST_F(SyncStartFixture, ASuccessfulSyncKeepsTheTouchedTimeWhenThereIsOne) {
    startService();
    startMain(1, false);
    plug(1, "Grommet");
    appear(1, kSyncStartFinch, "Finch", "FINCH-0001", syncStartTime(1, 9));
    appear(1, {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x61}, "Heron", "HERON-0001");
    AppSettings::setSyncCounter(kSyncStartFinchAddress, 3);
    AppSettings::setSyncCounter(QStringLiteral("0a:1b:2c:3d:4e:61"), 3);
    main->SLOT_syncSuccessful(kSyncStartFinchAddress, QStringLiteral("FINCH-0001"));
    main->SLOT_syncSuccessful(QStringLiteral("0a:1b:2c:3d:4e:61"), QStringLiteral("HERON-0001"));
    EXPECT_EQ(AppSettings::savedTouched(kSyncStartFinchAddress), syncStartLocal(1, 9));
    EXPECT_EQ(AppSettings::syncCounter(kSyncStartFinchAddress), 0);
    EXPECT_TRUE(AppSettings::previousSync(kSyncStartFinchAddress).isValid());
    // Without a touched time nothing of it is saved.
    EXPECT_FALSE(AppSettings::savedTouched(QStringLiteral("0a:1b:2c:3d:4e:61")).isValid());
    EXPECT_EQ(AppSettings::syncCounter(QStringLiteral("0a:1b:2c:3d:4e:61")), 3);
}

TEST_F(SyncStartFixture, TheLinkAUnitFitsAndTheSessionIdentifier) {
    startService();
    startMain(1, false);
    const std::vector<unsigned char> address = {1, 2, 3, 4, 5, 6};
    CorvidTest::FakeMonitor finch(u"Finch", u"F1"), plover(u"Plover", u"P1"), docked(u"Heron", u"H1", &address);
    QSharedPointer<HRMLocal> finchHrm = HRMLocal::create(&finch), ploverHrm = HRMLocal::create(&plover),
                             dockedHrm = HRMLocal::create(&docked);
    struct Case {
        const char* link;
        bool finch, plover, docked;
    };
    const Case cases[] = {
        {"Ferrule", true, false, false},
        {"Grommet", false, false, true},
        {"Tethra", false, true, false},
    };
    EXPECT_FALSE(main->fitsCurrentLink(finchHrm.data()));
    EXPECT_FALSE(main->fitsCurrentLink(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        plug(1, c.link);
        EXPECT_EQ(main->fitsCurrentLink(finchHrm.data()), c.finch);
        EXPECT_EQ(main->fitsCurrentLink(ploverHrm.data()), c.plover);
        EXPECT_EQ(main->fitsCurrentLink(dockedHrm.data()), c.docked);
        unplug(1);
    }
    const QString sid = CorvidMain::makeSessionId();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0\\d{3}$")).match(sid).hasMatch()) << sid.toStdString();
}

TEST_F(SyncStartFixture, AnEditedUnitIsSyncedOrReachedAgainAfterItsWindowCloses) {
    startService();
    startMain(1, true);
    plug(1, "Grommet");
    appear(1, kSyncStartFinch, "Finch", "FINCH-0001", syncStartTime(1, 9));
    const std::vector<unsigned char> address(kSyncStartFinch.begin(), kSyncStartFinch.end());
    CorvidTest::FakeMonitor unit(u"Finch", u"FINCH-0001", &address);
    QSharedPointer<HRMLocal> hrm = HRMLocal::create(&unit);
    const QString changed = uiText(63).arg(AppSettings::loginToUrl().host());
    const QString lost = uiText(11) + QStringLiteral("<p>") + QString(uiText(55)).replace(QStringLiteral("%0"), uiText(164)) +
                         QStringLiteral("</p>");
    QPointer<CorvidDialog> window;
    auto openAndClose = [&](const QDateTime& recorded) {
        hrm->setTouched(recorded);
        main->SLOT_showWristUnitSettings(hrm.data());
        EXPECT_EQ(main->wristUnitSettingsFrame()->address(), kSyncStartFinchAddress);
        window = main->wristUnitSettingsWindow();
        window->close();
        EXPECT_EQ(main->editedAddress(), kSyncStartFinchAddress);
    };
    // The program lets the window go: for a user the event loop deletes it
    // when the close has been handled, long before a window can open
    // again. Here no outer loop returns, so the test deletes it in the
    // loop's place (left over, it would be restyled with each page the
    // next window shows).
    auto windowGone = [&] {
        EXPECT_EQ(main->wristUnitSettingsWindow(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    };

    // Unchanged since the window opened: the window simply goes.
    openAndClose(syncStartLocal(1, 9));
    windowGone();
    EXPECT_EQ(main->dialog(), nullptr);

    // Changed, and the user says No: the window goes.
    openAndClose(syncStartLocal(1, 8));
    ASSERT_NE(main->dialog(), nullptr);
    EXPECT_EQ(mainTestDialogText(main->dialog()), changed);
    emit main->dialog()->SIGNAL_rejected();
    windowGone();

    // Changed, Yes, and the unit is in range: it is synced (here paired).
    openAndClose(syncStartLocal(1, 8));
    emit main->dialog()->SIGNAL_accepted();
    EXPECT_TRUE(mainTestServed([&] { return !AppSettings::savedHrmPassword(kSyncStartFinchAddress).isEmpty(); }));
    ASSERT_TRUE(mainTestServed([&] { return pairingThreads() == 0; }));

    // Changed, Yes, and the unit gone: the question to reach it again, as
    // often as Retry does not reach it, once each time; Cancel ends it.
    orvodsim::Departure gone;
    gone.session = 1;
    gone.address = kSyncStartFinch;
    ASSERT_TRUE(sim->disappear(gone));
    ASSERT_TRUE(mainTestServed([&] { return main->descriptionModel()->rowCount() == 0; }));
    openAndClose(syncStartLocal(1, 8));
    emit main->dialog()->SIGNAL_accepted();
    for (int retry = 0; retry < 2; ++retry) {
        SCOPED_TRACE(retry);
        QPointer<CorvidDialog> question = main->dialog();
        ASSERT_FALSE(question.isNull());
        EXPECT_EQ(mainTestDialogText(question), lost);
        EXPECT_EQ(main->reconnectAddress(), kSyncStartFinchAddress);
        emit question->SIGNAL_accepted();
        EXPECT_NE(main->dialog(), question.data());
    }
    QPointer<CorvidDialog> question = main->dialog();
    emit question->SIGNAL_rejected();
    windowGone();
    // Ended: a later failure asks nothing.
    emit main->SIGNAL_reEstablishingConnectionFailed(kSyncStartFinchAddress);
    EXPECT_EQ(main->dialog(), question.data());
}

TEST_F(SyncStartFixture, APairingStillWaitingAtTheEndIsLetGo) {
    startService();
    startMain(0, false);
    plug(1, "Grommet");
    const Orvo::Monitor::Description finch = appear(1, kSyncStartFinch, "Finch", "FINCH-0001");
    // The unit's answer would come a minute later.
    sim->inject({orvodsim::Fault::Kind::Delay, std::chrono::milliseconds(60000)});
    main->SLOT_authenticate(finch);
    ASSERT_EQ(pairingThreads(), 1);
    QPointer<AuthenticatorExtension> pairing = main->findChild<AuthenticatorExtension*>();
    ASSERT_TRUE(pairing->isRunning());
    ListenerExtension* listener = main->listener();
    // Deleting a running thread would end the program: it is let go.
    main.reset();
    ASSERT_FALSE(pairing.isNull());
    EXPECT_EQ(pairing->parent(), nullptr);
    // Here the link's end ends the wait, and the test frees what the
    // program leaves to the process's end.
    stopListener(listener);
    EXPECT_TRUE(pairing->wait(20000));
    delete pairing.data();
}

} // namespace
