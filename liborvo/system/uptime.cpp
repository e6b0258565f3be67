// The byte order of the machine, found once by looking at a stored 1.
#include "liborvo/system/uptime.h"

#include <cstdint>
#include <cstring>

namespace Orvo {
namespace System {

bool LittleEndian() {
    static bool const little = [] {
        std::uint32_t const one = 1;
        unsigned char first;
        std::memcpy(&first, &one, 1);
        return first == 1;
    }();
    return little;
}

bool BigEndian() {
    return !LittleEndian();
}

} // namespace System
} // namespace Orvo
