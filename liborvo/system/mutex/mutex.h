// Orvo::System::Mutex: a recursive mutex (the owning thread may acquire it
// again; every acquire needs its own release) with timed acquisition. Copies
// share one mutex.
#pragma once

#include "liborvo/system/counted.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace System {

class ORVO_EXPORT Mutex {
public:
    Mutex();
    Mutex(Mutex const& other);
    Mutex& operator=(Mutex const& other);
    ~Mutex();

    // Waits without limit.
    void acquire();
    // True when owned within the time; 4294967295 waits without limit. A
    // mutex whose owner ended without releasing it is acquired too.
    bool acquire(unsigned int milliseconds);
    // Takes the mutex only if that needs no wait.
    bool inquire();
    // Throws Orvo::System::Suspended when the calling thread does not own it.
    void release();

    // Acquires `mutex` without limit and returns it.
    static Mutex& Acquire(Mutex& mutex);

private:
    class Platform;
    Counted<Platform> platform_;
};

} // namespace System
} // namespace Orvo
