// The Linux platform object of Orvo::System::Daemon: a program run by a
// service manager that passes it a notify socket. The run's thread is the
// control thread (the stop from SIGTERM, device changes, power events); the
// service thread reports the states, runs main() and ends the run.
#pragma once

#include "liborvo/system/log/log.h"
#include "liborvo/system/process/platform_linux.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Orvo {
namespace System {

class Daemon::Platform : public Process::Platform {
public:
    // Service states and accepted controls, with the values that the
    // service vocabulary gives them.
    enum State : std::uint32_t { Stopped = 1, StartPending = 2, StopPending = 3, Running = 4 };
    static constexpr std::uint32_t AcceptStop = 1;
    static constexpr std::uint32_t AcceptPower = 64;
    // The exit code of a service whose main() returned a value other than 0.
    static constexpr std::uint32_t SpecificError = 1066;

    explicit Platform(Daemon& owner);
    ~Platform() override;

    int run(int count, char16_t const* const* arguments) override;
    int run(int count, char const* const* arguments) override;
    Process& owner() const override { return owner_; }

private:
    class Service;

    struct Status {
        std::uint32_t state = Stopped;
        std::uint32_t controls = 0;
        std::uint32_t exit = 1287;
        std::uint32_t specific = 0;
        std::uint32_t wait = 0;
    };

    int run(std::vector<std::u16string> const& arguments);
    // The service thread's part, with the service's own arguments (its
    // name first).
    void entry(std::vector<std::u16string> const& arguments);
    // Records the status and tells the service manager.
    void report(std::uint32_t state, std::uint32_t controls, std::uint32_t exit,
                std::uint32_t wait);
    // Opens the notify socket named by NOTIFY_SOCKET; false, with the last
    // system error set, when it cannot.
    bool open();
    void stop();
    std::uint32_t accepted();
    void wake() noexcept;

    Log::EventLog log_;
    Daemon& owner_;
    std::u16string name_;
    std::mutex lock_;
    Status status_;
    sockaddr_un manager_ = {};
    socklen_t managerLength_ = 0;
    int notify_ = -1;
    int wake_;
    std::atomic<bool> ended_{false};
};

} // namespace System
} // namespace Orvo
