// The training computer strip, the progress frame and the wrapping check
// box: their sizes, the first slide of the strip and what their slots show.
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/progressbarframe.h"
#include "corvid/ui/tests/printqt.h"
#include "corvid/ui/tools.h"
#include "corvid/ui/trainingcomputerinfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Builds each small widget directly, calls its slots and reads back sizes, positions, texts and
// states. The strip comes in a full look, chosen by 0, with icon, model and identifier, and a
// compact one, chosen by 1, with a single label. Where geometry or pixels matter, the parent is
// shown and pending events are processed before anything is measured. Two tests set a style sheet
// on the whole application and clear it at the end, because it would change the measurements of
// the tests that follow.
TEST(TrainingComputerInfoStrip, FullLookSizeAndHiddenStart) {
    struct Case {
        int width;
        QSize size;
    };
    // A width of 0 selects the strip's own 215 px, while 158 is taken as given. The height is 40
    // either way.
    for (const Case& c : {Case{0, QSize(215, 40)}, Case{158, QSize(158, 40)}}) {
        QWidget parent;
        TrainingComputerInfo strip(0, &parent, c.width);
        EXPECT_EQ(strip.size(), c.size) << c.width;
        // At y -45 a strip 40 px high ends at -6, wholly above the parent's area, which is where
        // the first slide starts from.
        EXPECT_EQ(strip.pos(), QPoint(10, -45)) << c.width;
        EXPECT_FALSE(strip.compact());
        EXPECT_NE(strip.identifierLabel(), nullptr);
    }
}

TEST(TrainingComputerInfoStrip, FirstShowSlidesDownLaterShowsStay) {
    QWidget parent;
    parent.resize(400, 200);
    // A child only counts as visible while its parent is, so the parent is shown before the strip.
    parent.show();
    TrainingComputerInfo strip(0, &parent);
    strip.SLOT_show(true);
    EXPECT_TRUE(strip.isVisible());
    auto* slide = parent.findChild<QPropertyAnimation*>();
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->duration(), 300);
    EXPECT_EQ(slide->easingCurve().type(), QEasingCurve::InOutQuad);
    // The slide runs on the event loop, so the end is polled. At y -5 the strip's top 5 px stay
    // above the parent's edge and 35 px show.
    QTRY_COMPARE_WITH_TIMEOUT(strip.pos(), QPoint(10, -5), 10000);

    strip.SLOT_show(false);
    EXPECT_FALSE(strip.isVisible());
    // Hiding leaves the strip in its place instead of returning it to -45, which is why the next
    // show has no distance to cover.
    EXPECT_EQ(strip.pos(), QPoint(10, -5));
    strip.SLOT_show(true);
    // The second slide begins where it ends.
    QList<QPropertyAnimation*> slides = parent.findChildren<QPropertyAnimation*>();
    // The finished first slide still exists, so the newest one is the last of the list.
    ASSERT_EQ(slides.size(), 2);
    EXPECT_EQ(slides.last()->startValue().toRect(), slides.last()->endValue().toRect());
    QTRY_COMPARE_WITH_TIMEOUT(slides.last()->state(), QAbstractAnimation::Stopped, 10000);
    EXPECT_EQ(strip.pos(), QPoint(10, -5));
}

