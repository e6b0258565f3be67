// Orvo::Bitmap: the abstract image of the library; the logo bitmap of the
// device data model implements it and its users read size and pixels through it.
#pragma once

#include "liborvo/system/export.h"

namespace Orvo {

class ORVO_EXPORT Bitmap {
public:
    Bitmap() noexcept {}
    virtual ~Bitmap();

    virtual bool operator==(Bitmap const& other) const = 0;
    virtual bool operator!=(Bitmap const& other) const = 0;
    // A heap copy of the same dynamic class; the caller owns it.
    virtual Bitmap* clone() const = 0;
    virtual unsigned int width() const = 0;
    virtual unsigned int height() const = 0;
    virtual unsigned int bpp() const = 0;

    // The size of the image in bits, in 32-bit arithmetic.
    unsigned int size() const;

protected:
    Bitmap(Bitmap const&) noexcept {}
    Bitmap& operator=(Bitmap const&) noexcept { return *this; }
};

} // namespace Orvo
