// Dates, times of day and date-times: conversions both ways over the whole
// span (against a day-by-day walk and against the C library's own calendar),
// the field checks and their positions, the arithmetic and its refusals, the
// order, the weekdays and the texts.
#include "liborvo/system/calendar.h"
#include "liborvo/system/chronology/chronology.h"
#include "liborvo/system/tests/thrown.h"

#include <gtest/gtest.h>

#include <time.h>

#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

using namespace Orvo::Exception;
using namespace OrvoTest;
using Orvo::Date;
using Orvo::DateTime;
using Orvo::DayOfWeek;
using Orvo::Time;

// Checks the calendar types against independent sources: a plain calendar written here and walked
// day by day, the C library's gmtime_r, and worked instants. Counts are milliseconds from
// 1970-01-01 00:00:00, negative before it, and the span runs from First up to but not including
// End. Later tests provoke refusals, catch them with the helpers from thrown.h and look at the
// argument position and the range error beneath. The rest covers arithmetic, where operators that
// return a count keep milliseconds while the stored values drop them, then order, weekdays and
// texts.
long long const Day = 86400000;
long long const First = -11644473600000LL; // 1601-01-01 00:00:00
long long const End = 910670515200000LL;   // 30828-01-01 00:00:00, outside

// A calendar of its own, written plainly, to check the library's against.
bool Leap(long long year) {
    // Century years are leap only when 400 divides them: 2000 is, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table after subtracting one.
unsigned LengthOf(long long year, unsigned month) {
    static unsigned const lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : lengths[month - 1];
}

// Uses non-fatal checks, so one wrong date reports its wrong fields together.
void ExpectDate(Date const& date, int year, unsigned month, unsigned day, DayOfWeek dow) {
    EXPECT_EQ(date.year(), year);
    EXPECT_EQ(date.month(), month);
    EXPECT_EQ(date.day(), day);
    EXPECT_EQ(date.dow(), dow);
}

TEST(Calendar, EveryDayOfTheSpanConvertsBothWays) {
    int year = 1601;
    unsigned month = 1, day = 1;
    // The walk needs a true starting weekday, since the later ones are only stepped on from it:
    // 1601-01-01 was a Monday.
    DayOfWeek dow = Orvo::Monday;
    long long midnight = First;
    long long days = 0;
    while (midnight < End) {
        // The first and the last millisecond of a day, midnight and midnight + 86399999, must give
        // the same date. Converting back must give midnight again.
        Date const fromCount(midnight);
        Date const lastMillisecond(midnight + Day - 1);
        if (fromCount.year() != year || fromCount.month() != month || fromCount.day() != day ||
            fromCount.dow() != dow || !(lastMillisecond == fromCount) ||
            lastMillisecond.dow() != dow || static_cast<long long>(fromCount) != midnight) {
            ADD_FAILURE() << "at " << year << "-" << month << "-" << day << ": "
                          << std::string(fromCount) << " weekday " << fromCount.dow();
            // Leaves at the first mismatch, as a wrong conversion could otherwise be reported for
            // millions of days.
            return;
        }
        // The field constructors stop a year earlier than the counts.
        if (year < 30827) {
            // The same day is now built from its fields, so both directions of the conversion are
            // compared with the walk and not merely with each other.
            Date const fromFields(year, static_cast<unsigned char>(month),
                                  static_cast<unsigned short>(day));
            if (static_cast<long long>(fromFields) != midnight || fromFields.dow() != dow) {
                ADD_FAILURE() << "fields " << year << "-" << month << "-" << day;
                return;
            }
        }
        ++days;
        midnight += Day;
        ++dow;
        // Carries the day into the month and the month into the year: after 2013-02-28 the day
        // becomes 29, more than the 28 of that month, so it turns into 1 and the month into 3.
        if (++day > LengthOf(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    // The walk and the counts end together: the span is whole years.
    EXPECT_EQ(year, 30828);
    EXPECT_EQ(month, 1u);
    EXPECT_EQ(day, 1u);
    // Both sides are 10674942 days, which shows that no day was skipped or counted twice.
    EXPECT_EQ(days, (End - First) / Day);
}

TEST(Calendar, InstantsAgreeWithTheCLibraryCalendar) {
    // The fixed seed makes a failure repeat on the next run.
    std::mt19937_64 random(20130226);
    // The distribution includes both its bounds, so the upper one is End - 1 and not End.
    std::uniform_int_distribution<long long> instant(First, End - 1);
    for (int i = 0; i < 200000; ++i) {
        // The first three rounds pin the edges that random instants would hardly hit: the first
        // and the last millisecond of the span and the one just before 1970.
        long long const n = i == 0 ? First : i == 1 ? End - 1 : i == 2 ? -1 : instant(random);
        // Rounds down to whole seconds also before 1970, where plain division would round up
        // towards zero. For -1 this gives -((1 + 999) / 1000) = -1, and for -1000 it gives -(1999
        // / 1000) = -1 as well.
        time_t const seconds = static_cast<time_t>(n >= 0 ? n / 1000 : -((-n + 999) / 1000));
        struct tm fields {};
        ASSERT_NE(gmtime_r(&seconds, &fields), nullptr);
        DateTime const dt(n);
        Time const t(n);
        // The C fields count differently: years from 1900, months from 0 and weekdays from Sunday
        // as 0. Adding 6 modulo 7 turns Sunday into 6 and Monday into 0, the numbering of
        // DayOfWeek.
        bool const same = dt.year() == fields.tm_year + 1900 && dt.month() == fields.tm_mon + 1 &&
                          dt.day() == fields.tm_mday && dt.hour() == fields.tm_hour &&
                          dt.minute() == fields.tm_min && dt.second() == fields.tm_sec &&
                          dt.dow() == (fields.tm_wday + 6) % 7 && dt.time() == t &&
                          static_cast<long long>(dt) == seconds * 1000LL;
        if (!same) {
            ADD_FAILURE() << n << " read as " << std::string(dt);
            return;
        }
        // The field constructor refuses the year 30827 though a count can reach it, so the way
        // back is tried only below that year.
        if (dt.year() < 30827) {
            DateTime const back(dt.year(), dt.month(), dt.day(), dt.hour(), dt.minute(),
                                dt.second());
            ASSERT_EQ(static_cast<long long>(back), seconds * 1000LL) << n;
        }
    }
}

TEST(Calendar, KnownInstants) {
    ExpectDate(Date(), 1970, 1, 1, Orvo::Thursday);
    ExpectDate(Date(0LL), 1970, 1, 1, Orvo::Thursday);
    ExpectDate(Date(-1LL), 1969, 12, 31, Orvo::Wednesday);
    ExpectDate(Date(2012, 2, 29), 2012, 2, 29, Orvo::Wednesday);
    ExpectDate(Date(First), 1601, 1, 1, Orvo::Monday);
    ExpectDate(Date(End - 1), 30827, 12, 31, Orvo::Friday);

    DateTime const stamp(1361895070000LL);
    ExpectDate(stamp.date(), 2013, 2, 26, Orvo::Tuesday);
    EXPECT_EQ(stamp.hour(), 16);
    EXPECT_EQ(stamp.minute(), 11);
    EXPECT_EQ(stamp.second(), 10);
    EXPECT_TRUE(DateTime(1361895070999LL) == stamp) << "milliseconds are dropped";
    EXPECT_EQ(static_cast<long long>(DateTime(1361895070999LL)), 1361895070000LL);

    DateTime const before(-1LL);
    EXPECT_EQ(std::string(before), "1969-12-31 23:59:59");
    // Dropping milliseconds means rounding down, not towards zero: -1 belongs to the second that
    // starts at -1000.
    EXPECT_EQ(static_cast<long long>(before), -1000);
    EXPECT_EQ(std::string(DateTime(First)), "1601-01-01 00:00:00");
    EXPECT_EQ(std::string(DateTime(End - 1)), "30827-12-31 23:59:59");

    EXPECT_TRUE(DateTime() == DateTime(0LL));
    EXPECT_EQ(static_cast<long long>(Date(2013, 3, 4)), 1362355200000LL);
    EXPECT_EQ(static_cast<long long>(DateTime(Date(2013, 2, 26), Time(16, 11, 10))),
              1361895070000LL);
}

TEST(Calendar, CountsOutsideTheSpanAreRefused) {
    // The first two counts lie directly outside the span, with End itself already refused. The two
    // extremes would expose a conversion that calculates before it checks.
    for (long long n : {First - 1, End, std::numeric_limits<long long>::min(),
                        std::numeric_limits<long long>::max()}) {
        SCOPED_TRACE(n);
        ExpectOutOfRange(Throws([&] { Date d(n); }).get(), n, First, End);
        ExpectOutOfRange(Throws([&] { Time t(n); }).get(), n, First, End);
        ExpectOutOfRange(Throws([&] { DateTime dt(n); }).get(), n, First, End);
    }
}

TEST(Calendar, FieldConstructorsReportTheFirstBadField) {
    // Tells which integer type the range error is expected to carry: int for a year, unsigned char
    // for a month or clock field, unsigned short for a day.
    enum Kind { Year, Month, DayOfMonth, Clock };
    // The position is the index of the refused constructor argument, counted from 0. The maximum
    // is the first value no longer allowed, so month 13 is refused with a maximum of 13.
    struct Case {
        char const* what;
        std::function<void()> build;
        unsigned int position;
        Kind kind;
        unsigned int value, minimum, maximum;
    };
    // The day's limit depends on the year and month: 2013-02-29 is refused with a maximum of 29,
    // 2012-02-30 with 30. Rows with several bad fields, such as day 30 together with hour 99,
    // expect the leftmost one to be reported.
    Case const cases[] = {
        {"Date 1600", [] { Date(1600, 1, 1); }, 0, Year, 1600, 1601, 30827},
        {"Date 0", [] { Date(0, 1, 1); }, 0, Year, 0, 1601, 30827},
        {"Date 30827", [] { Date(30827, 1, 1); }, 0, Year, 30827, 1601, 30827},
        {"Date month 13", [] { Date(2013, 13, 1); }, 1, Month, 13, 1, 13},
        {"Date month 0", [] { Date(2013, 0, 1); }, 1, Month, 0, 1, 13},
        {"Date 2013-02-29", [] { Date(2013, 2, 29); }, 2, DayOfMonth, 29, 1, 29},
        {"Date 2012-02-30", [] { Date(2012, 2, 30); }, 2, DayOfMonth, 30, 1, 30},
        {"Date 1900-02-29", [] { Date(1900, 2, 29); }, 2, DayOfMonth, 29, 1, 29},
        {"Date 2013-04-31", [] { Date(2013, 4, 31); }, 2, DayOfMonth, 31, 1, 31},
        {"Date day 0", [] { Date(2013, 1, 0); }, 2, DayOfMonth, 0, 1, 32},
        {"Date year and month bad", [] { Date(1600, 13, 0); }, 0, Year, 1600, 1601, 30827},
        {"Time hour", [] { Time(24, 0, 0); }, 0, Clock, 24, 0, 24},
        {"Time minute", [] { Time(23, 60, 0); }, 1, Clock, 60, 0, 60},
        {"Time second", [] { Time(23, 59, 60); }, 2, Clock, 60, 0, 60},
        {"DateTime year", [] { DateTime(1600, 2, 26, 16, 0, 0); }, 0, Year, 1600, 1601, 30827},
        {"DateTime month", [] { DateTime(2013, 13, 26, 16, 0, 0); }, 1, Month, 13, 1, 13},
        {"DateTime day", [] { DateTime(2013, 2, 29, 16, 0, 0); }, 2, DayOfMonth, 29, 1, 29},
        {"DateTime hour", [] { DateTime(2013, 2, 26, 24, 0, 0); }, 3, Clock, 24, 0, 24},
        {"DateTime minute", [] { DateTime(2013, 2, 26, 16, 60, 0); }, 4, Clock, 60, 0, 60},
        {"DateTime second", [] { DateTime(2013, 2, 26, 16, 0, 60); }, 5, Clock, 60, 0, 60},
        {"DateTime date before time", [] { DateTime(2013, 2, 30, 99, 0, 0); }, 2, DayOfMonth, 30, 1,
         29},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Thrown e = Throws(c.build);
        // The outer exception names the argument's position; the cause beneath it tells the value
        // and the range.
        Abstract const* cause = ExpectArgumentAt(e.get(), c.position);
        switch (c.kind) {
        case Year:
            ExpectOutOfRange<int>(cause, c.value, c.minimum, c.maximum);
            break;
        case Month:
        case Clock:
            // Directly under the Argument: a renumbered wrapper, not a nested one.
            ExpectOutOfRange<unsigned char>(cause, c.value, c.minimum, c.maximum);
            break;
        case DayOfMonth:
            ExpectOutOfRange<unsigned short>(cause, c.value, c.minimum, c.maximum);
            break;
        }
        // The cause may be null when an earlier check has failed, and it must be the end of the
        // chain.
        if (cause) {
            EXPECT_EQ(cause->cause(), nullptr);
        }
    }
}

TEST(Calendar, DateArithmetic) {
    // Two dates differ by a count of milliseconds: three days are 3 * 86400000 = 259200000.
    EXPECT_EQ(Date(2013, 3, 4) - Date(2013, 3, 1), 259200000);
    EXPECT_EQ(Date(2013, 3, 1) - Date(2013, 3, 4), -259200000);
    // Adding a number to a date yields a count and not a date, so the 5 milliseconds survive here,
    // while += further down drops a part of a day.
    EXPECT_EQ(Date(1970, 1, 2) + 5LL, Day + 5);
    EXPECT_EQ(Date(1970, 1, 2) - 5LL, Day - 5);

    Date date(2013, 3, 6);
    date -= 2 * Day;
    EXPECT_TRUE(date == Date(2013, 3, 4));
    date += Day;
    EXPECT_TRUE(date == Date(2013, 3, 5));
    date += 3600000LL;
    EXPECT_TRUE(date == Date(2013, 3, 5)) << "a part of a day is dropped";
    date -= 1LL;
    EXPECT_TRUE(date == Date(2013, 3, 4)) << "a millisecond back is the day before";
    // No 29 February lies between the two dates, so 365 days lead to the same day a year on. As
    // 365 = 52 * 7 + 1, Monday becomes Tuesday.
    date += 365 * Day;
    ExpectDate(date, 2014, 3, 4, Orvo::Tuesday);
}

TEST(Calendar, MovesOutOfTheSpanAreRefusedAndKeepTheValue) {
    long long const most = std::numeric_limits<long long>::max();
    struct Case {
        long long start;
        bool add;
        long long n;
    };
    // The first two rows step just over either end. The others would overflow or leave the span by
    // far; subtracting the smallest long long cannot be done by adding its negation, as that has
    // no long long value.
    Case const cases[] = {
        {First, false, 1}, {End - Day, true, Day},
        {0, true, most},   {0, false, std::numeric_limits<long long>::min()},
        {0, true, -most},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << (c.add ? " += " : " -= ") << c.n);
        Date date(c.start);
        DateTime dateTime(c.start);
        // Date and DateTime must refuse the same move in the same way, so both run through one set
        // of checks.
        for (auto move :
             {std::function<void()>([&] { c.add ? date += c.n : date -= c.n; }),
              std::function<void()>([&] { c.add ? dateTime += c.n : dateTime -= c.n; })}) {
            Thrown e = Throws(move);
            auto const* argument = dynamic_cast<Argument<long long> const*>(e.get());
            // Has to be fatal, because the lines below read through the pointer.
            ASSERT_NE(argument, nullptr) << NameOf(e.get());
            EXPECT_EQ(argument->value(), c.n);
            EXPECT_EQ(argument->position(), 0u);
            EXPECT_NE(dynamic_cast<OutOfRange<long long> const*>(argument->cause()), nullptr);
        }
        // A refused move must leave the object as it was, so the sum has to be checked before it
        // is stored.
        EXPECT_EQ(static_cast<long long>(date), c.start);
        EXPECT_EQ(static_cast<long long>(dateTime), c.start);
    }
    // A long move is fine as long as it ends inside: from the last second of the span back to
    // First.
    DateTime last(End - 1000);
    last -= End - 1000 - First;
    EXPECT_EQ(static_cast<long long>(last), First);
}

TEST(Calendar, DateTimeArithmetic) {
    DateTime const a(2013, 2, 26, 16, 11, 10);
    DateTime const b(2013, 2, 25, 16, 11, 9);
    EXPECT_EQ(a - b, Day + 1000);
    EXPECT_EQ(a + 500LL, 1361895070500LL);
    EXPECT_EQ(a - 500LL, 1361895069500LL);
    DateTime moved = a;
    // 16:11:10 plus eight hours passes midnight, so the date has to move along with the time.
    moved += 8 * 3600000LL;
    EXPECT_EQ(std::string(moved), "2013-02-27 00:11:10");
    moved -= 999LL;
    EXPECT_EQ(std::string(moved), "2013-02-27 00:11:09") << "milliseconds are dropped";
}

TEST(Calendar, TimeArithmeticWrapsIntoOneDay) {
    // The expected values are milliseconds since midnight, before the part below a second is
    // dropped.
    struct Case {
        Time start;
        long long n;
        unsigned int plus, minus;
    };
    long long const most = std::numeric_limits<long long>::max();
    long long const least = std::numeric_limits<long long>::min();
    // Results are brought into 0 to 86399999: 23:00 plus two hours is 90000000, which becomes
    // 3600000. A remainder takes the sign of its dividend, so for the smallest count a day is
    // added to it. The last value negates the remainder rather than the count, whose negation
    // would overflow.
    Case const cases[] = {
        {Time(23, 0, 0), 7200000, 3600000, 75600000},
        {Time(0, 0, 0), 1000, 1000, 86399000},
        {Time(1, 0, 0), -90000000, 0, 7200000},
        {Time(1, 0, 0), 90000000, 7200000, 0},
        {Time(12, 0, 0), 10 * Day, 43200000, 43200000},
        {Time(0, 0, 0), most, static_cast<unsigned int>(most % Day),
         static_cast<unsigned int>(Day - most % Day)},
        {Time(0, 0, 0), least, static_cast<unsigned int>(Day + least % Day),
         static_cast<unsigned int>(-(least % Day))},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.start) << " by " << c.n);
        EXPECT_EQ(c.start + c.n, c.plus);
        EXPECT_EQ(c.start - c.n, c.minus);
        Time up = c.start, down = c.start;
        up += c.n;
        down -= c.n;
        // The compound operators store whole seconds: the largest count leaves 25975807 after
        // whole days, and 25975000 is kept.
        EXPECT_EQ(static_cast<unsigned int>(up), c.plus / 1000 * 1000);
        EXPECT_EQ(static_cast<unsigned int>(down), c.minus / 1000 * 1000);
    }
    Time t(0, 0, 0);
    t += 1999LL;
    EXPECT_EQ(t.second(), 1) << "milliseconds below a second are dropped";
    // A difference of two times keeps its sign and is not wrapped into a day.
    EXPECT_EQ(Time(1, 0, 0) - Time(2, 0, 0), -3600000);
    EXPECT_EQ(static_cast<unsigned int>(Time(1, 1, 1)), 3661000u);
}

TEST(Calendar, TimeFromUnsignedCountIsTakenModuloADay) {
    // 90061001 is one day of 86400000 plus 3661001, which reads 01:01:01 with one millisecond
    // dropped.
    Time const t(90061001u);
    EXPECT_EQ(t.hour(), 1);
    EXPECT_EQ(t.minute(), 1);
    EXPECT_EQ(t.second(), 1);
    Time const last(4294967295u);
    EXPECT_EQ(static_cast<unsigned int>(last), 4294967295u % 86400000u / 1000 * 1000);
    // A signed count is an instant and not a length of day, so -1 is the last second of the day
    // before 1970.
    Time const before(-1LL);
    EXPECT_EQ(std::string(before), "23:59:59");
}

TEST(Calendar, Order) {
    // Both arrays must stay strictly ascending, as the loops derive the expected answers from
    // comparing the indexes.
    Date const dates[] = {Date(1601, 1, 1), Date(1969, 12, 31), Date(2013, 2, 26), Date(2013, 3, 1),
                          Date(2014, 1, 1)};
    Time const times[] = {Time(0, 0, 0), Time(0, 0, 59), Time(0, 1, 0), Time(23, 59, 59)};
    for (std::size_t i = 0; i < 5; ++i)
        for (std::size_t j = 0; j < 5; ++j) {
            EXPECT_EQ(dates[i] < dates[j], i < j);
            EXPECT_EQ(dates[i] <= dates[j], i <= j);
            EXPECT_EQ(dates[i] > dates[j], i > j);
            EXPECT_EQ(dates[i] >= dates[j], i >= j);
            EXPECT_EQ(dates[i] == dates[j], i == j);
            EXPECT_EQ(dates[i] != dates[j], i != j);
        }
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j) {
            EXPECT_EQ(times[i] < times[j], i < j);
            EXPECT_EQ(times[i] == times[j], i == j);
            // With the same date on both sides, only the time can decide.
            DateTime const a(dates[2], times[i]), b(dates[2], times[j]);
            EXPECT_EQ(a < b, i < j);
            EXPECT_EQ(a >= b, i >= j);
        }
    // The date decides before the time.
    EXPECT_TRUE(DateTime(dates[1], times[3]) < DateTime(dates[2], times[0]));
}

