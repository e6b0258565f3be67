// The training views of a sport: the page's six editors, the controller's
// rule that a whole-view value hides the other rows, and the model that
// keeps its views in memory and never writes the unit.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/sportkit.h"

#include "corvid/settings/sport/displaysettingscontroller.h"
#include "corvid/settings/sport/displaysettingsmodel.h"
#include "corvid/settings/sport/displaysettingswidget.h"
#include "corvid/settings/sport/trainingviewwidget.h"
#include "corvid/settings/widgets/textwrapcheckbox.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The reference points into what model.data() returns, and the cast is not checked, so the model
// must hold a DisplaySettingsData. Tests that change the model call this again afterwards rather
// than read on through an earlier reference.
const DisplaySettingsData& displayPageValue(const DisplaySettingsModel& model) {
    return *qobject_cast<const DisplaySettingsData*>(model.data());
}

TEST(SportDisplayModel, StartsWithSixFourRowViewsThatAreNotModified) {
    DisplaySettingsModel model;
    const DisplaySettingsData& value = displayPageValue(model);
    EXPECT_FALSE(model.isModified());
    ASSERT_EQ(value.views.size(), 6);
    EXPECT_TRUE(value.showNumbers);
    EXPECT_EQ(value.paramTypes.size(), 24);
    // Index 5 is the last view, so its contents show that the defaults reach the end of the list;
    // names count from one, indexes from zero.
    const DisplaySettings& last = value.views.at(5);
    EXPECT_EQ(last.name, QStringLiteral("Training view 6"));
    EXPECT_TRUE(last.enabled);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(last.params,
              (QList<TrainingViewParam>{TrainingViewHr, TrainingViewHrAvg, TrainingViewZonePointer,
                                        TrainingViewCalories}));
    // One list of choices per row: the fourth row, too, offers as many values as paramTypes holds.
    ASSERT_EQ(last.paramChoices.size(), 4);
    EXPECT_EQ(last.paramChoices.value(3).size(), 24);
}

TEST(SportDisplayModel, AddOrReplaceAlwaysReportsModified) {
    struct Case {
        const char* what;
        DisplaySettingsAction action;
        int number;
        int views;
        bool replaced;
    };
    // The number is a zero-based index into the six default views: 1 names the second, 6 is one
    // past the last. Adding takes no notice of the -1 and makes seven; a replace that finds no
    // view still has to report the model as modified.
    const Case cases[] = {
        {"add", DisplaySettingsAdd, -1, 7, false},
        {"replace the second", DisplaySettingsReplace, 1, 6, true},
        {"replace none", DisplaySettingsReplace, -1, 6, false},
        {"replace past the end", DisplaySettingsReplace, 6, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DisplaySettingsModel model;
        QSignalSpy changed(&model, &Model::dataChanged);
        DisplaySettings view;
        view.name = QStringLiteral("new");
        model.addOrReplace(c.action, view, c.number);
        EXPECT_TRUE(model.isModified());
        ASSERT_EQ(changed.count(), 1);
        EXPECT_TRUE(changed.at(0).at(1).toBool());
        EXPECT_EQ(displayPageValue(model).views.size(), c.views);
        // Compares two truth values, so the same line covers the case where index 1 took the new
        // name and those where it kept its own.
        EXPECT_EQ(displayPageValue(model).views.at(1).name == view.name, c.replaced);
    }
}

TEST(SportDisplayModel, WithoutAUnitLoadAndSaveRefuseAndKeepTheViews) {
    DisplaySettingsModel model;
    // Makes the model modified and seven views long, so that a refused load which reset either
    // would be noticed.
    model.addOrReplace(DisplaySettingsAdd, DisplaySettings(), 0);
    // Created after the add, so the single signal counted below is the one from load().
    QSignalSpy changed(&model, &Model::dataChanged);
    EXPECT_EQ(model.load(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(1).toBool());
    EXPECT_EQ(model.save(), 1);
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(displayPageValue(model).views.size(), 7);
}

// Members are destroyed in reverse order, so the model goes first, while the unit and the service
// whose monitor it was given still exist. Keep the model declared last.
class SportDisplayOnKit : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // unit.trainer without checking it.
        ASSERT_TRUE(service.start());
        unit = SportKit::mountUnit(service, 1, "Kit");
        ASSERT_NE(unit.trainer, nullptr);
        // With a monitor set, load() and save() return 0 in these tests; without one they return
        // 1.
        model.setMonitor(unit.monitor);
    }

    SyncKit::Service service;
    SportKit::Unit unit;
    DisplaySettingsModel model;
};

