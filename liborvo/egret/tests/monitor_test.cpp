// The Egret monitor mounted through the simulator's Egret emulator: what the
// creator builds, the casts, the identifier, and the features not served
// yet.
#include "liborvo/activity/activity.h"
#include "liborvo/connection/exception.h"
#include "liborvo/egret/tests/mounted.h"
#include "liborvo/multisport/monitor.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"

namespace {

// Casting a pointer gives null where the interface is missing, while a reference cast would throw.
// The cast goes through the complete object, so it also reaches interfaces that don't derive from
// the abstract monitor.
template <typename To>
bool EgretReaches(O::Monitor::Abstract& monitor) {
    return dynamic_cast<To*>(&monitor) != nullptr;
}

} // namespace

TEST_F(EgretMounted, OnlyAUnitWithAnAddressIsMountedAndItSaysWhatItIs) {
    ASSERT_TRUE(sim.attach(EgretMount(2, {}, 3))); // no address: no monitor
    O::Egret::Monitor& egret = attach();
    // Two units were attached but one is mounted, so the unit without an address left nothing
    // behind.
    EXPECT_EQ(mounter->count(), 1u);
    EXPECT_EQ(egret.info().model(), u"Egret");
    EXPECT_EQ(egret.info().name(), u"Orvo Egret");
    EXPECT_EQ(egret.info().serial(), u"");
    // The identification bytes 04 12 07 00, taken from last to first and read as decimal digit
    // pairs, give 00 07 12 04, hence 71204.
    EXPECT_EQ(egret.info().release(), 71204u);
    // 258 is 0x0102, the channel on which the fixture mounts the unit.
    EXPECT_EQ(egret.session(), 258u);
    EXPECT_EQ(*egret.address(), std::vector<unsigned char>(EgretAddress.begin(), EgretAddress.end()));
    EXPECT_TRUE(unit->log().empty()); // mounting sends nothing
}

