// The sport list model over a mounted unit that keeps its sports, general
// settings and bikes in memory: what each conversion makes of a profile,
// the unit system and paired sensors, the training views a model narrows,
// what a failing setting or connection does to a load, which profiles a
// save deletes, and the first-load rule.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/sportkit.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/framework/tools.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/tests/testpage.h"
#include "corvid/ui/resources.h"
#include "liborvo/connection/exception.h"
#include "liborvo/logo/monochrome.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace O = Orvo;
using SportKit::ProfileSpec;

// The locale's measurement system for one test.
class SportListLocale {
public:
    // The initializer list runs before the body, so m_saved takes the default in force until now;
    // setting the new one first would save the new one and lose the old.
    explicit SportListLocale(const QLocale& locale) : m_saved(QLocale()) { QLocale::setDefault(locale); }
    // Puts back whatever was the default at construction, so two of these must end in reverse
    // order. One made inside a test gives way to the fixture's German locale again at the end of
    // its block.
    ~SportListLocale() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

// Every test here starts with a mounted unit and a model bound to it under a metric locale. The
// model is a member of the derived class, so it goes before the service and the unit it points
// into.
class SportListOnKit : public SportKit::KitTest {
protected:
    // A fatal failure in the base SetUp returns only from that function. Without the check the
    // model would be given the null monitor of an empty Unit, and the tests would fail far from
    // the cause.
    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure())
            return;
        model.setMonitor(unit.monitor);
    }

    // The cast is not checked: it relies on the model's data being a SportListData, as it is from
    // construction on. Tests that compare with an earlier state copy the result, since the
    // reference shows the model's present data.
    const SportListData& working() const { return *qobject_cast<const SportListData*>(model.data()); }
    // Loads one profile built from the description as the unit's only sport.
    const SportData& loadOne(const ProfileSpec& spec) {
        // The count of presets is 0 whatever spec.preset says, so a test of the preset flag sees
        // the one the profile carries and not one worked out from the count. hold also drops the
        // calls noted before.
        unit.trainer->hold({spec.build()}, 0, 8);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. A failed load is therefore noted and the test goes on to the at(0)
        // below, which needs a profile to be there.
        EXPECT_EQ(model.load(), 0);
        EXPECT_EQ(working().profiles.size(), 1);
        return working().profiles.at(0);
    }

    // Pins the metric system for every test, whatever the machine's own locale. Distance reminders
    // are then kind 4 and in kilometres unless a test sets another locale or a unit setting.
    // Declared before the model, so it is in force when the model is built.
    SportListLocale metric{QLocale(QLocale::German, QLocale::Germany)};
    SportListModel model;
};

// The library counts in calories and the model shows kilocalories: sportListKcal(50) holds 50000
// and is read back as 50.0.
O::Consumption::Sample sportListKcal(unsigned int kcal) {
    O::Consumption::Sample sample;
    sample.calories(kcal * 1000);
    return sample;
}

// Casts plain numbers to the library's choices. The set sorts them and drops duplicates, so {3, 1,
// 0} is held as 0, 1, 3 and the order in which a case lists them has no effect.
template <typename T>
std::set<T> sportListSet(std::initializer_list<unsigned int> values) {
    std::set<T> set;
    for (unsigned int v : values)
        set.insert(static_cast<T>(v));
    return set;
}

} // namespace

