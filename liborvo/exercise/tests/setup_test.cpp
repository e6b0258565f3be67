// Exercise setups: which kinds a device's setup supports, the setters that
// switch a setup to one kind and put back what they changed when a later
// step is refused, the all-or-nothing assignment, and the race-pace result.
#include "liborvo/exercise/setup.h"
#include "liborvo/phase/tests/phases.h"
#include "liborvo/racepace/result.h"
#include "liborvo/system/tests/thrown.h"
#include "liborvo/system/text/charset.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Date;
using Orvo::Duration;
using Orvo::Limit;
using Orvo::Limited;
using Orvo::Optional;
using Orvo::Phase::Loop;
using Orvo::Phase::Program;
using Orvo::Text::Paragraph;
using Km = Orvo::Distance::Sample;
using Bytes = std::vector<unsigned char>;
// Named through its namespace: a test fixture has a member called Setup.
namespace Ex = Orvo::Exercise;

// Dates of this century, 2024-01-01 to begin with.
Limited<Date> Century() {
    return Limited<Date>(Date(2024, 1, 1), Limit<Date>(Date(2000, 1, 1), Date(2100, 1, 1)));
}

// A phase program of 1 to 4 phases, loops repeating at most 5 times.
Program Phases() {
    return Program(Limit<unsigned int>(1, 4), 5, PhaseTemplate());
}

struct Device {
    bool racepace = true;
    bool distance = true;
};

// A device's setup template: up to 4 identifier bytes, names of up to 8
// letters and digits, 5 x 14 description, dates of this century, 1 s to
// 10 h, 0.1 to 100 km (or no distance), and as asked a race-pace flag. The
// duration is 0, outside its own limit, as a model builds it unchecked.
Ex::Setup Template(Device const& device = Device()) {
    return Ex::Setup(Limited<Bytes>(Limit<unsigned int>(0, 4), Bytes()),
                     Limited<std::u16string>(8u, Orvo::Unicode::Alphanumeric()),
                     Paragraph(5, 14, Orvo::Unicode::Alphanumeric()), Century(),
                     Limited<Duration>(Limit<Duration>(Seconds(1), Seconds(36000))),
                     Limited<Km>(device.distance ? Limit<Km>(Km(0.1), Km(100.0)) : Limit<Km>()),
                     device.racepace ? Optional<bool>(false) : Optional<bool>(), Phases());
}

// The fields a refusal must leave alone.
void ExpectSame(Ex::Setup const& a, Ex::Setup const& b) {
    EXPECT_EQ(a.type(), b.type());
    EXPECT_EQ(a.identifier().value(), b.identifier().value());
    EXPECT_EQ(a.name().value(), b.name().value());
    EXPECT_EQ(a.description().text(), b.description().text());
    EXPECT_TRUE(a.date().value() == b.date().value());
    EXPECT_EQ(a.duration().value(), b.duration().value());
    EXPECT_EQ(a.distance().value(), b.distance().value());
    EXPECT_EQ(a.racepace().valid(), b.racepace().valid());
    EXPECT_EQ(a.racepace().value(), b.racepace().value());
    EXPECT_EQ(a.interval().valid(), b.interval().valid());
    EXPECT_EQ(a.interval().value().targets(), b.interval().value().targets());
}

TEST(ExerciseSetup, SupportsWhatTheDeviceOffers) {
    struct Case {
        char const* what;
        Ex::Setup setup;
        bool standard, racepace, interval;
    };
    Case const cases[] = {
        {"default", Ex::Setup(), false, false, false},
        {"full", Template(), true, true, true},
        {"no race pace", Template({false, true}), true, false, true},
        {"no distance", Template({true, false}), true, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.setup.supports(Ex::Setup::Standard), c.standard);
        EXPECT_EQ(c.setup.supports(Ex::Setup::RacePace), c.racepace);
        EXPECT_EQ(c.setup.supports(Ex::Setup::Interval), c.interval);
        EXPECT_FALSE(c.setup.supports(Ex::Setup::None));
        EXPECT_FALSE(c.setup.supports(Ex::Setup::Type(7)));
        EXPECT_EQ(c.setup.type(), Ex::Setup::None);
    }
    EXPECT_FALSE(Ex::Setup().interval().valid());
    EXPECT_FALSE(Ex::Setup().racepace().valid());
    EXPECT_TRUE(Template({false, false}).interval().valid()) << "a built setup always has one";
}

