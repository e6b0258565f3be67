// The Ibis monitor against the emulator: the identifier read once, the
// user data in one transaction each way with only the changed parts sent,
// the clock read and written to the minute, the 12- or 24-hour clock, the
// settings the Ibis lacks, the activity program and the product settings,
// and the previous values kept after a failed write.
#include "liborvo/curlew/tests/family.h"
#include "liborvo/ibis/monitor.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "tools/orvod-sim/ibis.h"

#include <algorithm>

using namespace CurlewFamilyTest;

namespace {

namespace ib = orvodsim::ibis;
using orvodsim::IbisDevice;

// Fixture that runs the library against a simulated monitor. `unit` holds the emulated state and a
// log of the requests it got, so a test sets up the unit, calls attach(), drives the returned
// monitor and then compares the codes sent and the bytes stored. Unit contents that attaching
// reports, such as the file count, must be settled before attach().
class Ibises : public ::testing::Test {
protected:
    void SetUp() override {
        // The emulator shares `unit` rather than owning a device of its own, so what a test sets
        // on `unit` before or after mounting is what the monitor meets.
        sim.setEmulator(0, 8, [this](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        sim.start();
        mounter = std::make_unique<Listener>();
        ASSERT_TRUE(mounter->startup());
        // The channel is announced only once the listener has connected to the running simulator;
        // each step asserts because the later ones rest on it.
        ASSERT_TRUE(sim.waitForClient(Patience));
        ASSERT_TRUE(sim.available({Channel, "Transfer", "usb:0"}));
    }
    // The listener goes first, while the simulator and the unit it talks to still exist.
    void TearDown() override { mounter.reset(); }

    // The monitor of a unit with `files` stored files.
    O::Ibis::Monitor& attach(std::uint8_t files = 0) {
        orvodsim::Mount mount;
        mount.session = Channel;
        mount.key[7] = 1;
        // Link type 0 and monitor type 8 are the pair SetUp registered the emulator under; with
        // other values the mount would not match it.
        mount.linkType = 0;
        mount.monitorType = 8;
        // The file count the unit reports comes from `files`, not from setFiles(). A test normally
        // passes the same number to both; passing more makes the unit announce a file it cannot
        // send.
        mount.identification = IbisDevice::identification(ReleaseDigits(10203), files);
        EXPECT_TRUE(sim.attach(mount));
        // The cast gives null both for no monitor and for one of another class. Throwing ends the
        // test there, since a function that returns a reference has nothing to return and cannot
        // use ASSERT.
        auto* const monitor = dynamic_cast<O::Ibis::Monitor*>(mounter->monitor(1));
        if (!monitor)
            throw std::runtime_error("not the Ibis monitor");
        return *monitor;
    }

    // The codes logged since the last clearLog(), in order. Comparing the whole list also proves
    // that nothing else was sent, and an empty list that the call was answered or refused without
    // the unit.
    std::vector<unsigned> Codes() const {
        std::vector<unsigned> codes;
        for (orvodsim::Logged const& logged : unit->log())
            codes.push_back(logged.code);
        return codes;
    }

    // The payload of the last request with `code`.
    orvodsim::Bytes Sent(unsigned code) const {
        std::vector<orvodsim::Logged> const log = unit->log();
        for (auto at = log.rbegin(); at != log.rend(); ++at)
            if (at->code == code)
                return at->payload;
        ADD_FAILURE() << "nothing sent with code " << code;
        return {};
    }

    // Members are destroyed in reverse order, so the registry scratch outlives the simulator and
    // the listener, and the listener goes before the simulator and the unit.
    Scratch registry{"ORVO_REGISTRY_ROOT"};
    std::shared_ptr<IbisDevice> unit = std::make_shared<IbisDevice>();
    orvodsim::Simulator sim;
    std::unique_ptr<Listener> mounter;
};

// The user and the product side both have a settings() member, so the conversion to the base
// chooses which one a test calls.
O::User::Monitor& Users(O::Ibis::Monitor& ibis) {
    return ibis;
}
O::Product::Monitor& Products(O::Ibis::Monitor& ibis) {
    return ibis;
}

// 100 files of two values (3 body bytes) each, a minute apart.
std::vector<ib::File> IbisHundred() {
    // The starts differ because a second file with the same start would be left out of the
    // listing; file 75, for example, starts at 01:15:00.
    std::vector<ib::File> files(100);
    for (int i = 0; i < 100; ++i) {
        files[i].number = i;
        files[i].date = {2012, 3, 1};
        files[i].start = {i / 60, i % 60, 0};
        files[i].body = ib::packBody({2.0, 2.0}, 1, {});
    }
    return files;
}

// The memory use the unit reports.
float IbisLow(O::Ibis::Monitor& ibis) {
    // Starting from -1, which is no share at all, shows up an allocation() that leaves its outputs
    // unset.
    float low = -1, high = -1;
    ibis.allocation(low, high);
    EXPECT_EQ(high, 1.0f);
    return low;
}

} // namespace

// The identifier is asked for twice with the same answer, while code 16 is counted once: the
// second call is served from the kept value.
TEST_F(Ibises, TheUnitAndItsIdentifierReadOnce) {
    unit->setProduction(ib::production());
    auto& ibis = attach();
    EXPECT_EQ(ibis.info().model(), u"Ibis");
    EXPECT_FALSE(ibis.address().valid());
    ASSERT_TRUE(ibis.identifier().valid());
    EXPECT_EQ(ibis.identifier().value(), u"!N,ntz!!!");
    EXPECT_EQ(ibis.identifier().value(), u"!N,ntz!!!");
    EXPECT_EQ(unit->count(16), 1u);
}

// One settings() call fetches the personal record, the name and the identifier. The log is not
// cleared after attach(), so the list also shows that attaching itself logs no request.
TEST_F(Ibises, UserDataReadInOneTransaction) {
    ib::Person person;
    person.pounds = 176;
    person.centimetres = 182;
    person.day = 24;
    person.month = 12;
    // The record holds two digits of the year: 99 comes back as 1999.
    person.year = 99;
    person.gender = 1;
    unit->setPerson(person);
    unit->setIdentifier(orvodsim::Bytes(16, 0x42));
    auto& ibis = attach();
    O::User::Settings const& read = Users(ibis).settings();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{14, 188, 32}));
    EXPECT_DOUBLE_EQ(read.weight().value().value().pounds(), 176.0);
    // The metric height is split into whole metres and the remaining centimetres, so 182 is put
    // together again as 100 * 1 + 82.
    EXPECT_EQ(read.height().value().value().metric().centimeters() +
                  100 * read.height().value().value().metric().meters(),
              182u);
    EXPECT_EQ(read.birthday().value().value(), O::Date(1999, 12, 24));
    EXPECT_EQ(read.gender().value().value(), O::Female);
    EXPECT_EQ(read.identifier().value().value(), std::vector<unsigned char>(16, 0x42));
    // Zero bytes are the set's digit 0.
    EXPECT_EQ(read.name().value().value(), u"0000000000");
}

