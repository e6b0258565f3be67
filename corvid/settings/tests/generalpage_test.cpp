// The general page: its model over mounted units with product and
// power-save settings kept in memory (what is read with and without either
// interface, what a save writes and what it leaves alone), its widget and
// controller driven as a person would, and the page end to end on the
// simulator's Heron.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/devicepagekit.h"
#include "corvid/settings/tests/settingstestkit.h"
#include "tools/orvod-sim/heron.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/editors/analogwatchwidget.h"
#include "corvid/settings/editors/datetimeedit.h"
#include "corvid/settings/general/generalsettingscontroller.h"
#include "corvid/settings/general/generalsettingsdata.h"
#include "corvid/settings/general/generalsettingsmodel.h"
#include "corvid/settings/general/generalsettingswidget.h"
#include "corvid/settings/tests/testpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

namespace O = Orvo;
using DevicePageKit::replace;
using GeneralStrings = std::vector<std::string>;

// Each test gets its own service, one mounted unit with both interfaces, and a model that is
// attached but not loaded, so a test calls load() before it looks at working(). Members are
// destroyed in reverse order: the model goes before the unit and the service it reads from.
class GeneralPageOnKit : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use unit.product and
    // unit.powerSave without checking them again.
    void SetUp() override {
        ASSERT_TRUE(service.start());
        unit = DevicePageKit::mountUnit(service, 1, DevicePageKit::kProductPowerReminderUnit);
        ASSERT_NE(unit.product, nullptr);
        ASSERT_NE(unit.powerSave, nullptr);
        model.setMonitor(unit.monitor);
    }

    const GeneralSettingsData& working() const { return *qobject_cast<const GeneralSettingsData*>(model.data()); }
    // Changes a copy and hands it back whole through setData(), as a form does. Fields that the
    // change leaves alone keep their working values.
    void edit(const std::function<void(GeneralSettingsData&)>& change) {
        GeneralSettingsData edited(working());
        change(edited);
        model.setData(&edited);
    }
    // Refers to the settings held by the mounted unit itself: replacing them changes what the next
    // load reads, and after a save they show what was written.
    O::Product::Settings& product() { return unit.product->settings_; }

    SyncKit::Service service;
    DevicePageKit::Unit unit;
    GeneralSettingsModel model;
};

} // namespace

