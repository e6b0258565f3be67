// User settings: `touched` from every constructor, the setters with and
// without a change time (the value put back when a field keeps no time),
// what each setter refuses, and the all-or-nothing assignment.
#include "liborvo/user/settings.h"

#include "liborvo/system/restore.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
// Replaces a field of a model's fixture, limits and sets included (an
// assignment would keep the old ones).
using Orvo::Date;
using Orvo::DateTime;
using Orvo::Enum;
using Orvo::Gender;
using Orvo::Limit;
using Orvo::Limited;
using Orvo::Optional;
using Orvo::Timestamped;
using Orvo::Activity::Level;
using Orvo::Detail::Restore;
using Orvo::User::Settings;
namespace Height = Orvo::Height;
namespace Weight = Orvo::Weight;

using Bytes = std::vector<unsigned char>;

// Checks construction, setters and assignment of the settings against a fixture with known limits.
// Fields builds a Settings whose fields each have a time or none, and ExpectSame compares two of
// them to show that a refused call left nothing behind. Setters gives, for each field, a plain, a
// timed and a refused call with the check of what was thrown, and four of the tests loop over that
// table. The three dates serve as earlier (2009), current (2010) and later (2011) times, so their
// order matters to the expected results.
DateTime const May2010(2010, 5, 1, 0, 0, 0);
DateTime const Jan2009(2009, 1, 1, 0, 0, 0);
DateTime const Jun2011(2011, 6, 15, 12, 0, 0);

// Both units come from the same number. The inches are whole and rounded down, multiplied first so
// that integer division loses less: 180 gives 18000 / 254 = 70. Neighbouring heights can share the
// inches, as 89 and 90 both give 35, and then differ in the metric part only.
Height::Sample Centimeters(unsigned int cm) {
    return Height::Sample(Height::Metric(cm), Height::Imperial(cm * 100 / 254));
}

// Lets one call cover both kinds of field: a null pointer builds the field without a time, which
// is a different state from having an old time, since such a field refuses one later.
template <typename X>
Timestamped<X> At(X const& value, DateTime const* time) {
    return time ? Timestamped<X>(value, *time) : Timestamped<X>(value);
}

