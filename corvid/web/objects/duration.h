// Corvid::Object::Duration: a signed span of time kept as separate calendar
// and clock units, each of which may be absent, written as an ISO 8601
// duration ("P1DT2H3M4.500S").
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

namespace Orvo {
class Duration;
}

namespace Corvid {
namespace Object {

class Duration : public QObject {
    Q_OBJECT
public:
    // Unit indices; the flag of unit i is 1 << i.
    enum Unit { Years, Months, Days, Hours, Minutes, Seconds, Milliseconds, UnitCount };

    // No unit present: written as nothing at all.
    Duration();
    // Milliseconds of 1000 or more carry into seconds; every non-zero unit is
    // present, or only seconds when all are zero (PT0S).
    Duration(int years, int months, int days, int hours, int minutes, int seconds,
             int milliseconds);
    // A count of milliseconds (a difference of two date-times): seconds and
    // milliseconds present; a negative count gives a negative duration.
    explicit Duration(int milliseconds);
    // Days to milliseconds present even when zero; years and months absent.
    explicit Duration(const Orvo::Duration& duration);
    Duration(const Duration& other);
    // The zero duration with seconds present: PT0S.
    static Duration zero() { return Duration(0, 0, 0, 0, 0, 0, 0); }
    ~Duration() override = default;

    Duration& operator=(const Duration& other);
    Duration& operator=(const Orvo::Duration& duration);

    Duration operator-() const;
    Duration& operator+=(const Duration& other);
    Duration& operator-=(const Duration& other);
    Duration operator-(const Duration& other) const;

    // Magnitudes only: the signs take no part.
    bool operator<(const Duration& other) const;
    bool operator>(const Duration& other) const;
    bool operator>=(const Duration& other) const;

    bool isPositive() const { return m_positive; }
    std::uint32_t flags() const { return m_flags; }
    bool has(Unit unit) const { return m_flags & (1u << unit); }
    std::uint32_t count(Unit unit) const { return m_counts[unit]; }

    // The sum over the present units; a year is 360 days, a month 30.
    std::uint64_t toMilliseconds() const;
    // The null string when no unit is present.
    QString toString() const;

private:
    void copyValue(const Duration& other);
    void addMagnitude(const Duration& other);
    void subtractPositive(const Duration& other);
    void carryMilliseconds();

    bool m_positive = true;
    std::uint32_t m_flags = 0;
    std::uint32_t m_counts[UnitCount] = {};
};

} // namespace Object
} // namespace Corvid
