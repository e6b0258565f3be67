// Egret and Plover exercise file headers as the unit hands them over:
// whatever the bytes, the exercise is built or refused with a library
// exception, and nothing is read outside the bytes given.
#include "liborvo/egret/exercise/sub.h"
#include "liborvo/system/exception.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // Exactly as long as the input, so a read past it is caught.
    std::vector<unsigned char> const bytes(data, data + size);
    try {
        Orvo::Egret::Exercise::Sub const sub(bytes, 1);
        (void)sub.zoneLimits().size();
    } catch (Orvo::Exception::Abstract const&) {
    }
    return 0;
}
