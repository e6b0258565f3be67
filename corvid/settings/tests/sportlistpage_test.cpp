// The sport list page: one pooled button per sport with a delete button for
// user sports, "Add sport" after them, and the controller that feeds it from
// the sport list model and turns clicks and the Delete key into signals.

#include "corvid/settings/sport/sportlistcontroller.h"
#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportlistwidget.h"
#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/settings/widgets/listviewwidget.h"

#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Profile i is named "Sport i", so a button's text tells which position it was filled from. The
// three counts are taken as given and not checked against each other.
SportListData sportListPageData(int profiles, int presets, int capacity) {
    SportListData data;
    for (int i = 0; i < profiles; ++i) {
        SportData sport;
        sport.name = QStringLiteral("Sport %1").arg(i);
        // QImage leaves the pixels of a new image uninitialised, so the fill gives each icon
        // defined content.
        sport.icon = QImage(8, 8, QImage::Format_ARGB32);
        sport.icon.fill(Qt::red);
        data.profiles << sport;
    }
    data.presetCount = presets;
    data.maxCount = capacity;
    return data;
}

// Per shown sport: 'd' with a delete button, 's' without; then '+' for an
// enabled "Add sport", '0' for a disabled one, nothing when it is hidden.
std::string sportListPageCells(const SportListWidget& widget) {
    std::string cells;
    for (CustomPushButton* button : widget.shownButtons())
        cells += button->isExtraButtonVisible() ? 'd' : 's';
    // isHidden() reports only an explicit hide. The widget is never shown in these tests, so
    // isVisible() would be false for the button in either case.
    if (!widget.addButton()->isHidden())
        cells += widget.addButton()->isEnabled() ? '+' : '0';
    return cells;
}

