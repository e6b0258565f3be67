// Orvo::Display::Settings: the training views of a sport or equipment
// profile: how many views the device allows (both ends included), its
// display size, the layout every new view starts from, and the views.
#pragma once

#include "liborvo/display/view.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/geometry.h"
#include "liborvo/system/limit.h"

#include <vector>

namespace Orvo {
namespace Display {

class ORVO_EXPORT Settings {
public:
    // No views, and none allowed but 0.
    Settings();
    // Starts with as many copies of `pattern` as the limit's minimum.
    Settings(Size2D<unsigned int> const& size, Limit<unsigned int> const& limit,
             View const& pattern);
    Settings(Settings const& other);
    ~Settings();

    Limit<unsigned int> const& limit() const noexcept { return limit_; }
    Size2D<unsigned int> const& size() const noexcept { return size_; }
    unsigned int views() const noexcept { return static_cast<unsigned int>(views_.size()); }
    // An index at or beyond views() is refused with
    // Exception::OutOfRange<unsigned int> over 0 to views().
    View const& view(unsigned int index) const;

    // A count outside the limit (both ends allowed) is refused with
    // Exception::OutOfRange<unsigned int> over the limit. Views are added as
    // copies of the pattern or taken off the end.
    void views(unsigned int count);
    // View assignment into that place.
    void view(unsigned int index, View const& view);

    // All or nothing: as many views as `other` has, each assigned from the
    // view in the same place; the limit, size and pattern stay. A refusal
    // puts the views back and is thrown as Exception::Argument<Settings &>
    // over `other`.
    Settings& operator=(Settings const& other);

private:
    Limit<unsigned int> limit_;
    Size2D<unsigned int> size_;
    View pattern_;
    std::vector<View> views_;
};

} // namespace Display

extern template class Exception::Argument<Display::Settings&>;

} // namespace Orvo
