// The training page: its model over a mounted unit whose product settings
// and reminder are kept in memory (what is read, how each reminder unit is
// written), the controller's checks with their messages and the order in
// which it fills the shared training form, the form driven as a person
// would, and the page end to end on the simulator's Finch.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/devicepagekit.h"
#include "tools/orvod-sim/finch.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/editors/timespanedit.h"
#include "corvid/settings/tests/testpage.h"
#include "corvid/settings/training/devicetrainingsettingscontroller.h"
#include "corvid/settings/training/devicetrainingsettingsdata.h"
#include "corvid/settings/training/devicetrainingsettingsmodel.h"
#include "corvid/settings/training/trainingsettingswidget.h"
#include "corvid/ui/corviddialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

namespace O = Orvo;
using DevicePageKit::replace;
using TrainingStrings = std::vector<std::string>;

// Base fixture for the model tests: a mounted unit whose product settings and reminder live in
// memory, and a model bound to that unit's monitor. SetUp stops short of loading, because several
// tests first change what the unit holds and the model has to read it afterwards. Members are
// destroyed in reverse order, so the model goes first, then the unit, and the service that mounted
// it last.
class TrainingPageOnKit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.start());
        unit = DevicePageKit::mountUnit(service, 1, DevicePageKit::kProductPowerReminderUnit);
        // The tests reach straight into unit.product and unit.reminder. A fatal failure here keeps
        // the test body from running, so the bodies can dereference both without checking again.
        ASSERT_NE(unit.product, nullptr);
        ASSERT_NE(unit.reminder, nullptr);
        model.setMonitor(unit.monitor);
    }

    // Gives a reference to the model's current data, not a snapshot. The cast is dereferenced
    // unchecked, so data() has to hold a DeviceTrainingSettingsData; the tests here call this
    // after a load. Take a copy where an earlier state has to be compared with a later one.
    const DeviceTrainingSettingsData& working() const {
        return *qobject_cast<const DeviceTrainingSettingsData*>(model.data());
    }
    // Changes the model the way a finished edit would: the working data is copied, the callback
    // alters the copy, and the whole copy is handed to setData. Fields the callback leaves alone
    // keep their loaded values, limits included. The copy dies when this returns, so a test has to
    // read the result through working(), not through the reference the callback was given.
    void edit(const std::function<void(DeviceTrainingSettingsData&)>& change) {
        DeviceTrainingSettingsData edited(working());
        change(edited);
        model.setData(&edited);
    }
    // Turns the mounted unit imperial by taking its settings apart into fields, replacing the unit
    // system alone and putting them together again, so the lap, volume and other fields stay as
    // they were. It has to run before load(), since it changes what the unit holds and not what
    // the model has already read.
    void imperialUnit() {
        DevicePageKit::ProductFields fields(unit.product->settings_);
        using S = O::Product::Settings;
        replace(fields.units, O::Timestamped<O::Enum<S::Units>>(O::Enum<S::Units>(S::Imperial, {S::Metric, S::Imperial})));
        replace(unit.product->settings_, fields.make());
    }

    SyncKit::Service service;
    DevicePageKit::Unit unit;
    DeviceTrainingSettingsModel model;
};

// Builds a sample in calories, while the page counts in kilocalories: 20000 here is 20 kcal on the
// page. Mixing the two up puts a value off by a factor of 1000.
O::Consumption::Sample trainingPageCalories(unsigned int calories) {
    O::Consumption::Sample sample;
    sample.calories(calories);
    return sample;
}

} // namespace

TEST_F(TrainingPageOnKit, ReadsTheProductSettingsAndTheReminder) {
    // Made before load(), so that the lines load() writes to the log count as added.
    const SettingsLogWatch log;
    ASSERT_EQ(model.load(), 0);
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] DeviceTrainingSettingsModel loading completed")))
        << log.added().toStdString();
    const DeviceTrainingSettingsData& d = working();
    // 0 is QLocale::MetricSystem and 1 is QLocale::ImperialUSSystem; the distances that follow are
    // therefore in kilometres.
    EXPECT_EQ(d.measurementSystem, 0);
    EXPECT_FALSE(d.pulseTapShown);
    EXPECT_FALSE(d.speedUnitsShown);
    EXPECT_TRUE(d.autoLapShown);
    EXPECT_TRUE(d.autoLapOn);
    EXPECT_DOUBLE_EQ(d.autoLapDistanceValue, 1.0);
    EXPECT_DOUBLE_EQ(d.autoLapDistanceMin, 0.1);
    EXPECT_DOUBLE_EQ(d.autoLapDistanceMax, 99.99);
    EXPECT_TRUE(d.soundLevelWritable);
    EXPECT_EQ(d.soundLevel, 2);
    EXPECT_EQ(d.soundLevelMin, 0);
    // The volume's upper bound is never taken.
    EXPECT_EQ(d.soundLevelMax, 3);

    EXPECT_TRUE(d.reminderOn);
    EXPECT_EQ(d.reminderText, QStringLiteral("Drink"));
    EXPECT_EQ(d.reminderNameMinLength, 1);
    EXPECT_EQ(d.reminderNameMaxLength, 10);
    // The set is checked by its size, its two ends and its order rather than written out: sorted,
    // with a space first and z last, so no allowed character lies outside that span.
    ASSERT_EQ(d.reminderNameCharacters.size(), 63);
    EXPECT_EQ(d.reminderNameCharacters.first(), u' ');
    EXPECT_EQ(d.reminderNameCharacters.last(), u'z');
    EXPECT_TRUE(std::is_sorted(d.reminderNameCharacters.begin(), d.reminderNameCharacters.end()));
    EXPECT_EQ(d.reminderUnitItems, (QList<ReminderUnitType>{ReminderUnitDuration, ReminderUnitKilocalories,
                                                            ReminderUnitKilometers}));
    // The unit holds 150000 calories, which the model shows divided by 1000. The distance is in
    // kilometres and the duration in seconds, so 1800.0 is half an hour and the upper bound of
    // 86400.0 is a full day.
    EXPECT_DOUBLE_EQ(d.reminderConsumption, 150.0);
    EXPECT_DOUBLE_EQ(d.reminderConsumptionMin, 10.0);
    EXPECT_DOUBLE_EQ(d.reminderConsumptionMax, 238.0);
    EXPECT_DOUBLE_EQ(d.reminderDistance, 5.0);
    EXPECT_DOUBLE_EQ(d.reminderDistanceMin, 0.1);
    EXPECT_DOUBLE_EQ(d.reminderDistanceMax, 999.9);
    EXPECT_DOUBLE_EQ(d.reminderDuration, 1800.0);
    EXPECT_DOUBLE_EQ(d.reminderDurationMin, 1.0);
    EXPECT_DOUBLE_EQ(d.reminderDurationMax, 86400.0);
    EXPECT_EQ(d.reminderUnit, ReminderUnitKilocalories);
    // Loading fills the working data and the device copy alike. If a plain load counted as a
    // change, the page would offer Save and Cancel before anyone had touched it.
    EXPECT_FALSE(model.isModified());
}

// The same stored values as in the metric test, read through an imperial unit: distances and their
// bounds are divided by 1.609344, and the last reminder unit becomes miles. Lap: 1.0 km gives
// 0.6214 mi. Reminder: 5.0 km gives 3.107 mi. Upper bound: 999.9 km gives about 621.3 mi. The
// tolerances allow for the shortened figures written here.
TEST_F(TrainingPageOnKit, AnImperialUnitGivesMilesAndTheMileReminder) {
    imperialUnit();
    ASSERT_EQ(model.load(), 0);
    const DeviceTrainingSettingsData& d = working();
    EXPECT_EQ(d.measurementSystem, 1);
    EXPECT_NEAR(d.autoLapDistanceValue, 0.6214, 1e-3);
    EXPECT_EQ(d.reminderUnitItems, (QList<ReminderUnitType>{ReminderUnitDuration, ReminderUnitKilocalories,
                                                            ReminderUnitMiles}));
    EXPECT_NEAR(d.reminderDistance, 3.107, 1e-3);
    EXPECT_NEAR(d.reminderDistanceMax, 621.3, 0.1);
}

