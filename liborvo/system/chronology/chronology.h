// The calendar's fixed limits and rules and the system clock. Instants are
// counts of milliseconds from 1970-01-01 00:00:00 on the proleptic Gregorian
// calendar, without leap seconds or time zone: a count carries whichever
// clock it was read from (local or universal) and is never converted.
#pragma once

#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"

namespace Orvo {
namespace Chronology {

// Every limit below lives for the life of the library and reads half-open:
// minimum inclusive, maximum exclusive.

// The clock of a day: 0 to 24 hours, 0 to 60 minutes and seconds, 0 to 1000
// milliseconds.
ORVO_EXPORT Limit<unsigned char const> const& HoursOfDay();
ORVO_EXPORT Limit<unsigned char const> const& MinutesOfHour();
ORVO_EXPORT Limit<unsigned char const> const& SecondsOfMinute();
ORVO_EXPORT Limit<unsigned short const> const& MillisecondsOfSecond();

// The representable instants: 1601-01-01 00:00:00 up to, not including,
// 30828-01-01 00:00:00.
ORVO_EXPORT Limit<long long const> const& Span();
// 1601 to 30827: the years of the first and of the last millisecond of Span.
// Read half-open like every limit, so the year 30827 itself is outside.
ORVO_EXPORT Limit<int const> const& YearSpan();
ORVO_EXPORT Limit<unsigned char const> const& MonthsOfYear();

// 1 to the month's length plus 1. Throws Exception::Argument<void>: position
// 0 over the OutOfRange<int> of LeapYear, position 1 over an
// OutOfRange<unsigned char> of the month.
ORVO_EXPORT Limit<unsigned short const> const& DaysOfMonth(int year, unsigned char month);
// 1 to 366, in a leap year 1 to 367. Throws what LeapYear throws.
ORVO_EXPORT Limit<unsigned short const> const& DaysOfYear(int year);

// Throws Exception::OutOfRange<int> for a year outside YearSpan.
ORVO_EXPORT bool LeapYear(int year);

// The origin of the time line: 0.
ORVO_EXPORT long long Epoch();
// The local wall-clock time and the universal time, in whole milliseconds.
ORVO_EXPORT long long Now();
ORVO_EXPORT long long UtcNow();

} // namespace Chronology
} // namespace Orvo
