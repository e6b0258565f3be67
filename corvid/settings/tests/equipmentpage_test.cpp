// The equipment page: the bike list with the bike in use, the editor of
// one bike (what its sensors, wheel and chain rows show and offer), the
// rules of its edits, the checks before a save with their messages, the
// commit of each mode with its texts and marks, Cancel, closing during a
// commit, and a wheel edit of the simulated Finch's second bike.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/equipmentkit.h"
#include "tools/orvod-sim/finch.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/display/displaydata.h"
#include "corvid/settings/display/displaymodel.h"
#include "corvid/settings/display/displaywidget.h"
#include "corvid/settings/equipment/equipmentcontroller.h"
#include "corvid/settings/equipment/equipmentdata.h"
#include "corvid/settings/equipment/equipmenteditwidget.h"
#include "corvid/settings/equipment/equipmentlistwidget.h"
#include "corvid/settings/equipment/equipmentmodel.h"
#include "corvid/settings/equipment/equipmentswidget.h"
#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/settings/widgets/listviewwidget.h"
#include "corvid/ui/corviddialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRgb>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace O = Orvo;
using EquipmentKit::BikeSpec;

// Runs the event loop until `done` holds or 30 s have passed.
bool equipmentPageWaitFor(const std::function<bool()>& done) {
    // Ends on the condition or the deadline, whichever comes first. The 20 ms given to
    // processEvents bounds one pass, so the condition is looked at often, and events queued by
    // other threads for this one are delivered here.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more instead of returning the loop's last view, so a condition met by the final
    // pass of events still counts after the deadline.
    return done();
}

// Answers every message with its one button and keeps what it said.
class EquipmentPageAnswer : public QObject {
public:
    // The timer fires in whatever event loop is running on this thread. That is how it reaches a
    // message shown inside the very call under test, which returns only after the message has been
    // answered.
    EquipmentPageAnswer() {
        connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start(10);
    }
    // Both lists grow by one entry for each message answered, so their size also tells how many
    // messages appeared.
    QStringList titles;
    QStringList texts;

private:
    void answer() {
        // Leaves alone hidden dialogs, other kinds of window and dialogs without an OK button. On
        // most ticks nothing matches and the call does nothing.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CorvidDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            QPushButton* ok = dialog->bottomRow()->buttonBox()->button(QDialogButtonBox::Ok);
            if (!ok)
                continue;
            // The title and the labels are read before the click, because closing the dialog may
            // end its life.
            titles.append(dialog->title());
            QStringList said;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                said.append(label->text());
            // All labels of the dialog end up in one string, so a test looks for its sentence with
            // contains() and not with equality.
            texts.append(said.join(QLatin1Char('|')));
            ok->click();
            // One message per tick. The click can change or destroy top-level windows, so the list
            // taken before it must not be walked any further.
            return;
        }
    }

    QTimer m_timer;
};

