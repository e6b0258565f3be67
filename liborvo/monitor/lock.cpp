// The Lock and Synchronize hints of a mounted monitor. They are queued for
// the link's transmitting thread and never wait; a link failure shows on the
// monitor's next transaction instead.
#include "liborvo/monitor/lock.h"

#include "liborvo/gannet/monitor.h"

namespace Orvo {

namespace Exception {
template class Unsupported<Monitor::Abstract const&>;
}

namespace Monitor {

namespace {

::Orvo::Gannet::Monitor const& Mounted(Abstract const& monitor) {
    auto const* mounted = dynamic_cast<::Orvo::Gannet::Monitor const*>(&monitor);
    if (!mounted)
        throw ::Orvo::Exception::Unsupported<Abstract const&>(monitor);
    return *mounted;
}

} // namespace

Lock::Lock(Abstract const& monitor) : monitor_(&monitor) {
    Mounted(monitor).lock(+1);
}

Lock::Lock(Lock const& other) : monitor_(other.monitor_) {
    Mounted(*monitor_).lock(+1);
}

Lock::~Lock() {
    try {
        Mounted(*monitor_).lock(-1);
    } catch (...) {
        // Nothing can be sent; the service drops the client's locks with
        // its link.
    }
}

void Abstract::synchronizing() const {
    Mounted(*this).synchronize(+1);
}

void Abstract::synchronized() const {
    Mounted(*this).synchronize(-1);
}

} // namespace Monitor
} // namespace Orvo
