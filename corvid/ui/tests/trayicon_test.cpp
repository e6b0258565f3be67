// The tray icon: its menu per service mode, its pictures and tool tips per
// state, the rewiring while synchronisations run and the pages it opens.
// Nothing here needs a tray host: the tests act on the actions.
#include "corvid/ground/appsettings.h"
#include "corvid/ground/programinfo.h"
#include "corvid/ground/uitext.h"
#include "corvid/ground/weblinks.h"
#include "corvid/ui/corvidmovie.h"
#include "corvid/ui/corvidtrayicon.h"
#include "corvid/ui/tests/printqt.h"
#include "corvid/ui/tests/urlrecorder.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Holds a service mode for one scope. The destructor sets 0 rather than the mode found before, so
// two of these must not be nested. Declare it before the tray: the mode is then set when the tray
// is built, and outlives it.
class TrayServiceMode {
public:
    explicit TrayServiceMode(int mode) { AppSettings::setServiceMode(mode); }
    ~TrayServiceMode() { AppSettings::setServiceMode(0); }
};

// "-" for a separator, "[title]" before a submenu's entries, "[/]" after.
QStringList trayMenuOutline(const QMenu* menu) {
    QStringList out;
    // Walks the entries in menu order and calls itself for a submenu, whose entries are spliced
    // flat into the same list between the two brackets. Separators are tested first, as they would
    // otherwise be listed by their text.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            out << QStringLiteral("-");
        } else if (action->menu()) {
            out << QStringLiteral("[%1]").arg(action->menu()->title());
            out << trayMenuOutline(action->menu());
            out << QStringLiteral("[/]");
        } else {
            out << action->text();
        }
    }
    return out;
}

