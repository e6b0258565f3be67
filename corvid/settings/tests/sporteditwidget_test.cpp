// The sport edit view: filling it from the controller is quiet and keeps the
// user's cursor, user edits leave as signals with the page's values, and the
// bike and Display parts come and go with the sport.

#include "corvid/settings/sport/displaysettingswidget.h"
#include "corvid/settings/sport/sporteditwidget.h"
#include "corvid/settings/sport/trainingviewwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Finds a part of the view by its object name. A failed lookup is reported with that name but does
// not end the test, as a function that returns a value cannot use ASSERT_NE.
template <typename T>
T* sportEditChild(const SportEditWidget& widget, const char* name) {
    T* child = widget.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Every edit signal of the view, to show that filling raises none.
struct SportEditSpies {
    // Attach this after any filling that should not be counted, since a spy records only from its
    // construction on. Edits of the training views are not covered here; the last test has its own
    // spy for them.
    explicit SportEditSpies(SportEditWidget* w)
        : name(w, &SportEditWidget::sportNameChanged), type(w, &SportEditWidget::sportTypeChanged),
          bike(w, &SportEditWidget::sportBikeChanged),
          bikeName(w, &SportEditWidget::sportBikeNameChanged),
          hr(w, &SportEditWidget::sensorHeartRateChanged),
          gps(w, &SportEditWidget::sensorGPSChanged),
          stride(w, &SportEditWidget::sensorStrideChanged),
          calibration(w, &SportEditWidget::sensorStrideCalibrationChanged),
          speed(w, &SportEditWidget::sensorSpeedChanged),
          wheel(w, &SportEditWidget::wheelSizeChanged),
          power(w, &SportEditWidget::sensorPowerChanged),
          cadence(w, &SportEditWidget::sensorCadenceChanged),
          hide(w, &SportEditWidget::hideSportSelectionChanged) {}
    int total() const {
        return name.count() + type.count() + bike.count() + bikeName.count() + hr.count() +
               gps.count() + stride.count() + calibration.count() + speed.count() + wheel.count() +
               power.count() + cadence.count() + hide.count();
    }
    // Members are built in the order of declaration, so the constructor's list follows the same
    // order.
    QSignalSpy name, type, bike, bikeName, hr, gps, stride, calibration, speed, wheel, power,
        cadence, hide;
};

// The item lists of the type and bike boxes go in before the values, because a value can only be
// selected once its entry exists.
void fillSportEdit(SportEditWidget& widget) {
    widget.sportTypeItems({SportTypeOther, SportTypeRunning, SportTypeCycling, SportTypeSwimming});
    widget.sportType(SportTypeCycling);
    widget.sportName(QStringLiteral("Road bike"), 10);
    widget.sportBikeItems(
        {0, 1, 2}, {QStringLiteral("None"), QStringLiteral("Bike 1"), QStringLiteral("Bike 2")});
    widget.sportBike(2);
    widget.bikeName(QStringLiteral("Racer"), 1, 8);
    widget.sensorHeartRate(SensorOn);
    // The third state is used to show that it leaves the GPS box unchecked, unlike SensorOn.
    widget.sensorGPS(SensorThirdState);
    widget.sensorStride(SensorOn);
    widget.sensorStrideCalibration(1.25, 0.5, 1.5);
    widget.sensorSpeed(true);
    widget.sensorPower(true);
    widget.sensorCadence(true);
    // The order is minimum, maximum, value, whereas the calibration above takes its value first.
    widget.wheelSize(100, 4000, 2100);
    widget.hideSportSelection(true);
}

TEST(SportEditView, FillingIsQuietAndKeepsTheCursor) {
    SportEditWidget widget;
    SportEditSpies spies(&widget);
    QLineEdit* name = sportEditChild<QLineEdit>(widget, "lineEditSportName");
    widget.sportName(QStringLiteral("Running"), 20);
    // Replacing the text of a line edit moves its cursor to the end, here to 9 after "Road bike".
    // Finding it still at 3 shows that the view puts it back.
    name->setCursorPosition(3);
    fillSportEdit(widget);
    EXPECT_EQ(spies.total(), 0);
    EXPECT_EQ(name->text(), QStringLiteral("Road bike"));
    EXPECT_EQ(name->maxLength(), 10);
    EXPECT_EQ(name->cursorPosition(), 3);
    EXPECT_EQ(sportEditChild<QLabel>(widget, "labelSportNameDisplay")->text(),
              QStringLiteral("Road bike"));
    EXPECT_EQ(sportEditChild<QComboBox>(widget, "comboBoxSportType")->currentText(),
              QStringLiteral("Cycling"));
    EXPECT_EQ(sportEditChild<QComboBox>(widget, "comboBoxSportBike")->currentText(),
              QStringLiteral("Bike 2"));
    EXPECT_FALSE(sportEditChild<QCheckBox>(widget, "checkBoxSensorGPS")->isChecked());
    EXPECT_TRUE(sportEditChild<QCheckBox>(widget, "checkBoxSensorHeartRate")->isChecked());
    EXPECT_TRUE(sportEditChild<QLineEdit>(widget, "lineEditSensorStrideCalibration")->isEnabled());
    EXPECT_EQ(sportEditChild<QLineEdit>(widget, "lineEditSensorStrideCalibration")->maxLength(), 7);
    EXPECT_DOUBLE_EQ(widget.strideCalibrationValue(), 1.25);
    EXPECT_EQ(sportEditChild<QDoubleSpinBox>(widget, "wheelSizeSpinBox")->value(), 2100);
    EXPECT_EQ(sportEditChild<QLineEdit>(widget, "lineEditBikeName")->maxLength(), 8);
    // Filling must not leave signals blocked, or later edits by the user would be lost without
    // notice.
    EXPECT_FALSE(widget.signalsBlocked());
    EXPECT_FALSE(name->signalsBlocked());

    // The user's typing is reported.
    name->setFocus();
    // The name has 9 of its 10 allowed characters, so there is room for exactly one more key,
    // which must give one signal.
    QTest::keyClick(name, Qt::Key_X);
    EXPECT_EQ(spies.name.count(), 1);
}

TEST(SportEditView, SensorClicksReportOnForCheckedOrPartlyChecked) {
    struct Case {
        const char* box;
        Qt::CheckState before;
        SensorState sent;
    };
    // A click moves a two-state box to the other state, a tristate box from
    // unchecked to partly checked.
    const Case cases[] = {
        {"checkBoxSensorHeartRate", Qt::Unchecked, SensorOn},
        {"checkBoxSensorGPS", Qt::Checked, SensorOff},
        {"checkBoxSensorStride", Qt::Unchecked, SensorOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        SportEditWidget widget;
        SportEditSpies spies(&widget);
        QCheckBox* box = sportEditChild<QCheckBox>(widget, c.box);
        // The starting state is set by code after the spies are attached, and only one signal is
        // expected in the end, so the view must report clicks and not changes of state.
        box->setCheckState(c.before);
        box->click();
        // The spy is picked by the ending of the box's name; a name with neither of the two
        // endings falls through to the stride spy.
        const QSignalSpy& spy = QString::fromLatin1(c.box).endsWith("HeartRate") ? spies.hr
                                : QString::fromLatin1(c.box).endsWith("GPS")     ? spies.gps
                                                                                 : spies.stride;
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).value<SensorState>(), c.sent);
    }
    SportEditWidget widget;
    SportEditSpies spies(&widget);
    QCheckBox* hr = sportEditChild<QCheckBox>(widget, "checkBoxSensorHeartRate");
    // A tristate box goes from unchecked to partly checked on a click, and that state has to be
    // sent as SensorOn too.
    hr->setTristate(true);
    hr->setCheckState(Qt::Unchecked);
    hr->click();
    ASSERT_EQ(hr->checkState(), Qt::PartiallyChecked);
    ASSERT_EQ(spies.hr.count(), 1);
    EXPECT_EQ(spies.hr.at(0).at(0).value<SensorState>(), SensorOn);
}

