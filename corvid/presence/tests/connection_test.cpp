// The monitor guard: reservations keep the monitor until the last release,
// invalidation waits for them, and the address text and link type every
// per-device setting and model row is keyed on.
#include "corvid/web/soap/common.h"
#include "corvid/ground/connection.h"
#include "corvid/ground/corvidglobals.h"
#include "corvid/ground/tests/printqstring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Any non-null pointer serves: the guard never dereferences its monitor.
Orvo::Monitor::Abstract* connectionTestMonitor() {
    static int token = 0;
    return reinterpret_cast<Orvo::Monitor::Abstract*>(&token);
}

TEST(ConnectionGuard, InvalidateWithoutReservationForgetsAtOnce) {
    Connection guard(connectionTestMonitor());
    EXPECT_TRUE(guard.connected());
    guard.invalidate();
    EXPECT_FALSE(guard.invalidating());
    EXPECT_FALSE(guard.connected());
    // A late reservation sees the device gone but still counts: its release
    // keeps the count balanced, so a second invalidate does not hang.
    EXPECT_EQ(guard.reserve(), nullptr);
    guard.release();
    guard.invalidate();
    EXPECT_FALSE(guard.connected());
}

TEST(ConnectionGuard, InvalidateWaitsForTheLastRelease) {
    Connection guard(connectionTestMonitor());
    ASSERT_EQ(guard.reserve(), connectionTestMonitor());
    ASSERT_EQ(guard.reserve(), connectionTestMonitor());
    guard.release();

    std::atomic<bool> returned{false};
    std::thread invalidator([&] {
        guard.invalidate();
        returned = true;
    });
    // The invalidator comes to wait for the held reservation; the monitor
    // stays usable meanwhile.
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool waiting = false;
    while (!(waiting = guard.invalidating()) && std::chrono::steady_clock::now() < patience)
        std::this_thread::yield();
    EXPECT_TRUE(waiting) << "invalidate did not wait for the reservation";
    EXPECT_FALSE(returned.load());
    EXPECT_TRUE(guard.connected());

    guard.release();
    invalidator.join();
    EXPECT_TRUE(returned.load());
    EXPECT_FALSE(guard.invalidating());
    EXPECT_FALSE(guard.connected());
    EXPECT_EQ(guard.reserve(), nullptr);
    guard.release();
}

TEST(ConnectionAddressText, BytesAreTwoLowerCaseHexDigitsJoinedWithColons) {
    const struct {
        std::vector<unsigned char> bytes;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{0}, "00"},
        {{0, 26, 255}, "00:1a:ff"},
        {{0, 26, 255, 3}, "00:1a:ff:03"},
        {{0xab, 0xcd, 0xef, 0x01, 0x23, 0x45}, "ab:cd:ef:01:23:45"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Common::addressText(c.bytes), QString::fromLatin1(c.text)) << c.text;
}

TEST(ConnectionLinkType, AddressThenExactModelDecides) {
    using namespace CorvidGlobals::LinkType;
    const struct {
        bool hasAddress;
        const char* model;
        Type expected;
    } cases[] = {
        {true, "Plover", Grommet},  {true, "Ibis", Grommet},   {false, "Plover", Tethra},
        {false, "plover", Ferrule}, {false, "Plover ", Ferrule}, {false, "Ibis", Ferrule},
        {false, "", Ferrule},
    };
    for (const auto& c : cases)
        EXPECT_EQ(of(c.hasAddress, QString::fromLatin1(c.model)), c.expected)
            << c.hasAddress << " " << c.model;
}

} // namespace
