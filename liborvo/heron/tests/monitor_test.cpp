// The Heron monitor mounted through the device-service simulator's Heron
// emulator: what the creator builds, the casts, the identifier, the user
// settings, power save and the beeper.
#include "liborvo/altitude/altimeter.h"
#include "liborvo/activity/activity.h"
#include "liborvo/cardio/program.h"
#include "liborvo/connection/exception.h"
#include "liborvo/focus/monitor.h"
#include "liborvo/heron/tests/mounted.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/power/monitor.h"
#include "liborvo/reminder/monitor.h"
#include "liborvo/strength/strength.h"
#include "liborvo/summary/summary.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/temperature/thermometer.h"
#include "liborvo/usage/monitor.h"

#include <thread>

namespace {

// The pointer form of dynamic_cast gives null when the object lacks the interface, where the
// reference form would throw. It looks at the object's run-time type, so it also finds interfaces
// that are not bases of Abstract.
template <typename To>
bool Reaches(O::Monitor::Abstract& monitor) {
    return dynamic_cast<To*>(&monitor) != nullptr;
}

} // namespace

// The unit without an address is attached first, under key 2, and the usual one follows under key
// 1. A count of 1 afterwards therefore speaks for both: the first made no monitor, the second did.
TEST_F(Mounted, OnlyAUnitWithAnAddressIsMountedAndItSaysWhatItIs) {
    ASSERT_TRUE(sim.attach(Heron(2, {}))); // no address: no monitor
    O::Heron::Monitor& heron = attach();
    EXPECT_EQ(mounter->count(), 1u);
    EXPECT_EQ(heron.info().model(), u"Heron");
    EXPECT_EQ(heron.info().name(), u"Orvo Heron");
    EXPECT_EQ(heron.info().serial(), u"");
    // The mount lists the release digits as 05 04 03 02, least significant first. Read from the
    // back, two decimal digits each, they give 2 03 04 05, or 2030405.
    EXPECT_EQ(heron.info().release(), 2030405u);
    // The session is the channel 0x0102, which is 1 * 256 + 2 = 258.
    EXPECT_EQ(heron.session(), 258u);
    EXPECT_EQ(*heron.address(), std::vector<unsigned char>(Address.begin(), Address.end()));
    // The 3 is the default file count of attach(), carried in the byte after the release digits.
    EXPECT_EQ(heron.count(), 3u);
    EXPECT_TRUE(unit->log().empty()); // mounting sends nothing
}

// Both directions matter here. Callers find a feature by casting, so an interface that goes
// missing hides a feature, and one that appears by accident offers a feature the Heron is not
// meant to have. A change to the monitor's bases has to be matched in one of the two tables.
TEST_F(Mounted, CastsReachExactlyTheHeronCapabilities) {
    O::Monitor::Abstract& monitor = attach();
    bool const offered[] = {
        Reaches<O::User::Monitor>(monitor),          Reaches<O::User::Recorder>(monitor),
        Reaches<O::Sport::Trainer>(monitor),         Reaches<O::Sound::Beeper>(monitor),
        Reaches<O::Equipment::Monitor>(monitor),     Reaches<O::Logo::Monitor>(monitor),
        Reaches<O::Clock::Watch>(monitor),           Reaches<O::Product::Monitor>(monitor),
        Reaches<O::Memory::Eeprom>(monitor),         Reaches<O::Exercise::Scheduler>(monitor),
        Reaches<O::Calendar::Monitor>(monitor),      Reaches<O::Aptrix::Tester>(monitor),
        Reaches<O::PowerSave::Monitor>(monitor),     Reaches<O::Multisport::Monitor>(monitor),
        Reaches<O::Exercise::Monitor>(monitor),      Reaches<O::Heartrate::Monitor>(monitor),
        Reaches<O::Location::Recorder>(monitor),     Reaches<O::Speed::Velocimeter>(monitor),
        Reaches<O::Pace::Counter>(monitor),          Reaches<O::Distance::Odometer>(monitor),
        Reaches<O::Cadence::Monitor>(monitor),       Reaches<O::Sport::Monitor>(monitor),
        Reaches<O::Zone::Monitor>(monitor),          Reaches<O::Consumption::Monitor>(monitor),
        Reaches<O::Circuit::Timer>(monitor),         Reaches<O::Running::Monitor>(monitor),
        Reaches<O::Cycling::Monitor>(monitor),       Reaches<O::Phase::Recorder>(monitor),
        Reaches<O::RacePace::Recorder>(monitor),     Reaches<O::Gannet::Monitor>(monitor),
    };
    // Using sizeof as the element count holds only because a bool takes one byte; another element
    // type would need a division. The number printed on failure counts from 0 along the rows, two
    // per row, so interface 5 is Logo::Monitor.
    for (std::size_t i = 0; i < sizeof offered; ++i)
        EXPECT_TRUE(offered[i]) << "interface " << i;
    // Some of these are neighbours of offered ones, so a whole namespace is not in or out
    // together: Eeprom is offered but Ram is not, and Zone::Monitor is offered but Zone::Trainer
    // is not.
    bool const refused[] = {
        Reaches<O::Summary::Logger>(monitor),    Reaches<O::Activity::Recorder>(monitor),
        Reaches<O::Focus::Monitor>(monitor),     Reaches<O::Usage::Monitor>(monitor),
        Reaches<O::Altitude::Altimeter>(monitor), Reaches<O::Temperature::Thermometer>(monitor),
        Reaches<O::Power::Monitor>(monitor),     Reaches<O::Reminder::Monitor>(monitor),
        Reaches<O::Cardio::Trainer>(monitor),    Reaches<O::Strength::Trainer>(monitor),
        Reaches<O::Memory::Ram>(monitor),        Reaches<O::Zone::Trainer>(monitor),
    };
    for (std::size_t i = 0; i < sizeof refused; ++i)
        EXPECT_FALSE(refused[i]) << "interface " << i;

    // Mounting and casting say nothing to the unit.
    EXPECT_TRUE(unit->log().empty());
}

