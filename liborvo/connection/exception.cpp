// Out-of-line parts of the link's exceptions and the status mapping.
#include "liborvo/connection/exception.h"

#include "liborvo/system/trace.h"

namespace Orvo {
namespace Connection {

// Gives the exceptions that carry a field their shared members and turns a numeric status into a
// thrown exception. Raise attaches the cause it is given to each exception, and clone carries that
// cause on when there is one.
#define ORVO_CONNECTION_FIELD_KIND_DEFINITIONS(Class)                                              \
    Class::~Class() {}                                                                             \
    char const* Class::name() const noexcept {                                                     \
        return ::Orvo::Demangle(typeid(*this));                                                    \
    }                                                                                              \
    ::Orvo::Exception::Abstract* Class::clone() const {                                            \
        return cause() ? new Class(value_, *cause()) : new Class(value_);                          \
    }

// Raise throws three of these four kinds; no status there leads to Timeout.
ORVO_CONNECTION_FIELD_KIND_DEFINITIONS(Tainted)
ORVO_CONNECTION_FIELD_KIND_DEFINITIONS(Lagging)
ORVO_CONNECTION_FIELD_KIND_DEFINITIONS(Reset)
ORVO_CONNECTION_FIELD_KIND_DEFINITIONS(Timeout)

#undef ORVO_CONNECTION_FIELD_KIND_DEFINITIONS

void Raise(std::uint32_t status, ::Orvo::Exception::Abstract const& cause) {
    // Each branch throws, so Raise never returns. A new case must throw too, or it would fall into
    // the next one.
    switch (status) {
    // Zero is not success here; it raises the same plain type as an unknown status.
    case 0:
        ORVO_TRACE("Transaction not queued.");
        throw Exception(cause);
    case 1:
        throw Disconnecting(cause);
    case 2:
        throw Disconnected(cause);
    case 3:
        throw Interrupted(cause);
    case 4:
        // Statuses 4 and 5 share a type and differ only in the component it carries.
        throw Tainted(Component::Session, cause);
    case 5:
        throw Tainted(Component::Key, cause);
    case 6:
        throw Blocked(cause);
    case 7:
        throw Lagging(Controller::Receiving, cause);
    case 8:
        throw Lagging(Controller::Transmitting, cause);
    case 9:
        throw Reset(Controller::Receiving, cause);
    case 10:
        throw Reset(Controller::Transmitting, cause);
    case 13:
        throw Offline(cause);
    // Takes 11, 12 and everything above 13. The number goes only to the trace, not into the
    // exception.
    default:
        ORVO_TRACE("Unknown transaction error %lu caused by %s.",
                   static_cast<unsigned long>(status), cause.name());
        throw Exception(cause);
    }
}

} // namespace Connection
} // namespace Orvo
