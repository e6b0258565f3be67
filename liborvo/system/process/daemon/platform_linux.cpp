// Linux services: a program is run by a service manager when the manager
// gave it a notify socket (NOTIFY_SOCKET). The service states go there as
// datagrams ("READY=1", "STOPPING=1", "STATUS=..."), SIGTERM is the stop,
// and the value of main() becomes the run's value and so the program's exit
// status.
#include "liborvo/system/process/daemon/platform_linux.h"

#include "liborvo/system/error.h"
#include "liborvo/system/platform_linux.h"
#include "liborvo/system/signal/platform_linux.h"
#include "liborvo/system/thread/thread.h"
#include "liborvo/system/trace.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Orvo {
namespace System {

namespace {

// The wait hint of the pending states, in milliseconds.
constexpr std::uint32_t Hint = 10000;

// The exit code of a service that could not connect to a service manager.
constexpr int Unconnected = 1063;

// Builds the datagram for one status: lines of NAME=value separated by newlines. A main() value of
// 3 arrives as exit SpecificError with specific 3 and ends the text with "EXIT_STATUS=3"; specific
// is ignored for the other exits.
std::string text(std::uint32_t state, std::uint32_t exit, std::uint32_t specific,
                 std::uint32_t wait) {
    std::string out;
    switch (state) {
    case Daemon::Platform::StartPending:
        out = "STATUS=Starting";
        break;
    case Daemon::Platform::Running:
        out = "READY=1\nSTATUS=Running";
        break;
    case Daemon::Platform::StopPending:
        out = "STOPPING=1\nSTATUS=Stopping";
        break;
    default:
        if (exit == 0) {
            out = "STATUS=Stopped";
        } else if (exit == Daemon::Platform::SpecificError) {
            out = "STATUS=Stopped with service-specific error " + std::to_string(specific) +
                  "\nEXIT_STATUS=" + std::to_string(specific);
        } else {
            out = "STATUS=Stopped with error " + std::to_string(exit) + ": " +
                  Linux::Utf8(ErrorText(exit));
        }
    }
    // A pending state asks for more time. The wait is in milliseconds and the variable in
    // microseconds, so 10000 gives "EXTEND_TIMEOUT_USEC=10000000". The cast comes before the
    // product because 32 bits would wrap above 4294967 ms.
    if (wait != 0)
        out +=
            "\nEXTEND_TIMEOUT_USEC=" + std::to_string(static_cast<unsigned long long>(wait) * 1000);
    return out;
}

} // namespace

// The service's own thread.
class Daemon::Platform::Service : public Thread {
public:
    Service(Daemon::Platform& platform, std::vector<std::u16string> arguments)
        : platform_(platform), arguments_(std::move(arguments)) {}

protected:
    // Its own value carries nothing: entry() leaves the result in status_, where run() reads it
    // after the join.
    int main() override {
        platform_.entry(arguments_);
        return 0;
    }
    // It ends when the service stops.
    bool terminate() override { return false; }

private:
    // Only a reference: run() joins this thread before it returns, so the platform outlives its
    // use here.
    Daemon::Platform& platform_;
    std::vector<std::u16string> arguments_;
};

// The descriptor is non-blocking because run() drains it by reading until a read fails; a blocking
// one would hang the control thread there.
Daemon::Platform::Platform(Daemon& owner)
    : owner_(owner), wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (wake_ < 0)
        Linux::Fail(errno);
}

// notify_ stays -1 until open() has made a socket, so a platform that never ran has only wake_ to
// close.
Daemon::Platform::~Platform() {
    if (notify_ >= 0)
        ::close(notify_);
    ::close(wake_);
}

int Daemon::Platform::run(int count, char16_t const* const* arguments) {
    return run(Arguments(count, arguments));
}

int Daemon::Platform::run(int count, char const* const* arguments) {
    return run(Arguments(count, arguments));
}

