// The Dunlin's unit settings and records against the emulator: the weeks
// dated by the unit's first day of the week, the fitness and relaxation
// tests read once, the cardio program with the Dunlin's layout, the 62 x 22
// logo, the user settings, sounds, usage and production, and the second
// generation's zone target and clock.
#include "liborvo/dunlin/tests/mounted.h"

#include "liborvo/connection/exception.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception.h"
#include "liborvo/system/exception_templates.h"

#include <gmock/gmock.h>

namespace DunlinUnitsTest {

using namespace DunlinTest;
namespace D = O::Dunlin;

// The recorded day is a Thursday and the end the Sunday after it, so a week counted from the day
// and one counted back from the end can be told apart. The distance, 0x012345 or 74565 metres,
// needs more than 16 bits and has three different bytes, so a lost or swapped byte would show.
cw::Week DunlinWeekRecord() {
    cw::Week w;
    w.duration = {5, 0, 0};
    w.date = {2011, 3, 10}; // a Thursday
    w.end = {2011, 3, 13};
    w.target = {4, 0, 0};
    w.exercises = 4;
    w.kilocalories = 2100;
    w.targetKilocalories = 1800;
    w.metres = 0x012345;
    w.zones = {{{1, 0, 0}, {2, 0, 0}, {2, 0, 0}}};
    w.targetZones = {{{1, 0, 0}, {1, 30, 0}, {1, 30, 0}}};
    w.targeted = true;
    w.feedback = 2;
    w.advice = 1;
    return w;
}

// Whether `call` leaves with a library exception that is not the
// connection's.
template <typename Call>
bool PassesUnchanged(Call const& call) {
    // The connection's handler comes first so that its exceptions answer false even though the
    // next handler is broader. A call that throws nothing also answers false, and an exception
    // from outside the library goes through and fails the test.
    try {
        call();
    } catch (O::Connection::Exception const&) {
        return false;
    } catch (O::Exception::Abstract const&) {
        return true;
    }
    return false;
}

// ---- weeks

TEST_F(Mounted, WeeksStartOnTheUnitsFirstDayUnlessTheyHaveAnEnd) {
    struct Case {
        std::uint8_t firstDay; // the stored byte, taken modulo 3
        bool ended;
        O::Date start, end;
    };
    // Without an end, the week starts on the last first day at or before Thursday the 10th: Monday
    // the 7th, Saturday the 5th or Sunday the 6th, and it ends six days later. With an end, the
    // start is six days before it, so the last case gives the 7th although its first day is a
    // Sunday.
    Case const cases[] = {
        {0, false, O::Date(2011, 3, 7), O::Date(2011, 3, 13)}, // Monday
        {3, false, O::Date(2011, 3, 7), O::Date(2011, 3, 13)}, // Monday again
        {1, false, O::Date(2011, 3, 5), O::Date(2011, 3, 11)}, // Saturday
        {2, false, O::Date(2011, 3, 6), O::Date(2011, 3, 12)}, // Sunday
        {0, true, O::Date(2011, 3, 7), O::Date(2011, 3, 13)},
        {2, true, O::Date(2011, 3, 7), O::Date(2011, 3, 13)},
    };
    // Weeks are kept once read, so each case needs a monitor of its own; a shared one would go on
    // giving the first case's weeks.
    std::uint8_t key = 1;
    for (Case const& c : cases) {
        cw::Week record = DunlinWeekRecord();
        if (!c.ended)
            record.end = {2000, 0, 0}; // no date: the week is under way
        unit->setSummary({record});
        unit->setFirstDay(c.firstDay);
        D::Monitor& dunlin = attach(0, 20682, key++);
        // All cases share one unit and therefore one log, and the requests of the case before must
        // not be counted in this one.
        unit->clearLog();
        std::vector<O::Summary::Week> const& weeks = dunlin.weeks();
        ASSERT_EQ(weeks.size(), 1u);
        EXPECT_EQ(weeks[0].start(), c.start) << int(c.firstDay) << c.ended;
        EXPECT_EQ(weeks[0].end(), c.end) << int(c.firstDay) << c.ended;
        EXPECT_EQ(weeks[0].incomplete(), !c.ended);
        // The first day is asked before the summaries.
        std::vector<std::pair<unsigned, Bytes>> const asked = Asked();
        // The first day is asked for in each case, also when the week has an end and its start
        // does not depend on it.
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].first, 21u);
        EXPECT_EQ(asked[1].first, 20u);
    }
}