// Each case edits a default profile, loads it through the whole model and looks at the result. The
// number that opens a case's name is the conversion's index, the one a failed conversion logs as
// its parameter index: the training views are 14 in both places. One model serves all cases, so a
// value left over from the case before would show as well.
TEST_F(SportListOnKit, EachConversionTakesItsSettingFromTheProfile) {
    using Check = std::function<void(const SportData&)>;
    // unitHolds changes the description before the profile is built, and check sees the sport the
    // model made of it. An ASSERT inside a check leaves only that lambda, so the remaining cases
    // still run.
    struct Case {
        std::string name;
        std::function<void(ProfileSpec&)> unitHolds;
        Check check;
    };
    const std::vector<Case> cases = {
        {"0 name: a length from 0 is one from 1; characters ascending",
         [](ProfileSpec&) {},
         [](const SportData& s) {
             EXPECT_EQ(s.name, QStringLiteral("Running"));
             EXPECT_EQ(s.nameMinLength, 1);
             EXPECT_EQ(s.nameMaxLength, 14);
             // 26 capitals, 26 small letters, 10 digits and the space make 63. Sorted by character
             // code the space comes first and z last.
             ASSERT_EQ(s.allowedCharacters.size(), 63);
             EXPECT_EQ(s.allowedCharacters.first(), QChar(' '));
             EXPECT_EQ(s.allowedCharacters.last(), QChar('z'));
         }},
        {"0 name: a length from 3 stays",
         [](ProfileSpec& p) {
             // The letters are given out of order, R o a w, to show that the model sorts them; by
             // code the capital R stays ahead of the small letters.
             SportKit::replace(p.name, O::Limited<std::u16string>(u"Row", O::Limited<std::u16string>::Length(3, 9),
                                                                   std::u16string(u"Roaw")));
         },
         [](const SportData& s) {
             EXPECT_EQ(s.nameMinLength, 3);
             EXPECT_EQ(s.nameMaxLength, 9);
             EXPECT_EQ(s.allowedCharacters, (QList<QChar>{'R', 'a', 'o', 'w'}));
         }},
        {"1 type",
         [](ProfileSpec& p) {
             // Type 2 is left out, so the list expected below can only come from the unit's
             // choices and not from a fixed range.
             SportKit::replace(p.type, O::Enum<O::Sport::Type>(O::Sport::Swimming,
                                                               sportListSet<O::Sport::Type>({3, 1, 0})));
         },
         [](const SportData& s) {
             EXPECT_TRUE(s.typeSupported);
             EXPECT_EQ(s.allowedTypes, (QList<int>{0, 1, 3}));
             EXPECT_EQ(s.type, 3);
         }},
        {"1 type not offered keeps the default",
         [](ProfileSpec& p) { SportKit::replace(p.type, O::Enum<O::Sport::Type>()); },
         [](const SportData& s) {
             // A setting without choices counts as not offered. The type is then 1 again, although
             // the case before loaded a 3 into the same model.
             EXPECT_FALSE(s.typeSupported);
             EXPECT_TRUE(s.allowedTypes.isEmpty());
             EXPECT_EQ(s.type, 1);
         }},
        {"2-4 sensors",
         [](ProfileSpec& p) {
             // The three sensors differ on purpose: GPS offers two states, heart rate keeps all
             // three with the value 0, and stride offers none. A mix-up between them would fail at
             // least one of the checks.
             SportKit::replace(p.gps, O::Enum<O::Sport::Sensor::State>(O::Sport::Sensor::On,
                                                                       sportListSet<O::Sport::Sensor::State>({0, 1})));
             p.hr.value(O::Sport::Sensor::Off);
             SportKit::replace(p.stride, O::Enum<O::Sport::Sensor::State>());
         },
         [](const SportData& s) {
             EXPECT_TRUE(s.gpsSupported && s.hrSupported);
             EXPECT_FALSE(s.strideSupported);
             EXPECT_EQ(s.allowedGpsStates, (QList<int>{0, 1}));
             EXPECT_EQ(s.gpsState, 1);
             EXPECT_EQ(s.allowedHrStates, (QList<int>{0, 1, 2}));
             EXPECT_EQ(s.hrState, 0);
             EXPECT_TRUE(s.allowedStrideStates.isEmpty());
             EXPECT_EQ(s.strideState, 2);
         }},
        {"5 calibration: the top is 1.5 whatever the unit's",
         [](ProfileSpec& p) { SportKit::replace(p.calibration, O::Limited<float>(1.25f, O::Limit<float>(0.75f, 2.0f))); },
         [](const SportData& s) {
             // 1.25 and 0.75 have exact binary forms, so a float widened to double still compares
             // equal. The unit's top of 2.0 appears nowhere: 1.5 is a fixed figure of the model.
             EXPECT_TRUE(s.calibrationSupported);
             EXPECT_EQ(s.calibration, 1.25);
             EXPECT_EQ(s.calibrationMin, 0.75);
             EXPECT_EQ(s.calibrationMax, 1.5);
         }},
        {"5 calibration not offered",
         [](ProfileSpec& p) { SportKit::replace(p.calibration, O::Limited<float>(O::Limit<float>(1.0f, 1.0f))); },
         [](const SportData& s) {
             // Limits of 1.0 to 1.0 leave nothing to set, which counts as not offered. Value and
             // top then read 0.0 and not the unit's 1.0.
             EXPECT_FALSE(s.calibrationSupported);
             EXPECT_EQ(s.calibration, 0.0);
             EXPECT_EQ(s.calibrationMax, 0.0);
         }},
        {"6 automatic lap: the tops stay below the unit's excluded bound",
         [](ProfileSpec& p) { p.autolap.state(O::Product::Autolap::On); p.autolap.distance(O::Distance::Sample(2.0)); },
         [](const SportData& s) {
             EXPECT_TRUE(s.autolapEnabled);
             EXPECT_EQ(s.autolapKm, 2.0);
             // Miles are compared with the library's own conversion and without a tolerance, so
             // the model has to use the same conversion.
             EXPECT_EQ(s.autolapMiles, O::Distance::Sample(2.0).miles());
             EXPECT_EQ(s.autolapMinKm, 0.1);
             EXPECT_EQ(s.autolapMinMiles, O::Distance::Sample(0.1).miles());
             EXPECT_LT(s.autolapMaxKm, 99.91);
             // nextafter gives the largest double below 99.91, the highest value the unit still
             // takes. The top in miles is found by converting the bound first and then stepping
             // down by one double; converting the lowered kilometres could end on another last
             // digit.
             EXPECT_EQ(s.autolapMaxKm, std::nextafter(99.91, 0.0));
             EXPECT_LT(s.autolapMaxMiles, O::Distance::Sample(99.91).miles());
             EXPECT_EQ(s.autolapMaxMiles, std::nextafter(O::Distance::Sample(99.91).miles(), 0.0));
             EXPECT_FALSE(s.autolapSupported);
         }},
        {"7 PulseTap",
         [](ProfileSpec& p) { p.pulsetap.value(O::Sport::PulseTap(4)); },
         [](const SportData& s) {
             EXPECT_TRUE(s.pulseTapSupported);
             EXPECT_EQ(s.allowedPulseTap, (QList<int>{0, 1, 2, 3, 4, 5}));
             EXPECT_EQ(s.pulseTap, 4);
         }},
        {"7 PulseTap with one value is not offered",
         [](ProfileSpec& p) {
             // One value leaves no choice, so the setting is reported as not offered and its list
             // stays empty instead of holding the single 0.
             SportKit::replace(p.pulsetap, O::Enum<O::Sport::PulseTap>(O::Sport::PulseTap(0),
                                                                       sportListSet<O::Sport::PulseTap>({0})));
         },
         [](const SportData& s) {
             EXPECT_FALSE(s.pulseTapSupported);
             EXPECT_TRUE(s.allowedPulseTap.isEmpty());
         }},
        {"8 sport selection",
         [](ProfileSpec& p) { p.show.value(O::Sport::Hidden); },
         [](const SportData& s) { EXPECT_TRUE(s.hideSportSelection); }},
        {"9 equipment; the bike choices stay the pages'",
         [](ProfileSpec& p) { p.type.value(O::Sport::Cycling); p.equipment.value(O::Sport::Equipment(3)); },
         [](const SportData& s) {
             // The equipment number is taken over, but the choices the profile offers are not
             // copied. Only a sport made by newSport carries a filled list of them.
             EXPECT_EQ(s.type, 2);
             EXPECT_EQ(s.equipment, 3);
             EXPECT_TRUE(s.allowedEquipment.isEmpty());
         }},
        {"10 icon",
         [](ProfileSpec& p) {
             // One pixel off the diagonal tells x from y: with swapped axes (3, 4) would be clear.
             // Its neighbour (4, 4) shows that an unset pixel turns fully transparent and not
             // white, while a set one is opaque black.
             O::Logo::Monochrome picture(61, 43);
             picture.pixel(3, 4, true);
             p.icon.bitmap(picture);
         },
         [](const SportData& s) {
             ASSERT_EQ(s.icon.size(), QSize(61, 43));
             EXPECT_EQ(s.icon.pixel(3, 4), 0xFF000000u);
             EXPECT_EQ(s.icon.pixel(4, 4), 0x00000000u);
         }},
        {"11 energy reminder: kcal, the top lowered by one",
         [](ProfileSpec&) {},
         [](const SportData& s) {
             // The energy top of 1000 kcal is lowered to 999, while the tops of distance and
             // duration stay as the unit gives them. 99 days and 23:59:59 are 99 * 86400 + 86399 =
             // 8639999 seconds. A shortest name of 0 letters becomes 1, as for the sport's own
             // name.
             EXPECT_EQ(s.reminderName, QStringLiteral("Drink"));
             EXPECT_TRUE(s.reminderOn);
             EXPECT_EQ(s.reminderNameMinLength, 1);
             EXPECT_EQ(s.reminderNameMaxLength, 10);
             EXPECT_EQ(s.allowedReminderKinds, (QList<int>{1, 2, 4}));
             EXPECT_EQ(s.reminderKind, 2);
             EXPECT_EQ(s.reminderCalories, 100.0);
             EXPECT_EQ(s.reminderCaloriesMin, 1.0);
             EXPECT_EQ(s.reminderCaloriesMax, 999.0);
             EXPECT_EQ(s.reminderDistance, 5.0);
             EXPECT_EQ(s.reminderDistanceMin, 0.1);
             EXPECT_EQ(s.reminderDistanceMax, 999.91);
             EXPECT_EQ(s.reminderDuration, 3600.0);
             EXPECT_EQ(s.reminderDurationMin, 1.0);
             EXPECT_EQ(s.reminderDurationMax, 99 * 86400.0 + 86399.0);
         }},
        {"11 no reminder keeps the defaults",
         [](ProfileSpec& p) { p.reminders.clear(); },
         [](const SportData& s) {
             // Without a target nothing is read, so the name, the kind and the limits are those a
             // fresh SportData starts with; 238 is its own energy top and not the unit's 999.
             EXPECT_EQ(s.reminderName, QStringLiteral("Default Reminder Name"));
             EXPECT_TRUE(s.allowedReminderKinds.isEmpty());
             EXPECT_EQ(s.reminderKind, 2);
             EXPECT_EQ(s.reminderCaloriesMax, 238.0);
         }},
        {"11 a target without a type leaves the kind",
         [](ProfileSpec& p) {
             p.reminders.clear();
             p.reminders.push_back(SportKit::reminder(O::Reminder::Target::NoTarget, u"", false));
         },
         [](const SportData& s) {
             // The target is still read: its empty name replaces the default one. Only the kind is
             // left alone, as NoTarget has no kind to map to.
             EXPECT_EQ(s.reminderKind, 2);
             EXPECT_EQ(s.reminderName, QString());
         }},
        {"12 speed unit",
         [](ProfileSpec& p) { p.speedUnit.value(O::Sport::Speed::AsPace); },
         [](const SportData& s) {
             EXPECT_TRUE(s.speedUnitSupported);
             EXPECT_EQ(s.allowedSpeedUnits, (QList<int>{0, 1}));
             EXPECT_EQ(s.speedUnit, 1);
         }},
        {"13 volume: the top is one below the unit's excluded bound",
         [](ProfileSpec& p) { p.volume.value(3); },
         [](const SportData& s) {
             // The unit's range is 0 to 4 with the 4 excluded, so 3 is both the highest choice and
             // the value set here.
             EXPECT_TRUE(s.volumeSupported);
             EXPECT_EQ(s.volume, 3);
             EXPECT_EQ(s.volumeMin, 0);
             EXPECT_EQ(s.volumeMax, 3);
         }},
        {"13 volume not offered: the top is -1",
         [](ProfileSpec& p) { SportKit::replace(p.volume, O::Limited<unsigned int>(O::Limit<unsigned int>(0, 0))); },
         [](const SportData& s) {
             // With 0 as the excluded bound the same subtraction gives 0 - 1 = -1. The top has to
             // be a signed number, or it would wrap to a huge one; -1 below the least value 0
             // marks an empty range.
             EXPECT_FALSE(s.volumeSupported);
             EXPECT_EQ(s.volume, 0);
             EXPECT_EQ(s.volumeMax, -1);
         }},
        {"14 training views",
         [](ProfileSpec& p) {
             // The view and its element are copies. The edit reaches the display only through the
             // two setting calls, the element into the view first and then the view into the
             // display; in the other order the new type would be lost.
             O::Display::View view(p.display.view(1));
             view.enable(true);
             O::Display::Element element(view.element(2));
             element.type(O::Display::Element::Type(17));
             view.element(2, element);
             p.display.view(1, view);
         },
         [](const SportData& s) {
             // Only the second view was changed, so the first shows that the views do not share
             // their state. Type 17 set on element 2 comes out as the distance item in the third
             // slot, and every slot offers all 31 items because the model "Kit" is not one that
             // narrows them.
             const DisplaySettingsData& d = s.displaySettings;
             EXPECT_TRUE(d.showNumbers);
             ASSERT_EQ(d.paramTypes.size(), 31);
             EXPECT_EQ(d.paramTypes.first(), 0);
             EXPECT_EQ(d.paramTypes.last(), 30);
             ASSERT_EQ(d.views.size(), 2);
             EXPECT_EQ(d.views[0].name, QStringLiteral("Training view 1"));
             EXPECT_EQ(d.views[1].name, QStringLiteral("Training view 2"));
             EXPECT_FALSE(d.views[0].enabled);
             EXPECT_TRUE(d.views[1].enabled);
             EXPECT_TRUE(d.views[1].enabledSwitchable);
             EXPECT_EQ(d.views[1].params, (QList<TrainingViewParam>{TrainingViewEmpty, TrainingViewEmpty,
                                                                    TrainingViewDistance, TrainingViewEmpty}));
             EXPECT_EQ(d.views[1].paramVisible, (QList<bool>{true, true, true, true}));
             ASSERT_EQ(d.views[1].paramChoices.size(), 4);
             EXPECT_EQ(d.views[1].paramChoices.value(3).size(), 31);
         }},
        {"14 a view always shown is not switchable",
         [](ProfileSpec& p) {
             // A view built from its elements alone has no on and off choice. It loads as enabled,
             // and the page is told that it cannot be switched.
             std::vector<O::Display::Element> elements{p.display.view(0).element(0)};
             const O::Display::View view(elements);
             SportKit::replace(p.display, O::Display::Settings(O::Size2D<unsigned int>(1, 1),
                                                               O::Limit<unsigned int>(1, 1), view));
         },
         [](const SportData& s) {
             ASSERT_EQ(s.displaySettings.views.size(), 1);
             EXPECT_TRUE(s.displaySettings.views[0].enabled);
             EXPECT_FALSE(s.displaySettings.views[0].enabledSwitchable);
         }},
    };
    // Each case gets a new description, so no edit carries over. The library's holders can refuse
    // a value by throwing while the case is set up; the catch turns this into a failure under the
    // case's name and the loop goes on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileSpec spec;
        try {
            c.unitHolds(spec);
            c.check(loadOne(spec));
        } catch (const O::Exception::Abstract& e) {
            ADD_FAILURE() << Tools::exceptionMessage(e).toStdString();
        }
    }
}