// The control thread's part: starts the service thread, serves controls until entry() sets ended_,
// then turns the recorded status into a return value or an exception.
int Daemon::Platform::run(std::vector<std::u16string> const& arguments) {
    name_ = arguments.empty() ? std::u16string() : arguments[0];
    {
        std::lock_guard<std::mutex> hold(lock_);
        status_ = Status();
    }
    // Checked before the service thread exists, so a program started without a manager, or with an
    // empty variable, throws here and main() never runs.
    char const* manager = std::getenv("NOTIFY_SOCKET");
    if (!manager || !*manager) {
        SetLastError(Unconnected);
        throw Unsupported();
    }
    // The stop is caught from here on, so that a SIGTERM that comes early
    // waits for the service to accept it instead of ending the process.
    Linux::Signals signals{SIGTERM};
    // The service gets its short name in place of the program path: "/opt/tool.bin", "-v" becomes
    // "tool", "-v". The list therefore has at least one element even when arguments is empty.
    std::vector<std::u16string> service{Identity(name_)};
    service.insert(service.end(), arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    Service thread(*this, std::move(service));
    ended_ = false;
    thread.start();

    int power = Linux::PowerEvents();
    // Remembers a SIGTERM until the service accepts it. Several signals before that count as one
    // stop.
    bool stopAsked = false;
    while (!ended_) {
        pollfd p[4] = {{wake_, POLLIN, 0},
                       {signals.descriptor(), POLLIN, 0},
                       {devices(), POLLIN, 0},
                       {power, POLLIN, 0}};
        if (::poll(p, power >= 0 ? 4 : 3, -1) < 0) {
            if (errno != EINTR)
                ORVO_TRACE("Failed to wait for controls, error %lu.",
                           static_cast<unsigned long>(ErrorCode(errno)));
            continue;
        }
        // Drained before the state is looked at: a wake() that comes after this makes the next
        // poll() return at once, so no change of status is slept through.
        std::uint64_t count;
        while (::read(wake_, &count, sizeof count) > 0)
            ;
        try {
            while (int number = signals.take())
                stopAsked = stopAsked || number == SIGTERM;
            // While starting, the controls are 64 and 64 & 1 is 0, so the stop stays pending. The
            // report of Running raises them to 65 and wakes this loop, which then stops the
            // service.
            if (stopAsked && (accepted() & AcceptStop)) {
                stopAsked = false;
                stop();
            }
            if (p[2].revents != 0)
                changes();
            std::uint32_t event;
            // The event is read even when it is not accepted, which takes it out of the
            // descriptor; otherwise poll() would keep returning for it. A failed read ends the
            // watching of the source for this run.
            if (power >= 0 && p[3].revents != 0) {
                if (!Linux::ReadPowerEvent(power, event))
                    power = -1;
                else if (accepted() & AcceptPower)
                    Process::Platform::power(event);
            }
        } catch (::Orvo::Exception::Abstract const& e) {
            Log::Error(e, std::string("A control failed."));
        } catch (std::exception const& e) {
            Log::Error("A control failed: %s.", e.what());
        }
    }
    thread.join();

    Status status;
    {
        std::lock_guard<std::mutex> hold(lock_);
        status = status_;
    }
    // Exit 0 and SpecificError both carry main()'s value in specific, and the casts there and back
    // keep a negative one. Exit 1 is what entry() records for an exception; other codes are
    // failures to start.
    switch (status.exit) {
    case 0:
    case SpecificError:
        return static_cast<int>(status.specific);
    case 1:
        throw Violation();
    }
    throw Exception(static_cast<int>(status.exit));
}

void Daemon::Platform::entry(std::vector<std::u16string> const& arguments) {
    // Declared first, so it is destroyed last, on every way out. ended_ must be set before the
    // wake: the other way round, the control thread could wake, find it still false and sleep
    // again for good.
    struct End {
        Platform& platform;
        ~End() {
            platform.ended_ = true;
            platform.wake();
        }
    } end{*this};

    // Without a socket nothing can be reported, so the failure is only recorded for run() to
    // throw.
    if (!open()) {
        std::lock_guard<std::mutex> hold(lock_);
        status_.state = Stopped;
        status_.exit = LastError();
        return;
    }
    report(StartPending, AcceptPower, 0, Hint);
    log_.identity(arguments.empty() ? std::u16string() : arguments[0]);
    Install(log_);
    try {
        announce();
        if (!enumerate() || !registerDevices()) {
            // Copied at once, before the calls that follow can replace the last error.
            std::uint32_t error = LastError();
            report(Stopped, 0, error, 0);
            Uninstall(log_);
            return;
        }
        // main() sees the program path as run() got it, not the short name, followed by the
        // remaining arguments.
        std::vector<std::u16string> forMain{name_};
        if (!arguments.empty())
            forMain.insert(forMain.end(), arguments.begin() + 1, arguments.end());
        report(Running, AcceptStop | AcceptPower, 0, 0);
        int value = main(forMain);
        {
            // Stored before the report, which puts it into the message. The lock is let go first
            // because report() takes the same non-recursive mutex.
            std::lock_guard<std::mutex> hold(lock_);
            status_.specific = static_cast<std::uint32_t>(value);
        }
        // The devices are let go before the manager hears that the service has stopped.
        release();
        report(Stopped, 0, value != 0 ? SpecificError : 0, 0);
        Uninstall(log_);
    } catch (...) {
        unregisterDevices();
        report(Stopped, 0, 1, 0);
        Uninstall(log_);
    }
}

bool Daemon::Platform::open() {
    char const* manager = std::getenv("NOTIFY_SOCKET");
    std::size_t length = manager ? std::strlen(manager) : 0;
    if (length == 0 || (manager[0] != '/' && manager[0] != '@')) {
        SetLastError(87);
        return false;
    }
    // A path needs room for its closing NUL, so a name that fills sun_path completely is refused
    // too.
    if (length >= sizeof manager_.sun_path) {
        SetLastError(206);
        return false;
    }
    manager_ = {};
    manager_.sun_family = AF_UNIX;
    std::memcpy(manager_.sun_path, manager, length);
    // "@" names an abstract socket: its name begins with a NUL byte and is
    // not terminated.
    if (manager[0] == '@')
        manager_.sun_path[0] = '\0';
    // The length tells the kernel where the name ends. With sun_path at offset 2, "/run/x" gives 2
    // + 6 + 1 = 9 and "@abc" gives 2 + 4 = 6; counting a NUL for the latter would name a different
    // socket.
    managerLength_ = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length +
                                            (manager[0] == '@' ? 0 : 1));
    notify_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (notify_ < 0) {
        SetLastError(ErrorCode(errno));
        return false;
    }
    return true;
}