// Each record is compared with the held one and sent only if it differs: 13 carries the personal
// data, 187 and 31 the name and the identifier. What a personal change does to the known activity
// store depends on the field, not on the record being sent.
TEST_F(Ibises, UserWriteSendsOnlyWhatChangedAndResetsOnAPersonalChange) {
    unit->setFiles(IbisHundred());
    auto& ibis = attach(100);
    O::User::Monitor& user = Users(ibis);
    // A copy, because settings() gives a const reference to the held values; the write compares
    // this edited copy with them.
    O::User::Settings wanted = user.settings();
    float const full = IbisLow(ibis);
    // Ten bytes a listed file make 1,000, and each body adds its 3 bytes and 19 more: 3,200 of
    // 64,200 bytes, about 0.05.
    EXPECT_FLOAT_EQ(full, (1000.0f + 100 * (3 + 19)) / 64200.0f);

    unit->clearLog();
    user.settings(wanted);
    EXPECT_TRUE(Codes().empty()) << "equal settings sent something";
    EXPECT_EQ(IbisLow(ibis), full);

    // Weight and birthday travel in the same record under code 13, yet the weight must leave the
    // activity store alone while the birthday further down clears it.
    wanted.weight(O::Weight::Sample(200.0));
    user.settings(wanted);
    EXPECT_EQ(Codes(), std::vector<unsigned>{13});
    EXPECT_EQ(unit->person()[0], 200);
    EXPECT_EQ(IbisLow(ibis), full) << "a weight change forgot the activity store";

    unit->clearLog();
    wanted.name(u"ABC");
    // One byte short of the unit's 16; the write fills the end with a zero.
    wanted.identifier(std::vector<unsigned char>(15, 7));
    user.settings(wanted);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{187, 31}));
    EXPECT_EQ(unit->identifier(),
              orvodsim::Bytes({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0}));

    unit->clearLog();
    wanted.birthday(O::Date(1990, 5, 6));
    user.settings(wanted);
    EXPECT_EQ(Codes(), std::vector<unsigned>{13});
    // Exactly 0 means that the ten bytes a listed file are gone too, not only the bodies.
    EXPECT_EQ(IbisLow(ibis), 0.0f) << "a new birthday kept the activity store";

    // The name in capitals equals the held one: not sent.
    unit->clearLog();
    wanted.name(u"abc");
    user.settings(wanted);
    EXPECT_TRUE(Codes().empty());
}

// The held values may change only after the unit has accepted the write. If they changed before,
// the retry would find nothing different, send nothing, and leave the unit with the old weight.
TEST_F(Ibises, AFailedUserWriteKeepsTheOldValuesSoARetrySends) {
    auto& ibis = attach();
    O::User::Monitor& user = Users(ibis);
    O::User::Settings wanted = user.settings();
    wanted.weight(O::Weight::Sample(250.0));
    unit->failCode(13);
    EXPECT_THROW(user.settings(wanted), O::Connection::Exception);
    unit->failCode(13, false);
    unit->clearLog();
    user.settings(wanted);
    EXPECT_EQ(Codes(), std::vector<unsigned>{13});
    EXPECT_EQ(unit->person()[0], 250);

    // An answer the message layer refuses leaves as its own exception, and
    // the values stay as before as well.
    wanted.weight(O::Weight::Sample(240.0));
    unit->lengthenCode(13);
    // This exception is of another type than the refused request above, so keeping the old values
    // must not depend on which one is thrown.
    EXPECT_THROW(user.settings(wanted), O::Petrel::Overflow);
    unit->lengthenCode(13, false);
    unit->clearLog();
    user.settings(wanted);
    EXPECT_EQ(Codes(), std::vector<unsigned>{13});
    EXPECT_EQ(unit->person()[0], 240);
}

