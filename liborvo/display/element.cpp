// The display element's type setter and assignment.
#include "liborvo/display/element.h"

namespace Orvo {
namespace Display {

Element::Element() : position_(), size_(), type_() {}

Element::Element(Point2D<unsigned int> const& position, Size2D<unsigned int> const& size,
                 Enum<Type> const& type)
    : position_(position), size_(size), type_(type) {}

Element::Element(Element const& other) = default;

Element::~Element() {}

void Element::type(Type const& type) {
    // Enum's assignment does the checking: a value outside its variations throws and the old one
    // stays.
    type_ = type;
}

Element& Element::operator=(Element const& other) {
    if (this != &other)
        Detail::AssignOrRefuse(other, [&] { type_ = other.type_; });
    return *this;
}

} // namespace Display

// The empty argument removes `extern`, which turns the header's declarations into the
// instantiations themselves.
ORVO_DISPLAY_ELEMENT_INSTANCES()

} // namespace Orvo