// QIcon has no comparison of its own, so both sides are drawn at one size and turned into one
// pixel format; comparing the images then compares pixels.
QImage trayIconImage(const QIcon& icon) {
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(CorvidTrayIcon, MenuOrderPerServiceMode) {
    struct Case {
        int mode;
        bool hasTrainingComputer;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        TrayServiceMode mode(c.mode);
        QWidget parent;
        CorvidTrayIcon tray(&parent);
        const QString open = uiText(185).arg(AppSettings::loginToUrl().host());
        QStringList expected{QStringLiteral("Synchronize")};
        // Mode 0 has two more items, a separator and the entry, right after the first: its outline
        // has 14 items against 12 in mode 1.
        if (c.hasTrainingComputer)
            expected << QStringLiteral("-") << QStringLiteral("Training Computer");
        expected << QStringLiteral("-") << QStringLiteral("Corvid Settings") << open << QStringLiteral("-")
                 << QStringLiteral("[Help]") << QStringLiteral("Help") << QStringLiteral("Log")
                 << QStringLiteral("About Corvid") << QStringLiteral("[/]") << QStringLiteral("-")
                 << QStringLiteral("&Exit Corvid");
        EXPECT_EQ(trayMenuOutline(tray.menu()), expected) << c.mode;
        // Guards the expected text itself: had the template no place for the host, both outlines
        // could still agree without naming it.
        EXPECT_TRUE(open.contains(AppSettings::loginToUrl().host())) << c.mode;
        EXPECT_EQ(tray.contextMenu(), tray.menu());
        // The menu belongs to the parent widget, not to the tray. As the parent is declared first,
        // it is destroyed last and the menu is still there while the tray goes.
        EXPECT_EQ(tray.menu()->parent(), &parent);
        EXPECT_EQ(tray.menu()->palette().color(QPalette::Inactive, QPalette::Window), QColor(Qt::white));
        // The logo entry is in no menu, yet it still asks.
        QSignalSpy logo(&tray, &CorvidTrayIcon::SIGNAL_showLogo);
        tray.logoAction()->trigger();
        EXPECT_EQ(logo.count(), 1);
        EXPECT_TRUE(tray.isVisible());
    }
}

TEST(CorvidTrayIcon, EntriesEmitTheirSignals) {
    QWidget parent;
    CorvidTrayIcon tray(&parent);
    struct Case {
        QAction* action;
        const char* signal;
    };
    // The string form lets one column hold these signals and lets a failure print which one was
    // meant. No mode is set here: the training computer row needs mode 0, which TrayServiceMode
    // leaves behind, since in mode 1 that entry emits nothing.
    const Case cases[] = {
        {tray.activateAction(), SIGNAL(SIGNAL_iconDoubleclicked())},
        {tray.synchronizeAction(), SIGNAL(SIGNAL_synchronize())},
        {tray.settingsAction(), SIGNAL(SIGNAL_showSettings())},
        {tray.trainingComputerAction(), SIGNAL(SIGNAL_showWristUnitSettings())},
        {tray.logAction(), SIGNAL(SIGNAL_showSysLog())},
        {tray.aboutAction(), SIGNAL(SIGNAL_about())},
        // Never a quit of its own: the core asks about unsaved settings.
        {tray.exitAction(), SIGNAL(SIGNAL_exit())},
    };
    for (const Case& c : cases) {
        // A new spy for each row, so the count of 1 belongs to this trigger alone.
        QSignalSpy spy(&tray, c.signal);
        c.action->trigger();
        EXPECT_EQ(spy.count(), 1) << c.signal;
    }
}

TEST(CorvidTrayIcon, ActivityServiceLeavesTheTrainingComputerEntryAlone) {
    TrayServiceMode mode(1);
    QWidget parent;
    CorvidTrayIcon tray(&parent);
    QSignalSpy wristUnit(&tray, &CorvidTrayIcon::SIGNAL_showWristUnitSettings);
    // The menu leaves this entry out in mode 1, but the action still exists and can be triggered;
    // it must then stay silent.
    tray.trainingComputerAction()->trigger();
    EXPECT_EQ(wristUnit.count(), 0);

    // In mode 1 the switch reaches three actions only. The training computer entry keeps its
    // state, unlike in the next test, where it follows the others.
    tray.setActionsEnabled(false);
    EXPECT_FALSE(tray.synchronizeAction()->isEnabled());
    EXPECT_FALSE(tray.settingsAction()->isEnabled());
    EXPECT_FALSE(tray.activateAction()->isEnabled());
    EXPECT_TRUE(tray.trainingComputerAction()->isEnabled());
    EXPECT_TRUE(tray.logAction()->isEnabled());
}

TEST(CorvidTrayIcon, ActionsEnabledTogetherInTrainingService) {
    QWidget parent;
    CorvidTrayIcon tray(&parent);
    // Disabling comes first, so the second pass shows that the actions are really enabled again
    // and not merely still in their initial state.
    for (bool enabled : {false, true}) {
        tray.setActionsEnabled(enabled);
        for (QAction* a : {tray.synchronizeAction(), tray.settingsAction(), tray.activateAction(),
                           tray.trainingComputerAction()})
            EXPECT_EQ(a->isEnabled(), enabled) << a->text().toStdString();
        EXPECT_TRUE(tray.webServiceAction()->isEnabled());
    }
}

TEST(CorvidTrayIcon, StatesPictureAndToolTip) {
    QWidget parent;
    CorvidTrayIcon tray(&parent);
    const QString host = AppSettings::loginToUrl().host();
    const QString name = QStringLiteral("Orvo Corvid");
    struct Case {
        int state;
        const char* picture;
        QString toolTip;
        bool animates;
    };
    // The order of the rows matters, because one tray goes through them all. 7 and -1 stand for
    // unknown states and must look like 0. The closing 0 follows the animated 2, to show that the
    // movie stops and the second tool tip line goes.
    const Case cases[] = {
        {1, ":/images/corvid_hrm_founded.png", name + "\r\n" + uiText(193), false},
        {3, ":/images/corvid_error.png", name + "\r\n" + uiText(191), false},
        {4, ":/images/corvid_info.png", name + "\r\n" + uiText(192), false},
        {0, ":/images/corvid.png", name, false},
        {7, ":/images/corvid.png", name, false},
        {-1, ":/images/corvid.png", name, false},
        {2, ":/images/corvid_hrm_founded.png", name + "\r\n" + uiText(194).arg(host), true},
        {0, ":/images/corvid.png", name, false},
    };
    // Pins one text literally; the table takes its texts from uiText, so it would not notice a
    // wrong wording there.
    EXPECT_EQ(uiText(193), QStringLiteral("Training computer found"));
    for (const Case& c : cases) {
        tray.setTrayState(c.state);
        EXPECT_EQ(tray.toolTip(), c.toolTip) << c.state;
        // No events are processed between setting the state and this check, so state 2 still shows
        // its still picture here; the movie's frames come later.
        EXPECT_EQ(trayIconImage(tray.icon()), trayIconImage(QIcon(QString::fromLatin1(c.picture)))) << c.state;
        EXPECT_EQ(tray.loadingAnimation()->isAnimating(), c.animates) << c.state;
    }
    EXPECT_EQ(QApplication::windowIcon().isNull(), false);
}

TEST(CorvidTrayIcon, SynchronisingFramesReplaceTheIcon) {
    QWidget parent;
    CorvidTrayIcon tray(&parent);
    CorvidMovie* movie = tray.loadingAnimation();
    EXPECT_EQ(movie->speed(), 70);
    // Created before the state starts the movie, so that the first frame is counted too.
    QSignalSpy frames(movie, SIGNAL(frameChanged(int)));
    tray.setTrayState(2);
    // Runs the event loop until a frame arrives, for 10 seconds at most. No events are handled
    // between the end of the wait and the comparisons below, so the movie cannot move on to
    // another frame meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 1, 10000);
    EXPECT_EQ(trayIconImage(tray.icon()), trayIconImage(QIcon(movie->currentPixmap())));
    EXPECT_NE(trayIconImage(tray.icon()), trayIconImage(QIcon(QStringLiteral(":/images/corvid_hrm_founded.png"))));

    tray.setTrayState(0);
    EXPECT_FALSE(movie->isAnimating());
    EXPECT_EQ(trayIconImage(tray.icon()), trayIconImage(QIcon(QStringLiteral(":/images/corvid.png"))));
    EXPECT_EQ(tray.toolTip(), QStringLiteral("Orvo Corvid"));
}

TEST(CorvidTrayIcon, RunningSyncsRewireFirstEntryAndDoubleClick) {
    QWidget parent;
    CorvidTrayIcon tray(&parent);
    QSignalSpy show(&tray, &CorvidTrayIcon::SIGNAL_showParent);
    QSignalSpy sync(&tray, &CorvidTrayIcon::SIGNAL_synchronize);
    QSignalSpy doubled(&tray, &CorvidTrayIcon::SIGNAL_iconDoubleclicked);

    tray.setRunningSyncCount(1);
    // A doubled connection would show below as more than two SIGNAL_showParent emissions for one
    // trigger and one double click.
    tray.setRunningSyncCount(2); // a second call adds no second connection
    EXPECT_EQ(tray.synchronizeAction()->text(), QStringLiteral("Show synchronization"));
    tray.synchronizeAction()->trigger();
    tray.SLOT_iconActivated(QSystemTrayIcon::DoubleClick);
    // An assertion rather than an expectation, since the next lines read both entries and would
    // run past the list if one were missing.
    ASSERT_EQ(show.count(), 2);
    EXPECT_TRUE(show.at(0).at(0).toBool());
    EXPECT_TRUE(show.at(1).at(0).toBool());
    EXPECT_EQ(sync.count(), 0);
    EXPECT_EQ(doubled.count(), 0);

    // Back at 0 the old wiring must return and the other one go: sync and doubled rise from 0 to
    // 1, while show stays at 2.
    tray.setRunningSyncCount(0);
    EXPECT_EQ(tray.synchronizeAction()->text(), QStringLiteral("Synchronize"));
    tray.synchronizeAction()->trigger();
    tray.SLOT_iconActivated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(sync.count(), 1);
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(show.count(), 2);
}

TEST(CorvidTrayIcon, DoubleClickOnlyWhileSynchronizeIsEnabled) {
    QWidget parent;
    CorvidTrayIcon tray(&parent);
    QSignalSpy doubled(&tray, &CorvidTrayIcon::SIGNAL_iconDoubleclicked);
    // Synchronize is still enabled here, so the silence comes from the reason of the activation
    // and not from a disabled entry.
    for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick,
                        QSystemTrayIcon::Unknown})
        tray.SLOT_iconActivated(reason);
    EXPECT_EQ(doubled.count(), 0);
    tray.setActionsEnabled(false);
    tray.SLOT_iconActivated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(doubled.count(), 0);
    tray.setActionsEnabled(true);
    // Goes through the tray's own signal instead of calling the slot, which also proves that the
    // two are connected, and just once.
    emit tray.activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(doubled.count(), 1);
}