TEST(DayOfWeek, StepsWrapAroundTheWeek) {
    DayOfWeek d = Orvo::Sunday;
    EXPECT_EQ(d++, Orvo::Sunday);
    EXPECT_EQ(d, Orvo::Monday);
    EXPECT_EQ(d--, Orvo::Monday);
    EXPECT_EQ(d, Orvo::Sunday);
    EXPECT_EQ(++d, Orvo::Monday);
    EXPECT_EQ(--d, Orvo::Sunday);
}

TEST(DayOfWeek, AddingAndSubtractingAnyCount) {
    struct Case {
        DayOfWeek day;
        unsigned int n;
        DayOfWeek later, earlier;
    };
    using namespace Orvo;
    // Only the remainder by seven counts: 100 = 14 * 7 + 2 takes Tuesday forward to Thursday and
    // back to Sunday.
    Case const cases[] = {
        {Monday, 0, Monday, Monday},
        {Wednesday, 3, Saturday, Sunday},
        {Monday, 15, Tuesday, Sunday},
        {Sunday, 6, Saturday, Monday},
        {Monday, 7, Monday, Monday},
        // More than the day's number plus 7 back still lands n days earlier.
        {Monday, 8, Tuesday, Sunday},
        {Thursday, 10, Sunday, Monday},
        {Tuesday, 100, Thursday, Sunday},
        // 4294967295 = 7 * 613566756 + 3.
        {Monday, 4294967295u, Thursday, Friday},
        {Sunday, 4294967295u, Wednesday, Thursday},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << " by " << c.n);
        EXPECT_EQ(c.day + c.n, c.later);
        EXPECT_EQ(c.day - c.n, c.earlier);
        DayOfWeek up = c.day, down = c.day;
        // The value of the compound expression and the variable afterwards are checked apart,
        // since either could be wrong alone.
        EXPECT_EQ(up += c.n, c.later);
        EXPECT_EQ(down -= c.n, c.earlier);
        EXPECT_EQ(up, c.later);
        EXPECT_EQ(down, c.earlier);
    }
}

