// The sport edit page's controller: the checks with their messages, what the
// sport type and the unit's sensors let the page offer, the speed and pace
// forms of the training views, the bike of a cycling sport kept in the
// equipment model, and the commit of bike and profile over the sport kit's
// unit.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/settingstestkit.h"
#include "corvid/settings/tests/sportkit.h"

#include "corvid/settings/editors/doublelineedit.h"
#include "corvid/settings/equipment/equipmentmodel.h"
#include "corvid/settings/sport/displaysettingswidget.h"
#include "corvid/settings/sport/selectsporticonwidget.h"
#include "corvid/settings/sport/sporteditcontroller.h"
#include "corvid/settings/sport/sporteditwidget.h"
#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportmodel.h"
#include "corvid/settings/sport/trainingviewwidget.h"
#include "corvid/settings/training/trainingsettingswidget.h"
#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/ui/corvidadopteddialog.h"
#include "corvid/ui/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two views of four rows, each row offering every item 0 to 30.
DisplaySettingsData sportEditViews() {
    // The choices start unrestricted, so an item that is absent from a combo box later was taken
    // out on the way from the model to the view and not by this data.
    DisplaySettingsData views;
    for (int type = 0; type <= 30; ++type)
        views.paramTypes.append(type);
    for (int v = 0; v < 2; ++v) {
        DisplaySettings view;
        view.enabled = true;
        view.name = QStringLiteral("View %1").arg(v + 1);
        view.params = {TrainingViewSpeed, TrainingViewHr, TrainingViewDistance, TrainingViewStopwatch};
        view.paramVisible = {true, true, true, true};
        for (int row = 0; row < 4; ++row) {
            QList<TrainingViewParam> all;
            for (int type = 0; type <= 30; ++type)
                all.append(TrainingViewParam(type));
            // The choices are keyed by row number, so the controller can narrow one row without
            // touching the others.
            view.paramChoices.insert(row, all);
        }
        views.views.append(view);
    }
    return views;
}

// A running sport that passes every check: a name of 1 to 10 letters, the
// three sensors offered and paired, an energy reminder that is off.
SportData sportEditProfile(const QString& name) {
    SportData sport;
    sport.name = name;
    sport.nameMinLength = 1;
    sport.nameMaxLength = 10;
    sport.allowedCharacters = SportKit::nameLetters();
    // Equipment numbers count from 1, so 1 to 3 stand for items 0 to 2 of sportEditBikes, and 0
    // means no bike.
    sport.allowedTypes = {0, 1, 2, 3};
    sport.allowedSpeedUnits = {0, 1};
    sport.allowedEquipment = {1, 2, 3};
    sport.type = SportTypeRunning;
    sport.equipment = 0;
    // Support and pairing are separate facts. Clearing strideSupported hides the calibration
    // field, while clearing stridePaired makes the check skip the calibration range.
    sport.hrSupported = sport.gpsSupported = sport.strideSupported = sport.calibrationSupported = true;
    sport.hrPaired = sport.gpsPaired = sport.stridePaired = true;
    sport.hrState = sport.gpsState = sport.strideState = 1;
    sport.calibration = 1.0;
    sport.calibrationMin = 0.5;
    sport.calibrationMax = 1.5;
    sport.reminderNameMinLength = 1;
    sport.reminderNameMaxLength = 10;
    // This name has to be valid even though the reminder is off, because its characters are
    // checked in either state. Its length is not: an empty name passes while the reminder is off.
    sport.reminderName = QStringLiteral("Drink");
    sport.reminderKind = 2;
    // The autolap length is held in both units, 1 km being about 0.621 miles, with a range for
    // each. The check reads the pair that belongs to the profile's unit system.
    sport.autolapKm = 1.0;
    sport.autolapMiles = 0.621;
    sport.autolapMinKm = 0.1;
    sport.autolapMaxKm = 99.9;
    sport.autolapMinMiles = 0.1;
    sport.autolapMaxMiles = 62.0;
    // The icon only has to be a non-null image to pass the check. Case 12 below replaces it with a
    // null one.
    sport.icon = QImage(8, 8, QImage::Format_ARGB32);
    sport.icon.fill(Qt::black);
    sport.displaySettings = sportEditViews();
    sport.index = 0;
    return sport;
}

// Three bikes with names the checks take, every sensor taught.
EquipmentData sportEditBikes() {
    // The wheel size stays at its default of 210, the value expected back after an edit is
    // dropped.
    EquipmentData bikes;
    for (const char* name : {"Road", "Mountain", "Track"}) {
        EquipmentItem bike;
        bike.name = QString::fromLatin1(name);
        bike.nameMaxLength = 20;
        bike.allowedCharacters = SportKit::nameLetters();
        bike.speedSensorTaught = bike.cadenceSensorTaught = bike.powerSensorTaught = true;
        bikes.items.append(bike);
    }
    return bikes;
}