TEST(GeneralPageValues, WhatEachUnitGivesThePage) {
    SyncKit::Service service;
    ASSERT_TRUE(service.start());
    // Holds only what differs between units. The rest is derived in the loop: the sound lists from
    // sound, the key-lock lists and index from keylock, and support for units and languages from
    // an index of at least 0.
    struct Expected {
        bool sound;
        int soundIndex;
        bool keylock;
        QList<int> units;
        int unitsIndex;
        QStringList languages;
        QStringList languageTexts;
        int languageIndex;
        // Shown and supported are separate: a unit can have a period that is read and kept while
        // the page does not display it.
        bool powerShown, powerSupported, powerOn;
        QTime from, to;
    };
    struct Case {
        const char* name;
        std::uint32_t type;
        const char* model;
        Expected expected;
    };
    const QStringList codes{"de", "en", "fi", "nl"};
    // In the same order as the codes, because one index picks from both lists: index 1 is "en" and
    // "English".
    const QStringList names{"German", "English", "Finnish", "Dutch"};
    // An index of -1 means that no entry is chosen. A unit without power save leaves the period at
    // 00:00 to 06:00 and the switch off.
    const Case cases[] = {
        {"both interfaces", DevicePageKit::kProductPowerReminderUnit, "Kit",
         {true, 1, true, {0, 1}, 0, codes, names, 1, true, true, true, QTime(22, 30), QTime(6, 15)}},
        // The Plover's period is read but not shown.
        {"the Plover", DevicePageKit::kProductPowerReminderUnit, "Plover",
         {true, 1, true, {0, 1}, 0, codes, names, 1, false, true, true, QTime(22, 30), QTime(6, 15)}},
        {"a name that only begins like it", DevicePageKit::kProductPowerReminderUnit, "Plover 2",
         {true, 1, true, {0, 1}, 0, codes, names, 1, true, true, true, QTime(22, 30), QTime(6, 15)}},
        {"product settings alone", DevicePageKit::kProductOnlyUnit, "Kit",
         {true, 1, true, {0, 1}, 0, codes, names, 1, false, false, false, QTime(0, 0), QTime(6, 0)}},
        {"neither", SyncKit::KitBare, "Kit",
         {false, -1, false, {}, -1, {}, {}, -1, false, false, false, QTime(0, 0), QTime(6, 0)}},
    };
    // Incremented before each use, so the five units are mounted on the one service as 11 to 15
    // and none shares a number with another.
    std::uint64_t session = 10;
    for (const Case& c : cases) {
        const DevicePageKit::Unit unit = DevicePageKit::mountUnit(service, ++session, c.type, c.model);
        ASSERT_NE(unit.monitor, nullptr) << c.name;
        GeneralSettingsModel model;
        model.setMonitor(unit.monitor);
        // Set up before the load, so that the line the load logs counts as added.
        const SettingsLogWatch log;
        ASSERT_EQ(model.load(), 0) << c.name;
        EXPECT_TRUE(log.added().contains(QStringLiteral("GeneralSettingsModel loading completed"))) << c.name;
        const auto& data = *qobject_cast<const GeneralSettingsData*>(model.data());
        const Expected& e = c.expected;
        EXPECT_EQ(data.soundSupported, e.sound) << c.name;
        EXPECT_EQ(data.soundIndex, e.soundIndex) << c.name;
        // The values are ordered off, on, which is why a sound index of 1 means that sound is on.
        EXPECT_EQ(data.soundValues, e.sound ? (QList<bool>{false, true}) : QList<bool>()) << c.name;
        EXPECT_EQ(data.soundTexts, e.sound ? (QStringList{"Off", "On"}) : QStringList()) << c.name;
        EXPECT_EQ(data.keylockSupported, e.keylock) << c.name;
        EXPECT_EQ(data.keylockValues, e.keylock ? (QList<int>{0, 1}) : QList<int>()) << c.name;
        EXPECT_EQ(data.keylockIndex, e.keylock ? 0 : -1) << c.name;
        EXPECT_EQ(data.keylockTexts, e.keylock ? (QStringList{"Manual", "Automatic"}) : QStringList()) << c.name;
        EXPECT_EQ(data.unitValues, e.units) << c.name;
        EXPECT_EQ(data.unitsIndex, e.unitsIndex) << c.name;
        EXPECT_EQ(data.unitsSupported, e.unitsIndex >= 0) << c.name;
        EXPECT_EQ(data.unitTexts, e.units.isEmpty() ? QStringList() : (QStringList{"Metric", "Imperial"})) << c.name;
        EXPECT_EQ(data.languageCodes, e.languages) << c.name;
        EXPECT_EQ(data.languageTexts, e.languageTexts) << c.name;
        EXPECT_EQ(data.languageIndex, e.languageIndex) << c.name;
        EXPECT_EQ(data.languageSupported, e.languageIndex >= 0) << c.name;
        EXPECT_EQ(data.powerSaveShown, e.powerShown) << c.name;
        EXPECT_EQ(data.powerSaveSupported, e.powerSupported) << c.name;
        EXPECT_EQ(data.powerSaveOn, e.powerOn) << c.name;
        EXPECT_EQ(data.sleepFrom, e.from) << c.name;
        EXPECT_EQ(data.sleepTo, e.to) << c.name;
        // Filling the page from the unit is not an edit, even where an interface is missing and
        // the fields keep their defaults.
        EXPECT_FALSE(model.isModified()) << c.name;
    }
}

