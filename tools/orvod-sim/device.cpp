// The raw echo device.
#include "tools/orvod-sim/device.h"

namespace orvodsim {

Device::~Device() = default;

std::chrono::milliseconds Device::latency() const {
    return std::chrono::milliseconds(0);
}

Record EchoDevice::answer(Record const& request) {
    Record reply = request;
    reply.primary = 0xFFFFFFFF;
    reply.secondary = 0;
    return reply;
}

} // namespace orvodsim
