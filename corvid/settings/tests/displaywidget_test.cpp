// The bike display page's widget, view editor and controller: which cells
// of the grid show a view, the add cell and the delete buttons for the
// bike's bounds, the scroll bar by rows, and edits travelling back as the
// page's data.
#include "corvid/settings/display/displaycontroller.h"
#include "corvid/settings/display/displaydata.h"
#include "corvid/settings/display/displaymodel.h"
#include "corvid/settings/display/displaywidget.h"
#include "corvid/settings/display/trainingviewwidgetext.h"
#include "corvid/settings/logo/pixmapwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view of three positions: Stopwatch, HR, HR Avg chosen.
DisplayView displayWidgetTestView() {
    DisplayView view;
    view.enabled = true;
    // The chosen numbers are positions in this list, not values: 1, 3 and 4 pick the values 1, 6
    // and 7. Names are added in the same order, so one index serves both lists.
    const QList<int> values{0, 1, 5, 6, 7};
    for (int chosen : {1, 3, 4}) {
        DisplayElement element;
        element.choice.usable = true;
        element.choice.values = values;
        element.choice.index = chosen;
        for (int v : values)
            element.choice.names << DisplayModel::elementName(v);
        view.elements << element;
    }
    return view;
}

// Builds one bike with equal views and makes it the current one. As the views are alike, a test
// that has to tell them apart changes one first. A default DisplayData has no bike at all.
DisplayData displayWidgetTestData(int views, unsigned int lower, unsigned int upper) {
    DisplayData data;
    BikeDisplay bike;
    bike.lowerBound = lower;
    bike.upperBound = upper;
    for (int i = 0; i < views; ++i)
        bike.views << displayWidgetTestView();
    data.bikes << bike;
    data.currentIndex = 0;
    return data;
}

// Per cell: '-' hidden, 'v' a view without delete, 'd' a view with delete,
// '+' the add cell.
std::string displayWidgetCells(const DisplayWidget& widget) {
    // Hidden is asked first, since a hidden cell still has a current page and a delete button
    // whose state would mean nothing. Page 1 of the stack is the one with the add button.
    std::string cells;
    for (TrainingViewWidgetExt* editor : widget.editors()) {
        if (editor->isHidden())
            cells += '-';
        else if (editor->statesWidget()->currentIndex() == 1)
            cells += '+';
        else
            cells += editor->deleteButton()->isHidden() ? 'v' : 'd';
    }
    return cells;
}

TEST(DisplayWidgetGrid, CellsFollowTheViewsAndTheBikesBounds) {
    struct Case {
        int views;
        unsigned int lower;
        unsigned int upper;
        std::string cells;
        bool scrollBar;
        int scrollMaximum;
    };
    // Views at or past the lower bound can be deleted, and the add cell follows the last view
    // while the upper bound is not reached. With 3 views and bounds 1 and 3, the first view stays,
    // the other two have a delete button and no add cell follows. In this table the bar's maximum
    // equals the views divided by 3 in whole numbers, less 1, and at least 0: 7 views give 1, 9
    // give 2.
    const std::vector<Case> cases{
        {2, 2, 5, "vv+------", false, 0},
        {3, 1, 3, "vdd------", false, 0},
        {0, 0, 4, "+--------", false, 0},
        {2, 2, 2, "vv-------", false, 0},
        {6, 1, 8, "vddddd+--", true, 1},
        {7, 1, 8, "vdddddd+-", true, 1},
        {9, 1, 9, "vdddddddd", true, 2},
    };
    // One widget serves all cases, so cells shown for an earlier bike must be hidden again when a
    // later one has fewer.
    DisplayWidget widget;
    for (const Case& c : cases) {
        // Packs the case into one number for the failure text: 6 views with bounds 1 and 8 read
        // 618.
        SCOPED_TRACE(c.views * 100 + c.lower * 10 + c.upper);
        const DisplayData data = displayWidgetTestData(c.views, c.lower, c.upper);
        widget.data(&data);
        EXPECT_EQ(displayWidgetCells(widget), c.cells);
        EXPECT_EQ(!widget.verticalScrollBar()->isHidden(), c.scrollBar);
        EXPECT_EQ(widget.verticalScrollBar()->maximum(), c.scrollMaximum);
    }
}