// The targets are converted one after the other into the same fields, so name, switch, kind,
// values and limits end as the second one's. The list of kinds is added to and not replaced, which
// is why 1, 2, 4 comes twice.
TEST_F(SportListOnKit, TheLastOfTwoReminderTargetsDecides) {
    ProfileSpec spec;
    // Name, duration, distance and energy all have limits other than those of the first target, so
    // a field left over from the first would fail its check.
    const O::Limited<std::u16string> name(u"Second", O::Limited<std::u16string>::Length(2, 8), std::u16string(u"Secondx"));
    // The arguments run from days down to the part below a second: 30 minutes are 1800 s, 10
    // seconds the least and one day, 86400 s, the most.
    const O::Limited<O::Duration> duration(O::Duration(0, 0, 30, 0, 0),
                                           O::Limit<O::Duration>(O::Duration(0, 0, 0, 10, 0), O::Duration(1, 0, 0, 0, 0)));
    const O::Limited<O::Distance::Sample> distance(O::Distance::Sample(2.0),
                                                   O::Limit<O::Distance::Sample>(O::Distance::Sample(1.0), O::Distance::Sample(50.0)));
    const O::Limited<O::Consumption::Sample> energy(sportListKcal(50),
                                                    O::Limit<O::Consumption::Sample>(sportListKcal(10), sportListKcal(500)));
    spec.reminders = {SportKit::reminder(O::Reminder::Target::ByConsumption, u"First", true),
                      O::Reminder::Target(O::Reminder::Target::ByDuration, false, false, name, O::Optional<O::DateTime>(),
                                          duration, distance, energy)};
    const SportData& s = loadOne(spec);
    EXPECT_EQ(s.reminderName, QStringLiteral("Second"));
    EXPECT_EQ(s.reminderNameMinLength, 2);
    EXPECT_EQ(s.reminderNameMaxLength, 8);
    EXPECT_FALSE(s.reminderOn);
    EXPECT_EQ(s.reminderKind, 1);
    EXPECT_EQ(s.reminderDuration, 1800.0);
    EXPECT_EQ(s.reminderDurationMin, 10.0);
    EXPECT_EQ(s.reminderDurationMax, 86400.0);
    EXPECT_EQ(s.reminderDistance, 2.0);
    EXPECT_EQ(s.reminderDistanceMax, 50.0);
    EXPECT_EQ(s.reminderCalories, 50.0);
    EXPECT_EQ(s.reminderCaloriesMin, 10.0);
    EXPECT_EQ(s.reminderCaloriesMax, 499.0);
    EXPECT_EQ(s.allowedReminderKinds, (QList<int>{1, 2, 4, 1, 2, 4}));
}