// The page as the settings window holds it, over a mounted kit unit.
class EquipmentPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.start());
        unit = EquipmentKit::mountBikes(service, 1);
        ASSERT_NE(unit, nullptr);
        auto* monitor = dynamic_cast<O::Monitor::Abstract*>(unit);
        // Three of the four models get the unit. The sport list gets none, and the test that needs
        // sports fills it with setData instead.
        for (Model* model : {static_cast<Model*>(&equipment), static_cast<Model*>(&inUse),
                             static_cast<Model*>(&display)})
            model->setMonitor(monitor);
        // The signals are recorded in the order they arrive, so a test can compare a whole
        // sequence or just the last entry.
        QObject::connect(&controller, &Controller::setupButtonState,
                         [this](Controller::Buttons visible, Controller::Buttons enabled) {
                             buttons.emplace_back(int(visible), int(enabled));
                         });
        QObject::connect(&controller, &Controller::setupProgressMessage,
                         [this](const QString& text) { messages << text; });
        QObject::connect(&controller, &Controller::setupProgressValue,
                         [this](double value) { progress.push_back(value); });
    }
    // The page is declared after the controller and so is destroyed before it. The controller has
    // to let go of the page while both still exist.
    void TearDown() override { controller.view(nullptr); }

    // Loads the bikes given, then shows the page.
    void show(const std::vector<BikeSpec>& bikes) {
        // The unit must hold the bikes before the loads read them. A test may call this again with
        // other bikes, which replaces what the unit held.
        unit->hold(bikes);
        ASSERT_EQ(equipment.load(), 0);
        ASSERT_EQ(inUse.load(), 0);
        ASSERT_EQ(display.load(), 0);
        controller.view(&page);
        page.resize(600, 500);
        page.show();
    }
    EquipmentListWidget* list() const { return page.listWidget(); }
    EquipmentTabPageWidget* general() const { return page.editWidget()->generalPage(); }
    // Reads the model and not the widgets, so an expectation on it shows that an edit on the page
    // has reached the data.
    const EquipmentItem& item(int i) const {
        return qobject_cast<const EquipmentData*>(equipment.data())->items.at(i);
    }
    // Goes through the bike's button as a user would, which brings the controller into mode 1 with
    // that bike as its current index.
    void open(int bike) { list()->items().at(bike)->pushButton()->click(); }
    void save() {
        // The direct connection runs the slot before invokeMethod returns, so a commit has already
        // begun when the wait starts. When the checks refuse the save, nothing is being committed
        // and the wait ends at once.
        QMetaObject::invokeMethod(&controller, "buttonClickedSaveSlot", Qt::DirectConnection);
        ASSERT_TRUE(equipmentPageWaitFor([this] { return !controller.isCommitting(); }));
    }
    void cancel() { QMetaObject::invokeMethod(&controller, "buttonClickedCancelSlot", Qt::DirectConnection); }
    // A pair of -1 stands for no signal yet. It equals none of the button masks, so a missing
    // signal fails the comparison.
    std::pair<int, int> lastButtons() const { return buttons.empty() ? std::make_pair(-1, -1) : buttons.back(); }

    SyncKit::Service service;
    // Set by SetUp and not deleted by the fixture. Tests reach through it to change the unit's
    // state, to read its log of calls and to plant faults.
    EquipmentKit::BikeUnitFeature* unit = nullptr;
    EquipmentModel equipment;
    EquipmentIndexModel inUse;
    SportListModel sports;
    DisplayModel display;
    // Takes the addresses of the four models and must stay declared after them: members are
    // destroyed in reverse order, so the models outlive it.
    EquipmentController controller{&equipment, &inUse, &sports, &display};
    EquipmentsWidget page;
    // One pair per signal: the visible buttons first, the enabled ones second. (3, 2) means that
    // Save and Cancel are both shown and only Cancel can be pressed.
    std::vector<std::pair<int, int>> buttons;
    QStringList messages;
    // The tests pin three negative values: -1 when a bike is opened, -2 at the end of a good
    // commit and -3 at the end of a failed one.
    std::vector<double> progress;
};

// The masks are sums of bits: Save is 1, Cancel is 2 and both together are 3.
constexpr int kNoButtons = 0;
constexpr int kSaveButton = 1;
constexpr int kCancelButton = 2;
constexpr int kBothButtons = kSaveButton | kCancelButton;

TEST_F(EquipmentPage, TheListShowsTheBikesAndSaveAppearsOnlyWhenTheBikeInUseChanged) {
    // Set before show(), whose loads take the bike in use from the unit; index 1 then comes up as
    // the checked radio button.
    unit->selectable_ = true;
    unit->current_ = 1;
    show({BikeSpec(), BikeSpec(), BikeSpec()});
    EXPECT_EQ(controller.mode(), 0);
    EXPECT_EQ(page.stackedWidget()->currentIndex(), 0);
    ASSERT_EQ(list()->listView()->widgets().size(), 3);
    for (EquipmentListItem* shown : list()->items())
        EXPECT_EQ(shown->pushButton()->text(), "Road");
    EXPECT_TRUE(list()->items().at(1)->radioButton()->isChecked());
    EXPECT_EQ(lastButtons(), std::make_pair(kNoButtons, kNoButtons));
    EXPECT_FALSE(controller.isModified());

    // Save on the unchanged list writes nothing to the unit.
    unit->calls.clear();
    // The log was emptied first, so the calls made by loading do not count.
    save();
    EXPECT_EQ(std::count(unit->calls.begin(), unit->calls.end(), "current 1"), 0);

    // The click changes only the model. The unit stays at bike 1 until the save below.
    list()->items().at(2)->radioButton()->click();
    EXPECT_EQ(qobject_cast<const EquipmentDataIndex*>(inUse.data())->index, 2);
    EXPECT_TRUE(controller.isModified());
    EXPECT_EQ(lastButtons(), std::make_pair(kBothButtons, kBothButtons));
    // Emptied so that the comparison below covers this save alone.
    messages.clear();
    progress.clear();
    save();
    EXPECT_EQ(unit->current_, 2u);
    EXPECT_EQ(messages, (QStringList{"Saving equipment in use...", "Equipment saved"}));
    ASSERT_FALSE(progress.empty());
    // Only the last value is pinned; what comes before it is left open.
    EXPECT_EQ(progress.back(), -2.0);
    EXPECT_TRUE(page.isEnabled());

    // Cancel on the list takes the choice back.
    list()->items().at(0)->radioButton()->click();
    cancel();
    // Cancel goes back to 2 and not to the 1 first loaded, because a successful save makes its
    // choice the new state to return to.
    EXPECT_EQ(qobject_cast<const EquipmentDataIndex*>(inUse.data())->index, 2);
    EXPECT_TRUE(list()->items().at(2)->radioButton()->isChecked());
    EXPECT_FALSE(list()->items().at(0)->radioButton()->isChecked());
}