TEST_F(Mounted, ATargetedWeekCarriesItsTargetsAndIsReadOnce) {
    cw::Week plain = DunlinWeekRecord();
    // Only the flag is cleared; the target figures and the feedback stay in the record. They must
    // be ignored because of the flag, not because they are zero.
    plain.targeted = false;
    unit->setSummary({DunlinWeekRecord(), plain});
    D::Monitor& dunlin = attach();
    std::vector<O::Summary::Week> const& weeks = dunlin.weeks();
    ASSERT_EQ(weeks.size(), 2u);
    EXPECT_EQ(weeks[0].results().duration(), O::Duration(5u * 3600u, 0));
    EXPECT_EQ(weeks[0].results().consumption().calories(), 2100000u);
    // 74565 metres are 74.565 kilometres.
    EXPECT_DOUBLE_EQ(weeks[0].results().distance().value().kilometers(), 0x012345 / 1000.0);
    ASSERT_TRUE(weeks[0].targets().valid());
    EXPECT_EQ(weeks[0].targets().value().duration(), O::Duration(4u * 3600u, 0));
    EXPECT_EQ(weeks[0].targets().value().consumption().calories(), 1800000u);
    EXPECT_EQ(weeks[0].feedback().value(), 2);
    EXPECT_EQ(weeks[0].advice().value(), 1);
    EXPECT_FALSE(weeks[1].targets().valid());
    EXPECT_FALSE(weeks[1].feedback().valid());

    unit->clearLog();
    // The same address means that the held list was returned. days() was not called before and
    // still sends nothing, so the one summary read answers for the days as well.
    EXPECT_EQ(&dunlin.weeks(), &weeks);
    EXPECT_TRUE(dunlin.days().empty());
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(Mounted, AWeekOfNoDateIsACorruptedSummaryAndKeepsNone) {
    cw::Week broken = DunlinWeekRecord();
    broken.date = {2011, 2, 30};
    // The good week stands first, so a reader that kept weeks as it decoded them would hold one
    // when the second is refused.
    unit->setSummary({DunlinWeekRecord(), broken});
    D::Monitor& dunlin = attach();
    try {
        dunlin.weeks();
        ADD_FAILURE() << "a week of no date was taken";
    } catch (O::Connection::Exception const& e) {
        auto const* const corrupted = dynamic_cast<O::Petrel::Corrupted const*>(e.cause());
        ASSERT_NE(corrupted, nullptr) << (e.cause() ? e.cause()->name() : "no cause");
        // The cause names the code of the reply that could not be used, here 20, the summaries.
        EXPECT_EQ(corrupted->code(), 20u);
    }
    // A failed summary read keeps nothing either.
    unit->setSummary({DunlinWeekRecord()});
    unit->failCode(20);
    // This throws only if the monitor asks the unit again. Had the good week of the earlier reply
    // been kept, it would be returned here without a request.
    EXPECT_THROW(dunlin.weeks(), O::Connection::Exception);
    unit->failCode(20, false);
    EXPECT_EQ(dunlin.weeks().size(), 1u);
}

// ---- tests

TEST_F(Mounted, FitnessTestsAreReadOnceAndAFailureKeepsNone) {
    D::Monitor& dunlin = attach();
    // Fitness and relaxation tests are both read through a method named tests(), so the reference
    // to one interface decides which is meant.
    O::Aptrix::Tester& tester = dunlin;
    // The first test is sound and the second has 30 February. The empty list that follows shows
    // that the first was not kept either.
    unit->setTests({{{2011, 3, 1}, 45, 7, 30}, {{2011, 2, 30}, 47, 8, 0}});
    EXPECT_THROW(tester.tests(), O::Connection::Exception);
    unit->setTests({});
    EXPECT_TRUE(tester.tests().empty());
    unit->setTests({{{2011, 3, 1}, 45, 7, 30}, {{2011, 3, 8}, 47, 8, 0}});
    std::vector<O::Aptrix::Test> const& tests = tester.tests(); // none held: asked again
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests[1].index(), 47);
    unit->clearLog();
    EXPECT_EQ(tester.tests().size(), 2u);
    // Once the list has entries it is final for this monitor: a test added to the unit later would
    // not appear.
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(Mounted, RelaxationTestsAreReadOnceAndAFailureKeepsNone) {
    D::Monitor& dunlin = attach();
    O::Calmur::Tester& tester = dunlin;
    unit->setRelaxations({{{2011, 3, 10}, 45, 58, 21, 30}, {{2011, 3, 11}, 200, 61, 6, 5}});
    std::vector<O::Calmur::Test> const& tests = tester.tests();
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests[0].date(), O::Date(2011, 3, 10));
    EXPECT_EQ(tests[0].time().value(), O::Time(21, 30, 0));
    // The result is in milliseconds and passes through unscaled.
    EXPECT_EQ(tests[0].result(), O::Duration(45LL));
    EXPECT_EQ(tests[0].heartrate(), 58);
    EXPECT_EQ(tests[1].result(), O::Duration(200LL));
    unit->clearLog();
    EXPECT_EQ(&tester.tests(), &tests);
    EXPECT_TRUE(unit->log().empty());

    // The first monitor already holds its list and would not ask again, so the failing read needs
    // a second one under another key.
    D::Monitor& other = attach(0, 20682, 2);
    unit->setRelaxations({{{2011, 3, 10}, 45, 58, 21, 30}, {{2011, 2, 30}, 45, 58, 21, 30}});
    EXPECT_THROW(static_cast<O::Calmur::Tester&>(other).tests(), O::Connection::Exception);
    unit->setRelaxations({});
    EXPECT_TRUE(static_cast<O::Calmur::Tester&>(other).tests().empty());
    EXPECT_TRUE(static_cast<O::Calmur::Tester&>(other).tests().empty());
    // The log was cleared before, so the three are the failed read and the two that came back
    // empty.
    EXPECT_EQ(unit->count(2), 3u); // an empty list is asked again
}