// The page as the sports page holds it: a list of two sports (the first
// being edited), the bikes, the view two levels below a window.
class SportEditPage : public ::testing::Test {
protected:
    // The models are filled before the controller exists, and the sport is opened last, when the
    // view is attached and can be filled from it.
    void SetUp() override {
        initCorvidResources();
        SportListData list;
        list.profiles << sportEditProfile(QStringLiteral("Running")) << sportEditProfile(QStringLiteral("Cycling"));
        // sportEditProfile gives index 0 to whatever it builds, so the second profile needs its
        // own position in the list.
        list.profiles[1].index = 1;
        list.maxCount = 8;
        sportList.setData(&list);
        const EquipmentData bikes = sportEditBikes();
        equipment.setData(&bikes);
        // The bikes as the unit holds them: nothing unsaved.
        equipment.save();
        controller = std::make_unique<SportEditController>(&sportModel, &equipment, &sportList);
        // The index has to name the entry that is opened below. The duplicate check must accept a
        // sport's own name and still refuse the name of the other entry.
        controller->setCurrentSportIndex(0);
        controller->setView(view);
        open(sportEditProfile(QStringLiteral("Running")));
    }

    // A sport set this way counts as unmodified, so isModified afterwards reports only what a test
    // did to the page.
    void open(const SportData& sport) { sportModel.setSport(sport); }
    // The model hands out its data as a general type. The cast result is dereferenced at once, so
    // the model must hold a SportData when this is called.
    const SportData& working() const { return *qobject_cast<const SportData*>(sportModel.data()); }
    const EquipmentData& bikes() const { return *qobject_cast<const EquipmentData*>(equipment.data()); }
    template <typename T>
    T* child(const char* name) const {
        // A failed lookup is recorded with the widget's name but does not stop the test. ASSERT_NE
        // cannot be used here, since it returns without a value and this function has to return a
        // pointer.
        T* found = view->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void chooseType(int type) {
        auto* combo = child<QComboBox>("comboBoxSportType");
        // The entry is found by its stored type, because a position in the list need not equal the
        // type's number.
        const int at = combo->findData(type);
        ASSERT_GE(at, 0);
        combo->setCurrentIndex(at);
        // QComboBox emits activated only when a user picks an entry, not from setCurrentIndex, so
        // the signal is raised by hand to act as the user's choice.
        emit combo->activated(at);
    }
    // The items row `row` of view `viewId` offers, as shown.
    QList<int> offered(int viewId, int row) const {
        QList<int> items;
        // The items are read from the combo box and not from the model's paramChoices, so the
        // result includes the controller's narrowing and the change between speed and pace.
        QComboBox* combo = view->displaySettingsWidget()->editors().at(viewId)->comboBoxes().at(row);
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemData(i).toInt());
        return items;
    }

    // This window is the first member and so is destroyed last. It owns middle and, through it,
    // view, so both outlive the controller that points at them.
    QWidget top;
    QWidget* middle = new QWidget(&top);
    SportEditWidget* view = new SportEditWidget(middle);
    SportListModel sportList;
    SportModel sportModel;
    EquipmentModel equipment;
    // Declared after the models and the view it refers to, so that it is destroyed before them.
    std::unique_ptr<SportEditController> controller;
};

} // namespace

