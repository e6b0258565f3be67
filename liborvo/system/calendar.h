// The calendar values as training computers store them: Orvo::Date (year,
// month, day and its weekday), Orvo::Time (hour, minute, second) and
// Orvo::DateTime (both), with Orvo::DayOfWeek. They convert to and from
// counts of milliseconds on the library's time line (see
// chronology/chronology.h); the field constructors refuse what is not a real
// date or time of day, reporting the position of the first bad field.
#pragma once

#include "liborvo/system/exception_templates.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

namespace Orvo {

template <typename T>
class Limited;

enum DayOfWeek : int {
    Monday = 0,
    Tuesday = 1,
    Wednesday = 2,
    Thursday = 3,
    Friday = 4,
    Saturday = 5,
    Sunday = 6,
};

// One day on, wrapping Sunday to Monday; and back, Monday to Sunday. The
// postfix forms return the old day.
ORVO_EXPORT DayOfWeek& operator++(DayOfWeek& day);
ORVO_EXPORT DayOfWeek operator++(DayOfWeek& day, int);
ORVO_EXPORT DayOfWeek& operator--(DayOfWeek& day);
ORVO_EXPORT DayOfWeek operator--(DayOfWeek& day, int);
// n days later or earlier, for any n.
ORVO_EXPORT DayOfWeek& operator+=(DayOfWeek& day, unsigned int n);
ORVO_EXPORT DayOfWeek operator+(DayOfWeek day, unsigned int n);
ORVO_EXPORT DayOfWeek& operator-=(DayOfWeek& day, unsigned int n);
ORVO_EXPORT DayOfWeek operator-(DayOfWeek day, unsigned int n);
// (a - b) days in milliseconds, from -518400000 to 518400000.
ORVO_EXPORT long long operator-(DayOfWeek a, DayOfWeek b);

class ORVO_EXPORT Date {
public:
    // 1970-01-01, a Thursday.
    Date() noexcept;
    // Throws Exception::Argument<void>: position 0 over OutOfRange<int> for a
    // year outside 1601 to 30826, position 1 over OutOfRange<unsigned char>
    // for a month, position 2 over OutOfRange<unsigned short> for a day.
    Date(int year, unsigned char month, unsigned short day);
    // The day that contains the instant (-1 is 1969-12-31). Throws
    // Exception::OutOfRange<long long> outside Chronology::Span().
    Date(long long milliseconds);

    int year() const noexcept { return year_; }
    unsigned char month() const noexcept { return month_; }
    unsigned short day() const noexcept { return day_; }
    DayOfWeek dow() const noexcept { return dow_; }

    // The instant of the date's midnight.
    operator long long() const noexcept;
    // In milliseconds, a multiple of a day.
    long long operator-(Date const& other) const noexcept;
    // The midnight moved by n milliseconds, unchecked.
    long long operator+(long long n) const noexcept;
    long long operator-(long long n) const noexcept;
    // The date of the moved midnight; a part of a day is dropped with the
    // time of day. Outside the span throws Exception::Argument<long long>
    // with n over the OutOfRange<long long>; the date keeps its value.
    Date& operator+=(long long n);
    Date& operator-=(long long n);

    bool operator==(Date const& other) const noexcept;
    bool operator!=(Date const& other) const noexcept;
    bool operator<(Date const& other) const noexcept;
    bool operator<=(Date const& other) const noexcept;
    bool operator>(Date const& other) const noexcept;
    bool operator>=(Date const& other) const noexcept;

    // "2013-02-26", the year in at least four digits.
    operator std::u16string() const;
    operator std::string() const;
    std::u16string string() const;

private:
    void assign(long long days) noexcept;

    int year_;
    unsigned char month_;
    unsigned short day_;
    DayOfWeek dow_;
};

class ORVO_EXPORT Time {
public:
    // 00:00:00.
    Time() noexcept : hour_(0), minute_(0), second_(0) {}
    // Throws Exception::Argument<void> at the position (0 to 2) of the first
    // field that reaches its clock limit, over OutOfRange<unsigned char>.
    Time(unsigned char hour, unsigned char minute, unsigned char second);
    // The time of day of a count taken modulo one day; never throws.
    // Inline, as the time of every position sample is made with it.
    Time(unsigned int milliseconds) noexcept : Time() { assign(milliseconds % 86400000u); }
    // The time of day of the instant. Throws Exception::OutOfRange<long long>
    // outside Chronology::Span().
    Time(long long milliseconds);

    unsigned char hour() const noexcept { return hour_; }
    unsigned char minute() const noexcept { return minute_; }
    unsigned char second() const noexcept { return second_; }

    // Milliseconds since midnight.
    operator unsigned int() const noexcept;
    // Negative when the other is later.
    long long operator-(Time const& other) const noexcept;
    // Milliseconds since midnight after moving by n, wrapped into one day.
    unsigned int operator+(long long n) const noexcept;
    unsigned int operator-(long long n) const noexcept;
    // Move by n, wrapping; never throw.
    Time& operator+=(long long n) noexcept;
    Time& operator-=(long long n) noexcept;

    bool operator==(Time const& other) const noexcept;
    bool operator!=(Time const& other) const noexcept;
    bool operator<(Time const& other) const noexcept;
    bool operator<=(Time const& other) const noexcept;
    bool operator>(Time const& other) const noexcept;
    bool operator>=(Time const& other) const noexcept;