TEST_F(EquipmentPage, CellsAreReusedAndSizedAndALanguageChangeEmptiesAButtonUntilTheNextUpdate) {
    // The size before any bike is loaded. Filling the list widens the cell from 66 to at least 71
    // and leaves its height of 97 alone.
    EXPECT_EQ(list()->listView()->currentCellSize(), QSize(66, 97));
    show({BikeSpec(), BikeSpec(), BikeSpec(), BikeSpec()});
    ASSERT_EQ(list()->listView()->widgets().size(), 4);
    const QSize cell = list()->listView()->currentCellSize();
    EXPECT_GE(cell.width(), 71);
    EXPECT_EQ(cell.height(), 97);

    EquipmentListItem* third = list()->items().at(2);
    unit->hold({BikeSpec(), BikeSpec()});
    // Loads without show(), so the page has to follow the model's change by itself.
    ASSERT_EQ(equipment.load(), 0);
    EXPECT_EQ(list()->listView()->widgets().size(), 2);
    // The list view drops to two widgets while items() keeps all four cells for reuse. The number
    // of bikes shown must therefore be read from widgets(), not from items().
    EXPECT_EQ(list()->items().size(), 4);
    EXPECT_EQ(list()->items().at(2), third);

    EquipmentListItem* first = list()->items().at(0);
    QSignalSpy retranslated(first, &EquipmentListItem::retranslated);
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers at once and to this item only, so the result can be checked without
    // running the event loop.
    QCoreApplication::sendEvent(first, &change);
    EXPECT_EQ(retranslated.count(), 1);
    // The caption is a bike's name, which the item cannot restore by itself. The fixed label is
    // back at once, while the name returns when the controller fills the list from the model.
    EXPECT_TRUE(first->pushButton()->text().isEmpty());
    EXPECT_EQ(first->label()->text(), "In use");
    controller.retranslate();
    EXPECT_EQ(first->pushButton()->text(), "Road");
}

// A bike's button shows the cycling picture as large as the cell lets it,
// not shrunk to the style's small icon size.
TEST_F(EquipmentPage, ABikesButtonShowsTheBicycleAtItsOwnSize) {
    show({BikeSpec()});
    CustomPushButton* button = list()->items().at(0)->pushButton();
    // Loaded here only for its size, against which the drawn picture is measured.
    const QImage picture(QStringLiteral(":/res/sport_cycling.png"));
    ASSERT_FALSE(picture.isNull());
    const QImage shot = button->grab().toImage();
    // The dark pixels above the caption are the picture's.
    const int above = shot.height() - button->fontMetrics().height() - 4;
    // The box starts inside out, so the first dark pixel sets all four sides. If there is none,
    // right stays at -1 and the assertion after the loops fails.
    int left = shot.width();
    int right = -1;
    int top = above;
    int bottom = -1;
    for (int y = 0; y < above; ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // qGray runs from 0 for black to 255 for white; only pixels below 64 count as drawn.
            if (qGray(shot.pixel(x, y)) >= 64)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, left);
    // Both ends belong to the box, hence the + 1. A picture of 64 by 64, for example, would need
    // dark pixels spanning at least 48 columns and 32 rows.
    EXPECT_GE(right - left + 1, picture.width() * 3 / 4);
    EXPECT_GE(bottom - top + 1, picture.height() / 2);
}

