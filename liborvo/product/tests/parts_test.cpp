// The parts of the product settings: the watch face and its components,
// the key lock, the button sound and the automatic lap: their setters,
// their equality (values only, empty sound as off) and their all-or-nothing
// assignments, each failure leaving the target as it was.
#include "liborvo/product/autolap.h"
#include "liborvo/product/buttons.h"
#include "liborvo/product/face.h"
#include "liborvo/product/keylock.h"

#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Enum;
using Orvo::Limit;
using Orvo::Limited;
using Orvo::Optional;
using Orvo::Distance::Sample;
using Orvo::Product::Autolap;
using Orvo::Product::Buttons;
using Orvo::Product::Face;
using Orvo::Product::Keylock;

// A component no name is given to, as a model may have.
Face::Component const Other = static_cast<Face::Component>(7);

// ShowUserName is left out on purpose: the setter test uses it as a mode that must be refused. The
// value 1 has no named enumerator, and the set holds four entries, which the assignment test
// counts.
Enum<Face::Mode> Modes(Face::Mode mode) {
    return Enum<Face::Mode>(
        mode, {Face::ShowDate, static_cast<Face::Mode>(1), Face::ShowLogo, Face::ShowLabel});
}

// A null cause fails here too, since dynamic_cast of a null pointer gives null. EXPECT lets the
// test go on to its next checks.
template <typename Cause>
void ExpectCause(Abstract const* e) {
    EXPECT_NE(dynamic_cast<Cause const*>(e), nullptr) << NameOf(e);
}

TEST(ProductFace, ComponentsArePresentOrRefused) {
    // Built from a set of components rather than a map, the face has each listed component present
    // but switched off.
    Face const logo(Modes(Face::ShowLogo), std::set<Face::Component>{Face::Consumption});
    EXPECT_TRUE(logo.present(Face::Consumption));
    EXPECT_FALSE(logo.active(Face::Consumption));

    // With no components given, asking for Consumption and switching it both throw NotFound, while
    // present() simply answers false.
    Face bare(Modes(Face::ShowDate));
    EXPECT_FALSE(bare.present(Face::Consumption));
    // The two lambdas have different types, so each is wrapped in std::function to share one
    // initializer list.
    for (auto const& use : {std::function<void()>([&] { bare.active(Face::Consumption); }),
                            std::function<void()>([&] { bare.set(Face::Consumption, true); })}) {
        Thrown e = Throws(use);
        auto const* missing = dynamic_cast<NotFound<Face::Component> const*>(e.get());
        ASSERT_NE(missing, nullptr) << NameOf(e.get());
        EXPECT_EQ(missing->value(), Face::Consumption);
    }
    // The refused set() must not have added an entry on its way to the throw.
    EXPECT_TRUE(bare.components().empty());

    // Working on a copy keeps `logo` as the reference: after the switch the faces differ only in
    // Consumption, on against off.
    Face face(logo);
    face.set(Face::Consumption, true);
    EXPECT_TRUE(face.active(Face::Consumption));
    EXPECT_NE(face, logo);

    // A mode with no name passes through where the model allows it.
    face.mode(static_cast<Face::Mode>(1));
    EXPECT_EQ(face.mode().value(), 1u);
    Face::Mode const name = Face::ShowUserName;
    Thrown e = Throws([&] { face.mode(name); });
    ExpectCause<NotFound<Face::Mode>>(ExpectRefusalOf(e.get(), name));
    // The refused ShowUserName leaves the mode taken before it, 1, in place.
    EXPECT_EQ(face.mode().value(), 1u);
}

TEST(ProductFace, EqualityComparesValuesNotAllowedModes) {
    // Both faces share this map, so `a` and `b` differ only in their allowed modes, four against
    // one, and must still be equal.
    Face::Components const on{{Face::Consumption, true}};
    Face const a(Modes(Face::ShowLabel), on);
    Face const b(Enum<Face::Mode>(Face::ShowLabel, {Face::ShowLabel}), on);
    EXPECT_EQ(a, b);
    // Each of these faces departs from `a` in one respect: Consumption off, no components, or
    // another mode.
    EXPECT_NE(a, Face(Modes(Face::ShowLabel), Face::Components{{Face::Consumption, false}}));
    EXPECT_NE(a, Face(Modes(Face::ShowLabel)));
    EXPECT_NE(a, Face(Modes(Face::ShowDate), on));
}

