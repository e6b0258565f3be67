// The throughput record, and whole-string transfer over the connected
// socket's single receive and send steps.
#include "liborvo/net/transfer.h"

namespace Orvo {
namespace Net {

Mediator::~Mediator() {}

// Turns one step into a rate. The factor 1024 stands for the milliseconds of a second, so the
// result is roughly bytes per second, slightly high.
void Mediator::refresh(unsigned int bytes, long long start, long long end) {
    // 64-bit arithmetic: a step of 4 MiB or more must not wrap the product,
    // and a rate beyond 32 bits reads as the largest one.
    unsigned long long span = static_cast<unsigned long long>(std::max(end - start, 0ll)) + 1;
    // The span is at least 1, even when both times are equal or the clock ran backwards, so the
    // division is always defined. For example, 500 bytes from 10 to 14 give 500 * 1024 / 5 =
    // 102400.
    unsigned long long rate = static_cast<unsigned long long>(bytes) * 1024 / span;
    unsigned int const step =
        static_cast<unsigned int>(std::min<unsigned long long>(rate, 0xFFFFFFFF));
    auto record = record_.lock();
    record->average(step);
    // The maximum only ever rises here, and a step is capped at 32 bits, so a maximum of
    // 0xFFFFFFFF stays as it is.
    if (step > record->maximum())
        record->maximum(step);
}

Transceiver::~Transceiver() {}

namespace TCP {

Transmitter::~Transmitter() {}

// Common path of all write() and send() overloads. guard() gets the length and a callback for one
// step, and the callback turns its offset, count and limit into one timed send on the slave.
unsigned int Transmitter::transfer(Bytes const& bytes, bool untimedFirst) {
    return guard(static_cast<unsigned int>(bytes.size()), untimedFirst,
                 [&](unsigned int offset, unsigned int count, unsigned int limit) {
                     return slave_.send(bytes.data() + offset, count, limit);
                 });
}

// Passes true, so the wait before the first byte has no limit; the allowance governs what follows.
unsigned int Transmitter::write(Bytes const& bytes) {
    return transfer(bytes, true);
}

// Passes false: the allowance runs from the start, and a peer that takes nothing yields 0 instead
// of blocking.
unsigned int Transmitter::send(Bytes const& bytes) {
    return transfer(bytes, false);
}

unsigned int Transmitter::write(void const* buffer, unsigned int count) {
    return write(buffer, 0, count);
}

// The offset counts bytes, and the buffer must hold offset + count of them. They are copied into a
// string first, so a large count costs that much memory again.
unsigned int Transmitter::write(void const* buffer, unsigned int offset, unsigned int count) {
    auto const* from = static_cast<unsigned char const*>(buffer) + offset;
    return write(Bytes(from, from + count));
}

// Both iterators must belong to one string, in order; an empty range becomes an empty string.
unsigned int Transmitter::write(Bytes::const_iterator first, Bytes::const_iterator last) {
    return write(Bytes(first, last));
}

unsigned int Transmitter::send(void const* buffer, unsigned int count) {
    return send(buffer, 0, count);
}

unsigned int Transmitter::send(void const* buffer, unsigned int offset, unsigned int count) {
    auto const* from = static_cast<unsigned char const*>(buffer) + offset;
    return send(Bytes(from, from + count));
}

unsigned int Transmitter::send(Bytes::const_iterator first, Bytes::const_iterator last) {
    return send(Bytes(first, last));
}

Receiver::~Receiver() {}

// The string's size says how much to ask for and is never changed. After a short transfer the
// return value alone tells how many leading bytes are new.
unsigned int Receiver::transfer(Bytes& bytes, bool untimedFirst) {
    return guard(static_cast<unsigned int>(bytes.size()), untimedFirst,
                 [&](unsigned int offset, unsigned int count, unsigned int limit) {
                     return slave_.receive(&bytes[offset], count, limit);
                 });
}

unsigned int Receiver::read(Bytes& bytes) {
    return transfer(bytes, true);
}

unsigned int Receiver::receive(Bytes& bytes) {
    return transfer(bytes, false);
}

namespace {

// Receives into a string of `count` bytes and copies what arrived to `to`.
template <typename Into, typename Transfer>
unsigned int through(unsigned int count, Into to, Transfer transfer) {
    // The bytes go through a temporary string so that the caller's memory changes only after the
    // transfer returned; if it throws, nothing is copied.
    Bytes bytes(count, 0);
    unsigned int received = transfer(bytes);
    // Copies just the received part. With 5 of 29 bytes received, the caller's other 24 keep their
    // values instead of being overwritten by zeros.
    std::copy(bytes.begin(), bytes.begin() + received, to);
    return received;
}

} // namespace

unsigned int Receiver::read(void* buffer, unsigned int count) {
    return read(buffer, 0, count);
}

unsigned int Receiver::read(void* buffer, unsigned int offset, unsigned int count) {
    // The lambda's argument is a Bytes, which selects the string overload and not this one again.
    return through(count, static_cast<unsigned char*>(buffer) + offset,
                   [&](Bytes& b) { return read(b); });
}

unsigned int Receiver::read(Bytes::iterator first, Bytes::iterator last) {
    // The length of the range is the number of bytes asked for; the range itself never grows.
    return through(static_cast<unsigned int>(last - first), first,
                   [&](Bytes& b) { return read(b); });
}

unsigned int Receiver::receive(void* buffer, unsigned int count) {
    return receive(buffer, 0, count);
}

// Like the read() with an offset, but with the allowance running from the start, so a silent peer
// leaves the buffer untouched and gives 0.
unsigned int Receiver::receive(void* buffer, unsigned int offset, unsigned int count) {
    return through(count, static_cast<unsigned char*>(buffer) + offset,
                   [&](Bytes& b) { return receive(b); });
}

unsigned int Receiver::receive(Bytes::iterator first, Bytes::iterator last) {
    return through(static_cast<unsigned int>(last - first), first,
                   [&](Bytes& b) { return receive(b); });
}

} // namespace TCP
} // namespace Net
} // namespace Orvo
