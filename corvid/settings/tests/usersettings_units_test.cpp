// The user settings page over the simulator's Finch, Heron, Wren and Pipit:
// the unit system comes from the unit's own setting, and what a commit
// writes is what the emulated unit was sent and now holds.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/sync/tests/synckit.h"
#include "tools/orvod-sim/curlew.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/wren.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/tests/userpage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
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

// Weight, height and heart-rate limits typed on the page in either unit
// system reach the Finch and the Heron as their conversions say: a weight
// in whole pounds, truncated (80 kg = 176.37 lb: 176; 63 kg = 138.89 lb:
// 138), a height in whole centimetres, truncated (6 ft 2 in = 187.96 cm:
// 187). Read from what each unit holds after the save.
TEST(UserPageUnitValues, EachTypedValueReachesTheUnitAsItsConversionSays) {
    const struct {
        const char* what;
        bool heron;
        bool imperial;
        double weight;
        int heightLarge, heightSmall;
        int hrMax, hrSit;
        std::uint16_t pounds;
        std::uint8_t centimetres;
    } cases[] = {
        {"Finch, metric", false, false, 80, 180, 0, 190, 60, 176, 180},
        {"Finch, metric, truncated", false, false, 63, 175, 0, 171, 48, 138, 175},
        {"Finch, imperial", false, true, 176, 5, 11, 190, 60, 176, 180},
        {"Finch, imperial, truncated", false, true, 139, 6, 2, 171, 48, 139, 187},
        {"Heron, metric", true, false, 80, 180, 0, 190, 60, 176, 180},
        {"Heron, metric, truncated", true, false, 63, 175, 0, 171, 48, 138, 175},
        {"Heron, imperial", true, true, 176, 5, 11, 190, 60, 176, 180},
        {"Heron, imperial, truncated", true, true, 139, 6, 2, 171, 48, 139, 187},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SyncKit::Service service;
        UserPage page;
        std::function<orvodsim::SettingsStore()> store;
        HRMLocal* handle = nullptr;
        if (c.heron) {
            auto heron = std::make_shared<orvodsim::HeronDevice>();
            if (c.imperial) {
                ASSERT_TRUE(heron->change(48, {1}, orvodsim::Civil{2024, 1, 2, 3, 4, 5}));
            }
            orvodsim::Bytes identification(59, 0);
            const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02};
            std::copy(release.begin(), release.end(), identification.begin() + 2);
            handle = service.mountShared(heron, 1, 7, 1, {0x0f, 0x01}, identification);
            store = [heron] { return heron->store(); };
        } else {
            auto finch = std::make_shared<orvodsim::FinchDevice>();
            if (c.imperial)
                finch->set(47, {1});
            const std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
            handle = service.mountShared(finch, 1, 6, 1, {0x0f, 0x01}, finch->attachment(release));
            store = [finch] { return finch->store(); };
        }
        ASSERT_NE(handle, nullptr);
        page.model.setMonitor(handle->monitor());
        page.identity.publish(handle->model());
        ASSERT_EQ(page.model.load(), 0);
        QCoreApplication::processEvents();
        ASSERT_EQ(page.working().unitSystem, c.imperial ? 1 : 0);

        unitPagePart<QDoubleSpinBox>(page, "spWeight")->setValue(c.weight);
        // The inches first to 0: feet typed beside the unit's inches could
        // pass its bound on the way.
        if (c.imperial)
            unitPagePart<QSpinBox>(page, "spHeightSmallUnits")->setValue(0);
        unitPagePart<QSpinBox>(page, "spHeightLargeUnits")->setValue(c.heightLarge);
        if (c.imperial)
            unitPagePart<QSpinBox>(page, "spHeightSmallUnits")->setValue(c.heightSmall);
        unitPagePart<QSpinBox>(page, "spHrMax")->setValue(c.hrMax);
        unitPagePart<QSpinBox>(page, "spHrSit")->setValue(c.hrSit);
        page.messages.clear();
        const QList<double> progress = page.commit();
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.last(), -2.0);
        ASSERT_FALSE(page.messages.isEmpty());
        EXPECT_EQ(page.messages.last().at(0).toString(), QStringLiteral("Settings saved"));

        const orvodsim::SettingsStore held = store();
        EXPECT_EQ(held.value(49), (orvodsim::Bytes{std::uint8_t(c.pounds & 0xff),
                                                   std::uint8_t(c.pounds >> 8)}));
        EXPECT_EQ(held.value(51), orvodsim::Bytes{c.centimetres});
        EXPECT_EQ(held.value(53), orvodsim::Bytes{std::uint8_t(c.hrMax)});
        EXPECT_EQ(held.value(54), orvodsim::Bytes{std::uint8_t(c.hrSit)});
    }
}

