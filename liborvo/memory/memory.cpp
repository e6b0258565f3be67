// The bounds check of the raw memory transfers.
#include "liborvo/memory/memory.h"

#include "liborvo/system/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/limit.h"

#include <limits>

namespace Orvo {
namespace Memory {
namespace Detail {

void Check(unsigned int address, std::size_t length, unsigned int size) {
    if (address >= size)
        throw Exception::Argument<void>(
            0, Exception::OutOfRange<unsigned int>(address, Limit<unsigned int>(0, size)));
    unsigned int const room = size - address;
    // A vector longer than 32 bits can count is reported as the largest
    // count, which is past the end of any memory.
    unsigned int const count = length > std::numeric_limits<unsigned int>::max()
                                   ? std::numeric_limits<unsigned int>::max()
                                   : static_cast<unsigned int>(length);
    if (length == 0 || length > room)
        throw Exception::Argument<void>(
            1, Exception::OutOfRange<unsigned int>(count, Limit<unsigned int>(1, room)));
}

} // namespace Detail
} // namespace Memory
} // namespace Orvo
