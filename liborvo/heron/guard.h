// What the Heron features share around their exchanges: the full guard,
// the owned command-and-reply item, and the identification of a unit that
// said nothing.
#pragma once

#include "liborvo/connection/exception.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/petrel/message.h"
#include "liborvo/system/exception.h"

#include <memory>

namespace Orvo {
namespace Heron {
namespace Guard {

using Item = ::Orvo::Gannet::Transaction::Item;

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
Item Owned(A const&... arguments) {
    auto command = std::make_unique<C>(arguments...);
    auto reply = std::make_unique<R>(*command);
    return Item(std::move(command), std::move(reply));
}

// The identification of a unit that said nothing: no exercises.
inline ::Orvo::Petrel::Identification Unknown() {
    return ::Orvo::Petrel::Identification(::Orvo::Gannet::Bytes());
}

} // namespace Guard
} // namespace Heron
} // namespace Orvo
