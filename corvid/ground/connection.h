// A use-count guard around one device monitor. The device library deletes
// its monitor right after reporting the disconnection, so whoever keeps the
// monitor for a while reserves it first and releases it afterwards; the
// listener invalidates the guard, which waits until nobody holds it.
#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

namespace Orvo {
namespace Monitor {
class Abstract;
}
} // namespace Orvo

class Connection {
public:
    explicit Connection(Orvo::Monitor::Abstract* monitor);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // Does not wait: whoever destroys the guard has invalidated it or
    // knows that nobody holds it.
    ~Connection() = default;

    // Whether the monitor has not been invalidated yet.
    bool connected();
    // Counts one reservation and returns the monitor, null once invalidated
    // (the reservation counts all the same: the caller releases it too).
    Orvo::Monitor::Abstract* reserve();
    void release();
    // The reservations now held.
    qint32 users() const;
    // Waits, without a time limit, until every reservation is released,
    // then forgets the monitor.
    void invalidate();
    // Whether an invalidation waits for the reservations to end: the device
    // is going, and whoever holds it should finish and release.
    bool invalidating() const;

    // The monitor without a reservation: for holders of one, or for its
    // identity only (the web client's reply header reaches the unit's clock
    // through it).
    Orvo::Monitor::Abstract* monitor() const { return current(); }

protected:
    // The monitor without a reservation (null once invalidated), read under
    // the lock so that it never races with an invalidation.
    Orvo::Monitor::Abstract* current() const;

private:
    Orvo::Monitor::Abstract* _monitor;
    // Standard ones rather than Qt's: the thread checker sees through them.
    mutable std::mutex _mutex;
    std::condition_variable _condition;
    qint32 _users = 0;
    qint32 _invalidators = 0;
};
