// The Sport Profiles page: which sub-page is in front and what each switch
// loads, the hide choice of the last visible sport, the window's Save and
// Cancel passed to the sub-page in front, and deleting a sport with its
// question, its commit and its result, over the sport kit's unit.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/settingstestkit.h"
#include "corvid/settings/tests/sportkit.h"
#include "tools/orvod-sim/heron.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/equipment/equipmentmodel.h"
#include "corvid/settings/sport/selectsporticonwidget.h"
#include "corvid/settings/sport/displaysettingsmodel.h"
#include "corvid/settings/sport/displaysettingswidget.h"
#include "corvid/settings/sport/sportaddwidget.h"
#include "corvid/settings/sport/sporteditcontroller.h"
#include "corvid/settings/sport/sporteditwidget.h"
#include "corvid/settings/sport/sportlistcontroller.h"
#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportlistwidget.h"
#include "corvid/settings/sport/sportmodel.h"
#include "corvid/settings/sport/sportscontroller.h"
#include "corvid/settings/sport/sportswidget.h"
#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/ui/clickablelabel.h"
#include "corvid/ui/corvidadopteddialog.h"
#include "corvid/ui/resources.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

// The page as the settings window holds it, over the sport kit's unit with
// one preset and two user sports and two bikes, its models loaded; Save
// requests of the page end in its Save slot, as the window's do.
class SportsPageOnKit : public SportKit::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure is looked up
        // here. Without this return the next lines would use a unit whose mounting may have
        // failed.
        if (HasFatalFailure())
            return;
        // The order fixes the indexes the tests use: Running at 0 is the preset, Trail at 1 and
        // Hills at 2 are the user sports.
        unit.trainer->hold({named(u"Running"), named(u"Trail"), named(u"Hills")}, 1, 8);
        unit.bikes->addBike(true, true, true, true);
        unit.bikes->addBike(true, true, true, true);
        sportList.setMonitor(unit.monitor);
        equipment.setMonitor(unit.monitor);
        // Both loads come after setMonitor, because a model without a monitor has no unit to read.
        // Zero means success, and a failure stops the test before a controller is built over
        // unloaded lists.
        ASSERT_EQ(sportList.load(), 0);
        ASSERT_EQ(equipment.load(), 0);
        controller = std::make_unique<SportsController>(&sportList, &equipment, new DisplaySettingsModel);
        controller->monitor(unit.monitor);
        controller->setView(&view);
        // A confirmed delete asks for a save through this signal and the connection leads it back
        // into the page's own Save slot. Without it the sport stays marked as deleted and nothing
        // is committed, which the Cancel test below makes use of.
        QObject::connect(controller.get(), &SportsController::saveSportListRequest, controller.get(),
                         &SportsController::buttonClickedSaveSlot);
        // The recorders are connected after setView, so whatever the controller announces during
        // the setup is not in texts, values or ready, and tests can compare the complete lists.
        QObject::connect(controller.get(), &Controller::setupProgressMessage,
                         [this](const QString& m) { texts << m; });
        QObject::connect(controller.get(), &Controller::setupProgressValue, [this](double v) { values << v; });
        QObject::connect(controller.get(), &Controller::readyForClosing, [this] { ++ready; });
    }

    // Builds a profile that differs from the kit's default spec in its name alone. The new name
    // accepts 0 to 14 characters and takes over what set() of the replaced name returns.
    static Orvo::Sport::Profile named(const std::u16string& name) {
        SportKit::ProfileSpec spec;
        SportKit::replace(spec.name, Orvo::Limited<std::u16string>(
                                         name, Orvo::Limited<std::u16string>::Length(0, 14), spec.name.set()));
        return spec.build();
    }
    // The data is fetched from the model on each call, so a test sees the list as it is now, also
    // after a commit or a reload. The cast relies on the model holding SportListData; another type
    // would give null here.
    const SportListData& sports() const { return *qobject_cast<const SportListData*>(sportList.data()); }
    // This is the edit page's own copy of a sport. A name typed there shows up here at once, but
    // in sports() not before it has been saved.
    const SportData& edited() const {
        return *qobject_cast<const SportData*>(controller->editSportModel()->data());
    }
    void typeEditName(const QString& name) {
        auto* field = view.sportEditWidget()->findChild<QLineEdit*>(QStringLiteral("lineEditSportName"));
        // With the old name selected the first key replaces it; otherwise the typed text would be
        // added to it. Key events also make the field report a user's edit, which setting the text
        // from code would not do.
        field->selectAll();
        QTest::keyClicks(field, name);
    }

    // The view and the models stand before the controller because members are destroyed in reverse
    // order: the controller works on pointers to them and has to go first.
    SportsWidget view;
    SportListModel sportList;
    EquipmentModel equipment;
    std::unique_ptr<SportsController> controller;
    QStringList texts;
    QList<double> values;
    int ready = 0;
};

} // namespace

