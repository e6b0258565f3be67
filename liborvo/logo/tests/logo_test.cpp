// The one-bit logo image: construction and its refusals (a width of 0 and a
// pixel count past 32 bits among them), pixel addressing with the column
// checked first, and comparison by class and bits alone.
#include "liborvo/logo/monitor.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Bitmap;
using Orvo::Logo::Monochrome;

// Position 0 stands for the column or width and 1 for the row or height. The helper returns void
// because ASSERT_NE needs that, and a failed assertion leaves only the helper, not the calling
// test.
void ExpectCoordinate(Abstract const* e, unsigned int value, unsigned int position) {
    auto const* argument = dynamic_cast<Argument<unsigned int> const*>(e);
    ASSERT_NE(argument, nullptr) << NameOf(e);
    EXPECT_EQ(argument->value(), value);
    EXPECT_EQ(argument->position(), position);
}

std::vector<bool> Bits(unsigned int count) {
    std::vector<bool> bits(count);
    // The pattern repeats every five bits as 0, 1, 0, 0, 1. That period divides none of the widths
    // 4, 6 and 8, so neighbouring rows differ. Equal counts give equal bits, so a test can call
    // this again for its expected value.
    for (unsigned int i = 0; i < count; ++i)
        bits[i] = (i * 7 + 3) % 5 < 2;
    return bits;
}

TEST(LogoMonochrome, Construction) {
    Monochrome empty;
    EXPECT_EQ(empty.width(), 0u);
    EXPECT_EQ(empty.height(), 0u);
    EXPECT_TRUE(empty.pixels().empty());

    Monochrome clear(5, 3);
    Monochrome dark(5, 3, true);
    EXPECT_EQ(clear.pixels(), std::vector<bool>(15, false));
    EXPECT_EQ(dark.pixels(), std::vector<bool>(15, true));
    EXPECT_EQ(dark.bpp(), 1u);

    // 24 bits in rows of 8 give the height of 3, which is never passed in.
    Monochrome fromBits(8, Bits(24));
    EXPECT_EQ(fromBits.width(), 8u);
    EXPECT_EQ(fromBits.height(), 3u);
    EXPECT_EQ(fromBits.pixels(), Bits(24));
}

TEST(LogoMonochrome, PixelVectorsThatAreNoWholeRowsAreRefused) {
    struct Case {
        // 20 is no multiple of 8, and a single pixel does not fill a row of 3. Width 0 is refused
        // even with no pixels, where no bit would be left over.
        unsigned int width, count;
    } const cases[] = {{8, 20}, {0, 0}, {0, 12}, {3, 1}};
    for (Case const& c : cases) {
        std::vector<bool> const bits = Bits(c.count);
        Thrown e = Throws([&] { Monochrome(c.width, bits); });
        auto const* argument = dynamic_cast<Argument<std::vector<bool>&> const*>(e.get());
        ASSERT_NE(argument, nullptr) << c.width << " x " << c.count << ": " << NameOf(e.get());
        // The exception refers to the caller's vector rather than a copy. `bits` is declared
        // before `e`, so it is still alive while the exception is examined.
        EXPECT_EQ(&argument->value(), &bits);
        EXPECT_EQ(argument->position(), 0u);
    }
}

TEST(LogoMonochrome, MoreThan32BitsOfPixelsAreRefused) {
    // 65536 x 65536 would wrap to 0 pixels in 32 bits.
    for (bool fill : {false, true}) {
        // Both sides are equal here, so only the position shows that the height is reported.
        ExpectCoordinate(Throws([&] { Monochrome(65536, 65536, fill); }).get(), 65536, 1);
        // This product is 2^32 + 65536, which would wrap to a plausible 65536 rather than 0. The
        // sides differ, so the value itself proves that the height is carried.
        ExpectCoordinate(Throws([&] { Monochrome(0x10001, 0x10000); }).get(), 0x10000, 1);
    }
    // The limit is on the product, not on either side, so the largest width is accepted with no
    // rows. Column 0 then passes its check and row 0 is the one refused.
    Monochrome wide(0xFFFFFFFFu, 0);
    EXPECT_EQ(wide.width(), 0xFFFFFFFFu);
    EXPECT_TRUE(wide.pixels().empty());
    ExpectCoordinate(Throws([&] { wide.pixel(0, 0); }).get(), 0, 1);
}

TEST(LogoMonochrome, PixelAddressingAndCoordinateChecks) {
    Monochrome logo(4, 3);
    // Column 3 of row 0 is element 3, and column 1 of row 2 is element 9. Swapped coordinates
    // would miss both.
    logo.pixel(3, 0, true);
    logo.pixel(1, 2, true);
    EXPECT_TRUE(logo.pixels()[3]);
    EXPECT_TRUE(logo.pixels()[2 * 4 + 1]);
    EXPECT_TRUE(logo.pixel(1, 2));
    EXPECT_FALSE(logo.pixel(2, 1));

    struct Case {
        unsigned int x, y, value, position;
    } const cases[] = {{4, 0, 4, 0}, {0, 3, 3, 1}, {4, 3, 4, 0}, {0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0}};
    for (Case const& c : cases) {
        ExpectCoordinate(Throws([&] { logo.pixel(c.x, c.y); }).get(), c.value, c.position);
        ExpectCoordinate(Throws([&] { logo.pixel(c.x, c.y, true); }).get(), c.value, c.position);
    }
    // Only elements 3 and 9 are set, so the refused writes above changed nothing.
    EXPECT_EQ(logo.pixels(),
              Monochrome(4, std::vector<bool>{0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}).pixels());
}

