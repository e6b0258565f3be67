// The monitor base: its reported values, the Lock hint and the exchange
// pattern of model commands.
#include "liborvo/gannet/monitor.h"

#include "liborvo/connection/exception.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/system/error.h"

namespace Orvo {
namespace Gannet {

Monitor::Monitor() noexcept : state_(0), gone_(false), offline_(false) {}

Monitor::~Monitor() {}

long long Monitor::state() const {
    return state_;
}

void Monitor::state(long long value) noexcept {
    state_ = value;
}

namespace {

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

void Monitor::perform(Transaction& transaction) {
    try {
        connection().transact(transaction);
        transaction.wait();
    } catch (::Orvo::System::Canceled const& canceled) {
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
