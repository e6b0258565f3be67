// The user settings page over a unit that keeps its user's settings in
// memory, mounted on the simulator under the test kit's key (the Lock
// refuses an unmounted unit): what a load shows, what the form and the
// controller make of the user's entries, and what a save writes.
#include "corvid/sync/tests/synckit.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/framework/modelfeaturetable.h"
#include "corvid/settings/tests/testpage.h"
#include "corvid/settings/tests/userpage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

namespace O = Orvo;

// Puts what the fake unit holds, with its own ranges: the unit's
// assignment would refuse values outside its present ones.
void userFakeHolds(SyncKit::UserFeature& unit, const O::User::Settings& settings) {
    unit.hold(settings);
}

// Finds a part by object name at any depth. A wrong name or type records a failure but still
// returns null, and the test goes on, so a caller that uses the result directly would crash.
template <typename W>
W* userPart(UserSettingsWidget& widget, const char* name) {
    W* part = widget.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(part, nullptr) << name;
    return part;
}

// A missing part counts as not shown, but userPart has then already recorded a failure, so a
// misspelt name cannot pass a check that something is hidden. isHidden is used because the page
// itself is never put on screen.
bool userShown(UserSettingsWidget& widget, const char* name) {
    QWidget* part = userPart<QWidget>(widget, name);
    return part && !part->isHidden();
}

// The service and its mounted unit serve the whole suite, while each test gets a new page and has
// the unit's settings put back. A test may therefore save freely without affecting the next one.
class UserSettingsPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        // A failed assertion here only leaves this function. The unit then stays null, and the
        // check in SetUp stops each test.
        ASSERT_TRUE(service->start());
        unit = service->mount(
            SyncKit::kitMount(3, 3, SyncKit::KitTrainer, "Kit", orvodsim::Bytes{0x6d, 0x03}));
    }
    static void TearDownTestSuite() {
        // Only the service is deleted; the unit was handed out by it and is merely forgotten. Each
        // test's page is gone by then, so no model still uses the monitor.
        delete service;
        service = nullptr;
        unit = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(unit, nullptr);
        // The cast reaches the fake's own side of the monitor, which lets a test set and inspect
        // the stored settings without going through the page.
        user = dynamic_cast<SyncKit::UserFeature*>(unit->monitor());
        ASSERT_NE(user, nullptr);
        // This comes before the page gets the monitor, and replaces whatever the previous test
        // saved.
        userFakeHolds(*user, userPageSettings());
        page.model.setMonitor(unit->monitor());
    }
    // Loads the page as the settings window's loader thread would.
    void load() {
        // A failed assertion leaves only this helper, not the calling test. The events are
        // processed afterwards so that queued announcements of the load have arrived before the
        // test looks.
        ASSERT_EQ(page.model.load(), 0);
        QCoreApplication::processEvents();
    }
    // Reads the fake's stored settings directly, so a check on them shows what was written and not
    // what the page believes.
    const O::User::Settings& held() const { return *user->settings_; }

    static SyncKit::Service* service;
    static HRMLocal* unit;
    SyncKit::UserFeature* user = nullptr;
    UserPage page;
};
SyncKit::Service* UserSettingsPage::service = nullptr;
HRMLocal* UserSettingsPage::unit = nullptr;

