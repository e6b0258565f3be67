// Linux events behind Orvo::System::Event: one word holds the two states and
// is the futex the waiters sleep on, waits timed on the monotonic clock.
// A hand-over through a mutex and condition variable costs the woken waiter
// a second system call (it takes the mutex back as contended, so its unlock
// always wakes); here a signal with no waiter is one atomic operation, and
// a waiter is woken by exactly one call.
#include "liborvo/system/event/event.h"

#include "liborvo/system/error.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>

namespace Orvo {
namespace System {

namespace {

constexpr std::uint32_t EventSignalled = 1;
constexpr std::uint32_t EventCancelled = 2;

// Sleeps while `word` holds `expected`, until `deadline` (monotonic) when
// one is given; wakes early for a wake, a change or a signal.
void EventSleep(std::atomic<std::uint32_t>& word, std::uint32_t expected,
                timespec const* deadline) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word),
              FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, expected, deadline, nullptr,
              FUTEX_BITSET_MATCH_ANY);
}

void EventWake(std::atomic<std::uint32_t>& word) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE | FUTEX_PRIVATE_FLAG,
              INT_MAX, nullptr, nullptr, 0);
}

} // namespace

class Event::Platform {
public:
    std::atomic<std::int32_t> references{1};
    // EventSignalled and EventCancelled.
    std::atomic<std::uint32_t> state{0};
    // Threads inside a wait: a change wakes them only when there are any.
    std::atomic<std::uint32_t> waiters{0};

    // Sets `bits` and wakes every waiter. The state and the count are both
    // sequentially consistent, so either the waker sees a waiter that is
    // about to sleep (and wakes it), or that waiter sees the new state (and
    // does not sleep).
    void raise(std::uint32_t bits) {
        state.fetch_or(bits);
        if (waiters.load() != 0)
            EventWake(state);
    }
};

Event::Event() : platform_(new Platform) {}
Event::Event(Event const& other) = default;
Event& Event::operator=(Event const& other) = default;
Event::~Event() = default;

// A woken waiter may destroy the event at once: the waker keeps the shared
// state alive for itself until it has woken everyone.
void Event::signal() {
    Counted<Platform> const keep(platform_);
    keep->raise(EventSignalled);
}

void Event::reset() {
    platform_->state.fetch_and(~(EventSignalled | EventCancelled));
}

void Event::cancel() {
    Counted<Platform> const keep(platform_);
    keep->raise(EventCancelled);
}

void Event::wait() const {
    if (!wait(Infinite()))
        throw Canceled();
}

bool Event::wait(unsigned int milliseconds) const {
    Platform& p = *platform_;
    std::uint32_t seen = p.state.load();
    if (seen == 0 && milliseconds != 0) {
        timespec deadline{};
        bool const timed = milliseconds != Infinite();
        if (timed) {
            ::clock_gettime(CLOCK_MONOTONIC, &deadline);
            deadline.tv_sec += static_cast<time_t>(milliseconds / 1000);
            deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
            if (deadline.tv_nsec >= 1000000000L) {
                deadline.tv_nsec -= 1000000000L;
                ++deadline.tv_sec;
            }
        }
        p.waiters.fetch_add(1);
        for (;;) {
            seen = p.state.load();
            if (seen != 0)
                break;
            if (timed) {
                timespec now{};
                ::clock_gettime(CLOCK_MONOTONIC, &now);
                if (now.tv_sec > deadline.tv_sec ||
                    (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec))
                    break;
            }
            EventSleep(p.state, 0, timed ? &deadline : nullptr);
        }
        p.waiters.fetch_sub(1);
    }
    if (seen & EventCancelled)
        throw Canceled();
    return (seen & EventSignalled) != 0;
}

bool Event::signaled() const {
    return platform_->state.load() == EventSignalled;
}

} // namespace System
} // namespace Orvo
