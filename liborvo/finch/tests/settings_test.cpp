// The Finch rider settings, product settings and reminder target against
// the simulator's Finch emulator.
#include "liborvo/finch/tests/mounted.h"

#include "liborvo/consumption/consumption.h"
#include "liborvo/product/monitor.h"
#include "liborvo/reminder/monitor.h"
#include "liborvo/user/monitor.h"

#include <cmath>

using namespace FinchTest;

namespace {

// Keeps the order of the log, so a test can compare a whole exchange, order included. Only the
// leading code of each record is taken; codes carried as followers do not appear.
std::vector<std::uint16_t> Codes(std::vector<orvodsim::Logged> const& log) {
    std::vector<std::uint16_t> codes;
    for (auto const& logged : log)
        codes.push_back(logged.code);
    return codes;
}

// Builds a follower as the log holds it: the code in two bytes, low byte first, then the payload.
// Code 53 gives 53, 0.
orvodsim::Bytes Follower(std::uint16_t code, orvodsim::Bytes payload = {}) {
    orvodsim::Bytes message{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8)};
    message.insert(message.end(), payload.begin(), payload.end());
    return message;
}

// A reminder payload (without its stamp) of `type`, with both distance
// fields, the energy field and the on flag.
orvodsim::Bytes Reminder(std::uint8_t type, std::uint32_t kilometers, std::uint32_t miles,
                         std::uint32_t kilocalories) {
    // The fields lie at fixed places: kilometers in bytes 0 to 3, miles in 4 to 7, kilocalories in
    // 8 to 11, the type in 12, the name from 13 and the on flag in 25.
    orvodsim::Bytes bytes(26, 0);
    // Low byte first: 60001 is 0xEA61 and goes out as 0x61, 0xEA, 0, 0.
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(kilometers >> (8 * i));
        bytes[4 + i] = static_cast<std::uint8_t>(miles >> (8 * i));
        bytes[8 + i] = static_cast<std::uint8_t>(kilocalories >> (8 * i));
    }
    bytes[12] = type;
    bytes[13] = 0xFF; // the empty name
    bytes[25] = 1;
    return bytes;
}

// Each accessor converts the Finch to one of its interfaces, which settles whose settings() a test
// calls: the user and the product interface both have one.
class Settings : public Mounted {
protected:
    O::User::Monitor& user(O::Finch::Monitor& finch) { return finch; }
    O::Product::Monitor& product(O::Finch::Monitor& finch) { return finch; }
    O::Reminder::Monitor& reminders(O::Finch::Monitor& finch) { return finch; }
};

} // namespace

TEST_F(Settings, TheRiderIsReadInOneExchangeWithTheStampOfEachValue) {
    O::Finch::Monitor& finch = attach();
    // The only value set with a time of its own, so the stamp checked below can come from no other
    // setting.
    unit->set(51, {100}, orvodsim::SettingsStore::Whole, Civil{2010, 5, 6, 7, 8, 9});
    O::User::Settings const& read = user(finch).settings();
    // One record for each value, in the order in which the read lists its commands.
    EXPECT_EQ(Codes(unit->log()), (std::vector<std::uint16_t>{51, 49, 56, 58, 53, 54}));
    EXPECT_EQ(read.height().value().value().metric().meters(), 1u);
    EXPECT_EQ(read.height().value().value().metric().centimeters(), 0u);
    // 39.37 inches, rounded once.
    EXPECT_EQ(read.height().value().value().imperial().feet() * 12 +
                  read.height().value().value().imperial().inches(),
              39u);
    EXPECT_EQ(read.height().timestamp(), O::DateTime(2010, 5, 6, 7, 8, 9));
    EXPECT_EQ(read.weight().value().value().pounds(), 160.0);
    EXPECT_EQ(read.birthday().value().value(), O::Date(1980, 1, 1));
    EXPECT_EQ(read.gender().value().value(), O::Male);
    EXPECT_EQ(read.hrmax().value().value(), 190);
    EXPECT_EQ(read.hrsit().value().value(), 60);

    // 180 cm is 70.87 inches, which rounds to 71, or 5 feet 11.
    unit->set(51, {180});
    EXPECT_EQ(user(finch).settings().height().value().value().imperial().inches() +
                  12 * read.height().value().value().imperial().feet(),
              71u);

    // A birthday of month 13 fails; what the exchange stored before stays.
    unit->set(51, {170});
    // New height and weight are set along with the bad birthday because the read stores them
    // before it: their arrival shows how far the exchange got.
    unit->set(49, {150, 0});
    unit->set(56, {1, 13, 60});
    EXPECT_THROW(user(finch).settings(), O::Connection::Exception);
    // 170 cm reads as 1 m and 70 cm. The reference taken at the first read shows the new value
    // because it refers to the monitor's cache.
    EXPECT_EQ(read.height().value().value().metric().centimeters(), 70u);
    EXPECT_EQ(read.weight().value().value().pounds(), 150.0);
    EXPECT_EQ(read.birthday().value().value(), O::Date(1980, 1, 1));
}

