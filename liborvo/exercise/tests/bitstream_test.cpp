// The bit reader takes any width at any bit position as the bits one by one
// give it, up to the last bit of the stream.
#include "liborvo/exercise/bitstream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::uint32_t BitByBit(Orvo::Exercise::BitReader const& in, std::uint64_t at, unsigned int width) {
    std::uint32_t v = 0;
    for (unsigned int i = 0; i < width; ++i)
        v = (v << 1) | in.bit(at + i);
    return v;
}

} // namespace

TEST(BitReader, TakesEveryWidthAtEveryPositionAsTheSingleBitsGiveIt) {
    // Twelve bytes of a pattern without repeats, then the eight zero bytes
    // every stream carries behind its bits; sized exactly, so that a read
    // past the padding is a read outside the buffer.
    std::vector<unsigned char> bytes = {0xA5, 0x3C, 0xF0, 0x0F, 0x96, 0x69,
                                        0xC3, 0x5A, 0xE1, 0x1E, 0x87, 0x78};
    std::uint64_t const bits = bytes.size() * 8;
    bytes.resize(bytes.size() + 8, 0);
    for (std::uint64_t at = 0; at <= bits; ++at) {
        for (unsigned int width = 0; width <= 32 && at + width <= bits; ++width) {
            SCOPED_TRACE(testing::Message() << "at " << at << ", width " << width);
            Orvo::Exercise::BitReader in(bytes, bits);
            in.skip(at);
            EXPECT_EQ(in.take(width), BitByBit(in, at, width));
            EXPECT_EQ(in.at(), at + width);
            EXPECT_EQ(in.left(), bits - at - width);
        }
    }
}
