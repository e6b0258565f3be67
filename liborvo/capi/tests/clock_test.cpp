// The clock, alarm and calendar entries of the C interface against the
// simulator's Robin (a watch with a calendar) and a second-generation Dunlin
// (a watch without one): settings the entry refuses send nothing, accepted
// ones are written and read back; and the alarm, event and dual-time values
// on their own.
#include "liborvo/calendar/event.h"
#include "liborvo/clock/alarm.h"
#include "liborvo/dunlin/tests/mounted.h"
#include "liborvo/monitor/tests/connected.h"
#include "liborvo/orvo.h"
#include "liborvo/robin/monitor.h"
#include "liborvo/system/bitmap.h"
#include "liborvo/system/limited.h"
#include "liborvo/system/tests/scratch.h"
#include "tools/orvod-sim/curlew.h"
#include "tools/orvod-sim/robin.h"
#include "tools/orvod-sim/simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

namespace {

namespace CapiClockO = ::Orvo;

// The same limit bounds the Connected base of the listener and the wait for the client in SetUp.
constexpr std::chrono::seconds CapiClockPatience{20};
// Ties the mount to its channel: SetUp announces this session with available and puts the same
// value in the mount before attaching it.
constexpr std::uint64_t CapiClockChannel = 0x0103;

// Fixes the patience of the base, so that make_unique needs no arguments.
class CapiClockListener : public MountTest::Connected {
public:
    CapiClockListener() : Connected(CapiClockPatience) {}
};

// Mounts one simulated Robin for each test and keeps a hand on the device itself, so that a test
// can call the C entries on one side and look at the unit's log on the other.
class CapiClockRobin : public ::testing::Test {
protected:
    // The order matters: the emulator is registered before the simulator starts, the client must
    // be there before the channel is announced, and the mount names that channel. Each step is
    // asserted, since the later ones build on it.
    void SetUp() override {
        // The 0 and 4 come back as linkType and monitorType of the mount below. The device handed
        // out wraps the fixture's own unit, so the log read by a test is that of the device the
        // monitor talks to.
        sim.setEmulator(0, 4, [this](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        sim.start();
        mounter = std::make_unique<CapiClockListener>();
        ASSERT_TRUE(mounter->startup());
        ASSERT_TRUE(sim.waitForClient(CapiClockPatience));
        ASSERT_TRUE(sim.available({CapiClockChannel, "Transfer", "usb:0"}));
        orvodsim::Mount mount;
        mount.session = CapiClockChannel;
        mount.key[7] = 1;
        mount.linkType = 0;
        mount.monitorType = 4;
        mount.identification = orvodsim::CurlewDevice::identification({0x05, 0x04, 0x03, 0x02}, 0);
        ASSERT_TRUE(sim.attach(mount));
        // The cast gives null both for a missing monitor and for one that is no Robin, so the one
        // check below covers both.
        monitor = dynamic_cast<CapiClockO::Robin::Monitor*>(mounter->monitor(1));
        ASSERT_NE(monitor, nullptr);
    }
    // Ends the client while the simulator and the unit still exist. After a failed SetUp the
    // pointer may be null, and reset then does nothing.
    void TearDown() override { mounter.reset(); }

    // Declared first, so it is built before the simulator and the mounter and destroyed after
    // them.
    Scratch registry{"ORVO_REGISTRY_ROOT"};
    // Shared with the devices the emulator factory makes. Standing before sim, it is destroyed
    // after it.
    std::shared_ptr<orvodsim::RobinDevice> unit = std::make_shared<orvodsim::RobinDevice>();
    orvodsim::Simulator sim;
    std::unique_ptr<CapiClockListener> mounter;
    // Taken from the mounter and not deleted here. It is held as the abstract base because the C
    // entries get a plain address, which carries no type: the conversion to the base has to happen
    // before the pointer is passed.
    CapiClockO::Monitor::Abstract const* monitor = nullptr;
};

TEST_F(CapiClockRobin, SettingsOutsideTheirSetsSendNothingAndAcceptedOnesAreReadBack) {
    // Drops the traffic of attaching, so that the empty log below speaks for the three refused
    // calls alone.
    unit->clearLog();
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoSetClockSystem(monitor, 13));
    EXPECT_EQ(OrvoGetLastError(), 1);
    EXPECT_FALSE(OrvoSetClockWatchMode(monitor, 2));
    EXPECT_EQ(OrvoGetLastError(), 1);
    // Month 13 makes no date. The code is 65535, not the 1 that a clock system or watch mode
    // outside its set gives.
    OrvoDateTime invalid{2026, 13, 1, 10, 0, 0};
    EXPECT_FALSE(OrvoSetClockDateTime(monitor, &invalid));
    EXPECT_EQ(OrvoGetLastError(), 65535);
    EXPECT_TRUE(unit->log().empty());

    unsigned int value = 0;
    // Two different values are written in turn, so at least one differs from what the unit held
    // before, and a write without effect can't pass the read back. The modes below work the same
    // way.
    for (unsigned int const system : {24u, 12u}) {
        ASSERT_TRUE(OrvoSetClockSystem(monitor, system));
        ASSERT_TRUE(OrvoGetClockSystem(monitor, &value));
        EXPECT_EQ(value, system);
    }
    for (unsigned int const mode : {1u, 0u}) {
        ASSERT_TRUE(OrvoSetClockWatchMode(monitor, mode));
        ASSERT_TRUE(OrvoGetClockWatchMode(monitor, &value));
        EXPECT_EQ(value, mode);
    }
    // The counterpart of the empty log above: it shows that accepted settings do leave entries
    // there.
    EXPECT_FALSE(unit->log().empty());

    // The read back is compared down to the minute. A second that passes between write and read
    // does no harm: from 3:04:05 it would take 55 seconds for the minute to change.
    OrvoDateTime const written{2026, 12, 15, 3, 4, 5};
    ASSERT_TRUE(OrvoSetClockDateTime(monitor, &written));
    OrvoDateTime read{};
    ASSERT_TRUE(OrvoGetClockDateTime(monitor, &read));
    EXPECT_EQ(read.year, 2026);
    EXPECT_EQ(read.month, 12);
    EXPECT_EQ(read.day, 15);
    EXPECT_EQ(read.hour, 3);
    EXPECT_EQ(read.minute, 4);
}

TEST_F(CapiClockRobin, TheDualTimeLeavesItsCheckToTheMonitor) {
    // The value is in milliseconds: 90 minutes are 5,400,000, three whole steps of 1,800,000, so
    // the monitor accepts it.
    ASSERT_TRUE(OrvoSetClockDualTime(monitor, 90 * 60000LL));
    const void* interval = nullptr;
    ASSERT_TRUE(OrvoGetClockDualTime(monitor, &interval));
    std::int64_t value = 0, step = 0;
    ASSERT_TRUE(OrvoGetStaggeredInterval(interval, &value));
    ASSERT_TRUE(OrvoGetStaggeredIntervalStep(interval, &step));
    EXPECT_EQ(value, 90 * 60000LL);
    EXPECT_EQ(step, 30 * 60000LL);
    const void* limit = nullptr;
    // The limit is a handle of its own, read through a second pair of entries. Only the signs are
    // checked: the range must reach to both sides of zero, so the second time may lie behind or
    // ahead.
    ASSERT_TRUE(OrvoGetStaggeredIntervalLimit(interval, &limit));
    std::int64_t low = 0, high = 0;
    ASSERT_TRUE(OrvoGetLimitIntervalLow(limit, &low));
    ASSERT_TRUE(OrvoGetLimitIntervalHigh(limit, &high));
    EXPECT_LT(low, 0);
    EXPECT_GT(high, 0);
    // 45 minutes is no multiple of the step: the monitor refuses it unsent.
    unit->clearLog();
    OrvoSetLastError(0);
    // 2,700,000 milliseconds are one step of 1,800,000 with 900,000 left over. The code 65535
    // marks a refusal from behind the entry; the entry's own would be 1.
    EXPECT_FALSE(OrvoSetClockDualTime(monitor, 45 * 60000LL));
    EXPECT_EQ(OrvoGetLastError(), 65535);
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(CapiClockRobin, AnAlarmIsChangedOnACopyAndWrittenBack) {
    unsigned int count = 0;
    ASSERT_TRUE(OrvoGetClockAlarmCount(monitor, &count));
    ASSERT_GE(count, 1u);
    const void* held = nullptr;
    // The handle from the getter is const, so it is only read. Changes need the copy made next,
    // which belongs to the caller until OrvoDeleteClockAlarm.
    ASSERT_TRUE(OrvoGetClockAlarm(monitor, 0, &held));
    void* const alarm = OrvoCopyClockAlarm(held);
    ASSERT_NE(alarm, nullptr);
    OrvoTime const at{7, 5, 0};
    ASSERT_TRUE(OrvoSetClockAlarmMoment(alarm, &at));
    ASSERT_TRUE(OrvoSetClockAlarmActive(alarm, true));
    ASSERT_TRUE(OrvoSetClockAlarmRepeat(alarm, 1));
    OrvoSetLastError(0);
    // A refused repeat leaves the copy as it was: the 1 set before is still the value read back at
    // the end.
    EXPECT_FALSE(OrvoSetClockAlarmRepeat(alarm, 10));
    EXPECT_EQ(OrvoGetLastError(), 1);
    // Cleared right before the write, so that any entry found afterwards comes from
    // OrvoSetClockAlarm and not from reading the alarm.
    unit->clearLog();
    ASSERT_TRUE(OrvoSetClockAlarm(monitor, 0, alarm));
    EXPECT_FALSE(unit->log().empty());
    OrvoDeleteClockAlarm(alarm);

    // The alarm is fetched again instead of using the earlier handle, so that the checks see the
    // state after the write.
    ASSERT_TRUE(OrvoGetClockAlarm(monitor, 0, &held));
    bool active = false;
    ASSERT_TRUE(OrvoGetClockAlarmActive(held, &active));
    EXPECT_TRUE(active);
    // Moment and repeat come as handles inside the alarm. Each needs a second call to turn it into
    // plain values.
    const void* moment = nullptr;
    ASSERT_TRUE(OrvoGetClockAlarmMoment(held, &moment));
    OrvoTime time{};
    ASSERT_TRUE(OrvoGetClockAlarmMomentTime(moment, &time));
    EXPECT_EQ(time.hour, 7);
    EXPECT_EQ(time.minute, 5);
    const void* repeat = nullptr;
    unsigned int repeatValue = 0;
    ASSERT_TRUE(OrvoGetClockAlarmRepeat(held, &repeat));
    ASSERT_TRUE(OrvoGetEnumClockAlarmRepeat(repeat, &repeatValue));
    EXPECT_EQ(repeatValue, 1u);
}

TEST_F(CapiClockRobin, ACalendarEventIsChangedOnACopyAndWrittenBack) {
    unsigned int count = 0;
    ASSERT_TRUE(OrvoGetCalendarEventCount(monitor, &count));
    ASSERT_GE(count, 1u);
    const void* held = nullptr;
    ASSERT_TRUE(OrvoGetCalendarEvent(monitor, 0, &held));
    void* const event = OrvoCopyCalendarEvent(held);
    ASSERT_NE(event, nullptr);
    // Setting both states in turn makes sure that the flag changes at least once, whatever the
    // held event had, and that the copy ends inactive.
    ASSERT_TRUE(OrvoSetCalendarEventActive(event, true));
    ASSERT_TRUE(OrvoSetCalendarEventActive(event, false));
    // Starts as the opposite of the expected answer, so the getter has to write it.
    bool active = true;
    ASSERT_TRUE(OrvoGetCalendarEventActive(event, &active));
    EXPECT_FALSE(active);
    unit->clearLog();
    ASSERT_TRUE(OrvoSetCalendarEvent(monitor, 0, event));
    EXPECT_FALSE(unit->log().empty());
    OrvoDeleteCalendarEvent(event);
    ASSERT_TRUE(OrvoGetCalendarEvent(monitor, 0, &held));
    ASSERT_TRUE(OrvoGetCalendarEventActive(held, &active));
    EXPECT_FALSE(active);
}

using CapiClockDunlin = DunlinTest::Mounted;

TEST_F(CapiClockDunlin, AWatchWithoutACalendarGivesThreeForTheCountAndOneForAnEvent) {
    // The cast to the abstract base comes before the address loses its type, since the C entries
    // take the pointer as that base.
    const void* const monitor =
        &static_cast<DunlinTest::O::Monitor::Abstract const&>(attach(0, 20683));
    unit->clearLog();
    // A marker: a refused call must leave the caller's variable alone, so the 7 is still there
    // afterwards.
    unsigned int count = 7;
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoGetCalendarEventCount(monitor, &count));
    EXPECT_EQ(OrvoGetLastError(), 3);
    EXPECT_EQ(count, 7u);
    const void* event = nullptr;
    EXPECT_FALSE(OrvoGetCalendarEvent(monitor, 0, &event));
    EXPECT_EQ(OrvoGetLastError(), 1);
    // A copy of null is a default event, so the entry gets a real object and the refusal can't be
    // put down to a null argument.
    void* const copy = OrvoCopyCalendarEvent(nullptr);
    EXPECT_FALSE(OrvoSetCalendarEvent(monitor, 0, copy));
    EXPECT_EQ(OrvoGetLastError(), 1);
    OrvoDeleteCalendarEvent(copy);
    // The alarm index goes to the monitor, which has none.
    const void* alarm = nullptr;
    EXPECT_FALSE(OrvoGetClockAlarm(monitor, 0, &alarm));
    EXPECT_EQ(OrvoGetLastError(), 65535);
    // One look at the log covers the count, both event calls and the alarm: none of them sent
    // anything.
    EXPECT_TRUE(unit->log().empty());
}

// ---- the values on their own

TEST(CapiClockValues, AStaggeredIntervalWithEqualBoundsHasNoLimit) {
    // Only equality of the bounds decides: 5 and 5 mean no limit just as 0 and 0 do, while the
    // reversed pair 10 and -10 still counts as one.
    struct Case {
        long long low, high;
        bool limited;
    } const cases[] = {{0, 0, false}, {5, 5, false}, {-10, 10, true}, {10, -10, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.low);
        CapiClockO::Limited<long long> const interval(5,
                                                      CapiClockO::Limit<long long>(c.low, c.high));
        const void* limit = nullptr;
        OrvoSetLastError(0);
        EXPECT_EQ(OrvoGetStaggeredIntervalLimit(&interval, &limit), c.limited);
        // A missing limit gives 3, the code a missing calendar gives for its count, and leaves the
        // output null.
        EXPECT_EQ(OrvoGetLastError(), c.limited ? 0 : 3);
        EXPECT_EQ(limit != nullptr, c.limited);
    }
}

TEST(CapiClockValues, TheEntryRefusesRepeatsAboveNineAndTheAlarmThoseItDoesNotOffer) {
    // Holds all ten values that the entry lets through, so an alarm built with it never refuses on
    // its own and only the entry's range check is left to see.
    std::set<CapiClockO::Clock::Alarm::Repeat> every;
    for (unsigned int r = 0; r <= 9; ++r)
        every.insert(static_cast<CapiClockO::Clock::Alarm::Repeat>(r));
    CapiClockO::Clock::Alarm all(CapiClockO::Duration(60000u), every);
    CapiClockO::Clock::Alarm some(CapiClockO::Duration(60000u), {CapiClockO::Clock::Alarm::Once,
                                                                 CapiClockO::Clock::Alarm::Daily});
    // Two checks follow each other. 10 fails at the entry with 1 for any alarm; 9 passes it, but
    // the second alarm offers only Once and Daily and refuses with 65535. The largest unsigned
    // value must fail at the entry too, rather than pass as a negative number.
    struct Case {
        CapiClockO::Clock::Alarm* alarm;
        unsigned int repeat;
        bool accepted;
        std::uint16_t code;
    } const cases[] = {{&all, 9, true, 0},       {&all, 0, true, 0},
                       {&all, 10, false, 1},     {&some, 1, true, 0},
                       {&some, 9, false, 65535}, {&some, 0xFFFFFFFFu, false, 1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.repeat);
        // Read anew for each case because the two alarms keep their state between cases: when 10
        // is refused the first still holds 0 from the case before, and when 9 is refused the
        // second holds 1.
        unsigned int const before = c.alarm->repeat().value();
        OrvoSetLastError(0);
        EXPECT_EQ(OrvoSetClockAlarmRepeat(c.alarm, c.repeat), c.accepted);
        EXPECT_EQ(OrvoGetLastError(), c.code);
        EXPECT_EQ(c.alarm->repeat().value(), c.accepted ? c.repeat : before);
    }
}

TEST(CapiClockValues, CopiesOfNullAreDefaultObjectsAndNullArgumentsAreRefused) {
    // These two serve as the valid arguments of the table below, so that in a case such as "alarm
    // moment" the null is the only thing to refuse.
    void* const alarm = OrvoCopyClockAlarm(nullptr);
    void* const event = OrvoCopyCalendarEvent(nullptr);
    ASSERT_NE(alarm, nullptr);
    ASSERT_NE(event, nullptr);
    bool active = true;
    ASSERT_TRUE(OrvoGetClockAlarmActive(alarm, &active));
    EXPECT_EQ(active, CapiClockO::Clock::Alarm().active());
    ASSERT_TRUE(OrvoGetCalendarEventActive(event, &active));
    EXPECT_EQ(active, CapiClockO::Calendar::Event().active());

    // Both have every field filled in, but hour 25 and 30 February don't exist. They are kept out
    // of the table because their code is 65535 and not 1.
    OrvoTime const invalidTime{25, 0, 0};
    OrvoDate const invalidDate{2026, 2, 30};
    // Lambdas without captures convert to plain function pointers, so entries with different
    // parameters fit one table. Each takes both objects and uses the one it needs.
    struct Case {
        const char* entry;
        bool (*call)(void* alarm, void* event);
        std::uint16_t code;
    } const cases[] = {
        {"alarm active", [](void*, void*) { return OrvoSetClockAlarmActive(nullptr, true); }, 1},
        {"alarm moment", [](void* a, void*) { return OrvoSetClockAlarmMoment(a, nullptr); }, 1},
        {"alarm repeat", [](void*, void*) { return OrvoSetClockAlarmRepeat(nullptr, 0); }, 1},
        {"alarm out", [](void* a, void*) { return OrvoGetClockAlarmMoment(a, nullptr); }, 1},
        {"event name", [](void*, void* e) { return OrvoSetCalendarEventName(e, nullptr); }, 1},
        {"event date", [](void*, void* e) { return OrvoSetCalendarEventDate(e, nullptr); }, 1},
        {"event out", [](void*, void* e) { return OrvoGetCalendarEventName(e, nullptr); }, 1},
        {"interval", [](void*, void*) { return OrvoGetStaggeredInterval(nullptr, nullptr); }, 1},
        {"monitor", [](void*, void*) { return OrvoGetClockSystem(nullptr, nullptr); }, 1},
        {"count", [](void*, void*) { return OrvoGetCalendarEventCount(nullptr, nullptr); }, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.entry);
        OrvoSetLastError(0);
        EXPECT_FALSE(c.call(alarm, event));
        EXPECT_EQ(OrvoGetLastError(), c.code);
    }
    // Fields that make no time or date are the constructor's refusal.
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoSetClockAlarmMoment(alarm, &invalidTime));
    EXPECT_EQ(OrvoGetLastError(), 65535);
    EXPECT_FALSE(OrvoSetCalendarEventDate(event, &invalidDate));
    EXPECT_EQ(OrvoGetLastError(), 65535);
    OrvoDeleteClockAlarm(alarm);
    OrvoDeleteCalendarEvent(event);
    // Deleting null has to be accepted; returning at all is the whole check.
    OrvoDeleteClockAlarm(nullptr);
    OrvoDeleteCalendarEvent(nullptr);
}

} // namespace

