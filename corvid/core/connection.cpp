/*
 * Shares one device monitor between users that are counted under a mutex. Each reserve needs one
 * release, even when it returned null, because invalidate waits for the count to reach zero before
 * it drops the pointer.
 */
#include "corvid/core/connection.h"

#include <QMutexLocker>

Connection::Connection(Orvo::Monitor::Abstract* monitor) : _monitor(monitor) {}

bool Connection::connected() {
    QMutexLocker locker(&_mutex);
    return _monitor != nullptr;
}

Orvo::Monitor::Abstract* Connection::reserve() {
    QMutexLocker locker(&_mutex);
    ++_users;
    return _monitor;
}

void Connection::release() {
    QMutexLocker locker(&_mutex);
    --_users;
    _condition.wakeAll();
}

void Connection::invalidate() {
    QMutexLocker locker(&_mutex);
    while (_users > 0)
        _condition.wait(&_mutex);
    _monitor = nullptr;
}

Orvo::Monitor::Abstract* Connection::current() const {
    QMutexLocker locker(&_mutex);
    return _monitor;
}
