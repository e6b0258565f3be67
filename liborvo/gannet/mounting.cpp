// The connection's handlers of the reports about mounted monitors: Attach
// builds the model monitor through the creator registry and starts its
// maintenance thread, Detach lets it go, State passes the unit's online
// state and state value on.
#include "liborvo/gannet/connection.h"

#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/gannet/registers.h"

#include <memory>

namespace Orvo {
namespace Gannet {

namespace {

// Runs `act` with both registers locked on the first mounted monitor of
// `identity` and its maintenance; 0 when no monitor has the identity.
template <typename Act>
int OnMounted(::Orvo::System::Synced<Connection::Monitors>& monitors,
              ::Orvo::System::Synced<Events>& events, Identity const& identity, Act act) {
    auto mounted = monitors.lock();
    Monitor* const monitor = Registers::Named(*mounted, identity);
    if (!monitor)
        return 0;
    auto registered = events.lock();
    return act(*mounted, *registered, monitor, Registers::Maintaining(*registered, monitor));
}

} // namespace

int Connection::received(Attach const& header, Bytes const& payload) {
    Factory::Key const key(header.link, header.monitor);
    std::size_t const length = header.address;
    if (length > payload.size())
        return 0;
    std::vector<unsigned char> const unit(payload.begin(), payload.begin() + length);
    Optional<std::vector<unsigned char>> const address(length != 0 ? &unit : nullptr);
    Bytes const identification = payload.substr(length);
    std::unique_ptr<Monitor> monitor(
        Factory::Create(key, *this, header.identity(), address, identification));
    if (!monitor)
        return 0;

    auto monitors = this->monitors().lock();
    auto events = this->events().lock();
    Availability* const availability = Registers::Offered(*events, monitor->session());
    monitor->state(static_cast<long long>(header.state.value()));
    if (!availability)
        return 0;
    // A unit with an address is mounted only while its channel sees it.
    Appearance* appearance = nullptr;
    Optional<std::vector<unsigned char>> const& seen = monitor->address();
    if (seen.valid()) {
        appearance = Registers::Seen(*events, monitor->session(), *seen);
        if (!appearance || appearance->hidden())
            return 0;
    }
    Monitor* const mounted = monitor.get();
    auto maintenance = std::make_unique<Maintenance>(&mounter(), mounted, appearance, availability);
    monitor.release();
    monitors->insert(mounted);
    if (!Registers::Admit(*events, maintenance.release()))
        monitors->erase(mounted);
    Reap(*events);
    return 0;
}

int Connection::received(Detach const& header, Bytes const&) {
    Identity const identity = header.identity;
    // Interrupted before the application hears `disconnected`.
    fail(identity, Status::Gone);
    return OnMounted(
        monitors(), events(), identity,
        [](Monitors& monitors, Events& events, Monitor* monitor, Maintenance* maintenance) {
            monitors.erase(monitor);
            if (maintenance)
                maintenance->detach();
            Reap(events);
            return 0;
        });
}

int Connection::received(State const& header) {
    return OnMounted(
        monitors(), events(), header.identity,
        [&header](Monitors&, Events& events, Monitor* monitor, Maintenance* maintenance) {
            if (!maintenance) {
                Reap(events);
                return 0;
            }
            if (header.stated())
                monitor->state(static_cast<long long>(header.state.value()));
            switch (header.indication) {
            case 0:
                break;
            case 1:
                maintenance->online();
                break;
            case -1:
                maintenance->offline();
                break;
            default:
                // A state the link does not know: it cannot go on.
                return 1;
            }
            Reap(events);
            return 0;
        });
}

} // namespace Gannet
} // namespace Orvo