// Checks what is kept between calls. A failed read leaves nothing behind, so the next call asks
// the unit again, while a successful one is kept and answers later calls without an exchange.
TEST_F(Mounted, TheIdentifierComesFromOneProductionRead) {
    O::Heron::Monitor& heron = attach();
    unit->failCode(16);
    EXPECT_THROW(heron.identifier(), O::Connection::Exception);
    // One request for one call: the failure is reported at once and not retried.
    EXPECT_EQ(unit->count(16), 1u);
    // The ten bytes are encoded in groups of four. The first group, 01 A9 00 00, is 27852800, in
    // base 85 the digits 0 45 30 5 0; adding 33 to each gives "!N?&!". The next four zero bytes
    // shorten to "z", and the two left over give three characters, "!!!".
    unit->failCode(16, false);
    // 01 A9 00 | 00 00 00 00 00 00 00 in Ascii85.
    EXPECT_EQ(*heron.identifier(), u"!N?&!z!!!");
    EXPECT_EQ(*heron.identifier(), u"!N?&!z!!!");
    // Three calls but two requests: the failed one and the first that succeeded. The last call was
    // answered from what the monitor had kept.
    EXPECT_EQ(unit->count(16), 2u);
}

// Each value is planted in the unit with a stamp one second later than the one before, from second
// 10 to second 17. A stamp that ended up on the wrong field would then show as a wrong second.
TEST_F(Mounted, AUserReadStoresEveryValueWithItsOwnStamp) {
    Civil const at{2011, 6, 7, 8, 9, 10};
    ASSERT_TRUE(unit->change(52, {180}, at));
    // Weight is sent low byte first: 0x2C + 0x01 * 256 = 300, which the read below returns as 300
    // pounds.
    ASSERT_TRUE(unit->change(50, {0x2C, 0x01}, {2011, 6, 7, 8, 9, 11}));
    // Day, month and years since 1920, so 60 stands for 1980.
    ASSERT_TRUE(unit->change(57, {15, 3, 60}, {2011, 6, 7, 8, 9, 12}));
    ASSERT_TRUE(unit->change(59, {2}, {2011, 6, 7, 8, 9, 13}));
    // The maximum heart rate breaks the pattern of its neighbours. They are read with the code
    // just below the one that writes them, such as 52 and 51, but this one is written with 40 and
    // read with 53.
    ASSERT_TRUE(unit->change(40, {190}, {2011, 6, 7, 8, 9, 14}));
    ASSERT_TRUE(unit->change(55, {50}, {2011, 6, 7, 8, 9, 15}));
    ASSERT_TRUE(unit->change(65, {52}, {2011, 6, 7, 8, 9, 16}));
    ASSERT_TRUE(unit->change(227, {2}, {2011, 6, 7, 8, 9, 17}));
    O::Heron::Monitor& heron = attach();
    O::User::Monitor& user = heron;
    O::User::Settings const& read = user.settings();
    // The read asks for all eight values in this fixed order, one request each, using the read
    // codes and not the write codes planted above.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{51, 49, 56, 58, 53, 54, 64, 226}));
    // Metres and centimetres are separate parts, 1 and 80 here, so they are joined before
    // comparing. The imperial check does the same with 5 feet 11 inches. 180 / 2.54 is 70.87,
    // which plain truncation would turn into 70.
    EXPECT_EQ(read.height().value().value().metric().meters() * 100 +
                  read.height().value().value().metric().centimeters(),
              180u);
    // 180 cm is 71 inches: the conversion rounds half up before truncating.
    EXPECT_EQ(read.height().value().value().imperial().feet() * 12 +
                  read.height().value().value().imperial().inches(),
              71u);
    EXPECT_EQ(read.weight().value().value().pounds(), 300.0);
    EXPECT_EQ(read.birthday().value().value(), O::Date(1980, 3, 15));
    EXPECT_EQ(read.gender().value().value(), O::Female); // any byte but 0
    EXPECT_EQ(read.hrmax().value().value(), 190);
    EXPECT_EQ(read.hrsit().value().value(), 50);
    EXPECT_EQ(read.vo2max().value().value(), 52);
    EXPECT_EQ(read.activity().value().value(), O::Activity::High);
    O::DateTime const stamps[] = {
        read.height().timestamp(), read.weight().timestamp(), read.birthday().timestamp(),
        read.gender().timestamp(), read.hrmax().timestamp(),  read.hrsit().timestamp(),
        read.vo2max().timestamp(), read.activity().timestamp()};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(stamps[i], O::DateTime(2011, 6, 7, 8, 9, static_cast<unsigned char>(10 + i)))
            << "field " << i;
}