// Setting the time first reads the unit's clock (73) and writes (23) only if the minute differs.
TEST_F(Ibises, ClockWrittenOnlyWhenTheMinuteDiffers) {
    unit->setClock(ib::packClock(orvodsim::Civil{2010, 6, 7, 8, 9, 10}, true));
    auto& ibis = attach();
    O::Clock::Watch& watch = ibis;
    O::DateTime const read = watch.datetime().value();
    // The emulated clock runs on after it is set, so the time read is checked against a window of
    // 30 seconds, not for equality.
    EXPECT_GE(read, O::DateTime(2010, 6, 7, 8, 9, 10));
    EXPECT_LT(read, O::DateTime(2010, 6, 7, 8, 9, 40));

    unit->clearLog();
    // 08:09:55 lies in the minute the unit already shows, so the read is the only request although
    // the seconds differ.
    watch.datetime(O::DateTime(2010, 6, 7, 8, 9, 55));
    EXPECT_EQ(Codes(), std::vector<unsigned>{73});

    watch.datetime(O::DateTime(2011, 1, 2, 3, 4, 5));
    // The log was not cleared: the first 73 is from the call before, the second 73 and the 23 from
    // this one.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{73, 73, 23}));
    // The given time with the unit's own 12-hour flag.
    EXPECT_EQ(unit->clock(), ib::packClock(orvodsim::Civil{2011, 1, 2, 3, 4, 5}, true));

    EXPECT_THROW(watch.datetime(O::DateTime(2100, 1, 1, 0, 0, 0)),
                 O::Exception::Argument<O::DateTime&>);
    // A year before 2000 does not fit the unit's year byte: refused before
    // anything is sent, the unit's clock as it was.
    unit->clearLog();
    // The second date is the last second before 2000, which pins the limit; the empty log shows
    // that not even the read of the clock was made.
    for (O::DateTime const& early :
         {O::DateTime(1970, 1, 1, 0, 0, 0), O::DateTime(1999, 12, 31, 23, 59, 59)})
        EXPECT_THROW(watch.datetime(early), O::Exception::Argument<O::DateTime&>);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(unit->clock(), ib::packClock(orvodsim::Civil{2011, 1, 2, 3, 4, 5}, true));
}

// The 12- or 24-hour flag shares a record with the time, so changing it means reading the clock
// and writing all of it back. The time written has to include what passed since the read, or each
// change of the flag would set the clock back.
TEST_F(Ibises, ClockSystemWrittenWithTheTimeTheReadTook) {
    unit->setClock(ib::packClock(orvodsim::Civil{2010, 6, 7, 8, 9, 10}, false));
    auto& ibis = attach();
    O::Clock::Watch& watch = ibis;
    EXPECT_EQ(watch.system().value(), O::Clock::H24);

    // A latency over one second makes the passing time visible in whole seconds: from 08:09:10 the
    // time written must be 08:09:11 or later. It is taken off again before the other checks.
    unit->setLatency(std::chrono::milliseconds(1100));
    unit->clearLog();
    watch.system(O::Clock::H12);
    unit->setLatency(std::chrono::milliseconds(0));
    EXPECT_EQ(Codes(), (std::vector<unsigned>{73, 23}));
    orvodsim::Bytes const written = unit->clock();
    // The last byte of the clock record is the flag: 1 for 12 hours, 0 for 24.
    EXPECT_EQ(written[6], 1);
    long long const advanced = orvodsim::secondsOf(ib::unpackClock(written)) -
                               orvodsim::secondsOf(orvodsim::Civil{2010, 6, 7, 8, 9, 10});
    EXPECT_GE(advanced, 1);
    EXPECT_LT(advanced, 60);
    EXPECT_EQ(watch.system().value(), O::Clock::H12);

    unit->clearLog();
    try {
        watch.system(static_cast<O::Clock::System>(13));
        FAIL() << "13 hours taken";
    } catch (O::Exception::Argument<O::Clock::System&> const& refused) {
        // The exception carries the refused number itself, and the empty log below shows that it
        // was refused before the clock was read.
        EXPECT_EQ(refused.value(), 13u);
    }
    EXPECT_TRUE(Codes().empty());

    unit->failCode(23);
    EXPECT_THROW(watch.system(O::Clock::H24), O::Connection::Exception);
    unit->failCode(23, false);
    EXPECT_EQ(unit->clock()[6], 1);
}

// Each setter refuses and its getter keeps a fixed answer. No request is logged in the whole test,
// so these answers come from the library alone.
TEST_F(Ibises, SettingsTheIbisLacksAreRefused) {
    auto& ibis = attach();
    O::Clock::Watch& watch = ibis;
    EXPECT_THROW(watch.mode(O::Clock::Watch::Time2),
                 O::Exception::Argument<O::Clock::Watch::Mode&>);
    EXPECT_EQ(watch.mode().value(), O::Clock::Watch::Time1);
    try {
        watch.dualtime(1800000);
        FAIL() << "a dual time taken";
    } catch (O::Exception::Argument<long long&> const& refused) {
        // The argument exception wraps a cause that tells why the value was refused; a caller can
        // reach it through cause().
        ASSERT_NE(refused.cause(), nullptr);
        EXPECT_NE(dynamic_cast<O::Exception::Indivisible<long long> const*>(refused.cause()),
                  nullptr);
    }
    EXPECT_EQ(watch.dualtime().value(), 0);
    EXPECT_THROW(watch.firstday(O::Sunday), O::Exception::Argument<O::DayOfWeek&>);
    EXPECT_EQ(watch.firstday().value(), O::Monday);
    // With no alarms even index 0 is out of range, and the exception below reports a maximum of 0.
    EXPECT_EQ(watch.alarms(), 0u);
    try {
        watch.alarm(0);
        FAIL() << "an alarm read";
    } catch (O::Exception::OutOfRange<unsigned int> const& refused) {
        EXPECT_EQ(refused.value(), 0u);
        EXPECT_EQ(refused.limit().maximum(), 0u);
    }
    EXPECT_TRUE(Codes().empty());
}

