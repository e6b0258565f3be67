// The Wren's user settings against the emulator, for both generations: the
// seven reads and what they set, the limits, the seven writes of the first
// generation and the changed members alone of the second, and the restore
// of a failed write.
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/measure.h"
#include "liborvo/wren/tests/mounted.h"

using namespace WrenTest;

namespace {

// The common starting point of these tests, whose checks repeat its numbers. Gender 1 reads back
// as Female; the failed-write test shows 0 for Male.
wr::Person Athlete() {
    wr::Person p;
    p.pounds = 165;
    p.centimetres = 175;
    p.birthday = {1984, 4, 12};
    p.gender = 1;
    p.hrmax = 188;
    p.hrsit = 58;
    p.vo2max = 52;
    return p;
}

// A metric height is held as whole metres and the centimetres left over, so 1 m and 75 cm are put
// together again as 175.
unsigned WrenCentimeters(O::User::Settings const& s) {
    O::Height::Metric const& metric = s.height().value().value().metric();
    return metric.meters() * 100 + metric.centimeters();
}

// The imperial side is likewise split into feet and inches: 5 ft and 9 in give 69.
unsigned WrenInches(O::User::Settings const& s) {
    O::Height::Imperial const& imperial = s.height().value().value().imperial();
    return imperial.feet() * 12 + imperial.inches();
}

// The codes of the requests and of their read-backs, each request on its own.
std::vector<std::vector<unsigned>> Exchanges(std::vector<orvodsim::Logged> const& log) {
    std::vector<std::vector<unsigned>> exchanges;
    for (orvodsim::Logged const& logged : log) {
        // The request's own code comes first and its read-backs follow in order; a request without
        // any becomes a list of one. Nested lists show which request each read-back belongs to,
        // which the flat list from Codes() cannot.
        std::vector<unsigned> codes{logged.code};
        for (orvodsim::Bytes const& follower : logged.followers)
            codes.push_back(orvodsim::codeOf(follower));
        exchanges.push_back(codes);
    }
    return exchanges;
}

// Compared as a whole, so order and number both count. The write tests below tie 51 to the height,
// 49 to the weight, 56 to the birthday, 58 to the gender and 54 to the resting heart rate.
std::vector<unsigned> const SevenReads{51, 49, 56, 58, 53, 54, 64};

} // namespace

TEST_F(Mounted, FirstGenerationReadsSevenSettingsWithoutChangeTimes) {
    unit->setUser(Athlete(), orvodsim::Civil{2026, 11, 30, 19, 12, 0});
    O::Wren::Monitor& wren = attach(First);
    // The release alone decides which class is mounted: First must not give the MonitorMk2 that
    // the next test requires of Second.
    EXPECT_EQ(dynamic_cast<O::Wren::MonitorMk2*>(&wren), nullptr);
    O::User::Settings const& read = static_cast<O::User::Monitor&>(wren).settings();
    // The log has not been cleared since the unit was made, so an exact match also shows that
    // attaching logged no request of its own.
    EXPECT_EQ(Codes(), SevenReads);
    EXPECT_EQ(read.birthday().value().value(), O::Date(1984, 4, 12));
    EXPECT_EQ(read.gender().value().value(), O::Female);
    EXPECT_EQ(read.weight().value().value().pounds(), 165.0);
    // 175 cm is 68.9 in: the conversion adds the half inch that rounds
    // before the cut.
    EXPECT_EQ(WrenCentimeters(read), 175u);
    EXPECT_EQ(WrenInches(read), 69u);
    EXPECT_EQ(read.hrmax().value().value(), 188);
    EXPECT_EQ(read.hrsit().value().value(), 58);
    EXPECT_EQ(read.vo2max().value().value(), 52);
    // The unit was given a change time above, yet a first-generation read leaves the settings
    // unstamped and has no overall time either.
    EXPECT_FALSE(read.birthday().stamped());
    EXPECT_FALSE(read.touched().valid());
}

