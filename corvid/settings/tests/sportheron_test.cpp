// The sport models end to end on the simulator's Heron: the list with its
// presets, capacity and narrowed training views, and what a save of one
// sport sends.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/settingstestkit.h"
#include "corvid/sync/tests/synckit.h"
#include "tools/orvod-sim/heron.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportmodel.h"
#include "corvid/settings/tests/testpage.h"
#include "corvid/ui/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Runs the sport list model and the sport model against a simulated unit. SetUp mounts the unit
// and points both models at its monitor; a test then loads the list, copies a sport or the whole
// list out of it, changes the copy and saves it through a model. What reached the unit is judged
// by the codes in the simulator's log and by the bytes of its sport records. Tests that look for a
// code clear the log just before the save, so that it holds the save's codes alone.
class SportsOnTheHeron : public ::testing::Test {
protected:
    void SetUp() override {
        initCorvidResources();
        heron = std::make_shared<orvodsim::HeronDevice>();
        heron->setClock(orvodsim::Civil{2010, 3, 1, 12, 0, 0}, true);
        HRMLocal* handle = SettingsTestKit::mountHeron(service, heron);
        // A fatal failure here ends SetUp and the test body is not run, so the monitor is never
        // fetched through a null handle.
        ASSERT_NE(handle, nullptr);
        list.setMonitor(handle->monitor());
        model.setMonitor(handle->monitor());
    }

    // Asks the model anew on each call, so a call after load() or save() sees the list as it is
    // then. Tests copy a sport before they edit it.
    const SportListData& sports() const { return *qobject_cast<const SportListData*>(list.data()); }
    std::vector<std::uint16_t> sentCodes() const {
        std::vector<std::uint16_t> codes;
        for (const orvodsim::Logged& entry : heron->log())
            codes.push_back(entry.code);
        return codes;
    }
    // Tells that a code went out at least once, not how often or in what order.
    bool sent(std::uint16_t code) const {
        const std::vector<std::uint16_t> codes = sentCodes();
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }

    std::shared_ptr<orvodsim::HeronDevice> heron;
    // Members are destroyed in reverse order, so both models go before the service that mounted
    // their monitor.
    SyncKit::Service service;
    SportListModel list;
    SportModel model;
};

// Searches each choice list of each view and stops at the first hit, so false means that no view
// of the sport offers the item.
bool sportHeronOffers(const SportData& sport, TrainingViewParam item) {
    for (const DisplaySettings& view : sport.displaySettings.views)
        for (const QList<TrainingViewParam>& choices : view.paramChoices)
            if (choices.contains(item))
                return true;
    return false;
}

} // namespace

TEST_F(SportsOnTheHeron, TheListHoldsThePresetsWithNarrowedViews) {
    // Swimming without GPS and stride sensor: no speed, distance or
    // cadence items.
    heron->editSports([](orvodsim::HeronSports& s) {
        // Record 3 loads as profile 3, and these two bytes come back below as gpsState 2 and
        // strideState 2. They are set before the load, which is when the model reads them.
        s.records[3][167] = 2;
        s.records[3][173] = 2;
    });
    // Created before the load, so that added() holds what the load logs.
    const SettingsLogWatch log;
    ASSERT_EQ(list.load(), 0);
    EXPECT_FALSE(log.added().contains(QStringLiteral("parameter index"))) << log.added().toStdString();
    const SportListData& data = sports();
    // With 15 places and 5 presets, 10 places are left for the user's sports.
    EXPECT_EQ(data.maxCount, 15);
    EXPECT_EQ(data.presetCount, 5);
    ASSERT_EQ(data.profiles.size(), 5);
    EXPECT_EQ(data.profiles.at(0).name, QStringLiteral("Running"));
    EXPECT_EQ(data.profiles.at(3).name, QStringLiteral("Swimming"));
    // Each preset shows the icon chooser's pictogram of its sport.
    const char* const pictures[] = {"running", "cycling", "cycling", "swimming", "other"};
    for (int i = 0; i < 5; ++i) {
        const SportData& sport = data.profiles.at(i);
        SCOPED_TRACE(sport.name.toStdString());
        EXPECT_TRUE(sport.preset);
        EXPECT_EQ(sport.displaySettings.views.size(), 6);
        const QString picture = QStringLiteral(":/res/sport_%1.png").arg(QLatin1String(pictures[i]));
        EXPECT_EQ(SettingsTestKit::iconDifference(sport.icon, picture), 0);
        EXPECT_TRUE(sport.volumeSupported);
    }
    const SportData& running = data.profiles.at(0);
    // Running was not edited and serves as the control: it still offers speed and cadence, so
    // their absence from swimming comes from its sensor states.
    EXPECT_EQ(running.gpsState, 1);
    EXPECT_TRUE(sportHeronOffers(running, TrainingViewSpeed));
    EXPECT_TRUE(sportHeronOffers(running, TrainingViewCadence));
    const SportData& swimming = data.profiles.at(3);
    EXPECT_EQ(swimming.gpsState, 2);
    EXPECT_EQ(swimming.strideState, 2);
    // Counts through the enum's values, so it covers whatever lies between the two ends, both
    // included.
    for (int item = TrainingViewSpeed; item <= TrainingViewCadenceAvg; ++item)
        EXPECT_FALSE(sportHeronOffers(swimming, TrainingViewParam(item))) << item;
    // The heart rate item stays, which shows that the choices were narrowed and not emptied.
    EXPECT_TRUE(sportHeronOffers(swimming, TrainingViewHr));
}