// Ten zeros are blanked only in a preset; a sport of the user's may really carry that name. The
// rest of the reminder is read either way, as the kind 4 shows.
TEST_F(SportListOnKit, APresetsReminderCalledZerosShowsNoName) {
    for (bool preset : {true, false}) {
        ProfileSpec spec;
        spec.preset = preset;
        spec.reminders = {SportKit::reminder(O::Reminder::Target::ByDistance, u"0000000000", true)};
        const SportData& s = loadOne(spec);
        EXPECT_EQ(s.preset, preset);
        EXPECT_EQ(s.reminderName, preset ? QString() : QStringLiteral("0000000000")) << preset;
        EXPECT_EQ(s.reminderKind, 4);
    }
}

// The unit's setting decides when it offers choices; without a setting, or with one that offers
// none, the locale decides. The result also picks the kind and the unit of a distance reminder.
// Expected is 0 for metric and 1 for imperial.
TEST_F(SportListOnKit, TheUnitsSettingOutweighsTheLocale) {
    using Units = O::Product::Settings::Units;
    struct Case {
        const char* name;
        QLocale locale;
        bool unitHasUnits;
        // Empty together with unitHasUnits means a setting that is present but offers nothing,
        // which is a different state of the unit from no setting at all.
        std::set<Units> allowed;
        Units value;
        int expected;
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    const std::vector<Case> cases = {
        {"metric locale, no setting", german, false, {}, O::Product::Settings::Metric, 0},
        {"US locale, no setting", us, false, {}, O::Product::Settings::Metric, 1},
        {"an empty set leaves the locale", us, true, {}, O::Product::Settings::Metric, 1},
        {"imperial unit, metric locale", german, true, {O::Product::Settings::Metric, O::Product::Settings::Imperial},
         O::Product::Settings::Imperial, 1},
        {"metric unit, US locale", us, true, {O::Product::Settings::Metric, O::Product::Settings::Imperial},
         O::Product::Settings::Metric, 0},
        {"imperial unit, UK locale", uk, true, {O::Product::Settings::Metric, O::Product::Settings::Imperial},
         O::Product::Settings::Imperial, 1},
    };
    // Qt answers the UK's system as a third value: the pages know one
    // imperial system.
    if (uk.measurementSystem() == QLocale::ImperialUKSystem) {
        // The locale is held only to the end of this block. The unit has no units setting yet, so
        // the answer below comes from the locale alone.
        const SportListLocale locale(uk);
        unit.trainer->hold({ProfileSpec().build()}, 0, 8);
        ASSERT_EQ(model.load(), 0);
        EXPECT_EQ(working().profiles.at(0).unitSystem, 1);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the load, since the system is worked out on each load and not when the model
        // is built: one model gives both answers in this loop.
        const SportListLocale locale(c.locale);
        // The unit is shared by the cases, so one that wants no setting has to put empty settings
        // in place of those an earlier case left.
        if (c.unitHasUnits)
            unit.product->units(c.allowed.empty() ? O::Enum<Units>() : O::Enum<Units>(c.value, c.allowed));
        else
            SportKit::replace(unit.product->settings_, O::Product::Settings());
        ProfileSpec spec;
        spec.reminders = {SportKit::reminder(O::Reminder::Target::ByDistance, u"Far", true)};
        const SportData& s = loadOne(spec);
        EXPECT_EQ(s.unitSystem, c.expected);
        // Distance has two kinds, 4 for kilometres and 5 for miles, and only the one that fits the
        // system is offered. The reminder's 5 km become about 3.107 miles under kind 5.
        const int distanceKind = c.expected == 1 ? 5 : 4;
        EXPECT_EQ(s.reminderKind, distanceKind);
        EXPECT_EQ(s.allowedReminderKinds, (QList<int>{1, 2, distanceKind}));
        EXPECT_EQ(s.reminderDistance, c.expected == 1 ? O::Distance::Sample(5.0).miles() : 5.0);
    }
}

// Each sensor type follows its own rule. Heart rate (1) is not paired in a sport with state 2; GPS
// (16) must be taught but ignores state 2; stride (32) counts even untaught, yet not in state 2. A
// disabled sensor still counts as paired for heart rate and GPS.
TEST_F(SportListOnKit, PairedSensorsFollowTheTypeAndTheSportsState) {
    using State = O::Equipment::Sensor::State;
    struct Case {
        const char* name;
        unsigned int type;
        State state;
        O::Sport::Sensor::State sportState;
        bool hr, gps, stride;
    };
    const std::vector<Case> cases = {
        {"heart rate", 1, O::Equipment::Sensor::Disabled, O::Sport::Sensor::On, true, false, false},
        {"heart rate in a sport with state 2", 1, O::Equipment::Sensor::Enabled, O::Sport::Sensor::Other, false, false,
         false},
        {"GPS", 16, O::Equipment::Sensor::Disabled, O::Sport::Sensor::On, false, true, false},
        {"GPS untaught", 16, O::Equipment::Sensor::Untaught, O::Sport::Sensor::On, false, false, false},
        {"GPS stays paired in state 2", 16, O::Equipment::Sensor::Enabled, O::Sport::Sensor::Other, false, true, false},
        {"stride even untaught", 32, O::Equipment::Sensor::Untaught, O::Sport::Sensor::Off, false, false, true},
        {"stride in a sport with state 2", 32, O::Equipment::Sensor::Enabled, O::Sport::Sensor::Other, false, false,
         false},
        {"another type", 64, O::Equipment::Sensor::Enabled, O::Sport::Sensor::On, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // pair adds to the list, so without this a sensor of an earlier case would still be found.
        unit.product->sensors_.clear();
        unit.product->pair(c.type, c.state);
        ProfileSpec spec;
        // All three states are set alike, so the sensor's type alone can explain which of the
        // three flags goes up.
        spec.hr.value(c.sportState);
        spec.gps.value(c.sportState);
        spec.stride.value(c.sportState);
        const SportData& s = loadOne(spec);
        EXPECT_EQ(s.hrPaired, c.hr);
        EXPECT_EQ(s.gpsPaired, c.gps);
        EXPECT_EQ(s.stridePaired, c.stride);
    }
}

// On Egret and Heron a view offers an item only while something can measure it. Distance and speed
// items need GPS, stride or a taught speed sensor on the bike; cadence items need stride or a
// taught cadence sensor on the bike. Any other model keeps the full choice.
TEST_F(SportListOnKit, TwoModelsWithdrawTheItemsOfSensorsThatAreOff) {
    const QList<TrainingViewParam> distanceItems = {TrainingViewSpeed, TrainingViewSpeedAvg, TrainingViewSpeedMax,
                                                    TrainingViewDistance, TrainingViewTrip, TrainingViewLapDistance};
    const QList<TrainingViewParam> cadenceItems = {TrainingViewCadence, TrainingViewCadenceAvg};
    struct Case {
        const char* name;
        const char* model;
        O::Sport::Sensor::State gps, stride;
        int bike; // 0 none, 1 speed taught, 2 cadence taught, 3 both slots untaught
        bool distance, cadence;
    };
    // Mind the names: off is state 2, the one the model treats as switched off. The library's own
    // Off is state 0, here called zero, and it counts as on, as the Heron case with it shows.
    const auto off = O::Sport::Sensor::Other;
    const auto on = O::Sport::Sensor::On;
    const auto zero = O::Sport::Sensor::Off;
    const std::vector<Case> cases = {
        {"Egret without sensors", "Egret", off, off, 0, false, false},
        {"Heron without sensors", "Heron", off, off, 0, false, false},
        {"another model keeps all", "Kit", off, off, 0, true, true},
        {"GPS on", "Egret", on, off, 0, true, false},
        {"a GPS in state 0 counts as on", "Heron", zero, off, 0, true, false},
        {"stride on keeps both", "Egret", off, on, 0, true, true},
        {"the bike's speed sensor", "Egret", off, off, 1, true, false},
        {"the bike's cadence sensor", "Egret", off, off, 2, false, true},
        {"untaught bike sensors", "Egret", off, off, 3, false, false},
    };
    // The fixture's unit has session 1, so the units mounted here count on from 2 and each has a
    // session of its own.
    std::uint64_t session = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SportKit::Unit named = SportKit::mountUnit(service, session++, c.model);
        // An empty Unit comes back when the mount misses its deadline. The test has to end here,
        // because the trainer and the bikes are used right below.
        ASSERT_NE(named.trainer, nullptr);
        // Case 1 has both slots but only speed taught, case 2 has no speed slot at all, and case 3
        // has both slots with nothing taught. This separates a slot that exists from a sensor that
        // can deliver.
        if (c.bike == 1)
            named.bikes->addBike(true, true, true, false);
        else if (c.bike == 2)
            named.bikes->addBike(false, false, true, true);
        else if (c.bike == 3)
            named.bikes->addBike(true, false, true, false);
        ProfileSpec spec;
        spec.gps.value(c.gps);
        spec.stride.value(c.stride);
        // The load looks at a bike's sensors only for a cycling sport that names one, so the
        // running default would leave the bike without effect.
        if (c.bike != 0) {
            spec.type.value(O::Sport::Cycling);
            spec.equipment.value(O::Sport::Equipment(1));
        }
        named.trainer->hold({spec.build()}, 0, 8);
        SportListModel viewsModel;
        viewsModel.setMonitor(named.monitor);
        ASSERT_EQ(viewsModel.load(), 0);
        const auto* data = qobject_cast<const SportListData*>(viewsModel.data());
        ASSERT_EQ(data->profiles.size(), 1);
        const DisplaySettingsData& views = data->profiles.at(0).displaySettings;
        // The full list of item types stays at 31 on every model; narrowing touches only the
        // choices of the single slots.
        EXPECT_EQ(views.paramTypes.size(), 31);
        ASSERT_EQ(views.views.size(), 2);
        for (const DisplaySettings& view : views.views) {
            ASSERT_EQ(view.paramChoices.size(), 4);
            for (const QList<TrainingViewParam>& choices : view.paramChoices) {
                for (TrainingViewParam item : distanceItems)
                    EXPECT_EQ(choices.contains(item), c.distance) << item;
                for (TrainingViewParam item : cadenceItems)
                    EXPECT_EQ(choices.contains(item), c.cadence) << item;
                // Heart rate and power stay on offer in every case, so a narrowing that removed
                // too much would be noticed.
                EXPECT_TRUE(choices.contains(TrainingViewHr));
                EXPECT_TRUE(choices.contains(TrainingViewPowerMax));
            }
        }
    }
}

// One preset and two hidden user sports on a unit with room for 6: maxCount and presetCount come
// from the unit's own answers, and visibleCount leaves the hidden ones out, 3 - 2 = 1.
TEST_F(SportListOnKit, ALoadFillsTheListAndCountsAndLogsCompletion) {
    ProfileSpec preset;
    preset.preset = true;
    ProfileSpec user;
    user.name.value(u"Rowing");
    user.show.value(O::Sport::Hidden);
    unit.trainer->hold({preset.build(), user.build(), user.build()}, 1, 6);
    // The spy and the log watch have to exist before the load, or its signal and its lines would
    // be missed.
    QSignalSpy changed(&model, &Model::dataChanged);
    const SettingsLogWatch log;
    ASSERT_EQ(model.load(), 0);
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] SportListModel loading completed"))) << log.added().toStdString();
    EXPECT_EQ(working().maxCount, 6);
    EXPECT_EQ(working().presetCount, 1);
    ASSERT_EQ(working().profiles.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(working().profiles.at(i).index, i);
    EXPECT_TRUE(working().profiles.at(0).preset);
    EXPECT_EQ(working().profiles.at(2).name, QStringLiteral("Rowing"));
    EXPECT_EQ(model.visibleCount(), 1);
    // A load announces itself once for the whole list and not once for each sport. The signal's
    // second argument is the modified flag, false after a load.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(1).toBool(), false);
    EXPECT_FALSE(model.isModified());
}

TEST_F(SportListOnKit, AUnitWithoutSportsLoadsAnEmptyList) {
    HRMLocal* handle = service.mount(SyncKit::kitMount(9, 9, SyncKit::KitBare, "Kit", orvodsim::Bytes{0x5a, 0x09}));
    ASSERT_NE(handle, nullptr);
    SportListModel bareModel;
    bareModel.setMonitor(handle->monitor());
    ASSERT_EQ(bareModel.load(), 0);
    const auto* data = qobject_cast<const SportListData*>(bareModel.data());
    // A new model starts with one cycling sport, so the empty list shows that the load replaced it
    // and did not merely skip a unit without the feature.
    EXPECT_TRUE(data->profiles.isEmpty());
    EXPECT_EQ(data->maxCount, 0);
    EXPECT_EQ(data->presetCount, 0);
}

// A library refusal inside one conversion costs only that setting: it is logged with its index and
// the sport's, and the load still returns 0. Two sports show that the first failure does not keep
// the second from being read.
TEST_F(SportListOnKit, ASettingThatFailsIsLoggedAndSkipped) {
    ProfileSpec spec;
    spec.type.value(O::Sport::Cycling);
    spec.equipment.value(O::Sport::Equipment(1));
    unit.bikes->addBike(true, true, true, true);
    // The bike is read while the training views are converted, so this refusal surfaces as
    // conversion 14.
    unit.bikes->fault = [] { throw O::Exception::Unsupported<>(); };
    unit.trainer->hold({spec.build(), spec.build()}, 0, 8);
    const SettingsLogWatch log;
    ASSERT_EQ(model.load(), 0);
    const QString added = log.added();
    EXPECT_TRUE(added.contains(QStringLiteral("[TC] SportListModel loading failed (parameter index: 14; sport index: 0)\n")))
        << added.toStdString();
    EXPECT_TRUE(added.contains(QStringLiteral("[TC] SportListModel loading failed (parameter index: 14; sport index: 1)\n")));
    EXPECT_TRUE(added.contains(QStringLiteral("SportListModel loading completed")));
    ASSERT_EQ(working().profiles.size(), 2);
    // The views stay as the failed conversion left them; the settings
    // before it were taken, and so is the conversion after it.
    EXPECT_EQ(working().profiles.at(1).equipment, 1);
    // A conversion of the views that succeeds sets showNumbers to true, so false means they were
    // left before that point.
    EXPECT_FALSE(working().profiles.at(1).displaySettings.showNumbers);
}

// Anything thrown by a call about the sport list itself, or a lost connection at any point, ends
// the load with -1. The new data is dropped as a whole: no signal, and the working copy stays as
// the load before left it.
TEST_F(SportListOnKit, AFailedLoadKeepsBothCopiesAndSaysWhy) {
    unit.trainer->hold({ProfileSpec().build()}, 0, 8);
    ASSERT_EQ(model.load(), 0);
    // A copy and not a reference, which would compare the working data with itself at the end.
    const SportListData before = working();
    struct Case {
        const char* name;
        std::string call;
        std::function<void()> raise;
        const char* line;
    };
    // The second field names the sport call that throws. An empty one means the error comes from
    // reading the bike, inside a conversion. The line is searched for within the log, so it may
    // leave out what follows.
    const std::vector<Case> cases = {
        {"offline", "profiles", [] { throw O::Connection::Offline(); },
         "[TC] SportListModel loading failed with Orvo::Connection::Offline exception: class Orvo::Connection::Offline"},
        {"a library refusal", "capacity", [] { throw O::Exception::Unsupported<>(); },
         "[TC] SportListModel loading failed with exception: "},
        {"anything else", "read 0", [] { throw std::runtime_error("no"); },
         "[TC] SportListModel loading failed with unknown exception"},
        // A connection failure inside a conversion ends the whole load.
        {"a conversion's connection failure", "", [] { throw O::Connection::Interrupted(); },
         "[TC] SportListModel loading failed with exception: class Orvo::Connection::Interrupted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unit now holds a sport that differs from the one loaded, so a load that took over
        // even part of it would make the last check fail.
        ProfileSpec changed;
        changed.volume.value(1);
        changed.type.value(O::Sport::Cycling);
        changed.equipment.value(O::Sport::Equipment(1));
        unit.trainer->hold({changed.build()}, 0, 8);
        unit.bikes->bikes.clear();
        unit.bikes->addBike(true, true, false, false);
        unit.bikes->fault = nullptr;
        if (c.call.empty())
            unit.bikes->fault = c.raise;
        else
            unit.trainer->fault = [c](const std::string& call) {
                // The name is compared whole, with its index, so the calls before it pass and the
                // load fails halfway through. The case is captured by copy because the trainer
                // keeps this function.
                if (call == c.call)
                    c.raise();
            };
        QSignalSpy changedSignal(&model, &Model::dataChanged);
        const SettingsLogWatch log;
        EXPECT_EQ(model.load(), -1);
        EXPECT_TRUE(log.added().contains(QString::fromLatin1(c.line))) << log.added().toStdString();
        // A failure that ends the load must not also be logged as one setting's failure, which
        // would read as if the load had gone on.
        EXPECT_FALSE(log.added().contains(QStringLiteral("parameter index")));
        EXPECT_EQ(changedSignal.count(), 0);
        EXPECT_FALSE(working() != before);
    }
    unit.bikes->fault = nullptr;
}

// The return value tells three outcomes apart: 0 for done, 1 when there is no monitor to ask, and
// -1 when the unit or the connection failed on the way.
TEST_F(SportListOnKit, NoMonitorMeansNoLoadAndNoSave) {
    SportListModel lonely;
    const SettingsLogWatch log;
    EXPECT_EQ(lonely.load(), 1);
    EXPECT_EQ(lonely.save(), 1);
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] SportListModel loading failed: monitor not available")));
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] SportListModel saving failed: monitor not available")));
}

