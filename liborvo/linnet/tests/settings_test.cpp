// The Linnet's user settings and start-up logo against the emulator: what a
// read sets and what the Linnet's limits refuse, what a write sends and puts
// back, and the logo both ways with its follow-up debug exchange.
#include "liborvo/linnet/tests/mounted.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/bitmap.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/measure.h"

#include <functional>

using namespace LinnetTest;

namespace {

// Whether `call` throws a connection exception whose cause is a `Refusal`.
template <typename Refusal, typename Call>
bool RefusedWith(Call const& call) {
    // Only connection exceptions are caught; any other leaves the helper and fails the test. False
    // covers three outcomes: nothing thrown, a null cause, and a cause of another class.
    try {
        call();
    } catch (O::Connection::Exception const& e) {
        return dynamic_cast<Refusal const*>(e.cause()) != nullptr;
    }
    return false;
}

// The metric form is split into whole metres and remaining centimetres, so 178 is held as 1 and 78
// and joined again here.
unsigned Centimeters(O::User::Settings const& s) {
    O::Height::Metric const& metric = s.height().value().value().metric();
    return metric.meters() * 100 + metric.centimeters();
}

// The imperial form is split the same way: 70 inches are 5 * 12 + 10.
unsigned Inches(O::User::Settings const& s) {
    O::Height::Imperial const& imperial = s.height().value().value().imperial();
    return imperial.feet() * 12 + imperial.inches();
}

// A person in the unit's raw codes: year 84 is 1984, gender 1 is Female and activity 2 is High.
// The values all differ from one another, so a field taken from the wrong place shows up.
cw::Person Someone() {
    cw::Person p;
    p.pounds = 165;
    p.centimetres = 178;
    p.day = 12;
    p.month = 4;
    p.year = 84;
    p.gender = 1;
    p.activity = 2;
    p.vo2max = 52;
    p.hrmax = 188;
    p.hrsit = 58;
    return p;
}

// Settings with wide limits of their own, for a write to take.
O::User::Settings Wanted(O::Date const& birthday, double pounds, unsigned centimeters,
                         unsigned char hrmax) {
    using O::Height::Imperial;
    using O::Height::Metric;
    // These limits are wider than the Linnet's, so the settings can be built with values the
    // monitor itself must refuse.
    O::Height::Sample const low(Metric(10), Imperial(4)), high(Metric(250), Imperial(100));
    O::Height::Sample const height(
        Metric(centimeters),
        Imperial(static_cast<unsigned>(O::Height::Centimeters2Inches(centimeters))));
    return O::User::Settings(
        O::Limited<O::Date>(birthday, O::Limit<O::Date>(O::Date(1900, 1, 1), O::Date(2100, 1, 1))),
        O::Optional<O::Gender>(O::Female),
        O::Limited<O::Weight::Sample>(
            O::Weight::Sample(pounds),
            O::Limit<O::Weight::Sample>(O::Weight::Sample(1.0), O::Weight::Sample(1000.0))),
        O::Limited<O::Height::Sample>(height, O::Limit<O::Height::Sample>(low, high)),
        O::Limited<unsigned char>(hrmax, O::Limit<unsigned char>(0, 255)),
        O::Limited<unsigned char>(58, O::Limit<unsigned char>(0, 255)),
        O::Limited<unsigned char>(52, O::Limit<unsigned char>(0, 255)),
        O::Enum<O::Activity::Level>(O::Activity::High, {O::Activity::Low, O::Activity::Moderate,
                                                        O::Activity::High, O::Activity::Top}));
}

// A picture of `width` x `height` with a diagonal and the four corners set.
cw::Picture Drawn(unsigned width, unsigned height) {
    // Pixels are kept row by row, so x, y sits at y * width + x. The corners mark the extent and
    // the diagonal stops at the shorter side, which makes a shifted or cropped picture show.
    // Neither side may be 0, as width - 1 would wrap.
    cw::Picture p;
    p.width = width;
    p.height = height;
    p.dark.assign(width * height, false);
    for (unsigned y = 0; y < height && y < width; ++y)
        p.dark[y * width + y] = true;
    for (unsigned x : {0u, width - 1})
        for (unsigned y : {0u, height - 1})
            p.dark[y * width + x] = true;
    return p;
}

// Only the width is passed; the height follows from the number of pixels, so 400 of them at width
// 40 make 10 rows.
O::Logo::Monochrome AsMonochrome(cw::Picture const& p) {
    return O::Logo::Monochrome(p.width, p.dark);
}

} // namespace

