// The Heron's watch, product settings, sensor addresses, logo, calendar
// event and fitness results, read and written through the simulator's Heron
// emulator: the bytes the unit was sent and what its bytes read as.
#include "liborvo/heron/tests/mounted.h"

#include "liborvo/logo/monochrome.h"
#include "liborvo/petrel/exception.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using orvodsim::Bytes;

// Drives the Heron's watch, product, logo, calendar and fitness interfaces against an emulated
// unit and checks both directions: the requests a write puts in the unit's log, and the values the
// driver decodes from bytes planted in the unit. The tests take one interface from attach() and
// clear the log before the calls they inspect, so the positions given to sent() and readBack()
// count from the last clear. holds() and the unit's own hold() change data behind the driver's
// back. References returned by the getters are kept across failing calls to show what the driver
// still holds without asking the unit again.
class Settings : public Mounted {
protected:
    // The settings byte `read` changed on the unit through `write`.
    void holds(std::uint16_t write, std::uint8_t value) {
        // The last argument is the stamp the unit keeps with the byte. A failed ASSERT leaves this
        // helper but not the calling test, which runs on with the old byte.
        ASSERT_TRUE(unit->change(write, {value}, {2011, 6, 7, 8, 9, 10}));
    }
    // The payload of the request logged at `n`.
    Bytes sent(std::size_t n) const {
        std::vector<orvodsim::Logged> const log = unit->log();
        // A request that was never logged yields one byte that no test here expects, so the
        // comparison fails instead of reading past the log.
        return n < log.size() ? log[n].payload : Bytes{0xEE};
    }
    // The code of the read-back the request at `n` carried, 0 for none.
    unsigned readBack(std::size_t n) const {
        std::vector<orvodsim::Logged> const log = unit->log();
        // Several read-backs also give 0, so a test expecting one code fails when a request
        // carries more than one.
        if (n >= log.size() || log[n].followers.size() != 1)
            return 0;
        // The code travels low byte first: 0x97 0x00 is 151.
        return log[n].followers[0][0] | (log[n].followers[0][1] << 8);
    }
};

// ---- clock

TEST_F(Settings, TheSecondTimeTravelsInWholeHalfHours) {
    O::Clock::Watch& watch = attach();
    struct Written {
        long long offset;
        std::uint8_t byte;
    };
    // The byte counts half hours (1800000 ms) from -24 h, so zero offset is 48. 19800000 is 11
    // half hours, giving 59; -86400000 is -48, giving 0; 84600000 is 47, giving 95, the highest
    // byte the limit allows.
    for (Written const& w : {Written{19800000, 59}, Written{-86400000, 0}, Written{84600000, 95}}) {
        unit->clearLog();
        watch.dualtime(w.offset);
        ASSERT_EQ(Codes(), std::vector<unsigned>{29}) << w.offset;
        EXPECT_EQ(sent(0), Bytes{w.byte}) << w.offset;
        EXPECT_EQ(readBack(0), 0u); // no read-back
        EXPECT_EQ(watch.dualtime().value(), w.offset);
    }
    // 45 minutes, and +24 h (the upper bound is not reached).
    unit->clearLog();
    // 2700000 ms is one and a half steps and has no byte of its own; 86400000 would be byte 96,
    // one step past the limit. Both must be refused before a request goes out.
    EXPECT_THROW(watch.dualtime(2700000), O::Exception::Argument<long long&>);
    EXPECT_THROW(watch.dualtime(86400000), O::Exception::Argument<long long&>);
    EXPECT_TRUE(unit->log().empty());

    struct Read {
        std::uint8_t byte;
        long long offset;
    };
    for (Read const& r : {Read{48, 0}, Read{0, -86400000}, Read{59, 19800000}}) {
        holds(29, r.byte);
        EXPECT_EQ(watch.dualtime().value(), r.offset) << int(r.byte);
    }
    // +24 h is outside the limit: the read fails and the value stays.
    O::Limited<long long> const& held = watch.dualtime();
    // Byte 96 decodes to (96 - 48) half hours, which is 86400000. `held` refers to the driver's
    // own value, so it must still show the 19800000 read from byte 59 in the last loop round.
    holds(29, 96);
    EXPECT_THROW(watch.dualtime(), O::Connection::Exception);
    EXPECT_EQ(held.value(), 19800000);
}

