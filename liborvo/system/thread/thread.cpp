// The public side of Orvo::System::Thread: sharing of the platform object
// between copies and the default steps of a thread's life.
#include "liborvo/system/thread/thread.h"

#include "liborvo/system/thread/platform_linux.h"

#include <chrono>
#include <thread>

namespace Orvo {
namespace System {

Thread::Thread() : platform_(new Platform) {}

Thread::Thread(Thread const& other) = default;
Thread& Thread::operator=(Thread const& other) = default;
Thread::~Thread() = default;

void Thread::start() {
    platform_->start(*this);
}

bool Thread::running() const {
    return platform_->running();
}

void Thread::exit() {
    platform_->exit();
}

bool Thread::join() const {
    return platform_->join();
}

int Thread::result() const {
    return platform_->result();
}

void Thread::Sleep(unsigned int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void Thread::Yield() {
    Sleep(1);
}

int Thread::initialize() {
    return 0;
}

int Thread::finalize(int value) {
    return value;
}

} // namespace System
} // namespace Orvo
