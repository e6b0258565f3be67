// Receive steps served from a buffer that one receive of the socket fills.
#include "liborvo/net/readahead.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Orvo {
namespace Net {
namespace TCP {

ReadAhead::ReadAhead(Slave const& slave)
    : ReadAhead([slave = Slave(slave)](void* buffer, unsigned int size, unsigned int timeout) mutable {
          return slave.receive(buffer, size, timeout);
      }) {}

ReadAhead::ReadAhead(Source source) : source_(std::move(source)) {}

unsigned int ReadAhead::receive(void* buffer, unsigned int size, unsigned int timeout) {
    if (size == 0 || begin_ != end_)
        return take(buffer, size);
    // A step at least as large as the buffer needs no copy.
    if (size >= Capacity)
        return source_(buffer, size, timeout);
    if (bytes_.empty())
        bytes_.resize(Capacity);
    begin_ = 0;
    end_ = source_(bytes_.data(), static_cast<unsigned int>(bytes_.size()), timeout);
    std::size_t const count = std::min<std::size_t>(size, end_);
    std::memcpy(buffer, bytes_.data(), count);
    begin_ = count;
    return static_cast<unsigned int>(count);
}

unsigned int ReadAhead::take(void* buffer, unsigned int size) {
    // What came before a shut-down is not handed out after it.
    source_(buffer, 0, 0);
    std::size_t const count = std::min<std::size_t>(size, end_ - begin_);
    if (count > 0)
        std::memcpy(buffer, bytes_.data() + begin_, count);
    begin_ += count;
    return static_cast<unsigned int>(count);
}

unsigned char const* ReadAhead::peek() {
    source_(nullptr, 0, 0);
    return bytes_.data() + begin_;
}

void ReadAhead::skip(std::size_t size) noexcept {
    begin_ += std::min(size, end_ - begin_);
}

} // namespace TCP
} // namespace Net
} // namespace Orvo