// The fields as a model builds them, each with the time given (none where
// null).
struct Fields {
    // For the birthday, weight and heart rate limits here the lower bound is accepted and the
    // upper one refused. So 2100-01-01 itself is already out of range, and hrmax runs from 100 to
    // 240.
    Limited<Date> birthday{Date(1980, 2, 29), Limit<Date>(Date(1920, 1, 1), Date(2100, 1, 1))};
    Optional<Gender> gender{Orvo::Male};
    Limited<Weight::Sample> weight{
        Weight::Sample(150.0), Limit<Weight::Sample>(Weight::Sample(44.0), Weight::Sample(439.1))};
    Limited<Height::Sample> height{Centimeters(180),
                                   Limit<Height::Sample>(Centimeters(90), Centimeters(212))};
    Limited<unsigned char> hrmax{190, Limit<unsigned char>(100, 241)};
    Limited<unsigned char> hrsit{60, Limit<unsigned char>(15, 91)};
    Limited<unsigned char> vo2max{45, Limit<unsigned char>(10, 96)};
    Enum<Level> activity{Orvo::Activity::Moderate,
                         {Orvo::Activity::Low, Orvo::Activity::Moderate, Orvo::Activity::High}};
    // The set holds capitals only, so a lower-case name of fitting length is refused for its
    // characters, and a name of nine capitals for its length.
    Limited<std::u16string> name{u"ANNA", 0, 8, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
    // The limit is on the number of bytes, and unlike the value ranges above it includes its
    // maximum: four bytes are accepted, five refused.
    Limited<Bytes> identifier{Limit<unsigned int>(1, 4), Bytes{1, 2}};

    // A model without a gender setting.
    bool genderless = false;
    // Times by field, in field order (after `touched`).
    DateTime const* times[10] = {};

    // The index into times is the position in the ten-field constructor, 0 for birthday to 9 for
    // identifier. Tests set times by these numbers, so the order here must not change alone.
    Settings all() const {
        // Stands for the gender of a model without one. It can still be given a time, so a
        // genderless object can be fully stamped and refuse the gender itself, not the time.
        Optional<Gender> const none;
        return Settings(At(birthday, times[0]), At(genderless ? none : gender, times[1]),
                        At(weight, times[2]), At(height, times[3]), At(hrmax, times[4]),
                        At(hrsit, times[5]), At(vo2max, times[6]), At(activity, times[7]),
                        At(name, times[8]), At(identifier, times[9]));
    }
    // Every field with the time.
    Settings stamped(DateTime const& time) const {
        // Works on a copy so that the fixture keeps its own times. The copy's pointers refer to
        // the caller's time and end with this call.
        Fields copy(*this);
        for (auto& t : copy.times)
            t = &time;
        return copy.all();
    }
};

// Every field of two settings, values, presence and times, and `touched`.
void ExpectSame(Settings const& a, Settings const& b) {
    // Generic because each field has its own type. It covers presence and time only; the values
    // are compared one by one below, since gender has one value() layer less than the ranged
    // fields.
    auto same = [](auto const& x, auto const& y) {
        EXPECT_EQ(x.stamped(), y.stamped());
        EXPECT_EQ(x.timestamp(), y.timestamp());
    };
    EXPECT_EQ(a.touched().valid(), b.touched().valid());
    EXPECT_EQ(a.touched().value(), b.touched().value());
    same(a.birthday(), b.birthday());
    EXPECT_EQ(a.birthday().value().value(), b.birthday().value().value());
    same(a.gender(), b.gender());
    EXPECT_EQ(a.gender().value(), b.gender().value());
    same(a.weight(), b.weight());
    EXPECT_EQ(a.weight().value().value(), b.weight().value().value());
    // Shows that a rollback also brings back the range, not just the value. Weight is the field
    // for which a failing assignment below comes with a wider range.
    EXPECT_EQ(a.weight().value().limit().maximum(), b.weight().value().limit().maximum());
    same(a.height(), b.height());
    EXPECT_EQ(a.height().value().value(), b.height().value().value());
    same(a.hrmax(), b.hrmax());
    EXPECT_EQ(a.hrmax().value().value(), b.hrmax().value().value());
    same(a.hrsit(), b.hrsit());
    EXPECT_EQ(a.hrsit().value().value(), b.hrsit().value().value());
    same(a.vo2max(), b.vo2max());
    EXPECT_EQ(a.vo2max().value().value(), b.vo2max().value().value());
    same(a.activity(), b.activity());
    EXPECT_EQ(a.activity().value().value(), b.activity().value().value());
    same(a.name(), b.name());
    EXPECT_EQ(a.name().value().value(), b.name().value().value());
    same(a.identifier(), b.identifier());
    EXPECT_EQ(a.identifier().value().value(), b.identifier().value().value());
}

TEST(UserSettings, TouchedIsTheLatestFieldTimeOfEachTimestampedConstructor) {
    Fields f;
    using Make = std::function<Settings(Fields const&)>;
    // The overload is picked at compile time by the number of arguments, so each constructor needs
    // its own lambda; std::function then gives them one type for the table of cases.
    Make const six = [](Fields const& f) {
        return Settings(At(f.birthday, f.times[0]), At(f.gender, f.times[1]),
                        At(f.weight, f.times[2]), At(f.height, f.times[3]), At(f.hrmax, f.times[4]),
                        At(f.hrsit, f.times[5]));
    };
    Make const seven = [](Fields const& f) {
        return Settings(At(f.birthday, f.times[0]), At(f.gender, f.times[1]),
                        At(f.weight, f.times[2]), At(f.height, f.times[3]), At(f.hrmax, f.times[4]),
                        At(f.hrsit, f.times[5]), At(f.vo2max, f.times[6]));
    };
    Make const eight = [](Fields const& f) {
        return Settings(At(f.birthday, f.times[0]), At(f.gender, f.times[1]),
                        At(f.weight, f.times[2]), At(f.height, f.times[3]), At(f.hrmax, f.times[4]),
                        At(f.hrsit, f.times[5]), At(f.vo2max, f.times[6]),
                        At(f.activity, f.times[7]));
    };
    Make const ten = [](Fields const& f) { return f.all(); };
    struct Case {
        char const* what;
        Make make;
        int fields; // how many fields the constructor takes
    } const cases[] = {{"six", six, 6}, {"seven", seven, 7}, {"eight", eight, 8}, {"ten", ten, 10}};

    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // f is shared by the cases, and the previous one left times in it; without clearing them,
        // the object meant to have none would be stamped.
        for (auto& t : f.times)
            t = nullptr;
        Settings const none = c.make(f);
        EXPECT_FALSE(none.touched().valid());
        EXPECT_FALSE(none.hrmax().stamped());

        // One field's time alone, for each field the constructor takes;
        // fields it does not take stay default without a time.
        for (int i = 0; i < c.fields; ++i) {
            for (auto& t : f.times)
                t = nullptr;
            // With a single time set, a constructor that leaves field i out of its search for the
            // latest time ends with an empty touched, and the ASSERT below stops before it is
            // dereferenced.
            f.times[i] = &May2010;
            Settings const one = c.make(f);
            ASSERT_TRUE(one.touched().valid()) << i;
            EXPECT_EQ(*one.touched(), May2010) << i;
        }
        // The latest of several, wherever it sits.
        for (auto& t : f.times)
            t = &Jan2009;
        // Puts the latest time at the last field, then, once that is set back to 2009, at the
        // first. A search that simply took the first or the last time would fail one of the two
        // checks.
        f.times[c.fields - 1] = &Jun2011;
        f.times[0] = &May2010;
        EXPECT_EQ(*c.make(f).touched(), Jun2011);
        f.times[c.fields - 1] = &Jan2009;
        EXPECT_EQ(*c.make(f).touched(), May2010);
    }

