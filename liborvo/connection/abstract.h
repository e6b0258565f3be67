// The device-service link as the application's mounter sees it: whom it
// notifies, and whether both of its threads still run.
#pragma once

#include "liborvo/monitor/notifications.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Connection {

class ORVO_EXPORT Abstract {
public:
    explicit Abstract(::Orvo::Monitor::Notifications& mounter) noexcept : mounter_(mounter) {}
    Abstract(Abstract const& other) noexcept : mounter_(other.mounter_) {}
    Abstract& operator=(Abstract const&) = delete;
    virtual ~Abstract();

    // True while the link's receiving and transmitting threads both run.
    virtual bool transceiving() const = 0;

    ::Orvo::Monitor::Notifications& mounter() const noexcept { return mounter_; }

private:
    ::Orvo::Monitor::Notifications& mounter_;
};

} // namespace Connection
} // namespace Orvo