// Each case alters one product setting of the mounted unit and loads again. The checks separate
// three things that can differ: whether a setting is supported, which entries it offers, and
// whether one of them is chosen.
TEST_F(GeneralPageOnKit, SettingsTheDeviceLacksOrCannotShow) {
    using S = O::Product::Settings;
    using Fields = DevicePageKit::ProductFields;
    struct Case {
        const char* name;
        std::function<void(Fields&)> change;
        std::function<void(const GeneralSettingsData&)> check;
    };
    const Case cases[] = {
        {"buttons without a sound",
         [](Fields& f) {
             // The buttons are present but hold no sound, so support must be decided by the inner
             // value and not by the presence of the buttons.
             replace(f.buttons, O::Timestamped<O::Optional<O::Product::Buttons>>(
                                    O::Optional<O::Product::Buttons>(O::Product::Buttons())));
         },
         [](const GeneralSettingsData& d) {
             EXPECT_FALSE(d.soundSupported);
             EXPECT_EQ(d.soundIndex, -1);
             EXPECT_TRUE(d.soundValues.isEmpty());
         }},
        {"no key lock", [](Fields& f) { replace(f.keylock, O::Timestamped<O::Optional<O::Product::Keylock>>()); },
         [](const GeneralSettingsData& d) {
             EXPECT_FALSE(d.keylockSupported);
             EXPECT_TRUE(d.keylockValues.isEmpty());
             EXPECT_EQ(d.keylockIndex, -1);
         }},
        {"a key-lock type other than the two",
         [](Fields& f) {
             // The value 2 is both the current type and an allowed one, yet it is neither Manual
             // nor Automatic.
             const auto other = static_cast<O::Product::Keylock::Type>(2);
             replace(f.keylock, O::Timestamped<O::Optional<O::Product::Keylock>>(
                                    O::Optional<O::Product::Keylock>(O::Product::Keylock(
                                        O::Enum<O::Product::Keylock::Type>(other, {O::Product::Keylock::Manual, other}),
                                        O::Enum<O::Product::Keylock::State>()))));
         },
         [](const GeneralSettingsData& d) {
             // The lock exists, so it stays supported. The page still offers its two fixed
             // entries, and -1 says that neither matches the unit's type.
             EXPECT_TRUE(d.keylockSupported);
             EXPECT_EQ(d.keylockIndex, -1);
             EXPECT_EQ(d.keylockTexts, (QStringList{"Manual", "Automatic"}));
         }},
        {"a language outside the allowed ones",
         [](Fields& f) {
             replace(f.language, O::Timestamped<O::Enum<std::u16string>>(O::Enum<std::u16string>({u"sv", u"fr"})));
         },
         [](const GeneralSettingsData& d) {
             // Unlike the key lock, a language without a chosen entry counts as unsupported,
             // although the list is still filled.
             EXPECT_FALSE(d.languageSupported);
             EXPECT_EQ(d.languageIndex, -1);
             // The codes come out sorted: given as sv, fr they are listed as fr, sv, and the texts
             // follow the same order.
             EXPECT_EQ(d.languageCodes, (QStringList{"fr", "sv"}));
             EXPECT_EQ(d.languageTexts, (QStringList{"French", "Swedish"}));
         }},
        {"a unit system without a text",
         [](Fields& f) {
             replace(f.units, O::Timestamped<O::Enum<S::Units>>(
                                  O::Enum<S::Units>(static_cast<S::Units>(2), {S::Imperial, static_cast<S::Units>(2)})));
         },
         [](const GeneralSettingsData& d) {
             EXPECT_TRUE(d.unitsSupported);
             // Imperial has the value 1, so the allowed units become {1, 2} and the current value
             // 2 is at index 1. Only Imperial has a text, which leaves the text list one entry
             // shorter than the values.
             EXPECT_EQ(d.unitValues, (QList<int>{1, 2}));
             EXPECT_EQ(d.unitsIndex, 1);
             EXPECT_EQ(d.unitTexts, (QStringList{"Imperial"}));
         }},
    };
    const O::Product::Settings original = DevicePageKit::kitProductSettings();
    for (const Case& c : cases) {
        // Built anew from the original for each case, so that the change of one case does not
        // carry over into the next.
        Fields fields(original);
        c.change(fields);
        replace(product(), fields.make());
        // The cases share one model. It is reset before the load so that what the check sees comes
        // from this case's settings.
        model.reset();
        ASSERT_EQ(model.load(), 0) << c.name;
        c.check(working());
    }
}

// The lookup is static and needs neither a model nor a unit. The expected names are kept to plain
// ASCII, which is why Bokmal is written without its accent.
TEST(GeneralPageTexts, LanguageNames) {
    struct Case {
        const char* code;
        const char* name;
    };
    const Case cases[] = {{"de", "German"},  {"en", "English"},    {"es", "Spanish"}, {"fi", "Finnish"},
                          {"fr", "French"},  {"it", "Italian"},    {"pt", "Portuguese"}, {"sv", "Swedish"},
                          {"nl", "Dutch"},   {"nb", "Norwegian Bokmal"}};
    for (const Case& c : cases)
        EXPECT_EQ(GeneralSettingsModel::languageName(QString::fromLatin1(c.code)), QString::fromLatin1(c.name))
            << c.code;
}

