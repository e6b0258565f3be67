// The popup frame: how it builds, sizes and places itself, how its buttons,
// header and content talk, and the text message built on it.
#include "corvid/ui/bottomframe.h"
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/dockframe.h"
#include "corvid/ui/tests/printqt.h"
#include "corvid/ui/tests/protocolcontent.h"
#include "corvid/ui/textframe.h"
#include "corvid/ui/tools.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

using ButtonMap = CorvidDialog::ButtonMap;

// Passing no parent makes the frame a window of its own, so the returned pointer is its sole
// owner. Content is still to be set by the caller, and the two flags decide separately whether
// accepting and rejecting also close the frame.
std::unique_ptr<CorvidDialog> dialogTopLevel(const ButtonMap& buttons, bool closeOnAccept, bool closeOnReject,
                                             const QString& title = QStringLiteral("Title")) {
    return std::make_unique<CorvidDialog>(title, buttons, false, closeOnAccept, nullptr, 0, QString(),
                                          closeOnReject);
}

// The key is the number of a QDialogButtonBox standard button, and the result is null when the box
// has no such button. The map the frame was built with must not be empty, because a frame without
// buttons has no bottom row to ask. Custom buttons, added with key 0, are reached through the
// box's list instead.
QPushButton* dialogButton(CorvidDialog& dialog, int id) {
    return dialog.bottomRow()->buttonBox()->button(static_cast<QDialogButtonBox::StandardButton>(id));
}

// Waits up to ten seconds for the window to be exposed, since clicks, drags and the window handle
// need a real window on the screen. A timeout is recorded as a failure but does not end the
// calling test.
void dialogShow(QWidget& widget) {
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget, 10000));
}

// Puts a ProtocolContent of 300 x 80 into the frame and shows it.
ProtocolContent* dialogShowContent(CorvidDialog& dialog) {
    auto* content = new ProtocolContent;
    // The size is set before the content is handed over, because the frame builds itself around
    // the size it finds there.
    content->resize(300, 80);
    dialog.setContent(content);
    dialogShow(dialog);
    return content;
}

