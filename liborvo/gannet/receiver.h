// The receiving thread of the device-service link: it checks the service's
// opening handshake, then reads one frame after another and hands each to
// the operation of the connection for its kind. Short frames, network
// failures and the thread's end are reported to the connection too.
#pragma once

#include "liborvo/gannet/frame.h"
#include "liborvo/gannet/handlers.h"
#include "liborvo/net/readahead.h"
#include "liborvo/net/transfer.h"
#include "liborvo/system/export.h"
#include "liborvo/system/thread/thread.h"

#include <vector>

namespace Orvo {
namespace Gannet {

class ORVO_EXPORT Receiver : public ::Orvo::Net::TCP::Receiver,
                             public ::Orvo::System::Thread,
                             public Reports {
public:
    Receiver(::Orvo::Net::TCP::Slave& slave, unsigned int throughput);
    Receiver(Receiver const&) = delete;
    Receiver& operator=(Receiver const&) = delete;
    ~Receiver() override;

    // The service's handshake named our version, or another.
    virtual int match(std::uint32_t version) = 0;
    virtual int mismatch(std::uint32_t expected, std::uint32_t received) = 0;

    // Whole frames, in the order they came.
    virtual int received(Lock const& header) = 0;
    virtual int received(Reserved const& header, Bytes const& payload) = 0;
    virtual int received(Exchange const& header, std::vector<Bytes> const& records) = 0;
    virtual int received(Synchronize const& header) = 0;
    virtual int received(Authenticate const& header, Bytes const& payload) = 0;
    virtual int received(State const& header) = 0;
    virtual int received(Disappear const& header, Bytes const& payload) = 0;
    virtual int received(Appear const& header, Bytes const& payload) = 0;
    virtual int received(Detach const& header, Bytes const& payload) = 0;
    virtual int received(Attach const& header, Bytes const& payload) = 0;
    virtual int received(Unavailable const& header) = 0;
    virtual int received(Available const& header, Bytes const& payload) = 0;
    // A handshake after the opening one.
    virtual int received(Handshake const& header) = 0;

    // How a whole exchange frame reaches received(): the thread has no more
    // use for the records, so a handler may take them over instead of
    // copying them. By default it calls received(header, records).
    virtual int deliver(Exchange const& header, std::vector<Bytes>& records);

protected:
    int initialize() override;
    int main() override;
    bool terminate() override;
    int finalize(int value) override;

private:
    int frame(Bytes& buffer);
    int exchange(Bytes& buffer);
    // The rest of an exchange frame whose type byte was read, when all of
    // it has been read ahead: taken in one step, handed on, and true with
    // the handler's value. False when it has not all been read ahead.
    bool buffered(int& value);
    template <typename Header, typename F>
    int plain(Bytes& buffer);
    template <typename Header, typename F>
    int carrying(Bytes& buffer);
    template <typename F>
    int cut(Bytes const& bytes);
    // Grows `buffer` by `count` bytes and fills them; false when fewer came,
    // and then the buffer holds only what came.
    bool more(Bytes& buffer, std::uint64_t count, bool untimed = false);

    ::Orvo::Net::TCP::Slave slave_;
    // Frames are read in many small steps; they take what one receive of
    // the socket brought.
    ::Orvo::Net::TCP::ReadAhead ahead_;
};

} // namespace Gannet
} // namespace Orvo
