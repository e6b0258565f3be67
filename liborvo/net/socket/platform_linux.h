// The Linux platform object of Orvo::Net::Socket (one non-blocking system
// socket with the count of handles sharing it) and the one table from errno
// to the Windows Sockets codes that the network layer reports.
#pragma once

#include "liborvo/net/address.h"
#include "liborvo/net/exception.h"
#include "liborvo/net/socket/socket.h"
#include "liborvo/system/error.h"

#include <netinet/in.h>

#include <atomic>
#include <cstdint>

namespace Orvo {
namespace Net {

class Socket::Platform {
public:
    // Throws Orvo::System::Unsupported for a protocol and
    // Orvo::System::Incapable for an address family the system lacks.
    Platform(int family, int type, int protocol);
    // Takes over an open system socket (one that accept returned).
    explicit Platform(int descriptor) noexcept : socket(descriptor) {}
    Platform(Platform const&) = delete;
    Platform& operator=(Platform const&) = delete;
    virtual ~Platform();

    std::atomic<std::int32_t> references{1};
    int const socket;
};

namespace Linux {

// The Windows Sockets code of an errno value.
std::uint32_t SocketError(int errnum) noexcept;

// The system's address record of an IPv4 endpoint, and the endpoint of a
// record.
sockaddr_in ToRecord(IP::V4::Endpoint const& endpoint) noexcept;
IP::V4::Endpoint FromRecord(sockaddr_in const& record) noexcept;

// Runs `open`, which makes the platform object of a TCP socket, and reports
// the system's refusals as the network exceptions: a system without TCP as
// Orvo::Net::TCP::Unsupported, one without the address family as
// Orvo::Net::Unsupported, anything else as Orvo::Net::Exception.
template <typename Open>
void OpenTcp(Open open) {
    try {
        open();
    } catch (System::Unsupported const& e) {
        throw TCP::Unsupported(e);
    } catch (System::Incapable const& e) {
        throw Net::Unsupported(e);
    } catch (System::Exception const& e) {
        throw Net::Exception(e);
    }
}

} // namespace Linux
} // namespace Net
} // namespace Orvo
