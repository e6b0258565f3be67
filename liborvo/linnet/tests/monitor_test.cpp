// The Linnet monitor mounted through the simulator's Curlew-family emulator:
// what the creator builds, the casts, the identifier and production record,
// the usage record and the fitness tests.
#include "liborvo/altitude/altimeter.h"
#include "liborvo/cardio/program.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/clock/watch.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/linnet/tests/mounted.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/product/monitor.h"
#include "liborvo/sound/beeper.h"
#include "liborvo/speed/velocimeter.h"
#include "liborvo/summary/summary.h"
#include "liborvo/system/exception_templates.h"

using namespace LinnetTest;

namespace {

// The cast goes through a pointer, so an interface the monitor does not implement gives null
// instead of an exception.
template <typename To>
bool LinnetReaches(O::Monitor::Abstract& monitor) {
    return dynamic_cast<To*>(&monitor) != nullptr;
}

} // namespace

// What is checked here is known without asking the unit, as the empty log shows. The pair {0, 1}
// is the link type and monitor type the fixture mounts with, and the session is its channel,
// 0x0102 = 258.
TEST_F(Mounted, TheCreatorBuildsALinnetForAnyUnitAndSendsNothing) {
    EXPECT_TRUE(O::Gannet::Factory::Registered({0, 1}));
    O::Linnet::Monitor& linnet = attach(4);
    EXPECT_EQ(linnet.info().model(), u"Linnet");
    EXPECT_EQ(linnet.info().name(), u"Orvo Linnet");
    EXPECT_EQ(linnet.info().serial(), u"");
    // The fixture's release bytes 05 04 03 02, taken from last to first, give 2 * 1000000 + 3 *
    // 10000 + 4 * 100 + 5.
    EXPECT_EQ(linnet.info().release(), 2030405u);
    EXPECT_EQ(linnet.session(), 258u);
    EXPECT_FALSE(linnet.address().valid());
    EXPECT_TRUE(unit->log().empty());
}