TEST_F(Settings, ModeSystemAndFirstDayAreSettingsBytes) {
    O::Clock::Watch& watch = attach();
    watch.mode(O::Clock::Watch::Time2);
    watch.system(O::Clock::H12);
    watch.system(O::Clock::H24);
    // These setters send without reading first, so the second 78 goes out unconditionally. The
    // codes 151 and 77 travel as read-backs inside the writes and therefore do not appear as
    // requests of their own.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{152, 78, 78}));
    EXPECT_EQ(sent(0), Bytes{1});
    EXPECT_EQ(readBack(0), 151u);
    EXPECT_EQ(sent(1), Bytes{1});
    EXPECT_EQ(sent(2), Bytes{0});
    EXPECT_EQ(readBack(2), 77u);

    // Bytes outside the known choices still have to read as something: mode 7 as Time2, system 3
    // as H12, and below first day 7 as Monday.
    holds(152, 7);
    EXPECT_EQ(watch.mode().value(), O::Clock::Watch::Time2);
    holds(78, 3);
    EXPECT_EQ(watch.system().value(), O::Clock::H12);
    holds(62, 7);
    EXPECT_EQ(watch.firstday().value(), O::Monday);
    holds(62, 2);
    EXPECT_EQ(watch.firstday().value(), O::Sunday);

    // Written only when the unit holds another day.
    holds(62, 1);
    unit->clearLog();
    // The setter asks for code 21 and compares before writing. Byte 1 already means Saturday, so
    // the read is the whole exchange; with byte 0 the write to 62 follows and carries 21 as its
    // read-back.
    watch.firstday(O::Saturday);
    EXPECT_EQ(Codes(), std::vector<unsigned>{21});
    holds(62, 0);
    unit->clearLog();
    watch.firstday(O::Saturday);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{21, 62}));
    EXPECT_EQ(sent(1), Bytes{1});
    EXPECT_EQ(readBack(1), 21u);

    // A day the Heron does not offer is refused before anything is sent.
    unit->clearLog();
    EXPECT_THROW(watch.firstday(O::Wednesday), O::Exception::Argument<O::DayOfWeek&>);
    EXPECT_EQ(watch.firstday().value(), O::Saturday);
    // This 21 comes from the getter on the line before; the refused setter added nothing.
    EXPECT_EQ(Codes(), std::vector<unsigned>{21});

    // A failed write puts the previous value back.
    O::Enum<O::Clock::Watch::Mode> const& mode = watch.mode();
    unit->garble(152);
    EXPECT_THROW(watch.mode(O::Clock::Watch::Time1), O::Connection::Exception);
    EXPECT_EQ(mode.value(), O::Clock::Watch::Time2);
}

TEST_F(Settings, TheDateFormatWritesOnlyWhatDiffers) {
    O::Clock::Watch& watch = attach();
    O::Clock::Format wanted = watch.format();
    wanted.date(u"mmddyy");
    wanted.delimiter(u'/');
    unit->clearLog();
    watch.format(wanted);
    // Both parts are read first (79 the order, 195 the delimiter), then written to 194 and 196.
    // The writes therefore sit at positions 2 and 3 of the log.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{79, 195, 194, 196}));
    EXPECT_EQ(sent(2), Bytes{1});
    EXPECT_EQ(readBack(2), 79u);
    EXPECT_EQ(sent(3), Bytes{1});
    EXPECT_EQ(readBack(3), 195u);
    unit->clearLog();
    watch.format(wanted);
    // The unit now holds both wanted bytes, so the same call stops after its two reads.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{79, 195}));

    struct Read {
        std::uint8_t order, delimiter;
        std::u16string date;
        unsigned short between;
    };
    // The first row uses known bytes; 5 and 9 are beyond the choices and fall back to ddmmyy and a
    // full stop.
    for (Read const& r : {Read{2, 2, u"yymmdd", u'-'}, Read{5, 9, u"ddmmyy", u'.'}}) {
        holds(194, r.order);
        holds(196, r.delimiter);
        O::Clock::Format const& read = watch.format();
        EXPECT_EQ(read.date().value(), r.date);
        EXPECT_EQ(read.delimiter().value(), r.between);
    }
    O::Clock::Format odd = watch.format();
    // The format object itself refuses the pattern, before any watch is involved.
    EXPECT_ANY_THROW(odd.date(u"ddmm"));
}