TEST_F(EquipmentPage, OpeningABikeShowsItAndItsViewsWithCancelOnlyUntilAnEdit) {
    BikeSpec second;
    second.name = u"Bead";
    // The unit's wheel is in centimetres and the page's in millimetres, so 209.0 has to show as
    // 2090.
    second.wheel = 209.0;
    show({BikeSpec(), second});
    SportListData withSports;
    SportData road, spin, run;
    road.name = "Road ride";
    // A sport names its bike by a number one above the list index: 2 is the bike at index 1,
    // opened below. Spinning names the first bike and Run has 0, so neither may show up.
    road.equipment = 2;
    spin.name = "Spinning";
    spin.equipment = 1;
    run.name = "Run";
    run.equipment = 0;
    withSports.profiles << road << spin << run;
    // This model has no unit behind it, so the data is handed over directly.
    sports.setData(&withSports);

    messages.clear();
    progress.clear();
    open(1);
    EXPECT_EQ(controller.mode(), 1);
    EXPECT_EQ(controller.currentIndex(), 1);
    EXPECT_EQ(page.stackedWidget()->currentIndex(), 1);
    EXPECT_EQ(page.editWidget()->currentIndex(), 0);
    // The display model moves to the same bike, so that edits of views go to the bike that is
    // open.
    EXPECT_EQ(qobject_cast<const DisplayData*>(display.data())->currentIndex, 1);
    EXPECT_EQ(general()->name(), "Bead");
    EXPECT_EQ(general()->wheelSize(), 2090.0);
    // Opening a bike sends one empty text and the value -1, which replaces whatever an earlier
    // save left there.
    EXPECT_EQ(messages, QStringList{QString()});
    EXPECT_EQ(progress, std::vector<double>{-1.0});
    EXPECT_EQ(lastButtons(), std::make_pair(kBothButtons, kCancelButton));
    // The sports of this bike, in a box the editor keeps hidden.
    ASSERT_EQ(general()->sportsList()->widgets().size(), 1);
    EXPECT_EQ(qobject_cast<CustomPushButton*>(general()->sportsList()->widgets().at(0))->text(), "Road ride");
    EXPECT_TRUE(general()->sportsGroupBox()->isHidden());

    // Setting the value counts as a user's edit here: it reaches the open bike, leaves the other
    // one alone and enables Save.
    general()->wheelSizeSpinBox()->setValue(2120.0);
    EXPECT_EQ(item(1).wheelSize, 2120.0);
    EXPECT_EQ(item(0).wheelSize, 2100.0);
    EXPECT_EQ(lastButtons(), std::make_pair(kBothButtons, kBothButtons));

    // The page's own edits of a name are cut to 14 characters.
    QMetaObject::invokeMethod(&controller, "nameChanged", Qt::DirectConnection,
                              Q_ARG(QString, QStringLiteral("A very long bike name")));
    // Spaces count towards the limit, so the 14 characters end after "bi".
    EXPECT_EQ(item(1).name, "A very long bi");
}

TEST_F(EquipmentPage, SpeedOffTurnsAutoStartOffAndDisablesItsRows) {
    show({BikeSpec()});
    open(0);
    // Both boxes have to be checked first, because a click toggles: on an unchecked box it would
    // switch the sensor on.
    ASSERT_TRUE(general()->speedSensorCheckBox()->isChecked());
    ASSERT_TRUE(general()->autoStartTrainingCheckBox()->isChecked());
    general()->speedSensorCheckBox()->click();
    EXPECT_FALSE(item(0).speedSensorOn);
    // The flag falls in the model as well, not just on the page, so a save would not write auto
    // start without its sensor.
    EXPECT_FALSE(item(0).autoStart);
    EXPECT_FALSE(general()->autoStartTrainingCheckBox()->isChecked());
    EXPECT_FALSE(general()->autoStartTrainingCheckBox()->isEnabled());
    EXPECT_FALSE(general()->wheelSizeSpinBox()->isEnabled());
    EXPECT_FALSE(general()->wheelSizeLabel()->isEnabled());

    // Auto start cannot come back while the speed sensor is off.
    QMetaObject::invokeMethod(&controller, "autoStartTrainingChanged", Qt::DirectConnection, Q_ARG(bool, true));
    // The slot is called directly because a disabled box ignores clicks. The rule therefore has to
    // hold in the controller too.
    EXPECT_FALSE(item(0).autoStart);

    general()->speedSensorCheckBox()->click();
    EXPECT_TRUE(item(0).speedSensorOn);
    EXPECT_TRUE(general()->wheelSizeSpinBox()->isEnabled());
    // Auto start did not come back with the sensor. Had it done so, this click would have switched
    // it off and the next line would fail.
    general()->autoStartTrainingCheckBox()->click();
    EXPECT_TRUE(item(0).autoStart);

    // Power off disables the chain rows.
    general()->powerSensorCheckBox()->click();
    // The chain rows hang on the power sensor as the wheel and auto start hang on the speed
    // sensor.
    EXPECT_FALSE(item(0).powerSensorOn);
    EXPECT_FALSE(general()->chainSpanSpinBox()->isEnabled());
    EXPECT_FALSE(general()->chainWeightLabel()->isEnabled());
}