// ---- cardio program

TEST_F(Mounted, TheCardioProgramIsReadEachTimeInTheDunlinsLayout) {
    D::Monitor& dunlin = attach();
    // The figures are filled in but the program is not running. That alone must make it inactive
    // and without zones.
    dl::Cardio stopped;
    stopped.days = 30;
    stopped.exercises = 9;
    stopped.goal = 2;
    // Four bounds make three zones, each ending where the next begins: 100 to 120, 120 to 140 and
    // 140 to 160.
    stopped.bounds = {100, 120, 140, 160};
    stopped.kilocalories = {5000, 8000, 2500};
    unit->setCardio(stopped);
    EXPECT_FALSE(dunlin.program().active());
    EXPECT_TRUE(dunlin.program().zones().empty()); // whatever else the reply holds

    // The unit counts whole kilocalories; the library keeps thousandths.
    dl::Cardio running = stopped;
    running.running = true;
    // The target is the sum of the three zones, 5000, 8000 and 2500.
    running.targetKilocalories = 15500;
    running.times = {{{1, 0, 0}, {2, 30, 0}, {0, 45, 10}}};
    unit->setCardio(running);
    {
        O::Cardio::Program const& program = dunlin.program();
        EXPECT_TRUE(program.active());
        EXPECT_EQ(program.goal(), O::Cardio::Third);
        EXPECT_EQ(program.exercises(), 9u);
        // The days on the unit become milliseconds, 86400000 to the day.
        EXPECT_EQ(program.duration(), O::Duration(30LL * 86400000LL));
        EXPECT_EQ(program.target().calories(), 15500000u);
        ASSERT_EQ(program.zones().size(), 3u);
        unsigned const calories[] = {5000000, 8000000, 2500000};
        for (unsigned i = 0; i < 3; ++i) {
            EXPECT_EQ(program.zones()[i].limit().minimum().bpm(), 100 + 20 * i);
            EXPECT_EQ(program.zones()[i].limit().maximum().bpm(), 120 + 20 * i);
            EXPECT_EQ(program.zones()[i].consumption().calories(), calories[i]);
        }
        EXPECT_EQ(program.zones()[1].inside(), O::Duration(2u, 30, 0, 0));
    }

    // The top of the 16 bits fits the library's 32, in joules too.
    running.kilocalories = {65535, 0, 1};
    running.targetKilocalories = 65535;
    unit->setCardio(running);
    O::Cardio::Program const& top = dunlin.program();
    EXPECT_EQ(top.target().calories(), 65535000u);
    EXPECT_EQ(top.target().joules(), 274381938u); // 65,535,000 x 4.1868
    ASSERT_EQ(top.zones().size(), 3u);
    EXPECT_EQ(top.zones()[0].consumption().calories(), 65535000u);
    EXPECT_EQ(top.zones()[0].consumption().joules(), 274381938u);
    EXPECT_EQ(top.zones()[1].consumption().calories(), 0u);
    EXPECT_EQ(top.zones()[2].consumption().calories(), 1000u);
    // Two calls on the stopped program, one on the running one and one at the top make four reads;
    // nothing is kept between calls.
    EXPECT_EQ(unit->count(4), 4u);
}

