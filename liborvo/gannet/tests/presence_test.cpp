// The service's presence reports as the application hears them: channels
// and the units they see arrive in order with what the service reported;
// a report the link cannot read, or about a channel or unit it does not
// know, changes nothing; and a channel or unit that goes, or comes back
// before its end was told, ends what depends on it first, without ever
// holding up the link's receiving thread.
#include "liborvo/gannet/authentication.h"
#include "liborvo/gannet/transaction.h"
#include "liborvo/petrel/message.h"
#include "liborvo/system/error.h"

#include "link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

using namespace Orvo::Gannet;
using namespace Link;
using Orvo::Monitor::Description;
namespace System = Orvo::System;
namespace Petrel = Orvo::Petrel;

namespace {

// Sends presence reports from a simulated service through a Wire and checks the lines, objects and
// descriptions a Recorder collects. Lines and objects share their index, and until(n) has to come
// before they are read. The recorder's `during` callback runs while a line is being told, which
// lets a test hold the telling thread at a Gate or read a transaction's status at that moment.
// Marker channels show that the receiving thread has got past an earlier report. Order is checked
// exactly where one event waits for another, and through At() where two units may be told in
// either order.
constexpr std::uint64_t PresenceChannel = 7;

// Narrows the parts without checking them, so a test can also build dates that do not exist, such
// as month 13.
orvodsim::Timestamp Stamp(int year, int month, int day, int hour, int minute, int second) {
    orvodsim::Timestamp stamp;
    stamp.year = year;
    stamp.month = static_cast<std::uint8_t>(month);
    stamp.day = static_cast<std::uint8_t>(day);
    stamp.hour = static_cast<std::uint8_t>(hour);
    stamp.minute = static_cast<std::uint8_t>(minute);
    stamp.second = static_cast<std::uint8_t>(second);
    return stamp;
}

// Sets only what names the unit. A test that needs a time or the unmodified flag adds it
// afterwards.
orvodsim::Departure Gone(std::uint64_t session, orvodsim::Bytes const& address) {
    orvodsim::Departure departure;
    departure.session = session;
    departure.address = address;
    return departure;
}

// One echo command of a mounted monitor, left pending by the service.
struct Pending {
    // The drop is injected before the command is sent, so it meets this very command and no answer
    // ends the transaction.
    Pending(Wire& w, Monitor* monitor)
        : command(0x1234, {0x01}), reply(command, 0, 8), transaction(monitor, command, reply) {
        w.sim().inject({orvodsim::Fault::Kind::Drop});
        w.connection().transact(transaction);
    }
    // The order of these members matters: the reply is built from the command and the transaction
    // from both. Destruction runs the other way, so the command and reply outlive the transaction.
    Petrel::Debug::Command command;
    Petrel::Debug::Reply reply;
    Transaction transaction;
};

} // namespace