    for (auto& t : f.times)
        t = &May2010;
    // All ten times are set, but this constructor takes only the first six fields. The rest must
    // stay unstamped, and vo2max has no usable value because it never got a range.
    Settings const six_only = six(f);
    EXPECT_FALSE(six_only.vo2max().stamped());
    EXPECT_FALSE(six_only.name().stamped());
    EXPECT_FALSE(six_only.vo2max().value().usable());
}

TEST(UserSettings, PlainConstructorsKeepNoTimes) {
    Fields f;
    // The checks after the loop use positions in this array: 1 is the form with name and
    // identifier, 3 the one with activity, 4 the default constructor.
    Settings const built[] = {
        Settings(f.birthday, f.gender, f.weight, f.height),
        Settings(f.birthday, f.gender, f.weight, f.height, f.name, f.identifier),
        Settings(f.birthday, f.gender, f.weight, f.height, f.hrmax, f.hrsit, f.vo2max),
        Settings(f.birthday, f.gender, f.weight, f.height, f.hrmax, f.hrsit, f.vo2max, f.activity),
        Settings(),
    };
    for (Settings const& s : built) {
        EXPECT_FALSE(s.touched().valid());
        EXPECT_FALSE(s.birthday().stamped());
        EXPECT_FALSE(s.identifier().stamped());
    }
    EXPECT_EQ(built[1].name().value().value(), u"ANNA");
    EXPECT_FALSE(built[1].hrmax().value().usable());
    EXPECT_EQ(built[3].activity().value().value(), Orvo::Activity::Moderate);
    EXPECT_FALSE(built[4].gender().value().valid());
}

// One setter of each field, with the value it refuses.
struct Setter {
    char const* field;
    std::function<void(Settings&)> plain;
    std::function<void(Settings&, DateTime const&)> timed;
    // Must fail under the limits of Fields. For gender it is the same call as plain, so the test
    // has to make the model genderless for it to be refused.
    std::function<void(Settings&)> refused;
    // Checks what the refusal threw.
    std::function<void(Abstract const*)> expect;
};

