// The sport models and the Sport Profiles page end to end on the
// simulator's Egret: its four fixed sports as the unit has them, an edit
// saved through the page's Save and read back by a new load, and a
// refused write that keeps the edit. The Egret's sports are its own: none is
// added or deleted.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/settings/tests/settingstestkit.h"
#include "corvid/sync/tests/synckit.h"
#include "tools/orvod-sim/egret.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/equipment/equipmentmodel.h"
#include "corvid/settings/sport/displaysettingsmodel.h"
#include "corvid/settings/sport/sporteditwidget.h"
#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/sportlistmodel.h"
#include "corvid/settings/sport/sportlistwidget.h"
#include "corvid/settings/sport/sportmodel.h"
#include "corvid/settings/sport/sportscontroller.h"
#include "corvid/settings/sport/sportswidget.h"
#include "corvid/settings/training/trainingsettingswidget.h"
#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/ui/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Record bytes of the Egret's sport (tools/orvod-sim/egret_sports.h).
constexpr std::size_t kEgretVolume = 187;
constexpr std::size_t kEgretGps = 175;
constexpr std::uint16_t kEgretVolumeWrite = 156;
constexpr std::uint16_t kEgretSportFinalize = 232;

class SportsOnTheEgret : public ::testing::Test {
protected:
    void SetUp() override {
        initCorvidResources();
        egret = std::make_shared<orvodsim::EgretDevice>();
        handle = SettingsTestKit::mountEgret(service, egret);
        ASSERT_NE(handle, nullptr);
        list.setMonitor(handle->monitor());
        equipment.setMonitor(handle->monitor());
    }

    static const SportListData& sportsOf(const SportListModel& model) {
        return *qobject_cast<const SportListData*>(model.data());
    }
    unsigned sent(std::uint16_t code) const {
        const std::vector<orvodsim::Logged> log = egret->log();
        return static_cast<unsigned>(std::count_if(
            log.begin(), log.end(), [code](const orvodsim::Logged& entry) { return entry.code == code; }));
    }
    // What a new load of the unit's sports reads, as the page's next
    // opening does.
    SportListData reloaded() const {
        SportListModel fresh;
        fresh.setMonitor(handle->monitor());
        EXPECT_EQ(fresh.load(), 0);
        return sportsOf(fresh);
    }

    std::shared_ptr<orvodsim::EgretDevice> egret;
    SyncKit::Service service;
    HRMLocal* handle = nullptr;
    SportListModel list;
    EquipmentModel equipment;
};

} // namespace

TEST_F(SportsOnTheEgret, TheListHoldsTheUnitsFourSports) {
    // The cycling sport's GPS turned off on the unit.
    egret->editSports([](orvodsim::EgretSports& s) { s.records[1][kEgretGps] = 0; });
    ASSERT_EQ(list.load(), 0);
    const SportListData& data = sportsOf(list);
    ASSERT_EQ(data.profiles.size(), 4);
    const char* const names[] = {"Running", "Cycling", "Swimming", "Other sport"};
    const char* const pictures[] = {"running", "cycling", "swimming", "other"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(data.profiles.at(i).name, QString::fromLatin1(names[i]));
        const QString picture = QStringLiteral(":/res/sport_%1.png").arg(QLatin1String(pictures[i]));
        EXPECT_EQ(SettingsTestKit::iconDifference(data.profiles.at(i).icon, picture), 0);
        EXPECT_EQ(data.profiles.at(i).volume, 2);
    }
    // As the unit has them: on for running, off for cycling and swimming.
    EXPECT_NE(data.profiles.at(0).gpsState, data.profiles.at(1).gpsState);
    EXPECT_EQ(data.profiles.at(1).gpsState, data.profiles.at(2).gpsState);
}

TEST_F(SportsOnTheEgret, AnEditSavedOnThePageReachesTheUnitAndIsReadBack) {
    ASSERT_EQ(list.load(), 0);
    ASSERT_EQ(equipment.load(), 0);
    SportsController controller(&list, &equipment, new DisplaySettingsModel);
    controller.monitor(handle->monitor());
    SportsWidget view;
    controller.setView(&view);
    QStringList texts;
    QObject::connect(&controller, &Controller::setupProgressMessage, [&texts](const QString& m) { texts << m; });
    // The unit has no room for another sport.
    EXPECT_FALSE(view.sportListWidget()->addButton()->isEnabled());

    controller.sportChange(0);
    ASSERT_EQ(controller.currentPage(), 1);
    egret->clearLog();
    emit view.sportEditWidget()->trainingSettingsWidget()->trainingSoundsChanged(3);
    SettingsTestKit::Answers none(1);
    QMetaObject::invokeMethod(&controller, "buttonClickedSaveSlot", Qt::DirectConnection);
    ASSERT_TRUE(SettingsTestKit::settle([&controller] { return controller.currentPage() == 0; }))
        << texts.join(QLatin1Char('|')).toStdString() << " / " << none.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(none.texts.isEmpty()) << none.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), QStringLiteral("Sports saved"));
    EXPECT_EQ(sent(kEgretVolumeWrite), 1u);
    EXPECT_GE(sent(kEgretSportFinalize), 1u);
    EXPECT_EQ(egret->sports().records[0][kEgretVolume], 3);
    // The other sports are left alone.
    EXPECT_EQ(egret->sports().records[1][kEgretVolume], 2);
    EXPECT_EQ(egret->sports().records[2][kEgretVolume], 2);

    const SportListData read = reloaded();
    ASSERT_EQ(read.profiles.size(), 4);
    EXPECT_EQ(read.profiles.at(0).name, QStringLiteral("Running"));
    EXPECT_EQ(read.profiles.at(0).volume, 3);
    EXPECT_EQ(read.profiles.at(1).volume, 2);
}

TEST_F(SportsOnTheEgret, ARefusedWriteFailsTheSaveAndKeepsTheEdit) {
    ASSERT_EQ(list.load(), 0);
    SportModel model;
    model.setMonitor(handle->monitor());
    SportData cycling(sportsOf(list).profiles.at(1));
    model.setSport(cycling);
    cycling.volume = 3;
    model.setData(&cycling);
    egret->failCode(kEgretVolumeWrite);
    EXPECT_NE(model.save(), 0);
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(egret->sports().records[1][kEgretVolume], 2);
    EXPECT_EQ(reloaded().profiles.at(1).volume, 2);

    // Once the unit takes it again, the same save goes through.
    egret->failCode(kEgretVolumeWrite, false);
    EXPECT_EQ(model.save(), 0);
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(reloaded().profiles.at(1).volume, 3);
}