TEST(GannetPresence, ChannelsAndUnitsAreToldInOrderWithWhatTheServiceReported) {
    Recorder recorder;
    Wire w(recorder);
    ASSERT_TRUE(w.sim().available({PresenceChannel, "Hub", "usb-1"}));
    orvodsim::Unit unit = Seen(PresenceChannel, {1, 2, 3}, "Unit");
    unit.schema = 2;
    unit.model = "Model";
    unit.signal = 50;
    unit.displayMinimum = 3;
    unit.displayMaximum = 12;
    // Three characters in four bytes: C3 A9 is UTF-8 for U+00E9, so the charset below must hold
    // 0xE9 and not two separate values.
    unit.characters = "AB\xC3\xA9";
    unit.prefix = "P";
    unit.touched = Stamp(2024, 5, 6, 7, 8, 9);
    ASSERT_TRUE(w.sim().appear(unit));
    // Sets none of the optional parts, to show what a description holds without them.
    ASSERT_TRUE(w.sim().appear(Seen(PresenceChannel, {4}, "Plain")));
    ASSERT_TRUE(recorder.until(3));
    auto const* channel = static_cast<Orvo::Monitor::Channel const*>(recorder.objects[0]);
    EXPECT_EQ(channel->trademark(), u"Hub");
    EXPECT_EQ(channel->resource(), u"usb-1");

    // Reported again: a signal byte of 0 keeps the last strength, one of
    // 100 and above is whole; each refresh is told before the next is sent.
    unit.identifier = "Renamed";
    unit.signal = 0;
    unit.unmodified = true;
    unit.touched = Stamp(2024, 5, 6, 7, 9, 0);
    ASSERT_TRUE(w.sim().appear(unit));
    ASSERT_TRUE(recorder.until(4));
    unit.signal = 150;
    unit.unmodified = false;
    // Unlike a signal of 0, a missing time does not keep the earlier one: the refresh is told
    // without a time.
    unit.touched.reset();
    ASSERT_TRUE(w.sim().appear(unit));
    ASSERT_TRUE(recorder.until(5));
    orvodsim::Departure departure = Gone(PresenceChannel, {1, 2, 3});
    departure.touched = Stamp(2024, 5, 6, 8, 0, 0);
    departure.unmodified = true;
    ASSERT_TRUE(w.sim().disappear(departure));
    // The unit "Plain" gets no departure of its own, so its `disappeared` line comes from the end
    // of the channel.
    ASSERT_TRUE(w.sim().unavailable(PresenceChannel));
    // One channel start, two appearances, two refreshes, two disappearances and the channel's end
    // make eight lines.
    ASSERT_TRUE(recorder.until(8));

    Lines const lines = recorder.lines();
    EXPECT_EQ(lines[0], "available 7");
    EXPECT_EQ(lines[3], "reappeared Renamed");
    EXPECT_EQ(lines[4], "reappeared Renamed");
    EXPECT_LT(At(lines, "appeared Plain"), At(lines, "disappeared Plain"));
    EXPECT_LT(At(lines, "disappeared Unit"), At(lines, "unavailable 7"));
    EXPECT_EQ(lines.back(), "unavailable 7");
    std::size_t const appeared = At(lines, "appeared Unit");
    ASSERT_LT(appeared, 3u) << "both units appear before the refreshes";
    // The refreshes and the end are told with the object of the first appearance, so an
    // application can recognise the unit by its pointer.
    for (std::size_t told : {std::size_t{3}, std::size_t{4}, At(lines, "disappeared Unit")})
        EXPECT_EQ(recorder.objects[told], recorder.objects[appeared])
            << "one original, line " << told;

    // Every line after the first names a description, in the same order.
    std::vector<Description> const told = recorder.descriptions();
    // The first and last lines are about the channel and carry no description: 8 lines give 6.
    ASSERT_EQ(told.size(), lines.size() - 2);
    auto const of = [&](std::size_t line) -> Description const& { return told[line - 1]; };
    Description const& first = of(appeared);
    ASSERT_EQ(first.identifier(), u"Unit");
    ASSERT_TRUE(first.model().valid());
    EXPECT_EQ(*first.model(), u"Model");
    EXPECT_EQ(static_cast<int>(first.authentication()), 2);
    EXPECT_EQ(first.address(), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(first.session(), PresenceChannel);
    EXPECT_EQ(first.display().minimum(), 3u);
    EXPECT_EQ(first.display().maximum(), 12u);
    EXPECT_EQ(first.charset(), (std::set<unsigned short>{u'A', u'B', 0xE9}));
    EXPECT_EQ(first.prefix(), u"P");
    ASSERT_TRUE(first.touched().valid());
    EXPECT_EQ(*first.touched(), Orvo::DateTime(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(first.modification(), Description::Modification::Modified);
    // The signal byte counts in hundredths: 50 becomes 0.5, and the 150 of the second refresh is
    // capped at 1.0.
    EXPECT_FLOAT_EQ(first.signal(), 0.5f);
    Description const& plain = of(At(lines, "appeared Plain"));
    EXPECT_EQ(plain.identifier(), u"Plain");
    EXPECT_FALSE(plain.model().valid()) << "a model of length 0 is none";
    EXPECT_FALSE(plain.touched().valid());
    EXPECT_FLOAT_EQ(plain.signal(), 0.0f);

    // The first refresh takes its name, time and flag from the new report, but its signal byte of
    // 0 leaves the strength at 0.5.
    Description const& kept = of(3);
    EXPECT_EQ(kept.identifier(), u"Renamed");
    EXPECT_FLOAT_EQ(kept.signal(), 0.5f) << "kept";
    EXPECT_EQ(kept.modification(), Description::Modification::Unmodified);
    EXPECT_EQ(*kept.touched(), Orvo::DateTime(2024, 5, 6, 7, 9, 0));
    EXPECT_EQ(kept.prefix(), u"P") << "the rest is the first description's";
    Description const& whole = of(4);
    EXPECT_FLOAT_EQ(whole.signal(), 1.0f);
    EXPECT_EQ(whole.modification(), Description::Modification::Modified);
    EXPECT_FALSE(whole.touched().valid());

    Description const& last = of(At(lines, "disappeared Unit"));
    // The end starts from the first description, so the name is "Unit" again and not "Renamed".
    // Only the time and the flag come from the departure, and the signal falls to 0.
    EXPECT_EQ(last.identifier(), u"Unit");
    EXPECT_EQ(*last.touched(), Orvo::DateTime(2024, 5, 6, 8, 0, 0));
    EXPECT_EQ(last.modification(), Description::Modification::Unmodified);
    EXPECT_FLOAT_EQ(last.signal(), 0.0f);
}

TEST(GannetPresence, ReportsThatCannotBeReadOrNameNothingKnownChangeNothing) {
    Recorder recorder;
    Wire w(recorder);
    ASSERT_TRUE(w.sim().available({PresenceChannel, "Hub", "usb-1"}));
    ASSERT_TRUE(w.sim().appear(Seen(PresenceChannel, {1}, "Unit")));
    ASSERT_TRUE(recorder.until(2));
    // C3 opens a two-byte UTF-8 sequence that never gets its second byte, so the name cannot be
    // converted.
    orvodsim::Unit badText = Seen(PresenceChannel, {2}, "\xC3");
    orvodsim::Unit badTime = Seen(PresenceChannel, {3}, "Unit");
    badTime.touched = Stamp(2024, 13, 1, 0, 0, 0);
    orvodsim::Departure badDeparture = Gone(PresenceChannel, {1});
    // February 2024 has 29 days, so this date is refused only if the day is checked against its
    // month. The address is that of the known unit, which leaves the time as the only reason to
    // ignore the report.
    badDeparture.touched = Stamp(2024, 2, 30, 0, 0, 0);
    // The reports are kept as functions so that each goes out only when its turn comes, between
    // two markers.
    struct Case {
        char const* name;
        std::function<bool()> report;
    } const cases[] = {
        {"channel text",
         [&] {
             // FF does not occur in UTF-8. As this report is ignored, channel 9 is still unknown
             // to the later cases that name it.
             return w.sim().available({9, "\xFF", "usb"});
         }},
        {"unit text", [&] { return w.sim().appear(badText); }},
        {"unit time", [&] { return w.sim().appear(badTime); }},
        {"unknown channel", [&] { return w.sim().appear(Seen(9, {1}, "Elsewhere")); }},
        {"departure time", [&] { return w.sim().disappear(badDeparture); }},
        {"unknown unit", [&] { return w.sim().disappear(Gone(PresenceChannel, {9})); }},
        {"unknown channel gone", [&] { return w.sim().unavailable(9); }},
        {"reserved", [&] { return w.sim().reserved("\xFF", "usb"); }},
    };
    std::uint64_t marker = 100;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t const before = recorder.lines().size();
        ASSERT_TRUE(c.report());
        // An ignored report gives no line to wait for. Once the marker is told, the count may have
        // grown by one and no more.
        ASSERT_TRUE(Mark(w, recorder, ++marker));
        EXPECT_EQ(recorder.lines().size(), before + 1) << "only the marker was told";
    }
    // Stopping the service sends no departures, so the ends told from here on come from the link
    // itself.
    w.sim().stop();
    w.ended();
    Lines const lines = recorder.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "disappeared Unit"), 1)
        << "the unit stayed until the link ended";
    // Each start has its end: channel 7, its unit and eight markers are 10 starts and so 20 lines.
    EXPECT_EQ(lines.size(), 2 * (2 + std::size(cases)));
}

