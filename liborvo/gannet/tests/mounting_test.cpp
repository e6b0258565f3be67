// Mounted monitors as the application hears them: an attached unit is
// built by the creator registered for its key and told `connected` after
// its channel and unit; nothing is mounted without a creator, a channel or
// a seen unit; the unit's state changes are told once each, starting with
// `offline`; a detach fails the monitor's pending requests before
// `disconnected`, and the monitor is deleted after it.
#include "liborvo/connection/exception.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/petrel/message.h"
#include "liborvo/system/error.h"

#include "link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>

using namespace Orvo::Gannet;
using namespace Link;
namespace Petrel = Orvo::Petrel;
namespace System = Orvo::System;

namespace {

// Drives a simulated service through a Wire and compares the lines a Recorder collects with the
// expected order of events. Each test announces channel 7, attaches a mount and waits with
// until(n) before it reads the recorder or sends a step that depends on what was told. Three
// creators registered under Link::ProbeLink stand for one that throws, one that builds nothing and
// one that notes its arguments. Where a report must change nothing, a marker channel sent after it
// shows that the link has got past it.
constexpr std::uint64_t MountingChannel = 7;

// What the recording creator was given last.
std::mutex givenLock;
Bytes givenIdentification;
// Keeps only whether an address was passed, not its bytes. It starts false, so the check in the
// first test can pass only after Recording has run with an address.
bool givenAddress = false;

Monitor* MountingThrowing(Connection&, Identity const&, Orvo::Optional<std::vector<unsigned char>>,
                  Bytes const&) {
    throw std::runtime_error("no such model");
}

Monitor* Refusing(Connection&, Identity const&, Orvo::Optional<std::vector<unsigned char>>,
                  Bytes const&) {
    return nullptr;
}

// Notes its arguments before building the Probe. The raw pointer passes to the caller, which has
// to delete it.
Monitor* Recording(Connection& connection, Identity const& identity,
                   Orvo::Optional<std::vector<unsigned char>> address,
                   Bytes const& identification) {
    {
        // The inner block releases the lock before the Probe is built, so its constructor does not
        // run while givenLock is held.
        std::lock_guard<std::mutex> hold(givenLock);
        givenIdentification = identification;
        givenAddress = address.valid();
    }
    return new Probe(connection, identity, address);
}

// These are namespace-scope objects, so the creators are registered before a test runs. The type
// numbers 2, 3 and 4 differ, and a test picks a creator just by setting monitorType.
Factory::Registration const throwing({Link::ProbeLink, 2}, &MountingThrowing);
Factory::Registration const refusing({Link::ProbeLink, 3}, &Refusing);
Factory::Registration const recording({Link::ProbeLink, 4}, &Recording);

// Overwrites only the key of an ordinary mount, so a case built here differs from a mountable unit
// in nothing but the creator lookup. Keyed(Link::ProbeLink, 3, {1}), for example, leads to
// Refusing.
orvodsim::Mount Keyed(std::uint32_t link, std::uint32_t type, orvodsim::Bytes const& address) {
    orvodsim::Mount mount = Mountable(MountingChannel, 1, address);
    mount.linkType = link;
    mount.monitorType = type;
    return mount;
}

// A channel with a unit at address {1} that the service has reported.
void Present(Wire& w, Recorder& recorder) {
    // GoogleTest's ASSERT macros return from the function they stand in, which is why this helper
    // returns void.
    ASSERT_TRUE(w.sim().available({MountingChannel, "Hub", "usb-1"}));
    ASSERT_TRUE(w.sim().appear(Seen(MountingChannel, {1}, "Unit")));
    // Waits for both lines, so that what a test sends next finds unit {1} known and the next line
    // has index 2.
    ASSERT_TRUE(recorder.until(2));
}

} // namespace

TEST(GannetMounting, AnAttachedUnitIsBuiltByItsCreatorAndToldAfterItsChannelAndUnit) {
    Recorder recorder;
    Wire w(recorder);
    ASSERT_TRUE(w.sim().attach(Mountable(MountingChannel, 1, {}))); // before its channel: ignored
    ASSERT_TRUE(w.sim().available({MountingChannel, "Hub", "usb-1"}));
    ASSERT_TRUE(w.sim().appear(Seen(MountingChannel, {1}, "Unit")));
    orvodsim::Mount mount = Keyed(Link::ProbeLink, 4, {1});
    mount.identification = {0xAA, 0xBB};
    // Wider than 32 bits: a state cut to 32 bits on its way would arrive as 0x3456789A and fail
    // the check below.
    mount.state = 0x123456789A;
    ASSERT_TRUE(w.sim().attach(mount));
    ASSERT_TRUE(recorder.until(3));
    Lines const lines = recorder.lines();
    EXPECT_EQ(lines, (Lines{"available 7", "appeared Unit", "connected 7"}));
    // Monitors are looked up by the index of their line, so 2 is the one told with `connected 7`.
    // The cast also shows that the application gets the very type Recording built.
    auto const* probe = dynamic_cast<Probe*>(recorder.monitor(2));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->identity(), Link::Identify(MountingChannel, 1));
    EXPECT_EQ(probe->state(), 0x123456789A);
    EXPECT_TRUE(probe->address().valid());
    std::lock_guard<std::mutex> hold(givenLock);
    EXPECT_EQ(givenIdentification, (Bytes{0xAA, 0xBB})) << "the bytes after the address";
    EXPECT_TRUE(givenAddress);
}

