// The sport zones: the model that keeps them in memory (a load gives the
// built-in zones, an unsaved edit survives it), and the controller that
// derives the shown limits from the stored lower ones, repairs an edit
// before it reaches the model and saves in a commit thread.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/settingstestkit.h"
#include "corvid/settings/tests/sportkit.h"

#include "corvid/settings/sportzones/sportzonescontroller.h"
#include "corvid/settings/sportzones/sportzonesmodel.h"
#include "corvid/settings/tests/testpage.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The reference points into the model's current data. The cast relies on the model holding
// SportZonesData and would give null for another type.
const SportZonesData& sportZonesValue(const SportZonesModel& model) {
    return *qobject_cast<const SportZonesData*>(model.data());
}

bool sportZonesSettle(const std::function<bool()>& done) {
    return SettingsTestKit::settle(done, 60000);
}

// A view that remembers what it was shown and hands back what a user's
// edit would.
class SportZonesRecordingView : public SportZonesWidget {
public:
    void data(SportZonesWidgetData value) override {
        shown = value;
        // Counting the calls makes a refill visible even when it brings the same values as before.
        ++fills;
    }
    void retranslate() override {}
    // Sends the edit without touching shown. What shown holds afterwards is therefore the
    // controller's answer, not an echo of the edit.
    void edit(const SportZonesWidgetData& value) { emit dataChanged(value); }

    SportZonesWidgetData shown;
    int fills = 0;
};

using SportZonesWindowLog = SettingsTestKit::WindowLog;

// One zone with its lower and upper limit in percent of the maximum heart rate (hrp) and in beats
// per minute (hr).
struct SportZoneRow {
    double hrpLow, hrpHigh, hrLow, hrHigh;
};

void expectSportZoneRows(const SportZonesWidgetData& w, const std::vector<SportZoneRow>& rows) {
    // A longer list is accepted, so a test may check just the upper zones. The limits are compared
    // exactly, which works because the expected ones are whole numbers.
    ASSERT_GE(w.zoneCount(), int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.hrpLow.at(i), rows[i].hrpLow);
        EXPECT_EQ(w.hrpHigh.at(i), rows[i].hrpHigh);
        EXPECT_EQ(w.hrLow.at(i), rows[i].hrLow);
        EXPECT_EQ(w.hrHigh.at(i), rows[i].hrHigh);
    }
}

// The built-in zones from the highest down, with a maximum of 200 bpm. The top zone ends at 100 %
// and 200 bpm; each other one ends one below the lower limit above it, such as 99 - 1 = 98 % and
// 198 - 1 = 197 bpm for the second.
const std::vector<SportZoneRow> kSportZoneDefaultRows{
    {99, 100, 198, 200}, {89, 98, 178, 197}, {79, 88, 158, 177}, {69, 78, 138, 157}, {59, 68, 118, 137}};

// ---- The model ----

TEST(SportZonesModel, StartsWithTheBuiltInZonesNotModified) {
    SportZonesModel model;
    const SportZonesData& value = sportZonesValue(model);
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(value.names, (QList<QString>{"Zone5", "Zone4", "Zone3", "Zone2", "Zone1"}));
    // Six limits stand against five names: the last pair, 98 bpm and 49 %, lies below the lowest
    // zone. Each bpm value is twice its percent, as the maximum is 200.
    EXPECT_EQ(value.bpmLimits, (QList<double>{198, 178, 158, 138, 118, 98}));
    EXPECT_EQ(value.percentLimits, (QList<double>{99, 89, 79, 69, 59, 49}));
    EXPECT_EQ(value.percentMode, 1);
    EXPECT_FALSE(value.useMeridane);
    EXPECT_EQ(value.hrMax, 200.0);
    EXPECT_TRUE(value == SportZonesModel::defaults());
    // deviceCopy is the reference that isModified() is measured against, so a new model must start
    // with both sides equal.
    EXPECT_TRUE(*model.deviceCopy() == value);
}