namespace {

TEST_F(CapiClockRobin, ALogoBuiltInTheInterfaceIsWrittenAndReadBack) {
    void* const bitmap = OrvoCreateBitmap(1, 64, 24);
    ASSERT_NE(bitmap, nullptr);
    uint8_t const dark = 1;
    // The first and the last pixel of a picture of 64 by 24: indices start at zero, so 63 and 23
    // are the highest. Swapped axes or a lost end would show in the comparison.
    ASSERT_TRUE(OrvoSetBitmapPixel(bitmap, 0, 0, &dark));
    ASSERT_TRUE(OrvoSetBitmapPixel(bitmap, 63, 23, &dark));
    ASSERT_TRUE(OrvoSetMonitorLogo(monitor, bitmap));
    const void* read = nullptr;
    ASSERT_TRUE(OrvoGetMonitorLogo(monitor, &read));
    // The handles are cast back to compare the pictures and not the pointers. The caller's bitmap
    // is deleted only after this, since it is still read here.
    EXPECT_EQ(*static_cast<CapiClockO::Bitmap const*>(read),
              *static_cast<CapiClockO::Bitmap const*>(bitmap));
    EXPECT_TRUE(OrvoDeleteBitmap(bitmap));
    // A picture of another size is the unit's refusal.
    void* const small = OrvoCreateBitmap(1, 3, 2);
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoSetMonitorLogo(monitor, small));
    EXPECT_EQ(OrvoGetLastError(), 1);
    EXPECT_TRUE(OrvoDeleteBitmap(small));
}

} // namespace
