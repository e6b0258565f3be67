// The Plover and Avocet monitors mounted through the device-service
// simulator's Plover emulator: a mounter that keeps the monitors the link
// connects, and a fixture that attaches one unit and can tell it of a new
// state value.
#pragma once

#include "liborvo/avocet/monitor.h"
#include "liborvo/connection/exception.h"
#include "liborvo/monitor/mounter.h"
#include "liborvo/monitor/tests/connected.h"
#include "liborvo/plover/monitor.h"
#include "liborvo/system/tests/scratch.h"
#include "tools/orvod-sim/plover.h"
#include "tools/orvod-sim/simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace O = Orvo;
using orvodsim::PloverDevice;

namespace {

constexpr std::chrono::seconds PloverPatience{20};
constexpr std::uint64_t PloverChannel = 0x0203;

// Firmware releases either side of the Avocet's first, as the
// identification's BCD bytes 2-5.
using PloverRelease = std::uint8_t const[4];
PloverRelease PloverLast = {0x03, 0x12, 0x07, 0x00};   // 71203
PloverRelease AvocetFirst = {0x04, 0x12, 0x07, 0x00};  // 71204

class PloverListener : public MountTest::Connected {
public:
    PloverListener() : Connected(PloverPatience) {}
};

class PloverMounted : public ::testing::Test {
protected:
    void SetUp() override {
        sim.setEmulator(2, 10, [this](orvodsim::Mount const&) -> std::unique_ptr<orvodsim::Device> {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        sim.start();
        mounter = std::make_unique<PloverListener>();
        ASSERT_TRUE(mounter->startup());
        ASSERT_TRUE(sim.waitForClient(PloverPatience));
        ASSERT_TRUE(sim.available({PloverChannel, "Transfer", "usb:0"}));
        orvodsim::Unit seen;
        seen.session = PloverChannel;
        seen.identifier = "Plover";
        ASSERT_TRUE(sim.appear(seen));
    }
    void TearDown() override { mounter.reset(); }

    orvodsim::Mount Mountable(std::uint8_t key, PloverRelease& release, std::uint8_t files,
                              orvodsim::Bytes const& address = {}) {
        orvodsim::Mount m;
        m.session = PloverChannel;
        m.key[7] = key;
        m.linkType = 2;
        m.monitorType = 10;
        m.address = address;
        m.identification = orvodsim::FinchDevice::identification(release, files);
        m.state = 1;
        return m;
    }

    // Mounts the next unit (the n-th of the test) with its state value 1.
    O::Monitor::Abstract& attach(orvodsim::Mount const& m) {
        EXPECT_TRUE(sim.attach(m));
        mount = m;
        O::Monitor::Abstract* const monitor = mounter->monitor(++mounted);
        if (!monitor)
            throw std::runtime_error("nothing mounted");
        return *monitor;
    }
    O::Plover::Monitor& plover(std::uint8_t files) {
        auto* const p = dynamic_cast<O::Plover::Monitor*>(
            &attach(Mountable(static_cast<std::uint8_t>(mounted + 1), PloverLast, files)));
        if (!p)
            throw std::runtime_error("no Plover mounted");
        return *p;
    }
    O::Avocet::Monitor& avocet(std::uint8_t files) {
        auto* const a = dynamic_cast<O::Avocet::Monitor*>(
            &attach(Mountable(static_cast<std::uint8_t>(mounted + 1), AvocetFirst, files)));
        if (!a)
            throw std::runtime_error("no Avocet mounted");
        return *a;
    }

    // Tells the last unit mounted of a new state value and waits until its
    // monitor holds it.
    void Restate(O::Monitor::Abstract const& monitor, std::uint64_t value) {
        ASSERT_TRUE(sim.state(mount.identity(), 0, value));
        auto const deadline = std::chrono::steady_clock::now() + PloverPatience;
        while (monitor.state() != static_cast<long long>(value)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the state never came";
            std::this_thread::yield();
        }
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
    std::vector<std::size_t> exchanges() const {
        std::lock_guard<std::mutex> hold(exchangesLock_);
        return exchanges_;
    }

    Scratch registry{"ORVO_REGISTRY_ROOT"};
    std::shared_ptr<PloverDevice> unit = std::make_shared<PloverDevice>();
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
    std::unique_ptr<PloverListener> mounter;
    orvodsim::Mount mount;
    std::size_t mounted = 0;
};

} // namespace
