// Replies the unit marks failed although they carry the whole answer: no
// Finch read takes them for data, against the simulator's Finch emulator.
#include "liborvo/finch/tests/mounted.h"

#include "liborvo/equipment/monitor.h"
#include "liborvo/logo/monitor.h"
#include "liborvo/product/monitor.h"
#include "liborvo/reminder/monitor.h"
#include "liborvo/user/monitor.h"
#include "tools/orvod-sim/finchfile.h"

#include <functional>

using namespace FinchTest;

namespace {

namespace ridefile = orvodsim::finch;

// A file whose header lists as a ride.
orvodsim::Bytes FailedTestRide() {
    ridefile::Header h;
    h.flags = ridefile::kHeartrate;
    h.year = 2024;
    h.month = 5;
    h.day = 1;
    h.hour = 9;
    h.duration = ridefile::Clock{1, 0, 0, 0};
    h.userMaximum = 187;
    return ridefile::File(h).build();
}

// One row of the table below. The call in read may itself be a write: code then names a read which
// that write makes first, as 47 does for the reminder, so the refusal has to stop the write too.
struct FailedRead {
    char const* name;
    std::uint16_t code; // the read whose reply the unit marks failed
    std::function<void(O::Finch::Monitor&)> read;
};

// Converting to the base class makes the calls below look up profile and current in the equipment
// interface alone, whatever the monitor's other interfaces declare.
O::Equipment::Monitor& BikesOf(O::Finch::Monitor& finch) {
    return finch;
}

O::Reminder::Monitor& RemindersOf(O::Finch::Monitor& finch) {
    return finch;
}

} // namespace

TEST_F(Mounted, EveryReadRefusesAReplyTheUnitMarksFailed) {
    orvodsim::Bytes const ride = FailedTestRide();
    unit->addFile(ride);
    O::Finch::Monitor& finch = attach();
    // Taken while every reply answers, for the writes that read first.
    O::Equipment::Profile const bike = BikesOf(finch).profile(0);
    O::Reminder::Target target = RemindersOf(finch).reminder(0);
    target.distance(O::Distance::Sample(12.5));
    target.active(true);
    // Built from the first 116 bytes of the ride rather than through exercises(), so download can
    // be called directly. The built file must be at least that long.
    O::Finch::Exercise const exercise(std::vector<unsigned char>(ride.begin(), ride.begin() + 116),
                                      0);

    // The lambdas hold target, bike and exercise by reference, so these must be declared before
    // the table. A code may appear twice: 179 serves both the exercise header and the file chunk,
    // and the call decides which is tested.
    FailedRead const cases[] = {
        {"identifier", 16, [](O::Finch::Monitor& f) { f.identifier(); }},
        {"clock", 28, [](O::Finch::Monitor& f) { f.datetime(); }},
        {"12/24-hour system", 45, [](O::Finch::Monitor& f) { f.system(); }},
        {"logo", 12,
         [](O::Finch::Monitor& f) {
             dynamic_cast<O::Logo::Monitor&>(static_cast<O::Monitor::Abstract&>(f)).logo();
         }},
        {"rider's birthday", 56,
         [](O::Finch::Monitor& f) { static_cast<O::User::Monitor&>(f).settings(); }},
        {"autolap distance", 123,
         [](O::Finch::Monitor& f) { static_cast<O::Product::Monitor&>(f).settings(); }},
        {"reminder", 97, [](O::Finch::Monitor& f) { RemindersOf(f).reminder(0); }},
        {"units before a reminder write", 47,
         [&target](O::Finch::Monitor& f) { RemindersOf(f).reminder(0, target); }},
        {"bike's wheel", 131, [](O::Finch::Monitor& f) { BikesOf(f).profile(0); }},
        {"bike's views before a bike write", 161,
         [&bike](O::Finch::Monitor& f) { BikesOf(f).profile(0, bike); }},
        {"bike in use", 171, [](O::Finch::Monitor& f) { BikesOf(f).current(); }},
        {"exercise header", 179, [](O::Finch::Monitor& f) { f.exercises(); }},
        {"file size", 178,
         [&exercise](O::Finch::Monitor& f) {
             std::vector<unsigned char> out;
             f.download(exercise, out);
         }},
        {"file chunk", 179,
         [&exercise](O::Finch::Monitor& f) {
             std::vector<unsigned char> out;
             f.download(exercise, out);
         }},
    };
    for (FailedRead const& c : cases) {
        SCOPED_TRACE(c.name);
        unit->failWhole(c.code);
        // Refused by the read itself: the message layer found nothing wrong.
        EXPECT_EQ(Cause([&] { c.read(finch); }), "no cause");
        // Clearing the mark keeps it from reaching the later rows. The same call must then
        // succeed, which shows that the mark alone caused the refusal and that the monitor is
        // still usable.
        unit->failWhole(c.code, false);
        EXPECT_NO_THROW(c.read(finch));
    }
}

TEST_F(Mounted, ARiderWriteTheUnitMarksFailedIsNotTakenAsDone) {
    O::Finch::Monitor& finch = attach();
    O::User::Monitor& rider = finch;
    O::User::Settings changed = rider.settings();
    changed.hrmax(175);
    // Armed after the settings were read, so that the failure falls on the write and not on that
    // read.
    unit->failRequest(1);
    EXPECT_THROW(rider.settings(changed), O::Connection::Exception);
    // The unit still holds 190, and the next line checks that the monitor does not report the
    // refused 175 either.
    EXPECT_EQ(unit->store().value(53), orvodsim::Bytes{190});
    EXPECT_EQ(rider.settings().hrmax().value().value(), 190);

    // The failure covered one request, so writing the same object again must now reach the store.
    rider.settings(changed);
    EXPECT_EQ(unit->store().value(53), orvodsim::Bytes{175});
}

TEST_F(Mounted, AProductWriteTheUnitMarksFailedIsNotTakenAsDone) {
    O::Finch::Monitor& finch = attach();
    O::Product::Monitor& product = finch;
    O::Product::Settings changed = product.settings();
    unsigned const before = changed.volume().value().value();
    // Picks a volume that differs from the current one whatever the unit starts with: 3 becomes 2,
    // anything else becomes 3. Otherwise a write that did nothing could pass.
    unsigned const wanted = before == 3 ? 2 : 3;
    changed.volume(wanted);
    orvodsim::Bytes const held = unit->store().value(145);
    unit->failRequest(1);
    EXPECT_THROW(product.settings(changed), O::Connection::Exception);
    EXPECT_EQ(unit->store().value(145), held);
    EXPECT_EQ(product.settings().volume().value().value(), before);

    product.settings(changed);
    // The cast is required: braces refuse the narrowing from unsigned to a byte.
    EXPECT_EQ(unit->store().value(145), (orvodsim::Bytes{static_cast<std::uint8_t>(wanted)}));
}
