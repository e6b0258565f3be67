// The one-bit image: its construction checks, pixel access and comparison.
#include "liborvo/logo/monochrome.h"

#include <cstdint>
#include <typeinfo>

namespace Orvo {
namespace Logo {
namespace {

// The largest count that 32 bits hold. It also keeps a height worked out from a pixel count within
// unsigned int, even at a width of 1.
std::uint64_t const MostPixels = 0xFFFFFFFFu;

// The pixel count, worked out without wrapping.
std::size_t Area(unsigned int width, unsigned int height) {
    // Widening one factor before the product is what prevents the wrap: 65536 x 65536 gives 2^32
    // here, but 0 in 32 bits. Two 32-bit factors cannot overflow 64 bits.
    std::uint64_t const area = std::uint64_t(width) * height;
    if (area > MostPixels)
        throw Exception::Argument<unsigned int>(height, 1);
    return static_cast<std::size_t>(area);
}

unsigned int Rows(unsigned int width, std::vector<bool> const& pixels) {
    // The zero test comes first because a remainder by 0 is undefined. Width 8 with 20 pixels
    // leaves 4 over and is refused; width 7 with none passes and gives height 0.
    if (width == 0 || pixels.size() % width != 0 || pixels.size() > MostPixels)
        throw Exception::Argument<std::vector<bool>&>(const_cast<std::vector<bool>&>(pixels), 0);
    return static_cast<unsigned int>(pixels.size() / width);
}

} // namespace

Monochrome::Monochrome() noexcept : width_(0), height_(0), pixels_() {}

// Area runs before the vector is built, so an excessive size is refused without allocating
// anything.
Monochrome::Monochrome(unsigned int width, unsigned int height)
    : width_(width), height_(height), pixels_(Area(width, height), false) {}

Monochrome::Monochrome(unsigned int width, unsigned int height, bool fill)
    : width_(width), height_(height), pixels_(Area(width, height), fill) {}

Monochrome::Monochrome(unsigned int width, std::vector<bool> const& pixels)
    : width_(width), height_(Rows(width, pixels)), pixels_(pixels) {}

Monochrome::Monochrome(Monochrome const& other)
    : Bitmap(other), width_(other.width_), height_(other.height_), pixels_(other.pixels_) {}

Monochrome& Monochrome::operator=(Monochrome const& other) {
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    return *this;
}

Monochrome::~Monochrome() {}

bool Monochrome::operator==(Bitmap const& other) const {
    if (this == &other)
        return true;
    // Compares the dynamic classes, so a subclass object never equals a plain Monochrome. It also
    // makes the cast below valid.
    if (typeid(other) != typeid(*this))
        return false;
    return static_cast<Monochrome const&>(other).pixels_ == pixels_;
}

bool Monochrome::operator!=(Bitmap const& other) const {
    return !(*this == other);
}

// The caller owns the result. A subclass that does not override this gets a plain Monochrome,
// which compares unequal to its source.
Monochrome* Monochrome::clone() const {
    return new Monochrome(*this);
}

unsigned int Monochrome::width() const {
    return width_;
}

unsigned int Monochrome::height() const {
    return height_;
}

unsigned int Monochrome::bpp() const {
    return 1;
}

std::size_t Monochrome::index(unsigned int x, unsigned int y) const {
    // Without this check, column 4 of row 0 in an image 4 wide would reach element 4, the first
    // pixel of row 1.
    if (x >= width_)
        throw Exception::Argument<unsigned int>(x, 0);
    if (y >= height_)
        throw Exception::Argument<unsigned int>(y, 1);
    // Once both checks pass, the result is below width * height and so inside pixels_. At width 4,
    // column 1 of row 2 is element 9.
    return std::size_t(y) * width_ + x;
}

bool Monochrome::pixel(unsigned int x, unsigned int y) const {
    return pixels_[index(x, y)];
}

void Monochrome::pixel(unsigned int x, unsigned int y, bool dark) {
    pixels_[index(x, y)] = dark;
}

} // namespace Logo

// The empty argument drops the `extern` the header passes, which turns the same list from
// declarations into the instantiations themselves.
ORVO_LOGO_MONOCHROME_INSTANCES()

} // namespace Orvo