TEST(DisplayWidgetGrid, EachEditorShowsItsViewAndNoBikeChangesNothing) {
    DisplayWidget widget;
    DisplayData data = displayWidgetTestData(2, 1, 4);
    // One change per position, each with its own visible effect: position 2 of the list is the
    // value 5, shown as "Timing view"; a position not shown hides its box; an unusable choice
    // greys its box but leaves it in place.
    data.bikes[0].views[1].elements[0].choice.index = 2;
    data.bikes[0].views[1].elements[1].shown = false;
    data.bikes[0].views[1].elements[2].choice.usable = false;
    widget.data(&data);
    const TrainingViewWidgetExt* second = widget.editors().at(1);
    // An editor has four boxes but the view has three positions, so the fourth has nothing to show
    // and is hidden.
    ASSERT_EQ(second->comboBoxes().size(), 4);
    EXPECT_TRUE(second->comboBoxes()[3]->isHidden());
    EXPECT_EQ(second->comboBoxes()[0]->currentText(), QStringLiteral("Timing view"));
    EXPECT_TRUE(second->comboBoxes()[1]->isHidden());
    EXPECT_FALSE(second->comboBoxes()[2]->isEnabled());
    EXPECT_EQ(second->comboBoxes()[0]->count(), 5);

    // Data without a bike leaves the cells as the previous bike filled them, instead of emptying
    // the grid.
    DisplayData none;
    widget.data(&none);
    EXPECT_EQ(displayWidgetCells(widget), "vd+------");

    const auto* picture = widget.findChild<PixmapWidget*>(QStringLiteral("watchLayout"));
    ASSERT_NE(picture, nullptr);
    // A pixmap that failed to load is null and has size 0 by 0, so the size shows that the picture
    // is really there.
    EXPECT_EQ(picture->pixmap().size(), QSize(108, 118));
}

TEST(DisplayWidgetEdits, AnEditorsChangeTravelsAsThePagesDataAndFillingDoesNot) {
    DisplayWidget widget;
    QSignalSpy changed(&widget, &View::dataChanged);
    DisplayData shown;
    // Copies the data inside the handler, so the checks do not depend on how long the pointer
    // stays valid after the signal.
    QObject::connect(&widget, &View::dataChanged, [&shown](const Data* d) {
        shown = *qobject_cast<const DisplayData*>(d);
    });
    const DisplayData data = displayWidgetTestData(3, 1, 8);
    widget.data(&data);
    // Filling sets the same combo boxes a person would; if that were announced, showing data would
    // come back as an edit.
    EXPECT_EQ(changed.count(), 0);

    widget.editors().at(2)->comboBoxes().at(1)->setCurrentIndex(0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(shown.bikes[0].views[2].elements[1].choice.index, 0);
    // The same box of the neighbouring view still has its 3, so the edit landed in the view of the
    // third editor alone.
    EXPECT_EQ(shown.bikes[0].views[1].elements[1].choice.index, 3);
    EXPECT_EQ(shown.currentIndex, 0);

    // The kept copy carries the earlier edit on.
    widget.editors().at(0)->comboBoxes().at(0)->setCurrentIndex(2);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(shown.bikes[0].views[0].elements[0].choice.index, 2);
    // No new data was given to the widget between the edits, so the second announcement must be
    // built on the first.
    EXPECT_EQ(shown.bikes[0].views[2].elements[1].choice.index, 0);
}

TEST(DisplayWidgetEdits, DeleteAndAddButtonsNameTheirPlace) {
    DisplayWidget widget;
    QSignalSpy deleted(&widget, &DisplayWidget::deleteButtonClicked);
    QSignalSpy added(&widget, &DisplayWidget::addButtonClicked);
    // With three views and room for eight, cell 2 is a view that can be deleted and cell 3 is the
    // add cell. The delete signal carries the zero-based cell.
    const DisplayData data = displayWidgetTestData(3, 1, 8);
    widget.data(&data);
    widget.editors().at(2)->deleteButton()->click();
    widget.editors().at(3)->addButton()->click();
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.at(0).at(0).toInt(), 2);
    EXPECT_EQ(added.count(), 1);
}