// The texts are derived from the values by retranslate() and the clock only affects how times are
// displayed, so neither makes two pages differ. Whatever can be chosen, offered or shown does.
TEST(GeneralPageData, EqualityIgnoresTheTextsAndTheTwelveHourClock) {
    GeneralSettingsData base;
    base.unitValues = {0, 1};
    base.unitsIndex = 0;
    struct Case {
        const char* name;
        std::function<void(GeneralSettingsData&)> change;
        bool equal;
    };
    // A change must move its field away from the value in base, or an expected false would prove
    // nothing. Fields not set above start from their defaults, so powerSaveShown has to begin as
    // true for the last case.
    const Case cases[] = {
        {"texts",
         [](GeneralSettingsData& d) {
             d.soundTexts = QStringList{"x"};
             d.keylockTexts = QStringList{"x"};
             d.unitTexts = QStringList{"x"};
             d.languageTexts = QStringList{"x"};
         },
         true},
        {"twelve-hour clock", [](GeneralSettingsData& d) { d.twelveHourClock = true; }, true},
        {"unit index", [](GeneralSettingsData& d) { d.unitsIndex = 1; }, false},
        {"language codes", [](GeneralSettingsData& d) { d.languageCodes = QStringList{"en"}; }, false},
        {"period end", [](GeneralSettingsData& d) { d.sleepTo = QTime(7, 0); }, false},
        {"power save shown", [](GeneralSettingsData& d) { d.powerSaveShown = false; }, false},
    };
    for (const Case& c : cases) {
        GeneralSettingsData changed(base);
        c.change(changed);
        EXPECT_EQ(changed == base, c.equal) << c.name;
        // A copy keeps every field, the texts and the clock included.
        GeneralSettingsData copy(changed);
        EXPECT_EQ(copy.languageTexts, changed.languageTexts) << c.name;
        EXPECT_EQ(copy.twelveHourClock, changed.twelveHourClock) << c.name;
    }
}

// The flag is set in the working copy and the device copy together, so that the two never differ
// by it and a save has nothing to write for it.
TEST_F(GeneralPageOnKit, TheTwelveHourClockChangesBothCopiesAndNeverModifiesThePage) {
    ASSERT_EQ(model.load(), 0);
    QSignalSpy changes(&model, &Model::dataChanged);
    model.useAPTimeFormat(true);
    EXPECT_TRUE(working().twelveHourClock);
    EXPECT_TRUE(model.deviceCopy()->twelveHourClock);
    EXPECT_FALSE(model.isModified());
    // Asserted rather than expected, because last() on an empty spy is not allowed.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_FALSE(changes.last().at(1).toBool());
    // The same value again: nothing.
    model.useAPTimeFormat(true);
    EXPECT_EQ(changes.count(), 1);
    // An edit stays an edit.
    edit([](GeneralSettingsData& d) { d.unitsIndex = 1; });
    model.useAPTimeFormat(false);
    // The pending change of units survives the switch of the clock, which touches only its own
    // flag.
    EXPECT_TRUE(model.isModified());
    EXPECT_FALSE(working().twelveHourClock);
}

TEST_F(GeneralPageOnKit, ASaveWritesTheEditsAndAnnouncesTheUnitSystem) {
    ASSERT_EQ(model.load(), 0);
    // The controller is given no view: announcing the unit system needs only the model.
    GeneralSettingsController controller(&model);
    QSignalSpy announced(&controller, &GeneralSettingsController::unitSystemChanged);
    QSignalSpy actions(&model, &Model::actionComplete);

    // Nothing changed: nothing written, nothing announced.
    SettingsLogWatch log;
    ASSERT_EQ(model.save(), 0);
    EXPECT_TRUE(log.added().contains(QStringLiteral("GeneralSettingsModel saving completed")));
    EXPECT_TRUE(unit.product->productLog.writes.empty());
    EXPECT_TRUE(unit.powerSave->powerLog.writes.empty());
    EXPECT_EQ(actions.count(), 0);
    EXPECT_EQ(announced.count(), 0);

    // The unit was loaded with sound 1, key lock 0, units 0 and language 1, so each of these four
    // indexes is a real change. Index 3 of de, en, fi, nl is "nl".
    edit([](GeneralSettingsData& d) {
        d.soundIndex = 0;
        d.keylockIndex = 1;
        d.unitsIndex = 1;
        d.languageIndex = 3;
        // This unit already loads with power save on, so the line keeps the value and only the
        // times change.
        d.powerSaveOn = true;
        // The ends exchanged: no step may pass through equal times.
        d.sleepFrom = QTime(6, 15);
        d.sleepTo = QTime(22, 30);
    });
    ASSERT_TRUE(model.isModified());
    ASSERT_EQ(model.save(), 0);
    const O::Product::Settings& written = product();
    // One entry for four changed fields: the product settings are sent as a whole in a single
    // write.
    EXPECT_EQ(unit.product->productLog.writes, GeneralStrings{"settings"});
    EXPECT_FALSE(written.buttons().value().value().sound().value());
    EXPECT_EQ(written.keylock().value().value().type().value(), O::Product::Keylock::Automatic);
    EXPECT_EQ(written.units().value().value(), O::Product::Settings::Imperial);
    EXPECT_TRUE(written.language().value().value() == u"nl");
    EXPECT_EQ(unit.powerSave->powerLog.writes, GeneralStrings{"settings"});
    // The display goes off when the sleep period starts and on when it ends, so sleepFrom is the
    // off time and sleepTo the on time.
    EXPECT_TRUE(unit.powerSave->settings_.lcd_off_time() == O::Time(6, 15, 0));
    EXPECT_TRUE(unit.powerSave->settings_.lcd_on_time() == O::Time(22, 30, 0));
    EXPECT_FALSE(model.isModified());
    // The spy has been counting since before the unchanged save, so a count of one means that only
    // the save with edits reported an action.
    ASSERT_EQ(actions.count(), 1);
    EXPECT_EQ(actions.last().at(0).toInt(), 3);
    ASSERT_EQ(announced.count(), 1);
    // Units index 1 selects the value 1, Imperial, which is announced as the matching QLocale
    // system.
    EXPECT_EQ(announced.last().at(0).value<QLocale::MeasurementSystem>(), QLocale::ImperialSystem);
}

