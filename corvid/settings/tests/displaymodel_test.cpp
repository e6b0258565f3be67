// The bike display page's model: the views of every bike read with the
// types each position may show (on the Finch only those the bike's sensors
// can measure), the repair of edited copies, adding and removing views
// within the bike's bounds, and the write of every bike.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/displaykit.h"

#include "corvid/settings/display/displaydata.h"
#include "corvid/settings/display/displaymodel.h"
#include "corvid/settings/tests/testpage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace O = Orvo;
using DisplayKit::KitElement;
using DisplayKit::KitView;

const QList<int> kDisplayAllTypes = [] {
    QList<int> all;
    for (int t = 0; t <= 30; ++t)
        all << t;
    return all;
}();

QList<int> displayTestWithout(QList<int> values, const QList<int>& dropped) {
    for (int t : dropped)
        values.removeOne(t);
    return values;
}

// A model over a mounted kit unit named as the test asks.
class DisplayModelOnKit : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.start()); }
    void mount(const std::string& name) {
        unit = DisplayKit::mountUnit(service, ++session, name);
        ASSERT_NE(unit, nullptr);
        model.setMonitor(dynamic_cast<O::Monitor::Abstract*>(unit));
    }
    const DisplayData& working() const { return *qobject_cast<const DisplayData*>(model.data()); }
    void edit(const std::function<void(DisplayData&)>& change) {
        DisplayData edited(working());
        change(edited);
        model.setData(&edited);
    }

    SyncKit::Service service;
    std::uint64_t session = 0;
    DisplayKit::EquipmentFeature* unit = nullptr;
    DisplayModel model;
};

// Three positions, every type allowed at each; the first shows Speed, the
// second Cadence Avg, the third Power.
KitView displayTestView() {
    return {{14, DisplayKit::everyType()}, {21, DisplayKit::everyType()}, {28, DisplayKit::everyType()}};
}

