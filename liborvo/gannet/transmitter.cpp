// The transmitting thread's loop and its queue. The queue's lock orders the
// queueing threads against the thread that empties it, and against a
// calling thread that writes its frame itself. `pending` is reset only
// under that lock, in the same hold in which the thread finds nothing to
// write, and signalled after a frame was left in the queue under it, once
// the lock is let go (a thread woken under it would only wait for it): a
// signal therefore either comes after that reset or finds the frame
// already taken, and no frame is missed. Whoever writes holds `writing`
// for the time of the write, so frames never interleave.
#include "liborvo/gannet/transmitter.h"

#include "liborvo/constants/constants.h"
#include "liborvo/system/error.h"
#include "liborvo/system/trace.h"
#include "liborvo/system/uptime.h"

#include <stdexcept>
#include <utility>

namespace Orvo {
namespace Gannet {

namespace {

constexpr unsigned int TransmitterHandshakeTimeout = 10000;
using ::Orvo::Net::Transmitting;

} // namespace

Transmitter::Transmitter(::Orvo::Net::TCP::Slave& slave, unsigned int throughput)
    : ::Orvo::Net::TCP::Transmitter(slave, throughput), stopping_(false), slave_(slave) {}

Transmitter::~Transmitter() {}

void Transmitter::queue(Bytes frame) {
    queue_.lock()->frames.push_back(std::move(frame));
    pending_.signal();
}

void Transmitter::dispatch(Bytes frame) {
    bool queued = false;
    {
        auto q = queue_.lock();
        if (!q->open || q->writing || !q->frames.empty() || stopping_) {
            q->frames.push_back(std::move(frame));
            queued = true;
        } else {
            q->writing = true;
        }
    }
    if (queued) {
        pending_.signal();
        return;
    }
    unsigned int written = 0;
    std::exception_ptr thrown;
    try {
        written = write(frame);
    } catch (...) {
        thrown = std::current_exception();
    }
    bool wake;
    {
        auto q = queue_.lock();
        q->writing = false;
        if (thrown || written != frame.size()) {
            // The stream is broken now: later frames queue, and the thread
            // reports this one as it reports its own short writes.
            q->open = false;
            q->failure.reset(new Failure{std::move(frame), written, thrown});
            wake = true;
        } else {
            // Frames queued while this write went on: the thread waits for
            // them.
            wake = !q->frames.empty();
        }
    }
    if (wake)
        pending_.signal();
}

void Transmitter::transmit(Lock const& header) {
    queue(Serialize(header));
}
void Transmitter::transmit(Reserved const& header, Bytes const& payload) {
    queue(Serialize(header) + payload);
}
void Transmitter::transmit(Synchronize const& header) {
    queue(Serialize(header));
}
void Transmitter::transmit(Exchange const& header, std::vector<Bytes> const& records) {
    std::size_t size = sizeof header;
    for (Bytes const& record : records)
        size += record.size();
    Bytes frame;
    frame.reserve(size);
    frame = Serialize(header);
    for (Bytes const& record : records)
        frame += record;
    queue(std::move(frame));
}
void Transmitter::transmit(Authenticate const& header, Bytes const& payload) {
    queue(Serialize(header) + payload);
}
void Transmitter::transmit(State const& header) {
    queue(Serialize(header));
}
void Transmitter::transmit(Disappear const& header, Bytes const& payload) {
    queue(Serialize(header) + payload);
}
void Transmitter::transmit(Appear const& header, Bytes const& payload) {
    queue(Serialize(header) + payload);
}
void Transmitter::transmit(Detach const& header, Bytes const& payload) {
    queue(Serialize(header) + payload);
}
void Transmitter::transmit(Attach const& header, Bytes const& payload) {
    queue(Serialize(header) + payload);
}
void Transmitter::transmit(Unavailable const& header) {
    queue(Serialize(header));
}
void Transmitter::transmit(Available const& header, Bytes const& payload) {
    queue(Serialize(header) + payload);
}
void Transmitter::transmit(Handshake const& header) {
    queue(Serialize(header));
}

int Transmitter::initialize() {
    try {
        Bytes const bytes = Serialize(Handshake(CurrentVersion()));
        unsigned int sent = 0;
        long long const deadline = ::Orvo::System::Uptime() + TransmitterHandshakeTimeout;
        while (sent < bytes.size()) {
            long long const left = deadline - ::Orvo::System::Uptime();
            if (left <= 0)
                break;
            unsigned int n =
                slave_.send(bytes.data() + sent, static_cast<unsigned int>(bytes.size()) - sent,
                            static_cast<unsigned int>(left));
            if (n == 0)
                break;
            sent += n;
        }
        return sent == bytes.size() ? succeed(CurrentVersion()) : failed(CurrentVersion());
    } catch (...) {
        return 1;
    }
}

int Transmitter::main() {
    queue_.lock()->open = true;
    int const result = guarded(Transmitting, [this] {
        for (;;) {
            pending_.wait();
            Bytes frame;
            std::unique_ptr<Failure> failure;
            {
                auto q = queue_.lock();
                if (q->failure) {
                    failure = std::move(q->failure);
                } else if (q->writing || q->frames.empty()) {
                    // Nothing to write, or a calling thread writes: it
                    // signals again when it leaves frames behind.
                    pending_.reset();
                    if (stopping_)
                        throw ::Orvo::System::Canceled();
                    continue;
                } else {
                    frame = std::move(q->frames.front());
                    q->frames.pop_front();
                    q->writing = true;
                }
            }
            if (failure) {
                if (failure->thrown)
                    std::rethrow_exception(failure->thrown);
                int const value = partly(failure->frame, failure->written);
                if (value != 0)
                    return value;
                continue;
            }
            unsigned int const written = write(frame);
            queue_.lock()->writing = false;
            if (written == frame.size())
                continue;
            int value = partly(frame, written);
            if (value != 0)
                return value;
        }
    });
    queue_.lock()->open = false;
    return result;
}

bool Transmitter::terminate() {
    // Set before the cancel: the loop resets `pending` when it finds the
    // queue empty, which also clears a cancel, and then looks at this.
    stopping_ = true;
    try {
        slave_.shutdown(Transmitting);
    } catch (...) {
    }
    pending_.cancel();
    told(&Reports::terminated, Transmitting);
    return true;
}

int Transmitter::finalize(int value) {
    told(&Reports::finalized, Transmitting);
    return value;
}

int Transmitter::partly(Bytes const& frame, unsigned int written) {
    Fragment<Family::Header> const header{frame.data(), written};
    if (written == 0)
        return lag(Transmitting, header);
    int value;
    switch (frame[0]) {
    case 0:
        value = lag(Transmitting, Fragment<Family::Failure>{frame.data(), written});
        break;
    case 1:
        value = lag(Transmitting, Fragment<Family::Control>{frame.data(), written});
        break;
    case 2:
        value = lag(Transmitting, Fragment<Family::Authentication>{frame.data(), written});
        break;
    case 3:
        value = lag(Transmitting, header);
        return value != 0 ? value : 1;
    case 4:
        value = lag(Transmitting, Fragment<Family::Hint>{frame.data(), written});
        break;
    default:
        ORVO_TRACE("Queue corruption detected with unknown message type %lu during output lag.",
                   static_cast<unsigned long>(frame[0]));
        return 0;
    }
    // The service now reads the rest of this frame from the next one: the
    // stream is lost, and the link with it.
    if (value == 0)
        value = lag(Transmitting, header);
    return value != 0 ? value : 1;
}

} // namespace Gannet
} // namespace Orvo
