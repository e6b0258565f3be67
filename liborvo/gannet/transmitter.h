// The transmitting thread of the device-service link: it sends the opening
// handshake, then writes the frames queued by any thread, in queue order.
// Short writes, network failures and the thread's end are reported to the
// connection.
#pragma once

#include "liborvo/gannet/frame.h"
#include "liborvo/gannet/handlers.h"
#include "liborvo/net/transfer.h"
#include "liborvo/system/event/event.h"
#include "liborvo/system/export.h"
#include "liborvo/system/mutex/synced.h"
#include "liborvo/system/thread/thread.h"

#include <atomic>
#include <deque>
#include <vector>

namespace Orvo {
namespace Gannet {

// A frame written in part ends the thread as a short read does.
class ORVO_EXPORT Transmitter : public ::Orvo::Net::TCP::Transmitter,
                                public ::Orvo::System::Thread,
                                public Reports {
public:
    Transmitter(::Orvo::Net::TCP::Slave& slave, unsigned int throughput);
    Transmitter(Transmitter const&) = delete;
    Transmitter& operator=(Transmitter const&) = delete;
    ~Transmitter() override;

    // The opening handshake went out whole, or did not.
    virtual int succeed(std::uint32_t version) = 0;
    virtual int failed(std::uint32_t version) = 0;

    // Queue one frame for sending; from any thread, never blocking on the
    // socket, also before the thread runs.
    void transmit(Lock const& header);
    void transmit(Reserved const& header, Bytes const& payload);
    void transmit(Synchronize const& header);
    void transmit(Exchange const& header, std::vector<Bytes> const& records);
    void transmit(Authenticate const& header, Bytes const& payload);
    void transmit(State const& header);
    void transmit(Disappear const& header, Bytes const& payload);
    void transmit(Appear const& header, Bytes const& payload);
    void transmit(Detach const& header, Bytes const& payload);
    void transmit(Attach const& header, Bytes const& payload);
    void transmit(Unavailable const& header);
    void transmit(Available const& header, Bytes const& payload);
    void transmit(Handshake const& header);

protected:
    int initialize() override;
    int main() override;
    bool terminate() override;
    int finalize(int value) override;

private:
    void queue(Bytes frame);
    int partly(Bytes const& frame, unsigned int written);

    ::Orvo::System::Synced<std::deque<Bytes>> queue_;
    ::Orvo::System::Event pending_;
    std::atomic<bool> stopping_;
    ::Orvo::Net::TCP::Slave slave_;
};

} // namespace Gannet
} // namespace Orvo
