// Colour channels within the one 32-bit number, and the size of a bitmap.
#include "liborvo/system/bitmap.h"
#include "liborvo/system/color.h"

#include <gtest/gtest.h>

using Orvo::Color;

TEST(Color, ChannelsAreTheBytesOfTheNumberRedFirst) {
    Color c(1, 2, 3, 4);
    // Red is the highest byte: 1 * 16777216 + 2 * 65536 + 3 * 256 + 4 = 16909060.
    EXPECT_EQ(c.rgba(), 16909060u);
    EXPECT_EQ(static_cast<unsigned int>(c), 0x01020304u);
    EXPECT_EQ(c.red(), 1);
    EXPECT_EQ(c.green(), 2);
    EXPECT_EQ(c.blue(), 3);
    EXPECT_EQ(c.alpha(), 4);

    c.blue(255);
    // Blue is the second lowest byte. Going from 3 to 255 adds 252 * 256 = 64512 to 16909060, and
    // the other three channels stay as they were.
    EXPECT_EQ(c.rgba(), 16973572u);
    c.red(0xAB);
    c.alpha(0);
    EXPECT_EQ(c.rgba(), 0xAB02FF00u);
    c.green(0xCD);
    EXPECT_EQ(c.rgba(), 0xABCDFF00u);
}

TEST(Color, EqualWhenTheNumbersAreEqualHoweverBuilt) {
    Color byNumber(0x11223344u);
    Color byChannels(0x11, 0x22, 0x33, 0x44);
    Color byAssignment;
    // A default Color is number 0, so all four channels are zero, alpha included.
    EXPECT_EQ(byAssignment.rgba(), 0u);
    byAssignment = 0x11223344u;
    Color bySetter;
    bySetter.rgba(0x11223344u);
    EXPECT_TRUE(byNumber == byChannels);
    EXPECT_TRUE(byNumber == byAssignment);
    EXPECT_TRUE(byNumber == bySetter);
    EXPECT_FALSE(byNumber != byChannels);
    EXPECT_TRUE(byNumber != Color());
    static_assert(sizeof(Color) == 4, "copied as one number");
}

namespace {

// Supplies just the three dimensions, so that size() of the base class can be tested without real
// pixels.
class ColorPlain : public Orvo::Bitmap {
public:
    ColorPlain(unsigned int width, unsigned int height, unsigned int bpp)
        : width_(width), height_(height), bpp_(bpp) {}
    // Equality here looks at the size alone: 4 by 8 and 8 by 4 at the same depth count as equal.
    bool operator==(Bitmap const& other) const override { return size() == other.size(); }
    bool operator!=(Bitmap const& other) const override { return !(*this == other); }
    // The caller owns the copy, which is why the test below puts it into a unique_ptr.
    Bitmap* clone() const override { return new ColorPlain(*this); }
    unsigned int width() const override { return width_; }
    unsigned int height() const override { return height_; }
    unsigned int bpp() const override { return bpp_; }

private:
    unsigned int width_, height_, bpp_;
};

} // namespace

TEST(Bitmap, SizeIsWidthTimesHeightTimesBitsPerPixelIn32Bits) {
    EXPECT_EQ(ColorPlain(96, 32, 1).size(), 3072u);
    // 65536 * 65536 * 2 is 2^33, whose low 32 bits are all zero, so the size wraps to 0.
    EXPECT_EQ(ColorPlain(0x10000, 0x10000, 2).size(), 0u);
    std::unique_ptr<Orvo::Bitmap> copy(ColorPlain(4, 4, 8).clone());
    EXPECT_EQ(copy->size(), 128u);
}