TEST_F(Mounted, AUserReadSetsEveryFieldFromTheUnitsRecord) {
    unit->setUser(Someone());
    O::User::Monitor& user = attach();
    O::User::Settings const& read = user.settings();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{14}));
    EXPECT_EQ(read.birthday().value().value(), O::Date(1984, 4, 12));
    EXPECT_EQ(read.gender().value().value(), O::Female);
    EXPECT_EQ(read.weight().value().value().pounds(), 165.0);
    EXPECT_EQ(Centimeters(read), 178u);
    // 178 cm is 70.08 in: the conversion adds half an inch before the cut.
    EXPECT_EQ(Inches(read), 70u);
    EXPECT_EQ(read.hrmax().value().value(), 188);
    EXPECT_EQ(read.hrsit().value().value(), 58);
    EXPECT_EQ(read.vo2max().value().value(), 52);
    EXPECT_EQ(read.activity().value().value(), O::Activity::High);
    EXPECT_FALSE(read.touched().valid());
}

// The unit's record has only two digits for the year. 19 becomes 2019 and 21 becomes 1921; 20
// becomes 2020, a proper date that the birthday limit refuses. The refusal does not last: the next
// row reads well on the same monitor.
TEST_F(Mounted, TwoDigitBirthYearsBelow21AreThisCenturysAndTheLimitEndsBefore2020) {
    O::User::Monitor& user = attach();
    struct Case {
        int year;
        int full; // 0: refused
    };
    Case const cases[] = {{0, 2000}, {19, 2019}, {20, 0}, {21, 1921}, {99, 1999}};
    for (Case const& c : cases) {
        cw::Person p = Someone();
        p.year = c.year;
        unit->setUser(p);
        if (c.full) {
            EXPECT_EQ(user.settings().birthday().value().value(), O::Date(c.full, 4, 12)) << c.year;
        } else {
            EXPECT_TRUE(RefusedWith<O::Exception::Argument<O::Date&>>([&] { user.settings(); }))
                << c.year;
        }
    }
}

// A read assigns field by field and stops at the first one refused. Birthday and gender come
// before the weight and take their new values, while weight and height keep the old ones. Unlike
// after a failed write, nothing is put back.
TEST_F(Mounted, AReadRefusedByTheLimitsKeepsTheFieldsSetBeforeIt) {
    unit->setUser(Someone());
    O::User::Monitor& user = attach();
    // The monitor's own settings, which each read updates in place.
    O::User::Settings const& held = user.settings();

    cw::Person light = Someone(); // the weight comes third
    light.day = 13;
    light.gender = 0;
    light.pounds = 0;
    light.centimetres = 180;
    unit->setUser(light);
    EXPECT_TRUE(RefusedWith<O::Exception::Argument<O::Weight::Sample&>>([&] { user.settings(); }));
    EXPECT_EQ(held.birthday().value().value(), O::Date(1984, 4, 13));
    EXPECT_EQ(held.gender().value().value(), O::Male);
    EXPECT_EQ(held.weight().value().value().pounds(), 165.0);
    EXPECT_EQ(Centimeters(held), 178u);

    // The expected refusal is a template argument that differs from row to row, so each row
    // carries its own check as a function.
    struct Case {
        char const* what;
        std::function<void(cw::Person&)> change;
        std::function<bool()> refused;
    };
    Case const cases[] = {
        {"hrmax 255", [](cw::Person& p) { p.hrmax = 255; },
         [&] {
             return RefusedWith<O::Exception::Argument<unsigned char&>>([&] { user.settings(); });
         }},
        {"activity 4", [](cw::Person& p) { p.activity = 4; },
         [&] {
             return RefusedWith<O::Exception::Argument<O::Activity::Level&>>(
                 [&] { user.settings(); });
         }},
        {"212 cm", [](cw::Person& p) { p.centimetres = 212; },
         [&] {
             return RefusedWith<O::Exception::Argument<O::Height::Sample&>>(
                 [&] { user.settings(); });
         }},
    };
    for (Case const& c : cases) {
        // Each row starts from a valid person and spoils one field, so the type of the refusal
        // identifies that field.
        cw::Person p = Someone();
        c.change(p);
        unit->setUser(p);
        EXPECT_TRUE(c.refused()) << c.what;
    }
}

