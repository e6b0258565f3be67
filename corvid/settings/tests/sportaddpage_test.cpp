// The add-sport page: the type buttons with their presets and sensor lists,
// the icon chooser, the button state, the checks with their messages and the
// commit of the new sport, on made-up lists, the sport kit's unit and the
// simulator's Heron.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/settingstestkit.h"
#include "corvid/settings/tests/sportkit.h"
#include "tools/orvod-sim/heron.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/sport/selectsporticonwidget.h"
#include "corvid/settings/sport/sportaddcontroller.h"
#include "corvid/settings/sport/sportaddwidget.h"
#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportmodel.h"
#include "corvid/settings/sport/sporttypepushbutton.h"
#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/settings/widgets/listviewwidget.h"
#include "corvid/ui/corvidadopteddialog.h"
#include "corvid/ui/resources.h"
#include "corvid/ui/windowheader.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

// Answers the icon chooser with `act` (which may click a picture or the
// header's close button) and the result it gives, for as long as it lives.
class SportAddChooser {
public:
    // The handler keeps this object's address, so the destructor has to take it back before the
    // counters go. Both counters are set before `act` runs: they hold even when `act` closes the
    // chooser or picks nothing.
    explicit SportAddChooser(std::function<int(SelectSportIconWidget&)> act) {
        SelectSportIconWidget::setAnswer([this, act](SelectSportIconWidget& chooser) {
            ++shown;
            pictures = chooser.iconButtons().size();
            return act(chooser);
        });
    }
    ~SportAddChooser() { SelectSportIconWidget::setAnswer(nullptr); }

    int shown = 0;
    int pictures = 0;
};

// What the page tells the settings window: buttons, progress, results.
struct SportAddWindow {
    // The lambdas are connected without a context object, so nothing disconnects them when this
    // log goes: it must live until the controller's last signal.
    explicit SportAddWindow(SportAddController* c) {
        QObject::connect(c, &Controller::setupProgressMessage, [this](const QString& m) { texts << m; });
        QObject::connect(c, &Controller::setupProgressValue, [this](double v) { values << v; });
        QObject::connect(c, &Controller::setupButtonState, [this](Controller::Buttons v, Controller::Buttons e) {
            lastVisible = int(v);
            lastEnabled = int(e);
        });
        QObject::connect(c, &SportAddController::changed, [this](bool saved) { changed << saved; });
        QObject::connect(c, &Controller::readyForClosing, [this] { ++ready; });
    }
    // 0.0 stands for "no value yet"; the end values the save tests look for are negative, so the
    // two can't be confused.
    double lastValue() const { return values.isEmpty() ? 0.0 : values.last(); }

    QStringList texts;
    QList<double> values;
    QList<bool> changed;
    // -1 until the first button state arrives, so a test that expects a state fails if none was
    // ever sent.
    int lastVisible = -1;
    int lastEnabled = -1;
    int ready = 0;
};

// Clicks the picture at `index` and answers with what the click left.
std::function<int(SelectSportIconWidget&)> sportAddPick(int index) {
    return [index](SelectSportIconWidget& chooser) {
        // The click goes through the real button, so the result returned is the one the chooser
        // set itself and not one made up here.
        chooser.iconButtons().at(index)->click();
        return chooser.result();
    };
}

// A profile with the name limits the checks read and a non-null icon. The icon's pixels are never
// filled, so compare nothing with them.
SportData sportAddProfile(const QString& name) {
    SportData sport;
    sport.name = name;
    sport.nameMinLength = 1;
    sport.nameMaxLength = 10;
    sport.allowedCharacters = SportKit::nameLetters();
    sport.icon = QImage(8, 8, QImage::Format_ARGB32);
    return sport;
}

