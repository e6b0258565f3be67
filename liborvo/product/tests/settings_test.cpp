// Product settings: `touched` from each constructor (the latest field
// time, also for the one from a plain state), the setters with and without
// a change time, optional fields that are never created or removed, and
// the all-or-nothing assignment with `touched` last.
#include "liborvo/product/settings.h"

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
using Orvo::DateTime;
using Orvo::Enum;
using Orvo::Limit;
using Orvo::Limited;
using Orvo::Optional;
using Orvo::Timestamped;
using Orvo::Detail::Restore;
using Orvo::Distance::Sample;
using Orvo::Product::Autolap;
using Orvo::Product::Buttons;
using Orvo::Product::Face;
using Orvo::Product::Keylock;
using Orvo::Product::Settings;

// Three times in rising order. Tests mostly stamp with the middle one, so a later change can move
// `touched` forward and an earlier one can try to move it back. Fixtures point at these constants,
// which live as long as the program.
DateTime const Jan2009(2009, 1, 1, 0, 0, 0);
DateTime const May2010(2010, 5, 1, 0, 0, 0);
DateTime const Jun2011(2011, 6, 15, 12, 0, 0);

// A null pointer builds the field without a time, which is not the same as an early time: such a
// field refuses a timed setter.
template <typename X>
Timestamped<X> At(X const& value, DateTime const* time) {
    return time ? Timestamped<X>(value, *time) : Timestamped<X>(value);
}

// The fields as a model builds them; `has` false leaves an optional part
// empty, `times` stamps fields (none where null).
struct Fields {
    Enum<Settings::State> state{Settings::Unlocked, {Settings::Unlocked, Settings::Locked}};
    // The length bounds are 0 and 10. The refused label of the setter table has 11 characters,
    // made only of the letters O, R and V, so it is the length that is refused.
    Limited<std::u16string> label{u"ORVO", 0, 10, u"ORV"};
    Enum<Settings::Units> units{Settings::Metric, {Settings::Metric, Settings::Imperial}};
    Enum<std::u16string> language{u"en", {u"de", u"en", u"fi"}};
    // The upper bound is excluded: the setter tests store 0 and 3 but have 4 refused.
    Limited<unsigned int> volume{1, Limit<unsigned int>(0, 4)};
    // ShowLabel is not among the allowed modes, which the refused face of the setter table relies
    // on. Consumption is present and off.
    Face face{Enum<Face::Mode>(Face::ShowDate, {Face::ShowDate, Face::ShowLogo}),
              std::set<Face::Component>{Face::Consumption}};
    Keylock keylock{Enum<Keylock::Type>(Keylock::Manual, {Keylock::Manual, Keylock::Automatic}),
                    Enum<Keylock::State>(Keylock::Disabled, {Keylock::Disabled, Keylock::Enabled})};
    Buttons buttons{Optional<bool>(true)};
    Autolap autolap{Enum<Autolap::State>(Autolap::Off, {Autolap::Off, Autolap::On}),
                    Limited<Sample>(Sample(1.0), Limit<Sample>(Sample(0.1), Sample(99.941)))};
    bool has[4] = {true, true, true, true}; // face, keylock, buttons, autolap
    // Indexed in the field order of Settings: state, label, units, language, volume, face,
    // keylock, buttons, autolap. The pointers are not owned, so the times must outlive the call
    // that builds the Settings.
    DateTime const* times[9] = {};

    // `i` indexes `has`, not `times`: the part with index i has its time at i + 5, so buttons are
    // 2 here and 7 there.
    template <typename T>
    Optional<T> part(T const& value, int i) const {
        return has[i] ? Optional<T>(value) : Optional<T>();
    }
    // An absent part is still passed to At with its time, so a field can carry a time while its
    // Optional is empty.
    Settings all() const {
        return Settings(At(state, times[0]), At(label, times[1]), At(units, times[2]),
                        At(language, times[3]), At(volume, times[4]), At(part(face, 0), times[5]),
                        At(part(keylock, 1), times[6]), At(part(buttons, 2), times[7]),
                        At(part(autolap, 3), times[8]));
    }
    // Every field with the time.
    Settings stamped(DateTime const& time) const {
        // The times are set in a copy, so this fixture keeps its own, and no pointer to the
        // parameter outlasts the call.
        Fields copy(*this);
        for (auto& t : copy.times)
            t = &time;
        return copy.all();
    }
};