TEST_F(UserSettingsPage, LoadTakesEachUsableFieldWithItsBounds) {
    load();
    const UserSettingsData& d = page.working();
    EXPECT_TRUE(d.nameUsable);
    EXPECT_EQ(d.name, QStringLiteral("ANNA"));
    EXPECT_FALSE(d.identifierUsable);
    EXPECT_TRUE(d.birthdayUsable);
    EXPECT_EQ(d.birthday, QDate(1980, 5, 17));
    EXPECT_EQ(d.birthdayLower, QDate(1920, 1, 1));
    EXPECT_EQ(d.birthdayUpper, QDate(2100, 1, 1));
    EXPECT_TRUE(d.kilograms.usable);
    EXPECT_DOUBLE_EQ(d.kilograms.value, 70.4);
    EXPECT_DOUBLE_EQ(d.pounds.lower, 44.0);
    EXPECT_DOUBLE_EQ(d.pounds.upper, 439.1);
    // The limit is held in pounds and converted, giving about 199.17 kg. Both pairs of bounds
    // describe the same limit.
    EXPECT_DOUBLE_EQ(d.kilograms.upper, 439.1 * 0.45359237);
    EXPECT_EQ(d.centimeters.value, 180.0);
    EXPECT_EQ(d.inches.value, 71.0);
    EXPECT_EQ(d.inches.upper, 84.0);
    EXPECT_EQ(d.hrMax.value, 190);
    EXPECT_EQ(d.hrMax.upper, 241);
    EXPECT_EQ(d.vo2Max.lower, 10);
    // Sex: male and female only; the levels in ascending order whatever
    // order the unit gave them in.
    EXPECT_TRUE(d.sex.usable);
    EXPECT_EQ(d.sex.values, (QList<int>{0, 1}));
    // The index is a position in the values, here the second of 0 and 1.
    EXPECT_EQ(d.sex.index, 1);
    EXPECT_EQ(d.sex.names, (QStringList{QStringLiteral("Male"), QStringLiteral("Female")}));
    EXPECT_EQ(d.activity.values, (QList<int>{0, 1, 2, 3}));
    // Moderate is second once the levels are sorted, although the unit listed it last.
    EXPECT_EQ(d.activity.index, 1);
    EXPECT_EQ(d.activity.names.at(3), QStringLiteral("Top"));
    // The kit unit has no product settings: the unit system stays metric.
    EXPECT_EQ(d.unitSystem, 0);
    EXPECT_FALSE(page.model.isModified());
}

// Each row: a change to the unit's settings, and what it must leave
// unusable on the page.
struct UserUnusableCase {
    const char* what;
    std::function<O::User::Settings()> settings;
    // Reads the one flag that has to be false for the case.
    std::function<bool(const UserSettingsData&)> usable;
};

TEST_F(UserSettingsPage, FieldsTheUnitCannotHoldAreUnusable) {
    const UserUnusableCase cases[] = {
        {"an empty maximum heart-rate limit",
         [] {
             // The upper bound is exclusive, so a limit from 100 to 100 holds no value at all. The
             // other fields are copied unchanged, as in every case here.
             O::User::Settings s = userPageSettings();
             return O::User::Settings(s.birthday(), s.gender(), s.weight(), s.height(),
                                      O::Limited<unsigned char>(O::Limit<unsigned char>(100, 100)),
                                      s.hrsit(), s.vo2max(), s.activity(), s.name(), s.identifier());
         },
         [](const UserSettingsData& d) { return d.hrMax.usable; }},
        {"no gender held",
         [] {
             O::User::Settings s = userPageSettings();
             return O::User::Settings(s.birthday(), O::Optional<O::Gender>(), s.weight(), s.height(),
                                      s.hrmax(), s.hrsit(), s.vo2max(), s.activity(), s.name(),
                                      s.identifier());
         },
         [](const UserSettingsData& d) { return d.sex.usable; }},
        {"a gender the page does not offer",
         [] {
             O::User::Settings s = userPageSettings();
             // The page offers 0 and 1 only. A held value of 2 has no entry to select, so the
             // whole field becomes unusable instead of showing a wrong choice.
             return O::User::Settings(s.birthday(), O::Optional<O::Gender>(static_cast<O::Gender>(2)),
                                      s.weight(), s.height(), s.hrmax(), s.hrsit(), s.vo2max(),
                                      s.activity(), s.name(), s.identifier());
         },
         [](const UserSettingsData& d) { return d.sex.usable; }},
        {"no activity levels",
         [] {
             O::User::Settings s = userPageSettings();
             return O::User::Settings(s.birthday(), s.gender(), s.weight(), s.height(), s.hrmax(),
                                      s.hrsit(), s.vo2max(), O::Enum<O::Activity::Level>(), s.name(),
                                      s.identifier());
         },
         [](const UserSettingsData& d) { return d.activity.usable; }},
        {"a birthday limit without room",
         [] {
             O::User::Settings s = userPageSettings();
             // The lower bound, 1990, lies after the upper one, 1980, so no date fits between
             // them.
             return O::User::Settings(
                 O::Limited<O::Date>(O::Limit<O::Date>(O::Date(1990, 1, 1), O::Date(1980, 1, 1))),
                 s.gender(), s.weight(), s.height(), s.hrmax(), s.hrsit(), s.vo2max(), s.activity(),
                 s.name(), s.identifier());
         },
         [](const UserSettingsData& d) { return d.birthdayUsable; }},
        {"no name",
         [] {
             O::User::Settings s = userPageSettings();
             return O::User::Settings(s.birthday(), s.gender(), s.weight(), s.height(), s.hrmax(),
                                      s.hrsit(), s.vo2max(), s.activity(),
                                      O::Limited<std::u16string>(), s.identifier());
         },
         [](const UserSettingsData& d) { return d.nameUsable; }},
    };
    for (const UserUnusableCase& c : cases) {
        SCOPED_TRACE(c.what);
        userFakeHolds(*user, c.settings());
        // One model serves all the cases, so it is reset before it loads the next settings.
        page.model.reset();
        load();
        EXPECT_FALSE(c.usable(page.working()));
        // Everything else stays usable.
        EXPECT_TRUE(page.working().kilograms.usable);
    }
}

