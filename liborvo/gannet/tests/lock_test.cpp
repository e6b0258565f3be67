// The hints a mounted monitor sends: every Lock guard and its copies send
// +1 and, when they go, -1; synchronizing() and synchronized() send +1 and
// -1; an object that is not a mounted monitor is refused and sends nothing.
#include "liborvo/monitor/lock.h"

#include "link.h"

#include <gtest/gtest.h>

#include <optional>

using Link::Recorder;
using Link::Wire;

namespace {

// A capability object of something that is not mounted, such as an
// exercise read from a file.
class Unmounted : public Orvo::Monitor::Abstract {
public:
    // A guard has to refuse this object without using its connection; the logic_error from here is
    // not the refusal the test catches, so it would fail the test.
    Orvo::Connection::Abstract& connection() const override { throw std::logic_error("none"); }
    long long state() const override { return 0; }
    std::uint64_t session() const override { return 0; }
    Orvo::Monitor::Info const& info() const override { return info_; }
    Orvo::Optional<std::vector<unsigned char>> const& address() const override { return address_; }
    Orvo::Optional<std::u16string> const& identifier() const override { return identifier_; }

private:
    Orvo::Monitor::Info info_{u"", u"", u"", 0};
    Orvo::Optional<std::vector<unsigned char>> address_;
    Orvo::Optional<std::u16string> identifier_;
};

} // namespace

TEST(MonitorLock, GuardsAndSynchronisationsOfAMountedMonitorAreBalanced) {
    // Declared before the wire, so it outlives the connection that notifies it.
    Recorder recorder;
    Wire w(recorder);
    orvodsim::Mount const mount = Link::Mountable(7, 1, {});
    ASSERT_TRUE(w.sim().available({7, "Hub", "usb-1"}));
    ASSERT_TRUE(w.sim().attach(mount));
    // The two lines are the channel becoming available and the monitor being connected, so index 1
    // below is the monitor's line.
    ASSERT_TRUE(recorder.until(2));
    Orvo::Monitor::Abstract const& monitor = *recorder.monitor(1);
    {
        Orvo::Monitor::Lock held(monitor);
        Orvo::Monitor::Lock copy(held);
        EXPECT_EQ(&copy.monitor(), &monitor);
        // Hints reach the simulator on its own time, so each reading of them first waits for the
        // number of frames sent so far: one for the guard and one for its copy.
        ASSERT_TRUE(w.sim().waitForFrames(2, Wire::Patience));
        orvodsim::Hints const taken = w.sim().hints(mount.identity());
        // `locks` counts the hints sent, while `lockLevel` adds up their deltas; they part ways
        // once the guards go.
        EXPECT_EQ(taken.locks, 2u);
        EXPECT_EQ(taken.lockLevel, 2);
        monitor.synchronizing();
        ASSERT_TRUE(w.sim().waitForFrames(3, Wire::Patience));
        EXPECT_EQ(w.sim().hints(mount.identity()).synchronizeLevel, 1);
        monitor.synchronized();
    }
    // Six frames in all: two guards taken, the two synchronisation hints, and two guards given
    // back at the end of the block. That makes 4 lock hints with a level of 0, and 2
    // synchronisation hints with a level of 0.
    ASSERT_TRUE(w.sim().waitForFrames(6, Wire::Patience));
    orvodsim::Hints const hints = w.sim().hints(mount.identity());
    EXPECT_EQ(hints.locks, 4u);
    EXPECT_EQ(hints.lockLevel, 0);
    EXPECT_EQ(hints.synchronizations, 2u);
    EXPECT_EQ(hints.synchronizeLevel, 0);
}

TEST(MonitorLock, AnObjectThatIsNoMountedMonitorIsRefused) {
    Unmounted exercise;
    using Refused = Orvo::Exception::Unsupported<Orvo::Monitor::Abstract const&>;
    // Held in an optional so that the test can ask afterwards whether a guard came into being; a
    // constructor that throws leaves it empty.
    std::optional<Orvo::Monitor::Lock> lock;
    try {
        lock.emplace(exercise);
        ADD_FAILURE() << "locked";
    } catch (Refused const& e) {
        // The exception refers to the refused object itself, so the addresses must be equal.
        EXPECT_EQ(&e.value(), &exercise);
        EXPECT_STREQ(e.name(),
                     "class Orvo::Exception::Unsupported<class Orvo::Monitor::Abstract const &>");
    }
    EXPECT_FALSE(lock.has_value()) << "no guard, so no -1 either";
    // Unmounted does not override these two, so the refusal comes from what it inherits.
    EXPECT_THROW(exercise.synchronizing(), Refused);
    EXPECT_THROW(exercise.synchronized(), Refused);
}
