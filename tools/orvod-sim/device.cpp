// The raw echo device and the gate that holds a device's answers back.
#include "tools/orvod-sim/device.h"

namespace orvodsim {

// Supplies the default of no delay, the echoed reply, and a gate whose callers sleep on a
// condition variable until another thread opens it.
Device::~Device() = default;

std::chrono::milliseconds Device::latency() const {
    return std::chrono::milliseconds(0);
}

Record GatedDevice::answer(Record const& request) {
    std::unique_lock<std::mutex> hold(lock_);
    ++waiting_;
    changed_.wait(hold, [this] { return open_; });
    --waiting_;
    // Released before forwarding, so setOpen and holding do not block while the shared device
    // works out its answer.
    hold.unlock();
    return device_->answer(request);
}

void GatedDevice::setOpen(bool open) {
    std::lock_guard<std::mutex> hold(lock_);
    open_ = open;
    changed_.notify_all();
}

bool GatedDevice::holding() {
    std::lock_guard<std::mutex> hold(lock_);
    return waiting_ > 0;
}

Record EchoDevice::answer(Record const& request) {
    Record reply = request;
    reply.primary = 0xFFFFFFFF;
    reply.secondary = 0;
    return reply;
}

} // namespace orvodsim
