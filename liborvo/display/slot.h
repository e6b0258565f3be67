// Inside the training views: the element or view at an index, where an
// index at or beyond the count is refused with
// Exception::OutOfRange<unsigned int> over 0 to the count.
#pragma once

#include "liborvo/system/exception_templates.h"
#include "liborvo/system/limit.h"

#include <vector>

namespace Orvo {
namespace Detail {

template <typename Vector>
auto& Slot(Vector& slots, unsigned int index) {
    unsigned int const count = static_cast<unsigned int>(slots.size());
    if (index >= count)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, count));
    return slots[index];
}

} // namespace Detail
} // namespace Orvo