TEST(EquipmentTabPage, RowsFollowThePresentUsableAndTaughtFlagsAndFillingEmitsNothing) {
    struct Case {
        const char* name;
        // Each case changes a default item, which is then filled into a new page without any
        // controller, and checks the rows that result.
        std::function<void(EquipmentItem&)> set;
        std::function<void(EquipmentTabPageWidget&)> check;
    };
    const std::vector<Case> cases{
        {"power taught, cadence not: the cadence box is offered",
         [](EquipmentItem& i) {
             i.powerSensorTaught = true;
             i.cadenceSensorTaught = false;
         },
         [](EquipmentTabPageWidget& p) {
             // A taught power sensor is enough to offer the cadence box, although no cadence
             // sensor is taught. The speed box has no such help and stays disabled.
             EXPECT_TRUE(p.cadenceSensorCheckBox()->isEnabled());
             EXPECT_TRUE(p.powerSensorCheckBox()->isEnabled());
             EXPECT_FALSE(p.speedSensorCheckBox()->isEnabled());
         }},
        {"nothing taught: no sensor box offered",
         [](EquipmentItem&) {},
         [](EquipmentTabPageWidget& p) {
             // A sensor that is present but not taught leaves its box visible and disabled; the
             // cases that clear a present flag hide it.
             EXPECT_FALSE(p.cadenceSensorCheckBox()->isEnabled());
             EXPECT_FALSE(p.powerSensorCheckBox()->isEnabled());
             EXPECT_FALSE(p.speedSensorCheckBox()->isEnabled());
         }},
        {"no power slot: no chain rows",
         [](EquipmentItem& i) { i.powerSensorPresent = false; },
         [](EquipmentTabPageWidget& p) {
             // Without the slot the sensor's box goes together with the rows that depend on it,
             // and the hidden box is left unchecked.
             EXPECT_TRUE(p.powerSensorCheckBox()->isHidden());
             EXPECT_TRUE(p.chainWeightSpinBox()->isHidden());
             EXPECT_TRUE(p.chainSpanLabel()->isHidden());
             EXPECT_FALSE(p.powerSensorCheckBox()->isChecked());
         }},
        {"an unusable chain length: only its row goes",
         [](EquipmentItem& i) { i.chainLengthUsable = false; },
         [](EquipmentTabPageWidget& p) {
             EXPECT_TRUE(p.chainLengthSpinBox()->isHidden());
             EXPECT_TRUE(p.chainLengthLabel()->isHidden());
             EXPECT_FALSE(p.chainWeightSpinBox()->isHidden());
         }},
        {"no speed slot: no wheel and no auto start",
         [](EquipmentItem& i) { i.speedSensorPresent = false; },
         [](EquipmentTabPageWidget& p) {
             EXPECT_TRUE(p.speedSensorCheckBox()->isHidden());
             EXPECT_TRUE(p.wheelSizeSpinBox()->isHidden());
             EXPECT_TRUE(p.autoStartTrainingCheckBox()->isHidden());
         }},
        {"auto start not offered, wheel unusable",
         [](EquipmentItem& i) {
             // The two flags hide their own rows only; the speed box itself depends on neither.
             i.autoStartSupported = false;
             i.wheelUsable = false;
         },
         [](EquipmentTabPageWidget& p) {
             EXPECT_TRUE(p.autoStartTrainingCheckBox()->isHidden());
             EXPECT_TRUE(p.wheelSizeLabel()->isHidden());
             EXPECT_FALSE(p.speedSensorCheckBox()->isHidden());
         }},
        {"speed off: wheel and auto start disabled",
         [](EquipmentItem& i) {
             // The sensor is taught, so what gets disabled here follows from its being off. The
             // chain span stays enabled because it does not depend on speed.
             i.speedSensorTaught = true;
             i.speedSensorOn = false;
             i.autoStart = false;
         },
         [](EquipmentTabPageWidget& p) {
             EXPECT_FALSE(p.speedSensorCheckBox()->isChecked());
             EXPECT_FALSE(p.wheelSizeSpinBox()->isEnabled());
             EXPECT_FALSE(p.autoStartTrainingCheckBox()->isEnabled());
             EXPECT_TRUE(p.chainSpanSpinBox()->isEnabled());
         }},
    };
    for (const Case& c : cases) {
        // A new page for each case, so nothing hidden or disabled by the case before can be left
        // over.
        EquipmentTabPageWidget page;
        page.show();
        QSignalSpy speed(&page, &EquipmentTabPageWidget::speedSensorChanged);
        QSignalSpy wheel(&page, &EquipmentTabPageWidget::wheelSizeChanged);
        QSignalSpy span(&page, &EquipmentTabPageWidget::chainSpanChanged);
        EquipmentItem item;
        item.name = "Road";
        // Filling puts these values into the boxes. If the page reported that as edits, merely
        // opening a bike would look like a change by the user.
        item.wheelSize = 2096;
        item.chainSpan = 41;
        c.set(item);
        page.setData(item);
        SCOPED_TRACE(c.name);
        c.check(page);
        EXPECT_EQ(page.name(), "Road");
        // Counts cannot be negative, so a sum of zero means that none of the three signals was
        // sent.
        EXPECT_EQ(speed.count() + wheel.count() + span.count(), 0);
    }

    // After filling, the boxes report the user's edits again.
    EquipmentTabPageWidget page;
    EquipmentItem item;
    // Without a taught sensor the box would be disabled, and the click below would do nothing.
    item.speedSensorTaught = true;
    page.setData(item);
    QSignalSpy speed(&page, &EquipmentTabPageWidget::speedSensorChanged);
    QSignalSpy wheel(&page, &EquipmentTabPageWidget::wheelSizeChanged);
    page.speedSensorCheckBox()->click();
    page.wheelSizeSpinBox()->setValue(2000.0);
    EXPECT_EQ(speed.count(), 1);
    EXPECT_EQ(wheel.count(), 1);
}

