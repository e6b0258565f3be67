// Formatting of the debugger trace lines: the position prefix, the 1024-byte
// line with its "...\n" mark for what does not fit, and the assertion line.
#include "liborvo/system/trace.h"

#include "liborvo/system/platform_linux.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// The part of a source path after its last separator; paths may come from
// either platform, so both separators count.
char const* fileName(char const* path) {
    if (!path)
        return "";
    char const* name = path;
    for (char const* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    return name;
}

// Writes at most `limit` characters and returns their count, or -1 when the
// text did not fit; a terminator follows only when there is room within the
// limit. This is the truncation rule the line layout is built on, which
// vsnprintf (it reports the length the text would have had) does not follow.
int format(char* out, std::size_t limit, char const* pattern, std::va_list args) {
    char keep = out[limit];
    int n = std::vsnprintf(out, limit + 1, pattern, args);
    out[limit] = keep;
    if (n < 0 || static_cast<std::size_t>(n) > limit)
        return -1;
    return n;
}

int format(char* out, std::size_t limit, char const* pattern, ...) {
    std::va_list args;
    va_start(args, pattern);
    int n = format(out, limit, pattern, args);
    va_end(args);
    return n;
}

} // namespace

extern "C" {

void orvo_trace(char const* file, std::uint32_t line, char const* function, char const* pattern,
                ...) {
    constexpr std::size_t Size = 1024;
    constexpr std::size_t Limit = Size - 2;
    char text[Size] = {};
    int n = format(text, Limit, "%s@%lu %s - ", fileName(file), static_cast<unsigned long>(line),
                   function);
    int m = -1;
    if (n > 0) {
        std::va_list args;
        va_start(args, pattern);
        m = format(text + n, Limit - n, pattern, args);
        va_end(args);
    }
    if (m > 0) {
        if (text[n + m - 1] != '\n')
            text[n + m] = '\n';
    } else {
        std::memcpy(text + Size - 5, "...\n", 5);
    }
    Orvo::System::Linux::DebugOutput(text);
}

void orvo_trace_assertion_failure(char const* expression, char const* file, unsigned int line) {
    std::ostringstream text;
    text << "Assertion would have failed: " << (expression ? expression : "") << ", file "
         << fileName(file) << ", line " << line << "\n";
    Orvo::System::Linux::DebugOutput(text.str().c_str());
}

void orvo_trace_hook(char const*, std::uint32_t, char const*, char const*, ...) {}
}