// The values sit on the edges where they can: hrmax 100 and hrsit 15 are minimums, vo2max 95 is
// the last accepted value and 96 the first refused. Each timed value differs from the one in
// Fields, so a value that was not put back shows up.
std::vector<Setter> Setters() {
    // Static because the lambda that uses it is called after this function has returned; it also
    // needs no capture that way.
    static Bytes const fiveBytes{1, 2, 3, 4, 5};
    return {
        {"birthday", [](Settings& s) { s.birthday(Date(1990, 1, 1)); },
         [](Settings& s, DateTime const& t) { s.birthday(Date(1990, 1, 1), t); },
         [](Settings& s) { s.birthday(Date(2100, 1, 1)); },
         ExpectRefusedAs<Date, OutOfRange<Date>>},
        {"gender", [](Settings& s) { s.gender(Orvo::Female); },
         [](Settings& s, DateTime const& t) { s.gender(Orvo::Female, t); },
         // Refused by settings of a model without a gender setting.
         [](Settings& s) { s.gender(Orvo::Female); }, ExpectRefusedAs<Gender, Access>},
        {"weight", [](Settings& s) { s.weight(Weight::Sample(160.0)); },
         [](Settings& s, DateTime const& t) { s.weight(Weight::Sample(160.0), t); },
         [](Settings& s) { s.weight(Weight::Sample(439.1)); },
         ExpectRefusedAs<Weight::Sample, OutOfRange<Weight::Sample>>},
        {"height", [](Settings& s) { s.height(Centimeters(170)); },
         [](Settings& s, DateTime const& t) { s.height(Centimeters(170), t); },
         [](Settings& s) { s.height(Centimeters(89)); },
         ExpectRefusedAs<Height::Sample, OutOfRange<Height::Sample>>},
        {"hrmax", [](Settings& s) { s.hrmax(100); },
         [](Settings& s, DateTime const& t) { s.hrmax(150, t); }, [](Settings& s) { s.hrmax(241); },
         ExpectRefusedAs<unsigned char, OutOfRange<unsigned char>>},
        {"hrsit", [](Settings& s) { s.hrsit(15); },
         [](Settings& s, DateTime const& t) { s.hrsit(50, t); }, [](Settings& s) { s.hrsit(14); },
         ExpectRefusedAs<unsigned char, OutOfRange<unsigned char>>},
        {"vo2max", [](Settings& s) { s.vo2max(95); },
         [](Settings& s, DateTime const& t) { s.vo2max(50, t); }, [](Settings& s) { s.vo2max(96); },
         ExpectRefusedAs<unsigned char, OutOfRange<unsigned char>>},
        {"activity", [](Settings& s) { s.activity(Orvo::Activity::High); },
         [](Settings& s, DateTime const& t) { s.activity(Orvo::Activity::Low, t); },
         [](Settings& s) { s.activity(Orvo::Activity::Top); },
         ExpectRefusedAs<Level, NotFound<Level>>},
        {"name", [](Settings& s) { s.name(u"BERT"); },
         [](Settings& s, DateTime const& t) { s.name(u"CARL", t); },
         [](Settings& s) { s.name(u"ANNABELLA"); },
         ExpectRefusedAs<std::u16string, OutOfRange<unsigned int>>},
        {"identifier", [](Settings& s) { s.identifier(Bytes{9}); },
         [](Settings& s, DateTime const& t) {
             // Four bytes, the longest identifier the limit takes.
             s.identifier(Bytes{7, 7, 7, 7}, t);
         },
         [](Settings& s) { s.identifier(fiveBytes); },
         ExpectRefusedAs<Bytes, OutOfRange<unsigned int>>},
    };
}

