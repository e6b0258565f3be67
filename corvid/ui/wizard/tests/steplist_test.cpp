// The step list: its form, the slide in from the left step by step, the
// marks of each state, the steps hidden for the settings, and clicks that
// select nothing.
#include "corvid/ui/tests/printqt.h"
#include "corvid/ui/wizard/wiziconwidget.h"

#include <QIcon>
#include <QListWidget>
#include <QMetaObject>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// QIcon has no comparison of its own, and two images are equal only in the same format. Rendering
// each icon at 16 by 16 and converting it to ARGB32 makes the pixels comparable.
QImage stepIcon(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage stepPicture(const char* path) {
    return stepIcon(QIcon(QString::fromLatin1(path)));
}

// The slot is called by name through the meta-object. On the same thread it runs before
// invokeMethod() returns, so a test can read the new position right away. A failing ASSERT_TRUE
// leaves just this helper, not the test that called it.
void stepTick(WizIconWidget& steps) {
    ASSERT_TRUE(QMetaObject::invokeMethod(&steps, "SLOT_moveWidget"));
}

} // namespace

TEST(WizardStepList, FormItemsAndStartOutsideTheLeftEdge) {
    QWidget wizard;
    wizard.resize(598, 387);
    WizIconWidget steps(&wizard, 10, 60, 70);
    EXPECT_EQ(steps.objectName(), QStringLiteral("WizIconWidget"));
    EXPECT_EQ(steps.size(), QSize(172, 260));
    // The start lies one wizard width to the left, x = -598 for a width of 598; y is the third
    // constructor argument.
    EXPECT_EQ(steps.pos(), QPoint(-598, 60));
    EXPECT_EQ(steps.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(steps.slideDone());

    QListWidget* list = steps.syncPhaseList();
    EXPECT_EQ(list->objectName(), QStringLiteral("syncPhaseList"));
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(list->spacing(), 9);
    EXPECT_TRUE(list->isWrapping());
    EXPECT_TRUE(list->wordWrap());
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);

    const QStringList texts = {"Welcome",     "1. Connect", "2. Activate",   "3. Select",
                               "4. Authorize", "5. Login",   "6. Synchronize"};
    ASSERT_EQ(list->count(), texts.size());
    for (int i = 0; i < list->count(); ++i) {
        EXPECT_EQ(list->item(i)->text(), texts.at(i));
        // With no flag set a row is neither enabled nor selectable; this holds until a state
        // reaches it.
        EXPECT_EQ(int(list->item(i)->flags()), 0) << i;
        if (i > 0) {
            EXPECT_EQ(stepIcon(list->item(i)->icon()), stepPicture(":/images/empty.png")) << i;
        }
    }
    // Row 0 has no icon and fully transparent text, but it still takes up a row, so the number of
    // a state is also the number of its row.
    EXPECT_TRUE(list->item(0)->icon().isNull());
    EXPECT_EQ(list->item(0)->foreground().color().alpha(), 0);
}

TEST(WizardStepList, ItsStyleSheetParsesAndLeavesTheListSeeThrough) {
    // A message handler is a plain function pointer, so the lambda can capture nothing and writes
    // to a static list instead. The list outlives the test, hence the clearing in case the test is
    // repeated in one process.
    static QStringList stepListWarnings;
    stepListWarnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg)
                stepListWarnings << text;
        });
    QWidget wizard;
    wizard.resize(598, 387);
    WizIconWidget steps(&wizard, 10, 60, 70);
    QListWidget* list = steps.syncPhaseList();
    // Polishing applies the style sheet, so complaints about it arrive while the handler above is
    // installed.
    list->ensurePolished();
    const QImage shown = list->grab().toImage();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(stepListWarnings.isEmpty()) << stepListWarnings.join('\n').toStdString();
    // Below the last step and left of the border: the wizard shows through.
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() - 4).alpha(), 0);
}

