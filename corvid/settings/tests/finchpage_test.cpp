// A settings page over the simulator's Finch: the rider's maximum heart rate
// and weight, read and written through the library's user settings of a
// Finch mounted on the device-service simulator, and checked against what
// the emulated unit holds.
// The simulator declares a member named like Qt's emit keyword: it goes
// before any Qt header.
#include "corvid/sync/tests/synckit.h"
#include "tools/orvod-sim/finch.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/framework/data.h"
#include "corvid/settings/framework/model.h"
#include "corvid/settings/tests/testpage.h"
#include "liborvo/user/monitor.h"
#include "liborvo/weight/weight.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class FinchRiderData : public Data {
    Q_OBJECT
public:
    FinchRiderData() = default;
    FinchRiderData(const FinchRiderData& other)
        : Data(other), hrmax(other.hrmax), pounds(other.pounds) {}
    FinchRiderData& operator=(const FinchRiderData& other) {
        hrmax = other.hrmax;
        pounds = other.pounds;
        return *this;
    }
    bool operator==(const FinchRiderData& o) const { return hrmax == o.hrmax && pounds == o.pounds; }
    bool operator!=(const FinchRiderData& o) const { return !(*this == o); }

    int hrmax = 0;
    double pounds = 0.0;
};

// Writes change only the two values of the settings last read, so that the
// library sends just the records of what changed.
class FinchRiderModel : public PageModel<FinchRiderData> {
    Q_OBJECT
protected:
    void readDevice(Orvo::Monitor::Abstract& monitor, FinchRiderData& data) override {
        const Orvo::User::Settings& read = riderOf(monitor).settings();
        data.hrmax = read.hrmax().value().value();
        data.pounds = read.weight().value().value().pounds();
        m_read.emplace(read);
    }
    void writeDevice(Orvo::Monitor::Abstract& monitor, const FinchRiderData& working,
                     const FinchRiderData&) override {
        Orvo::User::Settings changed = *m_read;
        changed.hrmax(static_cast<unsigned char>(working.hrmax));
        changed.weight(Orvo::Weight::Sample(working.pounds));
        riderOf(monitor).settings(changed);
        m_read.emplace(changed);
    }

private:
    static Orvo::User::Monitor& riderOf(Orvo::Monitor::Abstract& monitor) {
        return dynamic_cast<Orvo::User::Monitor&>(monitor);
    }
    // Emplaced rather than assigned: the settings are copied whole only by
    // construction.
    std::optional<Orvo::User::Settings> m_read;
};

namespace {

constexpr std::uint8_t kFinchPageRelease[4] = {0x01, 0x02, 0x03, 0x04};

// A fresh emulated Finch per test, mounted through the sync kit's service.
class FinchSettingsPage : public ::testing::Test {
protected:
    void SetUp() override {
        HRMLocal* handle = service.mountShared(finch, 1, 6, 1, {0x0f, 0x01}, finch->attachment(kFinchPageRelease));
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(handle->model(), QStringLiteral("Finch"));
        model.setMonitor(handle->monitor());
    }

    const FinchRiderData& working() const { return *qobject_cast<const FinchRiderData*>(model.data()); }
    void edit(int hrmax, double pounds) {
        FinchRiderData edited(working());
        edited.hrmax = hrmax;
        edited.pounds = pounds;
        model.setData(&edited);
    }
    // The maximum heart rate and weight as the unit stores them.
    orvodsim::Bytes unitHrmax() const { return finch->store().value(53); }
    orvodsim::Bytes unitWeight() const { return finch->store().value(49); }

    std::shared_ptr<orvodsim::FinchDevice> finch = std::make_shared<orvodsim::FinchDevice>();
    SyncKit::Service service;
    FinchRiderModel model;
};

TEST_F(FinchSettingsPage, LoadEditSaveAndReloadAgainstTheUnit) {
    const SettingsLogWatch first;
    ASSERT_EQ(model.load(), 0) << first.added().toStdString();
    EXPECT_EQ(working().hrmax, 190);
    EXPECT_EQ(working().pounds, 160.0);
    EXPECT_FALSE(model.isModified());

    edit(175, 150.0);
    EXPECT_TRUE(model.isModified());
    const SettingsLogWatch saving;
    EXPECT_EQ(model.save(), 0);
    EXPECT_EQ(unitHrmax(), orvodsim::Bytes{175});
    EXPECT_EQ(unitWeight(), (orvodsim::Bytes{150, 0}));
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(model.deviceCopy()->hrmax, 175);
    EXPECT_TRUE(saving.added().contains(QStringLiteral("[TC] FinchRiderModel saving completed")))
        << saving.added().toStdString();

    // A reload that reads back what was saved finds the unit unchanged: an
    // edit made since survives it.
    edit(165, 150.0);
    EXPECT_EQ(model.load(), 0);
    EXPECT_EQ(working().hrmax, 165);
    EXPECT_EQ(model.deviceCopy()->hrmax, 175);
    EXPECT_TRUE(model.isModified());

    // Changed on the unit itself: its value replaces the edit.
    finch->set(53, {170});
    QSignalSpy changed(&model, &Model::dataChanged);
    EXPECT_EQ(model.load(), 0);
    EXPECT_EQ(working().hrmax, 170);
    EXPECT_EQ(working().pounds, 150.0);
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(FinchSettingsPage, AFailedReadOrWriteLeavesBothCopies) {
    ASSERT_EQ(model.load(), 0);
    edit(172, 160.0);

    // The unit fails the first record of the reload's read.
    finch->failRequest(1);
    QSignalSpy changed(&model, &Model::dataChanged);
    const SettingsLogWatch loading;
    EXPECT_EQ(model.load(), -1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(working().hrmax, 172);
    EXPECT_EQ(model.deviceCopy()->hrmax, 190);
    EXPECT_TRUE(model.isModified());
    EXPECT_TRUE(loading.added().contains(QStringLiteral("[TC] FinchRiderModel loading failed with exception: ")))
        << loading.added().toStdString();

    // The unit fails the write of the maximum heart rate: it keeps its value
    // and the page stays modified.
    finch->failRequest(1);
    const SettingsLogWatch saving;
    EXPECT_EQ(model.save(), -1);
    EXPECT_EQ(unitHrmax(), orvodsim::Bytes{190});
    EXPECT_EQ(working().hrmax, 172);
    EXPECT_EQ(model.deviceCopy()->hrmax, 190);
    EXPECT_TRUE(model.isModified());
    EXPECT_TRUE(saving.added().contains(QStringLiteral("[TC] FinchRiderModel saving failed with exception: ")))
        << saving.added().toStdString();

    // Saved again once the unit answers.
    EXPECT_EQ(model.save(), 0);
    EXPECT_EQ(unitHrmax(), orvodsim::Bytes{172});
    EXPECT_FALSE(model.isModified());
}

} // namespace

#include "finchpage_test.moc"
