// The connection against the device-service simulator: one transaction is
// one Exchange frame and its replies come back filled; answers that do not
// belong to the request, a service's Lock hint, a lagging or ended link and
// authentication outcomes each fail the request with their status; a waiter
// that gives up as its answer comes may destroy its transaction; ids
// are never reused; and when the service goes the application hears the
// end of everything it was told about.
#include "liborvo/connection/exception.h"
#include "liborvo/gannet/authentication.h"
#include "liborvo/gannet/maintenance.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/petrel/message.h"
#include "liborvo/system/error.h"

#include "link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

using namespace Orvo::Gannet;
using Link::Identify;
using Link::Lines;
using Link::Probe;
using Link::Recorder;
using Link::Wire;
using orvodsim::Fault;
namespace Net = Orvo::Net;
namespace System = Orvo::System;
namespace Petrel = Orvo::Petrel;
namespace Failure = Orvo::Connection;

namespace {

// The simulator's mounts and the probes' identities both use this channel, so they name the same
// monitor when their key numbers agree too.
constexpr std::uint64_t ConnectionChannel = 7;

// One echo command and its reply in one transaction.
struct Call {
    // The members are built in the order of their declaration, not of this list: the reply needs
    // the finished command and the transaction needs both. Reordering the fields would hand out
    // objects that are not built yet.
    Call(Monitor* monitor, Bytes const& payload)
        : command(0x1234, payload), reply(command, 0, 64), transaction(monitor, command, reply) {}
    Petrel::Debug::Command command;
    Petrel::Debug::Reply reply;
    Transaction transaction;
};

// What a model operation lets out: "none", or the exception's class with
// its field, checked to be caused by the wait's Canceled.
std::string Outcome(std::function<void()> const& operation) {
    // Only connection exceptions become text; anything else leaves this function and fails the
    // test. A Tainted whose gone() is 0 gives "class Orvo::Connection::Tainted 0", and a class
    // without such a field, like Offline, gives its name alone.
    try {
        operation();
        return "none";
    } catch (Failure::Exception const& e) {
        std::string out = e.name();
        if (auto const* t = dynamic_cast<Failure::Tainted const*>(&e))
            out += " " + std::to_string(static_cast<int>(t->gone()));
        if (auto const* l = dynamic_cast<Failure::Lagging const*>(&e))
            out += " " + std::to_string(static_cast<int>(l->controller()));
        if (auto const* r = dynamic_cast<Failure::Reset const*>(&e))
            out += " " + std::to_string(static_cast<int>(r->controller()));
        // The extra text makes the string differ from what the tests expect, so a lost or wrong
        // cause fails them without a check of its own.
        if (!e.cause() || !dynamic_cast<System::Canceled const*>(e.cause()))
            out += " (not caused by the wait)";
        return out;
    }
}

// The same for a transaction already sent: waits and maps its failure.
std::string Waited(Probe const& probe, Transaction& transaction) {
    // For requests sent with transact(), which does not wait. The Canceled from wait() says
    // nothing of the reason, so the probe's handle() turns the transaction's status into the
    // exception that Outcome names. If handle() threw nothing, the result would be "none".
    return Outcome([&] {
        try {
            transaction.wait();
        } catch (System::Canceled const& e) {
            probe.handle(transaction.status(), e);
        }
    });
}

orvodsim::Mount Mounted(std::uint8_t key) {
    orvodsim::Mount mount;
    mount.session = ConnectionChannel;
    mount.key[7] = key;
    return mount;
}

// Builds an answer by hand, so a test can send it when it likes and under an id of its choice. The
// first two bytes are the command number 0x1234 of Call, low byte first, and the payload follows
// as an echo would return it.
orvodsim::Bytes Echo(std::uint64_t id, Identity const& identity, orvodsim::Bytes const& payload) {
    orvodsim::Record record;
    record.message = {0x34, 0x12};
    record.message.insert(record.message.end(), payload.begin(), payload.end());
    return orvodsim::encodeExchange({id, identity, {record}});
}

} // namespace