// The program is kept on the unit as a start record, written with 189, and a goal byte, written
// with 184. The two are compared and sent separately, and only a new start that was accepted makes
// the monitor forget the activity store.
TEST_F(Ibises, ActivityProgram) {
    unit->setGoal(2);
    unit->setFiles(IbisHundred());
    auto& ibis = attach(100);
    O::Activity::Trainer& trainer = ibis;
    float const full = IbisLow(ibis);
    unit->clearLog();

    O::Activity::Program const& none = trainer.program();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{193, 185}));
    // Without a start record the program is inactive with a default start, but the goal is still
    // read: byte 2 is Goal90.
    EXPECT_FALSE(none.active());
    EXPECT_EQ(none.start().value(), O::DateTime());
    EXPECT_EQ(none.goal(), O::Activity::Goal90);

    // The unit changes after the first read, and the next program() call sees it, so that call
    // asks the unit again.
    unit->setProgram(ib::packProgram(orvodsim::Civil{2012, 9, 3, 8, 30, 0}));
    O::Activity::Program wanted = trainer.program();
    EXPECT_TRUE(wanted.active());
    EXPECT_EQ(wanted.start().value(), O::DateTime(2012, 9, 3, 8, 30, 0));

    // The same program again: nothing sent, nothing forgotten.
    unit->clearLog();
    trainer.program(wanted);
    EXPECT_TRUE(Codes().empty());
    // Only the goal: the goal byte, read back.
    wanted.goal(O::Activity::Goal120);
    trainer.program(wanted);
    EXPECT_EQ(Codes(), std::vector<unsigned>{184});
    EXPECT_EQ(unit->goal(), 4);
    // The reading back is no entry of its own in the log but the one follower of the logged write.
    EXPECT_EQ(unit->log().back().followers.size(), 1u);
    EXPECT_EQ(IbisLow(ibis), full);

    // A failed write keeps the held program, so the retry sends again.
    O::Activity::Program later = wanted;
    later.start(O::DateTime(2012, 9, 4, 9, 0, 0));
    unit->failCode(189);
    EXPECT_THROW(trainer.program(later), O::Connection::Exception);
    unit->failCode(189, false);
    unit->lengthenCode(189);
    // The second kind of failure, an answer too long for the message layer, surfaces with Overflow
    // as its cause. After both failures the store must still be known, as the start was never
    // accepted.
    EXPECT_EQ(CauseOf([&] { trainer.program(later); }), "class Orvo::Petrel::Overflow");
    unit->lengthenCode(189, false);
    EXPECT_EQ(IbisLow(ibis), full) << "a failed write forgot the store";
    unit->clearLog();
    trainer.program(later);
    // Only the start differs from the held program, so the goal byte is not sent along.
    EXPECT_EQ(Codes(), std::vector<unsigned>{189});
    EXPECT_EQ(unit->program(), ib::packProgram(orvodsim::Civil{2012, 9, 4, 9, 0, 0}));
    EXPECT_EQ(IbisLow(ibis), 0.0f);

    // A start before 2000 does not fit the unit's year byte: refused before
    // anything is sent, the unit's program and the held one as they were.
    unit->clearLog();
    for (O::DateTime const& early :
         {O::DateTime(1970, 1, 1, 0, 0, 0), O::DateTime(1999, 12, 31, 23, 59, 0)}) {
        O::Activity::Program wrapped = later;
        wrapped.start(early);
        EXPECT_THROW(trainer.program(wrapped), O::Exception::Argument<O::DateTime&>);
    }
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(unit->program(), ib::packProgram(orvodsim::Civil{2012, 9, 4, 9, 0, 0}));
    // Sending the last accepted program again logs nothing, which proves that the refused starts
    // did not replace the held one.
    trainer.program(later);
    EXPECT_TRUE(Codes().empty());

    // Stopping writes the zero record and goal 1.
    unit->clearLog();
    trainer.stop();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{189, 184}));
    EXPECT_EQ(unit->program(), orvodsim::Bytes(5, 0));
    EXPECT_EQ(unit->goal(), 1);
    // A start record of five zero bytes reads back as no active program.
    EXPECT_FALSE(trainer.program().active());
}

