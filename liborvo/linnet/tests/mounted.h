// The Linnet monitor mounted through the device-service simulator's
// Curlew-family emulator, for the tests of each Linnet feature: a mounter
// that keeps the monitors the link connects, and a fixture that attaches
// one Linnet with a given number of stored files.
#pragma once

#include "liborvo/connection/exception.h"
#include "liborvo/linnet/monitor.h"
#include "liborvo/monitor/mounter.h"
#include "liborvo/monitor/tests/connected.h"
#include "liborvo/system/tests/scratch.h"
#include "tools/orvod-sim/curlew.h"
#include "tools/orvod-sim/simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace O = Orvo;
namespace cw = orvodsim::curlew;
using orvodsim::CurlewDevice;

namespace LinnetTest {

constexpr std::chrono::seconds Patience{20};
constexpr std::uint64_t Channel = 0x0102;
std::array<std::uint8_t, 4> const Release{0x05, 0x04, 0x03, 0x02};

class Listener : public MountTest::Connected {
public:
    Listener() : Connected(Patience) {}
};

inline orvodsim::Mount Linnet(std::uint8_t key, std::uint8_t files) {
    orvodsim::Mount mount;
    mount.session = Channel;
    mount.key[7] = key;
    mount.linkType = 0;
    mount.monitorType = 1;
    mount.identification = CurlewDevice::identification(Release, files);
    return mount;
}

// A record the Linnet stores: file `number`, 2021-06-05 07:30:00, half an
// hour, 300 kcal.
inline cw::LinnetExercise Stored(int number) {
    cw::LinnetExercise e;
    e.number = number;
    e.duration = {0, 30, 0};
    e.date = {2021, 6, 5};
    e.start = {7, 30, 0};
    e.above = {0, 10, 0};
    e.below = {0, 20, 0};
    e.kilocalories = 300;
    e.fat = 35;
    e.average = 150;
    e.highest = 190;
    e.hrmax = 180;
    e.threshold = 160;
    return e;
}

class Mounted : public ::testing::Test {
protected:
    void SetUp() override {
        sim.setEmulator(0, 1, [this](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        sim.start();
        mounter = std::make_unique<Listener>();
        ASSERT_TRUE(mounter->startup());
        ASSERT_TRUE(sim.waitForClient(Patience));
        ASSERT_TRUE(sim.available({Channel, "Transfer", "usb:0"}));
    }
    void TearDown() override { mounter.reset(); }

    // The n-th Linnet mounted in this test (from 1), with `files` stored.
    O::Linnet::Monitor& attach(std::uint8_t files = 0, std::uint8_t key = 1) {
        EXPECT_TRUE(sim.attach(Linnet(key, files)));
        auto* const linnet = dynamic_cast<O::Linnet::Monitor*>(mounter->monitor(key));
        if (!linnet)
            throw std::runtime_error("no Linnet mounted");
        return *linnet;
    }

    // Stores `count` records (file i numbered i) and mounts a Linnet that
    // reports them.
    O::Linnet::Monitor& withFiles(std::uint8_t count) {
        std::vector<orvodsim::Bytes> files;
        for (int i = 0; i < count; ++i)
            files.push_back(cw::packLinnet(Stored(i)));
        unit->setFiles(files);
        return attach(count);
    }

    std::vector<unsigned> Codes() const {
        std::vector<unsigned> codes;
        for (orvodsim::Logged const& logged : unit->log())
            codes.push_back(logged.code);
        return codes;
    }

    Scratch registry{"ORVO_REGISTRY_ROOT"};
    std::shared_ptr<CurlewDevice> unit = std::make_shared<CurlewDevice>();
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

} // namespace LinnetTest
