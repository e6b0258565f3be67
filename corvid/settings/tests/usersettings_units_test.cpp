// The user settings page over the simulator's Finch and Heron: the unit
// system comes from the unit's own setting, and what a commit writes is
// what the emulated unit was sent and now holds.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/sync/tests/synckit.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/heron.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/tests/userpage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The payloads of every request with `code` the unit was sent.
std::vector<orvodsim::Bytes> unitWrites(const std::vector<orvodsim::Logged>& log, std::uint16_t code) {
    std::vector<orvodsim::Bytes> payloads;
    for (const orvodsim::Logged& entry : log) {
        if (entry.code == code)
            payloads.push_back(entry.payload);
    }
    return payloads;
}

template <typename W>
W* unitPagePart(UserPage& page, const char* name) {
    W* part = page.widget.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(part, nullptr) << name;
    return part;
}

class UserPageOnUnit : public ::testing::Test {
protected:
    // Mounts the emulated unit under its model's key and binds the page.
    void mountUnit(std::shared_ptr<orvodsim::Device> device, std::uint32_t monitorType,
                   const orvodsim::Bytes& identification, const QString& model) {
        HRMLocal* handle =
            service.mountShared(device, 1, monitorType, 1, {0x0f, 0x01}, identification);
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(handle->model(), model);
        page.model.setMonitor(handle->monitor());
        page.identity.publish(model);
        ASSERT_EQ(page.model.load(), 0);
        QCoreApplication::processEvents();
    }

    SyncKit::Service service;
    UserPage page;
};

TEST_F(UserPageOnUnit, ImperialFinchWritesFeetAndInchesAndABoundWeight) {
    auto finch = std::make_shared<orvodsim::FinchDevice>();
    finch->set(47, {1}); // the unit shows imperial units
    const std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
    mountUnit(finch, 6, finch->attachment(release), QStringLiteral("Finch"));
    ASSERT_EQ(page.working().unitSystem, 1);
    ASSERT_EQ(page.working().pounds.value, 160.0);
    ASSERT_FALSE(page.working().vo2Max.usable);
    ASSERT_FALSE(page.working().activity.usable);

    auto* feet = unitPagePart<QSpinBox>(page, "spHeightLargeUnits");
    auto* inches = unitPagePart<QSpinBox>(page, "spHeightSmallUnits");
    feet->setValue(6);
    inches->setValue(0);
    ASSERT_EQ(page.working().inches.value, 72.0);
    ASSERT_DOUBLE_EQ(page.working().centimeters.value, 182.88);
    unitPagePart<QSpinBox>(page, "spHrMax")->setValue(241);
    // A weight at the exclusive upper bound (439.1 lb) is clamped one step
    // below it and so reaches the unit.
    UserSettingsData heavy(page.shown());
    heavy.pounds.value = 439.1;
    emit page.widget.dataChanged(&heavy);
    EXPECT_DOUBLE_EQ(page.working().pounds.value, 438.1);
    EXPECT_EQ(unitPagePart<QDoubleSpinBox>(page, "spWeight")->value(), 438.0);

    const QList<double> progress = page.commit();
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), -2.0);
    const auto log = finch->log();
    EXPECT_EQ(unitWrites(log, 52), std::vector<orvodsim::Bytes>{{182}});
    EXPECT_EQ(unitWrites(log, 40), std::vector<orvodsim::Bytes>{{240}});
    EXPECT_EQ(unitWrites(log, 50), (std::vector<orvodsim::Bytes>{{0xB6, 0x01}}));
    EXPECT_EQ(finch->store().value(51), orvodsim::Bytes{182});
    EXPECT_EQ(finch->store().value(53), orvodsim::Bytes{240});
    EXPECT_EQ(finch->store().value(49), (orvodsim::Bytes{0xB6, 0x01}));
    EXPECT_FALSE(page.model.isModified());
}