TEST(GannetPresence, AChannelReportedAgainEndsTheOldOneFirst) {
    // The old channel ends either by its own report or only because the new one arrives; both ways
    // must give the same eight lines.
    for (bool gone : {true, false}) {
        SCOPED_TRACE(gone ? "after its Unavailable" : "without an Unavailable");
        int const probes = Probe::Alive();
        Recorder recorder;
        Wire w(recorder);
        ASSERT_TRUE(w.sim().available({PresenceChannel, "Hub", "usb-1"}));
        ASSERT_TRUE(w.sim().appear(Seen(PresenceChannel, {1}, "Unit")));
        ASSERT_TRUE(w.sim().attach(Mountable(PresenceChannel, 1, {1})));
        ASSERT_TRUE(recorder.until(3));
        if (gone) {
            ASSERT_TRUE(w.sim().unavailable(PresenceChannel));
        }
        // A different resource text lets the check on objects[6], the second `available 7`, tell
        // the new channel from the old.
        ASSERT_TRUE(w.sim().available({PresenceChannel, "Hub", "usb-2"}));
        // The same unit, reported with a model this time.
        orvodsim::Unit again = Seen(PresenceChannel, {1}, "Unit");
        again.model = "Model";
        ASSERT_TRUE(w.sim().appear(again));
        ASSERT_TRUE(recorder.until(8));
        // The reports were sent without waiting in between, so the new channel may arrive while
        // the old one is still ending. The old monitor, unit and channel must still be told first.
        EXPECT_EQ(recorder.lines(),
                  (Lines{"available 7", "appeared Unit", "connected 7", "disconnected 7",
                         "disappeared Unit", "unavailable 7", "available 7", "appeared Unit"}));
        auto const* channel = static_cast<Orvo::Monitor::Channel const*>(recorder.objects[6]);
        EXPECT_EQ(channel->resource(), u"usb-2");
        // Told as a new unit: a first description of its own, made from the
        // new report, not the old unit's.
        std::vector<Description> const told = recorder.descriptions();
        // One description each for the first `appeared`, the `disappeared` and the second
        // `appeared`; the channel and monitor lines add none.
        ASSERT_EQ(told.size(), 3u);
        EXPECT_FALSE(told[1].model().valid()) << "the old unit ends as it was";
        ASSERT_TRUE(told[2].model().valid()) << "a new unit";
        EXPECT_EQ(*told[2].model(), u"Model");
        EXPECT_EQ(&told[2].original(), &told[2]) << "a first description";
        // The monitor went with the old channel and is not mounted again on the new one.
        EXPECT_EQ(Probe::Alive(), probes);
    }
}

