// The two ways a Finch operation maps the failures of its exchanges, for the
// monitor and for each feature class it is built from: the link guard
// (Run, Exchange) turns message-layer and system failures into connection
// exceptions and a cancelled transaction into the exception of its status;
// the full guard (Guarded) also wraps every other library exception of the
// operation, decoding included, into an Orvo::Connection::Exception.
#pragma once

#include "liborvo/connection/exception.h"
#include "liborvo/finch/message.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/gannet/request.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/system/export.h"
#include "liborvo/system/restore.h"

#include <memory>
#include <utility>
#include <vector>

namespace Orvo {
namespace Finch {

ORVO_EXPORT void Run(::Orvo::Gannet::Monitor const& monitor,
                     ::Orvo::Gannet::Transaction& transaction);
// The same, except that a reply refused by its checks leaves as the
// message layer's own Petrel exception, for the operations whose callers
// tell a refused reply from a failed link.
ORVO_EXPORT void RunPassingRefusals(::Orvo::Gannet::Monitor const& monitor,
                                    ::Orvo::Gannet::Transaction& transaction);
// One transaction of one command and its reply, under the link guard.
ORVO_EXPORT void Exchange(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Request& request,
                          ::Orvo::Gannet::Response& response);
// The same for a command whose reply must hold an answer. A reply the
// service marks as failed holds none, though a write's acknowledgement of
// the code alone passes every length check: it leaves as an
// Orvo::Connection::Exception as well, so that no failed write is taken for
// done and no failed read is decoded.
ORVO_EXPORT void Answer(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Request& request,
                        ::Orvo::Gannet::Response& response);

using Items = std::vector<::Orvo::Gannet::Transaction::Item>;

// The link's monitor that a feature class is part of.
ORVO_EXPORT ::Orvo::Gannet::Monitor& Link(::Orvo::Monitor::Abstract const& feature);
// The items as one transaction of the feature's monitor, under the link
// guard; an empty list is sent as well.
ORVO_EXPORT void Run(::Orvo::Monitor::Abstract const& feature, Items const& items);

// A read takes nothing from a reply the unit marks failed: it fails as the
// connection instead (Gannet::Answered), for each reply of the items too.
using ::Orvo::Gannet::Answered;
ORVO_EXPORT void Answered(Items const& items);

// Adds a command built from `arguments` with its reply, both owned by the
// item.
template <typename Command, typename Reply = Acknowledgement, typename... Arguments>
void Add(Items& items, Arguments&&... arguments) {
    auto command = std::make_unique<Command>(std::forward<Arguments>(arguments)...);
    auto reply = std::make_unique<Reply>(*command);
    items.emplace_back(std::move(command), std::move(reply));
}

// The full guard: the operation's decoding is part of its exchanges
// (Gannet::Decoded).
template <typename Operation>
auto Guarded(Operation const& operation) -> decltype(operation()) {
    return ::Orvo::Gannet::Decoded(operation);
}

// The write of a cached setting: assigns `value` to `cache` (a refusal
// leaves before anything is sent), then runs `write` with the previous value
// under the full guard; any failure puts the previous value back first.
template <typename T, typename Write>
void Replace(T& cache, T const& value, Write const& write) {
    T const previous = cache;
    cache = value;
    Guarded([&] {
        try {
            write(previous);
        } catch (...) {
            Detail::Restore(cache, previous);
            throw;
        }
    });
}

} // namespace Finch
} // namespace Orvo
