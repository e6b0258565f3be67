// Power-save settings: equal off and on times are refused except where the
// other time is still at its default, and switching on needs two times.
#include "liborvo/powersave/settings.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Time;
using Orvo::PowerSave::Settings;

// Checks how power-save settings compare the off and on times in the constructor, in the time
// setters and when switching on. Refusals are caught with Throws, and ExpectUnsupported then
// checks both the exception's type and the value it carries. The table test runs its cases with
// switching disabled and enabled, since the time setters don't depend on it.
template <typename T>
void ExpectUnsupported(Abstract const* e, T const& value) {
    auto const* unsupported = dynamic_cast<Unsupported<T> const*>(e);
    // A null here means that nothing was thrown or that the type differs, say Unsupported<bool>
    // for Unsupported<Time>; stopping keeps the next line from dereferencing it.
    ASSERT_NE(unsupported, nullptr) << NameOf(e);
    EXPECT_TRUE(unsupported->value() == value);
}

TEST(PowerSave, Defaults) {
    Settings settings;
    EXPECT_FALSE(settings.lcd_onoff_enabled());
    EXPECT_TRUE(settings.lcd_off_time() == Time(0, 0, 0));
    EXPECT_TRUE(settings.lcd_on_time() == Time(6, 0, 0));
    // Midnight and six differ, so the defaults can be switched on as they are.
    settings.lcd_onoff_enabled(true);
    EXPECT_TRUE(settings.lcd_onoff_enabled());
}

TEST(PowerSave, ConstructorRefusesEnabledWithEqualTimes) {
    ExpectUnsupported(Throws([] { Settings(true, Time(23, 0, 0), Time(23, 0, 0)); }).get(),
                      Time(23, 0, 0));
    // Equal times are accepted while disabled; the conflict comes up only when switching on.
    Settings off(false, Time(23, 0, 0), Time(23, 0, 0));
    EXPECT_FALSE(off.lcd_onoff_enabled());
    ExpectUnsupported(Throws([&] { off.lcd_onoff_enabled(true); }).get(), true);
    // Switching off skips the comparison, so it passes even with both times at 23:00.
    off.lcd_onoff_enabled(false);
}

TEST(PowerSave, EqualTimesAreRefusedUnlessTheOtherIsAtItsDefault) {
    enum Which { On, Off };
    struct Case {
        char const* what;
        Time off, on;
        Which set;
        Time time;
        bool stored;
    } const cases[] = {
        {"on time equal to a set off time", Time(22, 0, 0), Time(7, 0, 0), On, Time(22, 0, 0),
         false},
        {"on time equal to the default off time", Time(0, 0, 0), Time(7, 0, 0), On, Time(0, 0, 0),
         true},
        {"off time equal to a set on time", Time(22, 0, 0), Time(7, 0, 0), Off, Time(7, 0, 0),
         false},
        {"off time equal to the default on time", Time(22, 0, 0), Time(6, 0, 0), Off, Time(6, 0, 0),
         true},
        {"different times", Time(22, 0, 0), Time(7, 0, 0), Off, Time(23, 30, 0), true},
    };
    for (bool enabled : {false, true}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(c.what);
            // No row starts with equal times, as the constructor would then throw outside Throws
            // when enabled is true.
            Settings settings(enabled, c.off, c.on);
            Thrown e = Throws([&] {
                if (c.set == On)
                    settings.lcd_on_time(c.time);
                else
                    settings.lcd_off_time(c.time);
            });
            Time const stored = c.set == On ? settings.lcd_on_time() : settings.lcd_off_time();
            if (c.stored) {
                EXPECT_EQ(e, nullptr);
                EXPECT_TRUE(stored == c.time);
            } else {
                ExpectUnsupported(e.get(), c.time);
                // The setter throws before it stores, so a refused 22:00 leaves the on time at
                // 07:00.
                EXPECT_TRUE(stored == (c.set == On ? c.on : c.off));
            }
            EXPECT_EQ(settings.lcd_onoff_enabled(), enabled);
        }
    }
}

TEST(PowerSave, EqualTimesLetThroughCannotBeSwitchedOn) {
    Settings settings;
    // The off time is still at its default, so midnight is let through and both times are now
    // 00:00:00.
    settings.lcd_on_time(Time(0, 0, 0));
    ExpectUnsupported(Throws([&] { settings.lcd_onoff_enabled(true); }).get(), true);
    EXPECT_FALSE(settings.lcd_onoff_enabled());
}

TEST(PowerSave, CopiesCarryEveryField) {
    Settings const night(true, Time(22, 30, 0), Time(6, 15, 0));
    Settings copy(night);
    Settings assigned;
    assigned = night;
    for (Settings const* s : {&copy, &assigned}) {
        EXPECT_TRUE(s->lcd_onoff_enabled());
        EXPECT_TRUE(s->lcd_off_time() == Time(22, 30, 0));
        EXPECT_TRUE(s->lcd_on_time() == Time(6, 15, 0));
    }
}

} // namespace