// A load compares the unit's data with that of the load before. If they are equal, the user's
// edits stay; if they differ, the unit's data replaces them. A reset makes the next load count as
// the first, and that one takes the unit's data in either case.
TEST_F(SportListOnKit, EditsSurviveTheReloadOfAnUnchangedUnitButNotAReset) {
    unit.trainer->hold({ProfileSpec().build(), ProfileSpec().build()}, 0, 8);
    ASSERT_EQ(model.load(), 0);
    // The model hands out its data as const, so an edit goes through a copy given back with
    // setData. The volume goes from the unit's 2 to 1.
    SportListData edited(working());
    edited.profiles[1].volume = 1;
    model.setData(&edited);
    EXPECT_TRUE(model.isModified());

    ASSERT_EQ(model.load(), 0);
    EXPECT_EQ(working().profiles.at(1).volume, 1);
    EXPECT_TRUE(model.isModified());

    // Another icon on the unit is a change of the unit.
    ProfileSpec repainted;
    O::Logo::Monochrome picture(61, 43);
    // The pixel is the only difference on the unit, so the volume below returning from 1 to 2
    // shows that pictures take part in the comparison.
    picture.pixel(30, 20, true);
    repainted.icon.bitmap(picture);
    unit.trainer->hold({ProfileSpec().build(), repainted.build()}, 0, 8);
    ASSERT_EQ(model.load(), 0);
    EXPECT_EQ(working().profiles.at(1).volume, 2);
    EXPECT_EQ(working().profiles.at(1).icon.pixel(30, 20), 0xFF000000u);
    EXPECT_FALSE(model.isModified());
    // The same edit is put back on top of the new data, so that the next load again has something
    // to overrule.
    model.setData(&edited);
    EXPECT_TRUE(model.isModified());

    // The unit changed meanwhile: its data wins.
    ProfileSpec louder;
    louder.volume.value(3);
    unit.trainer->hold({ProfileSpec().build(), louder.build()}, 0, 8);
    ASSERT_EQ(model.load(), 0);
    EXPECT_EQ(working().profiles.at(1).volume, 3);
    EXPECT_FALSE(model.isModified());

    model.setData(&edited);
    QSignalSpy changed(&model, &Model::dataChanged);
    // Reset empties the list and announces it with the flag false, although isModified still
    // answers true. Use isFirstLoad to tell what the next load will do.
    model.reset();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(1).toBool());
    EXPECT_TRUE(working().profiles.isEmpty());
    EXPECT_TRUE(model.isModified()); // a reset leaves the flag
    EXPECT_TRUE(model.isFirstLoad());
    // The unit has not changed since the last load, so by the rule for unchanged units the edit
    // would have stayed. The reset is what lets the unit's volume of 3 through and clears the
    // flag.
    ASSERT_EQ(model.load(), 0);
    EXPECT_EQ(working().profiles.at(1).volume, 3);
    EXPECT_FALSE(model.isModified());
}

