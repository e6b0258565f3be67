// The Finch test fixture: a device-service simulator with the Finch
// emulator, the link started against it and a Finch mounted on demand.
#pragma once

#include "liborvo/connection/exception.h"
#include "liborvo/finch/monitor.h"
#include "liborvo/monitor/mounter.h"
#include "liborvo/monitor/tests/connected.h"
#include "liborvo/system/tests/scratch.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace O = Orvo;
using orvodsim::Civil;
using orvodsim::FinchDevice;

namespace FinchTest {

constexpr std::chrono::seconds Patience{20};
constexpr std::uint64_t Channel = 0x0102;
orvodsim::Bytes const Address{0x0a, 0x1b, 0x2c};

// Keeps the monitors the link reports connected.
class Listener : public MountTest::Connected {
public:
    Listener() : Connected(Patience) {}
};

std::uint8_t const Release[4] = {0x01, 0x02, 0x03, 0x04};

// A Finch attached with `identification`: by default two files.
inline orvodsim::Mount Finch(std::uint8_t key, orvodsim::Bytes const& address,
                             orvodsim::Bytes const& identification =
                                 FinchDevice::identification(Release, 2)) {
    orvodsim::Mount mount;
    mount.session = Channel;
    mount.key[7] = key;
    mount.linkType = 1;
    mount.monitorType = 6;
    mount.address = address;
    mount.identification = identification;
    return mount;
}

// A simulator with the Finch emulator `unit`, and a Finch mounted on it.
class Mounted : public ::testing::Test {
protected:
    void SetUp() override {
        sim.setEmulator(1, 6, [this](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        sim.start();
        mounter = std::make_unique<Listener>();
        ASSERT_TRUE(mounter->startup());
        ASSERT_TRUE(sim.waitForClient(Patience));
        ASSERT_TRUE(sim.available({Channel, "Transfer", "usb:0"}));
        ASSERT_TRUE(sim.appear(Seen()));
    }
    void TearDown() override { mounter.reset(); }

    orvodsim::Unit Seen() const {
        orvodsim::Unit seen;
        seen.session = Channel;
        seen.address = Address;
        seen.identifier = "Finch";
        return seen;
    }

    // Mounted with the unit's own file count.
    O::Finch::Monitor& attach() {
        EXPECT_TRUE(sim.attach(Finch(1, Address, unit->attachment(Release))));
        O::Monitor::Abstract* const mounted = mounter->monitor(1);
        auto* const finch = dynamic_cast<O::Finch::Monitor*>(mounted);
        if (!finch)
            throw std::runtime_error("no Finch mounted");
        return *finch;
    }

    // The Lock hints of the monitor, once `count` have arrived (or the
    // patience ran out): hints are sent without an answer, so they may
    // arrive after the call that sent them has returned.
    unsigned locksOnceAt(orvodsim::Identity const& identity, unsigned count) {
        auto const until = std::chrono::steady_clock::now() + Patience;
        while (sim.hints(identity).locks < count && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        return sim.hints(identity).locks;
    }

    Scratch registry{"ORVO_REGISTRY_ROOT"};
    std::shared_ptr<FinchDevice> unit = std::make_shared<FinchDevice>();
    orvodsim::Simulator sim;
    std::unique_ptr<Listener> mounter;
};

// The cause's class name of a connection exception that `call` throws.
template <typename Call>
inline std::string Cause(Call const& call) {
    try {
        call();
    } catch (O::Connection::Exception const& e) {
        return e.cause() ? e.cause()->name() : "no cause";
    }
    return "nothing thrown";
}

} // namespace FinchTest
