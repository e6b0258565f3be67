// The remembered paces of stream speeds are the paces the conversions give,
// whichever speed last held a slot, in sixteenths and in 128ths of a km/h.
#include "liborvo/exercise/streampaces.h"
#include "liborvo/system/measure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

template <typename Paces>
void ExpectConvertedPaces(Paces& paces, std::uint32_t raw, double steps = 16.0) {
    SCOPED_TRACE(raw);
    float const kmh = static_cast<float>(raw / steps);
    EXPECT_EQ(Paces::Kmh(raw), kmh);
    Orvo::Duration const perkm = Orvo::Pace::Kmh2PerKm(kmh);
    auto const& got = paces.of(raw);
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

TEST(StreamPaces, SpeedsInOtherStepsAndALargerTable) {
    // The Egret family's 128ths in 4096 slots: speeds 4096 apart share one.
    auto paces = std::make_unique<Orvo::Exercise::StreamPacesIn<128, 4096>>();
    std::uint32_t const speeds[] = {0,    1,    1280,  5376, 1280, 4095,        4096,
                                    8191, 4095, 65535, 0,    1,    0xFFFFFFFFu, 4096};
    for (std::uint32_t raw : speeds)
        ExpectConvertedPaces(*paces, raw, 128.0);
    for (std::uint32_t raw = 0; raw < 12000; raw += 13)
        ExpectConvertedPaces(*paces, raw, 128.0);
}
