// The end of the link as the application hears it: when the service goes,
// every mounted monitor is disconnected, then every unit seen disappears,
// then every channel becomes unavailable, each after what depends on it.
#include "liborvo/gannet/transaction.h"
#include "liborvo/petrel/message.h"
#include "liborvo/system/error.h"

#include "link.h"

#include <gtest/gtest.h>

using namespace Orvo::Gannet;
using Link::At;
using Link::Identify;
using Link::Lines;
using Link::Probe;
using Link::Recorder;
using Link::Wire;
namespace Net = Orvo::Net;
namespace System = Orvo::System;

TEST(GannetWindDown, WhenTheServiceGoesEverythingEndsInOrder) {
    for (bool throwing : {false, true}) {
        SCOPED_TRACE(throwing ? "notifications that throw" : "notifications that return");
        int const probes = Probe::Alive();
        Recorder recorder;
        if (throwing)
            recorder.throws = "connected"; // and the link goes on all the same
        Wire w(recorder);
        orvodsim::Mount const mount = Link::Mountable(7, 1, {1, 2, 3});
        ASSERT_TRUE(w.sim().available({7, "Hub", "usb-1"}));
        ASSERT_TRUE(w.sim().available({8, "Dock", "usb-2"}));
        ASSERT_TRUE(w.sim().appear(Link::Seen(7, {1, 2, 3}, "Mounted")));
        ASSERT_TRUE(w.sim().appear(Link::Seen(8, {4, 5}, "Seen")));
        ASSERT_TRUE(w.sim().attach(mount));
        ASSERT_TRUE(recorder.until(5));
        EXPECT_EQ(Probe::Alive(), probes + 1);

        // A request of the mounted monitor is pending when the service goes.
        Probe pending(w.connection(), Identify(7, 1));
        w.sim().inject({orvodsim::Fault::Kind::Drop});
        Orvo::Petrel::Debug::Command command(0x0102, {});
        Orvo::Petrel::Debug::Reply reply(command, 0, 8);
        Transaction transaction(&pending, command, reply);
        w.connection().transact(transaction);
        ASSERT_TRUE(w.sim().waitForFrames(1, Wire::Patience));
        w.sim().stop();
        EXPECT_THROW(transaction.wait(), System::Canceled);
        EXPECT_EQ(transaction.status(), Status::ReceiveLag) << "the service closed the link";
        w.ended();

        Lines const lines = recorder.lines();
        ASSERT_EQ(lines.size(), 10u);
        for (auto const& [before, after] : std::vector<std::pair<char const*, char const*>>{
                 {"available 7", "appeared Mounted"},
                 {"appeared Mounted", "connected 7"},
                 {"available 8", "appeared Seen"},
                 {"connected 7", "disconnected 7"},
                 {"disconnected 7", "disappeared Mounted"},
                 {"disappeared Mounted", "unavailable 7"},
                 {"disappeared Seen", "unavailable 8"},
             }) {
            SCOPED_TRACE(std::string(before) + " before " + after);
            EXPECT_LT(At(lines, before), At(lines, after));
            EXPECT_LT(At(lines, after), lines.size());
        }
        // The application's keys: the same channel and description objects
        // from the first notification to the last.
        for (auto const& [first, last] : std::vector<std::pair<char const*, char const*>>{
                 {"available 7", "unavailable 7"},
                 {"appeared Mounted", "disappeared Mounted"},
                 {"connected 7", "disconnected 7"},
             })
            EXPECT_EQ(recorder.objects[At(lines, first)], recorder.objects[At(lines, last)]);
        EXPECT_EQ(Probe::Alive(), probes + 1) << "the mounted monitor was deleted";
    }
}
