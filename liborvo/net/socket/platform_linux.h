// The Linux platform object of Orvo::Net::Socket (one non-blocking system
// socket with the count of handles sharing it) and the one table from errno
// to the Windows Sockets codes that the network layer reports.
#pragma once

#include "liborvo/net/socket/socket.h"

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

} // namespace Linux
} // namespace Net
} // namespace Orvo
