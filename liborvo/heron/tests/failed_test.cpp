// Replies the unit marks failed although they carry the whole answer: no
// Heron read takes them for data, against the simulator's Heron emulator.
#include "liborvo/heron/exercise/download.h"
#include "liborvo/heron/tests/mounted.h"
#include "tools/orvod-sim/heronfile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the table below. The code is the exchange to spoil, which need not be the first one
// the call makes: a power save write sends its own record first, yet its row spoils 28, the clock
// read that follows.
struct FailedRead {
    char const* name;
    std::uint16_t code; // the read whose reply the unit marks failed
    std::function<void(O::Heron::Monitor&)> read;
};

// The implicit upcast chooses which settings() is meant, since the User and PowerSave bases offer
// one as well.
O::Product::Monitor& ProductOf(O::Heron::Monitor& heron) {
    return heron;
}

O::PowerSave::Monitor& PowerSaveOf(O::Heron::Monitor& heron) {
    return heron;
}

O::Clock::Watch& WatchOf(O::Heron::Monitor& heron) {
    return heron;
}

class FailedReplies : public Mounted {};

} // namespace

// Every row goes through the same two steps on one mounted monitor: the call must fail while its
// code is marked, then succeed once the mark is gone. The second step shows that the mark alone
// caused the refusal, and that a refused reply leaves the monitor usable.
TEST_F(FailedReplies, EveryReadOtherThanProgramsAndSportsRefusesAReplyTheUnitMarksFailed) {
    // The exercise rows need a file to ask for, so the unit holds one, a header with no content
    // after it. The count of 1 given to attach() matches it.
    orvodsim::heronfile::Header listed;
    listed.start = {2021, 6, 5, 7, 30, 0};
    unit->setFiles({orvodsim::heronfile::write(listed, {})});
    O::Heron::Monitor& heron = attach(1);
    // Taken while every reply answers, for the writes that read first.
    O::Product::Settings const product = ProductOf(heron).settings();
    O::PowerSave::Settings const night(true, O::Time(23, 0, 0), O::Time(6, 0, 0));

    // Codes 28, 21 and 179 each stand in two rows, because two different calls depend on the same
    // reply. The lambdas capture night and product by reference, so both must be declared before
    // the table and outlive it.
    FailedRead const cases[] = {
        {"identifier", 16, [](O::Heron::Monitor& h) { h.identifier(); }},
        {"user's VO2max", 64,
         [](O::Heron::Monitor& h) { static_cast<O::User::Monitor&>(h).settings(); }},
        {"power save", 201, [](O::Heron::Monitor& h) { PowerSaveOf(h).settings(); }},
        {"clock the power save write sets again", 28,
         [&night](O::Heron::Monitor& h) { PowerSaveOf(h).settings(night); }},
        {"time mode", 151, [](O::Heron::Monitor& h) { WatchOf(h).mode(); }},
        {"clock", 28, [](O::Heron::Monitor& h) { WatchOf(h).datetime(); }},
        {"second time", 30, [](O::Heron::Monitor& h) { WatchOf(h).dualtime(); }},
        {"12/24-hour system", 77, [](O::Heron::Monitor& h) { WatchOf(h).system(); }},
        {"first day", 21, [](O::Heron::Monitor& h) { WatchOf(h).firstday(); }},
        {"first day before its write", 21,
         [](O::Heron::Monitor& h) { WatchOf(h).firstday(O::Sunday); }},
        {"date order", 79, [](O::Heron::Monitor& h) { WatchOf(h).format(); }},
        {"alarm", 68, [](O::Heron::Monitor& h) { WatchOf(h).alarm(0); }},
        {"calendar event", 174,
         [](O::Heron::Monitor& h) { static_cast<O::Calendar::Monitor&>(h).event(0); }},
        {"fitness results", 1,
         [](O::Heron::Monitor& h) { static_cast<O::Aptrix::Tester&>(h).tests(); }},
        {"EEPROM", 70,
         [](O::Heron::Monitor& h) {
             std::vector<unsigned char> bytes(16);
             static_cast<O::Memory::Eeprom&>(h).read(0, bytes);
         }},
        {"logo", 12, [](O::Heron::Monitor& h) { static_cast<O::Logo::Monitor&>(h).logo(); }},
        {"product settings", 149, [](O::Heron::Monitor& h) { ProductOf(h).settings(); }},
        {"keylock before a product write", 176,
         [&product](O::Heron::Monitor& h) { ProductOf(h).settings(product); }},
        {"sensor addresses", 177, [](O::Heron::Monitor& h) { ProductOf(h).sensors(); }},
        {"exercise header", 179, [](O::Heron::Monitor& h) { h.exercises(); }},
        {"file size", 178,
         [](O::Heron::Monitor& h) {
             std::vector<unsigned char> bytes;
             // The same download serves this row and the next. Here the size request, 178, is
             // spoiled; there 179, so each step has to refuse on its own.
             O::Heron::Exercise::Download(h, 0, bytes);
         }},
        {"file chunk", 179,
         [](O::Heron::Monitor& h) {
             std::vector<unsigned char> bytes;
             O::Heron::Exercise::Download(h, 0, bytes);
         }},
    };
    for (FailedRead const& c : cases) {
        SCOPED_TRACE(c.name);
        unit->failWhole(c.code);
        // Refused by the read itself: the message layer found nothing wrong.
        EXPECT_EQ(Cause([&] { c.read(heron); }), "no cause");
        // The rows share one unit, so a mark left standing would spoil later rows that use the
        // same code.
        unit->failWhole(c.code, false);
        EXPECT_NO_THROW(c.read(heron));
    }
}