TEST(GannetConnection, OneTransactionIsOneExchangeFrameAndItsRepliesAreFilled) {
    Recorder recorder;
    Wire w(recorder);
    // Tests that count on the simulator's own answer mount the monitor first. Those that have
    // their requests dropped go without.
    ASSERT_TRUE(w.sim().attach(Mounted(1)));
    Probe probe(w.connection(), Identify(ConnectionChannel, 1));
    Petrel::Debug::Command first(0x0102, {0xAA, 0xBB}), second(0x0304, {});
    Petrel::Debug::Reply one(first, 0, 8), two(second, 0, 8);
    Transaction transaction(&probe,
                            {Transaction::Item(first, one), Transaction::Item(second, two)});
    probe.perform(transaction);
    EXPECT_EQ(one.payload(), (Bytes{0xAA, 0xBB}));
    EXPECT_EQ(two.payload(), Bytes{});
    EXPECT_FALSE(one.failed());
    EXPECT_EQ(transaction.status(), 0u);
    ASSERT_TRUE(w.sim().waitForFrames(1, Wire::Patience));
    // waitForFrames(1) is also content with more than one frame, so the exact count has to be
    // checked separately.
    EXPECT_EQ(w.sim().framesReceived(), 1u) << "both commands travel in one frame";
    // The register lets go of a transaction once it is answered, so there is nothing left to
    // withdraw and discard() gives false.
    EXPECT_FALSE(w.connection().discard(transaction)) << "an answered transaction is not pending";
}

// The number at the end of an outcome is the exception's field as Outcome prints it. It tells
// apart two causes of one class: a wrong session gives Tainted 0 and a wrong key Tainted 1.
TEST(GannetConnection, AnswersThatDoNotBelongFailTheTransaction) {
    struct Case {
        char const* name;
        std::optional<Fault> fault;
        bool offline;
        std::string outcome;
    } const cases[] = {
        {"session", Fault{Fault::Kind::WrongSession}, false, "class Orvo::Connection::Tainted 0"},
        {"key", Fault{Fault::Kind::WrongKey}, false, "class Orvo::Connection::Tainted 1"},
        {"records", Fault{Fault::Kind::RecordCount}, false, "class Orvo::Connection::Lagging 0"},
        {"offline", std::nullopt, true, "class Orvo::Connection::Offline"},
        // The reply stops inside its header: the link ends with it.
        {"cut", Fault{Fault::Kind::Truncate, {}, 12}, false, "class Orvo::Connection::Lagging 0"},
        {"reset", Fault{Fault::Kind::Reset}, false, "class Orvo::Connection::Reset 0"},
    };
    // Each case gets its own simulator and link, because some of the faults end the link and would
    // spoil the cases after them.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        Wire w(recorder);
        ASSERT_TRUE(w.sim().attach(Mounted(1)));
        Probe probe(w.connection(), Identify(ConnectionChannel, 1));
        probe.offline(c.offline);
        // The fault must be in place before the request goes out, as it changes the answer to it.
        // The offline case has none: there the state of the probe alone decides.
        if (c.fault)
            w.sim().inject(*c.fault);
        Call call(&probe, {0x01});
        EXPECT_EQ(Outcome([&] { probe.perform(call.transaction); }), c.outcome);
        EXPECT_EQ(call.reply.payload(), Bytes{}) << "nothing was taken over";
    }
}

TEST(GannetConnection, ALockHintFailsOnlyThatMonitorsTransactions) {
    Recorder recorder;
    Wire w(recorder);
    Probe locked(w.connection(), Identify(ConnectionChannel, 1)), other(w.connection(), Identify(ConnectionChannel, 2));
    // One drop for each of the two requests, so neither is answered and both stay pending until
    // the test acts.
    w.sim().inject({Fault::Kind::Drop});
    w.sim().inject({Fault::Kind::Drop});
    Call blocked(&locked, {0x01}), waiting(&other, {0x02});
    w.connection().transact(blocked.transaction);
    w.connection().transact(waiting.transaction);
    // Both frames must have arrived before the lock hint goes out. Otherwise the hint could come
    // before a request was pending and the test would show nothing about it.
    ASSERT_TRUE(w.sim().waitForFrames(2, Wire::Patience));
    w.sim().lock(locked.identity(), 1);
    EXPECT_EQ(Waited(locked, blocked.transaction), "class Orvo::Connection::Blocked");
    // The other monitor's transaction is still pending and takes its answer.
    w.sim().raw(Echo(waiting.transaction.id(), other.identity(), {0x02}));
    // Had the hint failed this one too, wait() would throw Canceled here and end the test.
    waiting.transaction.wait();
    EXPECT_EQ(waiting.reply.payload(), Bytes{0x02});
}