TEST(UserSettings, EverySetterRefusesBeforeItStores) {
    Fields f;
    for (Setter const& setter : Setters()) {
        SCOPED_TRACE(setter.field);
        Fields model;
        // Compared as a std::string because == on two char pointers would compare addresses, not
        // text.
        if (std::string(setter.field) == "gender")
            model.genderless = true;
        // Stamped so that the comparison after the refusal would also notice a moved time, not
        // just a changed value.
        Settings settings = model.stamped(May2010);
        Settings const before(settings);
        Thrown e = Throws([&] { setter.refused(settings); });
        setter.expect(e.get());
        ExpectSame(settings, before);
    }
    // The bounds of a range: the minimum is taken, the maximum refused;
    // a name character outside the set is refused as such.
    Settings settings = f.all();
    settings.hrmax(100);
    EXPECT_EQ(settings.hrmax().value().value(), 100);
    // Four characters fit the length limit, so what refuses here can only be the character set.
    // The outer exception names the type of the value, and its cause tells which rule was broken.
    Thrown e = Throws([&] { settings.name(u"anna"); });
    auto const* argument = dynamic_cast<Argument<std::u16string&> const*>(e.get());
    ASSERT_NE(argument, nullptr) << NameOf(e.get());
    EXPECT_NE(dynamic_cast<Unsupported<char16_t> const*>(argument->cause()), nullptr);
    EXPECT_EQ(settings.name().value().value(), u"ANNA");
}

TEST(UserSettings, PlainSettersMoveNoTime) {
    Fields f;
    for (Setter const& setter : Setters()) {
        SCOPED_TRACE(setter.field);
        Settings settings = f.stamped(Jan2009);
        // Moves touched to 2010 while birthday stays at 2009. With two different times, a plain
        // setter that wrote either of them would be noticed.
        settings.hrsit(20, May2010);
        setter.plain(settings);
        EXPECT_EQ(*settings.touched(), May2010);
        EXPECT_EQ(settings.birthday().timestamp(), Jan2009);
    }
}

TEST(UserSettings, TimedSettersStampTheFieldAndMoveTouchedOnlyForward) {
    Fields f;
    for (Setter const& setter : Setters()) {
        SCOPED_TRACE(setter.field);
        Settings settings = f.stamped(May2010);
        Settings const before(settings);
        setter.timed(settings, Jun2011);
        EXPECT_EQ(*settings.touched(), Jun2011);

        // An earlier time changes the field's time, not `touched`.
        setter.timed(settings, Jan2009);
        EXPECT_EQ(*settings.touched(), Jun2011);
    }
    Settings settings = f.stamped(May2010);
    // The field takes the older time of 2009, while touched and the time of hrmax stay at 2010.
    settings.vo2max(50, Jan2009);
    EXPECT_EQ(settings.vo2max().value().value(), 50);
    EXPECT_EQ(settings.vo2max().timestamp(), Jan2009);
    EXPECT_EQ(*settings.touched(), May2010);
    EXPECT_EQ(settings.hrmax().timestamp(), May2010);
}

TEST(UserSettings, AFieldWithoutATimeRefusesOneAndKeepsItsValue) {
    Fields f;
    for (Setter const& setter : Setters()) {
        SCOPED_TRACE(setter.field);
        Settings settings = f.all(); // no field has a time
        Settings const before(settings);
        Thrown e = Throws([&] { setter.timed(settings, May2010); });
        auto const* argument = dynamic_cast<Argument<DateTime&> const*>(e.get());
        ASSERT_NE(argument, nullptr) << NameOf(e.get());
        EXPECT_EQ(argument->position(), 0u);
        // Compares addresses: the exception refers to the very time object the caller passed, not
        // to a copy.
        EXPECT_EQ(&argument->value(), &May2010);
        EXPECT_NE(dynamic_cast<Access const*>(argument->cause()), nullptr);
        // The value had been accepted before the time was refused. For hrmax, 150 was stored over
        // 190, and 190 must be back.
        ExpectSame(settings, before);
        EXPECT_FALSE(settings.touched().valid());
    }
    // Where the value itself is refused, that refusal comes first.
    Settings settings = f.all();
    // This field would refuse the time as well, but 241 is out of range and is checked first, so
    // the exception is over unsigned char and not DateTime.
    EXPECT_THROW(settings.hrmax(241, May2010), Argument<unsigned char&>);
}

