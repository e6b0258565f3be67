// The C interface's last error is kept per thread and apart from the
// platform layer's last system error.
#include "liborvo/orvo.h"
#include "liborvo/system/error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

TEST(LastError, EachThreadKeepsItsOwnCodeAndStartsAtZero) {
    OrvoSetLastError(7);
    std::uint16_t fresh = 99, kept = 0;
    std::thread([&] {
        fresh = OrvoGetLastError();
        OrvoSetLastError(0xFFFF);
        kept = OrvoGetLastError();
    }).join();
    EXPECT_EQ(fresh, 0u);
    EXPECT_EQ(kept, 0xFFFFu);
    EXPECT_EQ(OrvoGetLastError(), 7u);

    // Two threads storing at the same time never see each other's code.
    std::uint16_t first = 0, second = 0;
    std::thread a([&] {
        for (std::uint16_t i = 1; i < 2000; ++i) {
            OrvoSetLastError(i);
            if (OrvoGetLastError() != i)
                return;
        }
        first = OrvoGetLastError();
    });
    std::thread b([&] {
        for (std::uint16_t i = 1; i < 2000; ++i) {
            OrvoSetLastError(static_cast<std::uint16_t>(i + 30000));
            if (OrvoGetLastError() != i + 30000)
                return;
        }
        second = OrvoGetLastError();
    });
    a.join();
    b.join();
    EXPECT_EQ(first, 1999u);
    EXPECT_EQ(second, 31999u);
    OrvoSetLastError(0);
    EXPECT_EQ(OrvoGetLastError(), 0u);
}

TEST(LastError, IsApartFromTheSystemError) {
    Orvo::System::SetLastError(1287);
    OrvoSetLastError(3);
    EXPECT_EQ(Orvo::System::LastError(), 1287u);
    Orvo::System::SetLastError(5);
    EXPECT_EQ(OrvoGetLastError(), 3u);
    OrvoSetLastError(0);
}
