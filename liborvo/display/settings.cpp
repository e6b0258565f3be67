// The training views' count, access and all-or-nothing assignment.
#include "liborvo/display/settings.h"

#include "liborvo/display/slot.h"
#include "liborvo/system/restore.h"

namespace Orvo {
namespace Display {

Settings::Settings() : limit_(), size_(), pattern_(), views_() {}

Settings::Settings(Size2D<unsigned int> const& size, Limit<unsigned int> const& limit,
                   View const& pattern)
    : limit_(limit), size_(size), pattern_(pattern), views_(limit.minimum(), pattern) {}

Settings::Settings(Settings const& other) = default;

Settings::~Settings() {}

View const& Settings::view(unsigned int index) const {
    return Detail::Slot(views_, index);
}

void Settings::views(unsigned int count) {
    if (count < limit_.minimum() || count > limit_.maximum())
        throw Exception::OutOfRange<unsigned int>(count, limit_);
    // Built aside and swapped in: the views that stay are copied as they
    // are, never assigned (which would check them again).
    std::vector<View> resized;
    resized.reserve(count);
    for (unsigned int i = 0; i < count; ++i)
        resized.push_back(i < views_.size() ? views_[i] : pattern_);
    views_.swap(resized);
}

void Settings::view(unsigned int index, View const& view) {
    Detail::Slot(views_, index) = view;
}

Settings& Settings::operator=(Settings const& other) {
    if (this == &other)
        return *this;
    std::vector<View> saved(views_);
    Detail::AssignOrRestore(
        other,
        [&] {
            views(other.views());
            for (std::size_t i = 0; i < views_.size(); ++i)
                views_[i] = other.views_[i];
        },
        [&] { views_.swap(saved); });
    return *this;
}

} // namespace Display

template class Exception::Argument<Display::Settings&>;

} // namespace Orvo
