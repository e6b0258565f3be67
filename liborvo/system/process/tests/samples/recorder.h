// What the sample programs share: a program class over either framework
// that prints every notification as one line on standard output, and
// waits in main() until halt() is called.
#pragma once

#include "liborvo/system/event/event.h"
#include "liborvo/system/platform_linux.h"
#include "liborvo/system/process/process.h"

#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// One whole line per write, so lines from different threads never mix.
inline void say(std::string const& line) {
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    std::string whole = line + "\n";
    ssize_t written = ::write(STDOUT_FILENO, whole.data(), whole.size());
    (void)written;
}

inline std::string narrow(std::u16string const& text) {
    return Orvo::System::Linux::Utf8(text);
}

template <typename Framework>
class Recorder : public Framework {
public:
    Orvo::Optional<std::u16string> const& tag() const override { return tag_; }

    // Makes main() return.
    void stop() { halted_.signal(); }

protected:
    // Waits for halt() and returns `value`; when lingering, also waits
    // until standard input ends after that.
    int wait(std::vector<std::u16string> const& arguments, int value, bool linger) {
        std::string line = "main";
        for (auto const& argument : arguments)
            line += " " + narrow(argument);
        say(line);
        halted_.wait();
        if (linger) {
            say("lingering");
            char c;
            while (::read(STDIN_FILENO, &c, 1) > 0)
                ;
        }
        return value;
    }

    void halt() override {
        say("halt");
        stop();
    }
    void present(Orvo::IO::File const& device) override { say("present " + narrow(device.name())); }
    void arrived(Orvo::IO::File const& device) override { say("arrived " + narrow(device.name())); }
    void removed(Orvo::IO::File const& device) override { say("removed " + narrow(device.name())); }
    void released(Orvo::IO::File const& device) override {
        say("released " + narrow(device.name()));
    }
    void suspending() override { say("suspending"); }
    void suspended() override { say("suspended"); }
    void sleeping() override { say("sleeping"); }
    void resuming() override { say("resuming"); }
    void waking() override { say("waking"); }
    void resumed() override { say("resumed"); }

private:
    Orvo::Optional<std::u16string> tag_{std::u16string(u"sample")};
    Orvo::System::Event halted_;
};

// The value of "--name VALUE" among the arguments, or null.
inline char const* option(int count, char** arguments, char const* name) {
    for (int i = 1; i + 1 < count; ++i)
        if (std::strcmp(arguments[i], name) == 0)
            return arguments[i + 1];
    return nullptr;
}

inline bool flag(int count, char** arguments, char const* name) {
    for (int i = 1; i < count; ++i)
        if (std::strcmp(arguments[i], name) == 0)
            return true;
    return false;
}
