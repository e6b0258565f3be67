// The link guard of the Finch operations.
#include "liborvo/finch/guard.h"

#include "liborvo/petrel/exception.h"
#include "liborvo/system/error.h"

namespace Orvo {
namespace Finch {

namespace {
void RunGuarded(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Transaction& transaction,
                bool passRefusals) {
    // The unit may go while the exchange waits: the monitor stays until the
    // link's exception has been raised from it.
    ::Orvo::Gannet::Monitor::Occupancy const inside(monitor);
    // Both calls stand inside the try, so a failure raised while sending and one raised while
    // waiting are mapped alike.
    try {
        monitor.connection().transact(transaction);
        transaction.wait();
    } catch (::Orvo::System::Canceled const& canceled) {
        // The status goes along with the cancellation because it decides which exception the
        // monitor raises.
        monitor.handle(transaction.status(), canceled);
    } catch (::Orvo::Petrel::Exception const& refused) {
        // The bare throw keeps the Petrel exception's own type. An exception leaving one handler
        // is not caught by the handlers beside it, so the System::Exception one below cannot wrap
        // it.
        if (passRefusals)
            throw;
        throw ::Orvo::Connection::Exception(refused);
    } catch (::Orvo::System::Exception const& failed) {
        throw ::Orvo::Connection::Exception(failed);
    }
}
} // namespace

void Run(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Transaction& transaction) {
    RunGuarded(monitor, transaction, false);
}

void RunPassingRefusals(::Orvo::Gannet::Monitor const& monitor,
                        ::Orvo::Gannet::Transaction& transaction) {
    RunGuarded(monitor, transaction, true);
}

void Exchange(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Request& request,
              ::Orvo::Gannet::Response& response) {
    ::Orvo::Gannet::Transaction transaction(const_cast<::Orvo::Gannet::Monitor*>(&monitor), request,
                                            response);
    Run(monitor, transaction);
}

void Answer(::Orvo::Gannet::Monitor const& monitor, ::Orvo::Gannet::Request& request,
            ::Orvo::Gannet::Response& response) {
    Exchange(monitor, request, response);
    // Exchange returns normally for a reply marked failed, so the mark is tested here, once the
    // reply has been filled.
    if (response.failed())
        throw ::Orvo::Connection::Exception();
}

::Orvo::Gannet::Monitor& Link(::Orvo::Monitor::Abstract const& feature) {
    // The cast goes across from the feature to the monitor it is part of; a feature that belongs
    // to no Gannet::Monitor throws std::bad_cast, outside the link guard.
    return const_cast<::Orvo::Gannet::Monitor&>(
        dynamic_cast<::Orvo::Gannet::Monitor const&>(feature));
}

void Run(::Orvo::Monitor::Abstract const& feature, Items const& items) {
    ::Orvo::Gannet::Monitor& monitor = Link(feature);
    ::Orvo::Gannet::Transaction transaction(&monitor, items);
    // The Transaction argument selects the guarded overload above, not this one again.
    Run(monitor, transaction);
}

void Answered(Items const& items) {
    // Stops at the first failed reply by throwing; an empty list passes.
    for (::Orvo::Gannet::Transaction::Item const& item : items)
        Answered(*item.response());
}

} // namespace Finch
} // namespace Orvo
