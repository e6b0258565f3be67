// The TCP server and its workers: the platform results and system
// exceptions of the listening socket become the network exceptions that
// callers catch.
#include "liborvo/net/server.h"

#include "liborvo/net/exception.h"
#include "liborvo/net/master/platform_linux.h"
#include "liborvo/net/slave/platform_linux.h"
#include "liborvo/system/error.h"

#include <sys/socket.h>
#include <unistd.h>

#include <new>

namespace Orvo {
namespace Net {
namespace TCP {

// Opens the socket only; bind() and then listen() must follow. The endpoint's type is checked
// first, so an unsupported one opens nothing. The server keeps its own copy because bind() writes
// the chosen port into it.
Server::Server(IP::Endpoint const& local) {
    auto const* v4 = dynamic_cast<IP::V4::Endpoint const*>(&local);
    if (!v4)
        throw Net::Unsupported();
    Linux::OpenTcp([&] {
        adopt(new Master::Platform(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        endpoint_ = std::make_unique<IP::V4::Endpoint>(*v4);
    });
}

// A later bind() updates only the object it is called on: a copy made while the port was 0 keeps
// 0, and its local() still throws Unbound.
Server::Server(Server const& other)
    : Master(other), endpoint_(std::make_unique<IP::V4::Endpoint>(*other.endpoint_)) {}

Server& Server::operator=(Server const& other) {
    if (this != &other) {
        // Allocated before the socket is switched, so if this throws, the server keeps both its
        // old endpoint and its old socket.
        endpoint_ = std::make_unique<IP::V4::Endpoint>(*other.endpoint_);
        Master::operator=(other);
    }
    return *this;
}

Server::~Server() {}

void Server::bind() {
    IP::V4::Address const& at = endpoint_->address();
    sockaddr_in address = Linux::ToRecord(*endpoint_);
    std::uint32_t code;
    try {
        code = master()->bind(address);
    } catch (System::Inaccessible const& e) {
        throw IP::V4::Unavailable(at, e);
    } catch (System::Exception const& e) {
        throw Net::Exception(e);
    }
    switch (code) {
    // The platform's bind has replaced the record with the socket's own address: a request for
    // port 0 that was given 40000 stores 40000, and local() stops throwing.
    case 0:
        *endpoint_ = Linux::FromRecord(address);
        return;
    case 10022:
        throw Bound();
    case 10048:
    case 10055:
        throw Busy();
    case 10049:
        throw IP::V4::Unavailable(at);
    }
    throw Net::Exception(System::Exception(59));
}

IP::Endpoint const& Server::local() const {
    if (endpoint_->port() == 0)
        throw Unbound();
    return *endpoint_;
}

Worker::Worker(Server const& server) {
    auto const* local = dynamic_cast<IP::V4::Endpoint const*>(&server.local());
    if (!local)
        throw Net::Unsupported();
    Master::Platform* master = server.master();
    sockaddr_in address = {};
    socklen_t length = sizeof address;
    try {
        int fd = master->accept(address, length);
        Net::Slave::Platform* connected;
        // Until the platform object holds fd, nothing else would close it. When the allocation
        // fails the constructor never runs, so fd is closed here; after other failures a second
        // close could hit a descriptor number already reused by another thread.
        try {
            // Closes the accepted socket itself when it fails.
            connected = new Net::Slave::Platform(fd);
        } catch (std::bad_alloc const&) {
            ::close(fd);
            throw;
        }
        adopt(connected);
    } catch (System::Done const& e) {
        throw Reset(e);
    } catch (System::Canceled const& e) {
        throw Shutdown(e);
    } catch (System::Suspended const& e) {
        // Suspended means that no listen() has succeeded on this socket yet.
        throw Bound(e);
    } catch (System::Busy const& e) {
        throw Busy(e);
    } catch (System::Exception const& e) {
        throw Net::Exception(e);
    }
    remote(Linux::FromRecord(address));
}

Worker::Worker(Worker const& other) : Slave(other) {}

Worker& Worker::operator=(Worker const& other) {
    Slave::operator=(other);
    return *this;
}

Worker::~Worker() {}

} // namespace TCP
} // namespace Net
} // namespace Orvo