TEST_F(Mounted, ACardioStartTakesThreeGoalsAndAWriteReachesTheNextRead) {
    D::Monitor& dunlin = attach();
    unit->clearLog();
    // The goals are numbered from 0, so Third is 2 and 3 is the first value out of range.
    EXPECT_THROW(dunlin.program(true, false, O::Cardio::Goal(3)),
                 O::Exception::Argument<O::Cardio::Goal>);
    EXPECT_TRUE(unit->log().empty());
    // The goal is checked only when a program is started. A stop with the same bad goal goes out,
    // and the 3 is sent as it stands.
    dunlin.program(false, false, O::Cardio::Goal(3));
    ASSERT_EQ(unit->count(3), 1u);
    EXPECT_EQ(unit->log().front().payload, (Bytes{0, 0, 3}));
    dunlin.program(true, true, O::Cardio::Third);
    // The payload is the two flags and then the goal, each in a byte of its own.
    EXPECT_EQ(unit->log().back().payload, (Bytes{1, 1, 2}));
    O::Cardio::Program const& program = dunlin.program();
    EXPECT_TRUE(program.active());
    EXPECT_EQ(program.goal(), O::Cardio::Third);
}

// ---- logo

class NotMonochrome : public O::Bitmap {
public:
    // The bitmap claims the exact size of the logo field, so when it is refused the reason can
    // only be its kind and not its dimensions.
    bool operator==(O::Bitmap const&) const override { return false; }
    bool operator!=(O::Bitmap const&) const override { return true; }
    NotMonochrome* clone() const override { return new NotMonochrome; }
    unsigned int width() const override { return 62; }
    unsigned int height() const override { return 22; }
    unsigned int bpp() const override { return 8; }
};

TEST_F(Mounted, TheLogoIsCentredInTheFieldAndReadWhole) {
    D::Monitor& dunlin = attach();
    // The picture is two pixels short in each direction, which leaves a margin of one on every
    // side: (62 - 60) / 2 and (22 - 20) / 2. Pixel (0, 0) lands on (1, 1), (59, 19) on (60, 20)
    // and (30, 10) on (31, 11).
    O::Logo::Monochrome picture(60, 20);
    picture.pixel(0, 0, true);
    picture.pixel(59, 19, true);
    picture.pixel(30, 10, true);
    unit->clearLog();
    dunlin.logo(picture);
    // Nothing follows the write.
    ASSERT_EQ(unit->log().size(), 1u);
    EXPECT_EQ(unit->log().front().code, 9u);

    O::Bitmap const& read = dunlin.logo();
    auto const* const shown = dynamic_cast<O::Logo::Monochrome const*>(&read);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->width(), 62u);
    ASSERT_EQ(shown->height(), 22u);
    // The stored logo is unpacked by the simulator's own code, so the library's reading is checked
    // against a second decoder and not against its own packing.
    cw::Picture const field = dl::unpackLogo(unit->logo());
    unsigned dark = 0;
    for (unsigned y = 0; y < 22; ++y)
        for (unsigned x = 0; x < 62; ++x) {
            EXPECT_EQ(shown->pixel(x, y), field.at(x, y)) << x << "," << y;
            dark += field.at(x, y) ? 1 : 0;
        }
    // Three dark pixels went in and three must come out, so the margin added around the picture
    // has to be blank.
    EXPECT_EQ(dark, 3u);
    EXPECT_TRUE(field.at(1, 1));
    EXPECT_TRUE(field.at(60, 20));
    EXPECT_TRUE(field.at(31, 11));
    dunlin.logo();
    // Each call reads the logo from the unit again, even when nothing was written in between.
    EXPECT_EQ(unit->count(12), 2u);
}