// Presses at a point of a widget and moves, button held, to a global point.
void dialogDrag(QWidget* widget, const QPoint& press, const QPoint& globalTarget) {
    // The events are built by hand and sent synchronously, so the global positions are exactly
    // those asked for, wherever the real cursor is, and the frame has already moved when the call
    // returns.
    QMouseEvent down(QEvent::MouseButtonPress, press, widget->mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    // A move names no button as its cause but lists the left one as held, which is how Qt tells a
    // drag from plain hovering.
    QMouseEvent move(QEvent::MouseMove, widget->mapFromGlobal(globalTarget), globalTarget, Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    // The local point is worked out anew: the move may have shifted the widget, so the same global
    // target now lies elsewhere inside it.
    QMouseEvent up(QEvent::MouseButtonRelease, widget->mapFromGlobal(globalTarget), globalTarget, Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
}

} // namespace

// Runs each key through all four pairs of closing flags, 8 x 4 = 32 frames. Each frame is new,
// since a click may close it and the spies must count from zero.
TEST(CorvidDialogButtons, EveryKeyAcceptsOrRejectsAndClosesAsAsked) {
    struct Case {
        int key;
        bool accepts;
    } keys[] = {{1024, true},   {2048, true},     {16384, true},   {524288, true},
                {65536, false}, {2097152, false}, {4194304, false},
                // Discard: destructive in the box, a rejection here.
                {8388608, false}};
    for (const Case& c : keys) {
        for (const bool closeOnAccept : {true, false}) {
            for (const bool closeOnReject : {true, false}) {
                auto dialog = dialogTopLevel({{c.key, QStringLiteral("Caption")}}, closeOnAccept, closeOnReject);
                dialog->setContent(new SilentContent(QSize(300, 80)));
                dialogShow(*dialog);
                // The spies are attached after showing, so they count only what the click causes.
                QSignalSpy accepted(dialog.get(), &CorvidDialog::SIGNAL_accepted);
                QSignalSpy rejected(dialog.get(), &CorvidDialog::SIGNAL_rejected);
                QSignalSpy closed(dialog.get(), &CorvidDialog::SIGNAL_closed);
                QPushButton* button = dialogButton(*dialog, c.key);
                // Has to stop the test here, as the following lines use the button.
                ASSERT_NE(button, nullptr) << c.key;
                EXPECT_EQ(button->text(), QStringLiteral("Caption"));
                QTest::mouseClick(button, Qt::LeftButton);
                // Only the flag of the button's own side counts. Key 65536 rejects, so with close
                // on accept set and close on reject clear it emits one rejection, no closed
                // signal, and the frame stays visible.
                const bool closes = c.accepts ? closeOnAccept : closeOnReject;
                const std::string where = std::to_string(c.key) + (closeOnAccept ? " A" : " -") +
                                          (closeOnReject ? "R" : "-");
                EXPECT_EQ(accepted.size(), c.accepts ? 1 : 0) << where;
                EXPECT_EQ(rejected.size(), c.accepts ? 0 : 1) << where;
                EXPECT_EQ(closed.size(), closes ? 1 : 0) << where;
                EXPECT_EQ(dialog->isVisible(), !closes) << where;
            }
        }
    }
}

// Key 0 makes a custom button without a standard role, so the content is told the button's
// position rather than an acceptance or rejection. Both closing flags are set, which shows that a
// custom button does not close the frame through either of them.
TEST(CorvidDialogButtons, CustomButtonsReportTheirPlaceInTheBox) {
    auto dialog = dialogTopLevel({{0, QStringLiteral("First")}}, true, true);
    dialog->bottomRow()->addButton(0, QStringLiteral("Second"), QString());
    dialog->bottomRow()->addButton(0, QStringLiteral("Third"), QString());
    dialog->bottomRow()->addButton(0, QStringLiteral("Fourth"), QStringLiteral("tip"));
    ProtocolContent* content = dialogShowContent(*dialog);
    QSignalSpy accepted(dialog.get(), &CorvidDialog::SIGNAL_accepted);
    const QList<QAbstractButton*> buttons = dialog->bottomRow()->buttonBox()->buttons();
    ASSERT_EQ(buttons.size(), 4);
    for (QAbstractButton* button : buttons)
        QTest::mouseClick(button, Qt::LeftButton);
    // Each counter is 1 after four clicks: a button reports its own place only, and the fourth
    // must not be counted under one of the first three.
    EXPECT_EQ(content->button[0], 1);
    EXPECT_EQ(content->button[1], 1);
    EXPECT_EQ(content->button[2], 1);
    EXPECT_TRUE(accepted.isEmpty());
    EXPECT_TRUE(dialog->isVisible());
}

// SLOT_enableClose swaps whatever buttons the frame had, here Yes and No, for a single Close.
TEST(CorvidDialogButtons, EnableCloseLeavesOneCloseButtonThatRejectsOnce) {
    auto dialog = dialogTopLevel({{16384, QStringLiteral("Yes")}, {65536, QStringLiteral("No")}}, true, true);
    dialog->setContent(new SilentContent(QSize(300, 80)));
    dialogShow(*dialog);
    dialog->SLOT_enableClose();
    // The list is read after the swap, because the buttons from before it are no longer in the
    // box.
    const QList<QAbstractButton*> buttons = dialog->bottomRow()->buttonBox()->buttons();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), QStringLiteral("Close"));
    EXPECT_EQ(dialog->bottomRow()->buttonBox()->standardButton(buttons.first()), QDialogButtonBox::Close);
    QSignalSpy rejected(dialog.get(), &CorvidDialog::SIGNAL_rejected);
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    // Exactly one: a button wired up twice would show as two rejections.
    EXPECT_EQ(rejected.size(), 1);
    EXPECT_FALSE(dialog->isVisible());
}

