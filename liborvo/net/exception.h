// The network exceptions. Net::Exception stands for any network failure
// without a kind of its own; its cause, an Orvo::System::Exception, carries
// the system's error code.
#pragma once

#include "liborvo/net/address.h"
#include "liborvo/system/duration.h"
#include "liborvo/system/exception.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Net {

class ORVO_EXPORT Exception : public ::Orvo::Exception::Abstract {
public:
    Exception() noexcept {}
    explicit Exception(::Orvo::Exception::Abstract const& cause) : Abstract(cause) {}
    Exception(Exception const& other) : Abstract(static_cast<Abstract const&>(other)) {}
    ~Exception() override;
    char const* name() const noexcept override;

protected:
    ::Orvo::Exception::Abstract* clone() const override;
};

// Already bound or connected.
class ORVO_EXPORT Bound : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Bound, Exception)
};
// The address is in use, or the system lacks sockets, buffers or memory.
class ORVO_EXPORT Busy : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Busy, Exception)
};
// The peer refused the connection.
class ORVO_EXPORT Refused : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Refused, Exception)
};
// The peer reset or closed the connection.
class ORVO_EXPORT Reset : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Reset, Exception)
};
// This side has shut the direction down.
class ORVO_EXPORT Shutdown : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Shutdown, Exception)
};
// Not connected, or not bound.
class ORVO_EXPORT Unbound : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Unbound, Exception)
};
// The network is down or unreachable, or dropped the connection.
class ORVO_EXPORT Unreachable : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Unreachable, Exception)
};
// Not an IPv4 endpoint, or an address family the system lacks.
class ORVO_EXPORT Unsupported : public Exception {
    ORVO_EXCEPTION_PLAIN_KIND(Unsupported, Exception)
};

// A connection attempt timed out after the elapsed time.
class ORVO_EXPORT Timeout : public Exception {
public:
    explicit Timeout(Duration const& elapsed) noexcept : elapsed_(elapsed) {}
    Timeout(Duration const& elapsed, ::Orvo::Exception::Abstract const& cause)
        : Exception(cause), elapsed_(elapsed) {}
    Timeout(Timeout const& other)
        : Exception(static_cast<::Orvo::Exception::Abstract const&>(other)),
          elapsed_(other.elapsed_) {}
    ~Timeout() override;
    char const* name() const noexcept override;

    Duration const& duration() const noexcept { return elapsed_; }

private:
    ::Orvo::Exception::Abstract* clone() const override;
    Duration elapsed_;
};

namespace TCP {
// The system does not support TCP.
class ORVO_EXPORT Unsupported : public Net::Unsupported {
    ORVO_EXCEPTION_PLAIN_KIND(Unsupported, Net::Unsupported)
};
} // namespace TCP

namespace IP {

// An IP host is unreachable.
class ORVO_EXPORT Unreachable : public Net::Unreachable {
public:
    Unreachable() noexcept {}
    explicit Unreachable(::Orvo::Exception::Abstract const& cause) : Net::Unreachable(cause) {}
    virtual IP::Address const& address() const = 0;
};

// An IP address is not available. Not an IP::Unreachable: a handler of
// Net::Unreachable catches both.
class ORVO_EXPORT Unavailable : public Net::Unreachable {
public:
    Unavailable() noexcept {}
    explicit Unavailable(::Orvo::Exception::Abstract const& cause) : Net::Unreachable(cause) {}
    virtual IP::Address const& address() const = 0;
};

namespace V4 {

#define ORVO_NET_ADDRESS_KIND(Class)                                                               \
    class ORVO_EXPORT Class : public IP::Class {                                                   \
    public:                                                                                        \
        explicit Class(V4::Address const& address) : address_(address) {}                          \
        Class(V4::Address const& address, ::Orvo::Exception::Abstract const& cause)                \
            : IP::Class(cause), address_(address) {}                                               \
        Class(Class const& other)                                                                  \
            : IP::Class(static_cast<::Orvo::Exception::Abstract const&>(other)),                   \
              address_(other.address_) {}                                                          \
        ~Class() override;                                                                         \
        char const* name() const noexcept override;                                                \
        IP::Address const& address() const override { return address_; }                           \
                                                                                                   \
    private:                                                                                       \
        ::Orvo::Exception::Abstract* clone() const override;                                       \
        V4::Address address_;                                                                      \
    };

// The host of the address is unreachable.
ORVO_NET_ADDRESS_KIND(Unreachable)
// The address is not available on this machine, or access to it was denied.
ORVO_NET_ADDRESS_KIND(Unavailable)

#undef ORVO_NET_ADDRESS_KIND

} // namespace V4
} // namespace IP
} // namespace Net
} // namespace Orvo