TEST(GannetConnection, ALateAnswerToADiscardedTransactionDoesNotFillANewOne) {
    Recorder recorder;
    Wire w(recorder);
    Probe probe(w.connection(), Identify(ConnectionChannel, 1));
    w.sim().inject({Fault::Kind::Drop});
    w.sim().inject({Fault::Kind::Drop});
    // The second transaction takes the first one's place in memory.
    std::optional<Call> call;
    // The optional keeps its object inside itself, so a second emplace() builds the new
    // transaction at the same address. A register that told transactions apart by address would
    // mix them up.
    call.emplace(&probe, Bytes{0xAA});
    w.connection().transact(call->transaction);
    ASSERT_TRUE(w.sim().waitForFrames(1, Wire::Patience));
    // Copied now because reset() destroys the transaction, while its id is still needed for the
    // late answer.
    std::uint64_t const given = call->transaction.id();
    // The first call withdraws the pending transaction and the second finds nothing. Withdrawing
    // before reset() matters, as the link must not keep a pointer to a destroyed transaction.
    EXPECT_TRUE(w.connection().discard(call->transaction));
    EXPECT_FALSE(w.connection().discard(call->transaction));
    call.reset();
    call.emplace(&probe, Bytes{0xBB});
    w.connection().transact(call->transaction);
    ASSERT_TRUE(w.sim().waitForFrames(2, Wire::Patience));
    EXPECT_NE(call->transaction.id(), given);
    // The late answer goes first and frames are handled in the order they come, so it has been
    // dealt with by the time the second is taken. A payload of 0xAA would mean that it had filled
    // the wrong transaction.
    w.sim().raw(Echo(given, probe.identity(), {0xAA}));
    w.sim().raw(Echo(call->transaction.id(), probe.identity(), {0xBB}));
    call->transaction.wait();
    EXPECT_EQ(call->reply.payload(), Bytes{0xBB});
}

// The link answers a transaction under its register's lock and wakes the
// waiter only after letting go of it. A waiter that gives up on its own
// time-out meanwhile withdraws the transaction (or finds it answered) and
// destroys it at once, while the answer may be on its way in: the wake goes
// to the event's copy alone, which the sanitizer runs check over rounds
// whose time-outs fall before, around and after the answer. The link goes
// on answering afterwards.
TEST(GannetConnection, AWaiterThatGivesUpAsItsAnswerComesMayDestroyItsTransaction) {
    Recorder recorder;
    Wire w(recorder);
    ASSERT_TRUE(w.sim().attach(Mounted(1)));
    Probe probe(w.connection(), Identify(ConnectionChannel, 1));
    // The time-outs run through 0, 1 and 2 over and over, 100 rounds each, to move the moment of
    // giving up around that of the answer. The payload byte wraps at 256, so round 256 sends 0x00
    // again; the ids, not the payloads, keep the rounds apart.
    for (int round = 0; round < 300; ++round) {
        auto call = std::make_unique<Call>(&probe, Bytes{static_cast<unsigned char>(round)});
        w.connection().transact(call->transaction);
        // The result of discard() is not needed: true means it was withdrawn here, false that the
        // answer got there first. In both cases the register no longer holds the transaction,
        // which is what allows the reset() below.
        if (!call->transaction.wait(static_cast<std::uint32_t>(round % 3)))
            w.connection().discard(call->transaction);
        call.reset();
    }
    // Shows that the receiving thread outlived the rounds and that no leftover answer reaches a
    // new request.
    Call last(&probe, Bytes{0x5A});
    probe.perform(last.transaction);
    EXPECT_EQ(last.reply.payload(), Bytes{0x5A});
}