TEST_F(UserSettingsPage, FormShowsOnlyUsableGroups) {
    load();
    for (const char* name : {"txtName", "dtDOB", "spWeight", "spHeightLargeUnits", "spHrMax",
                             "spHrSit", "spVo2Max", "cbActivityLevel", "rbMale", "rbFemale"})
        EXPECT_TRUE(userShown(page.widget, name)) << name;
    EXPECT_FALSE(userShown(page.widget, "txtIdentifier"));
    // Centimetres need one entry only; the second is for the inches beside the feet.
    EXPECT_FALSE(userShown(page.widget, "spHeightSmallUnits"));
    EXPECT_TRUE(userPart<QRadioButton>(page.widget, "rbFemale")->isChecked());
    EXPECT_EQ(userPart<QComboBox>(page.widget, "cbActivityLevel")->currentText(),
              QStringLiteral("Moderate"));
    EXPECT_EQ(userPart<QDateEdit>(page.widget, "dtDOB")->date(), QDate(1980, 5, 17));

    const O::User::Settings s = userPageSettings();
    // Two fields are taken away at once, the gender and the maximum heart rate, to see that their
    // labels and the unit text go with them.
    userFakeHolds(*user, O::User::Settings(
                             s.birthday(), O::Optional<O::Gender>(), s.weight(), s.height(),
                             O::Limited<unsigned char>(O::Limit<unsigned char>(100, 100)), s.hrsit(),
                             s.vo2max(), s.activity(), s.name(), s.identifier()));
    page.model.reset();
    load();
    for (const char* name : {"lblHrMax", "spHrMax", "lblHeartRateUnit", "lblGender", "rbMale", "rbFemale"})
        EXPECT_FALSE(userShown(page.widget, name)) << name;
    // The sitting rate is a group of its own and stays although the maximum rate beside it is
    // gone.
    EXPECT_TRUE(userShown(page.widget, "spHrSit"));
}

TEST_F(UserSettingsPage, HeartRateAtTheUpperBoundIsCorrectedBeforeTheModelSeesIt) {
    load();
    auto* hrMax = userPart<QSpinBox>(page.widget, "spHrMax");
    QList<int> offered;
    // Records each value the model announces. The later check for exactly one entry, 240, also
    // shows that writing the corrected value back into the entry does not start a second round.
    QObject::connect(&page.model, &Model::dataChanged, [&offered](const Data* data) {
        if (const auto* d = qobject_cast<const UserSettingsData*>(data))
            offered << d->hrMax.value;
    });
    // The entry accepts 241, the exclusive bound, so it is the controller that has to bring it
    // down to 240.
    hrMax->setValue(241);
    EXPECT_EQ(page.working().hrMax.value, 240);
    EXPECT_EQ(hrMax->value(), 240);
    EXPECT_TRUE(page.model.isModified());
    // The model never held the uncorrected value.
    EXPECT_EQ(offered, QList<int>{240});
}

TEST_F(UserSettingsPage, BirthdayAtTheUpperBoundBecomesTheDayBefore) {
    load();
    // Dates have an exclusive upper bound too, with one day as the step below it.
    userPart<QDateEdit>(page.widget, "dtDOB")->setDate(QDate(2100, 1, 1));
    EXPECT_EQ(page.working().birthday, QDate(2099, 12, 31));
    EXPECT_EQ(userPart<QDateEdit>(page.widget, "dtDOB")->date(), QDate(2099, 12, 31));
}