TEST_F(Settings, TheAlarmIsReadBeforeItIsWritten) {
    O::Clock::Watch& watch = attach();
    EXPECT_EQ(watch.alarms(), 1u);
    O::Clock::Alarm alarm = watch.alarm(0);
    alarm.active(true);
    alarm.moment(O::Time(23, 59, 0));
    alarm.repeat(O::Clock::Alarm::Workdays);
    unit->clearLog();
    watch.alarm(0, alarm);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{68, 69}));
    // The mode byte comes first, 2 for an active workday alarm, then minutes and hours with a
    // decimal digit in each half byte: 23:59 travels as 0x59, 0x23.
    EXPECT_EQ(sent(1), (Bytes{0x02, 0x59, 0x23}));
    EXPECT_EQ(readBack(1), 0u);

    struct Read {
        std::uint8_t mode;
        bool active;
        O::Clock::Alarm::Repeat repeat;
    };
    // Mode 0 and 9 keep the repeat they find.
    for (Read const& r : {Read{3, true, O::Clock::Alarm::Daily}, Read{0, false, O::Clock::Alarm::Daily},
                          Read{1, true, O::Clock::Alarm::Once}, Read{9, true, O::Clock::Alarm::Once},
                          Read{2, true, O::Clock::Alarm::Workdays}}) {
        // The order of the rows matters, since modes 0 and 9 show the repeat left by the row
        // before: Daily after mode 3, Once after mode 1. Mode 0 switches the alarm off, while 9
        // counts as on. 0x30, 0x07 is 07:30.
        ASSERT_TRUE(unit->change(69, {r.mode, 0x30, 0x07}, {}));
        O::Clock::Alarm const& read = watch.alarm(0);
        EXPECT_EQ(read.moment().value(), O::Time(7, 30, 0)) << int(r.mode);
        EXPECT_EQ(read.active(), r.active) << int(r.mode);
        EXPECT_EQ(read.repeat().value(), r.repeat) << int(r.mode);
    }

    unit->clearLog();
    try {
        watch.alarm(1);
        ADD_FAILURE() << "index 1 taken";
    } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
        EXPECT_EQ(refused.value(), 1u);
        // The limit's maximum is the number of alarms and is itself excluded, so with one alarm
        // index 1 is already out of range.
        EXPECT_EQ(refused.limit().maximum(), 1u);
    }
    EXPECT_THROW(watch.alarm(1, alarm), O::Exception::OutOfRange<unsigned int>);
    EXPECT_TRUE(unit->log().empty());

    // The write's second exchange fails: the alarm is as it was.
    O::Clock::Alarm const& kept = watch.alarm(0);
    // The read of 68 still succeeds and the write to 69 fails. `alarm` holds 23:59 and the unit
    // 07:30, so a change left in the driver would show.
    unit->garble(69);
    EXPECT_THROW(watch.alarm(0, alarm), O::Connection::Exception);
    EXPECT_EQ(kept.moment().value(), O::Time(7, 30, 0));
}

TEST_F(Settings, TheClockIsSetInsideItsYearsAndReadAsItArrives) {
    O::Clock::Watch& watch = attach();
    EXPECT_THROW(watch.datetime(O::DateTime(2100, 1, 1, 0, 0, 0)),
                 O::Exception::Argument<O::DateTime&>);
    EXPECT_TRUE(unit->log().empty());
    // A date inside the range must reach the unit unchanged, field by field.
    watch.datetime(O::DateTime(2012, 5, 6, 7, 8, 9));
    EXPECT_EQ(unit->clock(), (Civil{2012, 5, 6, 7, 8, 9}));

    unit->setClock({2012, 5, 6, 10, 0, 0}, true);
    unit->setLatency(std::chrono::milliseconds(2400));
    auto const began = std::chrono::steady_clock::now();
    O::DateTime const read = watch.datetime().value();
    long long const took = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - began)
                               .count();
    unit->setLatency(std::chrono::milliseconds(0));
    // Milliseconds the driver added to the unit's 10:00:00. A round trip of 2400 ms has a half of
    // 1200, which drops to 1000 in whole seconds.
    long long const moved = static_cast<long long>(read) -
                            static_cast<long long>(O::DateTime(2012, 5, 6, 10, 0, 0));
    // Half the round trip, in whole seconds.
    EXPECT_GE(moved, 1000);
    // `took` encloses the driver's whole exchange, so its half bounds the correction even on a
    // slow machine, where a fixed upper bound could fail.
    EXPECT_LE(moved, took / 2);
    EXPECT_EQ(moved % 1000, 0);
}