// The page as the sports page holds it: a list of two sports, the add model
// loaded with the list's new sport, the widget two levels below a window.
class SportAddPage : public ::testing::Test {
protected:
    // The order matters: the list needs its data before it can make the new sport, the model needs
    // that sport before the controller is built, and the recorder is connected before setView so
    // that the button state sent without any input is caught.
    void SetUp() override {
        initCorvidResources();
        SportListData data;
        data.profiles << sportAddProfile(QStringLiteral("Running")) << sportAddProfile(QStringLiteral("Cycling"));
        data.presetCount = 2;
        data.maxCount = 8;
        list.setData(&data);
        // newSport hands over a pointer the caller has to delete; setSport gets the object by
        // reference.
        std::unique_ptr<SportData> fresh(list.newSport());
        model.setSport(*fresh);
        controller = std::make_unique<SportAddController>(&model, &list);
        window = std::make_unique<SportAddWindow>(controller.get());
        controller->setView(view);
    }

    // The cast result is dereferenced unchecked: the model must hold a SportData, which SetUp sees
    // to.
    const SportData& working() const { return *qobject_cast<const SportData*>(model.data()); }
    SportTypePushButton* typeButton(const char* name) const {
        return view->findChild<SportTypePushButton*>(QString::fromLatin1(name));
    }
    int lastEnabled() const { return window->lastEnabled; }
    // Selecting everything first makes the first key replace the old text. An empty name sends no
    // keys at all and would leave the old text standing, hence the clear.
    void typeName(const QString& name) {
        view->nameEdit()->selectAll();
        QTest::keyClicks(view->nameEdit(), name);
        if (name.isEmpty())
            view->nameEdit()->clear();
    }

    // `top` owns `middle`, which owns `view`. Members go in reverse order, so the controller and
    // the models are gone before `top` deletes the widgets; keep `top` first.
    QWidget top;
    QWidget* middle = new QWidget(&top);
    SportAddWidget* view = new SportAddWidget(middle);
    SportListModel list;
    SportModel model;
    std::unique_ptr<SportAddController> controller;
    std::unique_ptr<SportAddWindow> window;
};

} // namespace

TEST_F(SportAddPage, EachTypeButtonSetsItsTypesPresets) {
    struct Case {
        const char* button;
        int type;
        bool hr, gps, stride, calibration;
        int speedUnit;
        int equipment;
    };
    // Running comes last on purpose: the new sport starts as type 1, so ending there lets the
    // final check compare the profile with its starting state. Each other row differs from
    // Running: Cycling in stride, calibration, speed unit and equipment, Swimming in GPS too,
    // Other in stride and calibration.
    const Case cases[] = {
        {"buttonCycling", 2, true, true, false, false, 0, 1},
        {"buttonSwimming", 3, true, false, false, false, 1, 0},
        {"buttonOther", 0, true, true, false, false, 1, 0},
        {"buttonRunning", 1, true, true, true, true, 1, 0},
    };
    QSignalSpy types(view, &SportAddWidget::sportTypeChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        typeButton(c.button)->click();
        // The spy gathers signals over the whole loop, so only its last entry belongs to this
        // click.
        EXPECT_EQ(types.last().at(0).toInt(), c.type);
        EXPECT_EQ(working().type, c.type);
        EXPECT_EQ(working().hrSupported, c.hr);
        EXPECT_EQ(working().gpsSupported, c.gps);
        EXPECT_EQ(working().strideSupported, c.stride);
        EXPECT_EQ(working().calibrationSupported, c.calibration);
        EXPECT_EQ(working().speedUnit, c.speedUnit);
        EXPECT_EQ(working().equipment, c.equipment);
        // Exactly the clicked button is on.
        for (SportTypePushButton* button : view->typeButtons())
            EXPECT_EQ(button->isChecked(), button == typeButton(c.button)) << button->objectName().toStdString();
    }
    // Back on Running after the round the profile is the list's new sport.
    EXPECT_FALSE(model.isModified());
}

// The second click must neither switch the button off nor be swallowed: two clicks give two
// signals, both with type 3.
TEST_F(SportAddPage, ClickingTheChosenTypeKeepsItAndReportsItAgain) {
    QSignalSpy types(view, &SportAddWidget::sportTypeChanged);
    SportTypePushButton* swimming = typeButton("buttonSwimming");
    swimming->click();
    swimming->click();
    EXPECT_TRUE(swimming->isChecked());
    ASSERT_EQ(types.count(), 2);
    EXPECT_EQ(types.at(1).at(0).toInt(), 3);
    EXPECT_EQ(working().type, 3);
}

