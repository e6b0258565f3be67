// The training view's element access and all-or-nothing assignment.
#include "liborvo/display/view.h"

#include "liborvo/display/slot.h"
#include "liborvo/system/restore.h"

#include <algorithm>

namespace Orvo {
namespace Display {

View::View() : enabled_(), elements_() {}

View::View(Enum<bool> const& enabled, std::vector<Element> const& elements)
    : enabled_(enabled), elements_(elements) {}

// The set holds true alone, so a later attempt to store false is refused by the Enum itself.
View::View(std::vector<Element> const& elements)
    : enabled_(true, std::set<bool>{true}), elements_(elements) {}

View::View(View const& other) = default;

View::~View() {}

Element const& View::element(unsigned int index) const {
    return Detail::Slot(elements_, index);
}

void View::enable(bool const& on) {
    enabled_ = on;
}

void View::element(unsigned int index, Element const& element) {
    Detail::Slot(elements_, index) = element;
}

View& View::operator=(View const& other) {
    if (this == &other)
        return *this;
    // The copy is taken before the first change, since the types are replaced one by one and any
    // of them may be refused.
    std::vector<Element> saved(elements_);
    Detail::AssignOrRestore(
        other,
        [&] {
            std::size_t const common = std::min(elements_.size(), other.elements_.size());
            for (std::size_t i = 0; i < common; ++i)
                elements_[i] = other.elements_[i];
            // Must stay the last step: the restore below puts back just the elements, so an
            // `enabled_` changed before a refused element would keep its new value.
            enabled_ = other.enabled_;
        },
        // A swap, not an assignment: that would check the old types again.
        [&] { elements_.swap(saved); });
    return *this;
}

} // namespace Display

template class Exception::Argument<Display::View&>;

} // namespace Orvo
