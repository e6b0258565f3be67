// The exceptions of the device-service link as callers see them: why an
// operation through the link failed (no link, the link going away, the unit
// offline or locked, a refusal, a side of the link lagging or reset), and
// the mapping from a link status to the exception that reports it.
#pragma once

#include "liborvo/system/exception.h"
#include "liborvo/system/export.h"

#include <cstdint>

namespace Orvo {
namespace Connection {

// The half of a monitor identity that did not match: the channel session
// (bytes 0 to 7) or the monitor's own key (bytes 8 to 15).
enum class Component : std::uint32_t { Session = 0, Key = 1 };

// The side of the link that failed.
enum class Controller : std::uint32_t { Receiving = 0, Transmitting = 1 };

// Any failure of the link without a more specific kind.
class ORVO_EXPORT Exception : public ::Orvo::Exception::Abstract {
    ORVO_EXCEPTION_PLAIN_KIND(Exception, ::Orvo::Exception::Abstract)
};

// The link already runs.
class ORVO_EXPORT Connected : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Connected, Exception)
};
// The service speaks another protocol version.
class ORVO_EXPORT Incompatible : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Incompatible, Exception)
};
// There is no link, or it is closing or closed.
class ORVO_EXPORT Disconnected : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Disconnected, Exception)
};
// A network failure ended the link.
class ORVO_EXPORT Disconnecting : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Disconnecting, Exception)
};
// The monitor was detached, or the unit disappeared.
class ORVO_EXPORT Interrupted : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Interrupted, Exception)
};
// The service reported the unit locked.
class ORVO_EXPORT Blocked : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Blocked, Exception)
};
// The service's answer did not echo the code that was sent.
class ORVO_EXPORT Denied : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Denied, Exception)
};
// The unit is offline.
class ORVO_EXPORT Offline : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Offline, Exception)
};

// A kind with one field, given first to both constructors.
#define ORVO_CONNECTION_FIELD_KIND(Class, Type, Accessor)                                          \
    class ORVO_EXPORT Class : public Exception {                                                   \
    public:                                                                                        \
        explicit Class(Type value) noexcept : value_(value) {}                                     \
        Class(Type value, ::Orvo::Exception::Abstract const& cause)                                \
            : Exception(cause), value_(value) {}                                                   \
        Class(Class const& other)                                                                  \
            : Exception(static_cast<::Orvo::Exception::Abstract const&>(other)),                   \
              value_(other.value_) {}                                                              \
        ~Class() override;                                                                         \
        char const* name() const noexcept override;                                                \
        Type Accessor() const noexcept { return value_; }                                          \
                                                                                                   \
    private:                                                                                       \
        ::Orvo::Exception::Abstract* clone() const override;                                       \
        Type value_;                                                                               \
    };

// The service's answer named another identity.
ORVO_CONNECTION_FIELD_KIND(Tainted, Component, gone)
// That side of the link lagged or was busy.
ORVO_CONNECTION_FIELD_KIND(Lagging, Controller, controller)
// That side of the link was reset.
ORVO_CONNECTION_FIELD_KIND(Reset, Controller, controller)
// A wait ran out after `elapsed` milliseconds; for clients, the library
// throws it nowhere.
ORVO_CONNECTION_FIELD_KIND(Timeout, std::uint32_t, elapsed)

#undef ORVO_CONNECTION_FIELD_KIND

// Throws the exception for a transaction's link status with `cause` (the
// Orvo::System::Canceled its wait ended with): 1 Disconnecting,
// 2 Disconnected, 3 Interrupted, 4 and 5 Tainted, 6 Blocked, 7 and 8 Lagging,
// 9 and 10 Reset, 13 Offline; any other status the base class.
[[noreturn]] ORVO_EXPORT void Raise(std::uint32_t status, ::Orvo::Exception::Abstract const& cause);

} // namespace Connection
} // namespace Orvo
