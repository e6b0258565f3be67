// The monitor base: its reported values, the Lock hint and the exchange
// pattern of model commands.
#include "liborvo/gannet/monitor.h"

#include "liborvo/connection/exception.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/system/error.h"

namespace Orvo {
namespace Gannet {

Monitor::Monitor() noexcept : state_(0), gone_(false), offline_(false), occupants_(0) {}

Monitor::~Monitor() {}

long long Monitor::state() const {
    return state_;
}

void Monitor::state(long long value) noexcept {
    state_ = value;
}

namespace {

// Works for a frame type that has `identity` and `delta`, so lock() and synchronize() differ only
// in the type they name.
template <typename Hint>
void Send(Monitor const& monitor, signed char delta) {
    Hint hint;
    hint.identity = monitor.identity();
    hint.delta = delta;
    monitor.connection().transmit(hint);
}

} // namespace

void Monitor::lock(signed char delta) const {
    Send<Lock>(*this, delta);
}

void Monitor::synchronize(signed char delta) const {
    Send<Synchronize>(*this, delta);
}

void Monitor::handle(std::uint32_t status, ::Orvo::Exception::Abstract const& cause) const {
    ::Orvo::Connection::Raise(status, cause);
}

Monitor::Occupancy::Occupancy(Monitor const& monitor) noexcept : monitor_(monitor) {
    monitor_.enter();
}

Monitor::Occupancy::~Occupancy() {
    monitor_.leave();
}

// The mutex that vacate() waits under guards the count, so its check for 0 cannot fall in the
// middle of a change.
void Monitor::enter() const noexcept {
    std::lock_guard<std::mutex> hold(occupancy_);
    ++occupants_;
}

void Monitor::leave() const noexcept {
    std::lock_guard<std::mutex> hold(occupancy_);
    // Woken under the lock: the owner may delete the monitor as soon as it
    // sees the count at 0.
    if (--occupants_ == 0)
        vacated_.notify_all();
}

// Returns at once when the count is 0. A thread that still counts as inside must not call this,
// since its own entry would keep the count above 0.
void Monitor::vacate() const {
    std::unique_lock<std::mutex> hold(occupancy_);
    vacated_.wait(hold, [this] { return occupants_ == 0; });
}

void Monitor::perform(Transaction& transaction) {
    // Taken before the exchange starts and given up on the way out, also when an exception leaves,
    // so the monitor outlasts the use of connection() and handle() below.
    Occupancy const inside(*this);
    try {
        connection().transact(transaction);
        transaction.wait();
    } catch (::Orvo::System::Canceled const& canceled) {
        // Caught ahead of the general handler, which would otherwise take this exception too and
        // lose the transaction's status.
        handle(transaction.status(), canceled);
    } catch (::Orvo::Exception::Abstract const& refused) {
        throw ::Orvo::Connection::Exception(refused);
    }
}

void Answered(Response const& reply) {
    if (reply.failed())
        throw ::Orvo::Connection::Exception();
}

} // namespace Gannet
} // namespace Orvo
