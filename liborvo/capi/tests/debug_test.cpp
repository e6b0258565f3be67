// The debug transaction of the C interface against the simulator's Dunlin.
// No C entry builds device messages, so the commands and replies are made
// here: an answer within and outside the reply's bounds, a silent unit
// with no time to wait, and a late answer that must not reach the reply.
#include "liborvo/curlew/production.h"
#include "liborvo/dunlin/tests/mounted.h"
#include "liborvo/orvo.h"
#include "liborvo/petrel/message.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace {

using CapiDebugDunlin = DunlinTest::Mounted;
namespace CapiDebugO = ::Orvo;

// The production read as raw bytes: a command the unit answers with 75
// bytes.
CapiDebugO::Petrel::Debug::Command CapiDebugProductionRead() {
    CapiDebugO::Curlew::Production::Read::Command const real;
    orvodsim::Bytes const sent = DunlinTest::Sent(real);
    return CapiDebugO::Petrel::Debug::Command(real.code(),
                                              CapiDebugO::Gannet::Bytes(sent.begin(), sent.end()));
}

TEST_F(CapiDebugDunlin, AnAnswerWithinTheBoundsLandsInTheReplyAndOthersGiveTheirCodes) {
    unit->setProduction(DunlinTest::cw::production({1, 2, 3, 4}, {5, 6}));
    const void* const monitor = &static_cast<DunlinTest::O::Monitor::Abstract const&>(attach());
    CapiDebugO::Petrel::Debug::Command command = CapiDebugProductionRead();

    CapiDebugO::Petrel::Debug::Reply fits(command, 0, 200);
    unsigned int elapsed = 0xFFFFFFFFu;
    ASSERT_TRUE(OrvoPetrelDebugTransaction(monitor, &command, &fits, nullptr, &elapsed));
    EXPECT_EQ(fits.payload().size(), 75u);
    EXPECT_LT(elapsed, 0xFFFFFFFFu);
    // No elapsed asked for, and a generous time-out.
    CapiDebugO::Petrel::Debug::Reply again(command, 0, 200);
    unsigned int const patience = 20000;
    ASSERT_TRUE(OrvoPetrelDebugTransaction(monitor, &command, &again, &patience, nullptr));
    EXPECT_EQ(again.payload(), fits.payload());

    struct Case {
        std::uint32_t minimum, maximum;
        std::uint16_t code;
    } const cases[] = {{0, 10, 4001}, {76, 200, 4002}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.code);
        CapiDebugO::Petrel::Debug::Reply bounded(command, c.minimum, c.maximum);
        OrvoSetLastError(0);
        EXPECT_FALSE(OrvoPetrelDebugTransaction(monitor, &command, &bounded, nullptr, &elapsed));
        EXPECT_EQ(OrvoGetLastError(), c.code);
    }

    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoPetrelDebugTransaction(nullptr, &command, &fits, nullptr, nullptr));
    EXPECT_EQ(OrvoGetLastError(), 1);
    EXPECT_FALSE(OrvoPetrelDebugTransaction(monitor, nullptr, &fits, nullptr, nullptr));
    EXPECT_FALSE(OrvoPetrelDebugTransaction(monitor, &command, nullptr, nullptr, nullptr));
}

TEST_F(CapiDebugDunlin, NoAnswerInTimeIsWithdrawnAndALateAnswerNeverReachesTheReply) {
    unit->setProduction(DunlinTest::cw::production({1, 2, 3, 4}, {5, 6}));
    const void* const monitor = &static_cast<DunlinTest::O::Monitor::Abstract const&>(attach());
    CapiDebugO::Petrel::Debug::Command command = CapiDebugProductionRead();

    // A silent unit and no time to wait: the code at once.
    sim.inject({orvodsim::Fault::Kind::Drop});
    CapiDebugO::Petrel::Debug::Reply silent(command, 0, 200);
    unsigned int const none = 0;
    unsigned int elapsed = 77;
    OrvoSetLastError(0);
    auto const begun = std::chrono::steady_clock::now();
    EXPECT_FALSE(OrvoPetrelDebugTransaction(monitor, &command, &silent, &none, &elapsed));
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(5));
    EXPECT_EQ(OrvoGetLastError(), 3002);
    EXPECT_EQ(elapsed, 77u);

    // An answer that comes after the wait ended: a second exchange whose
    // answer is sent later still shows that the first arrived by then.
    orvodsim::Fault late{orvodsim::Fault::Kind::Delay};
    late.delay = std::chrono::milliseconds(100);
    sim.inject(late);
    CapiDebugO::Petrel::Debug::Reply abandoned(command, 0, 200);
    EXPECT_FALSE(OrvoPetrelDebugTransaction(monitor, &command, &abandoned, &none, nullptr));
    EXPECT_EQ(OrvoGetLastError(), 3002);
    orvodsim::Fault later{orvodsim::Fault::Kind::Delay};
    later.delay = std::chrono::milliseconds(400);
    sim.inject(later);
    CapiDebugO::Petrel::Debug::Reply answered(command, 0, 200);
    ASSERT_TRUE(OrvoPetrelDebugTransaction(monitor, &command, &answered, nullptr, nullptr));
    EXPECT_EQ(answered.payload().size(), 75u);
    EXPECT_TRUE(abandoned.payload().empty());
    EXPECT_TRUE(silent.payload().empty());
}

} // namespace