TEST_F(Settings, ARiderWriteSendsOnlyWhatChanged) {
    O::Finch::Monitor& finch = attach();
    // A copy, not a reference: the write compares its argument with the cache, so edits must be
    // made on a separate object.
    O::User::Settings changed = user(finch).settings();
    auto const frames = sim.framesReceived();
    auto sent = unit->log().size();
    // Nothing changed: an exchange without records.
    user(finch).settings(changed);
    // The log alone could not tell an empty exchange from none at all, so the frame count shows
    // that one took place.
    EXPECT_TRUE(sim.waitForFrames(frames + 1, Patience));
    EXPECT_EQ(unit->log().size(), sent);

    changed.hrmax(180);
    user(finch).settings(changed);
    auto log = unit->log();
    ASSERT_EQ(log.size(), sent + 1);
    EXPECT_EQ(log.back().code, 40);
    EXPECT_EQ(log.back().payload, orvodsim::Bytes{180});
    // The read code 53 travels behind the value in the same record, so the write needs no second
    // record to fetch the setting.
    EXPECT_EQ(log.back().followers, std::vector<orvodsim::Bytes>{Follower(53)});

    changed.weight(O::Weight::Sample(154.9));
    sent = unit->log().size();
    user(finch).settings(changed);
    log = unit->log();
    ASSERT_EQ(log.size(), sent + 1);
    EXPECT_EQ(log.back().code, 50);
    // Whole pounds go out, low byte first, and the fraction is cut, not rounded: 154.9 becomes
    // 154.
    EXPECT_EQ(log.back().payload, (orvodsim::Bytes{154, 0}));
    // This read also replaces the 154.9 in the cache with the 154 the unit holds, while the local
    // copy keeps 154.9. The failing write below therefore sends the weight again.
    EXPECT_EQ(user(finch).settings().weight().value().value().pounds(), 154.0);
    EXPECT_EQ(user(finch).settings().hrmax().value().value(), 180);

    // A failed exchange puts the previous settings back.
    O::User::Settings const& cached = user(finch).settings();
    changed.height(O::Height::Sample(O::Height::Metric(175), O::Height::Imperial(69)));
    unit->distort(FinchDevice::Distortion::Long);
    EXPECT_THROW(user(finch).settings(changed), O::Connection::Exception);
    log = unit->log();
    // The height, then the weight the last read made 154 again.
    EXPECT_EQ(Codes({log.end() - 2, log.end()}), (std::vector<std::uint16_t>{52, 50}));
    EXPECT_EQ(log[log.size() - 2].payload, orvodsim::Bytes{175});
    // The height last read, 1 m 80, is back. Had the failed write stayed in the cache, this would
    // be 75.
    EXPECT_EQ(cached.height().value().value().metric().centimeters(), 80u);
}