TEST_F(EquipmentPage, ChecksRunInOrderWithRoundedBoundsAndOneMessageForTheFirstFailure) {
    struct Case {
        const char* name;
        // Applied before the unit is loaded, while `shown` edits the page once the bike is open. A
        // fault can thus come from the stored bike or from the user's input.
        std::function<void(BikeSpec&)> bike;
        std::function<void(EquipmentTabPageWidget&)> shown;
        const char* title; // none: valid
        const char* text;
    };
    // The value is captured by copy, because the function returned is called long after this one
    // has ended.
    const auto spanOf = [](double value) {
        return [value](EquipmentTabPageWidget& p) { p.chainSpanSpinBox()->setValue(value); };
    };
    const auto none = [](EquipmentTabPageWidget&) {};
    const auto plain = [](BikeSpec&) {};
    // A bike without a bike part keeps the default chain bounds.
    const auto defaults = [](BikeSpec& b) { b.hasBike = false; };
    // In the name cases the unit must not be what refuses. A limit of 20 lets the 15 letters
    // through, so the page's own limit of 14 stops them; the blank name gets a character set with
    // a space, so it fails for being blank and not for its characters. An upper limit of 1 makes
    // the name unusable, and its check is skipped.
    const std::vector<Case> cases{
        {"as loaded", plain, none, nullptr, nullptr},
        {"span 60 of 30 to 59.9", defaults, spanOf(60), nullptr, nullptr},
        {"span 61 of 30 to 59.9", defaults, spanOf(61), "Invalid span length",
         "Span length value must be between 30 and 59.9"},
        {"span 29.5 rounds to 30", defaults, spanOf(29.5), nullptr, nullptr},
        {"span 29 of 30", defaults, spanOf(29), "Invalid span length",
         "Span length value must be between 30 and 59.9"},
        {"a 15-letter name", [](BikeSpec& b) { b.name = u"RoadRoadRoadRoa"; b.nameUpper = 20; }, none,
         "Invalid equipment name", "Equipment name must be between 1 and 14 characters in length"},
        {"a blank name", [](BikeSpec& b) { b.name = u"   "; b.characters = u" Road"; }, none,
         "Invalid equipment name", "Equipment name must have a value"},
        {"a character the unit lacks", [](BikeSpec& b) { b.characters = u"Roadx"; b.name = u"Road"; },
         [](EquipmentTabPageWidget& p) { p.bikeNameLabel()->setText("Ro?d"); }, "Invalid character",
         "Equipment name cannot contain the following character: ?"},
        {"an unusable name is not checked", [](BikeSpec& b) { b.nameUpper = 1; }, none, nullptr, nullptr},
        {"wheel 4000 of 1000 to 3999", plain,
         [](EquipmentTabPageWidget& p) { p.wheelSizeSpinBox()->setValue(4000); }, "Invalid wheel size",
         "Wheel size value must be between 1000 and 3999"},
        {"chain weight 100 of 200 to 399", plain,
         [](EquipmentTabPageWidget& p) { p.chainWeightSpinBox()->setValue(100); }, "Invalid chain weight",
         "Chain weight value must be between 200 and 399"},
        {"chain length 250 of 100 to 199", plain,
         [](EquipmentTabPageWidget& p) { p.chainLengthSpinBox()->setValue(250); }, "Invalid chain length",
         "Chain length value must be between 100 and 199"},
        {"wheel and span both out: the wheel is told", plain,
         [](EquipmentTabPageWidget& p) {
             // Both values lie below their lower bounds, 1000 for the wheel. Only the first check
             // that fails is told, and the wheel comes before the span.
             p.wheelSizeSpinBox()->setValue(10);
             p.chainSpanSpinBox()->setValue(10);
         },
         "Invalid wheel size", "Wheel size value must be between 1000 and 3999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BikeSpec spec;
        c.bike(spec);
        // The last case's edits go.
        cancel();
        show({spec});
        open(0);
        c.shown(*general());
        // Must exist before validate() is called, since the message appears inside that call and
        // would otherwise wait for a click.
        EquipmentPageAnswer answer;
        const bool valid = controller.validate();
        if (!c.title) {
            EXPECT_TRUE(valid);
            EXPECT_TRUE(answer.titles.isEmpty());
            continue;
        }
        EXPECT_FALSE(valid);
        // Stops the test here when there was no message, as first() must not be called on an empty
        // list.
        ASSERT_EQ(answer.titles.size(), 1);
        EXPECT_EQ(answer.titles.first(), QString::fromLatin1(c.title));
        EXPECT_TRUE(answer.texts.first().contains(QString::fromLatin1(c.text))) << answer.texts.first().toStdString();
    }

    // A refused check keeps Save from writing anything.
    cancel();
    show({BikeSpec()});
    open(0);
    general()->wheelSizeSpinBox()->setValue(4000);
    // Emptied after opening, so the log can only hold what Save does.
    unit->calls.clear();
    {
        EquipmentPageAnswer answer;
        save();
        EXPECT_EQ(answer.titles.size(), 1);
    }
    EXPECT_TRUE(unit->calls.empty());
    // The editor stays open with the refused value, so the user can correct it.
    EXPECT_EQ(controller.mode(), 1);
}

TEST_F(EquipmentPage, SavingABikeCommitsBothModelsAndReturnsToTheListOrStaysOpenOnFailure) {
    show({BikeSpec(), BikeSpec()});
    open(1);
    general()->wheelSizeSpinBox()->setValue(2105.0);
    // The unit passes the name of a call to this hook. Only the write of the bike at index 1
    // fails; other calls go through.
    unit->fault = [](const std::string& call) {
        if (call == "write 1")
            throw O::Connection::Offline();
    };
    messages.clear();
    progress.clear();
    save();
    // The failed write does not stop the commit: the display settings are still saved, and the
    // failure is told once at the end.
    EXPECT_EQ(messages,
              (QStringList{"Saving equipment data...", "Saving display settings...", "Failed to save equipment"}));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), -3.0);
    // The bike stays open and modified, so the edit is not lost and can be saved again.
    EXPECT_EQ(controller.mode(), 1);
    EXPECT_TRUE(controller.isModified());
    EXPECT_TRUE(page.isEnabled());

    unit->fault = nullptr;
    messages.clear();
    progress.clear();
    // No new edit is made: the one kept after the failure is what gets written now.
    save();
    EXPECT_EQ(messages,
              (QStringList{"Saving equipment data...", "Saving display settings...", "Equipment saved"}));
    EXPECT_EQ(progress.back(), -2.0);
    EXPECT_EQ(controller.mode(), 0);
    // An index of -1 means that no bike is open.
    EXPECT_EQ(controller.currentIndex(), -1);
    EXPECT_EQ(page.stackedWidget()->currentIndex(), 0);
    EXPECT_FALSE(controller.isModified());
    // Read from the unit's own store and not from the model. The page's 2105 mm are 210.5 cm
    // there.
    EXPECT_DOUBLE_EQ(unit->bikes.at(1).bike().value().wheel().perimeter().value().centimeters(), 210.5);
}

