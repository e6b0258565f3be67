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

// A guard keeps its monitor: however the unit or the link goes meanwhile,
// the monitor is deleted only after the last guard's -1.
void TakeMonitorLock(::Orvo::Gannet::Monitor const& mounted) {
    mounted.enter();
    try {
        mounted.lock(+1);
    } catch (...) {
        mounted.leave();
        throw;
    }
}

} // namespace

Lock::Lock(Abstract const& monitor) : monitor_(&monitor) {
    TakeMonitorLock(Mounted(monitor));
}

Lock::Lock(Lock const& other) : monitor_(other.monitor_) {
    TakeMonitorLock(Mounted(*monitor_));
}

Lock::~Lock() {
    auto const& mounted = dynamic_cast<::Orvo::Gannet::Monitor const&>(*monitor_);
    try {
        mounted.lock(-1);
    } catch (...) {
        // Nothing can be sent; the service drops the client's locks with
        // its link.
    }
    mounted.leave();
}

void Abstract::synchronizing() const {
    Mounted(*this).synchronize(+1);
}

void Abstract::synchronized() const {
    Mounted(*this).synchronize(-1);
}

} // namespace Monitor
} // namespace Orvo
