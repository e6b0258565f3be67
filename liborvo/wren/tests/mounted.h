// The Wren monitors mounted through the device-service simulator's Wren
// emulator, for the tests of each feature: a fixture that attaches one Wren
// of a given firmware release, colour code and number of stored files.
#pragma once

#include "liborvo/connection/exception.h"
#include "liborvo/monitor/tests/connected.h"
#include "liborvo/system/tests/scratch.h"
#include "liborvo/wren/monitor.h"
#include "tools/orvod-sim/simulator.h"
#include "tools/orvod-sim/wren.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace WrenTest {

namespace O = Orvo;
namespace wr = orvodsim::wren;
using orvodsim::WrenDevice;

constexpr std::chrono::seconds Patience{20};
constexpr std::uint64_t Channel = 0x0105;
constexpr std::uint32_t First = 26181, Second = 26182;

class Listener : public MountTest::Connected {
public:
    Listener() : Connected(Patience) {}
};

class Mounted : public ::testing::Test {
protected:
    void SetUp() override {
        sim.setEmulator(0, 5, [this](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        sim.start();
        mounter = std::make_unique<Listener>();
        ASSERT_TRUE(mounter->startup());
        ASSERT_TRUE(sim.waitForClient(Patience));
        ASSERT_TRUE(sim.available({Channel, "Transfer", "usb:0"}));
    }
    void TearDown() override { mounter.reset(); }

    // The n-th Wren mounted in this test (`key`, from 1).
    O::Wren::Monitor& attach(std::uint32_t release = First, std::uint8_t files = 0,
                             std::uint8_t colour = 1, std::uint8_t key = 1) {
        orvodsim::Mount mount;
        mount.session = Channel;
        mount.key[7] = key;
        mount.linkType = 0;
        mount.monitorType = 5;
        mount.identification = WrenDevice::identification(release, files, colour);
        EXPECT_TRUE(sim.attach(mount));
        auto* const wren = dynamic_cast<O::Wren::Monitor*>(mounter->monitor(key));
        if (!wren)
            throw std::runtime_error("no Wren mounted");
        return *wren;
    }

    std::vector<unsigned> Codes() const {
        std::vector<unsigned> codes;
        for (orvodsim::Logged const& logged : unit->log())
            codes.push_back(logged.code);
        return codes;
    }

    Scratch registry{"ORVO_REGISTRY_ROOT"};
    std::shared_ptr<WrenDevice> unit = std::make_shared<WrenDevice>();
    orvodsim::Simulator sim;
    std::unique_ptr<Listener> mounter;
};

// The class name of the cause of the connection exception `call` throws.
template <typename Call>
std::string Cause(Call const& call) {
    try {
        call();
    } catch (O::Connection::Exception const& e) {
        return e.cause() ? e.cause()->name() : "no cause";
    }
    return "nothing thrown";
}

} // namespace WrenTest
