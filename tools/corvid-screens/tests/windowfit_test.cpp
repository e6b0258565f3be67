// The window test: every page and dialog that corvid-screens shows, with
// the settings windows of all twelve models, checked offscreen for texts
// that are cut or elided and for widgets that reach past their parent; and
// the check itself on small windows that have each fault.
#include "tools/corvid-screens/allscreens.h"
#include "tools/corvid-screens/tests/windowfit.h"

#include "corvid/ground/tests/offscreenleaks.h"
#include "corvid/ground/tests/temporaryhome.h"
#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/ui/resources.h"
#include "corvid/ui/tools.h"
#include "corvid/ui/trainingcomputerinfo.h"
#include "corvid/ui/wizard/transferpage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A parent of fixed size with one child placed by hand.
struct WindowFitStand {
    // The cases' geometries are measured against this size: a child of 100 x 100 at (250, 150)
    // ends at (350, 250), 50 px past the right and bottom edges.
    WindowFitStand() { window.resize(300, 200); }
    QWidget window;
};

} // namespace

// Each fault has a case that must report it, and several have a near twin that must not, so a
// check that flags too much fails as well. A case looks at whether there is a fault, not at its
// wording or number.
TEST(WindowFit, TheCheckFindsEachKindOfFault) {
    const QString longText = QStringLiteral("Estimated arrival at the finish line");
    struct Case {
        const char* what;
        // Adds its widgets as children of the given window, which deletes them with the stand.
        std::function<void(QWidget*)> build;
        bool faulty;
    };
    const Case cases[] = {
        {"a label as wide as its text",
         [&](QWidget* w) { (new QLabel(longText, w))->setGeometry(0, 0, 290, 30); }, false},
        {"a label narrower than its text",
         [&](QWidget* w) { (new QLabel(longText, w))->setGeometry(0, 0, 80, 30); }, true},
        {"a wrapping label too low for its lines",
         [&](QWidget* w) {
             // Three copies of the text in a width of 100 px need several lines, while 16 px of
             // height holds about one.
             auto* label = new QLabel(longText + longText + longText, w);
             label->setWordWrap(true);
             label->setGeometry(0, 0, 100, 16);
         },
         true},
        {"an elided label", [&](QWidget* w) { (new QLabel(QStringLiteral("Swimm\u2026"), w))->setGeometry(0, 0, 200, 30); },
         true},
        {"a combo box that cuts its text",
         [&](QWidget* w) {
             // The arrow takes part of the 60 px, so the field for the text is narrower still.
             auto* combo = new QComboBox(w);
             combo->addItem(QStringLiteral("Lap distance"));
             combo->setGeometry(0, 0, 60, 24);
         },
         true},
        {"a combo box wide enough",
         [&](QWidget* w) {
             auto* combo = new QComboBox(w);
             combo->addItem(QStringLiteral("Lap distance"));
             combo->setGeometry(0, 0, 200, 24);
         },
         false},
        {"a check box that cuts its text",
         [&](QWidget* w) { (new QCheckBox(longText, w))->setGeometry(0, 0, 90, 24); }, true},
        {"a picture button squeezed below its caption",
         [&](QWidget* w) {
             // This button has no icon, so the rule about room above the caption does not apply
             // and the fault has to come from the 24 px width.
             auto* button = new CustomPushButton(w, QStringLiteral("Road bike"));
             button->setGeometry(0, 0, 24, 60);
         },
         true},
        {"a picture button squeezed to one line, its picture over its caption",
         [&](QWidget* w) {
             // The check wants 16 px above the caption. Of 24 px in all, that would leave 8 px or
             // less for the line of text.
             auto* button = new CustomPushButton(w, QStringLiteral("Bike 1"), QIcon(QStringLiteral(":/res/sport_cycling.png")));
             button->setGeometry(0, 0, 66, 24);
         },
         true},
        {"a picture button with room above its caption",
         [&](QWidget* w) {
             // Same width as the case before, but 78 px high: 16 px stay free above any caption
             // line of up to 62 px, less the style's margins. The icon adds nothing to the width
             // needed, since it sits above the text.
             auto* button = new CustomPushButton(w, QStringLiteral("Bike 1"), QIcon(QStringLiteral(":/res/sport_cycling.png")));
             button->setGeometry(0, 0, 66, 78);
         },
         false},
        {"a child reaching past its parent",
         [&](QWidget* w) { (new QWidget(w))->setGeometry(250, 150, 100, 100); }, true},
        {"a scroll area's contents larger than its view",
         [&](QWidget* w) {
             auto* area = new QScrollArea(w);
             area->setGeometry(0, 0, 100, 100);
             // Created without a parent because setWidget takes ownership. Its parent becomes the
             // viewport, whose children are exempt from the rule about reaching past a parent, so
             // 400 px in a view of 100 px is no fault.
             auto* contents = new QWidget;
             contents->resize(400, 400);
             area->setWidget(contents);
         },
         false},
        {"a button cut by the edge of the view it scrolls in",
         [&](QWidget* w) {
             // The view ends at about 100 px and the button spans 80 to 110 px, so the edge runs
             // through it.
             auto* area = new QScrollArea(w);
             area->setGeometry(0, 0, 200, 100);
             auto* contents = new QWidget;
             contents->resize(180, 400);
             (new QPushButton(QStringLiteral("Try again"), contents))->setGeometry(10, 80, 120, 30);
             area->setWidget(contents);
         },
         true},
        {"a button wholly in view, another wholly below it",
         [&](QWidget* w) {
             // The first button spans 20 to 50 px and is wholly in view; the second starts at 300
             // px and does not touch the view, so neither is cut.
             auto* area = new QScrollArea(w);
             area->setGeometry(0, 0, 200, 100);
             auto* contents = new QWidget;
             contents->resize(180, 400);
             (new QPushButton(QStringLiteral("Try again"), contents))->setGeometry(10, 20, 120, 30);
             (new QPushButton(QStringLiteral("Close"), contents))->setGeometry(10, 300, 120, 30);
             area->setWidget(contents);
         },
         false},
        {"a hidden child past its parent",
         [&](QWidget* w) {
             // The same geometry as the faulty child above. An explicit hide() survives the later
             // show() of the window, so the check passes over it.
             auto* child = new QWidget(w);
             child->setGeometry(250, 150, 100, 100);
             child->hide();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case keeps one case's widgets from adding faults to the next.
        WindowFitStand stand;
        c.build(&stand.window);
        stand.window.show();
        // Sizes are measured as they stand, so the window has to be settled before the check.
        screensSettle(&stand.window);
        const QStringList faults = windowFitFaults(&stand.window, QStringLiteral("stand"));
        EXPECT_EQ(!faults.isEmpty(), c.faulty) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// Every state the pictures show: no fault in any of them, and every model's
// settings window among them.
TEST(WindowFit, EveryStateOfEveryWindowFitsItsTexts) {
    // Faults and state names are gathered over the whole run and judged at the end, so one run
    // reports the faults of all states together.
    QStringList faults;
    QStringList states;
    // The transfer page while "Synchronize again" runs after a reply that
    // never came: what its header says.
    QString retryingHeader;
    // The activity service's page once a row cancelled for the update waits
    // beside a row that failed, ran again and failed again.
    QString updateHeader;
    // The callback takes the place of the one that writes pictures. The header texts are copied
    // inside it, while the page is at hand, because later states are shown by the same call.
    const int failures = screensAll([&](QWidget* widget, const QString& state) {
        states << state;
        faults << windowFitFaultsOverTabs(widget, state);
        if (state == QLatin1String("wizard-transfer-timed-out-retrying")) {
            // If the state never comes or holds no transfer page, the string stays empty and the
            // comparison at the end fails.
            if (auto* page = widget->findChild<TransferPage*>())
                retryingHeader = page->headerLabel()->text();
        }
        if (state == QLatin1String("wizard-transfer-update-beside-failed-retry")) {
            if (auto* page = widget->findChild<TransferPage*>())
                updateHeader = page->headerLabel()->text();
        }
    });
    EXPECT_EQ(failures, 0);
    for (const char* model : {"finch", "heron", "egret", "plover", "avocet", "linnet", "siskin", "pipit", "wren",
                              "dunlin", "robin", "ibis"}) {
        // The closing dash makes the whole model name count. One state with the prefix is enough
        // for a model.
        const QString prefix = QStringLiteral("settings-window-%1-").arg(QLatin1String(model));
        EXPECT_TRUE(std::any_of(states.begin(), states.end(),
                                [&](const QString& state) { return state.startsWith(prefix); }))
            << model;
    }
    // A page that is no longer shown cannot have a fault, so its absence would pass unnoticed;
    // these names have to match exactly. The first two, for example, are missing when their
    // simulated unit cannot be mounted.
    for (const char* state : {"sports-egret-list", "sports-heron-list", "equipment-list", "display-views-three",
                              "settings-window-finch-equipment-display-two",
                              "settings-window-finch-equipment-display-seven",
                              "settings-window-finch-equipment-display-close-question",
                              "settings-window-finch-equipment-display-delete",
                              "settings-window-heron-sports-display",
                              "message-box-progress", "transfer-row-running", "wizard-transfer-finch-done",
                              "wizard-device-list-arrivals", "settings-window-exit-question",
                              "settings-window-exit-saving", "wizard-transfer-failed-run",
                              "wizard-transfer-failed-run-retried",
                              "wizard-transfer-failed-run-retried-details", "wizard-transfer-network-failure",
                              "wizard-transfer-network-failure-retried", "wizard-transfer-timed-out",
                              "wizard-transfer-timed-out-retrying",
                              "wizard-transfer-update-beside-failed-retry",
                              "wizard-transfer-update-beside-failed-retry-end"})
        EXPECT_TRUE(states.contains(QLatin1String(state))) << state;
    // Converted to std::string so that a mismatch prints as readable text.
    EXPECT_EQ(retryingHeader.toStdString(), "Synchronizing...");
    EXPECT_EQ(updateHeader.toStdString(), "Update Orvo Corvid");
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// The order counts: the platform and the home directory are settled before the application object
// exists, and that object must exist before any test creates a widget. The tests run last, with
// resources and style sheet in place.
int main(int argc, char** argv) {
    // A platform already chosen in the environment is kept, so the windows can also be watched on
    // a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows read and write the settings store: one of the test's own.
    CorvidTests::useTemporaryHome();
    QApplication app(argc, argv);
    initCorvidResources();
    // The application's style sheet can change fonts, padding and margins, and with them the room
    // each text gets, so the fit is measured with it applied.
    app.setStyleSheet(QString::fromLatin1(Tools::loadStyleSheet(QStringLiteral("corvid_styles"))));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
