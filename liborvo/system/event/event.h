// Orvo::System::Event: a manual-reset event with a separate cancel state.
// A signal wakes every waiter and stays until reset(); a cancel makes every
// current and later wait throw Orvo::System::Canceled until reset(), and wins
// over a signal. Copies share one event.
#pragma once

#include "liborvo/system/counted.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace System {

class ORVO_EXPORT Event {
public:
    Event();
    Event(Event const& other);
    Event& operator=(Event const& other);
    ~Event();

    // The wait time that means no time-out.
    static unsigned int Infinite() noexcept { return 0xFFFFFFFF; }

    void signal();
    // Clears the signal, then the cancel state.
    void reset();
    void cancel();

    // Returns when signalled.
    void wait() const;
    // True when signalled within the time, false when it ran out.
    bool wait(unsigned int milliseconds) const;
    // Signalled and not cancelled; never waits.
    bool signaled() const;

private:
    class Platform;
    Counted<Platform> platform_;
};

} // namespace System
} // namespace Orvo
