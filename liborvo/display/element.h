// Orvo::Display::Element: one place of a training view: where it sits, how
// large it is (the device's layout, fixed when it is built) and what it
// shows, chosen from what the device allows in that place.
#pragma once

#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/geometry.h"

#include <cstdint>

namespace Orvo {
namespace Display {

class ORVO_EXPORT Element {
public:
    // The kinds of data an element shows; each model names its own values.
    enum Type : std::uint32_t {};

    // At (0, 0), no extent, showing nothing the device allows.
    Element();
    Element(Point2D<unsigned int> const& position, Size2D<unsigned int> const& size,
            Enum<Type> const& type);
    Element(Element const& other);
    ~Element();

    Point2D<unsigned int> const& position() const noexcept { return position_; }
    Size2D<unsigned int> const& size() const noexcept { return size_; }
    Enum<Type> const& type() const noexcept { return type_; }

    // A type not allowed here is refused with Exception::Argument<Type &>
    // over the caller's value, caused by Exception::NotFound<Type>.
    void type(Type const& type);

    // The type only, checked against this element's own choices; the layout
    // stays. A refusal is thrown as Exception::Argument<Element &> over
    // `other`.
    Element& operator=(Element const& other);

private:
    Point2D<unsigned int> position_;
    Size2D<unsigned int> size_;
    Enum<Type> type_;
};

} // namespace Display

#define ORVO_DISPLAY_ELEMENT_INSTANCES(Extern)                                                     \
    Extern template class Exception::NotFound<Display::Element::Type>;                             \
    Extern template class Exception::Argument<Display::Element::Type&>;                            \
    Extern template class Exception::Argument<Enum<Display::Element::Type>&>;                      \
    Extern template class Exception::Argument<Display::Element&>;

ORVO_DISPLAY_ELEMENT_INSTANCES(extern)

} // namespace Orvo
