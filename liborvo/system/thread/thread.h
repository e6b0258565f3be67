// Orvo::System::Thread: the library's only way of running code on a thread
// of its own. A derived class supplies main() and terminate(); the thread is
// created suspended and runs once start() lets it go.
#pragma once

#include "liborvo/system/counted.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace System {

class ORVO_EXPORT Thread {
public:
    // Creates the operating-system thread, suspended; no user code runs yet.
    Thread();
    // Copies share the operating-system thread.
    Thread(Thread const& other);
    Thread& operator=(Thread const& other);
    // The last copy of a started thread waits for its body to return (unless
    // it is destroyed by that very thread); the last copy of an unstarted
    // thread discards it without calling any of its operations.
    virtual ~Thread();

    // Runs initialize() in the new thread and returns once it has accepted.
    virtual void start();
    virtual bool running() const;
    // Asks the body to stop through terminate(), in the calling thread.
    virtual void exit();
    // Waits for the end; false when the thread had already ended.
    virtual bool join() const;
    // The exit code of the ended thread, 0 to 255.
    virtual int result() const;

    static void Sleep(unsigned int milliseconds);
    // Sleeps 1 millisecond.
    static void Yield();

protected:
    // 0 lets main() run; anything else refuses it and becomes the exit code.
    virtual int initialize();
    virtual int main() = 0;
    // Must make main() come to an end and return true, or refuse with false.
    virtual bool terminate() = 0;
    // Its value's low 8 bits become the exit code.
    virtual int finalize(int value);

private:
    class Platform;
    Counted<Platform> platform_;
};

} // namespace System
} // namespace Orvo
