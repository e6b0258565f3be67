// Orvo::Sport::Icon: the picture of a sport on a training computer and
// where the sensor marks sit on it. The icon owns its own copy of the
// picture, a one-bit logo image unless given another, and never none.
#pragma once

#include "liborvo/sport/sport.h"
#include "liborvo/system/bitmap.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/geometry.h"

#include <map>

namespace Orvo {
namespace Sport {

class ORVO_EXPORT Icon {
public:
    using Sensors = std::map<Sensor::Type, Point2D<unsigned int>>;

    // An empty one-bit image, no sensor marks.
    Icon();
    explicit Icon(Bitmap const& bitmap);
    Icon(Bitmap const& bitmap, Sensors const& sensors);
    Icon(Icon const& other);
    ~Icon();

    Bitmap const* bitmap() const noexcept { return bitmap_; }
    // Keeps a copy of `bitmap` (its own clone), which may be this icon's.
    void bitmap(Bitmap const& bitmap);
    Sensors const& sensors() const noexcept { return sensors_; }
    void sensors(Sensors const& sensors);

    Icon& operator=(Icon const& other);

    // Equal pictures (by the bitmaps' own equality) and the same sensor
    // marks at the same places.
    bool operator==(Icon const& other) const;
    bool operator!=(Icon const& other) const;

private:
    Bitmap* bitmap_;
    Sensors sensors_;
};

} // namespace Sport

extern template class Exception::Unsupported<Sport::Icon&>;

} // namespace Orvo