TEST_F(SportDisplayOnKit, LoadBuildsNumberedEmptyViewsAndSaveWritesNothing) {
    ASSERT_EQ(model.load(), 0);
    const DisplaySettingsData& loaded = displayPageValue(model);
    ASSERT_EQ(loaded.views.size(), 6);
    EXPECT_FALSE(loaded.showNumbers);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(loaded.views.at(k).name, QString::number(k + 1));
        EXPECT_EQ(loaded.views.at(k).enabled, k == 0);
        EXPECT_TRUE(loaded.views.at(k).params.isEmpty());
    }
    EXPECT_FALSE(model.isModified());

    DisplaySettingsController controller(&model);
    // An edit through the controller gives the save a modified flag to clear and a value to keep.
    controller.updateShowNumbersData(true);
    EXPECT_TRUE(model.isModified());
    QSignalSpy saved(&controller, &DisplaySettingsController::changed);
    // The slot is called by its name through Qt's meta-object, so renaming it breaks no compile;
    // the call would fail and the count below would stay at 0.
    QMetaObject::invokeMethod(&controller, "buttonClickedSaveSlot");
    ASSERT_EQ(saved.count(), 1);
    EXPECT_TRUE(saved.at(0).at(0).toBool());
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(displayPageValue(model).showNumbers);
    // The save succeeded and cleared the flag, yet the trainer recorded no call.
    EXPECT_TRUE(unit.trainer->calls.empty());

    // A reload starts again from the placeholders, not modified.
    ASSERT_EQ(model.load(), 0);
    // The saved true lived in the model's memory alone: loading brings back the false of the first
    // load.
    EXPECT_FALSE(displayPageValue(model).showNumbers);
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(unit.trainer->calls.empty());
}

TEST_F(SportDisplayOnKit, AnEditOfALoadedViewGrowsItToTheEditorsRows) {
    ASSERT_EQ(model.load(), 0);
    DisplaySettingsController controller(&model);
    DisplaySettings ds;
    ds.name = QStringLiteral("1");
    ds.enabled = true;
    ds.params = {TrainingViewTiming, TrainingViewHr, TrainingViewEmpty, TrainingViewEmpty};
    // Sent as four times true, so the false values read back must come from the controller's rule:
    // TrainingViewTiming in the first row takes the whole view.
    ds.paramVisible = {true, true, true, true};
    controller.updateData(0, ds);
    const DisplaySettings& stored = displayPageValue(model).views.at(0);
    EXPECT_EQ(stored.params, ds.params);
    EXPECT_EQ(stored.paramVisible, (QList<bool>{true, false, false, false}));

    // A view number that names no view changes nothing.
    controller.updateData(6, ds);
    // With six views, 6 is one past the last index and -1 lies before the first; neither may
    // append a view.
    controller.updateData(-1, ds);
    EXPECT_EQ(displayPageValue(model).views.size(), 6);
}

