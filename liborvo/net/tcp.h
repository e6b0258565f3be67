// TCP over IPv4: the connected socket with its input and output
// (Orvo::Net::TCP::Slave) and the client that opens a connection
// (Orvo::Net::TCP::Client).
#pragma once

#include "liborvo/net/address.h"
#include "liborvo/net/slave/slave.h"

#include <memory>

namespace Orvo {
namespace Net {
namespace TCP {

class ORVO_EXPORT Slave : public Net::Slave {
public:
    // The time-out that means none.
    static constexpr unsigned int Forever = 0xFFFFFFFF;

    Slave() noexcept {}
    Slave(Slave const& other);
    Slave& operator=(Slave const& other);
    ~Slave() override;

    // One receive of at most `size` bytes; 0 when the time-out (in
    // milliseconds) ran out first, which is never an error.
    unsigned int receive(void* buffer, unsigned int size, unsigned int timeout);
    unsigned int read(void* buffer, unsigned int size) { return receive(buffer, size, Forever); }
    // One send of at most `size` bytes; 0 when the time-out ran out first.
    unsigned int send(void const* data, unsigned int size, unsigned int timeout);
    unsigned int write(void const* data, unsigned int size) { return send(data, size, Forever); }

    // The peer; Orvo::Net::Unbound while not connected.
    IP::Endpoint const& remote() const;

protected:
    void remote(IP::V4::Endpoint const& peer);

private:
    std::unique_ptr<IP::V4::Endpoint> endpoint_;
};

class ORVO_EXPORT Client : public Slave {
public:
    // Only an IPv4 endpoint is accepted (else Orvo::Net::Unsupported).
    explicit Client(IP::Endpoint const& destination);
    Client(Client const& other);
    Client& operator=(Client const& other);
    ~Client() override;

    // Connects to the destination, waiting as long as the system does.
    void connect();
    // Our own address and port; Orvo::Net::Unbound while not connected.
    IP::Endpoint const& local() const;

private:
    std::unique_ptr<IP::V4::Endpoint> destination_;
    std::unique_ptr<IP::V4::Endpoint> local_;
};

} // namespace TCP
} // namespace Net
} // namespace Orvo
