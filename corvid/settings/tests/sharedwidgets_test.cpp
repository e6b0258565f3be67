// The shared input widgets of the settings pages, driven as a person would:
// the grid list's layout, scrolling, membership and active item; the push
// button's extra corner button, cut text and double click; and the
// wrapping check box's height.
#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/settings/widgets/listviewwidget.h"
#include "corvid/settings/widgets/textwrapcheckbox.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Known spacings (6) and scroll-bar extent (16), whatever the platform's
// style says.
class SharedWidgetsStyle : public QProxyStyle {
public:
    SharedWidgetsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        case PM_LayoutHorizontalSpacing:
        case PM_LayoutVerticalSpacing:
            return 6;
        case PM_ScrollBarExtent:
            return 16;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

class ListViewLayout : public ::testing::Test {
protected:
    void SetUp() override { list.setStyle(&style); }
    // `count` plain items, made children of the list one by one.
    std::vector<QWidget*> fill(int count) {
        std::vector<QWidget*> items;
        for (int i = 0; i < count; ++i)
            items.push_back(new QWidget(&list));
        return items;
    }
    void sized(int width, int height) {
        list.resize(width, height);
        list.invalidate();
    }

    SharedWidgetsStyle style;
    ListViewWidget list;
};

struct ListViewCase {
    int items, width, height;
    int columns;
    bool scrolling;
    int minimumWidth;
};

TEST_F(ListViewLayout, CountsColumnsAndRowsAndShowsTheScrollBarOnlyWhenTheContentIsTaller) {
    // 66 x 78 cells with 6 between them; the scroll bar takes 16 + 1 and
    // the grid is counted again for 300 - 16 - 6 = 278 (3 columns).
    const std::vector<ListViewCase> cases = {
        {7, 300, 200, 4, false, 66},   // 2 rows, 162 high
        {8, 300, 162, 4, false, 66},   // exactly as high as the list
        {12, 300, 200, 3, true, 88},   // 3 rows (246) at 4 columns, then 4 rows
        {3, 50, 300, 1, false, 66},    // narrower than a cell: one column
        {0, 300, 200, 4, false, 66},   // no items: one empty row
    };
    for (const ListViewCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items in " << c.width << "x" << c.height);
        ListViewWidget fresh;
        fresh.setStyle(&style);
        std::vector<QWidget*> items;
        for (int i = 0; i < c.items; ++i)
            items.push_back(new QWidget(&fresh));
        fresh.resize(c.width, c.height);
        fresh.invalidate();
        ASSERT_EQ(fresh.widgets().size(), c.items);
        EXPECT_EQ(fresh.scrollBar()->isVisibleTo(&fresh), c.scrolling);
        EXPECT_EQ(fresh.minimumWidth(), c.minimumWidth);
        for (int i = 0; i < c.items; ++i) {
            const int column = i % c.columns;
            const int row = i / c.columns;
            EXPECT_EQ(items[i]->geometry(), QRect(72 * column, 84 * row, 66, 78)) << "item " << i;
        }
    }
}

TEST_F(ListViewLayout, ScrollsByTheScrollBarAndTheWheel) {
    const std::vector<QWidget*> items = fill(12);
    sized(300, 200);
    ListViewScrollBar* bar = list.scrollBar();
    // 4 rows of 3: 4 x 78 + 3 x 6 = 330 high.
    EXPECT_EQ(bar->geometry(), QRect(283, 0, 17, 200));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 130);
    EXPECT_EQ(bar->pageStep(), 330);
    EXPECT_EQ(bar->singleStep(), 84);

    bar->setValue(84);
    EXPECT_EQ(items[3]->geometry(), QRect(0, 0, 66, 78));
    EXPECT_EQ(items[0]->geometry(), QRect(0, -84, 66, 78));

    // The wheel over the list moves the scroll bar, which takes the event.
    bar->setValue(0);
    QWheelEvent down(QPointF(10, 10), list.mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&list, &down);
    EXPECT_TRUE(down.isAccepted());
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(items[0]->y(), -bar->value());

    // Growing the list until everything fits hides the bar and scrolls back.
    sized(300, 400);
    EXPECT_FALSE(bar->isVisibleTo(&list));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(items[0]->geometry(), QRect(0, 0, 66, 78));
    EXPECT_EQ(list.minimumWidth(), 66);

    list.cellSize(QSize(40, 40));
    EXPECT_EQ(items[1]->geometry(), QRect(46, 0, 40, 40));
}