TEST(ExerciseSetup, KindSettersSwitchTheSetup) {
    Ex::Setup s = Template();
    s.racepace(Seconds(1800), Km(5.0));
    EXPECT_EQ(s.type(), Ex::Setup::RacePace);
    EXPECT_TRUE(s.racepace().value());

    Program program = Phases();
    program.targets(3);
    program.link(2, Loop(0, 2));
    s.interval(program, Seconds(2400), Km(8.0));
    EXPECT_EQ(s.type(), Ex::Setup::Interval);
    EXPECT_FALSE(s.racepace().value()) << "an interval setup is no race-pace one";
    EXPECT_EQ(s.interval().value().visits(1), 2u);
    EXPECT_EQ(s.distance().value(), Km(8.0));

    s.racepace(Seconds(1800), Km(5.0));
    s.standard(Seconds(600));
    EXPECT_EQ(s.type(), Ex::Setup::Standard);
    EXPECT_FALSE(s.racepace().value());
    EXPECT_EQ(s.duration().value(), Seconds(600));

    Ex::Setup plain = Template({false, true});
    plain.standard(Seconds(600));
    EXPECT_EQ(plain.type(), Ex::Setup::Standard);
    EXPECT_FALSE(plain.racepace().valid()) << "an absent flag stays absent";
}