TEST(WizardStepList, SlidesInTickByTickAndRestsWhereTheStepsEnd) {
    QWidget wizard;
    wizard.resize(600, 400);
    WizIconWidget steps(&wizard, 10, 60, 70);
    // The timer is created by the first state past the welcome page, so slideTimer() is null until
    // then and must not be used unchecked.
    EXPECT_EQ(steps.slideTimer(), nullptr);
    steps.SLOT_changeState(Corvid::PAGE_WELCOME);
    EXPECT_EQ(steps.slideTimer(), nullptr);

    steps.SLOT_changeState(Corvid::PAGE_CONNECT_DTU);
    ASSERT_NE(steps.slideTimer(), nullptr);
    EXPECT_TRUE(steps.slideTimer()->isActive());
    EXPECT_EQ(steps.slideTimer()->interval(), 70);
    // The test takes the timer's place.
    steps.slideTimer()->stop();
    // Steps 305, 152, 76, 38, 19, 9, 4, 2, 1, 0 from -600.
    const int expected[] = {-295, -143, -67, -29, -10, -1, 3, 5, 6, 6};
    // Each step is half the one before, rounded down; the first, 305, is half of the 610 between
    // -600 and 10. The rounding is why the slide ends at 6. The tenth tick has step 0 and moves
    // nothing, but only after it does slideDone() turn true.
    for (int x : expected) {
        EXPECT_FALSE(steps.slideDone());
        stepTick(steps);
        EXPECT_EQ(steps.pos(), QPoint(x, 60));
    }
    EXPECT_TRUE(steps.slideDone());
    EXPECT_EQ(steps.slideStep(), 0);

    // Later states leave it resting.
    steps.SLOT_changeState(Corvid::PAGE_TRANSFER);
    EXPECT_FALSE(steps.slideTimer()->isActive());
    EXPECT_EQ(steps.pos(), QPoint(6, 60));
}

TEST(WizardStepList, TheTimerSlidesItAllTheWay) {
    QWidget wizard;
    wizard.resize(600, 400);
    WizIconWidget steps(&wizard, 10, 60, 5);
    steps.SLOT_changeState(Corvid::PAGE_ACTIVATE);
    // The wait keeps the event loop running, so here the timer itself delivers the ticks. The end
    // position must be the same as when ticking by hand.
    QTRY_VERIFY_WITH_TIMEOUT(steps.slideDone(), 20000);
    EXPECT_FALSE(steps.slideTimer()->isActive());
    EXPECT_EQ(steps.pos(), QPoint(6, 60));
}

TEST(WizardStepList, NoPlaceToSlideToHidesIt) {
    QWidget wizard;
    wizard.resize(600, 400);
    // isVisible() also needs a visible parent, so without this line the check before the tick
    // would fail and the one after it would prove nothing.
    wizard.show();
    WizIconWidget steps(&wizard, 10, -1, 70);
    steps.SLOT_changeState(Corvid::PAGE_CONNECT_DTU);
    EXPECT_TRUE(steps.isVisible());
    // With y = -1 the first tick ends the slide by hiding the widget and stopping the timer; x
    // stays at -600.
    stepTick(steps);
    EXPECT_FALSE(steps.isVisible());
    EXPECT_TRUE(steps.slideDone());
    EXPECT_FALSE(steps.slideTimer()->isActive());
    EXPECT_EQ(steps.pos(), QPoint(-600, -1));
}

