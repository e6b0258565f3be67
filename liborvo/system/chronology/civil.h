// Calendar arithmetic shared inside the library by the calendar and duration
// classes: day counts on the proleptic Gregorian calendar, floor division for
// instants before the origin, 64-bit sums that cannot overflow, and moving a
// value by a count of milliseconds.
#pragma once

#include "liborvo/system/exception_templates.h"

namespace Orvo {
namespace Chronology {
namespace Detail {

constexpr long long MillisecondsPerSecond = 1000;
constexpr long long MillisecondsPerMinute = 60 * MillisecondsPerSecond;
constexpr long long MillisecondsPerHour = 60 * MillisecondsPerMinute;
constexpr long long MillisecondsPerDay = 24 * MillisecondsPerHour;

// Division and remainder that round towards minus infinity, so an instant
// before midnight belongs to the day before.
constexpr long long FloorDiv(long long a, long long b) noexcept {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
constexpr long long FloorMod(long long a, long long b) noexcept {
    return a - FloorDiv(a, b) * b;
}

// Days from 1970-01-01 to the date, negative before it; nothing is checked.
long long DaysFromCivil(long long year, unsigned month, unsigned day) noexcept;

struct Civil {
    long long year;
    unsigned month;
    unsigned day;
};
Civil CivilFromDays(long long days) noexcept;

// 0 for Monday to 6 for Sunday.
unsigned WeekdayFromDays(long long days) noexcept;

// a + b and a - b, or the nearer end of the 64-bit range when the result does
// not fit, so a change that overflows still reads as out of range.
long long SaturatedAdd(long long a, long long b) noexcept;
long long SaturatedSubtract(long long a, long long b) noexcept;

// a + b and a - b modulo 2^64, for the arithmetic that is not checked.
long long WrappedAdd(long long a, long long b) noexcept;
long long WrappedSubtract(long long a, long long b) noexcept;

// Throws Exception::OutOfRange<long long> with n and Span() when n lies
// outside the representable instants.
void CheckInSpan(long long n);

// Moves a duration, date or date-time by n milliseconds to `to`, the count
// the caller computed with saturation. A refusal of that count comes back as
// Exception::Argument<long long> carrying the change n over it, and `value`
// keeps what it held.
template <typename Value>
void Move(Value& value, long long n, long long to) {
    try {
        value = Value(to);
    } catch (Exception::Abstract const& caught) {
        throw Exception::Argument<long long>(n, 0, caught);
    }
}

} // namespace Detail
} // namespace Chronology
} // namespace Orvo