// The content changes the frame's buttons through signals, naming them by standard button to
// disable them and by position to modify them. Everything works on a frame that has not been shown
// yet.
TEST(CorvidDialogButtons, DisableAndModifyFromTheContent) {
    auto dialog = dialogTopLevel({{1024, QStringLiteral("OK")}, {4194304, QStringLiteral("Cancel")}}, true, true);
    auto* content = new ProtocolContent;
    content->resize(300, 80);
    dialog->setContent(content);
    emit content->SIGNAL_disableButton(QDialogButtonBox::Ok, true);
    EXPECT_FALSE(dialogButton(*dialog, 1024)->isEnabled());
    emit content->SIGNAL_disableButton(QDialogButtonBox::Ok, false);
    EXPECT_TRUE(dialogButton(*dialog, 1024)->isEnabled());
    // The box has no Retry button; the request must simply pass without effect.
    emit content->SIGNAL_disableButton(QDialogButtonBox::Retry, true);

    // Position 0 in the box's role order is the accepting OK.
    emit content->SIGNAL_modifyButton(0, QStringLiteral("Go"), false, true);
    // After position and caption the signal carries enabled, then visible: false, true gives a
    // disabled button that still shows, and true, false below hides an enabled one.
    EXPECT_EQ(dialogButton(*dialog, 1024)->text(), QStringLiteral("Go"));
    EXPECT_FALSE(dialogButton(*dialog, 1024)->isEnabled());
    emit content->SIGNAL_modifyButton(1, QStringLiteral("Stop"), true, false);
    EXPECT_EQ(dialogButton(*dialog, 4194304)->text(), QStringLiteral("Stop"));
    // Asks for isHidden because the frame was never shown: isVisible would be false for every
    // button and prove nothing.
    EXPECT_TRUE(dialogButton(*dialog, 4194304)->isHidden());
    // With two buttons the valid positions are 0 and 1, so 2 and -1 lie just outside either end
    // and must be ignored.
    emit content->SIGNAL_modifyButton(2, QStringLiteral("None"), true, true);
    emit content->SIGNAL_modifyButton(-1, QStringLiteral("None"), true, true);
    EXPECT_EQ(dialogButton(*dialog, 1024)->text(), QStringLiteral("Go"));
}

// The header's button always tells the content and the outside of a rejection; the flag decides
// only whether the frame then disappears.
TEST(CorvidDialogHeader, CloseAlwaysRejectsAndClosesOnlyWhenAsked) {
    for (const bool closeOnReject : {true, false}) {
        auto dialog = dialogTopLevel({{1024, QStringLiteral("OK")}}, true, closeOnReject);
        ProtocolContent* content = dialogShowContent(*dialog);
        QSignalSpy rejected(dialog.get(), &CorvidDialog::SIGNAL_rejected);
        QSignalSpy accepted(dialog.get(), &CorvidDialog::SIGNAL_accepted);
        QSignalSpy hidden(dialog->header(), &DockFrame::SIGNAL_show);
        QTest::mouseClick(dialog->header()->closeButton(), Qt::LeftButton);
        EXPECT_EQ(rejected.size(), 1) << closeOnReject;
        EXPECT_TRUE(accepted.isEmpty());
        EXPECT_EQ(content->rejected, 1) << closeOnReject;
        // The header announces false on every press of its button, even when the frame stays open,
        // so this signal alone does not tell that the frame is gone. The size is asserted because
        // the next line reads the first entry.
        ASSERT_EQ(hidden.size(), 1);
        EXPECT_FALSE(hidden.first().at(0).toBool());
        EXPECT_EQ(dialog->isVisible(), !closeOnReject);
    }
}

