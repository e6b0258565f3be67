// Helpers of the frame headers that are not plain field access.
#include "liborvo/gannet/frame.h"

namespace Orvo {
namespace Gannet {

Identity Join(Half const& channel, Half const& monitor) noexcept {
    Identity identity;
    for (std::size_t i = 0; i < channel.size(); ++i) {
        identity[i] = channel[i];
        identity[channel.size() + i] = monitor[i];
    }
    return identity;
}

std::uint64_t Session(Identity const& identity) noexcept {
    return Deserialize<BigEndian<std::uint64_t>>(identity.data());
}

float Appear::strength() const noexcept {
    if (signal == 0)
        return 0.0f;
    if (signal >= 100)
        return 1.0f;
    return static_cast<float>(signal / 100.0);
}

} // namespace Gannet
} // namespace Orvo