// Filling the widgets from the model must not look like input by the user, or the page would
// report the model's own values back as changes.
TEST_F(SportAddPage, FillingFromTheModelIsQuiet) {
    QSignalSpy types(view, &SportAddWidget::sportTypeChanged);
    QSignalSpy names(view, &SportAddWidget::sportNameChanged);
    // Starting from a copy of the working profile changes type and name only and keeps the name
    // limits, so the edit's maximum length is still 10.
    SportData cycling(working());
    cycling.type = 2;
    cycling.name = QStringLiteral("Road");
    model.setData(&cycling);
    EXPECT_TRUE(typeButton("buttonCycling")->isChecked());
    EXPECT_FALSE(typeButton("buttonRunning")->isChecked());
    EXPECT_EQ(view->sportNameText(), QStringLiteral("Road"));
    EXPECT_EQ(view->nameEdit()->maxLength(), 10);
    EXPECT_EQ(types.count(), 0);
    EXPECT_EQ(names.count(), 0);
}

// Each type button shows its whole sensor list, "Bike Cadence" too: at the
// settings window's page width every line fits where the button draws it;
// the tool tip holds the list as well.
TEST_F(SportAddPage, EachTypeButtonShowsItsWholeSensorList) {
    struct Case {
        const char* button;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"buttonRunning", "Running", "HR\nGPS\nStride"},
        {"buttonCycling", "Cycling", "HR\nGPS\nBike Speed\nBike Cadence"},
        {"buttonSwimming", "Swimming", "HR"},
        {"buttonOther", "Other", "HR\nGPS"},
    };
    // The width the settings window gives its pages, less the gap they
    // keep from its right edge, and the font size the windows have on the
    // display (this platform's own is larger).
    QFont shown = view->font();
    shown.setPointSize(9);
    view->setFont(shown);
    view->resize(427, 500);
    // The parents get the same size as the page, so that neither clips it once the window is
    // shown.
    middle->resize(view->size());
    top.resize(view->size());
    top.show();
    // Showing posts layout work; the button sizes are read only after it has run.
    QCoreApplication::processEvents();
    // The second round reads the buttons after the first round's retranslate, so a list that was
    // appended to instead of replaced would show up as a longer text.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            SportTypePushButton* button = typeButton(c.button);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->title(), QString::fromLatin1(c.title));
            EXPECT_EQ(button->text(), QString::fromLatin1(c.text));
            EXPECT_EQ(button->toolTip(), QString::fromLatin1(c.text));
            EXPECT_GE(button->minimumWidth(), 85);
            // Every line and the title fit where the button draws them.
            QFont bold = button->font();
            // The title is measured in bold and the lines in the button's own font. For Cycling
            // that makes five widths, the title and four lines, and the largest has to fit the
            // text area.
            bold.setWeight(75);
            int widest = QFontMetrics(bold).horizontalAdvance(button->title());
            for (const QString& line : button->text().split(QLatin1Char('\n')))
                widest = std::max(widest, button->fontMetrics().horizontalAdvance(line));
            EXPECT_LE(widest, button->textArea().width());
            EXPECT_TRUE(button->rect().contains(button->textArea()));
        }
        // A retranslation shows the same lists again.
        view->retranslate();
        QCoreApplication::processEvents();
    }
}

// A name alone changes the profile but does not enable Save; the chosen icon does. The enabled set
// goes from Cancel to Save and Cancel.
TEST_F(SportAddPage, SaveStaysDisabledUntilAnIconIsChosen) {
    EXPECT_EQ(lastEnabled(), int(Controller::Cancel));
    typeName(QStringLiteral("Kayak"));
    EXPECT_EQ(working().name, QStringLiteral("Kayak"));
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(lastEnabled(), int(Controller::Cancel));

    // The answer has to be in place before the icon button is clicked, because the chooser is
    // answered inside that click.
    SportAddChooser chooser(sportAddPick(5));
    view->iconButton()->click();
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_EQ(chooser.pictures, 46);
    // The index is that of the clicked picture, counted from 0, and is also the row of iconTable
    // the next check loads.
    EXPECT_EQ(working().iconIndex, 5);
    // The picture as it is, not the unit's monochrome form.
    EXPECT_EQ(working().icon, QImage(QString::fromLatin1(SportData::iconTable().at(5).resource)));
    EXPECT_EQ(lastEnabled(), int(Controller::Save | Controller::Cancel));
    EXPECT_EQ(window->lastVisible, int(Controller::Save | Controller::Cancel));
}