// ---- product settings and sensors

TEST_F(Settings, TheProductBytesReadWithTheirStamps) {
    struct Held {
        std::uint16_t write;
        std::uint8_t value;
    };
    // Each byte gets a different second, 1 to 5 in row order, so a stamp attached to the wrong
    // setting would be noticed.
    int second = 0;
    for (Held const& h : {Held{150, 2}, Held{175, 1}, Held{67, 9}, Held{148, 5}, Held{48, 1}})
        ASSERT_TRUE(unit->change(h.write, {h.value}, {2011, 6, 7, 8, 9, ++second}));
    O::Product::Monitor& product = attach();
    O::Product::Settings const& read = product.settings();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{149, 176, 66, 147, 47}));
    // The wire byte is not the mode number: byte 2 stands for mode 6, and the write test below
    // sends 2 for the same mode.
    EXPECT_EQ(read.face().value().value().mode().value(), 6u);
    EXPECT_EQ(read.keylock().value().value().type().value(), O::Product::Keylock::Automatic);
    EXPECT_EQ(read.language().value().value(), u"en"); // 9 is beyond the table
    EXPECT_TRUE(*read.buttons().value().value().sound());
    EXPECT_EQ(read.units().value().value(), O::Product::Settings::Imperial);
    EXPECT_EQ(read.face().timestamp(), O::DateTime(2011, 6, 7, 8, 9, 1));
    EXPECT_EQ(read.keylock().timestamp(), O::DateTime(2011, 6, 7, 8, 9, 2));
    EXPECT_EQ(read.language().timestamp(), O::DateTime(2011, 6, 7, 8, 9, 3));
    EXPECT_EQ(read.buttons().timestamp(), O::DateTime(2011, 6, 7, 8, 9, 4));
    EXPECT_EQ(read.units().timestamp(), O::DateTime(2011, 6, 7, 8, 9, 5));
    // The latest of the five stamps, here that of the units.
    EXPECT_EQ(*read.touched(), O::DateTime(2011, 6, 7, 8, 9, 5));
}