// The unit's earlier appearance is still telling `disappeared` when the
// unit is seen again: the new appearance waits for it on its own thread,
// while the receiving thread goes on with the next reports.
TEST(GannetPresence, AUnitSeenAgainWhileItsEndIsBeingToldComesBackAsNew) {
    Recorder recorder;
    Gate gate;
    recorder.during = [&](std::string const& line) {
        if (line == "disappeared Unit")
            gate.pass();
    };
    Wire w(recorder);
    // Declared after the Wire and so destroyed first, also on an early return, as a thread held at
    // the gate has to be let go before the Wire is torn down.
    Opening opening{gate};
    ASSERT_TRUE(w.sim().available({PresenceChannel, "Hub", "usb-1"}));
    ASSERT_TRUE(w.sim().appear(Seen(PresenceChannel, {1}, "Unit")));
    orvodsim::Mount const mount = Mountable(PresenceChannel, 1, {1});
    ASSERT_TRUE(w.sim().attach(mount));
    ASSERT_TRUE(recorder.until(3));
    ASSERT_TRUE(w.sim().disappear(Gone(PresenceChannel, {1})));
    // The end is told on a thread of its own: "disconnected 7" first, then
    // "disappeared Unit", held at the gate.
    ASSERT_TRUE(recorder.until(4));
    // `disappeared Unit` is still held and not yet recorded. If the new appearance did not wait
    // for it, `appeared Unit` would come first in the lines below.
    ASSERT_TRUE(w.sim().appear(Seen(PresenceChannel, {1}, "Unit")));
    ASSERT_TRUE(Mark(w, recorder, 9)) << "the receiving thread waited";
    ASSERT_TRUE(w.sim().detach(mount.identity())); // finds nothing: the unit went with its unit
    gate.open();
    // Four lines before the gate, the marker told meanwhile, then the held `disappeared Unit` and
    // the new `appeared Unit`.
    ASSERT_TRUE(recorder.until(7));
    ASSERT_TRUE(Mark(w, recorder, 10));
    Lines const lines = recorder.lines();
    EXPECT_EQ(lines, (Lines{"available 7", "appeared Unit", "connected 7", "disconnected 7",
                            "available 9", "disappeared Unit", "appeared Unit", "available 10"}));
    EXPECT_NE(recorder.objects[6], recorder.objects[1]) << "told as a new unit";
}

