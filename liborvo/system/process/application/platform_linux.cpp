// Linux console programs: the program's name (its path without folder and
// extension) on the standard-error log, main() on the calling thread, and a
// watcher thread that owns the console handling and reports device changes
// and power events while main() runs.
#include "liborvo/system/process/application/platform_linux.h"

#include "liborvo/system/error.h"
#include "liborvo/system/platform_linux.h"
#include "liborvo/system/signal/platform_linux.h"
#include "liborvo/system/thread/thread.h"
#include "liborvo/system/trace.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <exception>

namespace Orvo {
namespace System {

namespace {

// The platform whose halt() the next console event calls; cleared by the
// first such event and when the watcher ends.
std::atomic<Application::Platform*> console{nullptr};

} // namespace

// Its life is the window of the run: it takes the console events while it
// lives and ends when run() stops it after main().
class Application::Platform::Watcher : public Thread {
public:
    explicit Watcher(Application::Platform& platform)
        : platform_(platform), stop_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        if (stop_ < 0)
            Linux::Fail(errno);
    }
    ~Watcher() override { ::close(stop_); }

protected:
    int initialize() override {
        if (!create())
            return 1;
        if (!platform_.registerDevices()) {
            destroy();
            return 1;
        }
        return 0;
    }

    int main() override {
        int power = Linux::PowerEvents();
        for (;;) {
            pollfd p[3] = {
                {stop_, POLLIN, 0}, {platform_.devices(), POLLIN, 0}, {power, POLLIN, 0}};
            if (::poll(p, power >= 0 ? 3 : 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                close();
                return 1;
            }
            if (p[0].revents != 0) {
                close();
                return 0;
            }
            try {
                if (p[1].revents != 0)
                    platform_.changes();
                std::uint32_t event;
                if (power >= 0 && p[2].revents != 0) {
                    if (Linux::ReadPowerEvent(power, event))
                        platform_.power(event);
                    else
                        power = -1;
                }
            } catch (::Orvo::Exception::Abstract const& e) {
                Log::Error(e, std::string("A notification failed."));
            } catch (std::exception const& e) {
                Log::Error("A notification failed: %s.", e.what());
            }
        }
    }

    bool terminate() override {
        std::uint64_t one = 1;
        return ::write(stop_, &one, sizeof one) == sizeof one || errno == EAGAIN;
    }

private:
    bool create() {
        console = &platform_;
        try {
            Linux::Console::Install(&Application::Platform::Console);
            return true;
        } catch (::Orvo::Exception::Abstract const& e) {
            ORVO_TRACE("Caught %s installing the console handler.", e.name());
        }
        console = nullptr;
        return false;
    }
    void destroy() {
        Linux::Console::Remove();
        console = nullptr;
    }
    void close() {
        platform_.unregisterDevices();
        destroy();
    }

    Application::Platform& platform_;
    int stop_;
};

Application::Platform::Platform(Application& owner) : owner_(owner) {}

Application::Platform::~Platform() {}

int Application::Platform::run(int count, char16_t const* const* arguments) {
    return run(Arguments(count, arguments));
}

int Application::Platform::run(int count, char const* const* arguments) {
    return run(Arguments(count, arguments));
}

int Application::Platform::run(std::vector<std::u16string> const& arguments) {
    log_.identity(Identity(arguments.empty() ? std::u16string() : arguments[0]));
    Install(log_);
    announce();
    if (!enumerate()) {
        std::uint32_t error = LastError();
        Uninstall(log_);
        throw Exception(static_cast<int>(error));
    }
    try {
        int value;
        {
            Watcher watcher(*this);
            try {
                watcher.start();
            } catch (...) {
                release();
                throw;
            }
            // The watcher is stopped however main() ends: a run that gave up
            // with it still going would wait for it for ever.
            struct Stop {
                Watcher& watcher;
                ~Stop() {
                    try {
                        watcher.exit();
                        watcher.join();
                    } catch (::Orvo::Exception::Abstract const& e) {
                        ORVO_TRACE("Caught %s stopping the watcher.", e.name());
                    }
                }
            };
            try {
                Stop stop{watcher};
                value = main(arguments);
            } catch (...) {
                release();
                throw;
            }
        }
        release();
        Uninstall(log_);
        return value;
    } catch (::Orvo::Exception::Abstract const& e) {
        Uninstall(log_);
        throw Violation(e);
    } catch (...) {
        Uninstall(log_);
        throw Violation();
    }
}

bool Application::Platform::Console(int event) {
    switch (event) {
    case Linux::Console::Interrupt:
    case Linux::Console::Break:
    case Linux::Console::Close:
    case Linux::Console::Logoff:
    case Linux::Console::Shutdown:
        break;
    default:
        return false;
    }
    Platform* platform = console.exchange(nullptr);
    if (!platform)
        return false;
    platform->halt();
    return true;
}

} // namespace System
} // namespace Orvo
