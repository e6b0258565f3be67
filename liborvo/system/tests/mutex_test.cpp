// Mutexes and guards: recursion per thread, release by a non-owner, timed
// and trying acquisition, a mutex left by a thread that ended, and the
// sharing rules of Synced and Locked.
#include "liborvo/system/mutex/mutex.h"
#include "liborvo/system/mutex/synced.h"

#include "liborvo/system/error.h"
#include "liborvo/system/event/event.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace System = Orvo::System;

namespace {

// Runs `f` on another thread and returns its result.
template <typename F>
auto elsewhere(F f) -> decltype(f()) {
    decltype(f()) result{};
    // The join comes before the return, so `f` may refer to the caller's locals. An exception
    // leaving `f` would end the process, so callers must catch inside it.
    std::thread([&] { result = f(); }).join();
    return result;
}

} // namespace

TEST(Mutex, RecursiveForTheOwnerClosedToOthers) {
    System::Mutex m;
    m.acquire();
    // A successful inquire is an acquisition of its own. Two are now held, which is why two
    // releases follow.
    EXPECT_TRUE(m.inquire()) << "the owner may acquire again";
    EXPECT_FALSE(elsewhere([&] { return m.inquire(); }));
    EXPECT_FALSE(elsewhere([&] { return m.acquire(10); }));
    m.release();
    EXPECT_FALSE(elsewhere([&] { return m.inquire(); })) << "one acquisition is still held";
    m.release();
    EXPECT_TRUE(elsewhere([&] {
        bool got = m.acquire(1000);
        // Ownership belongs to the thread, so the helper must release before it ends.
        m.release();
        return got;
    }));
}

TEST(Mutex, ReleaseByANonOwnerIsSuspended) {
    System::Mutex m;
    // Nobody holds the mutex yet, and that is refused just like releasing another thread's hold.
    EXPECT_THROW(m.release(), System::Suspended);
    m.acquire();
    EXPECT_TRUE(elsewhere([&] {
        try {
            m.release();
        } catch (System::Suspended const& e) {
            return e.code() == 21;
        }
        return false;
    }));
    // The failed attempt of the other thread took nothing away: this release still finds its owner
    // and does not throw.
    m.release();
}

TEST(Mutex, LeftByAThreadThatEndedIsAcquired) {
    System::Mutex m;
    std::thread([&] { m.acquire(); }).join();
    // The limit turns a mutex stuck with its ended owner into a failed check instead of a test
    // that hangs.
    EXPECT_TRUE(m.acquire(1000));
    EXPECT_FALSE(elsewhere([&] { return m.inquire(); })) << "the caller now owns it";
    m.release();
}

TEST(Mutex, CopiesShareOneMutex) {
    System::Mutex m;
    System::Mutex copy(m);
    System::Mutex assigned;
    assigned = copy;
    System::Mutex::Acquire(copy);
    EXPECT_FALSE(elsewhere([&] { return m.inquire(); }));
    EXPECT_FALSE(elsewhere([&] { return assigned.inquire(); }));
    // The hold was taken through the copy and is given back through the original, which works
    // because both name one mutex.
    m.release();
    EXPECT_TRUE(elsewhere([&] {
        bool got = assigned.inquire();
        assigned.release();
        return got;
    }));
}

TEST(Synced, GuardsTheValue) {
    System::Synced<int> count(5);
    {
        auto guard = count.lock();
        EXPECT_EQ(*guard, 5);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int k = 0; k < 2000; ++k) {
                // One guard spans the read and the write. With a lock for each, increments could
                // be lost and the sum would miss 5 + 4 * 2000 = 8005.
                auto guard = count.lock();
                *guard = *guard + 1;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(*count.lock(), 8005);
}

TEST(Synced, EachGuardCopyHoldsOnceMore) {
    System::Synced<int> value;
    System::Event taken;
    std::thread other;
    {
        auto guard = value.lock();
        {
            // When this copy ends it gives back its own hold alone, so the thread started below
            // still has to wait.
            auto again = guard;
            *again = 3;
        }
        other = std::thread([&] {
            auto g = value.lock();
            taken.signal();
        });
        EXPECT_FALSE(taken.wait(50)) << "the first guard still holds the lock";
        EXPECT_EQ(*guard, 3);
    }
    // Joining inside the block above would deadlock, since the thread needs the lock that guard
    // still holds there.
    other.join();
    EXPECT_TRUE(taken.signaled());
}

TEST(Synced, VoidCopiesGetTheirOwnMutexAssignmentShares) {
    System::Synced<void> a;
    System::Synced<void> copy(a);
    System::Synced<void> assigned;
    assigned = a;
    System::Event taken;
    std::thread waiter;
    {
        auto held = a.lock();
        // The join happens while `a` is held, so a copy that shared its mutex would hang here.
        std::thread([&] { auto g = copy.lock(); }).join(); // its own mutex: no wait
        waiter = std::thread([&] {
            auto g = assigned.lock();
            taken.signal();
        });
        EXPECT_FALSE(taken.wait(50)) << "the assigned holder shares the held lock";
    }
    // The waiter gets the lock once `held` is gone, so it can be joined only after that block.
    waiter.join();
    EXPECT_TRUE(taken.signaled());
}