TEST(ExerciseSetup, RefusedKindSettersPutBackWhatTheyChanged) {
    Duration const tooLong = Seconds(36000);
    Km const tooFar(100.0);
    Program tooMany(Limit<unsigned int>(1, 8), 5, PhaseTemplate());
    tooMany.targets(6);
    struct Case {
        char const* what;
        Device device;
        std::function<void(Ex::Setup&)> set;
        std::function<Abstract const*(Abstract const*)> refusal;
    };
    auto of = [](auto const& operand) {
        return [&operand](Abstract const* e) { return ExpectRefusalOf(e, operand); };
    };
    // Setting the race-pace flag refers to the setup's own constant.
    auto flag = [](Abstract const* e) {
        auto const* argument = dynamic_cast<Argument<bool&> const*>(e);
        EXPECT_NE(argument, nullptr) << NameOf(e);
        return argument ? argument->cause() : nullptr;
    };
    auto access = [](Abstract const* cause) {
        EXPECT_NE(dynamic_cast<Access const*>(cause), nullptr) << NameOf(cause);
    };
    Case const cases[] = {
        {"standard, duration", {}, [&](Ex::Setup& s) { s.standard(tooLong); }, of(tooLong)},
        {"race pace, duration",
         {},
         [&](Ex::Setup& s) { s.racepace(tooLong, Km(5.0)); },
         of(tooLong)},
        {"race pace, distance",
         {},
         [&](Ex::Setup& s) { s.racepace(Seconds(60), tooFar); },
         of(tooFar)},
        {"race pace, no race pace",
         {false, true},
         [&](Ex::Setup& s) { s.racepace(Seconds(60), Km(5.0)); },
         [&](Abstract const* e) {
             Abstract const* cause = flag(e);
             access(cause);
             return cause;
         }},
        {"interval, distance",
         {},
         [&](Ex::Setup& s) { s.interval(Phases(), Seconds(60), tooFar); },
         of(tooFar)},
        {"interval, program",
         {},
         [&](Ex::Setup& s) { s.interval(tooMany, Seconds(60), Km(5.0)); },
         [&](Abstract const* e) {
             // The held program's own refusal, wrapped once more.
             Abstract const* cause = ExpectRefusalOf(e, tooMany);
             EXPECT_NE(ExpectRefusalOf(cause, tooMany), nullptr);
             return cause;
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The template's duration 0 lies outside its own limit, and is put
        // back as it was all the same.
        Ex::Setup s = Template(c.device);
        Ex::Setup const before(s);
        Thrown e = Throws([&] { c.set(s); });
        EXPECT_NE(c.refusal(e.get()), nullptr) << "a refusal carries its cause";
        ExpectSame(s, before);
        EXPECT_EQ(s.duration().value(), Duration());
    }
}

TEST(ExerciseSetup, ValueSettersRefuseOverTheValue) {
    Ex::Setup s = Template();
    Bytes const bytes(5, 0xAB);
    std::u16string const name = u"NAME WITH BLANKS";
    Paragraph const text(1, 40, {u'a'}, u"aaaaaaaaaaaaaaaaaaaa");
    Date const date(1999, 12, 31);
    EXPECT_NE(ExpectRefusalOf(Throws([&] { s.identifier(bytes); }).get(), bytes), nullptr);
    EXPECT_NE(ExpectRefusalOf(Throws([&] { s.name(name); }).get(), name), nullptr);
    EXPECT_NE(ExpectRefusalOf(Throws([&] { s.description(text); }).get(), text), nullptr);
    EXPECT_NE(ExpectRefusalOf(Throws([&] { s.date(date); }).get(), date), nullptr);
    ExpectSame(s, Template());

    s.identifier({1, 2, 3, 4});
    s.name(u"Tempo");
    s.description(Paragraph(2, 9, Orvo::Unicode::Alphanumeric(), u"Easy\nHard"));
    s.date(Date(2024, 5, 1));
    EXPECT_EQ(s.identifier().value(), Bytes({1, 2, 3, 4}));
    EXPECT_EQ(s.description().text(), u"Easy\nHard");
    EXPECT_EQ(s.description().columns(), 14u) << "the device's box stays";
}

TEST(ExerciseSetup, AssignmentIsAllOrNothing) {
    Ex::Setup standard = Template();
    standard.identifier({7});
    standard.name(u"Long");
    standard.racepace(Seconds(1200), Km(4.0));
    standard.standard(Seconds(3600));

    // A set setup onto an unset one: a Standard source brings duration and
    // distance, not its race-pace flag or program.
    Ex::Setup s = Template();
    Program held = Phases();
    held.targets(2);
    s.interval(held, Seconds(60), Km(1.0));
    s.standard(Seconds(60));
    Ex::Setup fresh = Template();
    fresh = standard;
    EXPECT_EQ(fresh.type(), Ex::Setup::Standard);
    EXPECT_EQ(fresh.name().value(), u"Long");
    EXPECT_EQ(fresh.duration().value(), Seconds(3600));
    EXPECT_EQ(fresh.distance().value(), Km(4.0));
    EXPECT_FALSE(fresh.racepace().value());

    Ex::Setup keepsProgram = s;
    keepsProgram = standard;
    EXPECT_EQ(keepsProgram.interval().value().targets(), 2u)
        << "a Standard source brings no program";

    // An unset setup never overwrites a set one.
    Ex::Setup const unset = Template();
    Ex::Setup const before(s);
    s = unset;
    ExpectSame(s, before);

    // An interval source brings its program, checked by the held one.
    Ex::Setup interval = Template();
    Program three = Phases();
    three.targets(3);
    three.link(1, Loop(1, 4));
    interval.interval(three, Seconds(900), Km(3.0));
    fresh = interval;
    EXPECT_EQ(fresh.type(), Ex::Setup::Interval);
    EXPECT_EQ(fresh.interval().value().visits(1), 4u);

    // A refusal anywhere puts every field back, the ones taken before it too.
    Ex::Setup wide = Template();
    wide.identifier({9, 9});
    wide.racepace(Seconds(100), Km(1.0));
    Ex::Setup narrow(Limited<Bytes>(Limit<unsigned int>(0, 4), Bytes()),
                     Limited<std::u16string>(2u, Orvo::Unicode::Alphanumeric()),
                     Paragraph(5, 14, Orvo::Unicode::Alphanumeric()), Century(),
                     Limited<Duration>(Limit<Duration>(Seconds(1), Seconds(36000))),
                     Limited<Km>(Limit<Km>(Km(0.1), Km(100.0))), Optional<bool>(false), Phases());
    narrow.identifier({1});
    narrow.standard(Seconds(5));
    wide.name(u"Tempo");
    Ex::Setup const kept(narrow);
    Thrown e = Throws([&] { narrow = wide; });
    EXPECT_NE(ExpectRefusalOf(e.get(), wide), nullptr);
    ExpectSame(narrow, kept);
    EXPECT_EQ(narrow.identifier().value(), Bytes({1}));

    // A race-pace source onto a setup without race pace.
    Ex::Setup noRace = Template({false, true});
    noRace.standard(Seconds(5));
    Ex::Setup const noRaceBefore(noRace);
    wide.name(u"Te");
    EXPECT_NE(ExpectRefusalOf(Throws([&] { noRace = wide; }).get(), wide), nullptr);
    ExpectSame(noRace, noRaceBefore);
}

TEST(RacePaceResult, OffsetIsOptionalAndAssignedFirst) {
    using Orvo::RacePace::Result;
    Result const plain(Seconds(1500), Km(5.0));
    EXPECT_FALSE(plain.offset().valid());
    Result const behind(Seconds(1500), Km(5.0), -5000LL);
    EXPECT_EQ(*behind.offset(), -5000);
    EXPECT_FALSE(Result().offset().valid());
    EXPECT_EQ(*Result(Seconds(1), Km(1.0), Optional<long long>(7LL)).offset(), 7);

    // An offset cannot fill a result that has none: nothing changes.
    Result target(Seconds(60), Km(1.0));
    Thrown e = Throws([&] { target = behind; });
    Abstract const* cause = ExpectRefusalOf(e.get(), behind);
    EXPECT_NE(dynamic_cast<Argument<Optional<long long>&> const*>(cause), nullptr) << NameOf(cause);
    EXPECT_EQ(target.duration(), Seconds(60));
    EXPECT_EQ(target.distance(), Km(1.0));

    Result holding(Seconds(60), Km(1.0), 0LL);
    holding = behind;
    EXPECT_EQ(*holding.offset(), -5000);
    EXPECT_EQ(holding.duration(), Seconds(1500));
    holding = plain;
    EXPECT_EQ(*holding.offset(), 0) << "an absent offset gives the default";
}

} // namespace