// Compares values, times and `touched`, but not ranges or allowed sets. The checks do not stop at
// the first difference, so a broken rollback shows each field it left changed.
void ExpectSame(Settings const& a, Settings const& b) {
    // The first value() unwraps the Timestamped, the second the Enum or Limited inside it.
    auto same = [](auto const& x, auto const& y) {
        EXPECT_EQ(x.stamped(), y.stamped());
        EXPECT_EQ(x.timestamp(), y.timestamp());
        EXPECT_EQ(x.value().value(), y.value().value());
    };
    same(a.state(), b.state());
    same(a.label(), b.label());
    same(a.units(), b.units());
    same(a.language(), b.language());
    same(a.volume(), b.volume());
    // These fields may be empty, so the Optionals are compared whole instead of being unwrapped as
    // above.
    auto part = [](auto const& x, auto const& y) {
        EXPECT_EQ(x.stamped(), y.stamped());
        EXPECT_EQ(x.timestamp(), y.timestamp());
        EXPECT_TRUE(x.value() == y.value());
    };
    part(a.face(), b.face());
    part(a.keylock(), b.keylock());
    part(a.buttons(), b.buttons());
    part(a.autolap(), b.autolap());
    // `touched` is kept apart from the field times, so a rollback could restore the fields and
    // still leave it moved; it needs its own check.
    EXPECT_EQ(a.touched().valid(), b.touched().valid());
    EXPECT_EQ(a.touched().value(), b.touched().value());
}