TEST_F(Mounted, ALogoThatDoesNotFitIsRefusedBeforeSending) {
    D::Monitor& dunlin = attach();
    unit->clearLog();
    EXPECT_THROW(dunlin.logo(NotMonochrome()), O::Exception::Argument<O::Bitmap&>);
    O::Logo::Monochrome const wide(70, 22);
    try {
        dunlin.logo(wide);
        ADD_FAILURE() << "a 70-pixel logo was taken";
    } catch (O::Exception::Argument<O::Bitmap&> const& e) {
        // The exception refers to the very bitmap the caller passed, not to a copy, and the
        // narrower refusal for monochrome pictures is attached as its cause.
        EXPECT_EQ(&e.value(), &wide);
        EXPECT_NE(dynamic_cast<O::Exception::Argument<O::Logo::Monochrome&> const*>(e.cause()),
                  nullptr);
    }
    EXPECT_THROW(dunlin.lock(O::Logo::Monitor::Lock(1)),
                 O::Exception::Argument<O::Logo::Monitor::Lock&>);
    EXPECT_TRUE(unit->log().empty());
}

// ---- user settings

O::User::Settings DunlinWanted(double pounds) {
    using O::Height::Imperial;
    using O::Height::Metric;
    // Heights are given in both systems at once, since a sample holds a metric and an imperial
    // value side by side.
    O::Height::Sample const low(Metric(90), Imperial(36)), high(Metric(212), Imperial(84));
    // Only the weight differs from call to call, so it shows which write is in effect. The tests
    // use 170 and 200, both well inside the limits of 44.0 and 439.1 pounds.
    return O::User::Settings(
        O::Limited<O::Date>(O::Date(1984, 4, 12),
                            O::Limit<O::Date>(O::Date(1920, 1, 1), O::Date(2020, 1, 1))),
        O::Optional<O::Gender>(O::Female),
        O::Limited<O::Weight::Sample>(
            O::Weight::Sample(pounds),
            O::Limit<O::Weight::Sample>(O::Weight::Sample(44.0), O::Weight::Sample(439.1))),
        O::Limited<O::Height::Sample>(O::Height::Sample(Metric(178), Imperial(70)),
                                      O::Limit<O::Height::Sample>(low, high)),
        O::Limited<unsigned char>(188, O::Limit<unsigned char>(0, 255)),
        O::Limited<unsigned char>(58, O::Limit<unsigned char>(0, 255)),
        O::Limited<unsigned char>(52, O::Limit<unsigned char>(0, 255)),
        O::Enum<O::Activity::Level>(O::Activity::Moderate, {O::Activity::Low, O::Activity::Moderate,
                                                            O::Activity::High, O::Activity::Top}));
}

TEST_F(Mounted, UserSettingsStartAtTheirDefaultsAndAWriteReachesTheNextRead) {
    D::Monitor& dunlin = attach();
    O::User::Settings const& held = dunlin.settings();
    unit->clearLog();
    dunlin.settings(DunlinWanted(170.0));
    ASSERT_EQ(unit->log().size(), 1u);
    EXPECT_EQ(unit->log().front().code, 13u);
    // The weight leads the payload in whole pounds, and 170 fits into a single byte.
    EXPECT_EQ(unit->log().front().payload[0], 170);
    O::User::Settings const& read = dunlin.settings();
    // The settings are one object that is updated in place. A reference taken before the write
    // therefore shows the new values, and a caller who needs the old ones has to copy them.
    EXPECT_EQ(&read, &held);
    EXPECT_NEAR(read.weight().value().value().pounds(), 170.0, 1e-9);
    EXPECT_EQ(read.hrmax().value().value(), 188);
    EXPECT_EQ(read.birthday().value().value(), O::Date(1984, 4, 12));
}

