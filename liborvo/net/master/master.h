// Orvo::Net::Master: a listening socket. Workers wait on it for incoming
// connections; shutdown() from any thread releases a waiting worker and
// makes every later wait end at once.
#pragma once

#include "liborvo/net/socket/socket.h"

namespace Orvo {
namespace Net {

class ORVO_EXPORT Master : public Socket {
public:
    class Platform;

    Master() noexcept {}
    Master(Master const& other) noexcept : Socket(other) {}
    Master& operator=(Master const& other) noexcept {
        Socket::operator=(other);
        return *this;
    }
    ~Master() override;

    // Lets the bound socket accept connections, with the largest backlog
    // the system allows. Orvo::Net::Unbound when it is not bound;
    // Orvo::Net::Busy when the system lacks sockets or buffers or the
    // address is in use; Orvo::Net::Exception otherwise.
    void listen();
    // Ends the serving for good; a second call does nothing. A system
    // failure throws Orvo::Net::Exception.
    void shutdown();

protected:
    Platform* master() const noexcept;
};

} // namespace Net
} // namespace Orvo