TEST(GannetMounting, NothingIsMountedWithoutACreatorAChannelOrASeenUnit) {
    // A baseline instead of zero, so the checks below measure only what this test adds.
    int const probes = Probe::Alive();
    Recorder recorder;
    Wire w(recorder);
    Present(w, recorder);
    // Channel 8 is never announced. The empty address names no unit, so only the missing channel
    // can stop this mount.
    orvodsim::Mount otherChannel = Mountable(MountingChannel + 1, 1, {});
    // The first four cases name a seen unit and fail at the creator; the last two have a creator
    // and fail at the channel or the unit.
    struct Case {
        char const* name;
        orvodsim::Mount mount;
    } const cases[] = {
        {"no creator for the key", Keyed(3, 0, {1})},
        {"no creator for the type", Keyed(0, 11, {1})},
        {"a creator that throws", Keyed(Link::ProbeLink, 2, {1})},
        {"a creator that builds none", Keyed(Link::ProbeLink, 3, {1})},
        {"a channel never reported", otherChannel},
        {"a unit not seen", Mountable(MountingChannel, 1, {2})},
    };
    // The six cases use markers 101 to 106, clear of channels 7 and 8, so each marker line can be
    // told from the others.
    std::uint64_t marker = 100;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(w.sim().attach(c.mount));
        // A refused mount leaves no line to wait for. The marker separates a mount that was
        // refused from one that has not been handled yet.
        ASSERT_TRUE(Mark(w, recorder, ++marker));
        EXPECT_EQ(recorder.lines().back(), "available " + std::to_string(marker));
        EXPECT_EQ(Probe::Alive(), probes) << "a monitor built is deleted at once";
    }
    // The link goes on: a unit without an address is mounted on its channel.
    ASSERT_TRUE(w.sim().attach(Mountable(MountingChannel, 2, {})));
    // Two lines from Present, six markers and the new `connected 7` make 2 + 6 + 1 = 9.
    ASSERT_TRUE(recorder.until(2 + std::size(cases) + 1));
    EXPECT_EQ(recorder.lines().back(), "connected 7");
}

TEST(GannetMounting, StateChangesAreToldOnceEachAndTheStateValueFollowsTheFlag) {
    Recorder recorder;
    Wire w(recorder);
    Present(w, recorder);
    orvodsim::Mount const mount = Mountable(MountingChannel, 1, {1});
    ASSERT_TRUE(w.sim().attach(mount));
    ASSERT_TRUE(recorder.until(3));
    // The pointer stays valid for the checks below because nothing detaches this monitor or ends
    // its channel before them.
    Orvo::Monitor::Abstract* const monitor = recorder.monitor(2);
    Identity const identity = mount.identity();

    // A mounted unit counts as online from the start: this report is told as `offline 7` with no
    // `online 7` before it.
    ASSERT_TRUE(w.sim().state(identity, -1));
    ASSERT_TRUE(recorder.until(4));
    ASSERT_TRUE(w.sim().state(identity, -1)); // offline already
    ASSERT_TRUE(w.sim().state(identity, +1));
    ASSERT_TRUE(recorder.until(5));
    ASSERT_TRUE(w.sim().state(identity, +1, 42)); // online already; the value is taken
    // A new value alone gives no line to wait for, so the marker shows that the report was handled
    // before state() is read.
    ASSERT_TRUE(Mark(w, recorder, 9));
    EXPECT_EQ(monitor->state(), 42);
    ASSERT_TRUE(w.sim().state(identity, 0));                       // no value: the state stays
    // Were this value given to the wrong monitor, the state below would be 7 instead of 42.
    ASSERT_TRUE(w.sim().state(Link::Identify(MountingChannel, 5), -1, 7)); // not mounted
    ASSERT_TRUE(Mark(w, recorder, 10));
    EXPECT_EQ(monitor->state(), 42);
    EXPECT_EQ(recorder.lines(), (Lines{"available 7", "appeared Unit", "connected 7", "offline 7",
                                       "online 7", "available 9", "available 10"}));
}