TEST(ProductFace, AssignmentNeedsEveryComponentThenCopiesTheMap) {
    // The source's only component, Consumption, is one the target has, so the assignment goes
    // through even though the target also has Other.
    Face target(Modes(Face::ShowDate), Face::Components{{Face::Consumption, false}, {Other, true}});
    Face const source(Modes(Face::ShowLogo), Face::Components{{Face::Consumption, true}});
    target = source;
    EXPECT_EQ(target, source);
    EXPECT_FALSE(target.present(Other)) << "components only the target had are dropped";
    // The target keeps its own modes.
    EXPECT_EQ(target.mode().variations().size(), 4u);

    // Each source breaks one condition only. In the first, ShowLabel is allowed by the target, so
    // only the missing component can refuse; in the second, the component is there and only the
    // mode can.
    struct Case {
        char const* what;
        Face source;
        bool notFoundComponent; // else the mode is refused
    } const cases[] = {
        {"a component the target lacks",
         Face(Modes(Face::ShowLabel), Face::Components{{Face::Consumption, true}, {Other, false}}),
         true},
        {"a mode the target does not allow",
         Face(Enum<Face::Mode>(Face::ShowUserName, {Face::ShowUserName}),
              Face::Components{{Face::Consumption, true}}),
         false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh target for each case, starting at ShowDate, so that a mode left behind by a
        // half-done assignment would show.
        Face face(Modes(Face::ShowDate), std::set<Face::Component>{Face::Consumption});
        Face const before(face);
        Thrown e = Throws([&] { face = c.source; });
        Abstract const* cause = ExpectRefusalOf(e.get(), c.source);
        if (c.notFoundComponent) {
            auto const* missing = dynamic_cast<NotFound<Face::Component> const*>(cause);
            ASSERT_NE(missing, nullptr) << NameOf(cause);
            EXPECT_EQ(missing->value(), Other);
        } else {
            ExpectCause<Argument<Enum<Face::Mode>&>>(cause);
        }
        EXPECT_EQ(face, before);
        EXPECT_EQ(face.mode().value(), Face::ShowDate) << "the mode was put back";
    }
}

TEST(ProductKeylock, AssignmentKeepsTheTargetsChoices) {
    // The source's sets hold just its own two values, so whether they are taken depends on the
    // target's sets alone.
    Keylock const automatic(Enum<Keylock::Type>(Keylock::Automatic, {Keylock::Automatic}),
                            Enum<Keylock::State>(Keylock::Enabled, {Keylock::Enabled}));
    struct Case {
        char const* what;
        std::set<Keylock::Type> types;
        std::set<Keylock::State> states;
    } const cases[] = {
        {"type", {Keylock::Manual}, {Keylock::Disabled, Keylock::Enabled}},
        // The type is taken first and must be put back.
        {"state after the type", {Keylock::Manual, Keylock::Automatic}, {Keylock::Disabled}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Manual and Disabled are in the sets of both cases, so the target itself is valid. The
        // first case then lacks Automatic, the second lacks Enabled.
        Keylock target(Enum<Keylock::Type>(Keylock::Manual, c.types),
                       Enum<Keylock::State>(Keylock::Disabled, c.states));
        Thrown e = Throws([&] { target = automatic; });
        EXPECT_NE(ExpectRefusalOf(e.get(), automatic), nullptr);
        // In the second case Automatic is allowed and was already stored when Enabled was refused,
        // so finding Manual here proves the rollback.
        EXPECT_EQ(target.type().value(), Keylock::Manual);
        EXPECT_EQ(target.state().value(), Keylock::Disabled);
    }

    Keylock target(Enum<Keylock::Type>(Keylock::Manual, {Keylock::Manual, Keylock::Automatic}),
                   Enum<Keylock::State>(Keylock::Disabled, {Keylock::Disabled, Keylock::Enabled}));
    target = automatic;
    EXPECT_EQ(target, automatic) << "equal values, whatever the sets";
    EXPECT_EQ(target.type().variations().size(), 2u);

    // A default key lock has no allowed states, so even a named one such as Enabled is refused,
    // with NotFound beneath the Argument.
    Thrown e = Throws([&] { Keylock().state(Keylock::Enabled); });
    auto const* argument = dynamic_cast<Argument<Keylock::State&> const*>(e.get());
    ASSERT_NE(argument, nullptr) << NameOf(e.get());
    ExpectCause<NotFound<Keylock::State>>(argument->cause());
}

TEST(ProductButtons, AnEmptySoundIsOffAndCannotBeSet) {
    // A default object holds no sound at all, which differs from holding false, yet equality
    // treats the two alike.
    Buttons const none;
    Buttons const off{Optional<bool>(false)};
    Buttons const on{Optional<bool>(true)};
    EXPECT_EQ(none, off);
    EXPECT_NE(none, on);

    Buttons silent;
    Thrown e = Throws([&] { silent.sound(true); });
    auto const* argument = dynamic_cast<Argument<bool&> const*>(e.get());
    ASSERT_NE(argument, nullptr) << NameOf(e.get());
    ExpectCause<Access>(argument->cause());
    // The refusal must not have created a sound in the empty object.
    EXPECT_FALSE(silent.sound().valid());

    // A sound cannot be given to buttons without one; one with a sound
    // takes "off" from buttons without.
    e = Throws([&] { silent = on; });
    // Assignment reports the sound field's own refusal as cause, unlike the setter above, whose
    // cause is Access itself.
    ExpectCause<Argument<Optional<bool>&>>(ExpectRefusalOf(e.get(), on));
    EXPECT_FALSE(silent.sound().valid());
    Buttons loud(on);
    loud = none;
    // Taking from an empty source writes false into the held sound instead of emptying it. The
    // assertion guards the dereference that follows.
    ASSERT_TRUE(loud.sound().valid());
    EXPECT_FALSE(*loud.sound());
}

TEST(ProductAutolap, SettersAndAssignmentKeepTheRange) {
    // The range includes its minimum and excludes its maximum: below, 99.941 is refused and 0.1 is
    // taken.
    Limit<Sample> const range(Sample(0.1), Sample(99.941));
    Autolap autolap(Enum<Autolap::State>(Autolap::Off, {Autolap::Off, Autolap::On}),
                    Limited<Sample>(Sample(1.0), range));
    Thrown e = Throws([&] { autolap.distance(Sample(99.941)); });
    auto const* argument = dynamic_cast<Argument<Sample&> const*>(e.get());
    ASSERT_NE(argument, nullptr) << NameOf(e.get());
    ExpectCause<OutOfRange<Sample>>(argument->cause());
    // A default autolap allows no state, so On is refused whatever its value.
    e = Throws([&] { Autolap().state(Autolap::On); });
    EXPECT_NE(dynamic_cast<Argument<Autolap::State&> const*>(e.get()), nullptr);
    autolap.distance(Sample(0.1));
    autolap.state(Autolap::On);

    // The state is taken, then the distance is refused: both are put back.
    Autolap const far(Enum<Autolap::State>(Autolap::Off, {Autolap::Off}),
                      Limited<Sample>(Sample(500.0), Limit<Sample>(Sample(0.0), Sample(1000.0))));
    // The target now holds On and 0.1. The source brings Off, which the target allows, and 500.0,
    // which lies beyond 99.941, so the failure comes after the state has changed.
    Autolap const before(autolap);
    e = Throws([&] { autolap = far; });
    ExpectCause<Argument<Orvo::Limited<Sample>&>>(ExpectRefusalOf(e.get(), far));
    EXPECT_EQ(autolap, before);
    EXPECT_EQ(autolap.state().value(), Autolap::On);

    // The distance 5.0 fits both the source's range, 0 to 1000, and the target's, 0.1 to 99.941,
    // so this assignment succeeds.
    Autolap const near(Enum<Autolap::State>(Autolap::Off, {Autolap::Off}),
                       Limited<Sample>(Sample(5.0), Limit<Sample>(Sample(0.0), Sample(1000.0))));
    autolap = near;
    EXPECT_EQ(autolap, near);
    // Only the value is copied: the maximum is still the target's 99.941, not the source's 1000.
    EXPECT_EQ(autolap.distance().limit().maximum(), Sample(99.941));
}

} // namespace
