// The Wren monitors against the emulator: the creator's choice of
// generation and colours, the identifier, the clock and the dual time, the
// beep, the logo, the exercises with their values and the weekly summaries.
#include "liborvo/logo/monochrome.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/wren/tests/mounted.h"

using namespace WrenTest;

namespace {

// The index moves the day and the energy, so a test can tell which file it holds: index 1 is 2
// December with 401 kilocalories. The highest rate stays below the stored maximum, so hrmax()
// remains 190. An index above 30 would leave December.
wr::Exercise StoredRun(int index) {
    wr::Exercise e;
    e.index = index;
    e.duration = {0, 45, 0};
    e.start = {7, 0, 0};
    e.date = {2026, 12, 1 + index};
    e.upper = {0, 15, 0};
    e.lower = {0, 30, 0};
    e.kilocalories = 400 + index;
    e.average = 140;
    e.highest = 170;
    e.hrmax = 190;
    e.limit = 150;
    return e;
}

} // namespace

// MonitorMk2 derives from Monitor and both are returned as Monitor, so a dynamic_cast is what
// tells the generations apart.
TEST_F(Mounted, TheReleaseChoosesTheGenerationAndTheColourCodeTheColours) {
    O::Wren::Monitor& first = attach(First, 0, 4, 1);
    EXPECT_EQ(dynamic_cast<O::Wren::MonitorMk2*>(&first), nullptr);
    O::Monitor::Info const& info = first.info();
    EXPECT_EQ(info.model(), u"Wren");
    EXPECT_EQ(info.name(), u"Orvo Wren");
    EXPECT_EQ(info.release(), First);
    EXPECT_EQ(info.cover().value(), O::Color(0, 0, 0, 255));
    EXPECT_EQ(info.band().value(), O::Color(0, 0, 0, 255));
    EXPECT_EQ(info.stripe().value(), O::Color(255, 0, 0, 255));
    EXPECT_FALSE(first.address().valid());

    O::Wren::Monitor& second = attach(Second, 0, 0, 2);
    EXPECT_NE(dynamic_cast<O::Wren::MonitorMk2*>(&second), nullptr);
    // A colour code the Wren does not know still sets all three colours. They are valid but fully
    // transparent, which differs from having no colour, so validity is checked before the value.
    for (O::Optional<O::Color> const* colour :
         {&second.info().cover(), &second.info().band(), &second.info().stripe()}) {
        ASSERT_TRUE(colour->valid());
        EXPECT_EQ(colour->value(), O::Color(0, 0, 0, 0));
    }
}

// The identifier is read on first use and then kept. A failure keeps nothing, so the next call
// asks the unit again.
TEST_F(Mounted, TheIdentifierIsAskedOnce) {
    unit->setProduction(wr::production({0x00, 0x26, 0x18, 0x77, 0x10, 0x04, 0x31}));
    O::Wren::Monitor& wren = attach();
    unit->failCode(16);
    EXPECT_THROW(wren.identifier(), O::Connection::Exception);
    unit->failCode(16, false);
    EXPECT_EQ(wren.identifier().value(), u"!=8`+-5^q<\">K");
    EXPECT_EQ(wren.identifier().value(), u"!=8`+-5^q<\">K");
    // Two requests for three calls: the failed one and the first that succeeded. The last call was
    // answered from the kept value.
    EXPECT_EQ(unit->count(16), 2u);
}

TEST_F(Mounted, TheUnitClockIsReadAndSetWithinItsRange) {
    unit->setClock(orvodsim::Civil{2026, 12, 14, 23, 5, 9});
    O::Clock::Watch& watch = attach();
    // The frozen clock plus at most half a generous round trip.
    O::Limited<O::DateTime> const& stored = watch.datetime();
    O::DateTime const read = stored.value();
    EXPECT_GE(read, O::DateTime(2026, 12, 14, 23, 5, 9));
    EXPECT_LT(read, O::DateTime(2026, 12, 14, 23, 6, 9));

    watch.datetime(O::DateTime(2031, 2, 3, 4, 5, 6));
    // A write passes the moment on exactly; the allowance for the round trip applies to reading
    // alone.
    EXPECT_EQ(unit->clock(), (orvodsim::Civil{2031, 2, 3, 4, 5, 6}));
    // Clearing the log lets the empty check below prove that nothing was sent. The year travels as
    // a byte from 1920, and 2176 - 1920 = 256 is the first value that no longer fits.
    unit->clearLog();
    // The unit would wrap the year: refused before sending.
    EXPECT_THROW(watch.datetime(O::DateTime(2176, 1, 1, 0, 0, 0)),
                 O::Exception::Argument<O::DateTime&>);
    // One second before the earliest moment the range allows, 2000-01-01 00:00:00.
    EXPECT_THROW(watch.datetime(O::DateTime(1999, 12, 31, 23, 59, 59)),
                 O::Exception::Argument<O::DateTime&>);
    EXPECT_TRUE(unit->log().empty());

    // A unit clock outside the range is refused and the stored value stays.
    unit->setClock(orvodsim::Civil{1990, 1, 1, 0, 0, 0});
    // A bad value from the unit is refused with the same exception as a bad one from the caller,
    // not as a connection failure.
    EXPECT_THROW(watch.datetime(), O::Exception::Argument<O::DateTime&>);
    EXPECT_EQ(stored.value(), read);

    EXPECT_EQ(watch.alarms(), 0u);
    EXPECT_THROW(watch.alarm(0), O::Exception::OutOfRange<unsigned int>);
}