TEST_F(Mounted, SecondGenerationKeepsTheUnitsChangeTimes) {
    unit->setUser(Athlete(), orvodsim::Civil{2026, 11, 30, 19, 12, 0});
    O::Wren::Monitor& wren = attach(Second);
    ASSERT_NE(dynamic_cast<O::Wren::MonitorMk2*>(&wren), nullptr);
    O::User::Settings const& read = static_cast<O::User::Monitor&>(wren).settings();
    EXPECT_EQ(Codes(), SevenReads);
    O::DateTime const changed(2026, 11, 30, 19, 12, 0);
    EXPECT_EQ(read.height().timestamp(), changed);
    EXPECT_EQ(read.weight().timestamp(), changed);
    EXPECT_EQ(read.vo2max().timestamp(), changed);
    EXPECT_EQ(read.gender().value().value(), O::Female);
    EXPECT_EQ(read.touched().value(), changed);

    // A setting never changed on the unit has no change time to give.
    unit->setUser(Athlete());
    // Calling settings() again asks the unit again; an answer kept from the first read would still
    // carry the 19:12 stamp.
    EXPECT_EQ(static_cast<O::User::Monitor&>(wren).settings().hrsit().timestamp(), O::DateTime());
}

TEST_F(Mounted, AReadOutsideTheWrensLimitsFailsAndKeepsWhatCameBefore) {
    O::User::Monitor& user = attach(First);
    // A reference to the monitor's own settings, not a copy, so the effect of the later failed
    // read can be seen through it.
    O::User::Settings const& held = user.settings();
    wr::Person p = Athlete();
    p.hrmax = 99;
    unit->setUser(p);
    // The limit check on 99 fails inside the read, so its Argument arrives as the cause of a
    // connection exception. A read is not all or nothing: birthday and gender were already taken
    // over when the heart rate was refused.
    EXPECT_EQ(Cause([&] { user.settings(); }), "class Orvo::Exception::Argument<unsigned char &>");
    EXPECT_EQ(held.birthday().value().value(), O::Date(1984, 4, 12));
    EXPECT_EQ(held.gender().value().value(), O::Female);
    EXPECT_EQ(held.hrmax().value().value(), 190); // as the first read left it

    // A reply the unit marks failed fails the read as the connection.
    unit->failCode(49);
    EXPECT_THROW(user.settings(), O::Connection::Exception);
}

TEST_F(Mounted, FirstGenerationWritesAllSevenInTheUnitsOrder) {
    unit->setUser(Athlete());
    O::User::Monitor& user = attach(First);
    // A copy, so that editing it leaves the monitor's own settings alone until the write.
    O::User::Settings wanted = user.settings();
    wanted.hrsit(60);
    wanted.weight(O::Weight::Sample(170.6));
    unit->clearLog();
    // Two settings differ from what was read, but this generation sends all seven.
    user.settings(wanted);
    // Writing the birthday (57) or the gender (59) is followed by 64 and 53 besides its own value.
    // The writes that are read back with 53 and 64 alone, 40 and 65, come after both.
    EXPECT_EQ(Exchanges(unit->log()),
              (std::vector<std::vector<unsigned>>{{57, 56, 64, 53},
                                                  {59, 58, 64, 53},
                                                  {52, 51},
                                                  {50, 49},
                                                  {40, 53},
                                                  {55, 54},
                                                  {65, 64}}));
    std::vector<orvodsim::Logged> const log = unit->log();
    EXPECT_EQ(log[1].payload, orvodsim::Bytes{1});   // female
    EXPECT_EQ(log[2].payload, orvodsim::Bytes{175}); // centimetres
    // The weight travels as whole pounds in two bytes, low byte first. The fraction is cut, not
    // rounded: 170.6 is sent as 170.
    EXPECT_EQ(log[3].payload, (orvodsim::Bytes{170, 0}));
    wr::Person const kept = unit->user();
    EXPECT_EQ(kept.pounds, 170u);
    EXPECT_EQ(kept.hrsit, 60);
    EXPECT_EQ(kept.birthday.year, 1984);
}

