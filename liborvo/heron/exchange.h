// What the Heron features share around their exchanges: the full guard, and
// a command with its reply owned by the transaction item that carries them.
#pragma once

#include "liborvo/connection/exception.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/system/exception.h"

#include <memory>

namespace Orvo {
namespace Heron {

// The full guard: besides what Run maps, a value the unit sent that a
// setter refuses becomes a connection exception over that refusal.
template <typename Operation>
void Guarded(Operation const& operation) {
    try {
        operation();
    } catch (::Orvo::Connection::Exception const&) {
        throw;
    } catch (Exception::Abstract const& failed) {
        throw ::Orvo::Connection::Exception(failed);
    }
}

// A command and its reply owned by the item that carries them.
template <typename C, typename R, typename... A>
::Orvo::Gannet::Transaction::Item Owned(A const&... arguments) {
    auto command = std::make_unique<C>(arguments...);
    auto reply = std::make_unique<R>(*command);
    return ::Orvo::Gannet::Transaction::Item(std::move(command), std::move(reply));
}

} // namespace Heron
} // namespace Orvo