TEST_F(SportAddPage, ACancelledChooserChangesNothing) {
    // An icon is taken only with both an accepting answer and a clicked picture. The first case
    // closes the chooser by its header, the second accepts with nothing picked, and the third
    // picks number 3 but answers 0.
    const std::vector<std::pair<std::string, std::function<int(SelectSportIconWidget&)>>> answers = {
        {"header close",
         [](SelectSportIconWidget& c) {
             c.header()->exitButton()->click();
             return c.result();
         }},
        {"accepted without a picture", [](SelectSportIconWidget&) { return 1; }},
        {"rejected after a picture",
         [](SelectSportIconWidget& c) {
             c.iconButtons().at(3)->click();
             return 0;
         }},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.first);
        // Made anew in each round: the old handler is removed at the end of the body, before the
        // next one is set.
        SportAddChooser chooser(answer.second);
        view->iconButton()->click();
        EXPECT_EQ(chooser.shown, 1);
        // The new sport starts with a null icon and index -1, so these values mean untouched, not
        // reset.
        EXPECT_TRUE(working().icon.isNull());
        EXPECT_EQ(working().iconIndex, -1);
        EXPECT_FALSE(model.isModified());
    }
}

TEST_F(SportAddPage, TheChooserReportsTheClickedPicture) {
    QList<QImage> icons;
    for (int i = 0; i < 4; ++i)
        icons.append(QImage(QString::fromLatin1(SportData::iconTable().at(i).resource)));
    // The last argument, 2, picks the default button only. It does not count as a choice:
    // chosenIndex stays -1 until a picture is clicked.
    SelectSportIconWidget chooser(icons, view, 2);
    EXPECT_EQ(chooser.chosenIndex(), -1);
    EXPECT_TRUE(chooser.windowFlags() & Qt::FramelessWindowHint);
    ASSERT_EQ(chooser.listViewWidget()->widgets().size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(chooser.iconButtons().at(i)->isDefault(), i == 2) << i;
        EXPECT_FALSE(chooser.iconButtons().at(i)->isCheckable()) << i;
    }
    chooser.iconButtons().at(3)->click();
    EXPECT_EQ(chooser.chosenIndex(), 3);
    EXPECT_EQ(chooser.result(), int(QDialog::Accepted));
}