// The Finch's tallest height, 211 cm, is 83.07 in: past its inch bound
// (83, exclusive), which must not keep the height from the unit.
TEST_F(UserPageOnUnit, MetricFinchWritesItsTallestHeight) {
    auto finch = std::make_shared<orvodsim::FinchDevice>();
    const std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
    mountUnit(finch, 6, finch->attachment(release), QStringLiteral("Finch"));
    ASSERT_EQ(page.working().unitSystem, 0);
    auto* centimeters = unitPagePart<QSpinBox>(page, "spHeightLargeUnits");
    EXPECT_EQ(centimeters->maximum(), 211);
    centimeters->setValue(211);

    const QList<double> progress = page.commit();
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), -2.0);
    EXPECT_EQ(unitWrites(finch->log(), 52), std::vector<orvodsim::Bytes>{{211}});
    EXPECT_EQ(finch->store().value(51), orvodsim::Bytes{211});
}

TEST_F(UserPageOnUnit, MetricHeronWritesWhatThePageShows) {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02};
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    mountUnit(heron, 7, identification, QStringLiteral("Heron"));
    const UserSettingsData& loaded = page.working();
    ASSERT_EQ(loaded.unitSystem, 0);
    EXPECT_EQ(loaded.centimeters.value, 180.0);
    EXPECT_EQ(loaded.hrMax.value, 185);
    EXPECT_EQ(loaded.vo2Max.value, 45);
    EXPECT_EQ(loaded.activity.index, 1);
    EXPECT_EQ(loaded.sex.index, 0);
    EXPECT_EQ(loaded.birthday, QDate(1980, 1, 1));
    EXPECT_EQ(unitPagePart<QSpinBox>(page, "spHeightLargeUnits")->value(), 180);
    EXPECT_TRUE(unitPagePart<QSpinBox>(page, "spHeightSmallUnits")->isHidden());

    auto* activity = unitPagePart<QComboBox>(page, "cbActivityLevel");
    activity->setFocus();
    QTest::keyClick(activity, Qt::Key_Down);
    ASSERT_EQ(page.working().activity.index, 2);
    unitPagePart<QRadioButton>(page, "rbFemale")->click();
    unitPagePart<QSpinBox>(page, "spVo2Max")->setValue(52);
    unitPagePart<QDateEdit>(page, "dtDOB")->setDate(QDate(1985, 3, 9));
    unitPagePart<QSpinBox>(page, "spHeightLargeUnits")->setValue(176);
    // The kilograms' upper bound (439.1 lb) given as it is: clamped to one
    // kilogram below, 436.89 lb, which the unit takes in whole pounds.
    UserSettingsData heavy(page.shown());
    heavy.kilograms.value = 439.1 * 0.45359237;
    emit page.widget.dataChanged(&heavy);

    const QList<double> progress = page.commit();
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), -2.0);
    const auto log = heron->log();
    EXPECT_EQ(unitWrites(log, 227), std::vector<orvodsim::Bytes>{{2}});
    EXPECT_EQ(unitWrites(log, 59), std::vector<orvodsim::Bytes>{{1}});
    EXPECT_EQ(unitWrites(log, 52), std::vector<orvodsim::Bytes>{{176}});
    EXPECT_EQ(unitWrites(log, 57), (std::vector<orvodsim::Bytes>{{9, 3, 65}}));
    EXPECT_EQ(unitWrites(log, 50), (std::vector<orvodsim::Bytes>{{0xB4, 0x01}}));
    EXPECT_EQ(heron->store().value(64), (orvodsim::Bytes{0, 52}));
    EXPECT_EQ(heron->store().value(226), orvodsim::Bytes{2});
    // Nothing the page left alone was sent.
    EXPECT_TRUE(unitWrites(log, 40).empty());
    EXPECT_TRUE(unitWrites(log, 55).empty());

    // Read back, the unit holds what was saved: the page is not modified.
    ASSERT_EQ(page.model.load(), 0);
    EXPECT_FALSE(page.model.isModified());
    EXPECT_EQ(page.working().vo2Max.value, 52);
    EXPECT_EQ(page.working().birthday, QDate(1985, 3, 9));
}

} // namespace