TEST_F(Settings, TheProductSettingsAndTheirWrites) {
    O::Finch::Monitor& finch = attach();
    // The autolap is made of two settings, its state at 121 and its distance at 123. They get
    // different stamps so that the test can tell which one the library reports.
    unit->set(121, {1}, orvodsim::SettingsStore::Whole, Civil{2011, 1, 1, 0, 0, 0});
    // The two numbers are 1000 and 621, low byte first: one kilometer in meters and in thousandths
    // of a mile.
    unit->set(123, {0xE8, 0x03, 0, 0, 0x6D, 0x02, 0, 0}, orvodsim::SettingsStore::Whole,
              Civil{2011, 2, 1, 0, 0, 0});
    O::Product::Settings const& read = product(finch).settings();
    EXPECT_EQ(Codes(unit->log()), (std::vector<std::uint16_t>{149, 145, 121, 123, 47}));
    EXPECT_EQ(read.face().value().value().mode().value(), O::Product::Face::ShowDate);
    EXPECT_EQ(read.volume().value().value(), 2u);
    EXPECT_EQ(read.units().value().value(), O::Product::Settings::Metric);
    EXPECT_EQ(read.autolap().value().value().state().value(), O::Product::Autolap::On);
    EXPECT_DOUBLE_EQ(read.autolap().value().value().distance().value().kilometers(), 1.0);
    // The later of the two stamps.
    EXPECT_EQ(read.autolap().timestamp(), O::DateTime(2011, 2, 1, 0, 0, 0));

    // Equal settings: an exchange without records.
    O::Product::Settings changed = read;
    auto sent = unit->log().size();
    product(finch).settings(changed);
    EXPECT_EQ(unit->log().size(), sent);

    // Only the distance: the state and the distance both go.
    O::Product::Autolap lap = changed.autolap().value().value();
    lap.distance(O::Distance::Sample(2.0));
    changed.autolap(lap);
    changed.volume(3);
    product(finch).settings(changed);
    auto const log = unit->log();
    // Only the records after the earlier reads are compared. The volume goes first although it was
    // set last, so the order is not that of the setters.
    EXPECT_EQ(Codes(std::vector<orvodsim::Logged>(log.begin() + static_cast<long>(sent), log.end())),
              (std::vector<std::uint16_t>{146, 122, 124}));
    // 2000 and 1242: two kilometers are 1.2427 miles, and the rest below a thousandth is cut.
    EXPECT_EQ(log.back().payload, (orvodsim::Bytes{0xD0, 0x07, 0, 0, 0xDA, 0x04, 0, 0}));

    // Face byte 2 is mode 6, which the Finch face does not take.
    unit->set(149, {2});
    // A valid volume, but its record comes after the face in the exchange. The 3 checked below,
    // left by the write above, shows that nothing after the refused face was stored.
    unit->set(145, {1});
    EXPECT_THROW(product(finch).settings(), O::Connection::Exception);
    EXPECT_EQ(read.volume().value().value(), 3u);
}

TEST_F(Settings, TheReminderTargetByTheUnitsTypeByte) {
    O::Finch::Monitor& finch = attach();
    O::Reminder::Monitor& reminder = reminders(finch);
    EXPECT_EQ(reminder.reminders(), 1u);
    try {
        reminder.reminder(1);
        ADD_FAILURE() << "reminder 1 read";
    } catch (O::Exception::OutOfRange<unsigned int> const& e) {
        // The limit reported is the number of reminders, not the highest index: 1 is itself
        // refused.
        EXPECT_EQ(e.limit().maximum(), 1u);
    }
    // The index is checked before anything is sent.
    EXPECT_TRUE(unit->log().empty());

    // Never changed, nothing held: the cache as it was.
    O::Reminder::Target const first = reminder.reminder(0);
    EXPECT_EQ(first.type(), O::Reminder::Target::NoTarget);
    // The units setting (47) is read along with the reminder because it decides which of the two
    // distance fields counts.
    EXPECT_EQ(Codes(unit->log()), (std::vector<std::uint16_t>{47, 97}));

    // Distances are in tenths: 125 is 12.5 kilometers with units 0, and 33 is 3.3 miles with units
    // 1. Energies become calories, a thousand to the kilocalorie; 5, 60001 and 4295000
    // kilocalories are not taken over and read as 10000 calories.
    struct Case {
        std::uint8_t units, type;
        std::uint32_t kilometers, miles, kilocalories;
        O::Reminder::Target::Type expected;
        double value;
    } const cases[] = {
        {0, 3, 125, 77, 0, O::Reminder::Target::ByDistance, 12.5},
        {1, 3, 53, 33, 0, O::Reminder::Target::ByDistance, 3.3},
        {0, 2, 0, 0, 5, O::Reminder::Target::ByConsumption, 10000},
        {0, 2, 0, 0, 59999, O::Reminder::Target::ByConsumption, 59999000},
        {0, 2, 0, 0, 60001, O::Reminder::Target::ByConsumption, 10000},
        // 4,295,000,000 calories: in 32 bits it would wrap to 32,704.
        {0, 2, 0, 0, 4295000, O::Reminder::Target::ByConsumption, 10000},
    };
    for (Case const& c : cases) {
        unit->set(47, {c.units});
        // A product wrapped to 32,704 would lie between the accepted 10000 and 59,999,000 and pass
        // for a real target, so the last case needs the wide multiplication.
        unit->set(97, Reminder(c.type, c.kilometers, c.miles, c.kilocalories));
        O::Reminder::Target const read = reminder.reminder(0);
        EXPECT_EQ(read.type(), c.expected) << c.kilocalories;
        EXPECT_TRUE(read.active());
        // The record was set without a time, and this is the stamp it then reads back with.
        EXPECT_EQ(*read.touched(), O::DateTime(2009, 12, 31, 0, 0, 0));
        if (c.expected == O::Reminder::Target::ByDistance)
            EXPECT_NEAR(c.units ? read.distance().value().miles() : read.distance().value().kilometers(),
                        c.value, 1e-9);
        else
            EXPECT_EQ(read.consumption().value().calories(), c.value) << c.kilocalories;
    }
}

