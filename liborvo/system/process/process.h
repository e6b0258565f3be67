// The program frameworks: a program derives from Orvo::System::Daemon (run
// by a service manager) or Orvo::System::Application (a console program),
// both through Orvo::System::Process, supplies main(), halt() and the
// device and power notifications, builds one object and calls run() with
// its arguments. The framework installs the library's log sink, reports
// the HID devices (hidraw nodes) as they come and go, reports power
// suspend and resume, and turns the stop or the console's interrupt into
// one call of halt().
#pragma once

#include "liborvo/io/file.h"
#include "liborvo/system/export.h"
#include "liborvo/system/mutex/synced.h"
#include "liborvo/system/optional.h"

#include <string>
#include <vector>

namespace Orvo {
namespace System {

class ORVO_EXPORT Process {
public:
    class Platform;

    // Shares the platform object.
    Process(Process const& other);
    // Changes nothing.
    Process& operator=(Process const& other);
    // The last object sharing the platform destroys it.
    virtual ~Process();

    // A tag for the log: when it holds a value, the run logs it (unless it
    // is empty) and the library's build tag. Empty here.
    virtual Optional<std::u16string> const& tag() const;

    // The operating system's identifier of this process.
    static int Id();

    // Runs the program: main() with the arguments, the notifications around
    // it. A run of the process that has finished throws Orvo::System::Done;
    // a run in progress throws Orvo::System::Busy. If the framework's run
    // throws, the exception passes on and later runs throw Busy.
    int run(int count, char16_t const* const* arguments);
    int run(int count, char const* const* arguments);

protected:
    // Throws Orvo::System::Done when a run of this process has finished.
    Process();

    virtual int main(std::vector<std::u16string> const& arguments) = 0;
    // Must make main() return; it is called from another thread than main.
    virtual void halt() = 0;
    // A device found at start or after a resume.
    virtual void present(IO::File const& device) = 0;
    virtual void arrived(IO::File const& device) = 0;
    virtual void removed(IO::File const& device) = 0;
    // A device let go at the end of the run or before a suspend.
    virtual void released(IO::File const& device) = 0;
    virtual void suspending() = 0;
    virtual void suspended() = 0;
    virtual void sleeping() = 0;
    virtual void resuming() = 0;
    virtual void waking() = 0;
    virtual void resumed() = 0;

    // Makes the process's one platform object with `make` and this object
    // its first sharer; throws Orvo::Exception::Exists<Process> naming the
    // owner of the one that exists, which stays untouched.
    void adopt(Platform* (*make)(Process& owner));

private:
    // The process's one platform object, null while there is none; its lock
    // is held for the whole of a run.
    static Synced<Platform*>& _platform;
    // Whether this object counts among the platform's sharers (not so when
    // a constructor failed).
    bool sharing_;
};

// A program run by a service manager. Outside of one, run() throws
// Orvo::System::Unsupported. It reports its states to the manager, logs to
// the system log, takes SIGTERM as the stop (which calls halt()), and its
// run returns main's value, the program's exit status.
class ORVO_EXPORT Daemon : public Process {
public:
    class Platform;

    // Throws Orvo::Exception::Exists<Process> when a Process exists.
    Daemon();
    Daemon(Daemon const& other) : Process(other) {}
    Daemon& operator=(Daemon const& other) {
        Process::operator=(other);
        return *this;
    }
    ~Daemon() override;

protected:
    int main(std::vector<std::u16string> const& arguments) override;
    void halt() override;
};

// A console program: logs to standard error under the program's name, and
// the first SIGINT, SIGQUIT, SIGHUP or SIGTERM of a run calls halt() while
// the next one takes its default action.
class ORVO_EXPORT Application : public Process {
public:
    class Platform;

    // Throws Orvo::Exception::Exists<Process> when a Process exists.
    Application();
    Application(Application const& other) : Process(other) {}
    Application& operator=(Application const& other) {
        Process::operator=(other);
        return *this;
    }
    ~Application() override;

protected:
    int main(std::vector<std::u16string> const& arguments) override;
    void halt() override;
};

} // namespace System

namespace Exception {
extern template class Exists<System::Process>;
} // namespace Exception
} // namespace Orvo
