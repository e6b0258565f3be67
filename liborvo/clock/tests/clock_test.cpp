// Date format and alarm values: their checking setters, the all-or-nothing
// assignment with its rollback (a precision conflict, a refused repeat, a
// model's unchecked first value), and the clock enumerations.
#include "liborvo/clock/alarm.h"
#include "liborvo/clock/format.h"
#include "liborvo/clock/watch.h"
#include "liborvo/system/tests/itself.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Duration;
using Orvo::Enum;
using Orvo::Time;
using Orvo::Clock::Alarm;
using Orvo::Clock::Format;

// Exercises the checked setters and assignments of the date format and the alarm, then looks at
// both the exception and the values left behind. Refusals are nested: ExpectRefusalOf checks the
// outer exception and hands back its cause, which goes to this helper or to another
// ExpectRefusalOf. Targets are given values that differ from the source's, so that a missed
// rollback shows.
template <typename T>
void ExpectNotFound(Abstract const* e, T const& value) {
    auto const* missing = dynamic_cast<NotFound<T> const*>(e);
    ASSERT_NE(missing, nullptr) << NameOf(e);
    EXPECT_EQ(missing->value(), value);
}

// The two precisions used below. Alarms under test keep Minute; Second serves to provoke a
// precision conflict.
Duration const Minute(0u, 1, 0, 0);
Duration const Second(1u, 0);

// The tests rely on these lists: a slash and a hyphen are offered, while a colon and a space are
// not.
Format DeviceFormat() {
    return Format(Enum<std::u16string>(u"ddmmyy", {u"ddmmyy", u"mmddyy", u"yymmdd"}),
                  Enum<unsigned short>(u'.', {u'.', u'/', u'-'}));
}

TEST(ClockFormat, SettersRefuseWhatTheDeviceLacks) {
    Format format = DeviceFormat();
    // Moves away from the initial choices, so the checks after the refusals prove that the last
    // accepted values survive.
    format.date(u"yymmdd");
    format.delimiter(u'-');
    EXPECT_EQ(format.date().value(), u"yymmdd");
    EXPECT_EQ(format.delimiter().value(), u'-');

    // Named objects, because the exception refers to the caller's value; a temporary string would
    // be gone before the refusal is examined.
    std::u16string const pattern = u"ddmmyyyy";
    unsigned short const colon = u':';
    // The caught exception lives only until the end of this statement, so both layers are checked
    // within it and no pointer is kept.
    ExpectNotFound(ExpectRefusalOf(Throws([&] { format.date(pattern); }).get(), pattern), pattern);
    ExpectNotFound(ExpectRefusalOf(Throws([&] { format.delimiter(colon); }).get(), colon), colon);
    EXPECT_EQ(format.date().value(), u"yymmdd");
    EXPECT_EQ(format.delimiter().value(), u'-');
}

TEST(ClockFormat, DefaultRefusesEveryValueAndAssignsNothing) {
    Format none;
    EXPECT_NE(Throws([&] { none.date(u""); }), nullptr);
    // With an empty list of choices there is nothing a setter could accept.
    EXPECT_NE(Throws([&] { none.delimiter(0); }), nullptr);
    Format other;
    // Goes through without an exception, although the setters above refuse every value tried.
    none = other;
    EXPECT_EQ(none.date().value(), u"");
    EXPECT_EQ(none.delimiter().value(), 0);
}