// The two tables pin down both sides: the interfaces a cast from the abstract base must reach and
// those it must not. A capability added to or taken from the Linnet has to move here too.
TEST_F(Mounted, CastsReachExactlyTheLinnetCapabilities) {
    O::Monitor::Abstract& monitor = attach();
    bool const offered[] = {
        LinnetReaches<O::Gannet::Monitor>(monitor),
        LinnetReaches<O::Exercise::Monitor>(monitor),
        LinnetReaches<O::Heartrate::Monitor>(monitor),
        LinnetReaches<O::Consumption::Monitor>(monitor),
        LinnetReaches<O::Zone::Monitor>(monitor),
        LinnetReaches<O::Aptrix::Tester>(monitor),
        LinnetReaches<O::Logo::Monitor>(monitor),
        LinnetReaches<O::User::Monitor>(monitor),
        LinnetReaches<O::User::Recorder>(monitor),
        LinnetReaches<O::Usage::Monitor>(monitor),
        LinnetReaches<O::Production::Monitor>(monitor),
    };
    // sizeof equals the number of entries only while a bool takes one byte; another element type
    // would need a division.
    for (std::size_t i = 0; i < sizeof offered; ++i)
        EXPECT_TRUE(offered[i]) << "interface " << i;
    bool const refused[] = {
        LinnetReaches<O::Clock::Watch>(monitor),
        LinnetReaches<O::Zone::Trainer>(monitor),
        LinnetReaches<O::Product::Monitor>(monitor),
        LinnetReaches<O::Sound::Beeper>(monitor),
        LinnetReaches<O::Summary::Logger>(monitor),
        LinnetReaches<O::Cardio::Trainer>(monitor),
        LinnetReaches<O::Speed::Velocimeter>(monitor),
        LinnetReaches<O::Distance::Odometer>(monitor),
        LinnetReaches<O::Circuit::Timer>(monitor),
        LinnetReaches<O::Altitude::Altimeter>(monitor),
    };
    for (std::size_t i = 0; i < sizeof refused; ++i)
        EXPECT_FALSE(refused[i]) << "interface " << i;
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(Mounted, TheIdentifierComesFromOneProductionRead) {
    O::Linnet::Monitor& linnet = attach();
    // 01 03 00 and six zero bytes.
    EXPECT_EQ(*linnet.identifier(), u"!<W<%z!!");
    EXPECT_EQ(*linnet.identifier(), u"!<W<%z!!");
    EXPECT_EQ(Codes(), (std::vector<unsigned>{16}));
}

// Two kinds of failure are told apart: a failed code 16 surfaces as Underflow, a blanked one as a
// connection exception with no cause. Neither may be remembered, or the good record set at the
// start would not be reached.
TEST_F(Mounted, AFailedProductionReadKeepsNothingAndTheNextCallAsksAgain) {
    O::Linnet::Monitor& linnet = attach();
    unit->setProduction(cw::production({1, 2, 3, 4}, {5, 6}));
    unit->failCode(16);
    EXPECT_EQ(Cause([&] { linnet.identifier(); }), "class Orvo::Petrel::Underflow");
    unit->failCode(16, false);
    // A failed record of the right length holds no record either.
    unit->blankCode(16);
    EXPECT_EQ(Cause([&] { linnet.identifier(); }), "no cause");
    EXPECT_EQ(Cause([&] { linnet.data(); }), "no cause");
    unit->blankCode(16, false);
    unit->clearLog();
    // 01 03 00 | 01 02 03 04 | 05 06
    EXPECT_EQ(*linnet.identifier(), u"!<W<&!WrQ/\"o");
    linnet.data();
    // One call of each method leaves two entries: data() sends its own request although
    // identifier() has just read the record.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{16, 16}));
}

// Two monitors are needed because each keeps the first identifier it gets, so one alone would not
// see the second record. Both talk to the same unit, whose record is 75 bytes long for the first
// read and 82 for the second.
TEST_F(Mounted, TheIdentifierTakesRecordBytes7To10And16To17OfEitherLength) {
    O::Linnet::Monitor& first = attach(0, 1);
    O::Linnet::Monitor& second = attach(0, 2);
    unit->setProduction(cw::production({0x12, 0x34, 0x56, 0x78}, {0x9A, 0xBC}, 75));
    std::u16string const shorter = *first.identifier();
    unit->setProduction(cw::production({0x12, 0x34, 0x56, 0x78}, {0x9A, 0xBC}, 82));
    EXPECT_EQ(*second.identifier(), shorter);
    EXPECT_EQ(shorter.size(), 12u);
    // 01 03 00 12 | 34 56 78 9A | BC: no byte of the record's filler
    // reaches it.
    EXPECT_EQ(shorter, u"!<W<71feji]D");
}

// The good lengths are 75 and 82. A length between them is within the reply's bounds but matches
// neither form, which is Corrupted; below 75 is Underflow and above 82 Overflow.
TEST_F(Mounted, AProductionRecordOfAnotherLengthIsCorruptedAndAskedAgain) {
    O::Linnet::Monitor& linnet = attach();
    struct Case {
        std::size_t length;
        char const* cause;
    };
    Case const cases[] = {
        {76, "class Orvo::Petrel::Corrupted"},
        {81, "class Orvo::Petrel::Corrupted"},
        {74, "class Orvo::Petrel::Underflow"},
        {83, "class Orvo::Petrel::Overflow"},
    };
    for (Case const& c : cases) {
        unit->setProduction(orvodsim::Bytes(c.length, 0));
        // A failed read leaves nothing behind, so both calls ask anew in each round and meet the
        // length set for that round.
        EXPECT_EQ(Cause([&] { linnet.data(); }), c.cause) << c.length;
        EXPECT_EQ(Cause([&] { linnet.identifier(); }), c.cause) << c.length;
    }
    try {
        unit->setProduction(orvodsim::Bytes(76, 0));
        linnet.identifier();
        ADD_FAILURE() << "nothing thrown";
    } catch (O::Connection::Exception const& e) {
        // Cause gives only a class name, so the exception is caught here to reach the code it
        // carries. A missing cause also casts to null, and the ASSERT stops before it is used.
        auto const* corrupted = dynamic_cast<O::Petrel::Corrupted const*>(e.cause());
        ASSERT_NE(corrupted, nullptr);
        EXPECT_EQ(corrupted->code(), 16u);
    }
    // The same monitor still takes a good record after all those failures. From then on it hands
    // out one kept object, and the count of 1 covers both calls.
    unit->setProduction(orvodsim::Bytes(75, 0));
    unit->clearLog();
    O::Production::Data const& data = linnet.data();
    EXPECT_EQ(&linnet.data(), &data);
    EXPECT_EQ(unit->count(16), 1u);
}

// Unlike the production record, the counters are not kept, so a failure reaches the caller even
// after successful reads.
TEST_F(Mounted, UsageAsksTheUnitOnEveryCall) {
    O::Linnet::Monitor& linnet = attach();
    O::Usage::Monitor& usage = linnet;
    usage.counters();
    usage.counters();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{8, 8}));
    unit->failCode(8);
    EXPECT_EQ(Cause([&] { usage.counters(); }), "class Orvo::Petrel::Underflow");
    unit->failCode(8, false);
    unit->blankCode(8);
    EXPECT_EQ(Cause([&] { usage.counters(); }), "no cause");
}

