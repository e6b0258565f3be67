// Linux console control events: the catching handlers write the signal
// number into a pipe (the only thing they do, and async-signal-safe), and a
// library thread waits on that pipe and calls the framework's handler. A
// signal the handler declines is put back to its default action and raised
// again, so a second interrupt ends the program as it would without us.
#include "liborvo/system/signal/platform_linux.h"

#include "liborvo/system/error.h"
#include "liborvo/system/platform_linux.h"
#include "liborvo/system/thread/thread.h"
#include "liborvo/system/trace.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace Orvo {
namespace System {
namespace Linux {

namespace {

// The pipe of the notes. It is made once and never closed, so a handler
// that runs late in another thread never writes into a descriptor that has
// meanwhile been closed and reused.
std::atomic<int> noteEnd{-1};
int takeEnd = -1;
std::mutex pipeLock;
std::atomic<bool> catching{false};

void note(int number) {
    int saved = errno;
    int end = noteEnd.load(std::memory_order_relaxed);
    if (end >= 0) {
        unsigned char byte = static_cast<unsigned char>(number);
        // A full pipe drops the note: enough of them are waiting already.
        ssize_t written = ::write(end, &byte, 1);
        (void)written;
    }
    errno = saved;
}

void openPipe() {
    std::lock_guard<std::mutex> hold(pipeLock);
    if (takeEnd >= 0)
        return;
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
        Fail(errno);
    takeEnd = ends[0];
    noteEnd = ends[1];
}

} // namespace

Signals::Signals(std::initializer_list<int> numbers) {
    if (catching.exchange(true))
        throw Busy();
    try {
        openPipe();
        while (take() != 0)
            ; // notes of an earlier catcher
        struct sigaction action = {};
        action.sa_handler = &note;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (int number : numbers) {
            Previous previous = {number, {}};
            if (::sigaction(number, &action, &previous.action) != 0)
                Fail(errno);
            previous_.push_back(previous);
        }
    } catch (...) {
        restore();
        catching = false;
        throw;
    }
}

Signals::~Signals() {
    restore();
    catching = false;
}

void Signals::restore() noexcept {
    for (auto it = previous_.rbegin(); it != previous_.rend(); ++it)
        ::sigaction(it->number, &it->action, nullptr);
    previous_.clear();
}

int Signals::descriptor() const noexcept {
    return takeEnd;
}

int Signals::take() noexcept {
    unsigned char byte;
    for (;;) {
        ssize_t n = ::read(takeEnd, &byte, 1);
        if (n == 1)
            return byte;
        if (n < 0 && errno == EINTR)
            continue;
        return 0;
    }
}

void Signals::Default(int number) noexcept {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
}

namespace Console {

namespace {

int event(int number) {
    switch (number) {
    case SIGINT:
        return Interrupt;
    case SIGQUIT:
        return Break;
    case SIGHUP:
        return Close;
    default:
        return Shutdown;
    }
}

// The signal-waiting thread.
class Waiter : public Thread {
public:
    explicit Waiter(Handler handler)
        : handler_(handler), signals_{SIGINT, SIGQUIT, SIGHUP, SIGTERM},
          stop_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        if (stop_ < 0)
            Fail(errno);
    }
    ~Waiter() override { ::close(stop_); }

protected:
    int main() override {
        for (;;) {
            pollfd p[2] = {{stop_, POLLIN, 0}, {signals_.descriptor(), POLLIN, 0}};
            if (::poll(p, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                ORVO_TRACE("Failed on unhandled error %lu.",
                           static_cast<unsigned long>(ErrorCode(errno)));
                return 1;
            }
            if (p[0].revents != 0)
                return 0;
            while (int number = signals_.take())
                if (!handle(number))
                    Signals::Default(number);
        }
    }

    bool terminate() override {
        std::uint64_t one = 1;
        return ::write(stop_, &one, sizeof one) == sizeof one || errno == EAGAIN;
    }

private:
    bool handle(int number) {
        try {
            return handler_(event(number));
        } catch (...) {
            // The handler's own failure; the event was dealt with all the same.
            ORVO_TRACE("Console control handler failed on signal %d.", number);
            return true;
        }
    }

    Handler handler_;
    Signals signals_;
    int stop_;
};

std::mutex installed;
Waiter* waiter = nullptr;

} // namespace

void Install(Handler handler) {
    std::lock_guard<std::mutex> hold(installed);
    if (waiter)
        throw Busy();
    auto* made = new Waiter(handler);
    try {
        made->start();
    } catch (...) {
        delete made;
        throw;
    }
    waiter = made;
}

bool Remove() noexcept {
    std::lock_guard<std::mutex> hold(installed);
    if (!waiter)
        return false;
    try {
        waiter->exit();
        waiter->join();
    } catch (Orvo::Exception::Abstract const& e) {
        ORVO_TRACE("Caught %s while stopping the console thread.", e.name());
    }
    delete waiter;
    waiter = nullptr;
    return true;
}

} // namespace Console
} // namespace Linux
} // namespace System
} // namespace Orvo