TEST(SportZonesModel, EveryFieldTakesPartInEquality) {
    // Each entry changes one field and nothing else, so a field forgotten in the comparison fails
    // under its own name. A field added to SportZonesData needs an entry here as well.
    const std::vector<std::pair<const char*, std::function<void(SportZonesData&)>>> changes{
        {"percentMode", [](SportZonesData& d) { d.percentMode = 0; }},
        {"percentModeAvailable", [](SportZonesData& d) { d.percentModeAvailable = false; }},
        {"names", [](SportZonesData& d) { d.names[4] = "Easy"; }},
        {"namesAvailable", [](SportZonesData& d) { d.namesAvailable = false; }},
        {"useMeridane", [](SportZonesData& d) { d.useMeridane = true; }},
        {"useMeridaneAvailable", [](SportZonesData& d) { d.useMeridaneAvailable = false; }},
        {"hrMax", [](SportZonesData& d) { d.hrMax = 190; }},
        {"hrMaxAvailable", [](SportZonesData& d) { d.hrMaxAvailable = false; }},
        {"bpmLimits", [](SportZonesData& d) { d.bpmLimits[5] = 0; }},
        {"bpmLimitsAvailable", [](SportZonesData& d) { d.bpmLimitsAvailable = false; }},
        {"percentLimits", [](SportZonesData& d) { d.percentLimits.removeLast(); }},
        {"percentLimitsAvailable", [](SportZonesData& d) { d.percentLimitsAvailable = false; }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.first);
        SportZonesData changed = SportZonesModel::defaults();
        change.second(changed);
        EXPECT_TRUE(changed != SportZonesModel::defaults());
        // Copying and assigning are checked with the changed value, because a field they left out
        // would fall back to its default and go unnoticed with the defaults.
        const SportZonesData copy(changed);
        EXPECT_TRUE(copy == changed);
        SportZonesData assigned;
        assigned = changed;
        EXPECT_TRUE(assigned == changed);
    }
}

TEST(SportZonesModel, SetDataRevertAndResetAnnounceOnlyChanges) {
    SportZonesModel model;
    QSignalSpy changed(&model, &Model::dataChanged);
    const SportZonesData same = SportZonesModel::defaults();
    // Setting equal data and reverting an unmodified model both succeed in silence, so views are
    // not refilled for nothing.
    model.setData(&same);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(model.revert(), 0);
    EXPECT_EQ(changed.count(), 0);

    SportZonesData edited = SportZonesModel::defaults();
    edited.percentLimits[1] = 80;
    model.setData(&edited);
    ASSERT_EQ(changed.count(), 1);
    // The second argument of dataChanged carries the modified flag: true after this edit, false
    // after the reset at the end.
    EXPECT_TRUE(changed.at(0).at(1).toBool());
    EXPECT_EQ(model.revert(), 0);
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(sportZonesValue(model).percentLimits.at(1), 89.0);

    // The edit is made again so that reset has a pending change to discard. Unlike revert, which
    // brings back the 89, reset leaves the lists empty and the model waiting for its first load.
    model.setData(&edited);
    model.reset();
    EXPECT_TRUE(sportZonesValue(model).names.isEmpty());
    EXPECT_TRUE(sportZonesValue(model).bpmLimits.isEmpty());
    EXPECT_TRUE(sportZonesValue(model).percentLimits.isEmpty());
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(model.isFirstLoad());
    EXPECT_FALSE(changed.last().at(1).toBool());
}

TEST(SportZonesModel, WithoutAUnitLoadAndSaveRefuseAndChangeNothing) {
    SportZonesModel model;
    SportZonesData edited = SportZonesModel::defaults();
    edited.useMeridane = true;
    model.setData(&edited);
    SettingsLogWatch log;
    // No monitor was set, so both calls return 1. The refusal must leave the pending edit and its
    // modified flag alone, or the user's change would be lost with a connection.
    EXPECT_EQ(model.load(), 1);
    EXPECT_EQ(model.save(), 1);
    EXPECT_TRUE(model.isModified());
    EXPECT_TRUE(sportZonesValue(model).useMeridane);
    EXPECT_TRUE(log.added().contains("[TC] SportZonesModel loading failed: monitor not available"));
    EXPECT_TRUE(log.added().contains("[TC] SportZonesModel saving failed: monitor not available"));
}

class SportZonesOnKit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.start());
        unit = SportKit::mountUnit(service, 1, "Kit");
        ASSERT_NE(unit.trainer, nullptr);
        model.setMonitor(unit.monitor);
    }
    // Index 1 is the lower limit of the second zone from the top, 89 % by default. The edit is
    // made on a copy and handed over with setData, so the model compares it and updates its
    // modified flag.
    void editSecondLimit(double percent) {
        SportZonesData edited(sportZonesValue(model));
        edited.percentLimits[1] = percent;
        model.setData(&edited);
    }

    SyncKit::Service service;
    SportKit::Unit unit;
    SportZonesModel model;
};

