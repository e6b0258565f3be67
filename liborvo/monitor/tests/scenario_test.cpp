// Whole scenarios through the Mounter against the device-service simulator,
// with the demo's monitor mounted through the creator registry: a unit that
// appears, is mounted, goes offline and online, is used under a Lock, is
// reported again and detached while an exchange waits; a pairing whose unit
// goes; a service that is killed; a Mounter destroyed while its link runs
// or while a notification is under way; and a link still running when the
// process exits.
#include "liborvo/connection/exception.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/petrel/message.h"
#include "liborvo/system/error.h"
#include "tools/orvo-watch/demo.h"

#include "service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

using orvodsim::Fault;
using Service::Eventually;
using Service::Lines;
using Service::Listener;
using Service::Simulated;
namespace Failure = Orvo::Connection;
namespace System = Orvo::System;

namespace {

constexpr std::uint64_t ScenarioChannel = 1;
orvodsim::Bytes const ScenarioAddress{0x0a, 0x1b, 0x2c};

orvodsim::Unit Seen(std::uint8_t signal = 0) {
    orvodsim::Unit unit;
    unit.session = ScenarioChannel;
    unit.address = ScenarioAddress;
    unit.identifier = "Unit";
    unit.signal = signal;
    return unit;
}

orvodsim::Departure Gone() {
    orvodsim::Departure departure;
    departure.session = ScenarioChannel;
    departure.address = ScenarioAddress;
    return departure;
}

orvodsim::Mount Mountable() {
    orvodsim::Mount mount;
    mount.session = ScenarioChannel;
    mount.key[7] = 1;
    mount.linkType = Demo::LinkType;
    mount.monitorType = Demo::MonitorType;
    mount.address = ScenarioAddress;
    return mount;
}

// One echo exchange with a mounted monitor, run on a thread of its own.
struct Exchange {
    explicit Exchange(Orvo::Gannet::Monitor* monitor)
        : command(0x0202, {1, 2}), reply(command, 0, 16), transaction(monitor, command, reply) {
        outcome = std::async(std::launch::async, [this, monitor] {
            try {
                monitor->perform(transaction);
                return std::string("answered");
            } catch (Failure::Exception const& e) {
                return std::string(e.name());
            }
        });
    }
    Orvo::Petrel::Debug::Command command;
    Orvo::Petrel::Debug::Reply reply;
    Orvo::Gannet::Transaction transaction;
    std::future<std::string> outcome;
};

// Starts the Mounter and waits until the simulator has its client.
void Start(Listener& mounter, Simulated& service) {
    ASSERT_TRUE(mounter.startup());
    ASSERT_TRUE(service.sim().waitForClient(Service::Patience));
}

// Starts the Mounter, then the service reports a channel, a unit on it and
// the unit's monitor mounted.
void Mount(Listener& mounter, Simulated& service) {
    ASSERT_NO_FATAL_FAILURE(Start(mounter, service));
    ASSERT_TRUE(service.sim().available({ScenarioChannel, "Transfer", "usb:0"}));
    ASSERT_TRUE(service.sim().appear(Seen()));
    ASSERT_TRUE(service.sim().attach(Mountable()));
}

} // namespace

