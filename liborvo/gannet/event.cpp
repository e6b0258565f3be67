// The event threads' bodies and the hand-overs that let them end.
#include "liborvo/gannet/event.h"

#include "liborvo/system/error.h"
#include "liborvo/system/log/log.h"

namespace Orvo {
namespace Gannet {

// Runs the threads that tell the application of channels and units coming and going, in a fixed
// order. A channel's or unit's main() waits for whatever must be told first, tells the arrival and
// signals the threads waiting on it. It then sleeps until release() or hide() hands over the
// dependent events, and ends those before telling the departure. With one unit handed over, a
// channel yields available, appeared, disappeared, unavailable.
Event::~Event() {}

bool Event::terminate() {
    return false;
}

// Blocks until the event's main() returns, so an event still waiting for release() or hide() holds
// the caller up. Null is accepted, which lets an absent previous_ be passed.
void Event::End(Event* event) noexcept {
    if (!event)
        return;
    try {
        event->join();
    } catch (...) {
        // Never started, or ended by a violation: there is nothing to wait for.
    }
    delete event;
}

// Derived destructors call this first, because main() uses members that are already destroyed when
// the base destructor runs.
void Event::settle() noexcept {
    try {
        join();
    } catch (...) {
    }
}

void Event::Report(char const* notification, char const* what) noexcept {
    ::Orvo::System::Log::Error("The application's %s notification threw %s.", notification, what);
}

Availability::Availability(::Orvo::Monitor::Notifications* mounter,
                           ::Orvo::Monitor::Channel const& channel, Availability* previous)
    : Event(mounter), channel_(channel), previous_(previous) {}

Availability::~Availability() {
    settle();
    // Only an availability that never ran still owns these.
    End(previous_);
    for (Event* event : maintenances_)
        End(event);
    for (Event* event : appearances_)
        End(event);
}

bool Availability::release(Events const& maintenances, Events const& appearances) {
    // Makes the test and the hand-over one step: the first caller wins, and a later one gets false
    // with its lists not taken.
    auto hold = releasing_.lock();
    if (released_.signaled())
        return false;
    maintenances_ = maintenances;
    appearances_ = appearances;
    // Comes after the lists are stored, since main() reads them without the lock once it wakes.
    released_.signal();
    return true;
}

void Availability::delivered() const {
    delivered_.wait();
}

int Availability::main() {
    try {
        if (previous_) {
            // Returns only after the earlier thread has finished; the pointer is then cleared so
            // that the destructor does not delete it again.
            End(previous_);
            previous_ = nullptr;
        }
        tell("available", [this](auto& mounter) { mounter.available(&channel_); });
        delivered_.signal();
        released_.wait();
        for (Event* event : maintenances_)
            End(event);
        maintenances_.clear();
        for (Event* event : appearances_)
            End(event);
        appearances_.clear();
        tell("unavailable", [this](auto& mounter) { mounter.unavailable(&channel_); });
        return 0;
    } catch (...) {
        return 1;
    }
}

Appearance::Appearance(::Orvo::Monitor::Notifications* mounter,
                       ::Orvo::Monitor::Description const& description, Availability* availability,
                       Appearance* previous)
    : Event(mounter), description_(description), session_(description.session()),
      address_(description.address()), identifier_(description.identifier()),
      signal_(description.signal()), availability_(availability), previous_(previous) {}

Appearance::~Appearance() {
    settle();
    // Only an appearance that never ran still owns these.
    End(previous_);
    for (Event* event : maintenances_)
        End(event);
    for (Event* event : reappearances_)
        End(event);
}

bool Appearance::hide(::Orvo::Monitor::Description const& disappearance, Events const& maintenances,
                      Events const& reappearances) {
    auto hold = hiding_.lock();
    if (hidden_.signaled())
        return false;
    // Copied because main() tells it later, when the caller's description may be gone.
    disappearance_ = std::make_unique<::Orvo::Monitor::Description>(disappearance);
    maintenances_ = maintenances;
    reappearances_ = reappearances;
    hidden_.signal();
    return true;
}

void Appearance::presented() const {
    presented_.wait();
}

int Appearance::main() {
    try {
        // The unit's earlier appearance says `disappeared` first.
        if (previous_) {
            End(previous_);
            previous_ = nullptr;
        }
        // Without an availability the unit is announced at once.
        if (availability_)
            availability_->delivered();
        tell("appeared", [this](auto& mounter) { mounter.appeared(&description_); });
        presented_.signal();
        hidden_.wait();
        for (Event* event : maintenances_)
            End(event);
        maintenances_.clear();
        // Joined before `disappeared` is told, so no `reappeared` can follow it.
        for (Event* event : reappearances_)
            End(event);
        reappearances_.clear();
        tell("disappeared", [this](auto& mounter) { mounter.disappeared(disappearance_.get()); });
        return 0;
    } catch (...) {
        return 1;
    }
}

Reappearance::Reappearance(::Orvo::Monitor::Notifications* mounter, Appearance* appearance,
                           ::Orvo::Monitor::Description const& description)
    : Event(mounter), appearance_(appearance), description_(description),
      address_(description.address()), identifier_(description.identifier()) {
    // Updates the appearance on the constructing thread, before this event can run; the appearance
    // must not be null.
    appearance_->signal(description.signal());
}

Reappearance::~Reappearance() {
    settle();
}

int Reappearance::main() {
    try {
        // Keeps `reappeared` from overtaking the unit's `appeared`.
        appearance_->presented();
        tell("reappeared", [this](auto& mounter) { mounter.reappeared(&description_); });
        return 0;
    } catch (...) {
        return 1;
    }
}

} // namespace Gannet
} // namespace Orvo