TEST(SportEditView, TypeAndBikeChoicesMapBackToTheirValues) {
    SportEditWidget widget;
    fillSportEdit(widget);
    SportEditSpies spies(&widget);
    QComboBox* type = sportEditChild<QComboBox>(widget, "comboBoxSportType");
    type->setCurrentIndex(3);
    // setCurrentIndex alone does not emit activated, so the signal is raised by hand. Index 3 is
    // the fourth type filled in, swimming.
    emit type->activated(3);
    ASSERT_EQ(spies.type.count(), 1);
    EXPECT_EQ(spies.type.at(0).at(0).toInt(), int(SportTypeSwimming));

    QComboBox* bike = sportEditChild<QComboBox>(widget, "comboBoxSportBike");
    bike->setCurrentIndex(1);
    emit bike->activated(1);
    // The box has three entries, so this one gets index 3. Its data cannot be read as a number and
    // is reported as 0, the value for no bike.
    bike->addItem(QStringLiteral("odd"), QStringLiteral("not a number"));
    bike->setCurrentIndex(3);
    emit bike->activated(3);
    ASSERT_EQ(spies.bike.count(), 2);
    EXPECT_EQ(spies.bike.at(0).at(0).toInt(), 1);
    EXPECT_EQ(spies.bike.at(1).at(0).toInt(), 0);
}

