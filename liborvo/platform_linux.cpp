// Linux side of the library's per-thread slot for the C interface's last
// error. A thread_local is zero in every thread, those that ran before the
// library was loaded included, and needs no attach or detach handling.
#include "liborvo/orvo.h"

#include <cstdint>

namespace {
thread_local std::uint16_t lastError = 0;
} // namespace

extern "C" {

uint16_t OrvoGetLastError(void) {
    return lastError;
}

void OrvoSetLastError(uint16_t code) {
    lastError = code;
}

} // extern "C"
