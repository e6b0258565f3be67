// Linux threads behind Orvo::System::Thread: pthreads created at once and
// held at a start gate (the suspended state), a started flag set once
// initialize() has been decided, the status word that records how the
// thread ended, and the exit code kept to 8 bits.
#include "liborvo/system/thread/platform_linux.h"

#include "liborvo/system/error.h"
#include "liborvo/system/platform_linux.h"
#include "liborvo/system/trace.h"

#include <cxxabi.h>
#include <pthread.h>

#include <condition_variable>
#include <exception>
#include <mutex>

namespace Orvo {
namespace System {

namespace {
// The exit code of a thread that has not ended yet.
constexpr std::uint32_t StillActive = 259;
constexpr std::uint32_t Normal = 0;
} // namespace

struct Thread::Platform::Control {
    std::mutex lock;
    std::condition_variable changed;
    bool resumed = false;
    bool started = false;
    bool ended = false;
    std::uint32_t exitCode = StillActive;
    std::atomic<Thread*> owner{nullptr};
    std::atomic<std::uint32_t> status{Normal};
    pthread_t thread;

    void set(bool Control::*flag) {
        {
            std::lock_guard<std::mutex> hold(lock);
            this->*flag = true;
        }
        changed.notify_all();
    }
    void await(bool Control::*flag) {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return this->*flag; });
    }
    bool is(bool Control::*flag) {
        std::lock_guard<std::mutex> hold(lock);
        return this->*flag;
    }
};

namespace {

// Maps a status word other than normal (and other than refused, where the
// caller treats it on its own) onto the exception that reports it.
[[noreturn]] void raise(std::uint32_t status) {
    switch (status) {
    case Violation::Value:
        throw Violation();
    case Canceled::Value:
        throw Canceled();
    default:
        throw Exception(static_cast<int>(status));
    }
}

} // namespace

Thread::Platform::Platform() : control_(std::make_shared<Control>()) {
    auto* handed = new std::shared_ptr<Control>(control_);
    int error = pthread_create(&control_->thread, nullptr, &procedure, handed);
    if (error != 0) {
        delete handed;
        Linux::Fail(error);
    }
}

Thread::Platform::~Platform() {
    Control& c = *control_;
    {
        std::lock_guard<std::mutex> hold(c.lock);
        if (!c.resumed) {
            // Never started: let the procedure go only to return at once.
            c.status = Done::Value;
            c.resumed = true;
        }
    }
    c.changed.notify_all();
    int error;
    if (pthread_equal(pthread_self(), c.thread)) {
        // Destroyed by its own thread: waiting would never end. The thread
        // finishes on its own and calls nothing more of its owner.
        c.owner = nullptr;
        error = pthread_detach(c.thread);
    } else {
        // The owner is going and its derived part is already gone: once
        // main() returns, the body must not call finalize() through it, as
        // that call would race with the destructor over the object's type.
        c.owner = nullptr;
        c.await(&Control::ended);
        error = pthread_join(c.thread, nullptr);
    }
    if (error != 0)
        ORVO_TRACE("Failed to destroy thread 0x%X cleanly due to Win32 error %lu.",
                   static_cast<unsigned int>(c.thread),
                   static_cast<unsigned long>(ErrorCode(error)));
}

void* Thread::Platform::procedure(void* handed) {
    std::shared_ptr<Control> control = std::move(*static_cast<std::shared_ptr<Control>*>(handed));
    delete static_cast<std::shared_ptr<Control>*>(handed);
    control->await(&Control::resumed);

    // Marks the end even when the thread is unwound by pthread_exit.
    struct End {
        Control& c;
        std::uint32_t code = 0;
        ~End() {
            {
                std::lock_guard<std::mutex> hold(c.lock);
                c.exitCode = code & 0xFF;
                c.ended = true;
            }
            c.changed.notify_all();
        }
    } end{*control};
    end.code = run(*control);
    return nullptr;
}