TEST(MounterScenario, AUnitIsSeenMountedUsedAndDetachedInOrder) {
    Simulated service;
    Listener mounter;
    auto& sim = service.sim();
    Orvo::Gannet::Monitor* mounted = nullptr;
    std::string used;
    std::unique_ptr<Exchange> pending;
    std::uint32_t statusWhenDisconnected = 0;
    std::string pendingOutcome;
    mounter.also = [&](std::string const& line, void const* object) {
        auto* const monitor = static_cast<Orvo::Monitor::Abstract*>(const_cast<void*>(object));
        if (line == "connected 1") {
            mounted = dynamic_cast<Orvo::Gannet::Monitor*>(monitor);
            used = Demo::Use(*monitor);
        } else if (line == "disconnected 1" && pending) {
            // The monitor lives until this returns: the exchange's thread
            // has let go of it by then.
            statusWhenDisconnected = pending->transaction.status();
            pendingOutcome = pending->outcome.get();
        }
    };
    ASSERT_NO_FATAL_FAILURE(Mount(mounter, service));
    ASSERT_TRUE(mounter.until(3));
    EXPECT_EQ(mounter.lines(), (Lines{"available 1", "appeared Unit", "connected 1"}));
    ASSERT_NE(mounted, nullptr);
    EXPECT_EQ(used, "echo exchange answered with 5 bytes");

    // The Lock and the synchronisation were each taken and given back.
    auto const identity = Mountable().identity();
    ASSERT_TRUE(Eventually([&] {
        auto const hints = sim.hints(identity);
        return hints.locks == 2 && hints.synchronizations == 2;
    }));
    EXPECT_EQ(sim.hints(identity).lockLevel, 0);
    EXPECT_EQ(sim.hints(identity).synchronizeLevel, 0);

    ASSERT_TRUE(sim.state(identity, -1));
    ASSERT_TRUE(mounter.until(4));
    ASSERT_TRUE(sim.state(identity, +1));
    ASSERT_TRUE(mounter.until(5));
    ASSERT_TRUE(sim.appear(Seen(50)));
    ASSERT_TRUE(mounter.until(6));

    // An exchange whose answer never comes is interrupted by the detach,
    // before the application hears `disconnected`.
    auto const frames = sim.framesReceived();
    sim.inject(Fault{Fault::Kind::Drop});
    pending = std::make_unique<Exchange>(mounted);
    ASSERT_TRUE(sim.waitForFrames(frames + 1, Service::Patience));
    ASSERT_TRUE(sim.detach(identity));
    ASSERT_TRUE(mounter.until(7));
    EXPECT_EQ(statusWhenDisconnected, Orvo::Gannet::Status::Gone);
    EXPECT_EQ(pendingOutcome, "class Orvo::Connection::Interrupted");

    ASSERT_TRUE(sim.disappear(Gone()));
    ASSERT_TRUE(sim.unavailable(ScenarioChannel));
    ASSERT_TRUE(mounter.until(9));
    EXPECT_EQ(mounter.lines(),
              (Lines{"available 1", "appeared Unit", "connected 1", "offline 1", "online 1",
                     "reappeared Unit", "disconnected 1", "disappeared Unit", "unavailable 1"}));
    EXPECT_EQ(mounter.shutdown(), 0);
    EXPECT_EQ(mounter.lines().size(), 9u) << "nothing left to wind down";
}

TEST(MounterScenario, APairingWhoseUnitDisappearsIsInterrupted) {
    Simulated service;
    Listener mounter;
    auto& sim = service.sim();
    ASSERT_NO_FATAL_FAILURE(Start(mounter, service));
    ASSERT_TRUE(sim.available({ScenarioChannel, "Transfer", "usb:0"}));
    ASSERT_TRUE(sim.appear(Seen()));
    ASSERT_TRUE(mounter.until(2));

    auto const frames = sim.framesReceived();
    sim.inject(Fault{Fault::Kind::Drop});
    std::u16string password = u"before";
    auto pairing = std::async(std::launch::async, [&] {
        return Service::Outcome(mounter, ScenarioChannel, {ScenarioAddress.begin(), ScenarioAddress.end()}, u"1234",
                                password);
    });
    ASSERT_TRUE(sim.waitForFrames(frames + 1, Service::Patience));
    ASSERT_TRUE(sim.disappear(Gone()));
    EXPECT_EQ(pairing.get(), "class Orvo::Connection::Interrupted by class Orvo::System::Canceled");
    EXPECT_EQ(password, u"before");
    ASSERT_TRUE(mounter.until(3));
    EXPECT_EQ(mounter.lines().back(), "disappeared Unit");
}

