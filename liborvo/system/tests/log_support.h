// Helpers of the log tests: a formatted write called the way the facade
// calls it, and the capture of what the process writes to standard error.
#pragma once

#include "liborvo/system/log/log.h"

#include <cstdarg>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Calls a formatted write the way the facade does.
inline void put(Orvo::System::Log::Abstract& sink, unsigned int level, char const* format, ...) {
    std::va_list args;
    va_start(args, format);
    sink.write(level, format, args);
    va_end(args);
}

inline void put(Orvo::System::Log::Abstract& sink, unsigned int level, char16_t const* format,
                ...) {
    std::va_list args;
    va_start(args, format);
    sink.write(level, format, args);
    va_end(args);
}

// Captures what the process writes to standard error while it lives.
class StandardErrorCapture {
public:
    StandardErrorCapture() {
        char name[] = "/tmp/orvo-log-XXXXXX";
        file_ = mkstemp(name);
        unlink(name);
        std::fflush(stderr);
        saved_ = dup(2);
        dup2(file_, 2);
    }
    ~StandardErrorCapture() {
        restore();
        close(file_);
    }

    // Everything written so far.
    std::string text() const {
        std::string out;
        char buffer[4096];
        off_t at = 0;
        ssize_t n;
        while ((n = pread(file_, buffer, sizeof buffer, at)) > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
        return out;
    }

private:
    void restore() {
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
            saved_ = -1;
        }
    }

    int file_ = -1;
    int saved_ = -1;
};
