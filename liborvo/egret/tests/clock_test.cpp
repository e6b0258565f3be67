// The Egret's clock and alarm, calendar, power save, beeper and raw memory
// against the simulator's Egret: what each operation sends, what it makes
// of the unit's bytes, and what it keeps when it is refused or fails.
#include "liborvo/egret/tests/mounted.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/text/con7.h"

#include <algorithm>
#include <set>
#include <thread>

namespace {

using orvodsim::Bytes;

// The helpers judge a call by the log the simulated unit keeps. A test clears that log just before
// the call whose traffic it counts, or earlier messages would be counted too.
class EgretClock : public EgretMounted {
protected:
    // The entries keep their order, so [1] is the second message with this code since the log was
    // last cleared. They are copies and outlive a later clearLog().
    std::vector<orvodsim::Logged> sentFor(std::uint16_t code) const {
        std::vector<orvodsim::Logged> out;
        for (orvodsim::Logged const& l : unit->log())
            if (l.code == code)
                out.push_back(l);
        return out;
    }
    // Commands that travel as followers of a write are not listed on their own: a write of 62
    // followed by a read of 21 shows as 62 alone.
    std::vector<unsigned> codes() const {
        std::vector<unsigned> out;
        for (orvodsim::Logged const& l : unit->log())
            out.push_back(l.code);
        return out;
    }
    // Waits until the service has counted `count` lock hints and the level
    // is back at 0.
    bool locksSettle(unsigned count) {
        // The hints are looked up by the unit's identity, built here from the same address the
        // tests use for the Egret.
        orvodsim::Identity const identity = EgretMount(1, EgretAddress, 0).identity();
        auto const until = std::chrono::steady_clock::now() + EgretPatience;
        for (;;) {
            // The count must match exactly. If it has gone past `count` the loop cannot succeed
            // and ends false once the patience is over. It is a running total that clearLog()
            // leaves alone: a test with two locked calls waits for 2 and then for 4.
            orvodsim::Hints const hints = sim.hints(identity);
            if (hints.locks == count && hints.lockLevel == 0)
                return true;
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

// The name of the cause of the connection exception `call` ends in.
template <typename Call>
std::string EgretCause(Call const& call) {
    // Only the connection exception is caught; any other leaves the helper and fails the test. The
    // two fallback texts let a failed comparison show which of the other outcomes happened.
    try {
        call();
    } catch (O::Connection::Exception const& e) {
        return e.cause() ? e.cause()->name() : "no cause";
    }
    return "nothing thrown";
}

O::Clock::Alarm EgretAlarmAt(bool on, O::Clock::Alarm::Repeat repeat, unsigned char hour,
                             unsigned char minute) {
    // The alarm allows just the three repeats the tests send as valid. A test that needs another
    // one builds its own alarm.
    O::Clock::Alarm alarm(O::Duration(60000u), {O::Clock::Alarm::Once, O::Clock::Alarm::Daily,
                                                O::Clock::Alarm::Workdays});
    alarm.active(on);
    alarm.repeat(repeat);
    alarm.moment(O::Time(hour, minute, 0));
    return alarm;
}

} // namespace

// ---- settings bytes

TEST_F(EgretClock, TheModeIsWrittenWithItsReadBackAndAModeOutsideTheSetIsRefused) {
    O::Clock::Watch& watch = attach(0);
    watch.mode(O::Clock::Watch::Time2);
    auto const writes = sentFor(152);
    // An assertion and not an expectation, because writes[0] is read next and must exist.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].payload, Bytes{1});
    // The read-back of setting 151 rides as a follower of the write 152, so the two make one log
    // entry.
    EXPECT_EQ(writes[0].followers, std::vector<Bytes>{Bytes({151, 0})});
    EXPECT_EQ(unit->setting(151), Bytes{1});
    // This refers to the watch's own cached mode, so later checks of it see what a failed call
    // left behind without asking the unit again.
    O::Enum<O::Clock::Watch::Mode> const& held = watch.mode();
    EXPECT_EQ(held.value(), O::Clock::Watch::Time2);

    unit->clearLog();
    // The value 2 is forced in by a cast, as it belongs to neither mode. The refusal must come
    // before any traffic and leave the cache alone.
    EXPECT_THROW(watch.mode(static_cast<O::Clock::Watch::Mode>(2)),
                 O::Exception::Argument<O::Clock::Watch::Mode&>);
    EXPECT_TRUE(unit->log().empty());
    EXPECT_EQ(held.value(), O::Clock::Watch::Time2);
    // A write the unit refuses puts the previous mode back.
    unit->failCode(152);
    EXPECT_THROW(watch.mode(O::Clock::Watch::Time1), O::Connection::Exception);
    EXPECT_EQ(held.value(), O::Clock::Watch::Time2);
    unit->failCode(152, false);
    unit->setSetting(151, {0});
    unit->failCode(151);
    EXPECT_THROW(watch.mode(), O::Connection::Exception);
    EXPECT_EQ(watch.alarms(), 1u);
}

TEST_F(EgretClock, TheSecondTimeGoesInHalfHoursAroundTheByte48BothBoundsIncluded) {
    O::Clock::Watch& watch = attach(0);
    struct Case {
        long long offset;
        std::uint8_t byte;
    } const writes[] = {{-19800000, 37}, {-86400000, 0}, {0, 48}, {86400000, 96}};
    // The byte is 48 plus the offset in steps of 1800000 ms. For -19800000 that is 48 - 11 = 37,
    // and a full day either way is 48 steps, giving 0 and 96.
    for (Case const& c : writes) {
        unit->clearLog();
        watch.dualtime(c.offset);
        auto const sent = sentFor(29);
        ASSERT_EQ(sent.size(), 1u) << c.offset;
        EXPECT_EQ(sent[0].payload, Bytes{c.byte}) << c.offset;
        // Unlike the mode, the offset is written without a read-back behind it.
        EXPECT_TRUE(sent[0].followers.empty()) << c.offset;
    }
    unit->clearLog();
    // Not whole half hours (the step is checked first), and beyond a day.
    for (long long const refused : {2700000LL, 88200000LL, -88200000LL, 86400001LL}) {
        // 2700000 is one and a half steps. 88200000 is 49 whole steps and fails only for lying
        // beyond a day, and 86400001 misses by a single millisecond.
        EXPECT_THROW(watch.dualtime(refused), O::Exception::Argument<long long&>) << refused;
    }
    EXPECT_TRUE(unit->log().empty());
    O::Limited<long long> const& held = watch.dualtime();
    EXPECT_EQ(held.value(), 86400000); // what the last write put there

    // Reading undoes the sum: byte 0 is 48 steps back, -86400000, and 59 is 11 steps ahead,
    // 19800000.
    unit->setSetting(30, {0});
    EXPECT_EQ(watch.dualtime().value(), -86400000);
    unit->setSetting(30, {59});
    EXPECT_EQ(watch.dualtime().value(), 19800000);
    unit->setSetting(30, {97});
    // Byte 97 would be 49 steps ahead. The same refusal that a bad argument throws directly is
    // here the cause of a connection exception, since the value came from the unit.
    EXPECT_EQ(EgretCause([&] { watch.dualtime(); }),
              "class Orvo::Exception::Argument<__int64 &>");
    EXPECT_EQ(held.value(), 19800000);
    // A write the unit refuses puts the previous offset back.
    unit->failCode(29);
    EXPECT_THROW(watch.dualtime(3600000), O::Connection::Exception);
    EXPECT_EQ(held.value(), 19800000);
}

TEST_F(EgretClock, TheSystemIsOneUnlessTwentyFourAndTheFirstDayAnIndexOfThree) {
    O::Clock::Watch& watch = attach(0);
    watch.system(O::Clock::H12);
    watch.system(O::Clock::H24);
    auto const systems = sentFor(78);
    ASSERT_EQ(systems.size(), 2u);
    // H12 goes out as 1 and H24 as 0. The log was not cleared between the calls, so both writes
    // are in it.
    EXPECT_EQ(systems[0].payload, Bytes{1});
    EXPECT_EQ(systems[1].payload, Bytes{0});
    EXPECT_EQ(systems[0].followers, std::vector<Bytes>{Bytes({77, 0})});
    struct Case {
        std::uint8_t byte;
        O::Clock::System system;
        O::DayOfWeek day;
    } const reads[] = {{0, O::Clock::H24, O::Monday},
                       {1, O::Clock::H12, O::Saturday},
                       {2, O::Clock::H12, O::Sunday},
                       {7, O::Clock::H12, O::Monday}};
    for (Case const& c : reads) {
        // One byte is put into both settings so that a single table checks two rules. For 7 the
        // system is H12, like any byte but 0, while the first day falls back to the first of its
        // three entries, Monday.
        unit->setSetting(77, {c.byte});
        unit->setSetting(21, {c.byte});
        EXPECT_EQ(watch.system().value(), c.system) << int(c.byte);
        EXPECT_EQ(watch.firstday().value(), c.day) << int(c.byte);
    }
    unit->clearLog();
    // A zero is what H24 looks like on the wire, but as a value of the type it is refused.
    EXPECT_THROW(watch.system(static_cast<O::Clock::System>(0)),
                 O::Exception::Argument<O::Clock::System&>);
    // Tuesday is a day of the week but not one of the three the unit can start with.
    EXPECT_THROW(watch.firstday(O::Tuesday), O::Exception::Argument<O::DayOfWeek&>);
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(EgretClock, AFirstDayIsWrittenOnlyWhenTheUnitHoldsAnother) {
    O::Clock::Watch& watch = attach(0);
    O::Enum<O::DayOfWeek> const& held = watch.firstday(); // Monday
    // The byte is changed behind the cache, which still says Monday. The call can find out that
    // Sunday is already set only by reading the unit first.
    unit->setSetting(21, {2});
    unit->clearLog();
    // Sent gives one number for each exchange, the count of its messages: {1} is a lone read, {1,
    // 1} a read and then a write in an exchange of its own.
    std::vector<std::size_t> sent = Sent([&] { watch.firstday(O::Sunday); });
    EXPECT_EQ(sent, std::vector<std::size_t>{1});
    EXPECT_EQ(codes(), std::vector<unsigned>{21});
    EXPECT_TRUE(locksSettle(2));

    unit->clearLog();
    // The unit holds 2, Sunday, and Saturday is index 1, so this time the read is followed by the
    // write.
    sent = Sent([&] { watch.firstday(O::Saturday); });
    EXPECT_EQ(sent, (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(codes(), (std::vector<unsigned>{21, 62}));
    EXPECT_EQ(sentFor(62)[0].payload, Bytes{1});
    EXPECT_EQ(sentFor(62)[0].followers, std::vector<Bytes>{Bytes({21, 0})});
    EXPECT_EQ(unit->setting(21), Bytes{1});
    EXPECT_TRUE(locksSettle(4));

    // A failed read keeps the new day, a failed write puts the old one back.
    unit->failCode(21);
    EXPECT_THROW(watch.firstday(O::Monday), O::Connection::Exception);
    EXPECT_EQ(held.value(), O::Monday);
    unit->failCode(21, false);
    unit->failCode(62);
    // The unit still holds 1, Saturday, so Sunday needs the write that fails. What returns is the
    // cached Monday, not the day the unit holds.
    EXPECT_THROW(watch.firstday(O::Sunday), O::Connection::Exception);
    EXPECT_EQ(held.value(), O::Monday);
}

TEST_F(EgretClock, AFormatWritesOnlyThePartsTheUnitHoldsOtherwise) {
    O::Clock::Watch& watch = attach(0);
    O::Clock::Format const& held = watch.format();
    EXPECT_EQ(held.date().value(), u"ddmmyy");
    EXPECT_EQ(held.delimiter().value(), u'.');
    // Copied from the cached format, so that the two parts are set within the choices the watch
    // itself offers.
    O::Clock::Format wanted = held;
    wanted.date(u"mmddyy");
    wanted.delimiter(u'-');
    // Date byte 1 already means mmddyy, while delimiter byte 0 is the dot. Only the dash is
    // missing on the unit, so 196 goes out with 2 and 194 is not sent.
    unit->setSetting(79, {1});
    unit->setSetting(195, {0});
    unit->clearLog();
    std::vector<std::size_t> sent = Sent([&] { watch.format(wanted); });
    // Both reads share the first exchange, and the one write needed follows in the second.
    EXPECT_EQ(sent, (std::vector<std::size_t>{2, 1}));
    EXPECT_EQ(codes(), (std::vector<unsigned>{79, 195, 196}));
    EXPECT_EQ(sentFor(196)[0].payload, Bytes{2});
    EXPECT_EQ(sentFor(196)[0].followers, std::vector<Bytes>{Bytes({195, 0})});
    EXPECT_TRUE(locksSettle(2));

    // Both held already: the reads alone.
    unit->clearLog();
    sent = Sent([&] { watch.format(wanted); });
    EXPECT_EQ(sent, std::vector<std::size_t>{2});
    // Both differ, one of them beyond the table: two writes in one exchange.
    unit->setSetting(79, {5});
    unit->setSetting(195, {1});
    wanted.date(u"yymmdd");
    unit->clearLog();
    sent = Sent([&] { watch.format(wanted); });
    EXPECT_EQ(sent, (std::vector<std::size_t>{2, 2}));
    EXPECT_EQ(codes(), (std::vector<unsigned>{79, 195, 194, 196}));
    EXPECT_EQ(sentFor(194)[0].payload, Bytes{2});
    EXPECT_EQ(sentFor(196)[0].payload, Bytes{2});

    // Bytes beyond the tables read as the first entries.
    unit->setSetting(79, {3});
    unit->setSetting(195, {200});
    EXPECT_EQ(watch.format().date().value(), u"ddmmyy");
    EXPECT_EQ(held.delimiter().value(), u'.');

    // A failed read keeps the new format, a failed write puts the old one
    // back.
    unit->failCode(195);
    EXPECT_THROW(watch.format(wanted), O::Connection::Exception);
    EXPECT_EQ(held.date().value(), u"yymmdd");
    unit->failCode(195, false);
    O::Clock::Format other = wanted;
    other.date(u"mmddyy");
    // Setting 79 still holds 3, which reads as ddmmyy, so the wanted mmddyy leads to the write 194
    // that is set to fail.
    unit->failCode(194);
    EXPECT_THROW(watch.format(other), O::Connection::Exception);
    EXPECT_EQ(held.date().value(), u"yymmdd");
    // A date order outside the three is refused before anything is sent.
    O::Clock::Format free(O::Enum<std::u16string>(std::set<std::u16string>{u"yyyy"}),
                          O::Enum<unsigned short>(std::set<unsigned short>{u'.'}));
    // This format's own set contains yyyy, so the setter takes it. The refusal tested below is
    // therefore the watch's and not the format's.
    free.date(u"yyyy");
    unit->clearLog();
    EXPECT_THROW(watch.format(free), O::Exception::Abstract);
    EXPECT_TRUE(unit->log().empty());
}

// ---- time of day

TEST_F(EgretClock, TheTimeOfDayIsReadHalfTheExchangeLaterAndWrittenWithinTheYears) {
    O::Clock::Watch& watch = attach(0);
    unit->setClock({2012, 5, 6, 10, 0, 0}, true);
    // The clock keeps whole seconds: a round trip of two seconds moves it
    // by one.
    unit->setLatency(std::chrono::milliseconds(2000));
    auto const began = std::chrono::steady_clock::now();
    O::DateTime const read = watch.datetime().value();
    long long const took = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - began)
                               .count();
    // Put back to zero so that the exchanges below do not wait.
    unit->setLatency(std::chrono::milliseconds(0));
    long long const moved = static_cast<long long>(read) -
                            static_cast<long long>(O::DateTime(2012, 5, 6, 10, 0, 0));
    // The difference is in milliseconds, so 1000 is the one second that half the delay adds.
    EXPECT_GE(moved, 1000);
    // The added half is no more than half of what the caller measured around the whole call. If
    // the call took 2100 ms, the limit is 1050 and the one second fits.
    EXPECT_LE(moved, took / 2);
    EXPECT_EQ(moved % 1000, 0);

    watch.datetime(O::DateTime(2013, 7, 8, 9, 10, 11));
    EXPECT_EQ(unit->clock(), (orvodsim::Civil{2013, 7, 8, 9, 10, 11}));
    unit->clearLog();
    for (O::DateTime const& outside :
         {O::DateTime(1999, 12, 31, 23, 59, 59), O::DateTime(2099, 1, 1, 23, 59, 59),
          O::DateTime(2120, 1, 1, 0, 0, 0)})
        EXPECT_THROW(watch.datetime(outside), O::Exception::Argument<O::DateTime&>);
    EXPECT_TRUE(unit->log().empty());

    // A unit clock outside the years passes as the limit's refusal.
    O::Limited<O::DateTime> const& held = watch.datetime();
    unit->setClock({2099, 1, 2, 0, 0, 0}, true);
    EXPECT_THROW(watch.datetime(), O::Exception::Argument<O::DateTime&>);
    unit->setClock({1999, 12, 31, 0, 0, 0}, true);
    EXPECT_THROW(watch.datetime(), O::Exception::Argument<O::DateTime&>);
    // Neither refused reading reached the cache, which still has the 2013 date that was written
    // and read back above.
    EXPECT_EQ(held.value().date().year(), 2013);
    unit->failCode(28);
    EXPECT_THROW(watch.datetime(), O::Connection::Exception);
}

// ---- alarm

TEST_F(EgretClock, AnAlarmReadTakesTheCodeAndTheBcdTime) {
    O::Clock::Watch& watch = attach(0);
    struct Case {
        std::uint8_t code;
        bool on;
        O::Clock::Alarm::Repeat repeat;
    } const cases[] = {{3, true, O::Clock::Alarm::Daily},
                       {0, false, O::Clock::Alarm::Daily},
                       {1, true, O::Clock::Alarm::Once},
                       {9, true, O::Clock::Alarm::Once},
                       {2, true, O::Clock::Alarm::Workdays}};
    // Codes 1, 2 and 3 stand for Once, Workdays and Daily. Code 9 is in no table and still gives
    // an active alarm, with Once as its repeat; only code 0 turns it off.
    for (Case const& c : cases) {
        Bytes record(13, 0);
        record[0] = c.code;
        // Minutes come before hours, each in BCD: 0x30 and 0x07 are 07:30, whereas read as plain
        // binary the minutes would be 48.
        record[6] = 0x30;
        record[7] = 0x07;
        unit->setSetting(68, record);
        O::Clock::Alarm const& alarm = watch.alarm(0);
        EXPECT_EQ(alarm.active(), c.on) << int(c.code);
        EXPECT_EQ(alarm.repeat().value(), c.repeat) << int(c.code);
        EXPECT_EQ(alarm.moment().value(), O::Time(7, 30, 0)) << int(c.code);
    }
    // An impossible time passes as the time's own refusal.
    Bytes record(13, 0);
    // 0x24 is hour 24 in BCD, one past the last hour of a day.
    record[7] = 0x24;
    unit->setSetting(68, record);
    // Written out instead of EXPECT_THROW to tell a bare refusal from a wrapped one. The
    // connection handler has to stand before the general one, or a wrapped refusal could pass for
    // the right answer.
    try {
        watch.alarm(0);
        ADD_FAILURE() << "hour 24 taken";
    } catch (O::Connection::Exception const&) {
        ADD_FAILURE() << "the time's refusal was wrapped";
    } catch (O::Exception::Abstract const&) {
    }
    unit->clearLog();
    try {
        watch.alarm(1);
        ADD_FAILURE() << "index 1 taken";
    } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
        EXPECT_EQ(refused.value(), 1u);
        // The upper limit equals the count of one alarm and is itself refused: index 0 is the only
        // one taken.
        EXPECT_EQ(refused.limit().maximum(), 1u);
    }
    EXPECT_THROW(watch.alarm(1, EgretAlarmAt(true, O::Clock::Alarm::Once, 6, 0)),
                 O::Exception::OutOfRange<unsigned int>);
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(EgretClock, AnAlarmIsReadUnderALockBeforeItIsWritten) {
    O::Clock::Watch& watch = attach(0);
    O::Clock::Alarm const& held = watch.alarm(0);
    unit->clearLog();
    std::vector<std::size_t> const sent =
        Sent([&] { watch.alarm(0, EgretAlarmAt(false, O::Clock::Alarm::Once, 6, 45)); });
    // The read 68 and the write 69 go in separate exchanges, and the lock spans both of them.
    EXPECT_EQ(sent, (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(codes(), (std::vector<unsigned>{68, 69}));
    // An alarm that is off is sent with code 0, so its repeat is not in the message. The time
    // follows with minutes first, in BCD: 0x45, 0x06 for 06:45.
    EXPECT_EQ(sentFor(69)[0].payload, (Bytes{0x00, 0x45, 0x06}));
    EXPECT_TRUE(sentFor(69)[0].followers.empty());
    EXPECT_TRUE(locksSettle(2));
    watch.alarm(0, EgretAlarmAt(true, O::Clock::Alarm::Workdays, 23, 5));
    // The log still holds the write before, so this one is at [1]. Workdays is code 2 and 23:05 is
    // 0x05, 0x23.
    EXPECT_EQ(sentFor(69)[1].payload, (Bytes{0x02, 0x05, 0x23}));
    O::Clock::Alarm const& back = watch.alarm(0);
    EXPECT_TRUE(back.active());
    EXPECT_EQ(back.repeat().value(), O::Clock::Alarm::Workdays);
    EXPECT_EQ(back.moment().value(), O::Time(23, 5, 0));

    // A failure of either exchange puts the alarm back.
    for (std::uint16_t const failing : {68, 69}) {
        // First the read fails and then the write. The alarm goes back in both cases, unlike the
        // first day and the format, which keep the new value when the read fails.
        unit->failCode(failing);
        EXPECT_THROW(watch.alarm(0, EgretAlarmAt(true, O::Clock::Alarm::Daily, 5, 0)),
                     O::Connection::Exception)
            << failing;
        unit->failCode(failing, false);
        EXPECT_EQ(held.repeat().value(), O::Clock::Alarm::Workdays) << failing;
        EXPECT_EQ(held.moment().value(), O::Time(23, 5, 0)) << failing;
    }
    // A repeat the Egret does not offer is refused before anything is sent.
    O::Clock::Alarm weekly(O::Duration(60000u), {O::Clock::Alarm::Sundays});
    weekly.repeat(O::Clock::Alarm::Sundays);
    unit->clearLog();
    EXPECT_THROW(watch.alarm(0, weekly), O::Exception::Argument<O::Clock::Alarm&>);
    EXPECT_TRUE(unit->log().empty());
}

// ---- calendar

TEST_F(EgretClock, TheCalendarEventIsWrittenWithItsReadBackAndReadAsTheUnitHoldsIt) {
    O::Calendar::Monitor& calendar = attach(0);
    unit->clearLog();
    // The count of events is fixed and needs no message.
    EXPECT_EQ(calendar.events(), 1u);
    EXPECT_TRUE(unit->log().empty());
    O::Calendar::Event event = O::Egret::Calendar::Monitor::Prototype();
    event.active(true);
    event.date(O::Date(2012, 12, 24));
    event.name(u"Race");
    calendar.event(0, event);
    auto const writes = sentFor(173);
    ASSERT_EQ(writes.size(), 1u);
    // The name fills the first ten bytes, here four letters, then 0xFF and zeros. Day 24 and month
    // 12 follow in plain binary, not in BCD as in the alarm, and the last byte is the flag that
    // turns the event on.
    EXPECT_EQ(writes[0].payload,
              (Bytes{0x33, 0x42, 0x44, 0x46, 0xFF, 0, 0, 0, 0, 0, 0x18, 0x0C, 0x5C, 0x01}));
    EXPECT_EQ(writes[0].followers, std::vector<Bytes>{Bytes({174, 0})});
    O::Calendar::Event const& read = calendar.event(0);
    EXPECT_TRUE(read.active());
    EXPECT_EQ(read.date().value(), O::Date(2012, 12, 24));
    EXPECT_EQ(read.name().value(), u"Race");

    // Nothing stored: off, 1970-01-01, no name.
    unit->setSetting(174, Bytes(19, 0));
    // The result is not needed: `read` refers to the cached event, which this call fills anew.
    calendar.event(0);
    EXPECT_FALSE(read.active());
    EXPECT_EQ(read.date().value(), O::Date());
    EXPECT_EQ(read.name().value(), u"");

    // Ten characters go; eleven, and 2100, do not: nothing is sent then.
    event.name(u"Tenletters");
    calendar.event(0, event);
    // Ten letters take up the whole name field, so no 0xFF follows; the next byte is already the
    // day.
    EXPECT_EQ(sentFor(173).back().payload[9], 0x54); // the tenth letter, 's'
    unit->clearLog();
    // The event's own limits are wider than the unit's, up to 2200 and twenty characters. Its
    // setters therefore accept what the calendar has to refuse.
    O::Calendar::Event wide(
        true, O::Limited<O::Date>(O::Date(2100, 12, 31), O::Limit<O::Date>(O::Date(1900, 1, 1),
                                                                          O::Date(2200, 1, 1))),
        O::Limited<std::u16string>(O::Limited<std::u16string>::Length(0, 20),
                                   O::Text::Con7().characters()));
    EXPECT_THROW(calendar.event(0, wide), O::Exception::Argument<O::Calendar::Event&>);
    // The date is brought back within the years so that the name of eleven characters is the only
    // reason left for a refusal.
    wide.date(O::Date(2012, 1, 1));
    wide.name(u"Elevenchars");
    EXPECT_THROW(calendar.event(0, wide), O::Exception::Argument<O::Calendar::Event&>);
    EXPECT_THROW(calendar.event(1, event), O::Exception::OutOfRange<unsigned int>);
    EXPECT_THROW(calendar.event(1), O::Exception::OutOfRange<unsigned int>);
    EXPECT_TRUE(unit->log().empty());
    // Read from the unit again, the event is still the last one accepted.
    EXPECT_EQ(calendar.event(0).name().value(), u"Tenletters");
}

TEST_F(EgretClock, ACalendarRecordOnlyFlaggedOnFailsAfterSettingTheFlag) {
    O::Calendar::Monitor& calendar = attach(0);
    O::Calendar::Event const& held = calendar.event(0);
    EXPECT_FALSE(held.active());
    Bytes record(19, 0);
    // Byte 13 is the on flag. All zeros pass as an empty record, but with the flag on the rest has
    // to decode, and here it does not.
    record[13] = 1;
    unit->setSetting(174, record);
    EXPECT_THROW(calendar.event(0), O::Connection::Exception);
    // The flag is taken into the cache before the rest is decoded and is not taken back when that
    // fails, so this cached event is on although the call threw.
    EXPECT_TRUE(held.active());

    // A failed write leaves the cached event as it was.
    unit->setSetting(174, Bytes(19, 0));
    calendar.event(0);
    O::Calendar::Event event = held;
    event.active(true);
    event.name(u"Ride");
    unit->failCode(173);
    EXPECT_THROW(calendar.event(0, event), O::Connection::Exception);
    EXPECT_FALSE(held.active());
    EXPECT_EQ(held.name().value(), u"");
}

// ---- power save, beeper, memory

TEST_F(EgretClock, APowerSaveScheduleIsWrittenWithItsReadBackAndReadWhole) {
    O::PowerSave::Monitor& save = attach(0);
    O::PowerSave::Settings const& held = save.settings();
    O::PowerSave::Settings const night(true, O::Time(22, 0, 0), O::Time(7, 15, 0));
    save.settings(night);
    auto const writes = sentFor(202);
    ASSERT_EQ(writes.size(), 1u);
    // Byte 2 turns the schedule on. The off time and then the on time follow, minutes before hours
    // in BCD: 0x00, 0x22 is 22:00 and 0x15, 0x07 is 07:15.
    EXPECT_EQ(writes[0].payload, (Bytes{0x00, 0x00, 0x01, 0x00, 0x22, 0x15, 0x07}));
    EXPECT_EQ(writes[0].followers, std::vector<Bytes>{Bytes({201, 0})});
    EXPECT_EQ(held.lcd_off_time(), O::Time(22, 0, 0));

    // The unit holds the times the other way round than the cache.
    unit->setSetting(201, {0x00, 0x00, 0x01, 0x00, 0x07, 0x00, 0x22});
    save.settings();
    EXPECT_TRUE(held.lcd_onoff_enabled());
    EXPECT_EQ(held.lcd_off_time(), O::Time(7, 0, 0));
    EXPECT_EQ(held.lcd_on_time(), O::Time(22, 0, 0));

    // Refused values leave the cache as it was.
    for (Bytes const& refused : {Bytes{0, 0, 1, 0x00, 0x08, 0x00, 0x08},
                                 Bytes{0, 0, 0, 0x60, 0x08, 0x00, 0x09}}) {
        // The first record has the display go off and on at the same time, 08:00. The second has
        // minute 60 and is refused although its flag is off, so the times are decoded either way.
        unit->setSetting(201, refused);
        EXPECT_THROW(save.settings(), O::Connection::Exception);
        EXPECT_EQ(held.lcd_off_time(), O::Time(7, 0, 0));
        EXPECT_EQ(held.lcd_on_time(), O::Time(22, 0, 0));
    }
    // A failed write too.
    unit->failCode(202);
    EXPECT_THROW(save.settings(O::PowerSave::Settings(false, O::Time(1, 0, 0), O::Time(2, 0, 0))),
                 O::Connection::Exception);
    EXPECT_EQ(held.lcd_off_time(), O::Time(7, 0, 0));
}

TEST_F(EgretClock, ABeepSendsItsSoundAsItIs) {
    O::Sound::Beeper& beeper = attach(0);
    beeper.beep(3);
    // The largest value of a byte also goes through; the sound number is not checked against a
    // range.
    beeper.beep(255);
    EXPECT_EQ(unit->beeps(), (std::vector<std::uint8_t>{3, 255}));
    auto const sent = sentFor(22);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].payload, Bytes{3});
    EXPECT_TRUE(sent[0].followers.empty());
    unit->failCode(22);
    EXPECT_THROW(beeper.beep(1), O::Connection::Exception);
}

TEST_F(EgretClock, MemoryTravelsInChunksOfOneExchange) {
    O::Memory::Eeprom& eeprom = attach(0);
    Bytes stored(400);
    // Within any 256 bytes in a row no value repeats, so a chunk fetched from a wrong nearby
    // address would not compare equal.
    for (std::size_t i = 0; i < stored.size(); ++i)
        stored[i] = static_cast<std::uint8_t>(i * 7 + 1);
    unit->setMemory(0, stored);
    struct Case {
        unsigned address;
        std::size_t length;
        std::vector<std::pair<unsigned, unsigned>> chunks; // address, count
    } const reads[] = {
        {100, 230, {{100, 110}, {210, 110}, {320, 10}}},
        {0, 110, {{0, 110}}},
        {5, 111, {{5, 110}, {115, 1}}},
        {7, 220, {{7, 110}, {117, 110}}},
        {0xFFFF, 1, {{0xFFFF, 1}}},
    };
    // A read is cut into chunks of at most 110 bytes. 230 bytes from 100 become 110 at 100, 110 at
    // 210 and 10 at 320, while 220 make two full chunks with no empty third.
    for (Case const& c : reads) {
        unit->clearLog();
        // The buffer starts with a filler, so a byte that the read left out is likely to show in
        // the comparison.
        std::vector<unsigned char> bytes(c.length, 0xAA);
        // A single number is expected: however many chunks there are, they share one exchange.
        EXPECT_EQ(Sent([&] { eeprom.read(c.address, bytes); }),
                  std::vector<std::size_t>{c.chunks.size()})
            << c.address;
        auto const sent = sentFor(70);
        ASSERT_EQ(sent.size(), c.chunks.size()) << c.address;
        for (std::size_t k = 0; k < sent.size(); ++k) {
            unsigned const at = c.chunks[k].first;
            // The count comes first, then the address with its low byte first. Address 320 is
            // 0x140 and goes as 0x40, 0x01.
            EXPECT_EQ(sent[k].payload,
                      (Bytes{static_cast<std::uint8_t>(c.chunks[k].second),
                             static_cast<std::uint8_t>(at), static_cast<std::uint8_t>(at >> 8), 0, 0}))
                << c.address << " chunk " << k;
        }
        EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), unit->memory(c.address, c.length)) << c.address;
    }

    struct Write {
        unsigned address;
        std::size_t length;
        std::vector<unsigned> counts;
    } const writes[] = {{300, 64, {63, 1}}, {0, 126, {63, 63}}, {1000, 63, {63}}};
    // Writes are cut at 63 bytes, fewer than reads: 64 become 63 and 1, and 126 make exactly two
    // chunks.
    for (Write const& w : writes) {
        unit->clearLog();
        std::vector<unsigned char> bytes(w.length);
        for (std::size_t i = 0; i < w.length; ++i)
            bytes[i] = static_cast<unsigned char>(w.address + i * 3);
        EXPECT_EQ(Sent([&] { eeprom.write(w.address, bytes); }), std::vector<std::size_t>{w.counts.size()});
        auto const sent = sentFor(71);
        ASSERT_EQ(sent.size(), w.counts.size()) << w.address;
        for (std::size_t k = 0; k < sent.size(); ++k)
            EXPECT_EQ(sent[k].payload[0], w.counts[k]) << w.address;
        EXPECT_EQ(unit->memory(w.address, w.length), Bytes(bytes.begin(), bytes.end())) << w.address;
    }
}

TEST_F(EgretClock, MemoryOutsideTheSixteenBitAddressesIsRefusedBeforeAnythingIsSent) {
    O::Memory::Eeprom& eeprom = attach(0);
    unit->clearLog();
    // `position` says which argument is blamed, 0 for the address and 1 for the buffer. `value` is
    // the number refused, and `top` the upper limit reported with it.
    struct Case {
        unsigned address;
        std::size_t length;
        unsigned position;
        unsigned value;
        unsigned top;
    } const cases[] = {
        {0x10000, 1, 0, 0x10000, 0x10000},
        {0x7FFFF, 1, 0, 0x7FFFF, 0x10000},
        {0xFFFF, 2, 1, 2, 1},
        {0xFF00, 0x101, 1, 0x101, 0x100},
        {0, 0, 1, 0, 0x10000},
    };
    // A buffer may hold what is left up to 0x10000: from 0xFFFF that is 1 byte, from 0xFF00 it is
    // 0x100. An empty buffer is refused too, with value 0. 0x7FFFF would become the valid 0xFFFF
    // if it were cut to sixteen bits, so it shows that the whole address is checked.
    for (Case const& c : cases) {
        for (bool const reading : {true, false}) {
            std::vector<unsigned char> bytes(c.length);
            try {
                if (reading)
                    eeprom.read(c.address, bytes);
                else
                    eeprom.write(c.address, bytes);
                ADD_FAILURE() << c.address << " taken";
            } catch (O::Exception::Argument<void> const& refused) {
                EXPECT_EQ(refused.position(), c.position) << c.address;
                auto const* range =
                    dynamic_cast<O::Exception::OutOfRange<unsigned int> const*>(refused.cause());
                // The pointer is null if the cause is of another type or absent, and the lines
                // below read through it.
                ASSERT_NE(range, nullptr) << c.address;
                EXPECT_EQ(range->value(), c.value) << c.address;
                EXPECT_EQ(range->limit().maximum(), c.top) << c.address;
            }
        }
    }
    EXPECT_TRUE(unit->log().empty());
    // A failed chunk leaves the caller's buffer as it was.
    unit->failCode(70);
    std::vector<unsigned char> bytes(20, 0x11);
    EXPECT_THROW(eeprom.read(0, bytes), O::Connection::Exception);
    EXPECT_EQ(bytes, std::vector<unsigned char>(20, 0x11));
}