// Pages are numbered 0 for the list, 1 for editing, 2 for adding and 3 for the training views. The
// controller and the view each report a current page, so both are checked after a switch. What a
// switch loads depends on where the user comes from.
TEST_F(SportsPageOnKit, TheListIsInFrontAndTheSubPagesFollowTheUser) {
    EXPECT_EQ(controller->currentPage(), 0);
    EXPECT_EQ(view.currentPage(), 0);
    EXPECT_EQ(view.sportListWidget()->shownButtons().size(), 3);

    view.sportListWidget()->shownButtons().at(1)->click();
    EXPECT_EQ(controller->currentPage(), 1);
    EXPECT_EQ(view.currentPage(), 1);
    EXPECT_EQ(edited().name, QStringLiteral("Trail"));

    // Returning from the training views keeps the edit.
    typeEditName(QStringLiteral("Trails"));
    EXPECT_TRUE(controller->isModified());
    controller->displaySettingsShow();
    EXPECT_EQ(view.currentPage(), 3);
    // The training views alone count there.
    EXPECT_FALSE(controller->isModified());
    controller->displaySettingsChanged(false);
    EXPECT_EQ(view.currentPage(), 1);
    EXPECT_EQ(edited().name, QStringLiteral("Trails"));
    EXPECT_TRUE(controller->isModified());

    // Entering from the list reloads the sport.
    controller->viewActivated();
    // Going back to the list drops the unsaved "Trails". The list still holds "Trail", and that is
    // what the next sportChange(1) loads into the edit page.
    EXPECT_EQ(view.currentPage(), 0);
    EXPECT_FALSE(controller->isModified());
    controller->sportChange(1);
    EXPECT_EQ(edited().name, QStringLiteral("Trail"));
    EXPECT_FALSE(controller->isModified());

    // The "Sport Profile List" link of the sub-pages leads back.
    QSignalSpy back(&view, &SportsWidget::backToSportListClicked);
    // Calling the label's signal stands in for a click. The links of the edit page and the add
    // page both end in the same signal of the view, hence a count of 2 for one click on each.
    view.sportEditWidget()->findChild<ClickableLabel*>(QStringLiteral("labelSportList"))->clicked();
    view.sportAddWidget()->sportListLabel()->clicked();
    EXPECT_EQ(back.count(), 2);
}

TEST_F(SportsPageOnKit, TheAddPageStartsOnTheListsNewSport) {
    view.sportListWidget()->addButton()->click();
    EXPECT_EQ(controller->currentPage(), 2);
    EXPECT_EQ(view.currentPage(), 2);
    const auto& added = *qobject_cast<const SportData*>(controller->addSportModel()->data());
    // The new sport gets the index after the last one, 3 for a list of 0 to 2, and its suggested
    // name counts from one, so it ends in 4.
    EXPECT_EQ(added.index, 3);
    EXPECT_EQ(added.name, QStringLiteral("Sport name 4"));
    // The suggested name is the starting point and not an edit, so leaving right away loses
    // nothing. Choosing a sport type below is the first real change.
    EXPECT_FALSE(controller->isModified());
    view.sportAddWidget()->findChild<QPushButton*>(QStringLiteral("buttonSwimming"))->click();
    EXPECT_TRUE(controller->isModified());
    // The window's Cancel reaches the add page, which returns to the list.
    QMetaObject::invokeMethod(controller.get(), "buttonClickedCancelSlot", Qt::DirectConnection);
    EXPECT_EQ(controller->currentPage(), 0);
    EXPECT_FALSE(controller->addSportModel()->isModified());
    EXPECT_EQ(sports().profiles.size(), 3);
}

