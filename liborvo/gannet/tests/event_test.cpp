// The event threads on their own: a channel and a unit end with what they
// were given first (a later release or hide cannot swap the sets a thread
// is walking), and a notification that throws is logged while the event
// still delivers the rest.
#include "liborvo/gannet/event.h"
#include "liborvo/system/log/log.h"
#include "liborvo/system/tests/log_support.h"

#include "link.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace Orvo::Gannet;
using Link::Lines;
using Link::Recorder;
namespace Log = Orvo::System::Log;
using Orvo::Monitor::Channel;
using Orvo::Monitor::Description;

namespace {

std::atomic<int> markers{0};

// An event that ends at once; counts the ones not yet deleted.
class Marker : public Event {
public:
    explicit Marker(Orvo::Monitor::Notifications* mounter) : Event(mounter) {
        ++markers;
        start();
    }
    ~Marker() override {
        settle();
        --markers;
    }

protected:
    int main() override { return 0; }
};

Description Unit(std::u16string const& identifier) {
    return Description(Description::Schema{}, {}, {1, 2}, 5, identifier, {}, {}, u"", {}, 0.5f);
}

} // namespace

TEST(GannetEvents, AChannelEndsWithTheEventsOfItsFirstRelease) {
    Recorder recorder;
    Availability availability(&recorder, Channel(5, u"Hub", u"usb"), nullptr);
    availability.start();
    availability.delivered();
    Event* const given = new Marker(&recorder);
    Event* const late = new Marker(&recorder);
    EXPECT_TRUE(availability.release({}, {given}));
    EXPECT_FALSE(availability.release({late}, {}));
    EXPECT_TRUE(availability.released());
    availability.join();
    EXPECT_EQ(markers, 1) << "the first release's event was ended by the channel";
    Event::End(late);
    EXPECT_EQ(recorder.lines(), (Lines{"available 5", "unavailable 5"}));
}

TEST(GannetEvents, AUnitDisappearsWithTheDescriptionOfItsFirstHide) {
    Recorder recorder;
    Availability availability(&recorder, Channel(5, u"Hub", u"usb"), nullptr);
    availability.start();
    Appearance appearance(&recorder, Unit(u"First"), &availability);
    appearance.start();
    appearance.presented();
    Description const gone(appearance.description(), u"Gone", {},
                           Description::Modification::Unmodified, 0.0f);
    Description const other(appearance.description(), u"Other", {},
                            Description::Modification::Modified, 0.0f);
    Event* const late = new Marker(&recorder);
    EXPECT_TRUE(appearance.hide(gone, {new Marker(&recorder)}, {}));
    EXPECT_FALSE(appearance.hide(other, {}, {late}));
    appearance.join();
    EXPECT_EQ(markers, 1);
    Event::End(late);
    availability.release({}, {});
    availability.join();
    EXPECT_EQ(recorder.lines(),
              (Lines{"available 5", "appeared First", "disappeared Gone", "unavailable 5"}));
    EXPECT_EQ(recorder.objects[1], recorder.objects[2]) << "one original from first to last";
}

TEST(GannetEvents, ANotificationThatThrowsIsLoggedAndTheEventGoesOn) {
    StandardErrorCapture captured;
    Log::Standard sink;
    sink.identity("link-test");
    *Log::sink().lock() = &sink;
    {
        Recorder recorder;
        recorder.throws = "available";
        Availability availability(&recorder, Channel(5, u"Hub", u"usb"), nullptr);
        availability.start();
        availability.release({}, {});
        // The thread may have ended already (join then returns false); that
        // it ended normally, the throw caught, is what result() tells.
        availability.join();
        EXPECT_EQ(availability.result(), 0);
        EXPECT_EQ(recorder.lines(), (Lines{"available 5", "unavailable 5"}));
    }
    *Log::sink().lock() = nullptr;
    EXPECT_NE(captured.text().find("available notification threw"), std::string::npos)
        << captured.text();
}
