// Threads: the outcome of start, running, exit, join and result in each
// state, the 8-bit exit code, exceptions that end a body, and destruction
// of the last copy (unstarted, started, and from inside the thread itself).
#include "liborvo/system/thread/thread.h"

#include "liborvo/system/error.h"
#include "liborvo/system/event/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace System = Orvo::System;

namespace {

// What a probe thread does and what it saw. It lives outside the thread
// object, so a body may outlive the object's derived part.
struct Script {
    // The defaults make a run that succeeds: initialize returns 0, which lets the thread start,
    // main ends with 0, terminate agrees, and finalize passes main's value on unchanged. A test
    // replaces just the hooks it is about.
    std::function<int()> initialize = [] { return 0; };
    std::function<int()> main = [] { return 0; };
    std::function<bool()> terminate = [] { return true; };
    std::function<int(int)> finalize = [](int value) { return value; };
    // Counts the calls of initialize, main and finalize together; terminate is left out, so an
    // exit() does not disturb the totals. Both counters are atomic because hooks run on the
    // probe's thread while the test reads them.
    std::atomic<int> calls{0};
    std::atomic<int> finalized{0};
};

// Forwards each virtual hook to the Script, so a test describes a thread with lambdas instead of
// deriving a class for each case.
class Probe : public System::Thread {
public:
    explicit Probe(Script& script) : script_(&script) {}

protected:
    int initialize() override {
        // The script is reached through a local reference from here on. Once the hook is called,
        // nothing reads the probe again, which matters because a script's main or finalize may
        // delete the probe while it runs.
        Script& s = *script_;
        s.calls++;
        return s.initialize();
    }
    int main() override {
        Script& s = *script_;
        s.calls++;
        return s.main();
    }
    bool terminate() override { return script_->terminate(); }
    int finalize(int value) override {
        Script& s = *script_;
        s.calls++;
        // Counted before the script's finalize is called, so the call shows up even when that
        // function destroys the probe.
        s.finalized++;
        return s.finalize(value);
    }

private:
    // Not owned, and shared by copies of the probe, so the Script has to outlive the thread. The
    // tests declare it before the Probe, which destroys it after the Probe.
    Script* script_;
};

// Waits until the thread has ended, whatever it ended with.
void settle(System::Thread& t) {
    try {
        // join() returns true when it had to wait and false when the thread had already ended, so
        // the loop stops once the end is confirmed. A thread that ended with an exception makes
        // join() throw instead, and that counts as ended too.
        while (t.join())
            ;
    } catch (System::Exception const&) {
    }
}

} // namespace

TEST(Thread, BeforeStart) {
    Script script;
    Probe t(script);
    // Before the start, running() gives a plain answer, while the calls that need a started thread
    // throw Suspended.
    EXPECT_FALSE(t.running());
    EXPECT_THROW(t.exit(), System::Suspended);
    EXPECT_THROW(t.join(), System::Suspended);
    EXPECT_THROW(t.result(), System::Suspended);
    EXPECT_EQ(script.calls, 0);
}

TEST(Thread, RunsStopsAndKeepsEightBitsOfTheExitCode) {
    Script script;
    System::Event stop;
    script.main = [&] {
        stop.wait();
        // 300 is 256 + 44, so result() must give 44 once the higher bits are dropped.
        return 300;
    };
    script.terminate = [&] {
        stop.signal();
        return true;
    };
    Probe t(script);
    t.start();
    EXPECT_TRUE(t.running());
    // The body is blocked on `stop` until exit() is called, so the thread is certain to be running
    // still for both Busy checks.
    EXPECT_THROW(t.result(), System::Busy);
    EXPECT_THROW(t.start(), System::Busy);
    // exit() reaches script.terminate, which signals `stop` and releases the body. settle() then
    // waits for the end, without which result() could still find the thread busy.
    t.exit();
    settle(t);
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.result(), 44);
    EXPECT_FALSE(t.join()) << "already ended";
    // A thread runs once: a second start is refused with Busy while it runs and with Done after it
    // has ended.
    EXPECT_THROW(t.start(), System::Done);
    EXPECT_THROW(t.exit(), System::Done);
    EXPECT_EQ(script.finalized, 1);
}