TEST(ProductSettings, TouchedIsTheLatestTimeOfTheFieldsGiven) {
    using Make = std::function<Settings(Fields const&)>;
    // Each constructor with the indexes (in field order) of the fields it
    // takes with a time.
    struct Case {
        char const* what;
        Make make;
        // The indexes are those of Fields::times. A field the constructor takes without a time,
        // such as the plain state, is not listed.
        std::vector<int> stamped;
    } const cases[] = {
        {"all nine", [](Fields const& f) { return f.all(); }, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"plain state",
         [](Fields const& f) {
             return Settings(f.state, At(f.units, f.times[2]), At(f.language, f.times[3]),
                             At(f.part(f.face, 0), f.times[5]),
                             At(f.part(f.keylock, 1), f.times[6]),
                             At(f.part(f.buttons, 2), f.times[7]));
         },
         {2, 3, 5, 6, 7}},
        {"units, volume, face and autolap",
         [](Fields const& f) {
             return Settings(At(f.units, f.times[2]), At(f.volume, f.times[4]),
                             At(f.part(f.face, 0), f.times[5]),
                             At(f.part(f.autolap, 3), f.times[8]));
         },
         {2, 4, 5, 8}},
        {"label and face",
         [](Fields const& f) { return Settings(f.label, At(f.part(f.face, 0), f.times[5])); },
         {5}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Fields f;
        // No times are set yet, so a constructor given only unstamped fields must leave `touched`
        // empty rather than fill in a default time.
        EXPECT_FALSE(c.make(f).touched().valid());
        // One field at a time is stamped and the others cleared, so a constructor that overlooked
        // a single field's time would fail at that index. Stamping them together would hide it.
        for (int i : c.stamped) {
            for (auto& t : f.times)
                t = nullptr;
            f.times[i] = &May2010;
            Settings const one = c.make(f);
            ASSERT_TRUE(one.touched().valid()) << i;
            EXPECT_EQ(*one.touched(), May2010) << i;
        }
        // Now every listed field has a time and the last one the latest: for the label and face
        // constructor, index 5 gets Jan2009 and is then overwritten with Jun2011.
        for (int i : c.stamped)
            f.times[i] = &Jan2009;
        f.times[c.stamped.back()] = &Jun2011;
        EXPECT_EQ(*c.make(f).touched(), Jun2011);
    }

    Fields f;
    // This constructor takes plain values, so nothing is stamped. It has no volume or autolap
    // parameter, and those two stay at their defaults.
    Settings const plain(f.state, f.label, f.units, f.language, f.face, f.keylock, f.buttons);
    EXPECT_FALSE(plain.touched().valid());
    EXPECT_TRUE(plain.face().value().valid());
    EXPECT_TRUE(plain.buttons().value().valid());
    EXPECT_FALSE(plain.autolap().value().valid());
    // The default volume has no range, so it is not usable, although the field itself exists.
    EXPECT_FALSE(plain.volume().value().usable());
    EXPECT_FALSE(Settings().face().value().valid());
}

// One setter of each field, with and without a time, and a value refused.
struct Setter {
    char const* field;
    std::function<void(Settings&)> plain;
    std::function<void(Settings&, DateTime const&)> timed;
    std::function<void(Settings&)> refused;
    // Null marks a field with no value to refuse; the refusal test skips that entry.
    std::function<void(Abstract const*)> expect;
};

// The constants are static because the lambdas returned in the table use them after this function
// has ended. Static locals need no capture.
std::vector<Setter> Setters() {
    // Fits the fixture's face: ShowLogo is allowed there and Consumption is present, so it is
    // taken and changes both mode and component.
    static Face const logo(Enum<Face::Mode>(Face::ShowLogo, {Face::ShowLogo}),
                           Face::Components{{Face::Consumption, true}});
    // It has no components, so none can be missing from the target, and the refusal comes from the
    // mode.
    static Face const label(Enum<Face::Mode>(Face::ShowLabel, {Face::ShowLabel}));
    static Keylock const automatic(Enum<Keylock::Type>(Keylock::Automatic, {Keylock::Automatic}),
                                   Enum<Keylock::State>(Keylock::Enabled, {Keylock::Enabled}));
    static Buttons const quiet{Optional<bool>(false)};
    // 5.0 lies within the fixture's range of 0.1 to 99.941. This and the next object carry a wider
    // range of their own, 0 to 1000, so that both can be built.
    static Autolap const every5(
        Enum<Autolap::State>(Autolap::On, {Autolap::On}),
        Limited<Sample>(Sample(5.0), Limit<Sample>(Sample(0.0), Sample(1000.0))));
    // Valid in its own range, but 500.0 is beyond the fixture's 99.941. On is allowed there, so
    // the distance is what gets refused.
    static Autolap const every500(
        Enum<Autolap::State>(Autolap::On, {Autolap::On}),
        Limited<Sample>(Sample(500.0), Limit<Sample>(Sample(0.0), Sample(1000.0))));
    // The value is put into its own allowed set so that the object can be built; the fixture
    // allows only Manual and Automatic and refuses it.
    static Keylock::Type const odd = static_cast<Keylock::Type>(2);
    static Keylock const other(Enum<Keylock::Type>(odd, {odd}), Enum<Keylock::State>());
    // Plain and timed values all lie within the fixture's sets and ranges. Refused ones lie
    // outside: state and units 2 where 0 and 1 are allowed, language sv where de, en and fi are,
    // volume 4 where the range ends before 4.
    return {
        {"state", [](Settings& s) { s.state(Settings::Locked); },
         [](Settings& s, DateTime const& t) { s.state(Settings::Locked, t); },
         [](Settings& s) { s.state(static_cast<Settings::State>(2)); },
         ExpectRefusedAs<Settings::State, NotFound<Settings::State>>},
        {"label", [](Settings& s) { s.label(u"ROVO"); },
         [](Settings& s, DateTime const& t) { s.label(u"VOR", t); },
         [](Settings& s) { s.label(u"ORVOORVOORV"); },
         ExpectRefusedAs<std::u16string, OutOfRange<unsigned int>>},
        {"units", [](Settings& s) { s.units(Settings::Imperial); },
         [](Settings& s, DateTime const& t) { s.units(Settings::Imperial, t); },
         [](Settings& s) { s.units(static_cast<Settings::Units>(2)); },
         ExpectRefusedAs<Settings::Units, NotFound<Settings::Units>>},
        {"language", [](Settings& s) { s.language(u"fi"); },
         [](Settings& s, DateTime const& t) { s.language(u"de", t); },
         [](Settings& s) { s.language(u"sv"); },
         ExpectRefusedAs<std::u16string, NotFound<std::u16string>>},
        {"volume", [](Settings& s) { s.volume(0); },
         [](Settings& s, DateTime const& t) { s.volume(3, t); }, [](Settings& s) { s.volume(4); },
         ExpectRefusedAs<unsigned int, OutOfRange<unsigned int>>},
        {"face", [](Settings& s) { s.face(logo); },
         [](Settings& s, DateTime const& t) { s.face(logo, t); },
         [](Settings& s) { s.face(label); }, ExpectRefusedAs<Face, Argument<Face&>>},
        {"keylock", [](Settings& s) { s.keylock(automatic); },
         [](Settings& s, DateTime const& t) { s.keylock(automatic, t); },
         [](Settings& s) { s.keylock(other); }, ExpectRefusedAs<Keylock, Argument<Keylock&>>},
        {"buttons", [](Settings& s) { s.buttons(quiet); },
         [](Settings& s, DateTime const& t) { s.buttons(quiet, t); },
         [](Settings& s) {
             s.buttons(Buttons(Optional<bool>(true))); /* always taken */
         },
         nullptr},
        {"autolap", [](Settings& s) { s.autolap(every5); },
         [](Settings& s, DateTime const& t) { s.autolap(every5, t); },
         [](Settings& s) { s.autolap(every500); }, ExpectRefusedAs<Autolap, Argument<Autolap&>>},
    };
}

TEST(ProductSettings, SettersRefuseBeforeTheyStore) {
    for (Setter const& setter : Setters()) {
        if (!setter.expect)
            continue;
        SCOPED_TRACE(setter.field);
        Fields f;
        // Stamped, so that the comparison would also notice a refused setter that moved a field's
        // time or `touched`.
        Settings settings = f.stamped(May2010);
        Settings const before(settings);
        Thrown e = Throws([&] { setter.refused(settings); });
        setter.expect(e.get());
        ExpectSame(settings, before);
    }
    // The range's lower bound is taken.
    Fields f;
    // No times are needed here, since the plain setter does not touch them.
    Settings settings = f.all();
    settings.volume(0);
    EXPECT_EQ(settings.volume().value().value(), 0u);
}

TEST(ProductSettings, APartTheModelLacksIsNeverCreated) {
    Fields f;
    // stamped() gives even the empty parts a time, so the timed setters below are refused for the
    // missing part and not for a missing time.
    f.has[0] = f.has[1] = f.has[2] = f.has[3] = false;
    Settings settings = f.stamped(May2010);
    Settings const before(settings);
    // Face and buttons go through the plain setter, key lock and autolap through the timed one.
    // The expected cause is Access in both forms, because the value is tried before the time.
    struct Case {
        char const* what;
        std::function<void()> set;
        std::function<void(Abstract const*)> expect;
    } const cases[] = {
        {"face", [&] { settings.face(f.face); }, ExpectRefusedAs<Face, Access>},
        {"keylock", [&] { settings.keylock(f.keylock, Jun2011); },
         ExpectRefusedAs<Keylock, Access>},
        {"buttons", [&] { settings.buttons(f.buttons); }, ExpectRefusedAs<Buttons, Access>},
        {"autolap", [&] { settings.autolap(f.autolap, Jun2011); },
         ExpectRefusedAs<Autolap, Access>},
    };
    // The same object serves all four cases, which works because each refusal must leave it equal
    // to `before`.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Thrown e = Throws(c.set);
        c.expect(e.get());
        ExpectSame(settings, before);
    }
    EXPECT_FALSE(settings.keylock().value().valid());
}