// Product settings live in three records: the label (read with 191, written with 190), the
// preferences (74 and 24) and the face (149 and 150). A write compares them one by one and sends
// those that changed.
TEST_F(Ibises, ProductSettingsReadAndWritten) {
    unit->setLabel(ib::packLabel('C', 17));
    ib::Preferences preferences;
    preferences.language = 9;
    preferences.sound = true;
    preferences.keylockType = true;
    unit->setPreferences(ib::packPreferences(preferences));
    // Face 2 is read as ShowUserName; writing ShowDate further down stores 1.
    unit->setFace(2);
    auto& ibis = attach();
    O::Product::Monitor& products = Products(ibis);
    O::Product::Settings wanted = products.settings();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{191, 74, 149}));
    EXPECT_EQ(wanted.label().value().value(), u"C17");
    EXPECT_EQ(wanted.language().value().value(), u"en");
    EXPECT_TRUE(wanted.buttons().value().value().sound().value());
    EXPECT_EQ(wanted.keylock().value().value().type().value(), O::Product::Keylock::Automatic);
    EXPECT_EQ(wanted.face().value().value().mode().value(), O::Product::Face::ShowUserName);
    EXPECT_TRUE(wanted.face().value().value().active(O::Product::Face::Consumption));

    unit->clearLog();
    products.settings(wanted);
    EXPECT_TRUE(Codes().empty());

    wanted.label(u"B12");
    products.settings(wanted);
    EXPECT_EQ(Codes(), std::vector<unsigned>{190});
    // The label is stored as two bytes, the letter and the number: B12 becomes 11 and 12.
    EXPECT_EQ(unit->label(), orvodsim::Bytes({11, 12}));
    unit->clearLog();
    products.settings(wanted);
    EXPECT_TRUE(Codes().empty());

    O::Product::Face face = wanted.face().value().value();
    face.mode(O::Product::Face::ShowDate);
    wanted.face(face);
    wanted.language(u"fi");
    products.settings(wanted);
    // The face goes out before the preferences, although the label needs no request this time and
    // the language was changed last.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{150, 24}));
    EXPECT_EQ(unit->face(), 1);
    // Byte 2 of the preferences is the language: 6 for fi here, 7 for sv below, and 9 was read as
    // en above.
    EXPECT_EQ(unit->preferences()[2], 6);

    // A failed write puts the held settings back.
    wanted.language(u"sv");
    unit->failCode(24);
    EXPECT_THROW(products.settings(wanted), O::Connection::Exception);
    unit->failCode(24, false);
    unit->clearLog();
    wanted.language(u"sv");
    products.settings(wanted);
    // The retry sends the language again, so the held settings were still those with fi after the
    // failure.
    EXPECT_EQ(Codes(), std::vector<unsigned>{24});
    EXPECT_EQ(unit->preferences()[2], 7);
}

namespace {

// A file of `values` samples of 2.0 MET from `start` on, its duration
// 30 seconds a sample.
ib::File IbisStored(int number, orvodsim::curlew::Ymd date, orvodsim::curlew::Hms start,
                    std::size_t values, std::vector<ib::Marker> const& markers = {},
                    int opening = 1) {
    ib::File file;
    file.number = number;
    file.date = date;
    file.start = start;
    long const seconds = static_cast<long>(values) * 30;
    // Split into hours, minutes and seconds: 1,000 values are 30,000 seconds, which gives 8:20:00.
    file.duration = {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                     static_cast<int>(seconds % 60)};
    file.body = ib::packBody(std::vector<double>(values, 2.0), opening, markers);
    return file;
}

ib::Day IbisResult(orvodsim::curlew::Ymd date, unsigned kilocalories,
                   std::array<orvodsim::curlew::Hms, 5> zones = {}) {
    // Steps and active time are the same in each record, so a day joined from two records must
    // show 8,000 steps and 3 hours. Without `zones` the zones are zero.
    ib::Day day;
    day.date = date;
    day.kilocalories = kilocalories;
    day.steps = 4000;
    day.active = {1, 30, 0};
    day.zones = zones;
    return day;
}

// The payloads of every file request, in order.
std::vector<orvodsim::Bytes> FileRequests(IbisDevice const& unit) {
    // A file request has code 6 and two payload bytes: the file number, then 1 for the header
    // alone or 0 for the file with its samples.
    std::vector<orvodsim::Bytes> sent;
    for (orvodsim::Logged const& logged : unit.log())
        if (logged.code == 6)
            sent.push_back(logged.payload);
    return sent;
}

O::Met::Monitor& Mets(O::Ibis::Monitor& ibis) {
    return ibis;
}

} // namespace

// Files 0 and 2 start at the same moment and file 1 a day earlier, so the list is file 1, then
// file 0.
TEST_F(Ibises, ExercisesListedOnceFromTheirHeadersInStartOrder) {
    unit->setFiles({IbisStored(0, {2012, 3, 2}, {10, 0, 0}, 40),
                    IbisStored(1, {2012, 3, 1}, {9, 0, 0}, 20),
                    IbisStored(2, {2012, 3, 2}, {10, 0, 0}, 60)});
    auto& ibis = attach(3);
    O::Exercise::Monitor& monitor = ibis;
    std::vector<O::Exercise::Abstract*> const list = monitor.exercises();
    EXPECT_EQ(FileRequests(*unit), (std::vector<orvodsim::Bytes>{{0, 1}, {1, 1}, {2, 1}}))
        << "the headers alone, one file each";
    // The later file with the same start is left out.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->start(), O::DateTime(2012, 3, 1, 9, 0, 0));
    // index() is the unit's file number, not the place in the list: file 1 comes first.
    EXPECT_EQ(list[0]->index(), 1u);
    EXPECT_EQ(list[1]->index(), 0u);
    // 40 samples of 30 seconds are 20 minutes; the dropped file 2 would have given 30.
    EXPECT_EQ(list[1]->duration(), O::Duration(0u, 20, 0, 0));
    EXPECT_NE(dynamic_cast<O::Ibis::Exercise*>(list[1]), nullptr);

    unit->clearLog();
    // The same pointers come back without a request, so the exercises are created once and kept.
    EXPECT_EQ(monitor.exercises(), list);
    EXPECT_TRUE(Codes().empty());
    EXPECT_FALSE(ibis.fat(*list[0]).valid());
    EXPECT_EQ(ibis.steps(*list[0]), 0u);
}