TEST(Thread, JoinWaitsForTheBody) {
    Script script;
    std::atomic<bool> finished{false};
    script.main = [&] {
        // The pause lets join() arrive while the body is still running, so it has to wait and
        // return true. Had it returned early, `finished` would still be false.
        System::Thread::Sleep(200);
        finished = true;
        return 0;
    };
    Probe t(script);
    t.start();
    EXPECT_TRUE(t.join());
    EXPECT_TRUE(finished);
    EXPECT_EQ(t.result(), 0);
}

TEST(Thread, FinalizeDecidesTheExitCode) {
    Script script;
    script.main = [] { return 7; };
    script.finalize = [](int value) { return value * 100 + 1; }; // 701 & 0xFF = 189
    Probe t(script);
    t.start();
    settle(t);
    EXPECT_EQ(t.result(), 189);
}

TEST(Thread, RefusedByInitialize) {
    Script script;
    // A nonzero value from initialize refuses the start. start() throws Canceled, and the value
    // itself, 2, becomes the thread's result.
    script.initialize = [] { return 2; };
    Probe t(script);
    EXPECT_THROW(t.start(), System::Canceled);
    EXPECT_FALSE(t.running());
    // Either outcome is accepted here, since the thread may or may not have ended completely when
    // start() throws. After this call the end is certain, so the next join() must return false.
    try {
        EXPECT_FALSE(t.join());
    } catch (System::Done const&) {
        // It had to wait for the end.
    }
    EXPECT_FALSE(t.join());
    EXPECT_EQ(t.result(), 2);
    EXPECT_THROW(t.exit(), System::Done);
    EXPECT_EQ(script.calls, 1) << "neither main nor finalize ran";
}

TEST(Thread, ExceptionsEndingTheThreadAreViolations) {
    // One exception of the library, one of the standard library, and one that is no class object.
    // Each must surface as the same Violation.
    std::function<void()> throws[] = {
        [] { throw System::Busy(); },
        [] { throw std::runtime_error("broken"); },
        [] { throw 5; },
    };
    for (auto& thrower : throws) {
        Script script;
        System::Event go;
        script.main = [&] {
            go.wait();
            thrower();
            return 0;
        };
        Probe t(script);
        t.start();
        // The body waits on `go`, which is signalled after a delay, so that join() is already
        // waiting when the exception ends the thread.
        std::thread later([&] {
            System::Thread::Sleep(200);
            go.signal();
        });
        EXPECT_THROW(t.join(), System::Violation);
        // Joined inside the loop because the helper uses `go` by reference, and because destroying
        // a std::thread that is still joinable would terminate the program.
        later.join();
        EXPECT_THROW(t.result(), System::Violation);
        // After a normal end running() returns false, but after an exception it throws as join()
        // and result() do. finalize is skipped on this path.
        EXPECT_THROW(t.running(), System::Violation);
        EXPECT_EQ(script.finalized, 0);
    }
}

TEST(Thread, ExceptionInInitializeFailsTheStart) {
    Script script;
    script.initialize = []() -> int { throw std::logic_error("no"); };
    Probe t(script);
    // An exception in initialize comes out of start() as a Violation, unlike a nonzero return,
    // which gives Canceled. The thread keeps the failure, so result() reports it again.
    EXPECT_THROW(t.start(), System::Violation);
    settle(t);
    EXPECT_THROW(t.result(), System::Violation);
}

