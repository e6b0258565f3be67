// The bitmap entries of the C interface: the one format, pixels set and
// walked row by row, positions outside the picture refused unchanged, and
// the delete that, unlike the others, reports a null picture.
#include "liborvo/logo/monochrome.h"
#include "liborvo/orvo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

struct CapiBitmapWalk {
    std::vector<std::pair<unsigned, unsigned>> at;
    std::vector<int> pixels;
    // The largest size_t, an index no walk here reaches, so by default the visitor never asks to
    // stop.
    std::size_t stopAt = static_cast<std::size_t>(-1);
};

int CapiBitmapVisit(const uint8_t* pixel, unsigned int x, unsigned int y, void* user) {
    auto* walk = static_cast<CapiBitmapWalk*>(user);
    walk->at.emplace_back(x, y);
    walk->pixels.push_back(*pixel);
    // The position was recorded first, so size() - 1 is the index of this call. The call at
    // `stopAt` is still recorded and then returns 0 to end the walk.
    return walk->at.size() - 1 != walk->stopAt;
}

TEST(CapiBitmap, OnlyTheMonochromeFormatIsMade) {
    for (unsigned int const format : {0u, 2u, 255u}) {
        // Cleared each round, so that the 0 expected below shows the refusal itself sets no code.
        OrvoSetLastError(0);
        EXPECT_EQ(OrvoCreateBitmap(format, 3, 2), nullptr) << format;
        EXPECT_EQ(OrvoGetLastError(), 0) << format;
    }
    void* const bitmap = OrvoCreateBitmap(1, 64, 24);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(OrvoGetBitmapFormat(bitmap), 1u);
    EXPECT_EQ(OrvoGetBitmapFormat(nullptr), 0u);
    uint16_t width = 0, height = 0, size = 0;
    uint8_t bpp = 0;
    ASSERT_TRUE(OrvoGetBitmapWidth(bitmap, &width));
    ASSERT_TRUE(OrvoGetBitmapHeight(bitmap, &height));
    ASSERT_TRUE(OrvoGetBitmapSize(bitmap, &size));
    ASSERT_TRUE(OrvoGetBitmapBpp(bitmap, &bpp));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 24);
    EXPECT_EQ(size, 64 * 24);
    EXPECT_EQ(bpp, 1);
    EXPECT_TRUE(OrvoDeleteBitmap(bitmap));
    // A size beyond 16 bits is cut.
    void* const wide = OrvoCreateBitmap(1, 512, 256);
    ASSERT_TRUE(OrvoGetBitmapSize(wide, &size));
    // 512 * 256 is 131072, twice 65536, so the expected value is 0.
    EXPECT_EQ(size, static_cast<uint16_t>(512u * 256u));
    EXPECT_TRUE(OrvoDeleteBitmap(wide));
}

TEST(CapiBitmap, PixelsAreWalkedRowByRowAndOutsidePositionsChangeNothing) {
    void* const bitmap = OrvoCreateBitmap(1, 3, 2);
    ASSERT_NE(bitmap, nullptr);
    uint16_t size = 0;
    ASSERT_TRUE(OrvoGetBitmapSize(bitmap, &size));
    EXPECT_EQ(size, 6);
    // Written as 7, a dark pixel is expected back as 1 in the walk below.
    uint8_t const dark = 7, light = 0;
    ASSERT_TRUE(OrvoSetBitmapPixel(bitmap, 1, 0, &dark));
    ASSERT_TRUE(OrvoSetBitmapPixel(bitmap, 2, 1, &dark));
    // Overwrites the pixel set just before, to show that a zero clears it.
    ASSERT_TRUE(OrvoSetBitmapPixel(bitmap, 2, 1, &light));
    ASSERT_TRUE(OrvoSetBitmapPixel(bitmap, 0, 1, &dark));

    // On a 3 by 2 picture the first three lie just outside: x too large, y too large, then both.
    // The last has a valid position and fails on its null value alone.
    struct Refusal {
        unsigned int x, y;
        const uint8_t* value;
    } const refusals[] = {{3, 0, &dark}, {0, 2, &dark}, {3, 2, &dark}, {0, 0, nullptr}};
    for (Refusal const& r : refusals) {
        SCOPED_TRACE(r.x * 10 + r.y);
        OrvoSetLastError(0);
        EXPECT_FALSE(OrvoSetBitmapPixel(bitmap, r.x, r.y, r.value));
        EXPECT_EQ(OrvoGetLastError(), 1);
    }
    EXPECT_FALSE(OrvoSetBitmapPixel(nullptr, 0, 0, &dark));

    CapiBitmapWalk walk;
    ASSERT_EQ(OrvoIterateBitmapPixels(bitmap, CapiBitmapVisit, &walk), 6u);
    std::vector<std::pair<unsigned, unsigned>> const order = {{0, 0}, {1, 0}, {2, 0},
                                                              {0, 1}, {1, 1}, {2, 1}};
    EXPECT_EQ(walk.at, order);
    // In walk order, index 1 is (1, 0) and index 3 is (0, 1), the two left dark; index 5 is (2,
    // 1), set and then cleared. The refused writes have left no trace.
    EXPECT_EQ(walk.pixels, (std::vector<int>{0, 1, 0, 1, 0, 0}));
    CapiBitmapWalk cut;
    cut.stopAt = 3;
    // Four visits but three counted: the visit that returns 0 is recorded by the visitor and left
    // out of the returned count.
    EXPECT_EQ(OrvoIterateBitmapPixels(bitmap, CapiBitmapVisit, &cut), 3u);
    EXPECT_EQ(cut.at.size(), 4u);
    EXPECT_EQ(OrvoIterateBitmapPixels(bitmap, nullptr, nullptr), 0u);
    EXPECT_EQ(OrvoIterateBitmapPixels(nullptr, CapiBitmapVisit, &cut), 0u);
    EXPECT_TRUE(OrvoDeleteBitmap(bitmap));
}

TEST(CapiBitmap, NullIsRefusedByTheDeleteAndTheGetters) {
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoDeleteBitmap(nullptr));
    EXPECT_EQ(OrvoGetLastError(), 1);
    ::Orvo::Logo::Monochrome const picture(2, 2);
    uint16_t out16 = 0;
    uint8_t out8 = 0;
    EXPECT_FALSE(OrvoGetBitmapWidth(nullptr, &out16));
    // A real picture with a null output, so the refusal must come from the output check. The
    // picture is a local object used as a handle, so it isn't given to OrvoDeleteBitmap.
    EXPECT_FALSE(OrvoGetBitmapHeight(&picture, nullptr));
    EXPECT_FALSE(OrvoGetBitmapSize(nullptr, &out16));
    EXPECT_FALSE(OrvoGetBitmapBpp(&picture, nullptr));
    EXPECT_TRUE(OrvoGetBitmapBpp(&picture, &out8));
    EXPECT_EQ(out8, 1);
}

} // namespace
