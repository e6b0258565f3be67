// The emulated Heron's exercise files: their sizes (FileSize, 178) and their
// bytes (File, 179), each chunk cut exactly as asked.
#include "tools/orvod-sim/heron.h"

namespace orvodsim {

namespace {

constexpr std::size_t HeronHeaderLength = 344;

std::uint32_t little(Bytes const& b, std::size_t at, std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t i = n; i-- > 0;)
        v = v << 8 | b[at + i];
    return v;
}

} // namespace

std::optional<Bytes> HeronDevice::files(std::uint16_t code, Bytes const& payload) {
    if (code == 178) { // file number
        if (payload.size() != 1 || payload[0] >= files_.size())
            return std::nullopt;
        std::uint32_t const size = static_cast<std::uint32_t>(files_[payload[0]].size());
        return Bytes{static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                     static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
    }
    // File number, offset u32, length u16.
    if (payload.size() != 7 || payload[0] >= files_.size())
        return std::nullopt;
    Bytes const& file = files_[payload[0]];
    std::size_t const offset = little(payload, 1, 4);
    std::size_t const length = little(payload, 5, 2);
    if (offset == 0 && length == HeronHeaderLength && ++headerReads_ == failHeader_)
        return std::nullopt;
    // A header read of a file shorter than a header gets zeros behind it.
    Bytes chunk(length, 0);
    for (std::size_t i = 0; i < length && offset + i < file.size(); ++i)
        chunk[i] = file[offset + i];
    return chunk;
}

void HeronDevice::setFiles(std::vector<Bytes> files) {
    std::lock_guard<std::mutex> hold(mutex_);
    files_ = std::move(files);
}

void HeronDevice::failHeaderRead(unsigned n) {
    std::lock_guard<std::mutex> hold(mutex_);
    headerReads_ = 0;
    failHeader_ = n;
}

} // namespace orvodsim