    // "16:11:10".
    operator std::u16string() const;
    operator std::string() const;
    std::u16string string() const;

private:
    // The hour and the minute in one store where bytes run from the low end:
    // a time is most often copied on at once, and a copy that reads two
    // bytes that two stores wrote waits for both to reach the cache.
    void assign(long long millisecondsOfDay) noexcept {
        unsigned char const hour = static_cast<unsigned char>(millisecondsOfDay / 3600000);
        unsigned char const minute = static_cast<unsigned char>(millisecondsOfDay / 60000 % 60);
        second_ = static_cast<unsigned char>(millisecondsOfDay / 1000 % 60);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        static_assert(offsetof(Time, minute_) == offsetof(Time, hour_) + 1, "hour, then minute");
        std::uint16_t const both = static_cast<std::uint16_t>(hour | minute << 8);
        std::memcpy(reinterpret_cast<unsigned char*>(this) + offsetof(Time, hour_), &both,
                    sizeof both);
#else
        hour_ = hour;
        minute_ = minute;
#endif
    }

    unsigned char hour_;
    unsigned char minute_;
    unsigned char second_;
};

class ORVO_EXPORT DateTime {
public:
    // 1970-01-01 00:00:00.
    DateTime() noexcept;
    DateTime(Date const& date, Time const& time) noexcept : date_(date), time_(time) {}
    // Throws Exception::Argument<void> at the position (0 to 5) of the first
    // bad field, over the OutOfRange of that field.
    DateTime(int year, unsigned char month, unsigned short day, unsigned char hour,
             unsigned char minute, unsigned char second);
    // The instant without its milliseconds. Throws
    // Exception::OutOfRange<long long> outside Chronology::Span().
    DateTime(long long milliseconds);

    Date const& date() const noexcept { return date_; }
    Time const& time() const noexcept { return time_; }
    int year() const noexcept { return date_.year(); }
    unsigned char month() const noexcept { return date_.month(); }
    unsigned short day() const noexcept { return date_.day(); }
    DayOfWeek dow() const noexcept { return date_.dow(); }
    unsigned char hour() const noexcept { return time_.hour(); }
    unsigned char minute() const noexcept { return time_.minute(); }
    unsigned char second() const noexcept { return time_.second(); }

    // The instant, a multiple of 1000 milliseconds.
    operator long long() const noexcept;
    long long operator-(DateTime const& other) const noexcept;
    // The instant moved by n milliseconds, unchecked.
    long long operator+(long long n) const noexcept;
    long long operator-(long long n) const noexcept;
    // Outside the span throws Exception::Argument<long long> with n over the
    // OutOfRange<long long>; the value is kept.
    DateTime& operator+=(long long n);
    DateTime& operator-=(long long n);

    bool operator==(DateTime const& other) const noexcept;
    bool operator!=(DateTime const& other) const noexcept;
    bool operator<(DateTime const& other) const noexcept;
    bool operator<=(DateTime const& other) const noexcept;
    bool operator>(DateTime const& other) const noexcept;
    bool operator>=(DateTime const& other) const noexcept;

    // "2013-02-26 16:11:10".
    operator std::u16string() const;
    operator std::string() const;
    std::u16string string() const;

private:
    Date date_;
    Time time_;
};

ORVO_EXPORT std::ostream& operator<<(std::ostream& out, Date const& date);
ORVO_EXPORT std::ostream& operator<<(std::ostream& out, Time const& time);
ORVO_EXPORT std::ostream& operator<<(std::ostream& out, DateTime const& dateTime);
ORVO_EXPORT std::basic_ostream<char16_t>& operator<<(std::basic_ostream<char16_t>& out,
                                                     Date const& date);
ORVO_EXPORT std::basic_ostream<char16_t>& operator<<(std::basic_ostream<char16_t>& out,
                                                     Time const& time);
ORVO_EXPORT std::basic_ostream<char16_t>& operator<<(std::basic_ostream<char16_t>& out,
                                                     DateTime const& dateTime);

#define ORVO_CALENDAR_INSTANCES(Extern)                                                            \
    Extern template class Optional<DayOfWeek>;                                                     \
    Extern template class Optional<Date>;                                                          \
    Extern template class Optional<Time>;                                                          \
    Extern template class Optional<DateTime>;                                                      \
    Extern template class Exception::OutOfRange<Date>;                                             \
    Extern template class Exception::OutOfRange<DateTime>;                                         \
    Extern template class Exception::NotFound<DayOfWeek>;                                          \
    Extern template class Exception::Unsupported<Time>;                                            \
    Extern template class Exception::Argument<DayOfWeek&>;                                         \
    Extern template class Exception::Argument<Date&>;                                              \
    Extern template class Exception::Argument<DateTime&>;                                          \
    Extern template class Exception::Argument<Optional<Date>&>;                                    \
    Extern template class Exception::Argument<Optional<Time>&>;                                    \
    Extern template class Exception::Argument<Optional<DateTime>&>;                                \
    Extern template class Exception::Argument<Limited<Date>&>;                                     \
    Extern template class Exception::Argument<Limited<DateTime>&>;

ORVO_CALENDAR_INSTANCES(extern)

} // namespace Orvo
