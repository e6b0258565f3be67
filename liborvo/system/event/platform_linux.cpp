// Linux events behind Orvo::System::Event: one mutex and condition variable
// over the two states, waits timed on the monotonic clock.
#include "liborvo/system/event/event.h"

#include "liborvo/system/error.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Orvo {
namespace System {

class Event::Platform {
public:
    std::atomic<std::int32_t> references{1};
    std::mutex lock;
    std::condition_variable changed;
    bool signalled = false;
    bool cancelled = false;
};

Event::Event() : platform_(new Platform) {}
Event::Event(Event const& other) = default;
Event& Event::operator=(Event const& other) = default;
Event::~Event() = default;

// Waiters are woken after the lock is released, so that a woken waiter does
// not block at once on the lock its waker still holds. A woken waiter may
// destroy the event at once: the waker keeps the shared state alive for
// itself until it has woken everyone.
void Event::signal() {
    Counted<Platform> const keep(platform_);
    {
        std::lock_guard<std::mutex> hold(keep->lock);
        keep->signalled = true;
    }
    keep->changed.notify_all();
}

void Event::reset() {
    std::lock_guard<std::mutex> hold(platform_->lock);
    platform_->signalled = false;
    platform_->cancelled = false;
}

void Event::cancel() {
    Counted<Platform> const keep(platform_);
    {
        std::lock_guard<std::mutex> hold(keep->lock);
        keep->cancelled = true;
    }
    keep->changed.notify_all();
}

void Event::wait() const {
    if (!wait(Infinite()))
        throw Canceled();
}

bool Event::wait(unsigned int milliseconds) const {
    Platform& p = *platform_;
    {
        std::unique_lock<std::mutex> hold(p.lock);
        auto settled = [&] { return p.cancelled || p.signalled; };
        if (milliseconds == Infinite())
            p.changed.wait(hold, settled);
        else if (!p.cancelled)
            p.changed.wait_until(
                hold, std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds),
                settled);
        if (!p.cancelled)
            return p.signalled;
    }
    throw Canceled();
}

bool Event::signaled() const {
    std::lock_guard<std::mutex> hold(platform_->lock);
    return platform_->signalled && !platform_->cancelled;
}

} // namespace System
} // namespace Orvo