TEST_F(EquipmentPage, CancelInTheEditorRestoresTheBikeAndItsViewsAndReturnsToTheList) {
    show({BikeSpec(), BikeSpec()});
    open(0);
    general()->chainSpanSpinBox()->setValue(50.0);
    // addView() takes no bike and works on the display model's current one, so that has to be the
    // bike just opened.
    ASSERT_EQ(qobject_cast<const DisplayData*>(display.data())->currentIndex, 0);
    display.addView();
    ASSERT_TRUE(display.isModified());
    // The kit's bike comes with two views, so the new one makes three; after Cancel there must be
    // two again.
    ASSERT_EQ(qobject_cast<const DisplayData*>(display.data())->bikes.at(0).views.size(), 3);
    ASSERT_TRUE(equipment.isModified());

    // One Cancel has to undo both models: the chain span edit lies in the equipment, the new view
    // in the display settings.
    cancel();
    EXPECT_EQ(controller.mode(), 0);
    EXPECT_EQ(controller.currentIndex(), -1);
    EXPECT_EQ(page.stackedWidget()->currentIndex(), 0);
    EXPECT_FALSE(equipment.isModified());
    EXPECT_FALSE(display.isModified());
    EXPECT_EQ(item(0).chainSpan, 40.0);
    EXPECT_EQ(qobject_cast<const DisplayData*>(display.data())->bikes.at(0).views.size(), 2);
    EXPECT_EQ(list()->listView()->widgets().size(), 2);
}

