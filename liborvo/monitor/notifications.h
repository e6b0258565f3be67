// The news of the device-service link that an application receives: the
// nine notifications, called on the link's own threads, never on the
// application's. For one transfer unit and what it sees they come in this
// order: `available`; per unit `appeared`, any `reappeared`, `disappeared`;
// per mounted unit `connected` (after its `available` and `appeared`), then
// `offline` and `online` alternately starting with `offline`, then
// `disconnected` (before its `disappeared`); `unavailable` last.
//
// The objects passed belong to the library. A Channel stays valid from
// `available` until `unavailable` has returned, a Description passed to
// `appeared` until `disappeared` has returned (the descriptions of
// `reappeared` and `disappeared` only during the call; their original() is
// the kept one), a monitor from `connected` until `disconnected` has
// returned. By then every request of the monitor has ended: an operation
// still running on another thread ends with the link's exception, and the
// monitor stays until that thread has left it and every Lock on it has been
// released. A notification should return normally; what it throws is
// caught and logged on the library's thread.
#pragma once

#include "liborvo/monitor/abstract.h"
#include "liborvo/monitor/description.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Monitor {

class ORVO_EXPORT Notifications {
public:
    virtual ~Notifications();

    virtual void available(Channel const* channel) = 0;
    virtual void unavailable(Channel const* channel) = 0;
    virtual void appeared(Description const* description) = 0;
    virtual void reappeared(Description const* description) = 0;
    virtual void disappeared(Description const* description) = 0;
    virtual void connected(Abstract* monitor) = 0;
    virtual void disconnected(Abstract* monitor) = 0;
    virtual void offline(Abstract* monitor) = 0;
    virtual void online(Abstract* monitor) = 0;
};

} // namespace Monitor
} // namespace Orvo
