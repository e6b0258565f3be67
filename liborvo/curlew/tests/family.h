// A Curlew-family unit mounted through the device-service simulator's
// emulator, for the tests of the models that share it: a fixture that
// attaches one unit of a given monitor type, firmware release and number of
// stored files, and hands back the monitor the link built.
#pragma once

#include "liborvo/connection/exception.h"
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

namespace CurlewFamilyTest {

namespace O = Orvo;
namespace cw = orvodsim::curlew;
using orvodsim::CurlewDevice;

constexpr std::chrono::seconds Patience{20};
constexpr std::uint64_t Channel = 0x0102;

class Listener : public MountTest::Connected {
public:
    Listener() : Connected(Patience) {}
};

// Release digits as the identification record carries them: BCD, least
// significant pair first.
inline std::array<std::uint8_t, 4> ReleaseDigits(unsigned release) {
    std::array<std::uint8_t, 4> digits{};
    for (auto& pair : digits) {
        unsigned const two = release % 100;
        pair = static_cast<std::uint8_t>((two / 10) << 4 | (two % 10));
        release /= 100;
    }
    return digits;
}

// Units of `model` answer under (0, `monitorType`).
template <CurlewDevice::Model model, std::uint32_t monitorType>
class Family : public ::testing::Test {
protected:
    void SetUp() override {
        sim.setEmulator(0, monitorType, [this](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        sim.start();
        mounter = std::make_unique<Listener>();
        ASSERT_TRUE(mounter->startup());
        ASSERT_TRUE(sim.waitForClient(Patience));
        ASSERT_TRUE(sim.available({Channel, "Transfer", "usb:0"}));
    }
    void TearDown() override { mounter.reset(); }

    // The monitor the link mounted for a unit with `files` stored, cast to
    // `Monitor`; throws when it is none.
    template <typename Monitor>
    Monitor& attach(unsigned release, std::uint8_t files = 0, std::uint8_t key = 1) {
        orvodsim::Mount mount;
        mount.session = Channel;
        mount.key[7] = key;
        mount.linkType = 0;
        mount.monitorType = monitorType;
        mount.identification = CurlewDevice::identification(ReleaseDigits(release), files);
        EXPECT_TRUE(sim.attach(mount));
        auto* const monitor = dynamic_cast<Monitor*>(mounter->monitor(key));
        if (!monitor)
            throw std::runtime_error("not the monitor expected");
        return *monitor;
    }

    std::vector<unsigned> Codes() const {
        std::vector<unsigned> codes;
        for (orvodsim::Logged const& logged : unit->log())
            codes.push_back(logged.code);
        return codes;
    }

    Scratch registry{"ORVO_REGISTRY_ROOT"};
    std::shared_ptr<CurlewDevice> unit = std::make_shared<CurlewDevice>(model);
    orvodsim::Simulator sim;
    std::unique_ptr<Listener> mounter;
};

// The class name of the cause of the connection exception `call` throws.
template <typename Call>
std::string CauseOf(Call const& call) {
    try {
        call();
    } catch (O::Connection::Exception const& e) {
        return e.cause() ? e.cause()->name() : "no cause";
    }
    return "nothing thrown";
}

} // namespace CurlewFamilyTest