TEST(TrainingComputerInfoStrip, FullLookConnectAndDisconnect) {
    QWidget parent;
    TrainingComputerInfo strip(0, &parent);
    // The full look puts the first text on the model label and the third on the identifier label.
    // The second appears on neither; the compact look is the one that uses it.
    strip.SLOT_tcConnected(QStringLiteral("Finch"), QStringLiteral("Mine"), QStringLiteral("00A1"));
    EXPECT_EQ(strip.modelLabel()->text(), QStringLiteral("Finch"));
    EXPECT_EQ(strip.identifierLabel()->text(), QStringLiteral("00A1"));
    EXPECT_TRUE(strip.modelLabel()->isEnabled());
    // The identifier's label stays disabled even while connected. Only the model's label follows
    // the connection.
    EXPECT_FALSE(strip.identifierLabel()->isEnabled());
    const QPixmap icon = strip.iconLabel()->pixmap(Qt::ReturnByValue);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.height(), 15);
    EXPECT_EQ(strip.toolTip(), QStringLiteral("Connected"));

    strip.SLOT_tcDisconnected();
    EXPECT_FALSE(strip.modelLabel()->isEnabled());
    EXPECT_FALSE(strip.identifierLabel()->isEnabled());
    EXPECT_EQ(strip.toolTip(), QStringLiteral("Disconnected"));
    // The texts of the last connection stay.
    EXPECT_EQ(strip.modelLabel()->text(), QStringLiteral("Finch"));
    EXPECT_EQ(strip.identifierLabel()->text(), QStringLiteral("00A1"));

    strip.SLOT_tcConnected(QStringLiteral("Heron"), QString(), QStringLiteral("00B2"));
    EXPECT_TRUE(strip.modelLabel()->isEnabled());
    EXPECT_FALSE(strip.identifierLabel()->isEnabled());
}

// A transfer row's strip is 158 px wide, with the program's style sheet
// (border and padding) around its labels: the identifier always shows
// whole within the strip, clear of its right border; a model too long for
// what is left is shortened, never the identifier, and a later shorter one
// shows whole again.
TEST(TrainingComputerInfoStrip, TheRowsNarrowStripShowsTheWholeIdentifier) {
    struct Case {
        const char* model;
        const char* identifier;
        bool modelWhole;
    };
    const Case cases[] = {
        {"Finch", "FINCH-0001", true},
        {"Heron", "00A1C3", true},
        {"Heron", "HERON-0001", true},
        {"Multisport training computer", "FINCH-0001", false},
    };
    const QString styles = QString::fromLatin1(Tools::loadStyleSheet(QStringLiteral("corvid_styles")));
    ASSERT_FALSE(styles.isEmpty());
    // Applies to every widget of the program, so it is taken back at the end of the test.
    qApp->setStyleSheet(styles);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        QWidget parent;
        parent.resize(400, 200);
        TrainingComputerInfo strip(0, &parent, 158);
        strip.move(10, -5);
        strip.SLOT_tcConnected(QLatin1String(c.model), QString(), QLatin1String(c.identifier));
        parent.show();
        QCoreApplication::processEvents();
        const QLabel* identifier = strip.identifierLabel();
        const QLabel* model = strip.modelLabel();
        EXPECT_EQ(identifier->text(), QLatin1String(c.identifier));
        // A label at least as wide as its size hint has room for its whole text, so equal text
        // alone would not be enough here.
        EXPECT_GE(identifier->width(), identifier->sizeHint().width());
        EXPECT_TRUE(strip.contentsRect().contains(identifier->geometry()));
        EXPECT_TRUE(strip.contentsRect().contains(model->geometry()));
        // Not against the border: as far from the right edge as the icon
        // is from the left one.
        const int iconGap = strip.iconLabel()->geometry().left();
        EXPECT_GT(iconGap, 5);
        // right() is the last pixel inside the label: in a strip 158 px wide, an identifier ending
        // at pixel 149 leaves 158 - 1 - 149 = 8, which must equal the icon's distance from the
        // left.
        EXPECT_EQ(strip.width() - 1 - identifier->geometry().right(), iconGap);
        // modelText() keeps the full model even when the label shows a shortened one, so read it
        // rather than the label when the real name is needed.
        EXPECT_EQ(strip.modelText(), QLatin1String(c.model));
        if (c.modelWhole) {
            EXPECT_EQ(model->text(), QLatin1String(c.model));
        } else {
            // 0x2026 is the single ellipsis character, not three dots. The shortened text must
            // also fit the label, or it would be cut off after all.
            EXPECT_TRUE(model->text().endsWith(QChar(0x2026))) << model->text().toStdString();
            EXPECT_LE(model->fontMetrics().horizontalAdvance(model->text()), model->contentsRect().width());
        }
        // No events are processed after this call, so the slot itself has to work out the new text
        // at once.
        strip.SLOT_tcConnected(QStringLiteral("Finch"), QString(), QLatin1String(c.identifier));
        EXPECT_EQ(model->text(), QStringLiteral("Finch"));
    }
    qApp->setStyleSheet(QString());
}

