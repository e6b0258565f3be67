// The calendar's limits and rules, the two wall clocks with the local or
// universal origin they keep, the uptime and the byte order.
#include "liborvo/system/chronology/chronology.h"
#include "liborvo/system/tests/thrown.h"
#include "liborvo/system/uptime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <time.h>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
namespace Chronology = Orvo::Chronology;

// The limits are half-open: the minimum is allowed and the maximum is the first value refused.
// Hours run from 0 to 23 with a maximum of 24, and months from 1 to 12 with a maximum of 13.
TEST(Chronology, FixedLimits) {
    struct Case {
        long long minimum, maximum, expectedMinimum, expectedMaximum;
    };
    // Span counts milliseconds from 1970, so its minimum is negative: 11644473600000 ms are 134774
    // days, which lead back to the first of January 1601, the year where YearSpan starts.
    Case const cases[] = {
        {Chronology::HoursOfDay().minimum(), Chronology::HoursOfDay().maximum(), 0, 24},
        {Chronology::MinutesOfHour().minimum(), Chronology::MinutesOfHour().maximum(), 0, 60},
        {Chronology::SecondsOfMinute().minimum(), Chronology::SecondsOfMinute().maximum(), 0, 60},
        {Chronology::MillisecondsOfSecond().minimum(), Chronology::MillisecondsOfSecond().maximum(),
         0, 1000},
        {Chronology::MonthsOfYear().minimum(), Chronology::MonthsOfYear().maximum(), 1, 13},
        {Chronology::YearSpan().minimum(), Chronology::YearSpan().maximum(), 1601, 30827},
        {Chronology::Span().minimum(), Chronology::Span().maximum(), -11644473600000LL,
         910670515200000LL},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.minimum, c.expectedMinimum);
        EXPECT_EQ(c.maximum, c.expectedMaximum);
    }
    // The addresses are compared, not the contents: two calls must hand out the same limit object.
    EXPECT_EQ(&Chronology::Span(), &Chronology::Span());
    EXPECT_EQ(Chronology::Epoch(), 0);
}

// The years pick out each branch of the Gregorian rule: 2012 divides by 4, 1900 and 2100 divide by
// 100 but not by 400, and 2000 and 30800 divide by 400. 1601 and 30826 are the first and last
// years accepted.
TEST(Chronology, LeapYears) {
    struct Case {
        int year;
        bool leap;
    };
    Case const cases[] = {{1601, false}, {1604, true},  {1700, false}, {1900, false},
                          {2000, true},  {2012, true},  {2013, false}, {2100, false},
                          {2400, true},  {30800, true}, {30826, false}};
    for (Case const& c : cases) {
        EXPECT_EQ(Chronology::LeapYear(c.year), c.leap) << c.year;
        // The maximum is one past the last day, so 367 stands for the days 1 to 366 of a leap
        // year.
        EXPECT_EQ(Chronology::DaysOfYear(c.year).maximum(), c.leap ? 367 : 366) << c.year;
        EXPECT_EQ(Chronology::DaysOfYear(c.year).minimum(), 1) << c.year;
    }
    // 1600 lies just below the range, and 30827 is the exclusive maximum itself. Both functions
    // must check before they calculate, since 1600 would otherwise pass as a leap year.
    for (int year : {1600, 0, -1, 30827, 40000}) {
        SCOPED_TRACE(year);
        ExpectOutOfRange(Throws([&] { Chronology::LeapYear(year); }).get(), year, 1601, 30827);
        ExpectOutOfRange(Throws([&] { Chronology::DaysOfYear(year); }).get(), year, 1601, 30827);
    }
}

TEST(Chronology, DaysOfMonth) {
    // Each entry is the number of days plus one, as the maximum is exclusive: 32 for a month of 31
    // days. Index 0 is January, hence month - 1 below.
    unsigned short const common[] = {32, 29, 32, 31, 32, 31, 32, 32, 31, 32, 31, 32};
    unsigned short const leap[] = {32, 30, 32, 31, 32, 31, 32, 32, 31, 32, 31, 32};
    for (unsigned char month = 1; month <= 12; ++month) {
        // Without the cast the trace would print the month as a character.
        SCOPED_TRACE(static_cast<int>(month));
        EXPECT_EQ(Chronology::DaysOfMonth(2013, month).minimum(), 1);
        EXPECT_EQ(Chronology::DaysOfMonth(2013, month).maximum(), common[month - 1]);
        EXPECT_EQ(Chronology::DaysOfMonth(1900, month).maximum(), common[month - 1]);
        EXPECT_EQ(Chronology::DaysOfMonth(2012, month).maximum(), leap[month - 1]);
        EXPECT_EQ(Chronology::DaysOfMonth(2000, month).maximum(), leap[month - 1]);
        // One static limit per month and kind of year.
        EXPECT_EQ(&Chronology::DaysOfMonth(2013, month), &Chronology::DaysOfMonth(1999, month));
    }
}

