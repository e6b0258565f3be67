// The Heron monitor mounted through the device-service simulator's Heron
// emulator, for the tests of each Heron feature: a mounter that keeps the
// monitors the link connects, and a fixture that attaches one Heron.
#pragma once

#include "liborvo/connection/exception.h"
#include "liborvo/heron/monitor.h"
#include "liborvo/monitor/mounter.h"
#include "liborvo/monitor/tests/connected.h"
#include "liborvo/system/tests/scratch.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace O = Orvo;
using orvodsim::Civil;
using orvodsim::HeronDevice;

namespace {

constexpr std::chrono::seconds Patience{20};
constexpr std::uint64_t Channel = 0x0102;
orvodsim::Bytes const Address{0x0a, 0x1b, 0x2c};

// Keeps the monitors the link reports connected.
class Listener : public MountTest::Connected {
public:
    Listener() : Connected(Patience) {}
};

orvodsim::Mount Heron(std::uint8_t key, orvodsim::Bytes const& address, std::uint8_t files = 3) {
    orvodsim::Mount mount;
    mount.session = Channel;
    mount.key[7] = key;
    mount.linkType = 1;
    mount.monitorType = 7;
    mount.address = address;
    mount.identification = orvodsim::Bytes(59, 0);
    // Release digits, least significant first, then the exercise count.
    orvodsim::Bytes const release{0x05, 0x04, 0x03, 0x02, files};
    std::copy(release.begin(), release.end(), mount.identification.begin() + 2);
    return mount;
}

class Mounted : public ::testing::Test {
protected:
    void SetUp() override {
        sim.setEmulator(1, 7, [this](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        sim.start();
        mounter = std::make_unique<Listener>();
        ASSERT_TRUE(mounter->startup());
        ASSERT_TRUE(sim.waitForClient(Patience));
        ASSERT_TRUE(sim.available({Channel, "Transfer", "usb:0"}));
        orvodsim::Unit seen;
        seen.session = Channel;
        seen.address = Address;
        seen.identifier = "Heron";
        ASSERT_TRUE(sim.appear(seen));
    }
    void TearDown() override { mounter.reset(); }

    O::Heron::Monitor& attach(std::uint8_t files = 3) {
        EXPECT_TRUE(sim.attach(Heron(1, Address, files)));
        auto* const heron = dynamic_cast<O::Heron::Monitor*>(mounter->monitor(1));
        if (!heron)
            throw std::runtime_error("no Heron mounted");
        return *heron;
    }

    // The codes the unit was sent since the log was last cleared.
    std::vector<unsigned> Codes() const {
        std::vector<unsigned> codes;
        for (orvodsim::Logged const& logged : unit->log())
            codes.push_back(logged.code);
        return codes;
    }

    // The record count of every exchange the simulator has answered.
    std::vector<std::size_t> exchanges() const {
        std::lock_guard<std::mutex> hold(exchangesLock_);
        return exchanges_;
    }

    Scratch registry{"ORVO_REGISTRY_ROOT"};
    std::shared_ptr<HeronDevice> unit = std::make_shared<HeronDevice>();
    mutable std::mutex exchangesLock_;
    std::vector<std::size_t> exchanges_;
    // It reports each exchange before it answers it.
    orvodsim::Simulator sim{orvodsim::Options{0, "", [this](std::string const& line) {
                                                  std::string const lead = "exchange with ";
                                                  if (line.compare(0, lead.size(), lead) != 0)
                                                      return;
                                                  std::lock_guard<std::mutex> hold(exchangesLock_);
                                                  exchanges_.push_back(
                                                      std::stoul(line.substr(lead.size())));
                                              }}};
    std::unique_ptr<Listener> mounter;
};

template <typename Call>
std::string Cause(Call const& call) {
    try {
        call();
    } catch (O::Connection::Exception const& e) {
        return e.cause() ? e.cause()->name() : "no cause";
    }
    return "nothing thrown";
}

} // namespace
