// The calendar's limits and rules, and the day-count arithmetic behind every
// conversion between calendar fields and instants.
#include "liborvo/system/chronology/chronology.h"
#include "liborvo/system/chronology/civil.h"
#include "liborvo/system/exception_templates.h"

#include <limits>

namespace Orvo {
namespace Chronology {

namespace {

// The fixed limits, made together at their first use.
struct Limits {
    Limit<unsigned char const> hours{0, 24};
    Limit<unsigned char const> minutes{0, 60};
    Limit<unsigned char const> seconds{0, 60};
    Limit<unsigned short const> milliseconds{0, 1000};
    // Both ends fall on midnight: -134774 and 10540168 days of 86400000 milliseconds each, counted
    // from 1970-01-01.
    Limit<long long const> span{-11644473600000LL, 910670515200000LL};
    Limit<int const> years{1601, 30827};
    Limit<unsigned char const> months{1, 13};
    // The maximum is exclusive, so 366 makes 365 the last day of a common year.
    Limit<unsigned short const> commonYear{1, 366};
    Limit<unsigned short const> leapYear{1, 367};
};

Limits const& Fixed() {
    // A function-local static is built once, even when threads race to the first call, and works
    // during the static initialisation of other files. The accessors below return references into
    // it.
    static Limits const limits;
    return limits;
}

} // namespace

Limit<unsigned char const> const& HoursOfDay() {
    return Fixed().hours;
}

Limit<unsigned char const> const& MinutesOfHour() {
    return Fixed().minutes;
}

Limit<unsigned char const> const& SecondsOfMinute() {
    return Fixed().seconds;
}

Limit<unsigned short const> const& MillisecondsOfSecond() {
    return Fixed().milliseconds;
}

Limit<long long const> const& Span() {
    return Fixed().span;
}

Limit<int const> const& YearSpan() {
    return Fixed().years;
}

Limit<unsigned char const> const& MonthsOfYear() {
    return Fixed().months;
}

// The range check comes first, so a year outside the limit throws instead of getting an answer. Of
// the rules, 400 is tested before 100: 2000 is a leap year by the first test, 1900 passes the test
// by 4 but fails the one by 100, and 2024 passes both.
bool LeapYear(int year) {
    Limit<int const> const& span = YearSpan();
    if (year < span.minimum() || year >= span.maximum())
        throw Exception::OutOfRange<int>(year, span);
    if (year % 400 == 0)
        return true;
    if (year % 4 != 0)
        return false;
    return year % 100 != 0;
}

Limit<unsigned short const> const& DaysOfMonth(int year, unsigned char month) {
    // One limit per month, for a common and for a leap year: 1 to the
    // month's length plus 1.
    // clang-format off
    static Limit<unsigned short const> const months[2][12] = {
        {{1, 32}, {1, 29}, {1, 32}, {1, 31}, {1, 32}, {1, 31},
         {1, 32}, {1, 32}, {1, 31}, {1, 32}, {1, 31}, {1, 32}},
        {{1, 32}, {1, 30}, {1, 32}, {1, 31}, {1, 32}, {1, 31},
         {1, 32}, {1, 32}, {1, 31}, {1, 32}, {1, 31}, {1, 32}},
    };
    // clang-format on
    bool leap;
    try {
        leap = LeapYear(year);
    } catch (Exception::Abstract const& caught) {
        throw Exception::Argument<void>(0, caught);
    }
    // The year has been checked by now, so when both arguments are bad the year is the one
    // reported. This check also keeps the table index below within 0 to 11.
    Limit<unsigned char const> const& monthsOfYear = MonthsOfYear();
    if (month < monthsOfYear.minimum() || month >= monthsOfYear.maximum())
        throw Exception::Argument<void>(
            1, Exception::OutOfRange<unsigned char>(month, monthsOfYear));
    // February 2024 reads months[1][1], which is 1 to 30 exclusive, so 29 days.
    return months[leap ? 1 : 0][month - 1];
}

Limit<unsigned short const> const& DaysOfYear(int year) {
    // Both operands are lvalues of one type, so the result refers to the kept limit and not to a
    // temporary.
    return LeapYear(year) ? Fixed().leapYear : Fixed().commonYear;
}

long long Epoch() {
    return 0;
}

namespace Detail {

// Counts in eras of 400 years, which repeat exactly (146097 days), with the
// year starting on 1 March so that the leap day comes last.
long long DaysFromCivil(long long year, unsigned month, unsigned day) noexcept {
    // January and February belong to the year that began the March before: 2024-02-29 counts in
    // 2023.
    year -= month <= 2;
    // Rounding down keeps yearOfEra within 0 to 399 for negative years too.
    long long const era = FloorDiv(year, 400);
    long long const yearOfEra = year - era * 400;
    // Months run from 0 for March to 11 for February, and (153 * m + 2) / 5 is the number of days
    // before month m: 0, 31, 61, 92 and so on.
    long long const dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    long long const dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. For 1970-01-01 itself, era 4 and
    // dayOfEra 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// Undoes DaysFromCivil step by step, starting with the shift of the origin to 0000-03-01.
Civil CivilFromDays(long long days) noexcept {
    days += 719468;
    long long const era = FloorDiv(days, 146097);
    long long const dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters only on day 146096,
    // the era's final leap day, which would otherwise land in year 400 instead of 399.
    long long const yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long const dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula of DaysFromCivil: day 306 gives 1532 / 153 = 10, which is January.
    long long const shiftedMonth = (5 * dayOfYear + 2) / 153;
    Civil civil;
    civil.day = static_cast<unsigned>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    civil.month = static_cast<unsigned>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // Needs civil.month already set, since January and February go back to the following calendar
    // year.
    civil.year = yearOfEra + era * 400 + (civil.month <= 2);
    return civil;
}

// The floor remainder keeps days before the origin in range: day -1 gives 2, a Wednesday.
unsigned WeekdayFromDays(long long days) noexcept {
    // Day 0, 1970-01-01, was a Thursday (3 counted from Monday).
    return static_cast<unsigned>(FloorMod(days + 3, 7));
}

long long SaturatedAdd(long long a, long long b) noexcept {
    long long sum;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<long long>::max()
                     : std::numeric_limits<long long>::min();
    return sum;
}

long long SaturatedSubtract(long long a, long long b) noexcept {
    long long difference;
    // Subtracting a negative b can only overflow upwards, so the test is the reverse of the one in
    // SaturatedAdd.
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<long long>::max()
                     : std::numeric_limits<long long>::min();
    return difference;
}

long long WrappedAdd(long long a, long long b) noexcept {
    // Unsigned arithmetic wraps by definition, while signed overflow is undefined. The largest
    // value plus 1 becomes the smallest.
    return static_cast<long long>(static_cast<unsigned long long>(a) +
                                  static_cast<unsigned long long>(b));
}

long long WrappedSubtract(long long a, long long b) noexcept {
    return static_cast<long long>(static_cast<unsigned long long>(a) -
                                  static_cast<unsigned long long>(b));
}

void CheckInSpan(long long n) {
    Limit<long long const> const& span = Span();
    if (n < span.minimum() || n >= span.maximum())
        throw Exception::OutOfRange<long long>(n, span);
}

} // namespace Detail
} // namespace Chronology
} // namespace Orvo
