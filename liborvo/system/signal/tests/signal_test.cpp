// Signal masks and handler objects, which only record numbers, and the Linux
// catching of the console signals: a caught signal becomes a note taken in
// an ordinary thread, and the console thread hands the matching event to
// the installed handler.
#include "liborvo/system/signal/platform_linux.h"
#include "liborvo/system/signal/signal.h"

#include "liborvo/system/error.h"
#include "liborvo/system/event/event.h"
#include "liborvo/system/tests/itself.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>

#include <atomic>
#include <cstring>
#include <set>

namespace Signal = Orvo::System::Signal;
namespace Linux = Orvo::System::Linux;

namespace {

// The handler currently installed for `number`.
void (*action(int number))(int) {
    // With a null new action, sigaction() only reports the current one and changes nothing.
    struct sigaction current;
    sigaction(number, nullptr, &current);
    return current.sa_handler;
}

} // namespace

TEST(SignalMask, MasksWhatItWasBuiltFrom) {
    EXPECT_TRUE(Signal::Mask(true).masked(15));
    EXPECT_TRUE(Signal::Mask(false).masked(15)) << "the value of the flag is not used";
    EXPECT_FALSE(Signal::Mask().masked(15));
    EXPECT_TRUE(Signal::Mask(2).masked(2));
    EXPECT_FALSE(Signal::Mask(2).masked(3));

    // Out of order on purpose: the numbers go into a set, so their order in the range doesn't
    // matter.
    int const numbers[] = {1, 15, 9};
    Signal::Mask range(numbers, numbers + 3);
    EXPECT_TRUE(range.masked(9));
    EXPECT_FALSE(range.masked(2));
    Signal::Mask set(std::set<int>{4, 5});
    EXPECT_TRUE(set.masked(5));
    EXPECT_FALSE(set.masked(15));
}

TEST(SignalMask, CopiesAreIndependent) {
    Signal::Mask every(true), two(2);
    Signal::Mask copy(every);
    EXPECT_TRUE(copy.masked(7)) << "a copy of the every-signal mask masks every signal";
    copy = two;
    EXPECT_FALSE(copy.masked(7));
    EXPECT_TRUE(copy.masked(2));
    // Gives `two` a new set {3}; had the copy shared the old set, this could have changed what it
    // masks.
    two = Signal::Mask(3);
    EXPECT_TRUE(copy.masked(2)) << "the copy keeps its own set";
    // From a set back to none: the assignment must drop {2} as well as copy a null pointer.
    copy = every;
    EXPECT_TRUE(copy.masked(2));
    OrvoTest::AssignToItself(copy);
    EXPECT_TRUE(copy.masked(99));
}

TEST(SignalMask, OnlyModeZeroIsAccepted) {
    int const numbers[] = {1, 2};
    EXPECT_TRUE(Signal::Mask(2, 0).masked(2));
    EXPECT_TRUE(Signal::Mask(true, 0).masked(2));
    EXPECT_TRUE(Signal::Mask(std::set<int>{2}, 0).masked(2));
    EXPECT_TRUE(Signal::Mask(numbers, numbers + 2, 0).masked(1));
    // Under the sanitizer build a set left behind by a refused mask fails
    // the run.
    EXPECT_THROW(Signal::Mask(2, 1), Orvo::System::Unsupported);
    EXPECT_THROW(Signal::Mask(true, 1), Orvo::System::Unsupported);
    EXPECT_THROW(Signal::Mask(std::set<int>{1, 2, 3}, 1), Orvo::System::Unsupported);
    // A negative mode is refused like a positive one, since the check is for anything but 0.
    EXPECT_THROW(Signal::Mask(numbers, numbers + 2, -1), Orvo::System::Unsupported);
}

TEST(SignalHandler, RecordsTheNumberAndInstallsNothing) {
    auto before = action(SIGINT);
    {
        Signal::Endure endure(2);
        Signal::Ignore ignore(SIGINT);
        EXPECT_EQ(endure.signal(), 2);
        EXPECT_EQ(ignore.signal(), SIGINT);
        Signal::Endure copy(endure);
        EXPECT_EQ(copy.signal(), 2);
        copy = Signal::Endure(15);
        EXPECT_EQ(copy.signal(), 15);
        // signal() isn't virtual: through the base it reads the same field that the assignment
        // from Endure(15) has just changed.
        Signal::Handler& base = copy;
        EXPECT_EQ(base.signal(), 15);
        EXPECT_EQ(action(SIGINT), before);
    }
    EXPECT_EQ(action(SIGINT), before);
}