// The unit shown is derived from two things: the kind of the stored target, and for a distance
// also the unit system. The same 2.0 km target gives kilometres on a metric unit and miles on an
// imperial one. A target without a kind falls back to kilocalories.
TEST_F(TrainingPageOnKit, TheReminderUnitFollowsTheTargetsKind) {
    struct Case {
        const char* name;
        bool imperial;
        std::function<void(O::Reminder::Target&)> change;
        int unit;
    };
    const Case cases[] = {
        {"duration", false, [](O::Reminder::Target& t) { t.duration(O::Duration(0u, 45, 0, 0)); },
         ReminderUnitDuration},
        {"distance", false, [](O::Reminder::Target& t) { t.distance(O::Distance::Sample(2.0)); },
         ReminderUnitKilometers},
        {"distance, imperial", true, [](O::Reminder::Target& t) { t.distance(O::Distance::Sample(2.0)); },
         ReminderUnitMiles},
        {"consumption", false, [](O::Reminder::Target& t) { t.consumption(trainingPageCalories(20000)); },
         ReminderUnitKilocalories},
        {"no kind", false,
         [](O::Reminder::Target& t) {
             // Rebuilds the target from its own name, time and three values through the
             // constructor that takes no kind. The values stay as the kit set them, so the missing
             // kind is the one thing this case changes.
             replace(t, O::Reminder::Target(t.name(), t.touched(), t.duration(), t.distance(), t.consumption()));
         },
         ReminderUnitKilocalories},
    };
    for (const Case& c : cases) {
        O::Reminder::Target target = DevicePageKit::kitReminderTarget();
        c.change(target);
        // Both the target and the product settings are put back for every case, because the unit
        // is shared by the whole loop. Without the second line the imperial settings of the third
        // case would still hold in the cases after it.
        replace(unit.reminder->target_, target);
        replace(unit.product->settings_, DevicePageKit::kitProductSettings());
        if (c.imperial)
            imperialUnit();
        // The one model serves all cases, so it is reset before it reads the unit again. The case
        // name goes with each check, since a failure inside a loop would otherwise not say which
        // row it came from.
        model.reset();
        ASSERT_EQ(model.load(), 0) << c.name;
        EXPECT_EQ(working().reminderUnit, c.unit) << c.name;
    }
}

// A limit whose two ends are equal leaves no range, and a missing limit gives none either. In both
// cases the page keeps the value and bounds it was constructed with instead of taking the
// device's: here the duration is pinned at one value, the consumption at 50 kcal, and the distance
// has no limit. The name's limits are usable and are taken.
TEST_F(TrainingPageOnKit, LimitsThatAdmitNothingKeepTheDefaults) {
    const O::Consumption::Sample once = trainingPageCalories(50000);
    replace(unit.reminder->target_,
            O::Reminder::Target(O::Limited<std::u16string>(u"", 0, 6, u"ab"), O::Optional<O::DateTime>(),
                                O::Limited<O::Duration>(O::Limit<O::Duration>(O::Duration(5000u), O::Duration(5000u))),
                                O::Limited<O::Distance::Sample>(), O::Limited<O::Consumption::Sample>(
                                                                        O::Limit<O::Consumption::Sample>(once, once))));
    // No unit system at all: metric.
    DevicePageKit::ProductFields fields(unit.product->settings_);
    // An empty timestamped value stands for a unit that reports no unit system. The expected
    // result is 0, metric, and kilometres as the last reminder unit.
    replace(fields.units, O::Timestamped<O::Enum<O::Product::Settings::Units>>());
    replace(unit.product->settings_, fields.make());
    ASSERT_EQ(model.load(), 0);
    const DeviceTrainingSettingsData& d = working();
    // A freshly constructed data object gives the defaults to compare with, so the expected
    // distance needs no number of its own and follows the default if that changes.
    const DeviceTrainingSettingsData defaults;
    EXPECT_EQ(d.measurementSystem, 0);
    EXPECT_EQ(d.reminderUnitItems.last(), ReminderUnitKilometers);
    // The device allows a length from 0 to 6. The maximum is taken as it is, but the minimum comes
    // out as 1, so an empty name stays invalid while the reminder is on even if the device would
    // accept it.
    EXPECT_EQ(d.reminderNameMinLength, 1);
    EXPECT_EQ(d.reminderNameMaxLength, 6);
    EXPECT_EQ(d.reminderNameCharacters, (QList<char16_t>{u'a', u'b'}));
    EXPECT_DOUBLE_EQ(d.reminderConsumption, 100.0);
    EXPECT_DOUBLE_EQ(d.reminderConsumptionMin, 0.1);
    EXPECT_DOUBLE_EQ(d.reminderConsumptionMax, 238.0);
    EXPECT_DOUBLE_EQ(d.reminderDistance, defaults.reminderDistance);
    EXPECT_DOUBLE_EQ(d.reminderDistanceMax, 999.0);
    EXPECT_DOUBLE_EQ(d.reminderDuration, 3600.0);
    EXPECT_DOUBLE_EQ(d.reminderDurationMax, 86399.0);
    EXPECT_EQ(d.reminderUnit, ReminderUnitKilocalories);
    // Text is treated differently from the numbers: the device's empty name replaces the default,
    // while an unusable numeric limit leaves the default standing. The last line shows that the
    // default is not empty itself, so the empty text can only have come from the device.
    EXPECT_EQ(d.reminderText, QString());
    EXPECT_EQ(defaults.reminderText, QStringLiteral("Default Reminder Name"));
}

