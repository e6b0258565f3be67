// The notification popup: where it shows, how it fades in tick by tick and
// its three endings (time over, a click, "Hide"). The display times are short
// and the tests wait for the signals themselves.
#include "corvid/ui/corviddialog.h"
#include "corvid/ui/corvidnotificationpopup.h"
#include "corvid/ui/dockframe.h"
#include "corvid/ui/tests/printqt.h"
#include "corvid/ui/textframe.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void stepPopupFade(CorvidNotificationPopup& popup) {
    ASSERT_TRUE(QMetaObject::invokeMethod(&popup, "SLOT_setLessOpaque", Qt::DirectConnection));
}

} // namespace

TEST(CorvidNotificationPopup, BuiltHiddenAlmostTransparentNonModalInTheCorner) {
    QWidget parent;
    CorvidNotificationPopup popup(&parent, QStringLiteral("Title"), QStringLiteral("Message text"), 10000);
    CorvidDialog* frame = popup.messageFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), nullptr);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(frame->windowModality(), Qt::NonModal);
    EXPECT_NEAR(frame->windowOpacity(), 0.1, 0.01);
    EXPECT_EQ(frame->title(), QStringLiteral("Title"));
    ASSERT_NE(qobject_cast<TextFrame*>(frame->content()), nullptr);
    EXPECT_TRUE(qobject_cast<TextFrame*>(frame->content())->label()->text().contains(QStringLiteral("Message text")));
    const QList<QAbstractButton*> buttons = frame->bottomRow()->buttonBox()->buttons();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), QStringLiteral("Hide"));
    EXPECT_EQ(frame->bottomRow()->buttonBox()->standardButton(buttons.first()), QDialogButtonBox::Cancel);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GT(frame->geometry().center().x(), screen.center().x());
    EXPECT_GT(frame->geometry().center().y(), screen.center().y());
    EXPECT_FALSE(popup.fadeTimer()->isActive());
    EXPECT_FALSE(popup.closeTimer()->isActive());
}

TEST(CorvidNotificationPopup, FadesInTickByTickAndStopsTheTickAfterFull) {
    QWidget parent;
    CorvidNotificationPopup popup(&parent, QStringLiteral("T"), QStringLiteral("M"), 10000);
    popup.showMessage();
    EXPECT_TRUE(popup.messageFrame()->isVisible());
    EXPECT_EQ(popup.fadeTimer()->interval(), 30);
    EXPECT_EQ(popup.closeTimer()->interval(), 10000);
    EXPECT_TRUE(popup.closeTimer()->isActive());
    // The frame keeps its opacity in 8 bits: 0.1 reads back as 25/255, and
    // every tick adds 0.1 to what it reads.
    EXPECT_EQ(qRound(popup.messageFrame()->windowOpacity() * 255), 25);
    for (int tick = 1; tick <= 11; ++tick) {
        ASSERT_TRUE(popup.fadeTimer()->isActive()) << tick;
        stepPopupFade(popup);
        const int expected = tick < 10 ? 25 + 25 * tick : 255;
        EXPECT_EQ(qRound(popup.messageFrame()->windowOpacity() * 255), expected) << tick;
        EXPECT_EQ(popup.fadeTimer()->isActive(), tick < 11) << tick;
    }
    EXPECT_TRUE(popup.closeTimer()->isActive());
}

TEST(CorvidNotificationPopup, TimeOverSignalsOnceAndStopsBothTimers) {
    QWidget parent;
    CorvidNotificationPopup popup(&parent, QStringLiteral("T"), QStringLiteral("M"), 100);
    QSignalSpy ended(&popup, &CorvidNotificationPopup::SIGNAL_msgCloseTimerEnd);
    QSignalSpy clicked(&popup, &CorvidNotificationPopup::SIGNAL_clicked);
    popup.showMessage();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
    EXPECT_FALSE(popup.closeTimer()->isActive());
    EXPECT_FALSE(popup.fadeTimer()->isActive());
    EXPECT_EQ(clicked.count(), 0);
    // The frame stays until its owner deletes the notification.
    EXPECT_TRUE(popup.messageFrame()->isVisible());
}

TEST(CorvidNotificationPopup, ClickOnTheMessageEndsWithoutTimeOver) {
    struct Case {
        const char* where;
    };
    for (const Case& c : {Case{"text"}, Case{"frame"}, Case{"widget"}}) {
        QWidget parent;
        CorvidNotificationPopup popup(&parent, QStringLiteral("T"), QStringLiteral("M"), 200);
        QSignalSpy ended(&popup, &CorvidNotificationPopup::SIGNAL_msgCloseTimerEnd);
        QSignalSpy clicked(&popup, &CorvidNotificationPopup::SIGNAL_clicked);
        popup.showMessage();
        const std::string where = c.where;
        if (where == "text")
            QTest::mouseClick(qobject_cast<TextFrame*>(popup.messageFrame()->content())->label(), Qt::LeftButton);
        else if (where == "frame")
            QTest::mouseClick(popup.messageFrame(), Qt::LeftButton, {}, QPoint(2, 2));
        else
            QTest::mouseClick(&popup, Qt::LeftButton);
        ASSERT_EQ(clicked.count(), 1) << where;
        EXPECT_EQ(clicked.at(0).at(0).toString(), QStringLiteral("popup")) << where;
        EXPECT_FALSE(popup.messageFrame()->isVisible()) << where;
        EXPECT_FALSE(popup.closeTimer()->isActive()) << where;
        EXPECT_FALSE(popup.fadeTimer()->isActive()) << where;
        // The close timer was stopped, so no end of time can follow.
        EXPECT_EQ(ended.count(), 0) << where;
    }
}

TEST(CorvidNotificationPopup, HideClosesAtOnceButTimeOverStillComes) {
    struct Case {
        const char* how;
    };
    for (const Case& c : {Case{"hide"}, Case{"header close"}}) {
        QWidget parent;
        CorvidNotificationPopup popup(&parent, QStringLiteral("T"), QStringLiteral("M"), 300);
        QSignalSpy ended(&popup, &CorvidNotificationPopup::SIGNAL_msgCloseTimerEnd);
        QSignalSpy clicked(&popup, &CorvidNotificationPopup::SIGNAL_clicked);
        QSignalSpy closed(popup.messageFrame(), &CorvidDialog::SIGNAL_closed);
        popup.showMessage();
        const std::string how = c.how;
        if (how == "hide")
            QTest::mouseClick(popup.messageFrame()->bottomRow()->buttonBox()->buttons().first(), Qt::LeftButton);
        else
            QTest::mouseClick(popup.messageFrame()->header()->closeButton(), Qt::LeftButton);
        EXPECT_FALSE(popup.messageFrame()->isVisible()) << how;
        EXPECT_GE(closed.count(), 1) << how;
        EXPECT_TRUE(popup.closeTimer()->isActive()) << how;
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
        EXPECT_EQ(clicked.count(), 0) << how;
    }
}
