// The settings window's header, its modal question in a popup frame and its
// framed message box, driven as a person would while they wait for an
// answer.
#include "corvid/ui/bottomframe.h"
#include "corvid/ui/corvidadopteddialog.h"
#include "corvid/ui/dockframe.h"
#include "corvid/ui/messagebox.h"
#include "corvid/ui/tests/printqt.h"
#include "corvid/ui/windowheader.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs an action once the nested loop of a modal call has started.
void questionsWhenAsked(std::function<void()> action) {
    // The zero-delay timer only queues the action, so this has to be called before the blocking
    // exec(). The nested loop inside exec() then runs it, and the action must end that loop or the
    // test never returns. The callers' lambdas capture locals by reference, which holds because
    // those locals outlive exec().
    QTimer::singleShot(0, std::move(action));
}

// The result is null when the question was built without that standard button, and the callers
// click it unchecked, so ask only for buttons given to the constructor.
QPushButton* questionsBoxButton(CorvidAdoptedDialog& question, QDialogButtonBox::StandardButton which) {
    return question.dialog()->bottomRow()->buttonBox()->button(which);
}

// Sends press, move and release straight to the target, with no search for the child under the
// point. A caller that wants to act on a child passes the outer widget and maps the child's point
// into it. Both points are in the target's coordinates, and moveBy is added to the local and the
// global position alike.
void questionsPressAndMove(QWidget* target, const QPoint& press, const QPoint& moveBy) {
    // Taken once before the press, because a window that follows the drag would make a later
    // mapToGlobal() give a different origin.
    const QPoint globalPress = target->mapToGlobal(press);
    QMouseEvent down(QEvent::MouseButtonPress, press, globalPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &down);
    // A move names no button as its cause and reports the held left button in the state argument.
    // The release is the reverse: the left button caused it and none is held any more.
    QMouseEvent move(QEvent::MouseMove, press + moveBy, globalPress + moveBy, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QMouseEvent up(QEvent::MouseButtonRelease, press + moveBy, globalPress + moveBy, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(target, &up);
}

} // namespace

TEST(WindowHeaderStrip, TitleIsPaintedAndItsLabelStaysHidden) {
    WindowHeader header;
    EXPECT_EQ(header.objectName(), QStringLiteral("WindowHeader"));
    EXPECT_EQ(header.height(), 40);
    EXPECT_EQ(header.maximumHeight(), 40);
    header.title(QStringLiteral("Save changes"));
    header.titleVisible(true);
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header, 10000));
    // isHidden() reads the label's own flag, so it still says hidden after titleVisible(true) and
    // show(). The label only holds the text, which the next check reads from it.
    EXPECT_TRUE(header.titleLabel()->isHidden());
    EXPECT_EQ(header.titleLabel()->text(), QStringLiteral("Save changes"));
    EXPECT_EQ(header.exitButton()->size(), QSize(16, 32));
    // The button is 16 px wide, so starting at width - 26 leaves 10 px free on its right, the same
    // distance the icon keeps from the left edge.
    EXPECT_EQ(header.exitButton()->pos(), QPoint(header.width() - 26, 9));
    EXPECT_TRUE(header.exitButton()->text().isEmpty());
    EXPECT_EQ(header.iconLabel()->pos(), QPoint(10, 2));
}