// A maximum heart rate of 250 lies above the 240 the Heron's settings accept. The unit's reply is
// well formed, so the failure comes from storing the value, and the read wraps that refusal as the
// cause of a connection exception.
TEST_F(Mounted, AUserValueTheSettingsRefuseFailsTheRead) {
    ASSERT_TRUE(unit->change(40, {250}, {2011, 1, 1, 0, 0, 0}));
    O::User::Monitor& user = attach();
    // The name is searched for a part only, and neither "no cause" nor "nothing thrown" contains
    // it, so a read that passes or fails for another reason does not satisfy the check.
    EXPECT_EQ(Cause([&] { user.settings(); }).find("Argument") != std::string::npos, true);
}

// Shows which requests a user write makes. Activity (227) and VO2max (65) go out even when nothing
// differs from what the monitor holds; the other values are sent only when they changed, and ahead
// of those two.
TEST_F(Mounted, AUserWriteSendsWhatChangedThenActivityThenVo2) {
    O::User::Monitor& user = attach();
    O::User::Settings settings = O::Heron::User::Monitor::Prototype();
    user.settings(settings);
    // The prototype equals what a freshly mounted monitor holds, so only the two unconditional
    // writes appear.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{227, 65}));
    EXPECT_EQ(unit->log()[0].followers.size(), 1u); // the activity read-back
    unit->clearLog();

    // The maximum heart rate stops below 241.
    EXPECT_ANY_THROW(settings.hrmax(241));
    settings.hrmax(240);
    settings.height(O::Height::Sample(O::Height::Metric(181), O::Height::Imperial(71)));
    user.settings(settings);
    // Height (52) and maximum heart rate (40) were changed, so they lead. The checks below look in
    // the store under 51 and 53, the codes these values are read with.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{52, 40, 227, 65}));
    EXPECT_EQ(unit->log()[1].payload, orvodsim::Bytes{240});
    EXPECT_EQ(unit->store().value(53), orvodsim::Bytes{240});
    EXPECT_EQ(unit->store().value(51), orvodsim::Bytes{181});
    unit->clearLog();

    // Settings outside the Heron's limits never reach the unit.
    O::Limit<unsigned char> const any(0, 255);
    // These settings carry their own wide limits, because the prototype's would already refuse 241
    // when it is set. That leaves the check to the write itself.
    O::User::Settings const loose(
        O::Limited<O::Date>(O::Date(1980, 1, 1), O::Limit<O::Date>(O::Date(1900, 1, 1), O::Date(2200, 1, 1))),
        O::Optional<O::Gender>(),
        O::Limited<O::Weight::Sample>(O::Weight::Sample(150.0),
                                      O::Limit<O::Weight::Sample>(O::Weight::Sample(0.0),
                                                                  O::Weight::Sample(1000.0))),
        O::Limited<O::Height::Sample>(
            O::Height::Sample(O::Height::Metric(181), O::Height::Imperial(71)),
            O::Limit<O::Height::Sample>(O::Height::Sample(),
                                        O::Height::Sample(O::Height::Metric(300), O::Height::Imperial(120)))),
        O::Limited<unsigned char>(241, any), O::Limited<unsigned char>(60, any),
        O::Limited<unsigned char>(50, any));
    EXPECT_ANY_THROW(user.settings(loose));
    // The refusal must come before the first request, or the unit would be left with part of the
    // settings. The log is checked before the read below, which sends requests of its own.
    EXPECT_TRUE(unit->log().empty());
    EXPECT_EQ(user.settings().hrmax().value().value(), 240);
}

