// Dates, times of day and date-times: their checks, their conversions to and
// from the time line, their order and their text, and the weekday
// arithmetic.
#include "liborvo/system/calendar.h"
#include "liborvo/system/chronology/chronology.h"
#include "liborvo/system/chronology/civil.h"
#include "liborvo/system/demangle.h"
#include "liborvo/system/value_forms.h"

#include <cstdio>
#include <tuple>

namespace Orvo {

using namespace Chronology::Detail;

namespace {

// Names of the instances over DayOfWeek read "enum Orvo::DayOfWeek".
bool const spelled = (Spell(typeid(DayOfWeek), Keyword::Enum), true);

// The floored remainder brings an index on either side of the week back into 0 to 6, so -1 becomes
// 6, Sunday. The built-in % would leave it at -1, which is no weekday.
DayOfWeek Weekday(long long n) noexcept {
    return static_cast<DayOfWeek>(FloorMod(n, 7));
}

// The first field that reaches its clock limit, at its position.
void CheckClock(unsigned char value, Limit<unsigned char const> const& limit,
                unsigned int position) {
    // The maximum is exclusive, so hour 24 is refused. There is no lower check because the fields
    // are unsigned and start at 0.
    if (value >= limit.maximum())
        throw Exception::Argument<void>(position,
                                        Exception::OutOfRange<unsigned char>(value, limit));
}

std::string Narrow(Date const& d) {
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", d.year(), d.month(), d.day());
    return text;
}

std::string Narrow(Time const& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", t.hour(), t.minute(), t.second());
    return text;
}

std::string Narrow(DateTime const& dt) {
    return Narrow(dt.date()) + ' ' + Narrow(dt.time());
}

} // namespace

// Weekdays. A count of days is reduced modulo 7 before it is applied, so any
// count moves by the right number of days.

DayOfWeek& operator++(DayOfWeek& day) {
    return day += 1;
}

DayOfWeek operator++(DayOfWeek& day, int) {
    DayOfWeek const old = day;
    ++day;
    return old;
}

DayOfWeek& operator--(DayOfWeek& day) {
    return day -= 1;
}

DayOfWeek operator--(DayOfWeek& day, int) {
    DayOfWeek const old = day;
    --day;
    return old;
}

DayOfWeek operator+(DayOfWeek day, unsigned int n) {
    // Saturday plus 10 is 5 + 3 = 8, which reduces to 1, Tuesday.
    return Weekday(static_cast<long long>(day) + n % 7);
}

DayOfWeek& operator+=(DayOfWeek& day, unsigned int n) {
    return day = day + n;
}

DayOfWeek operator-(DayOfWeek day, unsigned int n) {
    // The widening cast keeps the subtraction signed. In unsigned arithmetic Monday minus 1 would
    // be 4294967295, whose remainder by 7 is 3, Thursday instead of Sunday.
    return Weekday(static_cast<long long>(day) - n % 7);
}

DayOfWeek& operator-=(DayOfWeek& day, unsigned int n) {
    return day = day - n;
}

// The difference is not wrapped round the week: Monday minus Sunday is minus six days, not plus
// one.
long long operator-(DayOfWeek a, DayOfWeek b) {
    return (static_cast<long long>(a) - static_cast<long long>(b)) * MillisecondsPerDay;
}

// Date

Date::Date() noexcept : year_(1970), month_(1), day_(1), dow_(Thursday) {}

Date::Date(int year, unsigned char month, unsigned short day)
    : year_(year), month_(month), day_(day), dow_(Monday) {
    // The year and the month are checked by this lookup, before the day, so the first bad field is
    // the one reported.
    Limit<unsigned short const> const& days = Chronology::DaysOfMonth(year, month);
    // Both ends are tested because day 0 must fail too; the maximum is one past the month's last
    // day.
    if (day < days.minimum() || day >= days.maximum())
        throw Exception::Argument<void>(2, Exception::OutOfRange<unsigned short>(day, days));
    // Only a checked date has a weekday to compute; the Monday set above is a placeholder until
    // here.
    dow_ = static_cast<DayOfWeek>(WeekdayFromDays(DaysFromCivil(year, month, day)));
}

Date::Date(long long milliseconds) : Date() {
    Chronology::Detail::CheckInSpan(milliseconds);
    // Rounding down matters before 1970: -86400001 gives day -2, 1969-12-30, where plain division
    // would give -1, the day after.
    assign(FloorDiv(milliseconds, MillisecondsPerDay));
}

// Does no checking, so the caller must have tested the span first. Setting all four fields from
// one count keeps the weekday in step with the date.
void Date::assign(long long days) noexcept {
    Civil const civil = CivilFromDays(days);
    year_ = static_cast<int>(civil.year);
    month_ = static_cast<unsigned char>(civil.month);
    day_ = static_cast<unsigned short>(civil.day);
    dow_ = static_cast<DayOfWeek>(WeekdayFromDays(days));
}

Date::operator long long() const noexcept {
    return DaysFromCivil(year_, month_, day_) * MillisecondsPerDay;
}

long long Date::operator-(Date const& other) const noexcept {
    return static_cast<long long>(*this) - static_cast<long long>(other);
}

// The result is a count, not a Date, so it keeps the part of a day: 1970-01-02 plus one hour is
// 90000000.
long long Date::operator+(long long n) const noexcept {
    return WrappedAdd(*this, n);
}

long long Date::operator-(long long n) const noexcept {
    return WrappedSubtract(*this, n);
}

Date& Date::operator+=(long long n) {
    // A sum too large for the type stays at the type's end, outside the span, and is refused; a
    // wrapped one could land on a valid date.
    Move(*this, n, SaturatedAdd(*this, n));
    return *this;
}

// Since the date stands at midnight, taking away even 1 millisecond lands on the day before.
Date& Date::operator-=(long long n) {
    Move(*this, n, SaturatedSubtract(*this, n));
    return *this;
}

// The weekday is left out because it follows from the other three fields.
bool Date::operator==(Date const& other) const noexcept {
    return std::tie(year_, month_, day_) == std::tie(other.year_, other.month_, other.day_);
}

bool Date::operator<(Date const& other) const noexcept {
    return std::tie(year_, month_, day_) < std::tie(other.year_, other.month_, other.day_);
}

// Time


Time::Time(unsigned char hour, unsigned char minute, unsigned char second)
    : hour_(hour), minute_(minute), second_(second) {
    CheckClock(hour, Chronology::HoursOfDay(), 0);
    CheckClock(minute, Chronology::MinutesOfHour(), 1);
    CheckClock(second, Chronology::SecondsOfMinute(), 2);
}

Time::Time(long long milliseconds) : Time() {
    Chronology::Detail::CheckInSpan(milliseconds);
    // A count before 1970 still gives a time of day: -1000 becomes 86399000, which is 23:59:59.
    assign(FloorMod(milliseconds, MillisecondsPerDay));
}

Time::operator unsigned int() const noexcept {
    return static_cast<unsigned int>(hour_ * MillisecondsPerHour + minute_ * MillisecondsPerMinute +
                                     second_ * MillisecondsPerSecond);
}

long long Time::operator-(Time const& other) const noexcept {
    // One side is widened first so that an earlier time minus a later one goes negative instead of
    // wrapping as unsigned.
    return static_cast<long long>(static_cast<unsigned int>(*this)) -
           static_cast<unsigned int>(other);
}

// The change is first reduced to less than a day (keeping its sign), so the
// sum cannot overflow and lands within one day either side.
unsigned int Time::operator+(long long n) const noexcept {
    long long const moved = static_cast<unsigned int>(*this) + n % MillisecondsPerDay;
    // Adding a day keeps the dividend positive. 01:00:00 moved by minus two hours is -3600000,
    // then 82800000, 23:00:00.
    return static_cast<unsigned int>((moved + MillisecondsPerDay) % MillisecondsPerDay);
}

unsigned int Time::operator-(long long n) const noexcept {
    // The remainder is subtracted rather than n negated, as the lowest long long has no positive
    // counterpart.
    long long const moved = static_cast<unsigned int>(*this) - n % MillisecondsPerDay;
    return static_cast<unsigned int>((moved + MillisecondsPerDay) % MillisecondsPerDay);
}

Time& Time::operator+=(long long n) noexcept {
    assign(*this + n);
    return *this;
}

Time& Time::operator-=(long long n) noexcept {
    // Parts of a second are dropped after the move, so midnight minus 1 millisecond becomes
    // 86399999 and is stored as 23:59:59.
    assign(*this - n);
    return *this;
}

bool Time::operator==(Time const& other) const noexcept {
    return static_cast<unsigned int>(*this) == static_cast<unsigned int>(other);
}

bool Time::operator<(Time const& other) const noexcept {
    return static_cast<unsigned int>(*this) < static_cast<unsigned int>(other);
}

// DateTime

DateTime::DateTime() noexcept : date_(), time_() {}


DateTime::DateTime(int year, unsigned char month, unsigned short day, unsigned char hour,
                   unsigned char minute, unsigned char second)
    : date_(year, month, day), time_() {
    // The time is built here, not in the initializer list, so that only its errors are renumbered:
    // a bad minute moves from position 1 to 4, while a bad date keeps its own position.
    try {
        time_ = Time(hour, minute, second);
    } catch (Exception::Argument<void> const& caught) {
        // Seen from here the time's fields come after the date's three.
        throw caught.renumbered(3);
    }
}

// Both halves round down, so they agree before 1970: -1 gives 1969-12-31 23:59:59, which converts
// back to -1000.
DateTime::DateTime(long long milliseconds) : date_(milliseconds), time_(milliseconds) {}

DateTime::operator long long() const noexcept {
    return static_cast<long long>(date_) + static_cast<unsigned int>(time_);
}

long long DateTime::operator-(DateTime const& other) const noexcept {
    return static_cast<long long>(*this) - static_cast<long long>(other);
}

long long DateTime::operator+(long long n) const noexcept {
    return WrappedAdd(*this, n);
}

long long DateTime::operator-(long long n) const noexcept {
    return WrappedSubtract(*this, n);
}

DateTime& DateTime::operator+=(long long n) {
    Move(*this, n, SaturatedAdd(*this, n));
    return *this;
}

DateTime& DateTime::operator-=(long long n) {
    Move(*this, n, SaturatedSubtract(*this, n));
    return *this;
}

bool DateTime::operator==(DateTime const& other) const noexcept {
    return date_ == other.date_ && time_ == other.time_;
}

// The time decides only between equal dates.
bool DateTime::operator<(DateTime const& other) const noexcept {
    return date_ < other.date_ || (date_ == other.date_ && time_ < other.time_);
}

ORVO_DEFINE_ORDER(Date)
ORVO_DEFINE_ORDER(Time)
ORVO_DEFINE_ORDER(DateTime)

ORVO_DEFINE_TEXT_FORMS(Date)
ORVO_DEFINE_TEXT_FORMS(Time)
ORVO_DEFINE_TEXT_FORMS(DateTime)

ORVO_CALENDAR_INSTANCES()

} // namespace Orvo