TEST_F(SportZonesOnKit, AnUnsavedEditSurvivesALoadASavedOneDoesNot) {
    ASSERT_EQ(model.load(), 0);
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(sportZonesValue(model) == SportZonesModel::defaults());

    editSecondLimit(80);
    // A load renews the reference with the built-in zones but leaves a pending edit in place. The
    // value stays at 80 against a reference of 89, so the model is still modified.
    ASSERT_EQ(model.load(), 0);
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(sportZonesValue(model).percentLimits.at(1), 80.0);
    EXPECT_TRUE(*model.deviceCopy() == SportZonesModel::defaults());

    SettingsLogWatch log;
    ASSERT_EQ(model.save(), 0);
    EXPECT_FALSE(model.isModified());
    // Saving makes the edited zones the new reference, which clears the modified flag.
    EXPECT_EQ(model.deviceCopy()->percentLimits.at(1), 80.0);
    EXPECT_TRUE(log.added().contains("[TC] SportZonesModel saving completed"));

    // The reference now differs from the built-in zones: a load starts over.
    QSignalSpy changed(&model, &Model::dataChanged);
    // After the save nothing is pending, so this load replaces both the value and the reference
    // with the built-in zones. The saved 80 is gone and the limit is 89 again.
    ASSERT_EQ(model.load(), 0);
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(sportZonesValue(model) == SportZonesModel::defaults());
    EXPECT_TRUE(*model.deviceCopy() == SportZonesModel::defaults());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(1).toBool());
    // The zones live in the model's memory: neither the loads nor the save made a call to the
    // unit's trainer.
    EXPECT_TRUE(unit.trainer->calls.empty());
}

TEST_F(SportZonesOnKit, AResetIsFollowedByTheBuiltInZonesOnTheNextLoad) {
    // The edit comes first to show that a reset really ends it. If the load still took it for
    // unsaved work, it would keep the emptied lists instead of filling in the built-in zones.
    editSecondLimit(80);
    model.reset();
    ASSERT_EQ(model.load(), 0);
    EXPECT_TRUE(sportZonesValue(model) == SportZonesModel::defaults());
    EXPECT_TRUE(*model.deviceCopy() == SportZonesModel::defaults());
    EXPECT_FALSE(model.isModified());
    EXPECT_FALSE(model.isFirstLoad());
}

// ---- The controller's conversions ----

TEST(SportZonesConversion, TheDefaultsGiveUpperLimitsOneBelowTheZoneAbove) {
    // Both modes have to give the same rows, because the built-in limits agree in the two units:
    // each percent is exactly half of its bpm value.
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        SportZonesData stored = SportZonesModel::defaults();
        stored.percentMode = mode;
        const SportZonesWidgetData w = SportZonesController::toWidgetData(stored);
        EXPECT_EQ(w.percentMode, mode == 1);
        EXPECT_EQ(w.zoneCount(), 5);
        expectSportZoneRows(w, kSportZoneDefaultRows);
        // The sixth limit is carried along.
        EXPECT_EQ(w.hrpLow.at(5), 49.0);
        EXPECT_EQ(w.hrLow.at(5), 98.0);
        EXPECT_EQ(w.colors, (QList<QColor>{QColor(237, 94, 90), QColor(249, 182, 94), QColor(168, 200, 95),
                                           QColor(152, 202, 211), QColor(193, 193, 193)}));
    }
}