// Pages redraw on dataChanged, so setting equal data, or reverting when nothing was edited, has to
// stay silent.
TEST_F(SportListOnKit, RevertAndSetDataAnnounceOnlyChanges) {
    unit.trainer->hold({ProfileSpec().build()}, 0, 8);
    ASSERT_EQ(model.load(), 0);
    QSignalSpy changed(&model, &Model::dataChanged);
    SportListData same(working());
    model.setData(&same);
    // A single sport has a type setData accepts but is not a list. It is ignored without a signal,
    // and the working data stays.
    SportData notAList;
    model.setData(&notAList);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(model.revert(), 0);
    EXPECT_EQ(changed.count(), 0);

    same.profiles[0].name = QStringLiteral("Jogging");
    model.setData(&same);
    ASSERT_EQ(changed.count(), 1);
    // The second argument follows the modified state: true for the edit here, false for the revert
    // that takes it back.
    EXPECT_TRUE(changed.at(0).at(1).toBool());
    EXPECT_EQ(model.revert(), 0);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_FALSE(changed.at(1).at(1).toBool());
    EXPECT_EQ(working().profiles.at(0).name, QStringLiteral("Running"));
}

// Deleting from the highest index down keeps the lower indexes valid. If sport 2 went first, sport
// 4 would move to 3 and the next erase would miss it.
TEST_F(SportListOnKit, ASaveDeletesMarkedUserSportsFromTheTopDown) {
    std::vector<O::Sport::Profile> held;
    for (int i = 0; i < 5; ++i) {
        ProfileSpec spec;
        spec.preset = i < 2;
        // The names run from SportA to SportE, so the two left at the end can be told apart: A is
        // index 0 and D is index 3.
        spec.name.value(std::u16string(u"Sport") + char16_t(u'A' + i));
        held.push_back(spec.build());
    }
    unit.trainer->hold(held, 2, 8);
    ASSERT_EQ(model.load(), 0);
    SportListData marked(working());
    // Index 1 is a preset; 2 and 4 are the user's. The unit may lose only the last two.
    for (int i : {1, 2, 4})
        marked.profiles[i].deleted = true;
    model.setData(&marked);
    // Forgets the calls of the load, so that the list compared below holds only those of the save.
    unit.trainer->calls.clear();
    QSignalSpy changed(&model, &Model::dataChanged);
    const SettingsLogWatch log;
    ASSERT_EQ(model.save(), 0);
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] SportListModel saving completed")));
    // The preset marked deleted makes no call, yet leaves the list.
    EXPECT_EQ(unit.trainer->calls,
              (std::vector<std::string>{"capacity", "presets", "read 4", "erase 4", "read 2", "erase 2"}));
    ASSERT_EQ(working().profiles.size(), 2);
    EXPECT_EQ(working().profiles.at(0).name, QStringLiteral("SportA"));
    EXPECT_EQ(working().profiles.at(1).name, QStringLiteral("SportD"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(1).toBool());
    EXPECT_FALSE(model.isModified());

    // Nothing modified: no call, still completed.
    unit.trainer->calls.clear();
    // A watch of its own is needed, because the first one already holds a completion line from the
    // save above.
    const SettingsLogWatch again;
    ASSERT_EQ(model.save(), 0);
    EXPECT_TRUE(unit.trainer->calls.empty());
    EXPECT_TRUE(again.added().contains(QStringLiteral("[TC] SportListModel saving completed")));
}