TEST(Thread, ExitReportsWhatTerminateDid) {
    Script script;
    System::Event stop;
    script.main = [&] {
        stop.wait();
        return 0;
    };
    Probe t(script);
    t.start();

    // Each exit() in this test fails and leaves the body waiting on `stop`, so the same running
    // thread serves for the three cases.
    script.terminate = [] { return false; };
    EXPECT_THROW(t.exit(), System::Canceled);

    script.terminate = []() -> bool { throw System::Inaccessible(); };
    try {
        t.exit();
        ADD_FAILURE() << "exit() returned";
    } catch (System::Violation const& v) {
        // Fatal on purpose, because the next line dereferences the cause.
        ASSERT_NE(v.cause(), nullptr);
        EXPECT_STREQ(v.cause()->name(), "class Orvo::System::Inaccessible");
    }

    script.terminate = []() -> bool { throw 1; };
    try {
        t.exit();
        ADD_FAILURE() << "exit() returned";
    } catch (System::Violation const& v) {
        // A thrown int is no library exception that could be kept as a cause, so the cause is
        // null.
        EXPECT_EQ(v.cause(), nullptr);
    }

    stop.signal();
    settle(t);
    EXPECT_EQ(t.result(), 0);
}

TEST(Thread, CopiesShareOneThread) {
    Script script;
    System::Event stop;
    script.main = [&] {
        stop.wait();
        return 9;
    };
    script.terminate = [&] {
        stop.signal();
        return true;
    };
    Probe original(script);
    Script other;
    Probe assigned(other);
    {
        Probe copy(original);
        original.start();
        EXPECT_TRUE(copy.running());
        // A refused start leaves the owner alone, so the copy may go.
        EXPECT_THROW(copy.start(), System::Busy);
        // The assignment drops the unstarted thread of `other` and joins the shared one. After the
        // block, `original` and `assigned` still hold it, so the end of `copy` does not wait for
        // the body.
        assigned = copy;
    }
    EXPECT_TRUE(assigned.running());
    assigned.exit();
    settle(original);
    EXPECT_EQ(assigned.result(), 9);
    EXPECT_EQ(other.calls, 0) << "the replaced thread was discarded unstarted";
}

TEST(Thread, DestroyingAnUnstartedThreadRunsNothing) {
    Script script;
    { Probe t(script); }
    EXPECT_EQ(script.calls, 0);
}

TEST(Thread, DestroyingTheLastCopyWaitsForTheBody) {
    Script script;
    System::Event entered;
    std::atomic<bool> finished{false};
    script.main = [&] {
        // Signalled first, then a pause, then the flag. If the destructor at the end of the block
        // did not wait, the test would read `finished` as false.
        entered.signal();
        System::Thread::Sleep(100);
        finished = true;
        return 0;
    };
    {
        Probe t(script);
        t.start();
        // The body must be under way before the object's own part goes.
        entered.wait();
    }
    EXPECT_TRUE(finished);
}

TEST(Thread, TheLastCopyMayBeDestroyedByItsOwnThread) {
    struct Case {
        char const* when;
        bool inMain;
    } const cases[] = {{"in main", true}, {"in finalize", false}};
    for (auto const& c : cases) {
        Script script;
        System::Event done;
        Probe* t = new Probe(script);
        // Signals after the delete has returned, which proves that the thread could destroy its
        // own last handle without waiting for itself forever.
        auto destroy = [&] {
            delete t;
            done.signal();
        };
        script.main = [&] {
            if (c.inMain)
                destroy();
            return 0;
        };
        script.finalize = [&](int value) {
            if (!c.inMain)
                destroy();
            return value;
        };
        t->start();
        // The wait is bounded so that a delete that hangs fails the check instead of blocking the
        // test run.
        EXPECT_TRUE(done.wait(30000)) << c.when;
        // Nothing of the destroyed object is called after it is gone.
        EXPECT_EQ(script.finalized, c.inMain ? 0 : 1) << c.when;
    }
}

TEST(Thread, YieldSleepsAtLeastOneMillisecond) {
    // The steady clock is used because a change of the system time cannot make the measured span
    // shorter.
    auto begin = std::chrono::steady_clock::now();
    System::Thread::Yield();
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(1));
}