TEST(WizardStepList, MarksOfEachState) {
    QWidget wizard;
    wizard.resize(600, 400);
    wizard.show();
    WizIconWidget steps(&wizard, 10, 60, 70);
    QListWidget* list = steps.syncPhaseList();
    // In state 3, for example, rows 1 and 2 show done, row 3 shows the red ball and rows 4 to 6
    // stay empty. In state 7 all six rows show done.
    for (int state = 1; state <= 7; ++state) {
        steps.SLOT_changeState(static_cast<Corvid::WizardPageIDs>(state));
        EXPECT_TRUE(steps.isVisible()) << state;
        // State 7 has no row: every step is done, none is current.
        EXPECT_EQ(list->currentRow(), state == 7 ? -1 : state) << state;
        for (int i = 1; i < list->count(); ++i) {
            const char* icon = i == state  ? ":/images/redball.png"
                               : i < state ? ":/images/done.png"
                                           : ":/images/empty.png";
            EXPECT_EQ(stepIcon(list->item(i)->icon()), stepPicture(icon)) << state << " " << i;
            EXPECT_EQ(int(list->item(i)->flags()), i <= state ? int(Qt::ItemIsEnabled) : 0)
                << state << " " << i;
            // 75 and 50 are QFont's Bold and Normal on the weight scale of Qt 5.
            EXPECT_EQ(list->item(i)->font().weight(), i == state ? 75 : 50) << state << " " << i;
            EXPECT_EQ(list->item(i)->font().pixelSize(), 12) << state << " " << i;
            EXPECT_FALSE(list->item(i)->isHidden());
        }
        EXPECT_TRUE(list->selectedItems().isEmpty());
    }

    // The welcome page and anything past the last state hide the list; the
    // welcome page leaves the marks as they were.
    struct Case {
        int state;
        const char* lastIcon;
    };
    for (const Case& c : {Case{0, ":/images/redball.png"}, Case{-1, ":/images/redball.png"},
                          Case{8, ":/images/done.png"}}) {
        // Each case starts from the transfer state, which shows the list and puts the red ball on
        // row 6. State 8 then turns that mark to done although it hides the list.
        steps.SLOT_changeState(Corvid::PAGE_TRANSFER);
        steps.SLOT_changeState(static_cast<Corvid::WizardPageIDs>(c.state));
        EXPECT_FALSE(steps.isVisible()) << c.state;
        EXPECT_EQ(stepIcon(list->item(6)->icon()), stepPicture(c.lastIcon)) << c.state;
    }
}

TEST(WizardStepList, SettingsHideTheLoginAndSynchronizeSteps) {
    QWidget wizard;
    wizard.resize(600, 400);
    WizIconWidget steps(&wizard, 10, 60, 70);
    QListWidget* list = steps.syncPhaseList();
    struct Case {
        int action;
        bool hidden;
    };
    // Action 2 hides rows 5 and 6. It comes twice so that both other values are seen to bring the
    // rows back.
    for (const Case& c : {Case{2, true}, Case{1, false}, Case{2, true}, Case{0, false}}) {
        steps.setSelectedAction(c.action);
        steps.SLOT_changeState(Corvid::PAGE_ACTIVATE);
        for (int i = 1; i < list->count(); ++i)
            EXPECT_EQ(list->item(i)->isHidden(), c.hidden && i >= 5) << c.action << " " << i;
    }
}

TEST(WizardStepList, ClicksSelectNothingAndLeaveNoFocus) {
    QWidget wizard;
    wizard.resize(600, 400);
    WizIconWidget steps(&wizard, 10, 60, 70);
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    steps.SLOT_changeState(Corvid::PAGE_TRANSFER);
    // With the timer stopped and the widget put at its resting place, the list lies inside the
    // window and does not move away under the click.
    steps.slideTimer()->stop();
    steps.move(6, 60);
    QListWidget* list = steps.syncPhaseList();
    for (int row : {2, 6}) {
        // Whatever got a step selected, a click takes it away again.
        list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
        // Focus given in code ignores the NoFocus policy, so the list really can hold it before
        // the click takes it away.
        list->setFocus();
        const QRect rect = list->visualItemRect(list->item(row));
        // visualItemRect() is in viewport coordinates, so the click has to go to the viewport and
        // not to the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty()) << row;
        EXPECT_FALSE(list->hasFocus()) << row;
    }
}