// A write goes out as code 13 with a code 14 read attached to it as a follower, so the log holds
// one entry and not two.
TEST_F(Mounted, AUserWriteSendsTheSettingsAndReadsThemBack) {
    O::User::Monitor& user = attach();
    // The weight of 165.7 tests the cut to whole pounds: 165 is sent, where rounding would give
    // 166.
    O::User::Settings const wanted = Wanted(O::Date(1984, 4, 12), 165.7, 178, 188);
    user.settings(wanted);
    std::vector<orvodsim::Logged> const log = unit->log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, 13u);
    EXPECT_EQ(log[0].secondary, 0u);
    ASSERT_EQ(log[0].followers.size(), 1u);
    EXPECT_EQ(log[0].followers[0], (orvodsim::Bytes{14, 0}));
    std::uint8_t flags = 0;
    cw::Person const sent = cw::unpackPersonWrite(log[0].payload, &flags);
    EXPECT_EQ(sent.pounds, 165u);
    EXPECT_EQ(sent.centimetres, 178u);
    EXPECT_EQ(sent.day, 12);
    EXPECT_EQ(sent.month, 4);
    EXPECT_EQ(sent.year, 84);
    EXPECT_EQ(sent.gender, 1);
    EXPECT_EQ(sent.activity, 2);
    EXPECT_EQ(sent.vo2max, 52);
    EXPECT_EQ(sent.hrmax, 188);
    EXPECT_EQ(sent.hrsit, 58);
    EXPECT_EQ(flags, 0x06);
    // The unit keeps it: a read gives it back.
    EXPECT_EQ(user.settings().weight().value().value().pounds(), 165.0);
}

// The two failures come at different points. Settings outside the limits are refused before
// anything is sent, as an argument exception and not a connection exception. When the unit fails
// the write, the request has gone out, and the held settings must end as they were before the
// call.
TEST_F(Mounted, AWriteOutsideTheLimitsSendsNothingAndAFailedOnePutsTheSettingsBack) {
    unit->setUser(Someone());
    O::User::Monitor& user = attach();
    O::User::Settings const& held = user.settings();
    // Drops the request of the first read, so that the empty log below speaks for the refused
    // write alone.
    unit->clearLog();

    O::User::Settings const young = Wanted(O::Date(2020, 1, 1), 165.0, 178, 188);
    EXPECT_THROW(user.settings(young), O::Exception::Argument<O::User::Settings&>);
    EXPECT_TRUE(unit->log().empty());
    EXPECT_EQ(held.birthday().value().value(), O::Date(1984, 4, 12));

    unit->failCode(13);
    // Birthday, weight, height and hrmax all differ from Someone's, so the checks below can tell a
    // restored value from a written one.
    O::User::Settings const heavy = Wanted(O::Date(1990, 1, 1), 200.0, 190, 170);
    // The unit answers with a failed record: no write is taken for done.
    EXPECT_EQ(Cause([&] { user.settings(heavy); }), "no cause");
    EXPECT_EQ(Codes(), (std::vector<unsigned>{13}));
    EXPECT_EQ(held.birthday().value().value(), O::Date(1984, 4, 12));
    EXPECT_EQ(held.weight().value().value().pounds(), 165.0);
    EXPECT_EQ(held.hrmax().value().value(), 188);
    EXPECT_EQ(Centimeters(held), 178u);
}

// The picture is stored centred in sixteen rows: ten rows leave 16 - 10 = 6 free, three above and
// three below, so it sits in rows 3 to 12. A read returns the whole field, not the picture's own
// height.
TEST_F(Mounted, ALogoReadGivesTheWholeSixteenRowFieldOfTheStoredWidth) {
    cw::Picture const stored = Drawn(40, 10);
    unit->setLogo(cw::packLogo(stored));
    O::Logo::Monitor& logo = attach();
    auto const& read = dynamic_cast<O::Logo::Monochrome const&>(logo.logo());
    ASSERT_EQ(read.width(), 40u);
    ASSERT_EQ(read.height(), 16u);
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 40; ++x) {
            // For y below 3 the unsigned y - 3 would wrap; testing inside first keeps at() from
            // being called with it.
            bool const inside = y >= 3 && y < 13;
            EXPECT_EQ(read.pixel(x, y), inside && stored.at(x, y - 3)) << x << "," << y;
        }
    // Every read asks the unit again.
    logo.logo();
    EXPECT_EQ(unit->count(12), 2u);

    orvodsim::Bytes wide(cw::kLogoLength, 0xFF);
    // The first byte is the stored width. The reply keeps its proper length, so the content alone
    // causes the refusal.
    wide[0] = 48; // wider than the field holds
    unit->setLogo(wide);
    EXPECT_TRUE(RefusedWith<O::Petrel::Corrupted>([&] { logo.logo(); }));
}