TEST(SportDisplayPage, ChoosingAWholeViewValueHidesTheOtherRowsOfThatView) {
    DisplaySettingsModel model;
    DisplaySettingsController controller(&model);
    DisplaySettingsWidget widget;
    // Ties the page to the controller: a choice in a combo box then travels to the model, and the
    // rows to hide come back to the same editor.
    controller.view(&widget);
    TrainingViewWidget* second = widget.editors().at(1);
    QComboBox* first = second->comboBoxes().at(0);
    struct Step {
        TrainingViewParam row0;
        bool othersShown;
    };
    // Whole-view values and single-row values alternate, so each step has to undo what the one
    // before it did to the other rows.
    const Step steps[] = {{TrainingViewSportZones, false},
                          {TrainingViewHr, true},
                          {TrainingViewTiming, false},
                          {TrainingViewSpeed, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(int(s.row0));
        // Looks the entry up by its value, so the order of the list does not matter. A missing
        // value would give -1 and clear the box.
        first->setCurrentIndex(first->findData(int(s.row0)));
        const DisplaySettings& stored = displayPageValue(model).views.at(1);
        EXPECT_EQ(stored.params.at(0), s.row0);
        for (int row = 1; row < 4; ++row) {
            EXPECT_EQ(stored.paramVisible.at(row), s.othersShown);
            // isHidden() tells what was hidden explicitly. The page is not shown here, so
            // isVisible() would be false for the rows that are offered as well.
            EXPECT_EQ(second->comboBoxes().at(row)->isHidden(), !s.othersShown);
        }
        // The other views are untouched.
        EXPECT_FALSE(widget.editors().at(0)->comboBoxes().at(1)->isHidden());
    }
    EXPECT_TRUE(model.isModified());
}

TEST(SportDisplayPage, EditorsFollowTheNumberOfViews) {
    struct Case {
        int views;
        int shown;
    };
    // Eight views fill the six editors and leave two views without one; no views leave no editor
    // showing.
    const Case cases[] = {{2, 2}, {6, 6}, {0, 0}, {8, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.views);
        DisplaySettingsWidget widget;
        DisplaySettingsData data;
        data.showNumbers = true;
        for (int i = 0; i < c.views; ++i) {
            DisplaySettings view;
            view.name = QStringLiteral("View %1").arg(i);
            data.views << view;
        }
        widget.setData(data);
        int shown = 0;
        for (TrainingViewWidget* editor : widget.editors())
            shown += editor->isHidden() ? 0 : 1;
        EXPECT_EQ(shown, c.shown);
        // The box takes the value although it and its label stay hidden, so the setting is carried
        // without being offered.
        EXPECT_TRUE(widget.showNumbersCheckBox()->isChecked());
        EXPECT_TRUE(widget.showNumbersCheckBox()->isHidden());
        EXPECT_TRUE(widget.showNumbersLabel()->isHidden());
    }
}

TEST(SportDisplayPage, TheControllerShowsNoButtonsAndTheModifiedState) {
    DisplaySettingsModel model;
    DisplaySettingsController controller(&model);
    EXPECT_EQ(controller.title(), QStringLiteral("Display Settings"));
    // Visible and enabled buttons of each announcement.
    std::vector<std::pair<int, int>> buttons;
    // Connected before the page is attached, because the announcements checked first are made
    // during view() itself.
    QObject::connect(&controller, &Controller::setupButtonState,
                     [&buttons](Controller::Buttons visible, Controller::Buttons enabled) {
                         buttons.emplace_back(int(visible), int(enabled));
                     });
    DisplaySettingsWidget widget;
    controller.view(&widget);
    // Guards front() and back(), and makes sure that they are two different announcements.
    ASSERT_GE(buttons.size(), 2u);
    EXPECT_EQ(buttons.front(), std::make_pair(int(Controller::None), int(Controller::None)));
    EXPECT_EQ(buttons.back(),
              std::make_pair(int(Controller::Save | Controller::Cancel), int(Controller::None)));
    // Index -1 matches no view, so this flips the modified state without touching the views; that
    // alone must enable Save and Cancel.
    model.addOrReplace(DisplaySettingsReplace, DisplaySettings(), -1);
    EXPECT_EQ(buttons.back().second, int(Controller::Save | Controller::Cancel));
    QSignalSpy changed(&controller, &DisplaySettingsController::changed);
    QMetaObject::invokeMethod(&controller, "buttonClickedCancelSlot");
    ASSERT_EQ(changed.count(), 1);
    // The argument tells the two buttons apart: false after Cancel, true after a successful save.
    EXPECT_FALSE(changed.at(0).at(0).toBool());
}

} // namespace
