// Whole byte strings over a connected socket with a time allowance that
// grows with their length: Orvo::Net::Mediator keeps the minimum throughput
// and measures the achieved one; TCP::Transmitter and TCP::Receiver send and
// receive on their own copy of the socket; Transceiver names the operations
// of a pair of receiving and sending threads.
#pragma once

#include "liborvo/net/tcp.h"
#include "liborvo/system/essential.h"
#include "liborvo/system/mutex/synced.h"
#include "liborvo/system/uptime.h"

#include <algorithm>
#include <string>

namespace Orvo {
namespace Net {

using Bytes = std::basic_string<unsigned char>;

class ORVO_EXPORT Mediator {
public:
    Mediator() : Mediator(0) {}
    explicit Mediator(unsigned int minimum)
        : record_(Range<unsigned int>(minimum, 0, 0xFFFFFFFF)) {}
    Mediator(Mediator const& other) : record_(other.throughput()) {}
    virtual ~Mediator();

    // Rates in bytes per 1024 milliseconds: the minimum asked for (0: none),
    // the rate of the last step (0 before the first) and the greatest rate
    // seen, which starts at the largest value and so keeps it.
    Range<unsigned int> throughput() const { return *record_.lock(); }

protected:
    // Records a step of `bytes` from `start` to `end` (uptime milliseconds).
    void refresh(unsigned int bytes, long long start, long long end);

    // Moves `length` bytes with calls of `step` (offset, count, time-out),
    // each timed and recorded; with a minimum throughput, gives up after a
    // step slower than it. With `untimedFirst` the first call has no
    // time-out and is not recorded. Returns the count moved.
    template <typename Step>
    unsigned int guard(unsigned int length, bool untimedFirst, Step step);

private:
    // The milliseconds that `bytes` may take at the minimum throughput,
    // computed in 64 bits so that neither long steps nor minimums above
    // 1024 bytes per second lose the rule.
    static unsigned long long Allowance(unsigned long long bytes, unsigned int minimum) noexcept {
        return bytes * 1024 / minimum;
    }

    System::Synced<Range<unsigned int>> record_;
};

template <typename Step>
unsigned int Mediator::guard(unsigned int length, bool untimedFirst, Step step) {
    unsigned int const minimum = throughput().minimum();
    unsigned int done = 0;
    if (untimedFirst && length > 0)
        done = step(0, length, TCP::Slave::Forever);
    while (done < length) {
        unsigned int limit = TCP::Slave::Forever;
        if (minimum != 0)
            limit = static_cast<unsigned int>(std::min<unsigned long long>(
                std::max(Allowance(length - done, minimum), 1000ull), TCP::Slave::Forever - 1));
        long long start = System::Uptime();
        unsigned int count = step(done, length - done, limit);
        long long end = System::Uptime();
        refresh(count, start, end);
        done += count;
        if (minimum != 0 && static_cast<unsigned long long>(std::max(end - start, 0ll)) >=
                                Allowance(count, minimum))
            break;
    }
    return done;
}

namespace TCP {

class ORVO_EXPORT Transmitter : public Mediator {
public:
    Transmitter(TCP::Slave& slave, unsigned int minimum) : Mediator(minimum), slave_(slave) {}
    ~Transmitter() override;

    // Sends the whole string, giving up on a step slower than the minimum
    // throughput; returns the count sent. write() begins with one send
    // without a time-out, send() is bounded from the start.
    unsigned int write(Bytes const& bytes);
    unsigned int send(Bytes const& bytes);

    unsigned int write(void const* buffer, unsigned int count);
    unsigned int write(void const* buffer, unsigned int offset, unsigned int count);
    unsigned int write(Bytes::const_iterator first, Bytes::const_iterator last);
    unsigned int send(void const* buffer, unsigned int count);
    unsigned int send(void const* buffer, unsigned int offset, unsigned int count);
    unsigned int send(Bytes::const_iterator first, Bytes::const_iterator last);

private:
    unsigned int transfer(Bytes const& bytes, bool untimedFirst);
    TCP::Slave slave_;
};

class ORVO_EXPORT Receiver : public Mediator {
public:
    Receiver(TCP::Slave& slave, unsigned int minimum) : Mediator(minimum), slave_(slave) {}
    ~Receiver() override;

    // Fills the string's present length from its start; returns the count
    // received, the bytes beyond it keep their contents. read() begins with
    // one receive without a time-out, receive() is bounded from the start.
    unsigned int read(Bytes& bytes);
    unsigned int receive(Bytes& bytes);

    unsigned int read(void* buffer, unsigned int count);
    unsigned int read(void* buffer, unsigned int offset, unsigned int count);
    unsigned int read(Bytes::iterator first, Bytes::iterator last);
    unsigned int receive(void* buffer, unsigned int count);
    unsigned int receive(void* buffer, unsigned int offset, unsigned int count);
    unsigned int receive(Bytes::iterator first, Bytes::iterator last);

private:
    unsigned int transfer(Bytes& bytes, bool untimedFirst);
    TCP::Slave slave_;
};

} // namespace TCP

// The operations of a pair of receiving (1) and sending (2) threads; a
// direction of 3 means both, 0 neither.
class ORVO_EXPORT Transceiver {
public:
    Transceiver() {}
    Transceiver(Transceiver const&) {}
    virtual ~Transceiver();

    virtual void start(Transmission direction) = 0;
    virtual void start() = 0;
    virtual void exit(Transmission direction) = 0;
    virtual void exit() = 0;
    virtual bool join(Transmission direction) = 0;
    virtual bool join() = 0;
    virtual int result(Transmission direction) = 0;
    virtual int result() = 0;
    virtual Transmission alive() const = 0;
    virtual bool alive(Transmission direction) const = 0;
    virtual bool deafmute() const = 0;
    virtual bool receiving() const = 0;
    virtual bool transmitting() const = 0;
    virtual bool transceiving() const = 0;
};

} // namespace Net
} // namespace Orvo
