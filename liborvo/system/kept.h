// Orvo::Detail::Keep: a lasting copy of a value that the library hands to a
// setter of the device values. A setter refuses a value by reference
// (Exception::Argument<T &> and its kin refer to the object they were
// given); handed a temporary, a local or a by-value parameter, its refusal
// would refer to a dead object by the time it is caught, often as the cause
// of a connection exception several frames up. Handed the copy kept here,
// it refers to an object that outlives the catch.
//
// One copy per type and thread: keeping another value of a type puts it in
// the place of the last one, so a refusal caught earlier still refers to a
// live object (which then holds the later value). No single call may
// therefore be handed two kept values of one type. Keep the value as the
// type the setter takes: one of another type would be converted into a
// temporary again on its way in.
#pragma once

#include "liborvo/system/restore.h"

#include <memory>

namespace Orvo {
namespace Detail {

template <typename T>
T const& Keep(T const& value) {
    // Made once per thread, at a place that never moves until the thread
    // ends; refusals are caught in the thread that threw them.
    thread_local std::unique_ptr<T> kept;
    if (!kept) {
        kept = std::make_unique<T>(value);
        return *kept;
    }
    // Copied aside first: `value` may be the kept copy itself, or part of it.
    T const given(value);
    Restore(*kept, given);
    return *kept;
}

} // namespace Detail
} // namespace Orvo
