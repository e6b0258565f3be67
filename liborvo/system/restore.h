// Putting a field of a value class back after an all-or-nothing assignment
// or a time-stamped change failed half-way. The fields of the device values
// check what they are given (Limited, Enum, Optional), and a value the model
// built unchecked, such as an Enum's first value outside its own set, would
// be refused if it were assigned back. Restore copies the saved field as it
// is instead, the way the copy constructor does.
#pragma once

#include "liborvo/system/calendar.h"
#include "liborvo/system/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/optional.h"

#include <memory>
#include <new>

namespace Orvo {
namespace Detail {

// `field` must be a complete member object of type T (not a base part).
// Only running out of memory can make the copy fail; the field would then be
// gone, so that ends the program instead of leaving a half-built value.
template <typename T>
void Restore(T& field, T const& saved) noexcept {
    if (std::addressof(field) == std::addressof(saved))
        return;
    field.~T();
    ::new (static_cast<void*>(std::addressof(field))) T(saved);
}

// The all-or-nothing assignment of a value class from `other`: runs
// `assign`, which assigns the fields one by one through their own checks;
// on a library exception runs `restore`, which puts back what `assign` may
// have changed, and throws Exception::Argument<Class &> over `other`,
// position 0, with the refusal as cause. Other exceptions pass as they are.
template <typename Class, typename Assign, typename Put>
void AssignOrRestore(Class const& other, Assign assign, Put restore) {
    try {
        assign();
    } catch (Exception::Abstract const& caught) {
        restore();
        throw Exception::Argument<Class&>(const_cast<Class&>(other), 0, caught);
    }
}

// Assigns `value` into `field`, then `time` into `timestamp`; when the time
// cannot be kept (Exception::Argument<DateTime &> over Exception::Access)
// the field gets its old value back and the refusal goes on.
template <typename Field, typename Value>
void AssignStamped(Field& field, Value const& value, Optional<DateTime>& timestamp,
                   DateTime const& time) {
    Field const saved(field);
    field = value;
    try {
        timestamp = time;
    } catch (Exception::Abstract const&) {
        Restore(field, saved);
        throw;
    }
}

} // namespace Detail
} // namespace Orvo