TEST(ProductSettings, TimedSettersStampTheFieldAndMoveTouchedOnlyForward) {
    for (Setter const& setter : Setters()) {
        SCOPED_TRACE(setter.field);
        Fields f;
        Settings settings = f.stamped(May2010);
        // The first change is later than May2010 and moves `touched` to Jun2011; the second, dated
        // Jan2009, is accepted for the field but leaves `touched` where it was.
        setter.timed(settings, Jun2011);
        EXPECT_EQ(*settings.touched(), Jun2011);
        setter.timed(settings, Jan2009);
        EXPECT_EQ(*settings.touched(), Jun2011);
        // The plain setter changes the value only, so `touched` stays at Jun2011 even though the
        // value is newer.
        setter.plain(settings);
        EXPECT_EQ(*settings.touched(), Jun2011);
        // Only the field that was set may lose its May2010 stamp. The state stands for the others:
        // its time must differ from May2010 in its own round and be unchanged in the remaining
        // rounds.
        EXPECT_EQ(settings.state().timestamp() == May2010, std::string(setter.field) != "state");

        // Unstamped, the time is refused and the value put back.
        Settings unstamped = Fields().all();
        // The parts are all present here, so the value is accepted and the failure comes from the
        // time. For the label, ORVO becomes VOR and must be ORVO again afterwards.
        Settings const before(unstamped);
        Thrown e = Throws([&] { setter.timed(unstamped, May2010); });
        auto const* argument = dynamic_cast<Argument<DateTime&> const*>(e.get());
        ASSERT_NE(argument, nullptr) << NameOf(e.get());
        EXPECT_NE(dynamic_cast<Access const*>(argument->cause()), nullptr);
        ExpectSame(unstamped, before);
    }
}

