// What the device entries of the C interface share: the capability of a
// monitor handle they call. The C side holds monitors as const; the calls go
// to the unit, not to what the handle shows.
#pragma once

#include "liborvo/monitor/abstract.h"

namespace Orvo {
namespace CAPI {

// Null when the monitor does not implement `I`.
template <typename I>
I* CapabilityOf(const void* monitor) {
    auto* const held = const_cast<::Orvo::Monitor::Abstract*>(
        static_cast<::Orvo::Monitor::Abstract const*>(monitor));
    return dynamic_cast<I*>(held);
}

} // namespace CAPI
} // namespace Orvo