// The fault runs before the erase acts, so the unit still has both sports. The model keeps the
// marked one in its list and stays modified, so a later save can try again.
TEST_F(SportListOnKit, AFailedDeleteIsReportedAndKeepsTheList) {
    unit.trainer->hold({ProfileSpec().build(), ProfileSpec().build()}, 0, 8);
    ASSERT_EQ(model.load(), 0);
    SportListData marked(working());
    marked.profiles[1].deleted = true;
    model.setData(&marked);
    unit.trainer->fault = [](const std::string& call) {
        if (call == "erase 1")
            throw O::Connection::Offline();
    };
    const SettingsLogWatch log;
    EXPECT_EQ(model.save(), -1);
    EXPECT_TRUE(log.added().contains(
        QStringLiteral("[TC] SportListModel saving failed with Orvo::Connection::Offline exception: ")));
    EXPECT_EQ(working().profiles.size(), 2);
    EXPECT_TRUE(model.isModified());
}

// A new sport is put together from three sources: limits and letters come from the first profile
// of the list, most choices are fixed lists, and the values are starting values of its own rather
// than those of the first profile.
TEST_F(SportListOnKit, NewSportsStartFromTheFirstProfile) {
    SportListModel fresh;
    // Before any unit: one untranslated cycling sport.
    const auto* start = qobject_cast<const SportListData*>(fresh.data());
    ASSERT_EQ(start->profiles.size(), 1);
    const SportData& cycling = start->profiles.at(0);
    EXPECT_EQ(cycling.name, QStringLiteral("Cycling"));
    EXPECT_EQ(cycling.type, 2);
    EXPECT_EQ(cycling.equipment, 1);
    EXPECT_EQ(cycling.index, 0);
    EXPECT_EQ(cycling.nameMinLength, 1);
    EXPECT_EQ(cycling.nameMaxLength, 14);
    EXPECT_EQ(cycling.allowedSpeedUnits, (QList<int>{0, 1}));
    EXPECT_EQ(cycling.allowedReminderKinds, (QList<int>{1, 2, 4}));
    EXPECT_EQ(cycling.volumeMax, 4);
    EXPECT_EQ(cycling.icon.size(), QSize(38, 43));
    EXPECT_FALSE(fresh.isModified());

    unit.trainer->hold({ProfileSpec().build(), ProfileSpec().build()}, 0, 8);
    ASSERT_EQ(model.load(), 0);
    // The caller owns the new sport. It has no parent, as checked at the end, so no object tree
    // would delete it a second time.
    std::unique_ptr<SportData> added(model.newSport());
    const SportData& first = working().profiles.at(0);
    // With two sports loaded the next free index is 2, and the number in the name counts from one,
    // hence 3.
    EXPECT_EQ(added->index, 2);
    EXPECT_EQ(added->name, QStringLiteral("Sport name 3"));
    EXPECT_EQ(added->nameMaxLength, first.nameMaxLength);
    EXPECT_EQ(added->allowedCharacters, first.allowedCharacters);
    // The order is the one the choices are offered in, running first. It is not the ascending
    // order in which a loaded profile lists them.
    EXPECT_EQ(added->allowedTypes, (QList<int>{1, 2, 3, 0}));
    EXPECT_EQ(added->allowedEquipment, (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(added->allowedPulseTap, (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(added->type, 1);
    EXPECT_EQ(added->equipment, 0);
    EXPECT_EQ(added->speedUnit, 1);
    EXPECT_EQ(added->volume, 2);
    EXPECT_EQ(added->volumeMax, first.volumeMax);
    EXPECT_EQ(added->calibrationMax, 1.5);
    EXPECT_EQ(added->autolapMaxKm, first.autolapMaxKm);
    EXPECT_EQ(added->allowedReminderKinds, first.allowedReminderKinds);
    EXPECT_TRUE(added->hrSupported && added->gpsSupported && added->strideSupported && added->calibrationSupported);
    EXPECT_EQ(added->hrState, 1);
    EXPECT_EQ(added->reminderKind, 1);
    EXPECT_TRUE(added->reminderName.isEmpty());
    EXPECT_FALSE(added->reminderOn);
    EXPECT_EQ(added->autolapKm, 1.0);
    // One kilometre as a fixed figure in miles, compared exactly; the pair of values has to be
    // kept in step when the starting distance changes.
    EXPECT_EQ(added->autolapMiles, 0.621371);
    // The energy top stays the default 238 and is not the first profile's 999, although the kinds
    // of reminder are taken from that profile.
    EXPECT_EQ(added->reminderCaloriesMax, 238.0);
    EXPECT_EQ(added->parent(), nullptr);
}