TEST(DayOfWeek, DifferenceInMilliseconds) {
    // The week runs from Monday to Sunday and the difference does not wrap: six days are 6 *
    // 86400000 = 518400000, and the reverse is negative rather than one day.
    EXPECT_EQ(Orvo::Sunday - Orvo::Monday, 518400000);
    EXPECT_EQ(Orvo::Monday - Orvo::Sunday, -518400000);
    EXPECT_EQ(Orvo::Friday - Orvo::Friday, 0);
}

TEST(Calendar, TextForms) {
    struct Case {
        std::function<std::string()> narrow;
        std::function<std::u16string()> wide;
        std::function<void(std::ostream&)> stream;
        std::function<void(std::basic_ostream<char16_t>&)> wideStream;
        char const* text;
    };
    // Turns values of three types into one kind of case. The closures copy the value, because they
    // run after this call has returned.
    auto forms = [](auto value, char const* text) {
        return Case{[value] { return std::string(value); }, [value] { return value.string(); },
                    [value](std::ostream& out) { out << value; },
                    [value](std::basic_ostream<char16_t>& out) { out << value; }, text};
    };
    Case const cases[] = {
        forms(Date(2013, 2, 6), "2013-02-06"),
        forms(Date(First), "1601-01-01"),
        forms(Date(End - 1), "30827-12-31"),
        forms(Time(), "00:00:00"),
        forms(Time(16, 11, 10), "16:11:10"),
        forms(Time(7, 8, 9), "07:08:09"),
        forms(DateTime(2013, 2, 6, 7, 8, 9), "2013-02-06 07:08:09"),
        forms(DateTime(), "1970-01-01 00:00:00"),
    };
    for (Case const& c : cases) {
        // Widening char by char is enough, as the expected texts are plain ASCII.
        std::u16string const expected(c.text, c.text + std::char_traits<char>::length(c.text));
        EXPECT_EQ(c.narrow(), c.text);
        EXPECT_EQ(c.wide(), expected);
        std::ostringstream out;
        c.stream(out);
        EXPECT_EQ(out.str(), c.text);
        std::basic_ostringstream<char16_t> wideOut;
        c.wideStream(wideOut);
        EXPECT_EQ(wideOut.str(), expected);
    }
    std::u16string const converted = Date(2013, 2, 6);
    EXPECT_EQ(converted, u"2013-02-06");
}

} // namespace