// Each case breaks one rule of a valid profile or bike and expects exactly one message. The
// numbers in the labels give the place of the check in the sequence; 13 gives no message and is
// covered by the next test.
TEST_F(SportEditPage, TheChecksRunInOrderAndTheFirstFailureShows) {
    struct Case {
        const char* what;
        std::function<void(SportData&)> sport;
        // Either function may be null, which leaves that half of the data valid.
        std::function<void(EquipmentData&)> bikes;
        const char* title;
        const char* text;
    };
    // The bike checks look at the bike of a cycling sport. Equipment 1 selects items[0], the entry
    // that the bike cases alter.
    const auto cycling = [](SportData& s) {
        s.type = SportTypeCycling;
        s.equipment = 1;
    };
    const std::vector<Case> cases = {
        {"1 no name", [](SportData& s) { s.name.clear(); }, nullptr, "Invalid sport name",
         "Sport name must have a value"},
        {"2 too short", [](SportData& s) { s.nameMinLength = 8; }, nullptr, "Invalid sport name",
         "Sport name must be between 8 and 10 characters in length"},
        {"3 a character the unit lacks", [](SportData& s) { s.name = QStringLiteral("Run!"); }, nullptr,
         "Invalid character", "Sport name cannot contain the following character: !"},
        {"4 another sport's name", [](SportData& s) { s.name = QStringLiteral("Cycling"); }, nullptr,
         "Invalid sport name", "A sport with the following name already exists: Cycling"},
        {"5 calibration above its range", [](SportData& s) { s.calibration = 1.75; }, nullptr,
         "Invalid calibration factor", "Calibration factor must be within the range 0.5 and 1.5"},
        {"6 reminder name of blanks",
         [](SportData& s) {
             s.reminderOn = true;
             // Two blanks would satisfy the minimum of 1 if they were counted, so this failure
             // shows that the length is taken without surrounding blanks.
             s.reminderName = QStringLiteral("  ");
         },
         nullptr, "Invalid reminder name", "Reminder name must be between 1 and 10 characters in length"},
        {"7 the unit's empty reminder name",
         [](SportData& s) {
             s.reminderOn = true;
             // Ten zeros fit the limit of 10 characters, so the length check lets them through.
             // The name is refused by a check of its own, whose text is the same as its title.
             s.reminderName = QStringLiteral("0000000000");
         },
         nullptr, "Invalid reminder name", "Invalid reminder name"},
        {"8 reminder name character, reminder off", [](SportData& s) { s.reminderName = QStringLiteral("Go!"); },
         nullptr, "Invalid character", "Reminder name cannot contain the following character: !"},
        {"9 autolap too long",
         [](SportData& s) {
             s.autolapEnabled = true;
             s.autolapKm = 120.0;
         },
         nullptr, "Invalid autolap", "Autolap value must be between 0.1 and 99.9"},
        {"9 autolap in miles",
         [](SportData& s) {
             s.autolapEnabled = true;
             s.unitSystem = QLocale::ImperialSystem;
             // The kilometre value stays at a valid 1.0, so only the miles value of 70 against its
             // limit of 62 can cause this failure.
             s.autolapMiles = 70.0;
         },
         nullptr, "Invalid autolap", "Autolap value must be between 0.1 and 62"},
        {"10 reminder time",
         [](SportData& s) {
             s.reminderOn = true;
             s.reminderKind = 1;
             // The duration is in seconds: 90000 is 25 hours, while the last accepted time,
             // 23:59:59, is 86399.
             s.reminderDuration = 90000.0;
         },
         nullptr, "Invalid value", "Value must be between 0:00:01 and 23:59:59"},
        {"11 reminder energy",
         [](SportData& s) {
             s.reminderOn = true;
             s.reminderKind = 3;
             // The value is just over the top of 238. Kind 3 reads the calories and kind 5 the
             // distance, and the two share the lower limit of 0.1 but not the upper one.
             s.reminderCalories = 238.5;
         },
         nullptr, "Invalid value", "Value must be between 0.1 and 238"},
        {"11 reminder distance",
         [](SportData& s) {
             s.reminderOn = true;
             s.reminderKind = 5;
             s.reminderDistance = 0.05;
         },
         nullptr, "Invalid value", "Value must be between 0.1 and 999"},
        {"12 no icon", [](SportData& s) { s.icon = QImage(); }, nullptr, "Invalid sport icon",
         "Sport icon must be chosen"},
        {"14 bike name of blanks", cycling, [](EquipmentData& b) { b.items[0].name = QStringLiteral("   "); },
         "Invalid equipment name", "Equipment name must have a value"},
        {"15 bike name of 15 letters", cycling,
         [](EquipmentData& b) { b.items[0].name = QStringLiteral("Abcdefghijklmno"); }, "Invalid equipment name",
         "Equipment name must be between 1 and 14 characters in length"},
        {"16 bike name character", cycling, [](EquipmentData& b) { b.items[0].name = QStringLiteral("Ro-d"); },
         "Invalid character", "Equipment name cannot contain the following character: -"},
        {"17 wheel too large", cycling, [](EquipmentData& b) { b.items[0].wheelSize = 450.0; },
         "Invalid wheel size", "Wheel size value must be between 100 and 399"},
        {"the first failure wins",
         [](SportData& s) {
             // Both the name and the icon are wrong here. The name is checked earlier, so its
             // message is the only one shown.
             s.name = QStringLiteral("Cycling");
             s.icon = QImage();
         },
         nullptr, "Invalid sport name", "A sport with the following name already exists: Cycling"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The profile is built anew for each case, so a fault set by one case cannot reach the
        // next.
        SportData sport = sportEditProfile(QStringLiteral("Running"));
        if (c.sport)
            c.sport(sport);
        open(sport);
        EquipmentData changed = sportEditBikes();
        if (c.bikes)
            c.bikes(changed);
        // This leaves the equipment model with unsaved bikes. The revert at the end of the loop
        // brings back those saved in SetUp.
        equipment.setData(&changed);
        // A new collector for each case, created after the data is in place, holds only the
        // messages raised by validate.
        SettingsTestKit::Answers messages;
        EXPECT_FALSE(controller->validate());
        // The assertion guards the calls to first below, which need a non-empty list. If it fails,
        // the test ends here and the later cases do not run.
        ASSERT_EQ(messages.titles.size(), 1);
        EXPECT_EQ(messages.titles.first(), QString::fromLatin1(c.title));
        EXPECT_EQ(messages.texts.first(), QString::fromLatin1(c.text));
        equipment.revert();
    }
}

// The counterpart of the test above: values at or just inside the limits, and wrong values in
// places where the check does not apply. No case may raise a message, not even the one that fails.
TEST_F(SportEditPage, WhatPassesTheChecks) {
    struct Case {
        const char* what;
        std::function<void(SportData&)> sport;
        std::function<void(EquipmentData&)> bikes;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"the sport's own name", nullptr, nullptr, true},
        {"another sport's name in another case", [](SportData& s) { s.name = QStringLiteral("cycling"); }, nullptr,
         true},
        {"the unit's empty reminder name while the reminder is off",
         [](SportData& s) { s.reminderName = QStringLiteral("0000000000"); }, nullptr, true},
        {"an empty reminder name while it is off", [](SportData& s) { s.reminderName.clear(); }, nullptr, true},
        {"calibration out of range without a paired stride sensor",
         [](SportData& s) {
             // The factor 3.0 is twice the upper limit of 1.5, yet it passes because the range
             // matters only while a stride sensor is paired.
             s.calibration = 3.0;
             s.stridePaired = false;
         },
         nullptr, true},
        {"a bike name of 14 letters",
         [](SportData& s) {
             s.type = SportTypeCycling;
             // Equipment 2 selects items[1], the bike renamed below. Its 14 letters are the
             // longest name accepted; the 15 of the earlier case fail although nameMaxLength is
             // 20.
             s.equipment = 2;
         },
         [](EquipmentData& b) { b.items[1].name = QStringLiteral("Abcdefghijklmn"); }, true},
        {"a bike whose name the unit cannot take",
         [](SportData& s) {
             s.type = SportTypeCycling;
             s.equipment = 1;
         },
         [](EquipmentData& b) {
             b.items[0].name.clear();
             // An empty bike name would normally be refused. Marking the name as not usable turns
             // the name check off for this bike.
             b.items[0].nameUsable = false;
         },
         true},
        // Row 13: no message, no pass.
        {"a cycling sport with no bike of the unit",
         [](SportData& s) {
             s.type = SportTypeCycling;
             // There are three bikes, so number 4 refers to none of them. Validation then returns
             // false without a message.
             s.equipment = 4;
         },
         nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SportData sport = sportEditProfile(QStringLiteral("Running"));
        if (c.sport)
            c.sport(sport);
        open(sport);
        EquipmentData changed = sportEditBikes();
        if (c.bikes)
            c.bikes(changed);
        equipment.setData(&changed);
        SettingsTestKit::Answers messages;
        EXPECT_EQ(controller->validate(), c.passes);
        // The collected texts are printed on failure, so an unexpected message can be read
        // straight from the test log.
        EXPECT_TRUE(messages.titles.isEmpty()) << messages.texts.join(QLatin1Char('|')).toStdString();
        equipment.revert();
    }
}

TEST_F(SportEditPage, TheNameIsCheckedAsTypedAndStoredTrimmed) {
    QLineEdit* name = child<QLineEdit>("lineEditSportName");
    // With the whole text selected, the first key typed replaces "Running" instead of adding to
    // it.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral(" Cycling"));
    // The leading blank does not reach the model. The stored name is therefore equal to the other
    // sport's name, and the duplicate check below finds it.
    EXPECT_EQ(working().name, QStringLiteral("Cycling"));
    SettingsTestKit::Answers messages;
    EXPECT_FALSE(controller->validate());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts.first(), QStringLiteral("A sport with the following name already exists: Cycling"));
}

