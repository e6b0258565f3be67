// Sport profiles: the bond between type and equipment (constructor, type
// and equipment setters), the preset rules, the setters' refusals, the
// all-or-nothing assignment, and the icon's own copy of its picture and its
// equality.
#include "liborvo/sport/profile.h"
#include "liborvo/sport/result.h"

#include "liborvo/logo/monochrome.h"
#include "liborvo/system/restore.h"
#include "liborvo/system/tests/itself.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
// Replaces a field of a model's fixture, limits and sets included (an
// assignment would keep the old ones).
using Orvo::Enum;
using Orvo::Limit;
using Orvo::Limited;
using Orvo::Optional;
using Orvo::Point2D;
using Orvo::Detail::Restore;
using Orvo::Logo::Monochrome;
using Orvo::Sport::Icon;
using Orvo::Sport::Profile;
using Orvo::Sport::SpeedLock;
namespace Sport = Orvo::Sport;
namespace Speed = Orvo::Speed;

using Equipments = std::set<Sport::Equipment>;

// The enumeration names only 0; its fixed underlying type lets the cast hold any other number,
// including 5, which the tests use as a value outside the allowed set.
Sport::Equipment Bike(unsigned int n) {
    return static_cast<Sport::Equipment>(n);
}

// The enumeration has no named values, so a mark is made by a cast; its fixed underlying type
// keeps that well defined.
Sport::Sensor::Type Mark(unsigned int n) {
    return static_cast<Sport::Sensor::Type>(n);
}

// Two calls with the same flag give icons that compare equal although each holds its own picture;
// opposite flags give unequal ones. The single mark is 1, at (2, 3).
Icon Runner(bool dark = true) {
    return Icon(Monochrome(8, 8, dark), Icon::Sensors{{Mark(1), Point2D<unsigned int>(2, 3)}});
}

Limited<Speed::Sample> Tolerance(float kmh) {
    return Limited<Speed::Sample>(Speed::Sample(kmh),
                                  Limit<Speed::Sample>(Speed::Sample(0.0f), Speed::Sample(5.0f)));
}

// A profile as a model builds it.
struct Device {
    bool preset = false;
    // Has to fit the text limits that make() sets: 0 to 10, with capital letters and the space.
    std::u16string name = u"RUN";
    Sport::Type type = Sport::Running;
    // Bound to the type: a test that makes the type Cycling must also set this above 0, or make()
    // throws Unsupported<>.
    Sport::Equipment equipment = Sport::NoEquipment;
    // Tests narrow this set to leave the type setter without an equipment value to move to.
    Equipments equipments = {Bike(0), Bike(1), Bike(2), Bike(3)};
    bool speedlock = true;
    Icon icon = Runner();
    // The upper end is excluded: 0.5 is a valid calibration, 1.5 is not.
    Limited<float> calibration{1.0f, Limit<float>(0.5f, 1.5f)};
    // The count form of the vector constructor gives two default-built reminders, so indexes 0 and
    // 1 are valid and 2 is the first one refused.
    Profile::Reminders reminders = Profile::Reminders(2);