// Another kind of image with the same size and bits.
class Other : public Bitmap {
public:
    bool operator==(Bitmap const& other) const override { return this == &other; }
    bool operator!=(Bitmap const& other) const override { return this != &other; }
    Bitmap* clone() const override { return new Other(*this); }
    // The size matches the 4 x 3 image it is compared with, so the size cannot be what makes them
    // unequal.
    unsigned int width() const override { return 4; }
    unsigned int height() const override { return 3; }
    unsigned int bpp() const override { return 1; }
};

// Adds no state or behaviour, so an inequality with a Monochrome of the same bits can only come
// from the dynamic class.
class Derived : public Monochrome {
public:
    using Monochrome::Monochrome;
};

TEST(LogoMonochrome, EqualityByClassAndBitsAlone) {
    // One run of 12 bits is read as 4 x 3 and as 6 x 2, and the two images must still compare
    // equal.
    std::vector<bool> const bits = Bits(12);
    Monochrome const fourByThree(4, bits);
    Monochrome const sixByTwo(6, bits);
    Bitmap const& asBitmap = sixByTwo;
    EXPECT_TRUE(fourByThree == asBitmap);
    EXPECT_FALSE(fourByThree != asBitmap);
    EXPECT_TRUE(fourByThree == fourByThree);

    std::vector<bool> flipped = bits;
    // Flipping the last bit makes the comparison go right to the end.
    flipped[11] = !flipped[11];
    EXPECT_TRUE(fourByThree != Monochrome(4, flipped));
    // The first 12 of these 16 bits are the same as in `bits`, so only the length differs.
    EXPECT_TRUE(fourByThree != Monochrome(4, Bits(16)));
    // 0 x 0 and 7 x 0 both hold no pixels, which is enough for equality.
    EXPECT_TRUE(Monochrome() == Monochrome(7, 0));

    EXPECT_TRUE(Monochrome(4, 3) != Other());
    EXPECT_TRUE(fourByThree != Derived(4, bits)) << "another dynamic class";
}

TEST(LogoMonochrome, CloneAndCopiesAreSeparateEqualImages) {
    Monochrome logo(4, Bits(12));
    // Cloning through the base class checks that the virtual call still yields a Monochrome. The
    // caller owns the clone, and the virtual destructor lets it be deleted as a Bitmap.
    std::unique_ptr<Bitmap> clone(static_cast<Bitmap const&>(logo).clone());
    ASSERT_NE(dynamic_cast<Monochrome*>(clone.get()), nullptr);
    EXPECT_NE(clone.get(), &logo);
    EXPECT_TRUE(*clone == logo);
    // Equality ignores the shape, so width and height need checks of their own.
    EXPECT_EQ(clone->width(), 4u);
    EXPECT_EQ(clone->height(), 3u);

    // Starts as 1 x 1, so assignment has to replace the dimensions as well as the bits.
    Monochrome assigned(1, 1);
    assigned = logo;
    // Negating the current pixel guarantees a change whatever the pattern holds there. The clone
    // and the assigned image must both keep the old bit.
    logo.pixel(0, 0, !logo.pixel(0, 0));
    EXPECT_TRUE(*clone != logo);
    EXPECT_TRUE(*clone == assigned);
    EXPECT_EQ(assigned.height(), 3u);
}

// The lock value instance is only named by handlers; it is a complete class
// of the library all the same.
TEST(LogoNames, InstancesOverTheLogoTypes) {
    using Lock = Orvo::Logo::Monitor::Lock;
    // Lock has no enumerators of its own, so a value needs a cast. Its fixed underlying type makes
    // 1 a valid one.
    Lock lock = static_cast<Lock>(1);
    Monochrome logo;
    Bitmap& bitmap = logo;
    struct Case {
        std::unique_ptr<Abstract> e;
        char const* text;
    } const cases[] = {
        {std::make_unique<Argument<Lock>>(lock),
         "class Orvo::Exception::Argument<enum Orvo::Logo::Monitor::Lock>"},
        {std::make_unique<Argument<Lock&>>(lock),
         "class Orvo::Exception::Argument<enum Orvo::Logo::Monitor::Lock &>"},
        {std::make_unique<NotFound<Lock>>(lock),
         "class Orvo::Exception::NotFound<enum Orvo::Logo::Monitor::Lock>"},
        {std::make_unique<Argument<Monochrome&>>(logo),
         "class Orvo::Exception::Argument<class Orvo::Logo::Monochrome &>"},
        {std::make_unique<Argument<Bitmap&>>(bitmap),
         "class Orvo::Exception::Argument<class Orvo::Bitmap &>"},
    };
    // The whole text is compared, including the `class` and `enum` keywords and the space before
    // `&`.
    for (Case const& c : cases)
        EXPECT_STREQ(c.e->name(), c.text);
}

} // namespace