TEST_F(ListViewLayout, TracksItsChildrenAndReplacesItsItems) {
    QSignalSpy added(&list, &ListViewWidget::added);
    QSignalSpy removed(&list, &ListViewWidget::removed);
    std::vector<QWidget*> items = fill(3);
    sized(300, 200);
    EXPECT_EQ(added.size(), 3);
    EXPECT_EQ(list.widgets(), (QList<QWidget*>{items[0], items[1], items[2]}));

    delete items[1];
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(list.widgets(), (QList<QWidget*>{items[0], items[2]}));
    EXPECT_EQ(items[2]->geometry(), QRect(72, 0, 66, 78));

    // The scroll bar is no item, and neither is a child of an item.
    new QLabel(items[0]);
    EXPECT_EQ(list.widgets().size(), 2);

    // Replacing: the one left out is released, the new one adopted, shown
    // and tracked; the order is the new list's.
    auto outside = std::make_unique<QWidget>();
    QWidget* adopted = outside.release();
    list.setActiveWidget(items[0]);
    list.setWidgets({items[2], adopted});
    EXPECT_EQ(list.widgets(), (QList<QWidget*>{items[2], adopted}));
    std::unique_ptr<QWidget> released(items[0]);
    EXPECT_EQ(released->parentWidget(), nullptr);
    EXPECT_EQ(adopted->parentWidget(), &list);
    EXPECT_TRUE(adopted->hasMouseTracking());
    EXPECT_TRUE(adopted->isVisibleTo(&list));
    EXPECT_NE(list.activeWidget(), released.get());
    EXPECT_EQ(adopted->geometry(), QRect(72, 0, 66, 78));
    EXPECT_EQ(removed.size(), 2);
    EXPECT_EQ(added.size(), 4);
}

TEST_F(ListViewLayout, TheActiveItemFollowsTheMouseAndSurvivesItsDeletion) {
    // Items given with setWidgets track the mouse, so their moves reach
    // the list; so does the label inside one.
    std::vector<QWidget*> items = {new QWidget, new QWidget};
    auto* inner = new QLabel(QStringLiteral("inner"), items[1]);
    inner->setGeometry(10, 10, 30, 20);
    inner->setMouseTracking(true);
    list.setWidgets({items[0], items[1]});
    sized(300, 200);
    list.show();
    list.setActiveWidget(nullptr);
    QSignalSpy changes(&list, &ListViewWidget::activeChanged);

    const auto moveOver = [](QWidget* target, const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    };
    moveOver(items[0], QPoint(5, 5));
    EXPECT_EQ(list.activeWidget(), items[0]);
    EXPECT_EQ(list.activeIndex(), 0);
    moveOver(items[1], QPoint(2, 2));
    EXPECT_EQ(list.activeWidget(), items[1]);
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[1].value(0).value<QWidget*>(), items[0]);
    EXPECT_FALSE(changes[1].value(1).toBool());
    EXPECT_EQ(changes[2].value(0).value<QWidget*>(), items[1]);
    EXPECT_TRUE(changes[2].value(1).toBool());

    // Onto a label inside the item: the item stays active.
    moveOver(inner, QPoint(5, 5));
    EXPECT_EQ(list.activeWidget(), items[1]);
    EXPECT_EQ(changes.size(), 3);

    // A widget that is no item changes nothing; leaving clears.
    QWidget stranger;
    list.setActiveWidget(&stranger);
    EXPECT_EQ(list.activeWidget(), items[1]);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&list, &leave);
    EXPECT_EQ(list.activeWidget(), nullptr);
    EXPECT_EQ(list.activeIndex(), -1);

    // An active item its owner deletes is no longer held.
    list.setActiveWidget(items[0]);
    delete items[0];
    EXPECT_EQ(list.activeWidget(), nullptr);
    list.setActiveWidget(items[1]);
    EXPECT_EQ(list.activeIndex(), 0);
}

// A button 120 x 90 with a 16 x 16 extra icon, painted once so the corner
// is known.
class CustomButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        QPixmap red(16, 16);
        red.fill(Qt::red);
        button = std::make_unique<CustomPushButton>(nullptr, QStringLiteral("Running"), QIcon(red),
                                                    QSize(32, 32), QIcon(red), QSize(16, 16), false);
        button->resize(120, 90);
        button->extraButtonVisible(true);
    }
    QPoint corner() const { return button->extraButtonRect().center(); }

    std::unique_ptr<CustomPushButton> button;
};

struct ExtraPressCase {
    const char* name;
    bool pressInCorner;
    bool releaseInCorner;
    int extraClicks;
    int clicks;
};