    // Builds a new profile on each call, so profiles from one Device share no state. Fields
    // without a member here have fixed values, such as volume 2 within 0 to 4. Throws
    // Unsupported<> when type and equipment disagree.
    Profile make() const {
        std::set<Sport::PulseTap> taps;
        // Allows 0 to 5, which makes 6 the first pulse tap a profile refuses.
        for (unsigned int i = 0; i < 6; ++i)
            taps.insert(static_cast<Sport::PulseTap>(i));
        std::set<Sport::Sensor::State> const states = {Sport::Sensor::Off, Sport::Sensor::On,
                                                       Sport::Sensor::Other};
        // The arguments go by position. The three sensor states in a row are gps, hr and stride
        // (on, on, off) and have one type, so swapping them would still compile.
        return Profile(
            preset, Limited<std::u16string>(name, 0, 10, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ "),
            Enum<Sport::Type>(type, {Sport::Misc, Sport::Running, Sport::Cycling, Sport::Swimming}),
            Enum<Sport::Speed::Unit>(Sport::Speed::AsSpeed,
                                     {Sport::Speed::AsSpeed, Sport::Speed::AsPace}),
            icon, reminders, Enum<Sport::Equipment>(equipment, equipments),
            Enum<Sport::Show>(Sport::Shown, {Sport::Hidden, Sport::Shown}),
            Enum<Sport::Sensor::State>(Sport::Sensor::On, states),
            Enum<Sport::Sensor::State>(Sport::Sensor::On, states),
            Enum<Sport::Sensor::State>(Sport::Sensor::Off, states),
            Enum<Sport::PulseTap>(static_cast<Sport::PulseTap>(0), taps),
            speedlock ? Optional<SpeedLock>(SpeedLock(false, Tolerance(1.0f)))
                      : Optional<SpeedLock>(),
            Orvo::Product::Autolap(
                Enum<Orvo::Product::Autolap::State>(
                    Orvo::Product::Autolap::Off,
                    {Orvo::Product::Autolap::Off, Orvo::Product::Autolap::On}),
                Limited<Orvo::Distance::Sample>(
                    Orvo::Distance::Sample(1.0),
                    Limit<Orvo::Distance::Sample>(Orvo::Distance::Sample(0.1),
                                                  Orvo::Distance::Sample(99.941)))),
            Limited<unsigned int>(2, Limit<unsigned int>(0, 4)), calibration,
            Orvo::Display::Settings());
    }
};

// Compares current values, not their limits or allowed sets. Reminders are compared by count, so a
// test that cares about their content must read them itself.
void ExpectSame(Profile const& a, Profile const& b) {
    EXPECT_EQ(a.preset(), b.preset());
    EXPECT_EQ(a.name().value(), b.name().value());
    EXPECT_EQ(a.type().value(), b.type().value());
    EXPECT_EQ(a.speed_unit().value(), b.speed_unit().value());
    EXPECT_EQ(a.icon(), b.icon());
    EXPECT_EQ(a.reminders(), b.reminders());
    EXPECT_EQ(a.equipment().value(), b.equipment().value());
    EXPECT_EQ(a.in_start_list().value(), b.in_start_list().value());
    EXPECT_EQ(a.gps().value(), b.gps().value());
    EXPECT_EQ(a.hr().value(), b.hr().value());
    EXPECT_EQ(a.stride().value(), b.stride().value());
    EXPECT_EQ(a.pulsetap().value(), b.pulsetap().value());
    // A mismatch ends this helper before the locks' values are read. ASSERT returns from the
    // helper alone; the calling test goes on.
    ASSERT_EQ(a.speedlock().valid(), b.speedlock().valid());
    EXPECT_EQ(a.speedlock().value().enabled(), b.speedlock().value().enabled());
    EXPECT_EQ(a.speedlock().value().tolerance().value(), b.speedlock().value().tolerance().value());
    EXPECT_EQ(a.autolap(), b.autolap());
    EXPECT_EQ(a.volume().value(), b.volume().value());
    EXPECT_EQ(a.calibration().value(), b.calibration().value());
    EXPECT_EQ(a.display().views(), b.display().views());
}

// T is deduced without a reference, so this fits refusals that hold their value, such as
// Unsupported<Type>. Those over a reference, such as Unsupported<std::u16string&>, are cast by
// hand in the tests. A null `e`, meaning nothing was thrown, makes the cast null and fails the
// assertion.
template <typename T>
void ExpectUnsupported(Abstract const* e, T const& value) {
    auto const* unsupported = dynamic_cast<Unsupported<T> const*>(e);
    ASSERT_NE(unsupported, nullptr) << NameOf(e);
    EXPECT_EQ(unsupported->value(), value);
}

// Checks the exception's class alone. Nothing reads the pointer afterwards, so EXPECT is enough
// here.
void ExpectUntypedUnsupported(Abstract const* e) {
    EXPECT_NE(dynamic_cast<Unsupported<> const*>(e), nullptr) << NameOf(e);
}

// Tries the constructor's rule from both sides: cycling with 0 and other types with a bike are
// refused, although 0 to 3 are all in the allowed set.
TEST(SportProfile, OnlyACyclingProfileHasEquipment) {
    struct Case {
        Sport::Type type;
        unsigned int equipment;
        bool built;
    } const cases[] = {
        {Sport::Cycling, 0, false}, {Sport::Running, 1, false}, {Sport::Swimming, 3, false},
        {Sport::Cycling, 1, true},  {Sport::Misc, 0, true},     {Sport::Swimming, 0, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " with " << c.equipment);
        Device d;
        d.type = c.type;
        d.equipment = Bike(c.equipment);
        // The built profile is dropped; what counts is whether construction threw. Throws() gives
        // null when it did not.
        Thrown e = Throws([&] { d.make(); });
        if (c.built)
            EXPECT_EQ(e, nullptr) << NameOf(e.get());
        else
            ExpectUntypedUnsupported(e.get());
    }
}

// The starting pair of type and equipment must itself obey the bond, or make() would throw before
// the type setter is reached.
TEST(SportProfile, TheEquipmentFollowsTheType) {
    struct Case {
        char const* what;
        Sport::Type from;
        unsigned int equipment;
        // A std::set keeps its values in order, so {0, 3, 2} is walked as 0, 2, 3 and the smallest
        // above 0 is 2, whatever the order in the list.
        Equipments allowed;
        Sport::Type to;
        unsigned int expected;
    } const cases[] = {
        {"cycling takes the first bike",
         Sport::Running,
         0,
         {Bike(0), Bike(1), Bike(2)},
         Sport::Cycling,
         1},
        {"the smallest allowed above 0",
         Sport::Misc,
         0,
         {Bike(0), Bike(3), Bike(2)},
         Sport::Cycling,
         2},
        {"cycling keeps its bike",
         Sport::Cycling,
         3,
         {Bike(0), Bike(1), Bike(3)},
         Sport::Cycling,
         3},
        {"running drops the bike", Sport::Cycling, 2, {Bike(0), Bike(2)}, Sport::Running, 0},
        {"swimming drops the bike", Sport::Cycling, 1, {Bike(0), Bike(1)}, Sport::Swimming, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Device d;
        d.type = c.from;
        d.equipment = Bike(c.equipment);
        d.equipments = c.allowed;
        Profile profile = d.make();
        // For a profile already cycling with bike 3 the equipment stays 3 although the smaller 1
        // is allowed: a bike is chosen only where the current value is 0.
        profile.type(c.to);
        EXPECT_EQ(profile.type().value(), c.to);
        // Equipment is an unscoped enumeration, so it compares directly with the plain number.
        EXPECT_EQ(profile.equipment().value(), c.expected);
    }
}

// The setter can fail in either direction: with {0} a new cycling profile finds nothing above 0,
// and with {1, 2} a profile leaving cycling finds no 0.
TEST(SportProfile, ATypeTheEquipmentCannotFollowIsPutBack) {
    struct Case {
        char const* what;
        Sport::Type from;
        unsigned int equipment;
        Equipments allowed;
        Sport::Type to;
    } const cases[] = {
        {"no bike to take", Sport::Running, 0, {Bike(0)}, Sport::Cycling},
        {"no 0 to take", Sport::Cycling, 1, {Bike(1), Bike(2)}, Sport::Misc},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Device d;
        d.type = c.from;
        d.equipment = Bike(c.equipment);
        d.equipments = c.allowed;
        Profile profile = d.make();
        // Taken by copy construction, because assignment into an existing profile would go through
        // the target's own checks.
        Profile const before(profile);
        Thrown e = Throws([&] { profile.type(c.to); });
        // The refusal names the type that was asked for, although it was the equipment that could
        // not follow.
        ExpectUnsupported(e.get(), c.to);
        ExpectSame(profile, before);
    }

    // A type the device does not offer is refused as such.
    Device d;
    Profile profile = d.make();
    // Swimming is 3, so 4 is the first number outside the allowed types.
    auto const odd = static_cast<Sport::Type>(4);
    Thrown e = Throws([&] { profile.type(odd); });
    // Here the type's own allowed set refuses, so the result is an Argument over the type with a
    // NotFound cause, not the Unsupported<Type> of the cases above.
    auto const* cause = ExpectRefusalOf(e.get(), odd);
    EXPECT_NE(dynamic_cast<NotFound<Sport::Type> const*>(cause), nullptr) << NameOf(cause);
    EXPECT_EQ(profile.type().value(), Sport::Running);
}

// The bond is checked before the allowed set: running with 1 is Unsupported although 1 is in the
// set, while cycling with 5 passes the bond and is then refused by the set.
TEST(SportProfile, TheEquipmentSetterKeepsTheBond) {
    struct Case {
        Sport::Type type;
        unsigned int equipment;
        char const* outcome; // "set", "unsupported" or "not allowed"
    } const cases[] = {
        {Sport::Running, 1, "unsupported"},
        {Sport::Cycling, 0, "unsupported"},
        {Sport::Misc, 0, "set"},
        {Sport::Cycling, 3, "set"},
        {Sport::Cycling, 5, "not allowed"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " with " << c.equipment);
        Device d;
        d.type = c.type;
        // Starts from a pair that obeys the bond, since make() throws otherwise. Bike 1 also makes
        // the accepted change to 3 visible.
        d.equipment = c.type == Sport::Cycling ? Bike(1) : Bike(0);
        Profile profile = d.make();
        Profile const before(profile);
        // A named object, so that it still exists when the refusal over Equipment & is checked
        // after the setter has thrown.
        Sport::Equipment const value = Bike(c.equipment);
        Thrown e = Throws([&] { profile.equipment(value); });
        // Held as a std::string so that == compares the text and not two pointers.
        std::string const outcome = c.outcome;
        if (outcome == "set") {
            EXPECT_EQ(e, nullptr) << NameOf(e.get());
            EXPECT_EQ(profile.equipment().value(), value);
            // An accepted value may change the profile, as from bike 1 to 3, so this case must not
            // reach the comparison with `before`.
            continue;
        }
        if (outcome == "unsupported")
            ExpectUntypedUnsupported(e.get());
        else
            EXPECT_NE(
                dynamic_cast<NotFound<Sport::Equipment> const*>(ExpectRefusalOf(e.get(), value)),
                nullptr);
        ExpectSame(profile, before);
    }
}

TEST(SportProfile, APresetKeepsItsNameTypeAndIcon) {
    Device d;
    d.preset = true;
    Profile profile = d.make();
    // A preset accepts its own name, type and icon. Runner() builds a separate icon here, so the
    // icon is judged by equality and not by identity.
    profile.name(u"RUN");
    profile.type(Sport::Running);
    profile.icon(Runner());
    Profile const before(profile);

    std::u16string const other = u"WALK";
    Thrown e = Throws([&] { profile.name(other); });
    auto const* name = dynamic_cast<Unsupported<std::u16string&> const*>(e.get());
    ASSERT_NE(name, nullptr) << NameOf(e.get());
    // Compares addresses: the exception refers to the caller's own string, not to a copy, so the
    // string must outlive any use of the exception.
    EXPECT_EQ(&name->value(), &other);

    // Bike 1 is available here, so a profile that is not a preset would take this change; the
    // preset rule alone refuses it. The exception holds the type by value, so a constant can be
    // passed.
    e = Throws([&] { profile.type(Sport::Cycling); });
    ExpectUnsupported(e.get(), Sport::Cycling);

    Icon const dark = Runner(false);
    e = Throws([&] { profile.icon(dark); });
    auto const* icon = dynamic_cast<Unsupported<Icon&> const*>(e.get());
    ASSERT_NE(icon, nullptr) << NameOf(e.get());
    EXPECT_EQ(&icon->value(), &dark);
    ExpectSame(profile, before);

    // Its other fields change as usual.
    profile.gps(Sport::Sensor::Off);
    EXPECT_EQ(profile.gps().value(), Sport::Sensor::Off);
}

TEST(SportProfile, SettersRefuseWhatTheDeviceDoesNotOffer) {
    Device d;
    // Without a lock in the profile, the speed lock setter has nothing to assign into and refuses
    // with an Access cause.
    d.speedlock = false;
    Profile profile = d.make();
    Profile const before(profile);
    // The sets run without gaps from 0, so these four are the first values beyond them: states end
    // at 2, pulse taps at 5, speed units and start list values at 1.
    auto const state = static_cast<Sport::Sensor::State>(3);
    auto const tap = static_cast<Sport::PulseTap>(6);
    auto const unit = static_cast<Sport::Speed::Unit>(2);
    auto const show = static_cast<Sport::Show>(2);
    // The volume's range is 0 to 4 with the upper end excluded, so 3 is the loudest accepted
    // value.
    unsigned int const loud = 4;
    float const coarse = 1.5f;
    // The tolerance of 2 lies within the range, so the refusal can come only from the missing
    // lock.
    SpeedLock const lock(true, Tolerance(2.0f));
    // The profile has two reminders, so the cases with index 2 are the first beyond the count and
    // report 2 against 0 to 2.
    Orvo::Sport::Profile::Reminders::value_type const reminder;
    // Builds a checker for one refusal. It captures `value` by reference, so callers must pass an
    // object that outlives the table, never a temporary. `cause` is a null pointer used for its
    // type alone: decltype turns it into the target of the cast.
    auto refusal = [](auto const& value, auto cause) {
        return std::function<void(Abstract const*)>([&value](Abstract const* e) {
            Abstract const* caught = ExpectRefusalOf(e, value);
            EXPECT_NE(dynamic_cast<decltype(cause)>(caught), nullptr) << NameOf(caught);
        });
    };
    struct Case {
        char const* what;
        // Captures the one profile by reference, so the cases run on the same object in turn, and
        // each must leave it unchanged for the next.
        std::function<void()> set;
        std::function<void(Abstract const*)> expect;
    } const cases[] = {
        {"speed unit", [&] { profile.speed_unit(unit); },
         refusal(unit, (NotFound<Sport::Speed::Unit> const*)nullptr)},
        {"start list", [&] { profile.in_start_list(show); },
         refusal(show, (NotFound<Sport::Show> const*)nullptr)},
        {"gps", [&] { profile.gps(state); },
         refusal(state, (NotFound<Sport::Sensor::State> const*)nullptr)},
        {"hr", [&] { profile.hr(state); },
         refusal(state, (NotFound<Sport::Sensor::State> const*)nullptr)},
        {"stride", [&] { profile.stride(state); },
         refusal(state, (NotFound<Sport::Sensor::State> const*)nullptr)},
        {"pulse tap", [&] { profile.pulsetap(tap); },
         refusal(tap, (NotFound<Sport::PulseTap> const*)nullptr)},
        {"volume at the maximum", [&] { profile.volume(loud); },
         refusal(loud, (OutOfRange<unsigned int> const*)nullptr)},
        {"calibration at the maximum", [&] { profile.calibration(coarse); },
         refusal(coarse, (OutOfRange<float> const*)nullptr)},
        {"speed lock the device lacks", [&] { profile.speedlock(lock); },
         refusal(lock, (Access const*)nullptr)},
        {"reminder beyond the count", [&] { profile.reminder(2, reminder); },
         [](Abstract const* e) { ExpectOutOfRange<unsigned int>(e, 2, 0, 2); }},
        {"reading a reminder beyond the count", [&] { profile.reminder(2); },
         [](Abstract const* e) { ExpectOutOfRange<unsigned int>(e, 2, 0, 2); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Thrown e = Throws(c.set);
        c.expect(e.get());
        ExpectSame(profile, before);
    }
    // The lower ends belong to the ranges: 0 and 0.5 are accepted where 4 and 1.5 were refused.
    // Index 1 is likewise the last valid reminder.
    profile.volume(0);
    profile.calibration(0.5f);
    profile.reminder(1, reminder);
    EXPECT_EQ(profile.volume().value(), 0u);
}

TEST(SportProfile, AssignmentIsAllOrNothingWithPresetLast) {
    // Every field differs from the target's and is allowed there.
    Device s;
    s.name = u"BIKE";
    s.type = Sport::Cycling;
    s.equipment = Bike(2);
    s.icon = Runner(false);
    Profile source = s.make();
    source.speed_unit(Sport::Speed::AsPace);
    source.volume(3);
    source.speedlock(SpeedLock(true, Tolerance(3.0f)));

    Profile target = Device().make();
    // The type setter first moves the equipment from 0 to 1, the smallest bike, and the
    // equipment's own assignment then makes it 2. Without that second step the source's bike would
    // be lost.
    target = source;
    ExpectSame(target, source);

    Device p;
    p.preset = true;
    Profile const preset = p.make();
    // The target is still BIKE and cycling at this point. If `preset` were copied before the other
    // fields, the name setter would refuse RUN.
    target = preset;
    EXPECT_TRUE(target.preset()) << "preset is copied last";

    struct Case {
        char const* what;
        // Held as a Device and not as a Profile, so that a new target is built for each case.
        Device target;
        std::function<Profile()> source;
        std::function<void(Abstract const*)> cause;
    } const cases[] = {
        {"another name into a preset", p, [&] { return source; },
         [](Abstract const* e) {
             EXPECT_NE(dynamic_cast<Unsupported<std::u16string&> const*>(e), nullptr) << NameOf(e);
         }},
        {"another icon into a preset", p,
         [&] {
             // Has the preset's own name and type, so the assignment gets past those setters and
             // is refused at the icon.
             Device same = p;
             same.preset = false;
             same.icon = Runner(false);
             return same.make();
         },
         [](Abstract const* e) {
             EXPECT_NE(dynamic_cast<Unsupported<Icon&> const*>(e), nullptr) << NameOf(e);
         }},
        // Name, type, equipment and the rest change before the last field
        // is refused.
        {"a calibration the target cannot take", Device(),
         [&] {
             Device wide = s;
             // 3.0 is valid in the source's range of 0 to 5 but lies outside the target's 0.5 to
             // 1.5, so it is the target's limit that refuses.
             Restore(wide.calibration, Limited<float>(3.0f, Limit<float>(0.0f, 5.0f)));
             return wide.make();
         },
         [](Abstract const* e) {
             // The cause is over the whole Limited because the field is assigned directly; the
             // calibration setter would report a plain float.
             EXPECT_NE(dynamic_cast<Argument<Limited<float>&> const*>(e), nullptr) << NameOf(e);
         }},
        {"a speed lock into a profile without one",
         [] {
             // This lambda is called on the spot, so the table holds the Device it returns.
             Device none;
             none.speedlock = false;
             return none;
         }(),
         [&] { return source; },
         [](Abstract const* e) {
             // The whole Optional is assigned here, so the cause is over the Optional, unlike the
             // speed lock setter's refusal with Access.
             EXPECT_NE(dynamic_cast<Argument<Optional<SpeedLock>&> const*>(e), nullptr)
                 << NameOf(e);
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Profile profile = c.target.make();
        Profile const before(profile);
        // Named because the refusal is over the source itself and is checked against it after the
        // throw.
        Profile const other = c.source();
        Thrown e = Throws([&] { profile = other; });
        // The outer exception must be the refusal over `other`; the cause it carries is handed to
        // the case, which tells which field stopped the assignment.
        c.cause(ExpectRefusalOf(e.get(), other));
        ExpectSame(profile, before);
    }
}

// A time reminder of `minutes` within 1 s to `most` hours.
Orvo::Reminder::Target TimeReminder(unsigned int minutes, unsigned int most) {
    using Orvo::Duration;
    using Target = Orvo::Reminder::Target;
    // Splits the minutes into hours and a remainder, which fits the unsigned char: 600 becomes 10
    // and 0. The maximum is excluded, so it lies one step of the last field above `most` hours; a
    // reminder of exactly 60 minutes is therefore valid with `most` 1.
    return Target(Target::ByDuration, true, false, Limited<std::u16string>(u"", 0, 10, u"AB"),
                  Optional<Orvo::DateTime>(),
                  Limited<Duration>(Duration(minutes / 60, static_cast<unsigned char>(minutes % 60), 0, 0),
                                    Limit<Duration>(Duration(0, 0, 1, 0), Duration(most, 0, 0, 1))),
                  Limited<Orvo::Distance::Sample>(), Limited<Orvo::Consumption::Sample>());
}

TEST(SportProfile, RemindersAreAssignedIntoTheDevicesOwnSlots) {
    // The device keeps one reminder of at most an hour.
    Device d;
    Restore(d.reminders, Profile::Reminders{TimeReminder(60, 1)});
    struct Case {
        char const* what;
        Profile::Reminders given;
        bool taken;
        unsigned int minutes; // of the target's reminder afterwards
    } const cases[] = {
        {"one within the limit", {TimeReminder(30, 99)}, true, 30},
        {"one beyond the limit", {TimeReminder(600, 99)}, false, 60},
        {"the first of two beyond the limit", {TimeReminder(600, 99), TimeReminder(30, 99)}, false, 60},
        {"two, where the device keeps one", {TimeReminder(30, 99), TimeReminder(30, 99)}, false, 60},
        {"none", {}, true, 60},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Device s;
        // The source's limit is 99 hours, so 600 minutes is valid there and is refused only by the
        // target's limit of one hour.
        Restore(s.reminders, c.given);
        Profile const source = s.make();
        Profile target = d.make();
        Thrown e = Throws([&] { target = source; });
        if (c.taken)
            EXPECT_EQ(e, nullptr) << NameOf(e.get());
        else
            ExpectRefusalOf(e.get(), source);
        // The number of reminders belongs to the target: an empty source removes none and a longer
        // one adds none. A failure stops the test before reminder(0) is read.
        ASSERT_EQ(target.reminders(), 1u);
        // One minute is 60000 milliseconds, so 30 gives 1800000. With two reminders for one slot
        // the result is 60, not 30: the first may not stay when the second has no place.
        EXPECT_EQ(target.reminder(0).duration().value(), Orvo::Duration(c.minutes * 60000u));
        // The device's limit stays.
        EXPECT_EQ(target.reminder(0).duration().limit().maximum(), Orvo::Duration(1, 0, 0, 1));
    }
}

TEST(SportIcon, OwnsACopyOfItsPictureAndComparesPictureAndMarks) {
    Icon const defaults;
    // bitmap() returns a pointer, and a default icon already has a picture behind it.
    ASSERT_NE(defaults.bitmap(), nullptr);
    EXPECT_NE(dynamic_cast<Monochrome const*>(defaults.bitmap()), nullptr);
    EXPECT_TRUE(defaults.sensors().empty());

    Icon icon = Runner();
    Icon copy(icon);
    // The pictures have different addresses but equal content, so changing or destroying one icon
    // leaves the other's picture alone.
    EXPECT_NE(copy.bitmap(), icon.bitmap());
    EXPECT_EQ(copy, icon);
    // Its own picture given back to it.
    copy.bitmap(*copy.bitmap());
    // The setter was given a reference to the very picture it replaces, so it must copy that
    // picture before letting the old one go.
    EXPECT_EQ(copy, icon);
    // Assignment to itself has the same hazard as the setter: the source's picture is also the one
    // being replaced.
    OrvoTest::AssignToItself(copy);
    EXPECT_EQ(copy, icon);

    struct Case {
        char const* what;
        // The unequal icons each differ from Runner() in one respect: the picture flag, the mark's
        // second coordinate (4 for 3), the mark itself, or one mark more.
        Icon other;
        bool equal;
    } const cases[] = {
        {"same picture and marks", Runner(), true},
        {"another picture", Runner(false), false},
        {"a mark moved",
         Icon(Monochrome(8, 8, true), Icon::Sensors{{Mark(1), Point2D<unsigned int>(2, 4)}}),
         false},
        {"another mark",
         Icon(Monochrome(8, 8, true), Icon::Sensors{{Mark(2), Point2D<unsigned int>(2, 3)}}),
         false},
        {"an extra mark",
         Icon(Monochrome(8, 8, true), Icon::Sensors{{Mark(1), Point2D<unsigned int>(2, 3)},
                                                    {Mark(2), Point2D<unsigned int>(0, 0)}}),
         false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(icon == c.other, c.equal);
        // Checked apart from ==, so that the two operators cannot come to disagree unnoticed.
        EXPECT_EQ(icon != c.other, !c.equal);
    }

    // The source is a temporary that is gone after this statement, so the next comparison relies
    // on the icon having its own copy.
    icon = Runner(false);
    EXPECT_EQ(icon, Runner(false));
    // The given marks replace the held ones and are not merged with them, so an empty set clears
    // the icon.
    icon.sensors(Icon::Sensors{});
    EXPECT_TRUE(icon.sensors().empty());
}

TEST(SportSpeedLock, TheToleranceIsAssignedFirst) {
    SpeedLock lock(false, Tolerance(1.0f));
    // 8 is valid within this lock's own range of 0 to 10 but beyond the 0 to 5 of the lock it is
    // assigned to.
    SpeedLock const far(true, Limited<Speed::Sample>(
                                  Speed::Sample(8.0f),
                                  Limit<Speed::Sample>(Speed::Sample(0.0f), Speed::Sample(10.0f))));
    Thrown e = Throws([&] { lock = far; });
    EXPECT_NE(ExpectRefusalOf(e.get(), far), nullptr);
    // The source is on, so this would be true if the switch were copied before the tolerance was
    // accepted.
    EXPECT_FALSE(lock.enabled());
    EXPECT_EQ(lock.tolerance().value(), Speed::Sample(1.0f));

    // Exactly the maximum, which the range excludes.
    Speed::Sample const fast(5.0f);
    e = Throws([&] { lock.tolerance(fast); });
    EXPECT_NE(dynamic_cast<OutOfRange<Speed::Sample> const*>(ExpectRefusalOf(e.get(), fast)),
              nullptr);

    // 4 lies within the held range, so both the tolerance and the switch are taken.
    lock = SpeedLock(true, Tolerance(4.0f));
    EXPECT_TRUE(lock.enabled());
    EXPECT_EQ(lock.tolerance().value(), Speed::Sample(4.0f));
    EXPECT_EQ(lock.tolerance().limit().maximum(), Speed::Sample(5.0f));
}

TEST(SportResult, DefaultsAndValues) {
    Sport::Result const none;
    EXPECT_FALSE(none.preset());
    EXPECT_TRUE(none.sport().empty());
    EXPECT_EQ(none.type(), Sport::Misc);
    EXPECT_EQ(none.speed_unit(), Sport::Speed::AsSpeed);
    Sport::Result result(true, u"RUN", Sport::Running, Sport::Speed::AsPace);
    // Goes through a copy and back by assignment, so the checks below cover both operations; a
    // result holds plain values and has no limits that could refuse them.
    result = Sport::Result(result);
    EXPECT_TRUE(result.preset());
    EXPECT_EQ(result.sport(), u"RUN");
    EXPECT_EQ(result.speed_unit(), Sport::Speed::AsPace);
}

} // namespace
