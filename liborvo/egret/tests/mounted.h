// The Egret monitor mounted through the device-service simulator's Egret
// emulator, for the tests of each Egret feature: a mounter that keeps the
// monitors the link connects, and a fixture that attaches one Egret.
#pragma once

#include "liborvo/connection/exception.h"
#include "liborvo/egret/monitor.h"
#include "liborvo/monitor/mounter.h"
#include "liborvo/monitor/tests/connected.h"
#include "liborvo/system/tests/scratch.h"
#include "tools/orvod-sim/egret.h"
#include "tools/orvod-sim/simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace O = Orvo;
using orvodsim::EgretDevice;

namespace {

constexpr std::chrono::seconds EgretPatience{20};
constexpr std::uint64_t EgretChannel = 0x0102;
orvodsim::Bytes const EgretAddress{0x0a, 0x1b, 0x2c};

class EgretListener : public MountTest::Connected {
public:
    EgretListener() : Connected(EgretPatience) {}
};

// An Egret of release 71204 with `files` exercise files.
orvodsim::Mount EgretMount(std::uint8_t key, orvodsim::Bytes const& address, std::uint8_t files) {
    orvodsim::Mount mount;
    mount.session = EgretChannel;
    mount.key[7] = key;
    mount.linkType = 1;
    mount.monitorType = 9;
    mount.address = address;
    mount.identification = orvodsim::FinchDevice::identification({0x04, 0x12, 0x07, 0x00}, files);
    return mount;
}

class EgretMounted : public ::testing::Test {
protected:
    void SetUp() override {
        sim.setEmulator(1, 9, [this](orvodsim::Mount const& mount) -> std::unique_ptr<orvodsim::Device> {
            // The second unit of a test is another Egret.
            if (mount.key[7] == 2)
                return std::make_unique<orvodsim::SharedDevice>(other);
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        sim.start();
        mounter = std::make_unique<EgretListener>();
        ASSERT_TRUE(mounter->startup());
        ASSERT_TRUE(sim.waitForClient(EgretPatience));
        ASSERT_TRUE(sim.available({EgretChannel, "Transfer", "usb:0"}));
        orvodsim::Unit seen;
        seen.session = EgretChannel;
        seen.address = EgretAddress;
        seen.identifier = "Egret";
        ASSERT_TRUE(sim.appear(seen));
    }
    void TearDown() override { mounter.reset(); }

    O::Egret::Monitor& attach(std::uint8_t files = 3, std::uint8_t key = 1) {
        EXPECT_TRUE(sim.attach(EgretMount(key, EgretAddress, files)));
        auto* const egret = dynamic_cast<O::Egret::Monitor*>(mounter->monitor(key));
        if (!egret)
            throw std::runtime_error("no Egret mounted");
        return *egret;
    }

    // The record count of every exchange the simulator has answered.
    std::vector<std::size_t> exchanges() const {
        std::lock_guard<std::mutex> hold(exchangesLock_);
        return exchanges_;
    }
    // The record counts of the exchanges sent while `call` ran.
    template <typename Call>
    std::vector<std::size_t> Sent(Call const& call) {
        std::size_t const before = exchanges().size();
        call();
        std::vector<std::size_t> const all = exchanges();
        return std::vector<std::size_t>(all.begin() + static_cast<std::ptrdiff_t>(before),
                                        all.end());
    }

    Scratch registry{"ORVO_REGISTRY_ROOT"};
    std::shared_ptr<EgretDevice> unit = std::make_shared<EgretDevice>();
    std::shared_ptr<EgretDevice> other = std::make_shared<EgretDevice>();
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
    std::unique_ptr<EgretListener> mounter;
};

} // namespace
