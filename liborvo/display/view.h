// Orvo::Display::View: one training view of a device: whether it is shown
// and its elements, whose number and layout the device fixes.
#pragma once

#include "liborvo/display/element.h"
#include "liborvo/system/enum.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"

#include <vector>

namespace Orvo {
namespace Display {

class ORVO_EXPORT View {
public:
    // Not switchable, no elements.
    View();
    View(Enum<bool> const& enabled, std::vector<Element> const& elements);
    // A view that is always shown: true is the one value `enabled` allows.
    explicit View(std::vector<Element> const& elements);
    View(View const& other);
    ~View();

    Enum<bool> const& enabled() const noexcept { return enabled_; }
    unsigned int elements() const noexcept { return static_cast<unsigned int>(elements_.size()); }
    // An index at or beyond elements() is refused with
    // Exception::OutOfRange<unsigned int> over 0 to elements().
    Element const& element(unsigned int index) const;

    // Refused with Exception::Argument<bool &> caused by
    // Exception::NotFound<bool> when the view cannot be switched so.
    void enable(bool const& on);
    // Element assignment into that place: only the type changes.
    void element(unsigned int index, Element const& element);

    // All or nothing: the element types pairwise as far as both views have
    // elements (the rest of either is left alone), then `enabled`. A refusal
    // puts the elements back and is thrown as Exception::Argument<View &>
    // over `other`.
    View& operator=(View const& other);

private:
    Enum<bool> enabled_;
    std::vector<Element> elements_;
};

} // namespace Display

extern template class Exception::Argument<Display::View&>;

} // namespace Orvo