TEST_F(SportsPageOnKit, ASavedEditGoesIntoTheList) {
    controller->sportChange(2);
    typeEditName(QStringLiteral("Peaks"));
    // The spy has to exist before Save is called, or a signal sent early would be missed and the
    // wait below would run out.
    QSignalSpy changed(controller->editController(), &SportEditController::changed);
    // A direct connection runs the slot inside this call, so the save has been started when the
    // next line begins to wait for its end.
    QMetaObject::invokeMethod(controller.get(), "buttonClickedSaveSlot", Qt::DirectConnection);
    ASSERT_TRUE(SettingsTestKit::settle([&changed] { return changed.count() == 1; }));
    EXPECT_EQ(texts.last(), QStringLiteral("Sports saved"));
    EXPECT_EQ(controller->currentPage(), 0);
    // The new name must arrive in three places: the list in memory, the profile the unit holds,
    // and the reference behind isModified(). If the reference were left behind, the saved list
    // would still count as changed.
    EXPECT_EQ(sports().profiles.at(2).name, QStringLiteral("Peaks"));
    EXPECT_EQ(unit.trainer->held.at(2)->name().value(), u"Peaks");
    EXPECT_FALSE(sportList.isModified());
}

TEST_F(SportsPageOnKit, DeletingAsksFirstAndReportsTheResult) {
    {
        // This object answers the question with 0, a refusal, and records its text and title. The
        // block ends its life before the agreeing one is set up.
        SettingsTestKit::Answers no(0);
        controller->sportDelete(1);
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_EQ(no.texts.first(), QStringLiteral("Are you sure you want to delete Trail?"));
        EXPECT_TRUE(no.titles.first().isEmpty());
        EXPECT_FALSE(controller->isCommitting());
        EXPECT_FALSE(sportList.isModified());
    }
    SettingsTestKit::Answers yes(1);
    // Calls recorded so far, such as those of the loads in SetUp, are dropped, so that an "erase
    // 1" found below belongs to this delete.
    unit.trainer->calls.clear();
    controller->sportDelete(1);
    // The list is locked as soon as the commit starts. This has to be checked before settle, since
    // the end of the commit unlocks it again.
    EXPECT_FALSE(view.sportListWidget()->isEnabled());
    ASSERT_TRUE(SettingsTestKit::settle([this] { return !controller->isCommitting(); }));
    // The whole list of texts is compared, which also shows that the refused question before it
    // left no message.
    EXPECT_EQ(texts, (QStringList{"Deleting sport...", "Trail deleted"}));
    // The last progress value tells the outcome: -2.0 marks success here, -3.0 marks the failure
    // in the next test.
    EXPECT_EQ(values.last(), -2.0);
    EXPECT_TRUE(view.sportListWidget()->isEnabled());
    EXPECT_NE(std::find(unit.trainer->calls.begin(), unit.trainer->calls.end(), "erase 1"),
              unit.trainer->calls.end());
    ASSERT_EQ(sports().profiles.size(), 2);
    // Hills moves from index 2 to 1 once Trail is gone, so an index kept from before a delete may
    // name another sport afterwards.
    EXPECT_EQ(sports().profiles.at(1).name, QStringLiteral("Hills"));
    EXPECT_EQ(view.sportListWidget()->shownButtons().size(), 2);
}

