// The thread of one mounted monitor: it tells the application `connected`
// once the unit's channel and appearance have been announced, `offline`
// and `online` as the service reports them, and `disconnected` when the
// unit goes, and then deletes the monitor, once no thread is inside one of
// its operations or holds its Lock.
#pragma once

#include "liborvo/gannet/event.h"
#include "liborvo/system/event/event.h"
#include "liborvo/system/export.h"
#include "liborvo/system/mutex/synced.h"

namespace Orvo {
namespace Gannet {

class Monitor;

class ORVO_EXPORT Maintenance : public Event {
public:
    // Owns `monitor`. `appearance` is none for a unit without an address.
    Maintenance(::Orvo::Monitor::Notifications* mounter, Monitor* monitor, Appearance* appearance,
                Availability* availability);
    ~Maintenance() override;

    // The monitor, or none once it was deleted; its lock is held while the
    // guard lives, and guards the monitor's gone and offline flags.
    ::Orvo::System::Locked<Monitor*> monitor() const;
    // The service reported the unit offline, or online again; a report of
    // the state the monitor already has, or of a gone monitor, changes
    // nothing.
    void offline();
    void online();
    // The unit is gone: the thread reports `disconnected` and ends.
    void detach();

    Appearance* appearance() const noexcept { return appearance_; }
    Availability* availability() const noexcept { return availability_; }

protected:
    int main() override;

private:
    ::Orvo::System::Synced<Monitor*> mounted_;
    Appearance* appearance_;
    Availability* availability_;
    ::Orvo::System::Event wake_;
};

} // namespace Gannet
} // namespace Orvo
