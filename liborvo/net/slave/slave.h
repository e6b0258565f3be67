// Orvo::Net::Slave: a connected socket, whose directions can be shut down
// from any thread so that a call blocked in that direction returns at once.
#pragma once

#include "liborvo/net/socket/socket.h"

namespace Orvo {
namespace Net {

enum Transmission : int { Deafmute = 0, Receiving = 1, Transmitting = 2, Transceiving = 3 };

class ORVO_EXPORT Slave : public Socket {
public:
    class Platform;

    Slave() noexcept {}
    Slave(Slave const& other) noexcept : Socket(other) {}
    Slave& operator=(Slave const& other) noexcept {
        Socket::operator=(other);
        return *this;
    }
    ~Slave() override;

    // Shuts the direction(s) down for every copy; a shut direction stays
    // shut. A system failure throws Orvo::Net::Exception over the
    // Orvo::System::Exception.
    void shutdown(Transmission direction);

protected:
    Platform* slave() const noexcept;
};

} // namespace Net
} // namespace Orvo
