// Time-outs longer than one poll(2) call can wait (its int counts up to about
// 24.8 days): the wait stays bounded and is never taken for "no time-out".
// This program's poll stands in front of the system's and notes the waits
// that the library asks for.
#include "liborvo/net/exception.h"
#include "liborvo/net/tcp.h"

#include "liborvo/system/event/event.h"
#include "liborvo/system/thread/thread.h"

#include "peer.h"

#include <dlfcn.h>
#include <poll.h>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>

namespace {

std::atomic<bool> noting{false};
std::atomic<int> shortest{INT_MAX};

} // namespace

extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
    using Poll = int (*)(pollfd*, nfds_t, int);
    static Poll const system = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
    if (noting) {
        int seen = shortest;
        while (timeout < seen && !shortest.compare_exchange_weak(seen, timeout))
            ;
    }
    return system(fds, count, timeout);
}

TEST(TcpSlave, ATimeOutBeyondOnePollIsStillAWaitWithABound) {
    Connection c;
    Orvo::System::Event entered;
    bool stopped = false;
    std::thread blocked([&] {
        char buffer[8];
        noting = true;
        entered.signal();
        try {
            // About 35 days: more milliseconds than an int holds.
            c.client.receive(buffer, sizeof buffer, 3000000000u);
        } catch (Orvo::Net::Shutdown const&) {
            stopped = true;
        }
    });
    entered.wait();
    Orvo::System::Thread::Sleep(50);
    c.client.shutdown(Orvo::Net::Receiving);
    blocked.join();
    noting = false;
    EXPECT_TRUE(stopped);
    EXPECT_GE(shortest.load(), 0) << "a negative wait is no time-out at all";
}