// The window system's close goes the header button's way where the content
// decides on closing, and closes the others at once; a close the program
// asks for itself always closes.
TEST(CorvidDialogHeader, TheWindowSystemsCloseIsTheHeadersWhereTheContentDecides) {
    struct Case {
        bool closeOnReject;
        bool bySystem;
        bool closes;
        int rejected;
    };
    // Traced for the first row: the system's close is turned down, so closed counts 0 and the
    // frame stays, and one rejection reaches the content, which may then close. In the other two
    // rows the frame closes and no rejection is sent.
    const Case cases[] = {{false, true, false, 1}, {true, true, true, 0}, {false, false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bySystem ? "system" : "program") << " close, close on reject "
                                        << c.closeOnReject);
        auto dialog = dialogTopLevel({{2097152, QStringLiteral("Close")}}, true, c.closeOnReject);
        // The frame must be shown before the close below, since the window handle exists only once
        // the native window has been made.
        ProtocolContent* content = dialogShowContent(*dialog);
        QSignalSpy rejected(dialog.get(), &CorvidDialog::SIGNAL_rejected);
        QSignalSpy closed(dialog.get(), &CorvidDialog::SIGNAL_closed);
        if (c.bySystem)
            dialog->windowHandle()->close();
        else
            dialog->close();
        // The header's button is pressed from the event loop.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        // The event loop ran in every case, so a late press of the header's button would also be
        // caught in the rows that expect no rejection.
        EXPECT_EQ(closed.size(), c.closes ? 1 : 0);
        EXPECT_EQ(dialog->isVisible(), !c.closes);
        EXPECT_EQ(content->rejected, c.rejected);
        EXPECT_EQ(rejected.size(), c.rejected);
    }
}

TEST(CorvidDialogHeader, ContentSetsTitleAndIconAndClosesTheFrame) {
    auto dialog = dialogTopLevel({{1024, QStringLiteral("OK")}}, true, true);
    ProtocolContent* content = dialogShowContent(*dialog);
    emit content->SIGNAL_setTitle(QStringLiteral("New title"));
    EXPECT_EQ(dialog->header()->title(), QStringLiteral("New title"));
    QPixmap icon(10, 10);
    icon.fill(Qt::red);
    emit content->SIGNAL_setIcon(icon);
    // The icon keeps its own size, it is not scaled to fit the header.
    EXPECT_EQ(dialog->header()->iconLabel()->pixmap(Qt::ReturnByValue).size(), QSize(10, 10));
    QTest::mouseClick(dialogButton(*dialog, 1024), Qt::LeftButton);
    EXPECT_EQ(content->accepted, 1);
    // Accepting has just closed the frame, so it is shown again; otherwise the content's close
    // signal would be tried on a frame already hidden.
    dialogShow(*dialog);
    QSignalSpy closed(dialog.get(), &CorvidDialog::SIGNAL_closed);
    emit content->SIGNAL_close();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(dialog->isVisible());
}

TEST(CorvidDialogHeader, HelpButtonSitsLeftOfCloseAndOpensHelp) {
    auto dialog = dialogTopLevel({{1024, QStringLiteral("OK")}}, true, true);
    dialog->setContent(new SilentContent(QSize(300, 80)));
    dialog->showHelpButton();
    // The second call is deliberate: asking again must not add another button, which the count of
    // one below checks.
    dialog->showHelpButton();
    QPushButton* help = dialog->header()->helpButton();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(dialog->header()->findChildren<QPushButton*>(QStringLiteral("pbDockHelp")).size(), 1);
    // Both buttons hang on the header's right edge. In a header 300 wide, close sits at x 274 and
    // help at x 249, both at y 9.
    EXPECT_EQ(help->pos(), dialog->header()->closeButton()->pos() - QPoint(25, 0));
    EXPECT_EQ(dialog->header()->closeButton()->pos(), QPoint(dialog->header()->width() - 26, 9));
    dialogShow(*dialog);
    QSignalSpy openHelp(dialog.get(), &CorvidDialog::SIGNAL_openHelp);
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_EQ(openHelp.size(), 1);
}

