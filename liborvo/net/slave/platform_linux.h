// The Linux platform object of a connected socket: one stop per direction
// (a flag and an eventfd that wakes a blocked poll), and the single
// receive, send, connect and shut-down steps with their time-outs.
#pragma once

#include "liborvo/net/slave/slave.h"
#include "liborvo/net/socket/platform_linux.h"

#include <netinet/in.h>

namespace Orvo {
namespace Net {

class Slave::Platform : public Socket::Platform {
public:
    // A count moved, or a Windows Sockets code (count 0) for a failure the
    // caller translates itself.
    struct Result {
        unsigned int count;
        std::uint32_t error;
    };

    Platform(int family, int type, int protocol);
    // Takes over a connected system socket; it is closed if this fails.
    explicit Platform(int descriptor);
    ~Platform() override;

    // Connects without a limit of its own; on success `address` holds the
    // socket's own address.
    Result connect(sockaddr_in& address);
    // The peer's address of the connected socket.
    sockaddr_in peer() const;

    void shutdown(int direction);
    // One receive or send of at most `size` bytes; a count of 0 when the
    // time-out ran out first (4294967295: no time-out). Throws
    // Orvo::System::Canceled when the direction is shut down, Done when the
    // peer closed, Busy and Inaccessible as their codes say.
    Result receive(void* buffer, unsigned int size, unsigned int timeout);
    Result send(void const* data, unsigned int size, unsigned int timeout);

private:
    void open();
    // Sends every write at once (TCP_NODELAY) on a connected socket.
    void immediate() const;

    struct Stop {
        std::atomic<bool> set{false};
        int wake = -1;
    };
    void stop(Stop& stop);
    // Waits for `events` on the socket, the stop or the deadline; false when
    // the time ran out.
    bool await(Stop const& stop, short events, unsigned int timeout, long long deadline) const;

    Stop receiving_;
    Stop sending_;
    // The last receive took less than it asked for: the socket had no more,
    // so the next receive most likely has to wait.
    std::atomic<bool> drained_{false};
};

} // namespace Net
} // namespace Orvo