// The page's unit decides which measure is stored and how the number is converted on the way. Each
// case saves one value in one unit and looks at the stored target. The name and the on/off state
// are written in every case, even where the unit is one the model does not write.
TEST_F(TrainingPageOnKit, EachReminderUnitIsWrittenInItsOwnMeasure) {
    struct Case {
        const char* name;
        int unit;
        double value;
        std::function<void(const O::Reminder::Target&)> check;
    };
    const Case cases[] = {
        {"a duration cut to whole seconds", ReminderUnitDuration, 3600.9,
         [](const O::Reminder::Target& t) {
             EXPECT_EQ(t.type(), O::Reminder::Target::ByDuration);
             // Durations are stored in milliseconds but cut to whole seconds first: 3600.9 s
             // becomes 3600 s and is stored as 3600000. Scaling before cutting would have given
             // 3600900.
             EXPECT_EQ(static_cast<long long>(t.duration().value()), 3600000LL);
             EXPECT_EQ(t.duration().value().hours(), 1);
         }},
        {"a duration of a day and more", ReminderUnitDuration, 86399.0,
         [](const O::Reminder::Target& t) {
             // 86399 s splits into 23 h (82800 s), 59 min (3540 s) and 59 s, the last second of a
             // day, which shows that no part overflows into the next.
             EXPECT_EQ(t.duration().value().hours(), 23);
             EXPECT_EQ(t.duration().value().minutes(), 59);
             EXPECT_EQ(t.duration().value().seconds(), 59);
         }},
        {"kilocalories as calories", ReminderUnitKilocalories, 100.0,
         [](const O::Reminder::Target& t) {
             EXPECT_EQ(t.type(), O::Reminder::Target::ByConsumption);
             // Kilocalories are multiplied by 1000 and then cut: 100.0 gives 100000. The next case
             // shows that it is a cut and not a rounding: 99.9999 gives 99999.9, stored as 99999,
             // where rounding would give 100000.
             EXPECT_EQ(t.consumption().value().calories(), 100000u);
         }},
        {"kilocalories cut", ReminderUnitKilocalories, 99.9999,
         [](const O::Reminder::Target& t) { EXPECT_EQ(t.consumption().value().calories(), 99999u); }},
        {"joules unscaled", ReminderUnitJoules, 100000.0,
         [](const O::Reminder::Target& t) {
             // Joules share the consumption kind and the same page field as kilocalories, but the
             // number goes over as it is: 100000.0 on the page is 100000 J stored. Using the
             // factor of 1000 here as well would store a thousand times too much.
             EXPECT_EQ(t.type(), O::Reminder::Target::ByConsumption);
             EXPECT_EQ(t.consumption().value().joules(), 100000u);
         }},
        {"kilometres", ReminderUnitKilometers, 12.5,
         [](const O::Reminder::Target& t) {
             EXPECT_EQ(t.type(), O::Reminder::Target::ByDistance);
             EXPECT_DOUBLE_EQ(t.distance().value().kilometers(), 12.5);
         }},
        {"miles", ReminderUnitMiles, 3.1,
         [](const O::Reminder::Target& t) {
             EXPECT_EQ(t.type(), O::Reminder::Target::ByDistance);
             EXPECT_DOUBLE_EQ(t.distance().value().miles(), 3.1);
         }},
        {"no unit: the kind stays", ReminderUnitHours, 7200.0,
         [](const O::Reminder::Target& t) {
             // ReminderUnitHours has no branch of its own in the writing, so the target keeps the
             // kind and the 150 kcal it had from the kit; the 7200.0 in the page's fields goes
             // nowhere.
             EXPECT_EQ(t.type(), O::Reminder::Target::ByConsumption);
             EXPECT_EQ(t.consumption().value().calories(), 150000u);
         }},
    };
    for (const Case& c : cases) {
        // The target starts afresh for each case. The last case expects the kit's untouched
        // consumption and would otherwise find the miles written by the case before it.
        replace(unit.reminder->target_, DevicePageKit::kitReminderTarget());
        model.reset();
        ASSERT_EQ(model.load(), 0) << c.name;
        edit([&c](DeviceTrainingSettingsData& d) {
            // The same number goes into all three value fields and the unit alone tells them
            // apart. The reminder is switched off and renamed too, since the kit's is on and
            // called Drink: both changes can be seen in what was written.
            d.reminderUnit = c.unit;
            d.reminderDuration = c.value;
            d.reminderConsumption = c.value;
            d.reminderDistance = c.value;
            d.reminderText = QStringLiteral("Go on");
            d.reminderOn = false;
        });
        ASSERT_EQ(model.save(), 0) << c.name;
        const O::Reminder::Target& written = unit.reminder->target_;
        EXPECT_TRUE(written.name().value() == u"Go on") << c.name;
        EXPECT_FALSE(written.active()) << c.name;
        c.check(written);
    }
}

// Saving goes in two steps, product settings first and reminder second, and the reminder step is
// made to fail in between. The first step is then already on the unit, while the model still
// counts as modified, so a second save can finish the work.
TEST_F(TrainingPageOnKit, TheAutomaticLapAndVolumeAreWrittenBeforeTheReminder) {
    ASSERT_EQ(model.load(), 0);
    // Nothing changed: nothing written.
    SettingsLogWatch unchanged;
    // A save without changes still succeeds and logs its completion, but writes to neither part of
    // the unit.
    ASSERT_EQ(model.save(), 0);
    EXPECT_TRUE(unchanged.added().contains(QStringLiteral("DeviceTrainingSettingsModel saving completed")));
    EXPECT_TRUE(unit.product->productLog.writes.empty());
    EXPECT_TRUE(unit.reminder->reminderLog.writes.empty());

    edit([](DeviceTrainingSettingsData& d) {
        d.autoLapOn = false;
        d.autoLapDistanceValue = 2.5;
        d.soundLevel = 3;
    });
    // Makes the reminder's write fail while the product's still works. With the order turned
    // round, the failure would come first and the product log would stay empty.
    unit.reminder->reminderLog.failing = "reminder";
    EXPECT_EQ(model.save(), -1);
    // The product settings went; the page stays modified to be saved again.
    EXPECT_EQ(unit.product->productLog.writes, TrainingStrings{"settings"});
    // After a save that stopped half way, the device copy must still differ from the working data.
    // If it were brought up to date before all steps had succeeded, the next save would find
    // nothing to do and the reminder would never be written.
    EXPECT_TRUE(model.isModified());
    EXPECT_NE(*model.deviceCopy(), working());
    // The first value() opens the timestamped wrapper and the second the optional lap inside it.
    // The second is only valid where the unit has an automatic lap, as the kit's does.
    const O::Product::Autolap& lap = unit.product->settings_.autolap().value().value();
    EXPECT_EQ(lap.state().value(), O::Product::Autolap::Off);
    EXPECT_DOUBLE_EQ(lap.distance().value().kilometers(), 2.5);
    EXPECT_EQ(unit.product->settings_.volume().value().value(), 3u);

    unit.reminder->reminderLog.failing.clear();
    EXPECT_EQ(model.save(), 0);
    // Exactly one entry: the attempt that failed left none in the log, so the log holds the writes
    // that went through.
    EXPECT_EQ(unit.reminder->reminderLog.writes, TrainingStrings{"reminder"});
    EXPECT_FALSE(model.isModified());
}

// On an imperial unit the page's 2.0 means miles and is stored as miles. Written as kilometres it
// would read back as about 1.24 miles.
TEST_F(TrainingPageOnKit, AnImperialAutomaticLapIsWrittenInMiles) {
    imperialUnit();
    ASSERT_EQ(model.load(), 0);
    edit([](DeviceTrainingSettingsData& d) { d.autoLapDistanceValue = 2.0; });
    ASSERT_EQ(model.save(), 0);
    EXPECT_DOUBLE_EQ(unit.product->settings_.autolap().value().value().distance().value().miles(), 2.0);
}

// Stands outside the fixture because it mounts another kind of unit, one without a reminder, and
// then empties the lap and volume as well. It shows that a missing feature is skipped on loading
// and on saving, and that skipping is no error.
TEST(TrainingPageWithoutTheFeatures, AUnitWithoutAutolapVolumeOrReminder) {
    SyncKit::Service service;
    ASSERT_TRUE(service.start());
    const DevicePageKit::Unit unit = DevicePageKit::mountUnit(service, 3, DevicePageKit::kProductOnlyUnit);
    ASSERT_NE(unit.product, nullptr);
    DevicePageKit::ProductFields fields(unit.product->settings_);
    replace(fields.autolap, O::Timestamped<O::Optional<O::Product::Autolap>>());
    replace(fields.volume, O::Timestamped<O::Limited<unsigned int>>());
    replace(unit.product->settings_, fields.make());
    DeviceTrainingSettingsModel model;
    model.setMonitor(unit.monitor);
    ASSERT_EQ(model.load(), 0);
    DeviceTrainingSettingsData edited(*qobject_cast<const DeviceTrainingSettingsData*>(model.data()));
    EXPECT_FALSE(edited.autoLapOn);
    // An empty unit list is how the page data shows that the unit has no reminder to set.
    EXPECT_EQ(edited.reminderUnitItems, QList<ReminderUnitType>());
    // Changes are forced on two features the unit lacks, as the data object itself does not refuse
    // them. The save has to return 0 and must not create an automatic lap where there was none.
    edited.autoLapOn = true;
    edited.soundLevel = 1;
    model.setData(&edited);
    // Nothing to take them: the settings go back as they were.
    EXPECT_EQ(model.save(), 0);
    EXPECT_FALSE(unit.product->settings_.autolap().value().valid());
}