TEST_F(EquipmentPage, ClosingDuringACommitStopsItAndAnswersReadyForClosing) {
    show({BikeSpec()});
    open(0);
    general()->wheelSizeSpinBox()->setValue(2200.0);
    // Atomic because the unit is written on another thread than the test's. `entered` tells the
    // test that the write has begun, `release` lets it finish.
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    unit->fault = [&](const std::string& call) {
        if (call != "write 0")
            return;
        entered = true;
        // Holds the write of the first bike open, so closing is certain to fall in the middle of
        // the commit and not after it.
        while (!release)
            QThread::yieldCurrentThread();
    };
    QSignalSpy ready(&controller, &Controller::readyForClosing);
    messages.clear();
    // Not save(), which waits for the commit to end; that cannot happen while the write is held.
    QMetaObject::invokeMethod(&controller, "buttonClickedSaveSlot", Qt::DirectConnection);
    ASSERT_TRUE(controller.isCommitting());
    ASSERT_TRUE(equipmentPageWaitFor([&] { return entered.load(); }));
    // The answer is no while a commit runs. The request is remembered, and readyForClosing follows
    // once the commit has stopped.
    EXPECT_FALSE(controller.closeApplication());
    release = true;
    // The hook refers to local variables, so the commit must be over before the test returns. This
    // wait sees to that as well.
    ASSERT_TRUE(equipmentPageWaitFor([&] { return ready.count() == 1; }));
    EXPECT_FALSE(controller.isCommitting());
    // A commit stopped by closing reports neither success nor failure.
    EXPECT_FALSE(messages.contains("Equipment saved"));
    EXPECT_FALSE(messages.contains("Failed to save equipment"));
    EXPECT_TRUE(controller.closeApplication());
}

// The Finch keeps three bikes and the bike in use.
TEST(EquipmentPageOnTheFinch, AWheelEditOfTheSecondBikeIsSavedAndReadBack) {
    constexpr std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
    auto finch = std::make_shared<orvodsim::FinchDevice>();
    SyncKit::Service service;
    HRMLocal* handle = service.mountShared(finch, 1, 6, 1, {0x0f, 0x01}, finch->attachment(release));
    ASSERT_NE(handle, nullptr);
    EquipmentModel equipment;
    EquipmentIndexModel inUse;
    SportListModel sports;
    DisplayModel display;
    // The fixture is not used here, so the models are wired by hand, each getting its monitor
    // before it loads.
    for (Model* model : {static_cast<Model*>(&equipment), static_cast<Model*>(&inUse),
                         static_cast<Model*>(&display)}) {
        model->setMonitor(handle->monitor());
        ASSERT_EQ(model->load(), 0);
    }
    EXPECT_TRUE(qobject_cast<const EquipmentDataIndex*>(inUse.data())->supported);
    ASSERT_EQ(qobject_cast<const EquipmentData*>(equipment.data())->items.size(), 3);
    const EquipmentItem before = qobject_cast<const EquipmentData*>(equipment.data())->items.at(1);
    ASSERT_TRUE(before.wheelUsable);
    // The new size must differ from the stored one, or the model would not count as modified: a
    // stored 2100 gives 2110, anything else gives 2100.
    const double wheel = before.wheelSize == 2100.0 ? 2110.0 : 2100.0;

    EquipmentController controller(&equipment, &inUse, &sports, &display);
    QStringList messages;
    QObject::connect(&controller, &Controller::setupProgressMessage, [&messages](const QString& m) { messages << m; });
    EquipmentsWidget page;
    controller.view(&page);
    page.show();
    page.listWidget()->items().at(1)->pushButton()->click();
    page.editWidget()->generalPage()->wheelSizeSpinBox()->setValue(wheel);
    ASSERT_TRUE(controller.isModified());
    QMetaObject::invokeMethod(&controller, "buttonClickedSaveSlot", Qt::DirectConnection);
    ASSERT_TRUE(equipmentPageWaitFor([&] { return !controller.isCommitting(); }));
    // The list also holds the texts sent while opening and saving, so only the last one is
    // compared.
    EXPECT_EQ(messages.last(), "Equipment saved");
    EXPECT_EQ(controller.mode(), 0);

    // A second model, loaded from the device, so the value compared is the one the Finch kept and
    // not the one still in the edited model.
    EquipmentModel again;
    again.setMonitor(handle->monitor());
    ASSERT_EQ(again.load(), 0);
    const EquipmentData& back = *qobject_cast<const EquipmentData*>(again.data());
    EXPECT_DOUBLE_EQ(back.items.at(1).wheelSize, wheel);
    // The first bike was never edited, so its size in the first model is still the one loaded and
    // serves as the reference.
    EXPECT_DOUBLE_EQ(back.items.at(0).wheelSize,
                     qobject_cast<const EquipmentData*>(equipment.data())->items.at(0).wheelSize);
    // The page is destroyed before the controller here too, so it is detached first.
    controller.view(nullptr);
}

} // namespace
