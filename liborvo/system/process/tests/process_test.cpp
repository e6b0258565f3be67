// The frameworks within one process: one platform object shared by copies,
// a second framework object refused while one exists, and a run that fails
// (a service run outside a service manager) releasing what it held, so
// that other threads can still make and drop framework objects. A failed
// run leaves the process's run in progress, so nothing here finishes one.
#include "liborvo/system/process/process.h"

#include "liborvo/system/error.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

namespace System = Orvo::System;
using Exists = Orvo::Exception::Exists<System::Process>;

namespace {

template <typename Framework>
class Quiet : public Framework {
protected:
    void present(Orvo::IO::File const&) override {}
    void arrived(Orvo::IO::File const&) override {}
    void removed(Orvo::IO::File const&) override {}
    void released(Orvo::IO::File const&) override {}
    void suspending() override {}
    void suspended() override {}
    void sleeping() override {}
    void resuming() override {}
    void waking() override {}
    void resumed() override {}
};

using Console = Quiet<System::Application>;
using QuietService = Quiet<System::Daemon>;

// What building an Application on another thread gives: "built", or
// "exists" with the owner named; "blocked" if it never returns.
std::string buildElsewhere(System::Process const* owner) {
    auto attempt = std::async(std::launch::async, [owner] {
        try {
            Console other;
            return std::string("built");
        } catch (Exists const& e) {
            return std::string(&e.value() == owner ? "exists" : "exists, another owner");
        }
    });
    // A guard against a deadlock, not a measure of speed.
    if (attempt.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        std::abort();
    return attempt.get();
}

} // namespace

TEST(Process, OnePlatformSharedByCopies) {
    EXPECT_EQ(System::Process::Id(), static_cast<int>(getpid()));
    {
        Console first;
        EXPECT_FALSE(first.tag().valid());
        try {
            QuietService second;
            FAIL() << "a second framework object while one exists";
        } catch (Exists const& e) {
            EXPECT_EQ(&e.value(), &first) << "it names the one that exists";
            EXPECT_STREQ(e.name(), "class Orvo::Exception::Exists<class Orvo::System::Process>");
        }
        {
            Console copy(first);
            copy = first;
        }
        EXPECT_EQ(buildElsewhere(&first), "exists") << "the copy's end left the platform alone";
    }
    // The last sharer took the platform with it.
    QuietService next;
    EXPECT_EQ(buildElsewhere(&next), "exists");
}

TEST(Process, AFailedRunReleasesTheProcess) {
    unsetenv("NOTIFY_SOCKET");
    QuietService service;
    char const* arguments[] = {"/usr/sbin/service", "--flag"};
    EXPECT_THROW(service.run(2, arguments), System::Unsupported)
        << "not started by a service manager";
    // Before the run let go of the platform's lock on its way out, this
    // waited for ever.
    EXPECT_EQ(buildElsewhere(&service), "exists");
    char16_t const* wide[] = {u"/usr/sbin/service"};
    EXPECT_THROW(service.run(1, wide), System::Busy) << "the failed run counts as in progress";
    EXPECT_EQ(buildElsewhere(&service), "exists");
}
