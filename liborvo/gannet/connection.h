// The library's end of the link to the device service: the two link
// threads, and the four registers of what is in flight or alive on the
// link (pending authentications and transactions, mounted monitors, event
// threads). It sends a monitor's transaction as one Exchange frame and an
// authentication as one Authenticate frame, matches the service's answers
// to the waiting callers, and when the link ends fails everything pending
// with a status naming the cause and winds the events down, so that the
// application hears `disconnected`, `disappeared` and `unavailable` for
// everything it was told about.
//
// Locks: whenever more than one register is locked they are taken in the
// order authentications, transactions, monitors, events. Event threads take
// none of them, so the wind-down can wait for them while it holds the last
// two.
#pragma once

#include "liborvo/connection/abstract.h"
#include "liborvo/gannet/event.h"
#include "liborvo/gannet/transceiver.h"
#include "liborvo/monitor/notifications.h"
#include "liborvo/system/atomic.h"
#include "liborvo/system/export.h"
#include "liborvo/system/mutex/synced.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace Orvo {
namespace Gannet {

class Authentication;
class Maintenance;
class Monitor;
class Transaction;

// Statuses with which the link gives up a transaction or an authentication.
namespace Status {
constexpr std::uint32_t Unhandled = 1;    // a network failure without a report of its own
constexpr std::uint32_t Closed = 2;       // the link is closing or closed
constexpr std::uint32_t Gone = 3;         // the monitor was detached, the unit disappeared
constexpr std::uint32_t Session = 4;      // the answer named another channel session
constexpr std::uint32_t Key = 5;          // ... another monitor key, or another address
constexpr std::uint32_t Locked = 6;       // the service reported the monitor locked
constexpr std::uint32_t ReceiveLag = 7;   // the receiving side lagged, or records went missing
constexpr std::uint32_t TransmitLag = 8;  // the transmitting side lagged
constexpr std::uint32_t ReceiveReset = 9; // the receiving side was reset
constexpr std::uint32_t TransmitReset = 10;
constexpr std::uint32_t Unechoed = 11; // the answer did not echo the code
constexpr std::uint32_t Refused = 12;  // the service refused the authentication
constexpr std::uint32_t Offline = 13;  // the monitor was offline when its answer came
} // namespace Status

class ORVO_EXPORT Connection : public ::Orvo::Connection::Abstract, public Transceiver {
public:
    using Monitors = std::set<Monitor*>;

    // Starts nothing: the owner starts the threads (start()) and, before it
    // destroys the connection, stops and joins them; the destructor does it
    // for an owner that did not.
    Connection(::Orvo::Monitor::Notifications& mounter, ::Orvo::Net::TCP::Slave& slave);
    ~Connection() override;

    bool transceiving() const override;

    // Sends the transaction of a monitor; the caller then waits on it. On a
    // closing link it is failed at once with status 2, for a monitor that is
    // gone with status 3, and nothing is sent; without a monitor it is
    // failed with status 0 (never queued).
    void transact(Transaction& transaction);
    // Sends the authentication; the caller then waits on it. On a closing
    // link it is failed at once with status 2. An address, code or password
    // longer than a frame can say (65535 bytes) throws
    // Orvo::Exception::Argument<void> (position 0) and sends nothing.
    void authenticate(Authentication& authentication);
    // Forgets a transaction its caller no longer waits for; a later answer
    // is dropped. True when it was pending.
    bool discard(Transaction& transaction);
    // Fails every pending transaction of `identity` with status 3: its
    // monitor is going. The maintenance thread calls it before it deletes
    // the monitor, so that no transaction outlives its monitor.
    void interrupt(Identity const& identity);

    // The link threads' reports (Receiver and Transmitter).
    int match(std::uint32_t version) override;
    int mismatch(std::uint32_t expected, std::uint32_t received) override;
    int succeed(std::uint32_t version) override;
    int failed(std::uint32_t version) override;
    int lag(Side side, Fragment<Family::Hint> const& bytes) override;
    int lag(Side side, Exchange const& header, std::vector<Bytes> const& records) override;
    int lag(Side side, Fragment<Family::Authentication> const& bytes) override;
    int lag(Side side, Fragment<Family::Control> const& bytes) override;
    int lag(Side side, Fragment<Family::Header> const& bytes) override;
    int lag(Side side, Fragment<Family::Failure> const& bytes) override;
    int busy(Side side) override;
    int reset(Side side) override;
    int shutdown(Side side) override;
    int unhandled(Side side, ::Orvo::Net::Exception const& exception) override;
    int terminated(Side side) override;
    int finalized(Side side) override;
    int received(Lock const& header) override;
    int received(Reserved const& header, Bytes const& payload) override;
    int received(Exchange const& header, std::vector<Bytes> const& records) override;
    int received(Synchronize const& header) override;
    int received(Authenticate const& header, Bytes const& payload) override;
    int received(State const& header) override;
    int received(Disappear const& header, Bytes const& payload) override;
    int received(Appear const& header, Bytes const& payload) override;
    int received(Detach const& header, Bytes const& payload) override;
    int received(Attach const& header, Bytes const& payload) override;
    int received(Unavailable const& header) override;
    int received(Available const& header, Bytes const& payload) override;
    int received(Handshake const& header) override;
    // Takes the reply records over into the transaction they answer.
    int deliver(Exchange const& header, std::vector<Bytes>& records) override;

protected:
    // What the handlers of presence and mounting frames work on. An event
    // is inserted and started while `events` is locked; a handler that adds
    // or ends events reaps them before it unlocks.
    bool closing() const noexcept { return closing_; }
    ::Orvo::System::Synced<Events>& events() noexcept { return events_; }
    ::Orvo::System::Synced<Monitors>& monitors() noexcept { return monitors_; }
    // Fails and forgets every pending authentication for the unit at
    // `address`, or every pending transaction of `identity`.
    void fail(std::vector<unsigned char> const& address, std::uint32_t status);
    void fail(Identity const& identity, std::uint32_t status);
    // Removes and deletes every event whose thread has ended.
    static void Reap(Events& events);

private:
    using Transactions = std::map<std::uint64_t, Transaction*>;
    using Authentications = std::map<std::uint64_t, Authentication*>;

    // Fails the pending transactions of the present monitors whose
    // maintenances `which` names with status 3, before a handler unmounts
    // them on the spot.
    void interrupt(std::function<bool(Maintenance const&)> const& which);
    // Asks the thread of the other side than `side` to end.
    void stop(Side side) noexcept;
    void failTransactions(std::uint32_t status);
    void failAuthentications(std::uint32_t status);
    // The end of the link on a network failure met by `side`.
    int end(Side side, std::uint32_t status);
    // Ends every event in order: per monitor `disconnected`, per unit
    // `disappeared`, per channel `unavailable`. Both registers locked by the
    // caller; a second run finds nothing to do.
    static void WindDown(Events& events, Monitors& monitors);
    void windDown();

    ::Orvo::System::Atomic<bool> closing_;
    ::Orvo::System::Synced<Events> events_;
    ::Orvo::System::Synced<Monitors> monitors_;
    ::Orvo::System::Synced<Transactions> transactions_;
    ::Orvo::System::Synced<Authentications> authentications_;
    // The ids of transactions and authentications: never reused while the
    // connection lives, so a late answer cannot reach a newer request.
    std::atomic<std::uint64_t> ids_;
};

} // namespace Gannet
} // namespace Orvo