TEST(Signals, ACaughtSignalIsNotedAndThePreviousActionComesBack) {
    auto before = action(SIGHUP);
    {
        Linux::Signals signals{SIGHUP, SIGQUIT};
        // The refusal comes before any handler is installed and leaves the first catcher in
        // charge, so the steps below still work.
        EXPECT_THROW(Linux::Signals{SIGTERM}, Orvo::System::Busy) << "one catcher at a time";
        EXPECT_EQ(signals.take(), 0);
        // raise() returns only after the handler has run, so both notes are in the pipe before the
        // poll, in the order raised.
        ASSERT_EQ(raise(SIGHUP), 0);
        ASSERT_EQ(raise(SIGQUIT), 0);
        pollfd p = {signals.descriptor(), POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 10000), 1);
        EXPECT_EQ(signals.take(), SIGHUP);
        EXPECT_EQ(signals.take(), SIGQUIT);
        EXPECT_EQ(signals.take(), 0);
        ASSERT_EQ(raise(SIGHUP), 0); // left untaken
    }
    EXPECT_EQ(action(SIGHUP), before);
    // The pipe outlives its catcher, so the SIGHUP note left above is still in it until this
    // constructor drains it.
    Linux::Signals again{SIGHUP};
    EXPECT_EQ(again.take(), 0) << "notes of the earlier catcher are dropped";
}

TEST(Signals, ANumberThatCannotBeCaughtFailsTheWhole) {
    auto before = action(SIGHUP);
    // The order matters: SIGHUP is installed first, then sigaction() refuses SIGKILL, so there is
    // one action to put back.
    EXPECT_THROW((Linux::Signals{SIGHUP, SIGKILL}), Orvo::System::Exception);
    EXPECT_EQ(action(SIGHUP), before) << "what was installed is put back";
    Linux::Signals after{SIGHUP}; // and the slot is free again
}

namespace {

// Atomic because record() runs on the console thread while the test reads them; -1 is no event's
// value.
std::atomic<int> seen{-1};
std::atomic<int> calls{0};
Orvo::System::Event called;

// Signals last, so a test woken by `called` finds the event and the count already stored.
// Returning false would have the console thread raise the signal again with its default action,
// ending the test program.
bool record(int event) {
    seen = event;
    calls++;
    called.signal();
    return true;
}

} // namespace

TEST(Console, EachConsoleSignalBecomesItsEvent) {
    struct Case {
        int number;
        int event;
    } const cases[] = {
        {SIGINT, Linux::Console::Interrupt},
        {SIGQUIT, Linux::Console::Break},
        {SIGHUP, Linux::Console::Close},
        {SIGTERM, Linux::Console::Shutdown},
    };
    auto before = action(SIGINT);
    Linux::Console::Install(&record);
    // Refused while the first handler is in place, before a second thread or catcher is made.
    EXPECT_THROW(Linux::Console::Install(&record), Orvo::System::Busy);
    for (auto const& c : cases) {
        // Reset before the signal is sent, so that the wait isn't met by the previous event and a
        // fast handler's wake-up isn't wiped out.
        called.reset();
        // Sent to the whole process, so whichever thread takes it runs the handler; that only
        // writes to the shared pipe, and the console thread does the rest.
        ASSERT_EQ(kill(getpid(), c.number), 0);
        ASSERT_TRUE(called.wait(10000)) << c.number;
        EXPECT_EQ(seen, c.event) << c.number;
    }
    // One call for each of the four cases; the refused Install() added none.
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(Linux::Console::Remove());
    EXPECT_FALSE(Linux::Console::Remove());
    // Remove() deletes the waiting thread's object, and with it the catcher that puts the earlier
    // actions back.
    EXPECT_EQ(action(SIGINT), before);
}