// The stored limits in the unit of the mode are taken as they are and the other unit is computed
// from them. Upper limits are then set in each unit on its own, one below the lower limit of the
// zone above.
TEST(SportZonesConversion, TheUnitOfTheModeRulesAndTheOtherFollowsRounded) {
    struct Case {
        const char* what;
        int percentMode;
        QList<double> percent;
        QList<double> bpm;
        std::vector<SportZoneRow> rows;
    };
    // In the first case 190 bpm is 95 %, so the second zone ends at 189 bpm and 94 %, although 189
    // bpm alone would round to 95. In the third, 99 % equals 198 bpm and meets upper limits of 98
    // % and 197 bpm, so the lower ones become 97 % and 196 bpm, each pulled down in its own unit.
    const Case cases[] = {
        // bpm mode: 151 bpm is 75.5 %, rounded up; the stored percent is
        // ignored.
        {"bpm rules", 0, {10, 10}, {190, 151}, {{95, 100, 190, 200}, {76, 94, 151, 189}}},
        {"percent rules", 1, {90, 75}, {0, 0}, {{90, 100, 180, 200}, {75, 89, 150, 179}}},
        // A lower limit at or above its zone's upper one is pulled under it.
        {"pulled down", 1, {99, 99}, {0, 0}, {{99, 100, 198, 200}, {97, 98, 196, 197}}},
        {"pulled down in bpm", 0, {0, 0}, {199, 200}, {{99, 100, 199, 200}, {97, 98, 197, 198}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SportZonesData stored;
        stored.percentMode = c.percentMode;
        stored.names = {"A", "B"};
        stored.percentLimits = c.percent;
        stored.bpmLimits = c.bpm;
        expectSportZoneRows(SportZonesController::toWidgetData(stored), c.rows);
    }
}

TEST(SportZonesConversion, LimitListsOfDifferentLengthsEndTheWalkAtTheShorter) {
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        SportZonesData stored = SportZonesModel::defaults();
        stored.percentMode = mode;
        // Two percents against six bpm limits and five names: the walk must stop after two zones
        // in either mode, also when bpm rules and its list is long enough.
        stored.percentLimits = {99, 89};
        const SportZonesWidgetData w = SportZonesController::toWidgetData(stored);
        EXPECT_EQ(w.zoneCount(), 2);
        expectSportZoneRows(w, {{99, 100, 198, 200}, {89, 98, 178, 197}});
        // Limits beyond the walk are passed on as stored, so the length of a list does not tell
        // the number of zones; zoneCount() does.
        EXPECT_EQ(w.hrLow.mid(2), (QList<double>{158, 138, 118, 98}));
        // The full percent list is put back first, so the empty bpm list alone is the reason for
        // zero zones.
        stored.percentLimits = SportZonesModel::defaults().percentLimits;
        stored.bpmLimits = {};
        EXPECT_EQ(SportZonesController::toWidgetData(stored).zoneCount(), 0);
    }
}

TEST(SportZonesCheck, ValidityOfViewValues) {
    const SportZonesWidgetData defaults = SportZonesController::toWidgetData(SportZonesModel::defaults());
    SportZonesWidgetData bpmDefaults = defaults;
    bpmDefaults.percentMode = false;
    // The repair changes the value in place. Its result is the base for the cases below that must
    // differ from a valid value in one point.
    SportZonesWidgetData repaired = defaults;
    ASSERT_TRUE(SportZonesController::tryToFixViewData(repaired));
    // A lower limit of 150 % and a maximum of 0 would both be refused in manual zones. With the
    // optimizer on, the same limits pass, as they are not checked then.
    SportZonesWidgetData nonsense = defaults;
    nonsense.hrpLow[2] = 150;
    nonsense.hrMax = 0;
    SportZonesWidgetData optimized = nonsense;
    optimized.useMeridane = true;
    SportZonesWidgetData noHrMax = repaired;
    noHrMax.hrMax = 0;
    SportZonesWidgetData overlapping = repaired;
    // 99 % is also the lower limit of the zone above. The bpm value is set to the matching 198, so
    // the two units agree and the overlap is what gets refused.
    overlapping.hrpHigh[1] = 99;
    overlapping.hrHigh[1] = 198;
    const std::vector<std::pair<const char*, std::pair<SportZonesWidgetData, bool>>> cases{
        // 197 bpm is 98.5 %, which rounds to 99, not 98.
        {"the defaults in percent", {defaults, false}},
        {"the defaults in bpm", {bpmDefaults, false}},
        {"repaired", {repaired, true}},
        {"optimizer on", {optimized, true}},
        {"no HR max", {noHrMax, false}},
        {"zones overlapping", {overlapping, false}},
        {"no zones", {SportZonesWidgetData(), true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(SportZonesController::validateViewData(c.second.first), c.second.second);
    }
}

TEST(SportZonesCheck, RepairWorksDownwardsAndReDerivesTheOtherUnit) {
    SportZonesWidgetData w = SportZonesController::toWidgetData(SportZonesModel::defaults());
    ASSERT_TRUE(SportZonesController::tryToFixViewData(w));
    // Percent rules here, so the bpm upper limits are computed again from the percent ones: 98 %
    // gives 196 where the conversion had put 197. Lower limits and the top zone already fit and
    // stay.
    expectSportZoneRows(w, {{99, 100, 198, 200},
                            {89, 98, 178, 196},
                            {79, 88, 158, 176},
                            {69, 78, 138, 156},
                            {59, 68, 118, 136}});

    // A lower limit that reaches into the zone below pushes it down.
    w = SportZonesController::toWidgetData(SportZonesModel::defaults());
    // With 70 as its new lower limit, the second zone pushes the third to an upper limit of 69.
    // The third's lower one, 79, no longer fits and becomes 68, and the fourth ends up at 66 to 67
    // in the same way. The last gets an upper limit of 65, and its 59 still fits, so the push ends
    // there.
    w.hrpLow[1] = 70;
    ASSERT_TRUE(SportZonesController::tryToFixViewData(w));
    expectSportZoneRows(w, {{99, 100, 198, 200},
                            {70, 98, 140, 196},
                            {68, 69, 136, 138},
                            {66, 67, 132, 134},
                            {59, 65, 118, 130}});
    EXPECT_EQ(w.hrMax, 200.0);
}

TEST(SportZonesCheck, RepairsThatCannotSucceed) {
    struct Case {
        const char* what;
        std::function<void(SportZonesWidgetData&)> edit;
    };
    const Case cases[] = {
        // The upper limit is raised above 100 %.
        {"top zone with no room", [](SportZonesWidgetData& w) { w.hrpLow[0] = 100; }},
        // No positive HR max to round against: refused before dividing.
        {"no positive upper limit",
         [](SportZonesWidgetData& w) {
             w.hrLow[0] = 150;
             // Each zone's upper limit is cleared, so none is left that could serve as a positive
             // value to compute percents from.
             for (double& high : w.hrHigh)
                 high = 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SportZonesWidgetData w = SportZonesController::toWidgetData(SportZonesModel::defaults());
        c.edit(w);
        // False means the value could not be made valid. Its contents may have been changed on the
        // way, so the return value decides whether it can be used.
        EXPECT_FALSE(SportZonesController::tryToFixViewData(w));
    }
}

// ---- Edits through the view ----

class SportZonesEditing : public ::testing::Test {
protected:
    void SetUp() override { controller.setView(&view); }
    const SportZonesData& stored() const { return sportZonesValue(model); }
    // Switches the unit the way a user does, by an edit through the view. The check stops the
    // helper if the controller did not take the change over, since the bpm tests rest on it.
    void useBpm() {
        SportZonesWidgetData w = view.shown;
        w.percentMode = false;
        view.edit(w);
        ASSERT_EQ(stored().percentMode, 0);
    }

    SportZonesModel model;
    SportZonesController controller{&model};
    SportZonesRecordingView view;
};

TEST_F(SportZonesEditing, ABpmLimitStoresItsRoundedPercent) {
    useBpm();
    struct Case {
        double bpm;
        double percent;
    };
    // Half a percent is rounded up: 150 of 200 bpm is exactly 75 %, 151 is 75.5 % and becomes 76
    // %. The second case starts from the zones the first one left.
    for (const Case c : {Case{150, 75}, Case{151, 76}}) {
        SCOPED_TRACE(c.bpm);
        SportZonesWidgetData w = view.shown;
        w.hrLow[1] = c.bpm;
        view.edit(w);
        // The typed value is kept and not computed back from the rounded percent, which would turn
        // 151 into 152.
        EXPECT_EQ(stored().bpmLimits.at(1), c.bpm);
        EXPECT_EQ(stored().percentLimits.at(1), c.percent);
        EXPECT_EQ(view.shown.hrpLow.at(1), c.percent);
        // The zone below was pushed under the new limit.
        EXPECT_EQ(view.shown.hrHigh.at(2), c.bpm - 1);
    }
    EXPECT_TRUE(model.isModified());
}

TEST_F(SportZonesEditing, APercentEditPushesTheZonesBelowAndTheViewShowsTheRepair) {
    SportZonesWidgetData w = view.shown;
    w.hrpLow[1] = 70;
    view.edit(w);
    // The push stops at 59, which fits under the new upper limit of 65. The sixth limit belongs to
    // no zone and keeps its 49 % and 98 bpm.
    EXPECT_EQ(stored().percentLimits, (QList<double>{99, 70, 68, 66, 59, 49}));
    EXPECT_EQ(stored().bpmLimits, (QList<double>{198, 140, 136, 132, 118, 98}));
    // The upper bpm limits differ from those of the repair. They are not stored, so the conversion
    // derives them again as one below the zone above: 140 - 1 = 139 for the third zone, where the
    // repair had 138.
    expectSportZoneRows(view.shown, {{99, 100, 198, 200},
                                     {70, 98, 140, 197},
                                     {68, 69, 136, 139},
                                     {66, 67, 132, 135},
                                     {59, 65, 118, 131}});
    // Names, HR max and upper limits never travel back.
    EXPECT_EQ(stored().names, SportZonesModel::defaults().names);
    EXPECT_EQ(stored().hrMax, 200.0);
}

TEST_F(SportZonesEditing, AnEditThatCannotBeRepairedIsTakenBack) {
    QSignalSpy changed(&model, &Model::dataChanged);
    // The recording view does not change shown by itself, so the old 99 alone would prove nothing.
    // The extra fill shows that the controller actively replaced the refused 100.
    const int fills = view.fills;
    SportZonesWidgetData w = view.shown;
    w.hrpLow[0] = 100;
    view.edit(w);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(view.fills, fills + 1);
    EXPECT_EQ(view.shown.hrpLow.at(0), 99.0);
}

TEST_F(SportZonesEditing, SwitchingTheOptimizerOnStartsFromTheDefaultsInTheChosenUnit) {
    useBpm();
    SportZonesWidgetData w = view.shown;
    // A limit away from its default is stored first; otherwise the return to the defaults below
    // could not be told from keeping the limits.
    w.hrLow[1] = 150;
    view.edit(w);
    ASSERT_EQ(stored().bpmLimits.at(1), 150.0);

    w = view.shown;
    w.useMeridane = true;
    // This limit arrives in the same edit as the switch and is dropped with the others: turning
    // the optimizer on takes the built-in limits and keeps just the chosen unit.
    w.hrLow[2] = 100;
    view.edit(w);
    SportZonesData expected = SportZonesModel::defaults();
    expected.useMeridane = true;
    expected.percentMode = 0;
    EXPECT_TRUE(stored() == expected);
    EXPECT_TRUE(view.shown.useMeridane);
    EXPECT_FALSE(view.shown.percentMode);

    // Off again: the limits shown are kept.
    w = view.shown;
    w.useMeridane = false;
    view.edit(w);
    EXPECT_FALSE(stored().useMeridane);
    // The five lower limits that belong to zones are compared. The switch back takes them from
    // what the view shows, so manual editing continues from the built-in ones.
    EXPECT_EQ(stored().bpmLimits.mid(0, 5), expected.bpmLimits.mid(0, 5));
}

TEST_F(SportZonesEditing, ButtonsFollowTheModifiedFlagAndCancelReverts) {
    SportZonesWindowLog window(&controller);
    SportZonesWidgetData w = view.shown;
    // The fourth zone's lower limit goes from 69 to 60, an edit that can be repaired and is
    // therefore stored, which sets the modified flag the buttons follow.
    w.hrpLow[3] = 60;
    view.edit(w);
    EXPECT_TRUE(controller.isModified());
    EXPECT_EQ(window.lastEnabled, int(Controller::Save | Controller::Cancel));
    EXPECT_EQ(window.values.last(), -1.0);
    QMetaObject::invokeMethod(&controller, "buttonClickedCancelSlot");
    EXPECT_FALSE(controller.isModified());
    EXPECT_EQ(window.lastEnabled, int(Controller::None));
    // Cancel reverts the model, and the view has to be filled from it again, or it would go on
    // showing 60.
    EXPECT_EQ(view.shown.hrpLow.at(3), 69.0);
}

TEST_F(SportZonesEditing, AnotherViewTakesOverAndTheOldOneIsNoLongerHeard) {
    SportZonesRecordingView second;
    controller.setView(&second);
    // Setting a view fills it at once, so it shows the stored zones before the first edit.
    EXPECT_EQ(second.fills, 1);
    SportZonesWidgetData w = view.shown;
    w.hrpLow[3] = 60;
    view.edit(w);
    // The same edit is sent from both views. The replaced one must have no effect, or a page no
    // longer in use could still change the zones.
    EXPECT_FALSE(model.isModified());
    second.edit(w);
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(second.shown.hrpLow.at(3), 60.0);
}

// ---- Saving ----

class SportZonesSaving : public SportZonesOnKit {
protected:
    void SetUp() override {
        // The base comes first: it gives the model its monitor, which save() needs. No load is
        // required, as a new model already holds the built-in zones that the edit below starts
        // from.
        SportZonesOnKit::SetUp();
        controller.setView(&view);
        SportZonesWidgetData w = view.shown;
        w.hrpLow[3] = 60;
        view.edit(w);
        ASSERT_TRUE(model.isModified());
    }
    // Starts the save through the slot by its name, as the window's button would. It returns while
    // the commit is still counted as running.
    void save() { QMetaObject::invokeMethod(&controller, "buttonClickedSaveSlot"); }

    SportZonesController controller{&model};
    SportZonesRecordingView view;
};

TEST_F(SportZonesSaving, ASaveReportsItsTextAndTheDoneMark) {
    SportZonesWindowLog window(&controller);
    save();
    // Checked before any events run: the view is locked from the start of the save so that no edit
    // can get in between.
    EXPECT_FALSE(view.isEnabled());
    ASSERT_TRUE(sportZonesSettle([this] { return !controller.isCommitting(); }));
    EXPECT_TRUE(view.isEnabled());
    EXPECT_EQ(window.messages, (QStringList{"Saving sport zones...", "Sport zones saved"}));
    // The values follow the save from 0.0 to 1.0, and -2.0 at the end is the mark for success.
    EXPECT_EQ(window.values, (QList<double>{0.0, 1.0, -2.0}));
    EXPECT_FALSE(model.isModified());
    // The buttons may go off a little after the commit has ended, so this is waited for instead of
    // checked at once.
    ASSERT_TRUE(sportZonesSettle([&window] { return window.lastEnabled == int(Controller::None); }));
    EXPECT_TRUE(unit.trainer->calls.empty());
}

TEST_F(SportZonesSaving, AFailedSaveShowsTheErrorMarkAndKeepsTheButtons) {
    SportZonesWindowLog window(&controller);
    // Taking the monitor away makes the save in the thread refuse, the same way a model refuses
    // that never had a unit.
    model.releaseMonitor(unit.monitor);
    save();
    ASSERT_TRUE(sportZonesSettle([this] { return !controller.isCommitting(); }));
    EXPECT_EQ(window.messages.last(), QStringLiteral("Failed to save sport zones"));
    EXPECT_EQ(window.values.last(), -3.0);
    // The edit stays pending with its buttons and an unlocked view, so the user can try again or
    // cancel.
    EXPECT_TRUE(model.isModified());
    EXPECT_TRUE(view.isEnabled());
    EXPECT_NE(window.lastEnabled, int(Controller::None));
}

TEST_F(SportZonesSaving, ACloseDuringTheSaveWaitsForTheThreadAndShowsNoOutcome) {
    SportZonesWindowLog window(&controller);
    QSignalSpy ready(&controller, &Controller::readyForClosing);
    save();
    // The thread's end is handled in this thread, so it still counts as
    // running here.
    EXPECT_FALSE(controller.closeApplication());
    // The ready signal takes the place of the usual result. A count of exactly one matters, as the
    // window acts on it to close.
    ASSERT_TRUE(sportZonesSettle([&ready] { return ready.count() == 1; }));
    EXPECT_FALSE(controller.isCommitting());
    EXPECT_FALSE(window.messages.contains(QStringLiteral("Sport zones saved")));
    EXPECT_FALSE(window.messages.contains(QStringLiteral("Failed to save sport zones")));
    // The view stays locked when the page is closing, so no new edit can begin after the last
    // save.
    EXPECT_FALSE(view.isEnabled());
    EXPECT_TRUE(controller.closeApplication());
}

TEST_F(SportZonesSaving, ASecondSaveWhileTheFirstRunsStartsNoOtherThread) {
    SportZonesWindowLog window(&controller);
    save();
    // No events run between the two calls, so the first save still counts as running even if its
    // thread has already finished its work. The second call must be ignored.
    save();
    ASSERT_TRUE(sportZonesSettle([this] { return !controller.isCommitting(); }));
    // Handles events that are still queued, so that the outcome of a wrongly started second save
    // would have a chance to arrive before the messages are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.messages.count(QStringLiteral("Saving sport zones...")), 1);
    EXPECT_EQ(window.messages.count(QStringLiteral("Sport zones saved")), 1);
}

} // namespace
