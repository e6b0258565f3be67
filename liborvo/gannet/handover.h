// The waiting side of a request's hand-over between the link's threads and
// the caller (a transaction, an authentication). The link sets the outcome
// and signals or cancels the request's event while it holds the request's
// lock; the waiter takes that lock once more before it returns. So a
// waiter that sees the outcome, returns and destroys the request can no
// longer meet the link's thread inside it.
#pragma once

#include "liborvo/system/error.h"
#include "liborvo/system/event/event.h"
#include "liborvo/system/mutex/synced.h"

#include <atomic>
#include <cstdint>

namespace Orvo {
namespace Gannet {

// Waits at most `milliseconds` (Event::Infinite() for no limit) for the
// outcome; false when the time ran out. Throws Orvo::System::Canceled at
// once when `status` is already set, or when the request is given up.
inline bool Await(::Orvo::System::Synced<> const& mutex, std::atomic<std::uint32_t> const& status,
                  ::Orvo::System::Event const& done, unsigned int milliseconds) {
    {
        auto hold = mutex.lock();
        if (status != 0)
            throw ::Orvo::System::Canceled();
    }
    bool arrived;
    try {
        arrived = done.wait(milliseconds);
    } catch (::Orvo::System::Canceled const&) {
        auto hold = mutex.lock();
        throw;
    }
    auto hold = mutex.lock();
    return arrived;
}

} // namespace Gannet
} // namespace Orvo