TEST_F(Settings, AProductWriteComparesWithTheUnitNotTheCache) {
    holds(67, 9);
    O::Product::Monitor& product = attach();
    O::Product::Settings settings = product.settings();
    unit->clearLog();
    // The cache says "en" already; the unit's byte does not.
    product.settings(settings);
    // All five settings are read before anything is written. The unit's language byte is 9, which
    // reads as "en", but the byte for "en" is 1; comparing bytes finds the difference that
    // comparing decoded values would miss.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{149, 176, 66, 147, 47, 67}));
    EXPECT_EQ(sent(5), Bytes{1});
    EXPECT_EQ(readBack(5), 66u);

    unit->clearLog();
    product.settings(settings);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{149, 176, 66, 147, 47}));

    O::Product::Face face = *settings.face().value();
    face.mode(static_cast<O::Product::Face::Mode>(6));
    settings.face(face);
    settings.language(u"sv");
    settings.units(O::Product::Settings::Imperial);
    settings.buttons(O::Product::Buttons(O::Optional<bool>(false)));
    O::Product::Keylock keylock = *settings.keylock().value();
    keylock.type(O::Product::Keylock::Automatic);
    settings.keylock(keylock);
    unit->clearLog();
    product.settings(settings);
    // The writes follow the driver's own order of face, buttons, language, units and keylock, not
    // the order in which the setters were called above.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{149, 176, 66, 147, 47, 150, 148, 67, 48, 175}));
    // In that order: mode 6 as 2, sound off as 0, "sv" as 7, Imperial as 1, Automatic as 1.
    Bytes const written[] = {{2}, {0}, {7}, {1}, {1}};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(sent(5 + i), written[i]) << i;
    EXPECT_EQ(readBack(5), 149u);
    EXPECT_EQ(readBack(9), 176u);
    // The byte was written through 150 but is kept under 149, the code it is read by.
    EXPECT_EQ(unit->store().value(149), Bytes{2});

    // Settings the Heron cannot take are refused before anything is sent;
    // the cache stays.
    O::Product::Settings const& cached = product.settings();
    O::DateTime const never;
    // The language carries its own list of choices, so "nl" is valid within this object and the
    // refusal is left to the product write.
    O::Product::Settings const loose(
        O::Enum<O::Product::Settings::State>(O::Product::Settings::Unlocked,
                                             {O::Product::Settings::Unlocked}),
        settings.units(),
        O::Timestamped<O::Enum<std::u16string>>(O::Enum<std::u16string>(u"nl", {u"nl"}), never),
        settings.face(), settings.keylock(), settings.buttons());
    unit->clearLog();
    EXPECT_THROW(product.settings(loose), O::Exception::Argument<O::Product::Settings&>);
    EXPECT_TRUE(unit->log().empty());
    EXPECT_EQ(cached.language().value().value(), u"sv");

    // A failed write puts the previous settings back.
    O::Product::Settings other = settings;
    other.units(O::Product::Settings::Metric);
    // `other` differs from the unit in the units alone, so the failing request is the single write
    // of this call.
    unit->garble(48);
    EXPECT_THROW(product.settings(other), O::Connection::Exception);
    EXPECT_EQ(cached.units().value().value(), O::Product::Settings::Imperial);
}