// The frame's new position is the global target less the point where the header was pressed. Only
// the height has a lower limit; sideways the frame follows freely.
TEST(CorvidDialogHeader, DragMovesTheFrameButNeverAboveTwentyTwo) {
    auto dialog = dialogTopLevel({{1024, QStringLiteral("OK")}}, true, true);
    dialog->setContent(new SilentContent(QSize(300, 80)));
    dialog->move(200, 200);
    dialogShow(*dialog);
    DockFrame* header = dialog->header();
    const QPoint press(40, 20);
    dialogDrag(header, press, QPoint(300, 320));
    EXPECT_EQ(dialog->pos(), QPoint(300 - 40, 320 - 20));
    // Unlimited, this would give (110, -15); the height is held at 22, so the header stays within
    // reach.
    dialogDrag(header, press, QPoint(150, 5));
    EXPECT_EQ(dialog->pos(), QPoint(150 - 40, 22));
}

// The frame adds a border of one pixel on each side, and 50 pixels each for a header and a bottom
// row where it has them. Having no parent brings the header, window status and application
// modality; a non-empty map brings the bottom row.
TEST(CorvidDialogLayout, SizesAroundTheContent) {
    struct Case {
        bool topLevel;
        bool withButtons;
        int headerHeight;
        int bottomHeight;
    } cases[] = {{true, true, 50, 50}, {true, false, 50, 0}, {false, true, 0, 50}, {false, false, 0, 0}};
    for (const Case& c : cases) {
        // Must be declared before the dialog. Locals go in reverse order, so the dialog leaves its
        // parent first; the other way round the owner would delete a child that lives on the
        // stack.
        QWidget owner;
        const ButtonMap buttons = c.withButtons ? ButtonMap{{1024, QStringLiteral("OK")}} : ButtonMap{};
        CorvidDialog dialog(QStringLiteral("Title"), buttons, true, c.topLevel ? nullptr : &owner, 0, QString(),
                            true);
        auto* content = new SilentContent(QSize(400, 120));
        dialog.setContent(content);
        const std::string where = std::string(c.topLevel ? "top" : "child") + (c.withButtons ? "+buttons" : "");
        EXPECT_EQ(content->objectName(), QStringLiteral("dialogContent"));
        // Width is 400 + 2 throughout. Heights are 50 + 120 + 50 + 2 = 222 with both rows, 172
        // with either one and 122 with none.
        EXPECT_EQ(dialog.size(), QSize(402, c.headerHeight + 120 + c.bottomHeight + 2)) << where;
        EXPECT_EQ(content->geometry(), QRect(1, c.headerHeight + 1, 400, 120)) << where;
        EXPECT_EQ(dialog.header() != nullptr, c.topLevel) << where;
        EXPECT_EQ(dialog.bottomRow() != nullptr, c.withButtons) << where;
        EXPECT_EQ(dialog.isWindow(), c.topLevel) << where;
        EXPECT_EQ(dialog.windowModality(), c.topLevel ? Qt::ApplicationModal : Qt::NonModal) << where;
        // The logo needs a header and a bottom row.
        EXPECT_EQ(dialog.logo() != nullptr, c.topLevel && c.withButtons) << where;
        if (dialog.header()) {
            EXPECT_EQ(dialog.header()->geometry(), QRect(1, 1, 400, 50)) << where;
        }
        if (dialog.bottomRow()) {
            // The bottom row starts right under the content: 1 + 50 + 120 = 171 with a header, 121
            // without.
            EXPECT_EQ(dialog.bottomRow()->geometry(), QRect(1, c.headerHeight + 121, 400, 50)) << where;
        }
    }
}

