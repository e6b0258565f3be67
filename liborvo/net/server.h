// The listening side of TCP over IPv4: the server (Orvo::Net::TCP::Server)
// binds an endpoint and listens, and every worker (Orvo::Net::TCP::Worker)
// built from a server waits for one incoming connection and becomes a
// connected socket with the input and output of Orvo::Net::TCP::Slave.
#pragma once

#include "liborvo/net/address.h"
#include "liborvo/net/master/master.h"
#include "liborvo/net/tcp.h"

#include <memory>

namespace Orvo {
namespace Net {
namespace TCP {

class ORVO_EXPORT Server : public Master {
public:
    // Only an IPv4 endpoint is accepted (else Orvo::Net::Unsupported); a
    // system without TCP gives Orvo::Net::TCP::Unsupported.
    explicit Server(IP::Endpoint const& local);
    // Copies share the socket and each keeps its own endpoint.
    Server(Server const& other);
    Server& operator=(Server const& other);
    ~Server() override;

    // Binds the socket to the endpoint; a port of 0 becomes the one the
    // system chose. Orvo::Net::Bound when already bound, Orvo::Net::Busy
    // when the address is in use, Orvo::Net::IP::V4::Unavailable when the
    // address is not this machine's or access to it is denied.
    void bind();
    // The endpoint; Orvo::Net::Unbound while its port is 0.
    IP::Endpoint const& local() const;

private:
    friend class Worker;
    std::unique_ptr<IP::V4::Endpoint> endpoint_;
};

class ORVO_EXPORT Worker : public Slave {
public:
    // Waits for one connection to the server and takes it; remote() is the
    // peer. Orvo::Net::Unbound when the server is not bound,
    // Orvo::Net::Bound when it does not listen, Orvo::Net::Shutdown once it
    // is shut down, Orvo::Net::Reset when the peer reset the connection
    // before it was taken, Orvo::Net::Busy when the system is out of
    // memory. A failed construction leaves nothing open.
    explicit Worker(Server const& server);
    Worker(Worker const& other);
    Worker& operator=(Worker const& other);
    ~Worker() override;
};

} // namespace TCP
} // namespace Net
} // namespace Orvo