TEST_F(SportAddPage, TheChecksShowTheFirstFailureOnly) {
    struct Case {
        const char* what;
        QString name;
        // Adjusts the profile before the name is typed; null where the case needs no other limits.
        std::function<void(SportData&)> change;
        const char* title;
        const char* text;
    };
    // The new sport has no icon, so each case would also fail the icon check; that a name message
    // comes instead shows the name is checked first. The last case has two faults in its name:
    // "Run!" has 4 characters where 5 are needed and holds a "!", and the length is reported.
    // "cycling" differs from "Cycling" in case, so it gets past the name check and fails on the
    // icon.
    const std::vector<Case> cases = {
        {"empty name", QString(), nullptr, "Invalid sport name", "Sport name must have a value"},
        {"only blanks", QStringLiteral("   "), nullptr, "Invalid sport name", "Sport name must have a value"},
        {"too short", QStringLiteral("Ab"), [](SportData& s) { s.nameMinLength = 3; }, "Invalid sport name",
         "Sport name must be between 3 and 10 characters in length"},
        {"blanks count for the length", QStringLiteral(" Ab"), [](SportData& s) { s.nameMinLength = 4; },
         "Invalid sport name", "Sport name must be between 4 and 10 characters in length"},
        {"a character the unit lacks", QStringLiteral("Run!"), nullptr, "Invalid character",
         "Sport name cannot contain the following character: !"},
        {"a name in use", QStringLiteral("Cycling"), nullptr, "Invalid sport name",
         "A sport with the following name already exists: Cycling"},
        {"a name in use but for blanks", QStringLiteral(" Running"), nullptr, "Invalid sport name",
         "A sport with the following name already exists: Running"},
        {"no icon", QStringLiteral("cycling"), nullptr, "Invalid sport icon", "Sport icon must be chosen"},
        {"the first failure wins", QStringLiteral("Run!"), [](SportData& s) { s.nameMinLength = 5; },
         "Invalid sport name", "Sport name must be between 5 and 10 characters in length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.revert();
        if (c.change) {
            // The change is made on a copy and given to the model before typing, so the name is
            // entered under the limits the check will use.
            SportData changed(working());
            c.change(changed);
            model.setSport(changed);
        }
        typeName(c.name);
        // Made after the typing and anew for each case, so the single title counted below comes
        // from this validate call.
        SettingsTestKit::Answers messages;
        EXPECT_FALSE(controller->validate());
        ASSERT_EQ(messages.titles.size(), 1);
        EXPECT_EQ(messages.titles.first(), QString::fromLatin1(c.title));
        EXPECT_EQ(messages.texts.first(), QString::fromLatin1(c.text));
        // A fresh new sport replaces the changed one, or a minimum length of 3, 4 or 5 would carry
        // over into the next case.
        std::unique_ptr<SportData> fresh(list.newSport());
        model.setSport(*fresh);
    }
}

// Names are compared with their case: "cycling" may stand beside the list's "Cycling". With an
// icon chosen nothing else is left to fail, so validate shows no message.
TEST_F(SportAddPage, ANameInAnotherCaseWithAnIconPasses) {
    typeName(QStringLiteral("cycling"));
    SportAddChooser chooser(sportAddPick(1));
    view->iconButton()->click();
    SettingsTestKit::Answers messages;
    EXPECT_TRUE(controller->validate());
    EXPECT_TRUE(messages.titles.isEmpty());
}

TEST_F(SportAddPage, AFailedCheckKeepsTheProfileAndShowsItAgain) {
    typeName(QStringLiteral("Cycling"));
    SettingsTestKit::Answers messages;
    // Calling the slot by its name works even if it isn't public, and the direct connection runs
    // it before the call returns, so the checks below can follow at once.
    QMetaObject::invokeMethod(controller.get(), "buttonClickedSaveSlot", Qt::DirectConnection);
    EXPECT_EQ(messages.titles.size(), 1);
    // The failed check has to stop the save before a commit starts: the page stays enabled and the
    // rejected name stays in both the model and the edit, ready to be corrected.
    EXPECT_FALSE(controller->isCommitting());
    EXPECT_TRUE(view->isEnabled());
    EXPECT_EQ(working().name, QStringLiteral("Cycling"));
    EXPECT_EQ(view->sportNameText(), QStringLiteral("Cycling"));
}

// Both a type and a name are changed first, so the revert has to undo more than one field and
// bring the buttons along. The page reports `changed` once, with false for "not saved".
TEST_F(SportAddPage, CancelRevertsAndReportsFalse) {
    QSignalSpy changed(controller.get(), &SportAddController::changed);
    typeButton("buttonCycling")->click();
    typeName(QStringLiteral("Road"));
    QMetaObject::invokeMethod(controller.get(), "buttonClickedCancelSlot", Qt::DirectConnection);
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(working().type, 1);
    EXPECT_TRUE(typeButton("buttonRunning")->isChecked());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.first().at(0).toBool());
}