TEST(SportListPage, ButtonsFollowThePresetsAndTheCapacity) {
    struct Case {
        const char* what;
        int profiles;
        int presets;
        int capacity;
        const char* cells;
    };
    // A lone user sport gets no delete button, hence "s+" for one and "dd+" for two. With 4
    // sports, 2 presets and room for 8, the first two cells are 's', the next two 'd', and adding
    // stays enabled. At 5 of 5 it turns to '0', while a full list of presets alone hides the
    // button.
    const Case cases[] = {
        {"only presets, full", 4, 4, 4, "ssss"}, {"one user sport", 1, 0, 8, "s+"},
        {"two user sports", 2, 0, 8, "dd+"},     {"presets and user sports", 4, 2, 8, "ssdd+"},
        {"full list", 5, 2, 5, "ssddd0"},        {"empty unit", 0, 0, 3, "+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SportListModel model;
        const SportListData data = sportListPageData(c.profiles, c.presets, c.capacity);
        // The model is filled before the controller and the view exist, so the buttons checked
        // below must come from what setView() passes on.
        model.setData(&data);
        SportListController controller(&model);
        SportListWidget widget;
        controller.setView(&widget);
        EXPECT_EQ(sportListPageCells(widget), c.cells);
        // The "Add sport" button keeps its place in the list view even when hidden: the full
        // preset case shows "ssss" but still counts 4 + 1 widgets.
        ASSERT_EQ(widget.listViewWidget()->widgets().size(), c.profiles + 1);
        EXPECT_EQ(widget.listViewWidget()->widgets().last(), widget.addButton());
        if (c.profiles > 0) {
            EXPECT_EQ(widget.shownButtons().at(0)->text(), QStringLiteral("Sport 0"));
        }
    }
}

TEST(SportListPage, FewerSportsHideTheSurplusAndKeepItForLater) {
    SportListWidget widget;
    const QImage icon(4, 4, QImage::Format_ARGB32);
    widget.update({"a", "b", "c"}, {icon, icon, icon}, 0);
    // The pointer is kept to prove later that the same object comes back.
    CustomPushButton* third = widget.shownButtons().at(2);
    // One name with two icons gives one button, so the names decide the count.
    widget.update({"x"}, {icon, icon}, 0);
    EXPECT_EQ(widget.shownButtons().size(), 1);
    EXPECT_EQ(widget.pooledButtons(), 3);
    // The surplus button has left the widget tree but still counts among the 3 pooled ones, so the
    // pool has to keep hold of it.
    EXPECT_EQ(third->parentWidget(), nullptr);
    EXPECT_EQ(widget.shownButtons().at(0)->text(), QStringLiteral("x"));

    widget.update({"p", "q", "r"}, {icon, icon, icon}, 0);
    EXPECT_EQ(widget.pooledButtons(), 3);
    ASSERT_EQ(widget.shownButtons().size(), 3);
    EXPECT_EQ(widget.shownButtons().at(2), third);
    EXPECT_EQ(third->text(), QStringLiteral("r"));

    // A reused button still reports its own position, once per click.
    QSignalSpy clicked(&widget, &SportListWidget::sportClicked);
    // A connection made again on each reuse would raise the count above one.
    third->click();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
}

TEST(SportListPage, ClicksAndTheDeleteKeyBecomeTheControllersSignals) {
    SportListModel model;
    const SportListData data = sportListPageData(3, 1, 8);
    model.setData(&data);
    SportListController controller(&model);
    SportListWidget widget;
    controller.setView(&widget);
    QSignalSpy opened(&controller, &SportListController::sportClicked);
    QSignalSpy deleted(&controller, &SportListController::deleteSport);
    QSignalSpy added(&controller, &SportListController::addSportClicked);

    widget.shownButtons().at(1)->click();
    widget.addButton()->click();
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toInt(), 1);
    EXPECT_EQ(added.count(), 1);

    // With no button checked, the key still produces the signal, carrying -1 as the position.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.at(0).at(0).toInt(), -1);

    // Qt ignores setChecked() on a button that is not checkable, so the order of these two calls
    // matters.
    widget.shownButtons().at(2)->setCheckable(true);
    widget.shownButtons().at(2)->setChecked(true);
    // sendEvent() delivers synchronously and does not take ownership, so the same stack event can
    // be sent twice.
    QCoreApplication::sendEvent(&widget, &press);
    ASSERT_EQ(deleted.count(), 2);
    EXPECT_EQ(deleted.at(1).at(0).toInt(), 2);

    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &other);
    EXPECT_EQ(deleted.count(), 2);

    // The delete button of a user sport reports its position.
    emit widget.shownButtons().at(1)->extraButtonClicked();
    // Button 2 is still checked, yet 1 is reported: the position comes from the button that was
    // clicked, not from the checked one.
    ASSERT_EQ(deleted.count(), 3);
    EXPECT_EQ(deleted.at(2).at(0).toInt(), 1);
}

TEST(SportListPage, TheControllerShowsNoButtons) {
    SportListModel model;
    SportListController controller(&model);
    EXPECT_EQ(controller.title(), QStringLiteral("Sport Profile List"));
    // Visible and enabled buttons of each announcement.
    std::vector<std::pair<int, int>> buttons;
    // Connected before setView(), so that announcements made while the view is attached are
    // recorded too.
    QObject::connect(&controller, &Controller::setupButtonState,
                     [&buttons](Controller::Buttons visible, Controller::Buttons enabled) {
                         buttons.emplace_back(int(visible), int(enabled));
                     });
    SportListWidget widget;
    // The view comes before the data here, the reverse of the first test, so the two buttons at
    // the end depend on the model's later change reaching the page.
    controller.setView(&widget);
    const SportListData data = sportListPageData(2, 0, 4);
    model.setData(&data);
    // Without this lower bound the loop would pass on an empty list.
    ASSERT_GE(buttons.size(), 2u);
    for (const std::pair<int, int>& call : buttons)
        EXPECT_EQ(call, std::make_pair(0, 0));
    EXPECT_EQ(widget.shownButtons().size(), 2);
}

} // namespace
