// The remembered paces of stream speeds are the paces the conversions give,
// whichever speed last held a slot.
#include "liborvo/exercise/streampaces.h"
#include "liborvo/system/measure.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

void ExpectConvertedPaces(Orvo::Exercise::StreamPaces& paces, std::uint32_t sixteenths) {
    SCOPED_TRACE(sixteenths);
    float const kmh = static_cast<float>(sixteenths / 16.0);
    EXPECT_EQ(Orvo::Exercise::StreamPaces::Kmh(sixteenths), kmh);
    Orvo::Duration const perkm = Orvo::Pace::Kmh2PerKm(kmh);
    Orvo::Exercise::StreamPaces::Paces const& got = paces.of(sixteenths);
    EXPECT_EQ(static_cast<long long>(got.perkm), static_cast<long long>(perkm));
    EXPECT_EQ(static_cast<long long>(got.permile),
              static_cast<long long>(Orvo::Pace::PerKm2PerMile(perkm)));
}

} // namespace

TEST(StreamPaces, SameAsTheConversionsForEverySpeedInAnyOrder) {
    Orvo::Exercise::StreamPaces paces;
    // Standing still, slow, fast, the widest raw values, and speeds that
    // share a slot, each asked again after another took the slot.
    std::uint32_t const speeds[] = {0,    1,    192,  1,    0x3FFF,     0xFFFFFFFFu, 0,
                                    4096, 5120, 4096, 192,  1216,       192,         0x3FFF,
                                    7,    1031, 7,    1031, 0xFFFFFFFFu};
    for (std::uint32_t sixteenths : speeds)
        ExpectConvertedPaces(paces, sixteenths);
    for (std::uint32_t sixteenths = 0; sixteenths < 3000; sixteenths += 7)
        ExpectConvertedPaces(paces, sixteenths);
}
