// The sport model over a mounted unit that keeps its sports in memory: what
// each setting writes into the unit's profile, the icon's sensor marks, the
// reminder kinds, what a preset never writes, and how a refused setting, a
// position past the unit's capacity and a lost connection end a save.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/sportkit.h"

#include "corvid/settings/framework/tools.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportmodel.h"
#include "corvid/settings/tests/testpage.h"
#include "corvid/ui/resources.h"
#include "liborvo/connection/exception.h"
#include "liborvo/logo/monochrome.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace O = Orvo;
using SportKit::ProfileSpec;

// Both models work on the same mounted unit. The list model reads the sports, one of them is
// handed to the sport model, and the tests then edit it, save it and compare the profile the unit
// holds.
class SportOnKit : public SportKit::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so the failure is
        // checked here before the unit's monitor is used.
        if (HasFatalFailure())
            return;
        list.setMonitor(unit.monitor);
        model.setMonitor(unit.monitor);
    }

    // The cast result is dereferenced at once, so the model must hold a SportData. The tests call
    // this anew after each step instead of keeping the reference.
    const SportData& working() const { return *qobject_cast<const SportData*>(model.data()); }
    // The unit holds the profiles; the sport at `index` is handed to the
    // model as the sports page does, from the list model's load.
    void open(const std::vector<O::Sport::Profile>& held, int index, unsigned int presets = 0) {
        // The 8 is the unit's capacity, which makes 0 to 7 the valid positions.
        unit.trainer->hold(held, presets, 8);
        ASSERT_EQ(list.load(), 0);
        model.setSport(qobject_cast<const SportListData*>(list.data())->profiles.at(index));
        // Loading the list has made device calls of its own. Clearing them lets a test compare the
        // record with exactly what follows, usually one save.
        unit.trainer->calls.clear();
    }
    // The change is applied to a copy and handed back through setData(), so the model can compare
    // it with what it holds and set its modified flag. Fields the change does not touch keep their
    // loaded values.
    void edit(const std::function<void(SportData&)>& change) {
        SportData edited(working());
        change(edited);
        model.setData(&edited);
    }
    // This looks into the unit's own storage, not the model, so it shows what a save really left
    // there.
    const O::Sport::Profile& written(unsigned int index) const { return *unit.trainer->held.at(index); }

    SportListModel list;
    SportModel model;
};

} // namespace