namespace {

// The add page over the simulator's Heron: five presets, room for ten more.
class SportAddOnTheHeron : public ::testing::Test {
protected:
    void SetUp() override {
        initCorvidResources();
        // The device is made and its clock set before the mount, and the list is loaded before
        // newSport is asked for, since the new sport is built from what the list holds.
        heron = std::make_shared<orvodsim::HeronDevice>();
        heron->setClock(orvodsim::Civil{2010, 3, 1, 12, 0, 0}, true);
        HRMLocal* handle = SettingsTestKit::mountHeron(service, heron);
        // A fatal failure here leaves SetUp before the null handle is used and keeps the test body
        // from running.
        ASSERT_NE(handle, nullptr);
        list.setMonitor(handle->monitor());
        model.setMonitor(handle->monitor());
        ASSERT_EQ(list.load(), 0);
        std::unique_ptr<SportData> fresh(list.newSport());
        model.setSport(*fresh);
        controller = std::make_unique<SportAddController>(&model, &list);
        controller->setView(&view);
    }

    // Members go in reverse order: the controller first, then the models and the view it points
    // to, then the service, and last this reference to the device.
    std::shared_ptr<orvodsim::HeronDevice> heron;
    SyncKit::Service service;
    SportAddWidget view;
    SportListModel list;
    SportModel model;
    std::unique_ptr<SportAddController> controller;
};

} // namespace

// Follows a save the whole way: input on the page, checks, a commit that ends through the event
// loop, and the sport read back from the unit.
TEST_F(SportAddOnTheHeron, ANewSwimmingSportIsWrittenAfterThePresets) {
    SportAddWindow window(controller.get());
    view.findChild<SportTypePushButton*>(QStringLiteral("buttonSwimming"))->click();
    view.nameEdit()->selectAll();
    QTest::keyClicks(view.nameEdit(), QStringLiteral("Pool"));
    {
        // The block removes the chooser's answer again before Save is pressed.
        SportAddChooser chooser(sportAddPick(2));
        view.iconButton()->click();
    }
    SettingsTestKit::Answers messages;
    QMetaObject::invokeMethod(controller.get(), "buttonClickedSaveSlot", Qt::DirectConnection);
    // No message means the checks passed; if one did appear, its text is printed with the failure.
    EXPECT_TRUE(messages.titles.isEmpty()) << messages.texts.join(QLatin1Char('|')).toStdString();
    // The commit goes on after the slot has returned, and its end comes through the GUI thread's
    // events. The checks below would run too early without this wait.
    ASSERT_TRUE(SettingsTestKit::settle([this] { return !controller->isCommitting(); }));
    EXPECT_EQ(window.texts, (QStringList{"Saving sports data...", "Sports saved"}));
    // A save that worked ends the progress on -2; the failed save in the next test ends on -3.
    EXPECT_EQ(window.lastValue(), -2.0);
    EXPECT_EQ(window.changed, QList<bool>{true});
    EXPECT_TRUE(view.isEnabled());
    EXPECT_FALSE(model.isModified());
    // The sixth slot holds the new sport.
    EXPECT_EQ(heron->sports().count, 6u);
    // Loading again reads from the unit, so the checks below see what was written and not what the
    // page still holds.
    ASSERT_EQ(list.load(), 0);
    const SportListData& read = *qobject_cast<const SportListData*>(list.data());
    // Fatal on purpose: at(5), the sixth profile counted from 0, needs all six to be there.
    ASSERT_EQ(read.profiles.size(), 6);
    EXPECT_EQ(read.profiles.at(5).name, QStringLiteral("Pool"));
    EXPECT_EQ(read.profiles.at(5).type, 3);
}

// The name and the icon are valid, so the checks pass and the failure comes from the commit
// itself.
TEST_F(SportAddOnTheHeron, AFailedSaveKeepsTheNewSportOnThePage) {
    SportAddWindow window(controller.get());
    view.nameEdit()->selectAll();
    QTest::keyClicks(view.nameEdit(), QStringLiteral("Trail"));
    {
        SportAddChooser chooser(sportAddPick(0));
        view.iconButton()->click();
    }
    // Without the unit the save cannot write.
    model.setMonitor(nullptr);
    QMetaObject::invokeMethod(controller.get(), "buttonClickedSaveSlot", Qt::DirectConnection);
    ASSERT_TRUE(SettingsTestKit::settle([this] { return !controller->isCommitting(); }));
    EXPECT_EQ(window.texts.last(), QStringLiteral("Failed to save sports"));
    EXPECT_EQ(window.lastValue(), -3.0);
    // No `changed` at all, not even false: Cancel reports false and drops the input, whereas a
    // failed save leaves the profile modified and the page usable for another try.
    EXPECT_TRUE(window.changed.isEmpty());
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(view.sportNameText(), QStringLiteral("Trail"));
    EXPECT_TRUE(view.isEnabled());
    // Still the five presets: nothing was written to the unit.
    EXPECT_EQ(heron->sports().count, 5u);
}