TEST(WindowHeaderStrip, DisabledCloseButtonStaysVisibleAndSilent) {
    WindowHeader header;
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header, 10000));
    // One spy spans both clicks: the count goes to 1 with the enabled button, and must still be 1
    // after the click on the disabled one.
    QSignalSpy clicked(&header, &WindowHeader::buttonClicked);
    QTest::mouseClick(header.exitButton(), Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
    header.buttonEnabled(false);
    QTest::mouseClick(header.exitButton(), Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_TRUE(header.exitButton()->isVisible());
    header.buttonVisible(false);
    EXPECT_FALSE(header.exitButton()->isVisible());
    header.iconVisible(false);
    EXPECT_FALSE(header.iconLabel()->isVisible());
}

TEST(WindowHeaderStrip, LanguageChangeEmptiesTheTitle) {
    WindowHeader header;
    header.title(QStringLiteral("Title"));
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once, so the label can be read on the next line. The caption given
    // through title() does not survive the event, and whoever set it has to set it again.
    QCoreApplication::sendEvent(&header, &change);
    EXPECT_TRUE(header.titleLabel()->text().isEmpty());
}

TEST(AdoptedQuestion, AnswerOfEachButton) {
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    // The question gets this child as its parent rather than the window, so that the checks below
    // can tell the two apart: the question stays with the child while its frame belongs to the
    // window.
    auto* inner = new QWidget(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    // exec() answers 1 for the accepting button and 0 for the others; closing through the header
    // counts as a refusal, just like Discard.
    struct Case {
        const char* what;
        std::function<void(CorvidAdoptedDialog&)> answer;
        int expected;
    } cases[] = {
        {"retry", [](CorvidAdoptedDialog& q) { questionsBoxButton(q, QDialogButtonBox::Retry)->click(); }, 1},
        {"discard", [](CorvidAdoptedDialog& q) { questionsBoxButton(q, QDialogButtonBox::Discard)->click(); }, 0},
        {"header close", [](CorvidAdoptedDialog& q) { q.dialog()->header()->closeButton()->click(); }, 0},
    };
    for (const Case& c : cases) {
        // Buttons are given as pairs of a QDialogButtonBox value and a caption: 524288 is Retry
        // and 8388608 is Discard, which is why questionsBoxButton can find them by their enum
        // names.
        CorvidAdoptedDialog question(QStringLiteral("Question"), QStringLiteral("Try again?"),
                                     {{524288, QStringLiteral("Retry")}, {8388608, QStringLiteral("Discard")}},
                                     inner, 0, QString());
        EXPECT_EQ(question.parent(), inner);
        ASSERT_NE(question.dialog(), nullptr);
        EXPECT_FALSE(question.dialog()->isVisible());
        bool shownWhenAsked = false;
        // The frame is hidden both before and after exec(), so its visibility can only be observed
        // from inside the nested loop. It is stored first, since the answer hides the frame.
        questionsWhenAsked([&] {
            shownWhenAsked = question.dialog()->isVisible();
            c.answer(question);
        });
        EXPECT_EQ(question.exec(), c.expected) << c.what;
        EXPECT_TRUE(shownWhenAsked) << c.what;
        EXPECT_FALSE(question.dialog()->isVisible()) << c.what;
        EXPECT_EQ(question.dialog()->parentWidget(), &window) << c.what;
        // Comparing the flags as one number makes a flag too many fail as well as one missing.
        EXPECT_EQ(static_cast<int>(question.dialog()->windowFlags()), 264203) << c.what;
        EXPECT_EQ(question.dialog()->windowModality(), Qt::ApplicationModal);
    }
}

TEST(AdoptedQuestion, PlainMessageHasOneOkThatAccepts) {
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    // This constructor takes no button list, and the frame then supplies a single OK by itself.
    CorvidAdoptedDialog question(QStringLiteral("Note"), QStringLiteral("Done."), &window, 0, QString());
    const QList<QAbstractButton*> buttons = question.dialog()->bottomRow()->buttonBox()->buttons();
    // Must stop the test on failure, because first() is not allowed on an empty list.
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), QStringLiteral("OK"));
    questionsWhenAsked([&] { buttons.first()->click(); });
    EXPECT_EQ(question.exec(), 1);
}

TEST(AdoptedQuestion, FrameGoesWithTheQuestion) {
    QWidget window;
    // A QPointer turns null when its object is destroyed, so it can watch the frame after the
    // question that created it has left its scope.
    QPointer<CorvidDialog> frame;
    {
        CorvidAdoptedDialog question(QStringLiteral("Note"), QStringLiteral("Asked in a loop"), &window, 0, QString());
        frame = question.dialog();
        questionsWhenAsked([&] { question.dialog()->header()->closeButton()->click(); });
        EXPECT_EQ(question.exec(), 0);
    }
    // The question's destructor does not delete the frame on the spot: it is still there after the
    // block and goes with the deferred deletion. No event loop is running here, so the test has to
    // deliver that deletion itself.
    ASSERT_FALSE(frame.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    // Without any parent the frame is a window of its own.
    CorvidAdoptedDialog orphan(QStringLiteral("Note"), QStringLiteral("No window"), nullptr, 0, QString());
    EXPECT_EQ(orphan.dialog()->parentWidget(), nullptr);
    questionsWhenAsked([&] { orphan.dialog()->bottomRow()->buttonBox()->buttons().first()->click(); });
    EXPECT_EQ(orphan.exec(), 1);
}

TEST(AdoptedQuestion, FrameDestroyedWhileAskingEndsAsRejected) {
    auto window = std::make_unique<QWidget>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 10000));
    CorvidAdoptedDialog question(QStringLiteral("Note"), QStringLiteral("Window goes"), window.get(), 0, QString());
    // The question lives on the stack. Were it still a child of the window, destroying the window
    // would delete it too; detached, it survives and only the frame, which belongs to the window,
    // is lost.
    question.setParent(nullptr);
    // The frame dies while exec() is still waiting on it. exec() has to notice, return 0 and leave
    // dialog() null instead of a dangling pointer.
    questionsWhenAsked([&] { window.reset(); });
    EXPECT_EQ(question.exec(), 0);
    EXPECT_EQ(question.dialog(), nullptr);
}

