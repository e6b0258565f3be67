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

class Ibises : public ::testing::Test {
protected:
    void SetUp() override {
        sim.setEmulator(0, 8, [this](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        sim.start();
        mounter = std::make_unique<Listener>();
        ASSERT_TRUE(mounter->startup());
        ASSERT_TRUE(sim.waitForClient(Patience));
        ASSERT_TRUE(sim.available({Channel, "Transfer", "usb:0"}));
    }
    void TearDown() override { mounter.reset(); }

    // The monitor of a unit with `files` stored files.
    O::Ibis::Monitor& attach(std::uint8_t files = 0) {
        orvodsim::Mount mount;
        mount.session = Channel;
        mount.key[7] = 1;
        mount.linkType = 0;
        mount.monitorType = 8;
        mount.identification = IbisDevice::identification(ReleaseDigits(10203), files);
        EXPECT_TRUE(sim.attach(mount));
        auto* const monitor = dynamic_cast<O::Ibis::Monitor*>(mounter->monitor(1));
        if (!monitor)
            throw std::runtime_error("not the Ibis monitor");
        return *monitor;
    }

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

    Scratch registry{"ORVO_REGISTRY_ROOT"};
    std::shared_ptr<IbisDevice> unit = std::make_shared<IbisDevice>();
    orvodsim::Simulator sim;
    std::unique_ptr<Listener> mounter;
};

O::User::Monitor& Users(O::Ibis::Monitor& ibis) {
    return ibis;
}
O::Product::Monitor& Products(O::Ibis::Monitor& ibis) {
    return ibis;
}

// The memory use a unit of `files` stored files and nothing downloaded
// reports: 10 bytes a file.
float IbisLow(O::Ibis::Monitor& ibis) {
    float low = -1, high = -1;
    ibis.allocation(low, high);
    EXPECT_EQ(high, 1.0f);
    return low;
}

} // namespace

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

TEST_F(Ibises, UserDataReadInOneTransaction) {
    ib::Person person;
    person.pounds = 176;
    person.centimetres = 182;
    person.day = 24;
    person.month = 12;
    person.year = 99;
    person.gender = 1;
    unit->setPerson(person);
    unit->setIdentifier(orvodsim::Bytes(16, 0x42));
    auto& ibis = attach();
    O::User::Settings const& read = Users(ibis).settings();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{14, 188, 32}));
    EXPECT_DOUBLE_EQ(read.weight().value().value().pounds(), 176.0);
    EXPECT_EQ(read.height().value().value().metric().centimeters() +
                  100 * read.height().value().value().metric().meters(),
              182u);
    EXPECT_EQ(read.birthday().value().value(), O::Date(1999, 12, 24));
    EXPECT_EQ(read.gender().value().value(), O::Female);
    EXPECT_EQ(read.identifier().value().value(), std::vector<unsigned char>(16, 0x42));
    // Zero bytes are the set's digit 0.
    EXPECT_EQ(read.name().value().value(), u"0000000000");
}

TEST_F(Ibises, UserWriteSendsOnlyWhatChangedAndResetsOnAPersonalChange) {
    auto& ibis = attach(100);
    O::User::Monitor& user = Users(ibis);
    O::User::Settings wanted = user.settings();
    float const full = IbisLow(ibis);
    EXPECT_FLOAT_EQ(full, 1000.0f / 64200.0f);

    unit->clearLog();
    user.settings(wanted);
    EXPECT_TRUE(Codes().empty()) << "equal settings sent something";
    EXPECT_EQ(IbisLow(ibis), full);

    wanted.weight(O::Weight::Sample(200.0));
    user.settings(wanted);
    EXPECT_EQ(Codes(), std::vector<unsigned>{13});
    EXPECT_EQ(unit->person()[0], 200);
    EXPECT_EQ(IbisLow(ibis), full) << "a weight change forgot the activity store";

    unit->clearLog();
    wanted.name(u"ABC");
    wanted.identifier(std::vector<unsigned char>(15, 7));
    user.settings(wanted);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{187, 31}));
    EXPECT_EQ(unit->identifier(),
              orvodsim::Bytes({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0}));

    unit->clearLog();
    wanted.birthday(O::Date(1990, 5, 6));
    user.settings(wanted);
    EXPECT_EQ(Codes(), std::vector<unsigned>{13});
    EXPECT_EQ(IbisLow(ibis), 0.0f) << "a new birthday kept the activity store";

    // The name in capitals equals the held one: not sent.
    unit->clearLog();
    wanted.name(u"abc");
    user.settings(wanted);
    EXPECT_TRUE(Codes().empty());
}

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
    EXPECT_THROW(user.settings(wanted), O::Petrel::Overflow);
    unit->lengthenCode(13, false);
    unit->clearLog();
    user.settings(wanted);
    EXPECT_EQ(Codes(), std::vector<unsigned>{13});
    EXPECT_EQ(unit->person()[0], 240);
}

TEST_F(Ibises, ClockWrittenOnlyWhenTheMinuteDiffers) {
    unit->setClock(ib::packClock(orvodsim::Civil{2010, 6, 7, 8, 9, 10}, true));
    auto& ibis = attach();
    O::Clock::Watch& watch = ibis;
    O::DateTime const read = watch.datetime().value();
    EXPECT_GE(read, O::DateTime(2010, 6, 7, 8, 9, 10));
    EXPECT_LT(read, O::DateTime(2010, 6, 7, 8, 9, 40));

    unit->clearLog();
    watch.datetime(O::DateTime(2010, 6, 7, 8, 9, 55));
    EXPECT_EQ(Codes(), std::vector<unsigned>{73});

    watch.datetime(O::DateTime(2011, 1, 2, 3, 4, 5));
    EXPECT_EQ(Codes(), (std::vector<unsigned>{73, 73, 23}));
    // The given time with the unit's own 12-hour flag.
    EXPECT_EQ(unit->clock(), ib::packClock(orvodsim::Civil{2011, 1, 2, 3, 4, 5}, true));

    EXPECT_THROW(watch.datetime(O::DateTime(2100, 1, 1, 0, 0, 0)),
                 O::Exception::Argument<O::DateTime&>);
}