TEST_F(UserSettingsPage, HeightFollowsTheUnitSystem) {
    load();
    auto* large = userPart<QSpinBox>(page.widget, "spHeightLargeUnits");
    auto* small = userPart<QSpinBox>(page.widget, "spHeightSmallUnits");
    // The unit's own 71 in would show as 5 ft 11 in. An edit makes the inches follow the
    // centimetres, but setting 180 directly would change nothing, as the entry already shows it;
    // hence the detour over 175.
    large->setValue(175);
    large->setValue(180);
    // 180 cm are 70.866 in: 5 ft 10 in.
    QMetaObject::invokeMethod(&page.controller, "onMeasurementSystemChanged",
                              Q_ARG(QLocale::MeasurementSystem, QLocale::ImperialSystem));
    EXPECT_EQ(page.working().unitSystem, 1);
    // The device copy takes the unit system as well, so the two copies still agree on it after the
    // switch.
    EXPECT_EQ(page.model.deviceCopy()->unitSystem, 1);
    EXPECT_EQ(large->value(), 5);
    EXPECT_EQ(small->value(), 10);
    EXPECT_TRUE(userShown(page.widget, "spHeightSmallUnits"));
    EXPECT_EQ(userPart<QLabel>(page.widget, "lblHeightLargeUnit")->text(), QStringLiteral("ft"));
    EXPECT_EQ(userPart<QLabel>(page.widget, "lblWeightUnit")->text(), QStringLiteral("lb"));
    // Feet up to those below the exclusive 84 in.
    EXPECT_EQ(large->maximum(), 6);

    // The entries change one at a time. Six feet with the 10 inches still shown make 82 in, which
    // is below 84, so this step is not clamped before the inches go to 0.
    large->setValue(6);
    small->setValue(0);
    EXPECT_EQ(page.working().inches.value, 72.0);
    // 6 ft 0 in are 72 in, and 72 times 2.54 gives 182.88 cm.
    EXPECT_DOUBLE_EQ(page.working().centimeters.value, 182.88);
    EXPECT_TRUE(page.model.isModified());
    ASSERT_EQ(page.model.save(), 0);
    // Both forms are written. The metric one holds whole centimetres, so 182.88 becomes 1 m 82 cm.
    EXPECT_EQ(held().height().value().value().metric().meters(), 1u);
    EXPECT_EQ(held().height().value().value().metric().centimeters(), 82u);
    EXPECT_EQ(held().height().value().value().imperial().feet(), 6u);
    EXPECT_EQ(held().height().value().value().imperial().inches(), 0u);
}

TEST_F(UserSettingsPage, WeightKeepsTheDecimalTheEntryHides) {
    load();
    auto* weight = userPart<QDoubleSpinBox>(page.widget, "spWeight");
    // The entry shows whole kilograms here, so the 70.4 held by the data appears as 70.
    EXPECT_EQ(weight->decimals(), 0);
    EXPECT_EQ(weight->value(), 70.0);
    // Another field's edit keeps 70.4.
    userPart<QSpinBox>(page.widget, "spHrSit")->setValue(55);
    EXPECT_DOUBLE_EQ(page.working().kilograms.value, 70.4);
    // A typed weight is taken as typed, without the hidden decimal of the
    // value shown before (which moved 71 to 71.4).
    weight->setValue(71);
    EXPECT_DOUBLE_EQ(page.working().kilograms.value, 71.0);
    // The pounds follow the typed weight: 71 kg are about 156.53 lb.
    EXPECT_DOUBLE_EQ(page.working().pounds.value, 71.0 * 2.20462262);
    // A second edit elsewhere must not add an old decimal to the typed weight either.
    userPart<QSpinBox>(page.widget, "spHrSit")->setValue(56);
    EXPECT_DOUBLE_EQ(page.working().kilograms.value, 71.0);

    // The models with the second weight entry show the decimal.
    page.identity.publish(QStringLiteral("Dunlin"));
    // The number of decimals depends on the published model name and can change while the page is
    // open; the weight itself must not change with it.
    EXPECT_EQ(weight->decimals(), 1);
    EXPECT_DOUBLE_EQ(weight->value(), 71.0);
    // The offset is the part of the weight the entry does not show. It is 0 for 71.0.
    EXPECT_DOUBLE_EQ(page.widget.weightOffset(), 0.0);
    EXPECT_DOUBLE_EQ(page.working().kilograms.value, 71.0);
    // An empty model name is not taken as every feature here.
    page.identity.publish(QString());
    EXPECT_EQ(weight->decimals(), 0);
    EXPECT_DOUBLE_EQ(page.working().kilograms.value, 71.0);
}