TEST(ClockFormat, AssignmentKeepsTheTargetsChoicesAndRollsBack) {
    Format target = DeviceFormat();
    // Each list holds a single choice, so the three patterns counted after the assignment can only
    // be the target's own.
    Format source(Enum<std::u16string>(u"mmddyy", {u"mmddyy"}), Enum<unsigned short>(u'/', {u'/'}));
    target = source;
    EXPECT_EQ(target.date().value(), u"mmddyy");
    EXPECT_EQ(target.delimiter().value(), u'/');
    EXPECT_EQ(target.date().variations().size(), 3u) << "the target keeps its own choices";

    // The pattern is taken, then the delimiter is refused: all is undone.
    Format refused(Enum<std::u16string>(u"yymmdd", {u"yymmdd"}),
                   Enum<unsigned short>(u' ', {u' '}));
    Thrown e = Throws([&] { target = refused; });
    Abstract const* cause = ExpectRefusalOf(e.get(), refused);
    // The third layer of the chain: the format was refused because of its delimiter field, and
    // that field because the space was not found.
    ExpectNotFound(ExpectRefusalOf(cause, refused.delimiter()), static_cast<unsigned short>(u' '));
    // These are the values from the successful assignment above, not the ones the format was built
    // with.
    EXPECT_EQ(target.date().value(), u"mmddyy");
    EXPECT_EQ(target.delimiter().value(), u'/');
}

TEST(ClockAlarm, ModelsAlarmHoldsAnUncheckedOnce) {
    Alarm alarm(Minute, {Alarm::Daily, Alarm::Workdays});
    EXPECT_FALSE(alarm.active());
    EXPECT_TRUE(alarm.moment().value() == Time(0, 0, 0));
    EXPECT_TRUE(alarm.moment().tolerance() == Minute);
    EXPECT_EQ(alarm.repeat().value(), Alarm::Once);

    Alarm::Repeat const once = Alarm::Once;
    // The alarm already holds Once, yet setting it is refused: the constructor does not check the
    // value, the setter does.
    ExpectNotFound(ExpectRefusalOf(Throws([&] { alarm.repeat(once); }).get(), once), Alarm::Once);
    alarm.repeat(Alarm::Workdays);
    alarm.active(true);
    alarm.moment(Time(6, 45, 0));
    EXPECT_EQ(alarm.repeat().value(), Alarm::Workdays);
    EXPECT_TRUE(alarm.moment().value() == Time(6, 45, 0));
    // Setting a time of day leaves the precision given at construction alone.
    EXPECT_TRUE(alarm.moment().tolerance() == Minute);

    Alarm defaults;
    EXPECT_FALSE(defaults.active());
    EXPECT_TRUE(defaults.moment().tolerance() == Duration());
    EXPECT_EQ(defaults.repeat().value(), Alarm::Once);
    EXPECT_TRUE(defaults.repeat().variations().empty());
}

TEST(ClockAlarm, AssignmentCopiesEveryFieldIntoTheTargetsRules) {
    Alarm target(Minute, {Alarm::Once, Alarm::Daily, Alarm::Sundays});
    // The two alarms have only Sundays in common. That is enough, as just the value in use must be
    // among the target's choices.
    Alarm const source(true, Alarm::Moment(Time(7, 15, 0), Minute),
                       Enum<Alarm::Repeat>(Alarm::Sundays, {Alarm::Sundays, Alarm::Mondays}));
    target = source;
    EXPECT_TRUE(target.active());
    EXPECT_TRUE(target.moment().value() == Time(7, 15, 0));
    EXPECT_EQ(target.repeat().value(), Alarm::Sundays);
    // Three choices as before, where the source has two: the list is not copied.
    EXPECT_EQ(target.repeat().variations().size(), 3u);
}

// Each failing assignment leaves the target exactly as it was.
struct Rollback {
    // Printed with a failure to tell which case it belongs to.
    char const* what;
    Alarm source;
    bool conflict; // the moment is refused, else the repeat value
};