TEST_F(Ibises, ClockSystemWrittenWithTheTimeTheReadTook) {
    unit->setClock(ib::packClock(orvodsim::Civil{2010, 6, 7, 8, 9, 10}, false));
    auto& ibis = attach();
    O::Clock::Watch& watch = ibis;
    EXPECT_EQ(watch.system().value(), O::Clock::H24);

    unit->setLatency(std::chrono::milliseconds(1100));
    unit->clearLog();
    watch.system(O::Clock::H12);
    unit->setLatency(std::chrono::milliseconds(0));
    EXPECT_EQ(Codes(), (std::vector<unsigned>{73, 23}));
    orvodsim::Bytes const written = unit->clock();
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
        EXPECT_EQ(refused.value(), 13u);
    }
    EXPECT_TRUE(Codes().empty());

    unit->failCode(23);
    EXPECT_THROW(watch.system(O::Clock::H24), O::Connection::Exception);
    unit->failCode(23, false);
    EXPECT_EQ(unit->clock()[6], 1);
}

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
        ASSERT_NE(refused.cause(), nullptr);
        EXPECT_NE(dynamic_cast<O::Exception::Indivisible<long long> const*>(refused.cause()),
                  nullptr);
    }
    EXPECT_EQ(watch.dualtime().value(), 0);
    EXPECT_THROW(watch.firstday(O::Sunday), O::Exception::Argument<O::DayOfWeek&>);
    EXPECT_EQ(watch.firstday().value(), O::Monday);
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

TEST_F(Ibises, ActivityProgram) {
    unit->setGoal(2);
    auto& ibis = attach(100);
    O::Activity::Trainer& trainer = ibis;
    float const full = IbisLow(ibis);

    O::Activity::Program const& none = trainer.program();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{193, 185}));
    EXPECT_FALSE(none.active());
    EXPECT_EQ(none.start().value(), O::DateTime());
    EXPECT_EQ(none.goal(), O::Activity::Goal90);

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
    EXPECT_EQ(unit->log().back().followers.size(), 1u);
    EXPECT_EQ(IbisLow(ibis), full);

    // A failed write keeps the held program, so the retry sends again.
    O::Activity::Program later = wanted;
    later.start(O::DateTime(2012, 9, 4, 9, 0, 0));
    unit->failCode(189);
    EXPECT_THROW(trainer.program(later), O::Connection::Exception);
    unit->failCode(189, false);
    unit->lengthenCode(189);
    EXPECT_EQ(CauseOf([&] { trainer.program(later); }), "class Orvo::Petrel::Overflow");
    unit->lengthenCode(189, false);
    EXPECT_EQ(IbisLow(ibis), full) << "a failed write forgot the store";
    unit->clearLog();
    trainer.program(later);
    EXPECT_EQ(Codes(), std::vector<unsigned>{189});
    EXPECT_EQ(unit->program(), ib::packProgram(orvodsim::Civil{2012, 9, 4, 9, 0, 0}));
    EXPECT_EQ(IbisLow(ibis), 0.0f);

    // Stopping writes the zero record and goal 1.
    unit->clearLog();
    trainer.stop();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{189, 184}));
    EXPECT_EQ(unit->program(), orvodsim::Bytes(5, 0));
    EXPECT_EQ(unit->goal(), 1);
    EXPECT_FALSE(trainer.program().active());
}

TEST_F(Ibises, ProductSettingsReadAndWritten) {
    unit->setLabel(ib::packLabel('C', 17));
    ib::Preferences preferences;
    preferences.language = 9;
    preferences.sound = true;
    preferences.keylockType = true;
    unit->setPreferences(ib::packPreferences(preferences));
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
    EXPECT_EQ(unit->label(), orvodsim::Bytes({11, 12}));
    unit->clearLog();
    products.settings(wanted);
    EXPECT_TRUE(Codes().empty());

    O::Product::Face face = wanted.face().value().value();
    face.mode(O::Product::Face::ShowDate);
    wanted.face(face);
    wanted.language(u"fi");
    products.settings(wanted);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{150, 24}));
    EXPECT_EQ(unit->face(), 1);
    EXPECT_EQ(unit->preferences()[2], 6);

    // A failed write puts the held settings back.
    wanted.language(u"sv");
    unit->failCode(24);
    EXPECT_THROW(products.settings(wanted), O::Connection::Exception);
    unit->failCode(24, false);
    unit->clearLog();
    wanted.language(u"sv");
    products.settings(wanted);
    EXPECT_EQ(Codes(), std::vector<unsigned>{24});
    EXPECT_EQ(unit->preferences()[2], 7);
}

TEST_F(Ibises, ErasingTheHistoryForgetsTheStore) {
    auto& ibis = attach(100);
    O::Activity::Recorder& recorder = ibis;
    EXPECT_GT(IbisLow(ibis), 0.0f);
    recorder.reset(0);
    EXPECT_EQ(unit->erasures(), std::vector<std::uint8_t>{0});
    EXPECT_EQ(IbisLow(ibis), 0.0f);
    EXPECT_TRUE(recorder.records().empty());
}
