/*
 * Counts the holders of one monitor under a single mutex, so that forgetting it waits for the last
 * release. A reservation made during that wait still gets the monitor and prolongs the wait.
 */
#include "corvid/ground/connection.h"

Connection::Connection(Orvo::Monitor::Abstract* monitor) : _monitor(monitor) {}

bool Connection::connected() {
    std::unique_lock<std::mutex> locker(_mutex);
    return _monitor != nullptr;
}

Orvo::Monitor::Abstract* Connection::reserve() {
    std::unique_lock<std::mutex> locker(_mutex);
    ++_users;
    return _monitor;
}

void Connection::release() {
    std::unique_lock<std::mutex> locker(_mutex);
    --_users;
    _condition.notify_all();
}

void Connection::invalidate() {
    std::unique_lock<std::mutex> locker(_mutex);
    ++_invalidators;
    // Sleeping gives up the mutex, so release() and invalidating() can run meanwhile; waking takes
    // it back, so no reservation slips in before the pointer is cleared.
    _condition.wait(locker, [this] { return _users <= 0; });
    --_invalidators;
    _monitor = nullptr;
}

bool Connection::invalidating() const {
    std::unique_lock<std::mutex> locker(_mutex);
    return _invalidators > 0;
}

Orvo::Monitor::Abstract* Connection::current() const {
    std::unique_lock<std::mutex> locker(_mutex);
    return _monitor;
}

qint32 Connection::users() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _users;
}
