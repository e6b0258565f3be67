// Orvo::Monitor::Lock: the scope guard with which an application reserves a
// mounted monitor for one read or write. The service holds the unit for
// this client while any guard lives; it counts the guards of all clients,
// so the guard keeps no count of its own. The library keeps the monitor
// while a guard lives, also when its unit goes meanwhile (its operations
// then fail with the link's exception); so a thread that holds a guard must
// not wait for what follows the monitor's end: the unit's `disappeared`, its
// channel's `unavailable` or the end of the Mounter's shutdown.
#pragma once

#include "liborvo/monitor/abstract.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"

namespace Orvo {

namespace Exception {
extern template class Unsupported<Monitor::Abstract const&>;
}

namespace Monitor {

class ORVO_EXPORT Lock {
public:
    // Sends a Lock hint of +1 for the monitor. An object that is not a
    // mounted monitor (a capability interface of a downloaded exercise, for
    // instance) throws Orvo::Exception::Unsupported<Abstract const&> and
    // sends nothing.
    explicit Lock(Abstract const& monitor);
    // Another +1 for the same monitor.
    Lock(Lock const& other);
    Lock& operator=(Lock const&) = delete;
    // Sends -1.
    ~Lock();

    Abstract const& monitor() const noexcept { return *monitor_; }

private:
    Abstract const* monitor_;
};

} // namespace Monitor
} // namespace Orvo
