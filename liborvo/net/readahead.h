// Orvo::Net::TCP::ReadAhead: the receive steps of a reader that takes a
// stream in many small pieces (a frame's type, header, each record's head
// and body), served from what one receive of the socket brought, so that a
// frame costs a few system calls whatever the number of its pieces.
#pragma once

#include "liborvo/net/tcp.h"
#include "liborvo/system/export.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Orvo {
namespace Net {
namespace TCP {

class ORVO_EXPORT ReadAhead {
public:
    // One receive of the socket: (buffer, size, time-out) gives the count
    // received, 0 when the time-out ran out, or throws as
    // Orvo::Net::TCP::Slave::receive does; with a size of 0 it only tells
    // whether the direction was shut down (by throwing), without waiting.
    using Source = std::function<unsigned int(void*, unsigned int, unsigned int)>;

    static constexpr std::size_t Capacity = 64 * 1024;

    explicit ReadAhead(Slave const& slave);
    explicit ReadAhead(Source source);
    ReadAhead(ReadAhead const&) = delete;
    ReadAhead& operator=(ReadAhead const&) = delete;

    // As Orvo::Net::TCP::Slave::receive: at most `size` bytes, 0 when the
    // time-out (milliseconds, Slave::Forever for none) ran out first. Bytes
    // read ahead come first and without waiting; only when none are left
    // is the socket asked, for as much as it has. A shut-down direction
    // throws Orvo::Net::Shutdown even while bytes are left, as the socket
    // does; a peer's close is noticed once they are taken.
    unsigned int receive(void* buffer, unsigned int size, unsigned int timeout);

    // Takes at most `size` of the bytes read ahead, without asking the
    // socket and without waiting; 0 when none are left. A shut-down
    // direction throws Orvo::Net::Shutdown here too.
    unsigned int take(void* buffer, unsigned int size);

    // The bytes read ahead and not yet taken.
    std::size_t buffered() const noexcept { return end_ - begin_; }

    // The first of the bytes read ahead, to be read in place (buffered() of
    // them); valid until the next call that takes or receives. A shut-down
    // direction throws Orvo::Net::Shutdown here too.
    unsigned char const* peek();
    // Takes `size` of the bytes read ahead (at most buffered()) without
    // copying them.
    void skip(std::size_t size) noexcept;

private:
    Source source_;
    std::vector<unsigned char> bytes_; // sized at the first receive
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

} // namespace TCP
} // namespace Net
} // namespace Orvo
