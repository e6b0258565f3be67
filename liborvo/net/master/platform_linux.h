// The Linux platform object of a listening socket: the socket's kind, the
// stop (a flag and an eventfd that wakes a waiting accept, never cleared)
// and whether it listens; bind, listen and the accept that waits for the
// first of a connection and the stop.
#pragma once

#include "liborvo/net/master/master.h"
#include "liborvo/net/socket/platform_linux.h"

#include <netinet/in.h>

namespace Orvo {
namespace Net {

class Master::Platform : public Socket::Platform {
public:
    // Throws as Socket::Platform does, and Orvo::System::Exception when the
    // stop cannot be made.
    Platform(int family, int type, int protocol);
    ~Platform() override;

    int const family;
    int const type;
    int const protocol;

    // Binds to `address`; on success it then holds the socket's own
    // address. Returns 0, or the Windows Sockets code of a failure the
    // caller reports itself (10022, 10048, 10049, 10055). Throws
    // Orvo::System::Inaccessible when access is denied and
    // Orvo::System::Exception for any other failure.
    std::uint32_t bind(sockaddr_in& address);
    // Returns 0, or the code of a failure the caller reports itself (10022
    // for an unbound socket, 10024, 10048, 10055); throws
    // Orvo::System::Exception otherwise.
    std::uint32_t listen();
    // Signals the stop; false when it was signalled already.
    bool shutdown();
    // Waits without time-out for a connection and takes it: the new
    // socket (non-blocking, close-on-exec), the peer's address in
    // `address`, at most `length` bytes of it, and its full length in
    // `length`. Throws Orvo::System::Suspended when not listening, Canceled
    // once stopped (the stop takes precedence), Done when the peer reset
    // the connection before it was taken, Busy when the system is out of
    // memory and Orvo::System::Exception otherwise.
    int accept(sockaddr_in& address, socklen_t& length);

private:
    int stop_;
    std::atomic<bool> stopped_{false};
    std::atomic<bool> listening_{false};
};

} // namespace Net
} // namespace Orvo
