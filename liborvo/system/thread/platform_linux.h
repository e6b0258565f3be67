// The Linux platform object of Orvo::System::Thread, shared by the copies of
// a thread: a pthread held at a start gate until start(), the status word
// and the 8-bit exit code.
#pragma once

#include "liborvo/system/thread/thread.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Orvo {
namespace System {

class Thread::Platform {
public:
    // What the thread procedure shares with the platform object; it outlives
    // the last copy when that copy is destroyed by the thread itself.
    struct Control;

    Platform();
    Platform(Platform const&) = delete;
    Platform& operator=(Platform const&) = delete;
    // Goes with the last copy: discards an unstarted thread or waits for a
    // started one to end.
    ~Platform();

    std::atomic<std::int32_t> references{1};

    void start(Thread& owner);
    bool running() const;
    void exit();
    bool join() const;
    int result() const;

private:
    static void* procedure(void* control);
    static std::uint32_t run(Control& control);

    std::shared_ptr<Control> control_;
};

} // namespace System
} // namespace Orvo
