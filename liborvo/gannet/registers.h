// What the connection's handlers and its wind-down do with the registered
// events and monitors: finding the availability of a channel, the
// appearance of a unit and the maintenance of a monitor, and ending units,
// channels and mounted monitors on the spot. Every operation here works on
// registers that the caller has locked (monitors before events).
//
// An event that others depend on is handed what depends on it when it is
// told to end, so it can only be deleted after them: an appearance gets
// its unit's maintenances and reappearances, an availability its channel's
// appearances and maintenances. Whatever is handed over is told to end at
// the same moment, so no event thread ever waits for a report the service
// may not send, and the link's wind-down never waits for ever.
#pragma once

#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/event.h"
#include "liborvo/gannet/maintenance.h"
#include "liborvo/monitor/description.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Orvo {
namespace Gannet {
namespace Registers {

using Monitors = Connection::Monitors;

// The availability of the channel `session` that has not been told to end;
// none when there is none.
Availability* Offered(Events const& events, std::uint64_t session);
// The availability of the channel `session`, told to end or not.
Availability* Registered(Events const& events, std::uint64_t session);
// The registered appearance of the unit (session, address), hidden or not;
// a unit has at most one.
Appearance* Seen(Events const& events, std::uint64_t session,
                 std::vector<unsigned char> const& address);
// The first mounted monitor of `identity`.
Monitor* Named(Monitors const& monitors, Identity const& identity);
// The maintenance of `monitor`.
Maintenance* Maintaining(Events const& events, Monitor const* monitor);

// The identities of the present monitors of the maintenances that `which`
// names.
std::vector<Identity> Mounted(Events const& events,
                              std::function<bool(Maintenance const&)> const& which);

// Every registered event of kind K that `which` names, moved out of
// `events`.
template <typename K>
Events Take(Events& events, std::function<bool(K const&)> const& which) {
    Events taken;
    for (auto at = events.begin(); at != events.end();) {
        auto const* kind = dynamic_cast<K const*>(*at);
        if (kind && which(*kind)) {
            taken.insert(*at);
            at = events.erase(at);
        } else {
            ++at;
        }
    }
    return taken;
}

// The mounted monitor goes: it leaves `monitors`, is marked gone and its
// thread reports `disconnected`.
void Unmount(Maintenance* maintenance, Monitors& monitors);
// The unit goes with `disappearance`: its maintenances (unmounted) and
// reappearances are handed to its appearance. Nothing when it is hidden
// already.
void Conceal(Events& events, Monitors& monitors, Appearance* appearance,
             ::Orvo::Monitor::Description const& disappearance);
// The channel goes: its units that have not disappeared disappear as
// `Conceal` has them, and its appearances and maintenances are handed to
// its availability. Nothing when it was told to end already.
void Retire(Events& events, Monitors& monitors, Availability* availability);

// Registers the event and starts its thread. An event whose thread cannot
// start is removed and deleted again: false.
bool Admit(Events& events, Event* event);

// The description of a unit that goes without a report of its own.
::Orvo::Monitor::Description Vanished(Appearance& appearance);

} // namespace Registers
} // namespace Gannet
} // namespace Orvo