TEST_F(GeneralPageOnKit, ASettingWithoutAChosenEntryIsNotWritten) {
    ASSERT_EQ(model.load(), 0);
    GeneralSettingsController controller(&model);
    QSignalSpy announced(&controller, &GeneralSettingsController::unitSystemChanged);
    QSignalSpy actions(&model, &Model::actionComplete);
    // The device lost its key lock since the page read it; the page had
    // no entry chosen for the units and the language.
    DevicePageKit::ProductFields fields(product());
    replace(fields.keylock, O::Timestamped<O::Optional<O::Product::Keylock>>());
    replace(product(), fields.make());
    edit([](GeneralSettingsData& d) {
        d.keylockIndex = 1;
        d.unitsIndex = -1;
        d.languageIndex = -1;
        d.soundIndex = 0;
    });
    ASSERT_EQ(model.save(), 0);
    const O::Product::Settings& written = product();
    // The page's key-lock index of 1 must not bring back a lock that the unit no longer has.
    EXPECT_FALSE(written.keylock().value().valid());
    // With an index of -1 the unit keeps its own value: Metric and "en" are what it had before the
    // save.
    EXPECT_EQ(written.units().value().value(), O::Product::Settings::Metric);
    EXPECT_TRUE(written.language().value().value() == u"en");
    // The sound had a valid entry and is written, so a skipped setting does not hold back the
    // others.
    EXPECT_FALSE(written.buttons().value().value().sound().value());
    // Saved, but no unit system to announce.
    EXPECT_EQ(actions.count(), 1);
    EXPECT_EQ(announced.count(), 0);

    // Indexes past the lists are no choice either.
    edit([](GeneralSettingsData& d) {
        // The lists have two unit systems, four languages and two sound values, so 7, 9 and 5 all
        // lie beyond their ends.
        d.unitsIndex = 7;
        d.languageIndex = 9;
        d.soundIndex = 5;
    });
    ASSERT_EQ(model.save(), 0);
    EXPECT_EQ(product().units().value().value(), O::Product::Settings::Metric);
    // Still off from the save before: an index without an entry leaves the last written value and
    // does not restore a default.
    EXPECT_FALSE(product().buttons().value().value().sound().value());
    EXPECT_EQ(announced.count(), 0);
}

// The period must survive a save although the page does not show it, so it has to be loaded and
// kept in the data like a visible one.
TEST(GeneralPagePlover, ItsHiddenPeriodIsWrittenBackUnchanged) {
    SyncKit::Service service;
    ASSERT_TRUE(service.start());
    const DevicePageKit::Unit unit =
        DevicePageKit::mountUnit(service, 4, DevicePageKit::kProductPowerReminderUnit, "Plover");
    ASSERT_NE(unit.powerSave, nullptr);
    GeneralSettingsModel model;
    model.setMonitor(unit.monitor);
    ASSERT_EQ(model.load(), 0);
    GeneralSettingsData edited(*qobject_cast<const GeneralSettingsData*>(model.data()));
    // Only the language is edited, from "en" at index 1 to "de" at index 0. The power-save
    // settings are written all the same, with the loaded switch and times.
    edited.languageIndex = 0;
    model.setData(&edited);
    ASSERT_EQ(model.save(), 0);
    EXPECT_EQ(unit.powerSave->powerLog.writes, GeneralStrings{"settings"});
    EXPECT_TRUE(unit.powerSave->settings_.lcd_onoff_enabled());
    EXPECT_TRUE(unit.powerSave->settings_.lcd_off_time() == O::Time(22, 30, 0));
    EXPECT_TRUE(unit.powerSave->settings_.lcd_on_time() == O::Time(6, 15, 0));
    EXPECT_TRUE(unit.product->settings_.language().value().value() == u"de");
}

