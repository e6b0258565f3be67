// The transmitting thread of the device-service link: it sends the opening
// handshake, then writes the frames queued by any thread, in queue order.
// Short writes, network failures and the thread's end are reported to the
// connection.
//
// A frame whose sender waits for its answer anyway (a transaction's) is
// written by the sending thread itself when the link is idle: nothing
// queued and nothing being written. That spares the hand-over to this
// thread and back; the order of frames stays the order in which they were
// handed over, and what such a write meets (a short write, a network
// failure) is handed to this thread, which reports it as its own.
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
#include <exception>
#include <memory>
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

    // Sends a whole frame that the calling thread will wait for an answer
    // to: written at once by the calling thread while the link is idle,
    // otherwise queued as transmit() queues it. A write that fails is
    // reported by the transmitting thread, which then ends as after its own.
    void dispatch(Bytes frame);

protected:
    int initialize() override;
    int main() override;
    bool terminate() override;
    int finalize(int value) override;

private:
    // A write of a calling thread that did not go through whole.
    struct Failure {
        Bytes frame;
        unsigned int written = 0;
        std::exception_ptr thrown; // what the write threw, if it threw
    };
    // What the queue's lock guards.
    struct Outbox {
        std::deque<Bytes> frames;
        // A frame is being written, by this thread or a calling one.
        bool writing = false;
        // The thread's loop runs and no write has failed: a calling thread
        // may write.
        bool open = false;
        std::unique_ptr<Failure> failure;
    };

    void queue(Bytes frame);
    int partly(Bytes const& frame, unsigned int written);

    ::Orvo::System::Synced<Outbox> queue_;
    ::Orvo::System::Event pending_;
    std::atomic<bool> stopping_;
    ::Orvo::Net::TCP::Slave slave_;
};

} // namespace Gannet
} // namespace Orvo