TEST_F(Ibises, AFailedListingKeepsNothingAndListsAgainLater) {
    unit->setFiles({IbisStored(0, {2012, 3, 1}, {9, 0, 0}, 20)});
    auto& ibis = attach(2); // the unit reports a file it cannot send
    O::Exercise::Monitor& monitor = ibis;
    // The header of file 0 arrives before file 1 fails. The part already read must not be kept, or
    // the next call would take it for the whole list.
    EXPECT_THROW(monitor.exercises(), O::Connection::Exception);
    unit->setFiles(
        {IbisStored(0, {2012, 3, 1}, {9, 0, 0}, 20), IbisStored(1, {2012, 3, 1}, {11, 0, 0}, 20)});
    unit->clearLog();
    EXPECT_EQ(monitor.exercises().size(), 2u);
    // Both headers are asked for again, including the one that had arrived the first time.
    EXPECT_EQ(FileRequests(*unit).size(), 2u);
}

// Asking for the samples of one exercise fetches the bodies of all listed files, because values
// and states near midnight depend on the neighbouring file.
TEST_F(Ibises, SamplesOfEveryFileDownloadedTogetherAcrossMidnight) {
    // 1 March ends asleep; 2 March's file starts at midnight, its first
    // marker at 08:00 (value 961: from midnight the values after the first
    // take the markers' moments one interval late).
    unit->setFiles({IbisStored(0, {2012, 3, 1}, {20, 0, 0}, 100, {{50, 255}}, 0),
                    IbisStored(1, {2012, 3, 2}, {0, 0, 0}, 1000, {{961, 0}})});
    auto& ibis = attach(2);
    std::vector<O::Exercise::Abstract*> const list = ibis.exercises();
    ASSERT_EQ(list.size(), 2u);
    unit->clearLog();
    O::Met::Monitor& mets = Mets(ibis);
    // The midnight file's first value belongs to the evening before.
    EXPECT_EQ(mets.samples(*list[0]).size(), 101u);
    EXPECT_EQ(mets.samples(*list[1]).size(), 999u);
    EXPECT_EQ(FileRequests(*unit), (std::vector<orvodsim::Bytes>{{0, 0}, {1, 0}}));
    EXPECT_EQ(mets.count(*list[0]), 0u);

    // The day after a night asleep starts with a marker at midnight.
    auto& states = static_cast<O::Ibis::Exercise*>(list[1])->states();
    EXPECT_EQ(states, (O::Activity::Record::States{
                          {O::DateTime(2012, 3, 2, 0, 0, 0), O::Activity::Awake},
                          {O::DateTime(2012, 3, 2, 8, 0, 0), O::Activity::Awake}}));

    // Each body counts with 19 bytes beside the entry's 10.
    float low = 0, high = 0;
    ibis.allocation(low, high);
    // A body has one byte for the opening, one a value and one a marker, so 100 values with one
    // marker take 102. With the 20 bytes for two listed files the sum is 1,162 of 64,200.
    EXPECT_FLOAT_EQ(low, (20.0f + 102 + 19 + 1002 + 19) / 64200.0f);

    // It has the file number and start of list[0], which is not enough: the monitor answers only
    // for exercises it handed out itself.
    O::Curlew::Exercise const stranger(0, O::Date(2012, 3, 1), O::Time(20, 0, 0), O::Duration());
    try {
        mets.samples(stranger);
        FAIL() << "an exercise of no monitor answered";
    } catch (O::Exception::Argument<O::Exercise::Abstract&> const& refused) {
        // The address is compared because the exception refers to the caller's own object, not to
        // a copy.
        EXPECT_EQ(&refused.value(), &stranger);
    }
}

class IbisMemory : public Ibises {
protected:
    // The low share of 100 listed files of `values` samples each.
    float lowOf(std::size_t values) {
        // The files overlap in time, which does not matter here; their starts must differ, or the
        // listing would drop some and the share would come out too low.
        std::vector<ib::File> files;
        for (int i = 0; i < 100; ++i)
            files.push_back(IbisStored(i, {2012, 3, 1}, {i / 60, i % 60, 0}, values));
        unit->setFiles(files);
        auto& ibis = attach(100);
        float low = 0, high = 0;
        ibis.allocation(low, high);
        EXPECT_EQ(high, 1.0f);
        return low;
    }
};

// Each body counts (its bytes + 19) beside 10 bytes a listed file: 1,000 +
// 100 x 311 is half the store, 1,000 + 100 x 632 all of it.
TEST_F(IbisMemory, HalfUsed) {
    // 291 values make a body of 292 bytes, and with 19 more 311: 1,000 + 31,100 = 32,100 of
    // 64,200.
    EXPECT_FLOAT_EQ(lowOf(291), 0.5f);
}

TEST_F(IbisMemory, Full) {
    // 612 values make 613 + 19 = 632 bytes a file, which fills the 64,200 to the last byte, so the
    // comparison can be exact.
    EXPECT_EQ(lowOf(612), 1.0f);
}

namespace {

std::vector<long long> IbisMinutes(std::vector<O::Duration> const& zones) {
    std::vector<long long> minutes;
    // A Duration converts to milliseconds, so dividing by 60,000 gives minutes.
    for (O::Duration const& zone : zones)
        minutes.push_back(static_cast<long long>(zone) / 60000);
    return minutes;
}

} // namespace

