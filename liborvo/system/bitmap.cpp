// Out-of-line parts of Orvo::Bitmap, so its virtual table lives in the library.
#include "liborvo/system/bitmap.h"

namespace Orvo {

Bitmap::~Bitmap() {}

unsigned int Bitmap::size() const {
    unsigned int w = width();
    unsigned int h = height();
    unsigned int b = bpp();
    return w * h * b;
}

} // namespace Orvo
