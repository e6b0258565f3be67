// The device handle: what it reads from the monitor at construction, its
// per-run flags, and that it guards the monitor like any Connection.
#include "corvid/presence/hrmlocal.h"
#include "corvid/ground/tests/fakemonitor.h"
#include "corvid/ground/tests/printqstring.h"

#include "liborvo/product/monitor.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using CorvidGlobals::LinkType::Type;

// Each row pairs a model and an optional address with the link type the handle works out. With an
// address the type is Grommet; without one, "Plover" gives Tethra but "plover" gives Ferrule, so
// letter case counts. The bytes 0, 26, 255 become "00:1a:ff": two lower-case hex digits per byte,
// zero padded.
TEST(HRMLocalConstruction, IdentityAddressAndLinkTypeFromTheMonitor) {
    const std::vector<unsigned char> address{0, 26, 255};
    const struct {
        const char16_t* model;
        const char16_t* identifier;
        const std::vector<unsigned char>* address;
        const char* addressText;
        Type linkType;
    } cases[] = {
        {u"Ibis", u"ESN1", &address, "00:1a:ff", CorvidGlobals::LinkType::Grommet},
        {u"Plover", u"ESN2", nullptr, "", CorvidGlobals::LinkType::Tethra},
        {u"plover", u"", nullptr, "", CorvidGlobals::LinkType::Ferrule},
    };
    for (const auto& c : cases) {
        CorvidTest::FakeMonitor unit(c.model, c.identifier, c.address, u"Wrist");
        HRMLocal handle(&unit);
        EXPECT_EQ(handle.identifier(), QString::fromStdU16String(c.identifier));
        EXPECT_EQ(handle.model(), QString::fromStdU16String(c.model));
        EXPECT_EQ(handle.name(), QStringLiteral("Wrist"));
        EXPECT_EQ(handle.address(), QString::fromLatin1(c.addressText));
        EXPECT_EQ(handle.linkType(), c.linkType);
        EXPECT_EQ(handle.monitor(), &unit);
        EXPECT_TRUE(handle.online());
        EXPECT_TRUE(handle.label().isEmpty());
        EXPECT_TRUE(handle.touched().isNull());
        EXPECT_TRUE(handle.unitIdentifier().isEmpty());
        EXPECT_EQ(handle.parent(), nullptr);
    }
}

// A product monitor whose settings read fails: the failure leaves the
// constructor, so no half-read handle reaches anybody.
class FailingProductMonitor : public CorvidTest::FakeMonitor, public Orvo::Product::Monitor {
public:
    void settings(const Orvo::Product::Settings&) override {}
    const Orvo::Product::Settings& settings() override {
        // HRMLocal's constructor is expected to call this getter, so constructing a handle on this
        // unit must throw.
        throw std::runtime_error("unit silent");
    }
    const Sensors& sensors() override { return m_sensors; }

private:
    Sensors m_sensors;
};

TEST(HRMLocalConstruction, AFailedSettingsReadPropagates) {
    FailingProductMonitor unit;
    EXPECT_THROW(HRMLocal handle(&unit), std::runtime_error);
}

TEST(HRMLocalState, ClearSyncFlagsClearsOnlyThePerRunFlags) {
    CorvidTest::FakeMonitor unit;
    HRMLocal handle(&unit);
    // A real time, since a fresh handle's touched time is null and could not show whether
    // clearSyncFlags() had wiped it.
    const QDateTime touched(QDate(2026, 3, 4), QTime(5, 6, 7));
    handle.setTeachingDone(true);
    handle.setDefaultsWritten(true);
    handle.setHistoryHandled(true);
    handle.setTouched(touched);
    // A new handle starts online, so false is the value that shows clearSyncFlags() leaves this
    // flag alone.
    handle.setOnline(false);
    handle.setLabel(QStringLiteral("label"));
    handle.clearSyncFlags();
    EXPECT_FALSE(handle.teachingDone());
    EXPECT_FALSE(handle.defaultsWritten());
    EXPECT_FALSE(handle.historyHandled());
    EXPECT_EQ(handle.touched(), touched);
    EXPECT_FALSE(handle.online());
    EXPECT_EQ(handle.label(), QStringLiteral("label"));
}

TEST(HRMLocalState, InvalidateForgetsTheMonitorAndLateReservationsStillCount) {
    CorvidTest::FakeMonitor unit;
    HRMLocal handle(&unit);
    // The reservation is given back before invalidate(), which waits for outstanding ones; in this
    // single thread it would otherwise never return.
    EXPECT_EQ(handle.reserve(), &unit);
    handle.release();
    handle.invalidate();
    EXPECT_FALSE(handle.connected());
    EXPECT_EQ(handle.monitor(), nullptr);
    // After invalidate() a reservation yields no monitor but is still counted. The caller
    // therefore owes a release() even for null; without it the second invalidate() below would
    // wait for ever.
    EXPECT_EQ(handle.reserve(), nullptr);
    handle.release();
    handle.invalidate();
}

} // namespace