TEST(GannetConnection, ABusyTransmitterFailsEverythingAndEndsTheReceiver) {
    Recorder recorder;
    Wire w(recorder);
    Probe probe(w.connection(), Identify(ConnectionChannel, 1));
    w.sim().inject({Fault::Kind::Drop});
    Call call(&probe, {0x01});
    w.connection().transact(call.transaction);
    ASSERT_TRUE(w.sim().waitForFrames(1, Wire::Patience));
    // The test calls the report itself, in place of a transmitter that has fallen behind. The
    // dropped request is pending at that moment, so there is something to fail.
    EXPECT_EQ(w.connection().busy(Net::Transmitting), 0);
    // The 1 is the transmitting side; a reply cut short on the receiving side gives Lagging 0 in
    // the cases above.
    EXPECT_EQ(Waited(probe, call.transaction), "class Orvo::Connection::Lagging 1");
    // The receiver ends on its own thread, some time after busy() returns. Without the join the
    // next check would race with it.
    w.connection().join(Net::Receiving);
    EXPECT_FALSE(w.connection().receiving());
    // A request made after the end gets Disconnected, not Lagging: the lag is the status of what
    // was pending when it happened.
    Call later(&probe, {0x02});
    EXPECT_EQ(Outcome([&] { probe.perform(later.transaction); }),
              "class Orvo::Connection::Disconnected");
}

TEST(GannetConnection, AfterTheLinkEndedATransactionFailsAtOnceAndNothingIsSent) {
    Recorder recorder;
    Wire w(recorder);
    Probe probe(w.connection(), Identify(ConnectionChannel, 1));
    w.sim().stop();
    // The connection notices the stop on its own threads, so the checks below must come after this
    // call.
    w.ended();
    EXPECT_FALSE(w.connection().transceiving());
    Call call(&probe, {0x01});
    // transact() does not throw on an ended link. It settles the transaction with Closed before it
    // returns, which is why the status can be read without a wait.
    w.connection().transact(call.transaction);
    EXPECT_EQ(call.transaction.status(), Status::Closed);
    EXPECT_EQ(call.transaction.elapsed(), 0u) << "never prepared";
    EXPECT_EQ(Outcome([&] { probe.perform(call.transaction); }),
              "class Orvo::Connection::Disconnected");
    Authentication authentication(ConnectionChannel, {1, 2}, "", "1234");
    w.connection().authenticate(authentication);
    EXPECT_EQ(authentication.status(), Status::Closed);
    // Nothing was sent and no answer can come, so this returns only because authenticate() has
    // already settled the request.
    EXPECT_THROW(authentication.wait(), System::Canceled);
}

TEST(GannetConnection, ABadFrameEndsTheLinkAndFailsWhatIsPending) {
    Recorder recorder;
    Wire w(recorder);
    Probe probe(w.connection(), Identify(ConnectionChannel, 1));
    ASSERT_TRUE(w.sim().appear(Link::Seen(ConnectionChannel, {1, 2}, "Unit")));
    // One drop for the transaction and one for the authentication, so both kinds of request are
    // pending when the bad frame comes.
    w.sim().inject({Fault::Kind::Drop});
    w.sim().inject({Fault::Kind::Drop});
    Call call(&probe, {0x01});
    Authentication authentication(ConnectionChannel, {1, 2}, "", "1234");
    w.connection().transact(call.transaction);
    w.connection().authenticate(authentication);
    // Makes sure that both requests have left before the link is broken; otherwise they could fail
    // as requests made after the end, which is another path.
    ASSERT_TRUE(w.sim().waitForFrames(2, Wire::Patience));
    w.sim().raw({0x05}); // no such frame type
    EXPECT_EQ(Outcome([&] { probe.perform(call.transaction); }),
              "class Orvo::Connection::Disconnected");
    EXPECT_THROW(authentication.wait(), System::Canceled);
    EXPECT_EQ(authentication.status(), Status::Closed);
    w.ended();
    Call later(&probe, {0x02});
    EXPECT_EQ(Outcome([&] { probe.perform(later.transaction); }),
              "class Orvo::Connection::Disconnected");
}

TEST(GannetConnection, EveryRequestAroundTheLinksEndIsAnswered) {
    Recorder recorder;
    Wire w(recorder);
    ASSERT_TRUE(w.sim().attach(Mounted(1)));
    Probe probe(w.connection(), Identify(ConnectionChannel, 1));
    // Counted from four threads at once, hence atomic.
    std::atomic<int> answered{0}, failed{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            // The bound is far beyond what is expected to run; a caller is meant to leave through
            // its first failure. Each call waits for its answer before the next, so at most four
            // requests are under way when the link ends.
            for (int i = 0; i < 1000000; ++i) {
                Call call(&probe, {static_cast<unsigned char>(i)});
                if (Outcome([&] { probe.perform(call.transaction); }) != "none") {
                    ++failed;
                    return;
                }
                ++answered;
            }
        });
    w.sim().waitForFrames(40, Wire::Patience);
    // Stopped while the callers are still sending, so their requests fall before, during and after
    // the end of the link.
    w.sim().stop();
    for (auto& caller : callers)
        caller.join(); // a request registered after the end would wait here for ever
    // Each caller returns at its first failure and so counts at most one. Four means that all of
    // them met the end and none ran through its whole loop.
    EXPECT_EQ(failed, 4);
    EXPECT_GE(answered, 40);
}