TEST_F(Mounted, FitnessTestsAreReadOnceAndACountAboveTwoReadsTwo) {
    O::Linnet::Monitor& linnet = attach();
    O::Aptrix::Tester& tester = linnet;
    cw::Test const a{{2020, 3, 4}, 45, 18, 30};
    cw::Test const b{{2021, 12, 31}, 52, 7, 5};
    // The unit claims five tests while two records are set; the claim must not lead to entries
    // beyond those two.
    unit->setTests({a, b}, 5);
    std::vector<O::Aptrix::Test> const& tests = tester.tests();
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests[0].date(), O::Date(2020, 3, 4));
    EXPECT_EQ(tests[0].time().value(), O::Time(18, 30, 0));
    EXPECT_EQ(tests[0].index(), 45);
    EXPECT_FALSE(tests[0].hrmaxp().valid());
    EXPECT_EQ(tests[1].date(), O::Date(2021, 12, 31));
    EXPECT_EQ(tests[1].time().value(), O::Time(7, 5, 0));
    EXPECT_EQ(tests[1].index(), 52);
    tester.tests();
    EXPECT_EQ(unit->count(1), 1u);
}

// An empty list is not kept as an answer, so each call asks until the unit has tests.
TEST_F(Mounted, AUnitWithoutTestsIsAskedAgainAndABadRecordKeepsNone) {
    O::Linnet::Monitor& linnet = attach();
    O::Aptrix::Tester& tester = linnet;
    EXPECT_TRUE(tester.tests().empty());
    EXPECT_TRUE(tester.tests().empty());
    EXPECT_EQ(unit->count(1), 2u);

    // The second record is no date: nothing of the first is kept.
    unit->setTests({{{2020, 3, 4}, 45, 18, 30}, {{2020, 2, 30}, 45, 18, 30}});
    EXPECT_EQ(Cause([&] { tester.tests(); }), "class Orvo::Exception::Argument<void>");
    unit->setTests({{{2020, 3, 4}, 45, 18, 30}});
    // A size of 1 shows that the good first record of the refused reply was not left in the list.
    EXPECT_EQ(tester.tests().size(), 1u);

    unit->failCode(1);
    // The first monitor now holds a test and would not ask again, so the failure has to be met by
    // a newly mounted one.
    O::Monitor::Abstract& other = attach(0, 2);
    EXPECT_EQ(Cause([&] { dynamic_cast<O::Aptrix::Tester&>(other).tests(); }),
              "class Orvo::Petrel::Underflow");
}