TEST_F(UserSettingsPage, WeightEntryStopsOneStepBelowTheUpperBound) {
    load();
    auto* weight = userPart<QDoubleSpinBox>(page.widget, "spWeight");
    const double upper = 439.1 * 0.45359237;
    // The bound is about 199.17 kg. One whole step below is 198.17, which rounds to a maximum of
    // 198.
    EXPECT_EQ(weight->maximum(), std::round(upper - 1));
    page.identity.publish(QStringLiteral("Siskin"));
    // With tenths shown the step is 0.1: about 199.07 rounds to 199.1, still below the bound.
    EXPECT_DOUBLE_EQ(weight->maximum(), std::round((upper - 0.1) * 10) / 10);

    // A weight given at the bound (as another page or a paste may give it)
    // is clamped one step below, and so can be written.
    UserSettingsData atBound(page.shown());
    // The entry's own maximum would not let this value through, so the signal is sent by hand with
    // a changed copy of the shown data.
    atBound.kilograms.value = upper;
    emit page.widget.dataChanged(&atBound);
    EXPECT_DOUBLE_EQ(page.working().kilograms.value, upper - 0.1);
    ASSERT_EQ(page.model.save(), 0);
    // The comparison allows a tiny difference, as the weight may pass through a conversion on its
    // way to the unit and back.
    EXPECT_NEAR(held().weight().value().value().kilograms(), upper - 0.1, 1e-9);
}

TEST_F(UserSettingsPage, SaveWritesOnlyWhatIsUsableAndInside) {
    const O::User::Settings s = userPageSettings();
    userFakeHolds(*user, O::User::Settings(
                             s.birthday(), s.gender(), s.weight(), s.height(),
                             O::Limited<unsigned char>(O::Limit<unsigned char>(100, 100)), s.hrsit(),
                             s.vo2max(), s.activity(), s.name(), s.identifier()));
    load();
    // The rest of the test depends on this field being unusable before the edits start.
    ASSERT_FALSE(page.working().hrMax.usable);
    auto* name = userPart<QLineEdit>(page.widget, "txtName");
    name->setText(QStringLiteral("ANNA B"));
    userPart<QRadioButton>(page.widget, "rbMale")->click();
    auto* activity = userPart<QComboBox>(page.widget, "cbActivityLevel");
    activity->setCurrentIndex(3);
    // Qt sends activated only for a user's choice, not when the index is set from code, so the
    // test sends it itself.
    emit activity->activated(3);
    userPart<QSpinBox>(page.widget, "spVo2Max")->setValue(52);
    // An edit of a hidden field never reaches the unit.
    UserSettingsData hidden(page.working());
    hidden.hrMax.value = 150;
    // This goes to the model directly, as the form hides the entry. The model has to check
    // usability again when it saves.
    page.model.setData(&hidden);

    ASSERT_EQ(page.model.save(), 0);
    EXPECT_EQ(held().name().value().value(), u"ANNA B");
    EXPECT_EQ(held().gender().value().value(), O::Male);
    EXPECT_EQ(held().activity().value().value(), O::Activity::Top);
    EXPECT_EQ(held().vo2max().value().value(), 52);
    // The field was built from a limit without a value and reads 0. It would read 150 if the
    // hidden edit had been written.
    EXPECT_EQ(held().hrmax().value().value(), 0);
    EXPECT_EQ(held().birthday().value().value(), O::Date(1980, 5, 17));
    EXPECT_FALSE(page.model.isModified());
}

