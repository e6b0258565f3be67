// Linux mutexes behind Orvo::System::Mutex: a recursive, robust pthread
// mutex, so that a mutex whose owner died is handed on instead of blocking
// forever, and timed acquisition on the monotonic clock.
#include "liborvo/system/mutex/mutex.h"

#include "liborvo/system/error.h"
#include "liborvo/system/platform_linux.h"
#include "liborvo/system/trace.h"

#include <pthread.h>

#include <cerrno>

namespace Orvo {
namespace System {

class Mutex::Platform {
public:
    Platform() {
        pthread_mutexattr_t attributes;
        int error = pthread_mutexattr_init(&attributes);
        if (error == 0)
            error = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        if (error == 0)
            error = pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
        if (error == 0)
            error = pthread_mutex_init(&mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
        if (error != 0)
            Linux::Fail(error);
    }
    ~Platform() { pthread_mutex_destroy(&mutex); }

    std::atomic<std::int32_t> references{1};
    pthread_mutex_t mutex;
};

Mutex::Mutex() : platform_(new Platform) {}
Mutex::Mutex(Mutex const& other) = default;
Mutex& Mutex::operator=(Mutex const& other) = default;
Mutex::~Mutex() = default;

void Mutex::acquire() {
    acquire(Linux::Infinite);
}

bool Mutex::acquire(unsigned int milliseconds) {
    pthread_mutex_t* mutex = &platform_->mutex;
    int result;
    if (milliseconds == Linux::Infinite) {
        result = pthread_mutex_lock(mutex);
    } else {
        timespec deadline = Linux::Deadline(milliseconds);
        result = pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &deadline);
    }
    switch (result) {
    case 0:
        return true;
    case EOWNERDEAD:
        ORVO_TRACE("Found mutex 0x%X abandoned.", 0u);
        pthread_mutex_consistent(mutex);
        return true;
    case ETIMEDOUT:
        return false;
    default:
        Linux::Fail(result);
    }
}

bool Mutex::inquire() {
    return acquire(0);
}

void Mutex::release() {
    int result = pthread_mutex_unlock(&platform_->mutex);
    if (result == EPERM)
        throw Suspended();
    if (result != 0)
        Linux::Fail(result);
}

Mutex& Mutex::Acquire(Mutex& mutex) {
    mutex.acquire();
    return mutex;
}

} // namespace System
} // namespace Orvo
