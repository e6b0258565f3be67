// Orvo::Logo::Monochrome: a one-bit image, row after row: the logo a
// training computer shows when switched on, its sport icons and other
// device pictures. The pixel at column x of row y is element y * width + x;
// true is a dark pixel.
#pragma once

#include "liborvo/system/bitmap.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"

#include <vector>

namespace Orvo {
namespace Logo {

class ORVO_EXPORT Monochrome : public Bitmap {
public:
    // 0 x 0.
    Monochrome() noexcept;
    // Every pixel clear, or every pixel `fill`. More than 2^32 - 1 pixels
    // are refused with Exception::Argument<unsigned int> carrying the
    // height, position 1.
    Monochrome(unsigned int width, unsigned int height);
    Monochrome(unsigned int width, unsigned int height, bool fill);
    // Rows of `width` pixels; the height is the number of whole rows. A
    // width of 0, a count that is not a whole number of rows, and more than
    // 2^32 - 1 pixels are refused with Exception::Argument<std::vector<bool> &>
    // over `pixels`, position 0.
    Monochrome(unsigned int width, std::vector<bool> const& pixels);
    Monochrome(Monochrome const& other);
    Monochrome& operator=(Monochrome const& other);
    ~Monochrome() override;

    // Equal to another image of the same class with the same bits in the
    // same order, whatever the two widths and heights.
    bool operator==(Bitmap const& other) const override;
    bool operator!=(Bitmap const& other) const override;
    Monochrome* clone() const override;
    unsigned int width() const override;
    unsigned int height() const override;
    unsigned int bpp() const override;

    std::vector<bool> const& pixels() const noexcept { return pixels_; }
    // A column at or beyond the width is refused with
    // Exception::Argument<unsigned int> carrying it, position 0; then a row
    // at or beyond the height, position 1.
    bool pixel(unsigned int x, unsigned int y) const;
    void pixel(unsigned int x, unsigned int y, bool dark);

private:
    std::size_t index(unsigned int x, unsigned int y) const;

    unsigned int width_;
    unsigned int height_;
    std::vector<bool> pixels_;
};

} // namespace Logo

#define ORVO_LOGO_MONOCHROME_INSTANCES(Extern)                                                     \
    Extern template class Exception::Argument<Bitmap&>;                                            \
    Extern template class Exception::Argument<Logo::Monochrome&>;

ORVO_LOGO_MONOCHROME_INSTANCES(extern)

} // namespace Orvo