TEST_F(UserSettingsPage, RefusedValueFailsTheWholeCommit) {
    load();
    // The unit's name holds capitals and spaces only.
    userPart<QLineEdit>(page.widget, "txtName")->setText(QStringLiteral("anna"));
    // A valid edit beside the refused name: if the fields were written one by one, this 180 could
    // reach the unit even though the save fails.
    userPart<QSpinBox>(page.widget, "spHrMax")->setValue(180);
    // Created before the commit, so the message logged by the failing save is among the lines
    // added.
    const SettingsLogWatch log;
    const QList<double> values = page.commit();
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(values.last(), -3.0);
    EXPECT_EQ(page.messages.last().at(0).toString(), QStringLiteral("Failed to save settings"));
    EXPECT_EQ(held().name().value().value(), u"ANNA");
    // The unit still holds 190, so nothing of the failed save was written.
    EXPECT_EQ(held().hrmax().value().value(), 190);
    // The edits stay pending after a failure, which is why the second commit only needs the name
    // put right.
    EXPECT_TRUE(page.model.isModified());
    EXPECT_TRUE(log.added().contains(QStringLiteral("[TC] UserSettingsModel saving failed with exception: ")))
        << log.added().toStdString();

    userPart<QLineEdit>(page.widget, "txtName")->setText(QStringLiteral("ANNA"));
    const QList<double> again = page.commit();
    ASSERT_FALSE(again.isEmpty());
    // Progress starts at 0.0 and ends with -2.0 for success. The heart rate of 180 from before the
    // failure is written by this commit.
    EXPECT_EQ(again.first(), 0.0);
    EXPECT_EQ(again.last(), -2.0);
    QStringList texts;
    for (const QList<QVariant>& m : page.messages)
        texts << m.at(0).toString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Saving user data...")));
    EXPECT_EQ(texts.last(), QStringLiteral("Settings saved"));
    EXPECT_EQ(held().hrmax().value().value(), 180);
    EXPECT_FALSE(page.model.isModified());
    // The saved state reached the buttons: both disabled.
    EXPECT_EQ(page.enabled.last(), int(Controller::None));
}

// A suite of its own: one simulator at a time.
TEST(UserSettingsBareUnit, ShowsAnEmptyPageAndSavesNothing) {
    SyncKit::Service bare;
    ASSERT_TRUE(bare.start());
    // This kind of unit offers no user settings at all.
    HRMLocal* plain = bare.mount(SyncKit::kitMount(4, 4, SyncKit::KitBare, "Kit", orvodsim::Bytes{0x6d, 0x04}));
    ASSERT_NE(plain, nullptr);
    UserPage other;
    other.model.setMonitor(plain->monitor());
    // Loading counts as a success even so, with every field left unusable.
    ASSERT_EQ(other.model.load(), 0);
    for (const char* name : {"txtName", "dtDOB", "spWeight", "spHeightLargeUnits", "spHrMax", "spHrSit",
                             "spVo2Max", "cbActivityLevel", "rbMale"})
        EXPECT_FALSE(userShown(other.widget, name)) << name;
    UserSettingsData edit(other.working());
    edit.name = QStringLiteral("X");
    other.model.setData(&edit);
    // An edit of an unusable field is no error: the save reports success and has nothing to write.
    EXPECT_EQ(other.model.save(), 0);
    // The model lets go of the monitor while the service that mounted the unit is still alive.
    other.model.releaseMonitor(plain->monitor());
}