TEST(SportEditView, TheBikeGroupAndTheDisplayTabComeAndGo) {
    SportEditWidget widget;
    QGroupBox* group = sportEditChild<QGroupBox>(widget, "groupBoxEquipmentSensors");
    // The group depends only on the number being non-zero: 5 shows it although the bike list was
    // never filled. The second 0 checks that a shown group is hidden again.
    const struct {
        int bike;
        bool shown;
    } cases[] = {{0, false}, {2, true}, {0, false}, {5, true}};
    for (const auto& c : cases) {
        widget.sportBike(c.bike);
        EXPECT_EQ(!group->isHidden(), c.shown) << c.bike;
    }

    QTabWidget* tabs = widget.tabWidget();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Each call is made twice to show that repeating it neither removes another tab nor adds the
    // Display page a second time.
    widget.setDisplayTabVisible(false);
    widget.setDisplayTabVisible(false);
    EXPECT_EQ(tabs->count(), 2);
    widget.setDisplayTabVisible(true);
    widget.setDisplayTabVisible(true);
    ASSERT_EQ(tabs->count(), 3);
    // The page has to come back at its old place, last of the three, with its title.
    EXPECT_EQ(tabs->widget(2)->objectName(), QStringLiteral("pageDisplay"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Display"));
}

TEST(SportEditView, SpeedDependentsAndViewEditsAreRelayed) {
    SportEditWidget widget;
    SportEditSpies spies(&widget);
    QCheckBox* speed = sportEditChild<QCheckBox>(widget, "checkBoxSensorSpeed");
    QDoubleSpinBox* wheel = sportEditChild<QDoubleSpinBox>(widget, "wheelSizeSpinBox");
    // Wheel size makes sense only with a speed sensor, so its box follows the sensor, both when
    // filled from code and when clicked.
    widget.sensorSpeed(false);
    EXPECT_FALSE(wheel->isEnabled());
    speed->click();
    EXPECT_TRUE(wheel->isEnabled());
    EXPECT_TRUE(sportEditChild<QCheckBox>(widget, "autoStartTrainingCheckBox")->isEnabled());
    ASSERT_EQ(spies.speed.count(), 1);
    EXPECT_TRUE(spies.speed.at(0).at(0).toBool());
    // wheelSize was never called on this widget, so 4000 is the limit it starts with, and the 2000
    // set below lies within it.
    EXPECT_EQ(wheel->maximum(), 4000);
    wheel->setValue(2000);
    ASSERT_EQ(spies.wheel.count(), 1);

    QSignalSpy views(&widget, &SportEditWidget::trainingViewDataChanged);
    DisplaySettingsData data;
    DisplaySettings view;
    view.enabled = true;
    view.params = {TrainingViewHr};
    view.paramVisible = {true};
    view.paramChoices.insert(0, {TrainingViewEmpty, TrainingViewHr, TrainingViewSpeed});
    data.views << view;
    widget.displaySettings(data);
    // Filling the views must be as quiet as filling the rest of the page.
    EXPECT_EQ(views.count(), 0);
    // Index 2 is the speed item in the choices above. The signal carries the view's number, 0, and
    // the complete settings of that view with the new item in place.
    widget.displaySettingsWidget()->editors().at(0)->comboBoxes().at(0)->setCurrentIndex(2);
    ASSERT_EQ(views.count(), 1);
    EXPECT_EQ(views.at(0).at(0).toInt(), 0);
    EXPECT_EQ(views.at(0).at(1).value<DisplaySettings>().params.at(0), TrainingViewSpeed);
}

} // namespace
