// Linux mutexes behind Orvo::System::Mutex: a recursive, robust pthread
// mutex, so that a mutex whose owner died is handed on instead of blocking
// forever, and timed acquisition on the monotonic clock.
#include "liborvo/system/mutex/mutex.h"

#include "liborvo/system/error.h"
#include "liborvo/system/platform_linux.h"
#include "liborvo/system/trace.h"

#include <pthread.h>

#include <cerrno>

// The thread checker sees pthread_mutex_lock but not pthread_mutex_clocklock
// (neither GCC 12's nor clang 14's intercepts it), so a timed acquisition is
// announced to it by hand; without that it takes every later release for an
// unlock of an unlocked mutex and the data the mutex guards as unguarded.
#if defined(__SANITIZE_THREAD__)
#define ORVO_THREAD_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVO_THREAD_CHECKER 1
#endif
#endif
#ifdef ORVO_THREAD_CHECKER
#include <sanitizer/tsan_interface.h>
#endif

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
#ifdef ORVO_THREAD_CHECKER
        // A free or abandoned mutex is taken by a call the checker sees,
        // which also lets it know that an abandoned one changed hands.
        result = pthread_mutex_trylock(mutex);
        if (result == EBUSY) {
            __tsan_mutex_pre_lock(mutex, __tsan_mutex_try_lock);
            result = pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &deadline);
            bool const held = result == 0 || result == EOWNERDEAD;
            __tsan_mutex_post_lock(
                mutex, __tsan_mutex_try_lock | (held ? 0 : __tsan_mutex_try_lock_failed), 0);
        }
#else
        result = pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &deadline);
#endif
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

#undef ORVO_THREAD_CHECKER