TEST(DisplayWidgetScroll, TheWheelMovesByOneRowWithinTheScrollBar) {
    DisplayWidget widget;
    const DisplayData data = displayWidgetTestData(9, 1, 9);
    widget.data(&data);
    QWidget* contents = widget.findChild<QWidget*>(QStringLiteral("scrollAreaWidgetContents_2"));
    ASSERT_NE(contents, nullptr);
    // One notch of a common wheel is 120 in Qt's angle units, and a negative value turns towards
    // the user, which moves the grid down. The event goes straight to the contents, where the
    // pointer would be.
    const auto turn = [contents](int delta) {
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        return QApplication::sendEvent(contents, &wheel);
    };
    EXPECT_TRUE(turn(-120));
    EXPECT_EQ(widget.verticalScrollBar()->value(), 1);
    EXPECT_EQ(widget.scrollRow(), 1);
    turn(-120);
    turn(-120);
    // Nine views allow rows 0 to 2. From row 1 two further notches would give 3, so the second one
    // must be stopped at the maximum.
    EXPECT_EQ(widget.verticalScrollBar()->value(), 2);
    turn(120);
    EXPECT_EQ(widget.scrollRow(), 1);

    // A bike with fewer rows pulls the row back with the bar.
    const DisplayData three = displayWidgetTestData(3, 1, 8);
    widget.data(&three);
    EXPECT_EQ(widget.verticalScrollBar()->value(), 0);
    // The row has to follow the bar; otherwise the grid would go on drawing from a row that the
    // smaller bike does not have.
    EXPECT_EQ(widget.scrollRow(), 0);
    const DisplayData six = displayWidgetTestData(6, 1, 8);
    widget.data(&six);
    // Scrolling starts again at row 0, and six views leave room for one step.
    turn(-120);
    EXPECT_EQ(widget.scrollRow(), 1);
}

TEST(DisplayViewEditor, TheEnabledBoxIsOfferedOnlyWhereTheViewAllowsIt) {
    TrainingViewWidgetExt editor;
    QSignalSpy changed(&editor, &TrainingViewWidgetExt::dataChanged);
    DisplayView view = displayWidgetTestView();
    // Starts disabled, so that checking the box further down is a real change and sends a signal.
    view.enabled = false;
    editor.data(view);
    EXPECT_TRUE(editor.enabledCheckBox()->isHidden());
    view.checkBoxShown = true;
    editor.data(view);
    EXPECT_FALSE(editor.enabledCheckBox()->isHidden());
    editor.checkBoxVisible(false);
    EXPECT_TRUE(editor.enabledCheckBox()->isHidden());
    // Two fillings and one hiding went before, and none of them may count as an edit.
    EXPECT_EQ(changed.count(), 0);

    // Setting the box from code works although it is hidden. The signal carries the whole view, so
    // the three positions that were not touched must come along with their choices.
    editor.enabledCheckBox()->setChecked(true);
    ASSERT_EQ(changed.count(), 1);
    const DisplayView sent = changed.at(0).at(0).value<DisplayView>();
    EXPECT_TRUE(sent.enabled);
    EXPECT_EQ(sent.elements.size(), 3);
    EXPECT_EQ(sent.elements[2].choice.index, 4);
}

TEST(DisplayPageController, TheWidgetsButtonsAddAndRemoveViewsOfTheModel) {
    DisplayModel model;
    const DisplayData data = displayWidgetTestData(2, 1, 4);
    // The model needs its data and a current bike before the controller attaches the page, which
    // then shows that bike.
    model.setData(&data);
    model.setCurrentIndex(0);
    DisplayController controller(&model);
    DisplayWidget widget;
    controller.view(&widget);
    ASSERT_EQ(displayWidgetCells(widget), "vd+------");

    widget.editors().at(2)->addButton()->click();
    // The data is fetched from the model again after each click. A click goes from widget to
    // controller to model, and the string of cells shows that the new views came back to the
    // widget.
    EXPECT_EQ(qobject_cast<const DisplayData*>(model.data())->bikes[0].views.size(), 3);
    EXPECT_EQ(displayWidgetCells(widget), "vdd+-----");
    // Down to two views, which is still above the lower bound of 1, so the remaining second view
    // keeps its delete button.
    widget.editors().at(1)->deleteButton()->click();
    EXPECT_EQ(qobject_cast<const DisplayData*>(model.data())->bikes[0].views.size(), 2);
    EXPECT_EQ(displayWidgetCells(widget), "vd+------");

    widget.editors().at(0)->comboBoxes().at(0)->setCurrentIndex(0);
    EXPECT_EQ(qobject_cast<const DisplayData*>(model.data())->bikes[0].views[0].elements[0].choice.index, 0);
    EXPECT_EQ(controller.title(), QStringLiteral("Device Settings"));
}

} // namespace