// The unit holds whole kilocalories, the library thousandths.
TEST_F(Settings, AnEnergyReminderIsWrittenInWholeKilocalories) {
    O::Finch::Monitor& finch = attach();
    O::Reminder::Monitor& reminder = reminders(finch);
    unit->set(97, Reminder(2, 0, 0, 100));
    O::Reminder::Target target = reminder.reminder(0);
    O::Consumption::Sample energy;
    energy.calories(450000);
    target.consumption(energy);
    reminder.reminder(0, target);
    // Taken from the simulator's store, not through the monitor, so a cached target cannot hide a
    // wrong write.
    orvodsim::Bytes const held = unit->store().value(97);
    // An assertion that stops the test, since the bytes are indexed below.
    ASSERT_EQ(held.size(), 26u);
    EXPECT_EQ(held[12], 2); // by energy
    // Puts the field together low byte first: 450 is 0x01C2, held as 0xC2, 0x01, 0, 0.
    EXPECT_EQ(held[8] | held[9] << 8 | held[10] << 16 | held[11] << 24, 450);
    EXPECT_EQ(reminder.reminder(0).consumption().value().calories(), 450000u);
}

TEST_F(Settings, TheReminderWriteIsStampedByTheUnitClockUnderALock) {
    O::Finch::Monitor& finch = attach();
    O::Reminder::Monitor& reminder = reminders(finch);
    O::Reminder::Target target = reminder.reminder(0);
    auto sent = unit->log().size();
    try {
        reminder.reminder(0, target);
        ADD_FAILURE() << "a target without a type";
    } catch (O::Exception::Argument<O::Reminder::Target&> const& e) {
        // Must stop the test on null, because the next check goes through the pointer.
        ASSERT_NE(e.cause(), nullptr);
        EXPECT_STREQ(e.cause()->name(),
                     "class Orvo::Exception::Unsupported<enum Orvo::Reminder::Target::Type>");
    }
    // Characters the unit would store as others are no name.
    EXPECT_THROW(target.name(u"A+B"), O::Exception::Abstract);
    EXPECT_THROW(target.name(u"caf\u00e9"), O::Exception::Abstract);
    target.name(u"Go: 1-2!");
    // Setting a distance also makes this a distance target: no type is set here, yet the payload
    // carries type 3.
    target.distance(O::Distance::Sample(12.5));
    target.active(true);
    // The refused write, the refused names and the setters all stayed local.
    EXPECT_EQ(unit->log().size(), sent);

    orvodsim::Identity const identity = Finch(1, Address).identity();
    // Taken after the first read, so only the locks of the calls below count.
    unsigned const locks = sim.hints(identity).locks;
    unit->setClock({2012, 3, 4, 5, 6, 7}, true);
    reminder.reminder(0, target);
    auto const log = unit->log();
    // The clock (28) is read before the write (98), which has to carry its time.
    EXPECT_EQ(Codes(std::vector<orvodsim::Logged>(log.begin() + static_cast<long>(sent), log.end())),
              (std::vector<std::uint16_t>{28, 47, 98}));
    EXPECT_EQ(log.back().payload[12], 3);
    EXPECT_EQ(log.back().payload[0], 125);
    // The stamp follows the 26 bytes of the reminder itself.
    EXPECT_EQ(orvodsim::unpackStamp(log.back().payload.data() + 26), (Civil{2012, 3, 4, 5, 6, 7}));
    O::Reminder::Target const read = reminder.reminder(0);
    EXPECT_EQ(read.name().value(), u"Go: 1-2!");
    EXPECT_EQ(*read.touched(), O::DateTime(2012, 3, 4, 5, 6, 7));
    // One lock for the write and one for the read after it.
    EXPECT_EQ(locksOnceAt(identity, locks + 2), locks + 2);

    // A failed exchange puts the previous target back.
    O::Reminder::Target other = target;
    other.duration(O::Duration(0u, 30, 0, 0));
    unit->failRequest(2);
    EXPECT_THROW(reminder.reminder(0, other), O::Connection::Exception);
    // An all-zero record holds no target, so the next read leaves the cache alone and shows what
    // the failed write put back. A duration target there would mean the restore did not happen.
    unit->set(97, orvodsim::Bytes(26, 0));
    EXPECT_EQ(reminder.reminder(0).type(), O::Reminder::Target::ByDistance);
}
