/*
 * Keeps a length of time as one count of milliseconds and works the calendar-like parts out of it
 * on demand. The constructor adds its arguments up into m_ms; the part getters take whole years
 * and days off and divide what is left, each building on the larger units. Division cuts toward
 * zero, so a negative span gives negative parts.
 */
#include "corvid/ground/timespan.h"

TimeSpan::TimeSpan(std::int32_t years, std::int32_t days, std::int32_t hours, std::int32_t minutes,
                   std::int32_t seconds, std::int32_t milliseconds) {
    // Widened before multiplying, since 24856 days in seconds already exceed 32 bits. A year
    // counts as 365.2425 days.
    const std::int64_t totalSeconds =
        ((std::int64_t(days) * 24 + hours) * 60 + minutes) * 60 + std::int64_t(years) * 31556952 +
        seconds;
    m_ms = totalSeconds * 1000 + milliseconds;
}

std::int64_t TimeSpan::restOfYear() const {
    return m_ms - (m_ms / kYearMs) * kYearMs;
}

std::int64_t TimeSpan::restOfDay() const {
    const std::int64_t r = restOfYear();
    return r - (r / kDayMs) * kDayMs;
}

int TimeSpan::hours() const {
    return int(restOfDay() / kHourMs);
}

int TimeSpan::minutes() const {
    const std::int64_t r = restOfDay();
    return int((r - std::int64_t(hours()) * kHourMs) / kMinuteMs);
}

int TimeSpan::seconds() const {
    const std::int64_t r = restOfDay();
    return int((r - (std::int64_t(hours()) * 60 + minutes()) * kMinuteMs) / kSecondMs);
}

int TimeSpan::milliseconds() const {
    const std::int64_t r = restOfDay();
    return int(r - ((std::int64_t(hours()) * 60 + minutes()) * 60 + seconds()) * kSecondMs);
}

QString TimeSpan::toString(const QString& format) const {
    QString result = format;
    // Each token is looked for in the caller's format, not in the text
    // already rewritten, so digits put in by one token are never taken for
    // another.
    if (format.contains(QLatin1String("ss")))
        result.replace(QLatin1String("ss"), QStringLiteral("%1").arg(seconds(), 2, 10, QLatin1Char('0')));
    if (format.contains(QLatin1String("mm")))
        result.replace(QLatin1String("mm"), QStringLiteral("%1").arg(minutes(), 2, 10, QLatin1Char('0')));
    // Pairs have to go first, or "mm" would become the total minutes written twice. Once replaced,
    // they leave no letter for the single-letter steps to find.
    if (format.contains(QLatin1Char('h')))
        result.replace(QLatin1Char('h'), QString::number(qint64(totalHours())));
    if (format.contains(QLatin1Char('m')))
        result.replace(QLatin1Char('m'), QString::number(qint64(totalMinutes())));
    if (format.contains(QLatin1Char('s')))
        result.replace(QLatin1Char('s'), QString::number(qint64(totalSeconds())));
    return result;
}