TEST_F(SportsPageOnKit, AFailedDeleteBringsTheSportBack) {
    // The unit's fault hook sees the text of each call. Searching backwards from position 0 can
    // match at the very start alone, so this is a prefix test: "erase 2" throws, calls with
    // another beginning pass.
    unit.trainer->fault = [](const std::string& call) {
        if (call.rfind("erase", 0) == 0)
            throw Orvo::Exception::Unsupported<>();
    };
    SettingsTestKit::Answers yes(1);
    controller->sportDelete(2);
    ASSERT_TRUE(SettingsTestKit::settle([this] { return !controller->isCommitting(); }));
    EXPECT_EQ(texts.last(), QStringLiteral("Failed to delete Hills"));
    EXPECT_EQ(values.last(), -3.0);
    ASSERT_EQ(sports().profiles.size(), 3);
    // A delete first sets this flag and keeps the profile in the list. After a failure the flag
    // has to be cleared again, or the list would stay modified and show two buttons instead of
    // three.
    EXPECT_FALSE(sports().profiles.at(2).deleted);
    EXPECT_FALSE(sportList.isModified());
    EXPECT_EQ(view.sportListWidget()->shownButtons().size(), 3);
}

TEST_F(SportsPageOnKit, OnlyUserSportsCanBeDeleted) {
    // The prepared answer would agree to a delete, so the empty list of questions below proves
    // that each request was turned down before anything was asked.
    SettingsTestKit::Answers yes(1);
    // The Delete key with no sport chosen, a preset, and past the list.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    emit view.sportListWidget()->buttonPressed(&press);
    controller->sportDelete(0);
    // The last valid index is 2, so 3 is the first one past the list.
    controller->sportDelete(3);
    EXPECT_TRUE(yes.texts.isEmpty());
    EXPECT_FALSE(controller->isCommitting());
    EXPECT_FALSE(sportList.isModified());
    EXPECT_TRUE(texts.isEmpty());
}