TEST(GannetPresence, AChannelThatGoesEndsItsMonitorsAndUnitsFirst) {
    int const probes = Probe::Alive();
    Recorder recorder;
    std::atomic<std::uint32_t> atDisconnected{0};
    // Declared before the Wire and so destroyed after it, as the connection may still refer to the
    // transaction until it ends.
    std::optional<Pending> pending;
    Wire w(recorder);
    ASSERT_TRUE(w.sim().available({PresenceChannel, "Hub", "usb-1"}));
    ASSERT_TRUE(w.sim().appear(Seen(PresenceChannel, {1}, "Mounted")));
    ASSERT_TRUE(w.sim().appear(Seen(PresenceChannel, {2}, "Seen")));
    ASSERT_TRUE(w.sim().attach(Mountable(PresenceChannel, 1, {1})));
    // The empty address mounts this one on the channel itself, so the test covers a monitor on a
    // unit and one without.
    ASSERT_TRUE(w.sim().attach(Mountable(PresenceChannel, 2, {})));
    ASSERT_TRUE(recorder.until(5));
    Lines lines = recorder.lines();
    // Both monitors give the same line, so this may be either of them. That does not matter,
    // because the channel's end takes both.
    auto* mounted = dynamic_cast<Monitor*>(recorder.monitor(At(lines, "connected 7")));
    ASSERT_NE(mounted, nullptr);
    recorder.during = [&](std::string const& line) {
        // The line comes twice, once for each monitor, and the later one leaves its value. The
        // check of `pending` keeps the callback from reading an empty optional.
        if (line == "disconnected 7" && pending)
            atDisconnected = pending->transaction.status();
    };
    pending.emplace(w, mounted);
    // The command must have reached the service first, so that the channel goes while it is
    // waiting for its answer.
    ASSERT_TRUE(w.sim().waitForFrames(1, Wire::Patience));

    ASSERT_TRUE(w.sim().unavailable(PresenceChannel));
    // Five starts and their five ends: one channel, two units and two monitors.
    ASSERT_TRUE(recorder.until(10));
    EXPECT_THROW(pending->transaction.wait(), System::Canceled);
    EXPECT_EQ(pending->transaction.status(), Status::Gone);
    EXPECT_EQ(atDisconnected, Status::Gone) << "failed before the application was told";
    lines = recorder.lines();
    EXPECT_EQ(lines.back(), "unavailable 7");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "disconnected 7"), 2);
    EXPECT_LT(At(lines, "disconnected 7"), At(lines, "disappeared Mounted"));
    EXPECT_LT(At(lines, "disappeared Seen"), At(lines, "unavailable 7"));
    EXPECT_EQ(Probe::Alive(), probes) << "both monitors were deleted";

    // The service's own reports of their ends come later and find nothing.
    ASSERT_TRUE(w.sim().detach(Link::Identify(PresenceChannel, 1)));
    ASSERT_TRUE(w.sim().disappear(Gone(PresenceChannel, {1})));
    ASSERT_TRUE(Mark(w, recorder, 9));
    // The ten lines from before and the marker: the late detach and departure added none.
    EXPECT_EQ(recorder.lines().size(), 11u);
}

TEST(GannetPresence, AUnitThatGoesInterruptsItsPairing) {
    Recorder recorder;
    Wire w(recorder);
    // The service never answers; the unit was never reported either.
    w.sim().inject({orvodsim::Fault::Kind::Drop});
    // One drop for each of the two pairings below, so neither is answered.
    w.sim().inject({orvodsim::Fault::Kind::Drop});
    // No channel or unit is announced here, so a departure can find its pairing only by the
    // session and address given to it.
    Authentication going(PresenceChannel, {1, 2, 3}, "", "1234"), staying(PresenceChannel, {4}, "", "5678");
    w.connection().authenticate(going);
    w.connection().authenticate(staying);
    // Both requests have to be on their way first; an earlier departure would find no pairing to
    // interrupt.
    ASSERT_TRUE(w.sim().waitForFrames(2, Wire::Patience));
    ASSERT_TRUE(w.sim().disappear(Gone(PresenceChannel, {1, 2, 3})));
    EXPECT_THROW(going.wait(), System::Canceled);
    EXPECT_EQ(going.status(), Status::Gone);
    // The marker shows that the departure has been handled completely, so a status still at 0
    // afterwards means the other pairing was left alone.
    ASSERT_TRUE(Mark(w, recorder, 9));
    EXPECT_EQ(staying.status(), 0u) << "another unit's pairing still waits";
    // The second pairing gets no answer and no departure, so the end of the link has to finish it.
    w.sim().stop();
    EXPECT_THROW(staying.wait(), System::Canceled);
}
