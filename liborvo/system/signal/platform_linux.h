// Linux side of the console control events: signals caught by handlers that
// only note their number in a pipe, and the signal-waiting thread that turns
// the notes into console control events for the program frameworks. No
// framework code ever runs inside a signal handler.
#pragma once

#include <initializer_list>
#include <vector>

#include <signal.h>

namespace Orvo {
namespace System {
namespace Linux {

// Catches the given signals while it lives: each one caught is noted, to be
// taken in a thread of the caller's choosing. One catcher at a time per
// process; a second throws Orvo::System::Busy.
class Signals {
public:
    // Throws Orvo::System::Exception when a handler cannot be installed.
    explicit Signals(std::initializer_list<int> numbers);
    Signals(Signals const&) = delete;
    Signals& operator=(Signals const&) = delete;
    // Puts the previous actions back; notes not taken are dropped.
    ~Signals();

    // Readable while a caught signal waits to be taken.
    int descriptor() const noexcept;
    // The next caught signal, or 0 when none waits.
    int take() noexcept;

    // Lets `number` take its default action in this process now (which, for
    // the console signals, ends it).
    static void Default(int number) noexcept;

private:
    struct Previous {
        int number;
        struct sigaction action;
    };
    void restore() noexcept;

    std::vector<Previous> previous_;
};

namespace Console {

// The console control events, with the values of the console programs'
// own vocabulary: SIGINT is the interrupt, SIGQUIT the break, SIGHUP the
// closed terminal and SIGTERM the system shutting down.
enum Event { Interrupt = 0, Break = 1, Close = 2, Logoff = 5, Shutdown = 6 };

// True when the handler dealt with the event; false leaves the signal to its
// default action.
using Handler = bool (*)(int event);

// Starts the signal-waiting thread that calls `handler` for each event; one
// handler at a time. Throws Orvo::System::Exception when it cannot.
void Install(Handler handler);
// Stops the thread and puts the signals' previous actions back; true when
// a handler was installed.
bool Remove() noexcept;

} // namespace Console
} // namespace Linux
} // namespace System
} // namespace Orvo
