// The two ways a Finch operation maps the failures of its exchanges, for the
// monitor and for each feature class it is built from: the link guard
// (Run, Exchange) turns message-layer and system failures into connection
// exceptions and a cancelled transaction into the exception of its status;
// the full guard (Guarded) also wraps every other library exception of the
// operation, decoding included, into an Orvo::Connection::Exception.
#pragma once

#include "liborvo/connection/exception.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/gannet/request.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Finch {

ORVO_EXPORT void Run(::Orvo::Gannet::Monitor const& monitor,
                     ::Orvo::Gannet::Transaction& transaction);
// One transaction of one command and its reply, under the link guard.
ORVO_EXPORT void Exchange(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Request& request,
                          ::Orvo::Gannet::Response& response);

template <typename Operation>
auto Guarded(Operation const& operation) -> decltype(operation()) {
    try {
        return operation();
    } catch (::Orvo::Connection::Exception const&) {
        throw;
    } catch (::Orvo::Exception::Abstract const& failed) {
        throw ::Orvo::Connection::Exception(failed);
    }
}

} // namespace Finch
} // namespace Orvo