TEST_F(EgretMounted, CastsReachEveryEgretCapabilityThroughOneExercisePart) {
    O::Monitor::Abstract& monitor = attach(0);
    bool const offered[] = {
        EgretReaches<O::User::Monitor>(monitor),      EgretReaches<O::User::Recorder>(monitor),
        EgretReaches<O::Sport::Trainer>(monitor),     EgretReaches<O::Sound::Beeper>(monitor),
        EgretReaches<O::Equipment::Monitor>(monitor), EgretReaches<O::Clock::Watch>(monitor),
        EgretReaches<O::Logo::Monitor>(monitor),      EgretReaches<O::Product::Monitor>(monitor),
        EgretReaches<O::Memory::Eeprom>(monitor),     EgretReaches<O::Exercise::Scheduler>(monitor),
        EgretReaches<O::Calendar::Monitor>(monitor),  EgretReaches<O::Aptrix::Tester>(monitor),
        EgretReaches<O::Feedback::Recorder>(monitor), EgretReaches<O::Zone::Monitor>(monitor),
        EgretReaches<O::Running::Monitor>(monitor),   EgretReaches<O::PowerSave::Monitor>(monitor),
        EgretReaches<O::Exercise::Monitor>(monitor),  EgretReaches<O::Heartrate::Monitor>(monitor),
        EgretReaches<O::Location::Recorder>(monitor), EgretReaches<O::Speed::Velocimeter>(monitor),
        EgretReaches<O::Pace::Counter>(monitor),      EgretReaches<O::Distance::Odometer>(monitor),
        EgretReaches<O::Cadence::Monitor>(monitor),   EgretReaches<O::Sport::Monitor>(monitor),
        EgretReaches<O::Consumption::Monitor>(monitor), EgretReaches<O::Circuit::Timer>(monitor),
        EgretReaches<O::Cycling::Monitor>(monitor),   EgretReaches<O::Phase::Recorder>(monitor),
        EgretReaches<O::RacePace::Recorder>(monitor), EgretReaches<O::Gannet::Monitor>(monitor),
    };
    // sizeof gives the number of entries only while a bool takes one byte. The index in the
    // message is the position in the table, read row by row.
    for (std::size_t i = 0; i < sizeof offered; ++i)
        EXPECT_TRUE(offered[i]) << "interface " << i;
    EXPECT_FALSE(EgretReaches<O::Multisport::Monitor>(monitor));
    EXPECT_FALSE(EgretReaches<O::Activity::Recorder>(monitor));
    EXPECT_FALSE(EgretReaches<O::Memory::Ram>(monitor));

    // Every feature that works on exercises sees the one exercise part.
    auto* const part = dynamic_cast<O::Egret::Exercise::Monitor*>(&monitor);
    // Checked before the comparisons, since two failed casts would give equal null pointers and
    // pass. Equal addresses prove that the exercise part exists once in the object; with one copy
    // per feature, each would keep a list of its own.
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(dynamic_cast<O::Egret::Exercise::Monitor*>(dynamic_cast<O::Zone::Monitor*>(&monitor)),
              part);
    EXPECT_EQ(dynamic_cast<O::Egret::Exercise::Monitor*>(
                  dynamic_cast<O::Feedback::Recorder*>(&monitor)),
              part);
    EXPECT_EQ(dynamic_cast<O::Egret::Exercise::Monitor*>(
                  dynamic_cast<O::Equipment::Monitor*>(&monitor)),
              part);
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(EgretMounted, TheIdentifierComesFromOneProductionReadAndIsKept) {
    O::Egret::Monitor& egret = attach(0);
    // The refused read is the first of the five that are counted below.
    unit->failCode(16);
    EXPECT_THROW(egret.identifier(), O::Connection::Exception);
    unit->failCode(16, false);
    // A record of another length is no production record.
    for (auto fault : {EgretDevice::Fault::Short, EgretDevice::Fault::Long,
                       EgretDevice::Fault::WrongCode}) {
        // Each fault spoils one reply, so it is set anew for each round.
        unit->distort(16, fault);
        try {
            egret.identifier();
            ADD_FAILURE() << "a distorted record was taken";
        } catch (O::Connection::Exception const& e) {
            // The cause is dereferenced next, so a missing one must stop the test here. The caller
            // sees a connection exception, with the Petrel exception that explains it inside.
            ASSERT_NE(e.cause(), nullptr);
            EXPECT_NE(dynamic_cast<O::Petrel::Exception const*>(e.cause()), nullptr);
        }
    }
    // Nothing kept from the failures: the next call reads again.
    // 01 AA 00 | 00 00 00 00 00 00 00 in Ascii85.
    EXPECT_EQ(*egret.identifier(), u"!NH,\"z!!!");
    // One refused read, three distorted ones and the good one make five. The count stays at five
    // after the next call, so only a good record is kept.
    EXPECT_EQ(unit->count(16), 5u);
    EXPECT_EQ(*egret.identifier(), u"!NH,\"z!!!");
    EXPECT_EQ(unit->count(16), 5u);
}

TEST_F(EgretMounted, TheIdentifierNamesTheProductionBytes) {
    // The filler makes a slip visible: a single EE taken from outside bytes 7 to 13 would change
    // the text. The expected text encodes ten bytes, 01 AA 00 and seven zeros: 01 AA 00 00 gives
    // the first five characters, four zeros give z, and the last two bytes give !!!.
    orvodsim::Bytes record(97, 0xEE);
    for (std::size_t i = 7; i < 14; ++i)
        record[i] = 0;
    unit->setProduction(record);
    O::Egret::Monitor& egret = attach(0);
    // Only bytes 7 to 13 count.
    EXPECT_EQ(*egret.identifier(), u"!NH,\"z!!!");
    record[13] = 0x01;
    // A second monitor is needed because the first keeps its identifier and wouldn't read the
    // changed record.
    O::Egret::Monitor& second = attach(0, 2);
    // Setting the record after attaching is early enough, as mounting sends nothing and the read
    // waits for identifier(). Byte 13 is the last one used, so this change checks the end of the
    // range.
    other->setProduction(record);
    EXPECT_NE(*second.identifier(), u"!NH,\"z!!!");
}