namespace {

// The add page over the sport kit's unit, whose first profile read waits
// until the test lets it go.
class SportAddOnKit : public SportKit::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be asked about
        // here before `unit` is used.
        if (HasFatalFailure())
            return;
        model.setMonitor(unit.monitor);
        SportData fresh = sportAddProfile(QStringLiteral("Kayak"));
        fresh.index = 0;
        model.setSport(fresh);
        controller = std::make_unique<SportAddController>(&model, &list);
        controller->setView(&view);
        unit.trainer->hold({SportKit::ProfileSpec().build()}, 0, 8);
        // Set last, so that the reads of the setup itself aren't held up.
        unit.trainer->fault = [this](const std::string& call) {
            // rfind from position 0 is a test for the prefix: "read 0" gives 0, "write 0" gives
            // npos. It comes before the exchange, so a write does not use up the one stop.
            // exchange returns the old value, false only for the first read; later reads pass
            // straight through.
            if (call.rfind("read", 0) != 0 || held.exchange(true))
                return;
            // A promise can be set only once and throws the second time; `held` guards that. The
            // test waits for this signal, then the commit's thread stays below until the test
            // releases it.
            entered.set_value();
            releaseGate.wait();
        };
    }

    SportAddWidget view;
    SportListModel list;
    SportModel model;
    std::unique_ptr<SportAddController> controller;
    // Atomic because the fault handler runs on the commit's thread, not on the test's.
    std::atomic<bool> held{false};
    std::promise<void> entered;
    std::promise<void> release;
    // Made from `release`, so it has to be declared after it.
    std::shared_future<void> releaseGate = release.get_future().share();
};

} // namespace

TEST_F(SportAddOnKit, ACloseDuringTheCommitEndsInReadyForClosing) {
    SportAddWindow window(controller.get());
    view.nameEdit()->selectAll();
    QTest::keyClicks(view.nameEdit(), QStringLiteral("Canoe"));
    // Makes sure there is something to save before Save is pressed.
    ASSERT_TRUE(model.isModified());
    QMetaObject::invokeMethod(controller.get(), "buttonClickedSaveSlot", Qt::DirectConnection);
    // The page is locked as soon as the slot returns, while the commit is still under way.
    EXPECT_FALSE(view.isEnabled());
    // This blocks the GUI thread without running events, which works only because the commit reads
    // on another thread. From here on the commit is known to stand in its first read.
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // A second Save while the first runs starts nothing.
    QMetaObject::invokeMethod(controller.get(), "buttonClickedSaveSlot", Qt::DirectConnection);
    // Refused while the commit runs, but remembered: the controller sends readyForClosing once the
    // commit has ended.
    EXPECT_FALSE(controller->closeApplication());
    // Only now may the commit go on; waiting for its end before this line would run into the
    // deadline.
    release.set_value();
    ASSERT_TRUE(SettingsTestKit::settle([&window] { return window.ready == 1; }));
    EXPECT_FALSE(controller->isCommitting());
    // With a close pending, the end of the commit is told by readyForClosing alone: neither result
    // text nor `changed` is sent.
    EXPECT_FALSE(window.texts.contains(QStringLiteral("Sports saved")));
    EXPECT_FALSE(window.texts.contains(QStringLiteral("Failed to save sports")));
    EXPECT_TRUE(window.changed.isEmpty());
    EXPECT_TRUE(controller->closeApplication());
    // Exactly one write shows two things: the close did not cut the running save short, and the
    // second Save did not start another. The calls are counted only after the commit has ended,
    // when its thread no longer adds to them.
    EXPECT_EQ(std::count(unit.trainer->calls.begin(), unit.trainer->calls.end(), std::string("write 0")), 1);
}