// Each case loads afresh, changes a few fields, saves, and lets its check read the unit's profile.
// The number that opens a case name is the setting's parameter index: volume is 13 here and in the
// log line of the refused setting.
TEST_F(SportOnKit, EachSettingIsWrittenIntoTheUnitsProfile) {
    using Check = std::function<void(const O::Sport::Profile&)>;
    struct Case {
        std::string name;
        std::function<void(SportData&)> change;
        Check check;
    };
    const std::vector<Case> cases = {
        {"0 name", [](SportData& s) { s.name = QStringLiteral("Rowing"); },
         [](const O::Sport::Profile& p) { EXPECT_EQ(p.name().value(), u"Rowing"); }},
        {"1 type; the bike follows", [](SportData& s) { s.type = 3; },
         [](const O::Sport::Profile& p) { EXPECT_EQ(p.type().value(), O::Sport::Swimming); }},
        {"1 and 9: cycling with the second bike",
         [](SportData& s) {
             s.type = 2;
             s.equipment = 2;
         },
         [](const O::Sport::Profile& p) {
             EXPECT_EQ(p.type().value(), O::Sport::Cycling);
             EXPECT_EQ(p.equipment().value(), O::Sport::Equipment(2));
         }},
        {"2-4 sensors",
         [](SportData& s) {
             // State 1 becomes On and 0 becomes Off. The mixed values would reveal two sensors
             // being swapped with the heart rate one.
             s.gpsState = 1;
             s.hrState = 0;
             s.strideState = 1;
         },
         [](const O::Sport::Profile& p) {
             EXPECT_EQ(p.gps().value(), O::Sport::Sensor::On);
             EXPECT_EQ(p.hr().value(), O::Sport::Sensor::Off);
             EXPECT_EQ(p.stride().value(), O::Sport::Sensor::On);
         }},
        {"2-4 sensors the unit does not offer are not written",
         [](SportData& s) {
             // All three states ask for On, so a sensor written despite the missing support would
             // read On instead of Other.
             s.gpsSupported = s.hrSupported = s.strideSupported = false;
             s.gpsState = s.hrState = s.strideState = 1;
         },
         [](const O::Sport::Profile& p) {
             EXPECT_EQ(p.gps().value(), O::Sport::Sensor::Other);
             EXPECT_EQ(p.hr().value(), O::Sport::Sensor::Other);
             EXPECT_EQ(p.stride().value(), O::Sport::Sensor::Other);
         }},
        {"5 calibration", [](SportData& s) { s.calibration = 1.25; },
         [](const O::Sport::Profile& p) { EXPECT_EQ(p.calibration().value(), 1.25f); }},
        {"6 automatic lap in km",
         [](SportData& s) {
             // Both distances are set but the unit system is left alone, so the 2.5 km is written
             // and the 0.5 miles is ignored.
             s.autolapEnabled = true;
             s.autolapKm = 2.5;
             s.autolapMiles = 0.5;
         },
         [](const O::Sport::Profile& p) {
             EXPECT_EQ(p.autolap().state().value(), O::Product::Autolap::On);
             EXPECT_EQ(p.autolap().distance().value().kilometers(), 2.5);
         }},
        {"6 automatic lap in miles on an imperial page",
         [](SportData& s) {
             // Unit system 1 selects the miles field, so 3.0 is written and 2.5 km ignored. The
             // lap was not enabled here, which shows that the distance is written even while the
             // state is Off.
             s.unitSystem = 1;
             s.autolapKm = 2.5;
             s.autolapMiles = 3.0;
         },
         [](const O::Sport::Profile& p) {
             EXPECT_EQ(p.autolap().state().value(), O::Product::Autolap::Off);
             EXPECT_EQ(p.autolap().distance().value().miles(), 3.0);
         }},
        {"6 the top the page offers is one the unit takes",
         [](SportData& s) { s.autolapKm = s.autolapMaxKm; },
         [](const O::Sport::Profile& p) {
             // The limit is checked as a range, between 99.9 and 99.91 km, not as one exact value.
             // The save must also have succeeded, so the unit accepted it.
             EXPECT_LT(p.autolap().distance().value().kilometers(), 99.91);
             EXPECT_GT(p.autolap().distance().value().kilometers(), 99.9);
         }},
        {"7 PulseTap", [](SportData& s) { s.pulseTap = 5; },
         [](const O::Sport::Profile& p) { EXPECT_EQ(p.pulsetap().value(), O::Sport::PulseTap(5)); }},
        {"8 sport selection", [](SportData& s) { s.hideSportSelection = true; },
         [](const O::Sport::Profile& p) { EXPECT_EQ(p.in_start_list().value(), O::Sport::Hidden); }},
        {"10 an icon not chosen here stays the unit's", [](SportData& s) { s.icon = QImage(":/res/sport_golf.png"); },
         [](const O::Sport::Profile& p) {
             // The edit sets an image but no icon index, and the index is what marks an icon as
             // chosen. The unit's bitmap therefore stays as it was and gets no sensor marks.
             const auto* bitmap = dynamic_cast<const O::Logo::Monochrome*>(p.icon().bitmap());
             ASSERT_NE(bitmap, nullptr);
             EXPECT_TRUE(*bitmap == O::Logo::Monochrome(61, 43));
             EXPECT_TRUE(p.icon().sensors().empty());
         }},
        {"12 speed unit", [](SportData& s) { s.speedUnit = 1; },
         [](const O::Sport::Profile& p) { EXPECT_EQ(p.speed_unit().value(), O::Sport::Speed::AsPace); }},
        {"13 volume", [](SportData& s) { s.volume = 3; },
         [](const O::Sport::Profile& p) { EXPECT_EQ(p.volume().value(), 3u); }},
        {"14 training views",
         [](SportData& s) {
             // View 1 is switched on and given an element, while view 0 only gets an element and
             // must stay disabled. Enabling and filling a view are thus written independently.
             s.displaySettings.views[1].enabled = true;
             s.displaySettings.views[1].params[2] = TrainingViewDistance;
             s.displaySettings.views[0].params[0] = TrainingViewTiming;
         },
         [](const O::Sport::Profile& p) {
             EXPECT_FALSE(p.display().view(0).enabled().value());
             EXPECT_EQ(p.display().view(0).element(0).type().value(), O::Display::Element::Type(5));
             EXPECT_TRUE(p.display().view(1).enabled().value());
             // The page's values are translated to the unit's element types: distance arrives as
             // 17 and timing, in view 0, as 5. Element 1 was not edited and stays 0.
             EXPECT_EQ(p.display().view(1).element(2).type().value(), O::Display::Element::Type(17));
             EXPECT_EQ(p.display().view(1).element(1).type().value(), O::Display::Element::Type(0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two equal profiles are held and the second is edited, so a save that ignored the
        // position would show up as "read 0" or "write 0".
        open({ProfileSpec().build(), ProfileSpec().build()}, 1);
        edit(c.change);
        // A save without changes also returns 0 but calls no device, so the case would prove
        // nothing if the edit had not registered.
        ASSERT_TRUE(model.isModified());
        const SettingsLogWatch log;
        ASSERT_EQ(model.save(), 0) << log.added().toStdString();
        EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] SportModel saving completed")));
        // The order is part of the contract: the capacity is asked first to check the position,
        // then the unit's current profile is read, and that profile is written back with the
        // settings applied.
        EXPECT_EQ(unit.trainer->calls, (std::vector<std::string>{"capacity", "read 1", "write 1"}));
        c.check(written(1));
        EXPECT_FALSE(model.isModified());
    }
}

TEST_F(SportOnKit, APresetNeverWritesItsNameTypeOrIcon) {
    ProfileSpec preset;
    preset.preset = true;
    preset.reminders = {SportKit::reminder(O::Reminder::Target::ByConsumption, u"", true)};
    // The last argument makes the first profile count as a preset, which the assertion below
    // confirms before anything is edited.
    open({preset.build()}, 0, 1);
    ASSERT_TRUE(working().preset);
    ASSERT_TRUE(working().reminderName.isEmpty());
    edit([](SportData& s) {
        s.name = QStringLiteral("Renamed");
        s.type = 3;
        s.iconIndex = 0;
        s.icon = QImage(":/res/sport_running.png");
        s.volume = 1;
    });
    const SettingsLogWatch log;
    ASSERT_EQ(model.save(), 0) << log.added().toStdString();
    // A refused setting logs its parameter index. Its absence shows that name, type and icon were
    // skipped on purpose and not tried and rejected.
    EXPECT_FALSE(log.added().contains(QStringLiteral("parameter index")));
    const O::Sport::Profile& p = written(0);
    EXPECT_EQ(p.name().value(), u"Running");
    EXPECT_EQ(p.type().value(), O::Sport::Running);
    EXPECT_TRUE(*dynamic_cast<const O::Logo::Monochrome*>(p.icon().bitmap()) == O::Logo::Monochrome(61, 43));
    // The volume does change, which proves the save reached the unit and the values above were not
    // kept merely because nothing was written.
    EXPECT_EQ(p.volume().value(), 1u);
    // The unit's presets keep ten zeros for "no name".
    EXPECT_EQ(p.reminder(0).name().value(), u"0000000000");
    // The model's own copy takes over the name that was written, so it agrees with the unit after
    // the save.
    EXPECT_EQ(working().reminderName, QStringLiteral("0000000000"));
}

TEST_F(SportOnKit, AChosenIconIsCentredWithItsSensorMarks) {
    open({ProfileSpec().build()}, 0);
    edit([](SportData& s) {
        // Index 0 together with the image makes this a chosen icon, unlike case 10 above, where
        // the image alone was not written.
        s.iconIndex = 0;
        s.icon = QImage(":/res/sport_running.png");
    });
    ASSERT_EQ(model.save(), 0);
    const O::Sport::Icon& icon = written(0).icon();
    const auto* bitmap = dynamic_cast<const O::Logo::Monochrome*>(icon.bitmap());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 61u);
    EXPECT_EQ(bitmap->height(), 43u);
    // The image is converted at the full 61 by 43 size of the unit's icon, whatever its own size
    // is.
    EXPECT_TRUE(*bitmap == Tools::toMonochrome(QImage(":/res/sport_running.png"), QSize(61, 43)));
    // ((61 - 25) >> 1) = 18 added to the table's x of row 0.
    const std::map<unsigned int, std::pair<unsigned int, unsigned int>> expected = {
        {0, {37, 30}}, {4, {30, 35}}, {2, {42, 5}}, {5, {18, 0}}, {6, {18, 0}}};
    // The shift of 18 explains the x values: 37 is 18 + 19, 30 is 18 + 12, 42 is 18 + 24, and the
    // marks 5 and 6 sit at 18 + 0. Comparing the sizes first catches a missing mark, which the
    // loop over the actual marks could not notice.
    ASSERT_EQ(icon.sensors().size(), expected.size());
    for (const auto& mark : icon.sensors()) {
        const auto found = expected.find(static_cast<unsigned int>(mark.first));
        // Fatal, because the lines below dereference the iterator.
        ASSERT_NE(found, expected.end()) << mark.first;
        EXPECT_EQ(mark.second.x(), found->second.first) << mark.first;
        EXPECT_EQ(mark.second.y(), found->second.second) << mark.first;
    }
}

TEST_F(SportOnKit, TheReminderIsWrittenInItsKind) {
    using Check = std::function<void(const O::Reminder::Target&)>;
    struct Case {
        const char* name;
        int kind;
        double value;
        Check check;
    };
    const std::vector<Case> cases = {
        {"a time in days, hours, minutes and seconds", 1, 90061.9,
         [](const O::Reminder::Target& t) {
             EXPECT_EQ(t.type(), O::Reminder::Target::ByDuration);
             // 90061.9 seconds is 86400 + 3600 + 60 + 1 and a remainder of 0.9, so each part is 1.
             // The fraction is dropped and not carried into the milliseconds.
             EXPECT_EQ(t.duration().value().days(), 1u);
             EXPECT_EQ(t.duration().value().hours(), 1);
             EXPECT_EQ(t.duration().value().minutes(), 1);
             EXPECT_EQ(t.duration().value().seconds(), 1);
             EXPECT_EQ(t.duration().value().milliseconds(), 0);
         }},
        {"kcal", 2, 250.5,
         [](const O::Reminder::Target& t) {
             EXPECT_EQ(t.type(), O::Reminder::Target::ByConsumption);
             // Kilocalories are multiplied by 1000, so 250.5 becomes 250500 and the half survives.
             EXPECT_EQ(t.consumption().value().calories(), 250500u);
         }},
        {"joules", 3, 419000.7,
         [](const O::Reminder::Target& t) {
             EXPECT_EQ(t.type(), O::Reminder::Target::ByConsumption);
             // Joules are cut to a whole number, not rounded: 419000.7 becomes 419000.
             EXPECT_EQ(t.consumption().value().joules(), 419000u);
         }},
        {"km", 4, 12.5,
         [](const O::Reminder::Target& t) {
             EXPECT_EQ(t.type(), O::Reminder::Target::ByDistance);
             EXPECT_EQ(t.distance().value().kilometers(), 12.5);
         }},
        {"miles", 5, 10.0,
         [](const O::Reminder::Target& t) {
             EXPECT_EQ(t.type(), O::Reminder::Target::ByDistance);
             EXPECT_EQ(t.distance().value().miles(), 10.0);
         }},
        {"another kind sets no target", 7, 1.0,
         [](const O::Reminder::Target& t) {
             // Kind 7 matches no target, so the type and amount of the existing reminder remain.
             // The shared checks after the save still expect its new name and its active state.
             EXPECT_EQ(t.type(), O::Reminder::Target::ByConsumption);
             EXPECT_EQ(t.consumption().value().calories(), 100000u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first target stays; the last one is written.
        ProfileSpec spec;
        // The two reminders differ in type and name and both start inactive, so it is visible
        // which one a save touched and that the active state comes from the edit.
        spec.reminders = {SportKit::reminder(O::Reminder::Target::ByDistance, u"First", false),
                          SportKit::reminder(O::Reminder::Target::ByConsumption, u"Last", false)};
        open({spec.build()}, 0);
        edit([&c](SportData& s) {
            s.reminderKind = c.kind;
            s.reminderOn = true;
            s.reminderName = QStringLiteral("Eat");
            // All three value fields receive the same number, so only the kind decides which one
            // is used and in which unit.
            s.reminderDuration = c.value;
            s.reminderCalories = c.value;
            s.reminderDistance = c.value;
        });
        ASSERT_EQ(model.save(), 0);
        const O::Sport::Profile& p = written(0);
        // The count stays at two because the last reminder is changed in place and none is
        // appended.
        ASSERT_EQ(p.reminders(), 2u);
        EXPECT_EQ(p.reminder(0).name().value(), u"First");
        EXPECT_EQ(p.reminder(1).name().value(), u"Eat");
        EXPECT_TRUE(p.reminder(1).active());
        c.check(p.reminder(1));
    }
}

TEST_F(SportOnKit, ARefusedSettingFailsTheSaveAfterTheOthersAreWritten) {
    open({ProfileSpec().build()}, 0);
    edit([](SportData& s) {
        s.name = QStringLiteral("Rowing");
        // The unit refuses a volume of 9, while the name and the speed unit beside it are valid.
        s.volume = 9;
        s.speedUnit = 1;
    });
    // Created after the edit, so the edit's own announcement is not counted and only the save
    // could raise it.
    QSignalSpy changed(&model, &Model::dataChanged);
    const SettingsLogWatch log;
    EXPECT_EQ(model.save(), -1);
    const QString added = log.added();
    // Two lines are expected: this one names the refused setting and the sport, and the next one
    // reports that the save as a whole failed.
    EXPECT_TRUE(added.contains(QStringLiteral(
        "[TC] SportListModel saving failed (parameter index: 13; sport index: 0) with exception: "
        "class Orvo::Exception::Argument<unsigned int &>")))
        << added.toStdString();
    EXPECT_TRUE(added.contains(QStringLiteral("[TC] SportModel saving failed with exception: ")));
    EXPECT_FALSE(added.contains(QStringLiteral("SportModel saving completed")));
    // The write still takes place after the refusal, which is why the new name and speed unit
    // reach the unit although save() returns -1.
    EXPECT_EQ(unit.trainer->calls, (std::vector<std::string>{"capacity", "read 0", "write 0"}));
    EXPECT_EQ(written(0).name().value(), u"Rowing");
    EXPECT_EQ(written(0).speed_unit().value(), O::Sport::Speed::AsPace);
    // The unit keeps its old volume of 2, while the model below still holds the 9.
    EXPECT_EQ(written(0).volume().value(), 2u);
    // The edit stays, and so does the failure, for another try.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(working().volume, 9);
}

TEST_F(SportOnKit, APositionPastTheCapacityIsRefusedWithoutADeviceCall) {
    open({ProfileSpec().build()}, 0);
    edit([](SportData& s) {
        // With a capacity of 8 the last valid position is 7, so 8 is the first one past the end.
        s.index = 8;
        s.volume = 1;
    });
    const SettingsLogWatch log;
    EXPECT_EQ(model.save(), -1);
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] SportModel saving failed with unknown exception")))
        << log.added().toStdString();
    // The capacity is the one thing asked. The position is refused before the profile would be
    // read, so no write can follow either.
    EXPECT_EQ(unit.trainer->calls, (std::vector<std::string>{"capacity"}));
    EXPECT_TRUE(model.isModified());
}

TEST_F(SportOnKit, ALostConnectionEndsTheSave) {
    struct Case {
        const char* name;
        std::string call;
        std::function<void()> raise;
        const char* line;
        std::vector<std::string> calls;
    };
    // Offline gets a log line with its own wording, while Interrupted falls under the general one.
    // Both must end the save with -1 and keep the edit.
    const std::vector<Case> cases = {
        {"reading", "read 0", [] { throw O::Connection::Offline(); },
         "[TC] SportModel saving failed with Orvo::Connection::Offline exception: class Orvo::Connection::Offline",
         {"capacity"}},
        {"writing", "write 0", [] { throw O::Connection::Interrupted(); },
         "[TC] SportModel saving failed with exception: class Orvo::Connection::Interrupted",
         {"capacity", "read 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open({ProfileSpec().build()}, 0);
        edit([](SportData& s) { s.volume = 1; });
        // The hook runs before a call is recorded, so a call that throws is missing from the list:
        // a fault at "read 0" leaves only "capacity", and one at "write 0" leaves the capacity and
        // the read.
        unit.trainer->fault = [&c](const std::string& call) {
            if (call == c.call)
                c.raise();
        };
        const SettingsLogWatch log;
        EXPECT_EQ(model.save(), -1);
        EXPECT_TRUE(log.added().contains(QString::fromLatin1(c.line))) << log.added().toStdString();
        EXPECT_EQ(unit.trainer->calls, c.calls);
        EXPECT_TRUE(model.isModified());
    }
}

TEST_F(SportOnKit, NothingModifiedMeansNoDeviceCall) {
    open({ProfileSpec().build()}, 0);
    const SettingsLogWatch log;
    // An unmodified model counts as saved: the result is 0 and the completion line is logged
    // without touching the unit.
    EXPECT_EQ(model.save(), 0);
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] SportModel saving completed")));
    EXPECT_TRUE(unit.trainer->calls.empty());

    SportModel lonely;
    // This model has no monitor and no edit either, yet it returns 1 and not 0, so the monitor is
    // checked before the modified flag. The value also differs from the -1 of a failed save.
    EXPECT_EQ(lonely.save(), 1);
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] SportModel saving failed: monitor not available")));
}

TEST_F(SportOnKit, ItsLoadHasNothingToRead) {
    ASSERT_TRUE(model.isFirstLoad());
    const SettingsLogWatch log;
    // A sport reaches this model through setSport(), so load() reports failure without a device
    // call. It still ends the first-load state.
    EXPECT_EQ(model.load(), -1);
    EXPECT_FALSE(model.isFirstLoad());
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] SportModel loading failed: load-method not implemented")));
    EXPECT_TRUE(unit.trainer->calls.empty());
}

TEST_F(SportOnKit, TheBikeChoicesAloneAreNoChange) {
    open({ProfileSpec().build()}, 0);
    QSignalSpy changed(&model, &Model::dataChanged);
    edit([](SportData& s) { s.allowedEquipment = {1, 2}; });
    ASSERT_EQ(changed.count(), 1);
    // The second argument of the signal is the modified flag. New bike choices are announced and
    // stored, but they are left out of the comparison that decides whether there is something to
    // save.
    EXPECT_FALSE(changed.at(0).at(1).toBool());
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(working().allowedEquipment, (QList<int>{1, 2}));

    edit([](SportData& s) { s.volume = 0; });
    EXPECT_TRUE(model.isModified());
    // The revert brings the volume back from 0 to the loaded 2 but keeps the bike choices, since
    // they were never part of the change.
    EXPECT_EQ(model.revert(), 0);
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(working().volume, 2);
    EXPECT_EQ(working().allowedEquipment, (QList<int>{1, 2}));

    // A reset announces a fresh value and leaves the flag.
    edit([](SportData& s) { s.volume = 0; });
    // The edits above have already been announced, so the spy is emptied to count the reset alone.
    changed.clear();
    model.reset();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(1).toBool());
    // The announcement says unmodified while the model's own flag stays set from the edit, so the
    // two must not be taken for the same thing after a reset.
    EXPECT_TRUE(model.isModified());
    EXPECT_TRUE(model.isFirstLoad());
    EXPECT_TRUE(working() == SportData());
}