// A logo write is two exchanges: code 9 with the picture, carrying a code 12 read as its follower,
// then code 0 with no payload.
TEST_F(Mounted, ALogoWriteSendsThePictureCentredThenTheDebugExchange) {
    O::Logo::Monitor& logo = attach();
    cw::Picture const picture = Drawn(40, 10);
    logo.logo(AsMonochrome(picture));
    EXPECT_EQ(Codes(), (std::vector<unsigned>{9, 0}));
    EXPECT_EQ(unit->logo(), cw::packLogo(picture));
    std::vector<orvodsim::Logged> const log = unit->log();
    EXPECT_TRUE(log[1].payload.empty());
    ASSERT_EQ(log[0].followers.size(), 1u);
    EXPECT_EQ(log[0].followers[0], (orvodsim::Bytes{12, 0}));

    // Whatever the unit makes of the debug exchange, the logo is written.
    CurlewDevice::DebugAnswer const answers[] = {CurlewDevice::DebugAnswer::Failed,
                                                 CurlewDevice::DebugAnswer::Unanswered,
                                                 CurlewDevice::DebugAnswer::Answered};
    for (CurlewDevice::DebugAnswer answer : answers) {
        unit->setDebug(answer);
        cw::Picture const small = Drawn(5, 16);
        EXPECT_NO_THROW(logo.logo(AsMonochrome(small)));
        EXPECT_EQ(unit->logo(), cw::packLogo(small));
    }
    // One debug exchange comes from the first write and three from the loop, so a failed or
    // unanswered one is not repeated.
    EXPECT_EQ(unit->count(0), 4u);
}

TEST_F(Mounted, ALogoTheUnitCannotShowIsRefusedBeforeAnythingIsSent) {
    O::Logo::Monitor& logo = attach();
    // Each picture breaks one bound only: the first is a column too wide, the second a row too
    // high.
    O::Logo::Monochrome const wide(48, 8), high(47, 17);
    for (O::Logo::Monochrome const* refused : {&wide, &high}) {
        try {
            logo.logo(*refused);
            ADD_FAILURE() << "taken";
        } catch (O::Exception::Argument<O::Bitmap&> const& e) {
            // The exception refers to the caller's own bitmap. The monochrome refusal behind it
            // shows that the class was accepted and the picture was not.
            EXPECT_EQ(&e.value(), refused);
            EXPECT_NE(dynamic_cast<O::Exception::Argument<O::Logo::Monochrome&> const*>(e.cause()),
                      nullptr);
        }
    }

    // A bitmap of another class has no monochrome refusal behind it.
    struct Coloured : O::Bitmap {
        bool operator==(O::Bitmap const&) const override { return false; }
        bool operator!=(O::Bitmap const&) const override { return true; }
        Coloured* clone() const override { return new Coloured(*this); }
        // Four by four would fit, so the class is what gets this bitmap refused.
        unsigned int width() const override { return 4; }
        unsigned int height() const override { return 4; }
        unsigned int bpp() const override { return 24; }
    } const coloured;
    try {
        logo.logo(coloured);
        ADD_FAILURE() << "taken";
    } catch (O::Exception::Argument<O::Bitmap&> const& e) {
        EXPECT_EQ(&e.value(), &coloured);
        EXPECT_EQ(e.cause(), nullptr);
    }
    EXPECT_TRUE(unit->log().empty());

    // A failed write sends no debug exchange.
    unit->failCode(9);
    // This size is accepted, so the write goes out and the unit fails it. The lone code 9 shows
    // that code 0 follows only a write that succeeded.
    EXPECT_EQ(Cause([&] { logo.logo(O::Logo::Monochrome(3, 3)); }), "no cause");
    EXPECT_EQ(Codes(), (std::vector<unsigned>{9}));
}

// The Linnet offers the logo interface, so both lock calls must answer: setting throws for the
// argument at position 0, and getting gives a value that is not usable. Neither asks the unit.
TEST_F(Mounted, TheLinnetHasNoLogoLock) {
    O::Logo::Monitor& logo = attach();
    auto const locked = static_cast<O::Logo::Monitor::Lock>(1);
    try {
        logo.lock(locked);
        ADD_FAILURE() << "taken";
    } catch (O::Exception::Argument<O::Logo::Monitor::Lock&> const& e) {
        EXPECT_EQ(e.value(), locked);
        EXPECT_EQ(e.position(), 0u);
    }
    EXPECT_FALSE(logo.lock().usable());
    EXPECT_TRUE(unit->log().empty());
}