TEST(Chronology, DaysOfMonthNamesTheBadArgument) {
    // With two arguments the range error comes wrapped in an Argument that gives the zero-based
    // position, 0 for the year and 1 for the month. LeapYear, with its single argument, throws the
    // range error bare.
    Thrown year = Throws([] { Chronology::DaysOfMonth(1600, 2); });
    ExpectOutOfRange(ExpectArgumentAt(year.get(), 0), 1600, 1601, 30827);
    // The year is checked before the month.
    Thrown both = Throws([] { Chronology::DaysOfMonth(30827, 13); });
    ExpectOutOfRange(ExpectArgumentAt(both.get(), 0), 30827, 1601, 30827);
    // 0 and 13 are the neighbours of the valid months, and 255 is the largest value the parameter
    // type can hold.
    for (unsigned char month : {0, 13, 255}) {
        Thrown e = Throws([&] { Chronology::DaysOfMonth(2013, month); });
        ExpectOutOfRange<unsigned char>(ExpectArgumentAt(e.get(), 1), month, 1, 13);
    }
}

// Sets the zone of the local clock for one test and restores it after.
class Zone : public testing::Test {
protected:
    // The old value is copied because the pointer from getenv may go stale once use() calls
    // setenv. had_ keeps an unset variable apart from one set to an empty text.
    void SetUp() override {
        char const* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_)
            old_ = old;
    }
    void TearDown() override {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library keeps the zone it last read, so restoring the variable alone would leave
        // later tests in this test's zone.
        tzset();
    }
    void use(char const* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

// Now carries the local origin: it differs from UtcNow by the zone's offset.
TEST_F(Zone, NowReadsLocalFieldsUtcNowUniversalOnes) {
    struct Case {
        char const* zone;
        long long offset;
    };
    // POSIX zone texts count west as positive. XST-3 is therefore three hours ahead of UTC,
    // +10800000 ms, and YST+5:30 is 330 minutes behind, -19800000 ms.
    Case const cases[] = {{"UTC0", 0}, {"XST-3", 3 * 3600000LL}, {"YST+5:30", -19800000LL}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.zone);
        use(c.zone);
        // The local reading is taken between two universal ones, so with the offset removed it
        // must lie between them. This needs no tolerance, however long the calls take, as long as
        // the system clock isn't set back meanwhile.
        long long const utc = Chronology::UtcNow();
        long long const local = Chronology::Now();
        long long const utcAfter = Chronology::UtcNow();
        EXPECT_GE(local - c.offset, utc);
        EXPECT_LE(local - c.offset, utcAfter);
    }
}

TEST(Chronology, UtcNowIsTheSystemClock) {
    auto milliseconds = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // Both sides are cut to whole milliseconds, so equal readings are normal and the comparisons
    // below allow them.
    long long const before = milliseconds();
    long long const now = Chronology::UtcNow();
    long long const after = milliseconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

TEST(Uptime, CountsFromBootAndNeverGoesBack) {
    // /proc/uptime gives the seconds since boot, sleep included, to 1/100 s.
    std::ifstream proc("/proc/uptime");
    double seconds = 0;
    ASSERT_TRUE(proc >> seconds);
    long long const uptime = Orvo::System::Uptime();
    // The 50 ms cover the hundredths to which the file is rounded and the time that passes between
    // the two readings.
    EXPECT_NEAR(static_cast<double>(uptime), seconds * 1000, 50.0);
    long long last = uptime;
    for (int i = 0; i < 1000; ++i) {
        long long const next = Orvo::System::Uptime();
        // Many calls fall within one millisecond, so an equal value passes and only a smaller one
        // fails.
        ASSERT_GE(next, last);
        last = next;
    }
}

TEST(ByteOrder, ThisMachineIsLittleEndian) {
    // Every machine the library is built for (x86-64, arm64 Linux) is.
    EXPECT_TRUE(Orvo::System::LittleEndian());
    EXPECT_FALSE(Orvo::System::BigEndian());
}

} // namespace