// A save covers both interfaces, so it fails as a whole when the power-save write fails, even
// though only the units were edited.
TEST_F(GeneralPageOnKit, AFailedWriteLeavesThePageModifiedAndAnnouncesNothing) {
    ASSERT_EQ(model.load(), 0);
    GeneralSettingsController controller(&model);
    QSignalSpy announced(&controller, &GeneralSettingsController::unitSystemChanged);
    edit([](GeneralSettingsData& d) { d.unitsIndex = 1; });
    // Names the call that is to fail, by the same word under which a successful write is logged.
    unit.powerSave->powerLog.failing = "settings";
    const SettingsLogWatch log;
    EXPECT_EQ(model.save(), -1);
    EXPECT_TRUE(log.added().contains(QStringLiteral("GeneralSettingsModel saving failed with exception: ")))
        << log.added().toStdString();
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(announced.count(), 0);
    unit.powerSave->powerLog.failing.clear();
    // No new edit is made: the retry succeeds with the change that the failed save left in the
    // working copy.
    EXPECT_EQ(model.save(), 0);
    // The count covers both attempts, so the announcement came from the second one alone.
    EXPECT_EQ(announced.count(), 1);
}

namespace {

// Page data for the widget tests, built without a unit. The language is unsupported yet has
// entries, so that a disabled but filled list can be checked.
GeneralSettingsData generalPageShown() {
    GeneralSettingsData data;
    data.soundSupported = true;
    data.soundValues = {false, true};
    data.soundIndex = 1;
    data.keylockSupported = true;
    data.keylockValues = {0, 1};
    data.keylockIndex = 0;
    data.unitsSupported = true;
    data.unitValues = {0, 1};
    data.unitsIndex = 0;
    data.languageSupported = false;
    data.languageCodes = QStringList{"de", "en"};
    data.languageIndex = -1;
    data.powerSaveSupported = true;
    data.powerSaveOn = false;
    data.sleepFrom = QTime(22, 0);
    data.sleepTo = QTime(7, 0);
    // Comes after the values are set, because the texts are made from them. A temporary model is
    // enough, since this step needs no monitor and no load.
    GeneralSettingsModel().retranslate(&data);
    return data;
}

// Finds a child at any depth by its object name and type, so the names in the form are part of
// what these tests rely on. A miss is reported with the name that was looked for.
template <typename T>
T* generalPageChild(QWidget& widget, const char* name) {
    T* child = widget.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

} // namespace

// Filling the form sets combo boxes, a check box and time editors, whose own change signals must
// not come out as edits. The spy is connected before the first fill and covers all three.
TEST(GeneralPageWidget, ShowsTheDataWithoutReportingAnEdit) {
    GeneralSettingsWidget widget;
    QSignalSpy edits(&widget, &View::dataChanged);
    const GeneralSettingsData data = generalPageShown();
    widget.data(&data);
    EXPECT_EQ(edits.count(), 0);

    auto* sounds = generalPageChild<QComboBox>(widget, "comboBoxSounds");
    EXPECT_EQ(sounds->count(), 2);
    EXPECT_EQ(sounds->currentText(), QStringLiteral("On"));
    EXPECT_TRUE(sounds->isEnabled());
    auto* language = generalPageChild<QComboBox>(widget, "comboBoxLanguage");
    EXPECT_FALSE(language->isEnabled());
    EXPECT_FALSE(generalPageChild<QLabel>(widget, "labelLanguage")->isEnabled());
    // Disabled does not mean emptied: both languages are listed, and -1 leaves none of them
    // selected.
    EXPECT_EQ(language->count(), 2);
    EXPECT_EQ(language->currentIndex(), -1);
    // isHidden() is used because the form itself is never shown: isVisible() would be false for
    // every child, while isHidden() is true only for those hidden explicitly.
    EXPECT_TRUE(generalPageChild<QWidget>(widget, "comboBoxRecordingRate")->isHidden());
    EXPECT_TRUE(generalPageChild<QWidget>(widget, "labelRecordingRate")->isHidden());

    // Power save off: the editors are disabled but show the period.
    auto* from = generalPageChild<DateTimeEdit>(widget, "fromTimeEdit");
    auto* to = generalPageChild<DateTimeEdit>(widget, "toTimeEdit");
    EXPECT_FALSE(from->isEnabled());
    EXPECT_FALSE(to->isEnabled());
    EXPECT_TRUE(generalPageChild<QCheckBox>(widget, "powerSaveCheckBox")->isEnabled());
    EXPECT_EQ(from->text(), QStringLiteral("22:00"));
    EXPECT_EQ(to->text(), QStringLiteral("07:00"));
    // Each editor is given the other one's time as its illegal text, so that the period cannot
    // start and end at the same time.
    EXPECT_EQ(from->illegalText(), QStringLiteral("07:00"));
    EXPECT_EQ(to->illegalText(), QStringLiteral("22:00"));
    EXPECT_EQ(from->width(), 70);
    auto* dial = generalPageChild<AnalogWatchWidget>(widget, "analogWatch");
    EXPECT_EQ(dial->fromTime(), QTime(22, 0));
    EXPECT_EQ(dial->toTime(), QTime(7, 0));
    EXPECT_EQ(dial->font().pixelSize(), 8);

    // The watch page's 12-hour clock.
    GeneralSettingsData twelve = data;
    twelve.twelveHourClock = true;
    twelve.powerSaveOn = true;
    widget.data(&twelve);
    // The illegal text has to follow the format along with the editor's own text: 22:00 becomes
    // "10:00 pm" in both, or the two would no longer match.
    EXPECT_EQ(from->displayFormat(), QStringLiteral("hh:mm ap"));
    EXPECT_EQ(from->text(), QStringLiteral("10:00 pm"));
    EXPECT_EQ(to->illegalText(), QStringLiteral("10:00 pm"));
    EXPECT_TRUE(from->isEnabled());

    // Hidden for a unit whose period is not shown.
    GeneralSettingsData hidden = data;
    hidden.powerSaveShown = false;
    widget.data(&hidden);
    for (const char* name : {"powerSaveLabel", "powerSaveCheckBox", "line", "labelSleepFrom", "labelSleepTo",
                             "fromTimeEdit", "toTimeEdit", "analogWatch"})
        EXPECT_TRUE(generalPageChild<QWidget>(widget, name)->isHidden()) << name;
    EXPECT_EQ(edits.count(), 0);
}

// Each edit reports the whole form rather than the one field that changed, so the receiver can
// take the data as the new working copy.
TEST(GeneralPageWidget, EditsAreReportedWithTheFormsValues) {
    GeneralSettingsWidget widget;
    // Kept after the signal returns, so the checks below read the widget's data as it stands after
    // the latest edit.
    const GeneralSettingsData* reported = nullptr;
    int reports = 0;
    QObject::connect(&widget, &View::dataChanged, [&](const Data* d) {
        reported = qobject_cast<const GeneralSettingsData*>(d);
        ++reports;
    });
    GeneralSettingsData data = generalPageShown();
    // Turned on so that the time editors are enabled when the end of the period is changed.
    data.powerSaveOn = true;
    widget.data(&data);
    generalPageChild<QComboBox>(widget, "comboBoxMeasurementUnits")->setCurrentIndex(1);
    ASSERT_EQ(reports, 1);
    ASSERT_NE(reported, nullptr);
    EXPECT_EQ(reported->unitsIndex, 1);
    // The sound was not touched and is reported with the value that the form was filled with.
    EXPECT_EQ(reported->soundIndex, 1);
    generalPageChild<DateTimeEdit>(widget, "toTimeEdit")->setTime(QTime(6, 30));
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(reported->sleepTo, QTime(6, 30));
    generalPageChild<QCheckBox>(widget, "powerSaveCheckBox")->setChecked(false);
    EXPECT_FALSE(reported->powerSaveOn);
    // The texts travel along, untouched.
    EXPECT_EQ(reported->unitTexts, (QStringList{"Metric", "Imperial"}));
}

TEST(GeneralPageWidget, TheModelNameAndALanguageChange) {
    GeneralSettingsWidget widget;
    auto* label = generalPageChild<QLabel>(widget, "labelSleepFrom");
    widget.modelName(QStringLiteral("Heron"));
    EXPECT_EQ(label->text(), QStringLiteral("Put Heron to sleep from"));
    auto* sounds = generalPageChild<QLabel>(widget, "labelSounds");
    // Both labels are overwritten first, so that a form which ignored the language change would be
    // caught. The sleep label must also get the model name back, which means that the widget
    // remembers it.
    sounds->setText(QStringLiteral("stale"));
    label->setText(QStringLiteral("stale"));
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers the event before it returns and does not take ownership, so the event
    // can live on the stack and the labels can be checked at once.
    QCoreApplication::sendEvent(&widget, &change);
    EXPECT_EQ(sounds->text(), QStringLiteral("Sounds"));
    EXPECT_EQ(label->text(), QStringLiteral("Put Heron to sleep from"));
}

TEST_F(GeneralPageOnKit, TheControllerCarriesEditsAndButtons) {
    ASSERT_EQ(model.load(), 0);
    GeneralSettingsWidget widget;
    GeneralSettingsController controller(&model);
    EXPECT_EQ(controller.title(), QStringLiteral("General Settings"));
    // Follows the second argument of setupButtonState, the buttons that are enabled. Connected
    // before the view is set, so that no later state is missed.
    Controller::Buttons enabled = Controller::None;
    QObject::connect(&controller, &Controller::setupButtonState,
                     [&enabled](Controller::Buttons, Controller::Buttons given) { enabled = given; });
    controller.view(&widget);
    auto* language = generalPageChild<QComboBox>(widget, "comboBoxLanguage");
    EXPECT_EQ(language->currentText(), QStringLiteral("English"));
    // Stands for a choice made by a person: the widget reports the edit, the controller passes it
    // to the model, and the buttons follow the model's modified state.
    language->setCurrentIndex(3);
    EXPECT_EQ(working().languageIndex, 3);
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(enabled, Controller::Buttons(Controller::Save | Controller::Cancel));
    // Cancel takes the device's values back into the form.
    QMetaObject::invokeMethod(&controller, "buttonClickedCancelSlot");
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(language->currentText(), QStringLiteral("English"));
    EXPECT_EQ(enabled, Controller::Buttons(Controller::None));
}

// Checks the page against the records that the emulated unit stores, and not only against what the
// model says about itself.
TEST(GeneralPageOnTheSimulator, TheHeronsLanguageAndPowerSave) {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    SyncKit::Service service;
    HRMLocal* handle = SettingsTestKit::mountHeron(service, heron);
    ASSERT_NE(handle, nullptr);

    GeneralSettingsModel model;
    model.setMonitor(handle->monitor());
    ASSERT_EQ(model.load(), 0);
    const auto* data = qobject_cast<const GeneralSettingsData*>(model.data());
    EXPECT_TRUE(data->soundSupported && data->keylockSupported && data->unitsSupported && data->languageSupported);
    EXPECT_EQ(data->languageCodes, (QStringList{"de", "en", "es", "fi", "fr", "it", "pt", "sv"}));
    // value() gives an empty string for an index outside the list, so a missing choice fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(data->languageCodes.value(data->languageIndex), QStringLiteral("en"));
    EXPECT_EQ(data->soundIndex, 1);
    EXPECT_TRUE(data->powerSaveShown);
    EXPECT_TRUE(data->powerSaveSupported);
    EXPECT_FALSE(data->powerSaveOn);

    GeneralSettingsData edited(*data);
    edited.languageIndex = edited.languageCodes.indexOf(QStringLiteral("fi"));
    edited.powerSaveOn = true;
    edited.sleepFrom = QTime(23, 0);
    edited.sleepTo = QTime(5, 30);
    model.setData(&edited);
    // Taken before the save so that the record can be seen to change. Its exact content is left to
    // the second model, which reads the period back.
    const orvodsim::Bytes powerBefore = heron->store().value(201);
    ASSERT_EQ(model.save(), 0);
    // The Heron keeps the language by its index in its own list.
    EXPECT_EQ(heron->store().value(66), orvodsim::Bytes{6});
    EXPECT_NE(heron->store().value(201), powerBefore);

    // A second model holds nothing from the first, so what it loads can only come from the unit.
    GeneralSettingsModel again;
    again.setMonitor(handle->monitor());
    ASSERT_EQ(again.load(), 0);
    const auto* read = qobject_cast<const GeneralSettingsData*>(again.data());
    EXPECT_EQ(read->languageCodes.value(read->languageIndex), QStringLiteral("fi"));
    EXPECT_TRUE(read->powerSaveOn);
    EXPECT_EQ(read->sleepFrom, QTime(23, 0));
    EXPECT_EQ(read->sleepTo, QTime(5, 30));
}
