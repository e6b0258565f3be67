// The link's side of every model monitor: the connection it was mounted on
// and the 16-byte identity that frames about it carry, the state, offline
// and gone values the connection reports for it, the Lock hint, and the
// one place where a failed transaction becomes a connection exception.
#pragma once

#include "liborvo/connection/exception.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/frame.h"
#include "liborvo/gannet/request.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/atomic.h"
#include "liborvo/system/exception.h"
#include "liborvo/system/export.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Orvo {
namespace Gannet {

class Transaction;

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // A thread inside one of the monitor's operations, or holding its Lock:
    // while any is, the monitor stays, however the unit or the link goes.
    class ORVO_EXPORT Occupancy {
    public:
        explicit Occupancy(Monitor const& monitor) noexcept;
        Occupancy(Occupancy const&) = delete;
        Occupancy& operator=(Occupancy const&) = delete;
        ~Occupancy();

    private:
        Monitor const& monitor_;
    };

    Monitor() noexcept;
    Monitor(Monitor const&) = delete;
    Monitor& operator=(Monitor const&) = delete;
    ~Monitor() override;

    // The connection the monitor was mounted on.
    Connection& connection() const override = 0;
    // The identity as it came in the Attach frame.
    virtual Identity const& identity() const = 0;

    long long state() const override;
    void state(long long value) noexcept;

    bool offline() const noexcept { return offline_; }
    void offline(bool value) noexcept { offline_ = value; }
    bool online() const noexcept { return !offline_; }
    void online(bool value) noexcept { offline_ = !value; }

    // Set once, when the service detaches the monitor.
    bool gone() const noexcept { return gone_; }
    void vanish() noexcept { gone_ = true; }
    bool present() const noexcept { return !gone_; }

    // Sends a Lock hint with `delta` (+1 taken, -1 released) for this
    // monitor; the service keeps the count.
    void lock(signed char delta) const;
    // Sends a Synchronize hint with `delta` (+1 a synchronisation begins,
    // -1 it ends).
    void synchronize(signed char delta) const;

    // Throws the connection exception for a failed transaction's status,
    // with `cause` attached.
    [[noreturn]] void handle(std::uint32_t status, ::Orvo::Exception::Abstract const& cause) const;

    // Runs one exchange the way every model command does: sends the
    // transaction and waits for it. A link failure leaves as the connection
    // exception of the transaction's status; a reply the message layer
    // refuses as an Orvo::Connection::Exception over that refusal. Afterwards
    // the replies hold the answer (or their failed() flag).
    void perform(Transaction& transaction);

    // Counts a thread in and out (Occupancy and the Lock do it in scope).
    void enter() const noexcept;
    void leave() const noexcept;
    // Waits until every thread that entered has left. The monitor's owner
    // calls it, once the unit is gone and its requests are failed, before
    // it deletes the monitor; the threads inside then leave by the link's
    // exception.
    void vacate() const;

private:
    ::Orvo::System::Atomic<long long> state_;
    std::atomic<bool> gone_;
    std::atomic<bool> offline_;
    mutable std::mutex occupancy_;
    mutable std::condition_variable vacated_;
    mutable unsigned long occupants_;
};

// What a model makes of the replies of its exchanges belongs to the
// exchange: a reply of the right length can still hold a date that is none,
// a count past its records or a corrupt record. Runs `decode`; a library
// exception it throws leaves as Orvo::Connection::Exception over it, as a
// reply the message layer refuses does, so that the caller meets the link's
// exceptions alone. A connection exception passes as it is.
template <typename Decode>
auto Decoded(Decode const& decode) -> decltype(decode()) {
    try {
        return decode();
    } catch (::Orvo::Connection::Exception const&) {
        throw;
    } catch (::Orvo::Exception::Abstract const& refused) {
        throw ::Orvo::Connection::Exception(refused);
    }
}

// A reply the service marks failed carries no valid data, whatever message
// came with it: a read that needs the reply throws Orvo::Connection::Exception
// before it takes anything from it.
ORVO_EXPORT void Answered(Response const& reply);
template <typename... Replies>
void Answered(Response const& reply, Replies const&... more) {
    Answered(reply);
    (Answered(static_cast<Response const&>(more)), ...);
}

} // namespace Gannet
} // namespace Orvo
