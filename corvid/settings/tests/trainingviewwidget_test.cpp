// The two training view editors: the sport's, filled from a view with its
// choices per row, and the bike's, filled from ready-made texts.

#include "corvid/settings/display/displaydata.h"
#include "corvid/settings/display/trainingviewwidgetext.h"
#include "corvid/settings/sport/trainingview.h"
#include "corvid/settings/sport/trainingviewwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// Both ends are included, so 0 to 23 gives 24 values and 0 to 10 gives 11. A last value below the
// first gives an empty list.
QList<TrainingViewParam> viewEditorParams(int first, int last) {
    QList<TrainingViewParam> values;
    for (int v = first; v <= last; ++v)
        values << TrainingViewParam(v);
    return values;
}

// Four rows offering 0..23, showing HR, HR Avg, Zone pointer and Calories.
DisplaySettings viewEditorSettings() {
    DisplaySettings ds;
    ds.enabled = true;
    ds.name = QStringLiteral("Training view 2");
    // The two lists run in parallel, one entry per row, while the choices below are looked up by
    // row number. All three must describe a row before the editor fills it.
    ds.params = {TrainingViewHr, TrainingViewHrAvg, TrainingViewZonePointer, TrainingViewCalories};
    ds.paramVisible = {true, true, true, true};
    for (int row = 0; row < 4; ++row)
        ds.paramChoices.insert(row, viewEditorParams(0, 23));
    return ds;
}

TEST(SportViewEditor, FillingShowsTheChoicesQuietly) {
    TrainingViewWidget editor;
    // The id comes back as the first argument of dataChanged, which is how a receiver can tell
    // which view was edited.
    editor.setId(1);
    // The spy is attached before the fill, so a signal sent by setData itself would be counted.
    QSignalSpy changed(&editor, &TrainingViewWidget::dataChanged);
    DisplaySettings ds = viewEditorSettings();
    ds.params[3] = TrainingViewPace; // not among the choices
    ds.paramVisible[2] = false;
    editor.setData(ds);
    EXPECT_EQ(changed.count(), 0);

    QComboBox* first = editor.comboBoxes().at(0);
    // The values 0 to 23 each get an entry, including 0, whose text is empty.
    ASSERT_EQ(first->count(), 24);
    EXPECT_EQ(first->itemText(0), QString());
    EXPECT_EQ(first->currentText(), QStringLiteral("HR"));
    // The parameter is kept as the entry's data. The editor reads a row by that value and not by
    // the text shown.
    EXPECT_EQ(first->currentData().toInt(), int(TrainingViewHr));
    // A value with no matching entry leaves the box without a selection instead of falling back to
    // the first entry.
    EXPECT_EQ(editor.comboBoxes().at(3)->currentIndex(), -1);
    // The editor itself is never put on screen, so isVisible would be false for every row.
    // isHidden tells only whether the row was hidden explicitly.
    EXPECT_TRUE(editor.comboBoxes().at(2)->isHidden());
    EXPECT_TRUE(editor.labels().at(2)->isHidden());
    EXPECT_EQ(editor.enabledCheckBox()->text(), ds.name);

    // A user edit reports every row; the one without a selection reads 0.
    editor.comboBoxes().at(1)->setCurrentIndex(int(TrainingViewTimeInZone));
    // The choices start at 0 without gaps, so the index set above is also the parameter's value.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    const DisplaySettings sent = changed.at(0).at(1).value<DisplaySettings>();
    EXPECT_TRUE(sent.enabled);
    EXPECT_EQ(sent.name, ds.name);
    // The reply is read from the boxes, not from the value given to setData. Row 3 was filled with
    // Pace, which had no entry, so it comes back as Empty.
    EXPECT_EQ(sent.params, (QList<TrainingViewParam>{TrainingViewHr, TrainingViewTimeInZone,
                                                     TrainingViewZonePointer, TrainingViewEmpty}));
    // Row 2 is hidden but still reports its parameter; only its flag tells the receiver that it is
    // not shown.
    EXPECT_EQ(sent.paramVisible, (QList<bool>{true, true, false, true}));
    // The choices are not sent back, so a receiver that replaces its whole value with this one
    // loses them.
    EXPECT_TRUE(sent.paramChoices.isEmpty());
}