TEST(FramedMessageBox, ResultOfEachWayOut) {
    using SB = QDialogButtonBox;
    const SB::StandardButtons yesNoCancel = SB::Yes | SB::No | SB::Cancel;
    // Unlike the question's 1 or 0, the box returns the value of the chosen button, such as 16384
    // for Yes. Escape and the header button choose for the user: Cancel where there is one, and
    // No, 65536, when only Yes and No are offered.
    struct Case {
        const char* what;
        SB::StandardButtons buttons;
        std::function<void(MessageBox&)> action;
        int expected;
    } cases[] = {
        {"yes", yesNoCancel, [](MessageBox& b) { b.buttons()->button(SB::Yes)->click(); }, 16384},
        {"no", yesNoCancel, [](MessageBox& b) { b.buttons()->button(SB::No)->click(); }, 65536},
        {"cancel", yesNoCancel, [](MessageBox& b) { b.buttons()->button(SB::Cancel)->click(); }, 4194304},
        {"escape", yesNoCancel, [](MessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, 4194304},
        {"header", yesNoCancel, [](MessageBox& b) { b.header()->exitButton()->click(); }, 4194304},
        {"escape yes/no", SB::Yes | SB::No, [](MessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, 65536},
        {"header yes/no", SB::Yes | SB::No, [](MessageBox& b) { b.header()->exitButton()->click(); }, 65536},
        {"discard", SB::Discard | SB::Cancel, [](MessageBox& b) { b.buttons()->button(SB::Discard)->click(); },
         8388608},
        {"retry", SB::Retry, [](MessageBox& b) { b.buttons()->button(SB::Retry)->click(); }, 524288},
    };
    for (const Case& c : cases) {
        // Each case gets a new box, and its buttons are set before the action runs, because the
        // action looks its button up and clicks it without a null check.
        MessageBox box;
        box.setWindowTitle(QStringLiteral("Save changes"));
        box.setText(QStringLiteral("Do you want to save the changes?"));
        box.setStandardButtons(c.buttons);
        questionsWhenAsked([&] { c.action(box); });
        EXPECT_EQ(box.exec(), c.expected) << c.what;
    }
}

TEST(FramedMessageBox, OkAloneCannotBeDismissed) {
    MessageBox box;
    box.setStandardButtons(QDialogButtonBox::Ok);
    EXPECT_FALSE(box.header()->exitButton()->isEnabled());
    bool openAfterEscape = false;
    // Both attempts to dismiss come first and the visibility is noted before OK is pressed. OK has
    // to be last, since it is what ends the nested loop and lets exec() return 1024.
    questionsWhenAsked([&] {
        QTest::keyClick(&box, Qt::Key_Escape);
        box.header()->exitButton()->click();
        openAfterEscape = box.isVisible();
        box.buttons()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(box.exec(), 1024);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(box.buttons()->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
}

TEST(FramedMessageBox, FormCaptionsAndProgress) {
    MessageBox box;
    EXPECT_EQ(box.objectName(), QStringLiteral("MessageBox"));
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(box.header()->exitButton()->isEnabled());
    EXPECT_EQ(box.label()->font().pixelSize(), 11);
    box.setStandardButtons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel |
                           QDialogButtonBox::Discard | QDialogButtonBox::Retry | QDialogButtonBox::Ok |
                           QDialogButtonBox::Apply);
    // The header button follows the set of buttons: disabled for a box with none and for OK alone,
    // enabled here, where No and Cancel can stand for a dismissal.
    EXPECT_TRUE(box.header()->exitButton()->isEnabled());
    struct Caption {
        QDialogButtonBox::StandardButton button;
        const char* text;
    } captions[] = {{QDialogButtonBox::Yes, "Yes"},         {QDialogButtonBox::No, "No"},
                    {QDialogButtonBox::Cancel, "Cancel"},   {QDialogButtonBox::Discard, "Discard"},
                    {QDialogButtonBox::Retry, "Retry"},     {QDialogButtonBox::Ok, "OK"}};
    for (const Caption& c : captions)
        EXPECT_EQ(box.buttons()->button(c.button)->text(), QString::fromLatin1(c.text));
    // Apply is left out of the table above, so only the presence of some caption is required of
    // it, not its wording.
    EXPECT_FALSE(box.buttons()->button(QDialogButtonBox::Apply)->text().isEmpty());

    box.setWindowTitle(QStringLiteral("Header title"));
    EXPECT_EQ(box.header()->titleLabel()->text(), QStringLiteral("Header title"));
    // The title goes to the header's label and does not become the window's own title, so code
    // that needs it has to read the header.
    EXPECT_NE(box.windowTitle(), QStringLiteral("Header title"));

    EXPECT_TRUE(box.progressBar()->isHidden());
    EXPECT_EQ(box.progressBar()->value(), 0);
    // Progress is a fraction of one: 0.5 becomes 50 on the bar. Setting it does not reveal the
    // bar, which takes progressVisible(true). The checks use isHidden() because the box itself is
    // never shown, and isVisible() would be false throughout.
    box.progress(0.5);
    EXPECT_EQ(box.progressBar()->value(), 50);
    EXPECT_TRUE(box.progressBar()->isHidden());
    box.progressVisible(true);
    EXPECT_FALSE(box.progressBar()->isHidden());
    box.closeButtonVisible(false);
    EXPECT_TRUE(box.header()->exitButton()->isHidden());
    box.buttonsOrientation(Qt::Vertical);
    EXPECT_EQ(box.buttons()->orientation(), Qt::Vertical);

    box.setText(QStringLiteral("Text"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&box, &change);
    EXPECT_TRUE(box.label()->text().isEmpty());
}

// Shown with its progress at 40 %: the last button keeps off the right
// edge, and the bar is wide enough that its filled part ends clear of the
// percentage in its middle.
TEST(FramedMessageBox, ButtonsOffTheEdgeAndABarThatReads) {
    MessageBox box;
    box.setText(QStringLiteral("Saving the settings..."));
    box.setStandardButtons(QDialogButtonBox::Cancel);
    box.progress(0.4);
    box.progressVisible(true);
    box.show();
    // Lets the layout settle, so that the positions and widths below are the final ones.
    QCoreApplication::processEvents();
    QPushButton* cancel = box.buttons()->button(QDialogButtonBox::Cancel);
    const QRect button(cancel->mapTo(&box, QPoint(0, 0)), cancel->size());
    // QRect::right() is the last pixel inside the button, hence the - 1: in a box 300 px wide a
    // button ending at pixel 291 leaves 300 - 1 - 291 = 8 free pixels.
    EXPECT_GE(box.width() - 1 - button.right(), 8) << button.right() << " of " << box.width();
    QProgressBar* bar = box.progressBar();
    const int filledEnd = bar->width() * 4 / 10;
    // The text is centred, so it starts at half of what it leaves free. With a text 30 px wide, a
    // 200 px bar fills to 80 and the text starts at 85, which passes; a 100 px bar fills to 40 but
    // its text starts at 35. The bar needs more than five times the text's width.
    const int textStart = (bar->width() - bar->fontMetrics().horizontalAdvance(bar->text())) / 2;
    EXPECT_LT(filledEnd, textStart) << bar->width();
}

TEST(FramedMessageBox, OnlyTheHeaderDrags) {
    MessageBox box;
    box.setStandardButtons(QDialogButtonBox::Ok);
    box.move(100, 100);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, 10000));
    // Read after the window is exposed, so that a position adjusted while showing does not count
    // as a drag.
    const QPoint start = box.pos();
    const QSize size = box.size();
    // On the text: the event reaches the box from the label, which does
    // not take it.
    questionsPressAndMove(&box, box.label()->mapTo(&box, QPoint(2, 2)), QPoint(30, 40));
    EXPECT_EQ(box.pos(), start);
    // Same target and same offset as before; only the starting point differs, 20 px down in the
    // header. The box must follow by exactly the offset and keep its size.
    questionsPressAndMove(&box, box.header()->mapTo(&box, QPoint(100, 20)), QPoint(30, 40));
    EXPECT_EQ(box.pos(), start + QPoint(30, 40));
    EXPECT_EQ(box.size(), size);
}
