// The debugger trace: two exported plain functions that send one line to the
// debugger output, the library's internal trace hook (which outputs nothing),
// and the switch that tests use to capture the debugger output.
#pragma once

#include "liborvo/system/export.h"

#include <cstdint>

extern "C" {

// Sends "<file>@<line> <function> - <message>" as one line. `file` is a
// source path; only the part after its last separator is shown.
ORVO_EXPORT void orvo_trace(char const* file, std::uint32_t line, char const* function,
                            char const* format, ...) __attribute__((format(printf, 4, 5)));

// Reports a condition that did not hold, without stopping anything.
ORVO_EXPORT void orvo_trace_assertion_failure(char const* expression, char const* file,
                                              unsigned int line);

// The library's own trace points call this; it outputs nothing.
__attribute__((visibility("hidden"))) void orvo_trace_hook(char const* file, std::uint32_t line,
                                                           char const* function, char const* format,
                                                           ...);
}

// A trace point of the library: source position, function and message.
#define ORVO_TRACE(...) orvo_trace_hook(__FILE__, __LINE__, __func__, __VA_ARGS__)

namespace Orvo {
namespace System {
namespace Debugger {

// Receives every debugger line in place of the default output (standard
// error, or the file named by ORVO_TRACE_FILE). Null restores the default.
using Sink = void (*)(char const* text);

// Installs `sink` and returns the one it replaces.
ORVO_EXPORT Sink Capture(Sink sink) noexcept;

} // namespace Debugger
} // namespace System
} // namespace Orvo