// A value the page pulls into the unit's range is told when it happens and
// again with the save, not passed over as saved.
TEST_F(UserPageOnUnit, AValuePulledIntoRangeIsToldToTheUser) {
    auto finch = std::make_shared<orvodsim::FinchDevice>();
    const std::uint8_t release[4] = {0x01, 0x02, 0x03, 0x04};
    mountUnit(finch, 6, finch->attachment(release), QStringLiteral("Finch"));
    page.messages.clear();
    // 241 is the exclusive bound of the Finch's maximum heart rate.
    unitPagePart<QSpinBox>(page, "spHrMax")->setValue(241);
    EXPECT_EQ(unitPagePart<QSpinBox>(page, "spHrMax")->value(), 240);
    ASSERT_FALSE(page.messages.isEmpty());
    const QString told = page.messages.last().at(0).toString();
    EXPECT_TRUE(told.contains(QLatin1String("range"))) << told.toStdString();
    EXPECT_EQ(page.progress.last().at(0).toDouble(), -3.0);

    const QList<double> progress = page.commit();
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), -2.0);
    EXPECT_EQ(page.messages.last().at(0).toString(),
              QStringLiteral("Settings saved. ") + told);
    EXPECT_EQ(finch->store().value(53), orvodsim::Bytes{240});

    // The next save without a pulled value says saved alone.
    unitPagePart<QSpinBox>(page, "spHrSit")->setValue(50);
    ASSERT_FALSE(page.commit().isEmpty());
    EXPECT_EQ(page.messages.last().at(0).toString(), QStringLiteral("Settings saved"));
}

// The Wren and the Pipit keep their user's weight in whole pounds: 166 lb
// is 75.296 kg, 143 lb 64.864 kg. The page shows it to the tenth, and a
// save of another field leaves it as the unit holds it: the way back from
// the kilograms the page shows would come to 165.99999 lb, which the unit
// stores as 165. Where the entry shows no decimal (a model name the table
// does not know), the hidden part is kept all the same. A weight the person
// types still reaches the unit.
TEST(UserPageUnitValues, AWeightLeftAloneStaysAsTheUnitHoldsIt) {
    struct Case {
        const char* what;
        bool wren;
        bool named;
        const char* model;
        unsigned pounds;
        double shown;
    };
    const Case cases[] = {
        {"Wren", true, true, "Wren", 166, 75.3},
        {"Pipit", false, true, "Pipit", 143, 64.9},
        {"Wren without its model's decimal", true, false, "Wren", 166, 75.0},
        {"Pipit without its model's decimal", false, false, "Pipit", 143, 65.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncKit::Service service;
        UserPage page;
        std::function<unsigned()> held;
        HRMLocal* handle = nullptr;
        if (c.wren) {
            auto wren = std::make_shared<orvodsim::WrenDevice>();
            orvodsim::wren::Person person;
            person.pounds = c.pounds;
            wren->setUser(person);
            handle = service.mountShared(wren, 0, 5, 1, {0x0d, 0x01},
                                         orvodsim::WrenDevice::identification(26182, 0, 4));
            held = [wren] { return wren->user().pounds; };
        } else {
            auto pipit = std::make_shared<orvodsim::CurlewDevice>(orvodsim::CurlewDevice::Model::Pipit);
            orvodsim::curlew::Person person;
            person.pounds = c.pounds;
            person.centimetres = 168;
            person.year = 79;
            person.hrmax = 182;
            person.hrsit = 60;
            person.vo2max = 44;
            pipit->setUser(person);
            handle = service.mountShared(pipit, 0, 0, 1, {0x0d, 0x01},
                                         orvodsim::Bytes{0x00, 0x00, 0x10, 0x01, 0x00, 0x00, 0x01});
            held = [pipit] {
                const orvodsim::Bytes record = pipit->user();
                return record.size() < 2 ? 0u : unsigned(record[0] | record[1] << 8);
            };
        }
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(handle->model(), QLatin1String(c.model));
        page.model.setMonitor(handle->monitor());
        if (c.named)
            page.identity.publish(handle->model());
        ASSERT_EQ(page.model.load(), 0);
        QCoreApplication::processEvents();
        ASSERT_EQ(page.working().unitSystem, 0);
        auto* weight = unitPagePart<QDoubleSpinBox>(page, "spWeight");
        EXPECT_EQ(weight->decimals(), c.named ? 1 : 0);
        EXPECT_DOUBLE_EQ(weight->value(), c.shown);

        auto* sitting = unitPagePart<QSpinBox>(page, "spHrSit");
        sitting->setValue(sitting->value() == 50 ? 51 : 50);
        const int hrSit = sitting->value();
        QList<double> progress = page.commit();
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.last(), -2.0);
        EXPECT_EQ(held(), c.pounds);
        ASSERT_EQ(page.model.load(), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(page.working().hrSit.value, hrSit);
        EXPECT_DOUBLE_EQ(weight->value(), c.shown);
        // A second save of another field after the first leaves it too.
        sitting->setValue(hrSit + 1);
        progress = page.commit();
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.last(), -2.0);
        EXPECT_EQ(held(), c.pounds);

        // 80 kg typed is 176.37 lb: the unit takes 176.
        weight->setValue(80.0);
        progress = page.commit();
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.last(), -2.0);
        EXPECT_EQ(held(), 176u);
        page.model.releaseMonitor(handle->monitor());
    }
}

} // namespace