TEST_F(DisplayModelOnKit, TheFinchOffersOnlyWhatTheBikesSensorsMeasure) {
    const QList<int> noSpeed{17, 18, 19, 23, 14, 15, 16};
    struct Case {
        const char* name;
        const char* model;
        unsigned int taught;
        QList<int> offered;
        // Index of the first position (Speed) and the third (Power).
        int speedIndex;
        int powerIndex;
    };
    const std::vector<Case> cases{
        {"no sensor", "Finch", 0, displayTestWithout(kDisplayAllTypes, QList<int>{20, 28, 29, 30} + noSpeed), -1, -1},
        {"cadence only", "Finch", DisplayKit::kCadence,
         displayTestWithout(kDisplayAllTypes, QList<int>{28, 29, 30} + noSpeed), -1, -1},
        {"power only", "Finch", DisplayKit::kPower, displayTestWithout(kDisplayAllTypes, noSpeed), -1, 21},
        {"speed only", "Finch", DisplayKit::kSpeed, displayTestWithout(kDisplayAllTypes, {20, 28, 29, 30}), 14, -1},
        {"every sensor", "Finch", DisplayKit::kSpeed | DisplayKit::kCadence | DisplayKit::kPower, kDisplayAllTypes,
         14, 28},
        {"another model takes the device's set", "Heron", 0, kDisplayAllTypes, 14, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mount(c.model);
        unit->bikes_ = {DisplayKit::kitBike({displayTestView()}, 1, 8, c.taught)};
        model.reset();
        ASSERT_EQ(model.load(), 0);
        ASSERT_EQ(working().bikes.size(), 1);
        EXPECT_EQ(working().currentIndex, 0);
        const DisplayView& view = working().bikes[0].views.at(0);
        ASSERT_EQ(view.elements.size(), 3);
        for (const DisplayElement& element : view.elements) {
            EXPECT_EQ(element.choice.values, c.offered);
            EXPECT_TRUE(element.choice.usable);
            EXPECT_TRUE(element.shown);
            EXPECT_EQ(element.choice.names.size(), c.offered.size());
        }
        EXPECT_EQ(view.elements[0].choice.index, c.speedIndex);
        // Cadence Avg stays in every case.
        EXPECT_EQ(view.elements[1].choice.values.at(view.elements[1].choice.index), 21);
        EXPECT_EQ(view.elements[2].choice.index, c.powerIndex);
        // A removed type is not repaired by the load.
        EXPECT_FALSE(model.isModified());
    }
}

TEST_F(DisplayModelOnKit, ASensorSlotWithoutAPairedSensorCountsAsAbsent) {
    mount("Finch");
    // Every slot exists (mask 2 | 4 | 8), none paired: the speed types go.
    unit->bikes_ = {DisplayKit::kitBike({displayTestView()}, 1, 8, 0)};
    ASSERT_EQ(unit->bikes_[0].sensors() & 14u, 14u);
    ASSERT_EQ(model.load(), 0);
    EXPECT_FALSE(working().bikes[0].views[0].elements[0].choice.values.contains(14));
}

TEST_F(DisplayModelOnKit, ReadsEveryBikeWithItsBoundsViewsAndNames) {
    mount("Heron");
    const KitView small{{1, {0, 1, 5}}, {6, {0, 6}}};
    unit->bikes_ = {DisplayKit::kitBike({small, small}, 2, 5, 0), DisplayKit::kitBike({small}, 1, 3, 0),
                    DisplayKit::kitBike({}, 0, 4, 0)};
    ASSERT_EQ(model.load(), 0);
    const DisplayData& data = working();
    ASSERT_EQ(data.bikes.size(), 3);
    EXPECT_EQ(data.bikes[0].lowerBound, 2u);
    EXPECT_EQ(data.bikes[0].upperBound, 5u);
    EXPECT_EQ(data.bikes[0].views.size(), 2);
    EXPECT_EQ(data.bikes[1].views.size(), 1);
    EXPECT_TRUE(data.bikes[2].views.isEmpty());
    const DisplayView& view = data.bikes[0].views[0];
    EXPECT_FALSE(view.checkBoxShown);
    EXPECT_TRUE(view.enabled);
    EXPECT_EQ(view.elements[0].choice.values, (QList<int>{0, 1, 5}));
    EXPECT_EQ(view.elements[0].choice.names, (QStringList{"", "Stopwatch", "Timing view"}));
    EXPECT_EQ(view.elements[0].choice.index, 1);
    EXPECT_EQ(view.elements[1].choice.index, 1);
    EXPECT_EQ(unit->equipmentLog.writes, (std::vector<std::string>{"read 0", "read 1", "read 2"}));
}

TEST_F(DisplayModelOnKit, WithoutBikesOrEquipmentThePageIsEmpty) {
    mount("Heron");
    ASSERT_EQ(model.load(), 0);
    EXPECT_TRUE(working().bikes.isEmpty());
    EXPECT_EQ(working().currentIndex, -1);

    // A unit without the equipment capability.
    DisplayModel bare;
    WatchLogoKit::Unit watch = WatchLogoKit::mountUnit(service, 40);
    ASSERT_NE(watch.monitor, nullptr);
    bare.setMonitor(watch.monitor);
    EXPECT_EQ(bare.load(), 0);
    EXPECT_TRUE(qobject_cast<const DisplayData*>(bare.data())->bikes.isEmpty());
}

// Copies made by hand for the repair rules.
DisplayElement displayTestElement(QList<int> values, int index) {
    DisplayElement element;
    element.choice.usable = true;
    element.choice.values = values;
    element.choice.index = index;
    return element;
}

DisplayData displayTestData(const QList<DisplayElement>& elements) {
    DisplayData data;
    BikeDisplay bike;
    bike.lowerBound = 1;
    bike.upperBound = 8;
    DisplayView view;
    view.elements = elements;
    bike.views << view;
    data.bikes << bike;
    data.currentIndex = 0;
    return data;
}

TEST(DisplayModelNormalize, AnIndexOutsideItsListIsRepaired) {
    struct Case {
        const char* name;
        QList<int> values;
        int index;
        int repaired;
    };
    const std::vector<Case> cases{
        {"to the empty type when allowed", {4, 0, 6}, -1, 1},
        {"past the end, to the empty type", {4, 6, 0}, 3, 2},
        {"to the first type without an empty one", {4, 6}, -1, 0},
        {"nothing to choose", {}, -1, -1},
        {"a valid index stays", {4, 6}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the second place, so that the first place's rule leaves it alone.
        DisplayData data = displayTestData({displayTestElement({1, 2}, 0), displayTestElement(c.values, c.index)});
        DisplayModel::normalize(data);
        EXPECT_EQ(data.bikes[0].views[0].elements[1].choice.index, c.repaired);
    }
}

TEST(DisplayModelNormalize, AWholeViewTypeFirstHidesTheOtherPositions) {
    struct Case {
        int first;
        bool othersShown;
    };
    for (const Case& c : std::vector<Case>{{5, false}, {13, false}, {1, true}, {0, true}}) {
        SCOPED_TRACE(c.first);
        QList<DisplayElement> elements{displayTestElement({0, 1, 5, 13}, QList<int>{0, 1, 5, 13}.indexOf(c.first)),
                                       displayTestElement({0, 6}, 1), displayTestElement({0, 7}, 1)};
        // Shown flags opposite to the expected ones, so that each is set.
        elements[1].shown = !c.othersShown;
        elements[2].shown = !c.othersShown;
        DisplayData data = displayTestData(elements);
        DisplayModel::normalize(data);
        const DisplayView& view = data.bikes[0].views[0];
        EXPECT_TRUE(view.elements[0].shown);
        EXPECT_EQ(view.elements[1].shown, c.othersShown);
        EXPECT_EQ(view.elements[2].shown, c.othersShown);
    }
}

TEST_F(DisplayModelOnKit, EditsAreRepairedAndCopiesEqualButForTheBikeShownOrFlagsAreDropped) {
    mount("Heron");
    unit->bikes_ = {DisplayKit::kitBike({{{1, {0, 1, 5}}, {6, {0, 6}}}}, 1, 8, 0),
                    DisplayKit::kitBike({{{1, {0, 1, 5}}, {6, {0, 6}}}}, 1, 8, 0)};
    ASSERT_EQ(model.load(), 0);
    QSignalSpy changed(&model, &Model::dataChanged);

    edit([](DisplayData& d) {
        d.currentIndex = 1;
        d.bikes[0].views[0].elements[1].shown = false;
        d.bikes[0].views[0].elements[0].choice.names = QStringList{"a", "b", "c"};
    });
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(working().currentIndex, 0);
    EXPECT_FALSE(model.isModified());

    // Timing view first: the second position is hidden in the working copy.
    edit([](DisplayData& d) { d.bikes[0].views[0].elements[0].choice.index = 2; });
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(model.isModified());
    EXPECT_FALSE(working().bikes[0].views[0].elements[1].shown);
    EXPECT_EQ(working().bikes[0].views[0].elements[0].choice.names.size(), 3);

    // An index outside the list becomes the empty type, which the unit holds
    // nowhere yet: a change.
    edit([](DisplayData& d) { d.bikes[1].views[0].elements[1].choice.index = 7; });
    EXPECT_EQ(working().bikes[1].views[0].elements[1].choice.index, 0);

    // Back to what the unit holds: not modified any more.
    edit([](DisplayData& d) {
        d.bikes[0].views[0].elements[0].choice.index = 1;
        d.bikes[1].views[0].elements[1].choice.index = 1;
    });
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(working().bikes[0].views[0].elements[1].shown);
}

TEST_F(DisplayModelOnKit, ChangingTheBikeShownNeverMarksThePage) {
    mount("Heron");
    unit->bikes_ = {DisplayKit::kitBike({displayTestView()}, 1, 8, 0),
                    DisplayKit::kitBike({displayTestView()}, 1, 8, 0)};
    ASSERT_EQ(model.load(), 0);
    model.setCurrentIndex(1);
    EXPECT_EQ(working().currentIndex, 1);
    EXPECT_EQ(model.deviceCopy()->currentIndex, 1);
    EXPECT_FALSE(model.isModified());

    edit([](DisplayData& d) { d.bikes[1].views[0].elements[0].choice.index = 3; });
    ASSERT_TRUE(model.isModified());
    model.setCurrentIndex(0);
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(working().bikes[1].views[0].elements[0].choice.index, 3);
}

TEST_F(DisplayModelOnKit, ViewsAreAddedBelowTheUpperBoundAndRemovedByPosition) {
    mount("Heron");
    const KitView first{{1, {0, 1, 4}}};
    const KitView second{{4, {0, 1, 4}}};
    unit->bikes_ = {DisplayKit::kitBike({first, second}, 2, 3, 0), DisplayKit::kitBike({}, 0, 1, 0)};
    ASSERT_EQ(model.load(), 0);
    QSignalSpy changed(&model, &Model::dataChanged);

    // A copy of the last view is appended.
    model.addView();
    ASSERT_EQ(working().bikes[0].views.size(), 3);
    EXPECT_EQ(working().bikes[0].views[2], working().bikes[0].views[1]);
    EXPECT_TRUE(model.isModified());
    // At the upper bound nothing happens.
    const int before = changed.count();
    model.addView();
    EXPECT_EQ(working().bikes[0].views.size(), 3);
    EXPECT_EQ(changed.count(), before);

    // Removal does not check the lower bound; a position outside the list
    // changes nothing.
    model.removeView(0);
    model.removeView(0);
    ASSERT_EQ(working().bikes[0].views.size(), 1);
    EXPECT_EQ(working().bikes[0].views[0].elements[0].choice.values.at(working().bikes[0].views[0].elements[0].choice.index), 4);
    const int afterRemovals = changed.count();
    model.removeView(5);
    model.removeView(-1);
    EXPECT_EQ(changed.count(), afterRemovals);

    // A bike without views gets a new empty one.
    model.setCurrentIndex(1);
    model.addView();
    ASSERT_EQ(working().bikes[1].views.size(), 1);
    EXPECT_FALSE(working().bikes[1].views[0].enabled);
    EXPECT_FALSE(working().bikes[1].views[0].checkBoxShown);
    EXPECT_TRUE(working().bikes[1].views[0].elements.isEmpty());

    // Without a bike shown, neither does anything.
    model.setCurrentIndex(-1);
    const int withoutBike = changed.count();
    model.addView();
    model.removeView(0);
    EXPECT_EQ(changed.count(), withoutBike);
}

TEST_F(DisplayModelOnKit, SaveReadsEachProfileAgainAndWritesEveryBike) {
    mount("Finch");
    const KitView view{{14, {0, 1, 14}}, {28, {28}}, {6, {0, 6, 7}}};
    unit->bikes_ = {DisplayKit::kitBike({view}, 1, 4, 0), DisplayKit::kitBike({view, view}, 1, 4, 0)};
    ASSERT_EQ(model.load(), 0);
    // Power is the only type of the middle position, and the bike has no
    // power sensor: nothing is left to choose there.
    ASSERT_TRUE(working().bikes[0].views[0].elements[1].choice.values.isEmpty());
    ASSERT_EQ(working().bikes[0].views[0].elements[0].choice.index, -1);

    edit([](DisplayData& d) {
        d.bikes[0].views[0].elements[2].choice.index = 2;
        d.bikes[1].views.removeAt(0);
    });
    unit->equipmentLog.writes.clear();
    const SettingsLogWatch saving;
    ASSERT_EQ(model.save(), 0) << saving.added().toStdString();
    EXPECT_EQ(unit->equipmentLog.writes,
              (std::vector<std::string>{"read 0", "write 0", "read 1", "write 1"}));
    // The edit made the repair of the first position: type 0; the position
    // without choices keeps the unit's own type.
    EXPECT_EQ(DisplayKit::kitType(*unit, 0, 0, 0), 0u);
    EXPECT_EQ(DisplayKit::kitType(*unit, 0, 0, 1), 28u);
    EXPECT_EQ(DisplayKit::kitType(*unit, 0, 0, 2), 7u);
    EXPECT_EQ(unit->bikes_[1].display().views(), 1u);
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(saving.added().contains(QStringLiteral("[TC] DisplayModel saving completed")));
}

TEST_F(DisplayModelOnKit, AWriteRefusedByTheUnitLeavesThePageModified) {
    mount("Heron");
    const KitView view{{1, {0, 1, 4}}};
    unit->bikes_ = {DisplayKit::kitBike({view}, 1, 4, 0), DisplayKit::kitBike({view}, 1, 4, 0)};
    ASSERT_EQ(model.load(), 0);
    edit([](DisplayData& d) {
        d.bikes[0].views[0].elements[0].choice.index = 2;
        d.bikes[1].views[0].elements[0].choice.index = 2;
    });
    unit->equipmentLog.failing = "write 1";
    const SettingsLogWatch saving;
    EXPECT_EQ(model.save(), -1);
    // The first bike was written before the refusal.
    EXPECT_EQ(DisplayKit::kitType(*unit, 0, 0, 0), 4u);
    EXPECT_EQ(DisplayKit::kitType(*unit, 1, 0, 0), 1u);
    EXPECT_TRUE(model.isModified());
    EXPECT_TRUE(saving.added().contains(QStringLiteral("[TC] DisplayModel saving failed with exception: ")));
}

} // namespace
