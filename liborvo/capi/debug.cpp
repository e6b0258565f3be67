// The C entry that sends one raw device message to a mounted unit and
// waits for its answer, outside every capability: for diagnosis. The
// command and reply are the caller's, borrowed for the one exchange.
#include "liborvo/capi/device.h"
#include "liborvo/capi/guard.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/petrel/message.h"

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

constexpr std::uint16_t DebugTimeoutCode = 3002;

// Takes the transaction off the link's pending list when the entry leaves
// by any path: an answer that arrives later is then dropped instead of
// landing in a transaction (and a reply) that is gone. A transaction the
// link has finished is not pending, and the call does nothing.
class DebugWithdrawal {
public:
    DebugWithdrawal(O::Gannet::Connection& connection, O::Gannet::Transaction& transaction)
        : connection_(connection), transaction_(transaction) {}
    DebugWithdrawal(DebugWithdrawal const&) = delete;
    DebugWithdrawal& operator=(DebugWithdrawal const&) = delete;
    ~DebugWithdrawal() { connection_.discard(transaction_); }

private:
    O::Gannet::Connection& connection_;
    O::Gannet::Transaction& transaction_;
};

} // namespace

extern "C" {

bool OrvoPetrelDebugTransaction(const void* monitor, void* command, void* reply,
                                const unsigned int* timeout, unsigned int* elapsed) {
    if (!monitor || !command || !reply)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Gannet::Monitor* const unit = Cap::CapabilityOf<O::Gannet::Monitor>(monitor);
    if (!unit)
        return Cap::Fail(Cap::NullOrRefused, false);
    O::Gannet::Request& request = *static_cast<O::Petrel::Command*>(command);
    O::Gannet::Response& response = *static_cast<O::Petrel::Reply*>(reply);
    try {
        // Counted in, so that the monitor is not deleted under the wait.
        O::Gannet::Monitor::Occupancy const inside(*unit);
        O::Gannet::Connection& connection = unit->connection();
        O::Gannet::Transaction transaction(unit, request, response);
        DebugWithdrawal const withdrawal(connection, transaction);
        connection.transact(transaction);
        if (timeout) {
            if (!transaction.wait(*timeout))
                return Cap::Fail(DebugTimeoutCode, false);
        } else {
            transaction.wait();
        }
        if (elapsed)
            *elapsed = transaction.elapsed();
        return true;
    } catch (...) {
        // A failed status leaves the wait as a plain cancellation: 65535.
        return Cap::Fail(Cap::CurrentCode(Cap::WithPetrel), false);
    }
}

} // extern "C"
