// Linux listening sockets: bind and listen with the failures that callers
// report as network exceptions, a stop that wakes a waiting accept through
// an eventfd, and accept after poll on the listening socket and the stop.
#include "liborvo/net/master/platform_linux.h"

#include "liborvo/net/exception.h"

#include "liborvo/system/error.h"
#include "liborvo/system/platform_linux.h"
#include "liborvo/system/trace.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <initializer_list>

namespace Orvo {
namespace Net {

namespace {

[[noreturn]] void fail(std::uint32_t code) {
    ORVO_TRACE("Failed on unhandled error %lu.", static_cast<unsigned long>(code));
    throw System::Exception(static_cast<int>(code));
}

// `code` when it is among the failures that the caller reports itself;
// any other is thrown.
std::uint32_t handled(std::uint32_t code, std::initializer_list<std::uint32_t> codes) {
    for (std::uint32_t c : codes)
        if (c == code) {
            ORVO_TRACE("Failed on handled error %lu.", static_cast<unsigned long>(code));
            return code;
        }
    fail(code);
}

int eventfd() {
    int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0)
        fail(Linux::SocketError(errno));
    return fd;
}

// Errors of a connection that failed after it was queued: Linux reports
// them from accept, and the next connection may be fine.
bool vanished(int error) {
    switch (error) {
    case ENETDOWN:
    case EPROTO:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH:
        return true;
    }
    return false;
}

} // namespace

// The socket is closed by the base's destructor if the stop cannot be made.
Master::Platform::Platform(int family, int type, int protocol)
    : Socket::Platform(family, type, protocol), family(family), type(type), protocol(protocol),
      stop_(eventfd()) {}

Master::Platform::~Platform() {
    ::close(stop_);
}

std::uint32_t Master::Platform::bind(sockaddr_in& address) {
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::uint32_t code = Linux::SocketError(errno);
        if (code == 10013)
            throw System::Inaccessible();
        return handled(code, {10022, 10048, 10049, 10055});
    }
    socklen_t length = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        fail(Linux::SocketError(errno));
    return 0;
}

std::uint32_t Master::Platform::listen() {
    // Linux would bind an unbound socket to a port of its choice here; the
    // library's listen requires a bind first.
    sockaddr_in own = {};
    socklen_t length = sizeof own;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&own), &length) != 0)
        fail(Linux::SocketError(errno));
    if (own.sin_port == 0)
        return 10022;
    if (::listen(socket, INT_MAX) != 0)
        return handled(Linux::SocketError(errno), {10022, 10024, 10048, 10055});
    listening_ = true;
    return 0;
}

bool Master::Platform::shutdown() {
    if (stopped_.exchange(true))
        return false;
    std::uint64_t one = 1;
    if (::write(stop_, &one, sizeof one) < 0 && errno != EAGAIN)
        fail(System::ErrorCode(errno));
    return true;
}

int Master::Platform::accept(sockaddr_in& address, socklen_t& length) {
    if (!listening_)
        throw System::Suspended();
    for (;;) {
        if (stopped_)
            throw System::Canceled();
        pollfd p[2] = {{stop_, POLLIN, 0}, {socket, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            if (errno == ENOMEM)
                throw System::Busy();
            fail(Linux::SocketError(errno));
        }
        if (p[0].revents != 0 || stopped_)
            throw System::Canceled();
        if (p[1].revents == 0)
            continue;
        int fd = ::accept4(socket, reinterpret_cast<sockaddr*>(&address), &length,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0)
            return fd;
        int error = errno;
        // Taken by another waiter, or gone before it was taken: wait on.
        if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR || vanished(error))
            continue;
        if (error == ECONNABORTED)
            throw System::Done();
        if (error == ENOMEM)
            throw System::Busy();
        fail(Linux::SocketError(error));
    }
}

Master::~Master() {}

Master::Platform* Master::master() const noexcept {
    return static_cast<Platform*>(platform());
}

void Master::listen() {
    Platform* p = master();
    if (!p)
        throw Unbound();
    std::uint32_t code;
    try {
        code = p->listen();
    } catch (System::Exception const& e) {
        throw Net::Exception(e);
    }
    switch (code) {
    case 0:
        return;
    case 10022:
        throw Unbound();
    case 10024:
    case 10048:
    case 10055:
        throw Busy();
    }
    throw Net::Exception(System::Exception(59));
}

void Master::shutdown() {
    Platform* p = master();
    if (!p)
        return;
    try {
        if (!p->shutdown())
            ORVO_TRACE("Socket is already shutdown.");
    } catch (System::Exception const& e) {
        throw Net::Exception(e);
    }
}

} // namespace Net
} // namespace Orvo