// Days come from two sources: the unit's result records, merged by date, and the files, which add
// a day only where no record exists. Records are given out of date order here and with the 1st
// twice, while the lists must come out by date.
TEST_F(Ibises, DaysJoinTheUnitsResultsWithTheDaysOnlyFilesCover) {
    using Hms = orvodsim::curlew::Hms;
    std::array<Hms, 5> const rising{
        {Hms{0, 1, 0}, Hms{0, 2, 0}, Hms{0, 3, 0}, Hms{0, 4, 0}, Hms{0, 5, 0}}};
    std::array<Hms, 5> const flat{
        {Hms{0, 1, 0}, Hms{0, 1, 0}, Hms{0, 1, 0}, Hms{0, 1, 0}, Hms{0, 1, 0}}};
    unit->setResults(ib::packResults(
        {IbisResult({2012, 3, 1}, 300, rising), IbisResult({2012, 3, 3}, 200, rising),
         IbisResult({2012, 3, 4}, 300, rising), IbisResult({2012, 3, 1}, 100, flat)}));
    unit->setFiles(
        {IbisStored(0, {2012, 3, 2}, {9, 0, 0}, 120), IbisStored(1, {2012, 3, 3}, {9, 0, 0}, 60)});
    auto& ibis = attach(2);
    O::Summary::Logger& logger = ibis;
    EXPECT_TRUE(logger.weeks().empty());
    std::vector<O::Summary::Day> const& days = logger.days();
    ASSERT_EQ(days.size(), 4u);

    // The 4th: the record's zones from the highest down, their sum the
    // duration, the energy of its kilocalories.
    O::Summary::Data const& fourth = days[3].results();
    EXPECT_EQ(days[3].date(), O::Date(2012, 3, 4));
    EXPECT_EQ(IbisMinutes(fourth.zones()), (std::vector<long long>{5, 4, 3, 2, 1}));
    // 5 + 4 + 3 + 2 + 1 minutes; the duration is derived from the zones.
    EXPECT_EQ(fourth.duration(), O::Duration(0u, 15, 0, 0));
    EXPECT_EQ(fourth.consumption().calories(), 300000u);
    EXPECT_EQ(fourth.consumption().joules(), O::Consumption::Calories2Joules(300000));
    EXPECT_EQ(fourth.active().value(), O::Duration(1u, 30, 0, 0));
    EXPECT_EQ(fourth.steps().value(), 4000u);
    EXPECT_EQ(fourth.exercises(), 1u);
    // The index is the place of the record in the unit's results, not in this list, where the 4th
    // is at 3.
    EXPECT_EQ(days[3].index().value(), 2u);

    // The 1st came twice: one day of both.
    O::Summary::Data const& first = days[0].results();
    EXPECT_EQ(first.exercises(), 2u);
    // The rising zones reversed are 5, 4, 3, 2, 1, and the flat record adds a minute to each, 20
    // minutes in all.
    EXPECT_EQ(IbisMinutes(first.zones()), (std::vector<long long>{6, 5, 4, 3, 2}));
    EXPECT_EQ(first.duration(), O::Duration(0u, 20, 0, 0));
    // Each record is converted to joules before adding, so the expected value adds two converted
    // numbers; converting 400,000 at once could round differently.
    EXPECT_EQ(first.consumption().joules(),
              O::Consumption::Calories2Joules(300000) + O::Consumption::Calories2Joules(100000));
    EXPECT_EQ(first.consumption().calories(), 400000u);
    EXPECT_EQ(first.steps().value(), 8000u);
    EXPECT_EQ(first.active().value(), O::Duration(3u, 0, 0, 0));

    // The 2nd only a file covers; on the 3rd the unit's own day wins.
    O::Summary::Data const& second = days[1].results();
    EXPECT_EQ(second.exercises(), 1u);
    // 120 samples of 30 seconds. A file gives a duration but no zones.
    EXPECT_EQ(second.duration(), O::Duration(1u, 0, 0, 0));
    EXPECT_TRUE(second.zones().empty());
    EXPECT_EQ(days[1].index().value(), 0u);
    EXPECT_EQ(days[2].results().consumption().joules(), O::Consumption::Calories2Joules(200000));
    // 15 minutes is the sum of the record's zones; the file of that day alone would have given 30.
    EXPECT_EQ(days[2].results().duration(), O::Duration(0u, 15, 0, 0));

    // One record a day; the zones are MET zones numbered by position.
    O::Activity::Recorder& recorder = ibis;
    std::vector<O::Activity::Record> const& records = recorder.records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_FALSE(records[0].mets().valid()) << "no file on the 1st";
    EXPECT_EQ(records[1].mets().value().size(), 120u);
    EXPECT_EQ(records[2].mets().value().size(), 60u);
    // A record's index does follow the list: the 4th has 3 here, while its summary day above has
    // 2.
    EXPECT_EQ(records[3].index().value(), 3u);
    ASSERT_TRUE(records[3].zones().valid());
    std::vector<O::Zone::Base*> const& zones = records[3].zones().value();
    ASSERT_EQ(zones.size(), 5u);
    for (unsigned int k = 0; k < 5; ++k) {
        auto const* zone = dynamic_cast<O::Ibis::Zone const*>(zones[k]);
        ASSERT_NE(zone, nullptr);
        // Position k stands for effect k, and the times fall from 5 minutes to 1 in the same order
        // as the summary's zones.
        EXPECT_EQ(static_cast<unsigned int>(zone->effect().value()), k);
        EXPECT_FALSE(zone->limit().valid());
        EXPECT_EQ(zone->inside(), O::Duration(0u, 5 - k, 0, 0));
    }
}