TEST(ProductSettings, AssignmentNeverCreatesOrRemovesAPart) {
    // Which parts the target and the source have, per part: a failure when
    // only the source has it.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The target lacks part i and the source has all four, the combination that must be
        // refused. Both are fully stamped, so times play no part in the refusal.
        Fields t, s;
        t.has[i] = false;
        Settings target = t.stamped(May2010);
        Settings const before(target);
        Settings const source = s.stamped(Jun2011);
        Thrown e = Throws([&] { target = source; });
        Abstract const* cause = ExpectRefusalOf(e.get(), source);
        // A pointer dynamic_cast gives null on a mismatch, so this is true when the cause is the
        // refusal of any one of the four optional fields.
        bool const optional = dynamic_cast<Argument<Optional<Face>&> const*>(cause) ||
                              dynamic_cast<Argument<Optional<Keylock>&> const*>(cause) ||
                              dynamic_cast<Argument<Optional<Buttons>&> const*>(cause) ||
                              dynamic_cast<Argument<Optional<Autolap>&> const*>(cause);
        EXPECT_TRUE(optional) << NameOf(cause);
        ExpectSame(target, before);

        // Both empty: nothing to do; only the target holds one: it takes a
        // default part's values.
        s.has[i] = false;
        // With the part now missing on both sides the same target accepts the assignment, times
        // included, and `touched` follows the source to Jun2011.
        target = s.stamped(Jun2011);
        EXPECT_FALSE((i == 0   ? target.face().value().valid()
                      : i == 1 ? target.keylock().value().valid()
                      : i == 2 ? target.buttons().value().valid()
                               : target.autolap().value().valid()));
        EXPECT_EQ(*target.touched(), Jun2011);
    }
    Fields t, s;
    // Index 2 is the buttons. The target keeps its own, whose sound was on.
    s.has[2] = false;
    Settings target = t.stamped(May2010);
    target = s.stamped(Jun2011);
    ASSERT_TRUE(target.buttons().value().valid());
    // The fixture's buttons hold a sound, so the empty sound of default buttons is stored as false
    // rather than removing it.
    EXPECT_FALSE(*target.buttons().value().value().sound()) << "default buttons: sound off";
}

TEST(ProductSettings, AFailedAssignmentLeavesEveryFieldAndTouchedAsBefore) {
    // 9 is valid within 0 to 10 but not in the target's range, which ends before 4 is reached.
    // Plain assignment to the fixture would be refused for the same reason, hence Restore.
    Fields wide;
    Restore(wide.volume, Limited<unsigned int>(9, Limit<unsigned int>(0, 10)));
    Fields sv;
    Restore(sv.language, Enum<std::u16string>(u"sv", {u"sv"}));
    // This target allows only Off, while the source built from `on` below holds On.
    Fields t;
    Restore(t.autolap,
            Autolap(Enum<Autolap::State>(Autolap::Off, {Autolap::Off}),
                    Limited<Sample>(Sample(1.0), Limit<Sample>(Sample(0.1), Sample(99.941)))));
    Fields on;
    // The default fixture starts at Off and allows On, so the setter takes it.
    on.autolap.state(Autolap::On);
    struct Case {
        char const* what;
        Fields target;
        Settings source;
    } const cases[] = {
        {"volume beyond the target's range", Fields(), wide.stamped(Jun2011)},
        {"language the target lacks", Fields(), sv.stamped(Jun2011)},
        // The last field: every other one was already assigned.
        {"autolap state the target lacks", t, on.stamped(Jun2011)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Fields target_fields = c.target;
        // Target and source carry different times, May2010 and Jun2011, so a field whose time
        // alone was left behind would show as well as one whose value was.
        Settings target = target_fields.stamped(May2010);
        Settings const before(target);
        // Fields are assigned in order, so the cases fail at different depths: language is the
        // fourth field, volume the fifth and autolap the ninth. What was stored before the failing
        // field must be undone, and `touched`, which comes last, must still be May2010.
        Thrown e = Throws([&] { target = c.source; });
        EXPECT_NE(ExpectRefusalOf(e.get(), c.source), nullptr);
        ExpectSame(target, before);
    }
}

} // namespace
