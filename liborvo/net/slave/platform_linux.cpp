// Linux connected sockets: non-blocking calls that first take what the
// system already has (so buffered data is delivered before a close is
// noticed, and a time-out never loses a byte), then wait with poll for the
// socket or the direction's stop, the stop taking precedence.
#include "liborvo/net/slave/platform_linux.h"

#include "liborvo/net/exception.h"

#include "liborvo/system/error.h"
#include "liborvo/system/platform_linux.h"
#include "liborvo/system/trace.h"
#include "liborvo/system/uptime.h"

#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace Orvo {
namespace Net {

namespace {

constexpr unsigned int Forever = 0xFFFFFFFF;

[[noreturn]] void slaveFail(std::uint32_t code) {
    ORVO_TRACE("Failed on unhandled error %lu.", static_cast<unsigned long>(code));
    throw System::Exception(static_cast<int>(code));
}

bool contains(std::initializer_list<std::uint32_t> codes, std::uint32_t code) {
    for (std::uint32_t c : codes)
        if (c == code)
            return true;
    return false;
}

} // namespace

Slave::Platform::Platform(int family, int type, int protocol)
    : Socket::Platform(family, type, protocol) {
    open();
}

Slave::Platform::Platform(int descriptor) : Socket::Platform(descriptor) {
    // Before open(): a failure then leaves only the socket to close.
    immediate();
    open();
}

void Slave::Platform::open() {
    receiving_.wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    sending_.wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (receiving_.wake < 0 || sending_.wake < 0) {
        int error = errno;
        if (receiving_.wake >= 0)
            ::close(receiving_.wake);
        if (sending_.wake >= 0)
            ::close(sending_.wake);
        slaveFail(Linux::SocketError(error));
    }
}

void Slave::Platform::immediate() const {
    // The link's frames are small, and many get no answer: with Nagle's
    // algorithm each would wait for the peer's delayed acknowledgement.
    int const yes = 1;
    if (::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes) != 0)
        slaveFail(Linux::SocketError(errno));
}

Slave::Platform::~Platform() {
    ::close(receiving_.wake);
    ::close(sending_.wake);
}

Slave::Platform::Result Slave::Platform::connect(sockaddr_in& address) {
    // Linux completes a second connect() of a connected socket quietly.
    sockaddr_in peer = {};
    socklen_t peerLength = sizeof peer;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0)
        return {0, 10056};
    int error = 0;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            // The system decides how long an attempt may take.
            pollfd p = {socket, POLLOUT, 0};
            while (::poll(&p, 1, -1) < 0 && errno == EINTR)
                ;
            socklen_t length = sizeof error;
            if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
    }
    if (error != 0) {
        std::uint32_t code = Linux::SocketError(error);
        if (code == 10013)
            throw System::Inaccessible();
        if (code == 10055)
            throw System::Busy();
        if (contains({10037, 10049, 10050, 10051, 10056, 10060, 10061, 10065}, code)) {
            ORVO_TRACE("Failed on handled error %lu.", static_cast<unsigned long>(code));
            return {0, code};
        }
        slaveFail(code);
    }
    socklen_t length = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        slaveFail(Linux::SocketError(errno));
    immediate();
    return {0, 0};
}

sockaddr_in Slave::Platform::peer() const {
    sockaddr_in address = {};
    socklen_t length = sizeof address;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        slaveFail(Linux::SocketError(errno));
    return address;
}

void Slave::Platform::stop(Stop& stop) {
    stop.set = true;
    std::uint64_t one = 1;
    if (::write(stop.wake, &one, sizeof one) < 0 && errno != EAGAIN)
        slaveFail(System::ErrorCode(errno));
}

void Slave::Platform::shutdown(int direction) {
    int how;
    switch (direction) {
    case 0:
        return;
    case 1:
        stop(receiving_);
        how = SHUT_RD;
        break;
    case 2:
        stop(sending_);
        how = SHUT_WR;
        break;
    case 3:
        stop(sending_);
        stop(receiving_);
        how = SHUT_RDWR;
        break;
    default:
        slaveFail(59);
    }
    if (::shutdown(socket, how) != 0) {
        std::uint32_t code = Linux::SocketError(errno);
        // Never connected: already as shut as it can be.
        if (code != 10057)
            slaveFail(code);
    }
}

