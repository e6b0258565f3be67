// The emulated Heron's exercise files behind FileSize (178) and File (179).
#include "tools/orvod-sim/heron.h"

#include <utility>

namespace orvodsim {

void HeronDevice::setFiles(std::vector<Bytes> files) {
    std::lock_guard<std::mutex> hold(mutex_);
    files_.set(std::move(files));
}

Bytes HeronDevice::attachment(std::uint8_t const (&release)[4]) const {
    std::lock_guard<std::mutex> hold(mutex_);
    // Every unit of the link attaches with a record of this one layout.
    return FinchDevice::identification(release, static_cast<std::uint8_t>(files_.size()));
}

std::size_t HeronDevice::addFile(Bytes file) {
    std::lock_guard<std::mutex> hold(mutex_);
    return files_.add(std::move(file));
}

void HeronDevice::failHeaderRead(unsigned n) {
    std::lock_guard<std::mutex> hold(mutex_);
    files_.failHeader(n);
}

} // namespace orvodsim
