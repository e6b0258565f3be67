// Starting, stopping and asking about the link's two threads, by direction.
#include "liborvo/gannet/transceiver.h"

#include "liborvo/system/error.h"

namespace Orvo {
namespace Gannet {

using ::Orvo::Net::Deafmute;
using ::Orvo::Net::Receiving;
using ::Orvo::Net::Transceiving;
using ::Orvo::Net::Transmitting;

// The caller's slave goes to both sides, each with its own throughput, and the pair keeps one of
// its own beside theirs.
Transceiver::Transceiver(::Orvo::Net::TCP::Slave& slave, unsigned int receiving,
                         unsigned int transmitting)
    : Receiver(slave, receiving), Transmitter(slave, transmitting), slave_(slave) {}

Transceiver::~Transceiver() {}

// If the transmitter itself refuses, the receiver is never started, yet the same cleanup runs.
void Transceiver::start() {
    try {
        Transmitter::start();
        Receiver::start();
    } catch (::Orvo::System::Canceled const&) {
        // Stop the side that may be running; that it has already ended (or
        // never ran) changes nothing for the caller.
        try {
            Transmitter::exit();
        } catch (::Orvo::System::Exception const&) {
        }
        // A separate try, so that an exit that throws does not skip the join.
        try {
            Transmitter::join();
        } catch (::Orvo::System::Exception const&) {
        }
        // Rethrows the Canceled that ended the start; whatever the cleanup threw has been
        // swallowed by then.
        throw;
    }
}

void Transceiver::exit() {
    try {
        Transmitter::exit();
    } catch (::Orvo::System::Done const&) {
        // The exception would skip the receiver's exit below, so that side is ended here first.
        // Only this path joins; after a plain exit the joining is left to the caller.
        Receiver::exit();
        Receiver::join();
        throw;
    }
    Receiver::exit();
}

// Deafmute names no side and falls to the default, which does nothing.
void Transceiver::start(Side direction) {
    switch (direction) {
    case Receiving:
        Receiver::start();
        break;
    case Transmitting:
        Transmitter::start();
        break;
    case Transceiving:
        start();
        break;
    default:
        break;
    }
}

void Transceiver::exit(Side direction) {
    switch (direction) {
    case Receiving:
        Receiver::exit();
        break;
    case Transmitting:
        Transmitter::exit();
        break;
    case Transceiving:
        exit();
        break;
    default:
        break;
    }
}

bool Transceiver::join(Side direction) {
    switch (direction) {
    case Receiving:
        return Receiver::join();
    case Transmitting:
        return Transmitter::join();
    case Transceiving:
        return join();
    default:
        return false;
    }
}

// Both joins run before the results are combined: joining inside the || would skip the receiver
// whenever the transmitter gave true.
bool Transceiver::join() {
    bool const transmitter = Transmitter::join();
    bool const receiver = Receiver::join();
    return transmitter || receiver;
}

int Transceiver::result(Side direction) {
    switch (direction) {
    case Deafmute:
        return 0;
    case Receiving:
        return Receiver::result();
    case Transmitting:
        return Transmitter::result();
    case Transceiving:
        return result();
    }
    // Reached only by a value none of the cases names, which counts as a failure.
    return 1;
}

// Folds both codes into 0 or 1: 3 from the transmitter and 0 from the receiver give 1. The 3
// itself comes from result(Transmitting).
int Transceiver::result() {
    int const transmitter = Transmitter::result();
    int const receiver = Receiver::result();
    return transmitter != 0 || receiver != 0 ? 1 : 0;
}

// Each side is read once, so the answer fits one pair of readings, though a thread may end right
// after.
Transceiver::Side Transceiver::alive() const {
    bool const r = receiving();
    bool const t = transmitting();
    return r && t ? Transceiving : r ? Receiving : t ? Transmitting : Deafmute;
}

// Asks whether at least that side runs: with both running, alive(Receiving) is true while alive()
// gives Transceiving.
bool Transceiver::alive(Side direction) const {
    switch (direction) {
    case Deafmute:
        return deafmute();
    case Receiving:
        return receiving();
    case Transmitting:
        return transmitting();
    case Transceiving:
        return transceiving();
    }
    return false;
}

bool Transceiver::deafmute() const {
    return !receiving() && !transmitting();
}

bool Transceiver::receiving() const {
    return Receiver::running();
}

bool Transceiver::transmitting() const {
    return Transmitter::running();
}

// Not the opposite of deafmute(): with just one side running, both are false.
bool Transceiver::transceiving() const {
    return receiving() && transmitting();
}

} // namespace Gannet
} // namespace Orvo