TEST_F(Settings, LearnedSensorsStayWithTheirAddresses) {
    O::Heron::Monitor& heron = attach();
    O::Product::Monitor& product = heron;
    auto const kind = [](unsigned k) { return static_cast<O::Equipment::Sensor::Type>(k); };
    // Bytes 1 to 3 are the address of kind 1 and bytes 7 to 9 that of kind 16. Three zero bytes
    // mean that nothing was learned.
    unit->hold(177, {0xAA, 1, 2, 3, 0, 0, 0, 0, 0, 0});
    O::Product::Monitor::Sensors const& sensors = product.sensors();
    ASSERT_EQ(sensors.size(), 3u);
    EXPECT_EQ(sensors.at(kind(1)).address().value(), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(sensors.at(kind(1)).state().value(), O::Equipment::Sensor::Enabled);
    EXPECT_FALSE(sensors.at(kind(32)).taught());
    EXPECT_FALSE(sensors.at(kind(16)).taught());

    unit->hold(177, {0, 0, 0, 0, 0, 0, 0, 0, 0, 9});
    product.sensors();
    // The new reply has zeros for kind 1, yet the address learned earlier stays. For kind 16 one
    // nonzero byte is enough, so 0, 0, 9 is a full address.
    EXPECT_EQ(sensors.at(kind(1)).address().value(), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_TRUE(sensors.at(kind(1)).taught());
    EXPECT_EQ(sensors.at(kind(16)).address().value(), (std::vector<unsigned char>{0, 0, 9}));

    // A reply the message layer refuses passes as it is.
    unit->garble(177);
    EXPECT_THROW(product.sensors(), O::Petrel::Overflow);
}

// ---- logo

class Other : public O::Bitmap {
public:
    bool operator==(O::Bitmap const&) const override { return false; }
    bool operator!=(O::Bitmap const&) const override { return true; }
    Other* clone() const override { return new Other; }
    // The size and depth match a picture the Heron takes, so the refusal below can only be about
    // the type of bitmap.
    unsigned int width() const override { return 64; }
    unsigned int height() const override { return 30; }
    unsigned int bpp() const override { return 1; }
};

TEST_F(Settings, TheLogoTravelsBottomRowFirst) {
    O::Logo::Monitor& logo = attach();
    O::Logo::Monochrome picture(64, 30);
    picture.pixel(0, 29, true);
    picture.pixel(63, 0, true);
    picture.pixel(9, 14, true);
    logo.logo(picture);
    ASSERT_EQ(Codes(), std::vector<unsigned>{9});
    Bytes const payload = sent(0);
    // Two bytes of size, then 30 rows of 64 bits: 2 + 30 * 8 = 242. The leftmost pixel is the
    // highest bit, so (0, 29) is 0x80 in the first picture byte and (63, 0) is 0x01 in the last.
    ASSERT_EQ(payload.size(), 242u);
    EXPECT_EQ(payload[0], 64);
    EXPECT_EQ(payload[1], 30);
    EXPECT_EQ(payload[2], 0x80);
    EXPECT_EQ(payload[241], 0x01);
    // Row 14 goes out at position 29 - 14 = 15. Column 9 is the second bit of that row's byte 1,
    // hence 0x40.
    EXPECT_EQ(payload[2 + 15 * 8 + 1], 0x40); // row 14 is the 16th sent
    EXPECT_EQ(readBack(0), 12u);
    EXPECT_EQ(logo.logo(), picture);

    unit->clearLog();
    EXPECT_THROW(logo.logo(Other()), O::Exception::Argument<O::Bitmap&>);
    EXPECT_THROW(logo.logo(O::Logo::Monochrome(63, 30)), O::Exception::Argument<unsigned int>);
    EXPECT_THROW(logo.lock(static_cast<O::Logo::Monitor::Lock>(1)),
                 O::Exception::Argument<O::Logo::Monitor::Lock&>);
    EXPECT_FALSE(logo.lock().usable());
    // This also covers the lock() getter, which answers without asking the unit.
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(Settings, ANarrowLogoIsCentredAndABadSizeRefused) {
    O::Logo::Monitor& logo = attach();
    Bytes reply(242, 0);
    // At width 20 a row takes 3 bytes rather than 8, so row 1 starts at byte 5. The reply keeps
    // its full 242 bytes, with the rest unused.
    reply[0] = 20;
    reply[1] = 30;
    reply[2] = 0x80;     // row 0 (y 29), x 0
    reply[2 + 2] = 0x10; // row 0, x 19
    reply[2 + 3] = 0x80; // row 1 (y 28), x 0
    reply[2 + 2 + 3] = 0x08; // beyond the width: not a pixel
    unit->hold(12, reply);
    auto const& read = dynamic_cast<O::Logo::Monochrome const&>(logo.logo());
    ASSERT_EQ(read.width(), 64u);
    ASSERT_EQ(read.height(), 30u);
    std::vector<bool> expected(64 * 30, false);
    // The margin is (64 - 20) / 2 = 22 columns, so x 0 lands in column 22 and x 19 in column 41.
    // Pixels are indexed as y * 64 + x, with y 29 the first row received.
    expected[29 * 64 + 22] = true;
    expected[29 * 64 + 41] = true;
    expected[28 * 64 + 22] = true;
    EXPECT_EQ(read.pixels(), expected);

    // Each size spoils one dimension: one column too wide, then one row too few.
    for (auto const& size : {std::pair<int, int>{65, 30}, std::pair<int, int>{64, 29}}) {
        reply[0] = static_cast<std::uint8_t>(size.first);
        reply[1] = static_cast<std::uint8_t>(size.second);
        unit->hold(12, reply);
        EXPECT_EQ(Cause([&] { logo.logo(); }), "class Orvo::Petrel::Corrupted");
    }
}

// ---- calendar event

TEST_F(Settings, TheCalendarEventRoundTrips) {
    O::Calendar::Monitor& calendar = attach();
    EXPECT_EQ(calendar.events(), 1u);
    O::Calendar::Event event = calendar.event(0);
    event.name(u"Race");
    event.date(O::Date(2011, 6, 5));
    event.active(true);
    unit->clearLog();
    calendar.event(0, event);
    ASSERT_EQ(Codes(), std::vector<unsigned>{173});
    // Ten bytes of name, ended by 0xFF when shorter, then day, month, year and the active flag.
    // The year counts from 1920: 2011 is 91, or 0x5B.
    EXPECT_EQ(sent(0), (Bytes{0x33, 0x42, 0x44, 0x46, 0xFF, 0, 0, 0, 0, 0, 5, 6, 0x5B, 1}));
    EXPECT_EQ(readBack(0), 174u);
    O::Calendar::Event const& read = calendar.event(0);
    EXPECT_TRUE(read.active());
    EXPECT_EQ(read.date().value(), O::Date(2011, 6, 5));
    EXPECT_EQ(read.name().value(), u"Race");

    event.name(u"RaceRaceRa");
    calendar.event(0, event);
    // Ten characters fill the name field and leave no room for the end mark, so byte 9 is the last
    // letter and byte 10 must still be the day.
    EXPECT_EQ(unit->store().value(174)[9], 0x42);
    EXPECT_EQ(unit->store().value(174)[10], 5);
    EXPECT_EQ(calendar.event(0).name().value(), u"RaceRaceRa");

    unit->clearLog();
    // The event refuses an eleventh character itself, so no calendar call is needed to see it.
    EXPECT_ANY_THROW(event.name(u"RaceRaceRac"));
    EXPECT_THROW(calendar.event(1, event), O::Exception::OutOfRange<unsigned int>);
    EXPECT_THROW(calendar.event(1), O::Exception::OutOfRange<unsigned int>);
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(Settings, AnEmptyCalendarSlotReadsAsNoEvent) {
    O::Calendar::Monitor& calendar = attach();
    Bytes slot(19, 0);
    unit->hold(174, slot);
    O::Calendar::Event const& none = calendar.event(0);
    EXPECT_FALSE(none.active());
    EXPECT_EQ(none.date().value(), O::Date());
    EXPECT_EQ(none.name().value(), u"");
    // The flag alone (and bytes past the event) make no date.
    slot[13] = 1;
    slot[16] = 7;
    unit->hold(174, slot);
    EXPECT_TRUE(calendar.event(0).active());
    EXPECT_EQ(calendar.event(0).date().value(), O::Date());

    // Year 2100 is beyond the Heron's years.
    slot = Bytes{0x33, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 180, 1, 0, 0, 0, 0, 0};
    unit->hold(174, slot);
    // The name and the day are well formed, so the year byte alone makes the read fail: 1920 + 180
    // is 2100.
    EXPECT_THROW(calendar.event(0), O::Connection::Exception);
}

// ---- fitness tests

TEST_F(Settings, FitnessResultsComeAsTheUnitCountsThem) {
    O::Aptrix::Tester& tester = attach();
    unit->hold(1, {0});
    EXPECT_TRUE(tester.tests().empty());
    // A count, then a record of eight bytes. The date word is 0x2A21, low byte first: day 1 in the
    // low five bits, month 1 in the next four, year 21 above them, counted from 1920. 0x2D is the
    // index 45, and 0x30, 0x14 is 14:30 in decimal digits.
    unit->hold(1, {1, 0x00, 0x21, 0x2A, 0x2D, 0x30, 0x14, 0x00, 0x00});
    // The second call must replace the results; appending would give two.
    for (int call = 0; call < 2; ++call) {
        std::vector<O::Aptrix::Test> const& tests = tester.tests();
        ASSERT_EQ(tests.size(), 1u);
        EXPECT_EQ(tests[0].date(), O::Date(1941, 1, 1));
        EXPECT_EQ(*tests[0].time(), O::Time(14, 30, 0));
        EXPECT_EQ(tests[0].index(), 45);
    }
    // A count beyond what came is refused; the results stay.
    std::vector<O::Aptrix::Test> const& kept = tester.tests();
    // Two records would need 17 bytes, but 9 are held. The refusal has to come before the kept
    // list is touched.
    unit->hold(1, {2, 0x00, 0x21, 0x2A, 0x2D, 0x30, 0x14, 0x00, 0x00});
    EXPECT_EQ(Cause([&] { tester.tests(); }), "class Orvo::Petrel::Corrupted");
    EXPECT_EQ(kept.size(), 1u);
    // A date word of 0 is no date: the calendar's refusal passes as it is.
    unit->hold(1, {1, 0x00, 0x00, 0x00, 0x2D, 0x30, 0x14, 0x00, 0x00});
    EXPECT_THROW(tester.tests(), O::Exception::Argument<void>);
}

} // namespace