TEST_F(SportsOnTheHeron, AVolumeChangeReachesTheUnit) {
    ASSERT_EQ(list.load(), 0);
    SportData running(sports().profiles.at(0));
    ASSERT_EQ(running.volume, 2);
    // The model gets the sport as loaded first and the edited copy second, so the two differ in
    // the volume alone, 2 against 3.
    model.setSport(running);
    running.volume = 3;
    model.setData(&running);
    heron->clearLog();
    const SettingsLogWatch log;
    ASSERT_EQ(model.save(), 0) << log.added().toStdString();
    EXPECT_TRUE(sent(156));
    EXPECT_EQ(heron->sports().records[0][179], 3);
    EXPECT_FALSE(model.isModified());
}

// The volume 9 fails before its code 156 is sent, so byte 179 stays at 2. The save still goes on
// to the pulse tap: code 154 is sent and byte 191 becomes 3. One failed setting is enough for the
// result -1 and for the model to stay modified.
TEST_F(SportsOnTheHeron, ARefusedSettingFailsTheSaveButTheOthersReachTheUnit) {
    ASSERT_EQ(list.load(), 0);
    SportData running(sports().profiles.at(0));
    model.setSport(running);
    running.volume = 9;
    running.pulseTap = 3;
    model.setData(&running);
    heron->clearLog();
    const SettingsLogWatch log;
    EXPECT_EQ(model.save(), -1);
    EXPECT_TRUE(log.added().contains(QStringLiteral("SportListModel saving failed (parameter index: 13; sport index: 0)")))
        << log.added().toStdString();
    EXPECT_FALSE(sent(156));
    EXPECT_TRUE(sent(154));
    EXPECT_EQ(heron->sports().records[0][179], 2);
    EXPECT_EQ(heron->sports().records[0][191], 3);
    EXPECT_TRUE(model.isModified());
}

TEST_F(SportsOnTheHeron, MarkedUserSportsAreDeleted) {
    ASSERT_EQ(list.load(), 0);
    // Add two sports as the sports page does: each saved into the next slot.
    for (int n = 0; n < 2; ++n) {
        // The caller owns what newSport() returns.
        std::unique_ptr<SportData> added(list.newSport());
        added->icon = QImage(QStringLiteral(":/res/sport_golf.png"));
        added->iconIndex = 19;
        added->name = n == 0 ? QStringLiteral("Golf") : QStringLiteral("Yoga");
        // An empty sport as the starting state makes the save add a sport instead of changing a
        // loaded one.
        model.setSport(SportData());
        model.setData(added.get());
        ASSERT_EQ(model.save(), 0);
        // Loads again so that the next newSport() works from a list that holds the sport just
        // added.
        ASSERT_EQ(list.load(), 0);
    }
    ASSERT_EQ(sports().profiles.size(), 7);
    EXPECT_EQ(sports().profiles.at(5).name, QStringLiteral("Golf"));
    EXPECT_EQ(heron->sports().count, 7u);

    SportListData marked(sports());
    marked.profiles[5].deleted = true;
    marked.profiles[0].deleted = true; // a preset: never deleted on the unit
    list.setData(&marked);
    ASSERT_EQ(list.save(), 0);
    // Of the two marked sports only Golf goes, so 7 becomes 6.
    EXPECT_EQ(heron->sports().count, 6u);
    // The model drops both marked entries from its own list, 7 to 5, although the unit kept the
    // preset. The next load brings the preset back, which makes 6, and Yoga has moved down from
    // index 6 to 5.
    ASSERT_EQ(sports().profiles.size(), 5);
    ASSERT_EQ(list.load(), 0);
    ASSERT_EQ(sports().profiles.size(), 6);
    EXPECT_EQ(sports().profiles.at(5).name, QStringLiteral("Yoga"));
}