TEST_F(Mounted, SecondGenerationWritesOnlyWhatChanged) {
    unit->setUser(Athlete());
    O::User::Monitor& user = attach(Second);
    O::User::Settings wanted = user.settings();
    unit->clearLog();
    // Settings written back just as they were read differ in nothing, so no request goes out. The
    // log stays empty and needs no second clearing before the next write.
    user.settings(wanted);
    EXPECT_TRUE(unit->log().empty());

    wanted.hrsit(61);
    user.settings(wanted);
    EXPECT_EQ(Exchanges(unit->log()), (std::vector<std::vector<unsigned>>{{55, 54}}));
    EXPECT_EQ(unit->user().hrsit, 61);
    // The unit stamped the change with its clock.
    EXPECT_EQ(user.settings().hrsit().timestamp(), O::DateTime(2010, 1, 1, 12, 0, 0));
}

TEST_F(Mounted, AWriteRefusedByTheLimitsSendsNothing) {
    for (std::uint32_t release : {First, Second}) {
        // Both monitors stay mounted in one simulator, so the second needs a key of its own. They
        // share the one emulated unit and its log.
        std::uint8_t const key = release == First ? 1 : 2;
        O::User::Monitor& user = attach(release, 0, 1, key);
        O::User::Settings const held = user.settings();
        unit->clearLog();
        // The object brings its own wide limits, so 241 fits its 0 to 255 and the settings can be
        // built. The refusal then has to come from the write. The height is borrowed from a real
        // read.
        O::User::Settings wide(
            O::Limited<O::Date>(O::Date(1984, 4, 12),
                                O::Limit<O::Date>(O::Date(1900, 1, 1), O::Date(2100, 1, 1))),
            O::Optional<O::Gender>(O::Male),
            O::Limited<O::Weight::Sample>(
                O::Weight::Sample(160.0),
                O::Limit<O::Weight::Sample>(O::Weight::Sample(1.0), O::Weight::Sample(999.0))),
            held.height().value(),
            O::Limited<unsigned char>(241, O::Limit<unsigned char>(0, 255)),
            O::Limited<unsigned char>(60, O::Limit<unsigned char>(0, 255)),
            O::Limited<unsigned char>(50, O::Limit<unsigned char>(0, 255)));
        // Here the Argument is thrown itself; a limit broken during a read comes wrapped in a
        // connection exception instead.
        EXPECT_THROW(user.settings(wide), O::Exception::Argument<O::User::Settings&>) << release;
        // The limits are checked before the first request, so the settings that are within them
        // are not sent either.
        EXPECT_TRUE(unit->log().empty()) << release;
    }
}

TEST_F(Mounted, AFailedWritePutsTheSettingsBackButTheUnitKeepsWhatWasSent) {
    unit->setUser(Athlete());
    O::User::Monitor& user = attach(Second);
    // The reference follows what the monitor holds through the failed write, while the copy below
    // carries the changes.
    O::User::Settings const& held = user.settings();
    O::User::Settings wanted = held;
    wanted.birthday(O::Date(1990, 6, 1));
    wanted.gender(O::Male);
    wanted.height(O::Height::Sample(O::Height::Metric(180), O::Height::Imperial(70)));
    wanted.weight(O::Weight::Sample(180.0));
    wanted.hrmax(180);
    // Code 50 writes the weight, the fourth of the five changed settings, so there are requests
    // before the failure and one left after it.
    unit->failCode(50);
    unit->clearLog();
    // A refusal by the unit has no inner exception, unlike a value outside the limits.
    EXPECT_EQ(Cause([&] { user.settings(wanted); }), "no cause");
    // The write stops at the failing request: the new maximum heart rate is never sent.
    EXPECT_EQ(Codes(), (std::vector<unsigned>{57, 59, 52, 50}));
    EXPECT_EQ(held.birthday().value().value(), O::Date(1984, 4, 12));
    EXPECT_EQ(held.weight().value().value().pounds(), 165.0);
    EXPECT_EQ(held.hrmax().value().value(), 188);
    EXPECT_EQ(WrenCentimeters(held), 175u);
    // Birthday, gender and height had reached the unit before the failure and are not taken back
    // there, so monitor and unit disagree until the settings are read again.
    wr::Person const unitHolds = unit->user();
    EXPECT_EQ(unitHolds.birthday.year, 1990);
    EXPECT_EQ(unitHolds.gender, 0);
    EXPECT_EQ(unitHolds.centimetres, 180);
    EXPECT_EQ(unitHolds.pounds, 165u);
    EXPECT_EQ(unitHolds.hrmax, 188);
}