namespace {

// Answers every message with its one button and keeps what it said.
class TrainingPageAnswer : public QObject {
public:
    // Polls every 10 ms rather than waiting for one event. The controller's check returns only
    // once its message has been closed, so the test itself cannot press the button; the timer
    // fires from the event loop that runs while the message is open. The object therefore has to
    // exist before validate() is called.
    TrainingPageAnswer() {
        connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start(10);
    }
    QStringList titles;
    QStringList texts;

private:
    // Handles at most one message per tick and returns right after the click, since the click can
    // close the dialog and change the set of top-level windows being walked. Hidden dialogs and
    // those without an OK button are passed over and not recorded. Two messages in a row would be
    // answered on separate ticks and counted as two.
    void answer() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CorvidDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            QPushButton* ok = dialog->bottomRow()->buttonBox()->button(QDialogButtonBox::Ok);
            if (!ok)
                continue;
            titles.append(dialog->title());
            QStringList said;
            // Joins the texts of all labels in the dialog, so callers look for their sentence with
            // contains() and need not know which label carries it.
            for (QLabel* label : dialog->findChildren<QLabel*>())
                said.append(label->text());
            // Title and texts are taken before the click, while the dialog and its labels are sure
            // to be there still.
            texts.append(said.join(QLatin1Char('|')));
            ok->click();
            return;
        }
    }

    QTimer m_timer;
};

// The page as the device settings tabs hold it: a loaded model, the form
// and the controller between them.
class TrainingPageChecks : public TrainingPageOnKit {
protected:
    // The order matters: the model is loaded before the controller is given the form, so that
    // view() fills the form from the unit's values and not from defaults.
    void SetUp() override {
        TrainingPageOnKit::SetUp();
        ASSERT_EQ(model.load(), 0);
        controller = std::make_unique<DeviceTrainingSettingsController>(&model);
        controller->view(&form);
    }

    TrainingSettingsWidget form;
    // Declared after the form, so it is destroyed before it, and before the model in the base
    // fixture; the controller never outlives what it points to.
    std::unique_ptr<DeviceTrainingSettingsController> controller;
};

} // namespace

// The rules run in a fixed order and stop at the first failure: name length, name characters,
// automatic lap, reminder value. Each row breaks one rule, or sits just inside one, and a row with
// a null title has to pass without any message.
TEST_F(TrainingPageChecks, OneMessagePerFailedRuleInOrder) {
    struct Case {
        const char* name;
        std::function<void(DeviceTrainingSettingsData&)> change;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"as read", [](DeviceTrainingSettingsData&) {}, nullptr, nullptr},
        {"an empty name", [](DeviceTrainingSettingsData& d) { d.reminderText.clear(); }, "Invalid reminder name",
         "Reminder name must be between 1 and 10 characters in length"},
        {"a name of spaces",
         [](DeviceTrainingSettingsData& d) {
             // Spaces are trimmed off before the length is taken, so three of them count as 0. The
             // lap of 0.0 is out of bounds too, yet only the name's message may appear, which
             // shows that the first failure ends the check.
             d.reminderText = QStringLiteral("   ");
             d.autoLapDistanceValue = 0.0;
         },
         "Invalid reminder name", "Reminder name must be between 1 and 10 characters in length"},
        {"a name too short",
         [](DeviceTrainingSettingsData& d) {
             // Drink has 5 characters, one fewer than the raised minimum. The bounds in the
             // message come from the data and are not fixed in the text.
             d.reminderNameMinLength = 6;
             d.reminderText = QStringLiteral("Drink");
         },
         "Invalid reminder name", "Reminder name must be between 6 and 10 characters in length"},
        {"an empty name, the reminder off",
         [](DeviceTrainingSettingsData& d) {
             d.reminderOn = false;
             d.reminderText.clear();
         },
         nullptr, nullptr},
        {"a character outside the set, the reminder off",
         [](DeviceTrainingSettingsData& d) {
             // Unlike the length, the characters are checked even with the reminder off. The
             // message names the first character that is not in the set; with an empty set, in the
             // next case, that is the D of Drink.
             d.reminderOn = false;
             d.reminderText = QStringLiteral("Go!");
         },
         "Invalid character", "Reminder name cannot contain the following character: !"},
        {"no characters allowed",
         [](DeviceTrainingSettingsData& d) { d.reminderNameCharacters.clear(); }, "Invalid character",
         "Reminder name cannot contain the following character: D"},
        {"an automatic lap below its bounds",
         [](DeviceTrainingSettingsData& d) { d.autoLapDistanceValue = 0.05; }, "Invalid autolap",
         "Autolap value must be between 0.1 and 99.99"},
        {"an automatic lap above its bounds, switched off",
         [](DeviceTrainingSettingsData& d) {
             // An automatic lap that is switched off is not checked, so 120.0 passes although the
             // bound is 99.99. The following case shows that the bounds themselves are allowed.
             d.autoLapOn = false;
             d.autoLapDistanceValue = 120.0;
         },
         nullptr, nullptr},
        {"an automatic lap on a bound", [](DeviceTrainingSettingsData& d) { d.autoLapDistanceValue = 99.99; },
         nullptr, nullptr},
        {"a duration below its bounds",
         [](DeviceTrainingSettingsData& d) {
             // The duration is cut to whole seconds before it is compared, so 0.9 counts as 0 and
             // falls below the minimum of 1. The message gives the bounds as times: 1 s is 0:00:01
             // and 86400 s is 24:00:00.
             d.reminderUnit = ReminderUnitDuration;
             d.reminderDuration = 0.9;
         },
         "Invalid value", "Value must be between 0:00:01 and 24:00:00"},
        {"a duration cut into its bounds",
         [](DeviceTrainingSettingsData& d) {
             // 86400.9 is cut to 86400, which is the upper bound itself and passes. Compared uncut
             // it would fail, although the value stored would be the same permitted one.
             d.reminderUnit = ReminderUnitDuration;
             d.reminderDuration = 86400.9;
         },
         nullptr, nullptr},
        {"too much energy", [](DeviceTrainingSettingsData& d) { d.reminderConsumption = 238.5; }, "Invalid value",
         "Value must be between 10 and 238"},
        {"joules, checked as energy",
         [](DeviceTrainingSettingsData& d) {
             // Joules go through the consumption check with the same bounds and no conversion, so
             // 5.0 fails against 10 to 238.
             d.reminderUnit = ReminderUnitJoules;
             d.reminderConsumption = 5.0;
         },
         "Invalid value", "Value must be between 10 and 238"},
        {"too far",
         [](DeviceTrainingSettingsData& d) {
             d.reminderUnit = ReminderUnitMiles;
             d.reminderDistance = 1000.0;
         },
         "Invalid value", "Value must be between 0.1 and 999.9"},
        {"too far, the reminder off",
         [](DeviceTrainingSettingsData& d) {
             d.reminderOn = false;
             d.reminderUnit = ReminderUnitKilometers;
             d.reminderDistance = 1000.0;
         },
         nullptr, nullptr},
        {"no unit: no check",
         [](DeviceTrainingSettingsData& d) {
             // A unit the check does not know has no bounds to compare with, so even a duration of
             // 0.0 passes.
             d.reminderUnit = ReminderUnitHours;
             d.reminderDuration = 0.0;
         },
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Goes back to the device's values before each case. The cases also alter limits, such as
        // the minimum length or the allowed characters, and these would otherwise carry over into
        // the next one.
        ASSERT_EQ(model.revert(), 0);
        edit(c.change);
        // A new helper for each case starts with empty lists, so the counts below belong to this
        // case alone.
        TrainingPageAnswer answer;
        const bool passed = controller->validate();
        EXPECT_EQ(passed, c.title == nullptr) << c.name;
        if (!c.title) {
            EXPECT_TRUE(answer.titles.isEmpty()) << c.name;
            continue;
        }
        // Fatal, because the lines below read the first entry and the list must not be empty
        // there.
        ASSERT_EQ(answer.titles.size(), 1) << c.name;
        EXPECT_EQ(answer.titles.first(), QString::fromLatin1(c.title)) << c.name;
        EXPECT_TRUE(answer.texts.first().contains(QString::fromLatin1(c.text)))
            << c.name << ": " << answer.texts.first().toStdString();
    }
}

