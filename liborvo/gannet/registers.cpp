// Finding and ending the connection's events on locked registers.
#include "liborvo/gannet/registers.h"

#include "liborvo/gannet/monitor.h"
#include "liborvo/system/exception.h"

#include <exception>

namespace Orvo {
namespace Gannet {
namespace Registers {

namespace {

// Walks the events in the container's own order and gives the first match, or null. The
// dynamic_cast passes over events of other kinds, so `which` sees only a K and needs no type test
// of its own.
template <typename K>
K* Find(Events const& events, std::function<bool(K const&)> const& which) {
    for (Event* event : events)
        if (auto* kind = dynamic_cast<K*>(event))
            if (which(*kind))
                return kind;
    return nullptr;
}

} // namespace

// Retire leaves the availability it releases in `events`, so a released one can still turn up
// here. The second condition skips it, while Registered would still return it for the same
// session.
Availability* Offered(Events const& events, std::uint64_t session) {
    return Find<Availability>(events, [session](Availability const& availability) {
        return availability.session() == session && !availability.released();
    });
}

Availability* Registered(Events const& events, std::uint64_t session) {
    return Find<Availability>(events, [session](Availability const& availability) {
        return availability.session() == session;
    });
}

Appearance* Seen(Events const& events, std::uint64_t session,
                 std::vector<unsigned char> const& address) {
    return Find<Appearance>(events, [&](Appearance const& appearance) {
        return appearance.session() == session && appearance.address() == address;
    });
}

Monitor* Named(Monitors const& monitors, Identity const& identity) {
    for (Monitor* monitor : monitors)
        if (monitor->identity() == identity)
            return monitor;
    return nullptr;
}

// The comparison is by pointer, not by identity. A null `monitor` would match a maintenance whose
// own monitor pointer is null.
Maintenance* Maintaining(Events const& events, Monitor const* monitor) {
    return Find<Maintenance>(events, [monitor](Maintenance const& maintenance) {
        return *maintenance.monitor() == monitor;
    });
}

std::vector<Identity> Mounted(Events const& events,
                              std::function<bool(Maintenance const&)> const& which) {
    std::vector<Identity> identities;
    for (Event* event : events) {
        auto const* maintenance = dynamic_cast<Maintenance const*>(event);
        if (!maintenance || !which(*maintenance))
            continue;
        auto mounted = maintenance->monitor();
        if (*mounted && (*mounted)->present())
            identities.push_back((*mounted)->identity());
    }
    return identities;
}

// The monitor pointer is read and erased from `monitors` before detach(), while the maintenance
// still names it. When there is no monitor left, the maintenance is still detached.
void Unmount(Maintenance* maintenance, Monitors& monitors) {
    auto mounted = maintenance->monitor();
    if (*mounted)
        monitors.erase(*mounted);
    maintenance->detach();
}

void Conceal(Events& events, Monitors& monitors, Appearance* appearance,
             ::Orvo::Monitor::Description const& disappearance) {
    if (appearance->hidden())
        return;
    // Take moves these out of `events` before anything ends, so they are no longer found by a
    // later search. Called on its own, Conceal leaves the appearance itself registered.
    Events const maintenances = Take<Maintenance>(
        events, [appearance](Maintenance const& m) { return m.appearance() == appearance; });
    for (Event* event : maintenances)
        Unmount(static_cast<Maintenance*>(event), monitors);
    Events const reappearances = Take<Reappearance>(
        events, [appearance](Reappearance const& r) { return r.appearance() == appearance; });
    appearance->hide(disappearance, maintenances, reappearances);
}

void Retire(Events& events, Monitors& monitors, Availability* availability) {
    if (availability->released())
        return;
    // Hidden appearances are taken too, since all of them go to release(). With two units of which
    // one is hidden, both are handed over, but Conceal returns at once for the hidden one and its
    // first disappearance stands.
    Events const appearances = Take<Appearance>(
        events, [availability](Appearance const& a) { return a.availability() == availability; });
    for (Event* event : appearances) {
        auto* appearance = static_cast<Appearance*>(event);
        Conceal(events, monitors, appearance, Vanished(*appearance));
    }
    // The maintenances of units without an address are the channel's own.
    Events const maintenances = Take<Maintenance>(
        events, [availability](Maintenance const& m) { return m.availability() == availability; });
    // These are unmounted before release() gets them, in the same order as in Conceal: an event is
    // told to end before it is handed to the one that outlives it.
    for (Event* event : maintenances)
        Unmount(static_cast<Maintenance*>(event), monitors);
    availability->release(maintenances, appearances);
}

// On false the event has been deleted, so the caller must not touch the pointer again.
// Registration comes before start(), so a running event is in the register from its first step.
bool Admit(Events& events, Event* event) {
    events.insert(event);
    try {
        event->start();
        return true;
    } catch (...) {
        events.erase(event);
        Event::End(event);
        return false;
    }
}

::Orvo::Monitor::Description Vanished(Appearance& appearance) {
    // Keeps the description the appearance already has, with an empty time because no report gave
    // one.
    return ::Orvo::Monitor::Description(appearance.description(), Optional<DateTime>(),
                                        ::Orvo::Monitor::Description::Modification::Unmodified);
}

} // namespace Registers
} // namespace Gannet
} // namespace Orvo