TEST_F(UserSettingsPage, LanguageChangeResetsTheUnitLabels) {
    load();
    // Switching first gives the labels something to lose; in metric the reset below would leave
    // them unchanged.
    QMetaObject::invokeMethod(&page.controller, "onMeasurementSystemChanged",
                              Q_ARG(QLocale::MeasurementSystem, QLocale::ImperialSystem));
    ASSERT_EQ(userPart<QLabel>(page.widget, "lblWeightUnit")->text(), QStringLiteral("lb"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&page.widget, &change);
    // Retranslating puts back the form's own texts, kg and cm, whatever unit system was chosen.
    // Whoever needs other labels has to set them again after a language change.
    EXPECT_EQ(userPart<QLabel>(page.widget, "lblWeightUnit")->text(), QStringLiteral("kg"));
    EXPECT_EQ(userPart<QLabel>(page.widget, "lblHeightLargeUnit")->text(), QStringLiteral("cm"));
    EXPECT_EQ(userPart<QLabel>(page.widget, "lblName")->text(), QStringLiteral("Name"));
}

// ---- the data and the controller's bounds, without a unit

TEST(UserSettingsValues, EqualityComparesTheShownUnitPairAndNoTexts) {
    UserSettingsData metric;
    // The arguments are the value, the lower bound and the exclusive upper bound.
    metric.kilograms.take(70.0, 20.0, 200.0);
    metric.centimeters.take(180.0, 90.0, 212.0);
    UserSettingsData other(metric);
    // In metric the pounds and inches are not compared, so these two differences do not count, and
    // neither does the list of names.
    other.pounds.value = 1.0;
    other.inches.value = 1.0;
    other.sex.names << QStringLiteral("Male");
    EXPECT_TRUE(metric == other);
    other.kilograms.value = 71.0;
    EXPECT_FALSE(metric == other);

    // The left-hand side's unit system decides which pair counts.
    UserSettingsData imperial(metric);
    imperial.unitSystem = UserSettingsData::Imperial;
    UserSettingsData imperialOther(imperial);
    // Now the kilograms are the pair left out, so 5.0 against 70.0 still compares equal.
    imperialOther.kilograms.value = 5.0;
    EXPECT_TRUE(imperial == imperialOther);
    // The bounds of the shown pair are compared as well as its values.
    imperialOther.inches.lower = 2.0;
    EXPECT_FALSE(imperial == imperialOther);
    // The two hold the same numbers and differ only in the unit system, so that is compared too.
    EXPECT_FALSE(metric == imperial);
}

// One call of normalize: given changes the bounded data, changed is the expected result of the
// call, and check looks at the data afterwards.
struct UserNormalizeCase {
    const char* what;
    std::function<void(UserSettingsData&)> given;
    // The distance kept below the upper weight bound: 1.0 when whole units are entered, 0.1 for
    // tenths. Heights and heart rates do not use it.
    double weightStep;
    // True only when an entered value had to be moved. Computing the other unit, or clamping the
    // computed value, does not count.
    bool changed;
    std::function<void(const UserSettingsData&)> check;
};

// Every range is usable and every value inside it. The pounds and inches deliberately do not match
// the metric values: 70 kg are about 154.32 lb, not 154, so a conversion can be seen.
UserSettingsData userBoundedData() {
    UserSettingsData d;
    d.birthdayUsable = true;
    d.birthdayLower = QDate(1920, 1, 1);
    d.birthdayUpper = QDate(2100, 1, 1);
    d.birthday = QDate(1980, 1, 1);
    d.kilograms.take(70.0, 44.0 * 0.45359237, 439.1 * 0.45359237);
    d.pounds.take(154.0, 44.0, 439.1);
    d.centimeters.take(180.0, 90.0, 212.0);
    d.inches.take(71.0, 36.0, 84.0);
    d.hrMax.take(190, 100, 241);
    d.hrSit.take(60, 15, 91);
    d.vo2Max.take(45, 10, 96);
    return d;
}

TEST(UserSettingsValues, NormalizeClampsIntoTheBoundsAndConverts) {
    const UserNormalizeCase cases[] = {
        {"inside: only the other unit computed", [](UserSettingsData&) {}, 1.0, false,
         [](const UserSettingsData& d) {
             // 154.0 becomes about 154.32 lb and 71.0 becomes 70.866 in, yet the call reports no
             // change.
             EXPECT_DOUBLE_EQ(d.pounds.value, 70.0 * 2.20462262);
             EXPECT_DOUBLE_EQ(d.inches.value, 180.0 * 0.3937);
         }},
        {"heart rate at the upper bound", [](UserSettingsData& d) { d.hrMax.value = 241; }, 1.0, true,
         [](const UserSettingsData& d) { EXPECT_EQ(d.hrMax.value, 240); }},
        {"sitting rate below the lower bound", [](UserSettingsData& d) { d.hrSit.value = 3; }, 1.0,
         true, [](const UserSettingsData& d) { EXPECT_EQ(d.hrSit.value, 15); }},
        {"a bound value counts as a change", [](UserSettingsData& d) { d.vo2Max.value = 96; }, 1.0,
         true, [](const UserSettingsData& d) { EXPECT_EQ(d.vo2Max.value, 95); }},
        {"an unusable range is left alone",
         [](UserSettingsData& d) {
             // 250 is above the bound of 241, but without a usable range the bounds mean nothing
             // and the value stays.
             d.hrMax.usable = false;
             d.hrMax.value = 250;
         },
         1.0, false, [](const UserSettingsData& d) { EXPECT_EQ(d.hrMax.value, 250); }},
        {"birthday at the upper bound", [](UserSettingsData& d) { d.birthday = QDate(2100, 1, 1); },
         1.0, true, [](const UserSettingsData& d) { EXPECT_EQ(d.birthday, QDate(2099, 12, 31)); }},
        {"birthday before the lower bound", [](UserSettingsData& d) { d.birthday = QDate(1900, 6, 1); },
         1.0, true, [](const UserSettingsData& d) { EXPECT_EQ(d.birthday, QDate(1920, 1, 1)); }},
        {"metric weight at the bound, whole kilograms",
         [](UserSettingsData& d) { d.kilograms.value = d.kilograms.upper; }, 1.0, true,
         [](const UserSettingsData& d) {
             // About 199.17 less 1 gives 198.17 kg. The pounds are computed from the clamped
             // weight, about 436.9, and not from the value given.
             EXPECT_DOUBLE_EQ(d.kilograms.value, d.kilograms.upper - 1.0);
             EXPECT_DOUBLE_EQ(d.pounds.value, (d.kilograms.upper - 1.0) * 2.20462262);
         }},
        {"imperial weight at the bound, tenths",
         [](UserSettingsData& d) {
             d.unitSystem = UserSettingsData::Imperial;
             d.pounds.value = 500.0;
         },
         0.1, true,
         [](const UserSettingsData& d) {
             // 500 lb comes down to 439.0 lb, one tenth below the bound, and then gives about
             // 199.13 kg.
             EXPECT_DOUBLE_EQ(d.pounds.value, 439.1 - 0.1);
             EXPECT_DOUBLE_EQ(d.kilograms.value, (439.1 - 0.1) * 0.45359237);
         }},
        {"imperial height: centimetres from inches",
         [](UserSettingsData& d) {
             d.unitSystem = UserSettingsData::Imperial;
             d.inches.value = 72.0;
         },
         1.0, false, [](const UserSettingsData& d) { EXPECT_DOUBLE_EQ(d.centimeters.value, 182.88); }},
        {"metric height at the bound", [](UserSettingsData& d) { d.centimeters.value = 212.0; }, 1.0,
         true,
         [](const UserSettingsData& d) {
             // Heights step by 1, so 212 becomes 211 cm, or about 83.07 in, which fits below 84.
             EXPECT_EQ(d.centimeters.value, 211.0);
             EXPECT_DOUBLE_EQ(d.inches.value, 211.0 * 0.3937);
         }},
        // 211 cm are 83.07 in, past the exclusive 83 in here.
        {"the computed unit kept inside its own bounds",
         [](UserSettingsData& d) {
             d.inches.upper = 83.0;
             d.centimeters.value = 211.0;
         },
         1.0, false,
         [](const UserSettingsData& d) {
             // The entered height stays at 211 although the inches are clamped to 83 less 1. The
             // two units then no longer match exactly, but each is inside its own bounds.
             EXPECT_EQ(d.centimeters.value, 211.0);
             EXPECT_EQ(d.inches.value, 82.0);
         }},
        {"the computed unit at its lower bound",
         [](UserSettingsData& d) {
             d.unitSystem = UserSettingsData::Imperial;
             // 50 lb are about 22.68 kg, below this raised bound. The lower bound is inclusive, so
             // the result is exactly 25 with no step added.
             d.kilograms.lower = 25.0;
             d.pounds.value = 50.0;
         },
         1.0, false, [](const UserSettingsData& d) { EXPECT_EQ(d.kilograms.value, 25.0); }},
    };
    for (const UserNormalizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // New data for each case, since normalize changes it in place.
        UserSettingsData d = userBoundedData();
        c.given(d);
        // normalize is called on the class, so the bounds can be tested without a controller, a
        // model or a unit.
        EXPECT_EQ(UserSettingsController::normalize(d, c.weightStep), c.changed);
        c.check(d);
    }
}

} // namespace