// The resting heart rate goes out in the first exchange and VO2max in a later one, whose reply is
// garbled. When the write fails halfway, the unit already has the new heart rate, but the
// monitor's own copy must return to the earlier settings.
TEST_F(Mounted, AFailedVo2WritePutsThePreviousSettingsBack) {
    O::User::Monitor& user = attach();
    O::User::Settings settings = O::Heron::User::Monitor::Prototype();
    settings.hrsit(70);
    unit->garble(65);
    EXPECT_EQ(Cause([&] { user.settings(settings); }), "class Orvo::Petrel::Overflow");
    // The first exchange reached the unit; the cache is as before.
    EXPECT_EQ(unit->store().value(54), orvodsim::Bytes{70});
    unit->clearLog();
    user.settings(O::Heron::User::Monitor::Prototype());
    // A write of the prototype shows what the copy holds. Had it kept the 70, the resting heart
    // rate would differ and 55 would be in this list.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{227, 65}));
}

// A power save write is three exchanges: the settings (202), a read of the clock (28) and a write
// of the clock (27). The time that passes meanwhile has to be added to the clock, so the unit is
// slowed down to make it measurable.
TEST_F(Mounted, PowerSaveReadsAndWritesAndSetsTheClockAgain) {
    O::Heron::Monitor& heron = attach();
    O::PowerSave::Monitor& save = heron;
    O::PowerSave::Settings night(true, O::Time(23, 5, 0), O::Time(6, 45, 0));
    unit->setClock({2010, 3, 1, 12, 0, 0}, true);
    unit->setLatency(std::chrono::milliseconds(1500));
    // The steady clock does not jump when the system time is adjusted, so the bounds below hold on
    // any machine.
    auto const began = std::chrono::steady_clock::now();
    save.settings(night);
    auto const took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - began)
                          .count();
    // Back to immediate answers, so that the read further down does not wait as well.
    unit->setLatency(std::chrono::milliseconds(0));
    std::vector<orvodsim::Logged> const log = unit->log();
    ASSERT_EQ(Codes(), (std::vector<unsigned>{202, 28, 27}));
    // The third byte switches the feature on. Then come the off time and the on time, each as
    // minutes before hours in BCD, so 23:05 is 05 23 and 06:45 is 45 06.
    EXPECT_EQ(log[0].payload, (orvodsim::Bytes{0x00, 0x00, 0x01, 0x05, 0x23, 0x45, 0x06}));
    // The clock moved on by the whole first exchange (at least 1.5 s), in
    // whole seconds.
    Civil const set{1920 + log[2].payload[5], log[2].payload[4], log[2].payload[3],
                    orvodsim::unbcd(log[2].payload[2]), orvodsim::unbcd(log[2].payload[1]),
                    orvodsim::unbcd(log[2].payload[0])};
    // The unit's clock was set to 12:00:00, so the difference is what the monitor added. With 1.5
    // s of latency that is at least one whole second, and it cannot exceed the whole seconds of
    // the complete call, which contains the measured stretch.
    long long const moved = orvodsim::secondsOf(set) - orvodsim::secondsOf({2010, 3, 1, 12, 0, 0});
    EXPECT_GE(moved, 1);
    EXPECT_LE(moved, took / 1000);

    ASSERT_TRUE(unit->change(202, {0x00, 0x00, 0x01, 0x30, 0x22, 0x00, 0x07}, {}));
    O::PowerSave::Settings const& read = save.settings();
    EXPECT_TRUE(read.lcd_onoff_enabled());
    EXPECT_EQ(read.lcd_off_time(), O::Time(22, 30, 0));
    EXPECT_EQ(read.lcd_on_time(), O::Time(7, 0, 0));
}