// The byte is 48 + offset / 1800000. An hour back is 48 - 2 = 46 = 0x2E, and a day either way
// gives the ends, 0 and 96.
TEST_F(Mounted, TheDualTimeCountsHalfHoursFrom48BothWays) {
    O::Clock::Watch& watch = attach();
    struct Case {
        long long offset;
        std::uint8_t byte;
    } const cases[] = {{-3600000, 0x2E}, {3600000, 0x32}, {0, 48}, {86400000, 96}, {-86400000, 0}};
    for (Case const& c : cases) {
        // The read at the end of the previous round is logged too, so the log must be emptied for
        // the count of one to hold.
        unit->clearLog();
        watch.dualtime(c.offset);
        std::vector<orvodsim::Logged> const log = unit->log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].code, 29u);
        EXPECT_EQ(log[0].payload, orvodsim::Bytes{c.byte}) << c.offset;
        // And it reads back as written.
        EXPECT_EQ(watch.dualtime().value(), c.offset);
    }

    unit->clearLog();
    // 45 minutes is not a multiple of half an hour; the next value, 24.5 hours, is one but lies
    // beyond a day.
    EXPECT_THROW(watch.dualtime(2700000), O::Exception::Argument<long long&>);
    EXPECT_THROW(watch.dualtime(88200000), O::Exception::Argument<long long&>);
    EXPECT_TRUE(unit->log().empty());
    // This is the last offset of the table, so neither refusal changed it.
    EXPECT_EQ(watch.dualtime().value(), -86400000);

    // Here the offset is valid and the write itself fails. The previous offset must be back
    // afterwards, not the half hour that never reached the unit.
    unit->failCode(29);
    EXPECT_THROW(watch.dualtime(1800000), O::Connection::Exception);
    EXPECT_EQ(static_cast<O::Clock::Watch&>(watch).dualtime().value(), -86400000);
}

TEST_F(Mounted, TheBeepIsTheByteAt22) {
    O::Sound::Beeper& beeper = attach();
    beeper.beep(3);
    std::vector<orvodsim::Logged> const log = unit->log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, 22u);
    EXPECT_EQ(log[0].payload, orvodsim::Bytes{3});
    // The read-back travels with the write as a follower, code 21 with the low byte first, and
    // makes no log entry of its own.
    EXPECT_EQ(log[0].followers, std::vector<orvodsim::Bytes>{(orvodsim::Bytes{21, 0})});
}

// Two opposite corners and an inner pixel are set, so a swapped axis, a mirrored picture or a
// shifted column would show.
TEST_F(Mounted, TheLogoTravelsAsTheWholeFieldBothWays) {
    O::Logo::Monitor& logo = attach();
    O::Logo::Monochrome picture(47, 16);
    picture.pixel(0, 0, true);
    picture.pixel(46, 15, true);
    picture.pixel(20, 7, true);
    logo.logo(picture);
    orvodsim::curlew::Picture const stored = wr::unpackLogo(unit->logo());
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 47; ++x)
            EXPECT_EQ(stored.at(x, y), picture.pixel(x, y)) << x << "," << y;
    // The interface returns a Bitmap. Casting to a reference throws if it is another type, so the
    // test can't go on with the wrong one.
    auto const& read = dynamic_cast<O::Logo::Monochrome const&>(logo.logo());
    EXPECT_EQ(read.pixels(), picture.pixels());

    unit->clearLog();
    O::Logo::Monochrome const wide(48, 16);
    try {
        logo.logo(wide);
        FAIL() << "a logo of 48 columns was taken";
    } catch (O::Exception::Argument<O::Bitmap&> const& refused) {
        // The exception refers to the caller's bitmap, and the size refusal from building the
        // command is kept as its cause. The cause is checked for null before its name is read.
        EXPECT_EQ(&refused.value(), &wide);
        ASSERT_NE(refused.cause(), nullptr);
        EXPECT_STREQ(refused.cause()->name(), "class Orvo::Exception::Argument<class Orvo::Logo::Monochrome &>");
    }
    O::Logo::Monochrome const narrow(40, 16);
    // A logo that is too small is not wrapped like the wide one: the failing pixel read reaches
    // the caller directly, before anything is sent.
    EXPECT_THROW(logo.logo(narrow), O::Exception::Argument<unsigned int>);
    EXPECT_TRUE(unit->log().empty());
    EXPECT_THROW(logo.lock(O::Logo::Monitor::Lock()), O::Exception::Argument<O::Logo::Monitor::Lock&>);
}