std::uint32_t Thread::Platform::run(Control& c) {
    std::uint32_t status = c.status;
    if (status == Done::Value)
        return 0;
    if (status != Normal) {
        ORVO_TRACE("Thread not executed due to Win32 error %lu",
                   static_cast<unsigned long>(status));
        return 1;
    }
    try {
        int refused = c.owner.load()->initialize();
        if (refused != 0) {
            c.status = Canceled::Value;
            c.set(&Control::started);
            return static_cast<std::uint32_t>(refused);
        }
        c.set(&Control::started);
        Thread* owner = c.owner.load();
        if (!owner)
            return 0;
        int value = owner->main();
        owner = c.owner.load();
        return static_cast<std::uint32_t>(owner ? owner->finalize(value) : value);
    } catch (abi::__forced_unwind&) {
        c.status = Violation::Value;
        c.set(&Control::started);
        throw;
    } catch (::Orvo::Exception::Abstract const& e) {
        ORVO_TRACE("Caught violating %s.", e.name());
    } catch (std::exception const& e) {
        ORVO_TRACE("Caught violating %s.", e.what());
    } catch (...) {
    }
    c.status = Violation::Value;
    c.set(&Control::started);
    return 0;
}

void Thread::Platform::start(Thread& owner) {
    // A thread may destroy its own last copy before start() has returned
    // here; what start() still needs is kept alive by this reference.
    std::shared_ptr<Control> keep = control_;
    Control& c = *keep;
    {
        std::unique_lock<std::mutex> hold(c.lock);
        bool ended = c.ended;
        bool running = c.resumed;
        if (!ended && !running) {
            // Only the start that lets the thread go names the owner: a
            // refused one must not leave a pointer to an object that may go.
            c.owner = &owner;
            c.resumed = true;
        }
        hold.unlock();
        if (ended)
            throw Done();
        if (running)
            throw Busy();
    }
    c.changed.notify_all();
    c.await(&Control::started);
    std::uint32_t status = c.status;
    if (status != Normal)
        raise(status);
}

bool Thread::Platform::running() const {
    Control& c = *control_;
    if (!c.is(&Control::started))
        return false;
    switch (std::uint32_t status = c.status) {
    case Normal:
        return !c.is(&Control::ended);
    case Canceled::Value:
        return false;
    default:
        raise(status);
    }
}

void Thread::Platform::exit() {
    Control& c = *control_;
    if (!c.is(&Control::started))
        throw Suspended();
    if (c.is(&Control::ended))
        throw Done();
    switch (std::uint32_t status = c.status) {
    case Normal:
        break;
    case Canceled::Value:
        throw Done();
    default:
        raise(status);
    }
    bool stopped;
    try {
        stopped = c.owner.load()->terminate();
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (::Orvo::Exception::Abstract const& e) {
        throw Violation(e);
    } catch (...) {
        throw Violation();
    }
    if (!stopped)
        throw Canceled();
}

bool Thread::Platform::join() const {
    Control& c = *control_;
    {
        std::unique_lock<std::mutex> hold(c.lock);
        if (c.ended)
            return false;
        if (!c.started) {
            hold.unlock();
            throw Suspended();
        }
        c.changed.wait(hold, [&] { return c.ended; });
    }
    switch (std::uint32_t status = c.status) {
    case Normal:
        return true;
    case Canceled::Value:
        throw Done();
    default:
        raise(status);
    }
}

int Thread::Platform::result() const {
    Control& c = *control_;
    if (!c.is(&Control::started))
        throw Suspended();
    std::uint32_t status = c.status;
    if (status != Normal && status != Canceled::Value)
        raise(status);
    std::lock_guard<std::mutex> hold(c.lock);
    if (!c.ended)
        throw Busy();
    return static_cast<int>(c.exitCode);
}

} // namespace System
} // namespace Orvo