void Daemon::Platform::report(std::uint32_t state, std::uint32_t controls, std::uint32_t exit,
                              std::uint32_t wait) {
    // Held across the send, since both threads report: the manager gets the messages in the order
    // in which the states were recorded. Callers must not hold lock_.
    std::lock_guard<std::mutex> hold(lock_);
    status_.state = state;
    status_.controls = controls;
    status_.exit = exit;
    status_.wait = wait;
    std::string message = text(state, exit, status_.specific, wait);
    // A failed send is only traced; the service goes on and status_ still holds the new state.
    if (::sendto(notify_, message.data(), message.size(), MSG_NOSIGNAL,
                 reinterpret_cast<sockaddr const*>(&manager_), managerLength_) < 0)
        ORVO_TRACE("Failed to report the service status, error %lu.",
                   static_cast<unsigned long>(ErrorCode(errno)));
    // The control thread looks again at what is accepted now.
    wake();
}

// Runs on the control thread while main() is on the service thread. The report comes first and
// clears the accepted controls, so a further SIGTERM does not call halt() again.
void Daemon::Platform::stop() {
    report(StopPending, 0, 0, Hint);
    unregisterDevices();
    halt();
}

std::uint32_t Daemon::Platform::accepted() {
    std::lock_guard<std::mutex> hold(lock_);
    return status_.controls;
}

// Adds one to the event counter; wakes that come before the next drain merge. The result can be
// ignored, as a counter too full to take more is already readable. It must not throw, because
// End's destructor calls it.
void Daemon::Platform::wake() noexcept {
    std::uint64_t one = 1;
    ssize_t written = ::write(wake_, &one, sizeof one);
    (void)written;
}

} // namespace System
} // namespace Orvo
