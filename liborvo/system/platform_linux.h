// Linux helpers shared by the platform classes: deadlines, turning a failed
// C library call into the library's exception, the debugger output, and the
// UTF-8 form of 16-bit texts for file names.
#pragma once

#include "liborvo/system/text/platform.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace Orvo {
namespace System {
namespace Linux {

// The wait time that means no time-out.
constexpr std::uint32_t Infinite = 0xFFFFFFFF;

// The moment `milliseconds` from now on the monotonic clock.
inline timespec Deadline(std::uint32_t milliseconds) {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    t.tv_sec += milliseconds / 1000;
    t.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

// Makes the code of `errnum` the thread's last system error and throws
// Orvo::System::Exception with it.
[[noreturn]] void Fail(int errnum);

// Where the debugger trace lines go (see Debugger::Capture).
void DebugOutput(char const* text) noexcept;

// The text codec's replacing form: unpaired surrogates become U+FFFD.
using Text::Platform::Utf8;

} // namespace Linux
} // namespace System
} // namespace Orvo