TEST(UserSettings, AssignmentCopiesValuesAndTimesWithinTheTargetsRules) {
    Fields f;
    Settings target = f.stamped(Jan2009);
    Fields g;
    // The source range of 0 to 255 is wider than the target's 100 to 241, and 170 lies in both.
    // The value can therefore be taken while the ranges still differ, which the checks below need.
    Restore(g.hrmax, Limited<unsigned char>(170, Limit<unsigned char>(0, 255)));
    Restore(g.name, Limited<std::u16string>(u"BO", 0, 20, u"BO"));
    g.times[4] = &Jun2011;
    // Leaves out 4, the index of hrmax, which has the later time. That makes 2011 the source's
    // touched, and the target must take it over.
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9})
        g.times[i] = &May2010;
    Settings const source = g.all();
    target = source;
    EXPECT_EQ(*target.touched(), Jun2011);
    EXPECT_EQ(target.hrmax().value().value(), 170);
    EXPECT_EQ(target.hrmax().timestamp(), Jun2011);
    // The target keeps its own range and characters.
    EXPECT_EQ(target.hrmax().value().limit().minimum(), 100);
    EXPECT_EQ(target.name().value().value(), u"BO");
    // The source allowed 20 characters; the target still allows 8.
    EXPECT_EQ(target.name().value().limit().maximum(), 8u);
    EXPECT_EQ(target.birthday().timestamp(), May2010);
}

TEST(UserSettings, AFailedAssignmentLeavesEveryFieldAsBefore) {
    Fields f;
    struct Case {
        char const* what;
        std::function<Settings()> source;
        bool genderless; // the target's model has no gender setting
    } const cases[] = {
        // A model with a wider weight range.
        {"weight beyond the target's range",
         [] {
             Fields wide;
             // 500.0 is valid for this source but above the target's 439.1. The refusal comes at
             // the third field, after touched, birthday and gender were assigned.
             Restore(wide.weight,
                     Limited<Weight::Sample>(
                         Weight::Sample(500.0),
                         Limit<Weight::Sample>(Weight::Sample(33.0), Weight::Sample(600.0))));
             return wide.stamped(Jun2011);
         },
         false},
        // The last field fails, after all others were assigned.
        {"identifier too long",
         [] {
             Fields longer;
             Restore(longer.identifier, Limited<Bytes>(Limit<unsigned int>(0, 16), Bytes(10, 1)));
             return longer.stamped(Jun2011);
         },
         false},
        {"gender into settings without one",
         [] {
             Fields some;
             return some.stamped(Jun2011);
         },
         true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Fields t;
        if (c.genderless)
            t.genderless = true;
        // The target needs times of its own, otherwise touched would refuse the source first and
        // the field under test would never be reached.
        Settings target = t.stamped(May2010);
        Settings const before(target);
        Settings const source = c.source();
        Thrown e = Throws([&] { target = source; });
        EXPECT_NE(ExpectRefusalOf(e.get(), source), nullptr);
        ExpectSame(target, before);
    }

    // A target that keeps no times takes no settings that have them, and
    // `touched` is the first thing that says so.
    Settings untimed = f.all();
    Settings const before(untimed);
    // Built from the same fixture as the target, so the values all fit and the times alone can
    // cause the refusal.
    Settings const timed = f.stamped(May2010);
    Thrown e = Throws([&] { untimed = timed; });
    Abstract const* cause = ExpectRefusalOf(e.get(), timed);
    // Optional<DateTime> is the type of touched itself, so this cause shows that the assignment
    // stopped there, before the first field.
    EXPECT_NE(dynamic_cast<Argument<Optional<DateTime>&> const*>(cause), nullptr) << NameOf(cause);
    ExpectSame(untimed, before);
}

} // namespace