TEST(CorvidDialogLayout, LogoFollowsTheServiceMode) {
    for (const int mode : {0, 1}) {
        CorvidDialog dialog(QStringLiteral("Title"), {{1024, QStringLiteral("OK")}}, true, nullptr, mode, QString(),
                            true);
        ASSERT_NE(dialog.logo(), nullptr);
        const QPixmap expected(mode == 1 ? QStringLiteral(":/images/stridewell_logo.png")
                                         : QStringLiteral(":/images/orvo.png"));
        // Pixmaps have no comparison of their own, so both are turned into images first.
        EXPECT_EQ(dialog.logo()->pixmap(Qt::ReturnByValue).toImage(), expected.toImage()) << mode;
        EXPECT_EQ(dialog.logo()->geometry(), QRect(QPoint(20, 18), expected.size()));
    }
}

// The content's width is cut to 680 first and then raised to what the title needs, so the title
// wins over the cut. The frame, header and bottom row all follow the resulting width.
TEST(CorvidDialogLayout, WidthIsCutAtSixEightyUnlessTheTitleNeedsMore) {
    const QString shortTitle = QStringLiteral("Note");
    const QString longTitle = QString(QStringLiteral("A very long title for this message ")).repeated(3);
    const int longMinimum = DockFrame(nullptr, longTitle).minimumWidth();
    // Guards the last case: if the long title fitted into 680, that case could not show the title
    // overriding the cut.
    ASSERT_GT(longMinimum, 680);
    EXPECT_GE(longMinimum, QFontMetrics(Tools::headerFont()).horizontalAdvance(longTitle) + 100);
    const int shortMinimum = DockFrame(nullptr, shortTitle).minimumWidth();
    struct Case {
        QString title;
        int contentWidth;
        int expected;
    } cases[] = {
        {shortTitle, 800, 680}, {shortTitle, 680, 680},          {shortTitle, 500, 500},
        {shortTitle, 10, shortMinimum}, {longTitle, 300, longMinimum},
    };
    // Content 800 wide ends at 680 in a frame of 682; content 10 wide is stretched to the short
    // title's minimum.
    for (const Case& c : cases) {
        auto dialog = dialogTopLevel({{1024, QStringLiteral("OK")}}, true, true, c.title);
        auto* content = new SilentContent(QSize(c.contentWidth, 60));
        dialog->setContent(content);
        EXPECT_EQ(content->width(), c.expected) << c.contentWidth;
        EXPECT_EQ(dialog->width(), c.expected + 2) << c.contentWidth;
        EXPECT_EQ(dialog->header()->width(), c.expected);
        EXPECT_EQ(dialog->bottomRow()->width(), c.expected);
    }
}

// A frame placed near its parent leaves that place for the bottom-right corner when its content
// grows. The expected positions count on a screen of 800 x 600, with margins of 20 to the right
// and 50 below.
TEST(CorvidDialogLayout, GrowingContentMovesTheFrameToTheCorner) {
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    dialogShow(parent);
    auto dialog = dialogTopLevel({{1024, QStringLiteral("OK")}}, true, true);
    auto* content = new ProtocolContent;
    content->resize(300, 80);
    dialog->setContent(content);
    Tools::placeNearParent(dialog.get(), &parent);
    // Makes sure the frame does not start in the corner, or the move checked below would prove
    // nothing.
    ASSERT_NE(dialog->pos(), QPoint(800 - dialog->width() - 20, 600 - dialog->height() - 50));
    const int bottomBefore = dialog->bottomRow()->y();

    content->grow(QSize(350, 130));
    EXPECT_EQ(content->size(), QSize(350, 130));
    EXPECT_EQ(dialog->size(), QSize(352, 50 + 130 + 50 + 2));
    EXPECT_EQ(dialog->bottomRow()->y(), bottomBefore + 50);
    EXPECT_EQ(dialog->header()->width(), 350);
    EXPECT_EQ(dialog->bottomRow()->width(), 350);
    // That is (428, 318): the corner is reckoned from the grown frame of 352 x 232, so the resize
    // has to come before the move.
    EXPECT_EQ(dialog->pos(), QPoint(800 - 352 - 20, 600 - 232 - 50));

    // Narrower hints never narrow the frame; the height follows the hint.
    content->grow(QSize(200, 100));
    EXPECT_EQ(dialog->size(), QSize(352, 50 + 100 + 50 + 2));
    // 20 below the first position, as the content went from 80 to 130 and back to 100 high.
    EXPECT_EQ(dialog->bottomRow()->y(), bottomBefore + 20);
}

