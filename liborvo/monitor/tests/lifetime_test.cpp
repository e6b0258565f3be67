// Mounted monitors that go while the application is inside one of their
// operations: a Finch download and a Heron listing, each on a thread of its
// own under the monitor's Lock, while the units are detached, their
// channels go, the service stops or the link is cut. Every operation ends,
// either answered or with the link's exception; an application that waits
// in `disconnected` for its own operation is not stuck; the notifications
// keep their order.
#include "liborvo/connection/exception.h"
#include "liborvo/finch/monitor.h"
#include "liborvo/heron/monitor.h"
#include "liborvo/monitor/lock.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/finchfile.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/heronfile.h"

#include "service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>

using Service::Eventually;
using Service::Lines;
using Service::Listener;
using Service::Simulated;

namespace {

constexpr std::uint64_t FinchChannel = 1;
constexpr std::uint64_t HeronChannel = 2;
orvodsim::Bytes const FinchAddress{0x0f, 0x01};
orvodsim::Bytes const HeronAddress{0x0e, 0x02};

// How the units go in a round.
enum class UnitGoing { Detached, ChannelGone, ServiceStops, LinkCut };

orvodsim::Unit LifetimeUnit(std::uint64_t session, orvodsim::Bytes const& address,
                            char const* identifier) {
    orvodsim::Unit unit;
    unit.session = session;
    unit.address = address;
    unit.identifier = identifier;
    return unit;
}

orvodsim::Mount LifetimeFinch() {
    static std::uint8_t const release[4] = {0x01, 0x02, 0x03, 0x04};
    orvodsim::Mount mount;
    mount.session = FinchChannel;
    mount.key[7] = 1;
    mount.linkType = 1;
    mount.monitorType = 6;
    mount.address = FinchAddress;
    mount.identification = orvodsim::FinchDevice::identification(release, 1);
    return mount;
}

orvodsim::Mount LifetimeHeron() {
    orvodsim::Mount mount;
    mount.session = HeronChannel;
    mount.key[7] = 2;
    mount.linkType = 1;
    mount.monitorType = 7;
    mount.address = HeronAddress;
    mount.identification = orvodsim::Bytes(59, 0);
    // Release digits, least significant first, then the exercise count.
    orvodsim::Bytes const release{0x05, 0x04, 0x03, 0x02, 3};
    std::copy(release.begin(), release.end(), mount.identification.begin() + 2);
    return mount;
}

// The header of a ride, from which the download's exercise is built.
std::vector<unsigned char> LifetimeRideHeader() {
    namespace ride = orvodsim::finch;
    ride::Header h;
    h.flags = ride::kHeartrate;
    h.year = 2024;
    h.month = 5;
    h.day = 1;
    h.hour = 9;
    h.duration = ride::Clock{1, 0, 0, 0};
    h.userMaximum = 187;
    orvodsim::Bytes const file = ride::File(h).build();
    return std::vector<unsigned char>(file.begin(), file.begin() + 116);
}

// Where `line` stands in `lines`; lines.size() when it is not there.
std::size_t LineAt(Lines const& lines, std::string const& line) {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

// What an operation ended with: "answered", the link's exception, "gone"
// when the unit went before it began, or anything else, which fails the
// round.
template <typename Operation>
std::string OperationEnding(Operation const& operation) {
    try {
        if (!operation())
            return "gone";
        return "answered";
    } catch (Orvo::Connection::Exception const&) {
        return "link";
    } catch (Orvo::Exception::Abstract const& e) {
        return e.name();
    } catch (std::exception const& e) {
        return e.what();
    }
}

// The application's side of one unit in a round: the monitor it was given,
// until `disconnected`, and its operation's end, for which `disconnected`
// may wait.
struct OperatedUnit {
    std::mutex lock;
    Orvo::Monitor::Abstract* monitor = nullptr;
    std::shared_future<std::string> ending;

    // The monitor's Lock, taken while the application still holds the
    // monitor; none once `disconnected` has taken it away.
    std::unique_ptr<Orvo::Monitor::Lock> take() {
        std::lock_guard<std::mutex> hold(lock);
        if (!monitor)
            return nullptr;
        return std::make_unique<Orvo::Monitor::Lock>(*monitor);
    }
};

class Lifetime : public ::testing::Test {
protected:
    void SetUp() override {
        // A file of 450 chunks: long enough that a cut often falls inside.
        orvodsim::Bytes file(49500);
        std::iota(file.begin(), file.end(), std::uint8_t(3));
        finch->addFile(file);
        orvodsim::heronfile::Header listed;
        listed.start = {2021, 6, 5, 7, 30, 0};
        orvodsim::Bytes const heronFile = orvodsim::heronfile::write(listed, {});
        heron->setFiles({heronFile, heronFile, heronFile});
        service.sim().setEmulator(1, 6, [this](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(finch);
        });
        service.sim().setEmulator(1, 7, [this](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(heron);
        });
    }

    Simulated service;
    std::shared_ptr<orvodsim::FinchDevice> finch = std::make_shared<orvodsim::FinchDevice>();
    std::shared_ptr<orvodsim::HeronDevice> heron = std::make_shared<orvodsim::HeronDevice>();
};

} // namespace

TEST_F(Lifetime, UnitsThatGoDuringAnOperationEndItWithTheLinksException) {
    auto& sim = service.sim();
    std::vector<unsigned char> const header = LifetimeRideHeader();
    unsigned clients = 0;
    for (int round = 0; round < 200; ++round) {
        auto const going = static_cast<UnitGoing>(round % 4);
        // Every other run of the four the answers are held back, so that
        // both operations surely wait in an exchange when the units go.
        bool const held = (round / 4) % 2 == 1;
        SCOPED_TRACE("round " + std::to_string(round));
        auto const latency = std::chrono::milliseconds(held ? 3600000 : 0);
        finch->setLatency(latency);
        heron->setLatency(latency);

        OperatedUnit finchSide, heronSide;
        Listener mounter;
        mounter.also = [&](std::string const& line, void const* object) {
            auto* const monitor = static_cast<Orvo::Monitor::Abstract*>(const_cast<void*>(object));
            OperatedUnit* const side =
                line == "connected 1" || line == "disconnected 1"   ? &finchSide
                : line == "connected 2" || line == "disconnected 2" ? &heronSide
                                                                    : nullptr;
            if (!side)
                return;
            std::shared_future<std::string> ending;
            {
                std::lock_guard<std::mutex> hold(side->lock);
                if (line.compare(0, 9, "connected") == 0) {
                    side->monitor = monitor;
                    return;
                }
                // The application drops the monitor here; a Lock taken
                // before keeps it until released.
                side->monitor = nullptr;
                ending = side->ending;
            }
            // The Finch's application waits for its own operation before it
            // lets the monitor go; the Heron's does not.
            if (side == &finchSide && ending.valid())
                ending.wait_for(Service::Patience);
        };
        ASSERT_TRUE(mounter.startup());
        ASSERT_TRUE(sim.waitForClient(Service::Patience, ++clients));
        ASSERT_TRUE(sim.available({FinchChannel, "Transfer", "usb:0"}));
        ASSERT_TRUE(sim.available({HeronChannel, "Dock", "usb:1"}));
        ASSERT_TRUE(sim.appear(LifetimeUnit(FinchChannel, FinchAddress, "Finch")));
        ASSERT_TRUE(sim.appear(LifetimeUnit(HeronChannel, HeronAddress, "Heron")));
        ASSERT_TRUE(sim.attach(LifetimeFinch()));
        ASSERT_TRUE(sim.attach(LifetimeHeron()));
        ASSERT_TRUE(mounter.until(6));

        unsigned const finchAsked = finch->count(178);
        unsigned const heronAsked = heron->count(179);
        for (OperatedUnit* side : {&finchSide, &heronSide}) {
            std::lock_guard<std::mutex> hold(side->lock);
            ASSERT_NE(side->monitor, nullptr);
        }
        {
            std::lock_guard<std::mutex> hold(finchSide.lock);
            auto* const unit = dynamic_cast<Orvo::Finch::Monitor*>(finchSide.monitor);
            ASSERT_NE(unit, nullptr);
            finchSide.ending = std::async(std::launch::async, [unit, &header, &finchSide] {
                                   return OperationEnding([&] {
                                       auto const lock = finchSide.take();
                                       if (!lock)
                                           return false;
                                       Orvo::Finch::Exercise const exercise(header, 0);
                                       std::vector<unsigned char> bytes;
                                       unit->download(exercise, bytes);
                                       return true;
                                   });
                               }).share();
        }
        {
            std::lock_guard<std::mutex> hold(heronSide.lock);
            auto* const unit = dynamic_cast<Orvo::Heron::Monitor*>(heronSide.monitor);
            ASSERT_NE(unit, nullptr);
            heronSide.ending = std::async(std::launch::async, [unit, &heronSide] {
                                   return OperationEnding([&] {
                                       auto const lock = heronSide.take();
                                       if (!lock)
                                           return false;
                                       unit->exercises();
                                       return true;
                                   });
                               }).share();
        }
        if (held) {
            ASSERT_TRUE(Eventually(
                [&] { return finch->count(178) > finchAsked && heron->count(179) > heronAsked; }));
        }

        switch (going) {
        case UnitGoing::Detached:
            ASSERT_TRUE(sim.detach(LifetimeFinch().identity()));
            ASSERT_TRUE(sim.detach(LifetimeHeron().identity()));
            break;
        case UnitGoing::ChannelGone:
            ASSERT_TRUE(sim.unavailable(FinchChannel));
            ASSERT_TRUE(sim.unavailable(HeronChannel));
            break;
        case UnitGoing::ServiceStops:
            sim.stop();
            break;
        case UnitGoing::LinkCut:
            ASSERT_TRUE(sim.reset());
            break;
        }
        for (OperatedUnit* side : {&finchSide, &heronSide}) {
            if (side->ending.wait_for(Service::Patience) != std::future_status::ready) {
                // An operation the going did not end: nothing can be torn
                // down under it.
                ADD_FAILURE() << "an operation is still waiting";
                std::abort();
            }
            std::string const ending = side->ending.get();
            if (held)
                EXPECT_EQ(ending, "link");
            else
                EXPECT_TRUE(ending == "answered" || ending == "link" || ending == "gone") << ending;
        }
        if (going == UnitGoing::Detached) {
            ASSERT_TRUE(Eventually([&] {
                Lines const lines = mounter.lines();
                return LineAt(lines, "disconnected 1") < lines.size() &&
                       LineAt(lines, "disconnected 2") < lines.size();
            }));
        }
        mounter.close();

        // Per unit: connected, disconnected, the unit's disappearance, its
        // channel's end, each once and in this order.
        Lines const lines = mounter.lines();
        struct Order {
            char const* connected;
            char const* disconnected;
            char const* disappeared;
            char const* unavailable;
        } const orders[] = {
            {"connected 1", "disconnected 1", "disappeared Finch", "unavailable 1"},
            {"connected 2", "disconnected 2", "disappeared Heron", "unavailable 2"},
        };
        for (Order const& o : orders) {
            std::size_t const steps[] = {LineAt(lines, o.connected), LineAt(lines, o.disconnected),
                                         LineAt(lines, o.disappeared),
                                         LineAt(lines, o.unavailable)};
            for (std::size_t step : steps)
                EXPECT_LT(step, lines.size());
            EXPECT_TRUE(std::is_sorted(std::begin(steps), std::end(steps))) << o.connected;
            for (char const* line : {o.connected, o.disconnected})
                EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
        }
        if (::testing::Test::HasFailure())
            break;
        if (going == UnitGoing::ServiceStops) {
            sim.start();
            clients = 0;
        }
    }
}