// A day's record joins its files into one series with a value each 30 seconds, so a sample's
// position gives its time after the first file's start, as long as files do not overlap.
TEST_F(Ibises, ARecordFillsTheGapsBetweenItsDaysFiles) {
    unit->setFiles(
        {IbisStored(0, {2012, 3, 1}, {0, 0, 0}, 100, {}, 255),
         IbisStored(1, {2012, 3, 1}, {12, 0, 0}, 50), IbisStored(2, {2012, 3, 1}, {18, 0, 0}, 20),
         IbisStored(3, {2012, 3, 2}, {6, 0, 0}, 100), IbisStored(4, {2012, 3, 2}, {6, 10, 0}, 50)});
    auto& ibis = attach(5);
    O::Activity::Recorder& recorder = ibis;
    std::vector<O::Activity::Record> const& records = recorder.records();
    ASSERT_EQ(records.size(), 2u);

    // 100 values, 1,340 zeros to noon, 50, 670 zeros to 18:00, 20.
    std::vector<O::Met::Sample> const& day = records[0].mets().value();
    // The first file ends at 00:50, and 11 hours 10 minutes to noon are 1,340 steps; the second
    // ends at 12:25, and 5 hours 35 minutes to 18:00 are 670. With no file from the evening
    // before, the midnight file keeps its first value.
    ASSERT_EQ(day.size(), 100u + 1340 + 50 + 670 + 20);
    auto const zeros = [&](std::size_t from, std::size_t to) {
        return std::count_if(day.begin() + from, day.begin() + to,
                             [](O::Met::Sample const& s) { return s.met() == 0.0f; });
    };
    EXPECT_EQ(zeros(0, 100), 0);
    EXPECT_EQ(zeros(100, 1440), 1340);
    EXPECT_EQ(zeros(1440, 1490), 0);
    EXPECT_EQ(zeros(1490, 2160), 670);
    EXPECT_EQ(zeros(2160, 2180), 0);
    EXPECT_EQ(records[0].time().value(), O::Time(0, 0, 0));
    EXPECT_EQ(
        records[0].states().value(),
        (O::Activity::Record::States{{O::DateTime(2012, 3, 1, 0, 0, 0), O::Activity::Asleep}}));

    // A file that starts before the previous one's end adds no zeros.
    EXPECT_EQ(records[1].mets().value().size(), 150u);
    EXPECT_EQ(records[1].time().value(), O::Time(6, 0, 0));
}

// reset(0) spares the newest day and reset(1) removes that too. The monitor drops its kept days,
// files and exercises only once the unit has accepted the erase.
TEST_F(Ibises, ErasingKeepsTheCurrentDayAndForgetsTheFiles) {
    unit->setResults(
        ib::packResults({IbisResult({2012, 3, 1}, 300), IbisResult({2012, 3, 2}, 250)}));
    unit->setFiles(
        {IbisStored(0, {2012, 3, 1}, {9, 0, 0}, 40), IbisStored(1, {2012, 3, 2}, {9, 0, 0}, 40)});
    auto& ibis = attach(2);
    O::Activity::Recorder& recorder = ibis;
    ASSERT_EQ(recorder.records().size(), 2u);
    // Pointers taken before the erase, to check that objects already handed out outlive the lists
    // they came from.
    O::Exercise::Abstract const* held = ibis.exercises().front();
    std::vector<O::Zone::Base*> const heldZones = recorder.records().front().zones().value();

    // A refused erase forgets nothing.
    unit->failCode(186);
    EXPECT_THROW(recorder.reset(0), O::Connection::Exception);
    unit->failCode(186, false);
    unit->clearLog();
    EXPECT_EQ(recorder.records().size(), 2u);
    // The records came from what was kept, so the refused erase did not even force a new read.
    EXPECT_TRUE(Codes().empty());

    recorder.reset(0);
    EXPECT_EQ(unit->erasures(), std::vector<std::uint8_t>{0}) << "a refused erase counted";
    float low = -1, high = -1;
    ibis.allocation(low, high);
    EXPECT_EQ(low, 0.0f);
    std::vector<O::Activity::Record> const& left = recorder.records();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].date(), O::Date(2012, 3, 2));
    EXPECT_FALSE(left[0].mets().valid()) << "the files are no longer listed";
    EXPECT_TRUE(ibis.exercises().empty());
    // What the caller held is still there.
    EXPECT_EQ(held->start(), O::DateTime(2012, 3, 1, 9, 0, 0));
    // The record was built without zone times, so zero is right; the point is that the zone can
    // still be read through the old pointer.
    EXPECT_EQ(heldZones[0]->inside(), O::Duration());

    recorder.reset(1);
    EXPECT_EQ(unit->erasures(), (std::vector<std::uint8_t>{0, 1}));
    EXPECT_TRUE(recorder.records().empty());
}

TEST_F(Ibises, AFailedDayReadKeepsNothingSoTheNextCallReadsAgain) {
    unit->setResults(ib::packResults({IbisResult({2012, 3, 1}, 300)}));
    unit->setFiles({IbisStored(0, {2012, 3, 1}, {9, 0, 0}, 40)});
    auto& ibis = attach(2); // the second file cannot be sent
    O::Summary::Logger& logger = ibis;
    O::Activity::Recorder& recorder = ibis;
    EXPECT_THROW(logger.days(), O::Connection::Exception);
    // The second call fails as well instead of returning an empty or partial list, so the first
    // failure left nothing that passes for a result.
    EXPECT_THROW(recorder.records(), O::Connection::Exception);

    unit->setFiles(
        {IbisStored(0, {2012, 3, 1}, {9, 0, 0}, 40), IbisStored(1, {2012, 3, 2}, {9, 0, 0}, 40)});
    unit->clearLog();
    ASSERT_EQ(recorder.records().size(), 2u);
    // One read of the results (17) serves the records, and the days below then need no request:
    // both views are built from the same kept data.
    EXPECT_EQ(unit->count(17), 1u);
    unit->clearLog();
    EXPECT_EQ(logger.days().size(), 2u);
    EXPECT_TRUE(Codes().empty()) << "kept days read again";
}