TEST(ClockAlarm, FailedAssignmentPutsEveryFieldBack) {
    // The cases fail at different steps. The first stops at the moment, when only the active state
    // has been written; the second stops at the repeat value, when the moment has been overwritten
    // too. Both sources are active and set to 05:00, so anything left over would be visible in the
    // target.
    Rollback const cases[] = {
        {"another precision",
         Alarm(true, Alarm::Moment(Time(5, 0, 0), Second),
               Enum<Alarm::Repeat>(Alarm::Daily, {Alarm::Daily})),
         true},
        {"a repeat value the target lacks",
         Alarm(true, Alarm::Moment(Time(5, 0, 0), Minute),
               Enum<Alarm::Repeat>(Alarm::Fridays, {Alarm::Fridays})),
         false},
    };
    for (Rollback const& c : cases) {
        SCOPED_TRACE(c.what);
        // Holds the model's unchecked Once, which assigning back would refuse.
        Alarm target(Minute, {Alarm::Daily, Alarm::Workdays});
        // Neither the default midnight nor the source's 05:00, so finding it again proves that the
        // old time was put back.
        target.moment(Time(22, 10, 0));

        Thrown e = Throws([&] { target = c.source; });
        Abstract const* cause = ExpectRefusalOf(e.get(), c.source);
        if (c.conflict) {
            // A precision conflict is the direct cause here, whereas a refused repeat value has
            // one more layer in between.
            auto const* conflict = dynamic_cast<Conflict<Duration> const*>(cause);
            ASSERT_NE(conflict, nullptr) << NameOf(cause);
            EXPECT_TRUE(conflict->value() == Minute) << "the target's precision";
        } else {
            ExpectNotFound(ExpectRefusalOf(cause, c.source.repeat()), Alarm::Fridays);
        }
        EXPECT_FALSE(target.active());
        EXPECT_TRUE(target.moment().value() == Time(22, 10, 0));
        EXPECT_TRUE(target.moment().tolerance() == Minute);
        EXPECT_EQ(target.repeat().value(), Alarm::Once);
        // Compares the whole set, since a rollback must keep the choices as well as the value.
        EXPECT_EQ(target.repeat().variations(),
                  (std::set<Alarm::Repeat>{Alarm::Daily, Alarm::Workdays}));
    }
}

TEST(ClockAlarm, SelfAssignmentChangesNothing) {
    Alarm alarm(Minute, {Alarm::Daily});
    alarm.active(true);
    // The alarm holds a Once that its own choices lack, and a checked write of it is refused;
    // assignment to itself returns before any such write.
    OrvoTest::AssignToItself(alarm);
    EXPECT_TRUE(alarm.active());
    EXPECT_EQ(alarm.repeat().value(), Alarm::Once);
}

TEST(ClockEnumerations, ValuesAndNames) {
    EXPECT_EQ(Orvo::Clock::H12, 12u);
    EXPECT_EQ(Orvo::Clock::H24, 24u);
    EXPECT_EQ(Alarm::Sundays, 9u);
    EXPECT_EQ(Orvo::Clock::Watch::Time2, 1u);

    Enum<Orvo::Clock::System> system(Orvo::Clock::H24, {Orvo::Clock::H12, Orvo::Clock::H24});
    // The enumerators are the hour counts 12 and 24, so 0 and 1 are not positions in the list and
    // must be refused.
    for (unsigned int hours : {0u, 1u}) {
        Thrown e = Throws([&] { system.value(static_cast<Orvo::Clock::System>(hours)); });
        // Setting the Enum directly throws NotFound itself, without the Argument layer that the
        // format's and alarm's setters add.
        ExpectNotFound(e.get(), static_cast<Orvo::Clock::System>(hours));
        EXPECT_STREQ(NameOf(e.get()), "class Orvo::Exception::NotFound<enum Orvo::Clock::System>");
    }
    EXPECT_STREQ(NotFound<Alarm::Repeat>(Alarm::Once).name(),
                 "class Orvo::Exception::NotFound<enum Orvo::Clock::Alarm::Repeat>");
    Alarm alarm;
    EXPECT_STREQ(Argument<Alarm&>(alarm).name(),
                 "class Orvo::Exception::Argument<class Orvo::Clock::Alarm &>");
}

} // namespace
