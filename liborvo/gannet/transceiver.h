// The two threads of the device-service link as one pair: started
// transmitting side first, so that our handshake is on its way before we
// wait for the service's, and stopped transmitting side first.
#pragma once

#include "liborvo/gannet/receiver.h"
#include "liborvo/gannet/transmitter.h"

namespace Orvo {
namespace Gannet {

// Each side's own Thread::join() const and Thread::result() const stay
// reachable through Receiver:: and Transmitter::; the pair's join and result
// of the link interface hide them on purpose.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
class ORVO_EXPORT Transceiver : public Receiver,
                                public Transmitter,
                                public ::Orvo::Net::Transceiver {
public:
    using Side = ::Orvo::Net::Transmission;

    // Both threads run on copies of `slave`, each side with its minimum
    // throughput. The owner stops and joins both threads before it is
    // destroyed, since they call its operations until they end.
    Transceiver(::Orvo::Net::TCP::Slave& slave, unsigned int receiving, unsigned int transmitting);
    ~Transceiver() override;

    // Both threads; when either refuses to start, the transmitting thread is
    // stopped again and Orvo::System::Canceled goes on to the caller.
    void start() override;
    // Asks both threads to stop; an Orvo::System::Done of the transmitting
    // side is passed on after the receiving side was stopped and joined.
    void exit() override;
    void start(Side direction) override;
    void exit(Side direction) override;
    bool join(Side direction) override;
    bool join() override;
    int result(Side direction) override;
    int result() override;
    Side alive() const override;
    bool alive(Side direction) const override;
    bool deafmute() const override;
    bool receiving() const override;
    bool transmitting() const override;
    bool transceiving() const override;

private:
    ::Orvo::Net::TCP::Slave slave_;
};
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

} // namespace Gannet
} // namespace Orvo
