// The waiting side of a request's hand-over between the link's threads and
// the caller (a transaction, an authentication), who destroys the request as
// soon as the wait ends. An answer is stored under the request's lock and
// then signalled, the signal being the link's last touch. A request given
// up gets its status and its event cancelled under the lock, since a waiter
// may see the status without the event; the waiter takes the lock once more
// before it returns. Either way the link's thread is out of the request
// before its owner can destroy it.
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