namespace {

// The contrast ratio of two colours as the accessibility guidelines measure
// it: 1 for the same colour, 21 for black on white.
double stripContrast(QRgb a, QRgb b) {
    // Each channel is made linear and weighted by how bright the eye sees it. The lighter colour
    // goes on top, so the order of the arguments does not matter, and the added 0.05 keeps the
    // divisor above zero. Grey 119 on white has a luminance of about 0.184, giving 1.05 / 0.234,
    // about 4.48: just short of the 4.5 asked for below.
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The identifier is drawn greyed (its label stays disabled) yet readable on
// the strip's light background, connected and disconnected: its darkest
// pixel against the strip's own colour beside it reaches the 4.5 : 1 that
// small text needs.
TEST(TrainingComputerInfoStrip, TheIdentifierIsReadableOnTheStrip) {
    const QString styles = QString::fromLatin1(Tools::loadStyleSheet(QStringLiteral("corvid_styles")));
    ASSERT_FALSE(styles.isEmpty());
    qApp->setStyleSheet(styles);
    for (bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "disconnected");
        QWidget parent;
        parent.resize(400, 200);
        TrainingComputerInfo strip(0, &parent, 158);
        // Places the strip wholly inside the parent, since the picture is taken of the parent and
        // would cut off whatever lies outside.
        strip.move(10, 10);
        strip.SLOT_tcConnected(QStringLiteral("Heron"), QString(), QStringLiteral("00A1C3"));
        // The disconnected round connects first as well, because disconnecting keeps the texts and
        // there would be no identifier to measure otherwise.
        if (!connected)
            strip.SLOT_tcDisconnected();
        parent.show();
        QCoreApplication::processEvents();
        const QImage picture = parent.grab().toImage();
        // The label's geometry is relative to the strip while the picture shows the parent, hence
        // the shift by the strip's position.
        const QRect text = strip.identifierLabel()->geometry().translated(strip.pos());
        // Starts at white so that any darker pixel replaces it. The darkest one is used because
        // the smoothed edges of letters blend into the background and would understate the
        // contrast.
        QRgb darkest = qRgb(255, 255, 255);
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                if (qGray(picture.pixel(x, y)) < qGray(darkest))
                    darkest = picture.pixel(x, y);
        // The strip's colour just left of the identifier, between it and
        // the model's text.
        const QRgb background = picture.pixel(text.left() - 2, text.center().y());
        EXPECT_GE(stripContrast(darkest, background), 4.5)
            << std::hex << darkest << " on " << background;
    }
    qApp->setStyleSheet(QString());
}

TEST(TrainingComputerInfoStrip, CompactLookIsOneLineOfItsOwnSize) {
    QWidget parent;
    TrainingComputerInfo strip(1, &parent, 158);
    EXPECT_TRUE(strip.compact());
    // The compact look has no identifier or icon label, so both accessors return null and code
    // that serves both looks must check them.
    EXPECT_EQ(strip.identifierLabel(), nullptr);
    EXPECT_EQ(strip.iconLabel(), nullptr);
    strip.SLOT_tcConnected(QStringLiteral("Heron"), QStringLiteral("Class 4"), QStringLiteral("00B2"));
    EXPECT_EQ(strip.modelLabel()->text(), QStringLiteral("Heron, Class 4"));
    // The 158 px passed in do not hold here: the strip takes the size its text needs and has to be
    // resized whenever the text changes.
    EXPECT_EQ(strip.size(), strip.modelLabel()->sizeHint());
    EXPECT_EQ(strip.modelLabel()->size(), strip.modelLabel()->sizeHint());
    strip.SLOT_tcDisconnected();
    EXPECT_FALSE(strip.modelLabel()->isEnabled());
    EXPECT_EQ(strip.toolTip(), QStringLiteral("Disconnected"));
    EXPECT_EQ(strip.modelLabel()->text(), QStringLiteral("Heron, Class 4"));
}

TEST(ProgressFrame, TotalBecomesTheMaximum) {
    ProgressBarFrame frame(QStringLiteral("Downloading"), 0, 100, 0, nullptr);
    EXPECT_EQ(frame.progressBar()->height(), 20);
    EXPECT_EQ(frame.progressBar()->value(), 0);
    EXPECT_TRUE(frame.messageLabel()->isHidden());
    EXPECT_EQ(frame.headerLabel()->text(), QStringLiteral("Downloading"));
    EXPECT_GE(frame.height(), 200);
    // The new maximum must be set before the value: QProgressBar ignores a value outside its
    // range, and 5000 is beyond the initial 100.
    frame.SLOT_valueChanged(5000, 20000);
    EXPECT_EQ(frame.progressBar()->maximum(), 20000);
    EXPECT_EQ(frame.progressBar()->value(), 5000);
    const QProgressBar* bar = frame.progressBar();
    EXPECT_EQ((bar->value() - bar->minimum()) * 100 / (bar->maximum() - bar->minimum()), 25);
    frame.hideProgressBar();
    EXPECT_TRUE(frame.progressBar()->isHidden());
}

TEST(ProgressFrame, MessageAppearsAndGrowsThePopup) {
    CorvidDialog dialog(QStringLiteral("Update"), {{1024, QStringLiteral("OK")}}, false, nullptr, 0,
                        QString(), true);
    // Belongs to the dialog through its parent, so the test does not delete it.
    auto* frame = new ProgressBarFrame(QStringLiteral("Downloading"), 0, 100, 0, &dialog);
    dialog.setContent(frame);
    dialog.show();
    // Attached after the dialog is shown, so that only the signal caused by the message is
    // counted.
    QSignalSpy grown(frame, &ProgressBarFrame::SIGNAL_sizeChanged);
    const int before = dialog.height();
    frame->SLOT_printMessage(QStringLiteral("Done"),
                             QStringLiteral("The new version was downloaded. It is installed the next "
                                            "time the program starts, after you have closed every "
                                            "window of it and confirmed the question that follows."));
    EXPECT_EQ(grown.size(), 1);
    EXPECT_EQ(frame->headerLabel()->text(), QStringLiteral("Done"));
    EXPECT_FALSE(frame->messageLabel()->isHidden());
    // The dialog may take its new height only after events have run, so it is polled instead of
    // read once.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.height() > before, 10000);
}

TEST(CorvidCheckBoxWidget, WrapsBesideTheBoxAndForwardsToggles) {
    const QString text = QStringLiteral(
        "Open the web service automatically after synchronization, every time a training computer "
        "is synchronised with this computer, until this box is cleared again");
    CorvidCheckBox box(text, nullptr, 300);
    EXPECT_EQ(box.width(), 300);
    EXPECT_EQ(box.objectName(), QStringLiteral("corvidCheckBox"));
    // 281 is the full 300 less the 19 px of the box. The label's left margin takes another 19,
    // leaving 262 px for each line of text.
    EXPECT_EQ(box.label()->width(), 281);
    EXPECT_EQ(box.label()->contentsMargins(), QMargins(19, 3, 0, 3));
    EXPECT_EQ(box.checkBox()->size(), QSize(19, 19));
    const int oneLine = QFontMetrics(box.label()->font()).height();
    // More than two line heights shows that the text really wrapped; the next check ties the exact
    // height to what the label needs at its width.
    EXPECT_GT(box.height(), 2 * oneLine);
    EXPECT_EQ(box.height(), box.label()->heightForWidth(281));
    QSignalSpy toggled(&box, &CorvidCheckBox::SIGNAL_toggled);
    // Two clicks return the box to its first state, and the forwarded signal must carry the new
    // state each time: true, then false.
    box.checkBox()->click();
    box.checkBox()->click();
    ASSERT_EQ(toggled.size(), 2);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());
    EXPECT_FALSE(toggled.at(1).at(0).toBool());
}
