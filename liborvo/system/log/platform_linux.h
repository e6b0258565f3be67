// Linux side of the log: printf formatting with the library's conventions
// for 16-bit strings, the lenient reading of narrow (UTF-8) text, the time
// text and output of the standard-error sink, and the system log channel of
// the event-log sink.
#pragma once

#include "liborvo/system/log/log.h"

#include <cstdarg>
#include <string>

namespace Orvo {
namespace System {
namespace Linux {

// printf formatting. Numbers, pointers and "%%" follow the C library. Texts
// and characters follow the library's conventions: in a narrow format "%s"
// and "%c" take narrow ones and "%S" and "%C" 16-bit ones, in a 16-bit format
// the other way round; "h" always means narrow, "l" and "w" always 16-bit.
// A null string prints "(null)"; "%n" stores nothing. Narrow output is UTF-8.
std::string Format(char const* format, std::va_list args);
std::u16string Format(char16_t const* format, std::va_list args);

// UTF-8 to UTF-16, each invalid or cut-off sequence read as U+FFFD, so any
// byte string reads.
std::u16string Utf16(std::string const& text);

// The local time as ctime prints it, without the line feed (24 characters).
std::string TimeText();

// Writes all of `text` to file descriptor 2; errors are ignored.
void StandardError(std::string const& text) noexcept;

// Events through syslog(3): the source name becomes the identity, the level
// the priority (the log's levels are syslog's).
class SystemLog : public Log::EventLog::Channel {
public:
    ~SystemLog() override;
    bool open(std::string const& name) override;
    void close() override;
    void report(unsigned short type, std::uint32_t event, std::string const& message) override;

private:
    std::string name_;
    bool open_ = false;
};

} // namespace Linux
} // namespace System
} // namespace Orvo
