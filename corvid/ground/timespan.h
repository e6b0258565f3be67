// TimeSpan: a signed span of milliseconds with fixed units (a year is the
// average 365.2425 days), the durations the settings pages edit and show.
#pragma once

#include <QString>

#include <cstdint>

class TimeSpan {
public:
    static constexpr std::int64_t kSecondMs = 1000;
    static constexpr std::int64_t kMinuteMs = 60000;
    static constexpr std::int64_t kHourMs = 3600000;
    static constexpr std::int64_t kDayMs = 86400000;
    static constexpr std::int64_t kYearMs = 31556952000LL;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t milliseconds) : m_ms(milliseconds) {}
    // Components outside their usual ranges are simply added in; nothing
    // is checked, not even overflow of the count.
    TimeSpan(std::int32_t years, std::int32_t days, std::int32_t hours, std::int32_t minutes,
             std::int32_t seconds, std::int32_t milliseconds);

    bool operator==(const TimeSpan& o) const { return m_ms == o.m_ms; }
    bool operator!=(const TimeSpan& o) const { return m_ms != o.m_ms; }
    bool operator<(const TimeSpan& o) const { return m_ms < o.m_ms; }
    bool operator<=(const TimeSpan& o) const { return m_ms <= o.m_ms; }
    bool operator>(const TimeSpan& o) const { return m_ms > o.m_ms; }
    bool operator>=(const TimeSpan& o) const { return m_ms >= o.m_ms; }

    TimeSpan addHours(std::int32_t n) const { return TimeSpan(m_ms + std::int64_t(n) * kHourMs); }
    TimeSpan addMinutes(std::int32_t n) const {
        return TimeSpan(m_ms + std::int64_t(n) * kMinuteMs);
    }
    TimeSpan addSeconds(std::int32_t n) const {
        return TimeSpan(m_ms + std::int64_t(n) * kSecondMs);
    }

    double totalDays() const { return double(m_ms) / double(kDayMs); }
    double totalHours() const { return double(m_ms) / double(kHourMs); }
    double totalMinutes() const { return double(m_ms) / double(kMinuteMs); }
    double totalSeconds() const { return double(m_ms) / double(kSecondMs); }
    std::int64_t totalMilliseconds() const { return m_ms; }

    // What is left after whole years and whole days, truncated toward zero:
    // for a negative span every part is zero or negative.
    int hours() const;
    int minutes() const;
    int seconds() const;
    int milliseconds() const;

    // "ss" and "mm" become the zero-padded second and minute, then "h", "m"
    // and "s" the truncated total hours, minutes and seconds; "h:mm:ss"
    // reads 100 hours as "100:00:00".
    QString toString(const QString& format) const;

private:
    // The rest below one year, and its whole days.
    std::int64_t restOfYear() const;
    std::int64_t restOfDay() const;

    std::int64_t m_ms = 0;
};
