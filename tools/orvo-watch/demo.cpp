// The demo monitor: a link monitor that knows only its identity and address,
// registered for the demo key, and what the demo does with it: a Lock, a
// synchronisation and one echo exchange.
#include "tools/orvo-watch/demo.h"

#include "liborvo/connection/exception.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/petrel/message.h"

namespace Demo {

namespace {

// Gives the link a minimal monitor that answers from what it was constructed with, and puts a
// mounted monitor through one echo command. Registering Mount under the demo key ties that key to
// new Unit objects. Use then checks that its monitor belongs to the link and works in a fixed
// order: lock, synchronizing, perform, synchronized, unlock.
class Unit : public Orvo::Gannet::Monitor {
public:
    Unit(Orvo::Gannet::Connection& connection, Orvo::Gannet::Identity const& identity,
         Orvo::Optional<std::vector<unsigned char>> const& address)
        : connection_(connection), identity_(identity), address_(address),
          info_(u"Demo", u"Demo unit", u"", 1) {}

    Orvo::Gannet::Connection& connection() const override { return connection_; }
    Orvo::Gannet::Identity const& identity() const override { return identity_; }
    std::uint64_t session() const override { return Orvo::Gannet::Session(identity_); }
    Orvo::Monitor::Info const& info() const override { return info_; }
    Orvo::Optional<std::vector<unsigned char>> const& address() const override { return address_; }
    Orvo::Optional<std::u16string> const& identifier() const override { return identifier_; }

private:
    // Held by reference, so the connection has to outlive the unit.
    Orvo::Gannet::Connection& connection_;
    Orvo::Gannet::Identity const identity_;
    Orvo::Optional<std::vector<unsigned char>> const address_;
    // No constructor argument sets this, so identifier() hands out a default-constructed Optional.
    Orvo::Optional<std::u16string> const identifier_;
    Orvo::Monitor::Info const info_;
};

Orvo::Gannet::Monitor* Mount(Orvo::Gannet::Connection& connection,
                             Orvo::Gannet::Identity const& identity,
                             Orvo::Optional<std::vector<unsigned char>> address,
                             Orvo::Gannet::Bytes const&) {
    // Ownership passes to the caller as a bare pointer. The last parameter is ignored, so its
    // bytes have no effect on the unit.
    return new Unit(connection, identity, address);
}

Orvo::Gannet::Factory::Registration const registration({LinkType, MonitorType}, &Mount);

} // namespace

std::string Use(Orvo::Monitor::Abstract& monitor) {
    // The cast gives null for a monitor of another kind, and Use then returns before it locks
    // anything.
    auto* const unit = dynamic_cast<Orvo::Gannet::Monitor*>(&monitor);
    if (!unit)
        return "not a unit of the link";
    try {
        // Held for the whole use, as for every read or write of a unit.
        Orvo::Monitor::Lock const lock(monitor);
        monitor.synchronizing();
        // Ends the synchronisation on every way out of the block, an exception from perform
        // included. Being declared after the Lock it is destroyed before it, so synchronized()
        // still runs with the unit held.
        struct Synchronized {
            Orvo::Monitor::Abstract& monitor;
            ~Synchronized() { monitor.synchronized(); }
        } const synchronized{monitor};
        Orvo::Petrel::Debug::Command command(0x0101, {'h', 'e', 'l', 'l', 'o'});
        Orvo::Petrel::Debug::Reply reply(command, 0, 64);
        Orvo::Gannet::Transaction transaction(unit, command, reply);
        unit->perform(transaction);
        if (reply.failed())
            return "the unit refused the exchange";
        return "echo exchange answered with " + std::to_string(reply.payload().size()) + " bytes";
    } catch (Orvo::Connection::Exception const& e) {
        return std::string("exchange failed: ") + e.name();
    }
}

} // namespace Demo
