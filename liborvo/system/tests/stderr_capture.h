// Captures what the process writes to standard error while it lives.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class StandardErrorCapture {
public:
    StandardErrorCapture() {
        char name[] = "/tmp/orvo-log-XXXXXX";
        file_ = mkstemp(name);
        // The name goes at once, but the file lives on while a descriptor is open, so nothing
        // stays on disk afterwards.
        unlink(name);
        // Text buffered earlier must reach the old target before descriptor 2 is switched.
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
        // pread takes its own offset, so reading does not move the position at which descriptor 2
        // goes on writing.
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