TEST_F(SportsPageOnKit, ACloseDuringTheDeleteEndsInReadyForClosing) {
    // Two promises steer the commit: entered tells the test that the erase has reached the unit,
    // release lets it go on. Between the two the delete is known to be running, without relying on
    // timing.
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<bool> held{false};
    unit.trainer->fault = [&](const std::string& call) {
        // The exchange lets just the first erase stop here. A second one would set the same
        // promise again, which throws.
        if (call.rfind("erase", 0) != 0 || held.exchange(true))
            return;
        entered.set_value();
        gate.wait();
    };
    SettingsTestKit::Answers yes(1);
    controller->sportDelete(1);
    // The wait runs no events in this thread, so the erase must be reached in another one. The
    // time limit turns a delete that never starts into a failure instead of a hang.
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // False means "not yet": the page still has a commit running and announces readyForClosing
    // when that has ended.
    EXPECT_FALSE(controller->closeApplication());
    release.set_value();
    ASSERT_TRUE(SettingsTestKit::settle([this] { return ready == 1; }));
    EXPECT_FALSE(controller->isCommitting());
    // The delete finishes, but a page that is closing reports neither success nor failure. With
    // nothing running any more, closeApplication then agrees at once.
    EXPECT_FALSE(texts.contains(QStringLiteral("Trail deleted")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Failed to delete Trail")));
    EXPECT_TRUE(controller->closeApplication());
}

TEST_F(SportsPageOnKit, CancelOnTheListRevertsADeletionTheWindowDiscarded) {
    // The window offers Discard instead of Save (a lost connection): the
    // request goes nowhere and Cancel reaches the list.
    QObject::disconnect(controller.get(), &SportsController::saveSportListRequest, controller.get(),
                        &SportsController::buttonClickedSaveSlot);
    SettingsTestKit::Answers yes(1);
    controller->sportDelete(1);
    // With the save request cut off, the deletion remains a mark on the profile, which still sits
    // at index 1. That is why Cancel can undo it by reverting the list, with no need to reach the
    // unit.
    EXPECT_TRUE(sports().profiles.at(1).deleted);
    QMetaObject::invokeMethod(controller.get(), "buttonClickedCancelSlot", Qt::DirectConnection);
    EXPECT_FALSE(sports().profiles.at(1).deleted);
    EXPECT_FALSE(sportList.isModified());
}

TEST_F(SportsPageOnKit, AUnitSystemChangeReachesEveryProfile) {
    controller->onUnitSystemChanged(QLocale::ImperialSystem);
    // The preset is included, and the change counts as an edit of the list, so it stays pending
    // until it is saved or reverted.
    for (const SportData& sport : sports().profiles)
        EXPECT_EQ(sport.unitSystem, int(QLocale::ImperialSystem));
    EXPECT_TRUE(sportList.isModified());
}

namespace {

// The page over a list in memory: which sports the hide choice may hide.
class SportsPageHiding : public ::testing::Test {
protected:
    // Replaces the list with one sport per flag, a true flag meaning that the sport is already
    // hidden. The model gets a pointer to a local object and has to take over its contents before
    // this returns.
    void open(const QList<bool>& hidden) {
        SportListData data;
        for (int i = 0; i < hidden.size(); ++i) {
            SportData sport;
            sport.name = QStringLiteral("Sport %1").arg(i);
            sport.hideSportSelection = hidden.at(i);
            sport.icon = QImage(4, 4, QImage::Format_ARGB32);
            data.profiles << sport;
        }
        data.maxCount = 8;
        sportList.setData(&data);
    }
    bool hideEnabledFor(int index) {
        // Going to the list first makes each sportChange an entry from the list, which loads the
        // sport afresh. Otherwise the edit page of the case before could still be in front.
        controller.viewActivated();
        controller.sportChange(index);
        return view.sportEditWidget()->findChild<QCheckBox*>(QStringLiteral("checkBoxHideSportSelection"))->isEnabled();
    }

    SportsWidget view;
    SportListModel sportList;
    EquipmentModel equipment;
    // Declared last, so it is destroyed before the view and the models it points to.
    SportsController controller{&sportList, &equipment, new DisplaySettingsModel};
};

} // namespace

TEST_F(SportsPageHiding, TheLastVisibleSportCannotBeHidden) {
    controller.setView(&view);
    struct Case {
        QList<bool> hidden;
        int index;
        bool enabled;
    };
    // The choice is barred when the edited sport is visible and no other one is. With {false,
    // true}, sport 0 is the last visible one and is locked, while sport 1 is already hidden and
    // must stay free so it can be shown again. With {false, false, true}, hiding sport 1 still
    // leaves sport 0.
    const Case cases[] = {
        {{false, false}, 0, true},
        {{false, true}, 0, false},
        {{false, true}, 1, true},
        {{true, true, false}, 2, false},
        {{false, false, true}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.hidden) + " editing " + std::to_string(c.index));
        open(c.hidden);
        EXPECT_EQ(hideEnabledFor(c.index), c.enabled);
    }
}

TEST_F(SportsPageHiding, SwitchingViewsLeavesTheOldOneAlone) {
    open({false, false});
    controller.setView(&view);
    SportsWidget other;
    controller.setView(&other);
    // A new SportsWidget starts on page 3, as the next test shows, so a 0 here means that setView
    // has put the controller's current page in front.
    EXPECT_EQ(other.currentPage(), 0);
    // The old view's clicks reach nobody.
    view.sportListWidget()->shownButtons().at(1)->click();
    EXPECT_EQ(controller.currentPage(), 0);
    other.sportListWidget()->shownButtons().at(1)->click();
    EXPECT_EQ(controller.currentPage(), 1);
    EXPECT_EQ(other.currentPage(), 1);
    EXPECT_EQ(controller.currentSportIndex(), 1);
}

TEST(SportsWidgetPages, OnlyAnotherPageOfTheStackIsShown) {
    SportsWidget widget;
    EXPECT_EQ(widget.currentPage(), 3);
    ASSERT_EQ(widget.pages().size(), 4);
    EXPECT_EQ(widget.pages().at(0), widget.sportListWidget());
    EXPECT_EQ(widget.pages().at(1), widget.sportEditWidget());
    EXPECT_EQ(widget.pages().at(2), widget.sportAddWidget());
    EXPECT_EQ(widget.pages().at(3), static_cast<QWidget*>(widget.displaySettingsWidget()));
    // Below the range, past its end, and the page already in front: after these the widget must
    // still be on page 3.
    for (int index : {-1, 4, 3})
        widget.setCurrentPage(index);
    EXPECT_EQ(widget.currentPage(), 3);
    widget.setCurrentPage(1);
    EXPECT_EQ(widget.currentPage(), 1);
}

TEST(SportsPageOnTheHeron, ANewSportIsWrittenAndTheListReadBack) {
    initCorvidResources();
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    // A fixed clock gives the simulated device the same time in each run.
    heron->setClock(orvodsim::Civil{2010, 3, 1, 12, 0, 0}, true);
    SyncKit::Service service;
    HRMLocal* handle = SettingsTestKit::mountHeron(service, heron);
    ASSERT_NE(handle, nullptr);
    SportListModel sportList;
    EquipmentModel equipment;
    sportList.setMonitor(handle->monitor());
    equipment.setMonitor(handle->monitor());
    ASSERT_EQ(sportList.load(), 0);
    ASSERT_EQ(equipment.load(), 0);
    SportsController controller(&sportList, &equipment, new DisplaySettingsModel);
    controller.monitor(handle->monitor());
    SportsWidget view;
    controller.setView(&view);
    QStringList texts;
    QObject::connect(&controller, &Controller::setupProgressMessage, [&texts](const QString& m) { texts << m; });

    view.sportListWidget()->addButton()->click();
    ASSERT_EQ(controller.currentPage(), 2);
    view.sportAddWidget()->findChild<QPushButton*>(QStringLiteral("buttonCycling"))->click();
    view.sportAddWidget()->nameEdit()->selectAll();
    QTest::keyClicks(view.sportAddWidget()->nameEdit(), QStringLiteral("Gravel"));
    // The chooser would wait for a user, so a function answers in its place: it clicks the second
    // icon and hands back the result the chooser then holds.
    SelectSportIconWidget::setAnswer([](SelectSportIconWidget& chooser) {
        chooser.iconButtons().at(1)->click();
        return chooser.result();
    });
    view.sportAddWidget()->iconButton()->click();
    // The answer is set on the class and not on one chooser, so it would also serve later tests if
    // it were not taken away here.
    SelectSportIconWidget::setAnswer(nullptr);
    // Any question during the save would be recorded here, so the empty list below shows that a
    // new sport is written without asking.
    SettingsTestKit::Answers none(1);
    QMetaObject::invokeMethod(&controller, "buttonClickedSaveSlot", Qt::DirectConnection);
    // The page returns to the list when the save has succeeded, which makes it a usable sign for
    // the end of the commit.
    ASSERT_TRUE(SettingsTestKit::settle([&controller] { return controller.currentPage() == 0; }));
    EXPECT_TRUE(none.texts.isEmpty()) << none.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts.last(), QStringLiteral("Sports saved"));
    // The device started with five sports, so the new one makes six and sits at index 5. The count
    // comes from the simulated device itself, the name and type below from the list after it was
    // read back.
    EXPECT_EQ(heron->sports().count, 6u);
    const SportListData& list = *qobject_cast<const SportListData*>(sportList.data());
    ASSERT_EQ(list.profiles.size(), 6);
    EXPECT_EQ(list.profiles.at(5).name, QStringLiteral("Gravel"));
    EXPECT_EQ(list.profiles.at(5).type, SportTypeCycling);
    EXPECT_FALSE(sportList.isModified());
    EXPECT_EQ(view.sportListWidget()->shownButtons().size(), 6);
}
