// Events: manual reset, the cancel state that wins over a signal and lasts
// until reset, timed waits, copies that share one event, and a waiter that
// destroys the event as soon as it is woken, and a long stream of hand-overs
// between two threads that loses no wake-up.
#include "liborvo/system/event/event.h"

#include "liborvo/system/error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace System = Orvo::System;

TEST(Event, SignalStaysUntilReset) {
    System::Event e;
    EXPECT_FALSE(e.signaled());
    EXPECT_FALSE(e.wait(0));
    e.signal();
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(e.wait(0));
        EXPECT_TRUE(e.signaled());
    }
    e.wait();
    e.reset();
    EXPECT_FALSE(e.wait(0));
    EXPECT_FALSE(e.signaled());
}

TEST(Event, CancelWinsOverSignalUntilReset) {
    System::Event e;
    e.signal();
    e.cancel();
    EXPECT_THROW(e.wait(), System::Canceled);
    EXPECT_THROW(e.wait(10), System::Canceled);
    EXPECT_THROW(e.wait(0), System::Canceled);
    EXPECT_FALSE(e.signaled());
    e.signal();
    EXPECT_THROW(e.wait(0), System::Canceled) << "cancel persists";
    e.reset();
    EXPECT_FALSE(e.signaled());
    EXPECT_FALSE(e.wait(0));
    e.signal();
    EXPECT_TRUE(e.wait(0));
}

TEST(Event, TimedWaitOnAClearEventRunsOut) {
    System::Event e;
    auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(e.wait(10));
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(10));
}

TEST(Event, WakesWaitersOnCopies) {
    System::Event e;
    System::Event copy(e);
    System::Event assigned;
    assigned = e;
    bool woke[2] = {false, false};
    std::thread a([&] { woke[0] = copy.wait(60000); });
    std::thread b([&] {
        assigned.wait();
        woke[1] = true;
    });
    e.signal();
    a.join();
    b.join();
    EXPECT_TRUE(woke[0]);
    EXPECT_TRUE(woke[1]);
}

TEST(Event, CancelFromAnotherThreadEndsABlockedWait) {
    System::Event e;
    bool canceled[2] = {false, false};
    std::thread untimed([&] {
        try {
            e.wait();
        } catch (System::Canceled const&) {
            canceled[0] = true;
        }
    });
    std::thread timed([&] {
        try {
            e.wait(60000);
        } catch (System::Canceled const&) {
            canceled[1] = true;
        }
    });
    System::Event copy(e);
    copy.cancel();
    untimed.join();
    timed.join();
    EXPECT_TRUE(canceled[0]);
    EXPECT_TRUE(canceled[1]);
}

TEST(Event, SignalGivenBeforeTheWaitIsSeen) {
    System::Event e;
    e.signal();
    bool woke = false;
    std::thread([&] { woke = e.wait(0); }).join();
    EXPECT_TRUE(woke);
}

// A hand-over's waiter owns the event and destroys it the moment its wait
// ends, while the waking call may still be on its way out: the sanitizer
// runs see any touch of the destroyed event.
TEST(Event, AWokenWaiterMayDestroyTheEventAtOnce) {
    for (bool cancel : {false, true}) {
        for (int round = 0; round < 200; ++round) {
            auto event = std::make_unique<System::Event>();
            System::Event* const waker = event.get();
            std::thread wake([waker, cancel] {
                if (cancel)
                    waker->cancel();
                else
                    waker->signal();
            });
            try {
                event->wait();
                EXPECT_FALSE(cancel);
            } catch (System::Canceled const&) {
                EXPECT_TRUE(cancel);
            }
            event.reset();
            wake.join();
        }
    }
}

// Two threads hand a turn back and forth, each resetting its event before
// it passes the turn on, so that every signal meets a waiter about to sleep
// or already asleep: a wake-up lost between a waiter's look at the state
// and its sleep leaves a wait to run out (the deadline is generous), and
// each side counts the turns it saw.
TEST(Event, NoWakeUpIsLostInAStreamOfHandOvers) {
    constexpr int Turns = 20000;
    constexpr unsigned int Deadline = 30000;
    System::Event ping, pong;
    int answered = 0;
    std::thread other([&] {
        for (int i = 0; i < Turns; ++i) {
            if (!ping.wait(Deadline))
                return;
            ping.reset();
            ++answered;
            pong.signal();
        }
    });
    int served = 0;
    for (int i = 0; i < Turns; ++i) {
        ping.signal();
        if (!pong.wait(Deadline))
            break;
        pong.reset();
        ++served;
    }
    other.join();
    EXPECT_EQ(served, Turns);
    EXPECT_EQ(answered, Turns);
}