// A status of 0 stands for success and picks the branch below. Two rows expect Refused for
// different reasons: in one the simulator is told to refuse, in the other the unit never appeared.
TEST(GannetConnection, AuthenticationOutcomes) {
    struct Case {
        char const* name;
        std::optional<Fault> fault;
        bool refuse;
        bool seen;
        std::uint32_t status;
    } const cases[] = {
        {"paired", std::nullopt, false, true, 0},
        {"refused", std::nullopt, true, true, Status::Refused},
        {"unit not seen", std::nullopt, false, false, Status::Refused},
        {"code not echoed", Fault{Fault::Kind::WrongCode}, false, true, Status::Unechoed},
        {"other session", Fault{Fault::Kind::WrongSession}, false, true, Status::Session},
        {"other address", Fault{Fault::Kind::WrongKey}, false, true, Status::Key},
        {"cut", Fault{Fault::Kind::Truncate, {}, 12}, false, true, Status::ReceiveLag},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        Wire w(recorder);
        // The unit has to appear before the request, as the simulator refuses one for a unit it
        // has not shown.
        if (c.seen) {
            ASSERT_TRUE(w.sim().appear(Link::Seen(ConnectionChannel, {1, 2, 3}, "Unit")));
        }
        w.sim().refuseAuthentications(c.refuse);
        if (c.fault)
            w.sim().inject(*c.fault);
        Authentication authentication(ConnectionChannel, {1, 2, 3}, "", "0000");
        w.connection().authenticate(authentication);
        if (c.status == 0) {
            authentication.wait();
            EXPECT_FALSE(authentication.password().empty()) << "the service's password";
            EXPECT_TRUE(w.sim().paired({1, 2, 3}));
            // The password it gave is accepted later without a code.
            Authentication again(ConnectionChannel, {1, 2, 3}, authentication.password(), "");
            w.connection().authenticate(again);
            again.wait();
            EXPECT_EQ(again.password(), authentication.password());
        } else {
            EXPECT_THROW(authentication.wait(), System::Canceled);
        }
        // Checked after wait() in both branches, so the status is final by then.
        EXPECT_EQ(authentication.status(), c.status);
    }
}

TEST(GannetConnection, TextsLongerThanAFrameCanSayAreRefusedBeforeSending) {
    Recorder recorder;
    Wire w(recorder);
    // 65536 characters are one more than a 16-bit length can count, so this is the shortest text
    // that must be refused.
    Authentication authentication(ConnectionChannel, {1}, std::string(65536, 'p'), "");
    EXPECT_THROW(w.connection().authenticate(authentication), Orvo::Exception::Argument<void>);
    EXPECT_EQ(authentication.id(), 0u) << "never prepared";
}

TEST(GannetConnection, AMonitorStartsOnlineAndPresentAndItsLockHintsReachTheService) {
    Recorder recorder;
    Wire w(recorder);
    Probe probe(w.connection(), Identify(ConnectionChannel, 1));
    EXPECT_EQ(probe.state(), 0);
    EXPECT_TRUE(probe.online());
    EXPECT_TRUE(probe.present());
    // The levels add up to 1 + 1 - 1 - 1 = 0, while the simulator counts four hints. A link that
    // merged repeated hints or left out those that cancel out would reach the same level with a
    // smaller count.
    probe.lock(1);
    probe.lock(1);
    probe.lock(-1);
    probe.lock(-1);
    // lock() gets no answer to wait for, so the test waits for the four frames before it reads the
    // counts.
    ASSERT_TRUE(w.sim().waitForFrames(4, Wire::Patience));
    orvodsim::Hints const hints = w.sim().hints(probe.identity());
    EXPECT_EQ(hints.locks, 4u);
    EXPECT_EQ(hints.lockLevel, 0);
    EXPECT_EQ(hints.synchronizations, 0u);
}