TEST_F(SportEditPage, LeavingCyclingDropsTheBikeAndItsEditsAndComingBackTakesTheFirst) {
    SportData road = sportEditProfile(QStringLiteral("Running"));
    road.type = SportTypeCycling;
    // Bike 2 is items.at(1). Choosing a bike other than the first lets the end of the test tell a
    // remembered choice from the fallback to bike 1.
    road.equipment = 2;
    open(road);
    EXPECT_FALSE(child<QWidget>("groupBoxEquipmentSensors")->isHidden());
    // The wheel edit goes into the equipment model and not into the sport, and the controller
    // reports itself modified when either model is.
    child<QDoubleSpinBox>("wheelSizeSpinBox")->setValue(250.0);
    EXPECT_EQ(bikes().items.at(1).wheelSize, 250.0);
    EXPECT_TRUE(equipment.isModified());
    EXPECT_TRUE(controller->isModified());

    // Leaving cycling sets the equipment number to 0 and reverts the equipment model, so the wheel
    // goes from 250 back to the saved 210 and no hidden edit is left to be committed.
    chooseType(SportTypeRunning);
    EXPECT_EQ(working().type, SportTypeRunning);
    EXPECT_EQ(working().equipment, 0);
    EXPECT_FALSE(equipment.isModified());
    EXPECT_EQ(bikes().items.at(1).wheelSize, 210.0);
    EXPECT_TRUE(child<QWidget>("groupBoxEquipmentSensors")->isHidden());

    // The bike used before, number 2, is not restored: coming back selects bike 1.
    chooseType(SportTypeCycling);
    EXPECT_EQ(working().equipment, 1);
    // A bike choice of none on a cycling sport takes the first bike.
    auto* bikeBox = child<QComboBox>("comboBoxSportBike");
    ASSERT_GE(bikeBox->count(), 1);
    EXPECT_EQ(bikeBox->currentData().toInt(), 1);
}