TEST(MounterScenario, AKilledServiceEndsEverythingTheApplicationWasToldAbout) {
    Simulated service;
    Listener mounter;
    auto& sim = service.sim();
    ASSERT_NO_FATAL_FAILURE(Mount(mounter, service));
    ASSERT_TRUE(sim.available({ScenarioChannel + 1, "Dock", "usb:1"}));
    ASSERT_TRUE(mounter.until(4));

    sim.stop();
    ASSERT_TRUE(mounter.until(8));
    Lines const lines = mounter.lines();
    EXPECT_EQ(Lines(lines.begin() + 4, lines.begin() + 6),
              (Lines{"disconnected 1", "disappeared Unit"}));
    Lines channels(lines.begin() + 6, lines.end());
    std::sort(channels.begin(), channels.end());
    EXPECT_EQ(channels, (Lines{"unavailable 1", "unavailable 2"}));

    auto& link = dynamic_cast<Orvo::Gannet::Connection&>(mounter.connection());
    ASSERT_TRUE(Eventually([&] { return link.alive() == Orvo::Net::Deafmute; }));
    EXPECT_THROW(mounter.shutdown(), Failure::Disconnected);
    EXPECT_EQ(mounter.lines().size(), 8u);
}

// What a Mounter heard, kept where it outlives the Mounter.
struct Heard {
    void operator()(std::string const& line, void const*) {
        std::lock_guard<std::mutex> hold(lock);
        lines.push_back(line);
    }
    Lines all() {
        std::lock_guard<std::mutex> hold(lock);
        return lines;
    }
    std::mutex lock;
    Lines lines;
};

TEST(MounterScenario, AMounterDestroyedWhileItsLinkRunsHearsItsEndAndNothingLater) {
    Simulated service;
    int const late = Listener::Late();
    Heard heard;
    {
        Listener mounter;
        mounter.also = std::ref(heard);
        ASSERT_NO_FATAL_FAILURE(Mount(mounter, service));
        ASSERT_TRUE(mounter.until(3));
    }
    EXPECT_EQ(heard.all(), (Lines{"available 1", "appeared Unit", "connected 1", "disconnected 1",
                                  "disappeared Unit", "unavailable 1"}));
    EXPECT_EQ(Listener::Late(), late) << "a notification reached a Mounter on its way out";
    EXPECT_TRUE(Eventually([&] { return !service.sim().connected(); }));
}

// A notification is still running when the Mounter's destruction begins:
// the link's end waits for it, so it finishes while the Mounter's members
// are all there.
TEST(MounterScenario, ANotificationUnderWayWhenDestructionBeginsFinishesFirst) {
    Simulated service;
    int const late = Listener::Late();
    Heard heard;
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> const released = release.get_future().share();
    auto mounter = std::make_unique<Listener>();
    mounter->also = [&](std::string const& line, void const* object) {
        if (line == "available 2") {
            entered.set_value();
            released.wait();
        }
        heard(line, object);
    };
    ASSERT_NO_FATAL_FAILURE(Mount(*mounter, service));
    ASSERT_TRUE(mounter->until(3));
    ASSERT_TRUE(service.sim().available({ScenarioChannel + 1, "Dock", "usb:1"}));
    entered.get_future().wait();

    auto destroyed = std::async(std::launch::async, [&] { mounter.reset(); });
    // The service sees the link end once the destructor has begun to stop
    // it; the held notification has not returned yet.
    EXPECT_TRUE(Eventually([&] { return !service.sim().connected(); }));
    release.set_value();
    destroyed.get();

    Lines const lines = heard.all();
    auto const at = [&](std::string const& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("available 2"), at("unavailable 2")) << "the held notification finished first";
    EXPECT_LT(at("unavailable 2"), static_cast<std::ptrdiff_t>(lines.size()));
    EXPECT_EQ(Listener::Late(), late);
}

TEST(MounterScenarioDeathTest, ALinkStillRunningAtExitIsShutDownFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Both are left for the process's end, as an application that
            // forgets its shutdown leaves them; the service keeps the link up.
            static Simulated* service = new Simulated;
            static Listener* mounter = new Listener;
            mounter->also = [](std::string const& line, void const*) {
                std::fprintf(stderr, "heard %s\n", line.c_str());
            };
            if (!mounter->startup() || !service->sim().waitForClient(Service::Patience))
                std::_Exit(3);
            std::filesystem::remove_all(service->root());
            service->sim().available({ScenarioChannel, "Transfer", "usb:0"});
            if (!mounter->until(1))
                std::_Exit(4);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "heard available 1\nheard unavailable 1\n");
}