TEST_F(Mounted, TheFirstSettingsHeldAreTheDunlinsDefaults) {
    D::Monitor& dunlin = attach();
    unit->failCode(13);
    // The failed write puts back what the monitor held before: its defaults.
    EXPECT_THROW(dunlin.settings(DunlinWanted(200.0)), O::Connection::Exception);
    // Code 13 is the write and 14 the read. With both failing, no exchange of settings has
    // succeeded on this monitor before the last read.
    unit->failCode(14);
    EXPECT_THROW(dunlin.settings(), O::Connection::Exception);
    unit->failCode(14, false);
    unit->setUser({});
    O::User::Settings const& read = dunlin.settings();
    EXPECT_NEAR(read.weight().value().limit().minimum().pounds(), 44.0, 1e-9);
    EXPECT_NEAR(read.weight().value().limit().maximum().pounds(), 439.1, 1e-9);
    EXPECT_EQ(read.birthday().value().limit().minimum(), O::Date(1920, 1, 1));
}

TEST_F(Mounted, AnUnansweredUserWriteRestoresAndARefusedReadPassesUnchanged) {
    D::Monitor& dunlin = attach();
    dunlin.settings(DunlinWanted(170.0));
    O::User::Settings const& held = dunlin.settings();
    unit->failCode(13);
    EXPECT_THROW(dunlin.settings(DunlinWanted(200.0)), O::Connection::Exception);
    // The 200 pounds did not reach the unit, so the weight goes back to the 170 of the last good
    // write, seen here through the older reference.
    EXPECT_NEAR(held.weight().value().value().pounds(), 170.0, 1e-9);
    unit->failCode(13, false);

    // A unit weight outside the limits is refused as it is assigned; what
    // was assigned before it (the birthday) stays changed.
    cw::Person heavy;
    heavy.pounds = 500;
    heavy.day = 3;
    heavy.month = 5;
    heavy.year = 77;
    unit->setUser(heavy);
    // A value refused on assignment leaves as the library's own exception and is not wrapped as a
    // failure of the connection.
    EXPECT_TRUE(PassesUnchanged([&] { dunlin.settings(); }));
    EXPECT_EQ(held.birthday().value().value(), O::Date(1977, 5, 3));
    EXPECT_NEAR(held.weight().value().value().pounds(), 170.0, 1e-9);
}

// ---- sounds, usage, production

TEST_F(Mounted, SoundsUsageAndProductionAskWhatTheyMust) {
    D::Monitor& dunlin = attach();
    unit->clearLog();
    dunlin.beep(7);
    dunlin.beep(1);
    // The 7 arrives at the unit as 3, while 1 goes through as given.
    EXPECT_EQ(unit->sounds(), (std::vector<std::uint8_t>{3, 1}));

    dunlin.counters();
    dunlin.counters();
    // The usage counters are asked for at each call.
    EXPECT_EQ(unit->count(8), 2u);

    unit->setProduction(cw::production({1, 2, 3, 4}, {5, 6}));
    O::Optional<std::u16string> const& id = dunlin.identifier();
    ASSERT_TRUE(id.valid());
    EXPECT_FALSE(id.value().empty());
    dunlin.identifier();
    dunlin.data();
    dunlin.data();
    // The identifier and the data were each asked for twice, four calls in all, but only two
    // requests went out.
    EXPECT_EQ(unit->count(16), 2u);
}

TEST_F(Mounted, TheIdentifierNamesTheDunlinModel) {
    unit->setProduction(cw::production({1, 2, 3, 4}, {5, 6}));
    O::Optional<std::u16string> const dunlin = attach(0, 20682, 1).identifier();
    // The same record under another model code gives another identifier.
    O::Curlew::Production::Read::Command command;
    O::Curlew::Production::Read::Reply reply(command);
    // The same bytes as above are decoded by hand, so the model code is the only thing that
    // differs between the two identifiers compared below.
    Feed(reply, cw::production({1, 2, 3, 4}, {5, 6}));
    EXPECT_EQ(dunlin.value(), reply.identifier(O::Curlew::Production::Model::Dunlin));
    EXPECT_NE(dunlin.value(), reply.identifier(O::Curlew::Production::Model::Siskin));
}

// ---- the second generation