// The maintenance thread is held in `connected` while the unit goes
// offline and online again: when it wakes, nothing has changed.
TEST(GannetMounting, AChangeUndoneBeforeItIsToldIsNotToldAndTheFirstReportIsOffline) {
    int const probes = Probe::Alive();
    Recorder recorder;
    Gate gate;
    // The callback runs before its line is recorded. That is why `available 9` stands ahead of
    // `connected 7` in the expected lines, although the mount was sent first.
    recorder.during = [&](std::string const& line) {
        if (line == "connected 7")
            gate.pass();
    };
    Wire w(recorder);
    // Declared after the Wire and so destroyed before it, also when an ASSERT leaves the test
    // early. A thread held at the gate has to be let go before the Wire is torn down.
    Opening opening{gate};
    orvodsim::Mount const mount = Mountable(MountingChannel, 1, {});
    ASSERT_TRUE(w.sim().available({MountingChannel, "Hub", "usb-1"}));
    // Each channel tells its availability from a thread of its own: the
    // marker's channel may only come after this one has been told.
    ASSERT_TRUE(recorder.until(1));
    ASSERT_TRUE(w.sim().attach(mount));
    ASSERT_TRUE(w.sim().state(mount.identity(), -1));
    ASSERT_TRUE(w.sim().state(mount.identity(), +1));
    // The marker's line shows that both states arrived while `connected 7` was still held. If the
    // gate opened earlier, the offline state could be told on its own.
    ASSERT_TRUE(Mark(w, recorder, 9));
    gate.open();
    ASSERT_TRUE(recorder.until(3));
    // The first change that is not undone before it can be told, so it gives the fourth line.
    ASSERT_TRUE(w.sim().state(mount.identity(), -1));
    ASSERT_TRUE(recorder.until(4));
    // Detached while offline: no `online` comes before the end.
    ASSERT_TRUE(w.sim().detach(mount.identity()));
    ASSERT_TRUE(w.sim().unavailable(MountingChannel));
    ASSERT_TRUE(recorder.until(6));
    EXPECT_EQ(recorder.lines(), (Lines{"available 7", "available 9", "connected 7", "offline 7",
                                       "disconnected 7", "unavailable 7"}));
    EXPECT_EQ(Probe::Alive(), probes) << "deleted before its channel ended";
}

TEST(GannetMounting, ADetachFailsTheMonitorsRequestsBeforeItIsDisconnected) {
    int const probes = Probe::Alive();
    Recorder recorder;
    // Atomics, because the callback runs on a telling thread while the test body goes on by
    // itself.
    std::atomic<std::uint32_t> atDisconnected{0};
    std::atomic<int> aliveAtDisconnected{0};
    std::atomic<std::uint32_t> lateStatus{0};
    std::atomic<std::uint64_t> framesAtDisconnected{0};
    std::optional<Transaction> transaction;
    // Declared after the transaction and so destroyed first: the transaction outlives the
    // connection it was handed to. Both start empty because the Wire needs the recorder, and the
    // transaction needs a monitor that the Wire delivers.
    std::optional<Wire> w;
    recorder.during = [&](std::string const& line) {
        if (line != "disconnected 7")
            return;
        // Read before the late request is made, so it shows what the detach alone did to the
        // pending transaction.
        atDisconnected = transaction->status();
        aliveAtDisconnected = Probe::Alive();
        // A request of the going monitor is refused without being sent.
        framesAtDisconnected = w->sim().framesReceived();
        Petrel::Debug::Command command(0x1234, {0x02});
        Petrel::Debug::Reply reply(command, 0, 8);
        Transaction late(transaction->monitor(), command, reply);
        w->connection().transact(late);
        // Read without a wait: a refused request already has its final status when transact
        // returns.
        lateStatus = late.status();
    };
    // The Wire is created only after `during` is set, so no line can be told without the callback.
    w.emplace(recorder);
    orvodsim::Mount const mount = Mountable(MountingChannel, 1, {});
    ASSERT_TRUE(w->sim().available({MountingChannel, "Hub", "usb-1"}));
    ASSERT_TRUE(w->sim().attach(mount));
    ASSERT_TRUE(recorder.until(2));
    auto* monitor = dynamic_cast<Probe*>(recorder.monitor(1));
    ASSERT_NE(monitor, nullptr);
    Petrel::Debug::Command command(0x1234, {0x01});
    Petrel::Debug::Reply reply(command, 0, 8);
    transaction.emplace(monitor, command, reply);
    // With the answer dropped, the transaction stays pending until the detach ends it.
    w->sim().inject({orvodsim::Fault::Kind::Drop});
    w->connection().transact(*transaction);
    // The command must have reached the service before the detach. Otherwise its frame could still
    // be missing when the callback takes its count.
    ASSERT_TRUE(w->sim().waitForFrames(1, Wire::Patience));

    ASSERT_TRUE(w->sim().detach(mount.identity()));
    try {
        // Has to throw. A normal return would mean that an answer came, which the next line
        // reports without ending the test.
        transaction->wait();
        ADD_FAILURE() << "the transaction was answered";
    } catch (System::Canceled const& canceled) {
        // What the monitor's operation throws; the monitor itself may be
        // gone by now.
        EXPECT_THROW(Orvo::Connection::Raise(transaction->status(), canceled),
                     Orvo::Connection::Interrupted);
    }
    // The third line is recorded after its callback has returned, so the atomics hold their final
    // values from here on.
    ASSERT_TRUE(recorder.until(3));
    EXPECT_EQ(atDisconnected, Status::Gone);
    EXPECT_EQ(aliveAtDisconnected, probes + 1) << "the monitor lives while it is told";
    EXPECT_EQ(lateStatus, Status::Gone);
    ASSERT_TRUE(w->sim().detach(mount.identity())); // a second Detach finds nothing
    ASSERT_TRUE(w->sim().unavailable(MountingChannel));
    ASSERT_TRUE(recorder.until(4));
    EXPECT_EQ(recorder.lines(),
              (Lines{"available 7", "connected 7", "disconnected 7", "unavailable 7"}));
    EXPECT_EQ(Probe::Alive(), probes);
    // The same count as before the late request, so that request put no frame on the link.
    EXPECT_EQ(w->sim().framesReceived(), framesAtDisconnected);
}

