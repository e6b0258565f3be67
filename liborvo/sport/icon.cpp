// The sport icon's ownership of its picture, and its equality.
#include "liborvo/sport/icon.h"

#include "liborvo/logo/monochrome.h"

namespace Orvo {
namespace Sport {

Icon::Icon() : bitmap_(new Logo::Monochrome()), sensors_() {}

Icon::Icon(Bitmap const& bitmap) : bitmap_(bitmap.clone()), sensors_() {}

Icon::Icon(Bitmap const& bitmap, Sensors const& sensors)
    : bitmap_(bitmap.clone()), sensors_(sensors) {}

Icon::Icon(Icon const& other) : bitmap_(other.bitmap_->clone()), sensors_(other.sensors_) {}

Icon::~Icon() {
    delete bitmap_;
}

// The copy is made before the old picture goes: `bitmap` may be the icon's
// own, and a failed copy must leave the icon with a picture.
void Icon::bitmap(Bitmap const& bitmap) {
    Bitmap* const copy = bitmap.clone();
    delete bitmap_;
    bitmap_ = copy;
}

void Icon::sensors(Sensors const& sensors) {
    sensors_ = sensors;
}

Icon& Icon::operator=(Icon const& other) {
    if (this == &other)
        return *this;
    Sensors sensors(other.sensors_);
    bitmap(*other.bitmap_);
    sensors_.swap(sensors);
    return *this;
}

bool Icon::operator==(Icon const& other) const {
    if (this == &other)
        return true;
    return *bitmap_ == *other.bitmap_ && sensors_ == other.sensors_;
}

bool Icon::operator!=(Icon const& other) const {
    return !(*this == other);
}

} // namespace Sport

template class Exception::Unsupported<Sport::Icon&>;

} // namespace Orvo