TEST(SportViewEditor, ADisabledViewDisablesItsRowsAndTheBoxReportsIt) {
    TrainingViewWidget editor;
    DisplaySettings ds = viewEditorSettings();
    ds.enabled = false;
    editor.setData(ds);
    for (int row = 0; row < 4; ++row) {
        EXPECT_FALSE(editor.comboBoxes().at(row)->isEnabled());
        EXPECT_FALSE(editor.labels().at(row)->isEnabled());
    }
    // Made after the fill, so that the only signal counted is the click's.
    QSignalSpy changed(&editor, &TrainingViewWidget::dataChanged);
    // The box has to stay enabled while its rows are disabled: click does nothing on a disabled
    // button, and the view could not be turned on again.
    editor.enabledCheckBox()->click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(1).value<DisplaySettings>().enabled);
}

// A value describing more rows than the editor has, or fewer values than
// choices, fills only the rows present everywhere and leaves the rest.
TEST(SportViewEditor, RowsMissingFromAnyPartOfTheValueAreLeftAlone) {
    // The filled count is the smallest of the three sizes and the editor's four rows. Six keys,
    // four values and four flags fill 4 rows; four keys, two values and four flags fill 2.
    struct Case {
        const char* what;
        int keys;
        int params;
        int visible;
        int filled;
    };
    const Case cases[] = {
        {"six keys", 6, 4, 4, 4},   {"six keys, six values", 6, 6, 6, 4},
        {"two values", 4, 2, 4, 2}, {"one visible flag", 4, 4, 1, 1},
        {"no keys", 0, 4, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new editor for each case starts with empty boxes, so a count of 0 shows that the row
        // was not touched.
        TrainingViewWidget editor;
        DisplaySettings ds;
        ds.enabled = true;
        // These eleven choices, 0 to 10, are what tells a filled row from an empty one in the
        // check below.
        for (int i = 0; i < c.keys; ++i)
            ds.paramChoices.insert(i, viewEditorParams(0, 10));
        for (int i = 0; i < c.params; ++i)
            ds.params << TrainingViewStopwatch;
        for (int i = 0; i < c.visible; ++i)
            ds.paramVisible << true;
        editor.setData(ds);
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(editor.comboBoxes().at(row)->count(), row < c.filled ? 11 : 0) << row;
    }
}

TEST(SportViewEditor, ALanguageChangeNamesTheViewByItsNumberUntilTheNextFill) {
    TrainingViewWidget editor;
    // Ids count from 0 and the titles from 1, so id 2 becomes "Training view 3". The settings
    // carry the name "Training view 2", which keeps the two sources of the title apart.
    editor.setId(2);
    editor.setData(viewEditorSettings());
    // Sending the event directly runs the retranslation at once, with no translator installed and
    // no event loop running.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&editor, &change);
    EXPECT_EQ(editor.enabledCheckBox()->text(), QStringLiteral("Training view 3"));
    EXPECT_EQ(editor.comboBoxes().at(0)->currentText(), QStringLiteral("HR"));
    editor.setData(viewEditorSettings());
    EXPECT_EQ(editor.enabledCheckBox()->text(), QStringLiteral("Training view 2"));
}

// A bike view of `rows` rows, each offering three texts with the second
// chosen.
DisplayView viewEditorBikeView(int rows) {
    DisplayView view;
    view.enabled = true;
    view.checkBoxShown = true;
    for (int k = 0; k < rows; ++k) {
        DisplayElement element;
        element.choice.usable = true;
        // Values and names are parallel lists and the index is a position in both, not a value:
        // index 2 means the text "HR" and the value 6.
        element.choice.values = {0, 1, 6};
        element.choice.names =
            QStringList{QString(), QStringLiteral("Stopwatch"), QStringLiteral("HR")};
        element.choice.index = 1;
        view.elements << element;
    }
    return view;
}

TEST(BikeViewEditor, StartsOnTheAddFaceWhichReportsItsClick) {
    TrainingViewWidgetExt editor;
    // Page 1 of the stack carries the add button and page 0 the editor with its delete button.
    EXPECT_EQ(editor.statesWidget()->currentIndex(), 1);
    EXPECT_EQ(editor.addLabel()->text(), QStringLiteral("Add Display"));
    QSignalSpy added(&editor, &TrainingViewWidgetExt::addButtonClicked);
    QSignalSpy deleted(&editor, &TrainingViewWidgetExt::deleteButtonClicked);
    editor.addButton()->click();
    EXPECT_EQ(added.count(), 1);

    // addButtonVisible chooses the page: false turns to page 0, true back to page 1.
    editor.addButtonVisible(false);
    EXPECT_EQ(editor.statesWidget()->currentIndex(), 0);
    editor.deleteButton()->click();
    EXPECT_EQ(deleted.count(), 1);
    editor.addButtonVisible(true);
    EXPECT_EQ(editor.statesWidget()->currentIndex(), 1);

    editor.setId(4);
    EXPECT_EQ(editor.enabledCheckBox()->text(), QStringLiteral("Training view 5"));
}

TEST(BikeViewEditor, RowsPastTheViewAreHiddenAndFillingIsQuiet) {
    TrainingViewWidgetExt editor;
    QSignalSpy changed(&editor, &TrainingViewWidgetExt::dataChanged);
    // The larger view goes first, so the second fill has two rows to take away and not just two to
    // leave empty.
    editor.data(viewEditorBikeView(4));
    editor.data(viewEditorBikeView(2));
    EXPECT_EQ(changed.count(), 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(editor.comboBoxes().at(k)->isHidden(), k >= 2) << k;
        EXPECT_EQ(editor.labels().at(k)->isHidden(), k >= 2) << k;
    }
    // A row past the view is emptied as well as hidden, so no texts of the earlier view remain in
    // it.
    EXPECT_EQ(editor.comboBoxes().at(3)->count(), 0);
    EXPECT_EQ(editor.comboBoxes().at(1)->currentText(), QStringLiteral("Stopwatch"));

    // Nested updates keep the editor quiet until the outermost one ends.
    editor.beginUpdate();
    editor.data(viewEditorBikeView(3));
    // The fill above has already ended its own update by now. If that inner end had unblocked the
    // signals, this edit would be counted.
    editor.comboBoxes().at(0)->setCurrentIndex(2);
    EXPECT_EQ(changed.count(), 0);
    editor.endUpdate();
    EXPECT_FALSE(editor.signalsBlocked());
}

TEST(BikeViewEditor, AnEditReturnsTheChosenIndexAndKeepsRowsPastTheFourth) {
    TrainingViewWidgetExt editor;
    DisplayView view = viewEditorBikeView(5);
    // The two flags act differently: a row that is not shown is hidden, while one whose choice is
    // not usable stays in place but disabled.
    view.elements[2].shown = false;
    view.elements[3].choice.usable = false;
    editor.data(view);
    EXPECT_TRUE(editor.comboBoxes().at(2)->isHidden());
    EXPECT_FALSE(editor.comboBoxes().at(3)->isEnabled());

    QSignalSpy changed(&editor, &TrainingViewWidgetExt::dataChanged);
    editor.comboBoxes().at(1)->setCurrentIndex(2);
    ASSERT_EQ(changed.count(), 1);
    DisplayView sent = changed.at(0).at(0).value<DisplayView>();
    // The editor has four rows for five elements. The fifth has to come from the view it was
    // given, or an edit would silently shorten the list.
    ASSERT_EQ(sent.elements.size(), 5);
    EXPECT_EQ(sent.elements[1].choice.index, 2);
    EXPECT_EQ(sent.elements[4].choice.index, 1);
    // The editor stores the edit in its own view too, so a later edit builds on this one.
    EXPECT_EQ(editor.view(), sent);

    // setChecked reports just as a click does, since the editor follows the box's state.
    editor.enabledCheckBox()->setChecked(false);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_FALSE(changed.at(1).at(0).value<DisplayView>().enabled);
}

} // namespace