TEST_F(SportEditPage, BikeEditsGoToTheChosenBikeOnly) {
    SportData road = sportEditProfile(QStringLiteral("Running"));
    road.type = SportTypeCycling;
    road.equipment = 3;
    open(road);
    auto* name = child<QLineEdit>("lineEditBikeName");
    EXPECT_EQ(name->text(), QStringLiteral("Track"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Fixie"));
    // The cadence sensor starts switched on, so one click turns it off.
    child<QCheckBox>("checkBoxSensorCadence")->click();
    EXPECT_EQ(bikes().items.at(2).name, QStringLiteral("Fixie"));
    EXPECT_FALSE(bikes().items.at(2).cadenceSensorOn);
    // Whole items are compared with freshly built ones, so a change to any compared field of the
    // other two bikes would show, not only to the name and the cadence sensor.
    EXPECT_EQ(bikes().items.at(0), sportEditBikes().items.at(0));
    EXPECT_EQ(bikes().items.at(1), sportEditBikes().items.at(1));
    // The bike list shows the new name.
    EXPECT_EQ(child<QComboBox>("comboBoxSportBike")->itemText(2), QStringLiteral("Fixie"));
    // The sport itself did not change.
    EXPECT_FALSE(sportModel.isModified());
}

TEST_F(SportEditPage, TheTypeDecidesTheSensorsAndTheCalibrationOnOffer) {
    struct Case {
        int type;
        bool stride;
        bool calibration;
        bool gps;
        bool autolap;
        bool speedUnit;
    };
    // Stride sensor and calibration belong to running alone, and swimming loses all five parts.
    // The sensors are supported and paired in each case, so the differences come from the type.
    const Case cases[] = {
        {SportTypeRunning, true, true, true, true, true},
        {SportTypeOther, false, false, true, true, true},
        {SportTypeCycling, false, false, true, true, true},
        {SportTypeSwimming, false, false, false, false, false},
    };
    TrainingSettingsWidget* form = view->trainingSettingsWidget();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SportData sport = sportEditProfile(QStringLiteral("Running"));
        sport.type = c.type;
        sport.equipment = c.type == SportTypeCycling ? 1 : 0;
        open(sport);
        // The window is never shown, so isVisible would be false for every widget. isHidden tells
        // whether this widget itself was hidden.
        EXPECT_EQ(!child<QWidget>("checkBoxSensorStride")->isHidden(), c.stride);
        EXPECT_EQ(!child<QWidget>("lineEditSensorStrideCalibration")->isHidden(), c.calibration);
        EXPECT_EQ(!child<QWidget>("checkBoxSensorGPS")->isHidden(), c.gps);
        EXPECT_EQ(!form->findChild<QWidget*>(QStringLiteral("checkBoxAutoLapX"))->isHidden(), c.autolap);
        EXPECT_EQ(!form->findChild<QWidget*>(QStringLiteral("comboBoxSpeedUnitsX"))->isHidden(), c.speedUnit);
        // The profile keeps what the unit said.
        EXPECT_TRUE(working().strideSupported);
    }
    // A running sport on a unit without a stride sensor offers no factor.
    SportData plain = sportEditProfile(QStringLiteral("Running"));
    // The type is still running, so it is the unit's lack of support that hides the factor here.
    plain.strideSupported = false;
    open(plain);
    EXPECT_TRUE(child<QWidget>("lineEditSensorStrideCalibration")->isHidden());
}

TEST_F(SportEditPage, TheItemsEachRowOffers) {
    // These numbers are training view item values. The two groups are listed apart because a case
    // states for each whether it is offered.
    const QList<int> speedItems{14, 15, 16, 17, 18, 19};
    const QList<int> cadenceItems{20, 21};
    struct Case {
        const char* what;
        std::function<void(SportData&)> change;
        bool speed;
        bool cadence;
    };
    const std::vector<Case> cases = {
        {"gps paired", nullptr, true, true},
        {"swimming", [](SportData& s) { s.type = SportTypeSwimming; }, false, false},
        {"nothing paired",
         [](SportData& s) {
             s.gpsPaired = false;
             s.stridePaired = false;
         },
         false, false},
        {"only the stride sensor", [](SportData& s) { s.gpsPaired = false; }, true, true},
        {"a bike with a speed sensor only",
         [](SportData& s) {
             s.type = SportTypeCycling;
             s.equipment = 1;
             s.gpsPaired = false;
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SportData sport = sportEditProfile(QStringLiteral("Running"));
        // Unit 0 keeps the items in their speed form. In pace units some of them would be replaced
        // by pace items, and the numbers below would not match.
        sport.speedUnit = 0;
        // None of the rows currently shows a speed item, so a speed item on offer cannot be there
        // merely because it is the chosen one.
        sport.displaySettings.views[0].params = {TrainingViewHr, TrainingViewHrAvg, TrainingViewCalories,
                                                 TrainingViewStopwatch};
        if (c.change)
            c.change(sport);
        open(sport);
        // Apart from the sensors, the position matters: items 5 and 13 are offered in the first
        // row only, 28 in all four rows and 0 in none.
        for (int row = 0; row < 4; ++row) {
            const QList<int> items = offered(0, row);
            EXPECT_FALSE(items.contains(0)) << row;
            EXPECT_EQ(items.contains(5), row == 0) << row;
            EXPECT_EQ(items.contains(13), row == 0) << row;
            EXPECT_EQ(items.contains(28), true) << row;
            for (int item : speedItems)
                EXPECT_EQ(items.contains(item), c.speed) << row << " item " << item;
            for (int item : cadenceItems)
                EXPECT_EQ(items.contains(item), c.cadence) << row << " item " << item;
        }
    }
}

TEST_F(SportEditPage, PaceUnitsShowPaceAndStoreSpeed) {
    SportData sport = sportEditProfile(QStringLiteral("Running"));
    sport.speedUnit = 1;
    open(sport);
    TrainingViewWidget* editor = view->displaySettingsWidget()->editors().at(0);
    // The profile holds TrainingViewSpeed for this row. The pace item exists only in the view,
    // which is why the model is compared with speed items further down.
    EXPECT_EQ(editor->comboBoxes().at(0)->currentData().toInt(), int(TrainingViewPace));
    const QList<int> items = offered(0, 1);
    EXPECT_TRUE(items.contains(TrainingViewAvgPace));
    EXPECT_FALSE(items.contains(TrainingViewSpeedAvg));
    EXPECT_TRUE(items.contains(TrainingViewDistance));
    // The user picks the average pace in the second row: the profile keeps
    // the average speed, and the first row stays the speed.
    QComboBox* second = editor->comboBoxes().at(1);
    // Setting the index is enough here, because the training view reacts to the change of index
    // and does not wait for activated as the sport type box does.
    second->setCurrentIndex(second->findData(int(TrainingViewAvgPace)));
    ASSERT_TRUE(sportModel.isModified());
    EXPECT_EQ(working().displaySettings.views.at(0).params.at(1), TrainingViewSpeedAvg);
    EXPECT_EQ(working().displaySettings.views.at(0).params.at(0), TrainingViewSpeed);
    EXPECT_EQ(editor->comboBoxes().at(1)->currentData().toInt(), int(TrainingViewAvgPace));
}

TEST_F(SportEditPage, AWholeViewItemHidesTheOtherRows) {
    TrainingViewWidget* editor = view->displaySettingsWidget()->editors().at(1);
    QComboBox* first = editor->comboBoxes().at(0);
    // The sport zones item takes up the whole view, so the other three rows are marked as not
    // visible in the profile and their boxes are hidden.
    first->setCurrentIndex(first->findData(int(TrainingViewSportZones)));
    EXPECT_EQ(working().displaySettings.views.at(1).params.at(0), TrainingViewSportZones);
    // The list is in extra parentheses because the preprocessor would otherwise take its commas as
    // separators between macro arguments.
    EXPECT_EQ(working().displaySettings.views.at(1).paramVisible, (QList<bool>{true, false, false, false}));
    EXPECT_TRUE(editor->comboBoxes().at(2)->isHidden());
    // Going back to a one-row item must show the other rows again.
    first->setCurrentIndex(first->findData(int(TrainingViewHr)));
    EXPECT_EQ(working().displaySettings.views.at(1).paramVisible, (QList<bool>{true, true, true, true}));
}

TEST_F(SportEditPage, AViewNumberOfNoViewIsIgnored) {
    DisplaySettings settings = working().displaySettings.views.at(0);
    // The settings differ from the stored ones, so accepting them under a wrong number would mark
    // the model as modified.
    settings.params[1] = TrainingViewCalories;
    emit view->trainingViewDataChanged(7, settings);
    emit view->trainingViewDataChanged(-1, settings);
    EXPECT_FALSE(sportModel.isModified());
    // The same settings under a valid number are stored, which proves that the signal is connected
    // and that the two before it were refused for their number.
    emit view->trainingViewDataChanged(0, settings);
    EXPECT_EQ(working().displaySettings.views.at(0).params.at(1), TrainingViewCalories);
}

TEST_F(SportEditPage, PaceLockAndAutolapValuesKeepBothUnitSystems) {
    SportData sport = sportEditProfile(QStringLiteral("Running"));
    sport.speedUnit = 0;
    sport.paceLockSupported = true;
    sport.paceLockKmh = {true, 10.0, 20.0, 5.0};
    open(sport);
    // In speed units the value is taken as km/h, and the mph value is derived from it: 12 /
    // 1.609344 is about 7.456.
    emit view->trainingSettingsWidget()->paceLockLimitsChanged(12.0);
    EXPECT_DOUBLE_EQ(working().paceLockKmh.value, 12.0);
    EXPECT_NEAR(working().paceLockMph.value, 7.456, 0.01);
    // In pace units 5:00 min/km is 12 km/h.
    SportData paced(working());
    paced.speedUnit = 1;
    sportModel.setData(&paced);
    // In pace units the same signal carries minutes per kilometre, so 5.0 is converted as 60 / 5 =
    // 12 km/h before it is stored.
    emit view->trainingSettingsWidget()->paceLockLimitsChanged(5.0);
    EXPECT_NEAR(working().paceLockKmh.value, 12.0, 1e-4);
    // The value is stored as kilometres and the miles follow from it: 2 / 1.609344 is about
    // 1.2427.
    emit view->trainingSettingsWidget()->autoLapDistanceChanged(2.0);
    EXPECT_DOUBLE_EQ(working().autolapKm, 2.0);
    EXPECT_NEAR(working().autolapMiles, 1.2427, 0.001);
}

TEST_F(SportEditPage, TheChosenIconIsShownInTheUnitsForm) {
    // The answer acts in the user's place when the chooser opens. It is set through a static
    // function and so is not tied to this page, which is why it is cleared right after the click.
    SelectSportIconWidget::setAnswer([](SelectSportIconWidget& chooser) {
        chooser.iconButtons().at(4)->click();
        return chooser.result();
    });
    child<QPushButton>("buttonSportIcon")->click();
    SelectSportIconWidget::setAnswer(nullptr);
    EXPECT_EQ(working().iconIndex, 4);
    // The image comes from the compiled-in resources, which SetUp registers with
    // initCorvidResources.
    const QImage source(QString::fromLatin1(SportData::iconTable().at(4).resource));
    EXPECT_EQ(working().icon.size(), source.size());
    // The icon keeps the size of its source but is reduced to one bit per pixel, with the least
    // significant bit first.
    EXPECT_EQ(working().icon.format(), QImage::Format_MonoLSB);
}

TEST_F(SportEditPage, CancelRevertsBothModels) {
    // The spy starts before the sport is opened, so the single signal counted at the end also
    // shows that opening and editing raise none.
    QSignalSpy changed(controller.get(), &SportEditController::changed);
    SportData road = sportEditProfile(QStringLiteral("Running"));
    road.type = SportTypeCycling;
    road.equipment = 1;
    open(road);
    child<QDoubleSpinBox>("wheelSizeSpinBox")->setValue(300.0);
    // click does nothing on a disabled check box, so the box is enabled first to let the edit
    // reach the sport model.
    child<QCheckBox>("checkBoxHideSportSelection")->setEnabled(true);
    child<QCheckBox>("checkBoxHideSportSelection")->click();
    ASSERT_TRUE(sportModel.isModified());
    ASSERT_TRUE(equipment.isModified());
    // The slot is invoked by name, and the direct connection runs it before this call returns, so
    // the models can be checked at once.
    QMetaObject::invokeMethod(controller.get(), "buttonClickedCancelSlot", Qt::DirectConnection);
    EXPECT_FALSE(sportModel.isModified());
    EXPECT_FALSE(equipment.isModified());
    ASSERT_EQ(changed.count(), 1);
    // The argument is false after a cancel and true after a successful save.
    EXPECT_FALSE(changed.first().at(0).toBool());
}

TEST_F(SportEditPage, TheHideChoiceFollowsThePage) {
    controller->hideSportSelectionEnabled(false);
    EXPECT_FALSE(child<QCheckBox>("checkBoxHideSportSelection")->isEnabled());
    // A new view gets the stored choice.
    SportEditWidget other;
    // The controller has to apply the stored choice when it is given a view, because this view did
    // not exist when the choice was made.
    controller->setView(&other);
    EXPECT_FALSE(other.findChild<QCheckBox*>(QStringLiteral("checkBoxHideSportSelection"))->isEnabled());
    controller->hideSportSelectionEnabled(true);
    EXPECT_TRUE(other.findChild<QCheckBox*>(QStringLiteral("checkBoxHideSportSelection"))->isEnabled());
    // The local view is destroyed at the end of this test while the controller lives on until the
    // fixture goes, so the fixture's view is put back first.
    controller->setView(view);
}

namespace {

// The edit page over the sport kit's unit: two sports, two bikes.
class SportEditOnKit : public SportKit::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function. Without this check the code
        // below would go on with a unit that may not be ready.
        if (HasFatalFailure())
            return;
        SportKit::ProfileSpec running;
        SportKit::ProfileSpec road;
        // The name is replaced as a whole, together with its length limits of 0 to 14, while the
        // set of allowed characters is taken over from the old name.
        SportKit::replace(road.name, Orvo::Limited<std::u16string>(u"Road", Orvo::Limited<std::u16string>::Length(0, 14),
                                                                  road.name.set()));
        road.type.value(Orvo::Sport::Cycling);
        road.equipment.value(Orvo::Sport::Equipment(1));
        unit.trainer->hold({running.build(), road.build()}, 0, 8);
        unit.bikes->addBike(true, true, true, true);
        unit.bikes->addBike(true, true, true, false);
        // The models need the monitor before load, since the data they read comes from the kit's
        // unit.
        for (Model* m : std::initializer_list<Model*>{&sportList, &sportModel, &equipment})
            m->setMonitor(unit.monitor);
        ASSERT_EQ(sportList.load(), 0);
        ASSERT_EQ(equipment.load(), 0);
        controller = std::make_unique<SportEditController>(&sportModel, &equipment, &sportList);
        // Index 1 is the cycling profile, the one that uses bike 1. The same entry is given to the
        // sport model below.
        controller->setCurrentSportIndex(1);
        controller->setView(&view);
        sportModel.setSport(qobject_cast<const SportListData*>(sportList.data())->profiles.at(1));
        // As the sports page shows it: the bike choices follow the bikes.
        controller->viewActivated();
        // The recorders are connected after the page is filled, so the lists hold only what a test
        // causes, above all the course of a save.
        QObject::connect(controller.get(), &Controller::setupProgressMessage,
                         [this](const QString& m) { texts << m; });
        QObject::connect(controller.get(), &Controller::setupProgressValue, [this](double v) { values << v; });
        QObject::connect(controller.get(), &SportEditController::changed, [this](bool s) { changed << s; });
        QObject::connect(controller.get(), &Controller::readyForClosing, [this] { ++ready; });
    }
    // The commit goes on after this call returns, so a test has to wait until isCommitting is
    // false before it looks at the result.
    void save() { QMetaObject::invokeMethod(controller.get(), "buttonClickedSaveSlot", Qt::DirectConnection); }

    SportEditWidget view;
    SportListModel sportList;
    SportModel sportModel;
    EquipmentModel equipment;
    std::unique_ptr<SportEditController> controller;
    QStringList texts;
    QList<double> values;
    QList<bool> changed;
    int ready = 0;
};

} // namespace

TEST_F(SportEditOnKit, SaveWritesTheBikeThenTheSport) {
    ASSERT_EQ(view.findChild<QComboBox*>(QStringLiteral("comboBoxSportBike"))->count(), 2);
    // The click changes the bike only, which leaves the sport model without anything to write.
    view.findChild<QCheckBox*>(QStringLiteral("checkBoxSensorSpeed"))->click();
    ASSERT_TRUE(equipment.isModified());
    // Calls made while the models were loaded are dropped, so that an empty list at the end means
    // that the save did not touch the trainer.
    unit.trainer->calls.clear();
    SettingsTestKit::Answers messages;
    save();
    // The view is locked as soon as the save has started, so the user cannot edit data that is
    // being written. It is enabled again when the commit ends.
    EXPECT_FALSE(view.isEnabled());
    ASSERT_TRUE(SettingsTestKit::settle([this] { return !controller->isCommitting(); }));
    EXPECT_TRUE(messages.titles.isEmpty()) << messages.texts.join(QLatin1Char('|')).toStdString();
    // The messages for the sports appear although nothing is written for them: both models take
    // part in the commit, the bikes first.
    EXPECT_EQ(texts, (QStringList{"Saving equipment data...", "Saving sports data...", "Sports saved"}));
    // The last progress value marks the outcome: -2 for success, and -3 for failure in the next
    // test.
    EXPECT_EQ(values.last(), -2.0);
    EXPECT_EQ(changed, QList<bool>{true});
    EXPECT_TRUE(view.isEnabled());
    EXPECT_FALSE(equipment.isModified());
    // The sport had no change of its own: nothing written for it.
    EXPECT_TRUE(unit.trainer->calls.empty());
}

TEST_F(SportEditOnKit, AFailedSaveKeepsTheEditsAndShowsTheErrorMark) {
    auto* name = view.findChild<QLineEdit*>(QStringLiteral("lineEditSportName"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Gravel"));
    unit.trainer->fault = [](const std::string& call) {
        // rfind with position 0 can match only at the start, so this tests for the prefix "write".
        // Other calls still work and only writing fails.
        if (call.rfind("write", 0) == 0)
            throw Orvo::Exception::Unsupported<>();
    };
    save();
    ASSERT_TRUE(SettingsTestKit::settle([this] { return !controller->isCommitting(); }));
    EXPECT_EQ(texts.last(), QStringLiteral("Failed to save sports"));
    EXPECT_EQ(values.last(), -3.0);
    // No changed signal is sent after a failure, and the sport model stays modified, so the typed
    // name is kept and can be saved again.
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(sportModel.isModified());
    EXPECT_EQ(name->text(), QStringLiteral("Gravel"));
}
