// A Dunlin mounted through the device-service simulator's emulator: a
// fixture that attaches one unit with a given number of stored files and
// hands back the monitor the link built, and what the tests of its messages
// share.
#pragma once

#include "liborvo/curlew/tests/family.h"
#include "liborvo/dunlin/monitor.h"
#include "liborvo/petrel/message.h"
#include "tools/orvod-sim/dunlin.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace DunlinTest {

namespace O = Orvo;
namespace cw = orvodsim::curlew;
namespace dl = orvodsim::dunlin;
using CurlewFamilyTest::CauseOf;
using CurlewFamilyTest::Patience;
using orvodsim::Bytes;

// `payload` handed to `reply` as the unit would send it, behind its code.
inline void Feed(O::Petrel::Reply& reply, Bytes const& payload) {
    O::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                             static_cast<unsigned char>(reply.code() >> 8)};
    message.append(payload.begin(), payload.end());
    reply.parse(message);
}

// The payload a command sends.
inline Bytes Sent(O::Petrel::Command const& command) {
    return Bytes(command.data(), command.data() + command.length());
}

class Mounted : public ::testing::Test {
protected:
    void SetUp() override {
        sim.setEmulator(0, 3, [this](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        sim.start();
        mounter = std::make_unique<CurlewFamilyTest::Listener>();
        ASSERT_TRUE(mounter->startup());
        ASSERT_TRUE(sim.waitForClient(Patience));
        ASSERT_TRUE(sim.available({CurlewFamilyTest::Channel, "Transfer", "usb:0"}));
    }
    void TearDown() override { mounter.reset(); }

    // The monitor the link mounted for a unit with `files` stored, under
    // its own `key`.
    O::Dunlin::Monitor& attach(std::uint8_t files = 0, unsigned release = 20682,
                               std::uint8_t key = 1) {
        orvodsim::Mount mount;
        mount.session = CurlewFamilyTest::Channel;
        mount.key[7] = key;
        mount.linkType = 0;
        mount.monitorType = 3;
        mount.identification =
            orvodsim::CurlewDevice::identification(CurlewFamilyTest::ReleaseDigits(release), files);
        EXPECT_TRUE(sim.attach(mount));
        auto* const monitor = dynamic_cast<O::Dunlin::Monitor*>(mounter->monitor(key));
        if (!monitor)
            throw std::runtime_error("not a Dunlin monitor");
        identity = mount.identity();
        return *monitor;
    }

    // The requests the unit was sent, each as its code and payload.
    std::vector<std::pair<unsigned, Bytes>> Asked() const {
        std::vector<std::pair<unsigned, Bytes>> requests;
        for (orvodsim::Logged const& logged : unit->log())
            requests.emplace_back(logged.code, logged.payload);
        return requests;
    }

    Scratch registry{"ORVO_REGISTRY_ROOT"};
    std::shared_ptr<orvodsim::DunlinDevice> unit = std::make_shared<orvodsim::DunlinDevice>();
    orvodsim::Simulator sim;
    std::unique_ptr<CurlewFamilyTest::Listener> mounter;
    orvodsim::Identity identity{};
};

} // namespace DunlinTest