// A content without the frame's signals and slots is allowed: buttons still work, and the size is
// 300 + 2 by 50 + 80 + 50 + 2.
TEST(CorvidDialogLayout, ContentWithoutTheProtocolIsLeftAlone) {
    auto dialog = dialogTopLevel({{1024, QStringLiteral("OK")}}, true, true);
    auto* content = new SilentContent(QSize(300, 80));
    dialog->setContent(content);
    dialogShow(*dialog);
    QSignalSpy accepted(dialog.get(), &CorvidDialog::SIGNAL_accepted);
    QTest::mouseClick(dialogButton(*dialog, 1024), Qt::LeftButton);
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_EQ(dialog->size(), QSize(302, 182));
}

TEST(CorvidDialogTiming, DelayedHideIsOneFifteenSecondShot) {
    auto dialog = dialogTopLevel({{1024, QStringLiteral("OK")}}, true, true);
    dialog->setContent(new SilentContent(QSize(300, 80)));
    dialogShow(*dialog);
    dialog->SLOT_delayedHide();
    const QList<QTimer*> timers = dialog->findChildren<QTimer*>(QStringLiteral("delayedHideTimer"));
    // The timer is found by its object name among the frame's children, so renaming it breaks this
    // test.
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers.first()->interval(), 15000);
    EXPECT_TRUE(timers.first()->isSingleShot());
    EXPECT_TRUE(timers.first()->isActive());
    // Shown again in between: the shot still hides it (brought forward
    // here rather than waited for).
    dialog->hide();
    dialog->show();
    // Restarting the same timer with one millisecond keeps its connection, so what is tested is
    // the real shot surviving a hide and show.
    timers.first()->start(1);
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog->isVisible(); }, 20000));
}

TEST(CorvidDialogTextMessage, EmptyMapGivesOneOkThatAcceptsAndCloses) {
    // The dialog comes back hidden and belongs to the caller, hence the smart pointer.
    std::unique_ptr<CorvidDialog> dialog(CorvidDialog::createTextDialog(
        QStringLiteral("Title"), QStringLiteral("Text"), ButtonMap(), nullptr, 0, QString()));
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_NE(dialog->header(), nullptr);
    ASSERT_NE(dialog->bottomRow(), nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    // A text message carries no logo, although it has both the header and the bottom row.
    EXPECT_EQ(dialog->logo(), nullptr);
    auto* text = qobject_cast<TextFrame*>(dialog->content());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->label()->text(), QStringLiteral("Text"));
    const QList<QAbstractButton*> buttons = dialog->bottomRow()->buttonBox()->buttons();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), QStringLiteral("OK"));
    // Bottom-right corner without a visible parent.
    EXPECT_EQ(dialog->pos(), QPoint(800 - dialog->width() - 20, 600 - dialog->height() - 50));
    dialogShow(*dialog);
    QSignalSpy accepted(dialog.get(), &CorvidDialog::SIGNAL_accepted);
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_FALSE(dialog->isVisible());
}

TEST(CorvidDialogTextMessage, CentredBelowAVisibleParent) {
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    dialogShow(parent);
    std::unique_ptr<CorvidDialog> dialog(CorvidDialog::createTextDialog(
        QStringLiteral("Title"), QStringLiteral("Text"), {{16384, QStringLiteral("Yes")}}, &parent, 0, QString()));
    // The given widget serves for placing only and does not become the Qt parent; were it the
    // parent, both it and the smart pointer would own the dialog.
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    // The parent's centre is (400, 300); the dialog is centred on it and then lowered by 20.
    EXPECT_EQ(dialog->pos(), QPoint(100 + 300 - dialog->width() / 2, 100 + 200 - dialog->height() / 2 + 20));
}

