// What a link thread reports to the connection besides whole frames: a
// frame that stopped short, named by its family, and the kinds of network
// failure. Each report returns 0 to let the thread go on; any other value
// ends the thread with that value as its result.
#pragma once

#include "liborvo/gannet/frame.h"

#include <cstddef>

namespace Orvo {
namespace Gannet {

// The frame families by which a short read or write is reported. `Header`
// stands for the connection itself: a frame header that did not move whole
// (an exchange header, a missing type byte, or a write that moved nothing).
namespace Family {
struct Failure;
struct Control;
struct Authentication;
struct Header;
struct Hint;
} // namespace Family

// The bytes of a frame of one family that did move, `count` of them.
template <typename F>
struct Fragment {
    unsigned char const* bytes;
    std::size_t count;
};

} // namespace Gannet
} // namespace Orvo