// An attach is not matched against monitors already mounted under its identity, and a detach takes
// off one monitor at a time. Two attaches therefore need two detaches.
TEST(GannetMounting, ASecondAttachOfAnIdentityMountsASecondMonitor) {
    Recorder recorder;
    Wire w(recorder);
    orvodsim::Mount const mount = Mountable(MountingChannel, 1, {});
    ASSERT_TRUE(w.sim().available({MountingChannel, "Hub", "usb-1"}));
    ASSERT_TRUE(w.sim().attach(mount));
    ASSERT_TRUE(w.sim().attach(mount));
    ASSERT_TRUE(recorder.until(3));
    EXPECT_NE(recorder.monitor(1), recorder.monitor(2));
    ASSERT_TRUE(w.sim().detach(mount.identity()));
    ASSERT_TRUE(recorder.until(4));
    ASSERT_TRUE(w.sim().detach(mount.identity()));
    ASSERT_TRUE(recorder.until(5));
    // No monitor is left for the third detach, so the marker's line comes straight after the
    // second `disconnected 7`.
    ASSERT_TRUE(w.sim().detach(mount.identity()));
    ASSERT_TRUE(Mark(w, recorder, 9));
    EXPECT_EQ(recorder.lines(), (Lines{"available 7", "connected 7", "connected 7",
                                       "disconnected 7", "disconnected 7", "available 9"}));
}

TEST(GannetMounting, AStateTheLinkDoesNotKnowEndsTheLinkAfterTakingItsValue) {
    Recorder recorder;
    std::atomic<long long> stateAtDisconnected{0};
    std::atomic<Orvo::Monitor::Abstract*> mounted{nullptr};
    recorder.during = [&](std::string const& line) {
        // The state has to be read during this line, because the monitor is deleted once
        // `disconnected` has been told.
        if (line == "disconnected 7")
            stateAtDisconnected = mounted.load()->state();
    };
    Wire w(recorder);
    orvodsim::Mount const mount = Mountable(MountingChannel, 1, {});
    ASSERT_TRUE(w.sim().available({MountingChannel, "Hub", "usb-1"}));
    ASSERT_TRUE(w.sim().attach(mount));
    ASSERT_TRUE(recorder.until(2));
    // Stored before the state that ends the link is sent, so the callback does not find a null
    // pointer.
    mounted = recorder.monitor(1);
    ASSERT_TRUE(w.sim().state(mount.identity(), 5, 77));
    // No detach or unavailable report was sent: the last two lines below come from the end of the
    // link itself.
    w.ended();
    EXPECT_EQ(w.connection().result(Orvo::Net::Receiving), 1);
    EXPECT_EQ(recorder.lines(),
              (Lines{"available 7", "connected 7", "disconnected 7", "unavailable 7"}));
    EXPECT_EQ(stateAtDisconnected, 77);
}
