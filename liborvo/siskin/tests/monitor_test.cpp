// The Siskin monitors against the emulator: the generation the release
// picks, the weekly summaries and tests read once, the cardio program, the
// user settings with the weight in tenths of a pound, and the second
// generation's zone target and clock, refused before sending where the unit
// could not hold the value.
#include "liborvo/curlew/tests/family.h"
#include "liborvo/siskin/monitor.h"
#include "liborvo/system/exception_templates.h"

using namespace CurlewFamilyTest;

namespace {

using Siskins = Family<CurlewDevice::Model::Siskin, 2>;

// A finished, targeted week. Its date is a Thursday and its end the following Sunday, so a wrong
// start or end day shows up at once.
cw::Week SiskinWeekRecord() {
    cw::Week w;
    w.duration = {5, 0, 0};
    w.date = {2011, 3, 10};
    w.end = {2011, 3, 13};
    w.target = {4, 0, 0};
    w.exercises = 4;
    w.kilocalories = 2100;
    w.targetKilocalories = 1800;
    // 74565 metres, with three different bytes so that a mix-up in their order changes the result.
    w.metres = 0x012345;
    w.zones = {{{1, 0, 0}, {2, 0, 0}, {2, 0, 0}}};
    w.targetZones = {{{1, 0, 0}, {1, 30, 0}, {1, 30, 0}}};
    // Decides whether the targets and the feedback are reported; the fields below and above stay
    // filled in either case.
    w.targeted = true;
    w.feedback = 2;
    w.advice = 1;
    return w;
}

// Only the weight varies between calls. The other fields are fixed so that a test can tell a
// change of weight from damage to its neighbours.
O::User::Settings SiskinWanted(double pounds) {
    using O::Height::Imperial;
    using O::Height::Metric;
    O::Height::Sample const low(Metric(90), Imperial(36)), high(Metric(212), Imperial(84));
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

} // namespace

TEST_F(Siskins, TheReleasePicksTheGeneration) {
    struct Case {
        unsigned release;
        bool second;
    };
    // The two releases on either side of the boundary, which would catch a comparison that is off
    // by one.
    for (Case const c : {Case{20682, false}, Case{20683, true}}) {
        auto& siskin =
            attach<O::Siskin::Monitor>(c.release, 0, static_cast<std::uint8_t>(c.second + 1));
        // A pointer cast gives null where the interface is absent, so this checks what a caller
        // would see when asking for the feature.
        EXPECT_EQ(dynamic_cast<O::Zone::Trainer*>(&siskin) != nullptr, c.second) << c.release;
        EXPECT_EQ(dynamic_cast<O::Clock::Watch*>(&siskin) != nullptr, c.second) << c.release;
        EXPECT_EQ(siskin.info().release(), c.release);
        EXPECT_EQ(siskin.info().model(), u"Siskin");
    }
}

TEST_F(Siskins, WeeksAreDatedFromTheirEndOrTheirMondayAndReadOnce) {
    cw::Week finished = SiskinWeekRecord();
    // A copy, so both weeks must give the same dates and results although one is dated from its
    // end and the other from the Monday before its date.
    cw::Week running = finished;
    running.end = {2000, 0, 0}; // no date: the week is under way
    running.targeted = false;
    unit->setSummary({finished, running});
    auto& siskin = attach<O::Siskin::Monitor>(20682);
    std::vector<O::Summary::Week> const& weeks = siskin.weeks();
    ASSERT_EQ(weeks.size(), 2u);
    for (O::Summary::Week const& week : weeks) {
        // The finished week counts back from Sunday the 13th and the running one back from
        // Thursday the 10th; both arrive at Monday the 7th.
        EXPECT_EQ(week.start(), O::Date(2011, 3, 7));
        EXPECT_EQ(week.end(), O::Date(2011, 3, 13));
        EXPECT_EQ(week.results().duration(), O::Duration(5u * 3600u, 0));
        EXPECT_EQ(week.results().consumption().calories(), 2100000u);
        EXPECT_DOUBLE_EQ(week.results().distance().value().kilometers(), 0x012345 / 1000.0);
        EXPECT_EQ(week.results().zones().size(), 3u);
    }
    EXPECT_FALSE(weeks[0].incomplete());
    EXPECT_TRUE(weeks[1].incomplete());
    ASSERT_TRUE(weeks[0].targets().valid());
    EXPECT_EQ(weeks[0].targets().value().duration(), O::Duration(4u * 3600u, 0));
    // The recorded week has 4 exercises but no target for their number, so the target must read 0
    // and not pick up the 4.
    EXPECT_EQ(weeks[0].targets().value().exercises(), 0u);
    EXPECT_EQ(weeks[0].targets().value().consumption().calories(), 1800000u);
    EXPECT_EQ(weeks[0].feedback().value(), 2);
    // The copied record still holds target values and a feedback of 2; clearing the targeted flag
    // alone has to hide them.
    EXPECT_FALSE(weeks[1].targets().valid());
    EXPECT_FALSE(weeks[1].feedback().valid());

    // From here the log shows only what the repeated calls send, which must be nothing.
    unit->clearLog();
    EXPECT_EQ(&siskin.weeks(), &weeks);
    EXPECT_EQ(siskin.weeks().size(), 2u);
    EXPECT_TRUE(siskin.days().empty());
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(Siskins, TestsAreReadOnceAndAFailedReadKeepsNone) {
    auto& siskin = attach<O::Siskin::Monitor>(20682);
    // Commands with code 1, the test list, fail until the same call with false lifts it.
    unit->failCode(1);
    EXPECT_THROW(siskin.tests(), O::Connection::Exception);
    unit->failCode(1, false);
    // A successful but empty answer. It must not count as having been read, or the tests set next
    // would never be seen.
    EXPECT_TRUE(siskin.tests().empty());
    unit->setTests(
        {{{2011, 3, 1}, 45, 7, 30}, {{2011, 3, 8}, 47, 8, 0}, {{2011, 3, 15}, 49, 6, 5}});
    ASSERT_EQ(siskin.tests().size(), 3u); // none held: asked again
    EXPECT_EQ(siskin.tests()[2].index(), 49);
    unit->clearLog();
    // Three tests are held by now, so this call must be answered without an exchange.
    siskin.tests();
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(Siskins, TheCardioProgramIsReadEachTimeAndAStartTakesTwoGoals) {
    auto& siskin = attach<O::Siskin::Monitor>(20682);
    cw::Cardio stopped;
    stopped.days = 30;
    stopped.goal = 1;
    // Four bounds describe three zones: 100 to 120, 120 to 140 and 140 to 160.
    stopped.bounds = {100, 120, 140, 160};
    unit->setCardio(stopped);
    EXPECT_FALSE(siskin.program().active());
    // The bounds are set in the record, yet a stopped program must not report them as zones.
    EXPECT_TRUE(siskin.program().zones().empty()); // whatever else the reply holds

    cw::Cardio running = stopped;
    running.running = true;
    running.exercises = 12;
    running.kilocalories = {500, 700, 300}; // the unit counts whole kilocalories
    running.targetKilocalories = 65535; // the top of its 16 bits
    running.times = {{{1, 0, 0}, {2, 30, 0}, {0, 45, 10}}};
    unit->setCardio(running);
    O::Cardio::Program const& program = siskin.program();
    EXPECT_TRUE(program.active());
    // Goals count from zero, so the stored 1 is the second goal.
    EXPECT_EQ(program.goal(), O::Cardio::Second);
    EXPECT_EQ(program.exercises(), 12u);
    // Thirty days come to 2592000000 milliseconds, more than a signed 32-bit integer holds, hence
    // the long long factors.
    EXPECT_EQ(program.duration(), O::Duration(30LL * 86400000LL));
    // 65535 kilocalories become 65535000 calories, so the value must be widened before it is
    // multiplied.
    EXPECT_EQ(program.target().calories(), 65535000u);
    ASSERT_EQ(program.zones().size(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        // Adjoining zones share their boundary.
        EXPECT_EQ(program.zones()[i].limit().minimum().bpm(), 100 + 20 * i);
        EXPECT_EQ(program.zones()[i].limit().maximum().bpm(), 120 + 20 * i);
    }
    EXPECT_EQ(program.zones()[2].inside(), O::Duration(0u, 45, 10, 0));
    EXPECT_EQ(program.zones()[1].consumption().calories(), 700000u);
    // Two reads of the stopped program and one of the running one: each call to program() asked
    // the unit.
    EXPECT_EQ(unit->count(4), 3u);

    unit->clearLog();
    // The third goal is refused for a start, and the empty log shows that the refusal came before
    // anything was sent.
    EXPECT_THROW(siskin.program(true, false, O::Cardio::Third),
                 O::Exception::Argument<O::Cardio::Goal>);
    EXPECT_TRUE(unit->log().empty());
    // A stop may name the third goal; the payload below shows both flags as 0 and the goal as 2.
    siskin.program(false, false, O::Cardio::Third);
    ASSERT_EQ(unit->count(3), 1u);
    EXPECT_EQ(unit->log().front().payload, (orvodsim::Bytes{0, 0, 2}));
    // Read back from the unit, which shows that the program held from before the write was not
    // reused.
    EXPECT_FALSE(siskin.program().active());
    siskin.program(true, true, O::Cardio::Second);
    EXPECT_TRUE(siskin.program().active());
}

TEST_F(Siskins, TheWeightTravelsInTenthsOfAPound) {
    auto& siskin = attach<O::Siskin::Monitor>(20682);
    siskin.settings(SiskinWanted(154.3));
    // Copied, because the read further down adds to the log. That it is the first entry also shows
    // that a write does not read the settings beforehand.
    orvodsim::Logged const write = unit->log().front();
    ASSERT_EQ(write.code, 13u);
    ASSERT_EQ(write.payload.size(), 12u);
    // 154.3 pounds are 1543 tenths, 0x0607, sent with the low byte first: 07, then 06.
    EXPECT_EQ(write.payload[0], 0x07);
    EXPECT_EQ(write.payload[1], 0x06);
    EXPECT_EQ(write.payload[11], 0x06);
    O::User::Settings const& read = siskin.settings();
    // Compared with a tolerance, since 154.3 has no exact binary form and has been through a
    // conversion to tenths and back.
    EXPECT_NEAR(read.weight().value().value().pounds(), 154.3, 1e-9);
    EXPECT_EQ(read.hrmax().value().value(), 188);
    EXPECT_EQ(read.birthday().value().value(), O::Date(1984, 4, 12));
}

TEST_F(Siskins, AFailedUserWriteRestoresTheHeldSettings) {
    auto& siskin = attach<O::Siskin::Monitor>(20682);
    siskin.settings(SiskinWanted(170.0));
    // A reference to the monitor's own settings, so it shows what is held after the failure
    // without another read.
    O::User::Settings const& held = siskin.settings();
    // Code 13 is the settings write, the same code the weight test finds in the log.
    unit->failCode(13);
    EXPECT_THROW(siskin.settings(SiskinWanted(200.0)), O::Connection::Exception);
    // The 200 pounds were already in place when the exchange failed, so reading 170 here proves
    // that the old settings were put back.
    EXPECT_NEAR(held.weight().value().value().pounds(), 170.0, 1e-9);
}

TEST_F(Siskins, TheCountersAreAskedForEachTime) {
    auto& siskin = attach<O::Siskin::Monitor>(20682);
    siskin.counters();
    siskin.counters();
    // Code 8 is the counters command; two calls must give two exchanges.
    EXPECT_EQ(unit->count(8), 2u);
}

TEST_F(Siskins, TheClockIsRefusedBeforeSendingWhatTheUnitCannotHold) {
    // Needs release 20683: with an earlier one the monitor is no Watch, and the reference cast
    // would throw.
    auto& watch = dynamic_cast<O::Clock::Watch&>(attach<O::Siskin::Monitor>(20683));
    EXPECT_THROW(watch.datetime(O::DateTime(2100, 1, 1, 0, 0, 0)),
                 O::Exception::Argument<O::DateTime&>);
    // One second before the earliest time the clock can hold.
    EXPECT_THROW(watch.datetime(O::DateTime(1999, 12, 31, 23, 59, 59)),
                 O::Exception::Argument<O::DateTime&>);
    EXPECT_TRUE(unit->log().empty());
    // The very last second in range, which must still be accepted.
    watch.datetime(O::DateTime(2099, 1, 1, 23, 59, 59));
    EXPECT_EQ(unit->clock(), cw::packClock({2099, 1, 1}, {23, 59, 59}));
    unit->setClock({2011, 3, 10}, {18, 30, 5});
    EXPECT_EQ(watch.datetime().value(), O::DateTime(2011, 3, 10, 18, 30, 5));

    unit->clearLog();
    // 45 minutes are one and a half half-hours, which the unit cannot express.
    EXPECT_THROW(watch.dualtime(45LL * 60000), O::Exception::Abstract);
    // A whole number of half hours, but one more than fits in a day.
    EXPECT_THROW(watch.dualtime(86400000LL + 1800000), O::Exception::Abstract);
    EXPECT_TRUE(unit->log().empty());
    // 90 minutes travel as 3 half hours.
    watch.dualtime(90LL * 60000);
    EXPECT_EQ(unit->dualTime(), 3);
    // Exactly one day back, 48 half hours, is still inside the limit.
    watch.dualtime(-86400000LL);
    EXPECT_EQ(watch.dualtime().value(), -86400000LL);

    unit->failCode(29);
    EXPECT_THROW(watch.dualtime(1800000LL), O::Connection::Exception);
    // The failed write must not show: the offset is still the day back that was set before it.
    EXPECT_EQ(watch.dualtime().value(), -86400000LL);

    // What the unit answers outside the limits is refused as it is assigned,
    // and the held value stays.
    unit->setDualTime(50);
    EXPECT_THROW(watch.dualtime(), O::Exception::Argument<long long&>);
    // Once the unit answers within the limits again the read recovers: -2 half hours are -3600000
    // milliseconds.
    unit->setDualTime(-2);
    EXPECT_EQ(watch.dualtime().value(), -3600000LL);
    unit->setClock({1999, 12, 31}, {23, 0, 0});
    EXPECT_THROW(watch.datetime(), O::Exception::Argument<O::DateTime&>);
}

// These setters refuse whatever they are given, and the last line checks that none of the calls,
// getters included, sent anything.
TEST_F(Siskins, TheKeptClockSettingsTakeNoValueAndThereAreNoAlarms) {
    auto& watch = dynamic_cast<O::Clock::Watch&>(attach<O::Siskin::Monitor>(20683));
    EXPECT_THROW(watch.mode(O::Clock::Watch::Mode(1)),
                 O::Exception::Argument<O::Clock::Watch::Mode&>);
    EXPECT_THROW(watch.system(O::Clock::System(0)), O::Exception::Argument<O::Clock::System&>);
    EXPECT_THROW(watch.firstday(O::DayOfWeek(0)), O::Exception::Argument<O::DayOfWeek&>);
    // The value the mode was constructed with, not one that the setter would accept.
    EXPECT_EQ(watch.mode().value(), O::Clock::Watch::Mode(0));
    EXPECT_EQ(watch.alarms(), 0u);
    // With zero alarms, even index 0 is out of range.
    EXPECT_THROW(watch.alarm(0), O::Exception::OutOfRange<unsigned int>);
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(Siskins, AZoneTargetWriteReachesTheNextRead) {
    auto& trainer = dynamic_cast<O::Zone::Trainer&>(attach<O::Siskin::Monitor>(20683));
    unit->setZones({{{90, 109}, {110, 129}, {130, 170}}});
    // Valid only until the write below, which discards the held target; nothing may use this
    // reference after that.
    O::Zone::ZoneTarget const& first = trainer.target();
    ASSERT_EQ(first.zones().size(), 3u);
    EXPECT_EQ(first.zones()[1].limit().minimum().bpm(), 110);
    EXPECT_EQ(first.zones()[2].limit().maximum().bpm(), 170);

    using O::Heartrate::Sample;
    std::vector<O::Zone::Zone> zones;
    // Each zone ends one beat below the start of the next: 100 to 124, 125 to 149 and 150 to 174.
    for (unsigned char lower : {100, 125, 150})
        zones.emplace_back(O::Duration(), O::Limit<Sample>(Sample(lower), Sample(lower + 24)));
    trainer.target(O::Zone::ZoneTarget(zones));
    // Only the three lower limits and the last upper one are sent, so the limits between zones are
    // implied by the next zone's start.
    EXPECT_EQ(unit->zones(), (orvodsim::Bytes{100, 125, 150, 174}));
    // Before the write this limit was 110, so 125 shows that the read went back to the unit.
    EXPECT_EQ(trainer.target().zones()[1].limit().minimum().bpm(), 125);
}