TEST(CorvidDialogTextMessage, ClicksReachTheReceiverOnlyWhileClickable) {
    std::unique_ptr<CorvidDialog> dialog(CorvidDialog::createTextDialog(
        QStringLiteral("Title"), QStringLiteral("Click me"), ButtonMap(), nullptr, 0, QString()));
    dialogShow(*dialog);
    MessageClickReceiver receiver;
    auto* text = qobject_cast<TextFrame*>(dialog->content());
    ASSERT_NE(text, nullptr);
    dialog->setMessageClickable(&receiver, true);
    QTest::mouseClick(text->label(), Qt::LeftButton);
    EXPECT_EQ(receiver.clicks, 1);
    // Turning it off must undo the earlier routing, so the second click leaves the count at 1.
    dialog->setMessageClickable(&receiver, false);
    QTest::mouseClick(text->label(), Qt::LeftButton);
    EXPECT_EQ(receiver.clicks, 1);
    // Not a text message: nothing to route.
    auto other = dialogTopLevel({{1024, QStringLiteral("OK")}}, true, true);
    other->setContent(new SilentContent(QSize(300, 80)));
    other->setMessageClickable(&receiver, true);
}

// A wide picture lies at the frame's origin with the text starting at 250, over it; a small one
// sits at (20, 20) with the text to its right. The frame is sized in the constructor, without
// being shown.
TEST(TextFrameLayout, PictureDecidesWidthAndWhereTheTextBegins) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The frame takes a path, so the picture is saved to a temporary folder. The file is named by
    // width alone: two pictures of equal width but different height would overwrite each other.
    auto picture = [&folder](int width, int height) {
        QPixmap pixmap(width, height);
        pixmap.fill(Qt::gray);
        const QString path = folder.filePath(QStringLiteral("picture%1.png").arg(width));
        EXPECT_TRUE(pixmap.save(path));
        return path;
    };
    struct Case {
        int pictureWidth;
        int pictureHeight;
        int frameWidth;
        QPoint textAt;
        QPoint pictureAt;
    } cases[] = {
        {400, 300, 550, {250, 40}, {0, 0}},  // a backdrop
        {48, 48, 320, {68, 40}, {20, 20}},   // an icon
    };
    for (const Case& c : cases) {
        TextFrame frame(QStringLiteral("Message text"), nullptr, picture(c.pictureWidth, c.pictureHeight));
        // A frame that was never shown has not laid out its children yet; without this the
        // positions read below would not be settled.
        frame.layout()->activate();
        EXPECT_EQ(frame.width(), c.frameWidth) << c.pictureWidth;
        EXPECT_EQ(frame.label()->pos(), c.textAt) << c.pictureWidth;
        ASSERT_NE(frame.pictureLabel(), nullptr);
        EXPECT_EQ(frame.pictureLabel()->geometry(), QRect(c.pictureAt, QSize(c.pictureWidth, c.pictureHeight)));
        EXPECT_TRUE(frame.label()->alignment() & Qt::AlignTop);
    }
    TextFrame icon(QStringLiteral("Message text"), nullptr, picture(48, 48));
    // Picture and text share 300 pixels, so 252 remain for the text: it starts at 20 + 48 = 68 and
    // ends at 320, the frame's width.
    EXPECT_EQ(icon.label()->width(), 300 - 48);
    // The text is at least as high as the icon, so a short message cannot make the frame cut the
    // picture off.
    EXPECT_GE(icon.label()->minimumHeight(), 48);

    TextFrame plain(QStringLiteral("Plain"), nullptr);
    EXPECT_EQ(plain.pictureLabel(), nullptr);
    EXPECT_EQ(plain.size(), QSize(320, 45));
    EXPECT_EQ(plain.label()->objectName(), QStringLiteral("lblText"));
    EXPECT_TRUE(plain.label()->wordWrap());
    EXPECT_EQ(plain.label()->font().pixelSize(), 11);
}
