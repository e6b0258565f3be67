// The frameworks' common part: the one platform object of the process and
// its sharers, the flags that let a process run once, and the constructors
// of the two kinds.
#include "liborvo/system/process/process.h"

#include "liborvo/system/error.h"
#include "liborvo/system/process/application/platform_linux.h"
#include "liborvo/system/process/daemon/platform_linux.h"

#include <unistd.h>

namespace Orvo {

namespace Exception {
template class Exists<System::Process>;
} // namespace Exception

namespace System {

namespace {

// The flags of the process's run and the mutex that guards them. Never
// destroyed, so a run on another thread may still end while the process
// exits.
struct Flags {
    Mutex lock;
    bool done = false;
    bool running = false;
};

Flags& flags() {
    static Flags* const made = new Flags;
    return *made;
}

bool finished() {
    Flags& f = flags();
    f.lock.acquire();
    bool done = f.done;
    f.lock.release();
    return done;
}

template <typename Step>
int launch(Synced<Process::Platform*>& platform, Step step) {
    Flags& f = flags();
    f.lock.acquire();
    if (f.done || f.running) {
        bool done = f.done;
        f.lock.release();
        if (done)
            throw Done();
        throw Busy();
    }
    // Kept for the whole run: sharers made or dropped on other threads wait
    // for its end. Released on every way out, a throwing run included, so a
    // failed run does not block the process for good.
    Locked<Process::Platform*> hold = [&] {
        try {
            return platform.lock();
        } catch (...) {
            f.lock.release();
            throw;
        }
    }();
    f.running = true;
    f.lock.release();

    // A run that throws leaves the flags as they are: later runs are Busy.
    int result = step(**hold);

    f.lock.acquire();
    f.done = true;
    f.running = false;
    f.lock.release();
    return result;
}

Process::Platform* makeDaemon(Process& owner) {
    return new Daemon::Platform(static_cast<Daemon&>(owner));
}

Process::Platform* makeApplication(Process& owner) {
    return new Application::Platform(static_cast<Application&>(owner));
}

} // namespace

Synced<Process::Platform*>& Process::_platform = *new Synced<Process::Platform*>(nullptr);

Process::Process() : sharing_(false) {
    if (finished())
        throw Done();
}

Process::Process(Process const& other) : sharing_(false) {
    Locked<Platform*> slot = _platform.lock();
    if (other.sharing_ && *slot) {
        (*slot)->references++;
        sharing_ = true;
    }
}

Process& Process::operator=(Process const&) {
    return *this;
}

Process::~Process() {
    if (!sharing_)
        return;
    Locked<Platform*> slot = _platform.lock();
    if ((*slot)->references.fetch_sub(1) == 1) {
        delete *slot;
        *slot = nullptr;
    }
}

Optional<std::u16string> const& Process::tag() const {
    static Optional<std::u16string> const* const none = new Optional<std::u16string>();
    return *none;
}

int Process::Id() {
    return static_cast<int>(::getpid());
}

int Process::run(int count, char16_t const* const* arguments) {
    return launch(_platform, [&](Platform& p) { return p.run(count, arguments); });
}

int Process::run(int count, char const* const* arguments) {
    return launch(_platform, [&](Platform& p) { return p.run(count, arguments); });
}

void Process::adopt(Platform* (*make)(Process& owner)) {
    Locked<Platform*> slot = _platform.lock();
    if (*slot)
        throw ::Orvo::Exception::Exists<Process>((*slot)->owner());
    *slot = make(*this);
    sharing_ = true;
}

Daemon::Daemon() {
    adopt(&makeDaemon);
}

Daemon::~Daemon() {}

int Daemon::main(std::vector<std::u16string> const&) {
    return 0;
}

void Daemon::halt() {}

Application::Application() {
    adopt(&makeApplication);
}

Application::~Application() {}

int Application::main(std::vector<std::u16string> const&) {
    return 0;
}

void Application::halt() {}

} // namespace System
} // namespace Orvo