TEST_F(CustomButtonTest, APressOnTheExtraButtonNeverClicksTheButton) {
    const std::vector<ExtraPressCase> cases = {
        {"corner to corner", true, true, 1, 0},
        {"corner to body", true, false, 0, 0},
        {"body to body", false, false, 0, 1},
        {"body to corner", false, true, 0, 1},
    };
    button->grab();
    const QRect rect = button->extraButtonRect();
    ASSERT_FALSE(rect.isNull());
    // The top-right corner of the contents.
    EXPECT_EQ(rect.size(), QSize(16, 16));
    EXPECT_GT(rect.left(), 90);
    EXPECT_LT(rect.top(), 10);
    const QPoint body(20, 60);
    for (const ExtraPressCase& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy extra(button.get(), &CustomPushButton::extraButtonClicked);
        QSignalSpy clicked(button.get(), &QPushButton::clicked);
        QSignalSpy pressed(button.get(), &QPushButton::pressed);
        QTest::mousePress(button.get(), Qt::LeftButton, Qt::NoModifier, c.pressInCorner ? corner() : body);
        EXPECT_EQ(button->isDown(), !c.pressInCorner);
        QTest::mouseRelease(button.get(), Qt::LeftButton, Qt::NoModifier,
                            c.releaseInCorner ? corner() : body);
        EXPECT_EQ(extra.size(), c.extraClicks);
        EXPECT_EQ(clicked.size(), c.clicks);
        EXPECT_EQ(pressed.size(), c.pressInCorner ? 0 : 1);
    }
}

TEST_F(CustomButtonTest, TheCornerIsInactiveUntilPaintedAndKeptWhenHidden) {
    // Not painted yet: the corner is part of the button.
    EXPECT_TRUE(button->extraButtonRect().isNull());
    QSignalSpy extra(button.get(), &CustomPushButton::extraButtonClicked);
    QSignalSpy clicked(button.get(), &QPushButton::clicked);
    QTest::mouseClick(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(112, 8));
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(extra.size(), 0);

    // Hidden after a painting with it shown: the last corner still answers.
    button->grab();
    const QPoint at = corner();
    button->extraButtonVisible(false);
    button->grab();
    QTest::mouseClick(button.get(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(extra.size(), 1);
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(CustomButtonTest, HoverOverTheCornerAndDoubleClicks) {
    button->grab();
    QSignalSpy active(button.get(), &CustomPushButton::extraButtonActiveChanged);
    QMouseEvent into(QEvent::MouseMove, corner(), button->mapToGlobal(corner()), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button.get(), &into);
    QMouseEvent again(QEvent::MouseMove, corner() + QPoint(1, 0), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button.get(), &again);
    ASSERT_EQ(active.size(), 1);
    EXPECT_TRUE(active[0].value(0).toBool());
    EXPECT_TRUE(button->isExtraButtonActive());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button.get(), &leave);
    ASSERT_EQ(active.size(), 2);
    EXPECT_FALSE(active[1].value(0).toBool());

    QSignalSpy doubled(button.get(), &CustomPushButton::doubleClicked);
    QTest::mouseDClick(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 60));
    EXPECT_EQ(doubled.size(), 1);
}

TEST_F(CustomButtonTest, ACutTextBecomesTheToolTipInTheComplementColour) {
    button->grab();
    EXPECT_TRUE(button->toolTip().isEmpty());

    const QString longText = QStringLiteral("Cross-country skiing with a long name");
    button->setText(longText);
    button->grab();
    EXPECT_EQ(button->toolTip(), longText);
    button->show();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button.get(), &enter);
    const QPalette tips = QToolTip::palette();
    const QColor base = tips.color(QPalette::ToolTipBase);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(tips.color(group, QPalette::ToolTipText),
                  QColor(255 - base.red(), 255 - base.green(), 255 - base.blue()));

    // Back to a text that fits: the tip goes.
    button->setText(QStringLiteral("Run"));
    button->grab();
    EXPECT_TRUE(button->toolTip().isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button.get(), &leave);
}

TEST(TextWrapCheckboxTest, AsksForOneMoreLineForEachFullWidthOfText) {
    TextWrapCheckbox box;
    box.resize(200, 30);
    QStyleOptionButton option;
    option.initFrom(&box);
    option.rect = box.rect();
    const int contents = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box).width();
    ASSERT_GT(contents, 0);
    const QFontMetrics metrics(box.font());

    box.setText(QStringLiteral("Short"));
    QCheckBox plain(QStringLiteral("Short"));
    EXPECT_EQ(box.sizeHint(), plain.sizeHint());

    // About 2.5 contents widths of text: two leadings and three lines.
    QString text;
    while (metrics.horizontalAdvance(text) < contents * 5 / 2)
        text += QStringLiteral("word ");
    ASSERT_EQ(metrics.horizontalAdvance(text) / contents, 2);
    box.setText(text);
    EXPECT_EQ(box.sizeHint().height(), 2 * metrics.leading() + 3 * metrics.height());
}

} // namespace
