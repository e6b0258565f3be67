// Milliseconds of a monotonic clock, for the link's time-outs and the time
// an exchange takes; only differences are used.
#pragma once

#include <chrono>

namespace Orvo {
namespace Gannet {

inline long long Uptime() noexcept {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace Gannet
} // namespace Orvo