TEST(CorvidTrayIcon, PagesOpenedPerServiceMode) {
    struct Case {
        int mode;
    };
    for (const Case& c : {Case{0}, Case{1}}) {
        TrayServiceMode mode(c.mode);
        // Must exist before the triggers, or the addresses would go to a real browser. It is made
        // anew in each pass, so the list starts empty and holds help first, then the web service.
        TrayUrlRecorder recorder;
        QWidget parent;
        CorvidTrayIcon tray(&parent);
        tray.helpAction()->trigger();
        tray.webServiceAction()->trigger();
        ASSERT_EQ(recorder.urls.size(), 2) << c.mode;
        EXPECT_EQ(recorder.urls.at(0), QUrl(helpUrl())) << c.mode;
        // Mode 1 builds the address from the login address and its alias, mode 0 from the service
        // address with the language. Both then get the same text and the program version appended.
        const QString base = c.mode == 1 ? AppSettings::loginToUrl().toString() + AppSettings::loginToAlias()
                                         : serviceUrlWithLanguage();
        EXPECT_EQ(recorder.urls.at(1), QUrl(base + uiText(214) + programVersion())) << c.mode;
        EXPECT_TRUE(recorder.urls.at(1).toString().endsWith(programVersion())) << c.mode;
    }
}

TEST(CorvidTrayIcon, WebServiceEntryKeepsTheHostOfStartUp) {
    // Clears overrides before the tray reads the host, and again at the end, so that the address
    // set below does not reach other tests.
    AppSettings::resetOverrides();
    QWidget parent;
    CorvidTrayIcon tray(&parent);
    const QString before = tray.webServiceAction()->text();
    AppSettings::setLoginTo(QStringLiteral("https://elsewhere.example.org/x"));
    // Shows that the new address took hold; without this, an unchanged entry text would prove
    // nothing.
    EXPECT_EQ(AppSettings::loginToUrl().host(), QStringLiteral("elsewhere.example.org"));
    EXPECT_EQ(tray.webServiceAction()->text(), before);
    EXPECT_FALSE(before.contains(QStringLiteral("elsewhere")));
    AppSettings::resetOverrides();
}