TEST_F(Mounted, TheSecondGenerationsDualTimeAndAlarms) {
    // The cast is to a reference, so a monitor of the first generation would throw here instead of
    // giving a null to check.
    auto& watch = dynamic_cast<O::Clock::Watch&>(attach(0, 20683));
    unit->clearLog();
    // The unit counts the second time zone in half hours, and 45 minutes is no whole number of
    // them.
    EXPECT_THROW(watch.dualtime(45LL * 60000), O::Exception::Abstract);
    EXPECT_THROW(watch.datetime(O::DateTime(2099, 1, 2, 0, 0, 0)),
                 O::Exception::Argument<O::DateTime&>);
    EXPECT_THROW(watch.mode(O::Clock::Watch::Mode(0)),
                 O::Exception::Argument<O::Clock::Watch::Mode&>);
    EXPECT_THROW(watch.firstday(O::DayOfWeek(0)), O::Exception::Argument<O::DayOfWeek&>);
    try {
        watch.alarm(0);
        ADD_FAILURE() << "an alarm was given";
    } catch (O::Exception::OutOfRange<unsigned int> const& e) {
        // With no alarms the reported limits are 0 and 0, which reads as if 0 were allowed. The
        // count from alarms() is what tells that there are none.
        EXPECT_EQ(e.value(), 0u);
        EXPECT_EQ(e.limit().minimum(), 0u);
        EXPECT_EQ(e.limit().maximum(), 0u);
    }
    EXPECT_EQ(watch.alarms(), 0u);
    EXPECT_TRUE(unit->log().empty());

    watch.dualtime(90LL * 60000);
    // 90 minutes are three half hours, and the read turns the 3 back into 90 minutes.
    EXPECT_EQ(unit->dualTime(), 3);
    EXPECT_EQ(watch.dualtime().value(), 90LL * 60000);
    unit->failCode(29);
    // Half an hour back is a valid offset, so the exception here comes from the failed request and
    // not from the check of the value.
    EXPECT_THROW(watch.dualtime(-1800000LL), O::Connection::Exception);
    unit->failCode(29, false);
    unit->failCode(30);
    EXPECT_THROW(watch.dualtime(), O::Connection::Exception);

    watch.datetime(O::DateTime(2011, 3, 10, 18, 30, 5));
    EXPECT_EQ(unit->clock(), cw::packClock({2011, 3, 10}, {18, 30, 5}));
    EXPECT_EQ(watch.datetime().value(), O::DateTime(2011, 3, 10, 18, 30, 5));
    // The last second of the clock's range is outside what a read takes.
    unit->setClock({2099, 1, 1}, {23, 59, 59});
    EXPECT_THROW(watch.datetime(), O::Exception::Argument<O::DateTime&>);
}

TEST_F(Mounted, AZoneTargetWriteLeavesTheLastReadTarget) {
    auto& trainer = dynamic_cast<O::Zone::Trainer&>(attach(0, 20683));
    unit->setZones({{{90, 109}, {110, 129}, {130, 170}}});
    O::Zone::ZoneTarget const& first = trainer.target();
    ASSERT_EQ(first.zones().size(), 3u);
    EXPECT_EQ(first.zones()[1].limit().minimum().bpm(), 110);

    using O::Heartrate::Sample;
    std::vector<O::Zone::Zone> zones;
    // Each upper limit is one below the next lower one: 100 to 124, 125 to 149 and 150 to 174.
    // Zones that meet in this way can be sent as three lower limits and the last upper one, the
    // four bytes expected below.
    for (unsigned char lower : {100, 125, 150})
        zones.emplace_back(O::Duration(), O::Limit<Sample>(Sample(lower), Sample(lower + 24)));
    trainer.target(O::Zone::ZoneTarget(zones));
    EXPECT_EQ(unit->zones(), (Bytes{100, 125, 150, 174}));
    // The target read before the write is still held as it was.
    EXPECT_EQ(first.zones()[1].limit().minimum().bpm(), 110);
    // Only this read brings in the written zones. The check on the older target has to come before
    // it, because that target is held by reference.
    EXPECT_EQ(trainer.target().zones()[1].limit().minimum().bpm(), 125);
    EXPECT_EQ(unit->count(41), 2u);
}

} // namespace DunlinUnitsTest