TEST_F(TrainingPageChecks, TheNameIsTakenFromTheForm) {
    auto* name = form.findChild<QLineEdit*>(QStringLiteral("lineEditReminderNameX"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Drink"));
    EXPECT_EQ(name->maxLength(), 10);
    // Typed with spaces around it: the model keeps it trimmed, the check
    // looks at what the form shows.
    name->setText(QStringLiteral(" Tea "));
    EXPECT_EQ(working().reminderText, QStringLiteral("Tea"));
    EXPECT_EQ(form.reminderNameText(), QStringLiteral("Tea"));
    {
        // With its signals blocked, the line edit changes without the controller hearing of it:
        // the model still holds Tea while the form shows Tea?. The complaint about the question
        // mark can then only come from the form's text. The blocker ends with the braces, before
        // the check runs.
        const QSignalBlocker quiet(name);
        name->setText(QStringLiteral("Tea?"));
    }
    TrainingPageAnswer answer;
    EXPECT_FALSE(controller->validate());
    ASSERT_EQ(answer.texts.size(), 1);
    EXPECT_TRUE(answer.texts.first().contains(QStringLiteral("following character: ?")));
}

// One change signal carries the value for all three measures, so the field it lands in depends on
// which value page the form shows. Picking another unit has to switch the page before the next
// value is entered, and a value already entered for another measure must survive the switch.
TEST_F(TrainingPageChecks, TheReminderValueGoesByTheShownPage) {
    auto* units = form.findChild<QComboBox*>(QStringLiteral("comboBoxReminderUnitsX"));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(form.reminderValuePage(), TrainingSettingsWidget::ConsumptionPage);
    form.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxReminderConsumptionX"))->setValue(120.0);
    EXPECT_DOUBLE_EQ(working().reminderConsumption, 120.0);

    units->setCurrentIndex(units->findText(QStringLiteral("km")));
    // QComboBox sends activated only when a person picks an item. setCurrentIndex does not send
    // it, so the test does; without this line the form would never report the new unit.
    emit units->activated(units->currentIndex());
    EXPECT_EQ(working().reminderUnit, ReminderUnitKilometers);
    EXPECT_EQ(form.reminderValuePage(), TrainingSettingsWidget::DistancePage);
    form.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxReminderDistanceX"))->setValue(7.5);
    EXPECT_DOUBLE_EQ(working().reminderDistance, 7.5);
    // Entering a distance leaves the consumption entered earlier alone, so switching back to that
    // unit finds it again.
    EXPECT_DOUBLE_EQ(working().reminderConsumption, 120.0);

    units->setCurrentIndex(units->findText(QStringLiteral("hh:mm:ss")));
    emit units->activated(units->currentIndex());
    EXPECT_EQ(form.reminderValuePage(), TrainingSettingsWidget::DurationPage);
    // 1 h, 2 min and 3 s: 3600 + 120 + 3 = 3723 s, the measure the page data keeps durations in.
    form.findChild<TimeSpanEdit*>(QStringLiteral("timeEditReminderDurationX"))->timeSpan(TimeSpan(0, 0, 1, 2, 3, 0));
    EXPECT_DOUBLE_EQ(working().reminderDuration, 3723.0);

    // A value from anything but a form is not taken.
    const DeviceTrainingSettingsData before(working());
    // Called directly, not through a form's signal. The state before is held as a copy, since
    // working() refers to the live data and would equal itself even after a change.
    controller->reminderValueChanged(5.0);
    EXPECT_TRUE(working() == before);

    // The buttons follow the modified flag.
    Controller::Buttons enabled = Controller::None;
    // The second argument carries the buttons that are enabled, the one the test follows. Only
    // changes made after this line are seen, so the variable starts at None.
    QObject::connect(controller.get(), &Controller::setupButtonState,
                     [&enabled](Controller::Buttons, Controller::Buttons given) { enabled = given; });
    form.findChild<QCheckBox*>(QStringLiteral("checkBoxAutoLapX"))->setChecked(false);
    EXPECT_FALSE(working().autoLapOn);
    EXPECT_EQ(enabled, Controller::Buttons(Controller::Save | Controller::Cancel));
    // Called by name through Qt's meta-object system, which the compiler cannot check: if the slot
    // is renamed this still compiles, and the failure shows only in the checks below.
    QMetaObject::invokeMethod(controller.get(), "buttonClickedCancelSlot");
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(enabled, Controller::Buttons(Controller::None));
    // Cancelling has to refill the form as well as the model: the box is ticked again, and the
    // value page returns to consumption along with the stored unit.
    EXPECT_TRUE(form.findChild<QCheckBox*>(QStringLiteral("checkBoxAutoLapX"))->isChecked());
    EXPECT_EQ(form.reminderValuePage(), TrainingSettingsWidget::ConsumptionPage);
}

namespace {

// A form that notes every slot it is told, in order.
class TrainingPageRecordingForm : public TrainingSettingsWidget {
public:
    // Names are added in call order and stay until the test clears them, so one list can span
    // several fillings.
    std::vector<std::string> told;

    // Each override notes its name first and then passes the call to the real form, so the form
    // keeps working while it is watched. A slot without an override here, such as paceLockTitle or
    // retranslate, is not recorded at all.
    void unitSystem(QLocale::MeasurementSystem v) override { note("unitSystem", [&] { TrainingSettingsWidget::unitSystem(v); }); }
    void speedUnitsSupported(bool v) override { note("speedUnitsSupported", [&] { TrainingSettingsWidget::speedUnitsSupported(v); }); }
    void speedUnitsItems(QList<SpeedUnit> v) override { note("speedUnitsItems", [&] { TrainingSettingsWidget::speedUnitsItems(v); }); }
    void speedUnits(int v) override { note("speedUnits", [&] { TrainingSettingsWidget::speedUnits(v); }); }
    void trainingSoundsItems(int a, int b) override { note("trainingSoundsItems", [&] { TrainingSettingsWidget::trainingSoundsItems(a, b); }); }
    void trainingSounds(int v) override { note("trainingSounds", [&] { TrainingSettingsWidget::trainingSounds(v); }); }
    void pulseTapSupported(bool v) override { note("pulseTapSupported", [&] { TrainingSettingsWidget::pulseTapSupported(v); }); }
    void pulseTapItems(QList<PulseTap> v) override { note("pulseTapItems", [&] { TrainingSettingsWidget::pulseTapItems(v); }); }
    void pulseTap(int v) override { note("pulseTap", [&] { TrainingSettingsWidget::pulseTap(v); }); }
    void paceLock(bool a, bool b, double c, double d, double e) override { note("paceLock", [&] { TrainingSettingsWidget::paceLock(a, b, c, d, e); }); }
    void paceLockSupported(bool v) override { note("paceLockSupported", [&] { TrainingSettingsWidget::paceLockSupported(v); }); }
    void autoLapSupported(bool v) override { note("autoLapSupported", [&] { TrainingSettingsWidget::autoLapSupported(v); }); }
    void autoLap(bool v) override { note("autoLap", [&] { TrainingSettingsWidget::autoLap(v); }); }
    void autoLapDistance(double a, double b, double c) override { note("autoLapDistance", [&] { TrainingSettingsWidget::autoLapDistance(a, b, c); }); }
    void remindersSupported(bool v) override { note("remindersSupported", [&] { TrainingSettingsWidget::remindersSupported(v); }); }
    void reminder(bool v) override { note("reminder", [&] { TrainingSettingsWidget::reminder(v); }); }
    void reminderName(QString a, int b) override { note("reminderName", [&] { TrainingSettingsWidget::reminderName(a, b); }); }
    void reminderUnitsItems(QList<ReminderUnitType> v) override { note("reminderUnitsItems", [&] { TrainingSettingsWidget::reminderUnitsItems(v); }); }
    void reminderUnits(int v) override { note("reminderUnits", [&] { TrainingSettingsWidget::reminderUnits(v); }); }
    void reminderConsumptionValue(double v) override { note("reminderConsumptionValue", [&] { TrainingSettingsWidget::reminderConsumptionValue(v); }); }
    void reminderDistanceValue(double v) override { note("reminderDistanceValue", [&] { TrainingSettingsWidget::reminderDistanceValue(v); }); }
    void reminderDurationValue(double v) override { note("reminderDurationValue", [&] { TrainingSettingsWidget::reminderDurationValue(v); }); }
    void reminderConsumptionLimits(double a, double b) override { note("reminderConsumptionLimits", [&] { TrainingSettingsWidget::reminderConsumptionLimits(a, b); }); }
    void reminderDistanceLimits(double a, double b) override { note("reminderDistanceLimits", [&] { TrainingSettingsWidget::reminderDistanceLimits(a, b); }); }
    void reminderDurationLimits(double a, double b) override { note("reminderDurationLimits", [&] { TrainingSettingsWidget::reminderDurationLimits(a, b); }); }

private:
    template <typename Call>
    void note(const char* name, Call call) {
        told.push_back(name);
        call();
    }
};

} // namespace

TEST_F(TrainingPageOnKit, TheFormIsFilledInOneOrder) {
    ASSERT_EQ(model.load(), 0);
    TrainingPageRecordingForm form;
    DeviceTrainingSettingsController controller(&model);
    controller.view(&form);
    // The whole sequence is compared, so a slot left out, added or moved fails the test. Items
    // come before the value chosen from them, because a value that is not in the list selects
    // nothing. The pace-lock slots, remindersSupported and the three limit slots have overrides
    // but are absent here: the controller must not call them for this page.
    const TrainingStrings order{"unitSystem",       "speedUnitsSupported",     "speedUnitsItems",
                                "speedUnits",       "trainingSoundsItems",     "trainingSounds",
                                "pulseTapSupported", "pulseTapItems",          "pulseTap",
                                "autoLapSupported", "autoLap",                 "autoLapDistance",
                                "reminder",         "reminderName",            "reminderUnitsItems",
                                "reminderUnits",    "reminderConsumptionValue", "reminderDistanceValue",
                                "reminderDurationValue"};
    EXPECT_EQ(form.told, order);
    // Every change of the model fills the form again the same way.
    form.told.clear();
    // The level goes from 2 to 1, and later to 0, so each edit is a real change to the model.
    edit([](DeviceTrainingSettingsData& d) { d.soundLevel = 1; });
    EXPECT_EQ(form.told, order);
    // Another form: the first one hears no more.
    TrainingPageRecordingForm other;
    controller.view(&other);
    // Cleared after the switch to the other form, so the check below concerns only what the first
    // form hears from the next edit.
    form.told.clear();
    edit([](DeviceTrainingSettingsData& d) { d.soundLevel = 0; });
    EXPECT_TRUE(form.told.empty());
    // The second form was filled once by view() and once by the edit: 2 times 19 slots make 38
    // entries.
    EXPECT_EQ(other.told.size(), 2 * order.size());
}

namespace {

// Finds a child by its object name and type; both must match for anything but null. It records a
// missing child without stopping the test, because gtest's fatal checks cannot be used in a
// function that returns a value. The name in the message tells which lookup failed.
template <typename T>
T* trainingFormChild(QWidget& widget, const char* name) {
    T* child = widget.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// A spy on each of the form's eleven change signals.
struct TrainingFormSpies {
    // Counting starts at construction, so the spies have to be made before the calls they are to
    // watch, and the form has to exist by then.
    explicit TrainingFormSpies(TrainingSettingsWidget* form)
        : speed(form, &TrainingSettingsWidget::speedUnitsChanged),
          sounds(form, &TrainingSettingsWidget::trainingSoundsChanged),
          pulseTap(form, &TrainingSettingsWidget::pulseTapChanged),
          paceLock(form, &TrainingSettingsWidget::paceLockChanged),
          paceLimit(form, &TrainingSettingsWidget::paceLockLimitsChanged),
          autoLap(form, &TrainingSettingsWidget::autoLapChanged),
          autoLapDistance(form, &TrainingSettingsWidget::autoLapDistanceChanged),
          reminder(form, &TrainingSettingsWidget::reminderChanged),
          name(form, &TrainingSettingsWidget::reminderNameChanged),
          value(form, &TrainingSettingsWidget::reminderValueChanged),
          units(form, &TrainingSettingsWidget::reminderUnitsChanged) {}
    // Lets a test say that no signal was sent at all. A spy added to the struct has to be added
    // here too, or it would go unnoticed.
    int total() const {
        return speed.count() + sounds.count() + pulseTap.count() + paceLock.count() + paceLimit.count() +
               autoLap.count() + autoLapDistance.count() + reminder.count() + name.count() + value.count() +
               units.count();
    }
    // Members are initialised in this order whatever the constructor's list says, so the two are
    // kept alike.
    QSignalSpy speed, sounds, pulseTap, paceLock, paceLimit, autoLap, autoLapDistance, reminder, name, value, units;
};

} // namespace

// Filling the form must stay silent. The controller writes the form's changes into the model, and
// each change of the model fills the form again, so a signal sent while filling would feed the
// page's own values back as if a person had entered them. Every kind of setter is therefore called
// here with the spies running.
TEST(TrainingForm, FillingEmitsNoChangeSignal) {
    TrainingSettingsWidget form;
    TrainingFormSpies spies(&form);
    form.unitSystem(QLocale::ImperialUSSystem);
    form.speedUnitsSupported(true);
    form.speedUnitsItems({SpeedUnitSpeed, SpeedUnitPace});
    form.speedUnits(SpeedUnitPace);
    form.trainingSoundsItems(0, 3);
    form.trainingSounds(2);
    form.pulseTapSupported(true);
    form.pulseTapItems({PulseTapOff, PulseTapTakeLap});
    form.pulseTap(PulseTapTakeLap);
    form.paceLockTitle(QStringLiteral("Pace"));
    form.paceLock(true, true, 0.5, 5.0, 1.5);
    form.paceLockSupported(true);
    form.autoLapSupported(true);
    form.autoLap(true);
    form.autoLapDistance(5.0, 0.1, 99.99);
    form.remindersSupported(true);
    form.reminder(true);
    form.reminderName(QStringLiteral("Gel"), 8);
    form.reminderUnitsItems({ReminderUnitDuration, ReminderUnitKilocalories, ReminderUnitMiles});
    form.reminderUnits(ReminderUnitMiles);
    form.reminderConsumptionLimits(1.0, 500.0);
    form.reminderDistanceLimits(0.5, 50.0);
    form.reminderDurationLimits(60.0, 7200.0);
    form.reminderConsumptionValue(250.0);
    form.reminderDistanceValue(12.5);
    form.reminderDurationValue(1800.7);
    form.retranslate();
    EXPECT_EQ(spies.total(), 0);

    EXPECT_EQ(trainingFormChild<QComboBox>(form, "comboBoxSpeedUnitsX")->currentText(), QStringLiteral("min/mi"));
    EXPECT_EQ(trainingFormChild<QLabel>(form, "labelPaceLockLimitsUnit")->text(), QStringLiteral("min/mi"));
    EXPECT_EQ(trainingFormChild<QComboBox>(form, "comboBoxTrainingSoundsX")->currentText(), QStringLiteral("Loud"));
    EXPECT_EQ(trainingFormChild<QComboBox>(form, "comboBoxPulseTapX")->currentText(), QStringLiteral("Take lap"));
    EXPECT_EQ(trainingFormChild<QLabel>(form, "labelAutoLapUnit")->text(), QStringLiteral("mi"));
    auto* lap = trainingFormChild<QDoubleSpinBox>(form, "doubleSpinBoxAutoLapDistanceX");
    // The maximum is cut to one decimal, not rounded.
    EXPECT_DOUBLE_EQ(lap->maximum(), 99.9);
    EXPECT_DOUBLE_EQ(lap->value(), 5.0);
    EXPECT_TRUE(lap->isEnabled());
    EXPECT_EQ(form.reminderValuePage(), TrainingSettingsWidget::DistancePage);
    // 1800.7 s is cut to 1800 s, which is 1800000 ms in the edit's own value.
    EXPECT_EQ(trainingFormChild<TimeSpanEdit>(form, "timeEditReminderDurationX")->value(), TimeSpan(1800000));
    EXPECT_EQ(trainingFormChild<QLineEdit>(form, "lineEditReminderNameX")->maxLength(), 8);
    // The reminder's controls are enabled by reminder(true), and the lap's spin box above by
    // autoLap(true); both start out disabled.
    EXPECT_TRUE(trainingFormChild<QComboBox>(form, "comboBoxReminderUnitsX")->isEnabled());
    // The pace-lock row stays hidden, whatever the form is told.
    for (const char* name : {"checkBoxPaceLockX", "labelPlusMinus", "doubleSpinBoxPaceLockLimitsX",
                             "labelPaceLockLimitsUnit"})
        EXPECT_TRUE(trainingFormChild<QWidget>(form, name)->isHidden()) << name;
    EXPECT_EQ(trainingFormChild<QCheckBox>(form, "checkBoxPaceLockX")->text(), QStringLiteral("Pace"));
}

TEST(TrainingForm, ItemsAndTheirTexts) {
    TrainingSettingsWidget form;
    auto* sounds = trainingFormChild<QComboBox>(form, "comboBoxTrainingSoundsX");
    // The range is wider than the levels that have a text: of 2 to 6 only 2 and 3 give items, with
    // the level kept as the item's data. Level 1 is then not in the list and selects nothing, and
    // a range turned round, 3 to 1, leaves the list empty.
    form.trainingSoundsItems(2, 6);
    ASSERT_EQ(sounds->count(), 2);
    EXPECT_EQ(sounds->itemText(0), QStringLiteral("Loud"));
    EXPECT_EQ(sounds->itemData(1).toInt(), 3);
    form.trainingSounds(1);
    EXPECT_EQ(sounds->currentIndex(), -1);
    form.trainingSoundsItems(3, 1);
    EXPECT_EQ(sounds->count(), 0);

    auto* speed = trainingFormChild<QComboBox>(form, "comboBoxSpeedUnitsX");
    form.speedUnitsItems({SpeedUnitSpeed, SpeedUnitPace});
    EXPECT_EQ(speed->itemText(0), QStringLiteral("km/h"));
    form.unitSystem(QLocale::ImperialUSSystem);
    // The unit system alone does not rename the items; a retranslation does.
    EXPECT_EQ(speed->itemText(0), QStringLiteral("km/h"));
    form.retranslate();
    EXPECT_EQ(speed->itemText(0), QStringLiteral("mph"));
    EXPECT_EQ(speed->itemText(1), QStringLiteral("min/mi"));
    form.unitSystem(QLocale::MetricSystem);
    // The unit label follows the unit system at once, unlike the items in the speed list above,
    // which wait for a retranslation or a new filling.
    EXPECT_EQ(trainingFormChild<QLabel>(form, "labelAutoLapUnit")->text(), QStringLiteral("km"));

    // Showing or hiding rows.
    form.speedUnitsSupported(false);
    form.pulseTapSupported(false);
    form.autoLapSupported(false);
    form.remindersSupported(false);
    for (const char* name : {"labelSpeedUnits", "comboBoxSpeedUnitsX", "labelPulseTap", "comboBoxPulseTapX",
                             "checkBoxAutoLapX", "doubleSpinBoxAutoLapDistanceX", "labelAutoLapUnit",
                             "groupBoxReminder"})
        EXPECT_TRUE(trainingFormChild<QWidget>(form, name)->isHidden()) << name;
}

// A pick is reported by the key that belongs to its text, not by its place in the list. The lists
// are partly filled out of order to tell the two apart: Off is the second pulse-tap item but
// reports 0, and Show limits is the first but reports 3.
TEST(TrainingForm, PicksAreReportedByTheFirstKeyOfTheirText) {
    TrainingSettingsWidget form;
    TrainingFormSpies spies(&form);
    struct Case {
        const char* combo;
        std::function<void()> fill;
        const char* text;
        QSignalSpy* spy;
        int key;
    };
    const Case cases[] = {
        {"comboBoxSpeedUnitsX", [&form] { form.speedUnitsItems({SpeedUnitSpeed, SpeedUnitPace}); }, "min/km",
         &spies.speed, 1},
        {"comboBoxSpeedUnitsX",
         [&form] {
             // The unit system is set before the items, because their texts are chosen when the
             // list is filled. mph then stands second and still reports key 0. The unit system
             // stays imperial for the cases that follow.
             form.unitSystem(QLocale::ImperialUSSystem);
             form.speedUnitsItems({SpeedUnitPace, SpeedUnitSpeed});
         },
         "mph", &spies.speed, 0},
        {"comboBoxTrainingSoundsX", [&form] { form.trainingSoundsItems(0, 3); }, "Very loud", &spies.sounds, 3},
        // "Off" is also the first sound level; the PulseTap table has its own.
        {"comboBoxPulseTapX", [&form] { form.pulseTapItems({PulseTapShowLimits, PulseTapOff}); }, "Off",
         &spies.pulseTap, 0},
        {"comboBoxPulseTapX", [&form] { form.pulseTapItems({PulseTapShowLimits, PulseTapOff}); }, "Show limits",
         &spies.pulseTap, 3},
        {"comboBoxReminderUnitsX",
         [&form] { form.reminderUnitsItems({ReminderUnitDuration, ReminderUnitKilocalories, ReminderUnitMiles}); },
         "mi", &spies.units, 5},
        {"comboBoxReminderUnitsX",
         [&form] { form.reminderUnitsItems({ReminderUnitDuration, ReminderUnitKilocalories, ReminderUnitMiles}); },
         "hh:mm:ss", &spies.units, 1},
    };
    for (const Case& c : cases) {
        c.fill();
        auto* combo = trainingFormChild<QComboBox>(form, c.combo);
        combo->setCurrentIndex(combo->findText(QString::fromLatin1(c.text)));
        ASSERT_GE(combo->currentIndex(), 0) << c.text;
        // The spies run through the whole loop and some serve two cases, so each pick is measured
        // against the count just before it and not against zero.
        const int before = c.spy->count();
        emit combo->activated(combo->currentIndex());
        ASSERT_EQ(c.spy->count(), before + 1) << c.text;
        EXPECT_EQ(c.spy->last().at(0).toInt(), c.key) << c.text;
    }
    // Picking a reminder unit shows its page at once.
    EXPECT_EQ(form.reminderValuePage(), TrainingSettingsWidget::DurationPage);
}

TEST(TrainingForm, EditsAreReportedAndEnableTheirControls) {
    TrainingSettingsWidget form;
    TrainingFormSpies spies(&form);
    // Sets bounds that admit the 2.3 entered later; a spin box would pull a value outside its
    // range back to the nearest bound.
    form.autoLapDistance(1.0, 0.1, 99.0);
    auto* lapBox = trainingFormChild<QCheckBox>(form, "checkBoxAutoLapX");
    auto* lap = trainingFormChild<QDoubleSpinBox>(form, "doubleSpinBoxAutoLapDistanceX");
    EXPECT_FALSE(lap->isEnabled());
    lapBox->setChecked(true);
    // Ticking the box sends one signal and enables the distance. The counts are checked to be
    // exactly one, so an edit reported twice would fail here.
    ASSERT_EQ(spies.autoLap.count(), 1);
    EXPECT_TRUE(spies.autoLap.last().at(0).toBool());
    EXPECT_TRUE(lap->isEnabled());
    lap->setValue(2.3);
    ASSERT_EQ(spies.autoLapDistance.count(), 1);
    EXPECT_DOUBLE_EQ(spies.autoLapDistance.last().at(0).toDouble(), 2.3);

    auto* name = trainingFormChild<QLineEdit>(form, "lineEditReminderNameX");
    EXPECT_FALSE(name->isEnabled());
    trainingFormChild<QRadioButton>(form, "radioButtonReminderOnX")->setChecked(true);
    // On and Off are two radio buttons but one setting, so choosing On may report only once.
    ASSERT_EQ(spies.reminder.count(), 1);
    EXPECT_TRUE(spies.reminder.last().at(0).toBool());
    EXPECT_TRUE(name->isEnabled());
    EXPECT_TRUE(trainingFormChild<TimeSpanEdit>(form, "timeEditReminderDurationX")->isEnabled());
    name->setText(QStringLiteral("Eat"));
    ASSERT_EQ(spies.name.count(), 1);
    EXPECT_EQ(spies.name.last().at(0).toString(), QStringLiteral("Eat"));
    // 20 minutes is reported as 1200.0: the value signal carries seconds as a double when the
    // duration is edited.
    trainingFormChild<TimeSpanEdit>(form, "timeEditReminderDurationX")->timeSpan(TimeSpan(0, 0, 0, 20, 0, 0));
    ASSERT_EQ(spies.value.count(), 1);
    EXPECT_DOUBLE_EQ(spies.value.last().at(0).toDouble(), 1200.0);
    trainingFormChild<QRadioButton>(form, "radioButtonReminderOffX")->setChecked(true);
    EXPECT_FALSE(spies.reminder.last().at(0).toBool());
    EXPECT_FALSE(name->isEnabled());
}

namespace {

constexpr std::uint8_t kTrainingPageFinchRelease[4] = {0x01, 0x02, 0x03, 0x04};

} // namespace

TEST(TrainingPageOnTheSimulator, TheFinchsAutomaticLapVolumeAndReminder) {
    // Held by a shared pointer because the service uses the same device; the test keeps its own
    // hold on it to look into the store after saving.
    auto finch = std::make_shared<orvodsim::FinchDevice>();
    SyncKit::Service service;
    HRMLocal* handle = service.mountShared(finch, 1, 6, 1, {0x0f, 0x01}, finch->attachment(kTrainingPageFinchRelease));
    ASSERT_NE(handle, nullptr);

    DeviceTrainingSettingsModel model;
    model.setMonitor(handle->monitor());
    ASSERT_EQ(model.load(), 0);
    const auto* data = qobject_cast<const DeviceTrainingSettingsData*>(model.data());
    EXPECT_EQ(data->measurementSystem, 0);
    EXPECT_EQ(data->soundLevel, 2);
    EXPECT_EQ(data->soundLevelMax, 3);
    EXPECT_FALSE(data->autoLapOn);
    EXPECT_DOUBLE_EQ(data->autoLapDistanceValue, 1.0);
    // The device's bound keeps two decimals in the data, while the form's spin box has one and
    // cuts it, so the form allows 99.9 at most. Cutting keeps the form inside the device's range;
    // a bound rounded up could let in a value the device does not allow.
    EXPECT_DOUBLE_EQ(data->autoLapDistanceMax, 99.91);
    EXPECT_FALSE(data->reminderOn);
    EXPECT_EQ(data->reminderNameMinLength, 1);
    EXPECT_EQ(data->reminderNameMaxLength, 8);
    // The bound is kept in joules: in calories it comes out a little above.
    EXPECT_NEAR(data->reminderConsumptionMax, 59999.0, 0.01);
    EXPECT_EQ(data->reminderUnitItems, (QList<ReminderUnitType>{ReminderUnitDuration, ReminderUnitKilocalories,
                                                               ReminderUnitKilometers}));

    // As a person would: through the form and the controller.
    TrainingSettingsWidget form;
    DeviceTrainingSettingsController controller(&model);
    controller.view(&form);
    EXPECT_DOUBLE_EQ(trainingFormChild<QDoubleSpinBox>(form, "doubleSpinBoxAutoLapDistanceX")->maximum(), 99.9);
    trainingFormChild<QCheckBox>(form, "checkBoxAutoLapX")->setChecked(true);
    trainingFormChild<QDoubleSpinBox>(form, "doubleSpinBoxAutoLapDistanceX")->setValue(2.5);
    auto* sounds = trainingFormChild<QComboBox>(form, "comboBoxTrainingSoundsX");
    sounds->setCurrentIndex(sounds->findText(QStringLiteral("Very loud")));
    emit sounds->activated(sounds->currentIndex());
    trainingFormChild<QRadioButton>(form, "radioButtonReminderOnX")->setChecked(true);
    trainingFormChild<QLineEdit>(form, "lineEditReminderNameX")->setText(QStringLiteral("Go"));
    auto* units = trainingFormChild<QComboBox>(form, "comboBoxReminderUnitsX");
    // The unit is picked before the value is entered, so that the distance page is showing and
    // 12.5 is taken as a distance.
    units->setCurrentIndex(units->findText(QStringLiteral("km")));
    emit units->activated(units->currentIndex());
    trainingFormChild<QDoubleSpinBox>(form, "doubleSpinBoxReminderDistanceX")->setValue(12.5);
    // No helper answers messages in this test, so the entries above have to pass every rule; a
    // failed check would open a message and wait for an answer.
    ASSERT_TRUE(controller.validate());
    ASSERT_EQ(model.save(), 0);

    // Taken after the save, to look at the stored bytes directly and not through the code that
    // wrote them.
    const orvodsim::SettingsStore store = finch->store();
    EXPECT_EQ(store.value(121), orvodsim::Bytes{1});
    EXPECT_EQ(store.value(145), orvodsim::Bytes{3});
    const orvodsim::Bytes reminder = store.value(97);
    ASSERT_EQ(reminder.size(), 26u);
    EXPECT_EQ(reminder[12], 3); // by distance
    // 12.5 km times 10 is 125, which fits in this one byte.
    EXPECT_EQ(reminder[0], 125); // tenths of a kilometre
    EXPECT_EQ(reminder[25], 1); // on

    // A second model has nothing remembered from the edits, so what it loads must have come from
    // the device. Together with the bytes checked above, this covers writing and reading
    // separately.
    DeviceTrainingSettingsModel again;
    again.setMonitor(handle->monitor());
    ASSERT_EQ(again.load(), 0);
    const auto* read = qobject_cast<const DeviceTrainingSettingsData*>(again.data());
    EXPECT_TRUE(read->autoLapOn);
    EXPECT_DOUBLE_EQ(read->autoLapDistanceValue, 2.5);
    EXPECT_EQ(read->soundLevel, 3);
    EXPECT_TRUE(read->reminderOn);
    EXPECT_EQ(read->reminderText, QStringLiteral("Go"));
    EXPECT_EQ(read->reminderUnit, ReminderUnitKilometers);
    EXPECT_DOUBLE_EQ(read->reminderDistance, 12.5);
}
