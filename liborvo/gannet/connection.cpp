// The connection's registers: sending transactions and authentications,
// matching their answers, failing them when the link ends, and winding the
// event threads down.
#include "liborvo/gannet/connection.h"

#include "liborvo/gannet/authentication.h"
#include "liborvo/gannet/maintenance.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/gannet/registers.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/system/error.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/trace.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace Orvo {
namespace Gannet {

namespace {

using ::Orvo::Net::Receiving;
using ::Orvo::Net::Transmitting;

// The least throughput of each side, in bytes per 1024 ms.
constexpr unsigned int Figure = 16;
constexpr std::size_t LongestField = 0xFFFF;

// The status of an identity that differs from the expected one: 4 for the
// channel session half, 5 for the monitor's own half, 0 when it is equal.
std::uint32_t Mismatch(Identity const& expected, Identity const& received) {
    if (!std::equal(expected.begin(), expected.begin() + 8, received.begin()))
        return Status::Session;
    if (!std::equal(expected.begin() + 8, expected.end(), received.begin() + 8))
        return Status::Key;
    return 0;
}

// Removes the pending request of `id` from its register and gives it; none
// when it is not (or no longer) pending.
template <typename Register>
typename Register::mapped_type Take(Register& pending, std::uint64_t id) {
    auto const found = pending.find(id);
    if (found == pending.end())
        return nullptr;
    auto const request = found->second;
    pending.erase(found);
    return request;
}

void GiveUp(Transaction* transaction, std::uint32_t status) {
    transaction->cancel(status);
}

void GiveUp(Authentication* authentication, std::uint32_t status) {
    authentication->fail(status);
}

// Removes every pending request that `which` names from its register and
// gives it up with `status`.
template <typename Register, typename Which>
void Fail(Register& pending, Which which, std::uint32_t status) {
    for (auto at = pending.begin(); at != pending.end();) {
        auto const request = at->second;
        if (which(request)) {
            at = pending.erase(at);
            GiveUp(request, status);
        } else {
            ++at;
        }
    }
}

std::uint32_t ByLink(Net::Transmission side, std::uint32_t receiving, std::uint32_t transmitting) {
    return side == Transmitting ? transmitting : receiving;
}

} // namespace

Connection::Connection(::Orvo::Monitor::Notifications& mounter, ::Orvo::Net::TCP::Slave& slave)
    : ::Orvo::Connection::Abstract(mounter), Transceiver(slave, Figure, Figure), closing_(false),
      ids_(1) {}

Connection::~Connection() {
    // The threads call this object until they end. Either may have ended
    // already, or never started.
    auto const quietly = [](auto step) {
        try {
            step();
        } catch (...) {
        }
    };
    quietly([this] { Transmitter::exit(); });
    quietly([this] { Receiver::exit(); });
    quietly([this] { Transmitter::join(); });
    quietly([this] { Receiver::join(); });
    windDown();
    auto authentications = authentications_.lock();
    auto transactions = transactions_.lock();
    auto monitors = monitors_.lock();
    auto events = events_.lock();
    authentications->clear();
    transactions->clear();
    monitors->clear();
    events->clear();
}

bool Connection::transceiving() const {
    return Transceiver::transceiving();
}

void Connection::transact(Transaction& transaction) {
    Monitor* const monitor = transaction.monitor();
    if (!monitor) {
        transaction.cancel(0);
        return;
    }
    Bytes frame;
    {
        auto transactions = transactions_.lock();
        // Tested under the lock that the link's end takes to fail what is
        // pending: a request either sees the end or is failed by it. The
        // same holds for a monitor's going.
        if (closing_) {
            transaction.cancel(Status::Closed);
            return;
        }
        if (monitor->gone()) {
            transaction.cancel(Status::Gone);
            return;
        }
        std::uint64_t const id = ids_++;
        Exchange header;
        header.id = id;
        header.identity = monitor->identity();
        header.count = static_cast<std::uint32_t>(transaction.size());
        frame = Serialize(header);
        transaction.prepare(id, frame);
        (*transactions)[id] = &transaction;
    }
    // Registered before it is sent, so its answer cannot come before it is
    // found; sent after the lock is released, since the calling thread may
    // write it itself, and a write may wait for the socket.
    dispatch(std::move(frame));
}

void Connection::authenticate(Authentication& authentication) {
    std::size_t const lengths[] = {authentication.address().size(), authentication.code().size(),
                                   authentication.password().size()};
    for (std::size_t length : lengths)
        if (length > LongestField)
            throw ::Orvo::Exception::Argument<void>(
                0, ::Orvo::Exception::OutOfRange<unsigned int>(
                       static_cast<unsigned int>(std::min<std::size_t>(length, 0xFFFFFFFFu)),
                       Limit<unsigned int>(0, LongestField + 1)));
    auto authentications = authentications_.lock();
    if (closing_) {
        authentication.fail(Status::Closed);
        return;
    }
    std::uint64_t const id = ids_++;
    Bytes const payload = authentication.prepare(id);
    Authenticate header;
    header.id = id;
    header.session = authentication.session();
    header.address = static_cast<std::uint16_t>(lengths[0]);
    header.code = static_cast<std::uint16_t>(lengths[1]);
    header.password = static_cast<std::uint16_t>(lengths[2]);
    transmit(header, payload);
    (*authentications)[id] = &authentication;
}

bool Connection::discard(Transaction& transaction) {
    auto transactions = transactions_.lock();
    auto const found = transactions->find(transaction.id());
    if (found == transactions->end() || found->second != &transaction)
        return false;
    transactions->erase(found);
    return true;
}

int Connection::match(std::uint32_t) {
    return 0;
}

int Connection::succeed(std::uint32_t) {
    return 0;
}

int Connection::mismatch(std::uint32_t expected, std::uint32_t received) {
    ORVO_TRACE("The service speaks version %lu, not %lu.", static_cast<unsigned long>(received),
               static_cast<unsigned long>(expected));
    closing_ = true;
    stop(Receiving);
    return 1;
}

int Connection::failed(std::uint32_t) {
    closing_ = true;
    stop(Transmitting);
    return 1;
}

void Connection::stop(Side side) noexcept {
    try {
        if (side == Receiving)
            Transmitter::exit();
        else
            Receiver::exit();
    } catch (::Orvo::Exception::Abstract const&) {
        // Ended already, or never started: nothing to stop.
    }
}

void Connection::failTransactions(std::uint32_t status) {
    Fail(
        *transactions_.lock(), [](Transaction*) { return true; }, status);
}

void Connection::failAuthentications(std::uint32_t status) {
    Fail(
        *authentications_.lock(), [](Authentication*) { return true; }, status);
}

void Connection::fail(std::vector<unsigned char> const& address, std::uint32_t status) {
    Fail(
        *authentications_.lock(),
        [&address](Authentication* authentication) { return authentication->address() == address; },
        status);
}

void Connection::fail(Identity const& identity, std::uint32_t status) {
    Fail(
        *transactions_.lock(),
        [&identity](Transaction* transaction) {
            return transaction->monitor()->identity() == identity;
        },
        status);
}

void Connection::interrupt(Identity const& identity) {
    fail(identity, Status::Gone);
}

void Connection::interrupt(std::function<bool(Maintenance const&)> const& which) {
    std::vector<Identity> identities;
    {
        auto events = events_.lock();
        identities = Registers::Mounted(*events, which);
    }
    for (Identity const& identity : identities)
        fail(identity, Status::Gone);
}

int Connection::lag(Side, Fragment<Family::Hint> const&) {
    return 0;
}

int Connection::lag(Side side, Exchange const& header, std::vector<Bytes> const&) {
    auto transactions = transactions_.lock();
    Transaction* const transaction = Take(*transactions, header.id);
    if (!transaction)
        return 0;
    std::uint32_t status = Mismatch(transaction->monitor()->identity(), header.identity);
    if (status == 0)
        status = ByLink(side, Status::ReceiveLag, Status::TransmitLag);
    transaction->cancel(status);
    return 0;
}

int Connection::lag(Side side, Fragment<Family::Authentication> const& bytes) {
    // Without its id the request cannot be named; it fails with the link.
    if (bytes.count < 9)
        return 0;
    std::uint64_t const id = Deserialize<BigEndian<std::uint64_t>>(bytes.bytes + 1);
    auto authentications = authentications_.lock();
    Authentication* const authentication = Take(*authentications, id);
    if (!authentication)
        return 0;
    authentication->fail(ByLink(side, Status::ReceiveLag, Status::TransmitLag));
    return 0;
}

int Connection::lag(Side, Fragment<Family::Control> const&) {
    return 0;
}

int Connection::lag(Side side, Fragment<Family::Header> const&) {
    closing_ = true;
    std::uint32_t const status = ByLink(side, Status::ReceiveLag, Status::TransmitLag);
    failAuthentications(status);
    failTransactions(status);
    stop(side);
    windDown();
    return 1;
}

int Connection::lag(Side, Fragment<Family::Failure> const&) {
    return 0;
}

int Connection::end(Side side, std::uint32_t status) {
    // What is pending is failed before the other side is asked to end, so
    // that it carries this cause and not the other side's shutdown.
    closing_ = true;
    failTransactions(status);
    failAuthentications(status);
    stop(side);
    return 0;
}

int Connection::busy(Side side) {
    return end(side, ByLink(side, Status::ReceiveLag, Status::TransmitLag));
}

int Connection::reset(Side side) {
    return end(side, ByLink(side, Status::ReceiveReset, Status::TransmitReset));
}

int Connection::shutdown(Side side) {
    return end(side, Status::Closed);
}

int Connection::unhandled(Side side, ::Orvo::Net::Exception const& exception) {
    ORVO_TRACE("Link side %d ended by %s.", static_cast<int>(side), exception.name());
    return end(side, Status::Unhandled);
}

int Connection::terminated(Side) {
    return 0;
}

int Connection::finalized(Side side) {
    // A thread that ends without one of the reports above (a frame it could
    // not read, a handler that refused to go on) ends the link all the
    // same: nothing can be answered any more.
    if (!closing_.swap(true)) {
        failTransactions(Status::Closed);
        failAuthentications(Status::Closed);
        stop(side);
    }
    windDown();
    return 0;
}

int Connection::received(Lock const& header) {
    if (closing_)
        return 0;
    fail(header.identity, Status::Locked);
    return 0;
}

int Connection::received(Exchange const& header, std::vector<Bytes> const& records) {
    std::vector<Bytes> copy(records);
    return deliver(header, copy);
}

int Connection::deliver(Exchange const& header, std::vector<Bytes>& records) {
    if (closing_)
        return 0;
    // The waiter is woken after the register's lock is released: woken
    // first, it would reach for that lock at once (to send its next
    // request) and wait for this thread to let go of it. Until the wake the
    // transaction is taken and answered under the lock, so a waiter that
    // gives up and withdraws it (discard) finds it done and may destroy it;
    // the wake then goes to the event's copy alone.
    std::optional<::Orvo::System::Event> wake;
    {
        auto transactions = transactions_.lock();
        Transaction* const transaction = Take(*transactions, header.id);
        if (!transaction)
            return 0;
        Monitor const* const monitor = transaction->monitor();
        std::uint32_t status = Mismatch(monitor->identity(), header.identity);
        if (status == 0 && monitor->offline())
            status = Status::Offline;
        if (status == 0 && records.size() != header.count)
            status = Status::ReceiveLag;
        if (status != 0)
            transaction->cancel(status);
        else
            wake.emplace(transaction->answer(std::move(records)));
    }
    if (wake)
        wake->signal();
    return 0;
}

int Connection::received(Synchronize const&) {
    return 0;
}

int Connection::received(Authenticate const& header, Bytes const& payload) {
    if (closing_)
        return 0;
    auto authentications = authentications_.lock();
    Authentication* const authentication = Take(*authentications, header.id);
    if (!authentication)
        return 0;
    // The receiving thread hands over exactly the lengths the header names.
    std::size_t const address = header.address;
    std::size_t const code = header.code;
    std::size_t const password = header.password;
    if (payload.size() < address + code + password) {
        authentication->fail(Status::ReceiveLag);
        return 0;
    }
    auto const text = [&payload](std::size_t at, std::size_t length) {
        return std::string(payload.begin() + at, payload.begin() + at + length);
    };
    if (authentication->session() != header.session)
        authentication->fail(Status::Session);
    else if (!std::equal(authentication->address().begin(), authentication->address().end(),
                         payload.begin(), payload.begin() + address))
        authentication->fail(Status::Key);
    else if (text(address, code) != authentication->code())
        authentication->fail(Status::Unechoed);
    else if (header.result == 0)
        authentication->fail(Status::Refused);
    else
        authentication->succeed(text(address + code, password));
    return 0;
}

int Connection::received(Handshake const&) {
    return 0;
}

void Connection::Reap(Events& events) {
    for (auto at = events.begin(); at != events.end();) {
        Event* const event = *at;
        bool running;
        try {
            running = event->running();
        } catch (::Orvo::Exception::Abstract const&) {
            running = false;
        }
        if (running) {
            ++at;
        } else {
            at = events.erase(at);
            Event::End(event);
        }
    }
}

void Connection::windDown() {
    auto monitors = monitors_.lock();
    auto events = events_.lock();
    WindDown(*events, *monitors);
}

void Connection::WindDown(Events& events, Monitors& monitors) {
    // Mounted monitors go first: their threads report `disconnected`.
    Events const maintenances =
        Registers::Take<Maintenance>(events, [](Maintenance const&) { return true; });
    for (Event* event : maintenances)
        Registers::Unmount(static_cast<Maintenance*>(event), monitors);
    for (Event* event : maintenances)
        Event::End(event);

    // Then the units seen, each after its reappearances. One already hidden
    // is on its way out with the events it was given.
    Events const appearances =
        Registers::Take<Appearance>(events, [](Appearance const&) { return true; });
    for (Event* event : appearances) {
        auto* appearance = static_cast<Appearance*>(event);
        Registers::Conceal(events, monitors, appearance, Registers::Vanished(*appearance));
    }
    for (Event* event : appearances)
        Event::End(event);

    // Then the channels; one released already keeps what it was given.
    for (Event* event : events)
        if (auto* availability = dynamic_cast<Availability*>(event))
            availability->release({}, {});
    while (!events.empty()) {
        Event* const event = *events.begin();
        events.erase(events.begin());
        Event::End(event);
    }
    monitors.clear();
}

} // namespace Gannet
} // namespace Orvo