// The switch and both times have to be judged as one set. After the first row the cache holds off
// 22:30 and on 07:00; the second row swaps them. Stored one by one, the new off time 07:00 would
// meet the old on time 07:00 and be refused, although the finished pair is valid.
TEST_F(Mounted, PowerSaveReadTakesTheUnitsThreeValuesTogether) {
    O::PowerSave::Monitor& save = attach();
    struct Case {
        orvodsim::Bytes record;
        bool refused;
        bool enabled;
        O::Time off, on;
    } const cases[] = {
        {{0x00, 0x00, 0x01, 0x30, 0x22, 0x00, 0x07}, false, true, O::Time(22, 30, 0), O::Time(7, 0, 0)},
        // The times the other way round than the cache holds them.
        {{0x00, 0x00, 0x01, 0x00, 0x07, 0x30, 0x22}, false, true, O::Time(7, 0, 0), O::Time(22, 30, 0)},
        // Equal times are valid while switching is off.
        {{0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x07}, false, false, O::Time(7, 0, 0), O::Time(7, 0, 0)},
        // Switched on with equal times: refused, the cache keeps what it had.
        {{0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x08}, true, false, O::Time(7, 0, 0), O::Time(7, 0, 0)},
    };
    // The reference stays bound to the monitor's own settings, so the checks below can look at
    // them after a refused read too, when the call returns nothing.
    O::PowerSave::Settings const& cache = save.settings();
    // The order of the rows matters, as each starts from the cache the previous one left. The
    // refused fourth row expects the values of the third.
    for (Case const& c : cases) {
        ASSERT_TRUE(unit->change(202, c.record, {}));
        if (c.refused)
            EXPECT_EQ(Cause([&] { save.settings(); }), "class Orvo::Exception::Unsupported<class Orvo::Time>");
        else
            EXPECT_NO_THROW(save.settings());
        // The number printed is the BCD hour of the off time shown in decimal, so 0x22 appears as
        // 34.
        EXPECT_EQ(cache.lcd_onoff_enabled(), c.enabled) << int(c.record[4]);
        EXPECT_EQ(cache.lcd_off_time(), c.off) << int(c.record[4]);
        EXPECT_EQ(cache.lcd_on_time(), c.on) << int(c.record[4]);
    }
}

// The clock write is the last of the three exchanges, so its failure is reported by a call whose
// main work is already done. An exception from a power save write therefore does not mean that the
// unit kept its old settings.
TEST_F(Mounted, AFailedClockWriteKeepsThePowerSaveCache) {
    O::PowerSave::Monitor& save = attach();
    unit->garble(27);
    EXPECT_THROW(save.settings(O::PowerSave::Settings(true, O::Time(23, 0, 0), O::Time(6, 0, 0))),
                 O::Connection::Exception);
    // The unit took the new settings before the clock write failed.
    EXPECT_EQ(unit->store().value(201)[2], 1);
}

// A beep is one request without a read-back. The rest counts locks at the service, where a change
// may arrive after the call that caused it has returned.
TEST_F(Mounted, BeepsAndLocksReachTheService) {
    O::Heron::Monitor& heron = attach();
    O::Sound::Beeper& beeper = heron;
    beeper.beep(3);
    EXPECT_EQ(unit->beeps(), std::vector<std::uint8_t>{3});
    ASSERT_EQ(unit->log().size(), 1u);
    EXPECT_TRUE(unit->log()[0].followers.empty());

    // Rebuilt from the key and address that attach() uses, because the simulator looks up its
    // hints by identity.
    orvodsim::Identity const identity = Heron(1, Address).identity();
    // Polls every 5 ms until the wanted level shows, for at most the 20 s of Patience, and returns
    // false when the time runs out so that the caller's check reports the line.
    auto const level = [&](int wanted) {
        auto const until = std::chrono::steady_clock::now() + Patience;
        while (sim.hints(identity).lockLevel != wanted) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    };
    // The user write holds its own lock across both exchanges.
    O::User::Monitor& user = heron;
    user.settings(O::Heron::User::Monitor::Prototype());
    EXPECT_TRUE(level(0));
    // The single guard below moves this number from 2 to 4, so one lock taken and released counts
    // as two. The 2 here thus stands for one lock around the whole write, not one per exchange.
    EXPECT_EQ(sim.hints(identity).locks, 2u);
    {
        // The inner block ends the guard's life, and the level must fall back to 0 after it.
        O::Monitor::Lock lock(heron);
        EXPECT_TRUE(level(1));
    }
    EXPECT_TRUE(level(0));
    EXPECT_EQ(sim.hints(identity).locks, 4u);
}

