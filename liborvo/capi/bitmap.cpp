// The C entries over logo bitmaps: a client builds one pixel by pixel and
// writes it with OrvoSetMonitorLogo, or walks the one a unit gave. The one
// format is the one-bit monochrome picture.
#include "liborvo/system/bitmap.h"
#include "liborvo/capi/guard.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/system/exception_templates.h"

#include <cstdint>
#include <new>
#include <vector>

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

constexpr unsigned int BitmapMonochromeFormat = 1;

O::Bitmap const* BitmapOf(const void* handle) {
    return static_cast<O::Bitmap const*>(handle);
}

O::Logo::Monochrome const* MonochromeOf(const void* handle) {
    return dynamic_cast<O::Logo::Monochrome const*>(BitmapOf(handle));
}

// A getter's shape: both pointers or code 1; then `write` fills the output.
template <typename Out, typename Write>
bool BitmapRead(const void* bitmap, Out* out, Write write) noexcept {
    if (!bitmap || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    write(*BitmapOf(bitmap), *out);
    return true;
}

} // namespace

extern "C" {

void* OrvoCreateBitmap(unsigned int format, uint16_t width, uint16_t height) {
    if (format != BitmapMonochromeFormat)
        return nullptr;
    // 16-bit sides always fit the picture's pixel count: only memory can
    // run out, and that is a null without a code as for every copy.
    try {
        return new O::Logo::Monochrome(width, height);
    } catch (std::bad_alloc const&) {
        return nullptr;
    } catch (...) {
        return Cap::Fail(Cap::Unknown, static_cast<void*>(nullptr));
    }
}

bool OrvoDeleteBitmap(void* bitmap) {
    if (!bitmap)
        return Cap::Fail(Cap::NullOrRefused, false);
    delete static_cast<O::Bitmap*>(bitmap);
    return true;
}

unsigned int OrvoGetBitmapFormat(const void* bitmap) {
    return bitmap && MonochromeOf(bitmap) ? BitmapMonochromeFormat : 0u;
}

bool OrvoGetBitmapWidth(const void* bitmap, uint16_t* width) {
    return BitmapRead(bitmap, width, [](O::Bitmap const& b, uint16_t& out) {
        out = static_cast<uint16_t>(b.width());
    });
}

bool OrvoGetBitmapHeight(const void* bitmap, uint16_t* height) {
    return BitmapRead(bitmap, height, [](O::Bitmap const& b, uint16_t& out) {
        out = static_cast<uint16_t>(b.height());
    });
}

bool OrvoGetBitmapSize(const void* bitmap, uint16_t* size) {
    return BitmapRead(bitmap, size, [](O::Bitmap const& b, uint16_t& out) {
        out = static_cast<uint16_t>(b.size());
    });
}

bool OrvoGetBitmapBpp(const void* bitmap, uint8_t* bpp) {
    return BitmapRead(
        bitmap, bpp, [](O::Bitmap const& b, uint8_t& out) { out = static_cast<uint8_t>(b.bpp()); });
}

bool OrvoSetBitmapPixel(void* bitmap, unsigned int x, unsigned int y, const uint8_t* value) {
    if (!bitmap || !value)
        return Cap::Fail(Cap::NullOrRefused, false);
    auto* const picture = dynamic_cast<O::Logo::Monochrome*>(static_cast<O::Bitmap*>(bitmap));
    if (!picture)
        return Cap::Fail(Cap::NullOrRefused, false);
    try {
        picture->pixel(x, y, *value != 0);
        return true;
    } catch (O::Exception::Argument<unsigned int> const&) {
        return Cap::Fail(Cap::NullOrRefused, false);
    } catch (...) {
        return Cap::Fail(Cap::Unknown, false);
    }
}

unsigned int OrvoIterateBitmapPixels(const void* bitmap, OrvoBitmapPixelCallback callback,
                                     void* user) {
    unsigned int accepted = 0;
    O::Logo::Monochrome const* const picture = bitmap ? MonochromeOf(bitmap) : nullptr;
    if (!picture || !callback)
        return accepted;
    std::vector<bool> const& pixels = picture->pixels();
    unsigned int const width = picture->width();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        uint8_t const dark = pixels[i] ? 1 : 0;
        if (!callback(&dark, static_cast<unsigned int>(i % width),
                      static_cast<unsigned int>(i / width), user))
            break;
        ++accepted;
    }
    return accepted;
}

} // extern "C"
