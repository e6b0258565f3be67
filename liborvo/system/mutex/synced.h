// Orvo::System::Synced<T>: a value beside the mutex that guards it, and
// Orvo::System::Locked<T>: the scope guard that lock() hands out, holding
// the mutex for as long as it lives.
#pragma once

#include "liborvo/system/mutex/mutex.h"

namespace Orvo {
namespace System {

template <typename T = void>
class Synced;

template <typename T = void>
class Locked {
public:
    // Each copy holds the mutex once more and releases it once.
    Locked(Locked const& other) : mutex_(&Mutex::Acquire(*other.mutex_)), value_(other.value_) {}
    Locked& operator=(Locked const&) = delete;
    ~Locked() { mutex_->release(); }

    T& operator*() const noexcept { return *value_; }
    T* operator->() const noexcept { return value_; }

private:
    friend class Synced<T>;
    Locked(Mutex& mutex, T& value) : mutex_(&Mutex::Acquire(mutex)), value_(&value) {}

    Mutex* mutex_;
    T* value_;
};

template <>
class Locked<void> {
public:
    Locked(Locked const& other) : mutex_(&Mutex::Acquire(*other.mutex_)) {}
    Locked& operator=(Locked const&) = delete;
    ~Locked() { mutex_->release(); }

private:
    friend class Synced<void>;
    explicit Locked(Mutex& mutex) : mutex_(&Mutex::Acquire(mutex)) {}

    Mutex* mutex_;
};

template <typename T>
class Synced {
public:
    Synced() : value_() {}
    explicit Synced(T const& value) : value_(value) {}

    // Waits without limit for the mutex.
    Locked<T> lock() const { return Locked<T>(mutex_, value_); }

private:
    mutable T value_;
    mutable Mutex mutex_;
};

template <>
class Synced<void> {
public:
    Synced() {}
    // A copy has a mutex of its own; assignment shares the source's.
    Synced(Synced const&) {}
    Synced& operator=(Synced const& other) {
        mutex_ = other.mutex_;
        return *this;
    }

    Locked<void> lock() const { return Locked<void>(mutex_); }

private:
    mutable Mutex mutex_;
};

} // namespace System
} // namespace Orvo
