// Inside the equipment values: a field set together with the time of the
// change, where a value without a time stamp refuses the time.
#pragma once

#include "liborvo/system/calendar.h"
#include "liborvo/system/exception.h"
#include "liborvo/system/optional.h"
#include "liborvo/system/restore.h"

namespace Orvo {
namespace Detail {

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
