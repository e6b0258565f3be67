// The maintenance thread's body and the state changes that wake it.
#include "liborvo/gannet/maintenance.h"

#include "liborvo/gannet/monitor.h"
#include "liborvo/system/error.h"

namespace Orvo {
namespace Gannet {

Maintenance::Maintenance(::Orvo::Monitor::Notifications* mounter, Monitor* monitor,
                         Appearance* appearance, Availability* availability)
    : Event(mounter), mounted_(monitor), appearance_(appearance), availability_(availability) {}

Maintenance::~Maintenance() {
    settle();
    // A maintenance that never ran still owns its monitor.
    auto mounted = mounted_.lock();
    delete *mounted;
    *mounted = nullptr;
}

::Orvo::System::Locked<Monitor*> Maintenance::monitor() const {
    return mounted_.lock();
}

void Maintenance::offline() {
    auto mounted = mounted_.lock();
    Monitor* monitor = *mounted;
    if (monitor && monitor->present() && monitor->online()) {
        monitor->offline(true);
        wake_.signal();
    }
}

void Maintenance::online() {
    auto mounted = mounted_.lock();
    Monitor* monitor = *mounted;
    if (monitor && monitor->present() && monitor->offline()) {
        monitor->offline(false);
        wake_.signal();
    }
}

void Maintenance::detach() {
    auto mounted = mounted_.lock();
    if (*mounted)
        (*mounted)->vanish();
    wake_.signal();
}

int Maintenance::main() {
    Monitor* monitor;
    try {
        if (availability_)
            availability_->delivered();
        if (appearance_)
            appearance_->presented();
        monitor = *mounted_.lock();
    } catch (::Orvo::System::Exception const&) {
        return 1;
    }
    if (!monitor)
        return 1;
    ::Orvo::Monitor::Abstract* const seen = monitor;
    tell("connected", [seen](auto& mounter) { mounter.connected(seen); });
    int result = 0;
    bool reported = false;
    for (;;) {
        bool offline;
        try {
            wake_.wait();
            auto mounted = mounted_.lock();
            if (monitor->gone())
                break;
            offline = monitor->offline();
            wake_.reset();
            if (offline == reported)
                continue;
            reported = offline;
        } catch (::Orvo::System::Exception const&) {
            result = 1;
            break;
        }
        if (offline)
            tell("offline", [seen](auto& mounter) { mounter.offline(seen); });
        else
            tell("online", [seen](auto& mounter) { mounter.online(seen); });
    }
    // Once gone, the monitor takes no new request, and the requests still
    // pending end now, before `disconnected`: a notification that waits for
    // the application's own operation on the unit sees it end.
    monitor->vanish();
    try {
        monitor->connection().interrupt(monitor->identity());
    } catch (::Orvo::Exception::Abstract const&) {
        result = 1;
    }
    tell("disconnected", [seen](auto& mounter) { mounter.disconnected(seen); });
    // A thread still inside one of the monitor's operations, or holding its
    // Lock, is on its way out with the link's exception: it leaves first.
    monitor->vacate();
    try {
        auto mounted = mounted_.lock();
        delete *mounted;
        *mounted = nullptr;
    } catch (::Orvo::System::Exception const&) {
        result = 1;
    }
    return result;
}

} // namespace Gannet
} // namespace Orvo