bool Slave::Platform::await(Stop const& stop, short events, unsigned int timeout,
                            long long deadline) const {
    for (;;) {
        int wait = -1;
        if (timeout != Forever) {
            long long left = deadline - System::Uptime();
            if (left <= 0)
                return false;
            // poll takes an int; a longer wait is made of several, since a
            // negative one would never end.
            wait = static_cast<int>(std::min<long long>(left, INT_MAX));
        }
        pollfd p[2] = {{stop.wake, POLLIN, 0}, {socket, events, 0}};
        int ready = ::poll(p, 2, wait);
        if (ready > 0)
            return true;
        if (ready == 0)
            continue; // the deadline decides
        if (errno == EINTR)
            continue;
        if (errno == ENOMEM)
            throw System::Busy();
        slaveFail(Linux::SocketError(errno));
    }
}

Slave::Platform::Result Slave::Platform::receive(void* buffer, unsigned int size,
                                                 unsigned int timeout) {
    if (receiving_.set)
        throw System::Canceled();
    if (size == 0)
        return {0, 0};
    long long deadline = System::Uptime() + timeout;
    // After a receive that emptied the socket (a reader of frames that come
    // one at a time), the wait comes first, sparing a call that would find
    // nothing. A wait that runs out still ends in a receive below, so bytes
    // that came meanwhile are taken as ever.
    if (drained_.load(std::memory_order_relaxed) && timeout != 0) {
        if (await(receiving_, POLLIN | POLLRDHUP, timeout, deadline) && receiving_.set)
            throw System::Canceled();
    }
    for (;;) {
        ssize_t n = ::recv(socket, buffer, size, MSG_DONTWAIT);
        if (n > 0) {
            drained_.store(static_cast<unsigned int>(n) < size, std::memory_order_relaxed);
            return {static_cast<unsigned int>(n), 0};
        }
        if (n == 0) {
            // The end of the stream: our own shut-down, or the peer's close.
            if (receiving_.set)
                throw System::Canceled();
            throw System::Done();
        }
        int error = errno;
        if (error == EINTR)
            continue;
        if (error == EAGAIN || error == EWOULDBLOCK) {
            if (!await(receiving_, POLLIN | POLLRDHUP, timeout, deadline))
                return {0, 0};
            if (receiving_.set)
                throw System::Canceled();
            continue;
        }
        std::uint32_t code = Linux::SocketError(error);
        if (receiving_.set || code == 10058)
            throw System::Canceled();
        if (code == 10014)
            throw System::Inaccessible();
        if (contains({10040, 10050, 10052, 10053, 10054, 10057, 10060, 10101}, code))
            return {0, code};
        slaveFail(code);
    }
}

Slave::Platform::Result Slave::Platform::send(void const* data, unsigned int size,
                                              unsigned int timeout) {
    if (sending_.set)
        throw System::Canceled();
    if (size == 0)
        return {0, 0};
    long long deadline = System::Uptime() + timeout;
    for (;;) {
        ssize_t n = ::send(socket, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0)
            return {static_cast<unsigned int>(n), 0};
        int error = errno;
        if (error == EINTR)
            continue;
        if (error == EAGAIN || error == EWOULDBLOCK) {
            if (!await(sending_, POLLOUT, timeout, deadline))
                return {0, 0};
            if (sending_.set)
                throw System::Canceled();
            continue;
        }
        if (sending_.set)
            throw System::Canceled();
        if (error == EPIPE)
            throw System::Done();
        std::uint32_t code = Linux::SocketError(error);
        if (code == 10058)
            throw System::Canceled();
        if (code == 10014)
            throw System::Inaccessible();
        if (code == 10055)
            throw System::Busy();
        if (contains({10040, 10050, 10052, 10053, 10054, 10057}, code))
            return {0, code};
        slaveFail(code);
    }
}

Slave::~Slave() {}

Slave::Platform* Slave::slave() const noexcept {
    return static_cast<Platform*>(platform());
}

void Slave::shutdown(Transmission direction) {
    if (!slave())
        return;
    try {
        slave()->shutdown(direction);
    } catch (System::Exception const& e) {
        throw Net::Exception(e);
    }
}

} // namespace Net
} // namespace Orvo