// The first listing reads one file for each that the unit reported on attaching, and later calls
// use the kept exercises. The operations on a single exercise accept just the monitor's own
// objects.
TEST_F(Mounted, ExercisesAreReadOnceAndDroppedWholeWhenOneFails) {
    unit->setFiles({wr::packExercise(StoredRun(0)), wr::packExercise(StoredRun(1)),
                    wr::packExercise(StoredRun(2))});
    O::Wren::Monitor& wren = attach(First, 3);
    // Copies the list of pointers, not the exercises. They still belong to the monitor and stay
    // usable as long as no later listing fails.
    std::vector<O::Exercise::Abstract*> const listed = wren.exercises();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(unit->count(6), 3u);
    wren.exercises();
    EXPECT_EQ(unit->count(6), 3u);

    O::Exercise::Abstract const& second = *listed[1];
    EXPECT_EQ(second.start(), O::DateTime(2026, 12, 2, 7, 0, 0));
    // (400 + 1) * 1000 calories: the exercise at position 1 really is the second file.
    EXPECT_EQ(wren.consumption(second).calories(), 401000u);
    EXPECT_EQ(wren.hrmax(second).value(), 190u);
    EXPECT_EQ(wren.zones(second).size(), 2u);
    EXPECT_EQ(wren.heartrate(second).average().value().bpm(), 140);
    EXPECT_FALSE(wren.fat(second).valid());
    EXPECT_FALSE(wren.vo2max(second).valid());
    EXPECT_TRUE(wren.samples(second).empty());

    // An exercise that is not one of this monitor's own is refused.
    unit->clearLog();
    // Builds an exercise outside the monitor from the same record as file 0. Equal content is not
    // enough: the monitor looks for its own object. The message starts with code 6, low byte
    // first.
    O::Wren::File::Command command(0);
    O::Wren::File::Reply reply(command);
    O::Gannet::Bytes message{6, 0};
    orvodsim::Bytes const record = wr::packExercise(StoredRun(0));
    message.append(record.data(), record.size());
    reply.parse(message);
    O::Wren::Exercise const stranger(reply);
    EXPECT_THROW(wren.zones(stranger), O::Exception::Argument<O::Exercise::Abstract&>);
    // The operation lists the exercises first, but all three are kept, so even that sends nothing.
    EXPECT_TRUE(unit->log().empty());
}

// The bad record comes last, so the two before it have already been read when the listing fails,
// and they must be dropped with it.
TEST_F(Mounted, AFailingFileEmptiesTheWholeList) {
    wr::Exercise broken = StoredRun(2);
    broken.date = {2026, 2, 30};
    unit->setFiles({wr::packExercise(StoredRun(0)), wr::packExercise(StoredRun(1)),
                    wr::packExercise(broken)});
    O::Wren::Monitor& wren = attach(First, 3);
    // The calendar's refusal fails the listing as the link.
    try {
        wren.exercises();
        ADD_FAILURE() << "a record of 30 February listed";
    } catch (O::Connection::Exception const& e) {
        // The caller sees a connection exception, with the refusal of the date kept as its cause.
        EXPECT_NE(dynamic_cast<O::Exception::Argument<void> const*>(e.cause()), nullptr);
    }
    unit->setFiles({wr::packExercise(StoredRun(0)), wr::packExercise(StoredRun(1)),
                    wr::packExercise(StoredRun(2))});
    // The count must start afresh here. Three reads then mean that the two good files were not
    // kept from the failed attempt; otherwise there would be one.
    unit->clearLog();
    EXPECT_EQ(wren.exercises().size(), 3u);
    // Every file was read again.
    EXPECT_EQ(unit->count(6), 3u);

}

// An empty result is not remembered as an answer: while no weeks are kept, each call asks the unit
// again, so the two empty calls make two requests.
TEST_F(Mounted, WeeklySummariesAreReadWhileNoneAreKept) {
    O::Wren::Monitor& wren = attach();
    EXPECT_TRUE(wren.weeks().empty());
    EXPECT_TRUE(wren.weeks().empty());
    EXPECT_EQ(unit->count(20), 2u);

    wr::Week bad;
    // Month 13 spoils the week although its last day is valid. The error surfaces as the cause of
    // the exception, and no week is kept.
    bad.date = {2026, 13, 1};
    bad.end = orvodsim::curlew::Ymd{2026, 12, 6};
    unit->setSummary(wr::packSummary({bad}));
    EXPECT_EQ(Cause([&] { wren.weeks(); }), "class Orvo::Exception::Argument<void>");

    wr::Week good;
    good.duration = {5, 0, 0};
    good.date = {2026, 12, 9};
    good.exercises = 2;
    unit->setSummary(wr::packSummary({good, good}));
    // This call makes the fourth request, after two empty ones and the failed one. The weeks are
    // kept from then on, so the calls below leave the count at 4.
    ASSERT_EQ(wren.weeks().size(), 2u);
    EXPECT_TRUE(wren.weeks()[1].incomplete());
    // The week has no last day, so its start is the Monday before Wednesday 9 December.
    EXPECT_EQ(wren.weeks()[0].start(), O::Date(2026, 12, 7));
    EXPECT_EQ(unit->count(20), 4u);
    EXPECT_TRUE(wren.days().empty());
}
